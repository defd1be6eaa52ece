// Every box where a client's code is typed takes a code as long as the others do: a seven-digit
// code typed in any of them is that code.
#include "app/TuttiGliSchermi.h"
#include "data/DataBase.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/CaselleCliente.h"
#include "ui/RegistroSchermi.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

// Shared setup for the table-driven test below; a fatal failure in SetUp, such as the database not
// opening, keeps the test body from running.
class CaselleCodiceClienteTest : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        preparaSchermi();
        QDir().mkpath(gPathWorkOper);
        gParametri = ParametriPredefiniti();
        // Lives only until SetUp returns, so the test makes its own for each screen.
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
    }
};

TEST_F(CaselleCodiceClienteTest, OgniCasellaPrendeIlCodiceIntero)
{
    // One row per box, not per screen: GesMand1 has three, for Txt2, Txt26 and Txt28.
    const struct {
        Schermo schermo;
        const char *casella;
    } casi[] = {
        {Schermo::SitCliente, "Txt1"},  {Schermo::SitAnnua, "Txt1"},  {Schermo::SitCliSt, "Txt1"},
        {Schermo::Pensioni, "Txt1"},    {Schermo::CkPersCl, "Txt1"},  {Schermo::PersPort, "Txt1"},
        {Schermo::PersCliente, "Txt1"}, {Schermo::GesMand, "Txt2"},   {Schermo::GesMand1, "Txt2"},
        {Schermo::GesMand1, "Txt26"},   {Schermo::GesMand1, "Txt28"}, {Schermo::AggCoint, "Txt1"},
        {Schermo::AggCoint, "Txt3"},    {Schermo::CopiaMan, "Txt1"},  {Schermo::CopiaMan, "Txt6"},
        {Schermo::CopiaMov, "Txt1"},    {Schermo::CopiaMov, "Txt9"},
    };
    const QString codice = QStringLiteral("1234567");
    // Ties the literal to the constant: if the code's length changes, the test stops here until
    // the sample does too.
    ASSERT_EQ(codice.size(), kCifreCodiceCliente);
    for (const auto &c : casi) {
        const QString nome = NomeSchermo(c.schermo) + QLatin1Char('.') + QLatin1String(c.casella);
        SCOPED_TRACE(nome.toStdString());
        // Declared before the screen, so it is destroyed after it and still stands while the
        // screen is torn down.
        testsupport::ScriptedDialogs nessunBox;
        std::unique_ptr<Schermata> s(Schermi().crea(c.schermo));
        ASSERT_TRUE(s);
        const QList<QLineEdit *> trovate = s->findChildren<QLineEdit *>(QLatin1String(c.casella));
        // A misspelt name gives 0 and a repeated one 2 or more; either ends the whole test,
        // leaving later rows untried.
        ASSERT_EQ(trovate.size(), 1);
        QLineEdit *box = trovate.front();
        EXPECT_GE(box->maxLength(), kCifreCodiceCliente);
        box->clear();
        // Real key events pass through the box's length limit and key handling: one limited to six
        // would keep "123456".
        QTest::keyClicks(box, codice);
        EXPECT_EQ(box->text(), codice);
    }
}

} // namespace
