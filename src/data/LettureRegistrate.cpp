/*
 * Holds a fixed register of source files, each with a number and a written reason for the way it
 * handles the rows it reads, writes or deletes. LettureRegistrate hands out the whole list; it
 * opens no database and checks nothing itself. Among the reasons are that the row is read again
 * and compared with what the user was shown, that the condition stands in the statement's own
 * WHERE, and that the rows were not shown and follow another record.
 */
#include "data/LettureRegistrate.h"

namespace nivaro
{

// The list is built on the first call and the same object is returned afterwards, so callers can
// keep the reference without copying, until statics are destroyed at exit. C++ runs the
// initialisation of a function's static once even when several threads call together. The list is
// const, so an entry is changed only in the text below.
const std::vector<LetturaRegistrata> &LettureRegistrate()
{
    // Each path has one entry, in path order, so the several cases of a file share one text: the
    // first entry covers both a whole-row comparison and comparisons in the WHERE. The compiler
    // does not tie the texts to the code they describe: when a function named here, such as
    // rileggi or ScriviCedole, is renamed, or a file is moved, the entry must be changed by hand.
    // Adjacent string literals join with nothing between them, so a text continued on the next
    // line needs its space before the closing quote.
    static const std::vector<LetturaRegistrata> voci = {
        {"src/agenda/engine/ArchivioAppuntamenti.cpp", 5,
         "rileggi reads the appointment again for seComeAtteso, which compares it whole with the one the "
         "screen holds before any write; segnaCancellata, segnaAnno and impostaStato compare in their WHERE "
         "the deleted flag, the year mark and the state the user was shown. A new appointment with no "
         "intervention (\".\") declares its intervention found: it names no catalogue row."},
        {"src/agenda/engine/ListaAzioni.cpp", 1,
         "The month's reasons no list shows (deleted, or of a code no longer in the catalogue) are marked "
         "deleted as they are, with the live ones the list showed (read again as shown)."},
        {"src/analyses/engine/ElencoFee.cpp", 2,
         "Each statement fills a percentage only where it is still Null."},
        {"src/clients/engine/CancellaCliente.cpp", 18,
         "The client's row is read again through RigaComeMostrata, every column as the record showed it; the "
         "rows that name him (holders, pairings, group, the check's list, limits, visits, appointments, "
         "interventions) go with him once that row and the mandates the user reviewed were found, and a "
         "group left with one member is dissolved with its label."},
        {"src/clients/engine/ControlliCliente.cpp", 1,
         "LeggiRigaCliente reads the client whole in the save's transaction; the save compares it with the "
         "record the screen loaded (ClienteSalvato) before writing."},
        {"src/data/CambioValuta.cpp", 1,
         "A zero rate is deleted only while its value is still the one read."},
        {"src/data/CancellaMandati.cpp", 2,
         "A mandate's rows go with it, inside the caller's transaction that compared what the user "
         "reviewed."},
        {"src/data/RigheGruppo.cpp", 2,
         "A group's colour and the clients' limits for it, once nothing names the group any more: rows "
         "that only name the code the user confirmed deleting (or moved its last product off), none of "
         "them shown."},
        {"src/data/TabelleLimiti.cpp", 1,
         "ScriviRendimentoTotale: the total row's two figures are this computation's; none of the row was "
         "shown and its limits are not written."},
        {"src/data/ValoreIndice.cpp", 1,
         "A zero price is deleted only while its value is still the one read."},
        {"src/data/VisitePeriodiche.cpp", 2,
         "The month's live periodic visits, compared by code with those the question showed; only those "
         "are marked deleted."},
        {"src/mandates/engine/Cedole.cpp", 1,
         "ScriviCedole replaces the generated coupon schedule from a day on, in the mandate save's "
         "transaction: the coupons are worked out from the mandate, none of them was shown to be kept."},
        {"src/movements/engine/ScritturaMovimento.cpp", 2,
         "The coupon schedule rebuilt from the mandate (generated rows, none shown); the client's closed "
         "mark cleared (the one field written, following his movements)."},
        {"src/pensions/engine/DatiBaseFondo.cpp", 1,
         "The mandate's notes read again in the save's transaction and compared with those the panel "
         "read before the notes are written."},
        {"src/personalisation/engine/TabellaPerformance.cpp", 1,
         "Each limit is put back only where it still holds the value this user wrote."},
        {"src/platform/grid/DataGridModel.cpp", 1,
         "storedRow reads the grid's row again in the write's transaction; the write compares it with the "
         "row the grid showed (the conflict hook) before it is written."},
        {"src/products/engine/ElencoProdotti.cpp", 2,
         "Each statement maps only a Null or unknown financial class, compared in its WHERE."},
        {"src/products/engine/ScritturaProdotti.cpp", 1,
         "The product's deletion, once its transaction counted its mandates and movements again as the "
         "question showed them."},
        {"src/ui/ScegliColore.cpp", 1,
         "SalvaColori reads every colour position in its transaction and writes only the colours this "
         "user changed, each compared whole (its four positions) with the one the dialog read."},
        {"src/visits/engine/Abbinamenti.cpp", 1,
         "A group left with one member is dissolved with it: its last row, read as it is now, was shown "
         "in the group's list and goes whatever it holds."},
        {"src/visits/engine/CopiaVisite.cpp", 1,
         "The client's stored visits read in the log's transaction; each day the log writes is compared "
         "whole with the day as read, and a day changed meanwhile writes nothing."},
    };
    return voci;
}

} // namespace nivaro
