#pragma once
// The statistics program of the price screens, started for one product.
#include <QString>

namespace nivaro
{

inline const QString kProgrammaStatistiche = QStringLiteral("ZENTIVO.exe");
inline const QString kStatisticheAssenti = QStringLiteral("Il programma delle STATISTICHE non esiste");

enum class EsitoStatistiche { NessunProdotto, Avviato, Assente };

// Starts the program named kProgrammaStatistiche in the program's folder (never one found on the
// search path or in the current folder) with the one argument "operator|0|left|top|code|", the
// screen's position in twips, and does not wait for it. Nothing without a product code.
EsitoStatistiche AvviaStatistiche(const QString &cartellaProgramma, const QString &operatore, long sinistra,
                                  long alto, const QString &codice);

} // namespace nivaro
