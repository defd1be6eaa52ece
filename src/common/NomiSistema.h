#pragma once
// The system's folder and user name, and two text helpers for system answers.
#include <QString>

namespace nivaro
{

// The user's configuration folder (in place of the Windows folder), ending with "/"; "" when
// it cannot be found.
QString CartellaWindows();
// The login name; "" when it cannot be found.
QString NomeUtenteWindows();
// The text up to its first NUL character.
QString TagliaAlNul(const QString &testo);
// The text before the last folder separator ("/" or "\"); "" when there is none.
QString CartellaSuperiore(const QString &percorso);

} // namespace nivaro
