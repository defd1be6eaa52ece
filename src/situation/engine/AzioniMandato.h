#pragma once
// One mandate of the situation grid: its state and marks, the details box and pop-up it offers,
// its next coupon, and the changes the pop-up makes (notes, DAS, closing, current-account number).
// Every write names the mandate by its key; nothing here relies on a recordset's current row.
#include "common/Avviso.h"
#include "data/CodiceComeLetto.h"
#include "platform/dao/Database.h"
#include "situation/engine/GrigliaSituazione.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// The type mark as the state reading sets it: the current-account number of the mandate types 1
// and 4 takes precedence over DAS and periodic payments.
QString SegnoTipoMandato(bool pac, bool das, int tipo, const QString &contraente);
// The mandate cell of a grid row: the trimmed code followed by the three marks.
QString CellaMandato(const QString &mandato, const SegniMandato &segni);

struct StatoMandato {
    bool trovato = false;
    QString note = QStringLiteral(" "); // as stored, a single blank when there are none
    bool das = false;
    bool pac = false;
    int tipo = 0;
    QString contraente;      // trimmed
    bool chiuso = true;      // a mandate that is not found reads as closed
    SegniMandato segni;      // das and pac as read
    bool dasVisibile = true; // the pop-up offers "&DAS"
    // Set when the mandate could not be read after the retries: the message to show.
    QString errore;
};

// Reads the mandate's state and marks. A failing read is tried again up to `tentativi` times in
// all; a field missing from the table ends the reading at once with "&DAS" hidden.
StatoMandato LeggiStatoMandato(const dao::Database &dati, const QString &mandato, int tentativi = 3);

// What a change to the mandate came to.
struct EsitoMandato {
    bool riuscito = false;
    QString errore;      // the message to show when it did not succeed
    bool chiuso = false; // the closed flag the row holds after the change
    // A write checked against the field as read: NonScritto after No to writing over another
    // operator's change, Cancellato when he deleted the mandate (the box was shown).
    EsitoComeLetto comeLetto = EsitoComeLetto::Scritto;
};

// One field of the mandate as a panel read it, for its save to compare.
RecordLetto LeggiCampoMandato(const dao::Database &dati, const QString &mandato, const QString &campo);

// The panels' saves of the notes (ManNote := the text, untrimmed; an empty text stores a single
// blank, the notes were deleted) and of the current-account number (ManContraente := the trimmed
// number): written only while the field is as `letto` holds it (LeggiCampoMandato), in one
// transaction with that check. Another operator's change is written over only when `chiedi`
// answers Yes (asked with nothing held, No the default; `letto` then becomes the field as met); a
// mandate he deleted gets nothing and is told of. `domanda` is the question after a change.
EsitoMandato SalvaNoteMandato(const dao::Database &dati, const QString &mandato, const QString &note,
                              RecordLetto &letto, const QString &domanda, const Chiedi &chiedi);
EsitoMandato SalvaNumeroCC(const dao::Database &dati, const QString &mandato, const QString &numero,
                           RecordLetto &letto, const Chiedi &chiedi);
// The width of the stored current-account number (ManContraente); 0 when it cannot be read.
int LarghezzaNumeroCC(const dao::Database &dati);
// The pop-up's DAS and closing (ManDAS, ManChiuso := "S" or " "), checked the same way against the
// field as the pop-up read it.
EsitoMandato ImpostaDasMandato(const dao::Database &dati, const QString &mandato, bool das,
                               RecordLetto &letto, const Chiedi &chiedi);
EsitoMandato ImpostaChiusoMandato(const dao::Database &dati, const QString &mandato, bool chiuso,
                                  RecordLetto &letto, const Chiedi &chiedi);

// The mandate's identifier (" " when blank) and DAS flag for the client statement.
struct IdMandato {
    std::uint8_t das = 0;
    QString identificativo = QStringLiteral(" ");
    QString errore;
};
IdMandato LeggiUIdMandato(const dao::Database &dati, const QString &mandato, int tentativi = 3);

// ---- Details box and pop-up of a pressed row ----

// What the pop-up offers for a mandate, and the captions of the details box.
struct VociPopup {
    bool das = true;
    bool numeroCC = false;
    bool liquidazione = false;
    QString chiudi;                   // "&Chiudi il mandato" or "&Apri il mandato"
    QString didascalia0, didascalia1; // the captions of the two value labels
};
VociPopup PreparaPopup(int tipo, bool chiuso, const QString &prodotto, const QString &vitaRiv,
                       const QString &rasBank);

// The details box of a row while the left button is held (heights in twips).
struct DettagliMandato {
    QString contraente, assicurato; // a single blank when blank
    QString extra;                  // "DAS ", "PAC", both or blank
    QString note;
    QString cedola;
    int altezza = 520;
    bool cedolaSulleNote = false; // the coupon line takes the place of the notes line
};
DettagliMandato PreparaDettagli(const QString &contraente, const QString &assicurato, bool das, bool pac,
                                const QString &note, const QString &cedola);

// ---- Coupons ----

struct Cedola {
    std::int32_t data = 0;
    double importo = 0;
};
// The first coupon still to be paid (state 1) on or after the end date.
Cedola ProssimaCedola(const dao::Database &dati, const QString &mandato, std::int32_t dataFine);
// The coupon line of the details box: the accrual of the period and the next coupon; "" for a
// blank product or when there is no next coupon with an amount.
QString TestoCedola(const dao::Database &dati, const QString &prodotto, const QString &mandato,
                    std::int32_t dataInizio, std::int32_t dataFine);

// ---- Total liquidation ----

// The causal before the first "|" of the setting Causali0; "004" when that is blank.
QString CausaleLiquidazione(const QString &causali0);
// The summary shown on confirmation.
QString ConfermaLiquidazione(const QString &mandato, const QString &data, const QString &causale,
                             const QString &saldo);

} // namespace nivaro
