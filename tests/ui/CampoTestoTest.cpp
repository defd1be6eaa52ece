#include "ui/CampoTesto.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "support/BoxVeri.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Schermata.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nivaro;
using testapp::clicca;
using testapp::digita;
using testapp::premi;

namespace
{

struct CasoFiltro {
    const char *nome;
    int codice;
    int atteso;
};

TEST(FiltriTasti, SoloCifreLasciaPassareSoloCifreECombinazioniDiModifica)
{
    const CasoFiltro casi[] = {
        {"cifra 0", '0', '0'}, {"cifra 9", '9', '9'}, {"lettera", 'a', 0}, {"punto", '.', 0},
        {"meno", '-', 0},      {"Backspace", 8, 8},   {"Ctrl+C", 3, 3},    {"Ctrl+V", 22, 22},
        {"Ctrl+R", 18, 18},    {"Ctrl+X", 24, 0},     {"Invio", 13, 0},    {"spazio", ' ', 0},
    };
    for (const auto &c : casi) {
        int codice = c.codice;
        SoloCifre(codice);
        EXPECT_EQ(codice, c.atteso) << c.nome;
    }
}

TEST(FiltriTasti, SoloDecimaliPortaPuntoEVirgolaAlSeparatore)
{
    const struct {
        const char *nome;
        QChar separatore;
        int codice;
        int atteso;
    } casi[] = {
        {"punto su italiano", ',', '.', ','},
        {"virgola su italiano", ',', ',', ','},
        {"virgola su inglese", '.', ',', '.'},
        {"meno", ',', '-', '-'},
        {"cifra", ',', '7', '7'},
        {"lettera", ',', 'x', 0},
        {"Ctrl+R", ',', 18, 18},
        {"Ctrl+X", ',', 24, 0},
    };
    for (const auto &c : casi) {
        int codice = c.codice;
        SoloDecimali(codice, c.separatore);
        EXPECT_EQ(codice, c.atteso) << c.nome;
    }
}

TEST(FiltriTasti, MaiuscoleSoloPerLeLettereSenzaAccento)
{
    const CasoFiltro casi[] = {
        {"a", 'a', 'A'}, {"z", 'z', 'Z'}, {"A", 'A', 'A'}, {"è", 0xE8, 0xE8}, {"1", '1', '1'}};
    for (const auto &c : casi) {
        int codice = c.codice;
        Maiuscole(codice);
        EXPECT_EQ(codice, c.atteso) << c.nome;
    }
}

// A small screen: three boxes and the exit button, as entry screens are built.
class Maschera : public Schermata
{
  public:
    Maschera() : Schermata(QStringLiteral("Maschera"))
    {
        auto *l = new QVBoxLayout(this);
        for (auto *&b : box) {
            b = new QLineEdit(this);
            l->addWidget(b);
        }
        salva = new QPushButton(QStringLiteral("&SALVA"), this);
        uscita = new QPushButton(QStringLiteral("&USCITA"), this);
        l->addWidget(salva);
        l->addWidget(uscita);
        impostaPiazzamento(Piazzamento::Libera);
        connect(uscita, &QPushButton::clicked, this, [this] { ++uscite; });
    }
    QLineEdit *box[3]{};
    QPushButton *salva = nullptr;
    QPushButton *uscita = nullptr;
    int uscite = 0;
};

class CampoTestoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testapp::attiva(m);
        m.box[0]->setFocus(Qt::TabFocusReason);
    }
    Maschera m;
};

TEST_F(CampoTestoTest, FiltriApplicatiAlBox)
{
    const struct {
        const char *nome;
        Filtro filtro;
        QString digitato;
        QString atteso;
    } casi[] = {
        {"cifre", Filtro::Cifre, QStringLiteral("1a2.-3"), QStringLiteral("123")},
        {"decimali", Filtro::Decimali, QStringLiteral("-12.5x"), QStringLiteral("-12,5")},
        {"maiuscole", Filtro::Maiuscole, QStringLiteral("abè1"), QStringLiteral("ABè1")},
        {"nessuno", Filtro::Nessuno, QStringLiteral("ab.1"), QStringLiteral("ab.1")},
    };
    for (const auto &c : casi) {
        auto *campo = CampoTesto::applica(m.box[0], c.filtro);
        campo->impostaSeparatore(QLatin1Char(','));
        m.box[0]->clear();
        digita(c.digitato);
        EXPECT_EQ(m.box[0]->text(), c.atteso) << c.nome;
    }
}

TEST_F(CampoTestoTest, CtrlXSpazzatoNelBoxDiCifre)
{
    CampoTesto::applica(m.box[0], Filtro::Cifre);
    m.box[0]->setText(QStringLiteral("123"));
    m.box[0]->selectAll();
    premi(m.box[0], Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    EXPECT_EQ(m.box[0]->text(), QStringLiteral("123"));
}

TEST_F(CampoTestoTest, EntrandoSelezionaERicordaCtrlRRipristina)
{
    CampoTesto::applica(m.box[1]);
    m.box[1]->setText(QStringLiteral("  ROSSI "));
    m.box[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m.box[1]->selectedText(), QStringLiteral("  ROSSI "));
    EXPECT_EQ(gValorePrecedente, QStringLiteral("ROSSI"));

    digita(QStringLiteral("BIANCHI"));
    EXPECT_EQ(m.box[1]->text(), QStringLiteral("BIANCHI"));
    premi(m.box[1], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[1]->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(m.box[1]->selectedText(), QStringLiteral("ROSSI"));
}

// The first box of a screen gets the focus as the window becomes active: that is entering it.
// Coming back to it after a message box is not.
TEST(CampoTestoPrimoFuoco, IlPrimoCampoDiUnoSchermoApertoSelezionaERicorda)
{
    Maschera m;
    CampoTesto::applica(m.box[0]);
    m.box[0]->setText(QStringLiteral(" ROSSI"));
    testapp::attiva(m);
    ASSERT_TRUE(m.box[0]->hasFocus());
    EXPECT_EQ(m.box[0]->selectedText(), QStringLiteral(" ROSSI"));
    EXPECT_EQ(gValorePrecedente, QStringLiteral("ROSSI"));
    m.box[0]->setText(QStringLiteral("BIANCHI"));
    premi(m.box[0], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[0]->text(), QStringLiteral("ROSSI"));

    // Another window takes the focus and gives it back: the remembered value stays.
    m.box[0]->setText(QStringLiteral("VERDI"));
    QWidget altra;
    testapp::attiva(altra);
    testapp::attiva(m);
    ASSERT_TRUE(m.box[0]->hasFocus());
    premi(m.box[0], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[0]->text(), QStringLiteral("ROSSI"));

    // Sent back to the field at fault while a message box still holds the activation: the focus
    // arrives when the screen is active again, and the remembered value is still the one before.
    m.box[1]->setFocus(Qt::TabFocusReason);
    m.box[0]->setText(QStringLiteral("ERRATO"));
    testapp::attiva(altra);
    {
        CampoTesto::SospendiControlli sospesi;
        m.box[0]->setFocus(Qt::OtherFocusReason);
    }
    testapp::attiva(m);
    ASSERT_TRUE(m.box[0]->hasFocus());
    premi(m.box[0], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[0]->text(), QStringLiteral("ROSSI"));

    // The screen closed and opened again: its first box is entered anew.
    m.hide();
    m.box[0]->setText(QStringLiteral("NERI"));
    testapp::attiva(m);
    ASSERT_TRUE(m.box[0]->hasFocus());
    m.box[0]->setText(QStringLiteral("GIALLI"));
    premi(m.box[0], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[0]->text(), QStringLiteral("NERI"));
}

TEST_F(CampoTestoTest, AvanzaQuandoPienoAncheIncollandoMaiSenzaMassimo)
{
    CampoTesto::applica(m.box[0], Filtro::Cifre);
    m.box[0]->setMaxLength(5);
    digita(QStringLiteral("1234"));
    EXPECT_TRUE(m.box[0]->hasFocus());
    digita(QStringLiteral("5"));
    EXPECT_TRUE(m.box[1]->hasFocus());

    m.box[0]->setFocus(Qt::TabFocusReason);
    m.box[0]->clear();
    m.box[0]->insert(QStringLiteral("98765")); // what a paste does
    emit m.box[0]->textEdited(m.box[0]->text());
    EXPECT_TRUE(m.box[1]->hasFocus());

    CampoTesto::applica(m.box[1]);
    m.box[1]->setFocus(Qt::TabFocusReason);
    digita(QString(40, QLatin1Char('x')));
    EXPECT_TRUE(m.box[1]->hasFocus());
}

// A paste goes through the box's key filter and length as typing does: what does not pass is
// refused whole with a message, never cut or read as part of a number; control characters go.
TEST_F(CampoTestoTest, IncollareComeDigitare)
{
    FiltraIncollaggi();
    const QString nul(QChar(0));
    const struct {
        const char *nome;
        int box;
        Filtro filtro;
        int massimo;
        QString incollato;
        QString atteso;
    } casi[] = {
        {"codice", 0, Filtro::Cifre, 9, QStringLiteral("123"), QStringLiteral("123")},
        {"blank e a capo attorno", 0, Filtro::Cifre, 9, QStringLiteral(" 42\n"), QStringLiteral("42")},
        {"esponente", 0, Filtro::Cifre, 9, QStringLiteral("1e99"), QString()},
        {"esponente D", 0, Filtro::Cifre, 9, QStringLiteral("1d99"), QString()},
        {"negativo", 0, Filtro::Cifre, 9, QStringLiteral("-5"), QString()},
        {"oltre la casella", 0, Filtro::Cifre, 9, QStringLiteral("99999999999"), QString()},
        // A point the runtime reads as no thousands point makes no number: refused, never guessed
        // into a decimal comma ("1.25" would be 1,25 while "1.250" is 1250).
        {"prezzo col punto", 0, Filtro::Decimali, 12, QStringLiteral("12.5"), QString()},
        {"punto all'inglese", 0, Filtro::Decimali, 12, QStringLiteral("1.25"), QString()},
        {"punto all'inglese, due zeri", 0, Filtro::Decimali, 12, QStringLiteral("1.00"), QString()},
        {"punto in testa", 0, Filtro::Decimali, 12, QStringLiteral(".5"), QString()},
        {"gruppo di tre", 0, Filtro::Decimali, 12, QStringLiteral("1.250"), QStringLiteral("1250")},
        {"migliaia negative", 0, Filtro::Decimali, 12, QStringLiteral("-1.000"), QStringLiteral("-1000")},
        {"migliaia tra spazi fissi", 0, Filtro::Decimali, 12, QStringLiteral("\u00A01.000\u00A0 "),
         QStringLiteral("1000")},
        {"milioni", 0, Filtro::Decimali, 12, QStringLiteral("1.000.000"), QStringLiteral("1000000")},
        {"virgola all'inglese", 0, Filtro::Decimali, 12, QStringLiteral("1,000"), QStringLiteral("1,000")},
        {"segno piu'", 0, Filtro::Decimali, 12, QStringLiteral("+5"), QString()},
        {"esponente piccolo", 0, Filtro::Decimali, 12, QStringLiteral("1e3"), QString()},
        {"altre cifre", 0, Filtro::Decimali, 12, QStringLiteral("\u0661\u0662\u0663"), QString()},
        {"virgola sola", 0, Filtro::Decimali, 12, QStringLiteral(","), QStringLiteral(",")},
        {"punto solo", 0, Filtro::Decimali, 12, QStringLiteral("."), QStringLiteral(",")},
        {"senza i punti ci sta", 0, Filtro::Decimali, 4, QStringLiteral("1.000"), QStringLiteral("1000")},
        {"cifre, senza i punti ci sta", 0, Filtro::Cifre, 4, QStringLiteral("1.000"), QStringLiteral("1000")},
        {"cifre, altre cifre", 0, Filtro::Cifre, 9, QStringLiteral("\u0661\u0662\u0663"), QString()},
        // A number as the program and a spreadsheet write it is that number, as typed.
        {"migliaia", 0, Filtro::Decimali, 14, QStringLiteral("1.000"), QStringLiteral("1000")},
        {"migliaia 2.500", 0, Filtro::Decimali, 14, QStringLiteral("2.500"), QStringLiteral("2500")},
        {"migliaia e decimali", 0, Filtro::Decimali, 14, QStringLiteral("1.234,5"), QStringLiteral("1234,5")},
        {"milioni negativi", 0, Filtro::Decimali, 14, QStringLiteral("-1.234.567,25"),
         QStringLiteral("-1234567,25")},
        {"decimali", 0, Filtro::Decimali, 14, QStringLiteral("0,125"), QStringLiteral("0,125")},
        {"nessun numero", 0, Filtro::Decimali, 14, QStringLiteral("1.2.3"), QString()},
        {"lettere nel prezzo", 0, Filtro::Decimali, 14, QStringLiteral("abc"), QString()},
        {"cifre in migliaia", 0, Filtro::Cifre, 9, QStringLiteral("1.000"), QStringLiteral("1000")},
        {"cifre 2.500", 0, Filtro::Cifre, 9, QStringLiteral("2.500"), QStringLiteral("2500")},
        {"cifre e decimali", 0, Filtro::Cifre, 9, QStringLiteral("1.234,5"), QString()},
        {"cifre, la virgola", 0, Filtro::Cifre, 9, QStringLiteral("0,125"), QString()},
        {"cifre, il punto", 0, Filtro::Cifre, 9, QStringLiteral("12.5"), QString()},
        {"cifre, lettere", 0, Filtro::Cifre, 9, QStringLiteral("abc"), QString()},
        {"prezzo esponente", 0, Filtro::Decimali, 12, QStringLiteral("1e308"), QString()},
        {"prezzo troppo lungo", 0, Filtro::Decimali, 12, QStringLiteral("1.000.000.000.000.000.000,5"),
         QString()},
        {"nome col NUL", 0, Filtro::Maiuscole, 35, nul + QStringLiteral("anna"), QStringLiteral("ANNA")},
        {"tab e a capo", 0, Filtro::Nessuno, 35, QStringLiteral("RO\tSSI\r\n"), QStringLiteral("ROSSI")},
        {"casella senza filtro", 2, Filtro::Nessuno, 35, nul + QStringLiteral("ANNA"),
         QStringLiteral("ANNA")},
        {"casella senza filtro, lunga", 2, Filtro::Nessuno, 3, QStringLiteral("ANNA"), QString()},
    };
    for (const auto &c : casi) {
        QLineEdit *box = m.box[c.box];
        if (c.box == 0) CampoTesto::applica(box, c.filtro)->impostaSeparatore(QLatin1Char(','));
        box->setMaxLength(c.massimo);
        box->clear();
        box->setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText(c.incollato);
        testsupport::ScriptedDialogs messaggi;
        const bool rifiutato = c.atteso.isEmpty();
        if (rifiutato) messaggi.answer(forms::vbOK);
        premi(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        EXPECT_EQ(box->text(), c.atteso) << c.nome;
        EXPECT_EQ(messaggi.boxes().size(), rifiutato ? 1u : 0u) << c.nome;
    }
}

// Every way a text comes into a number box takes it by the same rule, into the middle of what the
// box holds or over a selection: "1.000" is one thousand, "12.5" is refused and the box unchanged.
TEST_F(CampoTestoTest, OgniViaDiIncollareHaLaStessaRegola)
{
    FiltraIncollaggi();
    QLineEdit *box = m.box[0];
    CampoTesto::applica(box, Filtro::Decimali)->impostaSeparatore(QLatin1Char(','));
    box->setMaxLength(14);
    enum class Via { CtrlV, ShiftIns, Rilascio };
    const struct {
        const char *nome;
        Via via;
        const char *incollato;
        int cursore, selezionati; // where the text goes in "5,25"
        const char *atteso;       // nullptr: refused
    } casi[] = {
        {"ctrl+v in fondo", Via::CtrlV, "1.000", 4, 0, "5,251000"},
        {"shift+ins sulla selezione", Via::ShiftIns, "2.500", 0, 4, "2500"},
        {"shift+ins, punto decimale", Via::ShiftIns, "12.5", 0, 4, nullptr},
        {"rilascio in testa", Via::Rilascio, "1.000", 0, 0, "10005,25"},
        {"rilascio, punto decimale", Via::Rilascio, "12.5", 0, 0, nullptr},
        {"rilascio, lettere", Via::Rilascio, "abc", 0, 0, nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        box->setText(QStringLiteral("5,25"));
        box->setFocus(Qt::TabFocusReason);
        box->setSelection(c.cursore, c.selezionati);
        if (!c.selezionati) box->setCursorPosition(c.cursore);
        testsupport::ScriptedDialogs messaggi;
        if (!c.atteso) messaggi.answer(forms::vbOK);
        const QString testo = QString::fromLatin1(c.incollato);
        QApplication::clipboard()->setText(testo);
        if (c.via == Via::CtrlV) premi(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        if (c.via == Via::ShiftIns) premi(box, Qt::Key_Insert, Qt::ShiftModifier);
        if (c.via == Via::Rilascio) {
            QMimeData dati;
            dati.setText(testo);
            const QPoint punto(box->contentsRect().left() + 1, box->height() / 2);
            QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &entra);
            QDropEvent rilascio(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &rilascio);
        }
        EXPECT_EQ(box->text(), c.atteso ? QString::fromLatin1(c.atteso) : QStringLiteral("5,25"));
        EXPECT_EQ(messaggi.boxes().size(), c.atteso ? 0u : 1u);
    }
}

// A text pasted into a grid cell that takes a number is the number it reads as, written as it
// would be typed (no thousands points), or refused with a message and nothing changed: never
// another number. A whole-number cell takes no decimals; a text cell keeps what is pasted.
TEST(IncollaNellaGriglia, UnNumeroIncollatoELoStessoNumero)
{
    FiltraIncollaggi();
    grid::VariantMatrix celle(1, 1, 1, 4);
    std::vector<grid::GridColumn> colonne(4);
    colonne[0].caption = QStringLiteral("IMPORTO");
    colonne[0].kind = grid::ColumnKind::Number;
    colonne[0].editable = true;
    colonne[1].caption = QStringLiteral("NOTE");
    colonne[1].editable = true;
    colonne[2].caption = QStringLiteral("COD");
    colonne[2].kind = grid::ColumnKind::Number;
    colonne[2].editable = true;
    colonne[3].caption = QStringLiteral("DATA");
    colonne[3].editable = true;
    grid::ArrayGridModel modello(colonne, &celle);
    grid::DataGrid g;
    g.setModel(&modello);
    // As the screens' cells: the decimal key types the separator; the code takes digits only, the
    // date digits and its separator.
    g.setKeyFilter([](int col, QChar c) {
        if (col == 0) return CarattereDecimale(c);
        if (col == 3) return c.isDigit() || c == QLatin1Char('/') ? c : QChar();
        return col == 2 && !c.isDigit() ? QChar() : c;
    });
    g.resize(500, 200);
    testapp::attiva(g);
    QTableView *vista = g.splitView(0);
    const struct {
        int colonna;
        const char *incollato;
        const char *mostrato; // nullptr: refused
        double numero;
    } casi[] = {
        {0, "1.000", "1000", 1000},
        {0, "2.500", "2500", 2500},
        {0, "1.234,5", "1234,5", 1234.5},
        {0, "-1.234.567,25", "-1234567,25", -1234567.25},
        {0, " 12.345,00 ", "12345,00", 12345},
        {0, "0,125", "0,125", 0.125},
        {0, "12.5", nullptr, 0},
        {0, "3.5", nullptr, 0},
        {0, "1.25", nullptr, 0},
        {0, "1.250", "1250", 1250},
        {0, "3,5", "3,5", 3.5},
        {0, "abc", nullptr, 0},
        {0, "1.2.3", nullptr, 0},
        {2, "1.000", "1000", 1000},
        {2, "2.500", "2500", 2500},
        {2, "1.234,5", nullptr, 0},
        {2, "0,125", nullptr, 0},
        {2, "12.5", nullptr, 0},
        {2, "abc", nullptr, 0},
        {1, "1.234,5", "1.234,5", 0},
        {3, "18/12/2026", "18/12/2026", 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.incollato) + " in column " + std::to_string(c.colonna));
        const QModelIndex cella = modello.index(0, c.colonna);
        // What the cell held before: a refused paste leaves it.
        celle.at(1, c.colonna + 1) = vb::Variant(7.0);
        vista->setFocus();
        vista->setCurrentIndex(cella);
        vista->edit(cella);
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.incollato));
        testsupport::ScriptedDialogs messaggi;
        if (!c.mostrato) messaggi.answer(forms::vbOK);
        premi(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        EXPECT_EQ(editor->text(), c.mostrato ? QString::fromLatin1(c.mostrato) : QStringLiteral("7"));
        EXPECT_EQ(messaggi.boxes().size(), c.mostrato ? 0u : 1u);
        ASSERT_TRUE(g.commitEdit());
        if (!c.mostrato)
            EXPECT_DOUBLE_EQ(celle.at(1, c.colonna + 1).toDouble(), 7);
        else if (c.colonna == 0 || c.colonna == 2)
            EXPECT_DOUBLE_EQ(celle.at(1, c.colonna + 1).toDouble(), c.numero);
        else
            EXPECT_EQ(celle.at(1, c.colonna + 1).toString(), QString::fromLatin1(c.mostrato));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The decimal key typed into a whole-number cell is not taken, and the user is told: "12.5" never
// goes in as 125 without a word.
TEST(IncollaNellaGriglia, IlTastoDecimaleInUnaCellaDiInteri)
{
    FiltraIncollaggi();
    grid::VariantMatrix celle(1, 1, 1, 1);
    std::vector<grid::GridColumn> colonne(1);
    colonne[0].caption = QStringLiteral("RIGA");
    colonne[0].kind = grid::ColumnKind::Number;
    colonne[0].editable = true;
    grid::ArrayGridModel modello(colonne, &celle);
    grid::DataGrid g;
    g.setModel(&modello);
    g.setKeyFilter([](int, QChar c) { return c.isDigit() ? c : QChar(); });
    g.resize(300, 200);
    testapp::attiva(g);
    QTableView *vista = g.splitView(0);
    for (const char *punto : {".", ","}) {
        SCOPED_TRACE(punto);
        const QModelIndex cella = modello.index(0, 0);
        vista->setFocus();
        vista->setCurrentIndex(cella);
        vista->edit(cella);
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->clear();
        testsupport::ScriptedDialogs messaggi;
        messaggi.answer(forms::vbOK);
        QTest::keyClicks(editor, QStringLiteral("12"));
        QTest::keyClick(editor, punto[0]);
        ASSERT_EQ(messaggi.boxes().size(), 1u);
        EXPECT_EQ(messaggi.lastBox().prompt,
                  QStringLiteral(
                      "Nella colonna \"RIGA\" si scrivono solo numeri interi: i decimali non sono presi."));
        // The decimals typed after it go with it; letters are swallowed as ever, without a word; a
        // digit after any other key is typed again.
        QTest::keyClicks(editor, QStringLiteral("5x"));
        EXPECT_EQ(editor->text(), QStringLiteral("12"));
        EXPECT_EQ(messaggi.boxes().size(), 1u);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, '3');
        EXPECT_EQ(editor->text(), QStringLiteral("13"));
        ASSERT_TRUE(g.commitEdit());
        EXPECT_DOUBLE_EQ(celle.at(1, 1).toDouble(), 13);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The same with the message box shown for real, which takes the focus from the cell while it is
// up: the edit goes on in the cell when it closes, so the digits typed next neither start a new
// edit that replaces the number nor are lost once the user has moved the cursor away. So too
// after a paste the cell refused.
TEST(IncollaNellaGriglia, IlTastoDecimaleConIlMessaggioVero)
{
    FiltraIncollaggi();
    grid::VariantMatrix celle(1, 1, 1, 1);
    std::vector<grid::GridColumn> colonne(1);
    colonne[0].caption = QStringLiteral("RIGA");
    colonne[0].kind = grid::ColumnKind::Number;
    colonne[0].editable = true;
    grid::ArrayGridModel modello(colonne, &celle);
    grid::DataGrid g;
    g.setModel(&modello);
    g.setKeyFilter([](int, QChar c) { return c.isDigit() ? c : QChar(); });
    g.resize(300, 200);
    testapp::attiva(g);
    QTableView *vista = g.splitView(0);
    const struct {
        const char *nome;
        const char *incollato; // nullptr: the decimal key is typed
        bool cursoreInTesta;   // the user clicks at the start of the cell after the message
        const char *dopo;
        const char *atteso;
    } casi[] = {
        {"i decimali dopo la virgola", nullptr, false, "5", "12"},
        {"una cifra altrove", nullptr, true, "3", "312"},
        {"dopo un testo incollato rifiutato", "12.5", false, "3", "123"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        celle.at(1, 1) = vb::Variant(7.0);
        const QModelIndex cella = modello.index(0, 0);
        vista->setFocus();
        vista->setCurrentIndex(cella);
        vista->edit(cella);
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("12"));
        const QPointer<QLineEdit> aperto = editor;
        QStringList visti;
        {
            testsupport::BoxVeri veri;
            QTimer risponde;
            QObject::connect(&risponde, &QTimer::timeout, [&visti] {
                auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!b || !b->isVisible()) return;
                visti << b->text();
                b->accept();
            });
            risponde.start(5);
            if (c.incollato) {
                QApplication::clipboard()->setText(QString::fromLatin1(c.incollato));
                premi(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            } else {
                QTest::keyClick(editor, ',');
            }
        }
        ASSERT_EQ(visti.size(), 1);
        QApplication::processEvents();
        // The keys go where the focus is, as the user's do.
        QWidget *fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        EXPECT_EQ(fuoco, aperto.data()) << "the message ended the edit";
        if (c.cursoreInTesta && aperto)
            QTest::mouseClick(aperto, Qt::LeftButton, {},
                              QPoint(aperto->contentsRect().left() + 1, aperto->height() / 2));
        testsupport::ScriptedDialogs messaggi;
        QTest::keyClicks(fuoco, QString::fromLatin1(c.dopo));
        EXPECT_TRUE(messaggi.boxes().empty());
        if (g.isEditing()) {
            ASSERT_TRUE(g.commitEdit());
        }
        EXPECT_DOUBLE_EQ(celle.at(1, 1).toDouble(), QString::fromLatin1(c.atteso).toDouble());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every control and format character pasted or typed, in a one-line box and in a box of several
// lines: it goes, other spaces become a blank, and a line break stays only where lines are.
TEST_F(CampoTestoTest, CaratteriDiControlloEDiFormatoMaiNelleCaselle)
{
    FiltraIncollaggi();
    auto *note = new QPlainTextEdit(&m);
    m.layout()->addWidget(note);
    CampoTesto::applica(m.box[0], Filtro::Maiuscole);
    m.box[0]->setMaxLength(35);
    const struct {
        const char *nome;
        QString in;    // between "A" and "B"
        QString riga;  // what a one-line box keeps of it
        QString righe; // what a box of several lines keeps of it
    } casi[] = {
        {"NUL", QString(QChar(0)), {}, {}},
        {"BEL", QStringLiteral("\a"), {}, {}},
        {"ESC", QStringLiteral("\x1b"), {}, {}},
        {"DEL", QStringLiteral("\x7f"), {}, {}},
        {"C1 NEL", QString(QChar(0x85)), {}, {}},
        {"tab", QStringLiteral("\t"), {}, {}},
        {"zero-width space", QStringLiteral("\u200B"), {}, {}},
        {"zero-width joiner", QStringLiteral("\u200D"), {}, {}},
        {"left-to-right mark", QStringLiteral("\u200E"), {}, {}},
        {"right-to-left override", QStringLiteral("\u202E"), {}, {}},
        {"pop directional", QStringLiteral("\u202C"), {}, {}},
        {"isolate", QStringLiteral("\u2066"), {}, {}},
        {"word joiner", QStringLiteral("\u2060"), {}, {}},
        {"byte order mark", QStringLiteral("\uFEFF"), {}, {}},
        {"soft hyphen", QStringLiteral("\u00AD"), {}, {}},
        {"tag beyond the BMP", QString::fromUcs4(U"\U000E0041"), {}, {}},
        {"no-break space", QStringLiteral("\u00A0"), QStringLiteral(" "), QStringLiteral(" ")},
        {"narrow no-break space", QStringLiteral("\u202F"), QStringLiteral(" "), QStringLiteral(" ")},
        {"ideographic space", QStringLiteral("\u3000"), QStringLiteral(" "), QStringLiteral(" ")},
        {"CR LF", QStringLiteral("\r\n"), {}, QStringLiteral("\n")},
        {"lone CR", QStringLiteral("\r"), {}, QStringLiteral("\n")},
        {"line separator", QStringLiteral("\u2028"), {}, QStringLiteral("\n")},
        {"emoji stays", QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600"),
         QString::fromUcs4(U"\U0001F600")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString testo = QStringLiteral("a") + c.in + QStringLiteral("b");
        EXPECT_EQ(SenzaCaratteriControllo(testo), QStringLiteral("a") + c.riga + QStringLiteral("b"));
        EXPECT_EQ(SenzaCaratteriControllo(testo, true), QStringLiteral("a") + c.righe + QStringLiteral("b"));

        // Pasted with the keys.
        QApplication::clipboard()->setText(testo);
        m.box[0]->clear();
        m.box[0]->setFocus(Qt::TabFocusReason);
        premi(m.box[0], Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        EXPECT_EQ(m.box[0]->text(), QStringLiteral("A") + c.riga + QStringLiteral("B"));
        note->clear();
        note->setFocus(Qt::TabFocusReason);
        premi(note, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        EXPECT_EQ(note->toPlainText(), QStringLiteral("a") + c.righe + QStringLiteral("b"));

        // Typed as one key's text (an input method, a keyboard layout): a line break is a command
        // key there, not text.
        if (c.in == c.riga || c.in.contains(QLatin1Char('\r')) ||
            c.in.front().category() == QChar::Other_Control)
            continue;
        m.box[0]->clear();
        m.box[0]->setFocus(Qt::TabFocusReason);
        premi(m.box[0], Qt::Key_unknown, Qt::NoModifier, QStringLiteral("a") + c.in);
        EXPECT_EQ(m.box[0]->text(), QStringLiteral("A") + c.riga);
        note->clear();
        note->setFocus(Qt::TabFocusReason);
        premi(note, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("a") + c.in);
        EXPECT_EQ(note->toPlainText(), QStringLiteral("a") + c.righe);
    }

    // The paste entry of the menu of a box of several lines.
    QApplication::clipboard()->setText(QStringLiteral("x\u202Ey"));
    note->clear();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                           note->viewport()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(note->viewport(), &menu);
    auto *aperto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(aperto, nullptr);
    QAction *incolla = nullptr;
    for (QAction *a : aperto->actions())
        if (a->objectName() == QLatin1String("edit-paste") ||
            a->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            incolla = a;
    ASSERT_NE(incolla, nullptr);
    incolla->trigger();
    aperto->close();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("xy"));
}

TEST_F(CampoTestoTest, IncollareDalMenuDellaCasella)
{
    CampoTesto::applica(m.box[0], Filtro::Cifre);
    m.box[0]->setMaxLength(9);
    m.box[0]->clear();
    for (const auto &[incollato, atteso] : {std::pair{QStringLiteral("1e99"), QString()},
                                            std::pair{QStringLiteral("77"), QStringLiteral("77")}}) {
        QApplication::clipboard()->setText(incollato);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), m.box[0]->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(m.box[0], &menu);
        auto *aperto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(aperto, nullptr);
        QAction *incolla = nullptr;
        for (QAction *a : aperto->actions())
            if (a->objectName() == QLatin1String("edit-paste") ||
                a->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                incolla = a;
        ASSERT_NE(incolla, nullptr);
        testsupport::ScriptedDialogs messaggi;
        if (atteso.isEmpty()) messaggi.answer(forms::vbOK);
        incolla->trigger();
        aperto->close();
        EXPECT_EQ(m.box[0]->text(), atteso) << incollato.toStdString();
        EXPECT_EQ(messaggi.boxes().size(), atteso.isEmpty() ? 1u : 0u) << incollato.toStdString();
    }
}

TEST_F(CampoTestoTest, InvioPassaAlCampoSuccessivo)
{
    CampoTesto::applica(m.box[0], Filtro::Cifre);
    premi(m.box[0], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(m.box[1]->hasFocus());
}

TEST_F(CampoTestoTest, RicercaConF4ODoppioClicSenzaControlloDiUscita)
{
    auto *campo = CampoTesto::applica(m.box[0], Filtro::Cifre);
    int ricerche = 0, controlli = 0;
    bool inRicerca = false;
    campo->impostaControlloUscita([&] { ++controlli; });
    campo->impostaRicerca([&] {
        ++ricerche;
        inRicerca = gInRicerca;
        // The lookup moves the focus elsewhere and puts the picked code in the box.
        m.box[1]->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        m.box[0]->setText(QStringLiteral("123"));
        m.box[0]->setFocus(Qt::OtherFocusReason);
    });
    EXPECT_EQ(m.box[0]->palette().color(QPalette::Base), gColoreFocus);
    premi(m.box[0], Qt::Key_F4);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(3, 3), m.box[0]->mapToGlobal(QPointF(3, 3)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m.box[0], &doppio);
    QApplication::processEvents();
    EXPECT_EQ(ricerche, 2);
    EXPECT_TRUE(inRicerca);
    EXPECT_FALSE(gInRicerca);
    EXPECT_EQ(controlli, 0);
}

TEST_F(CampoTestoTest, PannelloTrascinatoPerIlTitolo)
{
    auto *pannello = new QWidget(&m);
    auto *titolo = new QLabel(QStringLiteral("PARAMETRI"), pannello);
    pannello->setGeometry(10, 10, 120, 80);
    titolo->setGeometry(0, 0, 120, 16);
    pannello->show();
    TrascinaPannello(pannello, titolo);
    const QPointF dentro(5, 5);
    const QPointF g = titolo->mapToGlobal(dentro);
    QMouseEvent giu(QEvent::MouseButtonPress, dentro, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(titolo, &giu);
    QMouseEvent sposta(QEvent::MouseMove, dentro + QPointF(30, 20), g + QPointF(30, 20), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(titolo, &sposta);
    QMouseEvent su(QEvent::MouseButtonRelease, dentro, g + QPointF(30, 20), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(titolo, &su);
    EXPECT_EQ(pannello->pos(), QPoint(40, 30));
}

// The check on leaving a box: it runs when the user moves on to another field or an ordinary
// button, or leaves by Tab whatever the control; never when a click takes the focus to the exit
// (or a lookup or date) button.
class ControlloUscita : public CampoTestoTest
{
  protected:
    void SetUp() override
    {
        CampoTestoTest::SetUp();
        auto *campo = CampoTesto::applica(m.box[0]);
        campo->impostaControlloUscita([this] { ++controlli; });
        m.box[0]->setFocus(Qt::TabFocusReason);
        digita(QStringLiteral("12"));
    }
    int controlli = 0;
};

TEST_F(ControlloUscita, VersoUnAltroCampoIlControlloGira)
{
    m.box[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

TEST_F(ControlloUscita, VersoUnBottoneQualunqueIlControlloGira)
{
    clicca(m.salva);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

TEST_F(ControlloUscita, CliccandoUscitaNessunControlloEUscitaPremuto)
{
    clicca(m.uscita);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 0);
    EXPECT_EQ(m.uscite, 1);
}

TEST_F(ControlloUscita, TabSuUscitaIlControlloGiraUnaVolta)
{
    m.uscita->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
    m.box[2]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

TEST_F(ControlloUscita, TabSuUscitaEIndietroAlCampoIlControlloGira)
{
    m.uscita->setFocus(Qt::TabFocusReason);
    m.box[0]->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

// Tab onto a date or look-up button and on past it: the box was left, and checked, at the first Tab.
TEST_F(ControlloUscita, TabSuUnBottoneSenzaControlloIlControlloGira)
{
    auto *data = new QPushButton(QStringLiteral(">"), &m);
    auto *ricerca = new QPushButton(QStringLiteral("?"), &m);
    for (QPushButton *b : {data, ricerca}) {
        b->show();
        SegnaSenzaControllo(b);
    }
    data->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
    ricerca->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    m.box[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

TEST_F(ControlloUscita, AltroBottoneSenzaControlloComeLaRicerca)
{
    auto *ricerca = new QPushButton(QStringLiteral(">"), &m);
    ricerca->show();
    SegnaSenzaControllo(ricerca);
    clicca(ricerca);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 0);
}

// The access key of a no-check button leaves the box as a click on it does, whatever the button
// then does with the focus (an emptied form going back to its first box); an ordinary button's
// key leaves the box to its check once the focus moves on.
TEST_F(ControlloUscita, IlTastoDiAccessoDiUnBottoneSenzaControlloComeIlClic)
{
    auto *annulla = new QPushButton(QStringLiteral("&ANNULLA"), &m);
    annulla->show();
    SegnaSenzaControllo(annulla);
    QObject::connect(annulla, &QPushButton::clicked, &m, [this] { m.box[1]->setFocus(); });
    QObject::connect(m.salva, &QPushButton::clicked, &m, [this] { m.box[1]->setFocus(); });
    const struct {
        QPushButton *bottone;
        Qt::Key tasto;
        int controlli;
    } casi[] = {{annulla, Qt::Key_A, 0}, {m.salva, Qt::Key_S, 1}};
    for (const auto &c : casi) {
        controlli = 0;
        m.box[0]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(m.windowHandle(), c.tasto, Qt::AltModifier);
        QTest::qWait(250);
        QApplication::processEvents();
        EXPECT_TRUE(m.box[1]->hasFocus()) << c.bottone->text().toStdString();
        EXPECT_EQ(controlli, c.controlli) << c.bottone->text().toStdString();
    }
}

TEST_F(ControlloUscita, ErroreDelCampoRiportaIlFuocoSenzaControllareIlCampoLasciato)
{
    auto *secondo = CampoTesto::applica(m.box[1]);
    int controlliSecondo = 0;
    secondo->impostaControlloUscita([&] { ++controlliSecondo; });
    m.box[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(controlli, 1);

    testsupport::ScriptedDialogs d;
    d.answer(forms::vbOK);
    m.erroreCampo(3, QStringLiteral("CODICE ERRATO"), m.box[0]);
    QApplication::processEvents();
    EXPECT_EQ(d.lastBox().prompt, QStringLiteral("CODICE ERRATO"));
    EXPECT_EQ(d.lastBox().title, QStringLiteral("NIVAROPP -ERRORE N. 3"));
    EXPECT_EQ(d.lastBox().icon, forms::vbCritical);
    EXPECT_TRUE(m.box[0]->hasFocus());
    EXPECT_EQ(m.box[0]->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(controlliSecondo, 0);
    // The value remembered is still the one before the wrong entry: Ctrl+R takes it back.
    premi(m.box[0], Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    EXPECT_EQ(m.box[0]->text(), QString());
}

// A screen inside the main window's area hands the focus on as it closes: the box it was in is
// not left by the user, and its check does not run for a screen that is gone. Shown again, its
// boxes check again.
TEST(ControlloUscitaNellArea, LaChiusuraDelloSchermoNonControllaLaCasellaCheLascia)
{
    QWidget finestra;
    auto *colonna = new QVBoxLayout(&finestra);
    auto *area = new QMdiArea(&finestra);
    colonna->addWidget(area);
    auto *fuori = new QLineEdit(&finestra);
    colonna->addWidget(fuori);
    auto *m = new Maschera;
    auto *sotto = new QMdiSubWindow;
    sotto->setWidget(m);
    area->addSubWindow(sotto);
    testapp::attiva(finestra);
    sotto->show();
    int controlli = 0;
    CampoTesto::applica(m->box[0])->impostaControlloUscita([&] { ++controlli; });
    m->box[0]->setFocus(Qt::TabFocusReason);
    digita(QStringLiteral("12"));

    m->reject();
    QApplication::processEvents();
    ASSERT_FALSE(m->box[0]->hasFocus());
    EXPECT_TRUE(m->chiusa());
    EXPECT_EQ(controlli, 0);

    sotto->show();
    m->show();
    EXPECT_FALSE(m->chiusa());
    m->box[0]->setFocus(Qt::TabFocusReason);
    digita(QStringLiteral("3"));
    m->box[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
}

} // namespace
