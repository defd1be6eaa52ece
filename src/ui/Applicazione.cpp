#include "ui/Applicazione.h"

#include "common/Impostazioni.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/DatiDigitati.h"
#include "ui/Schermata.h"
#include "ui/TastiAccesso.h"

#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <exception>
#include <memory>
#include <optional>

namespace nivaro
{

namespace
{

// A style icon read the first time it is drawn or measured. Reading one makes Qt load every image
// format plugin to recognise the file: the menu bar asks for its overflow button's icon as it is
// made, at every start, and almost never shows that button.
class IconaDifferita : public QIconEngine
{
  public:
    IconaDifferita(const QStyle *stile, QStyle::StandardPixmap quale)
        : m_icona(std::make_shared<Differita>(Differita{stile, quale, std::nullopt}))
    {
    }
    void paint(QPainter *pittore, const QRect &rettangolo, QIcon::Mode modo, QIcon::State stato) override
    {
        icona().paint(pittore, rettangolo, Qt::AlignCenter, modo, stato);
    }
    QPixmap pixmap(const QSize &misura, QIcon::Mode modo, QIcon::State stato) override
    {
        return icona().pixmap(misura, modo, stato);
    }
    QPixmap scaledPixmap(const QSize &misura, QIcon::Mode modo, QIcon::State stato, qreal scala) override
    {
        return icona().pixmap(misura, scala, modo, stato);
    }
    QSize actualSize(const QSize &misura, QIcon::Mode modo, QIcon::State stato) override
    {
        return icona().actualSize(misura, modo, stato);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State stato) override
    {
        return icona().availableSizes(modo, stato);
    }
    // The style's own overflow icons are pictures it carries: never empty.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("IconaDifferita"); }
    QIconEngine *clone() const override { return new IconaDifferita(*this); }

  private:
    struct Differita {
        const QStyle *stile;
        QStyle::StandardPixmap quale;
        std::optional<QIcon> icona;
    };
    QIcon &icona()
    {
        Differita &d = *m_icona;
        if (!d.icona) d.icona = d.stile->standardIcon(d.quale);
        return *d.icona;
    }
    std::shared_ptr<Differita> m_icona;
};

// The platform's own style, with the overflow buttons' icons read when first needed.
class StileProgramma : public QProxyStyle
{
  public:
    explicit StileProgramma(const QString &base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap quale, const QStyleOption *opzione,
                       const QWidget *widget) const override
    {
        if (quale == SP_ToolBarHorizontalExtensionButton || quale == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconaDifferita(baseStyle(), quale));
        return QProxyStyle::standardIcon(quale, opzione, widget);
    }
    // The menu bar's item that a shared letter selected is drawn as the selected item of an open
    // bar, so that the user sees which one Enter will run.
    void drawControl(ControlElement elemento, const QStyleOption *opzione, QPainter *pittore,
                     const QWidget *widget) const override
    {
        const auto *voce = qstyleoption_cast<const QStyleOptionMenuItem *>(opzione);
        if (elemento == CE_MenuBarItem && voce && (voce->state & State_Selected) && widget &&
            widget->property(kVoceSceltaDaLettera).toBool()) {
            QStyleOptionMenuItem scelta(*voce);
            scelta.state |= State_Sunken;
            QProxyStyle::drawControl(elemento, &scelta, pittore, widget);
            return;
        }
        QProxyStyle::drawControl(elemento, opzione, pittore, widget);
    }
};

} // namespace

Applicazione::Applicazione(int &argc, char **argv) : QApplication(argc, argv)
{
    // The menus stay in the program's window, where its screens hide and show them; a desktop's
    // shared menu bar would also be asked for over D-Bus at every start.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    setStyle(new StileProgramma(style()->name()));
    // Without the translations installed, the message boxes still name their own buttons.
    if (m_testiQt.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_testiQt);
    // The shared openers ask Retry or Cancel through the program's boxes.
    gChiediApertura = MostraAvviso;
    gChiediScrittura = MostraAvviso;
    FiltraIncollaggi();
    // The screens' application filters, in this order: each one installed later sees an event
    // first, so the typed-work watch takes a record's values before the client gate or the key
    // preview acts on the event.
    InstallaAnteprimaTasti();
    InstallaCancelloCliente();
    InstallaDigitato();
}

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    try {
        if (PressioneTrattenuta(destinatario, evento)) return true;
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &e) {
        forms::hourglassOff();
        forms::MsgBox(QStringLiteral("ERRORE IMPREVISTO:\n") + QString::fromUtf8(e.what()),
                      forms::vbCritical + forms::vbOKOnly, TitoloErrore());
    }
    return false;
}

} // namespace nivaro
