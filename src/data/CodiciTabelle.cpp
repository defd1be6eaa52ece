/*
 * Finds codes by index seek, in three ways. CalcolaCodice works on a recordset of its own and
 * returns a value, and CodiceSbagliato builds on it to judge the chosen code. CercaCodice instead
 * moves the shared recordset and reports through globals. CercaCodiceOPrefisso works on a
 * recordset the caller has already opened and indexed.
 */
#include "data/CodiciTabelle.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"

namespace nivaro
{

std::optional<CodiceTabella> CalcolaCodice(const dao::Database &dati, const QString &tabella,
                                           const QString &codice)
{
    ControllaNomeTabella(tabella);
    dao::Recordset rs = dati.openRecordset(tabella, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice);
    if (rs.noMatch()) return std::nullopt;
    return CodiceTabella{rs.field(QStringLiteral("Codice")).toString(),
                         campi::testo(rs.field(QStringLiteral("Descrizione")))};
}

void CercaCodice(const QString &codice, int modo)
{
    gCodiceTrovato.clear();
    gDescrizioneTrovata.clear();
    ApriTabella(1);
    // With any `modo` but 1 the call just opens the table and blanks the two results, without
    // seeking.
    if (gModoTabella == 0 || modo != 1) return;
    gRsTabella.setIndex(QStringLiteral("primaria"));
    gRsTabella.seek(QStringLiteral("="), codice);
    if (gRsTabella.noMatch()) {
        gModoTabella = 9;
        return;
    }
    gCodiceTrovato = gRsTabella.field(QStringLiteral("Codice")).toString();
    gDescrizioneTrovata = campi::testo(gRsTabella.field(QStringLiteral("Descrizione")));
}

bool CodiceSbagliato(int obbligatorio)
{
    bool errato = false;
    if (gCodiceScelto.trimmed().isEmpty()) {
        // A blank code is wrong only when `obbligatorio` is not 0, and no table is opened for it.
        errato = obbligatorio != 0;
    } else {
        // A cursor of its own: a screen that holds the code-table recordset keeps it.
        gCodiceTrovato.clear();
        gDescrizioneTrovata.clear();
        // Stays empty unless the look-up finds a row, and the code is then judged wrong.
        std::optional<CodiceTabella> trovato;
        ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella,
                       [&] { trovato = CalcolaCodice(gDbDati, gNomeTabella, gCodiceScelto); });
        if (trovato) {
            gCodiceTrovato = trovato->codice;
            gDescrizioneTrovata = trovato->descrizione;
        }
        errato = gCodiceTrovato.isEmpty();
    }
    return errato;
}

} // namespace nivaro

namespace nivaro
{

// Lands on the first code not below the typed one: with rows 010 and 02, typing 01 stops at 010
// and gives Prefisso, while 03 finds nothing and gives Assente. The code must be the recordset's
// first field.
EsitoCodice CercaCodiceOPrefisso(dao::Recordset &rs, const QString &codice)
{
    rs.seek(QStringLiteral(">="), codice);
    if (rs.noMatch()) return EsitoCodice::Assente;
    const QString trovato = rs.field(0).toString();
    // Tested before the prefix, since a code equal to the typed one also begins with it.
    if (trovato.compare(codice, Qt::CaseInsensitive) == 0) return EsitoCodice::Esatto;
    if (trovato.left(codice.size()) == codice) return EsitoCodice::Prefisso;
    return EsitoCodice::Assente;
}

} // namespace nivaro
