/*
 * Keeps two fixed lists that describe, for each write they name, how it copes with another
 * operator changing the same data meanwhile. The first goes by source file, table and operation,
 * and gives the measure taken and the reason it is enough; some entries add the name under which
 * the write is declared. The second names the look-ups that find a parent row by its code alone,
 * where the first list's reasons mostly speak of finding it by identity. Nothing here writes to
 * the book: the lists are data handed out by reference, and they hold true only while the code
 * they describe does what they say.
 */
#include "data/ScrittureTabelle.h"

namespace nivaro
{

// How the entries use the measures: RecordLetto, the row is compared with the one read, or read
// again by the statement that takes it, in the write's transaction; ChiaveNuova, rows are only
// added under a key nobody holds; Genitore, the row it hangs on must still be there;
// LavoroInBlocco, a job or statement works on the rows as they are at that moment, shown to the
// user or not; NessunoServe, there is nothing of another operator's to compare, as with a work
// table, or the last one saved may win. A write that changes its way of checking needs its measure
// and its reason changed together.
const std::vector<ScritturaTabella> &ScrittureTabelle()
{
    using O = OperazioneScrittura;
    using A = Avvedimento;
    // An entry is file, table, operation, measure, reason and, for some, a declared name. Take
    // data/ScritturaIndici.cpp: addNew, edit and remove act on a recordset the caller passes, so
    // they stand as three "*" entries, one for each operation; the UPDATE in AllineaMonetaIndici
    // names Indici in its text, so it has an entry of its own, with "MonetaPrezziProdotto" spelt
    // as in its dao::ScritturaDichiarata. Adjacent strings are joined by the language: each piece
    // of a reason needs its own space at the break, and a comma lost before the declared name
    // would make that name part of the reason.
    static const std::vector<ScritturaTabella> voci = {
        {"src/agenda/engine/ArchivioAppuntamenti.cpp", "Appuntamenti", O::Inserisce, A::NessunoServe,
         "A new appointment (scriviRiga), or a deleted one its write makes again as a new row (the marked "
         "row, read as deleted there, removed: the new one has an identity of its own), is written only "
         "under its client's row as the screen showed him (identity, rowid: the planner's "
         "panel and its periodic pane, the planner's pending paste, the list's panel as it opened or as its "
         "client boxes found him) and its intervention by code, both found in the transaction; a visit "
         "generated from a periodic template compares the template as taken (ModelloLetto) and finds its "
         "client by the row the screen showed with it (rowid). The one declared write: "
         "an appointment with no intervention (\".\", the list panel's default) hangs on no row of "
         "TabAzioni, so no other operator can delete what it hangs on.",
         "AppuntamentoSenzaIntervento"},
        {"src/agenda/engine/ArchivioAppuntamenti.cpp", "Appuntamenti", O::Modifica, A::RecordLetto,
         "The agenda (EleAppun, the appointment editor): every write runs in seComeLetto/seComeAtteso, which "
         "reads the appointment again in the transaction, by its identity too, and meets a change with a "
         "question, a deletion (another row under the key included) with a message. A live appointment the "
         "panel's confirmation lands on at another key "
         "(ConfermaAppuntamento) was never shown: it is written over, keeping its year mark, only while it "
         "is as read just before the save. A held state given back (RiscriviAppuntamento, ripristinaStato) "
         "writes only ApStato, and only on the row marked (its identity) while it still holds the held state "
         "this operator marked; the planner's \"close all\" (impostaStato) only on the rows shown, by "
         "identity. A "
         "visit generated from a periodic template (the planner's paste, the list's \"&Imposta "
         "Appuntamento\") compares the template with the row read when it was taken (ModelloLetto, "
         "RecordLetto) in the same transaction; its key, client and intervention, is never changed there."},
        {"src/agenda/engine/ArchivioAppuntamenti.cpp", "Appuntamenti", O::Cancella, A::RecordLetto,
         "The agenda (EleAppun, the appointment editor): every write runs in seComeLetto/seComeAtteso, which "
         "reads the appointment again in the transaction, by its identity too, and meets a change or a "
         "deletion with a question or a message. The deleted row a write of its key makes again (scriviRiga) "
         "is removed only once read as deleted in the transaction."},
        {"src/agenda/engine/CatalogoInterventi.cpp", "TabAzioni", O::Inserisce, A::RecordLetto,
         "ScriviIntervento from the interventions editor AggAzion, through EditorTabella::salvaComeLetto "
         "(ScriviComeLetto on the code as read)."},
        {"src/agenda/engine/CatalogoInterventi.cpp", "TabAzioni", O::Modifica, A::RecordLetto,
         "ScriviIntervento from the interventions editor AggAzion, through EditorTabella::salvaComeLetto "
         "(ScriviComeLetto on the code as read)."},
        {"src/agenda/engine/CatalogoInterventi.cpp", "TabAzioni", O::Cancella, A::RecordLetto,
         "EliminaIntervento from AggAzion, through cancellaComeLetto: the code is deleted only as the editor "
         "read it."},
        {"src/agenda/engine/CatalogoInterventi.cpp", "Azioni", O::Modifica, A::LavoroInBlocco,
         "EliminaIntervento marks every client intervention of the deleted code deleted, in one statement in "
         "the transaction of the code's deletion as read (cancellaComeLetto): whoever wrote them, no use of "
         "a code that is gone may stay live.",
         "UsiInterventoCancellato"},
        {"src/agenda/engine/CatalogoInterventi.cpp", "Appuntamenti", O::Modifica, A::LavoroInBlocco,
         "EliminaIntervento marks every appointment of the deleted code deleted, in one statement in the "
         "transaction of the code's deletion as read (cancellaComeLetto): whoever wrote them, no use of a "
         "code that is gone may stay live.",
         "UsiInterventoCancellato"},
        {"src/agenda/engine/ImpostazioniElenco.cpp", "TabEspApp", O::Inserisce, A::RecordLetto,
         "SalvaLayoutElenco from the appointment list's layout panel (EleAppunLayout), inside "
         "ScriviComeLetto on the layout row as read."},
        {"src/agenda/engine/ImpostazioniElenco.cpp", "TabEspApp", O::Modifica, A::RecordLetto,
         "SalvaLayoutElenco from the appointment list's layout panel (EleAppunLayout), inside "
         "ScriviComeLetto on the layout row as read."},
        {"src/agenda/engine/ImpostazioniElenco.cpp", "TabEspApp", O::Cancella, A::RecordLetto,
         "CancellaLayoutElenco from EleAppunLayout, inside ScriviComeLetto on the layout row as read."},
        {"src/agenda/engine/ListaAzioni.cpp", "Azioni", O::Inserisce, A::RecordLetto,
         "ConfermaAzioniCliente (the client's interventions, InsAzion): the client's live rows are compared "
         "with those read, their identities too, in the transaction, under the client's row the list was "
         "loaded under (ListaLetta, by identity); a change answers kAzioniCambiate and writes nothing."},
        {"src/agenda/engine/ListaAzioni.cpp", "Azioni", O::Cancella, A::RecordLetto,
         "ConfermaAzioniCliente (the client's interventions, InsAzion): the client's live rows are compared "
         "with those read, their identities too, in the transaction, under the client's row the list was "
         "loaded under (ListaLetta, by identity); a change answers kAzioniCambiate and writes nothing."},
        {"src/agenda/engine/ListaAzioni.cpp", "Appuntamenti", O::Inserisce, A::RecordLetto,
         "ConfermaMotiviMese (the month's reasons, InsAssis): the month's live reasons are compared with "
         "those read, their identities too, in the transaction, under the client's row the list was loaded "
         "under (ListaLetta, by identity); a change writes nothing and says so. The reasons are ticked on "
         "the catalogue's list, never typed."},
        {"src/agenda/engine/ListaAzioni.cpp", "Appuntamenti", O::Modifica, A::RecordLetto,
         "ConfermaMotiviMese (the month's reasons, InsAssis): the month's live reasons are compared with "
         "those read, their identities too, in the transaction, under the client's row the list was loaded "
         "under (ListaLetta, by identity); a change writes nothing and says so."},
        {"src/analyses/engine/ElencoFee.cpp", "TabProdotti", O::Modifica, A::LavoroInBlocco,
         "PreparaElencoFee (fee list) fills only Null percentages with 0 or the default, in its own "
         "transaction: a value someone stored is never touched."},
        {"src/check/engine/CancellaPersonalizzazione.cpp", "CliCkPersCli", O::Cancella, A::NessunoServe,
         "The check screen's deletion of a client's limits: CancellaLimitiComeLetti compares the limits "
         "read, and the list row goes in the same transaction only when they were as read. The list row is "
         "this operator's own result, not shown as such: it goes as it is now.",
         "RigaElencoControllo"},
        {"src/check/engine/ElencoClienti.cpp", "CliCkPersCli", O::Cancella, A::LavoroInBlocco,
         "RicreaElencoClienti rebuilds the operator's own check list from the book, in one transaction: a "
         "state table of this operator, rebuilt whole from the clients as they are.",
         "RicreaElencoClienti"},
        {"src/check/engine/ElencoClienti.cpp", "CliCkPersCli", O::Inserisce, A::LavoroInBlocco,
         "RicreaElencoClienti rebuilds the operator's own check list from the book, in one transaction: a "
         "state table of this operator, rebuilt whole from the clients as they are.",
         "RicreaElencoClienti"},
        {"src/check/engine/LavoroControllo.cpp", "CliCkPersCli", O::Modifica, A::LavoroInBlocco,
         "The check writes each client's outcome (scriviEsitoCliente) in short batches of its own "
         "transactions; the row is the operator's result, recomputed from the book.",
         "EsitoControlloCliente"},
        {"src/clients/AggTpMan.cpp", "*", O::Inserisce, A::RecordLetto,
         "The mandate-types editor's save (m_rs on TabTipiMand), inside salvaComeLetto: the code is written "
         "only as read."},
        {"src/clients/AggTpMan.cpp", "*", O::Modifica, A::RecordLetto,
         "The mandate-types editor's save (m_rs on TabTipiMand), inside salvaComeLetto: the code is written "
         "only as read."},
        {"src/clients/AggTpMan.cpp", "Mandati", O::Modifica, A::LavoroInBlocco,
         "aggiornaMandatiSenzaTipo gives ManMappa 'F' only where it is Null, in one statement: a value "
         "someone stored is never touched."},
        {"src/data/VisitePeriodiche.cpp", "Appuntamenti", O::Modifica, A::RecordLetto,
         "The client record's visit months (cliccaMese, CancellaVisitePeriodiche): only the periodic visits "
         "the "
         "question was about are marked deleted, in one transaction; one added meanwhile stays and is told."},
        {"src/data/VisitePeriodiche.cpp", "Clienti", O::Modifica, A::RecordLetto,
         "ScriviMeseVisite, from the client record opened for a given client (which saves nothing else): "
         "only the month's letter of CliVisite, on the record the screen read found again by code and "
         "identity (RigaComeMostrata on rowid), in the transaction of the month's visits; the other "
         "letters stay as stored."},
        {"src/clients/GesTabel.cpp", "*", O::Inserisce, A::RecordLetto,
         "The generic code-table editor (gRsTabella on the TabelleCodici tables): save and deletion go "
         "through ScriviComeLetto on the code as read."},
        {"src/clients/GesTabel.cpp", "*", O::Modifica, A::RecordLetto,
         "The generic code-table editor (gRsTabella on the TabelleCodici tables): save and deletion go "
         "through ScriviComeLetto on the code as read."},
        {"src/clients/GesTabel.cpp", "*", O::Cancella, A::RecordLetto,
         "The generic code-table editor (gRsTabella on the TabelleCodici tables): save and deletion go "
         "through ScriviComeLetto on the code as read."},
        {"src/clients/engine/CancellaCliente.cpp", "Cointestatari", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina, the review CkDelCli): the client's rows go only with the "
         "mandates the user reviewed, checked in the deletion's one transaction; a mandate added meanwhile "
         "asks again."},
        {"src/clients/engine/CancellaCliente.cpp", "Cointestatari", O::Modifica, A::RecordLetto,
         "CancellaCliente unlinks the other clients' rows that name the client as the linked holder: the "
         "review lists them, and the deletion's transaction finds them as reviewed or deletes nothing."},
        {"src/clients/engine/CancellaCliente.cpp", "AbbVisite", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "Squadre", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "PersPortafoglio", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "Distinte04", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "VisiteN", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "Appuntamenti", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "Azioni", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "Clienti", O::Modifica, A::RecordLetto,
         "CancellaCliente: the one member left in the deleted client's group loses the group label, only "
         "while his label still names that group, read again in the deletion's transaction."},
        {"src/clients/engine/CancellaCliente.cpp", "ClientiMM", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction whose statements read again the rows they take."},
        {"src/clients/engine/CancellaCliente.cpp", "CliCkPersCli", O::Cancella, A::RecordLetto,
         "CancellaCliente: the client's row of the check's list, so that a new client under the code is not "
         "listed under the old name; read again by the deletion's statement. Other operators' lists, in "
         "their own files, keep the row: it carries the client's identity (CliRiga, RicreaElencoClienti) "
         "and is shown only while his record is that one (ClienteElencato)."},
        {"src/clients/engine/CancellaCliente.cpp", "Clienti", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/CancellaCliente.cpp", "ClientiNew", O::Cancella, A::RecordLetto,
         "CancellaCliente (GesCliC::elimina after the review CkDelCli): part of the client's deletion, one "
         "transaction that first checks the mandates are those the user reviewed."},
        {"src/clients/engine/Categorie.cpp", "TabCategorie", O::Inserisce, A::RecordLetto,
         "SalvaCategoria from the categories editor AggCateg, inside EditorTabella::salvaComeLetto "
         "(ScriviComeLetto on the code as read)."},
        {"src/clients/engine/Categorie.cpp", "TabCategorie", O::Modifica, A::RecordLetto,
         "SalvaCategoria from the categories editor AggCateg, inside EditorTabella::salvaComeLetto "
         "(ScriviComeLetto on the code as read)."},
        {"src/clients/engine/Causali.cpp", "TabCausali", O::Inserisce, A::RecordLetto,
         "SalvaCausale / EliminaCausale from the causals editor GesCaus, inside ScriviComeLetto on the "
         "causal as read."},
        {"src/clients/engine/Causali.cpp", "TabCausali", O::Modifica, A::RecordLetto,
         "SalvaCausale / EliminaCausale from the causals editor GesCaus, inside ScriviComeLetto on the "
         "causal as read."},
        {"src/clients/engine/Causali.cpp", "TabCausali", O::Cancella, A::RecordLetto,
         "SalvaCausale / EliminaCausale from the causals editor GesCaus, inside ScriviComeLetto on the "
         "causal as read."},
        {"src/clients/engine/ControlliCliente.cpp", "Clienti", O::Inserisce, A::RecordLetto,
         "SalvaCliente from the client record (GesCliCConferma): the save's transaction compares the client "
         "as read (ClienteSalvato / RecordLetto); a client inserted meanwhile under the code asks."},
        {"src/clients/engine/ControlliCliente.cpp", "Clienti", O::Modifica, A::RecordLetto,
         "SalvaCliente from the client record (GesCliCConferma): the save's transaction compares the client "
         "as read (ClienteSalvato / RecordLetto); a client inserted meanwhile under the code asks."},
        {"src/clients/engine/ControlliCliente.cpp", "ClientiNew", O::Cancella, A::NessunoServe,
         "After the client's save, his row in the list of clients still to be completed goes: the list only "
         "names clients not yet saved, and this one now is."},
        {"src/clients/engine/Gruppi.cpp", "*", O::Inserisce, A::RecordLetto,
         "SalvaGruppo from the group editor AggGruppi (TabGruppi and its colour row ColoriGrp): both rows "
         "are compared with those read, in the one transaction that writes them."},
        {"src/clients/engine/Gruppi.cpp", "*", O::Modifica, A::RecordLetto,
         "SalvaGruppo from the group editor AggGruppi (TabGruppi and its colour row ColoriGrp): both rows "
         "are compared with those read, in the one transaction that writes them."},
        {"src/data/CambioValuta.cpp", "TabCambi", O::Cancella, A::LavoroInBlocco,
         "A zero rate met by the exchange lookup is removed by one statement that requires the row still as "
         "read, in a transaction of its own or the caller's: a rate another operator gave that day "
         "meanwhile stays, and the lookup then meets it."},
        {"src/data/CancellaMandati.cpp", "*", O::Cancella, A::RecordLetto,
         "CancellaMandati: a mandate's (or a product's) movements, holders, plan rows, coupons and limits, "
         "always "
         "inside the caller's transaction that checks what the user reviewed (mandate detail, product "
         "detail, client deletion) or, for a new mandate left unconfirmed (TogliMandatoVuoto), that it is "
         "still bare and its row as the detail read it (a detail that read none: the very row this "
         "process's list wrote, as it wrote it)."},
        {"src/data/CancellaMandati.cpp", "Mandati", O::Cancella, A::RecordLetto,
         "CancellaMandati removes the mandates themselves, inside the caller's checked transaction (see the "
         "entry above)."},
        {"src/data/ClienteCorrente.cpp", "*", O::Modifica, A::NessunoServe,
         "LeggiCliente corrects gRsClienti's CliUltimaVisita to the last stored visit: a value derived from "
         "the book, the same whoever writes it."},
        {"src/data/CreazioneClienti.cpp", "Clienti", O::Inserisce, A::ChiaveNuova,
         "CreaClienti adds clients under codes found free in the same transaction; a code taken meanwhile is "
         "refused by the unique key, nothing is overwritten."},
        {"src/data/DataBase.cpp", "CliCkPersCli", O::Cancella, A::NessunoServe,
         "The opening's upgrade of an older state file (aggiungiIndiciMancanti) drops the operator's check "
         "list when its rows carry no client identity (written before they did): the list is his own "
         "result, recomputed from the book, and the check rebuilds it when it finds it empty."},
        {"src/data/RigheGruppo.cpp", "ColoriGrp", O::Cancella, A::RecordLetto,
         "LiberaRigheGruppo, once nothing names the group any more: in the transaction of the group "
         "editor's ELIMINA (the group as the editor read it) or of the product save or deletion that moved "
         "its last product off it; the colour row is read again by its statement."},
        {"src/data/RigheGruppo.cpp", "PersPortafoglio", O::Cancella, A::RecordLetto,
         "LiberaRigheGruppo, once nothing names the group any more: every client's limits of the group go "
         "in the transaction of the group editor's ELIMINA or of the product save or deletion that moved "
         "its last product off it, read again by its statement."},
        {"src/data/SegniCartelle.cpp", "SegniCartelle", O::Inserisce, A::ChiaveNuova,
         "RegistraSegnoCartella, at the start, records the mark a documents folder used for the first time "
         "now holds: a folder another copy recorded meanwhile keeps its mark (the unique key skips this "
         "one), and nothing is ever changed or removed."},
        {"src/data/ScritturaIndici.cpp", "*", O::Inserisce, A::RecordLetto,
         "ScriviIndice / nuovaRiga on a caller's Indici recordset: the price sheet (PrezziData, RecordLetto "
         "per row) and the situation's manual price (SalvaPrezzoTitolo, the row compared with the one read "
         "in the transaction)."},
        {"src/data/ScritturaIndici.cpp", "*", O::Modifica, A::RecordLetto,
         "ScriviIndice / nuovaRiga on a caller's Indici recordset: the price sheet (PrezziData, RecordLetto "
         "per row) and the situation's manual price (SalvaPrezzoTitolo, the row compared with the one read "
         "in the transaction)."},
        {"src/data/ScritturaIndici.cpp", "*", O::Cancella, A::RecordLetto,
         "CancellaRigaOrdine removes a product's ordering row, inside CancellaProdotto's transaction (the "
         "product deleted as the product detail read it)."},
        {"src/data/ScritturaIndici.cpp", "Indici", O::Modifica, A::LavoroInBlocco,
         "AllineaMonetaIndici: every price of a product follows its currency (relabelled, never converted), "
         "inside the product's save that compared the product as read (SalvaProdotto).",
         "MonetaPrezziProdotto"},
        {"src/data/TabelleLimiti.cpp", "PersPortafoglio", O::Inserisce, A::RecordLetto,
         "ScriviLimitiCliente / ScriviRendimentoTotale: the limits editor and the check compare the limits "
         "read in the transaction (LimitiComeLetti); the limits editor's save also needs the client and each "
         "mandate a row names still the rows it loaded, by identity (GenitoriLimiti). The situation's "
         "portfolio yield (ScriviRendimentoTotale) needs the client still the record the situation loaded, "
         "by identity (rowid), and writes only its two figures."},
        {"src/data/TabelleLimiti.cpp", "PersPortafoglio", O::Modifica, A::RecordLetto,
         "ScriviLimitiCliente / ScriviRendimentoTotale: the limits editor and the check compare the limits "
         "read in the transaction (LimitiComeLetti); the limits editor's save also needs the client and each "
         "mandate a row names still the rows it loaded, by identity (GenitoriLimiti)."},
        {"src/data/TabelleLimiti.cpp", "PersPortafoglio", O::Cancella, A::RecordLetto,
         "CancellaLimitiCliente: only through CancellaLimitiComeLetti (the limits as read) or the client's "
         "own checked deletion."},
        {"src/data/RigaCliente.cpp", "*", O::Inserisce, A::Genitore,
         "CopiaClienteLetto: the client's row copied into the caller's work table (a print's staging) "
         "only while his code still holds the row the screen read, by identity, in the same statement."},
        {"src/data/Transitorio.cpp", "*", O::Cancella, A::NessunoServe,
         "The situation's and the reports' transit tables: TabellaLavoroAmmessa admits work tables only, "
         "each copy's own."},
        {"src/data/Transitorio.cpp", "*", O::Inserisce, A::NessunoServe,
         "The situation's and the reports' transit tables: TabellaLavoroAmmessa admits work tables only, "
         "each copy's own."},
        {"src/data/ValoreIndice.cpp", "Indici", O::Cancella, A::LavoroInBlocco,
         "A zero price met by the price lookup is removed by one statement that requires the row still as "
         "read, in a transaction of its own or the caller's: a price another operator gave that day "
         "meanwhile stays, and the lookup then meets it."},
        {"src/mandates/GesTipiPac.cpp", "TabTipiPac", O::Griglia, A::RecordLetto,
         "The PAC kinds grid: edits and deletions check the row as read in their transaction (conflict "
         "hook), asking with nothing held."},
        {"src/mandates/GesTipiPac.cpp", "TabTipiPac", O::Cancella, A::RecordLetto,
         "primaDiEliminare: the kind goes in one transaction that checks it is as read and still unused (or "
         "goes with its plan rows when the user said so)."},
        {"src/mandates/GesTipiPac.cpp", "MandatiPac", O::Cancella, A::LavoroInBlocco,
         "primaDiEliminare: the plan rows of a kind go only after Yes to the \"in use\" question (every "
         "client's rows of the kind, whichever they are then), with the kind, in the transaction that checks "
         "the kind as read: one statement on the rows as they are at that moment.",
         "CancellaPrelieviDelTipo"},
        {"src/mandates/engine/Cedole.cpp", "Cedole", O::Cancella, A::Genitore,
         "GeneraCedole (PannelloCedole and the mandate's save): in one transaction that needs the mandate "
         "still there; collected coupons are left as they are."},
        {"src/mandates/engine/Cedole.cpp", "Cedole", O::Inserisce, A::Genitore,
         "GeneraCedole (PannelloCedole and the mandate's save): in one transaction that needs the mandate "
         "still there; collected coupons are left as they are."},
        {"src/mandates/engine/ComandiMandato.cpp", "Cointestatari", O::Inserisce, A::RecordLetto,
         "ScriviIntestatario: the holder row, in the mandate detail's save transaction that checks the "
         "mandate, plan and holder row as read (a form that read none expects none: one met asks) and the "
         "client still there."},
        {"src/mandates/engine/ComandiMandato.cpp", "Cointestatari", O::Modifica, A::RecordLetto,
         "ScriviIntestatario: the holder row, in the mandate detail's save transaction that checks the "
         "mandate, plan and holder row as read (a form that read none expects none: one met asks) and the "
         "client still there."},
        {"src/mandates/engine/ComandiMandato.cpp", "Cointestatari", O::Cancella, A::RecordLetto,
         "Disabbina: after the question, removes this client's own holder row of the mandate, in a "
         "transaction that compares the mandate's holder rows as the detail loaded them (their count chose "
         "unlinking; a form that loaded none compares the number it was given); the deletion compares them "
         "too, and the rows its question counted."},
        {"src/mandates/engine/CopiaFittizia.cpp", "*", O::Inserisce, A::ChiaveNuova,
         "The mandate copy (CopiaMan/CopiaMov) writes copied movements under new movement numbers "
         "(CalcolaNuovoNumero) in the copy's transaction: nobody else's row is overwritten; they go under "
         "the copy's own new mandate or under the target mandate found by code and identity (rowid) as the "
         "screen's list of mandates read it, or as the copy's first look-up found a code typed: one another "
         "operator deleted or made again meanwhile stops the copy, nothing of it written. A new client is "
         "written only while the source client is the row the screen's list was made for."},
        {"src/mandates/engine/CopiaFittizia.cpp", "Mandati", O::Inserisce, A::Genitore,
         "The copy mandate is inserted under its new code only when the code is free (INSERT ... SELECT "
         "refused by the key), in the copy's transaction, copied from the source mandate and under the "
         "product the screen's list read (code and identity, rowid; RigaEsiste): a mandate whose source or "
         "product another operator deleted, or made again under its code, is skipped and named."},
        {"src/mandates/engine/CopiaFittizia.cpp", "Cointestatari", O::Inserisce, A::ChiaveNuova,
         "AggiungiIntestatario adds the copy's holder row only when missing, in the copy's transaction, once "
         "the target client is found by code and identity (rowid): as its box's check read it, as the copy's "
         "first look-up found a code or name the screen did not check, or the new client the copy wrote; a "
         "client deleted or made again meanwhile stops the copy."},
        {"src/mandates/engine/ModuloMandato.cpp", "Mandati", O::Inserisce, A::RecordLetto,
         "ScriviMandato, in the mandate detail's save transaction (ConfermaMandato): the mandate read "
         "(RecordLetto m.letto) is checked first; inserted meanwhile, changed or gone asks or refuses."},
        {"src/mandates/engine/ModuloMandato.cpp", "Mandati", O::Modifica, A::RecordLetto,
         "ScriviMandato, in the mandate detail's save transaction (ConfermaMandato): the mandate read "
         "(RecordLetto m.letto) is checked first; inserted meanwhile, changed or gone asks or refuses."},
        {"src/mandates/engine/ModuloMandato.cpp", "MandatiPac", O::Inserisce, A::RecordLetto,
         "ScriviPiano, in the mandate detail's save transaction: the plan rows read (m.pianoLetto) are "
         "checked first, and each row's kind the user chose or changed is looked up."},
        {"src/mandates/engine/ModuloMandato.cpp", "MandatiPac", O::Modifica, A::RecordLetto,
         "ScriviPiano, in the mandate detail's save transaction: the plan rows read (m.pianoLetto) are "
         "checked first, and each row's kind the user chose or changed is looked up."},
        {"src/mandates/engine/ModuloMandato.cpp", "MandatiPac", O::Cancella, A::RecordLetto,
         "ScriviPiano, in the mandate detail's save transaction: the plan rows read (m.pianoLetto) are "
         "checked first."},
        {"src/mandates/engine/RigheMandato.cpp", "Mandati", O::Inserisce, A::ChiaveNuova,
         "CreaMandatoVuoto (mandate list \"INSERISCI\"): a bare row only when the code is not there (seek, "
         "then the unique key)."},
        {"src/mandates/engine/RigheMandato.cpp", "Cointestatari", O::Inserisce, A::ChiaveNuova,
         "AggiungiIntestatario: a holder row only when that mandate/client pair is not there; the mandate "
         "list's link (CollegaIntestatario) needs, in its transaction, the client's row the screen showed "
         "(its identity) still there, and the mandate's row (its identity, or none) and holders as its "
         "question read them."},
        {"src/mandates/engine/SpostaMandati.cpp", "Cointestatari", O::Cancella, A::RecordLetto,
         "SpostaMandati (AggCoint): both clients' rows as the lists were filled (their identities) and their "
         "holder rows as read (RecordLetto), compared in the one transaction that swaps the listed mandates' "
         "rows."},
        {"src/mandates/engine/SpostaMandati.cpp", "Cointestatari", O::Inserisce, A::RecordLetto,
         "SpostaMandati (AggCoint): both clients' rows as the lists were filled (their identities) and their "
         "holder rows as read (RecordLetto), compared in the one transaction that swaps the listed mandates' "
         "rows; each mandate the row a list read (its identity)."},
        {"src/mandates/engine/SpostaMandati.cpp", "Clienti", O::Modifica, A::LavoroInBlocco,
         "SegnaChiuso: the client's closed mark (CliCategoria, the one field it writes) recomputed from his "
         "holder rows as they are, in SpostaMandati's transaction. Nothing of the client's record was shown "
         "by the move, so nothing is compared: the mark follows the holder rows whoever wrote them.",
         "SegnoClienteChiuso"},
        {"src/movements/engine/ScritturaMovimento.cpp", "*", O::Inserisce, A::RecordLetto,
         "The movement entry's save (Movimenti or Movimenti_AZ, or the work copy): in one transaction that "
         "compares the movement read (RecordLetto) and needs its mandate, the one the screen read (by its "
         "identity); new movements take a new number in it."},
        {"src/movements/engine/ScritturaMovimento.cpp", "*", O::Modifica, A::RecordLetto,
         "The movement entry's save (Movimenti or Movimenti_AZ, or the work copy): in one transaction that "
         "compares the movement read (RecordLetto) and needs its mandate, the one the screen read (by its "
         "identity); new movements take a new number in it."},
        {"src/movements/engine/ScritturaMovimento.cpp", "*", O::Cancella, A::RecordLetto,
         "ELIMINA of the movement entry and of the maintenance (eliminaComeLetto): the transaction compares "
         "the movement with the row the screen read (RecordLetto; a screen that read none expects none); a "
         "change asks before deleting, a deletion found is said. The entry's work copy row goes with it."},
        {"src/movements/engine/ScritturaMovimento.cpp", "Cedole", O::Cancella, A::RecordLetto,
         "RicostruisciCedole: the mandate's coupons follow its first movement, in the movement's checked "
         "transaction. (A mandate left with no movement goes through CancellaMandati.)"},
        {"src/movements/engine/ScritturaMovimento.cpp", "Cedole", O::Inserisce, A::RecordLetto,
         "RicostruisciCedole / cancellaMandato: the mandate's coupons follow its first movement, in the "
         "movement's checked transaction."},
        {"src/movements/engine/ScritturaMovimento.cpp", "Clienti", O::Modifica, A::RecordLetto,
         "riapriCliente: a client with a new movement leaves the closed list, in the movement's checked "
         "transaction."},
        {"src/movements/engine/ScritturaMovimento.cpp", "Mandati", O::Modifica, A::RecordLetto,
         "scriviMandato: the movement's mandate row, in the movement's checked transaction that also "
         "compares the mandate row as the boxes were filled from it (mandatoLetto), or, a mandate typed "
         "and never read into the boxes, its product with the one shown beside it."},
        {"src/pensions/AggPerco.cpp", "Percorsi", O::Inserisce, A::ChiaveNuova,
         "The pension paths editor AggPerco: a path is only its code; it is added when missing, one already "
         "there is left as it is."},
        {"src/pensions/engine/DatiBaseFondo.cpp", "Mandati", O::Modifica, A::RecordLetto,
         "The pension fund's base data panel: the mandate's notes, in the caller's transaction that checks "
         "the mandate (its identity as read: a panel that found none writes nothing) and its data as read."},
        {"src/pensions/engine/DatiBaseFondo.cpp", "FondiPensione", O::Inserisce, A::RecordLetto,
         "The pension fund's amounts, in the same checked transaction as the mandate's notes."},
        {"src/pensions/engine/DatiBaseFondo.cpp", "FondiPensione", O::Modifica, A::RecordLetto,
         "The pension fund's amounts, in the same checked transaction as the mandate's notes."},
        {"src/pensions/engine/MovimentiFondi.cpp", "*", O::Cancella, A::NessunoServe,
         "The pension valuation's movement copy: a work table of this copy of the program."},
        {"src/pensions/engine/MovimentiFondi.cpp", "*", O::Inserisce, A::NessunoServe,
         "The pension valuation's movement copy: a work table of this copy of the program."},
        {"src/pensions/engine/StampaFondi.cpp", "*", O::Inserisce, A::NessunoServe,
         "The pension print's staging rows (PrtTesta, PrtPensioni, PrtCorpo): work tables of this copy."},
        {"src/personalisation/GesPerformance.cpp", "Performance", O::Griglia, A::RecordLetto,
         "The default limits grid: an edit checks the product's row as read (conflict hook) and asks before "
         "writing over."},
        {"src/personalisation/PersPort.cpp", "*", O::Griglia, A::NessunoServe,
         "The limits editor's grid writes its work table (kTabLavoroEditore) only; the book is written by "
         "SalvaPersonalizzazione."},
        {"src/personalisation/engine/PersonalizzazioneAutomatica.cpp", "PersPortafoglio", O::Inserisce,
         A::LavoroInBlocco,
         "The automatic personalisation: a bulk job over the clients in its own transactions, adding missing "
         "limits (and with its option updating them) from the products' defaults; each client's transaction "
         "finds the client by the identity its list read, and his mandates in the transaction.",
         "PersonalizzazioneAutomatica"},
        {"src/personalisation/engine/PersonalizzazioneAutomatica.cpp", "PersPortafoglio", O::Modifica,
         A::LavoroInBlocco,
         "The automatic personalisation: a bulk job over the clients in its own transactions, adding missing "
         "limits (and with its option updating them) from the products' defaults.",
         "PersonalizzazioneAutomatica"},
        {"src/personalisation/engine/TabellaPerformance.cpp", "Performance", O::Inserisce, A::ChiaveNuova,
         "AggiungiProdottiMancanti adds rows only for products that have none (INSERT ... SELECT ... NOT "
         "IN): nothing is overwritten."},
        {"src/personalisation/engine/TabellaPerformance.cpp", "Performance", O::Modifica, A::RecordLetto,
         "RipristinaPerformance puts back a value only on the row this user wrote (its identity, and the one "
         "the copy was taken of) and only where the field still holds what he wrote (WHERE field IS the "
         "value): another operator's value, or a row he deleted and made again, stays, and is counted."},
        {"src/products/ModelloRipartizione.cpp", "TabMultiPartner", O::Inserisce, A::ChiaveNuova,
         "A new split row of the product detail's grid: a new row (rowid), nobody else's, under the product "
         "the detail loaded, found by code and identity in the transaction; its category is looked up "
         "there too."},
        {"src/products/ModelloRipartizione.cpp", "TabMultiPartner", O::Modifica, A::RecordLetto,
         "The split grid's edits and deletions: comeLettaOChiedi compares the row read in the transaction "
         "and asks with nothing held; an edit's category is looked up there too."},
        {"src/products/ModelloRipartizione.cpp", "TabMultiPartner", O::Cancella, A::RecordLetto,
         "The split grid's edits and deletions: comeLettaOChiedi compares the row read in the transaction "
         "and asks with nothing held."},
        {"src/products/engine/Cambi.cpp", "*", O::Inserisce, A::RecordLetto,
         "ScriviCambi (the exchange-rate sheet GesCambi): only the rates this user changed, each compared in "
         "the transaction with the row read; SalvaNazione (AggNazioni) through salvaComeLetto."},
        {"src/products/engine/Cambi.cpp", "*", O::Cancella, A::RecordLetto,
         "ScriviCambi (the exchange-rate sheet GesCambi): only the rates this user changed, each compared in "
         "the transaction with the row read; SalvaNazione (AggNazioni) through salvaComeLetto."},
        {"src/products/engine/Cambi.cpp", "TabNazioni", O::Modifica, A::NessunoServe,
         "SalvaOrdineValute (GesCambi's column order): the order the user dragged the columns into, saved "
         "whole in one transaction into the order field of the currencies still there and still kept on the "
         "sheet (GesCmb above 0: the same field says whether the rates are kept, and a currency another "
         "operator took off the sheet stays off); an arrangement, not data: the last order saved wins.",
         "SalvaOrdineValute"},
        {"src/products/engine/Cambi.cpp", "*", O::Modifica, A::RecordLetto,
         "ScriviCambi: only the rates this user changed, compared in the transaction with the rows read; "
         "SalvaNazione through salvaComeLetto; SalvaOrdineValute (GesCambi's column order) writes only the "
         "order field of currencies still there."},
        {"src/products/engine/ElencoProdotti.cpp", "TabProdotti", O::Modifica, A::LavoroInBlocco,
         "NormalizzaFinanziaria: one statement pair in its own transaction that only maps Null and unknown "
         "values to 'R'; the same for whoever runs it."},
        {"src/products/engine/PreparaIndici.cpp", "Indici", O::Inserisce, A::LavoroInBlocco,
         "PreparaRigheIndici (price sheet opening): adds the ordering row only for products without one and "
         "drops end-of-time rows of non-securities, in one transaction: the same for whoever runs it.",
         "PreparaRigheIndici"},
        {"src/products/engine/PreparaIndici.cpp", "Indici", O::Cancella, A::LavoroInBlocco,
         "PreparaRigheIndici (price sheet opening): adds the ordering row only for products without one and "
         "drops end-of-time rows of non-securities, in one transaction: the same for whoever runs it.",
         "PreparaRigheIndici"},
        {"src/products/engine/PrezziData.cpp", "*", O::Modifica, A::NessunoServe,
         "SalvaOrdineIndici (the price sheet's order): the ordering rows (01/01/1900) only order the sheet's "
         "products; the whole order the user arranged is saved, by the explicit command that means \"this "
         "order\", in one transaction, and the sheet is read again at once to show the order stored. Last "
         "order saved wins: an arrangement, not data, and no price is touched; a product another operator "
         "added meanwhile keeps its own ordering row.",
         "SalvaOrdineIndici"},
        {"src/products/engine/ScritturaProdotti.cpp", "TabProdotti", O::Inserisce, A::RecordLetto,
         "SalvaProdotto from the product detail: the product read is compared in the save's transaction; "
         "changed asks, deleted refuses, inserted meanwhile asks; its category and currency are looked up "
         "there too."},
        {"src/products/engine/ScritturaProdotti.cpp", "TabProdotti", O::Modifica, A::RecordLetto,
         "SalvaProdotto from the product detail: the product read is compared in the save's transaction; "
         "changed asks, deleted refuses, inserted meanwhile asks; its category and currency are looked up "
         "there too."},
        {"src/products/engine/ScritturaProdotti.cpp", "TabProdotti", O::Cancella, A::RecordLetto,
         "CancellaProdotto from the product detail's ELIMINA: its transaction finds the product by the "
         "identity the detail loaded, and its mandates, their holders and their movements again and deletes "
         "nothing when they are not the ones its "
         "question counted (the question is asked again); a product deleted meanwhile is said."},
        {"src/products/engine/ScritturaProdotti.cpp", "Performance", O::Cancella, A::LavoroInBlocco,
         "CancellaProdotto removes, with the product, its default limits, once its transaction has found the "
         "product's mandates, their holders and movements as the user's question showed them.",
         "CancellaProdotto"},
        {"src/products/engine/ScritturaProdotti.cpp", "TabProdExpo", O::Cancella, A::LavoroInBlocco,
         "CancellaProdotto removes, with the product, its place in the balance export, once its transaction "
         "has found the product's mandates, their holders and movements as the user's question showed them.",
         "CancellaProdotto"},
        {"src/products/engine/ScritturaProdotti.cpp", "TabMultiPartner", O::Cancella, A::LavoroInBlocco,
         "CancellaProdotto removes, with the product, its mandates with everything on them, its split rows "
         "and its ordering row, once its transaction has counted the mandates and movements again as the "
         "user's question showed them.",
         "CancellaProdotto"},
        {"src/products/engine/ScritturaProdotti.cpp", "TabMultiPartner", O::Inserisce, A::ChiaveNuova,
         "CopiaRipartizione: a duplicated product's split, written under the new product's code in its save "
         "transaction (a new key); SalvaProdotto writes the split the detail holds for a product not stored "
         "before (a new one or a duplicate) in the transaction that stores the product, once its categories "
         "are looked up there."},
        {"src/products/engine/ScritturaProdotti.cpp", "TabMultiPartner", O::Modifica, A::NessunoServe,
         "CopiaRipartizione: a duplicated product's split, written under the new product's code in its save "
         "transaction; split rows left under that code belong to no product (the save has just added it), "
         "so nobody else is editing them. A new product or a duplicate the user chose to write over one "
         "stored meanwhile deletes that product's split rows first, keeping only the split shown; the "
         "split shown has its categories looked up there.",
         "CopiaRipartizione"},
        {"src/products/engine/ScritturaProdotti.cpp", "TabProdExpo", O::Inserisce, A::ChiaveNuova,
         "AggiungiProdExpo gives a new product the first free row of the export layout, in the product's "
         "save transaction: the code is the product's being written."},
        {"src/reports/GesTipEC.cpp", "TabTipoEC", O::Griglia, A::NessunoServe,
         "The list type's categories grid is read-only: it has no key fields and no new row, so it writes "
         "nothing."},
        {"src/reports/engine/LayoutElenchi.cpp", "Layout", O::Inserisce, A::RecordLetto,
         "SalvaLayout / EliminaLayout from the column layout editor GesColon, inside ScriviComeLetto on the "
         "layout row as read."},
        {"src/reports/engine/LayoutElenchi.cpp", "Layout", O::Modifica, A::RecordLetto,
         "SalvaLayout / EliminaLayout from the column layout editor GesColon, inside ScriviComeLetto on the "
         "layout row as read."},
        {"src/reports/engine/LayoutElenchi.cpp", "Layout", O::Cancella, A::RecordLetto,
         "SalvaLayout / EliminaLayout from the column layout editor GesColon, inside ScriviComeLetto on the "
         "layout row as read."},
        {"src/reports/engine/TipiElenco.cpp", "TabTipoEC", O::Inserisce, A::ChiaveNuova,
         "AggiungiCategorie (GesTipEC): adds category pairs to a list type in one transaction; a pair "
         "another "
         "operator added meanwhile (RecordLetto in the transaction), or a category he deleted (RigaEsiste), "
         "is "
         "left out and named to the user, the rest is added."},
        {"src/reports/engine/TipiElenco.cpp", "TabTipoEC", O::Cancella, A::NessunoServe,
         "RimuoviCategoria removes one (type, category) pair: it is only there or not, nothing of it can "
         "have changed. EliminaTipoElenco deletes the type the user confirmed by name, whatever categories "
         "it "
         "holds, in one transaction.",
         "EliminaTipoElenco"},
        {"src/reports/engine/TemporaneiStampa.cpp", "*", O::Cancella, A::NessunoServe,
         "PreparaTemporanei empties a print's staging tables (the names its routine gives, all work tables): "
         "this copy's own."},
        {"src/situation/SitCliente.cpp", "TabProdExpo", O::Inserisce, A::NessunoServe,
         "The export layout's default rows, written only when the table is empty, in one transaction; rows "
         "written meanwhile are refused by the key. The codes are the program's own list, typed by no one: "
         "the declared write keeps them from being looked up as typed codes.",
         "RigheEsportazionePredefinite"},
        {"src/situation/SitCliente.cpp", "TabCategExpo", O::Inserisce, A::ChiaveNuova,
         "The export categories' default rows, written only when the table is empty, in one transaction; "
         "rows written meanwhile are refused by the key. The categories are read from their table in that "
         "transaction, typed by no one."},
        {"src/situation/engine/AzioniMandato.cpp", "Mandati", O::Modifica, A::RecordLetto,
         "scriviMandato: the situation's notes and C/C-number panels, and the mandate pop-up's DAS and "
         "closing (ImpostaDasMandato, ImpostaChiusoMandato on the flag as the pop-up read it), write the "
         "field only as read, compared in the transaction; changed asks, deleted refuses."},
        {"src/situation/engine/MotoreSituazione.cpp", "*", O::Inserisce, A::NessunoServe,
         "The situation's future movements, and its extract written once the figures show, into its work "
         "table (tabMovTemp, TabellaLavoroAmmessa): this copy's own."},
        {"src/situation/engine/MotoreSituazione.cpp", "*", O::Cancella, A::NessunoServe,
         "The situation's extract written once the figures show empties its work table first (tabMovTemp, "
         "TabellaLavoroAmmessa): this copy's own."},
        {"src/situation/engine/MotoreSituazioneValutazione.cpp", "*", O::Inserisce, A::NessunoServe,
         "The accrual movements the valuation adds to and takes from its work table: this copy's own."},
        {"src/situation/engine/MotoreSituazioneValutazione.cpp", "*", O::Cancella, A::NessunoServe,
         "The accrual movements the valuation adds to and takes from its work table: this copy's own."},
        {"src/situation/engine/VisitaCliente.cpp", "Clienti", O::Modifica, A::LavoroInBlocco,
         "RegistraVisita: the client's last visit (CliUltimaVisita, the one field written), in the "
         "transaction that first finds the client still the record the situation loaded, or a group's "
         "statement read for a member, by identity (rowid; gone or made again under his code, nothing is "
         "written and the visit is said not registered) and his data as the situation read them "
         "(ImprontaCliente: his record, holder rows, mandates and movements, each with its identity; prices "
         "and other clients do not count): nothing else of the record is written.",
         "VisitaRegistrata"},
        {"src/situation/engine/VisitaCliente.cpp", "VisiteN", O::Inserisce, A::Genitore,
         "RegistraVisita: the visit row of that client and day, in the same transaction, only under the "
         "client record read (found by identity, rowid); the figures are of one state of the client's data: "
         "the transaction finds them as the situation read them (ImprontaCliente), or writes nothing and "
         "the situation values again."},
        {"src/situation/engine/VisitaCliente.cpp", "VisiteN", O::Modifica, A::LavoroInBlocco,
         "RegistraVisita: the visit row of that client and day, in the same transaction, only under the "
         "client record read (found by identity, rowid); the figures are of one state of the client's data: "
         "the transaction finds them as the situation read them (ImprontaCliente), or writes nothing and "
         "the situation values again. The row is written whole from those figures.",
         "VisitaRegistrata"},
        {"src/statements/ProdExpo.cpp", "TabProdExpo", O::Griglia, A::RecordLetto,
         "The export layout editor's products grid: edits check the row as read (conflict hook) and ask with "
         "nothing held; a product typed or picked is looked up in the write's transaction."},
        {"src/statements/ProdExpo.cpp", "TabCategExpo", O::Griglia, A::RecordLetto,
         "The export layout editor's categories grid: edits check the row as read (conflict hook) and ask "
         "with nothing held; a category typed or picked is looked up in the write's transaction."},
        {"src/statements/engine/BuoniCattivi.cpp", "*", O::Modifica, A::LavoroInBlocco,
         "MarcaMovimentiRiportati stamps MovDataBc on the book's movements (Movimenti, or the table the "
         "situation names) that the risk-class print carried over, in one statement of its own transaction: "
         "a movement is stamped only while it holds, column by column, what its copy in the print's work "
         "table MovCliBC holds; another movement written under its code since is not the one printed.",
         "MarcaMovimentiRiportati"},
        {"src/statements/engine/CorpoEstratto.cpp", "*", O::Inserisce, A::NessunoServe,
         "The statement prints' staging rows (PrtTesta, PrtCorpo, PrtPiede) on recordsets the print opens: "
         "work tables of this copy."},
        {"src/statements/engine/DettaglioMovimenti.cpp", "*", O::Inserisce, A::NessunoServe,
         "The statement prints' staging rows (PrtTesta, PrtCorpo, PrtPiede) on recordsets the print opens: "
         "work tables of this copy."},
        {"src/statements/engine/EstrattoCategorie.cpp", "*", O::Inserisce, A::NessunoServe,
         "The statement prints' staging rows (PrtTesta, PrtCorpo, PrtPiede) on recordsets the print opens: "
         "work tables of this copy."},
        {"src/statements/engine/InteressiMedi.cpp", "*", O::Inserisce, A::NessunoServe,
         "The statement prints' staging rows (PrtTesta, PrtCorpo, PrtPiede) on recordsets the print opens: "
         "work tables of this copy."},
        {"src/statements/engine/RigheEstratto.cpp", "*", O::Inserisce, A::NessunoServe,
         "The statement prints' staging rows (PrtTesta, PrtCorpo, PrtPiede) on recordsets the print opens: "
         "work tables of this copy."},
        {"src/statements/engine/Differenziale.cpp", "*", O::Cancella, A::NessunoServe,
         "The differential statement's work table (kTabella, TabellaLavoroAmmessa): this copy's own."},
        {"src/statements/engine/Differenziale.cpp", "*", O::Inserisce, A::NessunoServe,
         "The differential statement's work table (kTabella, TabellaLavoroAmmessa): this copy's own."},
        {"src/check/StampeControllo.cpp", "*", O::Inserisce, A::NessunoServe,
         "The check print copies its work table into the staging copy: work tables of this copy."},
        {"src/ui/Clessidra.cpp", "*", O::Cancella, A::RecordLetto,
         "EliminaRecord, the code editors' deletion (EditorTabella::EliminaCodice on TabGruppi, "
         "TabCategorie, TabNazioni, ...), always inside cancellaComeLetto: the code as read."},
        {"src/ui/LayoutColonne.cpp", "LayOutCol", O::Inserisce, A::NessunoServe,
         "A grid's column widths as the user left them, saved at its close in the operator's own file: a "
         "display preference of that operator, not book data. The last one saved is the one the next grid "
         "opens with; a question about column widths at every close would guard nothing."},
        {"src/ui/LayoutColonne.cpp", "LayOutCol", O::Modifica, A::NessunoServe,
         "A grid's column widths as the user left them, saved at its close in the operator's own file: a "
         "display preference of that operator, not book data. The last one saved is the one the next grid "
         "opens with; a question about column widths at every close would guard nothing."},
        {"src/ui/ScegliColore.cpp", "*", O::Inserisce, A::RecordLetto,
         "SalvaColori (the colour choice, Colori): only the colours (four positions each) this user changed "
         "from those read are written, each whole."},
        {"src/ui/ScegliColore.cpp", "*", O::Modifica, A::RecordLetto,
         "SalvaColori (the colour choice, Colori): only the colours (four positions each) this user changed "
         "from those read are written, each compared whole in the save's transaction with the one read: a "
         "colour another operator changed meanwhile keeps his colour whole, and the user is told."},
        {"src/ui/TipiMandato.cpp", "*", O::Inserisce, A::ChiaveNuova,
         "The default mandate types (TabTipiMand) and risk classes (TabBuoCat), written only into an empty "
         "table, row by row on a table recordset with no transaction around them; a row another operator "
         "wrote meanwhile is refused by the key (the rest goes on being written)."},
        {"src/valuation/SaldoCliente.cpp", "*", O::Inserisce, A::NessunoServe,
         "Opening balances added to and dropped from a valuation's work table: this copy's own."},
        {"src/valuation/SaldoCliente.cpp", "*", O::Cancella, A::NessunoServe,
         "Opening balances added to and dropped from a valuation's work table: this copy's own."},
        {"src/visits/engine/Abbinamenti.cpp", "AbbVisite", O::Inserisce, A::RecordLetto,
         "AbbinaCliente / DisabbinaCliente (visit pairing): the client's pairing is read again in the "
         "transaction and, changed since the question, asked about again; the current client's row is the "
         "one the screen read (rowid), and a new pair's number is taken again: met in use, the next free one "
         "is taken, never another operator's pair joined."},
        {"src/visits/engine/Abbinamenti.cpp", "AbbVisite", O::Modifica, A::RecordLetto,
         "AbbinaCliente: a client's pairing row gets its new number in place, read again in the transaction "
         "as the screen or the question showed it (the current client's by its rowid)."},
        {"src/visits/engine/Abbinamenti.cpp", "AbbVisite", O::Cancella, A::RecordLetto,
         "AbbinaCliente / DisabbinaCliente (visit pairing): the client's pairing is read again in the "
         "transaction and, changed since the question, asked about again; a member taken out is taken "
         "by his row as the list showed it (rowid and number), a row made again since is refused."},
        {"src/visits/engine/Abbinamenti.cpp", "Squadre", O::Inserisce, A::RecordLetto,
         "The groups of the visit log: the client's group is read again in the transaction and, changed "
         "since the question, asked about again; the current client's row is the one the screen read "
         "(rowid), and a new group's number is taken again: met in use, the next free one is taken, never "
         "another operator's group joined."},
        {"src/visits/engine/Abbinamenti.cpp", "Squadre", O::Modifica, A::RecordLetto,
         "AssociaCliente: a client's group row gets its new number in place, read again in the transaction "
         "as the screen or the question showed it (the current client's by its rowid)."},
        {"src/visits/engine/Abbinamenti.cpp", "Squadre", O::Cancella, A::RecordLetto,
         "The groups of the visit log: the client's group is read again in the transaction and, changed "
         "since the question, asked about again; a member taken out is taken by his row as the list showed "
         "it (rowid and number), a row made again since is refused."},
        {"src/visits/engine/Abbinamenti.cpp", "Clienti", O::Modifica, A::LavoroInBlocco,
         "The pairing and group fields of the clients (CliAbbinamento with the visit plan it hands over, "
         "CliRagsocEstesa: the only fields written), in the same transactions as the pairing or group rows, "
         "which are compared with the pair or group the screen showed; they follow those rows whoever wrote "
         "the rest of the record. A client put in a pair or group is the record the screen read, found "
         "again by code and identity (rowid) and written by both; one taken out whose record is gone has "
         "no field to write, and his rows go all the same.",
         "CampiAbbinamentoCliente"},
        {"src/visits/engine/CopiaVisite.cpp", "*", O::Inserisce, A::LavoroInBlocco,
         "The visit log's work copy (VisiteNBk), this copy's own; and a pair partner's visits moved with "
         "the client's (inserisci into VisiteN): never shown by the log, they move with the content they "
         "have now, read and written at once in the log's transaction; only the partners read when the log "
         "opened move, while the client's and the partner's pairing rows and the partner's record are still "
         "those (identity, rowid): a partner who left, or another client under his code, has nothing moved, "
         "and the client's own move is saved.",
         "VisiteAbbinatiSpostate"},
        {"src/visits/engine/CopiaVisite.cpp", "*", O::Cancella, A::NessunoServe,
         "The visit log's work copy (VisiteNBk), this copy's own."},
        {"src/visits/engine/CopiaVisite.cpp", "VisiteN", O::Inserisce, A::RecordLetto,
         "CopiaVisite::scrivi: each visit changed in the copy is written only when the stored one is as read "
         "(VisiteCambiate otherwise), under the client record the log was opened on, found again by code and "
         "identity (rowid); a pair partner's visits move with their stored content, in the same "
         "transaction."},
        {"src/visits/engine/CopiaVisite.cpp", "VisiteN", O::Cancella, A::RecordLetto,
         "CopiaVisite::scrivi: each visit changed in the copy is written only when the stored one is as read "
         "(VisiteCambiate otherwise); a pair partner's visits move with their stored content, in the same "
         "transaction (declared VisiteAbbinatiSpostate: never shown, moved as they are now)."},
    };
    // The list is built at the first call and lasts as long as the process, so the reference, and
    // pointers to its entries, stay good for the callers; being const, it reads the same for all
    // of them.
    return voci;
}

// The exceptions to finding a parent by identity. A look-up by code accepts a row deleted and made
// again under the same code, which is wrong for a client or a mandate the user was looking at, but
// right in the cases given here: the code itself is what the user chose, as with an intervention
// of the catalogue, or no row was ever shown to him, as with a mandate only typed. A look-up whose
// screen begins to read the parent's row loses that reason, and its entry with it.
const std::vector<GenitorePerCodice> &GenitoriPerCodice()
{
    // An entry is the source file, the name of the look-up and the reason a code is enough. The
    // name tells apart look-ups of one file: ScritturaMovimento.cpp has one for the movement's
    // product and one for a typed mandate, each with its own reason. For example, a movement whose
    // product was deleted and made again under its code still goes through, because the row it
    // hangs on is the mandate; a mandate the screen did read is not covered by the second entry
    // and is found by its identity, as the file's entries in ScrittureTabelle() say.
    static const std::vector<GenitorePerCodice> voci = {
        {"src/agenda/engine/ListaAzioni.cpp", "ListaInterventiCatalogo",
         "The interventions are catalogue codes: a catalogue row deleted and made again under one is the "
         "same intervention to the user."},
        {"src/agenda/engine/ArchivioAppuntamenti.cpp", "AppuntamentoIntervento",
         "The intervention is a catalogue code: a catalogue row deleted and made again under it is the same "
         "intervention to the user."},
        {"src/movements/engine/ScritturaMovimento.cpp", "MovimentoProdotto",
         "The product only names the mandate written with it; the movement hangs on the mandate."},
        {"src/movements/engine/ScritturaMovimento.cpp", "MovimentoMandatoDigitato",
         "A mandate typed on the screen and never read from the book (neither into the boxes nor by the "
         "look-up of its holders): there is no row the user saw."},
        {"src/reports/engine/TipiElenco.cpp", "TipoElencoCategoria",
         "A category is no parent the guard watches: the list type names it by code."},
        {"src/mandates/engine/ModuloMandato.cpp", "MandatoProdotto",
         "The product typed in the mandate's box, found as the save writes it."},
    };
    // Built once and shared like the list above: a caller that wants to sort or filter it has to
    // work on a copy.
    return voci;
}

} // namespace nivaro
