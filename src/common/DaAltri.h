#pragma once
// How a message about a row changed or gone since it was read says who did it. Another operator's
// change is named as his; the user's own, made through another screen of this program (the data
// layer knows which rows this process wrote: RecordLetto::Controllo::proprio, dao::rigaPropria), is
// told as a plain fact: the save still stops or asks, but nobody else is blamed for it.
#include <QString>

namespace nivaro
{

// " DA UN ALTRO UTENTE", to follow the verb ("E' STATO CANCELLATO", "SONO STATI MODIFICATI",
// "E' STATO INSERITO NEL FRATTEMPO"); blank when the change is this process's own.
QString DaUnAltroUtente(bool proprio);

} // namespace nivaro
