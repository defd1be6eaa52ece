/*
 * Plays the user in the date dialog and checks what it leaves behind. Each test sets the global
 * period and date variables, and sometimes the INI file, then hands run a script that works the
 * widgets by object name while the dialog is modal. The outcome is read from the dialog result,
 * the globals and the PARAMETRI section. Scripts for nested pickers and answers for message boxes
 * have to be queued before the click or focus change that opens them. A fixed clock makes today a
 * known date.
 */
#include "ui/Datario.h"
#include "common/Globali.h"
#include "ui/Periodi.h"

#include "platform/ini/IniFile.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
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

// Searches by Qt object name through all levels of children, so renaming a widget in the dialog
// breaks the tests that use it.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// sendEvent delivers the key before it returns, so a script can read d.result() on the next line.
void pressF2(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The dialog exchanges its values through globals that outlive a test, so SetUp puts them all back
// to known values; the directory, the scripted dialogs and the picker are new for each test.
class DatarioTest : public ::testing::Test
{
  protected:
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    Datario picker;

    void SetUp() override
    {
        gPathIni = dir.file(QStringLiteral("Nivaro.ini"));
        // 0.4375 of a day is 10.5 hours. The date part matters too: it is the today of the button
        // tests and the source of the fallback year 2026.
        ImpostaOrologio([] { return vb::Date(D(12, 12, 2026).serial() + 0.4375); }); // 10:30
        gDataScelta = D(15, 3, 2024);
        gTipoPeriodo = kUltimi12Mesi;
        gAnnoPeriodo = 2022;
        gAnnoRendimento = 2023;
        gDataRendim = QStringLiteral("31/12/22");
        gPeriodoCambiato = true;
    }
    // The clock is set outside the fixture, so it has to be cleared here or it would reach later
    // tests.
    void TearDown() override { ImpostaOrologio({}); }

    QString param(const char *key)
    {
        return ini::readString(gPathIni, QStringLiteral("PARAMETRI"), QString::fromLatin1(key));
    }
    // Tells a key that is absent (no value) from one stored empty, which the plain string from
    // param cannot express.
    std::optional<QString> rawParam(const char *key)
    {
        return ini::rawValue(gPathIni, QStringLiteral("PARAMETRI"), QString::fromLatin1(key));
    }
    // Runs the dialog with the given steps in place of the user.
    int run(std::function<int(QDialog &)> steps)
    {
        // The script is registered first because mostra runs the dialog modally and returns only
        // when it is over.
        dialogs.onModal(QStringLiteral("Datario"), std::move(steps));
        return picker.mostra();
    }
};

TEST_F(DatarioTest, PresetClickClosesAtOnceExceptTheYear)
{
    // Preset 3 is left out: it is the year preset, which needs a second choice and is tested
    // below.
    for (int preset : {0, 1, 2, 4, 5, 6}) {
        // Starting on the year, which is not in the list, makes each click a real change of
        // preset.
        gTipoPeriodo = kAnno;
        gPeriodoCambiato = false;
        const int result = run([&](QDialog &d) {
            child<QRadioButton>(d, qPrintable(QStringLiteral("Option1_%1").arg(preset)))->click();
            return d.result();
        });
        EXPECT_EQ(result, QDialog::Accepted) << preset;
        EXPECT_EQ(gTipoPeriodo, preset);
        EXPECT_TRUE(gPeriodoCambiato) << preset;
        EXPECT_EQ(gDataScelta, D(15, 3, 2024)) << preset;
    }
    EXPECT_EQ(param("datarendim"), QStringLiteral("31/12/22")) << "a closing preset confirms";

    gTipoPeriodo = kUltimi12Mesi;
    const int result = run([&](QDialog &d) {
        auto *years = child<QComboBox>(d, "Combo1");
        // isHidden reports the widget's own hidden state, so the check does not depend on the
        // dialog being visible on screen.
        EXPECT_TRUE(years->isHidden());
        child<QRadioButton>(d, "Option1_3")->click();
        EXPECT_EQ(d.result(), 0) << "the year preset keeps the dialog open";
        EXPECT_FALSE(years->isHidden());
        EXPECT_EQ(years->currentText(), QStringLiteral("2022"));
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it. The emission does not move the box itself: 2019 has to come from the index passed.
        emit years->activated(years->findText(QStringLiteral("2019")));
        child<QPushButton>(d, "Cmd_esci")->click();
        return d.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gTipoPeriodo, kAnno);
    EXPECT_EQ(gAnnoPeriodo, 2019);
}

TEST_F(DatarioTest, F2CancelsWithMinusOneAndWritesNothing)
{
    gTipoPeriodo = kUltimi12Mesi;
    gPeriodoCambiato = false;
    const int result = run([&](QDialog &d) {
        child<QRadioButton>(d, "Option1_3")->click();
        auto *years = child<QComboBox>(d, "Combo1");
        emit years->activated(years->findText(QStringLiteral("2020")));
        // The key goes to the calendar rather than to the dialog, so cancelling must also work
        // when a child widget receives F2.
        pressF2(child<QCalendarWidget>(d, "Calendar1"));
        return d.result();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Serial -1 in the chosen date is how a caller recognises a cancelled dialog.
    EXPECT_EQ(gDataScelta.serial(), -1);
    EXPECT_FALSE(QFile::exists(gPathIni)) << "no INI key written";
    // What was clicked before F2 stays.
    EXPECT_EQ(gTipoPeriodo, kAnno);
    EXPECT_EQ(gAnnoPeriodo, 2020);
    EXPECT_TRUE(gPeriodoCambiato);

    // Puts a real date back, so that the -1 below can only come from the second cancel.
    gDataScelta = D(1, 1, 2024);
    run([&](QDialog &d) {
        d.reject(); // Escape
        return d.result();
    });
    EXPECT_EQ(gDataScelta.serial(), -1) << "Escape cancels like F2";
}

TEST_F(DatarioTest, YearsNormalise)
{
    struct Case {
        int in, rendimento, out;
    };
    // A year of 0, a negative one or 4023 gives way to gAnnoRendimento; when that is 0 as well,
    // the clock's 2026 is used. 2019 is plausible and stays.
    for (const Case &c : {Case{0, 2023, 2023}, Case{-5, 2023, 2023}, Case{0, 0, 2026}, Case{4023, 2023, 2023},
                          Case{2019, 2023, 2019}}) {
        gAnnoPeriodo = static_cast<std::int16_t>(c.in);
        gAnnoRendimento = static_cast<std::int16_t>(c.rendimento);
        gTipoPeriodo = kAnno;
        run([&](QDialog &d) {
            EXPECT_EQ(child<QComboBox>(d, "Combo1")->currentText(), QString::number(c.out)) << c.in;
            pressF2(&d);
            return d.result();
        });
        // The corrected year is kept in the global even though the dialog was left with F2.
        EXPECT_EQ(gAnnoPeriodo, c.out) << c.in;
    }
}

TEST_F(DatarioTest, RememberedDatesStayInDateOrderWithoutDuplicates)
{
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("Date"),
                     QStringLiteral("01/01/24|nodate|30/06/24|"));
    gTipoPeriodo = kDalRicordato;
    // Queues the script for the nested picker, so it must be called before the click on cmdData.
    // The date is captured by value because the script runs after this function has returned.
    auto pickInPlainPicker = [this](vb::Date date) {
        dialogs.onModal(QStringLiteral("DatarioSemplice"), [date](QDialog &d) {
            EXPECT_TRUE(child<QWidget>(d, "Frame1")->isHidden());
            child<QCalendarWidget>(d, "Calendar1")->setSelectedDate(date.toQDate());
            child<QPushButton>(d, "Cmd_esci")->click();
            return d.result();
        });
    };
    run([&](QDialog &d) {
        auto *list = child<QComboBox>(d, "cmbDate");
        EXPECT_EQ(items(list), (QStringList{"01/01/24", "30/06/24"}))
            << "an entry that is no date is dropped";
        pickInPlainPicker(D(15, 3, 2024));
        child<QPushButton>(d, "cmdData")->click();
        EXPECT_EQ(items(list), (QStringList{"01/01/24", "15/03/24", "30/06/24"}));
        EXPECT_EQ(list->currentIndex(), 0);
        // The list is saved as soon as a date is added, while the dialog is still open, with a bar
        // after each entry including the last.
        EXPECT_EQ(param("Date"), QStringLiteral("01/01/24|15/03/24|30/06/24|"));

        pickInPlainPicker(D(1, 1, 2024));
        child<QPushButton>(d, "cmdData")->click();
        pickInPlainPicker(D(1, 1, 2025));
        child<QPushButton>(d, "cmdData")->click();
        // 01/01/24 was already there and adds nothing. 01/01/25 goes last because the order is by
        // date; sorted as text it would come second.
        EXPECT_EQ(items(list), (QStringList{"01/01/24", "15/03/24", "30/06/24", "01/01/25"}));

        dialogs.onModal(QStringLiteral("DatarioSemplice"), [](QDialog &p) {
            pressF2(&p);
            return p.result();
        });
        child<QPushButton>(d, "cmdData")->click();
        EXPECT_EQ(list->count(), 4) << "a cancelled pick adds nothing";

        // Clearing the text deletes the entry last picked.
        emit list->activated(2);
        list->setCurrentIndex(2);
        // textEdited is a signal Qt sends only for typing, so it is emitted by hand. The entry
        // activated before was index 2, 30/06/24, and that is the one that goes.
        emit list->lineEdit()->textEdited(QString());
        EXPECT_EQ(items(list), (QStringList{"01/01/24", "15/03/24", "01/01/25"}));
        EXPECT_EQ(list->currentIndex(), 0);
        pressF2(&d);
        return d.result();
    });
    // The deletion is stored although the dialog was cancelled: F2 does not undo changes to the
    // remembered dates.
    EXPECT_EQ(param("Date"), QStringLiteral("01/01/24|15/03/24|01/01/25|"));
    // SetUp left the flag true, so the false here also shows that the run cleared it.
    EXPECT_EQ(gPeriodoCambiato, false) << "the plain picker leaves the period flag alone";
}

TEST_F(DatarioTest, TwelveRememberedDatesComeBackWhole)
{
    QString stored;
    for (int m = 1; m <= 12; ++m)
        stored += QStringLiteral("01/%1/24|").arg(m, 2, 10, QLatin1Char('0'));
    // Twelve entries of nine characters make 108 in all; the count below would drop if the stored
    // text were cut short on reading.
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("Date"), stored);
    gTipoPeriodo = kDalRicordato;
    run([&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbDate")->count(), 12);
        pressF2(&d);
        return d.result();
    });
}

TEST_F(DatarioTest, ConfirmWritesSelectionAndPersonalisationDate)
{
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("Date"),
                     QStringLiteral("01/01/24|02/02/24|"));
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("DataDefaultTmp"),
                     QStringLiteral("1"));
    gTipoPeriodo = kDataSemplice;
    const int result = run([&](QDialog &d) {
        EXPECT_TRUE(child<QWidget>(d, "Frame1")->isHidden()) << "a plain date has no period frame";
        // DataDefaultTmp counts from zero, so the stored 1 selects 02/02/24.
        EXPECT_EQ(child<QComboBox>(d, "cmbDate")->currentIndex(), 1);
        child<QLineEdit>(d, "TDataRend")->setText(QStringLiteral("30/06/23"));
        child<QCalendarWidget>(d, "Calendar1")->setSelectedDate(QDate(2024, 4, 2));
        EXPECT_EQ(child<QLabel>(d, "MsgData")->text(), QStringLiteral("02 aprile 2024"));
        EXPECT_EQ(child<QPushButton>(d, "Cmd_esci")->text(), QStringLiteral("&CONFERMA"));
        child<QPushButton>(d, "Cmd_esci")->click();
        return d.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The calendar decides the result, not the remembered date selected in the list.
    EXPECT_EQ(gDataScelta, D(2, 4, 2024));
    EXPECT_EQ(gTipoPeriodo, kDataSemplice);
    EXPECT_EQ(param("DataDefaultTmp"), QStringLiteral("1"));
    EXPECT_EQ(param("datarendim"), QStringLiteral("30/06/23"));
    EXPECT_EQ(gDataRendim, QStringLiteral("30/06/23"));
}

TEST_F(DatarioTest, SelectedRememberedDateIndexOfAnySize)
{
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("Date"),
                     QStringLiteral("01/01/24|02/02/24|"));
    // 99999999999 exceeds 32 bits and 1e20 exceeds 64 bits as well; both end with no selection
    // (-1), while a hugely negative value ends on the first entry (0).
    for (const auto &[tmp, atteso] :
         {std::pair{"1e20", -1}, std::pair{"99999999999", -1}, std::pair{"-1e20", 0}}) {
        ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("DataDefaultTmp"),
                         QString::fromLatin1(tmp));
        // currentIndex is never below -1, so a -2 left at the end would show that the script did
        // not run.
        int selezionata = -2;
        EXPECT_NO_THROW(run([&](QDialog &d) {
            selezionata = child<QComboBox>(d, "cmbDate")->currentIndex();
            pressF2(&d);
            return d.result();
        })) << tmp;
        EXPECT_EQ(selezionata, atteso) << tmp;
    }
}

TEST_F(DatarioTest, WrongPersonalisationDateBlocksConfirm)
{
    // On the VB scale day 0 is 30/12/1899, so 29/12/1899 is serial -1, the same value that marks a
    // cancelled dialog.
    for (const char *wrong : {"31/02/xx", "29/12/1899", "abc"}) {
        run([&](QDialog &d) {
            child<QLineEdit>(d, "TDataRend")->setText(QString::fromLatin1(wrong));
            dialogs.answer(forms::vbOK);
            child<QPushButton>(d, "Cmd_esci")->click();
            EXPECT_EQ(d.result(), 0) << wrong << ": the dialog stays open";
            EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("DATA PERSONALIZZA PORTAFOGLIO ERRATA"))
                << wrong;
            pressF2(&d);
            return d.result();
        });
    }
    EXPECT_FALSE(rawParam("datarendim"));
}

TEST_F(DatarioTest, PersonalisationDateFromThePlainPicker)
{
    run([&](QDialog &d) {
        auto *edit = child<QLineEdit>(d, "TDataRend");
        vb::Date shownWith;
        dialogs.onModal(QStringLiteral("DatarioSemplice"), [&](QDialog &p) {
            auto *cal = child<QCalendarWidget>(p, "Calendar1");
            // Read before the selection is changed, to catch the date the picker opened with.
            shownWith = vb::Date::fromQDate(cal->selectedDate());
            cal->setSelectedDate(QDate(2023, 6, 30));
            child<QPushButton>(p, "Cmd_esci")->click();
            return p.result();
        });
        child<QPushButton>(d, "cmdDataPP")->click();
        EXPECT_EQ(shownWith, D(31, 12, 2022)) << "the picker opens on the date in the box";
        EXPECT_EQ(edit->text(), QStringLiteral("30/06/23"));

        edit->setText(QStringLiteral("nodate"));
        dialogs.onModal(QStringLiteral("DatarioSemplice"), [&](QDialog &p) {
            shownWith = vb::Date::fromQDate(child<QCalendarWidget>(p, "Calendar1")->selectedDate());
            pressF2(&p);
            return p.result();
        });
        child<QPushButton>(d, "cmdDataPP")->click();
        EXPECT_EQ(shownWith, D(12, 12, 2026)) << "no date in the box: today";
        EXPECT_EQ(edit->text(), QStringLiteral("nodate")) << "cancelled: unchanged";
        pressF2(&d);
        return d.result();
    });
}

TEST_F(DatarioTest, LeavingThePersonalisationDateChecksAndSavesIt)
{
    run([&](QDialog &d) {
        d.show();
        // Focus events reach the widgets only in an active window, so this test has to show and
        // activate the dialog.
        QApplication::setActiveWindow(&d);
        auto *edit = child<QLineEdit>(d, "TDataRend");
        auto *other = child<QComboBox>(d, "cmbDate");
        edit->setFocus();
        // February 2024 has 29 days, so this date has the right form but does not exist.
        edit->setText(QStringLiteral("30/02/24"));
        dialogs.answer(forms::vbOK);
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("DATA PERSONALIZZA PORTAFOGLIO ERRATA"));
        EXPECT_TRUE(edit->hasFocus()) << "the focus goes back to the date";
        EXPECT_FALSE(rawParam("datarendim"));

        edit->setText(QStringLiteral("28/02/24"));
        other->setFocus();
        EXPECT_EQ(param("datarendim"), QStringLiteral("28/02/24"));
        edit->setFocus();
        edit->setText(QString());
        other->setFocus();
        // A missing key would give the text missing, so this passes only if the key was written
        // with an empty value.
        EXPECT_EQ(rawParam("datarendim").value_or(QStringLiteral("missing")), QString())
            << "blank is accepted";
        pressF2(&d);
        return d.result();
    });
    // The valid date, the blank one and F2 raised no further box.
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(DatarioTest, TodayButtonChoosesTodayWithoutWriting)
{
    // Same month and year as today but another day, so the button must compare whole dates to show
    // up.
    gDataScelta = D(1, 12, 2026);
    const int result = run([&](QDialog &d) {
        auto *today = child<QPushButton>(d, "Cmd_oggi");
        EXPECT_FALSE(today->isHidden());
        EXPECT_EQ(child<QLabel>(d, "Orario")->text(), QStringLiteral("10:30:00"));
        today->click();
        return d.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(gDataScelta, D(12, 12, 2026));
    EXPECT_FALSE(QFile::exists(gPathIni));

    // The first run left today in gDataScelta, so this one opens on it.
    run([&](QDialog &d) {
        EXPECT_TRUE(child<QPushButton>(d, "Cmd_oggi")->isHidden()) << "hidden while the calendar shows today";
        child<QCalendarWidget>(d, "Calendar1")->setSelectedDate(QDate(2026, 12, 11));
        EXPECT_FALSE(child<QPushButton>(d, "Cmd_oggi")->isHidden());
        pressF2(&d);
        return d.result();
    });
}

TEST_F(DatarioTest, MovingMonthKeepsThePickedDay)
{
    gDataScelta = D(31, 3, 2024);
    run([&](QDialog &d) {
        auto *cal = child<QCalendarWidget>(d, "Calendar1");
        cal->setSelectedDate(QDate(2024, 3, 15));
        // setCurrentPage turns the page without touching the selection in Qt, so the new selected
        // date is the dialog's own doing. The 15th carries over as it is; the 31st becomes 30 in
        // April and is 31 again in May.
        cal->setCurrentPage(2024, 4);
        EXPECT_EQ(cal->selectedDate(), QDate(2024, 4, 15));
        cal->setSelectedDate(QDate(2024, 3, 31));
        cal->setCurrentPage(2024, 4);
        EXPECT_EQ(cal->selectedDate(), QDate(2024, 4, 30));
        cal->setCurrentPage(2024, 5);
        EXPECT_EQ(cal->selectedDate(), QDate(2024, 5, 31)) << "the day picked, not the one shortened";
        emit cal->activated(cal->selectedDate()); // double click confirms
        return d.result();
    });
    EXPECT_EQ(gDataScelta, D(31, 5, 2024));
}

TEST_F(DatarioTest, PlainPickerModeWritesNothing)
{
    // The mode alone must hide the period frame here, since gTipoPeriodo still asks for a period.
    picker.setModo(Datario::kModoSemplice);
    gTipoPeriodo = kUltimi12Mesi;
    run([&](QDialog &d) {
        EXPECT_TRUE(child<QWidget>(d, "Frame1")->isHidden());
        child<QPushButton>(d, "Cmd_esci")->click();
        return d.result();
    });
    EXPECT_EQ(gDataScelta, D(15, 3, 2024));
    EXPECT_FALSE(QFile::exists(gPathIni));
}

TEST_F(DatarioTest, EndDateCarriesOverBetweenShowings)
{
    Datario &one = Datario::istanza();
    EXPECT_EQ(&one, &Datario::istanza());
    // Set once before two showings: the preset text is the first day of the end date's year, and
    // the second pass shows that the end date survives a cancelled dialog.
    picker.setDataEnd(D(30, 6, 2019));
    for (int i = 0; i < 2; ++i) {
        run([&](QDialog &d) {
            EXPECT_EQ(child<QRadioButton>(d, "Option1_2")->text(), QStringLiteral("Dal 01/01/2019"));
            pressF2(&d);
            return d.result();
        });
    }
}

} // namespace
