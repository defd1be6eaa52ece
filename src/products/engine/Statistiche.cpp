/*
 * Launches the external statistics program for one product and reports one of three outcomes,
 * checking the product code before it looks at the disk.
 */
#include "products/engine/Statistiche.h"

#include "platform/shell/Launcher.h"

#include <QDir>
#include <QFileInfo>

namespace nivaro
{

EsitoStatistiche AvviaStatistiche(const QString &cartellaProgramma, const QString &operatore, long sinistra,
                                  long alto, const QString &codice)
{
    const QString prodotto = codice.trimmed();
    if (prodotto.isEmpty()) return EsitoStatistiche::NessunProdotto;
    const QFileInfo programma(QDir(cartellaProgramma).filePath(kProgrammaStatistiche));
    // QDir takes an empty path as the current directory, so an empty folder is refused even if the
    // program happens to be there.
    if (cartellaProgramma.isEmpty() || !programma.isFile() || !programma.isExecutable())
        return EsitoStatistiche::Assente;
    // Operator "OP1" at 300, 450 with code " A1 " gives "OP1|0|300|450|A1|".
    const QString argomento = operatore + QStringLiteral("|0|") + QString::number(sinistra) +
                              QLatin1Char('|') + QString::number(alto) + QLatin1Char('|') + prodotto +
                              QLatin1Char('|');
    return shell::launcher().start(programma.absoluteFilePath(), {argomento}) > 0 ? EsitoStatistiche::Avviato
                                                                                  : EsitoStatistiche::Assente;
}

} // namespace nivaro
