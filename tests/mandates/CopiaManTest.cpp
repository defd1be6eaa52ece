// The mandate copy screen as its user drives it: opened with and without a client, the list of
// both modes, the marks, the movement list of a mandate, which boxes rebuild the list, and the copy.
#include "AmbienteSchermiMandati.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "mandates/CopiaMan.h"
#include "mandates/SchermiMandati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "ui/RegistroSchermi.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <functional>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

class CopiaManTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        impostaCopie();
        gDataAl = giorno(31, 12, 2023);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
        registro.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 5);
        registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 3000, 300);
        registro.versamento(QStringLiteral("M2"), giorno(1, 2, 2023), 1250, 1250);
        registro.versamento(QStringLiteral("M3"), giorno(1, 2, 2023), 100, 10);
        registro.indice(QStringLiteral("FONDO"), giorno(31, 12, 2023), 12.5);
        registro.indice(QStringLiteral("FONDO"), giorno(15, 6, 2024), 10);
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }
    void apriSchermo(int modo, std::int32_t cliente)
    {
        gParametro = static_cast<std::int16_t>(modo);
        gCodCliente = cliente;
        if (cliente > 0) LeggiTestataCliente(cliente);
        schermo.reset(static_cast<CopiaMan *>(Schermi().crea(Schermo::CopiaMan)));
        mostra(*schermo);
    }
    void digita(int i, const QString &testo) { digitaIn(schermo->Txt[static_cast<std::size_t>(i)], testo); }
    QString cella(int r, int c) const { return schermo->Grid1->TextMatrix(r, c); }
    QStringList segni() const
    {
        QStringList s;
        for (int r = 1; r < schermo->Grid1->Rows(); ++r)
            s << cella(r, 0);
        return s;
    }
    void doppioClick(int r, int c)
    {
        grid::TextGrid *g = schermo->Grid1;
        g->ensureVisible(r, c);
        const QPoint p = g->cellRect(r, c).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        eventi();
    }

    std::unique_ptr<CopiaMan> schermo;
};

TEST_F(CopiaManTest, OpenedWithoutAClientWaitsForOne)
{
    apriSchermo(0, 0);
    EXPECT_EQ(schermo->windowTitle(), "DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO");
    EXPECT_TRUE(schermo->Txt[1]->isEnabled());
    EXPECT_TRUE(schermo->Txt[2]->isEnabled());
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_FALSE(schermo->pctNewCli->isVisible());
    EXPECT_FALSE(schermo->Combo1->isEnabled());
    EXPECT_EQ(schermo->Txt[3]->text(), "15");
    EXPECT_EQ(schermo->Txt[5]->text(), "2024");
    EXPECT_EQ(gTabMovTemp, "MovPersCli");

    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    digita(1, QStringLiteral("99"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CODICE CLIENTE INESISTENTE");
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. 1")));
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());

    // A known client and an end date: the list.
    schermo->Txt[1]->clear();
    digita(1, QStringLiteral("5"));
    EXPECT_EQ(schermo->Txt[2]->text().trimmed(), "ROSSI MARIO");
    EXPECT_TRUE(schermo->Grid1->isVisible());
    EXPECT_EQ(schermo->righe().size(), 3u);
}

TEST_F(CopiaManTest, BothModesListTheActiveMandates)
{
    apriSchermo(0, 5);
    EXPECT_FALSE(schermo->Txt[1]->isEnabled());
    EXPECT_FALSE(schermo->Txt[2]->isEnabled());
    EXPECT_EQ(schermo->Txt[1]->text(), "5");
    EXPECT_EQ(schermo->Txt[3]->text(), "31");
    ASSERT_TRUE(schermo->Grid1->isVisible());
    EXPECT_TRUE(schermo->pctNewCli->isVisible());
    EXPECT_EQ(cella(0, 5), "    SALDO");
    ASSERT_EQ(schermo->Grid1->Rows(), 4);
    EXPECT_EQ(cella(1, 1), "M1");
    EXPECT_EQ(cella(1, 3), "FONDO-FONDO" + QString(17, ' '));
    EXPECT_EQ(cella(1, 4), " 73,17");
    EXPECT_EQ(cella(1, 5), "     3.750,00");
    EXPECT_EQ(cella(1, 6), "      300,000");
    EXPECT_EQ(cella(1, 7), "      12,50");
    // A product without prices: "--".
    EXPECT_EQ(cella(2, 1), "M2");
    EXPECT_EQ(cella(2, 6), "      --");
    EXPECT_EQ(cella(2, 7), "      --");
    EXPECT_EQ(schermo->Pannelli[0]->text(), "Mandati  3");
    EXPECT_EQ(schermo->Pannelli[1]->text(), "Saldo  5.125,00");
    EXPECT_TRUE(schermo->lbPrimoMov->text().startsWith(QStringLiteral("Primo mov: 01/02/2023")));
    fotografa(*schermo, QStringLiteral("copiaman_saldo"));
    schermo.reset();

    apriSchermo(1, 5);
    EXPECT_EQ(schermo->windowTitle(), "DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO");
    EXPECT_TRUE(schermo->Combo1->isEnabled());
    EXPECT_EQ(cella(0, 5), " INV.EFFETT.");
    EXPECT_EQ(cella(1, 5), "     3.000,00");
    // The capital at the registration date's index.
    EXPECT_EQ(cella(1, 6), "      300,000");
    EXPECT_EQ(cella(1, 7), "      10,00");
    fotografa(*schermo, QStringLiteral("copiaman_investito"));
}

// Each row shows its figure to the cent; the status total is the sum of the rows as they show.
TEST_F(CopiaManTest, TheStatusTotalIsTheSumOfTheRowsShown)
{
    for (const char *m : {"M4", "M5"}) {
        registro.mandato(QString::fromLatin1(m), QStringLiteral("FONDO"), 12);
        registro.versamento(QString::fromLatin1(m), giorno(1, 2, 2023), 40, 3.333);
    }
    apriSchermo(0, 12);
    ASSERT_EQ(schermo->righe().size(), 2u);
    EXPECT_EQ(cella(1, 5).trimmed(), "41,66"); // 3.333 units at 12.5: 41.6625
    EXPECT_EQ(cella(2, 5).trimmed(), "41,66");
    EXPECT_EQ(schermo->Pannelli[1]->text(), "Saldo  83,32");
}

TEST_F(CopiaManTest, MarksAndTheMovementList)
{
    apriSchermo(0, 5);
    testsupport::ScriptedDialogs box;
    int liste = 0;
    box.onModal(QStringLiteral("EleMovCl"), [&liste](QDialog &d) {
        ++liste;
        EXPECT_EQ(gCodMandato, "M2");
        EXPECT_EQ(gDataAl, giorno(31, 12, 2023));
        EXPECT_EQ(gTabMovTemp, "MovPersCli");
        d.reject();
        return int(QDialog::Rejected);
    });

    doppioClick(1, 3);
    doppioClick(3, 5);
    EXPECT_EQ(segni(), (QStringList{"S", " ", "S"}));
    schermo->cmdInverti->click();
    EXPECT_EQ(segni(), (QStringList{" ", "S", " "}));
    EXPECT_FALSE(schermo->Option1[0]->isChecked());
    EXPECT_FALSE(schermo->Option1[1]->isChecked());
    schermo->Option1[0]->click();
    EXPECT_EQ(segni(), (QStringList{"S", "S", "S"}));

    // On the grid: N and space clear the current row, S marks it.
    schermo->Grid1->setFocus();
    schermo->Grid1->setRow(2);
    QTest::keyClick(schermo->Grid1, Qt::Key_N);
    EXPECT_EQ(segni(), (QStringList{"S", " ", "S"}));
    QTest::keyClick(schermo->Grid1, Qt::Key_S);
    schermo->Grid1->setRow(3);
    QTest::keyClick(schermo->Grid1, Qt::Key_Space);
    EXPECT_EQ(segni(), (QStringList{"S", "S", " "}));

    // The mandate cell opens the movement list and leaves the marks to the rebuilt list.
    doppioClick(2, 1);
    EXPECT_EQ(liste, 1);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(schermo->Grid1->isVisible());
    EXPECT_EQ(segni(), (QStringList{" ", " ", " "}));

    // Enter on the list counts as Down from the box entered last: it opens nothing.
    schermo->Txt[9]->setFocus();
    eventi();
    QTest::mouseClick(schermo->Grid1->viewport(), Qt::LeftButton, {},
                      schermo->Grid1->cellRect(2, 1).center());
    eventi();
    ASSERT_TRUE(schermo->Grid1->hasFocus());
    QTest::keyClick(schermo->Grid1, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->Txt[10]->hasFocus());
    EXPECT_EQ(liste, 1);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(CopiaManTest, WhichBoxesRebuildTheList)
{
    apriSchermo(0, 5);
    // A change to the work table shows only when the list is read again without a new extract.
    auto ritocca = [] {
        gDbWork.execute(
            QStringLiteral("UPDATE MovPersCli SET MovQuote = MovQuote * 2 WHERE MovMandato = 'M3'"));
    };
    ritocca();
    digita(8, QStringLiteral("PROVA"));
    EXPECT_EQ(cella(3, 6), "       10,000");
    digita(9, QStringLiteral("14"));
    EXPECT_EQ(cella(3, 6), "       20,000");
    // The end date extracts again.
    digita(3, QStringLiteral("30"));
    EXPECT_EQ(cella(3, 6), "       10,000");
}

TEST_F(CopiaManTest, TheCopyEndsWaitingForAClient)
{
    apriSchermo(0, 5);
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "Selezionare almeno un Mandato");
    EXPECT_EQ(box.lastBox().icon, 0);

    doppioClick(1, 3);
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.boxes()[1].prompt, "Creo il nuovo Cliente ROSSI MARIO 150624" + QString(17, ' '));
    EXPECT_EQ(box.boxes()[1].title, "NUOVO CLIENTE");
    EXPECT_EQ(box.lastBox().prompt, "Duplica regolarmente effettuata");
    EXPECT_EQ(schermo->Txt[8]->text(), "150624");
    EXPECT_EQ(schermo->Txt[1]->text(), " ");
    EXPECT_EQ(schermo->Txt[2]->text(), " ");
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_FALSE(schermo->pctNewCli->isVisible());
    EXPECT_GT(gCodCliente, 40);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1A' AND CoCliente = ?"),
              {dao::Value(static_cast<long long>(gCodCliente))}),
        1);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M1A' AND MovQuote = 300 "
                             "AND MovImporto = 3750 AND MovIndice = 12.5 AND MovData = ?"),
              {dao::Value(static_cast<double>(giorno(15, 6, 2024)))}),
        1);
}

// A name typed in the target's name box and "&DUPLICA" pressed before the box was checked (the
// mouse, or Alt+D with the caret still in the box): the name is looked up first. A name that names
// nobody is refused before anything is asked or copied; one that names a client takes the copy,
// and no check comes after the copy.
TEST_F(CopiaManTest, ANameTypedForTheTargetIsLookedUpBeforeTheCopy)
{
    const struct {
        const char *nome;
        bool conTasto;
        int copiati;
    } casi[] = {
        {"NESSUNO TALE", false, 0}, {"NESSUNO TALE", true, 0}, {"VERDI", false, 1}, {"VERDI", true, 1}};
    for (const auto &c : casi) {
        const QString caso = QString::fromLatin1(c.nome) + (c.conTasto ? " Alt+D" : " clic");
        apriSchermo(0, 5);
        doppioClick(1, 3);
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        QLineEdit *nome = schermo->Txt[7];
        nome->setFocus();
        eventi();
        nome->selectAll();
        QTest::keyClicks(nome, QString::fromLatin1(c.nome));
        if (c.conTasto)
            QTest::keyClick(schermo->windowHandle(), Qt::Key_D, Qt::AltModifier);
        else
            QTest::mouseClick(schermo->cmdCopia, Qt::LeftButton);
        QTest::qWait(250);
        eventi();
        ASSERT_EQ(box.boxes().size(), 1u) << caso.toStdString();
        EXPECT_EQ(box.lastBox().prompt,
                  c.copiati ? "Duplica regolarmente effettuata" : "NUOVO CLIENTE NON CODIFICATO")
            << caso.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1A'")), c.copiati)
            << caso.toStdString();
        EXPECT_EQ(conta(QStringLiteral(
                      "SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1A' AND CoCliente = 40")),
                  c.copiati)
            << caso.toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti")), 3) << caso.toStdString();
        if (!c.copiati) {
            EXPECT_TRUE(nome->hasFocus()) << caso.toStdString();
        }
        schermo.reset();
        gDbDati.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M1A'"));
        gDbDati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M1A'"));
        gDbDati.execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M1A'"));
    }
}

// The client a copy makes holds its empty texts as every client row does: one blank.
TEST_F(CopiaManTest, TheNewClientsEmptyTextsAreOneBlank)
{
    apriSchermo(0, 5);
    doppioClick(1, 3);
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.lastBox().prompt, "Duplica regolarmente effettuata");
    const dao::Value nuovo(static_cast<long long>(gCodCliente));
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ?"), {nuovo}), 1);
    dao::Recordset colonne = gDbDati.openRecordset(
        QStringLiteral("SELECT name FROM pragma_table_info('Clienti') WHERE type LIKE 'TEXT%'"),
        dao::RecordsetType::Snapshot);
    QStringList vuote;
    for (; !colonne.eof(); colonne.moveNext()) {
        const QString colonna = colonne.field(QStringLiteral("name")).toString();
        if (conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ? AND %1 = ''").arg(colonna),
                  {nuovo}) > 0)
            vuote << colonna;
    }
    colonne.close();
    EXPECT_TRUE(vuote.isEmpty()) << vuote.join(QStringLiteral(", ")).toStdString();
}

// After "&DUPLICA" has copied, what was typed for the copy is done with: the screen waits for the
// next client, and neither the next client typed in box 1 nor "&USCITA" asks.
TEST_F(CopiaManTest, AfterTheCopyNothingIsLeftToConfirm)
{
    apriSchermo(0, 0);
    digita(1, QStringLiteral("5"));
    ASSERT_EQ(schermo->righe().size(), 3u);
    testsupport::ScriptedDialogs box;
    doppioClick(1, 3);
    digita(8, QStringLiteral("X1"));
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 2u);
    ASSERT_EQ(box.lastBox().prompt, "Duplica regolarmente effettuata");
    digita(1, QStringLiteral("5"));
    EXPECT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
    QTest::mouseClick(schermo->CmdRp, Qt::LeftButton);
    eventi();
    EXPECT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
    EXPECT_FALSE(schermo->isVisible());
}

// The end date and the registration date only rebuild the list: changed by typing or with their
// ">", then "&USCITA" or F2, nothing is asked. The suffix typed for the copy is asked about.
TEST_F(CopiaManTest, TheDatesOnlyRebuildTheListTheSuffixIsWork)
{
    testsupport::ScriptedDialogs box;
    const auto scegliData = [&](QPushButton *bottone, vb::Date data) {
        box.onModal(QStringLiteral("Datario"), [data](QDialog &) {
            gDataScelta = data;
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(bottone, Qt::LeftButton);
        eventi();
    };
    const struct {
        const char *nome;
        std::function<void()> cambia;
        bool chiede;
    } casi[] = {
        {"end day typed", [this] { digita(3, QStringLiteral("30")); }, false},
        {"end month typed", [this] { digita(4, QStringLiteral("10")); }, false},
        {"end date picked", [&] { scegliData(schermo->cmdData, vb::DateSerial(2023, 11, 30)); }, false},
        {"registration day typed", [this] { digita(9, QStringLiteral("14")); }, false},
        {"registration date picked", [&] { scegliData(schermo->cmdDataReg, vb::DateSerial(2024, 5, 2)); },
         false},
        {"suffix typed", [this] { digita(8, QStringLiteral("X1")); }, true},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"USCITA", [this] { QTest::mouseClick(schermo->CmdRp, Qt::LeftButton); }},
        {"F2", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            apriSchermo(0, 5);
            ASSERT_EQ(schermo->righe().size(), 3u);
            const std::size_t prima = box.boxes().size();
            c.cambia();
            ASSERT_TRUE(schermo->Grid1->isVisible()) << "the list rebuilt";
            if (c.chiede) box.answer(vb::vbNo);
            via.esci();
            eventi();
            if (c.chiede) {
                ASSERT_EQ(box.boxes().size(), prima + 1);
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_TRUE(schermo->isVisible());
            } else {
                EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(schermo->isVisible());
            }
        }
}

TEST_F(CopiaManTest, CopiesAfterAMovementWasSavedInTheList)
{
    apriSchermo(0, 5);
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("EleMovCl"), [](QDialog &d) {
        // What a save in the entry screen leaves: the movement, in the table and in the extract.
        for (const QString &t : {QStringLiteral("Movimenti"), QStringLiteral("MovPersCli")})
            gDbWork.execute(
                QStringLiteral("INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                               "MovImporto, MovMonetaImp, MovTipo) VALUES (50, 'M3', '001', ?, 10, "
                               "100, 'EUR', ' ')")
                    .arg(t),
                {dao::Value(static_cast<double>(giorno(1, 3, 2023)))});
        gDatiModificati = 1;
        d.accept();
        return int(QDialog::Accepted);
    });
    doppioClick(3, 1);
    ASSERT_EQ(cella(3, 6), "       20,000");
    doppioClick(3, 3);
    box.answer(vb::vbOK);
    schermo->Txt[6]->setText(QStringLiteral("40"));
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "Duplica regolarmente effettuata");
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M3A' AND MovQuote = 20 "
                             "AND MovImporto = 250")),
        1);
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M3A' AND CoCliente = 40")),
              1);
}

TEST_F(CopiaManTest, AnUnknownTargetIsRefusedAndTheNetGrossChoiceIsPutBack)
{
    gLordo = 1;
    apriSchermo(1, 5);
    EXPECT_EQ(schermo->Combo1->currentText(), "Lordo");
    schermo->Combo1->setCurrentIndex(0);
    emit schermo->Combo1->activated(0);
    EXPECT_EQ(gLordo, 0);

    testsupport::ScriptedDialogs box;
    doppioClick(1, 3);
    schermo->Txt[6]->setText(QStringLiteral("999"));
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CODICE NUOVO CLIENTE INESISTENTE");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 3);
    EXPECT_TRUE(schermo->Grid1->isVisible());

    schermo->close();
    schermo.reset();
    EXPECT_EQ(gLordo, 1);
}

// Another screen read client 12 into the record last, and the opener set only the code of client 5:
// the screen shows client 5, and the new client of the copy is client 5 under the suffix; after the
// copy nothing of client 5's list is left on the screen.
TEST_F(CopiaManTest, OpensOnTheClientOfItsCodeWhateverTheRecordHolds)
{
    LeggiTestataCliente(12);
    gParametro = 0;
    gCodCliente = 5;
    schermo.reset(static_cast<CopiaMan *>(Schermi().crea(Schermo::CopiaMan)));
    mostra(*schermo);
    EXPECT_EQ(schermo->Txt[1]->text(), "5");
    EXPECT_EQ(schermo->Txt[2]->text().trimmed(), "ROSSI MARIO");
    ASSERT_EQ(schermo->righe().size(), 3u);

    testsupport::ScriptedDialogs box;
    schermo->Option1[0]->click();
    schermo->Txt[8]->setText(QStringLiteral("CPY"));
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt,
              QStringLiteral("Creo il nuovo Cliente ") + QStringLiteral("ROSSI MARIO CPY").leftJustified(35));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'ROSSI MARIO CPY' AND "
                                   "CliCodice = ?"),
                    {dao::Value(static_cast<long long>(gCodCliente))}),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc LIKE 'BIANCHI ANNA %'")), 0);
    EXPECT_EQ(schermo->Pannelli[0]->text(), "");
    EXPECT_EQ(schermo->Pannelli[1]->text(), "");
}

// Without a stored size the screen opens wide enough for every column and some fifteen mandates,
// and the mandate column holds a copy's code whole.
TEST_F(CopiaManTest, OpensAtTheSizeItsListNeedsWithTheMandateCodesWhole)
{
    registro.mandato(QStringLiteral("100000007A"), QStringLiteral("FONDO"), 5);
    registro.versamento(QStringLiteral("100000007A"), giorno(1, 2, 2023), 100, 10);
    apriSchermo(0, 5);
    ASSERT_EQ(schermo->righe().size(), 4u);
    grid::TextGrid *g = schermo->Grid1;
    EXPECT_GE(forms::twipsToPixels(g->ColWidth(1), g),
              QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("100000007A")) + 4);
    const QRect area = schermo->screen()->availableGeometry();
    int colonne = 0;
    for (int c = 0; c < g->Cols(); ++c)
        colonne += forms::twipsToPixels(g->ColWidth(c), g);
    const int riga = forms::twipsToPixels(g->RowHeight(0), g);
    EXPECT_LE(schermo->frameGeometry().width(), area.width());
    EXPECT_GE(g->viewport()->width(), std::min(colonne, area.width() - 80));
    EXPECT_GE(g->viewport()->height(), std::min(15 * riga, area.height() - 200));
}

// A code that names no client sends the focus back to the code box, after a copy as before it.
TEST_F(CopiaManTest, AnUnknownClientAfterACopyGoesBackToTheCodeBox)
{
    apriSchermo(0, 0);
    digita(1, QStringLiteral("5"));
    ASSERT_EQ(schermo->righe().size(), 3u);
    testsupport::ScriptedDialogs box;
    doppioClick(1, 3);
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    schermo->cmdCopia->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(schermo->Pannelli[0]->text(), "");

    box.answer(vb::vbOK);
    digita(1, QStringLiteral("999"));
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "CODICE CLIENTE INESISTENTE");
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. 1")));
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());
}

} // namespace

// The registration year left by a key (full, or Tab) is checked then, and the list rebuilt once:
// Enter on the control the focus went to moves on from it as Tab, without leaving the year again,
// so the marks made on the rebuilt list stay and the focus does not come back.
TEST_F(CopiaManTest, EnterAfterTheLastBoxWasLeftByAKeyMovesOnWithoutCheckingItAgain)
{
    const struct {
        const char *nome;
        const char *anno;
        bool tab;
        const char *dove, *poi;
    } casi[] = {{"full year", "2023", false, "CmdRp", "cmdCopia"},
                {"Tab", "23", true, "cmdData", "cmdDataReg"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(0, 5);
        testsupport::ScriptedDialogs box;
        QLineEdit *anno = schermo->Txt[11];
        anno->setFocus();
        eventi();
        anno->selectAll();
        QTest::keyClicks(anno, QString::fromLatin1(c.anno));
        if (c.tab) QTest::keyClick(anno, Qt::Key_Tab);
        eventi();
        ASSERT_EQ(QApplication::focusWidget()->objectName(), c.dove);
        // A change to the work table shows only if the list is read again.
        gDbWork.execute(
            QStringLiteral("UPDATE MovPersCli SET MovQuote = MovQuote * 2 WHERE MovMandato = 'M3'"));
        schermo->Option1[0]->click();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        eventi();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.poi);
        EXPECT_EQ(cella(3, 6), "       10,000") << "the list was made again";
        EXPECT_EQ(segni(), (QStringList{"S", "S", "S"}));
        EXPECT_TRUE(box.boxes().empty());
        schermo.reset();
    }
}

// The target's code checked sends the focus to "&DUPLICA" with the code's box still the current
// one: Enter there goes on to the target's name, as Down from the code, and copies nothing.
TEST_F(CopiaManTest, EnterOnTheCopyAfterTheTargetsCodeGoesToItsName)
{
    apriSchermo(0, 5);
    testsupport::ScriptedDialogs box;
    doppioClick(1, 3);
    digita(6, QStringLiteral("40"));
    ASSERT_TRUE(schermo->cmdCopia->hasFocus());
    QTest::keyClick(schermo->cmdCopia, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->Txt[7]->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 3);
    EXPECT_TRUE(box.boxes().empty());
}

// The end date picked with its ">" from the end day made the list again: marks made on it stay when
// a press on "&USCITA", let go off it, is followed by Enter, which goes on from the day unchanged.
TEST_F(CopiaManTest, EnterAfterADatePickedKeepsTheMarks)
{
    apriSchermo(0, 5);
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("Datario"), [](QDialog &) {
        gDataScelta = vb::DateSerial(2023, 11, 30);
        return int(QDialog::Accepted);
    });
    schermo->Txt[3]->setFocus();
    eventi();
    QTest::mouseClick(schermo->cmdData, Qt::LeftButton);
    eventi();
    ASSERT_EQ(schermo->Txt[3]->text(), "30");
    ASSERT_TRUE(schermo->Grid1->isVisible());
    QTest::mouseClick(schermo->Option1[0], Qt::LeftButton);
    eventi();
    ASSERT_EQ(segni(), (QStringList{"S", "S", "S"}));
    QTest::mousePress(schermo->CmdRp, Qt::LeftButton);
    eventi();
    QTest::mouseRelease(schermo->CmdRp, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    eventi();
    ASSERT_TRUE(schermo->CmdRp->hasFocus());
    QTest::keyClick(schermo->CmdRp, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->Txt[4]->hasFocus());
    EXPECT_EQ(segni(), (QStringList{"S", "S", "S"})) << "the list was made again";
    EXPECT_TRUE(box.boxes().empty());
}
