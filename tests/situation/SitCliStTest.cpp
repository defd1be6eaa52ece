#include "AmbienteSituazione.h"

#include "platform/grid/TextGrid.h"
#include "situation/SitCliSt.h"
#include "situation/engine/FileSituazione.h"
#include "support/FakeLauncher.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace nivaro;
using namespace testsituazione;

namespace
{

std::int32_t giorno(int anno, int mese, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(anno, mese, g).day());
}

SituazioneSalvata situazione(const QString &titolo, int righeDati)
{
    SituazioneSalvata s;
    s.titolo = titolo;
    s.testata = {QStringLiteral("123"),
                 QStringLiteral("ROSSI MARIO"),
                 QStringLiteral("1/1/2005"),
                 QStringLiteral("31/12/2005"),
                 QString(),
                 QStringLiteral("1"),
                 QStringLiteral("0"),
                 QStringLiteral("Lordo")};
    s.colonne = 3;
    s.colonneFisse = 1;
    s.larghezze = {1000, 2500, 1400};
    s.allineamenti = std::vector<int>{1, 7};
    s.righe.push_back({QStringLiteral("MANDATO"), QStringLiteral("PRODOTTO"), QStringLiteral("SALDO")});
    for (int r = 1; r <= righeDati; ++r)
        s.righe.push_back({QStringLiteral("M%1").arg(r), QStringLiteral("Fondo %1").arg(r),
                           QStringLiteral("%1.000,00").arg(r)});
    return s;
}

class SitCliStTest : public AmbienteSituazione
{
  protected:
    QString scrivi(const QString &nome, std::int32_t fine, const SituazioneSalvata &s,
                   TipoSituazione tipo = TipoSituazione::Cliente)
    {
        const RisultatoScrittura w = ScriviSituazione(gPathWorkOper, tipo, 123, fine, nome, s);
        EXPECT_EQ(w.esito, EsitoScrittura::Scritto);
        return w.percorso;
    }
};

TEST_F(SitCliStTest, ListsTheClientsFilesNewestFirstAndShowsTheFirst)
{
    scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2));
    scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 3));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();

    EXPECT_FALSE(s.Txt[1]->isEnabled());
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    ASSERT_EQ(s.cmbNome->count(), 2);
    EXPECT_EQ(s.cmbNome->itemText(0), QStringLiteral("15/01/06 - "));
    EXPECT_EQ(s.cmbNome->itemText(1), QStringLiteral("31/12/05 - A1"));

    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));
    EXPECT_EQ(s.lbTxt[0]->text(), QStringLiteral("1/1/2005"));
    EXPECT_EQ(s.lbTxt[1]->text(), QStringLiteral("31/12/2005"));
    EXPECT_EQ(s.lbTxt[2]->text(), QStringLiteral("Lordo"));
    EXPECT_EQ(s.lbChk[0]->text(), QStringLiteral("Married"));
    EXPECT_EQ(s.lbChk[1]->text(), QString());
    EXPECT_EQ(s.Grid1->Cols(), 3);
    EXPECT_EQ(s.Grid1->FixedCols(), 1);
    EXPECT_EQ(s.Grid1->ColWidth(1), 2500);
    EXPECT_EQ(s.Grid1->Rows(), 4);
    EXPECT_EQ(s.Grid1->TextMatrix(0, 2), QStringLiteral("SALDO"));
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral("M1"));
    EXPECT_EQ(s.Grid1->TextMatrix(3, 2), QStringLiteral("3.000,00"));
    // The stored codes hold: 1 left, 7 right.
    EXPECT_EQ(s.Grid1->ColAlignment(1), 1);
    EXPECT_EQ(s.Grid1->ColAlignment(2), 7);
    EXPECT_TRUE(box.boxes().empty());

    // Choosing the other entry reads it.
    s.cmbNome->setCurrentIndex(1);
    emit s.cmbNome->activated(1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("VECCHIA"));
    EXPECT_EQ(s.Grid1->Rows(), 3);
}

TEST_F(SitCliStTest, PensionFilesWithoutAlignmentLine)
{
    SituazioneSalvata f = situazione(QStringLiteral("FONDI"), 2);
    f.allineamenti.reset();
    f.testata[kTestataMarriage].clear();
    f.testata[kTestataChiusi] = QStringLiteral("1");
    scrivi(QString(), giorno(2007, 3, 31), f, TipoSituazione::FondiPensione);
    scrivi(QString(), giorno(2007, 3, 31), situazione(QStringLiteral("CLIENTE"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SfP"));
    s.show();
    ASSERT_EQ(s.cmbNome->count(), 1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("FONDI"));
    EXPECT_EQ(s.lbChk[0]->text(), QString());
    EXPECT_EQ(s.lbChk[1]->text(), QStringLiteral("Chiusi"));
}

TEST_F(SitCliStTest, DeletesAfterConfirmation)
{
    const QString vecchia =
        scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2));
    const QString nuova = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    s.cmbNome->setCurrentIndex(1);

    box.answer(forms::vbNo);
    s.CmdRp[1]->click();
    EXPECT_TRUE(QFile::exists(vecchia));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().title, QStringLiteral("ELIMINAZIONE"));
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              'A1'  del  31/12/05"));
    EXPECT_EQ(box.lastBox().icon, forms::vbQuestion);
    EXPECT_EQ(box.lastBox().defaultButton, 1);

    box.answer(forms::vbYes);
    s.CmdRp[1]->click();
    EXPECT_FALSE(QFile::exists(vecchia));
    ASSERT_EQ(s.cmbNome->count(), 1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));

    // The last file: the list empties, the grid keeps what it showed.
    box.answer(forms::vbYes);
    s.CmdRp[1]->click();
    EXPECT_FALSE(QFile::exists(nuova));
    EXPECT_EQ(s.cmbNome->count(), 0);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));
}

TEST_F(SitCliStTest, MessagesForNoFileAndAMissingFile)
{
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    {
        box.answer(forms::vbOK);
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        s.show();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA"));
    }

    const QString percorso =
        scrivi(QStringLiteral("X"), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    gCodCliente = 123;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    QFile::remove(percorso);
    box.answer(forms::vbOK);
    emit s.cmbNome->activated(0);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("IL FILE \n") + percorso.toUpper() + QStringLiteral("\nNON ESISTE!"));
    box.answer(forms::vbOK);
    s.CmdRp[1]->click();
    EXPECT_EQ(box.boxes().size(), 3u) << "no question for a missing file";
}

TEST_F(SitCliStTest, ABrokenFileShowsWhatCameBeforeTheBreak)
{
    const QString percorso = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ROTTO\r\n1;X;2/2/2006;3/3/2006;;0;1;Netto;\r\n0;0;\r\n");
    f.close();
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("ROTTO"));
    EXPECT_EQ(s.lbTxt[0]->text(), QStringLiteral("2/2/2006"));
    EXPECT_EQ(s.lbChk[1]->text(), QStringLiteral("Chiusi"));
}

TEST_F(SitCliStTest, SpreadsheetOpensTheShownFile)
{
    const QString percorso = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher launcher;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    s.cmdExcel->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, percorso);
}

} // namespace
