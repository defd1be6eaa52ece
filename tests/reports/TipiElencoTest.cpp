/*
 * Checks list types, which are named sets of categories kept as rows of TabTipoEC, first through
 * the functions that read and change them and then through the GesTipEC screen, and goes on to the
 * GesColon screen, where the columns of a stored layout are composed. The screens take their input
 * from globals while they are built: gParametro holds the list number, gChiaveLayout and
 * gNomeLayout the layout, so a test sets these first. A choice of list type comes back through
 * gParametro, gTipoEC and the TIPOEC keys of the INI file. Box answers are queued before the click
 * that raises the question.
 */
#include "reports/engine/TipiElenco.h"
#include "AmbienteListe.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "reports/GesColon.h"
#include "reports/GesTipEC.h"
#include "reports/SchermiReports.h"
#include "support/Eventi.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

class TipiElenco : public testliste::AmbienteListe
{
  protected:
    // Reads the codes in the order shown, so a comparison checks the sorting as well as the
    // contents. Row 0 is the heading, hence the start at 1.
    QStringList selezionabili(const GesTipEC &s)
    {
        QStringList l;
        for (int r = 1; r < s.Grid1->Rows(); ++r)
            l << s.Grid1->TextMatrix(r, 1);
        return l;
    }
    // Presses and releases at the middle of a cell. The events go to the viewport, the widget in
    // which the cells are drawn, and row 0 reaches the headings.
    void clicca(grid::TextGrid *g, int riga, int col, Qt::MouseButton tasto = Qt::LeftButton)
    {
        const QPoint p = g->cellRect(riga, col).center();
        QTest::mousePress(g->viewport(), tasto, Qt::NoModifier, p);
        QTest::mouseRelease(g->viewport(), tasto, Qt::NoModifier, p);
    }
};

// Names that a statement spliced together from text would break or misread: an apostrophe, a
// double quote, and the names of the table's own columns.
TEST_F(TipiElenco, NamesReachTheTableAsTheyAre)
{
    // ALTRO is the control: its two rows must outlive whatever is done to the names under test.
    tipo(QStringLiteral("ALTRO"), {QStringLiteral("AZIONARI"), QStringLiteral("LIQUIDITA")});
    for (const QString &nome : {QStringLiteral("DELL'ANNO"), QStringLiteral("IL \"MIGLIORE\""),
                                QStringLiteral("CODICE"), QStringLiteral("CATEGORIA")}) {
        SCOPED_TRACE(nome.toStdString());
        AggiungiCategorie(gDbDati, nome, {QStringLiteral("BILANCIATI"), QStringLiteral("AZIONARI")});
        EXPECT_EQ(righeTipo(nome), (QStringList{QStringLiteral("AZIONARI"), QStringLiteral("BILANCIATI")}));
        EXPECT_TRUE(NomiTipiElenco(gDbDati).contains(nome));
        // Five categories exist and the list type holds two of them, which leaves three to choose
        // from.
        EXPECT_EQ(CategorieSelezionabili(gDbDati, nome, 0, {}).size(), 3u);

        RimuoviCategoria(gDbDati, nome, QStringLiteral("AZIONARI"));
        EXPECT_EQ(righeTipo(nome), QStringList{QStringLiteral("BILANCIATI")});

        // The result is the number of rows deleted: one of the two went with RimuoviCategoria, so
        // 1 remains.
        EXPECT_EQ(EliminaTipoElenco(gDbDati, nome), 1);
        EXPECT_TRUE(righeTipo(nome).isEmpty());
        EXPECT_EQ(righeTipo(QStringLiteral("ALTRO")).size(), 2) << "another list type is left alone";
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabTipoEC")), 2);
}

TEST_F(TipiElenco, AFailedAddWritesNothing)
{
    tipo(QStringLiteral("MISTO"), {QStringLiteral("LIQUIDITA")});
    // The trigger refuses BILANCIATI alone, after AZIONARI could already have gone in, so finding
    // only LIQUIDITA afterwards proves that the add is all or nothing.
    esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TabTipoEC WHEN NEW.Categoria = 'BILANCIATI' "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    EXPECT_THROW(AggiungiCategorie(gDbDati, QStringLiteral("MISTO"),
                                   {QStringLiteral("AZIONARI"), QStringLiteral("BILANCIATI")}),
                 dao::Error);
    EXPECT_EQ(righeTipo(QStringLiteral("MISTO")), QStringList{QStringLiteral("LIQUIDITA")});
}

// Categories the list type has already, or that no longer exist, are left out and handed back;
// the others are added.
TEST_F(TipiElenco, AnAddLeavesOutWhatIsThereOrGone)
{
    tipo(QStringLiteral("MISTO"), {QStringLiteral("LIQUIDITA"), QStringLiteral("BILANCIATI")});
    const CategorieEscluse escluse =
        AggiungiCategorie(gDbDati, QStringLiteral("MISTO"),
                          {QStringLiteral("AZIONARI"), QStringLiteral("LIQUIDITA"), QStringLiteral("VARIE"),
                           QStringLiteral("BILANCIATI")});
    // The names come back in the order they were passed, not sorted: LIQUIDITA before BILANCIATI.
    EXPECT_EQ(escluse.presenti, (QStringList{"LIQUIDITA", "BILANCIATI"}));
    EXPECT_EQ(escluse.cancellate, QStringList{"VARIE"});
    EXPECT_EQ(righeTipo(QStringLiteral("MISTO")), (QStringList{"AZIONARI", "BILANCIATI", "LIQUIDITA"}));
    // The rows already there were written by this program itself: nobody else is named for them.
    EXPECT_EQ(TestoCategorieEscluse(escluse),
              "LE CATEGORIE LIQUIDITA, BILANCIATI SONO STATE INSERITE NEL FRATTEMPO\n"
              "LA CATEGORIA VARIE E' STATA CANCELLATA DA UN ALTRO UTENTE");
    // IMMOBILIARI exists and is not in MISTO yet, so it is added and nothing is left out.
    EXPECT_TRUE(AggiungiCategorie(gDbDati, QStringLiteral("MISTO"), {QStringLiteral("IMMOBILIARI")}).vuoto());
}

// Passes each order made by OrdinePerIntestazione to CategorieSelezionabili and compares the codes
// in sequence. MISTO already holds LIQUIDITA, so that code is missing from the expected lists.
TEST_F(TipiElenco, SelectableCategoriesFollowListSortAndType)
{
    tipo(QStringLiteral("MISTO"), {QStringLiteral("LIQUIDITA")});
    auto codici = [&](int elenco, OrdineCategorie o) {
        QStringList l;
        for (const Categoria &c : CategorieSelezionabili(gDbDati, QStringLiteral("MISTO"), elenco, o))
            l << c.codice;
        return l;
    };
    struct Caso {
        int elenco;
        int colonna;
        // True for the left mouse button, which sorts upwards; false for the right one, which
        // sorts downwards.
        bool sinistro;
        QStringList atteso;
    };
    const Caso casi[] = {
        // The start: Codice descending.
        {0, 1, false, {"OBBLIGAZIONARI", "IMMOBILIARI", "BILANCIATI", "AZIONARI"}},
        {0, 1, true, {"AZIONARI", "BILANCIATI", "IMMOBILIARI", "OBBLIGAZIONARI"}},
        // "Ind": by Tipo, then Codice ascending whichever the direction.
        {0, 2, true, {"BILANCIATI", "IMMOBILIARI", "AZIONARI", "OBBLIGAZIONARI"}},
        {0, 2, false, {"AZIONARI", "OBBLIGAZIONARI", "BILANCIATI", "IMMOBILIARI"}},
        {0, 3, true, {"AZIONARI", "BILANCIATI", "IMMOBILIARI", "OBBLIGAZIONARI"}},
        {0, 4, false, {"BILANCIATI", "AZIONARI", "OBBLIGAZIONARI", "IMMOBILIARI"}},
        // List 10 offers only kind "N".
        {10, 1, true, {"BILANCIATI", "IMMOBILIARI"}},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(testing::Message()
                     << "list " << k.elenco << " column " << k.colonna << " left " << k.sinistro);
        OrdineCategorie o;
        ASSERT_TRUE(OrdinePerIntestazione(k.colonna, k.sinistro, o));
        EXPECT_EQ(codici(k.elenco, o), k.atteso);
    }
    // A column that does not sort must leave the order as it was, here the starting column 1.
    OrdineCategorie o;
    EXPECT_FALSE(OrdinePerIntestazione(0, true, o)) << "the mark column does not sort";
    EXPECT_FALSE(OrdinePerIntestazione(5, true, o));
    EXPECT_EQ(o.colonna, 1);
}

TEST(TipiElencoTesti, NamesTitlesAndTips)
{
    // 31 characters, one more than a name may have, so the final 5 is lost.
    const QString lungo = QStringLiteral("abcdefghijklmnopqrstuvwxyz12345");
    EXPECT_EQ(NomeTipoDigitato(lungo), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
    // 43 characters are cut to two blanks, A and 27 times B; trimming the blanks then leaves 28.
    // Trimming first would have given 30.
    EXPECT_EQ(NomeTipoNormale(QStringLiteral("  A") + QString(40, QLatin1Char('B'))).size(), 28)
        << "cut at 30, then trimmed";
    EXPECT_EQ(NomeTipoNormale(QStringLiteral(" TUTTO  ")), QStringLiteral("TUTTO"));
    EXPECT_EQ(TitoloElenco(0), QStringLiteral("SITUAZIONE CLIENTE PER MANDATO"));
    EXPECT_EQ(TitoloElenco(13), QStringLiteral("ELENCO MANDATI"));
    // 13 is the last list, and a number past the end gives an empty title.
    EXPECT_EQ(TitoloElenco(14), QString());
    EXPECT_EQ(MarcaCliccata(QStringLiteral(" ")), QStringLiteral("S"));
    EXPECT_EQ(MarcaCliccata(QStringLiteral("S")), QStringLiteral(" "));
    // Whatever is not a blank counts as marked, so an unexpected mark is cleared by a click.
    EXPECT_EQ(MarcaCliccata(QStringLiteral("x")), QStringLiteral(" "));

    // The columns end at 300, 4300 and 4600. A position exactly on an edge, or at 0, belongs to no
    // column, so 299 gives a, 300 nothing and 301 b.
    const std::vector<int> larghezze = {300, 4000, 300};
    const QStringList tips = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Caso {
        int x;
        QString tip;
    } casi[] = {{0, ""},    {1, "a"},    {299, "a"}, {300, ""}, {301, "b"},
                {4300, ""}, {4599, "c"}, {4600, ""}, {9000, ""}};
    for (const Caso &k : casi)
        EXPECT_EQ(SuggerimentoColonna(k.x, larghezze, tips), k.tip) << "x " << k.x;
}

// Follows a full choice: the list number goes in through gParametro, the INI key built from that
// number names the list type to open on, and the first button hands the choice back in both
// gTipoEC and the INI file.
TEST_F(TipiElenco, OpensOnTheListTypeInForceAndChoosesOne)
{
    tipo(QStringLiteral("PRUDENTE"), {QStringLiteral("LIQUIDITA"), QStringLiteral("BILANCIATI")});
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC4"),
                     QStringLiteral("PRUDENTE"));
    gParametro = 4;
    GesTipEC s;
    EXPECT_EQ(gParametro, 0) << "read and reset on loading";
    EXPECT_EQ(s.numeroElenco(), 4);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("TIPO ELENCO PER: PERSONALIZZ. PORTAF."));
    EXPECT_EQ(s.cmbTipo->currentText(), QStringLiteral("PRUDENTE"));
    EXPECT_EQ(s.Data2->rowCount(), 2);
    EXPECT_EQ(s.Data2->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("CATEGORIE DI  'PRUDENTE'"));
    // The five categories without the two that PRUDENTE holds, by Codice descending.
    EXPECT_EQ(selezionabili(s), (QStringList{"OBBLIGAZIONARI", "IMMOBILIARI", "AZIONARI"}));
    // The screen is not shown in this test, so isVisible() would be false; isVisibleTo() asks
    // whether the button would appear with it.
    EXPECT_TRUE(s.cmdDelete->isVisibleTo(&s));

    s.CmdGrd[0]->click();
    // 1 tells the caller that a list type was chosen; leaving by the exit button gives 0.
    EXPECT_EQ(gParametro, 1);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(gTipoEC[4], QStringLiteral("PRUDENTE"));
    EXPECT_EQ(chiaveIni(QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC4")), QStringLiteral("PRUDENTE"));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(TipiElenco, UnknownNameOpensBlankAndExitHandsBackNothing)
{
    tipo(QStringLiteral("PRUDENTE"), {QStringLiteral("LIQUIDITA")});
    tipo(QStringLiteral("ALTRO"), {QStringLiteral("AZIONARI")});
    gParametro = 0; // no INI key: "TUTTO", which is not stored
    GesTipEC s;
    EXPECT_EQ(s.cmbTipo->currentText(), QString());
    EXPECT_EQ(s.Data2->rowCount(), 2) << "every row until a name is typed or picked";
    EXPECT_EQ(s.Grid1->Rows(), 2) << "heading and one blank row";
    EXPECT_FALSE(s.cmdAdd->isVisibleTo(&s));

    // Values planted so that the exit can be seen to reset gParametro from 7 to 0 and to leave
    // gTipoEC alone.
    gTipoEC[0] = QStringLiteral("PRIMA");
    gParametro = 7;
    s.CmdGrd[1]->click();
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(s.result(), QDialog::Rejected);
    EXPECT_EQ(gTipoEC[0], QStringLiteral("PRIMA"));
    // No INI file existed, and neither opening nor leaving the screen may create one.
    EXPECT_FALSE(QFile::exists(gPathIni));
}

TEST_F(TipiElenco, TypedNameIsCutUpperCasedAndBecomesAListTypeByAdding)
{
    gParametro = 10;
    GesTipEC s;
    s.show();
    QLineEdit *nome = s.cmbTipo->lineEdit();
    nome->setFocus();
    // 31 characters are typed: the name is turned to upper case and the closing x does not fit.
    QTest::keyClicks(nome, QStringLiteral("solo indici con un nome lungo!x"));
    EXPECT_EQ(nome->text(), QStringLiteral("SOLO INDICI CON UN NOME LUNGO!"));
    EXPECT_EQ(nome->text().size(), 30);
    EXPECT_EQ(s.nomeCorrente(), QStringLiteral("SOLO INDICI CON UN NOME LUNGO!"));
    EXPECT_EQ(selezionabili(s), (QStringList{"LIQUIDITA", "IMMOBILIARI", "BILANCIATI"})) << "list 10: kind N";

    // Without categories the choice is refused and the screen stays.
    box.answer(forms::vbOK);
    s.CmdGrd[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("TIPO ELENCO SENZA CATEGORIE"));
    EXPECT_EQ(gParametro, 0);
    EXPECT_TRUE(s.isVisible());

    // A click marks a row, a second click clears it; "S" marks and moves down.
    clicca(s.Grid1, 1, 1);
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral("S"));
    clicca(s.Grid1, 1, 1);
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral(" "));
    s.Grid1->setRow(2);
    QTest::keyClick(s.Grid1, Qt::Key_S);
    EXPECT_EQ(s.Grid1->TextMatrix(2, 0), QStringLiteral("S"));
    EXPECT_EQ(s.Grid1->Row(), 3);
    // Before the inversion only row 2 is marked, so rows 1 and 3 are marked after it.
    s.cmdInverti->click();
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral("S"));
    EXPECT_EQ(s.Grid1->TextMatrix(2, 0), QStringLiteral(" "));
    EXPECT_TRUE(s.Option1[2]->isChecked());

    // Rows 1 and 3 are LIQUIDITA and BILANCIATI in this descending list, so these two are stored
    // under the typed name, which makes it a list type, and IMMOBILIARI is left to choose.
    s.cmdAdd->click();
    EXPECT_EQ(righeTipo(QStringLiteral("SOLO INDICI CON UN NOME LUNGO!")),
              (QStringList{"BILANCIATI", "LIQUIDITA"}));
    EXPECT_EQ(selezionabili(s), QStringList{"IMMOBILIARI"});
    EXPECT_EQ(s.Data2->rowCount(), 2);

    // The button that refused the empty list type accepts it now that it has rows.
    s.CmdGrd[0]->click();
    EXPECT_EQ(gParametro, 1);
    EXPECT_EQ(gTipoEC[10], QStringLiteral("SOLO INDICI CON UN NOME LUNGO!"));
    EXPECT_EQ(chiaveIni(QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC10")),
              QStringLiteral("SOLO INDICI CON UN NOME LUNGO!"));
}

TEST_F(TipiElenco, HeadingPressSortsByTheMouseButton)
{
    gParametro = 0;
    GesTipEC s;
    s.show();
    // A name not stored yet holds no categories, so all five are offered.
    s.cmbTipo->lineEdit()->setText(QStringLiteral("NUOVO"));
    EXPECT_EQ(selezionabili(s).first(), QStringLiteral("OBBLIGAZIONARI")) << "Codice descending at the start";
    // Row 0 is the heading. A left press puts the group of BILANCIATI, IMMOBILIARI and LIQUIDITA
    // first; the right press below swaps the groups, while the codes inside each stay ascending.
    clicca(s.Grid1, 0, 2, Qt::LeftButton);
    EXPECT_EQ(selezionabili(s),
              (QStringList{"BILANCIATI", "IMMOBILIARI", "LIQUIDITA", "AZIONARI", "OBBLIGAZIONARI"}));
    clicca(s.Grid1, 0, 2, Qt::RightButton);
    EXPECT_EQ(selezionabili(s),
              (QStringList{"AZIONARI", "OBBLIGAZIONARI", "BILANCIATI", "IMMOBILIARI", "LIQUIDITA"}));
    const OrdineCategorie prima = s.ordine();
    clicca(s.Grid1, 0, 0, Qt::LeftButton);
    EXPECT_EQ(s.ordine().colonna, prima.colonna) << "the mark column does not sort";
    EXPECT_EQ(s.ordine().ascendente, prima.ascendente);
}

TEST_F(TipiElenco, DeletingOnlyTouchesThatListType)
{
    // The name equals a column name: a statement that took CODICE for the column would match the
    // rows of ALTRO as well.
    tipo(QStringLiteral("CODICE"), {QStringLiteral("AZIONARI"), QStringLiteral("LIQUIDITA")});
    tipo(QStringLiteral("ALTRO"), {QStringLiteral("AZIONARI")});
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC0"),
                     QStringLiteral("CODICE"));
    gTipoEC[0] = QStringLiteral("CODICE");
    gParametro = 0;
    GesTipEC s;
    ASSERT_EQ(s.cmbTipo->currentText(), QStringLiteral("CODICE"));

    // Refusing the question must leave both rows in place.
    box.answer(forms::vbNo);
    s.cmdDelete->click();
    EXPECT_EQ(righeTipo(QStringLiteral("CODICE")).size(), 2);

    box.answer(forms::vbYes);
    s.cmdDelete->click();
    const forms::MessageBoxInfo &domanda = box.lastBox();
    EXPECT_EQ(domanda.prompt, QStringLiteral("Cancello il Tipo Elenco 'CODICE' "));
    EXPECT_EQ(domanda.title, QStringLiteral("CANCELLAZIONE"));
    EXPECT_TRUE(righeTipo(QStringLiteral("CODICE")).isEmpty());
    EXPECT_EQ(righeTipo(QStringLiteral("ALTRO")).size(), 1);
    EXPECT_EQ(s.cmbTipo->findText(QStringLiteral("CODICE")), -1);
    EXPECT_EQ(gTipoEC[0], QStringLiteral("CODICE")) << "the list type in force is not touched";
    EXPECT_EQ(chiaveIni(QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC0")), QStringLiteral("CODICE"));

    // A typed name that is no entry only empties the box.
    s.cmbTipo->lineEdit()->setText(QStringLiteral("ALTR"));
    const size_t scatole = box.boxes().size();
    s.cmdDelete->click();
    EXPECT_EQ(box.boxes().size(), scatole);
    EXPECT_EQ(s.cmbTipo->currentText(), QString());
    EXPECT_EQ(righeTipo(QStringLiteral("ALTRO")).size(), 1);
}

// Takes a category out with the Delete key and then lets an add fail, to see that the screen goes
// on showing what TabTipoEC holds.
TEST_F(TipiElenco, RemovingACategoryAndAFailedAdd)
{
    tipo(QStringLiteral("MISTO"), {QStringLiteral("AZIONARI"), QStringLiteral("LIQUIDITA")});
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC12"),
                     QStringLiteral("MISTO"));
    gParametro = 12;
    GesTipEC s;
    s.show();
    // The current row decides what the Delete key removes; the first one is AZIONARI.
    s.tdbGrid2->setCurrentCell(0, 0);
    QTest::keyClick(s.tdbGrid2->splitView(0), Qt::Key_Delete);
    EXPECT_EQ(righeTipo(QStringLiteral("MISTO")), QStringList{QStringLiteral("LIQUIDITA")});
    EXPECT_TRUE(selezionabili(s).contains(QStringLiteral("AZIONARI")));

    // An add the database refuses writes nothing and shows its text.
    s.Option1[0]->click();
    esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TabTipoEC WHEN NEW.Categoria = 'IMMOBILIARI' "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    box.answer(forms::vbOK);
    s.cmdAdd->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("Errore nella aggiunta delle categorie")));
    EXPECT_EQ(righeTipo(QStringLiteral("MISTO")), QStringList{"LIQUIDITA"});
    EXPECT_TRUE(selezionabili(s).contains(QStringLiteral("AZIONARI"))) << "the lists show what is stored";
}

// A list type picked in the name box only chooses what the screen shows: "&USCITA" then asks
// nothing.
TEST_F(TipiElenco, APickedListTypeIsNoWorkToConfirm)
{
    tipo(QStringLiteral("PRUDENTE"), {QStringLiteral("LIQUIDITA")});
    tipo(QStringLiteral("ALTRO"), {QStringLiteral("AZIONARI")});
    gParametro = 0;
    GesTipEC s;
    s.show();
    QApplication::processEvents();
    const int voce = s.cmbTipo->findText(QStringLiteral("ALTRO"));
    ASSERT_GE(voce, 0);
    s.cmbTipo->setFocus(Qt::MouseFocusReason);
    s.cmbTipo->setCurrentIndex(voce);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a pick by the user, so
    // the test emits it itself.
    emit s.cmbTipo->activated(voce);
    QApplication::processEvents();
    ASSERT_EQ(s.nomeCorrente(), QStringLiteral("ALTRO"));
    QTest::mouseClick(s.CmdGrd[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(s.isVisible());
}

// The marks only choose what "<-- &AGGIUNGI  " stores at once: marked by an option, an inversion,
// a click or a key, then left by "&USCITA" or F2, nothing is asked.
TEST_F(TipiElenco, MarkedCategoriesAreNoWorkToConfirm)
{
    // PRUDENTE holds one of the five categories, which is why four rows are expected on the grid
    // in every round.
    tipo(QStringLiteral("PRUDENTE"), {QStringLiteral("LIQUIDITA")});
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC0"),
                     QStringLiteral("PRUDENTE"));
    const struct {
        const char *nome;
        std::function<void(GesTipEC &)> segna;
    } segni[] = {
        {"Tutte", [](GesTipEC &s) { QTest::mouseClick(s.Option1[0], Qt::LeftButton); }},
        {"&Inverti Selezione", [](GesTipEC &s) { QTest::mouseClick(s.cmdInverti, Qt::LeftButton); }},
        {"a row clicked", [this](GesTipEC &s) { clicca(s.Grid1, 1, 1); }},
        {"S on a row",
         [](GesTipEC &s) {
             s.Grid1->setFocus(Qt::MouseFocusReason);
             s.Grid1->setRow(1);
             QTest::keyClick(s.Grid1, Qt::Key_S);
         }},
    };
    const struct {
        const char *nome;
        std::function<void(GesTipEC &)> esci;
    } vie[] = {
        {"USCITA", [](GesTipEC &s) { QTest::mouseClick(s.CmdGrd[1], Qt::LeftButton); }},
        {"F2", [](GesTipEC &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    // Four ways of marking times two ways out give eight rounds, each on a new screen so that no
    // marks carry over.
    for (const auto &segno : segni)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(segno.nome) + ", " + via.nome);
            gParametro = 0;
            GesTipEC s;
            s.show();
            s.activateWindow();
            // F2 is sent to the focus widget, and there is one only while a window of the program
            // is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
            ASSERT_EQ(selezionabili(s).size(), 4);
            segno.segna(s);
            QApplication::processEvents();
            // Without this check a marking that did nothing would let the test pass with no marks
            // at all.
            ASSERT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral("S"));
            const std::size_t scatole = box.boxes().size();
            via.esci(s);
            QApplication::processEvents();
            EXPECT_EQ(box.boxes().size(), scatole) << box.lastBox().prompt.toStdString();
            EXPECT_FALSE(s.isVisible());
            EXPECT_EQ(gParametro, 0);
            EXPECT_EQ(righeTipo(QStringLiteral("PRUDENTE")), QStringList{QStringLiteral("LIQUIDITA")});
        }
}

// The columns composed are the layout's values: added by a double click or taken out by a drop on
// the list, then "&USCITA" or the window's close asks; No keeps the screen and the columns.
TEST_F(TipiElenco, ComposedColumnsAreAskedAboutOnLeaving)
{
    // LyCampi packs two characters for each column, so '0201' loads as two columns.
    esegui(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', "
                          "'BREVE', '0201', 1)"));
    gChiaveLayout = QStringLiteral("Sitxcli");
    const struct {
        const char *nome;
        std::function<void(GesColon &)> componi;
    } modi[] = {
        {"double click",
         [](GesColon &s) {
             // Looks for the first entry not yet among the chosen columns, so that the double
             // click adds one.
             QListWidgetItem *voce = nullptr;
             for (int i = 0; i < s.List1->count() && !voce; ++i)
                 if (!s.selezionate().contains(s.List1->item(i)->text())) voce = s.List1->item(i);
             // A failed ASSERT leaves the lambda and not the test, which is why the caller checks
             // again that the columns changed.
             ASSERT_NE(voce, nullptr);
             const QPoint p = s.List1->visualItemRect(voce).center();
             QTest::mouseClick(s.List1->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(s.List1->viewport(), Qt::LeftButton, {}, p);
         }},
        {"dropped on the list",
         [](GesColon &s) {
             // The drop is triggered directly, without a mouse drag: the grid's current row is the
             // column dragged, and rilasciata() reports the release on the list.
             s.tdbGrid2->setCurrentCell(0, 0);
             s.List1->rilasciata();
         }},
    };
    const struct {
        const char *nome;
        std::function<void(GesColon &)> esci;
    } vie[] = {
        {"USCITA", [](GesColon &s) { QTest::mouseClick(s.CmdGrd[2], Qt::LeftButton); }},
        {"window's close", [](GesColon &s) { testapp::chiudiFinestra(s); }},
    };
    for (const auto &m : modi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(m.nome) + ", " + via.nome);
            // Set anew for each round, so that each screen loads BREVE.
            gNomeLayout = QStringLiteral("BREVE");
            GesColon s;
            s.show();
            QApplication::processEvents();
            const QStringList lette = s.selezionate();
            ASSERT_EQ(lette.size(), 2);
            m.componi(s);
            QApplication::processEvents();
            const QStringList composte = s.selezionate();
            ASSERT_NE(composte, lette);
            const std::size_t prima = box.boxes().size();
            // The first attempt is answered No and must change nothing; the second, answered Yes
            // further down, closes the same screen.
            box.answer(forms::vbNo);
            via.esci(s);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), prima + 1) << "the columns left without a question";
            EXPECT_EQ(box.lastBox().prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(s.selezionate(), composte);
            box.answer(forms::vbYes);
            via.esci(s);
            QApplication::processEvents();
            EXPECT_FALSE(s.isVisible());
        }
    // Loaded and left untouched, or saved: nothing is asked.
    gNomeLayout = QStringLiteral("BREVE");
    GesColon s;
    s.show();
    QApplication::processEvents();
    const std::size_t prima = box.boxes().size();
    QTest::mouseClick(s.CmdGrd[2], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), prima);
    EXPECT_FALSE(s.isVisible());
}

// Another stored layout picked over columns composed asks first: No keeps the composition and the
// name shown, Yes loads the layout, and the exit then asks nothing about the layout nobody changed.
// Picked over the layout as loaded, it loads with no question.
TEST_F(TipiElenco, AnotherLayoutPickedOverComposedColumnsAsksFirst)
{
    // The layouts differ in length, two columns against three, so the count alone tells which is
    // loaded.
    esegui(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', "
                          "'BREVE', '0201', 1), ('Sitxcli', 'LUNGO', '010203', 1)"));
    gChiaveLayout = QStringLiteral("Sitxcli");
    // Picks an entry with mouse and key events, so the box reports it as a user's choice. The walk
    // down is limited to the number of entries: a list that ignored the key would end in the check
    // after the loop instead of turning for ever.
    const auto scegli = [](QComboBox *lista, const QString &nome) {
        // The arrow at the right of the box opens the list.
        QTest::mouseClick(lista, Qt::LeftButton, {}, QPoint(lista->width() - 4, lista->height() / 2));
        QApplication::processEvents();
        QAbstractItemView *vista = lista->view();
        ASSERT_TRUE(vista->isVisible()) << "the list opens";
        const int voce = lista->findText(nome);
        ASSERT_GE(voce, 0);
        // Down to the name, then Enter.
        for (int giri = 0; vista->currentIndex().row() < voce && giri < lista->count(); ++giri)
            QTest::keyClick(vista, Qt::Key_Down);
        ASSERT_EQ(vista->currentIndex().row(), voce);
        QTest::keyClick(vista, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(vista->isVisible());
    };
    const struct {
        const char *nome;
        bool componi;
        int risposta; // to the question on the pick; 0: none expected
        // True when the composed BREVE survives the pick; it is then still unsaved, and leaving
        // the screen asks once more.
        bool restaBreve;
    } casi[] = {
        {"composed, No", true, forms::vbNo, true},
        {"composed, Yes", true, forms::vbYes, false},
        {"as loaded", false, 0, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gNomeLayout = QStringLiteral("BREVE");
        GesColon s;
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        const QStringList breve = s.selezionate();
        ASSERT_EQ(breve.size(), 2);
        // The third case skips this and picks LUNGO over the columns as loaded.
        if (c.componi) {
            QListWidgetItem *voce = nullptr;
            for (int i = 0; i < s.List1->count() && !voce; ++i)
                if (!breve.contains(s.List1->item(i)->text())) voce = s.List1->item(i);
            ASSERT_NE(voce, nullptr);
            const QPoint p = s.List1->visualItemRect(voce).center();
            QTest::mouseClick(s.List1->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(s.List1->viewport(), Qt::LeftButton, {}, p);
            QApplication::processEvents();
        }
        const QStringList composte = s.selezionate();
        const std::size_t prima = box.boxes().size();
        // An answer is queued only where a question is expected, since an unused one could be
        // taken by the question on leaving.
        if (c.risposta) box.answer(c.risposta);
        scegli(s.CmbLayout, QStringLiteral("LUNGO"));
        ASSERT_EQ(box.boxes().size(), prima + (c.risposta ? 1 : 0)) << "the pick asked as it should";
        if (c.risposta) {
            EXPECT_EQ(box.lastBox().prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
        }
        if (c.restaBreve) {
            EXPECT_EQ(s.selezionate(), composte);
            EXPECT_EQ(s.CmbLayout->currentText(), QStringLiteral("BREVE"));
            EXPECT_EQ(gNomeLayout, QStringLiteral("BREVE"));
        } else {
            EXPECT_EQ(s.selezionate().size(), 3);
            EXPECT_EQ(s.CmbLayout->currentText(), QStringLiteral("LUNGO"));
        }
        // Leaving asks only about what still differs from the layout loaded.
        const std::size_t dopo = box.boxes().size();
        // After No the composition still differs from the loaded layout, so the exit needs an
        // answer; after Yes or an unchanged pick LUNGO is untouched.
        if (c.restaBreve) box.answer(forms::vbYes);
        QTest::mouseClick(s.CmdGrd[2], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), dopo + (c.restaBreve ? 1 : 0)) << box.lastBox().prompt.toStdString();
        EXPECT_FALSE(s.isVisible());
    }
}

TEST_F(TipiElenco, BothScreensOpenThroughTheRegistryByName)
{
    RegistraSchermiReports();
    gParametro = 3;
    // The registry hands over a bare pointer, and the unique_ptr makes the test its owner.
    std::unique_ptr<Schermata> tipi(Schermi().crea(Schermo::GesTipEC));
    // The cast checks which class was really built and leaves the ownership with tipi.
    ASSERT_NE(qobject_cast<GesTipEC *>(tipi.get()), nullptr);
    EXPECT_EQ(tipi->objectName(), QStringLiteral("GesTipEC"));
    EXPECT_EQ(tipi->windowTitle(), QStringLiteral("TIPO ELENCO PER: SITUAZIONE ANNUALE"));
    gChiaveLayout = QStringLiteral("Pensioni");
    std::unique_ptr<Schermata> colonne(Schermi().crea(Schermo::GesColon));
    ASSERT_NE(qobject_cast<GesColon *>(colonne.get()), nullptr);
    EXPECT_EQ(colonne->objectName(), QStringLiteral("GesColon"));
    // An empty factory replaces the registered one, so the entries made here do not reach later
    // tests in the same process.
    Schermi().registra(Schermo::GesTipEC, {});
    Schermi().registra(Schermo::GesColon, {});
}

} // namespace
