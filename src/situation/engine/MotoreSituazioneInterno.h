#pragma once
// What the client situation engine's extraction, valuation and rates of return share; included by
// its own files only.
#include "situation/engine/MotoreSituazione.h"

#include "data/LettoriCampi.h"
#include "data/TimbriLavoro.h"
#include "data/Transitorio.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RicercheValutazione.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace nivaro
{

namespace motore_situazione
{

inline const QString kAttesa = QStringLiteral("Estrazione dei dati in corso...");

inline double arrotonda(double v, int decimali)
{
    return vb::FormatRound(v, decimali);
}

inline std::int32_t giorno(const dao::Value &v)
{
    return static_cast<std::int32_t>(std::floor(campi::numero(v)));
}

// The items of a product list: the trimmed texts before each "|" (text after the last is none).
inline QStringList vociElenco(const QString &elenco)
{
    QStringList voci = elenco.split(QLatin1Char('|'));
    voci.removeLast();
    for (QString &v : voci)
        v = v.trimmed();
    return voci;
}

// Zeros in front up to four characters for a numeric code, as the product codes are written.
inline QString zeriSinistra(const QString &codice)
{
    const QString pulito = vb::Trim(codice);
    if (pulito.isEmpty() || !vb::IsNumeric(pulito) || pulito.size() >= 4) return pulito;
    return vb::StringOf(4 - static_cast<int>(pulito.size()), QLatin1Char('0')) + pulito;
}

// Field positions of a recordset, looked up once per query.
struct Campi {
    template <class Righe> explicit Campi(const Righe &rs, std::initializer_list<const char *> nomi)
    {
        for (const char *n : nomi)
            indici.push_back(rs.fieldIndex(QString::fromLatin1(n)));
    }
    std::vector<int> indici;
    int operator[](std::size_t i) const { return indici[i]; }
};

// Gross and net of one kind of amount.
struct Importo {
    double lordo = 0;
    double netto = 0;
    void aggiungi(double l, double n)
    {
        lordo += l;
        netto += n;
    }
};

// What a causal's sign and type say of a movement.
struct SensoCausale {
    bool piu = false, meno = false;
    bool senzaFlusso = false; // types X and R move units but no money
    bool quoteX = false;      // type X: units valued apart
    bool versamento = false, prelievo = false, cambioProdotto = false;
    bool trasferimento = false; // types T and S

    // `segno` is the first character of the trimmed sign, `tipo` the trimmed type.
    static SensoCausale da(const QString &segno, const QString &tipo)
    {
        SensoCausale c;
        c.piu = segno == QLatin1String("+");
        c.meno = segno == QLatin1String("-");
        c.quoteX = tipo == QLatin1String("X");
        c.senzaFlusso = c.quoteX || tipo == QLatin1String("R");
        c.versamento = tipo == QLatin1String("V");
        c.prelievo = tipo == QLatin1String("P");
        c.cambioProdotto = tipo == QLatin1String("S");
        c.trasferimento = c.cambioProdotto || tipo == QLatin1String("T");
        return c;
    }
};

// The prices and exchange rates at the end date, each looked up once by an operation that asks for
// them mandate after mandate: nothing it writes meanwhile changes them.
class PrezziFinali
{
  public:
    PrezziFinali(RicercheValutazione &ricerche, std::int32_t data) : m_ricerche(ricerche), m_data(data) {}

    double indice(const QString &prodotto)
    {
        auto it = m_indici.constFind(prodotto);
        if (it == m_indici.constEnd()) it = m_indici.insert(prodotto, m_ricerche.indice(prodotto, m_data));
        return it.value();
    }
    double cambio(const QString &moneta)
    {
        auto it = m_cambi.constFind(moneta);
        if (it == m_cambi.constEnd()) it = m_cambi.insert(moneta, m_ricerche.cambio(moneta, m_data));
        return it.value();
    }

  private:
    RicercheValutazione &m_ricerche;
    std::int32_t m_data;
    QHash<QString, double> m_indici, m_cambi;
};

// One transaction around the work-table writes of an operation, committed however it ends: the
// rows written before a failure stay, as they would without it.
class ScritturaUnica
{
  public:
    explicit ScritturaUnica(dao::Workspace *ws)
    {
        if (ws) m_t.emplace(ws->work(), dao::workOnly);
    }
    ~ScritturaUnica()
    {
        if (!m_t) return;
        try {
            m_t->commit();
        } catch (const dao::Error &) {
            // The transaction's own destructor rolls back; the work tables are rebuilt next time.
        }
    }
    ScritturaUnica(const ScritturaUnica &) = delete;
    ScritturaUnica &operator=(const ScritturaUnica &) = delete;

  private:
    std::optional<dao::Transaction> m_t;
};

// The order of SQLite's NOCASE collation, that of the mandate code in the movement work tables:
// the UTF-8 bytes with A to Z read as a to z, a text before the longer ones it begins.
inline int confrontoNocase(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = static_cast<unsigned char>(a[i]);
        const int y = static_cast<unsigned char>(b[i]);
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy) return fx - fy;
    }
    return int(a.size() - b.size());
}

// What rows read hold, whatever their order: how many, and the sum of each one's hash.
struct ImprontaRighe {
    long long righe = 0;
    std::uint64_t somma = 0;
    bool operator==(const ImprontaRighe &) const = default;
    void aggiungi(std::span<const dao::Cursor::Cell> celle);
};

// The columns of a movement row the valuation reads, in the order it reads them.
inline const QString &ColonneValutazione()
{
    static const QString c = QStringLiteral(
        "%1.MovMandato, %1.MovCausale, %1.MovData, %1.MovCodice, %1.MovImporto, %1.MovQuote, %1.MovSpese, "
        "%1.MovCommissioni, %1.MovTipo");
    return c;
}

} // namespace motore_situazione

// The extract the work table waits for: what writes it, what the valuation reads meanwhile (the
// same rows, its columns only) and what that read saw.
struct MotoreSituazione::CopiaRinviata {
    long long id = 0;
    QString tabella;
    TimbroLavoro timbro;                      // as the table was stamped for it
    std::vector<SelezioneEstratto> selezioni; // copied in this order, a movement met again skipped
    std::optional<SelezioneEstratto> futuri;  // then the later movements, as far as they go
    // What the last valuation read from the book: its rows, and the data version when it read them
    // (none when it did not) and when it had done.
    motore_situazione::ImprontaRighe impronta;
    std::vector<long long> versioneLettura;
    std::vector<long long> versioneFine;
    bool diversa = false; // written, and not as it was read: the figures are to be made again

    // Writes the table as the extraction's copy would have.
    void scrivi(const dao::Database &work);
};

// What a mandate's rows give a subtotal rate.
struct MotoreSituazione::MandatoTir {
    QString mandato;        // trimmed
    QString codice;         // MovMandato as stored
    QString prodotto;       // of the first row, as the lookups take it
    QString codiceProdotto; // TabProdotti.Codice as stored
    QString moneta;         // of the last row
    QStringList monete;     // the rows' currencies other than the euro, in the order met
    double quote = 0;       // units of the "+" rows less those of the "-" rows, whatever the type
    std::int32_t primaData = 0;
    motore_situazione::Importo versamenti, prelievi, trasfEntrata, trasfUscita;
    std::vector<double> importi, giorni; // the cash flows

    // `stessaMoneta`: the row's currency is the one the row before already gave.
    void aggiungi(const motore_situazione::SensoCausale &c, double q, std::int32_t data, double l, double n,
                  const QString &monetaRiga, bool lordo, const QString &euro, bool stessaMoneta = false)
    {
        if (!stessaMoneta) {
            if (moneta != monetaRiga) moneta = monetaRiga;
            if (moneta != euro && !monete.contains(moneta)) monete << moneta;
        }
        if (c.piu) quote += q;
        if (c.meno) quote -= q;
        const double giornoFlusso = double(data) - primaData + 1;
        if (c.piu) {
            if (c.versamento) versamenti.aggiungi(l, n);
            if (c.trasferimento) trasfEntrata.aggiungi(l, n);
            if (!c.senzaFlusso) flusso(lordo ? l : n, giornoFlusso);
        } else if (c.meno) {
            if (c.prelievo) prelievi.aggiungi(l, n);
            if (c.trasferimento) trasfUscita.aggiungi(-l, -n);
            if (!c.senzaFlusso) flusso(-(lordo ? l : n), giornoFlusso);
        }
    }
    void flusso(double importo, double giorno)
    {
        importi.push_back(importo);
        giorni.push_back(giorno);
    }
};

// The mandates of the last valuation, in the order of the subtotal's rows (by mandate code), kept
// while nothing can have changed what the query of the subtotal would read.
struct MotoreSituazione::RigheTir {
    std::vector<MandatoTir> mandati;
    std::vector<long long> versione;
    QString file, tabella, euro;
    bool lordo = false;
};

} // namespace nivaro
