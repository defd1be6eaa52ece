/*
 * Reads the two side panes of the planner and turns their rows into grid cells, a proposal or a
 * mass closing. LeggiPeriodici and LeggiSospesi each build their own query with bound values and
 * end it with the clause from Ordine; both then hand it to Leggi, which fills the same
 * RigaRiquadro from either result. Nothing is kept between calls, so the caller holds the rows and
 * passes them back to CelleRiquadro, PropostaPeriodica or ChiudiTutti. GiornoLimiteSospesi
 * supplies a day that LeggiSospesi can take as its limit.
 */
#include "agenda/engine/RiquadriAgenda.h"

#include "common/Date.h"
#include "common/SubRoutines.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"

#include <cmath>

namespace nivaro
{

namespace
{

// The field each of the first six columns sorts by; column 3 shows the intervention's description
// in the periodic pane and the note in the other.
QString CampoOrdine(int riquadro, int colonna)
{
    switch (colonna) {
    case 0:
        return QStringLiteral("ApData");
    case 1:
        return QStringLiteral("CliRagsoc");
    case 2:
        return QStringLiteral("ApAzione");
    case 3:
        return riquadro == RiquadroPeriodici ? QStringLiteral("TbaDescrizione") : QStringLiteral("ApNote");
    case 4:
        return QStringLiteral("ApStato");
    case 5:
        return QStringLiteral("ApCausa");
    default:
        // The later columns have no field to sort by: the rows come as the database gives them.
        return {};
    }
}

// Gives the tail of the query, with its leading space. A column name cannot be a bound parameter,
// so it is joined as text, and CampoOrdine lets through only its own fixed names. Column 1
// descending gives " ORDER BY CliRagsoc DESC".
QString Ordine(int riquadro, const OrdineRiquadri &ordine)
{
    const QString campo = CampoOrdine(riquadro, ordine.colonna);
    if (campo.isEmpty()) return {};
    return QStringLiteral(" ORDER BY ") + campo +
           (ordine.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

// Shared reader of both panes. The two queries use the same names for the common fields, IdCliente
// and IdAppuntamento included; what differs comes in through `descrizione`, `colore` and
// `conCausa`. A change to an alias in either query must be matched here.
std::vector<RigaRiquadro> Leggi(const dao::Database &db, const QString &sql, const dao::Params &parametri,
                                const char *descrizione, const char *colore, bool conCausa)
{
    std::vector<RigaRiquadro> righe;
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    for (; !rs.eof(); rs.moveNext()) {
        RigaRiquadro r;
        r.data = NumeroAppuntamento(rs, "ApData");
        r.nome = TestoAppuntamento(rs, "CliRagsoc");
        r.azione = TestoAppuntamento(rs, "ApAzione");
        r.note = TestoAppuntamento(rs, descrizione);
        r.stato = TestoAppuntamento(rs, "ApStato");
        // The periodic query does not select ApCausa, so the field is asked for only when the
        // caller says it is there; otherwise the reason stays empty.
        if (conCausa) r.causa = TestoAppuntamento(rs, "ApCausa");
        r.cliente = static_cast<std::int32_t>(NumeroAppuntamento(rs, "ApCliente"));
        r.identitaCliente = static_cast<long long>(NumeroAppuntamento(rs, "IdCliente"));
        r.identita = static_cast<long long>(NumeroAppuntamento(rs, "IdAppuntamento"));
        r.colore = std::llround(NumeroAppuntamento(rs, colore));
        righe.push_back(std::move(r));
    }
    rs.close();
    return righe;
}

} // namespace

// Any choice other than the two tested falls back to today, and so does "alla Data" when
// `mostrato` is 0 because the boxes make no date.
long GiornoLimiteSospesi(int scelta, long oggi, long mostrato)
{
    if (scelta == SospesiTutti) return kGiornoTutti;
    if (scelta == SospesiAllaData && mostrato > 0) return mostrato;
    return oggi;
}

std::vector<RigaRiquadro> LeggiPeriodici(const dao::Database &db, int mese, int annoBreve,
                                         const OrdineRiquadri &ordine)
{
    const QString sql =
        QStringLiteral(
            "SELECT ApData, ApStato, ApCliente, ApNote, ApAzione, Clienti.CliRagsoc, Clienti.rowid AS "
            "IdCliente, Appuntamenti.rowid AS IdAppuntamento, "
            "TbaDescrizione, "
            "TbaColore FROM (Appuntamenti INNER JOIN Clienti ON Appuntamenti.ApCliente = "
            "Clienti.CliCodice) INNER JOIN TabAzioni ON Appuntamenti.ApAzione = TabAzioni.TbaCodice "
            "WHERE Appuntamenti.ApData = ? AND Appuntamenti.ApDelete < 'S' AND Appuntamenti.ApAnno <> ?") +
        Ordine(RiquadroPeriodici, ordine);
    // The values follow the order of the question marks: the template day of the month first, then
    // the year mark. The day is compared for equality, so only rows dated exactly at that serial
    // match. The inner joins leave out a template whose client or intervention code has no row in
    // its table.
    return Leggi(db, sql, {static_cast<double>(SerialeModello(mese)), annoBreve}, "TbaDescrizione",
                 "TbaColore", false);
}

std::vector<RigaRiquadro> LeggiSospesi(const dao::Database &db, long limite, const OrdineRiquadri &ordine)
{
    // Up to the end of the limit day: every minute of it.
    const QString sql =
        QStringLiteral(
            "SELECT ApData, ApStato, ApCliente, ApNote, ApAzione, ApCausa, Clienti.CliRagsoc, "
            "Clienti.rowid AS IdCliente, Appuntamenti.rowid AS IdAppuntamento, "
            "tabStatiApp.Colore FROM (Appuntamenti INNER JOIN tabStatiApp ON Appuntamenti.ApStato = "
            "tabStatiApp.Codice) INNER JOIN Clienti ON Appuntamenti.ApCliente = Clienti.CliCodice "
            "WHERE Appuntamenti.ApDelete < 'S' AND Appuntamenti.ApData >= ? AND Appuntamenti.ApData < ? "
            "AND (tabStatiApp.Tipo = 'S' OR tabStatiApp.Tipo = 'A')") +
        Ordine(RiquadroSospesi, ordine);
    // The range is closed below and open above. With `limite` 45000 the upper bound is 45001, so
    // an appointment at 45000.75 (18:00) is listed and one at 45001.0 is not.
    return Leggi(db, sql, {static_cast<double>(kPrimoGiornoSospesi), static_cast<double>(limite + 1)},
                 "ApNote", "Colore", true);
}

// The order must match ColonnaPeriodici and ColonnaSospesi, seven cells against eight: the reason
// stands only in the second pane, which moves the client code and the colour one place to the
// right.
std::vector<vb::Variant> CelleRiquadro(int riquadro, const RigaRiquadro &riga)
{
    const vb::Variant data{vb::Date(riga.data)};
    const vb::Variant cliente{static_cast<long long>(riga.cliente)};
    const vb::Variant colore{static_cast<long long>(riga.colore)};
    if (riquadro == RiquadroPeriodici)
        return {data, riga.nome, riga.azione, riga.note, riga.stato, cliente, colore};
    return {data, riga.nome, riga.azione, riga.note, riga.stato, riga.causa, cliente, colore};
}

// Only fills a record in memory; nothing is stored here. The duration comes from the caller
// because a listed row does not carry it.
Appuntamento PropostaPeriodica(const RigaRiquadro &riga, int mese, int durata)
{
    Appuntamento a;
    a.cliente = riga.cliente;
    a.identitaCliente = riga.identitaCliente;
    // The date stays the template's serial for the month, not a day of the shown year.
    a.data = static_cast<double>(SerialeModello(mese));
    a.azione = riga.azione.trimmed();
    a.note = riga.note.trimmed();
    a.stato = QStringLiteral("A");
    a.causa = QStringLiteral("DA VISITE PERIODICHE");
    a.allarme = 0;
    a.documento.clear();
    a.durata = durata;
    return a;
}

QString TitoloPeriodici(int mese)
{
    return QString(23, QLatin1Char(' ')) + QStringLiteral("APPUNTAMENTI PERIODICI DI ") + NomeMese(mese);
}

// Each entry pairs the row's key with the state and row number read when the pane was filled, so
// the archive receives what the user saw listed. An empty list is passed on as an empty request.
EsitoScrittura ChiudiTutti(ArchivioAppuntamenti &archivio, const std::vector<RigaRiquadro> &righe)
{
    std::vector<ArchivioAppuntamenti::StatoLetto> chiavi;
    chiavi.reserve(righe.size());
    for (const RigaRiquadro &r : righe)
        chiavi.push_back({r.chiave(), r.stato, r.identita});
    return archivio.impostaStato(chiavi, QStringLiteral("C"));
}

} // namespace nivaro
