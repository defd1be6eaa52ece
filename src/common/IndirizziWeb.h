#pragma once
// Web addresses the program opens when the settings give none.
#include <QString>

namespace nivaro
{

// The product's web sheet: the ISIN code and ".html" follow.
inline const QString kSchedaProdottoPredefinita = QStringLiteral("https://www.schedefondi.example/isin/");

} // namespace nivaro
