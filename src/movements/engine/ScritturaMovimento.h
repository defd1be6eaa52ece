#pragma once
// Saving and deleting the movement of a movement form, for the entry screen (AggMovCl: real and
// simulated movements, the archive being the work table of the screen that opened it) and for the
// maintenance screen (GesMovim: real movements, the mandate row and its coupons). One writer, two
// policies, chosen by the form's variant:
//
//   entry        ConfermaReali   confirmation, then in one transaction the movement (the second-
//                                movement and Extra questions asked inside it), the client reopened
//                                and the archive copy
//                ConfermaSimulati the movement into the archive only
//                EliminaReali    the movement, the mandate left without movements (when the user
//                                agrees) and the archive row, in one transaction
//                EliminaSimulati the archive row only
//   maintenance  Conferma        questions first, then in one transaction the movement, the mandate
//                                row with its coupon rebuild and the client reopened
//                Elimina         the movement and the mandate left without movements
//
// Both real deletions compare the movement with the row the screen read, in their transaction.
//
// Questions go through `chiedi` (Yes/No, Yes the default). Whatever fails inside a transaction rolls
// all of it back; the action then returns the error's text to show and the screen stays open with
// what was typed. The form gets the code written (Txt(1), and the row mode in maintenance) only after
// a commit.
#include "common/Avviso.h"
#include "data/CodiciDigitati.h"
#include "movements/engine/ModuloMovimento.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro::movimenti
{

// The tables a writer works on. Their names are checked against the program's lists.
struct ArchiviMovimenti {
    dao::Database dati; // the operational database (the workspace every file shares)
    dao::Database work; // the work database
    QString movimenti;  // the active movements table (gTabMovimenti)
    QString archivio;   // entry: the opening screen's work table (gTabMovTemp); maintenance: empty
};

// What the opening screen handed over.
struct ContestoScrittura {
    std::int32_t codCliente = 0;        // gCodCliente: reopened by a real save
    std::int32_t dataAl = 0;            // gDataAl: a real save dated later is not copied into the archive
    QString codProdotto{};              // gCodProdotto
    bool apertoSuMovimento = false;     // maintenance: opened on a movement, closed after a save
    std::optional<LimitiData> limiti{}; // when given, a save checks the date window and currency again
};

enum class Passo {
    Chiudi, // the screen closes
    Resta,  // the screen stays, focus on `fuoco` when that box is enabled
    Pulisci // maintenance: the screen is cleared, focus on box 1
};

struct EsitoScrittura {
    Passo passo = Passo::Resta;
    int fuoco = 0;
    std::int32_t codice = 0;      // gNumMovimento afterwards
    bool modificato = false;      // gDatiModificati
    std::optional<Avviso> avviso; // a message to show before the step
};

// The presence checks of a confirmation: the first missing value's message (" -DATI ASSENTI" or
// " -DATI ERRATI") and the box it names; nothing when everything is there.
struct Mancanza {
    Avviso avviso;
    int fuoco = 0;
};
std::optional<Mancanza> ControllaPresenza(const ModuloMovimento &modulo);

// The movement record a confirmation writes from the form (MovMandato to MovPerc2; the code, the
// type and MovDataBc are not set).
Movimento MovimentoDaModulo(const ModuloMovimento &modulo);

// The MovTipo letters a save writes.
// Entry, movements table: Extra ticked gives "I" for a new row (or one loaded as "I"), "M" otherwise.
QString TipoRealeInserimento(bool extra, bool nuovaRiga);
// Entry, archive: a real save's copy as above; a simulated save "X" for a new or "X" row, "S" kept,
// "V" for any other.
QString TipoArchivio(bool copiaReale, bool extra, bool nuovaRiga, const QString &tipoPrecedente);
// Maintenance: "I" for a new row with Extra, "I" and "Y" kept as the table says, else "M" or " ".
QString TipoRealeManutenzione(bool extra, bool nuovo, const QString &tipoCaricato);

// The next coupon or instalment date: `periodo` days (1), months (2) or years (3) after `data`, a
// month end clamped; nothing for a period not above 0 or another type.
std::optional<vb::Date> PassoPeriodo(vb::Date data, long periodo, int tipoPeriodo);

// The mandate fields the coupon rebuild reads and writes.
struct CedoleMandato {
    double acquistoDat = 0; // ManAcquistoDat
    // ManAcquistoImp; nothing while the mandate has none (Null), apart from a purchase of 0.
    std::optional<double> acquistoImp;
    double rata = 0;     // ManRata
    long periodo = 0;    // ManPeriodo
    int tipoPeriodo = 0; // ManTipoPeriodo
    double cedola = 0;   // ManCedola, per cent
    double scadenza = 0; // ManScadenza
};
// RicostruisciCedole: for a mandate with a period and no purchase date yet, the next instalment, the
// purchase date (its first movement) and amount, and the coupon rows up to the expiry date. True when
// it changed the fields.
bool RicostruisciCedole(const dao::Database &dati, const QString &tabellaMovimenti, const QString &mandato,
                        CedoleMandato &campi, double importo, long data);

class ScritturaMovimento
{
  public:
    ScritturaMovimento(ModuloMovimento &modulo, ArchiviMovimenti archivi, ContestoScrittura contesto,
                       Chiedi chiedi);

    // Entry screen. Uscita writes nothing and hands back the code in box 1 (0 when it is no number).
    EsitoScrittura Uscita() const;
    EsitoScrittura ConfermaReali();
    EsitoScrittura ConfermaSimulati();
    EsitoScrittura EliminaReali();
    EsitoScrittura EliminaSimulati();
    // Maintenance screen.
    EsitoScrittura Conferma();
    EsitoScrittura Elimina();

  private:
    bool chiedi(const QString &testo, const QString &suffisso) const;
    std::int32_t codiceDaModulo() const;
    bool secondoMovimento(std::int32_t escluso) const;
    // A movement that takes its mandate's units below zero is stored only when the user agrees,
    // told the units the mandate holds without it.
    bool quoteSufficienti(std::int32_t escluso) const;
    bool chiediExtra();
    void riapriCliente() const;
    std::int32_t scriviArchivio(bool copiaReale, std::int32_t codice);
    bool esisteReale(std::int32_t codice) const;
    // The code of box 1 is that of a row of `tabella` the screen did not load (typed on a new
    // movement): the message that refuses the save.
    std::optional<EsitoScrittura> codiceEstraneo(std::int32_t codice, const dao::Database &db,
                                                 const QString &tabella) const;
    // The movement's mandate when the movement is its last and the user agrees to delete it too.
    std::optional<QString> mandatoDaCancellare(std::int32_t codice) const;
    // Whether the mandate has a movement in any company's table, the active table's `codice` left out.
    bool altriMovimenti(const QString &mandato, std::int32_t codice) const;
    void eliminaReale(std::int32_t codice, const std::optional<QString> &mandato) const;
    // The deletion of the real movement (with the archive row when `conArchivio`), in one
    // transaction that compares the movement with the row the screen read: a change another
    // operator made meanwhile is deleted only when the user says so (Cambiato when he does not),
    // one he deleted leaves the book as it is (Cancellato). The check as met: with `proprio`, the
    // change was the user's own, through another screen.
    RecordLetto::Controllo eliminaComeLetto(std::int32_t codice, const std::optional<QString> &mandato,
                                            bool conArchivio);
    static std::optional<Avviso> giaCancellato(std::int32_t codice, bool proprio);
    void cancellaMandato(const QString &mandato) const;
    void scriviMandato(double importo, long data) const;
    std::optional<EsitoScrittura> esitoMancanza() const;
    EsitoScrittura eliminaInserimento(bool reale);
    std::int32_t aggiungiReale(dao::Recordset &rs) const;
    void cancellaArchivio(std::int32_t codice) const;
    EsitoScrittura chiudi(EsitoScrittura esito, std::int32_t codice) const;
    EsitoScrittura dopoManutenzione(EsitoScrittura esito) const;
    EsitoScrittura errore(const vb::Error &e, EsitoScrittura esito) const;
    // The writes of the two confirmations, inside their transaction. The entry's takes the new
    // code into `codice`; the maintenance's into `scritto`, and tells whether the row is new.
    void scriviReale(std::int32_t &codice, bool copiaReale);
    bool scriviManutenzione(std::int32_t codice, std::int32_t &scritto, double importo, long data);
    // What the save's transaction met of the rows the screen read: the loaded movement's check and,
    // in maintenance, that of the mandate row whose product and payment mode it writes back.
    struct Verifica {
        QString messaggio;          // a code typed and not there: its box's message, nothing is written
        int casella = 0;            // ... and its box
        QString cancellato;         // "IL MANDATO x", "IL MOVIMENTO n": gone, nothing is written
        bool cancellatoQui = false; // ... by the user himself, through another screen
        bool inesistente = false;   // ... never there: a code typed and never found
        RecordLetto::Controllo movimento, mandato;
        // The mandate typed names another product than the one shown, and no other operator
        // changed it since it was typed: the user is told so, not that someone else changed it.
        bool altroProdotto = false;
        bool invariato() const;
    };
    // The first of the codes typed or changed (mandate, product, causal, modality, currency) that its
    // table does not hold, with the box it was typed in.
    std::optional<CodiceAssente> codiceAssente(int *casella) const;
    // A code its box refuses, before anything is asked: the save ends there, with the box's message.
    std::optional<EsitoScrittura> codiceRifiutato() const;
    // Under the save's write lock.
    Verifica cancellatoDaAltri(bool inserimento) const;
    // After the transaction: says what another operator did. True when the user has the movement
    // written over a changed row (taken as the one read); the refusal otherwise goes in `esito`.
    bool sovrascrivi(const Verifica &verifica, EsitoScrittura &esito);

    ModuloMovimento &m_modulo;
    ArchiviMovimenti m_archivi;
    ContestoScrittura m_contesto;
    Chiedi m_chiedi;
};

} // namespace nivaro::movimenti
