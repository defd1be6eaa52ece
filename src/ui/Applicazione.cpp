#include "ui/Applicazione.h"

#include "common/Impostazioni.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"

#include <QLibraryInfo>
#include <QLocale>

#include <exception>

namespace nivaro
{

Applicazione::Applicazione(int &argc, char **argv) : QApplication(argc, argv)
{
    // Without the translations installed, the message boxes still name their own buttons.
    if (m_testiQt.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_testiQt);
    // The shared openers ask Retry or Cancel through the program's boxes.
    gChiediApertura = MostraAvviso;
    gChiediScrittura = MostraAvviso;
    FiltraIncollaggi();
}

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &e) {
        forms::hourglassOff();
        forms::MsgBox(QStringLiteral("ERRORE IMPREVISTO:\n") + QString::fromUtf8(e.what()),
                      forms::vbCritical + forms::vbOKOnly, TitoloErrore());
    }
    return false;
}

} // namespace nivaro
