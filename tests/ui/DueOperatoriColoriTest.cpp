// The custom colours with another operator on the same book, as two processes: a colour he saved
// while this one's colour dialog was open is not undone by its save, which writes only the
// colours its user changed.
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/ScegliColore.h"

#include <QColorDialog>

using namespace nivaro;

namespace
{

class DueOperatoriColoriTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        altro = testsupport::AltroOperatoreSu(
            *fx, {testsupport::ScriveSql(dao::Role::Dati, "UPDATE Colori SET ColRgb = 77 WHERE ColInd = 0"),
                  testsupport::ScriveSql(dao::Role::Dati, "UPDATE Colori SET ColRgb = 99 WHERE ColInd = 9")});
        apri();
        esegui("DELETE FROM Colori");
        for (int i = 0; i < 64; ++i)
            esegui("INSERT INTO Colori (ColInd, ColRgb) VALUES (?, 0)", {dao::Value(i)});
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteDati::TearDown();
    }
    static long long byte(int posizione)
    {
        const auto r =
            gDbDati.firstRow("SELECT ColRgb FROM Colori WHERE ColInd = ?", {dao::Value(posizione)});
        return r ? (*r)[0].toLong() : -1;
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriColoriTest, IlColoreSalvatoDaUnAltroNonVaPerso)
{
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.onModal("QColorDialog", [this](QDialog &d) {
        // The other saves custom colour 0 while this dialog is open; this user sets colour 2.
        EXPECT_EQ(altro->eseguiInPausa(0), QString());
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(2, QColor(10, 20, 30));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(nullptr), "255");
    EXPECT_EQ(byte(0), 77);
    EXPECT_EQ(byte(8), 10);
    EXPECT_EQ(byte(9), 20);
    EXPECT_EQ(byte(10), 30);
}

// Both change custom colour 2: the other's, saved while this dialog was open, stays whole (a
// colour is one choice, never one made of both), and the user is told; this user's other colour,
// which nobody else changed, is written.
TEST_F(DueOperatoriColoriTest, UnColoreCambiatoDaUnAltroTieneIlSuoColoreIntero)
{
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    dialoghi.onModal("QColorDialog", [this](QDialog &d) {
        EXPECT_EQ(altro->eseguiInPausa(1), QString());
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(2, QColor(10, 20, 30));
        QColorDialog::setCustomColor(3, QColor(40, 50, 60));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(nullptr), "255");
    EXPECT_EQ((std::vector<long long>{byte(8), byte(9), byte(10)}), (std::vector<long long>{0, 99, 0}));
    EXPECT_EQ((std::vector<long long>{byte(12), byte(13), byte(14)}), (std::vector<long long>{40, 50, 60}));
    ASSERT_EQ(dialoghi.boxes().size(), 1U);
    EXPECT_EQ(dialoghi.boxes()[0].prompt,
              "IL COLORE PERSONALIZZATO N. 3 E' STATO MODIFICATO DA UN ALTRO UTENTE "
              "DOPO LA LETTURA\nRESTA IL COLORE DA LUI SALVATO");
}

// The same colour changed by the user himself, through another screen of the program, while the
// dialog was open: his other choice is kept all the same, and nobody else is named.
TEST_F(DueOperatoriColoriTest, UnColoreCambiatoDallUtenteStessoNonNominaAltri)
{
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    dialoghi.onModal("QColorDialog", [](QDialog &d) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(QStringLiteral("UPDATE Colori SET ColRgb = 99 WHERE ColInd = 9 AND "
                                       "dao_riga_letta('Colori', rowid)"));
        t.commit();
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(2, QColor(10, 20, 30));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(nullptr), "255");
    EXPECT_EQ((std::vector<long long>{byte(8), byte(9), byte(10)}), (std::vector<long long>{0, 99, 0}));
    ASSERT_EQ(dialoghi.boxes().size(), 1U);
    EXPECT_EQ(dialoghi.boxes()[0].prompt,
              "IL COLORE PERSONALIZZATO N. 3 E' STATO MODIFICATO DOPO LA LETTURA\nRESTA IL COLORE SALVATO");
}

} // namespace
