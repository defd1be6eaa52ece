// What the guard over shared rows costs what the user waits for, with the guard on and off in one
// process, in rounds that alternate (the order swapped every round, after one round not counted):
// the large client's situation up to its first figures and with its copy into the work table, the
// all-clients check on 2,000 personalised clients, and one save (a mandate's notes read, then
// written in their transaction with their check). The raw read of the client's movements runs in
// the same rounds, so the situation's ratio to it is taken under the same load. Each round keeps
// the least of a few runs of each, in processor time (the save, which waits for the disk, in the
// clock's). Prints the median of each measure per state, the ratio of the medians and the median
// of each round's ratio. The guard should cost at most 5% of the situation and of the check. Beside
// the situation with its copy runs its floor: the raw read, then the copy made by SQLite alone,
// nothing of the program around them; their ratios to the raw read are printed side by side.
//   GuardiaBench [ROUNDS]   (9 by default)
#include "ClienteGrande.h"
#include "LibroPersonalizzato.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "data/GuardiaLibro.h"
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Guardia.h"
#include "situation/engine/AzioniMandato.h"
#include "situation/engine/MotoreSituazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace nivaro;

namespace
{

constexpr int kRipetizioni = 3;          // of the situation and the raw read, per round and state
constexpr int kRipetizioniControllo = 2; // of the check
constexpr int kSalvataggi = 15;          // per round: one save alone is a few milliseconds of disk

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time this thread spent, in milliseconds: what the guard adds to the work, which
// the other programs of a busy machine hardly change (the time waited for the processor they take
// is left out).
double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of a[i] / b[i], two measures taken in the same round.
double rapportoPerGiro(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i]);
    return mediana(r);
}

void guardia(dao::Workspace &ws, bool accesa)
{
    if (accesa)
        AccendiGuardia(ws, true);
    else
        dao::impostaGuardia(ws, {});
}

[[noreturn]] void fallito(const std::string &cosa)
{
    std::fprintf(stderr, "GuardiaBench: %s\n", cosa.c_str());
    std::exit(1);
}

struct Misure {
    std::map<std::string, std::vector<double>> valori;
    void aggiungi(const std::string &nome, double v) { valori[nome].push_back(v); }
    double mediana(const std::string &nome) const
    {
        const auto it = valori.find(nome);
        return it == valori.end() ? 0 : ::mediana(it->second);
    }
};

class Banco
{
  public:
    Banco()
        : m_grezza(m_situazione.fileDati()), m_estratto(m_situazione.fileDati(), m_situazione.fileLavoro()),
          m_controllo([] {
              tools::OpzioniLibro o;
              o.clienti = 2000;
              o.seme = 42;
              return o;
          }())
    {
    }

    // One measure of each kind with the guard as `accesa` says, into `m`: the least of a few runs
    // (a run the machine's other work held back says nothing of the guard), of the saves the median.
    void giro(bool accesa, Misure &m)
    {
        guardia(m_situazione.ws(), accesa);
        guardia(m_controllo.ws(), accesa);
        if (dao::guardiaAttiva(m_situazione.ws()) != accesa || dao::guardiaAttiva(m_controllo.ws()) != accesa)
            fallito("la guardia non è come richiesto");

        double grezza = 1e300, primeCifre = 1e300, situazione = 1e300, letturaECopia = 1e300;
        for (int r = 0; r < kRipetizioni; ++r) {
            double t0 = cpu();
            const long long righe = m_grezza.leggi();
            grezza = std::min(grezza, cpu() - t0);
            if (righe != 10000) fallito("la lettura grezza non legge i movimenti del cliente");

            t0 = cpu();
            MotoreSituazione s(m_situazione.opzioni());
            s.EstraiMovimentiCliente();
            s.ValutaMandati();
            s.TirSubtotale(QString(), QString(), 3);
            primeCifre = std::min(primeCifre, cpu() - t0);
            s.CompletaEstratto();
            situazione = std::min(situazione, cpu() - t0);

            t0 = cpu();
            m_grezza.leggi();
            const long long copiate = m_estratto.copia();
            letturaECopia = std::min(letturaECopia, cpu() - t0);
            if (copiate != 10000) fallito("la copia grezza non copia i movimenti del cliente");
        }
        m.aggiungi("grezza", grezza);
        m.aggiungi("prime cifre", primeCifre);
        m.aggiungi("situazione", situazione);
        m.aggiungi("lettura e copia", letturaECopia);

        double controllo = 1e300;
        for (int r = 0; r < kRipetizioniControllo; ++r) {
            check::OpzioniControllo o;
            o.oggi = m_controllo.al + 1;
            check::ControlloPersonalizzazione c(m_controllo.ws(), o);
            const double t0 = cpu();
            const check::EsitoElenco e = c.AnalisiAutomatica(m_controllo.al, {}, {});
            controllo = std::min(controllo, cpu() - t0);
            if (e.analizzati != m_controllo.clienti) fallito("il controllo non ha analizzato ogni cliente");
        }
        m.aggiungi("controllo", controllo);

        const dao::Database dati = m_situazione.ws().dati();
        const QString mandato = QStringLiteral("C1M0");
        // A save waits for the disk: its time is the clock's.
        QElapsedTimer t;
        std::vector<double> salvataggi;
        for (int i = 0; i < kSalvataggi; ++i) {
            RecordLetto letto = LeggiCampoMandato(dati, mandato, QStringLiteral("ManNote"));
            t.start();
            const EsitoMandato e =
                SalvaNoteMandato(dati, mandato, QStringLiteral("NOTA %1").arg(++m_nota), letto,
                                 QStringLiteral("SALVO COMUNQUE?"), [](const Avviso &) { return 7; }); // No
            salvataggi.push_back(ms(t));
            if (!e.riuscito) fallito("il salvataggio non è riuscito: " + e.errore.toStdString());
        }
        m.aggiungi("salvataggio", mediana(salvataggi));
    }

  private:
    bench::ClienteGrande m_situazione;
    bench::LetturaGrezzaCliente m_grezza;
    bench::EstrattoGrezzoCliente m_estratto;
    bench::LibroPersonalizzato m_controllo;
    long long m_nota = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    Banco banco;
    Misure scarto, spenta, accesa;
    banco.giro(false, scarto);
    banco.giro(true, scarto);
    for (int g = 0; g < giri; ++g) {
        const bool primaAccesa = g % 2 == 1;
        banco.giro(primaAccesa, primaAccesa ? accesa : spenta);
        banco.giro(!primaAccesa, primaAccesa ? spenta : accesa);
    }

    QFile carico(QStringLiteral("/proc/loadavg"));
    const QByteArray media = carico.open(QIODevice::ReadOnly) ? carico.readLine().trimmed() : QByteArray();
    std::printf("%d giri alternati, mediane; carico %s\n", giri, media.constData());
    // The ratio of the medians, and the median of each round's own ratio: the two states of one
    // round ran a moment apart, under much the same load.
    std::printf("%-34s %12s %12s %10s %10s\n", "", "spenta", "accesa", "acc./sp.", "per giro");
    const struct {
        const char *nome;
        const char *testo;
    } righe[] = {{"grezza", "lettura grezza del cliente, ms CPU"},
                 {"prime cifre", "situazione, prime cifre, ms CPU"},
                 {"situazione", "situazione con la copia, ms CPU"},
                 {"lettura e copia", "lettura e copia SQLite, ms CPU"},
                 {"controllo", "controllo di 2.000 clienti, ms CPU"},
                 {"salvataggio", "un salvataggio, ms"}};
    for (const auto &r : righe) {
        const double a = spenta.mediana(r.nome), b = accesa.mediana(r.nome);
        std::printf("%-34s %12.2f %12.2f %10.3f %10.3f\n", r.testo, a, b, a > 0 ? b / a : 0,
                    rapportoPerGiro(accesa.valori[r.nome], spenta.valori[r.nome]));
    }
    for (const char *quale : {"prime cifre", "situazione", "lettura e copia"}) {
        const double a = rapportoPerGiro(spenta.valori[quale], spenta.valori["grezza"]);
        const double b = rapportoPerGiro(accesa.valori[quale], accesa.valori["grezza"]);
        std::printf("%-34s %12.2f %12.2f\n", (std::string(quale) + " / lettura grezza").c_str(), a, b);
    }
    return 0;
}
