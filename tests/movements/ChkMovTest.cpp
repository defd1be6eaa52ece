// The movement search as its user drives it, offscreen: the filters and their checks, the search with
// its totals, the header sort, the pick lists of mandates and holders, the pick in the grid that
// hands the movement back, and a statement that fails.
#include "movements/ChkMov.h"
#include "movements/SchermiMovimenti.h"

#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "data/GlobaliDati.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/CaselleCliente.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;
using testsupport::D;

namespace
{

class ChkMovTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        registro.prodotto(QStringLiteral("0001"));
        registro.prodotto(QStringLiteral("0002"));
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.cliente(3, QStringLiteral("ROSSI LUCA"));
        // M1: one product, a payment with fees and commissions and a withdrawal, two holders.
        registro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        registro.cointestatario(QStringLiteral("M1"), 2, 1);
        testsupport::DettagliMovimento d;
        d.spese = 10;
        d.commissioni = 40;
        registro.versamento(QStringLiteral("M1"), D - 2, 5000, 50, d);
        registro.prelievo(QStringLiteral("M1"), D - 1, 1000, 10);
        // M2: another product, client 3 alone.
        registro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 3);
        registro.versamento(QStringLiteral("M2"), D, 700, 7);
        gNumMovimento = 99;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        schermo.reset();
        ServiziCliente().scegliDaLista = {};
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    void apriSchermo()
    {
        schermo.reset(static_cast<ChkMov *>(Schermi().crea(Schermo::ChkMov)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    QLineEdit *txt(int i) const { return schermo->Txt[std::size_t(i)]; }
    void attendi()
    {
        for (int n = 0; n < 3; ++n)
            QApplication::processEvents();
    }
    // Types into a box and leaves it with Tab (when typing has not moved on already).
    void digita(int i, const QString &testo)
    {
        txt(i)->setFocus();
        attendi();
        txt(i)->selectAll();
        QTest::keyClicks(txt(i), testo);
        if (txt(i)->hasFocus()) QTest::keyClick(txt(i), Qt::Key_Tab);
        attendi();
    }
    void tasto(QWidget *w, Qt::Key k)
    {
        QTest::keyClick(w, k);
        attendi();
    }
    void cerca()
    {
        schermo->CmdR[2]->click();
        attendi();
    }
    // The codes of the grid's lines, with the holder's name.
    QStringList righe() const
    {
        QStringList l;
        for (int r = 1; r < schermo->Grid1->Rows(); ++r)
            l << schermo->Grid1->TextMatrix(r, 1).trimmed() + QLatin1Char('/') +
                     schermo->Grid1->TextMatrix(r, 4);
        return l;
    }
    QStringList pannelli() const
    {
        QStringList l;
        for (QLabel *p : schermo->Pannelli)
            l << p->text();
        return l;
    }
    QWidget *fuoco() const { return QApplication::focusWidget(); }
    // A picture for whoever wants to look, in the folder named by NIVARO_FOTO when it is set.
    void fotografa(const QString &nome)
    {
        const QString cartellaFoto = qEnvironmentVariable("NIVARO_FOTO");
        if (!cartellaFoto.isEmpty())
            schermo->grab().save(QDir(cartellaFoto).filePath(nome + QStringLiteral(".png")));
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<ChkMov> schermo;
};

TEST_F(ChkMovTest, OpensEmptyAndSearchesWithTotals)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "RICERCA MOVIMENTI");
    EXPECT_EQ(fuoco(), txt(1));
    EXPECT_EQ(gNumMovimento, 0);
    EXPECT_FALSE(schermo->CmdR[1]->isVisible());
    EXPECT_FALSE(txt(5)->isVisible());
    const vb::Date oggi = vb::Today();
    EXPECT_EQ(txt(6)->text().toInt(), oggi.toQDate().day());
    EXPECT_EQ(txt(10)->text().toInt(), oggi.toQDate().month());
    EXPECT_EQ(txt(11)->text().toInt(), oggi.toQDate().year());
    EXPECT_EQ(schermo->Grid1->TextMatrix(0, 4), "        RAGIONE SOCIALE");

    // Blank dates: everything up to today. A prefix of the mandate; both holders of M1 listed.
    for (int i : {6, 7, 8, 9, 10, 11})
        txt(i)->setText(QStringLiteral(" "));
    digita(1, QStringLiteral("m1"));
    cerca();
    QStringList trovate = righe();
    trovate.sort();
    EXPECT_EQ(trovate, QStringList({"1/BIANCHI ANNA", "1/ROSSI MARIO", "2/BIANCHI ANNA", "2/ROSSI MARIO"}));
    // Both holders' lines enter the totals.
    EXPECT_EQ(pannelli(),
              QStringList({"Mov.  4", "Imp.  8.000", "Quote  80,000", "Cst medio  98,750", "Comm.  80"}));
    EXPECT_TRUE(schermo->CmdR[1]->isVisible());
    EXPECT_EQ(schermo->CmdR[1]->text(), "&X SELEZIONA");
    fotografa(QStringLiteral("ChkMov"));

    // A line of another product empties panel 4.
    digita(1, QStringLiteral(" "));
    cerca();
    EXPECT_EQ(righe().size(), 5);
    EXPECT_EQ(schermo->Pannelli[3]->text(), "");

    // An end date before every movement: nothing, one blank line, no switch button.
    txt(9)->setText(QStringLiteral("01"));
    txt(10)->setText(QStringLiteral("01"));
    txt(11)->setText(QStringLiteral("2000"));
    cerca();
    EXPECT_EQ(schermo->Grid1->Rows(), 2);
    EXPECT_EQ(schermo->Grid1->TextMatrix(1, 1), "");
    EXPECT_EQ(schermo->Pannelli[0]->text(), "Mov.  0");
    EXPECT_FALSE(schermo->CmdR[1]->isVisible());
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ChkMovTest, ChecksOfTheBoxes)
{
    struct Caso {
        int casella;
        const char *testo;
        int errore;        // 0: none
        int fuoco;         // the box that gets the focus back
        const char *resta; // what the box shows afterwards
    };
    const Caso casi[] = {
        {2, "NESSUNO", 2, 2, "NESSUNO"}, {3, "9", 3, 3, "0009"}, {3, "1", 0, 4, "0001"},
        {4, "ZZ", 4, 4, "ZZ"},           {4, "1", 0, 6, "001"},  {6, "32", 6, 6, "32"},
        {7, "13", 7, 7, "13"},           {9, "40", 9, 9, "40"},  {10, "15", 10, 10, "15"},
    };
    apriSchermo();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        const auto prima = box.boxes().size();
        const QString originale = txt(c.casella)->text();
        if (c.errore) box.answer(vb::vbOK);
        digita(c.casella, QString::fromLatin1(c.testo));
        EXPECT_EQ(txt(c.casella)->text(), c.resta);
        if (c.errore) {
            ASSERT_EQ(box.boxes().size(), prima + 1);
            EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. %1").arg(c.errore)));
            EXPECT_EQ(fuoco(), txt(c.fuoco));
            txt(c.casella)->setText(originale);
            tasto(txt(c.casella), Qt::Key_Tab);
        } else {
            EXPECT_EQ(box.boxes().size(), prima);
        }
    }
    const QStringList messaggi{"CLIENTE NON CODIFICATO", "PRODOTTO NON CODIFICATO", "CAUSALE NON CODIFICATA",
                               "GIORNO INIZIALE ERRATO", "MESE INIZIALE ERRATO",    "GIORNO FINALE ERRATO",
                               "MESE FINALE ERRATO"};
    QStringList visti;
    for (const auto &b : box.boxes())
        visti << b.prompt;
    EXPECT_EQ(visti, messaggi);

    // A wrong whole date is checked when its year is left, and sends the focus to its day.
    for (int anno : {8, 11}) {
        SCOPED_TRACE(anno);
        txt(anno - 2)->setText(QStringLiteral("31"));
        txt(anno - 1)->setText(QStringLiteral("02"));
        box.answer(vb::vbOK);
        digita(anno, QStringLiteral("2024"));
        EXPECT_EQ(box.lastBox().prompt, anno == 8 ? "DATA INIZIALE ERRATA" : "DATA FINALE ERRATA");
        EXPECT_EQ(fuoco(), txt(anno - 2));
        // All three blank is no date at all, and no error.
        for (int i : {anno - 2, anno - 1, anno})
            txt(i)->setText(QStringLiteral(" "));
        const auto prima = box.boxes().size();
        txt(anno)->setFocus();
        attendi();
        tasto(txt(anno), Qt::Key_Tab);
        EXPECT_EQ(box.boxes().size(), prima);
    }
    EXPECT_EQ(box.pendingAnswers(), 0);
}

TEST_F(ChkMovTest, ClientByNameFiltersAndSeveralNamesSearchAtOnce)
{
    apriSchermo();
    // One match: the name and the hidden code are filled; the search keeps only that holder.
    digita(2, QStringLiteral("BIAN"));
    EXPECT_EQ(txt(2)->text(), "BIANCHI ANNA");
    EXPECT_EQ(txt(5)->text(), "2");
    EXPECT_EQ(gCodCliente, 2);
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    cerca();
    EXPECT_EQ(righe(), QStringList({"1/BIANCHI ANNA", "2/BIANCHI ANNA"}));

    // Several matches: the client list is shown and the search runs as soon as one is chosen.
    QStringList chiesti;
    ServiziCliente().scegliDaLista = [&](const QString &nome, QWidget *) {
        chiesti << nome;
        return std::int32_t(3);
    };
    digita(2, QStringLiteral("ROSSI"));
    EXPECT_EQ(chiesti, QStringList({"ROSSI"}));
    EXPECT_EQ(txt(2)->text(), "ROSSI LUCA");
    EXPECT_EQ(txt(5)->text(), "3");
    EXPECT_EQ(righe(), QStringList({"3/ROSSI LUCA"}));

    // A blank name empties the client filter.
    digita(2, QStringLiteral(" "));
    EXPECT_EQ(txt(5)->text(), "");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_TRUE(box.boxes().empty());
}

// While the pick list is up the screen takes every key itself: the shared keys act not (no forced
// end is offered), and F2 closes only the list, taking nothing.
TEST_F(ChkMovTest, ThePickListTakesTheSharedKeys)
{
    const struct {
        Qt::KeyboardModifiers modificatori;
        bool listaAperta; // the list is still up after the key
    } casi[] = {
        {Qt::ControlModifier | Qt::AltModifier, true},
        {Qt::NoModifier, false},
    };
    apriSchermo();
    for (const auto &c : casi) {
        SCOPED_TRACE(int(c.modificatori));
        testsupport::ScriptedDialogs box;
        txt(1)->setText(QStringLiteral("M1"));
        txt(1)->setFocus();
        attendi();
        if (!schermo->inLista()) tasto(txt(1), Qt::Key_F4);
        ASSERT_TRUE(schermo->inLista());
        QTest::keyClick(schermo->Lista, Qt::Key_F2, c.modificatori);
        attendi();
        EXPECT_TRUE(box.boxes().empty()) << box.boxes().front().prompt.toStdString();
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(schermo->inLista(), c.listaAperta);
        EXPECT_EQ(fuoco(), c.listaAperta ? static_cast<QWidget *>(schermo->Lista) : txt(1));
    }
}

TEST_F(ChkMovTest, PickListsOfMandatesAndHolders)
{
    apriSchermo();
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    // Nothing begins so: no list, the focus stays.
    digita(1, QStringLiteral("Q"));
    txt(1)->setFocus();
    attendi();
    tasto(txt(1), Qt::Key_F4);
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_EQ(fuoco(), txt(1));

    // Two holders of one mandate: two lines. F2 closes taking nothing, and the client filter is
    // again the one the boxes show (none).
    txt(1)->setText(QStringLiteral("M1"));
    tasto(txt(1), Qt::Key_F4);
    ASSERT_TRUE(schermo->Lista->isVisible());
    EXPECT_TRUE(schermo->inLista());
    ASSERT_EQ(schermo->Lista->count(), 2);
    // In the order of their texts: the holder's code comes before the name.
    EXPECT_EQ(schermo->Lista->item(0)->text(), QStringLiteral("M1").leftJustified(gLenMaxMandato) +
                                                   QStringLiteral("      1 ") +
                                                   QStringLiteral("ROSSI MARIO").leftJustified(35));
    EXPECT_TRUE(schermo->Lista->item(1)->text().contains(QStringLiteral("BIANCHI ANNA")));
    gCodCliente = 2;
    tasto(schermo->Lista, Qt::Key_F2);
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(fuoco(), txt(1));
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(txt(2)->text().trimmed(), "");

    // A pick fills the mandate and the holder, searches on both and moves to the product.
    tasto(txt(1), Qt::Key_F4);
    ASSERT_TRUE(schermo->Lista->isVisible());
    tasto(schermo->Lista, Qt::Key_Down);
    tasto(schermo->Lista, Qt::Key_Return);
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_EQ(txt(1)->text(), "M1");
    EXPECT_EQ(txt(2)->text(), "BIANCHI ANNA");
    EXPECT_EQ(gCodCliente, 2);
    EXPECT_EQ(fuoco(), txt(3));
    EXPECT_EQ(righe(), QStringList({"1/BIANCHI ANNA", "2/BIANCHI ANNA"}));

    // With a client resolved, F4 on the mandate lists only that client's rows.
    digita(2, QStringLiteral("ROSSI M"));
    txt(1)->setText(QStringLiteral("M"));
    txt(1)->setFocus();
    attendi();
    tasto(txt(1), Qt::Key_F4);
    ASSERT_EQ(schermo->Lista->count(), 1);
    EXPECT_TRUE(schermo->Lista->item(0)->text().startsWith(QStringLiteral("M1")));
    fotografa(QStringLiteral("ChkMovLista"));
    // Leaving the list by a click elsewhere takes nothing either.
    txt(4)->setFocus(Qt::MouseFocusReason);
    attendi();
    EXPECT_FALSE(schermo->Lista->isVisible());
    EXPECT_FALSE(schermo->inLista());
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_EQ(txt(1)->text(), "M");

    // F4 on the name lists the mandates of the clients found, those with the prefix in the mandate box.
    txt(1)->setText(QStringLiteral("M2"));
    digita(2, QStringLiteral("ROSSI L"));
    txt(2)->setFocus();
    attendi();
    tasto(txt(2), Qt::Key_F4);
    ASSERT_EQ(schermo->Lista->count(), 1);
    EXPECT_TRUE(schermo->Lista->item(0)->text().startsWith(QStringLiteral("M2")));
    const QPoint riga = schermo->Lista->visualItemRect(schermo->Lista->item(0)).center();
    QTest::mouseClick(schermo->Lista->viewport(), Qt::LeftButton, {}, riga);
    QTest::mouseDClick(schermo->Lista->viewport(), Qt::LeftButton, {}, riga);
    attendi();
    EXPECT_EQ(fuoco(), txt(3));
    EXPECT_EQ(righe(), QStringList({"3/ROSSI LUCA"}));
    EXPECT_TRUE(box.boxes().empty());
}

// Outside the grid mode F4 looks up the box entered last whatever has the focus: a button, a date
// button, the grid entered with the mouse.
TEST_F(ChkMovTest, F4LooksUpTheBoxEnteredLastFromEveryControl)
{
    apriSchermo();
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    // A search, so that "&X SELEZIONA" shows and the grid has lines.
    cerca();
    ASSERT_TRUE(schermo->CmdR[1]->isVisible());
    const struct {
        const char *nome;
        QWidget *controllo;
        Qt::FocusReason motivo;
    } casi[] = {
        {"&?", schermo->CmdR[2], Qt::TabFocusReason},
        {"&X SELEZIONA", schermo->CmdR[1], Qt::TabFocusReason},
        {"the start date's >", schermo->cmdData[0], Qt::TabFocusReason},
        {"the end date's >", schermo->cmdData[1], Qt::TabFocusReason},
        {"the grid entered with the mouse", schermo->Grid1, Qt::MouseFocusReason},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        txt(1)->setFocus();
        attendi();
        txt(1)->selectAll();
        QTest::keyClicks(txt(1), QStringLiteral("M1"));
        c.controllo->setFocus(c.motivo);
        attendi();
        ASSERT_EQ(fuoco(), c.controllo);
        ASSERT_FALSE(schermo->inGriglia());
        tasto(c.controllo, Qt::Key_F4);
        EXPECT_TRUE(schermo->inLista());
        ASSERT_TRUE(schermo->Lista->isVisible());
        EXPECT_EQ(schermo->Lista->count(), 2);
        EXPECT_EQ(fuoco(), schermo->Lista);
        tasto(schermo->Lista, Qt::Key_F2);
        EXPECT_FALSE(schermo->inLista());
        EXPECT_EQ(fuoco(), txt(1));
    }
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ChkMovTest, HeaderSortAndPickInTheGrid)
{
    apriSchermo();
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    digita(2, QStringLiteral("ROSSI M"));
    cerca();
    ASSERT_EQ(righe(), QStringList({"1/ROSSI MARIO", "2/ROSSI MARIO"}));

    // The right button on "CODICE": descending.
    grid::TextGrid *g = schermo->Grid1;
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->cellRect(0, 1).center());
    attendi();
    EXPECT_EQ(schermo->colonnaOrdine(), 1);
    EXPECT_EQ(righe(), QStringList({"2/ROSSI MARIO", "1/ROSSI MARIO"}));
    // " PRG" searches without an order clause.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(0, 0).center());
    attendi();
    EXPECT_EQ(schermo->colonnaOrdine(), 0);

    // Outside the grid mode Enter in the grid picks nothing: it goes on from the box entered last
    // (the product, the name having been left by Tab), as Down does.
    g->setFocus(Qt::MouseFocusReason);
    attendi();
    ASSERT_FALSE(schermo->inGriglia());
    tasto(g, Qt::Key_Return);
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(fuoco(), txt(4));

    // "&X SELEZIONA" moves into the grid; Enter picks the current line and closes.
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->cellRect(0, 1).center());
    attendi();
    schermo->CmdR[1]->click();
    attendi();
    EXPECT_EQ(fuoco(), g);
    EXPECT_TRUE(schermo->inGriglia());
    EXPECT_EQ(schermo->CmdR[1]->text(), "&X RICERCA");
    tasto(g, Qt::Key_Down);
    tasto(g, Qt::Key_Return);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gNumMovimento, 1);
}

TEST_F(ChkMovTest, LeavingHandsBackNothing)
{
    // A double click on the blank line of an empty result picks 0.
    apriSchermo();
    txt(1)->setText(QStringLiteral("NESSUNO"));
    cerca();
    grid::TextGrid *g = schermo->Grid1;
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 2).center());
    attendi();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gNumMovimento, 0);

    // "&USCITA" hands back 0 and keeps the widths the user gave the columns.
    apriSchermo();
    schermo->Grid1->setColWidth(4, 2000);
    schermo->CmdR[0]->click();
    attendi();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gNumMovimento, 0);
    apriSchermo();
    EXPECT_EQ(schermo->Grid1->ColWidth(4), 2000);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ChkMovTest, AFailedStatementIsReportedAndTheScreenStaysUsable)
{
    apriSchermo();
    esegui(QStringLiteral("ALTER TABLE TabCausali RENAME TO TabCausaliVecchia"));
    box.answer(vb::vbOK);
    cerca();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("RICERCA NON RIUSCITA")));
    EXPECT_EQ(schermo->Pannelli[0]->text(), "Mov.  0");
    EXPECT_TRUE(schermo->isVisible());

    esegui(QStringLiteral("ALTER TABLE TabCausaliVecchia RENAME TO TabCausali"));
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    cerca();
    EXPECT_EQ(righe().size(), 5);
}

TEST_F(ChkMovTest, TheThousandRowQuestion)
{
    esegui(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                          "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovIndice) SELECT 100 + i, 'M2', '001', ?, 1, 10, 10 FROM n"),
           {D});
    apriSchermo();
    txt(1)->setText(QStringLiteral("M2"));
    for (int i : {6, 7, 8})
        txt(i)->setText(QStringLiteral(" "));
    box.answer(vb::vbNo);
    cerca();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ESTRATTI 1000 MOVIMENTI: CONTINUO");
    EXPECT_EQ(righe().size(), 999);
    EXPECT_EQ(schermo->Pannelli[0]->text(), "Mov.  1000");
}

} // namespace
