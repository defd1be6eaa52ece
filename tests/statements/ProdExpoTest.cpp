// The export layout screen as its user drives it, offscreen: the settings' boxes read and written
// through the main INI file, their keys, the file dialog, and the two layout grids edited in place,
// refused rows, heading sorts and drop-downs, checked against the tables.
#include "situation/AmbienteSituazione.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "statements/EsportazioneSaldi.h"
#include "statements/ProdExpo.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using namespace nivaro;

namespace
{

const QStringList kChiavi{QStringLiteral("EspSaldiC"),  QStringLiteral("EspSaldiF"),
                          QStringLiteral("EspSaldiG"),  QStringLiteral("EspSaldRmP"),
                          QStringLiteral("EspSaldRmF"), QStringLiteral("EspSaldRmY"),
                          QStringLiteral("EspSaldRmX"), QStringLiteral("EspSaldXls")};

class ProdExpoTest : public testsituazione::AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        RegistraSchermiEsportazioni();
        // The installation's default layout names products this catalogue lacks: a small one instead.
        esegui("DELETE FROM TabProdExpo");
        esegui("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('0001', 'BTP ITALIA'), "
               "('0002', 'AZIONI EUROPA'), ('0003', 'CONTO DEPOSITO')");
        esegui("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0002', 8, 26), ('0001', 9, 26), "
               "('0001', 12, 3), ('0009', 13, 26)");
        esegui("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZIONARI', '5'), ('BOND', '2'), "
               "('ALTRO', '0')");
        esegui("INSERT INTO TabCategExpo (Codice, Riga) VALUES ('BOND', 402), ('AZIONARI', 401)");
    }
    void TearDown() override
    {
        schermo.reset();
        gPathTesti.clear();
        AmbienteSituazione::TearDown();
    }
    static void esegui(const char *sql) { gDbDati.execute(QString::fromLatin1(sql)); }
    static QString valore(const QString &sql)
    {
        const auto riga = gDbDati.firstRow(sql);
        return riga ? (*riga)[0].toString() : QStringLiteral("(nessuna)");
    }
    static QString ini(const QString &chiave)
    {
        return LeggiIni(gPathIni,
                        chiave == QLatin1String("NOMEXCLI") ? QStringLiteral("ESPSALDI")
                                                            : QStringLiteral("PARAMETRI"),
                        chiave);
    }
    void apri()
    {
        schermo.reset(static_cast<ProdExpo *>(Schermi().crea(Schermo::ProdExpo)));
        testapp::attiva(*schermo);
    }
    // A grid's rows as "cell|cell|..." lines, the blank new row left out.
    static QStringList righe(grid::DataGridModel *m)
    {
        QStringList r;
        for (int i = 0; i + 1 < m->rowCount(); ++i) {
            QStringList celle;
            for (int c = 0; c < m->columnCount(); ++c)
                celle << m->data(m->index(i, c)).toString();
            r << celle.join(QLatin1Char('|'));
        }
        return r;
    }
    // Types into a cell as the user does (the first key opens the editor) and stores it.
    void digita(grid::DataGrid *g, int riga, int col, const QString &testo)
    {
        QTableView *vista = g->splitView(0);
        vista->setFocus();
        g->setCurrentCell(riga, col);
        QApplication::processEvents();
        QTest::keyClick(vista, testo[0].toLatin1());
        for (QLineEdit *e : vista->findChildren<QLineEdit *>())
            if (e->isVisible()) QTest::keyClicks(e, testo.mid(1));
        g->commitEdit();
        QApplication::processEvents();
    }
    // Picks a drop-down entry by its position in the list.
    void scegli(grid::DataGrid *g, int riga, int voce, QStringList *voci = nullptr)
    {
        QTableView *vista = g->splitView(0);
        vista->setFocus();
        g->setCurrentCell(riga, 0);
        vista->edit(vista->currentIndex());
        QApplication::processEvents();
        QComboBox *combo = nullptr;
        for (QComboBox *c : vista->findChildren<QComboBox *>())
            if (c->isVisible()) combo = c;
        ASSERT_NE(combo, nullptr);
        if (voci)
            for (int i = 0; i < combo->count(); ++i)
                *voci << combo->itemText(i);
        combo->setCurrentIndex(voce);
        g->commitEdit();
        QApplication::processEvents();
    }
    void clicIntestazione(grid::DataGrid *g, int col, Qt::MouseButton bottone)
    {
        QHeaderView *h = g->splitView(0)->horizontalHeader();
        const QPoint punto(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), bottone, Qt::NoModifier, punto);
        QApplication::processEvents();
    }

    testsupport::ScriptedDialogs box;
    std::unique_ptr<ProdExpo> schermo;
};

TEST_F(ProdExpoTest, WithoutSettingsTheBoxesShowTheDefaultsAndEachButtonWritesThemAgain)
{
    apri();
    EXPECT_EQ(schermo->windowTitle(), "PRODOTTI DA ESPORTARE");
    const QStringList colonne{"00", "26", "00", "00"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(schermo->Txt[std::size_t(i)]->text(), colonne[i - 1]) << i;
    for (int i = 5; i <= 11; ++i)
        EXPECT_EQ(schermo->Txt[std::size_t(i)]->text(), "") << i;
    EXPECT_FALSE(schermo->chkFoglio->isChecked());

    // An empty column box is written "00"; pressing twice writes the same.
    schermo->Txt[3]->clear();
    for (int volta = 0; volta < 2; ++volta) {
        testapp::clicca(schermo->Command1[0]);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(ini("EspSaldiC"), "00260000");
        for (const QString &k : kChiavi.mid(1))
            EXPECT_EQ(ini(k), "") << k;
        EXPECT_EQ(ini("NOMEXCLI"), "0");
    }
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ProdExpoTest, SettingsAreReadAsStoredAndWrittenTrimmedOnlyByTheButtons)
{
    struct Caso {
        const char *espSaldiC;
        QStringList caselle;
        const char *scritto;
    };
    // Cut to eight characters, padded with blanks, each box written as its number in two digits.
    const std::vector<Caso> casi{
        {"0126030499", {"01", "26", "03", "04"}, "01260304"},
        {"0526", {"05", "26", "  ", "  "}, "05260000"},
        {"   ", {"00", "26", "00", "00"}, "00260000"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.espSaldiC);
        ScriviIni(gPathIni, "PARAMETRI", "EspSaldiC", QString::fromLatin1(c.espSaldiC));
        ScriviIni(gPathIni, "PARAMETRI", "EspSaldiF", "Foglio1");
        ScriviIni(gPathIni, "PARAMETRI", "EspSaldRmP", "/dati/Rendimento.xls");
        ScriviIni(gPathIni, "ESPSALDI", "NOMEXCLI", "1");
        apri();
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(schermo->Txt[std::size_t(i)]->text(), c.caselle[i - 1]) << i;
        EXPECT_EQ(schermo->Txt[5]->text(), "Foglio1");
        EXPECT_EQ(schermo->Txt[7]->text(), "/dati/Rendimento.xls");
        EXPECT_TRUE(schermo->chkFoglio->isChecked());

        // Closing by the window writes nothing.
        schermo->Txt[5]->setText("ALTRO");
        schermo->chkFoglio->setChecked(false);
        schermo->reject();
        EXPECT_EQ(ini("EspSaldiF"), "Foglio1");
        EXPECT_EQ(ini("NOMEXCLI"), "1");

        apri();
        schermo->Txt[8]->setText("  RISULTATI ");
        schermo->chkFoglio->setChecked(false);
        testapp::clicca(schermo->Command1[1]);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(ini("EspSaldiC"), QString::fromLatin1(c.scritto));
        EXPECT_EQ(ini("EspSaldRmF"), "RISULTATI");
        EXPECT_EQ(ini("NOMEXCLI"), "0");
    }
}

TEST_F(ProdExpoTest, KeysInTheBoxes)
{
    apri();
    auto t = [this](int i) { return schermo->Txt[std::size_t(i)]; };
    struct Caso {
        int da;
        int tasto;
        int verso;
    };
    // Up and Down go round the eleven boxes; Enter goes to the next control.
    const std::vector<Caso> giri{{1, Qt::Key_Up, 11},
                                 {11, Qt::Key_Down, 1},
                                 {4, Qt::Key_Down, 5},
                                 {6, Qt::Key_Up, 5},
                                 {1, Qt::Key_Return, 2}};
    for (const Caso &c : giri) {
        t(c.da)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(t(c.da), Qt::Key(c.tasto));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), t(c.verso)) << c.da << " " << c.tasto;
    }
    // A disabled box is skipped.
    t(11)->setEnabled(false);
    t(1)->setFocus();
    QTest::keyClick(t(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), t(10));
    t(11)->setEnabled(true);

    struct Battitura {
        int casella;
        const char *tasti;
        const char *testo;
    };
    const std::vector<Battitura> battiture{
        {2, "a7b", "7"},
        {9, "x12", "12"},
        {5, "foglio", "FOGLIO"},
        {8, "ris", "RIS"},
        {7, "Rend.xls", "Rend.xls"},
        {11, "Graf.xls", "Graf.xls"},
        {6, "123", "12"},
    };
    for (const Battitura &b : battiture) {
        t(b.casella)->setFocus();
        QApplication::processEvents();
        t(b.casella)->clear();
        QTest::keyClicks(t(b.casella), QString::fromLatin1(b.tasti));
        EXPECT_EQ(t(b.casella)->text(), QString::fromLatin1(b.testo)) << b.casella;
    }
}

TEST_F(ProdExpoTest, DoubleClickOnAFileBoxOpensTheDialogAndCancelKeepsTheText)
{
    apri();
    const QString scelto = cartella.write(QStringLiteral("testi/Grafici.xls"), "x");
    struct Caso {
        int casella;
        const char *titolo;
        bool conferma;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {7, "FILE CON IL CALCOLO RENDIMENTO MEDIO", false, "prima"},
        {11, "FILE CON I GRAFICI", false, "prima"},
        {11, "FILE CON I GRAFICI", true, scelto},
    };
    for (const Caso &c : casi) {
        QLineEdit *t = schermo->Txt[std::size_t(c.casella)];
        t->setText("prima");
        QString titolo, cartellaIniziale, filtro;
        box.onModal(QStringLiteral("CmmDlg"), [&](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            titolo = f.windowTitle();
            cartellaIniziale = f.directory().absolutePath();
            filtro = f.nameFilters().join(';');
            if (!c.conferma) return int(QDialog::Rejected);
            f.selectFile(scelto);
            return int(QDialog::Accepted);
        });
        QTest::mouseDClick(t, Qt::LeftButton);
        EXPECT_EQ(titolo, QString::fromLatin1(c.titolo));
        EXPECT_EQ(cartellaIniziale, QDir(gPathTesti).absolutePath());
        EXPECT_EQ(filtro, "Excel (*.xls)");
        EXPECT_EQ(t->text(), c.atteso);
    }
}

TEST_F(ProdExpoTest, TheGridsShowTheLayoutAndTheirDropDownsTheChoices)
{
    apri();
    // By code; one product on two rows is shown twice; a code the catalogue lacks is not shown.
    EXPECT_EQ(righe(schermo->DataExpo),
              (QStringList{"0001|BTP ITALIA|9|26", "0001|BTP ITALIA|12|3", "0002|AZIONI EUROPA|8|26"}));
    EXPECT_EQ(righe(schermo->DataCatRig), (QStringList{"AZIONARI|401", "BOND|402"}));

    QStringList prodotti, categorie;
    scegli(schermo->TDBGrid2, 0, 0, &prodotti);
    scegli(schermo->TDBGrid1, 0, 0, &categorie);
    // Products by description; categories only with a risk class above "0".
    EXPECT_EQ(prodotti, (QStringList{"0002  AZIONI EUROPA", "0001  BTP ITALIA", "0003  CONTO DEPOSITO"}));
    EXPECT_EQ(categorie, (QStringList{"AZIONARI", "BOND"}));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ProdExpoTest, RowsAreAddedChangedAndDeletedInPlaceAndTakenOrInvalidRowsAreRefused)
{
    apri();
    grid::DataGrid *g = schermo->TDBGrid2;
    // A new product on the blank row: placed after the highest row, then moved to row 30.
    scegli(g, schermo->DataExpo->rowCount() - 1, 2);
    EXPECT_EQ(valore("SELECT Riga || '/' || Colonna FROM TabProdExpo WHERE Codice = '0003'"), "14/26");
    digita(g, 3, 2, "30");
    EXPECT_EQ(valore("SELECT Riga FROM TabProdExpo WHERE Codice = '0003'"), "30");
    EXPECT_EQ(righe(schermo->DataExpo).value(3), "0003|CONTO DEPOSITO|30|26");
    // A changed product shows its description at once.
    scegli(g, 2, 1);
    EXPECT_EQ(valore("SELECT Codice FROM TabProdExpo WHERE Riga = 8"), "0001");
    EXPECT_EQ(righe(schermo->DataExpo).value(2), "0001|BTP ITALIA|8|26");

    struct Caso {
        const char *riga;
        const char *messaggio;
    };
    const std::vector<Caso> rifiuti{{"12", "RIGA 12 GIA' UTILIZZATA"},
                                    {"256", "RIGA NON VALIDA (DA 0 A 255)"}};
    const QString prima = valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabProdExpo");
    for (const Caso &c : rifiuti) {
        box.answer(forms::vbOK);
        digita(g, 0, 2, QString::fromLatin1(c.riga));
        ASSERT_FALSE(box.boxes().empty()) << c.riga;
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabProdExpo"), prima);
        EXPECT_EQ(g->row(), 0); // the grid stays on the row
        // The refused number stays in its cell for the correction; Esc lets it go.
        ASSERT_TRUE(g->isEditing());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.riga));
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(g->isEditing());
    }
    // Row 0 and row 255 are rows.
    digita(g, 0, 2, "255");
    EXPECT_EQ(valore("SELECT Codice FROM TabProdExpo WHERE Riga = 255"), "0001");

    // Deleted with the Delete key.
    const int righePrima = int(schermo->DataExpo->rowCount());
    g->splitView(0)->setFocus();
    g->setCurrentCell(3, 0);
    QTest::keyClick(g->splitView(0), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(schermo->DataExpo->rowCount(), righePrima - 1);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM TabProdExpo WHERE Codice = '0003'"), "0");

    // The categories: a new one after the highest row; a taken row refused.
    grid::DataGrid *c = schermo->TDBGrid1;
    scegli(c, schermo->DataCatRig->rowCount() - 1, 0);
    EXPECT_EQ(valore("SELECT Riga FROM TabCategExpo WHERE Codice = 'AZIONARI' ORDER BY Riga DESC"), "403");
    box.answer(forms::vbOK);
    digita(c, 1, 1, "401");
    EXPECT_EQ(box.lastBox().prompt, "RIGA 401 GIA' UTILIZZATA");
    EXPECT_EQ(valore("SELECT Riga FROM TabCategExpo WHERE Codice = 'BOND'"), "402");

    // All of it is there at the next opening.
    apri();
    QStringList prodotti = righe(schermo->DataExpo);
    prodotti.sort();
    EXPECT_EQ(prodotti,
              (QStringList{"0001|BTP ITALIA|12|3", "0001|BTP ITALIA|255|26", "0001|BTP ITALIA|8|26"}));
    EXPECT_EQ(righe(schermo->DataCatRig), (QStringList{"AZIONARI|401", "BOND|402", "AZIONARI|403"}));
    EXPECT_EQ(box.pendingAnswers(), 0);
}

// Another operator, as a process of his own, on the layout the screen shows.
class ProdExpoDueOperatoriTest : public ProdExpoTest
{
  protected:
    enum Passo { CambiaRigaNove, CancellaRiga402, CambiaRigaDodici, CancellaProdotto3, CancellaBond };
    void SetUp() override
    {
        ProdExpoTest::SetUp();
        // Forked with the program's files closed, so that he inherits none.
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {scrive("UPDATE TabProdExpo SET Colonna = 5 WHERE Riga = 9"),
                  scrive("DELETE FROM TabCategExpo WHERE Riga = 402"),
                  scrive("UPDATE TabProdExpo SET Colonna = 7 WHERE Riga = 12"),
                  // A product goes with its layout rows.
                  [](dao::Workspace &ws) {
                      dao::Transaction t(ws);
                      ws.dati().execute(QStringLiteral("DELETE FROM TabProdExpo WHERE Codice = '0003'"));
                      ws.dati().execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = '0003'"));
                      t.commit();
                  },
                  scrive("DELETE FROM TabCategorie WHERE Codice = 'BOND'")});
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(box.boxes().empty());
    }
    void TearDown() override
    {
        schermo.reset();
        altro.reset();
        ProdExpoTest::TearDown();
    }
    // The grid's row holding layout row `n`.
    static int riga(grid::DataGridModel *m, int n)
    {
        for (int i = 0; i + 1 < m->rowCount(); ++i)
            if (m->field(i, QStringLiteral("Riga")).toDouble() == n) return i;
        return -1;
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// A row the other changed since the grid read it is written over or deleted only when the user
// says so (No the default); one he deleted is not written back.
TEST_F(ProdExpoDueOperatoriTest, UnaRigaCambiataOCancellataDaUnAltro)
{
    apri();
    const QString cambiata = QStringLiteral(" E' STATA MODIFICATA DA UN ALTRO UTENTE DOPO LA LETTURA\n");
    ASSERT_EQ(altro->eseguiInPausa(CambiaRigaNove), QString());
    box.answer(forms::vbNo);
    digita(schermo->TDBGrid2, riga(schermo->DataExpo, 9), 3, "4");
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "LA RIGA 9" + cambiata + "SALVO COMUNQUE I DATI DI QUESTA RIGA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(valore("SELECT Colonna FROM TabProdExpo WHERE Riga = 9"), "5");

    ASSERT_EQ(altro->eseguiInPausa(CambiaRigaDodici), QString());
    box.answer(forms::vbNo);
    grid::DataGrid *g = schermo->TDBGrid2;
    g->splitView(0)->setFocus();
    g->setCurrentCell(riga(schermo->DataExpo, 12), 0);
    QTest::keyClick(g->splitView(0), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "LA RIGA 12" + cambiata + "CANCELLO COMUNQUE?");
    EXPECT_EQ(valore("SELECT Colonna FROM TabProdExpo WHERE Riga = 12"), "7");

    ASSERT_EQ(altro->eseguiInPausa(CancellaRiga402), QString());
    box.answer(forms::vbOK);
    digita(schermo->TDBGrid1, riga(schermo->DataCatRig, 402), 1, "405");
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt,
              "LA RIGA 402 E' STATA CANCELLATA DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(valore("SELECT COUNT(*) FROM TabCategExpo WHERE Codice = 'BOND'"), "0");
}

// A product or a category picked on a new row is stored only if it is there as the row is written:
// one the other operator deleted while the layout was open (the drop-down still lists it) is refused
// with its box's message and nothing is stored. A row that held a category deleted since still takes
// the user's other changes.
TEST_F(ProdExpoDueOperatoriTest, UnCodiceCancellatoDaUnAltroNonSiScrive)
{
    const struct {
        bool prodotti;
        const char *voce;
        Passo passo;
        const char *messaggio;
        const char *conta; // the layout rows naming the code afterwards
        int riga = 0;      // the stored row whose code is changed; 0: a new row
    } casi[] = {
        {true, "0003  CONTO DEPOSITO", CancellaProdotto3, "PRODOTTO NON CODIFICATO",
         "SELECT COUNT(*) FROM TabProdExpo WHERE Codice = '0003'"},
        {false, "BOND", CancellaBond, "CATEGORIA INESISTENTE",
         "SELECT COUNT(*) FROM TabCategExpo WHERE Codice = 'BOND' AND Riga <> 402"},
        {true, "0003  CONTO DEPOSITO", CancellaProdotto3, "PRODOTTO NON CODIFICATO",
         "SELECT COUNT(*) FROM TabProdExpo WHERE Riga = 8 AND Codice <> '0002'", 8},
        {false, "BOND", CancellaBond, "CATEGORIA INESISTENTE",
         "SELECT COUNT(*) FROM TabCategExpo WHERE Riga = 401 AND Codice <> 'AZIONARI'", 401},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.voce);
        SCOPED_TRACE(c.riga);
        // What an earlier case's other operator deleted is there again when the layout opens.
        esegui("INSERT INTO TabProdotti (Codice, Descrizione) SELECT '0003', 'CONTO DEPOSITO' "
               "WHERE NOT EXISTS (SELECT 1 FROM TabProdotti WHERE Codice = '0003')");
        esegui("INSERT INTO TabCategorie (Codice, BuoniCattivi) SELECT 'BOND', '2' "
               "WHERE NOT EXISTS (SELECT 1 FROM TabCategorie WHERE Codice = 'BOND')");
        apri();
        grid::DataGrid *g = c.prodotti ? schermo->TDBGrid2 : schermo->TDBGrid1;
        grid::DataGridModel *m = c.prodotti ? schermo->DataExpo : schermo->DataCatRig;
        ASSERT_EQ(altro->esegui(c.passo), QString());
        QTableView *vista = g->splitView(0);
        vista->setFocus();
        const int r = c.riga ? riga(m, c.riga) : m->rowCount() - 1;
        ASSERT_GE(r, 0);
        g->setCurrentCell(r, 0);
        vista->edit(vista->currentIndex());
        QApplication::processEvents();
        QComboBox *combo = nullptr;
        for (QComboBox *cb : vista->findChildren<QComboBox *>())
            if (cb->isVisible()) combo = cb;
        ASSERT_NE(combo, nullptr);
        const int voce = combo->findText(QString::fromLatin1(c.voce));
        ASSERT_GE(voce, 0);
        combo->setCurrentIndex(voce);
        const std::size_t domande = box.boxes().size();
        box.answer(forms::vbOK);
        g->commitEdit();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), domande + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(valore(QString::fromLatin1(c.conta)), "0");
        // The choice stays in its cell, for the user to change.
        EXPECT_TRUE(combo->isVisible());
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.voce));
        schermo.reset();
    }

    // Row 402 held BOND when read: its new number is stored all the same.
    apri();
    digita(schermo->TDBGrid1, riga(schermo->DataCatRig, 402), 1, "405");
    EXPECT_EQ(valore("SELECT Codice FROM TabCategExpo WHERE Riga = 405"), "BOND");
    EXPECT_EQ(box.pendingAnswers(), 0);
}

// A row number the table refuses, typed in either grid and not yet stored, keeps the screen by
// every way out: the refusal said once, the number left in its cell to be corrected, nothing
// stored, no setting written.
TEST_F(ProdExpoTest, ARefusedRowKeepsTheScreenByEveryWayOut)
{
    const struct {
        const char *nome;
        std::function<bool(ProdExpo &, QWidget *)> esci; // true: the program may end
    } vie[] = {
        {"F2",
         [](ProdExpo &, QWidget *editor) {
             QTest::keyClick(editor, Qt::Key_F2);
             return false;
         }},
        {"exit clicked",
         [](ProdExpo &s, QWidget *) {
             QTest::mouseClick(s.Command1[1], Qt::LeftButton);
             return false;
         }},
        {"Alt+U",
         [](ProdExpo &s, QWidget *) {
             QTest::keyClick(s.windowHandle(), Qt::Key_U, Qt::AltModifier);
             return false;
         }},
        {"close box",
         [](ProdExpo &s, QWidget *) {
             testapp::chiudiFinestra(s);
             return false;
         }},
        {"program's end", [](ProdExpo &, QWidget *) { return Schermata::lasciaModificheAperte(); }},
    };
    const QString prodotti = valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabProdExpo");
    const QString categorie = valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabCategExpo");
    for (const bool diProdotti : {true, false})
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(diProdotti ? "products, " : "categories, ") + via.nome);
            apri();
            schermo->Txt[5]->setText(QStringLiteral("FOGLIO"));
            grid::DataGrid *g = diProdotti ? schermo->TDBGrid2 : schermo->TDBGrid1;
            QTableView *vista = g->splitView(0);
            vista->setFocus();
            g->setCurrentCell(0, diProdotti ? 2 : 1);
            QApplication::processEvents();
            QTest::keyClick(vista, '9');
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : vista->findChildren<QLineEdit *>())
                if (e->isVisible()) editor = e;
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QStringLiteral("9999999999999"));
            QApplication::processEvents();
            const QString digitato = editor->text();
            bool fine = false;
            {
                testsupport::ScriptedDialogs rifiuto;
                rifiuto.answer(forms::vbOK);
                fine = via.esci(*schermo, editor);
                QApplication::processEvents();
                ASSERT_EQ(rifiuto.boxes().size(), 1u);
                EXPECT_TRUE(rifiuto.lastBox().prompt.contains(QStringLiteral("NON VALID")))
                    << rifiuto.lastBox().prompt.toStdString();
            }
            EXPECT_FALSE(fine);
            EXPECT_TRUE(schermo->isVisible());
            EXPECT_EQ(valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabProdExpo"), prodotti);
            EXPECT_EQ(valore("SELECT group_concat(Codice || ':' || Riga, ',') FROM TabCategExpo"), categorie);
            EXPECT_EQ(ini(QStringLiteral("EspSaldiF")), QString());
            // The typed row stays in its cell, for the user to correct.
            EXPECT_TRUE(g->isEditing());
            QString resta;
            for (QLineEdit *e : vista->findChildren<QLineEdit *>())
                if (e->isVisible()) resta = e->text();
            EXPECT_EQ(resta, digitato);
            schermo.reset();
        }
}

TEST_F(ProdExpoTest, HeadingClicksSortUntilTheScreenCloses)
{
    apri();
    struct Caso {
        int griglia; // 2 products, 1 categories
        int colonna;
        Qt::MouseButton bottone;
        const char *ordine;
    };
    const std::vector<Caso> casi{
        {2, 0, Qt::LeftButton, "ORDER BY TabProdExpo.Codice ASC"},
        {2, 0, Qt::RightButton, "ORDER BY TabProdExpo.Codice DESC"},
        {2, 1, Qt::LeftButton, "ORDER BY TabProdotti.Descrizione ASC"},
        {2, 2, Qt::RightButton, "ORDER BY TabProdExpo.Riga DESC"},
        {2, 3, Qt::LeftButton, "ORDER BY TabProdExpo.Colonna ASC"},
        {1, 0, Qt::RightButton, "ORDER BY Codice DESC"},
        {1, 1, Qt::LeftButton, "ORDER BY Riga ASC"},
        {1, 1, Qt::MiddleButton, "ORDER BY Riga DESC"},
    };
    for (const Caso &c : casi) {
        clicIntestazione(c.griglia == 2 ? schermo->TDBGrid2 : schermo->TDBGrid1, c.colonna, c.bottone);
        const QString istruzione =
            c.griglia == 2 ? schermo->istruzioneProdotti() : schermo->istruzioneCategorie();
        EXPECT_TRUE(istruzione.endsWith(QString::fromLatin1(c.ordine))) << istruzione;
    }
    EXPECT_TRUE(schermo->TDBGrid1->splitView(0)->hasFocus());
    clicIntestazione(schermo->TDBGrid2, 2, Qt::LeftButton);
    EXPECT_EQ(righe(schermo->DataExpo),
              (QStringList{"0002|AZIONI EUROPA|8|26", "0001|BTP ITALIA|9|26", "0001|BTP ITALIA|12|3"}));
    clicIntestazione(schermo->TDBGrid1, 0, Qt::RightButton);
    EXPECT_EQ(righe(schermo->DataCatRig), (QStringList{"BOND|402", "AZIONARI|401"}));

    // A press near a category column's edge is no heading click.
    QHeaderView *h = schermo->TDBGrid1->splitView(0)->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_TRUE(schermo->istruzioneCategorie().endsWith("ORDER BY Codice DESC"));

    // The next opening sorts by code and by row again.
    apri();
    EXPECT_TRUE(schermo->istruzioneProdotti().endsWith("ORDER BY TabProdExpo.Codice ASC"));
    EXPECT_TRUE(schermo->istruzioneCategorie().endsWith("ORDER BY Riga ASC"));
    if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
        schermo->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/ProdExpo.png"));
}

TEST_F(ProdExpoTest, AnUnreadableLayoutIsSaidAndTheRestWorks)
{
    esegui("ALTER TABLE TabProdExpo RENAME TO TabProdExpoAltrove");
    box.answer(forms::vbOK);
    apri();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'");
    EXPECT_EQ(schermo->DataExpo->rowCount(), 0);
    EXPECT_EQ(righe(schermo->DataCatRig), (QStringList{"AZIONARI|401", "BOND|402"}));
    testapp::clicca(schermo->Command1[1]);
    EXPECT_EQ(ini("EspSaldiC"), "00260000");
    esegui("ALTER TABLE TabProdExpoAltrove RENAME TO TabProdExpo");
}

} // namespace
