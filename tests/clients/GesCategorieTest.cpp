// The category list as its user drives it: the prefix search and its buttons, a key typed in the
// grid, sorting from the headings, row colours, the editor reached from the list, the export, and
// what "&CONFERMA" and "&USCITA" hand back to the opener.
#include "clients/GesCategorie.h"
#include "Fotografia.h"
#include "clients/AggCateg.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "reports/EsportaExcel.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nivaro;

namespace
{

// Drives the category list with key, mouse and click events on a real screen, over a table the
// fixture refills with four known rows. The direct tests put a search text in gCodiceScelto, build
// the screen through the screen registry and compare the listed codes, in row order, with a
// string. The test of the returned code goes through ApriTabellaCodici instead, with handlers that
// act inside the modal dialogs. A handler or an answer has to be queued before the action that
// opens its dialog, because that action does not return until the dialog has closed.
class GesCategorieTest : public testdati::AmbienteDati
{
  protected:
    // The base class and apri() come first because the statements below need an open database. The
    // DELETE leaves just these four rows, so the tests can compare the whole list, and the screens
    // are registered before any test asks the registry for one.
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        esegui(QStringLiteral("DELETE FROM TabCategorie"));
        categoria(QStringLiteral("AZIONARI"), QStringLiteral("2"), 255);
        categoria(QStringLiteral("AZ'ON'E"), QStringLiteral("1"), 65280);
        categoria(QStringLiteral("OBBLIGAZIONI"), QStringLiteral("3"), std::nullopt);
        // The leading blank puts this code first in the list, and colour 0 is a stored black, to
        // be told apart from OBBLIGAZIONI, which has no colour.
        categoria(QStringLiteral(" BIANCA"), QStringLiteral("1"), 0);
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        // The screen is destroyed while the environment it was opened on still stands; the base
        // class dismantles that afterwards.
        schermo.reset();
        AmbienteDati::TearDown();
    }
    // The values are bound as parameters, so the apostrophes of AZ'ON'E need no doubling. A
    // missing colour is bound as an empty dao::Value, not as 0.
    void categoria(const QString &codice, const QString &totale, std::optional<long long> colore)
    {
        esegui(
            QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES (?, "
                           "?, 'N', '0', ?)"),
            {codice, totale, colore ? dao::Value(*colore) : dao::Value()});
    }
    void apriSchermo(const QString &testo = {})
    {
        // The opening text has to be in the global before the screen is built: with "AZ" here the
        // search box opens already holding "AZ".
        gCodiceScelto = testo;
        // The registry returns the general type, so the cast holds only while this key is
        // registered to GesCategorie. On a second call in one test the new screen is built before
        // reset() deletes the old one.
        schermo.reset(static_cast<GesCategorie *>(Schermi().crea(Schermo::GesCategorie)));
        testapp::attiva(*schermo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    }
    QTableView *vista() const { return schermo->TDBGrid2->splitView(0); }
    // Reads the model and not the painted cells, in row order, so one comparison checks both the
    // filter and the sorting. An empty list gives an empty string.
    QString elenco() const
    {
        QStringList codici;
        for (int r = 0; r < schermo->modello()->rowCount(); ++r)
            codici << schermo->modello()->field(r, QStringLiteral("Codice")).toString();
        return codici.join(QLatin1Char('|'));
    }
    // Replaces the search box's text by typing, as the user does.
    void digita(const QString &testo)
    {
        schermo->CodTab->setFocus();
        QApplication::processEvents();
        schermo->CodTab->selectAll();
        // Emptying the box first makes an empty `testo` meaningful: nothing is typed afterwards
        // and the box stays blank, which is the case that lists every category.
        testapp::premi(schermo->CodTab, Qt::Key_Backspace);
        testapp::digita(testo);
        QApplication::processEvents();
    }
    // A press of the mouse button on the heading of the column, `dentro` twips inside its left edge
    // (its middle when negative).
    void premiIntestazione(int colonna, Qt::MouseButton bottone, long dentro = -1)
    {
        QHeaderView *h = vista()->horizontalHeader();
        // At 96 dots per inch 150 twips are 10 pixels (150 / 1440 * 96), so a column starting at x
        // = 40 is pressed at x = 50. With a negative `dentro` and a width of 80 the press falls at
        // 40 + 40 = 80.
        const int x = h->sectionViewportPosition(colonna) +
                      (dentro < 0 ? h->sectionSize(colonna) / 2 : forms::twipsToPixels(dentro, h));
        const QPoint p(x, h->height() / 2);
        // The events go to the header's viewport, which is the widget that receives the mouse in a
        // Qt scroll area. sendEvent delivers them at once, so callers can check the new order as
        // soon as this returns.
        QMouseEvent giu(QEvent::MouseButtonPress, p, h->viewport()->mapToGlobal(p), bottone, bottone,
                        Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, p, h->viewport()->mapToGlobal(p), bottone, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &su);
    }
    std::unique_ptr<GesCategorie> schermo;
};

TEST_F(GesCategorieTest, RicercaPerPrefissoEPulsanti)
{
    apriSchermo(QStringLiteral("AZ"));
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE CATEGORIE");
    // The screen has taken the opening text out of the global, so "AZ" cannot be mistaken later
    // for a code chosen by the user.
    EXPECT_TRUE(gCodiceScelto.isEmpty());
    EXPECT_EQ(schermo->CodTab->text(), "AZ");
    // The apostrophe sorts before the letter I, hence AZ'ON'E ahead of AZIONARI.
    EXPECT_EQ(elenco(), "AZ'ON'E|AZIONARI");

    struct Caso {
        const char *testo; // typed into the box
        const char *elenco;
        bool conferma, bottone1;
        const char *testo1;
    };
    // The cases run one after the other on the same screen, each replacing the text of the one
    // before. Button 1 offers to insert when nothing matches and to select when something does.
    const Caso casi[] = {
        {"az", "AZ'ON'E|AZIONARI", true, true, "&X SELEZIONA"},
        {"AZ'ON'", "AZ'ON'E", true, true, "&X SELEZIONA"}, // apostrophes
        {"AZ%", "", false, true, "&INSERISCI"},            // a typed wildcard is a plain character
        {" B", " BIANCA", true, true, "&X SELEZIONA"},     // a leading blank counts
        {"B", "", false, true, "&INSERISCI"},
        {"", " BIANCA|AZ'ON'E|AZIONARI|OBBLIGAZIONI", true, true, "&X SELEZIONA"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        digita(QString::fromUtf8(c.testo));
        // The box turns what is typed into capitals: "az" reads "AZ" and finds the same two rows
        // as the opening text.
        EXPECT_EQ(schermo->CodTab->text(), QString::fromUtf8(c.testo).toUpper());
        EXPECT_EQ(elenco(), c.elenco);
        EXPECT_EQ(schermo->cmdRt[0]->isVisible(), c.conferma);
        EXPECT_EQ(schermo->cmdRt[1]->isVisible(), c.bottone1);
        if (c.bottone1) {
            EXPECT_EQ(schermo->cmdRt[1]->text(), c.testo1);
        }
        EXPECT_TRUE(schermo->cmdRt[2]->isVisible());
    }

    // An empty table shows neither "&CONFERMA" nor button 1; the grid sends the focus back.
    esegui(QStringLiteral("DELETE FROM TabCategorie"));
    // A new screen is opened so that its list is read from the table just emptied.
    apriSchermo();
    EXPECT_EQ(elenco(), "");
    EXPECT_FALSE(schermo->cmdRt[0]->isVisible());
    EXPECT_FALSE(schermo->cmdRt[1]->isVisible());
    vista()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CodTab->hasFocus());
}

// The search box only filters the list: a letter typed there, then "&USCITA", asks nothing.
TEST_F(GesCategorieTest, LaRicercaNonELavoroDaConfermare)
{
    testsupport::ScriptedDialogs box;
    apriSchermo();
    digita(QStringLiteral("A"));
    ASSERT_EQ(elenco(), "AZ'ON'E|AZIONARI");
    // The click is made of mouse events, so a focus change that comes with it takes place too, and
    // leaving the box must not raise a question either.
    QTest::mouseClick(schermo->cmdRt[2], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
}

TEST_F(GesCategorieTest, TastoNellaGrigliaDiventaLaRicerca)
{
    apriSchermo();
    vista()->setFocus();
    QApplication::processEvents();
    // The caption of button 1 follows the focus: it leads back to the search while the grid has it
    // and selects once the box has it again.
    EXPECT_EQ(schermo->cmdRt[1]->text(), "&X RICERCA");
    testapp::premi(vista(), Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CodTab->hasFocus());
    EXPECT_EQ(schermo->CodTab->text(), "O");
    // With the "O" selected the next letter would replace it; the caret after it is what lets the
    // "b" below make "OB".
    EXPECT_FALSE(schermo->CodTab->hasSelectedText());
    EXPECT_EQ(schermo->CodTab->cursorPosition(), 1);
    EXPECT_EQ(schermo->cmdRt[1]->text(), "&X SELEZIONA");
    // The list waits for the next change typed in the box.
    EXPECT_EQ(elenco(), " BIANCA|AZ'ON'E|AZIONARI|OBBLIGAZIONI");
    testapp::digita(QStringLiteral("b"));
    QApplication::processEvents();
    EXPECT_EQ(schermo->CodTab->text(), "OB");
    EXPECT_EQ(elenco(), "OBBLIGAZIONI");
}

TEST_F(GesCategorieTest, OrdinePerIntestazioneEColoreDelleRighe)
{
    apriSchermo();
    EXPECT_TRUE(schermo->istruzione().endsWith("ORDER BY TabCategorie.Codice ASC")) << schermo->istruzione();

    premiIntestazione(2, Qt::RightButton); // "Tot"
    EXPECT_TRUE(schermo->istruzione().endsWith("ORDER BY TabCategorie.Totale DESC, Codice"))
        << schermo->istruzione();
    // The totals run 3, 2, 1, 1. The two rows with total 1 are settled by the second key, the
    // code, which stays ascending even in a descending sort: " BIANCA" before "AZ'ON'E".
    EXPECT_EQ(elenco(), "OBBLIGAZIONI|AZIONARI| BIANCA|AZ'ON'E");
    // Within 100 twips of an edge the press belongs to the border: no sorting.
    for (long dentro : {40L, 60L}) {
        // Both distances are under 100 twips, so the list must keep the order by total set above;
        // a press that sorted would bring " BIANCA" to the top.
        premiIntestazione(0, Qt::LeftButton, dentro);
        EXPECT_EQ(elenco(), "OBBLIGAZIONI|AZIONARI| BIANCA|AZ'ON'E") << dentro;
    }
    premiIntestazione(0, Qt::LeftButton, 150);
    EXPECT_EQ(elenco(), " BIANCA|AZ'ON'E|AZIONARI|OBBLIGAZIONI");
    premiIntestazione(0, Qt::RightButton);
    EXPECT_EQ(elenco(), "OBBLIGAZIONI|AZIONARI|AZ'ON'E| BIANCA");

    // Each row in its category's colour; no colour stored, the default.
    const grid::DataGridModel *m = schermo->modello();
    // The row numbers below rely on the descending order just set: 0 is OBBLIGAZIONI, 1 AZIONARI,
    // 2 AZ'ON'E and 3 " BIANCA".
    auto colore = [&](int riga) { return m->data(m->index(riga, 0), Qt::ForegroundRole).value<QColor>(); };
    // The stored number keeps red in its lowest byte and green in the next: 255 is full red, and
    // 65280, that is 255 * 256, is full green.
    EXPECT_EQ(colore(1), QColor(255, 0, 0)); // AZIONARI, 255
    EXPECT_EQ(colore(2), QColor(0, 255, 0)); // 65280
    EXPECT_EQ(colore(3), QColor(0, 0, 0));   // 0 is black
    EXPECT_FALSE(colore(0).isValid());       // OBBLIGAZIONI, no colour
    testclienti::fotografa(*schermo, QStringLiteral("GesCategorie"));
}

TEST_F(GesCategorieTest, EditoreDallElenco)
{
    testsupport::ScriptedDialogs dialoghi;
    // A new code: "&INSERISCI" opens the editor in insert mode and the list then shows it.
    apriSchermo();
    digita(QStringLiteral("NUOVA"));
    ASSERT_EQ(schermo->cmdRt[1]->text(), "&INSERISCI");
    dialoghi.onModal(QStringLiteral("nivaro::AggCateg"), [](QDialog &d) {
        auto &e = static_cast<AggCateg &>(d);
        e.show();
        QApplication::processEvents();
        EXPECT_EQ(e.windowTitle(), "INSERIMENTO CATEGORIE DI PRODOTTI");
        EXPECT_EQ(e.Cod1->text(), "NUOVA");
        // This button saves: afterwards the table holds one NUOVA row and the list shows it.
        e.Cmdv[1]->click();
        return d.result();
    });
    schermo->cmdRt[1]->click();
    testapp::attiva(*schermo); // back from the editor
    EXPECT_EQ(elenco(), "NUOVA");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabCategorie WHERE Codice = 'NUOVA'")), 1);

    // Enter in the grid, and a double click, open the editor on the current row.
    digita(QString());
    // With the search emptied the order is " BIANCA", AZ'ON'E, AZIONARI, NUOVA, OBBLIGAZIONI, so
    // row 2 is AZIONARI.
    schermo->TDBGrid2->setCurrentCell(2, 0);
    vista()->setFocus();
    QApplication::processEvents();
    QString aperta;
    // Shared by both openings. It notes title and code in `aperta`, because the checks run after
    // the editor has closed, and leaves through Cmdv[0] without changing anything.
    auto uscita = [&aperta](QDialog &d) {
        auto &e = static_cast<AggCateg &>(d);
        e.show();
        QApplication::processEvents();
        aperta = e.windowTitle() + QLatin1Char(' ') + e.Cod1->text();
        testclienti::fotografa(e, QStringLiteral("AggCateg"));
        e.Cmdv[0]->click();
        return d.result();
    };
    dialoghi.onModal(QStringLiteral("nivaro::AggCateg"), uscita);
    testapp::premi(vista(), Qt::Key_Return);
    EXPECT_EQ(aperta, "VARIAZIONE CATEGORIE DI PRODOTTI AZIONARI");
    testapp::attiva(*schermo);
    // Queued again for the second opening, the first one having used the earlier entry.
    dialoghi.onModal(QStringLiteral("nivaro::AggCateg"), uscita);
    // The double click falls on row 1 while row 2 was the current one, so it also shows that the
    // editor opens on the row under the mouse.
    const QRect cella = vista()->visualRect(vista()->model()->index(1, 0));
    QTest::mouseDClick(vista()->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
    EXPECT_EQ(aperta, "VARIAZIONE CATEGORIE DI PRODOTTI AZ'ON'E");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(GesCategorieTest, CodiceRestituitoAllApertura)
{
    struct Caso {
        const char *nome;
        int riga;      // made current before the button
        bool conferma; // "&CONFERMA", else "&USCITA"
        bool editore;  // the editor was opened (and left) first
        const char *atteso;
    };
    const Caso casi[] = {
        {"conferma la riga corrente", 2, true, false, "AZIONARI"},
        {"conferma dopo l'editore", 1, true, true, "AZ'ON'E"},
        {"uscita", 1, false, false, ""},
        {"uscita dopo l'editore", 1, false, true, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs dialoghi;
        if (c.editore)
            dialoghi.onModal(QStringLiteral("nivaro::AggCateg"), [](QDialog &d) {
                auto &e = static_cast<AggCateg &>(d);
                e.show();
                QApplication::processEvents();
                e.Cmdv[0]->click();
                return d.result();
            });
        // This handler plays the user while ApriTabellaCodici, below, is waiting for the list to
        // close. When the case wants the editor, its handler is already queued and runs nested
        // inside this one.
        dialoghi.onModal(QStringLiteral("nivaro::GesCategorie"), [&c](QDialog &d) {
            auto &g = static_cast<GesCategorie &>(d);
            testapp::attiva(g);
            g.TDBGrid2->setCurrentCell(c.riga, 0);
            if (c.editore) {
                g.TDBGrid2->splitView(0)->setFocus();
                QApplication::processEvents();
                testapp::premi(g.TDBGrid2->splitView(0), Qt::Key_Return);
                // Set again so that the outcome does not depend on which row is current after the
                // editor closes.
                g.TDBGrid2->setCurrentCell(c.riga, 0);
            }
            (c.conferma ? g.cmdRt[0] : g.cmdRt[2])->click();
            return d.result();
        });
        PassaggioTabella p;
        ApriTabellaCodici(p, nullptr, Schermo::GesCategorie);
        EXPECT_TRUE(p.mostrata);
        EXPECT_EQ(p.codiceScelto, c.atteso);
        // The description stays empty even when a code is confirmed.
        EXPECT_TRUE(p.descrizioneScelta.isEmpty());
    }
}

TEST_F(GesCategorieTest, EsportaLeRigheElencateELarghezzaFissa)
{
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs dialoghi;
    apriSchermo(QStringLiteral("AZ"));
    // Ascending by total, AZ'ON'E (1) comes before AZIONARI (2), and the file must follow that
    // order.
    premiIntestazione(2, Qt::LeftButton);
    schermo->cmdExcel->click();
    QFile f(FileEsportazione(QStringLiteral("Categorie")));
    EXPECT_TRUE(nellaProva(f));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe =
        QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One heading and the two rows that match "AZ": the export takes the filtered list, not the
    // whole table of four.
    ASSERT_EQ(righe.size(), 3) << righe.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("CODICE;BC;Tot;Sv.Ind."))) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("AZ'ON'E;"))) << righe[1].toStdString();
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("AZIONARI;"))) << righe[2].toStdString();
    EXPECT_TRUE(dialoghi.boxes().empty());

    // The width stays the design width; the grid follows the height.
    const int larghezza = schermo->width();
    schermo->resize(larghezza + 200, schermo->height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(schermo->width(), larghezza);
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1; below it a
    // margin of 20 twips must remain to the window's edge.
    EXPECT_EQ(schermo->TDBGrid2->geometry().bottom() + 1 + forms::twipsToPixels(20, schermo.get()),
              schermo->height());
}

} // namespace
