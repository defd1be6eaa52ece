/*
 * Tests the column layouts of the list screens at two levels. The CodiciLayout tests take the
 * plain functions: a layout is a string of two-digit column codes, which a catalogue turns into
 * captions and back, and dragging is a move within a list of captions. The GesColonTest tests
 * drive the screen itself over a test database, through the globals it shares with its caller:
 * gChiaveLayout and gNomeLayout go in, and the chosen name, the fixed columns and gLayoutCambiato
 * come back.
 */
#include "reports/engine/LayoutElenchi.h"
#include "AmbienteListe.h"
#include "platform/grid/DataGrid.h"
#include "reports/GesColon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace nivaro;

namespace
{

TEST(CodiciLayout, CodeStringIsReadInPairsUntilTheFirstNonNumericOne)
{
    struct Caso {
        const char *campi;
        std::vector<int> codici;
    } casi[] = {
        {"", {}},           {"   ", {}}, {"0102", {1, 2}}, {" 011025 ", {1, 10, 25}},
        {"010", {1}},       // odd length: the lone last digit is no pair
        {"0102x3", {1, 2}}, // the third pair is not numeric
        {"01 203", {1}},    // nor is a pair with a blank
        {"0126", {1, 26}},  // read, though no catalogue has a caption for 26
        {"-102", {}},
    };
    // The string is trimmed and cut in twos. '010' gives 01 and a lone 0 that is dropped; '01 203'
    // gives 01 and then ' 2', which ends the reading, so 03 is never reached. '-1' is no pair
    // either, although it would convert to a number.
    for (const Caso &k : casi)
        EXPECT_EQ(LeggiCodici(QString::fromLatin1(k.campi)), k.codici) << '"' << k.campi << '"';

    std::vector<int> tutti(26);
    for (int i = 0; i < 26; ++i)
        tutti[size_t(i)] = i;
    // kTuttiICodici runs from 00 to 25, so reading and writing it must be exact inverses.
    EXPECT_EQ(LeggiCodici(kTuttiICodici), tutti);
    EXPECT_EQ(ScriviCodici(tutti), kTuttiICodici);
    EXPECT_EQ(ScriviCodici({}), QString());
    // The order given is kept, since it is the order of the columns, and each code is padded to
    // two digits.
    EXPECT_EQ(ScriviCodici({2, 1, 10}), QStringLiteral("020110"));
}

TEST(CodiciLayout, CaptionsOfACatalogue)
{
    const CatalogoColonne sit = CatalogoElenco(QStringLiteral("Sitxcli"));
    // The key is matched without regard to case: the screen tests reach this same catalogue as
    // 'Pensioni'.
    const CatalogoColonne pen = CatalogoElenco(QStringLiteral("PENSIONI"));
    EXPECT_TRUE(sit.situazione);
    EXPECT_FALSE(pen.situazione);
    EXPECT_EQ(sit.titolo, QStringLiteral(" SITUAZIONE CLIENTE"));
    EXPECT_EQ(pen.titolo, QStringLiteral(" FONDI PENSIONE"));
    EXPECT_EQ(sit.possibili().size(), 19);
    EXPECT_EQ(pen.possibili().size(), 24);
    EXPECT_EQ(pen.didascalie[3], QStringLiteral("1° VERSAMENTO"));
    // An unknown key gives an empty catalogue, not an error.
    EXPECT_TRUE(CatalogoElenco(QStringLiteral("altro")).possibili().isEmpty());

    struct Caso {
        const char *campi;
        QStringList didascalie;
    } casi[] = {
        {"", {}},
        {"021018", {"PRODOTTO", "SALDO", "SALDO INIZIALE"}},
        {"0219", {"PRODOTTO"}},              // 19 has no caption in the client situation
        {"020102", {"PRODOTTO", "MANDATO"}}, // a repeated code shows once
    };
    for (const Caso &k : casi)
        EXPECT_EQ(DidascalieDaCodici(sit, QString::fromLatin1(k.campi)), k.didascalie) << k.campi;
    // Codes 19 to 25 have no caption here, so the full string of 26 comes down to the 19 possible
    // columns, in code order.
    EXPECT_EQ(DidascalieDaCodici(sit, kTuttiICodici), sit.possibili());
    // The codes follow the order of the captions, SALDO 10 before MANDATO 01, and a caption
    // outside the catalogue is dropped.
    EXPECT_EQ(CodiciSelezionati(sit, {"SALDO", "MANDATO", "SCONOSCIUTA"}), QStringLiteral("1001"));
    EXPECT_EQ(CodiciSelezionati(pen, DidascalieDaCodici(pen, QStringLiteral("2301"))),
              QStringLiteral("2301"));

    // The fixed count is kept between 0 and the number of columns: 9 of 2 becomes 2, -1 becomes 0.
    struct Fisse {
        int fisse, colonne, attese;
    } fisse[] = {{3, 5, 3}, {9, 2, 2}, {3, 0, 0}, {0, 4, 0}, {-1, 4, 0}};
    for (const Fisse &k : fisse)
        EXPECT_EQ(ColonneFisseValide(k.fisse, k.colonne), k.attese) << k.fisse << " of " << k.colonne;

    for (const char *t : {"33", "60", "45"})
        EXPECT_TRUE(CaratteriProdottoValidi(QString::fromLatin1(t))) << t;
    for (const char *t : {"", "32", "61", "99", "x"})
        EXPECT_FALSE(CaratteriProdottoValidi(QString::fromLatin1(t))) << t;
}

TEST(CodiciLayout, DragAndDropMovesAndRemoves)
{
    const QStringList base = {"A", "B", "C", "D", "E"};
    // puntata is the row under the pointer, or -1 when there is none; ultimaPassata, the last row
    // hovered, then decides between the end and the top.
    struct Caso {
        const char *nome;
        int sorgente, puntata, ultimaPassata;
        QStringList atteso;
    } casi[] = {
        {.nome = "onto its own row", .sorgente = 1, .puntata = 1, .ultimaPassata = 1, .atteso = base},
        {.nome = "down",
         .sorgente = 0,
         .puntata = 3,
         .ultimaPassata = 3,
         .atteso = {"B", "C", "D", "A", "E"}},
        {.nome = "up", .sorgente = 4, .puntata = 1, .ultimaPassata = 1, .atteso = {"A", "E", "B", "C", "D"}},
        {.nome = "below the rows after the third",
         .sorgente = 1,
         .puntata = -1,
         .ultimaPassata = 2,
         .atteso = {"A", "C", "D", "E", "B"}},
        {.nome = "below the rows after the last",
         .sorgente = 0,
         .puntata = -1,
         .ultimaPassata = 4,
         .atteso = {"B", "C", "D", "E", "A"}},
        {.nome = "outside after the second row only",
         .sorgente = 3,
         .puntata = -1,
         .ultimaPassata = 1,
         .atteso = {"D", "A", "B", "C", "E"}},
        {.nome = "outside without hovering",
         .sorgente = 2,
         .puntata = -1,
         .ultimaPassata = -1,
         .atteso = {"C", "A", "B", "D", "E"}},
    };
    for (const Caso &k : casi) {
        QStringList l = base;
        // In this list of five, a drop outside goes to the end when the last row hovered was 2 or
        // 4, and to the top when it was 1 or none. The moved entry finishes at the index returned:
        // from 0 to 3, A leaves, the others close up, and it lands after D.
        SpostaColonna(l, k.sorgente, RigaDiRilascio(k.puntata, k.ultimaPassata, int(l.size())));
        EXPECT_EQ(l, k.atteso) << k.nome;
    }
    QStringList l = base;
    EXPECT_TRUE(TogliColonna(l, 0));
    EXPECT_EQ(l, (QStringList{"B", "C", "D", "E"}));
    EXPECT_TRUE(TogliColonna(l, 3));
    EXPECT_EQ(l, (QStringList{"B", "C", "D"}));
    EXPECT_FALSE(TogliColonna(l, -1)) << "no source row";
    // Two removals left three entries, so 3 is now one past the end; a refused index leaves the
    // list as it was.
    EXPECT_FALSE(TogliColonna(l, 3));
    EXPECT_EQ(l.size(), 3);
}

// Runs the screen on three stored layouts, two under Sitxcli and one under Pensioni. The screen's
// settings are globals, so SetUp puts them back to known values; otherwise a test would start from
// what the one before it left.
class GesColonTest : public testliste::AmbienteListe
{
  protected:
    void SetUp() override
    {
        AmbienteListe::SetUp();
        gChiaveLayout = QStringLiteral("Sitxcli");
        gNomeLayout.clear();
        // Starts as true so that a test can see the loading clear it.
        gLayoutCambiato = true;
        gColonneFisse = 0;
        gPesi = 0;
        gLenColDescrizione = 40;
        // BREVE asks for 5 fixed columns but has 3, and LUNGO has Null: neither value can be used
        // as stored.
        esegui(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("Sitxcli"), QStringLiteral("BREVE"), QStringLiteral("020110"), 5});
        esegui(
            QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("Sitxcli"), QStringLiteral("LUNGO"), QStringLiteral("00010203"), vb::Variant()});
        esegui(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("Pensioni"), QStringLiteral("FONDI"), QStringLiteral("0209"), 1});
    }
    std::optional<LayoutSalvato> salvato(const QString &chiave, const QString &nome)
    {
        return LeggiLayout(gDbDati, chiave, nome);
    }
    QStringList voci(const GesColon &s)
    {
        QStringList l;
        for (int i = 0; i < s.CmbLayout->count(); ++i)
            l << s.CmbLayout->itemText(i);
        return l;
    }
    // A selected column dragged over rows of the grid (-1: below the rows), then dropped.
    void trascina(GesColon &s, int sorgente, const std::vector<int> &passaggi, int rilascio)
    {
        // The events go straight to the viewport, in the order of a real drag: enter, moves, drop.
        // dati owns the mime data and the events only point to it, so it has to last until the
        // drop.
        QTableView *vista = s.tdbGrid2->splitView(0);
        std::unique_ptr<QMimeData> dati(s.tdbGrid2->dragData(grid::DataGrid::DragKind::Rows, {sorgente}, -1));
        // -1 maps to a point 3 pixels above the lower edge of the viewport, which is below the
        // rows only while they do not fill it.
        auto punto = [&](int riga) {
            return riga >= 0 ? vista->visualRect(vista->model()->index(riga, 0)).center()
                             : QPoint(5, vista->viewport()->height() - 3);
        };
        // The drag begins over the grid it comes from.
        QDragEnterEvent entra(punto(sorgente), Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista->viewport(), &entra);
        for (int riga : passaggi) {
            QDragMoveEvent sopra(punto(riga), Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vista->viewport(), &sopra);
        }
        QDropEvent giu(punto(rilascio), Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista->viewport(), &giu);
    }
    void doppioClick(GesColon &s, const QString &didascalia)
    {
        const auto trovate = s.List1->findItems(didascalia, Qt::MatchExactly);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(trovate.size(), 1);
        emit s.List1->itemDoubleClicked(trovate.first());
    }
};

TEST_F(GesColonTest, OpensOnTheCallersLayoutAndComposesIt)
{
    gNomeLayout = QStringLiteral("BREVE");
    GesColon s;
    s.resize(s.size());
    s.show();
    EXPECT_FALSE(gLayoutCambiato) << "cleared on loading";
    EXPECT_EQ(s.windowTitle(), QStringLiteral(" SITUAZIONE CLIENTE"));
    EXPECT_EQ(voci(s), (QStringList{"", "BREVE", "LUNGO"}));
    EXPECT_EQ(s.CmbLayout->currentText(), QStringLiteral("BREVE"));
    EXPECT_EQ(s.selezionate(), (QStringList{"PRODOTTO", "MANDATO", "SALDO"}));
    EXPECT_EQ(gColonneFisse, 3) << "5 fixed columns stored, only 3 columns";
    EXPECT_EQ(s.Text1->text(), QStringLiteral("3"));
    EXPECT_TRUE(s.pctSitXcli->isVisible());
    EXPECT_EQ(s.Text2->text(), QStringLiteral("40"));
    EXPECT_EQ(s.List1->count(), 19);

    // CATEGORIA is appended; MANDATO is already selected and is not added twice.
    doppioClick(s, QStringLiteral("CATEGORIA"));
    doppioClick(s, QStringLiteral("MANDATO"));
    EXPECT_EQ(s.selezionate(), (QStringList{"PRODOTTO", "MANDATO", "SALDO", "CATEGORIA"}));

    // PRODOTTO over its own row, then over SALDO: dropped there.
    trascina(s, 0, {0}, 0);
    EXPECT_EQ(s.avviso(), QStringLiteral("La colonna selezionata è nella sua posizione originaria"));
    EXPECT_EQ(s.selezionate(), (QStringList{"PRODOTTO", "MANDATO", "SALDO", "CATEGORIA"}));
    // From 0 to 2: PRODOTTO leaves, MANDATO and SALDO move up, and it goes in after them.
    trascina(s, 0, {1, 2}, 2);
    EXPECT_EQ(s.selezionate(), (QStringList{"MANDATO", "SALDO", "PRODOTTO", "CATEGORIA"}));
    // Below the rows after hovering the fourth row: to the end; after the first two only: to the top.
    trascina(s, 1, {2, 3}, -1);
    EXPECT_EQ(s.selezionate(), (QStringList{"MANDATO", "PRODOTTO", "CATEGORIA", "SALDO"}));
    trascina(s, 2, {1}, -1);
    EXPECT_EQ(s.selezionate(), (QStringList{"CATEGORIA", "MANDATO", "PRODOTTO", "SALDO"}));

    // Dropped on the possible columns: removed.
    std::unique_ptr<QMimeData> dati(s.tdbGrid2->dragData(grid::DataGrid::DragKind::Rows, {1}, -1));
    QTableView *vista = s.tdbGrid2->splitView(0);
    QDragEnterEvent sopra(vista->visualRect(vista->model()->index(1, 0)).center(), Qt::MoveAction, dati.get(),
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vista->viewport(), &sopra);
    const QPoint lista = s.List1->viewport()->rect().center();
    QDragEnterEvent entraLista(lista, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.List1->viewport(), &entraLista);
    QDragMoveEvent sullaLista(lista, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.List1->viewport(), &sullaLista);
    EXPECT_EQ(s.avviso(), QStringLiteral("Rilasciare il bottone per CANCELLARE la colonna selezionata"));
    QDropEvent rilascio(lista, Qt::MoveAction, dati.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.List1->viewport(), &rilascio);
    EXPECT_EQ(s.selezionate(), (QStringList{"CATEGORIA", "PRODOTTO", "SALDO"}));

    // Confirmed under a new name, with a fixed-column count beyond the columns.
    s.CmbLayout->lineEdit()->setText(QStringLiteral("MIO"));
    s.Text1->setText(QStringLiteral("7"));
    s.Text2->setText(QStringLiteral("50"));
    s.chkMettiCatPesi->click();
    s.CmdGrd[0]->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_TRUE(box.boxes().empty());
    const auto riga = salvato(QStringLiteral("Sitxcli"), QStringLiteral("MIO"));
    // Stops here if the row is missing, since the lines below dereference it.
    ASSERT_TRUE(riga);
    // CATEGORIA 16, PRODOTTO 02, SALDO 10, in the order left by the drags. With three columns, the
    // 7 typed as fixed count is stored as 3.
    EXPECT_EQ(riga->campi, QStringLiteral("160210"));
    EXPECT_EQ(riga->colonneFisse, 3);
    EXPECT_EQ(gNomeLayout, QStringLiteral("MIO"));
    EXPECT_EQ(gColonneFisse, 3);
    EXPECT_TRUE(gLayoutCambiato);
    EXPECT_EQ(gPesi, 1);
    EXPECT_EQ(gLenColDescrizione, 50);
    EXPECT_EQ(chiaveIni(QStringLiteral("LAYOUT"), QStringLiteral("Sitxcli")), QStringLiteral("MIO"));
    EXPECT_EQ(chiaveIni(QStringLiteral("PARAMETRI"), QStringLiteral("CrtXprodotto")), QStringLiteral("50"));
    // Saving under a new name leaves the layout it started from untouched.
    EXPECT_EQ(salvato(QStringLiteral("Sitxcli"), QStringLiteral("BREVE"))->campi, QStringLiteral("020110"));
}

TEST_F(GesColonTest, ConfirmOverwritesRefusesEmptyAndBlanksTheKey)
{
    gNomeLayout = QStringLiteral("LUNGO");
    {
        GesColon s;
        s.show();
        EXPECT_EQ(s.selezionate(), (QStringList{"N.PROGRESSIVO", "MANDATO", "PRODOTTO", "VERSAMENTI LORDI"}));
        EXPECT_EQ(gColonneFisse, 0) << "Null fixed columns read as 0";
        // cmdTutto selects all 19 columns and also brings the fixed count, which was 0, to 3.
        s.cmdTutto->click();
        EXPECT_EQ(s.selezionate().size(), 19);
        EXPECT_EQ(s.Text1->text(), QStringLiteral("3"));
        s.CmdGrd[0]->click();
        EXPECT_EQ(salvato(QStringLiteral("Sitxcli"), QStringLiteral("LUNGO"))->campi,
                  QStringLiteral("00010203040506070809101112131415161718"));
        // Confirming under a stored name updates its row and adds no second one.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Layout WHERE LyNome = 'LUNGO'")), 1);
    }
    {
        // A named layout without columns is refused; the screen stays.
        gNomeLayout.clear();
        GesColon s;
        s.show();
        EXPECT_TRUE(s.selezionate().isEmpty()) << "the blank entry loads nothing";
        s.CmbLayout->lineEdit()->setText(QStringLiteral("VUOTO"));
        box.answer(forms::vbOK);
        s.CmdGrd[0]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("LAYOUT SENZA COLONNE"));
        EXPECT_FALSE(salvato(QStringLiteral("Sitxcli"), QStringLiteral("VUOTO")));
        EXPECT_NE(s.result(), QDialog::Accepted);

        // The blank entry: no row, the key blanked, the list back to its default.
        s.CmbLayout->setCurrentIndex(0);
        s.CmbLayout->lineEdit()->setText(QString());
        // The flag is lowered by hand, so that only the confirm can have raised it when it is
        // checked.
        gLayoutCambiato = false;
        const long long righe = conta(QStringLiteral("SELECT COUNT(*) FROM Layout"));
        s.CmdGrd[0]->click();
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Layout")), righe);
        EXPECT_EQ(gNomeLayout, QString());
        EXPECT_TRUE(gLayoutCambiato);
        auto chiave = ini::rawValue(gPathIni, QStringLiteral("LAYOUT"), QStringLiteral("Sitxcli"));
        // rawValue tells a key that is there but empty from one that is absent; only the first is
        // right here.
        ASSERT_TRUE(chiave);
        EXPECT_EQ(*chiave, QString());
    }
}

TEST_F(GesColonTest, DeleteStaysOpenAndExitHandsBackThePickedName)
{
    gNomeLayout = QStringLiteral("BREVE");
    GesColon s;
    s.show();
    box.answer(forms::vbYes);
    // CmdGrd[0] confirms, [1] deletes and [2] leaves.
    s.CmdGrd[1]->click();
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Cancello il layout BREVE"));
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ELIMINA LAYOUT")));
    EXPECT_FALSE(salvato(QStringLiteral("Sitxcli"), QStringLiteral("BREVE")));
    EXPECT_EQ(voci(s), (QStringList{"", "LUNGO"}));
    EXPECT_TRUE(gLayoutCambiato);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(QFile::exists(gPathIni)) << "the INI key is not touched";

    // A second screen, whose loading clears the flag raised by the deletion.
    GesColon altra;
    altra.show();
    EXPECT_FALSE(gLayoutCambiato);
    altra.CmbLayout->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, so after setCurrentIndex the
    // signal is sent by hand to have the screen load the layout.
    emit altra.CmbLayout->activated(1);
    EXPECT_EQ(gNomeLayout, QStringLiteral("LUNGO"));
    EXPECT_EQ(altra.selezionate().size(), 4);
    altra.CmdGrd[2]->click();
    EXPECT_EQ(altra.result(), QDialog::Rejected);
    // Leaving rejects the dialog but does not restore the name: the picked layout stays in
    // gNomeLayout.
    EXPECT_EQ(gNomeLayout, QStringLiteral("LUNGO"));
    EXPECT_FALSE(gLayoutCambiato);
}

TEST_F(GesColonTest, PensionFundsLeaveTheSituationSettingsAlone)
{
    gChiaveLayout = QStringLiteral("Pensioni");
    gNomeLayout = QStringLiteral("FONDI");
    gPesi = 2;
    gLenColDescrizione = 44;
    GesColon s;
    s.show();
    EXPECT_EQ(s.windowTitle(), QStringLiteral(" FONDI PENSIONE"));
    EXPECT_FALSE(s.pctSitXcli->isVisible());
    EXPECT_EQ(s.selezionate(), (QStringList{"NOME FONDO", "SALDO"}));
    EXPECT_EQ(s.List1->count(), 24);
    s.Text2->setText(QStringLiteral("9")); // hidden, so never checked
    s.CmdGrd[0]->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // For a catalogue that is not a client situation, confirming leaves both globals and the INI
    // key CrtXprodotto alone.
    EXPECT_EQ(gPesi, 2);
    EXPECT_EQ(gLenColDescrizione, 44);
    EXPECT_FALSE(ini::rawValue(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("CrtXprodotto")));
    EXPECT_EQ(chiaveIni(QStringLiteral("LAYOUT"), QStringLiteral("Pensioni")), QStringLiteral("FONDI"));
    EXPECT_EQ(salvato(QStringLiteral("Pensioni"), QStringLiteral("FONDI"))->colonneFisse, 1);
}

TEST_F(GesColonTest, ProductWidthOutsideItsRangeIsRefused)
{
    gNomeLayout = QStringLiteral("BREVE");
    GesColon s;
    s.show();
    s.Text2->setText(QStringLiteral("70"));
    box.answer(forms::vbOK);
    s.CmdGrd[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Numero di caratteri per il prodotto errato (33-60)"));
    EXPECT_NE(s.result(), QDialog::Accepted);
    // The refusal leaves both as they were: the flag stays down and the 70 never reaches the INI
    // file.
    EXPECT_FALSE(gLayoutCambiato);
    EXPECT_FALSE(ini::rawValue(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("CrtXprodotto")));
}

} // namespace
