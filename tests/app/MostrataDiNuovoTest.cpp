// A screen shown again is no action of the user: every screen of the program, and every floating
// panel it opens, with its record's boxes typed into and a cell of each of its grids being typed,
// minimised and restored, hidden and shown, or sent behind another window and brought back, asks
// nothing, shows no message and keeps every text where it was (in its box, in the cell's editor or
// taken into the cell): nothing is read again over it.
#include "app/CaselleDelRecord.h"
#include "app/CelleDaDigitare.h"
#include "app/SchermiSulLibro.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>
#include <vector>

using namespace nivaro;

namespace mostratadinuovo
{

using testapp::Cella;

enum class Ritorno { Ridotta, Nascosta, Dietro };

const char *NomeRitorno(Ritorno r)
{
    switch (r) {
    case Ritorno::Ridotta:
        return "minimised and restored";
    case Ritorno::Nascosta:
        return "hidden and shown";
    case Ritorno::Dietro:
        return "behind another window and back";
    }
    return "";
}

// The window shown again as the case says; `altra` is the window put in front of it.
void MostraDiNuovo(Schermata &s, Ritorno r, QWidget &altra)
{
    switch (r) {
    case Ritorno::Ridotta:
        s.showMinimized();
        QApplication::processEvents();
        s.showNormal();
        break;
    case Ritorno::Nascosta:
        s.hide();
        QApplication::processEvents();
        break;
    case Ritorno::Dietro:
        testapp::attiva(altra);
        break;
    }
    testapp::attiva(s);
    QApplication::processEvents();
}

// What the user typed, where it should stay.
struct Digitato {
    QPointer<QWidget> box; // a box of the record; null for a cell
    QTableView *vista = nullptr;
    Cella cella;
    QString testo;
    std::string nome;
};

// What the box, the cell's editor or the cell holds now.
std::string Ora(const Digitato &d)
{
    if (d.box) return testapp::Testo(d.box).toStdString();
    if (!d.vista) return "-";
    std::string ora;
    if (QWidget *e = testapp::EditorDi(d.vista))
        ora = "editor \"" + testapp::TestoEditor(e).toStdString() + "\", ";
    const QModelIndex i = d.vista->model()->index(d.cella.riga, d.cella.colonna);
    return ora + "cell \"" + i.data(Qt::DisplayRole).toString().toStdString() + "\"";
}

// The text is still the box's, or the cell's editor's, or was taken into the cell.
bool Rimasto(const Digitato &d)
{
    if (d.box) return testapp::Testo(d.box) == d.testo;
    if (!d.vista) return false;
    if (QWidget *e = testapp::EditorDi(d.vista); e && testapp::TestoEditor(e) == d.testo) return true;
    const QModelIndex i = d.vista->model()->index(d.cella.riga, d.cella.colonna);
    return i.data(Qt::DisplayRole).toString() == d.testo || i.data(Qt::EditRole).toString() == d.testo;
}

// A screen that opens on a box that only looks its record up (a code, a search) has its record's
// boxes closed until then: the box is left as it is, as the user does to start a new record.
void ApriIlRecord(Schermata &s)
{
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!box || box->window() != &s || !testapp::SoloPerCercare(s, box)) return;
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

class MostrataDiNuovoTest : public testapp::SchermiSulLibro
{
  protected:
    // The product's category, so that the price lists list it and take typed prices.
    void libroInPiu() override { libro.categoria(QStringLiteral("AZIONARI")); }

    // Types into every box of the record and, on the screen itself, a cell of each grid (the last
    // one's editor left open): what was typed, as it stands once the typing is over.
    static std::vector<Digitato> DigitaTutto(Record &r, const std::vector<Cella> &celle)
    {
        std::vector<Digitato> digitati;
        for (QWidget *box : testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello != nullptr))
            if (testapp::Digita(box))
                digitati.push_back({box, nullptr, {}, {}, box->objectName().toStdString()});
        if (!r.pannello) {
            const QList<grid::DataGrid *> griglie = testapp::Griglie(*r.s);
            for (const Cella &c : celle) {
                if (c.griglia >= griglie.size()) continue;
                QTableView *v = griglie[c.griglia]->splitView(c.split);
                const QString testo = testapp::DigitaNellaCella(v, c);
                if (testo.isEmpty()) continue;
                digitati.push_back({nullptr, v, c, testo,
                                    griglie[c.griglia]->objectName().toStdString() + " (" +
                                        std::to_string(c.riga) + "," + std::to_string(c.colonna) + ")"});
            }
        }
        QApplication::processEvents();
        // What the boxes' own checks made of the text (padded, refused and emptied) is the text; a
        // cell the grid refused as the typing moved on holds nothing typed.
        for (Digitato &d : digitati)
            if (d.box) d.testo = testapp::Testo(d.box);
        std::erase_if(digitati, [](const Digitato &d) { return !Rimasto(d); });
        return digitati;
    }
};

TEST_F(MostrataDiNuovoTest, UnoSchermoMostratoDiNuovoNonChiedeENonPerdeNulla)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    QWidget altra;
    altra.setWindowTitle(QStringLiteral("ALTRA"));
    altra.resize(200, 100);
    int casi = 0, testi = 0;
    std::set<std::string> schermi, senzaLavoro;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        std::vector<Cella> celle;
        std::vector<int> parti;
        {
            testapp::Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            celle = testapp::CelleDaDigitare(*r.s);
            parti = records(*r.s);
            chiudi(r, aperte);
        }
        for (const int pannello : parti)
            for (const Ritorno ritorno : {Ritorno::Ridotta, Ritorno::Nascosta, Ritorno::Dietro}) {
                testapp::Risposte risposte;
                Record r = apriRecord(quale, pannello);
                if (!r.s) continue;
                SCOPED_TRACE(Dove(r) + NomeRitorno(ritorno));
                if (!r.pannello) ApriIlRecord(*r.s);
                const std::vector<Digitato> digitati = DigitaTutto(r, celle);
                if (digitati.empty()) {
                    senzaLavoro.insert(nome + (r.pannello ? " " + Dove(r) : std::string()));
                    chiudi(r, aperte);
                    continue;
                }
                ++casi;
                testi += int(digitati.size());
                schermi.insert(nome);
                risposte.messaggi.clear();
                MostraDiNuovo(*r.s, ritorno, altra);
                ASSERT_TRUE(r.s) << "destroyed when shown again";
                EXPECT_TRUE(risposte.messaggi.isEmpty())
                    << "shown again, it said: "
                    << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                for (const Digitato &d : digitati)
                    EXPECT_TRUE(Rimasto(d))
                        << d.nome << ": \"" << d.testo.toStdString() << "\" lost, now " << Ora(d);
                if (r.pannello) {
                    EXPECT_TRUE(r.pannello->isVisible()) << "the panel closed";
                }
                // Leaving lets the work go, whatever it asks.
                risposte.procedi = true;
                chiudi(r, aperte);
            }
    }
    altra.hide();
    std::cout << "casi: " << casi << ", testi digitati: " << testi << ", in " << schermi.size()
              << " schermi\n";
    for (const std::string &s : schermi)
        std::cout << "  " << s << '\n';
    std::cout << "aperti senza nulla da digitare:\n";
    for (const std::string &s : senzaLavoro)
        std::cout << "  " << s << '\n';
    EXPECT_GE(schermi.size(), 12u);
}

} // namespace mostratadinuovo
