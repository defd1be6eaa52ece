#include "situation/engine/MotoreSituazioneInterno.h"

#include "common/Globali.h"
#include "data/DateMovimenti.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "data/TimbriLavoro.h"
#include "data/Transitorio.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/engine/GrigliaSituazione.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SaldoCliente.h"
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <initializer_list>
#include <optional>

namespace nivaro
{

using namespace motore_situazione;

bool MotoreSituazione::prodottoRivalutabile(const QString &prodotto) const
{
    return vociElenco(m_o.parametri.vitaRiv + m_o.parametri.rasBank).contains(prodotto.trimmed());
}

std::int32_t MotoreSituazione::prossimaCedola(const QString &mandato) const
{
    dao::Recordset rs = m_o.dati.openRecordset(
        QStringLiteral("SELECT CeData FROM Cedole WHERE CeMandato = ? AND CeData >= ? "
                       "AND CeStato = 1 ORDER BY CeData ASC"),
        dao::RecordsetType::Snapshot, {mandato, dao::Value(static_cast<long long>(m_o.dataFine))});
    const std::int32_t data = rs.eof() ? 0 : giorno(rs.field(0));
    rs.close();
    return data;
}

std::size_t MotoreSituazione::postoMandatoRateo(const QString &mandato)
{
    return IndiceRateoMandato(m_mandatiRateo, m_movimentiRateo, mandato);
}

void MotoreSituazione::MovimentoRateo(const QString &mandato, const QString &prodotto)
{
    const double rateo = calcolaRateoCedola(m_o.dati, mandato, m_o.dataInizio, m_o.dataFine, 1);
    if (rateo == 0) return;
    RicercheValutazione ricerche(m_o.dati, m_o.parametri.decimali, CambioDi(m_o.parametri));
    m_indiceFinale = ricerche.indice(prodotto, m_o.dataFine);
    const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
    dao::Recordset rs = m_o.work.openRecordset(t, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    const std::size_t posto = postoMandatoRateo(m_codMandato);
    if (m_movimentiRateo[posto] > 0) {
        rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(m_movimentiRateo[posto])));
        if (!rs.noMatch()) rs.remove();
    }
    if (rateo > 0) {
        if (m_indiceFinale == 0) throw vb::RuntimeError{11, QStringLiteral("Division by zero")};
        const long codice = CalcolaNuovoNumeroLavoro(m_o.work, t);
        if (codice == 0)
            throw dao::Error(dao::err::CantOpenFile, QStringLiteral("Tabella %1 non leggibile").arg(t));
        m_movimentiRateo[posto] = static_cast<std::int32_t>(codice);
        const QString euro = m_o.parametri.codEuro;
        rs.addNew();
        rs.setField(QStringLiteral("MovCodice"), static_cast<long long>(codice));
        rs.setField(QStringLiteral("MovMandato"), mandato);
        rs.setField(QStringLiteral("MovCausale"), m_o.parametri.cauRateo);
        rs.setField(QStringLiteral("MovData"), static_cast<long long>(m_o.dataFine));
        rs.setField(QStringLiteral("MovQuote"), arrotonda(rateo / m_indiceFinale, 3));
        rs.setField(QStringLiteral("MovMonetaImp"), euro);
        rs.setField(QStringLiteral("MovImportoMon"), rateo);
        rs.setField(QStringLiteral("MovSpese"), 0);
        rs.setField(QStringLiteral("MovCommissioni"), 0);
        rs.setField(QStringLiteral("MovMonetaInd"), euro);
        rs.setField(QStringLiteral("MovIndiceMon"), m_indiceFinale);
        rs.setField(QStringLiteral("MovIndiceCmb"), 1);
        rs.setField(QStringLiteral("MovImporto"), rateo);
        rs.setField(QStringLiteral("MovIndice"), m_indiceFinale);
        rs.setField(QStringLiteral("MovTipo"), QStringLiteral("R"));
        rs.update();
    }
    rs.close();
}

void MotoreSituazione::ritiraRatei()
{
    if (std::any_of(m_movimentiRateo.begin(), m_movimentiRateo.end(), [](std::int32_t c) { return c > 0; })) {
        const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
        dao::Recordset rs = m_o.work.openRecordset(t, dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        for (std::size_t i = 0; i < m_movimentiRateo.size(); ++i) {
            if (m_movimentiRateo[i] <= 0) continue;
            rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(m_movimentiRateo[i])));
            if (rs.noMatch()) continue;
            const bool nostro = campi::testo(rs.field(QStringLiteral("MovMandato"))).trimmed() ==
                                    m_mandatiRateo[i].trimmed() &&
                                campi::testo(rs.field(QStringLiteral("MovCausale"))).trimmed() ==
                                    m_o.parametri.cauRateo.trimmed();
            if (nostro) rs.remove();
        }
        rs.close();
    }
    azzeraRatei();
}

void MotoreSituazione::cedoleMandati()
{
    std::vector<std::pair<QString, QString>> mandati;
    try {
        const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
        dao::Recordset rs = m_o.work.openRecordset(
            QStringLiteral(
                "SELECT DISTINCT Mandati.ManMandato, Mandati.ManProdotto FROM %1 INNER JOIN Mandati ON "
                "%1.MovMandato = Mandati.ManMandato WHERE Mandati.ManTipo = '1'")
                .arg(t),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            mandati.emplace_back(campi::testo(rs.field(0)), campi::testo(rs.field(1)));
        rs.close();
    } catch (const dao::Error &) {
        return; // the coupons are refreshed as far as they can be
    }
    for (const auto &[mandato, prodotto] : mandati) {
        const QString codice = mandato.trimmed();
        try {
            m_codMandato = codice;
            if (prossimaCedola(codice) == m_o.dataFine)
                avvisa(QStringLiteral("MANDATO  '") + codice + QStringLiteral("'  CON CEDOLA IN SCADENZA"),
                       AvvisoSituazione::Titolo::Programma, false);
            MovimentoRateo(codice, prodotto);
        } catch (const vb::Error &) {
            continue; // one coupon mandate's failure leaves the others to be refreshed
        }
    }
}

namespace
{

const QString kNessunTesto;

// What one mandate gathers while its rows are read. The texts of its last rows point into what
// was read: taking a text row after row costs more than the rest of the row.
struct MandatoInValutazione {
    QString mandato;
    std::optional<bool> chiuso; // as the lookup of its first row's code found it (CodiceLetto)
    QString prodotto, descrizione, rischio, categoria;
    const QString *gruppo = &kNessunTesto, *moneta = &kNessunTesto;
    Importo versamenti, prelievi, trasfEntrata, trasfUscita;
    double saldoIniziale = 0;
    double quote = 0;
    double quoteAcquistate = 0;
    double quoteX = 0;
    std::int32_t primaData = 0;
    std::int32_t ultimaData = 0;
    const QString *ultimaCausale = &kNessunTesto, *penultimaCausale = &kNessunTesto;
    bool primaRiga = true;
};

// What the valuation takes from a movement's mandate code.
struct CodiceLetto {
    dao::Value codice; // as stored
    QString mandato;   // trimmed
    // Whether the mandate is closed, as its row said when the code was looked up; none when the
    // code as stored is not the one a lookup of the trimmed code would use.
    std::optional<bool> chiuso;
};

// What the valuation takes from a causal.
struct CausaleLetta {
    std::array<dao::Value, 3> fonte; // code, sign and type as stored
    QString causale;
    SensoCausale senso;
};

// What the valuation takes from a product.
struct ProdottoLetto {
    std::array<dao::Value, 6> fonte; // code, description, risk class, currency, category, group
    QString prodotto, descrizione, rischio, moneta, categoria, gruppo;
};

// One movement with its mandate, causal and product, as the valuation query gives it.
struct RigaLetta {
    const CodiceLetto *codice = nullptr;
    const CausaleLetta *causale = nullptr;
    const ProdottoLetto *prodotto = nullptr;
    std::int32_t data = 0;
    bool saldoIniziale = false; // MovTipo "S"
    double importo = 0, quote = 0, spese = 0, commissioni = 0;
};

// The valuation's rows in their order; each text is read and trimmed once however many rows
// share it.
struct LetturaValutazione {
    std::deque<CodiceLetto> codici;
    std::deque<CausaleLetta> causali;
    std::deque<ProdottoLetto> prodotti;
    std::vector<RigaLetta> righe;
    std::exception_ptr errore; // a read that failed after these rows
    bool conCedole = false;    // a mandate read pays coupons
};

CodiceLetto codiceLetto(const dao::Value &codice)
{
    return {codice, vb::Trim(campi::testo(codice)), std::nullopt};
}

CausaleLetta causaleLetta(const std::array<dao::Value, 3> &fonte)
{
    return {
        fonte, campi::testo(fonte[0]),
        SensoCausale::da(vb::Left(vb::Trim(campi::testo(fonte[1])), 1), vb::Trim(campi::testo(fonte[2])))};
}

ProdottoLetto prodottoLetto(const std::array<dao::Value, 6> &fonte)
{
    ProdottoLetto p;
    p.fonte = fonte;
    p.prodotto = campi::testo(fonte[0]);
    p.descrizione = campi::testo(fonte[1]);
    p.rischio = vb::Trim(campi::testo(fonte[2]));
    if (p.rischio.isEmpty()) p.rischio = QStringLiteral("0");
    p.moneta = campi::testo(fonte[3]);
    p.categoria = vb::Trim(campi::testo(fonte[4]));
    const QString g = campi::testo(fonte[5]);
    p.gruppo = g.isEmpty() ? QStringLiteral(" ") : g.left(1);
    return p;
}

bool stessoTesto(const dao::Value &a, const dao::Value &b)
{
    return a.isText() && b.isText() && a.toString() == b.toString();
}

// Values that read the same way whatever is made of them: both Null or the same text.
template <std::size_t N>
bool stessiValori(const std::array<dao::Value, N> &a, const std::array<dao::Value, N> &b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!(a[i].isNull() && b[i].isNull()) && !stessoTesto(a[i], b[i])) return false;
    return true;
}

const char *const kSqlValutazione =
    "SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovIndice, %1.MovQuote, %1.MovSpese, "
    "%1.MovCommissioni, %1.MovTipo, TabCausali.Codice AS Causale, TabCausali.Segno, "
    "TabCausali.Tipo, TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.BuoniCattivi, "
    "TabProdotti.Moneta, TabProdotti.Categoria, TabProdotti.Gruppo FROM %1 INNER JOIN Mandati "
    "ON %1.MovMandato = Mandati.ManMandato INNER JOIN TabCausali ON %1.MovCausale = "
    "TabCausali.Codice INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice "
    "ORDER BY Gruppo, Categoria, MovMandato, MovData, MovCodice";

// The rows as the valuation query gives them. A failure to open it goes to the caller; a failure
// after that is kept with the rows read before it.
LetturaValutazione leggiDallaQuery(const dao::Database &work, const QString &tabella)
{
    LetturaValutazione l;
    dao::Cursor rs = work.openCursor(QString::fromLatin1(kSqlValutazione).arg(tabella));
    enum {
        cMandato,
        cData,
        cImporto,
        cQuote,
        cSpese,
        cCommissioni,
        cMovTipo,
        cCausale,
        cSegno,
        cTipo,
        cProdotto,
        cDescrizione,
        cRischio,
        cMoneta,
        cCategoria,
        cGruppo
    };
    const Campi c(rs, {"MovMandato", "MovData", "MovImporto", "MovQuote", "MovSpese", "MovCommissioni",
                       "MovTipo", "Causale", "Segno", "Tipo", "Codice", "Descrizione", "BuoniCattivi",
                       "Moneta", "Categoria", "Gruppo"});
    std::vector<dao::Cursor::Cell> celle(std::size_t(rs.fieldCount()));
    try {
        for (; !rs.eof(); rs.moveNext()) {
            rs.cells(0, celle);
            const dao::Value codice = rs.field(c[cMandato]);
            if (l.codici.empty() || !stessoTesto(l.codici.back().codice, codice))
                l.codici.push_back(codiceLetto(codice));
            const std::array<dao::Value, 3> causale{rs.field(c[cCausale]), rs.field(c[cSegno]),
                                                    rs.field(c[cTipo])};
            if (l.causali.empty() || !stessiValori(l.causali.back().fonte, causale))
                l.causali.push_back(causaleLetta(causale));
            const std::array<dao::Value, 6> prodotto{rs.field(c[cProdotto]),  rs.field(c[cDescrizione]),
                                                     rs.field(c[cRischio]),   rs.field(c[cMoneta]),
                                                     rs.field(c[cCategoria]), rs.field(c[cGruppo])};
            if (l.prodotti.empty() || !stessiValori(l.prodotti.back().fonte, prodotto))
                l.prodotti.push_back(prodottoLetto(prodotto));
            RigaLetta r;
            r.codice = &l.codici.back();
            r.causale = &l.causali.back();
            r.prodotto = &l.prodotti.back();
            r.data = giorno(rs.field(c[cData]));
            r.saldoIniziale = campi::testo(rs.field(c[cMovTipo])) == QLatin1String("S");
            r.importo = campi::numero(rs, celle[std::size_t(c[cImporto])], c[cImporto]);
            r.quote = campi::numero(rs, celle[std::size_t(c[cQuote])], c[cQuote]);
            r.spese = campi::numero(rs, celle[std::size_t(c[cSpese])], c[cSpese]);
            r.commissioni = campi::numero(rs, celle[std::size_t(c[cCommissioni])], c[cCommissioni]);
            l.righe.push_back(r);
        }
    } catch (const vb::Error &) {
        l.errore = std::current_exception();
    }
    return l;
}

// The movement codes met, to skip one met again: an open-addressing table, no room taken per code.
class CodiciVisti
{
  public:
    // True when the code had not been met.
    bool aggiungi(long long codice)
    {
        if (2 * (m_quanti + 1) > m_codici.size()) cresci();
        const std::size_t maschera = m_codici.size() - 1;
        for (std::size_t i = posto(codice) & maschera;; i = (i + 1) & maschera) {
            if (!m_usati[i]) {
                m_usati[i] = 1;
                m_codici[i] = codice;
                ++m_quanti;
                return true;
            }
            if (m_codici[i] == codice) return false;
        }
    }

  private:
    static std::size_t posto(long long codice)
    {
        std::uint64_t x = std::uint64_t(codice) * 0x9e3779b97f4a7c15ULL;
        return std::size_t(x ^ (x >> 29));
    }
    void cresci()
    {
        std::vector<long long> codici = std::move(m_codici);
        std::vector<unsigned char> usati = std::move(m_usati);
        m_codici.assign(std::max<std::size_t>(1024, 2 * codici.size()), 0);
        m_usati.assign(m_codici.size(), 0);
        m_quanti = 0;
        for (std::size_t i = 0; i < codici.size(); ++i)
            if (usati[i]) aggiungi(codici[i]);
    }

    std::vector<long long> m_codici;
    std::vector<unsigned char> m_usati;
    std::size_t m_quanti = 0;
};

// SQLite's order of a NOCASE text column: Null first.
int confrontoNocase(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    if (!a || !b) return int(bool(a)) - int(bool(b));
    return motore_situazione::confrontoNocase(*a, *b);
}

// Whether the columns the valuation query matches and orders by compare as the direct read does:
// the tables' definitions say so, whatever rows they hold.
bool letturaDirettaAmmessa(const dao::Database &work, const QString &tabella)
{
    const std::pair<QString, const char *> colonne[] = {
        {tabella, "MovMandato"},
        {tabella, "MovCausale"},
        {QStringLiteral("Mandati"), "ManMandato"},
        {QStringLiteral("Mandati"), "ManProdotto"},
        {QStringLiteral("TabProdotti"), "Codice"},
        {QStringLiteral("TabProdotti"), "Categoria"},
        {QStringLiteral("TabProdotti"), "Gruppo"},
        {QStringLiteral("TabCausali"), "Codice"},
    };
    for (const auto &[t, colonna] : colonne)
        if (work.collation(t, QString::fromLatin1(colonna))
                .compare(QLatin1String("NOCASE"), Qt::CaseInsensitive))
            return false;
    return true;
}

// The valuation query's rows read without its joins and sort, which cost several times the
// reading: the work table in one pass, each mandate code, product and causal looked up once, the
// order made here. Only for tables letturaDirettaAmmessa admits. Nothing when they hold something
// whose matching or order this would not reproduce exactly (a value of another kind, rows the
// order cannot tell apart): the query reads those. With `fermaSeCedole`, a mandate that pays
// coupons ends the read after the mandates' lookups, its rows unread: the coupons rewrite them.
// With `fonti`, the rows are those the table is still to be filled with, read from the book by the
// copy's own statements (a movement met again skipped, as the table's key skips it), and
// `impronta` takes every one of them.
std::optional<LetturaValutazione> leggiDiretta(const dao::Database &work, const QString &tabella,
                                               bool fermaSeCedole,
                                               const std::vector<SelezioneEstratto> *fonti = nullptr,
                                               ImprontaRighe *impronta = nullptr)
{
    // The lookups bind texts: only those that come back unchanged from UTF-16.
    auto testoFedele = [](const QByteArray &b, QString &s) {
        s = QString::fromUtf8(b);
        return s.toUtf8() == b;
    };
    // The position of a text among those met so far: a short list is searched, a long one hashed.
    auto interna = [](QHash<QByteArray, int> &mappa, std::vector<QByteArray> &testi, QByteArrayView v) {
        constexpr std::size_t kCercati = 32;
        if (testi.size() <= kCercati) {
            for (std::size_t i = 0; i < testi.size(); ++i)
                if (testi[i] == v) return int(i);
        } else {
            const auto it = mappa.constFind(QByteArray::fromRawData(v.data(), v.size()));
            if (it != mappa.constEnd()) return it.value();
        }
        testi.emplace_back(v.data(), v.size());
        if (testi.size() > kCercati) {
            if (mappa.isEmpty())
                for (std::size_t i = 0; i < testi.size(); ++i)
                    mappa.insert(testi[i], int(i));
            else
                mappa.insert(testi.back(), int(testi.size()) - 1);
        }
        return int(testi.size()) - 1;
    };
    using S = dao::Cursor::Storage;

    struct Grezza {
        int codice = 0, causale = 0;
        double ordineData = 0;
        long long movCodice = 0;
        RigaLetta riga;
    };
    std::vector<Grezza> grezze;
    std::vector<QByteArray> codici, causali;
    QHash<QByteArray, int> perCodice, perCausale;
    // Causal codes are short and few: while every one met is, each is known by its bytes packed
    // in a number, which a row finds among them without comparing texts.
    std::vector<std::uint64_t> chiaviCausali;
    auto causaleDi = [&](QByteArrayView v) {
        if (v.size() > 7 || chiaviCausali.size() != causali.size()) return interna(perCausale, causali, v);
        std::uint64_t chiave = std::uint64_t(v.size()) << 56;
        for (qsizetype i = 0; i < v.size(); ++i)
            chiave |= std::uint64_t(static_cast<unsigned char>(v[i])) << (8 * i);
        for (std::size_t i = 0; i < chiaviCausali.size(); ++i)
            if (chiaviCausali[i] == chiave) return int(i);
        chiaviCausali.push_back(chiave);
        return interna(perCausale, causali, v);
    };
    // Each source as a statement: the table, or the copy's statements over the book.
    std::vector<SelezioneEstratto> tabellaSola;
    if (!fonti) tabellaSola.push_back(SelezioneEstratto{tabella, QStringLiteral(" FROM ") + tabella, {}});
    const std::vector<SelezioneEstratto> &sorgenti = fonti ? *fonti : tabellaSola;
    CodiciVisti presi; // the movement codes read from the book
    if (impronta) *impronta = {};
    try {
        for (const SelezioneEstratto &fonte : sorgenti) {
            dao::Cursor rs = work.openCursor(fonte.sql(ColonneValutazione()), fonte.parametri);
            int ultimoCodice = -1;
            std::array<dao::Cursor::Cell, 9> c;
            for (; !rs.eof(); rs.moveNext()) {
                rs.cells(0, c);
                if (fonti) {
                    // The copy refuses a row without a movement code: the table's own read meets that.
                    if (c[3].storage != S::Integer) return std::nullopt;
                    if (!presi.aggiungi(c[3].integer)) continue;
                    if (impronta) impronta->aggiungi(c);
                }
                const S mandato = c[0].storage, causale = c[1].storage, data = c[2].storage;
                if (mandato == S::Null) continue; // the joins drop it
                if (mandato != S::Text) return std::nullopt;
                const QByteArrayView codice = c[0].text;
                if (ultimoCodice < 0 || codici[std::size_t(ultimoCodice)] != codice)
                    ultimoCodice = interna(perCodice, codici, codice);
                if (causale == S::Null) continue; // its mandate may still pay coupons
                if (causale != S::Text || (data != S::Real && data != S::Integer) ||
                    c[3].storage != S::Integer)
                    return std::nullopt;
                Grezza g;
                g.codice = ultimoCodice;
                g.causale = causaleDi(c[1].text);
                g.ordineData = c[2].real;
                g.movCodice = c[3].integer;
                g.riga.data = static_cast<std::int32_t>(std::floor(g.ordineData));
                g.riga.importo = campi::numero(rs, c[4], 4);
                g.riga.quote = campi::numero(rs, c[5], 5);
                g.riga.spese = campi::numero(rs, c[6], 6);
                g.riga.commissioni = campi::numero(rs, c[7], 7);
                g.riga.saldoIniziale = c[8].storage == S::Text
                                           ? c[8].text == QByteArrayView("S")
                                           : campi::testo(rs.field(8)) == QLatin1String("S");
                grezze.push_back(g);
            }
        }
    } catch (const vb::Error &) {
        return std::nullopt; // the query meets the failure again and it goes as it always went
    }

    LetturaValutazione l;
    // Per mandate code: its product through the mandate (none when a join drops it) and the keys
    // of its place in the order.
    struct Mandato {
        const CodiceLetto *codice = nullptr;
        const ProdottoLetto *prodotto = nullptr;
        std::optional<QByteArray> gruppo, categoria;
        int rango = 0;
    };
    struct ProdottoTrovato {
        const ProdottoLetto *prodotto = nullptr;
        std::optional<QByteArray> gruppo, categoria;
    };
    std::vector<Mandato> mandati(codici.size());
    std::vector<ProdottoTrovato> prodotti;
    QHash<QByteArray, int> perProdotto;
    std::vector<const CausaleLetta *> causaliLette(causali.size(), nullptr);
    auto chiaveTesto = [](const dao::Cursor &rs, int i, std::optional<QByteArray> &chiave) {
        const S s = rs.storage(i);
        if (s == S::Text) chiave = rs.text(i).toByteArray();
        return s == S::Text || s == S::Null;
    };
    // The one row a key finds, handed to `leggi`. None is a join that drops the movement; more than
    // one (the join would repeat it) or a row `leggi` refuses is what this read cannot reproduce.
    enum class Trovata { Nessuna, Una, Errata };
    auto unaRiga = [&work](const char *sql, const QString &chiave, auto &&leggi) {
        dao::Cursor rs = work.openCursor(QString::fromLatin1(sql), {chiave});
        if (rs.eof()) return Trovata::Nessuna;
        if (!leggi(rs)) return Trovata::Errata;
        rs.moveNext();
        return rs.eof() ? Trovata::Una : Trovata::Errata;
    };
    try {
        for (std::size_t i = 0; i < codici.size(); ++i) {
            QString codice;
            if (!testoFedele(codici[i], codice)) return std::nullopt;
            QByteArray manProdotto;
            S s = S::Null;
            bool chiuso = false;
            const Trovata mandato =
                unaRiga("SELECT ManProdotto, ManTipo = '1', ManChiuso FROM Mandati WHERE ManMandato = ?",
                        codice, [&](const dao::Cursor &rs) {
                            if (rs.storage(1) != S::Null && rs.integer(1) != 0) l.conCedole = true;
                            chiuso = !vb::Trim(campi::testo(rs.field(2))).isEmpty();
                            s = rs.storage(0);
                            if (s == S::Text) manProdotto = rs.text(0).toByteArray();
                            return s == S::Null || s == S::Text;
                        });
            if (mandato == Trovata::Errata) return std::nullopt;
            if (mandato == Trovata::Nessuna || s == S::Null) continue;
            auto trovato = perProdotto.constFind(manProdotto);
            if (trovato == perProdotto.constEnd()) {
                ProdottoTrovato nuovo;
                QString testo;
                if (!testoFedele(manProdotto, testo)) return std::nullopt;
                if (unaRiga("SELECT Codice, Descrizione, BuoniCattivi, Moneta, Categoria, Gruppo FROM "
                            "TabProdotti WHERE Codice = ?",
                            testo, [&](const dao::Cursor &rs) {
                                if (!chiaveTesto(rs, 4, nuovo.categoria) || !chiaveTesto(rs, 5, nuovo.gruppo))
                                    return false;
                                nuovo.prodotto = &l.prodotti.emplace_back(
                                    prodottoLetto({rs.field(0), rs.field(1), rs.field(2), rs.field(3),
                                                   rs.field(4), rs.field(5)}));
                                return true;
                            }) == Trovata::Errata)
                    return std::nullopt;
                prodotti.push_back(std::move(nuovo));
                trovato = perProdotto.insert(manProdotto, int(prodotti.size()) - 1);
            }
            const ProdottoTrovato &p = prodotti[std::size_t(trovato.value())];
            if (!p.prodotto) continue;
            Mandato &m = mandati[i];
            CodiceLetto &letto = l.codici.emplace_back(codiceLetto(dao::Value(codice)));
            if (!codice.isEmpty() && letto.mandato == codice) letto.chiuso = chiuso;
            m.codice = &letto;
            m.prodotto = p.prodotto;
            m.gruppo = p.gruppo;
            m.categoria = p.categoria;
        }
        if (fermaSeCedole && l.conCedole) return l;
        for (std::size_t i = 0; i < causali.size(); ++i) {
            QString causale;
            if (!testoFedele(causali[i], causale)) return std::nullopt;
            if (unaRiga("SELECT Codice, Segno, Tipo FROM TabCausali WHERE Codice = ?", causale,
                        [&](const dao::Cursor &rs) {
                            causaliLette[i] = &l.causali.emplace_back(
                                causaleLetta({rs.field(0), rs.field(1), rs.field(2)}));
                            return true;
                        }) == Trovata::Errata)
                return std::nullopt;
        }
    } catch (const vb::Error &) {
        return std::nullopt;
    }

    // ORDER BY Gruppo, Categoria, MovMandato, MovData, MovCodice: the codes ranked once, then the
    // rows by rank, date and movement code.
    std::vector<std::size_t> ordine;
    for (std::size_t i = 0; i < mandati.size(); ++i)
        if (mandati[i].prodotto) ordine.push_back(i);
    auto confrontoMandati = [&](std::size_t a, std::size_t b) {
        int c = confrontoNocase(mandati[a].gruppo, mandati[b].gruppo);
        if (c == 0) c = confrontoNocase(mandati[a].categoria, mandati[b].categoria);
        if (c == 0) c = confrontoNocase(codici[a], codici[b]);
        return c;
    };
    std::sort(ordine.begin(), ordine.end(),
              [&](std::size_t a, std::size_t b) { return confrontoMandati(a, b) < 0; });
    for (std::size_t k = 0; k < ordine.size(); ++k)
        mandati[ordine[k]].rango =
            k > 0 && confrontoMandati(ordine[k - 1], ordine[k]) == 0 ? mandati[ordine[k - 1]].rango : int(k);

    // By rank first, keeping the table's order, which usually has each mandate's rows by date
    // already; then by date and movement code within a rank.
    std::vector<int> inizio(mandati.size() + 1, 0);
    for (Grezza &g : grezze) {
        const Mandato &m = mandati[std::size_t(g.codice)];
        g.riga.causale = causaliLette[std::size_t(g.causale)];
        if (!m.prodotto || !g.riga.causale) continue; // a join finds nothing for it
        g.riga.codice = m.codice;
        g.riga.prodotto = m.prodotto;
        ++inizio[std::size_t(m.rango) + 1];
    }
    for (std::size_t k = 1; k < inizio.size(); ++k)
        inizio[k] += inizio[k - 1];
    std::vector<const Grezza *> righe(std::size_t(inizio.back()));
    {
        std::vector<int> posto(inizio.begin(), inizio.end() - 1);
        for (const Grezza &g : grezze)
            if (g.riga.codice)
                righe[std::size_t(posto[std::size_t(mandati[std::size_t(g.codice)].rango)]++)] = &g;
    }
    auto prima = [](const Grezza *a, const Grezza *b) {
        return a->ordineData < b->ordineData ||
               (a->ordineData == b->ordineData && a->movCodice < b->movCodice);
    };
    for (std::size_t k = 0; k + 1 < inizio.size(); ++k) {
        const auto da = righe.begin() + inizio[k], a = righe.begin() + inizio[k + 1];
        if (!std::is_sorted(da, a, prima)) std::sort(da, a, prima);
        // Rows the order cannot tell apart come in SQLite's own order.
        for (auto r = da; r != a && r + 1 != a; ++r)
            if (!prima(*r, *(r + 1))) return std::nullopt;
    }
    l.righe.reserve(righe.size());
    for (const Grezza *g : righe)
        l.righe.push_back(g->riga);
    return l;
}

} // namespace

// Gathers the valuation's rows, in its order, into the mandates of the subtotal rates: a mandate
// opens where the valuation opens one.
struct MotoreSituazione::RaccoltaTir {
    RaccoltaTir(bool lordo, const QString &euro) : lordo(lordo), euro(euro) {}

    // Adds the row; true when it opens a mandate.
    bool aggiungi(const RigaLetta &r)
    {
        const bool nuovo = !mt || (r.codice != ultimoCodice && r.codice->mandato != mt->mandato);
        if (nuovo) {
            mt = &righe->mandati.emplace_back();
            mt->mandato = r.codice->mandato;
            mt->codice = r.codice->codice.toString();
            mt->prodotto = r.prodotto->prodotto;
            mt->codiceProdotto = r.prodotto->fonte[0].toString();
            mt->primaData = r.data;
            codiceTir = r.codice;
            if (!r.codice->codice.isText() || !r.prodotto->fonte[0].isText()) valide = false;
        }
        ultimoCodice = r.codice;
        // A mandate whose rows spell its code in more than one way is read by the subtotals' query.
        if (r.codice != codiceTir &&
            (!r.codice->codice.isText() || r.codice->codice.toString() != mt->codice))
            valide = false;
        // A row of the product of the row before has the currency the mandate already took.
        const bool stessaMoneta = !nuovo && r.prodotto == ultimoProdotto;
        ultimoProdotto = r.prodotto;
        mt->aggiungi(r.causale->senso, r.quote, r.data, r.importo, r.importo - r.spese - r.commissioni,
                     r.prodotto->moneta, lordo, euro, stessaMoneta);
        return nuovo;
    }

    // The mandates in the order of the subtotals' rows, without their data version; none when the
    // subtotals' query has to read them.
    std::shared_ptr<RigheTir> finisci(const QString &file, const QString &tabella)
    {
        if (!valide || !ordinaMandatiTir(righe->mandati)) return nullptr;
        righe->file = file;
        righe->tabella = tabella;
        righe->euro = euro;
        righe->lordo = lordo;
        return std::move(righe);
    }

  private:
    bool lordo;
    QString euro;
    std::shared_ptr<RigheTir> righe = std::make_shared<RigheTir>();
    MandatoTir *mt = nullptr;
    const CodiceLetto *codiceTir = nullptr; // that of the mandate's first row
    const CodiceLetto *ultimoCodice = nullptr;
    const ProdottoLetto *ultimoProdotto = nullptr;
    bool valide = true;
};

EsitoValutazione MotoreSituazione::ValutaMandati()
{
    EsitoValutazione esito;
    m_valutazionePresente = false;
    m_righeTir.reset();
    m_senzaRigheTir.reset();
    if (m_o.cliente == 0) {
        m_s->progresso(QString());
        return esito;
    }
    const bool lordo = m_o.lordo;
    const QString euro = m_o.parametri.codEuro;
    const QString lire = m_o.parametri.codLire;
    ImportiCausali::Impostazioni ic;
    ic.prodotti = m_o.prodottiEsportazione;
    ic.giorni = m_o.giorniEsportazione;
    ic.causali1 = m_o.causali[1];
    ic.causali2 = m_o.causali[2];
    ic.causali3 = m_o.causali[3];
    ic.dataFine = m_o.dataFine;
    m_importi.inizia(ic);
    m_flussi.svuota();
    m_totaleSaldi = m_totaleSaldiIniziali = 0;
    m_totaleSwitch = {0, 0};
    m_mandatiSenzaTir.clear();
    m_s->progresso(kAttesa);
    ScritturaUnica scrittura(m_o.workspace);

    try {
        TimbraLavoro(QStringLiteral("MovimentiFinti"), m_o.cliente, m_o.dataInizio, m_o.dataFine);
        m_o.work.execute(QStringLiteral("DELETE FROM MovimentiFinti"));
    } catch (const dao::Error &) {
        esito.fine = EsitoValutazione::Fine::Pulizia;
        avvisa(QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"),
               AvvisoSituazione::Titolo::ErroreProgramma, true);
        m_s->progresso(QString());
        return esito;
    }

    // All the rows are read before anything is written. The coupons rewrite only the rows of
    // mandates that pay them: without those the rows read first are the rows to value.
    QString t;
    bool diretta = false;
    std::exception_ptr rifiuto; // raised after the coupons, as it always was
    try {
        t = TabellaLavoroAmmessa(m_o.tabMovTemp);
        diretta = letturaDirettaAmmessa(m_o.work, t);
    } catch (const vb::Error &) {
        rifiuto = std::current_exception();
    }
    std::optional<LetturaValutazione> letti;
    // The table still waits for its copy: the same rows are read from the book.
    CopiaRinviata *rinvio = nullptr;
    if (m_rinvio && !m_o.work.isDeferred(m_rinvio->id)) m_rinvio.reset();
    if (diretta && m_rinvio && m_rinvio->tabella.compare(t, Qt::CaseInsensitive) == 0) {
        rinvio = m_rinvio.get();
        rinvio->versioneLettura.clear();
        rinvio->versioneFine.clear();
        std::vector<SelezioneEstratto> fonti = rinvio->selezioni;
        if (rinvio->futuri) fonti.push_back(*rinvio->futuri);
        std::vector<long long> versione = m_o.work.dataVersion();
        letti = leggiDiretta(m_o.work, t, true, &fonti, &rinvio->impronta);
        if (letti && !letti->conCedole) {
            rinvio->versioneLettura = std::move(versione);
        }
    } else if (diretta) {
        letti = leggiDiretta(m_o.work, t, true);
    }
    if (!letti || letti->conCedole) {
        cedoleMandati();
        letti.reset();
        if (rifiuto) std::rethrow_exception(rifiuto);
        if (diretta) letti = leggiDiretta(m_o.work, t, false);
    }
    if (!letti) letti = leggiDallaQuery(m_o.work, t);
    const LetturaValutazione &lettura = *letti;
    if (lettura.righe.empty() && !lettura.errore) {
        esito.fine = EsitoValutazione::Fine::NessunMovimento;
        m_s->progresso(QString());
        return esito;
    }

    dao::Recordset fin;
    try {
        fin = m_o.work.openRecordset(QStringLiteral("MovimentiFinti"), dao::RecordsetType::Table);
        fin.setIndex(QStringLiteral("primaria"));
    } catch (const dao::Error &e) {
        esito.fine = EsitoValutazione::Fine::Apertura;
        esito.numeroErrore = e.number();
        esito.testoErrore = e.text();
        avvisa(e.text(), AvvisoSituazione::Titolo::Testo, true,
               QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO"));
        m_s->progresso(QString());
        return esito;
    }
    m_valutazionePresente = true;
    // The fields of each row written, found once; a name the table lacks fails as it is set.
    enum CampoFin {
        cFinRlordo,
        cFinRNetto,
        cFinCodice,
        cFinMandato,
        cFinProdottoCod,
        cFinProdottoDes,
        cFinBuoniCattivi,
        cFinVLordo,
        cFinVNetto,
        cFinPLordo,
        cFinPNetto,
        cFinTLordP,
        cFinTNettP,
        cFinTLordN,
        cFinTNettN,
        cFinSaldoI,
        cFinEffett,
        cFinIndice,
        cFinQuote,
        cFinCategoria,
        cFinGruppo,
        cFinMoneta
    };
    static constexpr std::array<const char *, 22> kCampiFin{
        "FinRlordo",       "FinRNetto",    "FinCodice", "FinMandato", "FinProdottoCod", "FinProdottoDes",
        "FinBuoniCattivi", "FinVLordo",    "FinVNetto", "FinPLordo",  "FinPNetto",      "FinTLordP",
        "FinTNettP",       "FinTLordN",    "FinTNettN", "FinSaldoI",  "FinEffett",      "FinIndice",
        "FinQuote",        "FinCategoria", "FinGruppo", "FinMoneta"};
    std::array<int, kCampiFin.size()> campiFin{};
    for (std::size_t k = 0; k < kCampiFin.size(); ++k)
        campiFin[k] = fin.fieldIndex(QString::fromLatin1(kCampiFin[k]));
    auto scriviFin = [&](CampoFin k, const dao::Value &v) {
        if (campiFin[k] >= 0)
            fin.setField(campiFin[k], v);
        else
            fin.setField(QString::fromLatin1(kCampiFin[k]), v);
    };

    RicercheValutazione ricerche(m_o.dati, m_o.parametri.decimali, CambioDi(m_o.parametri));
    PrezziFinali finali(ricerche, m_o.dataFine);
    dao::Recordset mandati; // each valued mandate's own row, for whether it is closed
    MandatoInValutazione m;
    bool inCorso = false;
    const ProdottoLetto *prodottoInLire = nullptr; // whose currency `inLire` tells
    bool inLire = false;
    RaccoltaTir raccolta(lordo, euro);

    auto chiudi = [&] {
        m_codMandato = m.mandato;
        auto chiusoMandato = [&] {
            if (m.chiuso) return *m.chiuso;
            if (!mandati.isOpen()) {
                mandati = m_o.dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
                mandati.setIndex(QStringLiteral("primaria"));
            }
            return mandatoChiuso(mandati, m.mandato);
        };
        const bool chiuso = chiusoMandato();
        const Importo &v = m.versamenti, &p = m.prelievi, &tp = m.trasfEntrata, &tn = m.trasfUscita;
        const double effettivo =
            lordo ? v.lordo + tp.lordo + tn.lordo - p.netto : v.netto + tp.netto + tn.netto - p.lordo;
        const double versato = lordo ? v.lordo + tp.lordo : v.netto + tp.netto;

        bool treDecimali = false;
        bool sempreVisibile = false;
        if (prodottoRivalutabile(m.prodotto)) {
            treDecimali = CausaleInElenco(m_o.causali[0], *m.ultimaCausale) ||
                          CausaleInElenco(m_o.causali[0], *m.penultimaCausale);
            sempreVisibile = !treDecimali;
        }
        double valoreX = m.quoteX * m_indiceFinale;
        double saldo = m.quote * m_indiceFinale;
        double quoteDivisore = m.quote;
        if (*m.moneta != euro) {
            const double cambio = finali.cambio(*m.moneta);
            if (cambio > 0) {
                valoreX /= cambio;
                saldo /= cambio;
                quoteDivisore /= cambio;
            }
        }
        const double posizione = saldo;
        // Money in cents, as the grid, the prints and the files add it up row by row.
        valoreX = arrotonda(valoreX, 2);
        if (treDecimali) {
            saldo = arrotonda(saldo + valoreX, 3);
            if (!(saldo > 0.01)) saldo = 0;
        } else {
            saldo = arrotonda(arrotonda(saldo, 2) + valoreX, 2);
        }
        bool mostraChiuso = m_o.mostraChiusi;
        if (m_o.chiusiPrima == 1 && !(saldo > 0) && !(m.ultimaData > m_o.dataInizio)) mostraChiuso = false;
        if (chiuso) {
            saldo = 0;
            sempreVisibile = false;
        }
        if (!(saldo > 0 || mostraChiuso || sempreVisibile)) return;

        m_importi.versa();
        double indice = 0;
        if (m_o.parametri.movPosizione)
            indice = m.quoteAcquistate > 0 ? versato / m.quoteAcquistate : 0;
        else
            indice = quoteDivisore > 0 ? effettivo / quoteDivisore : 0;
        if (indice < 0) indice = 0;
        if (m_indiceFinale == 1) indice = 1;
        // The total adds each row's balance as the grid and the statement show it: the position in
        // cents, or for a euro product without prices (index exactly 1) what was paid in, whose units
        // may keep a third decimal; then the X value.
        double saldoRiga = saldo;
        if (saldo != 0)
            saldoRiga =
                (*m.moneta == euro && m_indiceFinale == 1 ? effettivo : arrotonda(posizione, 2)) + valoreX;
        if (m.rischio > QLatin1String("0")) {
            m_totaleSaldi += saldoRiga;
            m_totaleSaldiIniziali += m.saldoIniziale;
        }
        if (m_indiceFinale == 0)
            avvisa(QStringLiteral("IL MANDATO  ") + m.mandato + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                   AvvisoSituazione::Titolo::Testo, true, QStringLiteral("ATTENZIONE"));
        m_segnoTir = segnoSeiDecimali(saldo - effettivo);
        m_flussi.aggiungi(-saldo, double(m_o.dataFine) - m.primaData + 1);
        TirSituazione(m.mandato);

        fin.addNew();
        scriviFin(cFinRlordo, m_tirNonCalcolato ? dao::Value::null() : dao::Value(m_tirCalcolato));
        scriviFin(cFinRNetto, valoreX);
        scriviFin(cFinCodice, esito.righe + 1);
        scriviFin(cFinMandato, m.mandato);
        scriviFin(cFinProdottoCod, m.prodotto);
        scriviFin(cFinProdottoDes, m.descrizione);
        scriviFin(cFinBuoniCattivi, m.rischio);
        scriviFin(cFinVLordo, v.lordo);
        scriviFin(cFinVNetto, v.netto);
        scriviFin(cFinPLordo, p.lordo);
        scriviFin(cFinPNetto, p.netto);
        scriviFin(cFinTLordP, tp.lordo);
        scriviFin(cFinTNettP, tp.netto);
        scriviFin(cFinTLordN, tn.lordo);
        scriviFin(cFinTNettN, tn.netto);
        scriviFin(cFinSaldoI, m.saldoIniziale);
        scriviFin(cFinEffett, effettivo);
        scriviFin(cFinIndice, indice);
        scriviFin(cFinQuote, m.quote);
        scriviFin(cFinCategoria, m.categoria);
        scriviFin(cFinGruppo, *m.gruppo);
        scriviFin(cFinMoneta, *m.moneta);
        fin.update();
        ++esito.righe;
    };

    try {
        for (const RigaLetta &r : lettura.righe) {
            const std::int32_t data = r.data;
            const QString &causale = r.causale->causale;
            if (m_o.parametri.plusMinusUnica && data < m_dataInizioEffettiva &&
                causale != m_o.parametri.cauPlus && causale != m_o.parametri.cauMinus)
                m_dataInizioEffettiva = data;
            const ProdottoLetto &prodotto = *r.prodotto;
            if (raccolta.aggiungi(r)) {
                if (inCorso) chiudi();
                m = MandatoInValutazione{};
                m.mandato = r.codice->mandato;
                m.chiuso = r.codice->chiuso;
                m_flussi.svuota();
                m.prodotto = prodotto.prodotto;
                m.descrizione = prodotto.descrizione;
                m.rischio = prodotto.rischio;
                m.categoria = prodotto.categoria;
                m_indiceFinale = finali.indice(m.prodotto);
                m_importi.nuovoMandato();
                inCorso = true;
            }
            m.ultimaData = data;
            m.penultimaCausale = m.ultimaCausale;
            m.ultimaCausale = &causale;
            m.gruppo = &prodotto.gruppo;
            m.moneta = &prodotto.moneta;
            if (&prodotto != prodottoInLire) {
                prodottoInLire = &prodotto;
                inLire = prodotto.moneta == lire;
            }

            const SensoCausale &senso = r.causale->senso;
            const bool piu = senso.piu;
            const bool meno = senso.meno;
            const double lordoImp = r.importo;
            const double quote = inLire ? lordoImp : r.quote;
            if (!senso.senzaFlusso) {
                if (piu) {
                    m.quote += quote;
                    m.quoteAcquistate += quote;
                } else if (meno) {
                    m.quote -= quote;
                }
            } else if (senso.quoteX) {
                m.quoteX += piu ? quote : meno ? -quote : 0;
            }
            if (r.saldoIniziale) m.saldoIniziale += lordoImp;
            if (m_o.esportaSaldi) m_importi.movimento(causale, data, lordoImp, m.prodotto);
            if (m.primaRiga) {
                m.primaData = data;
                m.primaRiga = false;
            }
            const double giornoFlusso = double(data) - m.primaData + 1;
            const double nettoImp = lordoImp - r.spese - r.commissioni;
            if (piu) {
                if (senso.versamento) m.versamenti.aggiungi(lordoImp, nettoImp);
                if (senso.trasferimento) m.trasfEntrata.aggiungi(lordoImp, nettoImp);
                if (senso.cambioProdotto) {
                    m_totaleSwitch[0] += lordoImp;
                    m_totaleSwitch[1] += nettoImp;
                }
                if (!senso.senzaFlusso) m_flussi.aggiungi(lordo ? lordoImp : nettoImp, giornoFlusso);
            } else if (meno) {
                if (senso.prelievo) m.prelievi.aggiungi(lordoImp, nettoImp);
                if (senso.trasferimento) m.trasfUscita.aggiungi(-lordoImp, -nettoImp);
                if (senso.cambioProdotto) {
                    m_totaleSwitch[0] -= lordoImp;
                    m_totaleSwitch[1] -= nettoImp;
                }
                if (!senso.senzaFlusso) m_flussi.aggiungi(-(lordo ? lordoImp : nettoImp), giornoFlusso);
            }
        }
        // The rows read before a failure are valued as they were read; the open mandate stays open.
        if (lettura.errore) std::rethrow_exception(lettura.errore);
        chiudi();
    } catch (const vb::Error &e) {
        const int numero = e.number();
        const QString testo = e.text();
        if (fin.isOpen()) fin.close();
        esito.fine = EsitoValutazione::Fine::Aggiornamento;
        esito.numeroErrore = numero;
        esito.testoErrore = testo;
        avvisa(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: %1-%2")
                   .arg(numero)
                   .arg(testo),
               AvvisoSituazione::Titolo::ErroreProgramma, true);
        m_s->progresso(QString());
        return esito;
    }
    fin.close();
    if (std::shared_ptr<RigheTir> righe = raccolta.finisci(m_o.work.path(), m_o.tabMovTemp)) {
        righe->versione = versioneDati();
        m_righeTir = std::move(righe);
    } else {
        // The subtotals' rebuild would read the same rows, and fail the same way.
        m_senzaRigheTir = SenzaRigheTir{m_o.work.path(), m_o.tabMovTemp, versioneDati()};
    }
    if (rinvio && !rinvio->versioneLettura.empty()) rinvio->versioneFine = m_o.work.dataVersion();
    esito.fine = EsitoValutazione::Fine::Completa;
    m_s->progresso(QString());
    return esito;
}

std::shared_ptr<const MotoreSituazione::RigheTir> MotoreSituazione::leggiRigheTir()
{
    // Taken before the rows are read: a change after them makes the rows old.
    std::vector<long long> versione;
    std::optional<LetturaValutazione> lettura;
    try {
        versione = versioneDati();
        if (m_senzaRigheTir && m_senzaRigheTir->versione == versione &&
            m_senzaRigheTir->file == m_o.work.path() && m_senzaRigheTir->tabella == m_o.tabMovTemp)
            return nullptr;
        const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
        if (letturaDirettaAmmessa(m_o.work, t)) lettura = leggiDiretta(m_o.work, t, false);
    } catch (const vb::Error &) {
        return nullptr;
    }
    std::shared_ptr<RigheTir> righe;
    if (lettura) {
        // The mandates as the valuation gathers them from the same rows.
        RaccoltaTir raccolta(m_o.lordo, m_o.parametri.codEuro);
        for (const RigaLetta &r : lettura->righe)
            raccolta.aggiungi(r);
        righe = raccolta.finisci(m_o.work.path(), m_o.tabMovTemp);
    }
    if (!righe) {
        m_senzaRigheTir = SenzaRigheTir{m_o.work.path(), m_o.tabMovTemp, std::move(versione)};
        return nullptr;
    }
    righe->versione = std::move(versione);
    return righe;
}

} // namespace nivaro
