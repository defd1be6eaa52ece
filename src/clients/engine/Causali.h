#pragma once
// The movement causals (TabCausali): the checks of the sign and liquidation boxes, the action a
// stored causal shows, the two causal-code lists of the shared settings ("Causali0" for the total
// liquidations, "Causali1" for the periodic withdrawals), the list's query and buttons, and the
// save and delete, each in one transaction.
#include "clients/engine/RicercaTabella.h"
#include "platform/dao/Database.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <optional>

namespace nivaro::clienti
{

// The check of an edit box: 2 when the sign (box 2) is not "+", "-" or "N", 3 when the
// liquidation flag (box 3) is not "S" or "N"; 0 otherwise (box 1 has no check).
int ControllaCampoCausale(int casella, const QString &testo);
// The message of a check's error number.
QString MessaggioCampoCausale(int numero);

// The lists hold "code|" entries in the order they were added; a code is in a list when the list
// holds the entry of exactly that code.
bool InListaCausali(const QString &lista, const QString &codice);
// The entry appended, when not there yet.
QString ConCausale(const QString &lista, const QString &codice);
// The entry removed; the others keep their order.
QString SenzaCausale(const QString &lista, const QString &codice);

// The action list's position for a stored causal: its Azione's last digit minus 1 (-1 for none);
// for a withdrawal (type "P") 1 when its code is in "Causali0", 2 when in "Causali1" (the latter
// winning).
int PosizioneAzione(const vb::Variant &azione, const QString &tipo, const QString &codice,
                    const QString &causali0, const QString &causali1);

// After a causal was saved with an action: "Causali0" (the copy the screen holds, written back
// when it changes) keeps the code exactly when the action is 12, "Causali1" (read again from the
// file) exactly when it is 13. False when a write failed.
bool AggiornaListeCausali(const QString &fileIni, const QString &codice, int azione, QString &causali0);

struct Causale {
    QString codice; // trimmed
    QString descrizione;
    QString segno;
    QString liquidazione;
    QString tipo; // the type's letter
    int azione = 0;
};
// Adds or changes the causal in one transaction; a refused write leaves the table as it was and
// raises the dao::Error.
void SalvaCausale(const dao::Database &db, const Causale &causale);
// Deletes the causal in one transaction; false when there is no such causal.
bool EliminaCausale(const dao::Database &db, const QString &codice);

// The causals whose code begins with the text (wildcards typed are plain characters), or whose
// description lies between the text and the text followed by "zzz", sorted by the column's field.
inline constexpr int kColonneCausali = 6;
QString CampoColonnaCausali(int colonna);
Istruzione ComponiElencoCausali(const QString &testo, ModoRicerca modo, int colonna, bool crescente);

// The top buttons after a search: the picker's, with "&GESTISCI" where it shows "&X SELEZIONA".
PulsantiRicerca AggiornaPulsantiCausali(int righe, ModoRicerca modo, const QString &testo);

} // namespace nivaro::clienti
