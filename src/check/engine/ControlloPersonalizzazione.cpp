#include "check/engine/ControlloPersonalizzazione.h"

#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "check/engine/LeggiLimiti.h"
#include "check/engine/RicercheControllo.h"
#include "data/DateMovimenti.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "data/Transitorio.h"
#include "platform/dao/Locking.h"
#include "platform/vb/Strings.h"
#include "valuation/SaldoCliente.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nivaro::check
{

namespace
{

// Codes as their bytes, each with its number: a lookup by a row's text makes no string of it. An
// open table of slots, the codes' bytes one after another: a row's lookup reads one slot and one
// code, where a hash map's nodes lie apart in memory.
class PerTesto
{
  public:
    // The number of `b`; the first time `nuovo()` gives it.
    template <class Nuovo> int trova(std::string_view b, Nuovo &&nuovo)
    {
        if (2 * (m_voci.size() + 1) > m_posti.size()) cresci();
        const std::size_t h = std::hash<std::string_view>{}(b);
        const std::size_t maschera = m_posti.size() - 1;
        for (std::size_t i = h & maschera;; i = (i + 1) & maschera) {
            const std::int32_t v = m_posti[i];
            if (v < 0) {
                const int numero = nuovo();
                m_posti[i] = std::int32_t(m_voci.size());
                m_voci.push_back({h, m_byte.size(), b.size(), numero});
                m_byte.append(b);
                return numero;
            }
            const Voce &x = m_voci[std::size_t(v)];
            if (x.hash == h && std::string_view(m_byte).substr(x.inizio, x.lunghezza) == b) return x.numero;
        }
    }

  private:
    struct Voce {
        std::size_t hash, inizio, lunghezza;
        int numero;
    };
    void cresci()
    {
        std::vector<std::int32_t> posti(std::max<std::size_t>(64, 2 * m_posti.size()), -1);
        const std::size_t maschera = posti.size() - 1;
        for (std::size_t v = 0; v < m_voci.size(); ++v) {
            std::size_t i = m_voci[v].hash & maschera;
            while (posti[i] >= 0)
                i = (i + 1) & maschera;
            posti[i] = std::int32_t(v);
        }
        m_posti = std::move(posti);
    }
    std::vector<std::int32_t> m_posti; // -1 free, else the code's entry
    std::vector<Voce> m_voci;
    std::string m_byte;
};

// About how many rows the table holds, from its largest row id (no count of its rows): enough
// for a block of rows taken at once, whose pages the rows it does not need never touch. 0 when the
// table cannot say, or says more than a block should be made for.
std::size_t righeStimate(const dao::Database &dati, const QString &tabella)
{
    constexpr long long kMassimo = 1LL << 26;
    try {
        const auto riga = dati.firstRow(QStringLiteral("SELECT Max(rowid) FROM %1").arg(tabella));
        if (!riga || riga->empty() || riga->front().isNull()) return 0;
        const long long n = riga->front().toLong();
        return n > 0 && n <= kMassimo ? std::size_t(n) : 0;
    } catch (const vb::Error &) {
        return 0; // the rows then grow as they are read
    }
}

// The opening positions carry coupons accrued up to this reference day, as the check asks.
constexpr std::int32_t kRiferimentoCedole = 4;

struct Contesto {
    Contesto(const dao::Database &dati, const OpzioniControllo &o)
        : ricerche(dati, o.parametri.decimali, CambioDi(o.parametri)), limiti(dati),
          colori(leggiColoriGruppi(dati)), descrizioni(leggiDescrizioniGruppi(dati))
    {
    }
    RicercheControllo ricerche;
    LettoreLimiti limiti;
    QHash<QString, qint64> colori;
    QHash<QString, QString> descrizioni;
};

// The workspace's busy timeout for the life of one try.
class AttesaFile
{
  public:
    AttesaFile(dao::Workspace &ws, int ms) : m_ws(ws), m_prima(dao::busyTimeout(ws))
    {
        ws.setBusyTimeout(ms);
    }
    ~AttesaFile()
    {
        try {
            m_ws.setBusyTimeout(m_prima);
        } catch (const dao::Error &) {
            // The connection is gone: the next one opens with its own timeout.
        }
    }
    AttesaFile(const AttesaFile &) = delete;
    AttesaFile &operator=(const AttesaFile &) = delete;

  private:
    dao::Workspace &m_ws;
    int m_prima;
};

// The run's results reach the operator's work file in batches: a commit there waits for the disk
// four times (full syncs), and a commit per client would cost more than the analyses. A client's
// writes are still whole or absent (one statement, or a savepoint around several), so a failed
// client leaves nothing and the clients before it stay. A batch ends after the client that read a
// shared file (a limit the client has no row for, a price), so that no other operator's write
// ever waits on the run longer than one client, and at the latest after kDurataLotto, which is
// all another copy of the program of the same operator may wait to write his file.
class LottoLavoro
{
  public:
    static constexpr qint64 kDurataLotto = 50; // ms

    explicit LottoLavoro(dao::Workspace &ws) : m_ws(ws) {}
    ~LottoLavoro()
    {
        try {
            chiudi();
        } catch (const dao::Error &) {
            // The connection is gone: there is nothing left to keep.
        }
    }
    LottoLavoro(const LottoLavoro &) = delete;
    LottoLavoro &operator=(const LottoLavoro &) = delete;

    void apri()
    {
        if (m_t) return;
        m_t.emplace(m_ws.work(), dao::workOnly);
        m_inizio.start();
    }
    // Closes the batch once it holds a shared file or has lasted long enough.
    void forse()
    {
        if (m_t && (m_ws.locksSharedFiles() || m_inizio.elapsed() >= kDurataLotto)) chiudi();
    }
    void chiudi()
    {
        if (!m_t) return;
        // Gone afterwards whether the commit succeeds or not (then it is rolled back).
        struct Via {
            std::optional<dao::Transaction> &t;
            ~Via() { t.reset(); }
        } via{m_t};
        m_t->commit();
    }

  private:
    dao::Workspace &m_ws;
    std::optional<dao::Transaction> m_t;
    QElapsedTimer m_inizio;
};

ContestoAnalisi contestoPer(Contesto &c, const OpzioniControllo &o, const dao::Database &dati,
                            std::int32_t cliente, std::int32_t al, bool analisiAutomatica)
{
    ContestoAnalisi a{o, c.ricerche, c.limiti, c.colori, c.descrizioni, analisiAutomatica, {}, {}, {}};
    const vb::Date oggi(static_cast<double>(o.oggi));
    // The options outlive the analysis: they are the engine's own.
    a.primaDataMandato = [dati, &o, cliente, oggi](const QString &mandato) {
        return std::int32_t(CalcolaPrimaDataMandato(dati, o.tabMovimenti, cliente, mandato, oggi).day());
    };
    a.primaDataCliente = [dati, &o, cliente, oggi] {
        return std::int32_t(CalcolaDataMovimentiCliente(dati, o.tabMovimenti, cliente, o.marriage,
                                                        vb::Trim(o.tipoElenco), false, oggi)
                                .day());
    };
    a.totaleTipoElenco = [dati, &o, cliente, al, &c] {
        return TotaleTipoElenco(dati, o.tabMovimenti, cliente, al, o.tipoElencoSaldo, c.ricerche);
    };
    return a;
}

QString testoErrore(std::int32_t cliente, int numero, const QString &testo)
{
    return QStringLiteral("ERRORE NELL'ANALISI DEL CLIENTE %1\nErrore: %2-%3")
        .arg(cliente)
        .arg(numero)
        .arg(testo);
}

} // namespace

QString RiepilogoNonAnalizzati(const EsitoElenco &esito)
{
    constexpr std::size_t kElencati = 10;
    if (esito.nonAnalizzati.empty()) return {};
    QStringList righe{QStringLiteral("CLIENTI NON ANALIZZATI: %1").arg(esito.nonAnalizzati.size())};
    for (std::size_t i = 0; i < esito.nonAnalizzati.size() && i < kElencati; ++i)
        righe << esito.nonAnalizzati[i].messaggio;
    if (esito.nonAnalizzati.size() > kElencati)
        righe << QStringLiteral("... e altri %1 clienti").arg(esito.nonAnalizzati.size() - kElencati);
    return righe.join(QStringLiteral("\n\n"));
}

ControlloPersonalizzazione::ControlloPersonalizzazione(dao::Workspace &ws, OpzioniControllo opzioni)
    : m_ws(ws), m_opzioni(std::move(opzioni))
{
}

void ControlloPersonalizzazione::EstraiMovimenti(std::int32_t cliente, std::int32_t dal, std::int32_t al)
{
    const dao::Database work = m_ws.work();
    SvuotaTransitorio(work, m_opzioni.tabMovTemp);
    RichiestaTransitorio r;
    r.tabella = m_opzioni.tabMovTemp;
    r.tabMovimenti = m_opzioni.tabMovimenti;
    r.cliente = cliente;
    r.marriage = m_opzioni.marriage;
    r.dal = dal;
    r.al = al;
    r.tipoEC = vb::Trim(m_opzioni.tipoElenco);
    CopiaTransitorio(work, r);

    ParametriSaldoCliente p;
    p.dati = m_ws.dati();
    p.work = work;
    p.tabMovimenti = m_opzioni.tabMovimenti;
    p.tabMovTemp = m_opzioni.tabMovTemp;
    p.codCliente = cliente;
    p.cointestati = m_opzioni.marriage;
    p.dal = dal;
    p.al = kRiferimentoCedole;
    p.saldiIniOggi = m_opzioni.saldiIniOggi;
    p.oggi = m_opzioni.oggi;
    p.parametri = m_opzioni.parametri;
    const RisultatoSaldoCliente s = calcolaSaldoCliente(p);
    if (s.errore != RisultatoSaldoCliente::Errore::Nessuno) throw dao::Error(s.numeroErrore, s.testoErrore);
}

RisultatoAnalisi ControlloPersonalizzazione::ElaboraControllo(std::int32_t cliente, const QString &nome,
                                                              std::int32_t dal, std::int32_t al,
                                                              bool analisiAutomatica)
{
    const dao::Database work = m_ws.work();
    const dao::Database dati = m_ws.dati();
    const dao::ReadScope lettura(m_ws);
    // Every file at once: the analysis then reads the shared ones in any order without waiting
    // for one while it holds another.
    dao::lockFilesForReading(m_ws);
    Contesto c(dati, m_opzioni);
    c.limiti.caricaCliente(cliente);
    DatiCliente d;
    d.cliente = cliente;
    d.nome = nome;
    d.dal = dal;
    d.al = al;
    d.estratto = leggiEstratto(work, m_opzioni.tabMovTemp);
    if (!d.estratto.empty()) d.portafoglio = leggiPortafoglio(dati, m_opzioni.tabMovimenti, cliente, al);
    ContestoAnalisi a = contestoPer(c, m_opzioni, dati, cliente, al, analisiAutomatica);
    RisultatoAnalisi r = check::ElaboraControllo(d, a);
    r.limitiLetti = personalizzazione::LimitiLettiCliente(dati, cliente);
    // The result is the operator's own: other operators meet no lock for it.
    dao::Transaction t(work, dao::workOnly);
    scriviRisultato(work, r, m_opzioni.scostamentoSaldo);
    t.commit();
    return r;
}

namespace
{

// A text of the run, lent to a client's rows without its reference count: a movement's eight
// texts are copied and dropped for every client, and counting each copy cost more than the rest of
// his rows. The run outlives every analysis; what leaves it passes through staccaTesti.
QString vista(const QString &testo)
{
    return testo.isEmpty() ? testo : QString::fromRawData(testo.constData(), testo.size());
}

// The texts of a client's result made its own, so that it outlives the run.
void staccaTesti(RisultatoAnalisi &r)
{
    for (RigaLavoro &w : r.righe)
        for (QString *t : {&w.mandato, &w.gruppo, &w.prodotto, &w.descrizione, &w.colore})
            t->detach();
    for (RigaVarSaldi &v : r.varSaldi)
        for (QString *t : {&v.nome, &v.mandato, &v.prodCod, &v.prodDes})
            t->detach();
    for (QString &m : r.messaggi)
        m.detach();
}

} // namespace

// The movements of the whole run, read once; each client's share is cut from them in memory, in
// the order and with the filters the per-client queries apply.
class ControlloPersonalizzazione::Run
{
  public:
    Run(const dao::Database &dati, const OpzioniControllo &o, std::int32_t al);
    // The mandates point into the run's own rows.
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // The client's movements, or false when some mandate of his was held before the period:
    // his opening positions then come from the per-client extract.
    bool datiCliente(std::int32_t cliente, DatiCliente &d) const;

    // The prices at `al` of every product with movements, and the rates of their currencies,
    // looked up now with the movements' own reading of the files: a client whose product was
    // first priced in his own analysis held the prices file until his batch ended, and the batch
    // ended after him. A lookup that fails is left to the clients that need it.
    void precaricaPrezzi(RicercheControllo &ricerche) const;

  private:
    struct Prodotto {
        QString codice, descrizione, gruppo, moneta;
        bool rischio = false;  // risk class above "0"
        bool categoria = true; // in the check's list type
    };
    struct Causale {
        QString codice, segno, tipo;
    };
    // A row as the run keeps it, compact since the whole table is held at once: its fees and
    // commissions, most often none, and a code beyond 32 bits live in m_altro.
    struct Movimento {
        double data, importo, quote;
        std::int32_t codice; // the code when the row has no place in m_altro
        std::int32_t causale;
        std::int32_t grafia; // how the row spells its mandate's code
        std::int32_t altro;  // -1, or the row's place in m_altro
    };
    struct Altro {
        qint64 codice;
        double spese, commissioni;
    };
    qint64 codiceDi(const Movimento &mv) const
    {
        return mv.altro < 0 ? mv.codice : m_altro[std::size_t(mv.altro)].codice;
    }
    struct Mandato {
        QString codice;      // as the movements spell it
        QString manProdotto; // as Mandati holds it
        int prodotto = -1;
        std::span<Movimento> movimenti; // in date and code order, within m_movimenti
    };
    struct Legame {
        int mandato;
        bool intestatario; // CoIntestato below 1
        bool collegato;    // the client is the linked holder
    };

    MovimentoControllo movimentoDa(const Mandato &m, const Movimento &mv, bool canonico) const;

    const OpzioniControllo &o;
    std::int32_t m_al;
    std::vector<Prodotto> m_prodotti;
    std::vector<Causale> m_causali;
    std::vector<Mandato> m_mandati;
    // Every mandate's rows, one mandate after the other: one block instead of one per mandate.
    std::vector<Movimento> m_movimenti;
    std::vector<Altro> m_altro;
    struct Grafia {
        int mandato;
        QString codice;
    };
    std::vector<Grafia> m_grafie;
    QHash<std::int32_t, std::vector<Legame>> m_legami;
};

ControlloPersonalizzazione::Run::Run(const dao::Database &dati, const OpzioniControllo &o, std::int32_t al)
    : o(o), m_al(al)
{
    QSet<QString> categorie;
    const QString tipo = vb::Trim(o.tipoElenco);
    const bool tutte = TipoECTutto(tipo);
    if (!tutte) {
        dao::Recordset rs =
            dati.openRecordset(QStringLiteral("SELECT Categoria FROM TabTipoEC WHERE Codice = ?"),
                               dao::RecordsetType::Snapshot, {tipo});
        for (; !rs.eof(); rs.moveNext())
            categorie.insert(codiceGruppo(testoCampo(rs.field(0))));
    }
    QHash<QString, int> prodotti;
    {
        dao::Recordset rs = dati.openRecordset(
            QStringLiteral(
                "SELECT Codice, Descrizione, Gruppo, Moneta, BuoniCattivi, Categoria FROM TabProdotti"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            Prodotto p{testoCampo(rs.field(0)),
                       testoCampo(rs.field(1)),
                       testoCampo(rs.field(2)),
                       testoCampo(rs.field(3)),
                       false,
                       true};
            p.rischio =
                !rs.field(4).isNull() && confrontaTesto(testoCampo(rs.field(4)), QStringLiteral("0")) > 0;
            p.categoria =
                tutte || (!rs.field(5).isNull() && categorie.contains(codiceGruppo(testoCampo(rs.field(5)))));
            prodotti.insert(codiceGruppo(p.codice), int(m_prodotti.size()));
            m_prodotti.push_back(p);
        }
    }
    QHash<QString, int> causali;
    {
        dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT Codice, Segno, Tipo FROM TabCausali"),
                                               dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            causali.insert(codiceGruppo(testoCampo(rs.field(0))), int(m_causali.size()));
            m_causali.push_back({testoCampo(rs.field(0)), testoCampo(rs.field(1)), testoCampo(rs.field(2))});
        }
    }
    QHash<QString, int> mandati;
    {
        dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT ManMandato, ManProdotto FROM Mandati"),
                                               dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            Mandato m;
            m.codice = testoCampo(rs.field(0));
            m.manProdotto = testoCampo(rs.field(1));
            m.prodotto = prodotti.value(codiceGruppo(m.manProdotto), -1);
            mandati.insert(codiceGruppo(m.codice), int(m_mandati.size()));
            m_mandati.push_back(std::move(m));
        }
    }
    {
        // One plain pass over the table, cheaper than following the index to every row; each
        // mandate's rows are put in order afterwards, in place. The run keeps only its compact
        // rows, in one block taken at once at about the table's size: grown row by row, the block
        // would be copied at each growth and could end up to twice the rows it holds.
        const QString t = TabellaMovimentiAmmessa(o.tabMovimenti);
        const std::size_t stima = righeStimate(dati, t);
        m_movimenti.reserve(stima);
        // Each row's mandate, then the row's place in the mandates' order.
        std::vector<std::uint32_t> posto;
        posto.reserve(stima);
        dao::Cursor rs = dati.openCursor(
            QStringLiteral("SELECT MovCodice, MovMandato, MovData, MovImporto, MovQuote, MovSpese, "
                           "MovCommissioni, MovCausale FROM %1 WHERE MovData <= ?")
                .arg(t),
            {dao::Value(al)});
        using S = dao::Cursor::Storage;
        std::array<dao::Cursor::Cell, 8> c;
        // Each spelling of a mandate code and each causal code, looked up once by its bytes.
        PerTesto grafiaDi, causaleDi;
        std::vector<std::size_t> quanti(m_mandati.size());
        QHash<QString, int> grafiaNonTesto;
        auto nuovaGrafia = [&](const QString &codice) {
            m_grafie.push_back({mandati.value(codiceGruppo(codice), -1), codice});
            return int(m_grafie.size() - 1);
        };
        auto causaleDiCodice = [&](const QString &codice) { return causali.value(codiceGruppo(codice), -1); };
        for (; !rs.eof(); rs.moveNext()) {
            rs.cells(0, c);
            int grafia;
            if (c[1].storage == S::Text) {
                const std::string_view b(c[1].text.data(), std::size_t(c[1].text.size()));
                grafia = grafiaDi.trova(b, [&] { return nuovaGrafia(testoCampo(rs.field(1))); });
            } else {
                const QString codice = testoCampo(rs.field(1));
                auto it = grafiaNonTesto.constFind(codice);
                if (it == grafiaNonTesto.constEnd()) it = grafiaNonTesto.insert(codice, nuovaGrafia(codice));
                grafia = it.value();
            }
            const int mandato = m_grafie[std::size_t(grafia)].mandato;
            if (mandato < 0 || m_mandati[std::size_t(mandato)].prodotto < 0) continue;
            int causale;
            if (c[7].storage == S::Text) {
                const std::string_view b(c[7].text.data(), std::size_t(c[7].text.size()));
                causale = causaleDi.trova(b, [&] { return causaleDiCodice(testoCampo(rs.field(7))); });
            } else {
                causale = causaleDiCodice(testoCampo(rs.field(7)));
            }
            if (causale < 0) continue;
            const qint64 codice = c[0].storage == S::Integer ? c[0].integer
                                  : rs.field(0).isNull()     ? 0
                                                             : rs.field(0).toLong();
            const double spese = campi::numero(rs, c[5], 5);
            const double commissioni = campi::numero(rs, c[6], 6);
            Movimento mv;
            mv.data = c[2].storage == S::Integer || c[2].storage == S::Real ? c[2].real
                                                                            : campi::diretto(rs.field(2));
            mv.importo = campi::numero(rs, c[3], 3);
            mv.quote = campi::numero(rs, c[4], 4);
            mv.causale = causale;
            mv.grafia = grafia;
            // Bit for bit: a negative zero or a NaN in the fees goes to m_altro as it was read.
            const bool senzaAltro = std::bit_cast<std::uint64_t>(spese) == 0 &&
                                    std::bit_cast<std::uint64_t>(commissioni) == 0 &&
                                    codice >= std::numeric_limits<std::int32_t>::min() &&
                                    codice <= std::numeric_limits<std::int32_t>::max();
            mv.codice = senzaAltro ? std::int32_t(codice) : 0;
            mv.altro = senzaAltro ? -1 : std::int32_t(m_altro.size());
            if (!senzaAltro) m_altro.push_back({codice, spese, commissioni});
            m_movimenti.push_back(mv);
            posto.push_back(std::uint32_t(mandato));
            ++quanti[std::size_t(mandato)];
        }
        rs.close();
        // Each mandate's rows together, in the order they were read: every row's place first,
        // then the rows moved there in place, each cycle of places followed to its end.
        std::vector<std::size_t> inizio(m_mandati.size() + 1);
        for (std::size_t i = 0; i < m_mandati.size(); ++i)
            inizio[i + 1] = inizio[i] + quanti[i];
        {
            std::vector<std::size_t> prossimo(inizio.begin(), inizio.end() - 1);
            for (std::uint32_t &p : posto)
                p = std::uint32_t(prossimo[p]++);
        }
        for (std::size_t k = 0; k < posto.size(); ++k)
            while (posto[k] != k) {
                const std::uint32_t j = posto[k];
                std::swap(m_movimenti[k], m_movimenti[j]);
                std::swap(posto[k], posto[j]);
            }
        for (std::size_t i = 0; i < m_mandati.size(); ++i)
            m_mandati[i].movimenti = std::span(m_movimenti).subspan(inizio[i], quanti[i]);
    }
    // Each mandate's movements by date; within a day by code. A mandate whose rows spell its code
    // more ways than one is named as its first row in the index (mandate, date, causal, code).
    std::vector<QByteArray> chiaveCausale;
    for (const Causale &c : m_causali)
        chiaveCausale.push_back(codiceGruppo(c.codice).toUtf8());
    for (Mandato &m : m_mandati) {
        if (m.movimenti.empty()) continue;
        std::stable_sort(m.movimenti.begin(), m.movimenti.end(),
                         [this](const Movimento &a, const Movimento &b) {
                             return a.data != b.data ? a.data < b.data : codiceDi(a) < codiceDi(b);
                         });
        const Movimento *primo = &m.movimenti.front();
        for (const Movimento &mv : m.movimenti) {
            if (mv.data != primo->data) break;
            const int c =
                chiaveCausale[std::size_t(mv.causale)].compare(chiaveCausale[std::size_t(primo->causale)]);
            if (c < 0 || (c == 0 && codiceDi(mv) < codiceDi(*primo))) primo = &mv;
        }
        m.codice = m_grafie[std::size_t(primo->grafia)].codice;
    }
    {
        dao::Cursor rs =
            dati.openCursor(QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato FROM Cointestatari"));
        for (; !rs.eof(); rs.moveNext()) {
            const int mandato = mandati.value(codiceGruppo(testoCampo(rs.field(0))), -1);
            if (mandato < 0 || rs.field(1).isNull()) continue;
            const std::int32_t titolare = std::int32_t(rs.field(1).toLong());
            const bool intestatoNullo = rs.field(2).isNull();
            const double intestato = intestatoNullo ? 0 : campi::numero(rs.field(2));
            m_legami[titolare].push_back({mandato, !intestatoNullo && intestato < 1, false});
            if (!intestatoNullo && intestato >= 1)
                m_legami[std::int32_t(intestato)].push_back({mandato, false, true});
        }
    }
}

void ControlloPersonalizzazione::Run::precaricaPrezzi(RicercheControllo &ricerche) const
{
    std::vector<bool> fatto(m_prodotti.size());
    for (const Mandato &m : m_mandati) {
        if (m.movimenti.empty()) continue;
        const Prodotto &p = m_prodotti[std::size_t(m.prodotto)];
        // The extract names the product by its own code, the portfolio as the mandate spells it.
        try {
            if (m.manProdotto != p.codice) ricerche.indice(m.manProdotto, m_al);
            if (fatto[std::size_t(m.prodotto)]) continue;
            fatto[std::size_t(m.prodotto)] = true;
            ricerche.indice(p.codice, m_al);
            if (p.moneta != ricerche.valuta().codEuro) ricerche.cambio(p.moneta, m_al);
        } catch (const vb::Error &) {
            // Not kept: the clients of this product look it up again and fail as they would have.
        }
    }
}

MovimentoControllo ControlloPersonalizzazione::Run::movimentoDa(const Mandato &m, const Movimento &mv,
                                                                bool canonico) const
{
    const Prodotto &p = m_prodotti[std::size_t(m.prodotto)];
    const Causale &c = m_causali[std::size_t(mv.causale)];
    const Altro *altro = mv.altro < 0 ? nullptr : &m_altro[std::size_t(mv.altro)];
    return {.codice = codiceDi(mv),
            .mandato = vista(m.codice),
            .data = mv.data,
            .importo = mv.importo,
            .quote = mv.quote,
            .spese = altro ? altro->spese : 0.0,
            .commissioni = altro ? altro->commissioni : 0.0,
            .causale = vista(c.codice),
            .segno = vista(c.segno),
            .tipo = vista(c.tipo),
            .prodotto = vista(canonico ? p.codice : m.manProdotto),
            .descrizione = vista(p.descrizione),
            .gruppo = vista(p.gruppo),
            .moneta = vista(p.moneta)};
}

bool ControlloPersonalizzazione::Run::datiCliente(std::int32_t cliente, DatiCliente &d) const
{
    const auto it = m_legami.constFind(cliente);
    if (it == m_legami.constEnd()) return true;
    // The same mandate may be reached through more than one holder row.
    std::vector<int> estratto, portafoglio;
    const std::int32_t taglio = d.dal + o.saldiIniOggi;
    for (const Legame &l : it.value()) {
        const bool nellEstratto = l.collegato || (l.intestatario || o.marriage);
        if (nellEstratto) estratto.push_back(l.mandato);
        if (l.intestatario) portafoglio.push_back(l.mandato);
        const bool conApertura = o.marriage ? true : l.intestatario;
        if (conApertura) {
            const Mandato &m = m_mandati[std::size_t(l.mandato)];
            if (!m.movimenti.empty() && m.movimenti.front().data < taglio) return false;
        }
    }
    auto unici = [](std::vector<int> &v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unici(estratto);
    unici(portafoglio);

    // The extract in group, mandate, date and code order. Each mandate's rows are in date and code
    // order already: the mandates are put in order, and the rows are sorted one by one only when
    // two mandates share both keys.
    auto nelPeriodo = [&d](const Movimento &mv) { return mv.data >= d.dal && mv.data <= d.al; };
    std::erase_if(estratto, [this](int i) {
        const Prodotto &p = m_prodotti[std::size_t(m_mandati[std::size_t(i)].prodotto)];
        return !p.rischio || !p.categoria;
    });
    auto confronta = [this](int a, int b) {
        const Mandato &x = m_mandati[std::size_t(a)];
        const Mandato &y = m_mandati[std::size_t(b)];
        if (const int g = confrontaTesto(m_prodotti[std::size_t(x.prodotto)].gruppo,
                                         m_prodotti[std::size_t(y.prodotto)].gruppo))
            return g;
        return confrontaTesto(x.codice, y.codice);
    };
    std::stable_sort(estratto.begin(), estratto.end(), [&](int a, int b) { return confronta(a, b) < 0; });
    const bool chiaviDoppie = std::adjacent_find(estratto.begin(), estratto.end(), [&](int a, int b) {
                                  return confronta(a, b) == 0;
                              }) != estratto.end();
    std::size_t righe = 0;
    for (int i : estratto)
        righe += std::size_t(std::count_if(m_mandati[std::size_t(i)].movimenti.begin(),
                                           m_mandati[std::size_t(i)].movimenti.end(), nelPeriodo));
    if (righe == 0) return true;
    d.estratto.reserve(righe);
    for (int i : estratto) {
        const Mandato &m = m_mandati[std::size_t(i)];
        for (const Movimento &mv : m.movimenti)
            if (nelPeriodo(mv)) d.estratto.push_back(movimentoDa(m, mv, true));
    }
    if (chiaviDoppie)
        std::stable_sort(d.estratto.begin(), d.estratto.end(),
                         [](const MovimentoControllo &a, const MovimentoControllo &b) {
                             if (const int g = confrontaTesto(a.gruppo, b.gruppo)) return g < 0;
                             if (const int m = confrontaTesto(a.mandato, b.mandato)) return m < 0;
                             if (a.data != b.data) return a.data < b.data;
                             return a.codice < b.codice;
                         });

    std::sort(portafoglio.begin(), portafoglio.end(), [this](int a, int b) {
        return confrontaTesto(m_mandati[std::size_t(a)].codice, m_mandati[std::size_t(b)].codice) < 0;
    });
    righe = 0;
    for (int i : portafoglio)
        righe += m_mandati[std::size_t(i)].movimenti.size();
    d.portafoglio.reserve(righe);
    for (int i : portafoglio) {
        const Mandato &m = m_mandati[std::size_t(i)];
        for (const Movimento &mv : m.movimenti)
            d.portafoglio.push_back(movimentoDa(m, mv, false));
    }
    return true;
}

void ControlloPersonalizzazione::scriviCliente(const RisultatoAnalisi &r)
{
    // The client's row alone is one statement, whole or not at all by itself: a savepoint is taken
    // only around the balance deviation's rows with it.
    if (!m_opzioni.scostamentoSaldo) {
        scriviEsitoCliente(m_ws.work(), r, false);
        return;
    }
    // Only the work file is written: no lock on the shared files for other operators to meet.
    dao::Transaction t(m_ws.work(), dao::workOnly);
    scriviEsitoCliente(m_ws.work(), r, m_opzioni.scostamentoSaldo);
    t.commit();
}

EsitoElenco ControlloPersonalizzazione::AnalisiAutomatica(
    std::int32_t al, const std::function<bool(const AvanzamentoElenco &)> &avanzamento,
    const std::function<bool(std::int32_t, const QString &)> &errore)
{
    EsitoElenco esito;
    if (m_inCorso) {
        esito.rifiutato = true;
        return esito;
    }
    m_inCorso = true;
    struct Fine {
        bool &f;
        ~Fine() { f = false; }
    } fine{m_inCorso};

    const dao::Database work = m_ws.work();
    const dao::Database dati = m_ws.dati();
    // The list is the operator's own: rebuilt in the work file alone, and tried again when the
    // shared file it reads stayed held too long.
    dao::retryWhileLocked([&] {
        dao::Transaction t(work, dao::workOnly);
        RicreaElencoClienti(work, true);
        t.commit();
    });
    std::vector<std::pair<std::int32_t, QString>> clienti;
    {
        dao::Recordset rs = work.openRecordset(
            QStringLiteral("SELECT CliCodice, CliRagsoc FROM CliCkPersCli ORDER BY CliCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            clienti.emplace_back(std::int32_t(rs.field(0).toLong()), vb::Trim(testoCampo(rs.field(1))));
    }
    esito.numeroClienti = int(clienti.size());
    if (clienti.empty()) return esito;

    std::optional<Run> run;
    // After the run: its look-ups keep texts the run lends, and go first.
    std::optional<Contesto> c;
    dao::retryWhileLocked([&] {
        const dao::ReadScope lettura(m_ws);
        dao::lockFilesForReading(m_ws);
        run.emplace(dati, m_opzioni, al);
        c.emplace(dati, m_opzioni);
        c->limiti.caricaTutti();
        run->precaricaPrezzi(c->ricerche);
    });
    const auto analizza = [&](std::int32_t cliente, const QString &nome) {
        DatiCliente d;
        d.cliente = cliente;
        d.nome = nome;
        d.dal = kPrimoGiorno;
        d.al = al;
        RisultatoAnalisi risultato;
        if (run->datiCliente(cliente, d)) {
            c->limiti.caricaCliente(cliente);
            ContestoAnalisi a = contestoPer(*c, m_opzioni, dati, cliente, al, true);
            risultato = check::ElaboraControllo(d, a);
            staccaTesti(risultato);
            scriviCliente(risultato);
        } else {
            // The per-client path writes its extract too: all of it goes, or none. The writes go
            // to the work file only, so the shared ones stay free for others.
            dao::Transaction t(work, dao::workOnly);
            risultato = AnalizzaCliente(cliente, nome, kPrimoGiorno, al, true);
            t.commit();
        }
        return risultato;
    };
    std::optional<RisultatoAnalisi> ultimo; // of the last client analysed
    LottoLavoro lotto(m_ws);
    const int attesa = dao::busyTimeout(m_ws);
    for (std::size_t i = 0; i < clienti.size(); ++i) {
        const auto &[cliente, nome] = clienti[i];
        bool riuscito = false;
        QString messaggio;
        try {
            // A client reads the shared files as his analysis comes to them. Waiting for one while
            // holding another could leave the run and another operator's commit, which takes its
            // locks in file order, each waiting for the other: so the first try waits for no file.
            // A try that met a held file lets everything go (the batch is committed without the
            // client) and the next takes every file at once, in order, waiting as any statement
            // would; only when the tries run out does the client count as failed.
            int tentativo = 0;
            ultimo = dao::retryWhileLocked([&] {
                const bool primo = tentativo++ == 0;
                try {
                    lotto.apri();
                    const AttesaFile attendi(m_ws, primo ? 0 : attesa);
                    // One client's reads and writes at a time: the shared files are held no longer.
                    const dao::ReadScope lettura(m_ws);
                    if (!primo) dao::lockFilesForReading(m_ws);
                    return analizza(cliente, nome);
                } catch (const dao::Error &e) {
                    if (e.number() == dao::err::Locked) lotto.chiudi();
                    throw;
                }
            });
            riuscito = true;
        } catch (const vb::Error &e) {
            messaggio = testoErrore(cliente, e.number(), e.text());
        }
        if (!riuscito) {
            ++esito.falliti;
            esito.nonAnalizzati.push_back({cliente, messaggio});
            // The question may wait on the user: nothing stays locked meanwhile.
            lotto.chiudi();
            if (!errore || !errore(cliente, messaggio)) {
                esito.interrotto = true;
                break;
            }
        } else {
            ++esito.analizzati;
        }
        lotto.forse();
        if (avanzamento &&
            !avanzamento({int(i) + 1, int(clienti.size()), cliente, riuscito ? &*ultimo : nullptr})) {
            esito.interrotto = i + 1 < clienti.size();
            break;
        }
    }
    lotto.chiudi();
    // Only the last client's rows would stand in the result table at the end: they alone are written.
    if (ultimo) {
        dao::Transaction t(work, dao::workOnly);
        scriviRigheLavoro(work, *ultimo);
        t.commit();
    }
    return esito;
}

} // namespace nivaro::check
