#pragma once
// How a message about a row changed or gone since it was read says who did it. Another operator's
// change is named as his; the user's own, made through another screen of this program (the data
// layer knows which rows this process wrote: RecordLetto::Controllo::proprio, dao::rigaPropria), is
// told as a plain fact: the save still stops or asks, but nobody else is blamed for it.
#include <QString>
#include <QStringList>

namespace nivaro
{

// " DA UN ALTRO UTENTE", to follow the verb ("E' STATO CANCELLATO", "SONO STATI MODIFICATI",
// "E' STATO INSERITO NEL FRATTEMPO"); blank when the change is this process's own.
QString DaUnAltroUtente(bool proprio);

// A save that met rows of a sheet whose thing is gone since the sheet listed it (deleted, perhaps
// made again under its code), wrote nothing and takes those rows off the sheet: "IL PRODOTTO ABC
// E' STATO CANCELLATO", a line feed, "MODIFICHE NON SALVATE: LA SUA RIGA E' TOLTA DALL'ELENCO", in
// the plural for more codes; `nome` and `nomi` the thing's noun with its article ("IL PRODOTTO",
// "I PRODOTTI"), `femminile` for a feminine noun ("E' STATA CANCELLATA").
QString RigheCancellateTolte(const QString &nome, const QString &nomi, bool femminile,
                             const QStringList &codici, bool proprio);

} // namespace nivaro
