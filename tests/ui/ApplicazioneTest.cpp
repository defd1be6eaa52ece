#include "ui/Applicazione.h"
#include "platform/dao/Error.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// A handler that fails past its own catch must not end the program: the user sees the error.
TEST(Applicazione, UnErroreSfuggitoDiventaUnMessaggio)
{
    auto *app = static_cast<nivaro::Applicazione *>(QCoreApplication::instance());
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    QPushButton bottone;
    QObject::connect(&bottone, &QPushButton::clicked,
                     [] { throw dao::Error(3078, QStringLiteral("Tabella 'Prova' inesistente")); });
    QMouseEvent premuto(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent rilasciato(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
    bottone.resize(20, 20);
    app->notify(&bottone, &premuto);
    EXPECT_FALSE(app->notify(&bottone, &rilasciato));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("Tabella 'Prova' inesistente")));
    EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
}

} // namespace

// Qt's own dialogs (colours, files, printing) use its standard buttons: they speak Italian too.
TEST(Applicazione, PulsantiStandardDiQtInItaliano)
{
    QDialogButtonBox pulsanti(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QStringList testi;
    for (QAbstractButton *b : pulsanti.buttons())
        testi << b->text().remove(QLatin1Char('&'));
    testi.sort();
    EXPECT_EQ(testi, QStringList({"Annulla", "OK", "Salva"}));
}

// The menus stay in the main window, whatever shared menu bar the desktop offers, and the menu
// bar's overflow button shows the style's own picture: read when drawn, not when the bar is made.
TEST(Applicazione, MenuNellaFinestraConLaFrecciaDelloStile)
{
    QMainWindow finestra;
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
    QMenuBar *barra = finestra.menuBar();
    EXPECT_FALSE(barra->isNativeMenuBar());
    auto *oltre = barra->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(oltre, nullptr);
    ASSERT_FALSE(oltre->icon().isNull());

    const QStyle *stile = QApplication::style();
    auto *proxy = qobject_cast<const QProxyStyle *>(stile);
    ASSERT_NE(proxy, nullptr);
    for (const QStyle::StandardPixmap quale :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icona = stile->standardIcon(quale);
        const QIcon propria = proxy->baseStyle()->standardIcon(quale);
        ASSERT_FALSE(propria.isNull());
        EXPECT_EQ(icona.availableSizes(), propria.availableSizes()) << quale;
        for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled}) {
            EXPECT_EQ(icona.actualSize(QSize(16, 16), modo), propria.actualSize(QSize(16, 16), modo))
                << quale;
            EXPECT_EQ(icona.pixmap(16, modo).toImage(), propria.pixmap(16, modo).toImage()) << quale;
        }
    }
    EXPECT_EQ(
        oltre->icon().pixmap(16).toImage(),
        proxy->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage());
    // Every other icon is the style's own, unchanged.
    EXPECT_EQ(stile->standardIcon(QStyle::SP_ArrowLeft).pixmap(16).toImage(),
              proxy->baseStyle()->standardIcon(QStyle::SP_ArrowLeft).pixmap(16).toImage());
}
