// Every editable grid column of every screen that takes a number with decimals reads the decimal
// key as the comma: "3.5", "1.25" and "12.5" typed, on the keypad or with the point, give 3.5, 1.25
// and 12.5 (or a refusal that stores nothing), "3,5" gives 3.5; never ten or a hundred times over.
#include "app/CelleDaDigitare.h"
#include "app/ContenutoDelLibro.h"
#include "app/SchermiSulLibro.h"
#include "data/GlobaliDati.h"
#include "personalisation/PersPort.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Format.h"
#include "products/GesProd.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/PassaggioProdotti.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace nivaro;

namespace numerinellecelle
{

using Contenuto = testapp::ContenutoLibro;

// Each case reads the book's contents twice, before the cell is touched and after Return, and
// NumeriScritti compares the two readings.
Contenuto Leggi()
{
    return testapp::ContenutoDelLibro();
}

// The numbers written between the two readings.
std::vector<std::pair<std::string, double>> NumeriScritti(const Contenuto &prima, const Contenuto &dopo)
{
    // The walk goes over the later reading, so a value that was removed is not reported. A key
    // that is new, or that held something other than a number before, counts as written.
    std::vector<std::pair<std::string, double>> scritti;
    for (const auto &[chiave, valore] : dopo) {
        if (!valore.isNumber()) continue;
        const auto era = prima.find(chiave);
        // The comparison is exact, unlike Uguale. A number stored again with the same value, 3.5
        // over 3.5, leaves no trace here, which is why the tests also accept the value found in
        // the cell.
        if (era != prima.end() && era->second.isNumber() && era->second.toDouble() == valore.toDouble())
            continue;
        scritti.emplace_back(chiave, valore.toDouble());
    }
    return scritti;
}

bool Uguale(double a, double b)
{
    // The absolute tolerance absorbs rounding in the stored doubles and still tells apart the
    // closest readings the tests compare, such as 1.2345 and 1.234.
    return std::fabs(a - b) < 1e-9;
}

// A cell's value as a number: a number, or a text the runtime reads.
std::optional<double> ComeNumero(const vb::Variant &v)
{
    // A real number is taken as it is and a text goes through TryCDbl. Whatever is left, such as a
    // text that does not read as a number, gives no value, and the callers then skip their checks
    // on the cell.
    if (v.isNumber()) return v.toDouble();
    double d = 0;
    if (v.isText() && vb::TryCDbl(v.toString(), d)) return d;
    return std::nullopt;
}

// A cell is remembered by its indexes and not by pointers, because the screen it was found on is
// closed and opened again before each typing. The indexes must therefore mean the same on every
// opening of that screen.
struct Cella {
    // Position in the list given by testapp::Griglie; -1 stands for no grid.
    int griglia = -1;
    int split = 0;
    int riga = 0;
    int colonna = 0;
    std::string nome;
};

// The grid's cell editor open on the split, shown or not.
QLineEdit *EditorDi(const QTableView *v)
{
    // Qt's item views put their editors under the viewport, so its direct children are tried
    // first, then any line edit deeper in the view. The test is isHidden() and not isVisible(): an
    // editor that was not itself hidden counts even when a window above it is not on screen.
    for (QObject *o : v->viewport()->children())
        if (auto *e = qobject_cast<QLineEdit *>(o); e && !e->isHidden()) return e;
    for (QLineEdit *e : v->findChildren<QLineEdit *>())
        if (!e->isHidden()) return e;
    return nullptr;
}

// Decimali are the number columns whose keys accept the comma, Interi those that refuse it. No
// column can be both.
enum class Numeri { Decimali, Interi };

// A column whose keys refuse the comma takes whole numbers only: a number column, or one of digits
// only.
bool Interi(const grid::DataGrid &g, int c)
{
    // A null character from typedChar means that the key is refused. The zero must be accepted,
    // otherwise a column that refuses every key would pass as one of whole numbers; the last
    // condition keeps out text columns that merely refuse the comma.
    return g.typedChar(c, QLatin1Char(',')).isNull() && !g.typedChar(c, QLatin1Char('0')).isNull() &&
           (g.takesNumber(c) || g.takesDigitsOnly(c));
}

// The cells that take a number with decimals, or whole numbers: per grid shown and column, the
// first of its first rows that may be edited.
std::vector<Cella> CelleNumeriche(Schermata &s, Numeri quali = Numeri::Decimali)
{
    std::vector<Cella> celle;
    const QList<grid::DataGrid *> griglie = testapp::Griglie(s);
    for (int i = 0; i < griglie.size(); ++i) {
        grid::DataGrid *g = griglie[i];
        // A grid that is hidden or disabled as the screen opens gives no cells, so apriGriglie has
        // to bring the screen to its grids first.
        if (!g->isVisible() || !g->isEnabled() || !g->model()) continue;
        // Columns already listed for this grid, so that one shown in two splits is tried once.
        std::set<int> prese;
        for (int sp = 0; sp < g->splitCount(); ++sp) {
            QTableView *v = g->splitView(sp);
            if (!v->isVisible() || v->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
            const QAbstractItemModel *m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                if (prese.count(c) || v->isColumnHidden(c)) continue;
                // A column with a list of choices is left out: its value comes from the list and
                // not from free typing.
                if (!g->model()->column(c).choices.isEmpty()) continue;
                if (quali == Numeri::Interi
                        ? !Interi(*g, c)
                        : !g->takesNumber(c) || g->typedChar(c, QLatin1Char(',')).isNull())
                    continue;
                // Three rows at most are tried, and the first editable one stands for the whole
                // column. If rows 0 and 1 are locked and row 2 is not, row 2 is taken.
                for (int r = 0; r < std::min(m->rowCount(), 3); ++r) {
                    if (!(m->flags(m->index(r, c)) & Qt::ItemIsEditable)) continue;
                    // The column is marked when an editable cell is found and not before, so a
                    // column locked in one split can still be picked up from the next one.
                    prese.insert(c);
                    celle.push_back({i, sp, r, c,
                                     g->objectName().toStdString() + " \"" +
                                         m->headerData(c, Qt::Horizontal).toString().toStdString() +
                                         "\" row " + std::to_string(r)});
                    break;
                }
            }
        }
    }
    return celle;
}

class NumeriNelleCelleTest : public testapp::SchermiSulLibro
{
  protected:
    void libroInPiu() override
    {
        // The category comes first because the split inserted below names it: the two spellings of
        // AZIONARI must stay the same.
        libro.categoria(QStringLiteral("AZIONARI"));
        // P1 listed by the catalogue, with a split to type into, and by the price screen.
        fx->dati().execute(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0 WHERE Codice = 'P1'"));
        libro.indice(QStringLiteral("P1"), 2, 1);
        fx->dati().execute(
            QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) "
                           "VALUES ('P1', 'AZIONARI', 100)"));
    }
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        // A copy of the catalogue's global settings, taken before the hook below can change them;
        // TearDown puts it back.
        statoProdotti = StatoGesProd();
        // Sets the globals by the screen it is handed. Screens not named here are left with the
        // globals as they stand, including what an earlier opening set.
        preparaApertura = [](Schermo quale) {
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
            if (quale == Schermo::GesMovim) gNumMovimento = 0;
            // The catalogue straight on the detail of P1, with its split.
            if (quale == Schermo::GesProd) {
                StatoGesProd().azione = 3;
                StatoGesProd().codProd = QStringLiteral("P1");
            }
        };
    }
    void TearDown() override
    {
        // Restored before the base class tears down, so that the opening on P1 does not carry over
        // into other tests of the same process.
        StatoGesProd() = statoProdotti;
        SchermiSulLibro::TearDown();
    }
    // The screen as its user gets to its grids: the limits editor handed a client computes them
    // when the marriage box changes.
    Record apriGriglie(Schermo quale)
    {
        // The screen may be null. Both casts below then give null and their steps are skipped, so
        // the callers have to check r.s themselves.
        Record r = apriRecord(quale, -1);
        if (auto *p = qobject_cast<PersPort *>(r.s.data())) {
            // A click and not setChecked: the box goes through the same signals as under the
            // user's hand.
            p->chkMarry->click();
            QApplication::processEvents();
        }
        // The catalogue opened on a code shows its detail as the code box is entered.
        if (auto *g = qobject_cast<GesProd *>(r.s.data()); g && !g->inDettaglio()) {
            // Reached when the detail is not showing yet. The focus is given with the mouse
            // reason, as if the user had clicked the code box, and the events are run so that the
            // detail is there before the grids are listed.
            g->CodTab->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        }
        return r;
    }
    ImpostazioniProdotti statoProdotti;
};

// Works in two passes: each screen is opened once to list its decimal cells, then opened afresh
// for every cell and text, so that no case starts from an editor or a message left by another.
// Each of the seven texts must end up in the book, in the cell's model or in a message, and none
// may show up without its decimal point.
TEST_F(NumeriNelleCelleTest, IlTastoDecimaleDaLaVirgolaInOgniColonnaDiNumeri)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    const struct {
        const char *testo;
        bool tastierino;
        double atteso;
    } digitati[] = {
        {"3.5", true, 3.5},    {"1.25", true, 1.25},  {"12.5", true, 12.5}, {"3.5", false, 3.5},
        {"1.25", false, 1.25}, {"12.5", false, 12.5}, {"3,5", false, 3.5},
    };
    int casi = 0, scritti = 0, rifiutati = 0;
    std::set<std::string> schermi;
    // The loop casts integers to Schermo, so it counts on the values running without gaps from 0
    // to NewMovim. A screen placed after NewMovim would not be visited.
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        std::vector<Cella> celle;
        {
            // The messages of this listing pass go to an object of their own, apart from those
            // that a case counts as a refusal.
            testapp::Risposte zitto;
            Record r = apriGriglie(quale);
            if (!r.s) continue;
            celle = CelleNumeriche(*r.s);
            chiudi(r, aperte);
        }
        for (const Cella &cella : celle)
            std::cout << nome << ' ' << cella.nome << '\n';
        for (const Cella &cella : celle)
            for (const auto &d : digitati) {
                const QString testo = QString::fromLatin1(d.testo);
                SCOPED_TRACE(cella.nome + ", \"" + d.testo + "\"" + (d.tastierino ? " on the keypad" : ""));
                testapp::Risposte risposte;
                Record r = apriGriglie(quale);
                // An assertion here, where the listing pass simply skipped the screen: this one
                // has already opened once.
                ASSERT_TRUE(r.s);
                const QList<grid::DataGrid *> lista = testapp::Griglie(*r.s);
                ASSERT_LT(cella.griglia, lista.size());
                grid::DataGrid *g = lista[cella.griglia];
                QTableView *v = g->splitView(cella.split);
                // Read after the opening and before the typing, so that anything the opening
                // itself writes is not taken for the typed number.
                const Contenuto prima = Leggi();
                v->setFocus(Qt::MouseFocusReason);
                v->setCurrentIndex(v->model()->index(cella.riga, cella.colonna));
                QApplication::processEvents();
                // No widget is passed for the keys, so the focus and the current cell must be set
                // before this call. The first key is also what opens the editor.
                testapp::digitaNumero(testo, d.tastierino);
                QApplication::processEvents();
                QLineEdit *editor = EditorDi(v);
                ASSERT_NE(editor, nullptr) << "the cell opened no editor";
                // The comma must show while the user types, before anything is committed: "1.25"
                // reads "1,25", and "3,5" stays as it is.
                EXPECT_EQ(editor->text(), QString(testo).replace(QLatin1Char('.'), QLatin1Char(',')));
                testapp::premi(editor, Qt::Key_Return);
                QApplication::processEvents();
                QApplication::processEvents();
                // An editor still open after Return is cancelled before the second reading, so
                // that an unfinished edit does not get in the way of the checks or of the closing.
                if (g->isEditing()) g->cancelEdit();
                const std::vector<std::pair<std::string, double>> numeri = NumeriScritti(prima, Leggi());
                // What the point-as-thousands reading gave: "3.5" as 35, "1.25" as 125.
                const double sbagliato = QString(testo)
                                             .remove(QLatin1Char('.'))
                                             .replace(QLatin1Char(','), QLatin1Char('.'))
                                             .toDouble();
                bool scritto = false;
                for (const auto &[dove, valore] : numeri) {
                    // The text typed with a comma is left out, because for it the computed value
                    // is the right one: "3,5" has no point to remove and becomes 3.5.
                    if (!testo.contains(QLatin1Char(','))) {
                        EXPECT_FALSE(Uguale(valore, sbagliato)) << dove << " holds " << valore;
                    }
                    scritto = scritto || Uguale(valore, d.atteso);
                }
                // The index is asked for again by row and column, since the commit may have
                // changed the model. RawValueRole is read in place of the display text, so the
                // check does not depend on how the column is formatted.
                const std::optional<double> nelModello = ComeNumero(v->model()
                                                                        ->index(cella.riga, cella.colonna)
                                                                        .data(grid::RawValueRole)
                                                                        .value<vb::Variant>());
                if (nelModello && !testo.contains(QLatin1Char(','))) {
                    EXPECT_FALSE(Uguale(*nelModello, sbagliato)) << "the cell holds " << *nelModello;
                }
                // A grid may keep the number in its model without having written it to the book
                // yet, and that is as good as a store here.
                const bool tenuto = nelModello && Uguale(*nelModello, d.atteso);
                const bool rifiutato = !risposte.messaggi.isEmpty();
                EXPECT_TRUE(scritto || tenuto || rifiutato) << "neither stored nor refused";
                // A message alone is not a refusal. It counts as one when the number reached
                // neither the book nor the cell, so a warning given beside a stored value is left
                // out.
                if (rifiutato && !scritto && !tenuto) {
                    ++rifiutati;
                    std::cout << nome << ' ' << cella.nome << " \"" << d.testo
                              << "\": " << risposte.messaggi.join(QStringLiteral(" | ")).toStdString()
                              << '\n';
                }
                if (scritto) ++scritti;
                ++casi;
                schermi.insert(nome);
                chiudi(r, aperte);
            }
    }
    std::cout << casi << " numbers typed on " << schermi.size() << " screens: " << scritti << " stored, "
              << rifiutati << " refused\n";
    // The product's split, the limits editor's grids and the price, rate and product-limit grids
    // are among them.
    for (const char *atteso : {"GesProd", "PersPort", "GesIndici", "GesCambi", "GesPerformance"})
        EXPECT_TRUE(schermi.count(atteso)) << atteso << " not reached";
    // Guards against a run that passes because every number was refused or stayed in its cell.
    EXPECT_GT(scritti, 0);
}

// Every whole-number cell of every screen: the decimal key typed in "12.5" is not taken and the
// user is told, or the number is refused; never 125 without a word.
TEST_F(NumeriNelleCelleTest, IlTastoDecimaleInOgniColonnaDiInteriNonPassaInSilenzio)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    int casi = 0;
    std::set<std::string> schermi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        std::vector<Cella> celle;
        {
            testapp::Risposte zitto;
            Record r = apriGriglie(quale);
            if (!r.s) continue;
            celle = CelleNumeriche(*r.s, Numeri::Interi);
            chiudi(r, aperte);
        }
        for (const Cella &cella : celle)
            for (const bool tastierino : {false, true}) {
                SCOPED_TRACE(cella.nome + (tastierino ? " on the keypad" : ""));
                testapp::Risposte risposte;
                Record r = apriGriglie(quale);
                ASSERT_TRUE(r.s);
                const QList<grid::DataGrid *> lista = testapp::Griglie(*r.s);
                ASSERT_LT(cella.griglia, lista.size());
                grid::DataGrid *g = lista[cella.griglia];
                QTableView *v = g->splitView(cella.split);
                const Contenuto prima = Leggi();
                v->setFocus(Qt::MouseFocusReason);
                v->setCurrentIndex(v->model()->index(cella.riga, cella.colonna));
                QApplication::processEvents();
                testapp::digitaNumero(QStringLiteral("12.5"), tastierino);
                QApplication::processEvents();
                QLineEdit *editor = EditorDi(v);
                ASSERT_NE(editor, nullptr) << "the cell opened no editor";
                EXPECT_FALSE(editor->text().contains(QLatin1String("125"))) << editor->text().toStdString();
                // Read before Return is pressed, so that the message has to come from the decimal
                // key itself and not from the check made when the cell is left.
                const bool detto = !risposte.messaggi.isEmpty();
                EXPECT_TRUE(detto) << "the decimal key went without a word";
                testapp::premi(editor, Qt::Key_Return);
                QApplication::processEvents();
                QApplication::processEvents();
                if (g->isEditing()) g->cancelEdit();
                // What may be stored is left open: a plain 12 passes, 125 does not.
                for (const auto &[dove, valore] : NumeriScritti(prima, Leggi()))
                    EXPECT_FALSE(Uguale(valore, 125)) << dove << " holds 125";
                const std::optional<double> nelModello = ComeNumero(v->model()
                                                                        ->index(cella.riga, cella.colonna)
                                                                        .data(grid::RawValueRole)
                                                                        .value<vb::Variant>());
                if (nelModello) {
                    EXPECT_FALSE(Uguale(*nelModello, 125)) << "the cell holds 125";
                }
                ++casi;
                schermi.insert(nome);
                chiudi(r, aperte);
            }
    }
    std::cout << casi << " whole numbers typed on " << schermi.size() << " screens\n";
    // The plan kinds' code and the export layout's row and column are among them.
    for (const char *atteso : {"GesTipiPac", "ProdExpo"})
        EXPECT_TRUE(schermi.count(atteso)) << atteso << " not reached";
}

// A text pasted into every number cell of every screen is the number it reads as ("1.000" one
// thousand, as the program and a spreadsheet write it), or is refused with a message: never another
// number, in the cell or in the files.
TEST_F(NumeriNelleCelleTest, UnNumeroIncollatoInOgniCellaELoStessoNumero)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    // The point separates thousands and the comma decimals, so "1.234,5" is 1234.5. "1.25" is
    // refused by both kinds, since two digits after the point make no thousands group: reading it
    // as 125 and reading it as 1.25 are both listed as wrong.
    const struct {
        const char *testo;
        std::optional<double> decimali, interi; // none: refused
        std::vector<double> sbagliati;          // what a wrong reading gives
    } incollati[] = {
        {"1.000", 1000, 1000, {1}},
        {"2.500", 2500, 2500, {2.5, 25}},
        {"1.234,5", 1234.5, std::nullopt, {1.2345, 12345, 1.234}},
        {"0,125", 0.125, std::nullopt, {125}},
        {"12.5", std::nullopt, std::nullopt, {125}},
        {"1.25", std::nullopt, std::nullopt, {125, 1.25}},
        {"abc", std::nullopt, std::nullopt, {}},
    };
    int casi = 0, scritti = 0, rifiutati = 0;
    std::set<std::string> schermi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        // The kind is kept beside the cell because it decides which expected value applies later
        // on.
        std::vector<std::pair<Cella, Numeri>> celle;
        {
            testapp::Risposte zitto;
            Record r = apriGriglie(quale);
            if (!r.s) continue;
            for (const Numeri quali : {Numeri::Decimali, Numeri::Interi})
                for (const Cella &c : CelleNumeriche(*r.s, quali))
                    celle.emplace_back(c, quali);
            chiudi(r, aperte);
        }
        for (const auto &[cella, quali] : celle)
            for (const auto &d : incollati) {
                const std::optional<double> atteso = quali == Numeri::Interi ? d.interi : d.decimali;
                SCOPED_TRACE(cella.nome + ", \"" + d.testo + "\" pasted");
                testapp::Risposte risposte;
                Record r = apriGriglie(quale);
                ASSERT_TRUE(r.s);
                const QList<grid::DataGrid *> lista = testapp::Griglie(*r.s);
                ASSERT_LT(cella.griglia, lista.size());
                grid::DataGrid *g = lista[cella.griglia];
                QTableView *v = g->splitView(cella.split);
                const Contenuto prima = Leggi();
                const QModelIndex indice = v->model()->index(cella.riga, cella.colonna);
                v->setFocus(Qt::MouseFocusReason);
                v->setCurrentIndex(indice);
                // Opened explicitly, because a paste is tested inside an open editor and no key
                // has been typed to start one.
                v->edit(indice);
                QApplication::processEvents();
                QLineEdit *editor = EditorDi(v);
                ASSERT_NE(editor, nullptr) << "the cell opened no editor";
                editor->setFocus();
                // The whole text is selected so that the paste replaces the cell's old value and
                // does not join onto it.
                editor->selectAll();
                QApplication::clipboard()->setText(QString::fromLatin1(d.testo));
                // The control character 0x16 is the text that Ctrl+V carries on a keyboard, so the
                // event looks like the real one to a filter that reads its text.
                testapp::premi(editor, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                // Taken before Return, so a text that is no number must be refused at the paste,
                // not later at the commit.
                const bool incollatoRifiutato = !risposte.messaggi.isEmpty();
                if (!atteso) {
                    EXPECT_TRUE(incollatoRifiutato) << "no number, not refused";
                }
                // Return is pressed after a refused paste too: whatever is left in the editor must
                // not commit one of the wrong readings.
                testapp::premi(editor, Qt::Key_Return);
                QApplication::processEvents();
                QApplication::processEvents();
                if (g->isEditing()) g->cancelEdit();
                bool scritto = false;
                for (const auto &[dove, valore] : NumeriScritti(prima, Leggi())) {
                    for (double sbagliato : d.sbagliati)
                        EXPECT_FALSE(Uguale(valore, sbagliato)) << dove << " holds " << valore;
                    // Without an expected value this stays false, so a refused text cannot be
                    // counted as stored.
                    scritto = scritto || (atteso && Uguale(valore, *atteso));
                }
                const std::optional<double> nelModello =
                    ComeNumero(indice.data(grid::RawValueRole).value<vb::Variant>());
                if (nelModello) {
                    for (double sbagliato : d.sbagliati)
                        EXPECT_FALSE(Uguale(*nelModello, sbagliato)) << "the cell holds " << *nelModello;
                }
                const bool tenuto = atteso && nelModello && Uguale(*nelModello, *atteso);
                const bool rifiutato = !risposte.messaggi.isEmpty();
                if (atteso) {
                    EXPECT_TRUE(scritto || tenuto || rifiutato) << "neither stored nor refused";
                }
                if (rifiutato && !scritto && !tenuto) ++rifiutati;
                if (scritto) ++scritti;
                ++casi;
                schermi.insert(nome);
                chiudi(r, aperte);
            }
    }
    std::cout << casi << " texts pasted on " << schermi.size() << " screens: " << scritti << " stored, "
              << rifiutati << " refused\n";
    for (const char *atteso : {"GesProd", "GesIndici", "GesTipiPac", "ProdExpo"})
        EXPECT_TRUE(schermi.count(atteso)) << atteso << " not reached";
    EXPECT_GT(scritti, 0);
}

} // namespace numerinellecelle
