// Typed work is a comparison: what a screen's record (or a floating panel's) holds when it is left
// against what it held when it was loaded, saved or restored, whoever changed it. Filters, the
// program's own filling before the user acts, and a change undone ask nothing; the user's typing,
// a value the program writes after his pick, a ticked check, a grid cell ask first.
#include "ui/DatiDigitati.h"
#include "ui/PannelloFlottante.h"
#include "ui/Schermata.h"

#include "platform/forms/Dialogs.h"
#include "support/Eventi.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

const QString kDomanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

// A record of a box, a read-only box, a check, a list, an editable grid, a list of plain rows and
// one of rows with checks; a search box and a
// view check declared so; a floating panel with a box of its own.
class Scheda : public Schermata
{
  public:
    Scheda() : Schermata(QStringLiteral("ProvaValori"))
    {
        impostaPiazzamento(Piazzamento::Libera);
        resize(900, 600);
        nome = new QLineEdit(this);
        nome->setText(QStringLiteral("ROSSI"));
        descrizione = new QLineEdit(this);
        descrizione->move(0, 30);
        descrizione->setReadOnly(true);
        chiuso = new QCheckBox(QStringLiteral("Chiuso"), this);
        chiuso->move(0, 60);
        lista = new QComboBox(this);
        lista->addItems({QStringLiteral("A"), QStringLiteral("B")});
        lista->move(0, 90);
        modello = new QStandardItemModel(2, 2, this);
        griglia = new QTableView(this);
        griglia->setModel(modello);
        griglia->setGeometry(0, 120, 300, 150);
        righe = new QListWidget(this);
        righe->addItems({QStringLiteral("UNO"), QStringLiteral("DUE")});
        righe->setGeometry(0, 300, 300, 100);
        spunte = new QListWidget(this);
        spunte->addItems({QStringLiteral("UNO"), QStringLiteral("DUE")});
        for (int i = 0; i < spunte->count(); ++i)
            spunte->item(i)->setCheckState(Qt::Unchecked);
        spunte->setGeometry(0, 410, 300, 100);
        cerca = new QLineEdit(this);
        cerca->move(400, 0);
        SoloRicerca(cerca);
        vista = new QCheckBox(QStringLiteral("Anche chiusi"), this);
        vista->move(400, 30);
        SoloRicerca(vista);
        esci = new QPushButton(QStringLiteral("&USCITA"), this);
        esci->move(400, 300);
        connect(esci, &QPushButton::clicked, this, &QDialog::reject);
        pannello = new PannelloFlottante(QStringLiteral("pctProva"), this);
        pannello->setGeometry(500, 100, 300, 200);
        nota = new QLineEdit(pannello);
        uscitaPannello = new QPushButton(QStringLiteral("&USCITA"), pannello);
        uscitaPannello->move(0, 60);
        pannello->impostaUscita(uscitaPannello, [this] { pannello->chiudi(); });
        // Work held outside the boxes: a linked file in a label, a list composed elsewhere and
        // shown read-only, a colour standing for a choice.
        documento = new QLabel(this);
        documento->move(400, 60);
        DelRecord(documento);
        composta = new QListWidget(this);
        composta->setGeometry(400, 400, 100, 100);
        composta->addItem(QStringLiteral("VIS"));
        DelRecord(composta);
        mese = new QLineEdit(QStringLiteral("GEN"), this);
        mese->move(400, 90);
        mese->setReadOnly(true);
        DelRecord(mese, [this] { return mese->palette().color(QPalette::Base).name(); });
    }
    int abbandonate = 0; // the times the user let the work go
    QLineEdit *nome, *descrizione, *cerca, *nota, *mese;
    QLabel *documento;
    QListWidget *composta;
    QCheckBox *chiuso, *vista;
    QComboBox *lista;
    QStandardItemModel *modello;
    QTableView *griglia;
    QListWidget *righe, *spunte;
    QPushButton *esci, *uscitaPannello;
    PannelloFlottante *pannello;

  protected:
    void modificheAbbandonate() override { ++abbandonate; }
};

void Digita(QWidget *box, const QString &testo)
{
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(box, testo);
}

// The user's own action on the control that precedes the program's writing (a press of F4 there).
void Scelta(QWidget *controllo)
{
    controllo->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(controllo, Qt::Key_F4);
}

// A click on the list's row, the focus first as the mouse gives it.
void Clic(QListWidget *lista, int riga)
{
    lista->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->item(riga)).center());
}

struct Caso {
    const char *nome;
    std::function<void(Scheda &)> fai;
    bool chiede;
};

const Caso kCasi[] = {
    {"nothing done", [](Scheda &) {}, false},
    {"filled by the program before the user acts",
     [](Scheda &s) { s.nome->setText(QStringLiteral("BIANCHI")); }, false},
    {"a box typed", [](Scheda &s) { Digita(s.nome, QStringLiteral("X")); }, true},
    {"a box typed and put back", [](Scheda &s) { Digita(s.nome, QStringLiteral("X\b")); }, false},
    {"a value written after the user's pick",
     [](Scheda &s) {
         Scelta(s.nome);
         s.nome->setText(QStringLiteral("VERDI"));
     },
     true},
    {"a read-only box written after a pick",
     [](Scheda &s) {
         Scelta(s.nome);
         s.descrizione->setText(QStringLiteral("ALTRO"));
     },
     false},
    {"a check ticked", [](Scheda &s) { QTest::mouseClick(s.chiuso, Qt::LeftButton); }, true},
    {"a check ticked twice",
     [](Scheda &s) {
         QTest::mouseClick(s.chiuso, Qt::LeftButton);
         QTest::mouseClick(s.chiuso, Qt::LeftButton);
     },
     false},
    {"a list moved on",
     [](Scheda &s) {
         s.lista->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(s.lista, Qt::Key_Down);
     },
     true},
    {"a grid cell written after a pick",
     [](Scheda &s) {
         Scelta(s.griglia);
         s.modello->setData(s.modello->index(1, 1), QStringLiteral("35"));
     },
     true},
    {"a plain list's row clicked and the list filled again",
     [](Scheda &s) {
         Clic(s.righe, 1);
         s.righe->clear();
         s.righe->addItem(QStringLiteral("TRE"));
     },
     false},
    {"a list's row ticked after a click on it",
     [](Scheda &s) {
         Clic(s.spunte, 1);
         s.spunte->item(1)->setCheckState(Qt::Checked);
     },
     true},
    {"the search box typed", [](Scheda &s) { Digita(s.cerca, QStringLiteral("RO")); }, false},
    {"a view ticked, the record filled again for it",
     [](Scheda &s) {
         QTest::mouseClick(s.vista, Qt::LeftButton);
         s.nome->setText(QStringLiteral("BIANCHI"));
         s.chiuso->setChecked(true);
     },
     false},
    {"typed, then searched: the typing stays",
     [](Scheda &s) {
         Digita(s.nome, QStringLiteral("X"));
         Digita(s.cerca, QStringLiteral("RO"));
     },
     true},
    {"typed, then saved",
     [](Scheda &s) {
         Digita(s.nome, QStringLiteral("X"));
         s.confermaDigitato();
     },
     false},
    {"saved, then typed",
     [](Scheda &s) {
         s.confermaDigitato();
         Digita(s.nome, QStringLiteral("X"));
     },
     true},
    {"a linked file put into its label",
     [](Scheda &s) {
         Scelta(s.nome);
         s.documento->setText(QStringLiteral("/doc/contratto.pdf"));
     },
     true},
    {"a linked file put in and taken away",
     [](Scheda &s) {
         Scelta(s.nome);
         s.documento->setText(QStringLiteral("/doc/contratto.pdf"));
         s.documento->clear();
     },
     false},
    {"an entry added to a list composed elsewhere",
     [](Scheda &s) {
         Scelta(s.nome);
         s.composta->addItem(QStringLiteral("RIB"));
     },
     true},
    {"a colour standing for a choice",
     [](Scheda &s) {
         Scelta(s.nome);
         QPalette p = s.mese->palette();
         p.setColor(QPalette::Base, Qt::green);
         s.mese->setPalette(p);
     },
     true},
    {"work outside the boxes filled by the program before the user acts",
     [](Scheda &s) {
         s.documento->setText(QStringLiteral("/doc/contratto.pdf"));
         s.composta->addItem(QStringLiteral("RIB"));
     },
     false},
    {"a record the program filled after the user's button, said loaded",
     [](Scheda &s) {
         Scelta(s.nome);
         s.nome->setText(QStringLiteral("NUOVO"));
         s.documento->setText(QStringLiteral("/doc/contratto.pdf"));
         s.recordCaricato();
     },
     false},
    {"saved and filled again by the program after the save",
     [](Scheda &s) {
         Digita(s.nome, QStringLiteral("X"));
         s.confermaDigitato();
         s.nome->setText(QStringLiteral("ROSSIX "));
     },
     false},
};

class ValoriRecordTest : public ::testing::Test
{
  protected:
    std::unique_ptr<Scheda> apri()
    {
        auto s = std::make_unique<Scheda>();
        testapp::attiva(*s);
        return s;
    }
};

TEST_F(ValoriRecordTest, LUscitaChiedeSoloQuandoIlRecordECambiato)
{
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<Scheda> s = apri();
        testsupport::ScriptedDialogs box;
        // A box nobody expects fails the case.
        if (c.chiede) box.answer(forms::vbNo);
        c.fai(*s);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.get(), Qt::Key_F2);
        QApplication::processEvents();
        const bool chiesto = !box.boxes().empty() && box.boxes().front().prompt == kDomanda;
        EXPECT_EQ(chiesto, c.chiede);
        // No keeps the screen; with nothing to ask it went.
        EXPECT_EQ(s->isVisible(), c.chiede);
        if (c.chiede) {
            EXPECT_EQ(box.boxes().front().defaultButton, 2);
        }
        s->hide();
    }
}

// A panel's work is the panel's: its exit asks, and once it is hidden the screen's exit does not.
TEST_F(ValoriRecordTest, IlPannelloTieneIlSuoLavoro)
{
    std::unique_ptr<Scheda> s = apri();
    s->nota->setText(QStringLiteral("APERTO"));
    s->pannello->apri();
    QApplication::processEvents();
    Digita(s->nota, QStringLiteral("X"));
    EXPECT_TRUE(s->digitato());
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        QTest::mouseClick(s->uscitaPannello, Qt::LeftButton);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.boxes().front().prompt, kDomanda);
        EXPECT_TRUE(s->pannello->isVisible());
    }
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        QTest::mouseClick(s->uscitaPannello, Qt::LeftButton);
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_FALSE(s->pannello->isVisible());
    }
    testsupport::ScriptedDialogs zitto;
    QTest::mouseClick(s->esci, Qt::LeftButton);
    EXPECT_TRUE(zitto.boxes().empty());
    EXPECT_FALSE(s->isVisible());
}

// Every way a screen ends, shown or hidden (as a minimised MDI child is), passes the one question:
// No keeps the screen and the work; Yes lets the work go as the screen's own exit does, once.
TEST_F(ValoriRecordTest, OgniViaDUscitaPassaPerLaStessaDomanda)
{
    const struct {
        const char *nome;
        std::function<bool(Scheda &)> esci; // true when the screen (or the program) went
    } vie[] = {
        {"USCITA",
         [](Scheda &s) {
             QTest::mouseClick(s.esci, Qt::LeftButton);
             return s.chiusa();
         }},
        {"chiusura della finestra",
         [](Scheda &s) {
             testapp::chiudiFinestra(s);
             return s.chiusa();
         }},
        {"fine del programma", [](Scheda &) { return Schermata::lasciaModificheAperte(); }},
    };
    for (const auto &via : vie)
        for (const bool nascosta : {false, true})
            for (const bool abbandona : {false, true}) {
                // A hidden screen's button is out of reach.
                if (nascosta && via.nome == std::string("USCITA")) continue;
                SCOPED_TRACE(std::string(via.nome) + (nascosta ? ", hidden" : "") +
                             (abbandona ? ", Yes" : ", No"));
                std::unique_ptr<Scheda> s = apri();
                Digita(s->nome, QStringLiteral("X"));
                if (nascosta) s->hide();
                testsupport::ScriptedDialogs box;
                box.answer(abbandona ? forms::vbYes : forms::vbNo);
                const bool andata = via.esci(*s);
                QApplication::processEvents();
                ASSERT_EQ(box.boxes().size(), 1u) << "the work went unasked";
                EXPECT_EQ(box.boxes().front().prompt, kDomanda);
                EXPECT_EQ(andata, abbandona);
                EXPECT_EQ(s->abbandonate, abbandona ? 1 : 0);
                EXPECT_EQ(s->nome->text(), "ROSSIX");
                if (via.nome != std::string("fine del programma")) {
                    EXPECT_EQ(s->isVisible(), !abbandona && !nascosta);
                }
            }
}

// Before a refill from the book, with nothing typed nothing is asked and the refill counts as the
// record loaded; the program's end asks each screen with work once.
TEST_F(ValoriRecordTest, RicaricaEFineDelProgramma)
{
    std::unique_ptr<Scheda> s = apri();
    Scelta(s->nome);
    {
        testsupport::ScriptedDialogs zitto;
        EXPECT_TRUE(s->abbandonaDigitato());
        s->nome->setText(QStringLiteral("CARICATO"));
        EXPECT_TRUE(zitto.boxes().empty());
        EXPECT_FALSE(s->digitato());
    }
    Digita(s->nome, QStringLiteral("X"));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        EXPECT_FALSE(Schermata::lasciaModificheAperte());
        EXPECT_EQ(box.boxes().size(), 1u);
    }
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        EXPECT_TRUE(Schermata::lasciaModificheAperte());
        EXPECT_EQ(box.boxes().size(), 1u);
    }
    s->hide();
}

} // namespace
