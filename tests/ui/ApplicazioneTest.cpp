#include "ui/Applicazione.h"
#include "platform/dao/Error.h"
#include "support/ScriptedDialogs.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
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
