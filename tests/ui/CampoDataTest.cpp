/*
 * Drives the date field and its calendar button with the picker answered by script. The answer
 * must be registered before the click or the call to ScegliPeriodo, because the dialog is run
 * inside it. A plain field opens the picker itself and writes the date back to its three boxes,
 * while a field set for periods only emits a signal and leaves the choice to ScegliPeriodo, which
 * fills two fields at once. The period preset lives in globals that the fixture does not reset, so
 * each test sets the ones it relies on.
 */
#include "ui/CampoData.h"
#include "common/Globali.h"
#include "ui/Datario.h"

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

vb::Date D(int d, int m, int y)
{
    return vb::DateSerial(y, m, d);
}

class CampoDataTest : public ::testing::Test
{
  protected:
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;

    // Datario is a single shared instance, so its mode is put back to 0 before each test. The
    // fixed clock makes "today" 12/12/2026.
    void SetUp() override
    {
        gPathIni = dir.file(QStringLiteral("Nivaro.ini"));
        ImpostaOrologio([] { return D(12, 12, 2026); });
        Datario::istanza().setModo(0);
    }
    void TearDown() override { ImpostaOrologio({}); }

    // The user picks the date in the picker; nullopt presses F2.
    void pickerAnswers(std::optional<QDate> date, std::optional<vb::Date> *shownWith = nullptr)
    {
        // The handler runs later, when the dialog opens, so it copies the date and the pointer;
        // the variable behind shownWith must still exist then. The selected date is read before
        // the pick changes it.
        dialogs.onModal(QStringLiteral("Datario"), [=](QDialog &d) {
            auto *cal = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
            if (shownWith) *shownWith = vb::Date::fromQDate(cal->selectedDate());
            if (!date) {
                QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                QApplication::sendEvent(cal, &f2);
                return d.result();
            }
            cal->setSelectedDate(*date);
            d.findChild<QPushButton *>(QStringLiteral("Cmd_esci"))->click();
            return d.result();
        });
    }
};

TEST_F(CampoDataTest, DateButtonWritesThePickedDate)
{
    CampoData field;
    EXPECT_EQ(field.data(), 0);
    std::optional<vb::Date> shown;
    gTipoPeriodo = kUltimi12Mesi;
    pickerAnswers(QDate(2024, 4, 2), &shown);
    field.cmdData()->click();
    EXPECT_EQ(shown, D(12, 12, 2026)) << "an empty triple opens on today";
    EXPECT_EQ(field.tripla(), (TriplaData{"02", "04", "2024"}));
    EXPECT_EQ(field.data(), D(2, 4, 2024).serial());
    EXPECT_EQ(gTipoPeriodo, kUltimi12Mesi) << "a plain date keeps the screen's period preset";

    pickerAnswers(std::nullopt, &shown);
    field.cmdData()->click();
    EXPECT_EQ(shown, D(2, 4, 2024)) << "the picker opens on the triple's date";
    EXPECT_EQ(field.tripla(), (TriplaData{"02", "04", "2024"})) << "F2 leaves the triple as it was";

    field.impostaTripla({"31", "02", "2024"});
    // 0 stands both for an empty triple and for one that is no real date, such as 31/02/2024.
    EXPECT_EQ(field.data(), 0) << "not a date";
}

TEST_F(CampoDataTest, PeriodButtonFillsBothTriples)
{
    CampoData from, to;
    from.impostaPeriodo(true);
    int requests = 0;
    QObject::connect(&from, &CampoData::richiestaCalendario, [&] { ++requests; });
    from.cmdData()->click();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(dialogs.modalsShown().empty()) << "a period is the screen's to pick";

    // The end date is a leap day: the twelve months that close with February 2004 start on
    // 01/03/2003. The preset begins as kAnno so that the change to kUltimi12Mesi can only come
    // from the option clicked.
    to.impostaData(D(29, 2, 2004));
    gTipoPeriodo = kAnno;
    gAnnoPeriodo = 2003;
    dialogs.onModal(QStringLiteral("Datario"), [](QDialog &d) {
        d.findChild<QRadioButton *>(QStringLiteral("Option1_1"))->click();
        return d.result();
    });
    EXPECT_TRUE(ScegliPeriodo(from, to, 1));
    EXPECT_EQ(gTipoPeriodo, kUltimi12Mesi);
    EXPECT_EQ(from.tripla(), (TriplaData{"01", "03", "2003"}));
    EXPECT_EQ(to.tripla(), (TriplaData{"29", "02", "2004"}));
    EXPECT_FALSE(from.giorno()->isEnabled());

    // F2 makes ScegliPeriodo return false, and the start date chosen before must survive.
    pickerAnswers(std::nullopt);
    EXPECT_FALSE(ScegliPeriodo(from, to, 1));
    EXPECT_EQ(from.tripla(), (TriplaData{"01", "03", "2003"}));
}

} // namespace
