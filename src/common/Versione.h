#pragma once
#include <QString>

namespace nivaro
{

// The program's version and the moment it was built.
inline constexpr int kVersioneMaggiore = NIVARO_VERSIONE_MAGGIORE;
inline constexpr int kVersioneMinore = NIVARO_VERSIONE_MINORE;
inline constexpr int kVersioneRevisione = NIVARO_VERSIONE_REVISIONE;

// Build date "dd/mm/yyyy" and time "hh.mm.ss".
QString DataCompilazione();
QString OraCompilazione();

} // namespace nivaro
