/*
 * Builds the rows of the appointment list in memory and then rewrites the work table WprtAppunt
 * with them. Costruzione settles the period first, since the reads depend on it, then collects
 * periodic visits, appointments and paired clients, the last worked out from the first two. The
 * three lists are written one after the other under a single running number, which also keys the
 * map of row identities handed back. Zone filters and box navigation are separate helpers at the
 * end.
 */
#include "agenda/engine/ElencoAppuntamenti.h"

#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "clients/engine/RicercaAnagrafiche.h"
#include "common/Date.h"
#include "common/SubRoutines.h"
#include "data/RicercaDigitata.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "platform/vb/Numbers.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace nivaro
{

namespace
{

// The client's fields every row copies, in the order of the SELECTs below (columns 0-10).
const QString kCampiCliente = QStringLiteral(
    "Clienti.CliCodice, Clienti.CliRagsoc, Clienti.CliIndirizzo, Clienti.CliLocalita, Clienti.CliCap, "
    "Clienti.CliProvincia, Clienti.CliTelefono, Clienti.CliTelefono1, Clienti.CliTelefono2, "
    "Clienti.CliAbbinamento, Clienti.CliUltimaVisita");
// The number of fields in kCampiCliente, and so the index of the first column each SELECT adds
// after them. A field added there must be counted here too, or the reads that follow shift by one.
constexpr int kColonneCliente = 11;

struct DatiCliente {
    std::int32_t codice = 0;
    std::array<QString, 8> testi; // name, address, locality, postal code, province, three phones
    long long abbinamento = 0;
    long long ultimaVisita = 0;
};

// One row of the list before it is written. The text fields start as a single blank, so a column
// that a kind of row does not fill is stored as " " and not as an empty string.
struct Riga {
    DatiCliente cliente;
    QString tipo = QStringLiteral(" ");
    double data = 0;
    QString cauCod = QStringLiteral(" ");
    QString cauDescr = QStringLiteral(" ");
    QString colore = QStringLiteral(" ");
    QString origine = QStringLiteral(" ");
    QString stato = QStringLiteral(" ");
    QString chiuso = QStringLiteral(" ");
    long long identita = 0; // the appointment's or template's row
};

// Null and empty values count as 0, which the callers treat as "no row" or "no value".
long long intero(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return 0;
    return vb::WholeOrZero<long long>(ValoreDouble(v));
}

DatiCliente leggiCliente(const dao::Cursor &c)
{
    // The indexes follow kCampiCliente: 0 the code, 1 to 8 the texts, 9 the pairing, 10 the last
    // visit. Reordering the fields there means changing them here.
    DatiCliente d;
    d.codice = static_cast<std::int32_t>(intero(c.field(0)));
    for (int i = 0; i < 8; ++i)
        d.testi[i] = ValoreTesto(c.field(1 + i));
    d.abbinamento = intero(c.field(9));
    d.ultimaVisita = intero(c.field(10));
    return d;
}

// The day of a pair of date boxes, or `precedente` when they make no date.
long periodo(const std::array<QString, 3> &b, long precedente)
{
    const long g = GiornoDaTripla(b[0], b[1], b[2]);
    return g != 0 ? g : precedente;
}

// Descriptions and colours of the intervention codes met in one build.
class Descrizioni
{
  public:
    explicit Descrizioni(const dao::Database &db) : m_db(db) {}
    // PaCauDescr and PaColore of a code.
    std::pair<QString, QString> di(const QString &codice)
    {
        // A blank code is no error: it gets a blank description, not the asterisks of a code that
        // is not found.
        if (codice.trimmed().isEmpty()) return {QStringLiteral(" "), QStringLiteral(" ")};
        auto it = m_cache.find(codice);
        if (it != m_cache.end()) return it.value();
        // The asterisks stay when the catalogue lacks the code or the look-up fails, so one bad
        // code does not stop the build. This answer is cached as well, and the code is not looked
        // up again in the same build.
        std::pair<QString, QString> r{QStringLiteral("*******"), QStringLiteral(" ")};
        vb::ResumeNext([&] {
            if (const auto t = CercaTipoIntervento(m_db, codice))
                r = {ValoreTesto(t->descrizione), QString::number(t->colore)};
        });
        m_cache.insert(codice, r);
        return r;
    }

  private:
    dao::Database m_db;
    QHash<QString, std::pair<QString, QString>> m_cache;
};

// One build of the list, used for a single call of esegui. It keeps a reference to the request,
// which must outlive it; CostruisciElenco meets this by building and running it in one expression.
class Costruzione
{
  public:
    Costruzione(const dao::Database &work, const RichiestaElenco &r) : m_db(work), m_r(r), m_descrizioni(work)
    {
    }

    EsitoElenco esegui()
    {
        // A box pair that makes no date falls back on its own previous value, so a valid start can
        // meet an older end. The swap below puts the two in order: from 10 May to 1 May becomes
        // from 1 May to 10 May. The queries need this, as a reversed range would match nothing.
        m_esito.inizioPeriodo = periodo(m_r.dal, m_r.inizioPrecedente);
        m_esito.finePeriodo = periodo(m_r.al, m_r.finePrecedente);
        if (m_esito.finePeriodo < m_esito.inizioPeriodo)
            std::swap(m_esito.inizioPeriodo, m_esito.finePeriodo);

        // Everything is read before the table is touched, so a failing read leaves it as it was.
        std::vector<Riga> periodiche;
        if (m_r.visitePeriodiche) periodiche = visitePeriodiche();
        std::vector<Riga> appuntamenti;
        if (m_r.appuntamenti) appuntamenti = this->appuntamenti();
        std::vector<Riga> abbinati;
        // Paired clients take their month and state from periodic rows, so without those there is
        // nothing to work out. The appointments are passed too, to leave out clients already
        // listed there.
        if (m_r.abbinati && !periodiche.empty()) abbinati = this->abbinati(periodiche, appuntamenti);

        // The emptying and the new rows are committed together. A row refused by the table is
        // caught in scrivi and does not end the loop, so the other rows are still committed.
        dao::Transaction t(m_db, dao::workOnly);
        m_db.execute(QStringLiteral("DELETE FROM WprtAppunt"));
        for (const auto *righe : {&periodiche, &appuntamenti, &abbinati})
            for (const Riga &riga : *righe)
                scrivi(riga);
        t.commit();
        return m_esito;
    }

  private:
    bool unCliente() const { return m_r.cliente > 0; }

    // Appends conditions that begin with AND, so the SQL must already have its WHERE. The values
    // go to the end of params, which must by then hold those of every earlier placeholder. In
    // one-client mode province and locality are ignored.
    void aggiungiFiltri(QString &sql, dao::Params &params) const
    {
        if (unCliente()) {
            sql += QStringLiteral(" AND (Clienti.CliCodice = ?)");
            params.push_back(dao::Value(static_cast<long long>(m_r.cliente)));
        } else {
            AggiungiFiltroZona(sql, params, m_r.provincia, m_r.localita);
        }
    }

    // The 1st of month m in the year the month falls in: the end year when the start month is
    // after m, else the start year, as the boxes give them.
    double primoDelMese(int m) const
    {
        // With a period from 11/2023 to 02/2024, February gives 11 > 2 and takes the end year,
        // 01/02/2024; November gives 11 > 11, which is false, and takes the start year,
        // 01/11/2023.
        const bool fine = m_r.dal[1].trimmed().toInt() > m;
        const long g =
            GiornoDaTripla(QStringLiteral("01"), QString::number(m), fine ? m_r.al[2] : m_r.dal[2]);
        if (g != 0) return g;
        // When the boxes make no date, the year comes from the settled period, which may be that
        // of the previous build.
        const int anno = vb::Year(vb::Date(fine ? m_esito.finePeriodo : m_esito.inizioPeriodo));
        return vb::DateSerial(anno, m, 1).day();
    }

    std::vector<Riga> visitePeriodiche()
    {
        // Both ends of the period count for the state below, in the short form in which ApAnno is
        // compared.
        const int y1 = AnnoBreve(vb::Year(vb::Date(m_esito.inizioPeriodo)));
        const int y2 = AnnoBreve(vb::Year(vb::Date(m_esito.finePeriodo)));
        std::vector<Riga> righe;
        for (int m = 1; m <= 12; ++m) {
            if (!m_r.mesi[m - 1]) continue;
            // The template's conditions stand in the ON part: in the WHERE they would drop the
            // clients who are due a visit in the month but have no template row. Such a client
            // comes out once, with nulls in the A columns. A client with several templates gets a
            // row for each.
            QString sql =
                QStringLiteral("SELECT ") + kCampiCliente +
                QStringLiteral(
                    ", A.ApCliente, A.ApAzione, A.ApAnno, A.rowid FROM Clienti LEFT JOIN Appuntamenti A "
                    "ON A.ApCliente = Clienti.CliCodice AND A.ApData BETWEEN ? AND ? "
                    "AND A.ApDelete < 'S' WHERE (substr(Clienti.CliVisite, ?, 1) = 'S')");
            // In the order of the placeholders: the two dates of the join, then the position in
            // CliVisite. substr counts from 1, so month 3 reads the third character.
            dao::Params params{dao::Value(static_cast<double>(SerialeModello(m))),
                               dao::Value(static_cast<double>(FineMeseModello(m))), dao::Value(m)};
            aggiungiFiltri(sql, params);
            sql += QStringLiteral(" ORDER BY Clienti.CliCodice, A.ApData, A.ApAzione");
            const double data = primoDelMese(m);
            for (dao::Cursor c = m_db.openCursor(sql, params); !c.eof(); c.moveNext()) {
                Riga r;
                r.cliente = leggiCliente(c);
                r.data = data;
                // A null ApCliente means that the join found no template: the row keeps its blank
                // code and state, and identita stays 0.
                if (!c.field(kColonneCliente).isNull()) {
                    r.cauCod = ValoreTesto(c.field(kColonneCliente + 1));
                    const long long anno = intero(c.field(kColonneCliente + 2));
                    // The visit counts as closed when the template's year is that of either end of
                    // the period.
                    if (anno == y1 || anno == y2) r.stato = QStringLiteral("C");
                    r.identita = intero(c.field(kColonneCliente + 3));
                }
                std::tie(r.cauDescr, r.colore) = m_descrizioni.di(r.cauCod);
                r.chiuso = r.stato;
                righe.push_back(std::move(r));
            }
        }
        // Month by month, as written: a paired client takes the first of these rows that brings it in.
        return righe;
    }

    std::vector<Riga> appuntamenti()
    {
        // Both joins are inner: an appointment whose state is not in tabStatiApp, or whose client
        // is not in Clienti, is not listed.
        QString sql = QStringLiteral("SELECT ") + kCampiCliente +
                      QStringLiteral(
                          ", A.ApData, A.ApAzione, A.ApNote, A.ApStato, S.Tipo, A.rowid FROM (Appuntamenti A "
                          "INNER JOIN tabStatiApp S ON A.ApStato = S.Codice) INNER JOIN Clienti ON "
                          "A.ApCliente = Clienti.CliCodice WHERE (A.ApData >= ? AND A.ApData < ?) "
                          "AND (A.ApDelete < 'S')");
        // To the end of the end day.
        dao::Params params{dao::Value(static_cast<double>(m_esito.inizioPeriodo)),
                           dao::Value(static_cast<double>(m_esito.finePeriodo) + 1.0)};
        // Closing depends on the type of the state, not on its code, so several states can count
        // as closed.
        if (!m_r.ancheDefiniti) sql += QStringLiteral(" AND (S.Tipo <> 'C')");
        aggiungiFiltri(sql, params);
        sql += QStringLiteral(" ORDER BY Clienti.CliCodice, A.ApData, A.ApAzione");
        std::vector<Riga> righe;
        for (dao::Cursor c = m_db.openCursor(sql, params); !c.eof(); c.moveNext()) {
            Riga r;
            r.cliente = leggiCliente(c);
            r.tipo = QStringLiteral("S");
            const dao::Value data = c.field(kColonneCliente);
            r.data = data.isNull() ? 0.0 : ValoreDouble(data);
            r.cauCod = ValoreTesto(c.field(kColonneCliente + 1));
            // An appointment shows its own note here, where a periodic row shows the catalogue's
            // description; its colour stays blank.
            r.cauDescr = ValoreTesto(c.field(kColonneCliente + 2));
            r.origine = QStringLiteral("S");
            r.stato = ValoreTesto(c.field(kColonneCliente + 3));
            r.chiuso = ValoreTesto(c.field(kColonneCliente + 4));
            r.identita = intero(c.field(kColonneCliente + 5));
            righe.push_back(std::move(r));
        }
        return righe;
    }

    // The clients sharing a pairing with each periodic client, once each, with the month and state
    // of the first periodic row that brings them in; none for a client listed already.
    std::vector<Riga> abbinati(const std::vector<Riga> &periodiche, const std::vector<Riga> &appuntamenti)
    {
        // For each client in AbbVisite, the clients whose pairing matches his. The query has no
        // zone or client filter, so a companion is listed even when he lies outside the province
        // or locality asked for.
        std::map<std::int32_t, std::vector<DatiCliente>> compagni;
        const QString sql = QStringLiteral("SELECT ") + kCampiCliente +
                            QStringLiteral(", AbbVisite.AbbCliente FROM Clienti INNER JOIN AbbVisite ON "
                                           "Clienti.CliAbbinamento = AbbVisite.Abbinamento "
                                           "ORDER BY AbbVisite.AbbCliente, Clienti.CliCodice");
        for (dao::Cursor c = m_db.openCursor(sql); !c.eof(); c.moveNext())
            compagni[static_cast<std::int32_t>(intero(c.field(kColonneCliente)))].push_back(leggiCliente(c));

        // Holds the clients of both lists from the start and each companion as he is added. If
        // clients 5 and 8 are both periodic and both paired with 9, then 9 enters once, with the
        // month and state of whichever row comes first, and 5 and 8 do not bring each other in.
        QSet<std::int32_t> elencati;
        for (const auto *righe : {&periodiche, &appuntamenti})
            for (const Riga &r : *righe)
                elencati.insert(r.cliente.codice);
        std::vector<Riga> righe;
        for (const Riga &p : periodiche) {
            const auto it = compagni.find(p.cliente.codice);
            if (it == compagni.end()) continue;
            for (const DatiCliente &d : it->second) {
                if (elencati.contains(d.codice)) continue;
                elencati.insert(d.codice);
                Riga r;
                r.cliente = d;
                r.data = p.data;
                // Marks the row as one that came through a pairing. It has no intervention and no
                // identity, as no appointment or template stands behind it.
                r.origine = QStringLiteral("A");
                r.stato = p.stato;
                r.chiuso = p.stato;
                righe.push_back(std::move(r));
            }
        }
        return righe;
    }

    void scrivi(const Riga &r)
    {
        // The number advances before the insert, so a refused row leaves a gap. If the second of
        // three fails, the table holds 1 and 3, numeroRighe is 3 and nonScritte names number 2.
        const int prg = ++m_esito.numeroRighe;
        dao::Params p{dao::Value(prg), dao::Value(static_cast<long long>(r.cliente.codice))};
        for (const QString &t : r.cliente.testi)
            p.push_back(dao::Value(t));
        // The values go by position: number and code, eight texts, then these ten make the twenty
        // of the column list below. Both must change together.
        p.insert(p.end(),
                 {dao::Value(r.cliente.abbinamento), dao::Value(r.cliente.ultimaVisita), dao::Value(r.tipo),
                  dao::Value(r.data), dao::Value(r.cauCod), dao::Value(r.cauDescr), dao::Value(r.colore),
                  dao::Value(r.origine), dao::Value(r.stato), dao::Value(r.chiuso)});
        try {
            m_db.execute(
                QStringLiteral("INSERT INTO WprtAppunt (PaPrg, PaCodice, PaRagsoc, PaIndirizzo, PaLocalita, "
                               "PaCap, PaProvincia, PaTelefono, PaTelefono1, PaTelefono2, PaAbbinamento, "
                               "PaUltimaVisita, PaTipo, PaData, PaCauCod, PaCauDescr, PaColore, PaOrigine, "
                               "PaStato, PaChiuso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?)"),
                p);
            // Recorded after the insert has succeeded, so the map has no entry for a row missing
            // from the table.
            if (r.identita > 0) m_esito.identita[prg] = r.identita;
        } catch (const dao::Error &e) {
            // The row is missing from the list; the caller is told which one and why.
            m_esito.nonScritte.push_back({prg, r.cliente.codice, e.text()});
        }
    }

    dao::Database m_db;
    const RichiestaElenco &m_r;
    Descrizioni m_descrizioni;
    EsitoElenco m_esito;
};

} // namespace

EsitoElenco CostruisciElenco(const dao::Database &work, const RichiestaElenco &richiesta)
{
    return Costruzione(work, richiesta).esegui();
}

void AggiungiFiltroZona(QString &sql, dao::Params &params, const QString &provincia, const QString &localita)
{
    // Each condition is added together with its value, to keep placeholders and params in step; a
    // blank box adds neither.
    const QString p = provincia.trimmed();
    if (!p.isEmpty()) {
        const CondizioneDigitata c = CondizioneRicercaDigitata(QStringLiteral("Clienti.CliProvincia"), p);
        sql += QStringLiteral(" AND (") + c.sql + QLatin1Char(')');
        params.push_back(dao::Value(c.modello));
    }
    const QString l = localita.trimmed();
    if (l.isEmpty()) return;
    if (l.size() >= 35) {
        sql += QStringLiteral(" AND (Clienti.CliLocalita = ?)");
        params.push_back(dao::Value(l));
    } else {
        // ModelloPrefisso builds the LIKE pattern, and the ESCAPE clause names the backslash as
        // the character that makes a wildcard plain.
        sql += QStringLiteral(" AND (Clienti.CliLocalita LIKE ? ESCAPE '\\')");
        params.push_back(dao::Value(clienti::ModelloPrefisso(l)));
    }
}

int CampoSuccessivoElenco(int corrente, const std::function<bool(int)> &disponibile)
{
    // The list has 18 boxes; this number and the one in CampoPrecedenteElenco must agree, or the
    // two directions would wrap at different places.
    return CampoSuccessivo(corrente, 18, disponibile);
}

int CampoPrecedenteElenco(int corrente, const std::function<bool(int)> &disponibile)
{
    return CampoPrecedente(corrente, 18, disponibile);
}

} // namespace nivaro
