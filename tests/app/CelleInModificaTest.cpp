// A cell of a grid being typed (or a pick in a cell's list not yet taken) is work wherever its
// screen is: every way out, with the screen shown, minimised or hidden, either takes the text into
// the cell or asks; No keeps the text, Yes lets it go and the way out goes on.
#include "app/CelleDaDigitare.h"
#include "app/SchermiSulLibro.h"
#include "platform/grid/DataGrid.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>

using namespace nivaro;

namespace celleinmodifica
{

using testapp::kDomanda;

// Every box answered as the user keeping his work would, the typed-work question as the case says.
class RisposteCelle : public testapp::Risposte
{
  public:
    bool lascia = false; // Yes to the typed-work question
    int domande = 0;
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        if (info.prompt != kDomanda) return Risposte::messageBox(info);
        ++domande;
        messaggi << info.prompt;
        boxes << info;
        return lascia ? forms::vbYes : forms::vbNo;
    }
};

using testapp::Cella;
using testapp::CelleDaDigitare;
using testapp::DigitaNellaCella;
using testapp::EditorDi;
using testapp::Griglie;
using testapp::TestoEditor;

enum class Stato { Mostrata, Ridotta, Nascosta };
enum class Via { Uscita, F2, Chiusura, FineProgramma };

const char *NomeStato(Stato s)
{
    return s == Stato::Mostrata ? "shown" : s == Stato::Ridotta ? "minimised" : "hidden";
}
const char *NomeVia(Via v)
{
    switch (v) {
    case Via::Uscita:
        return "its exit clicked";
    case Via::F2:
        return "F2";
    case Via::Chiusura:
        return "the close box";
    case Via::FineProgramma:
        return "the program's end";
    }
    return "";
}

class CelleInModificaTest : public testapp::SchermiSulLibro
{
  protected:
    // The way out taken on the screen; true when it went through (the program's end allowed, the
    // screen closed).
    static bool Esci(Via via, QPointer<Schermata> &s)
    {
        bool passata = false;
        switch (via) {
        case Via::Uscita:
            if (QAbstractButton *b = s->bottoneUscita(); b && b->isVisible() && b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            break;
        case Via::F2: {
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == s->window() ? fuoco : s.data(), Qt::Key_F2);
            break;
        }
        case Via::Chiusura:
            testapp::chiudiFinestra(*s);
            break;
        case Via::FineProgramma:
            passata = Schermata::lasciaModificheAperte();
            break;
        }
        QApplication::processEvents();
        // The editors the way out closed go, as they do once the program's loop runs again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return passata || !s || s->chiusa() || !s->aperta();
    }
};

TEST_F(CelleInModificaTest, OgniCellaDigitataChiedeDaOgniViaDUscita)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    int griglie = 0, casi = 0, domande = 0, prese = 0, rifiutate = 0;
    std::set<std::string> schermi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        std::vector<Cella> celle;
        {
            RisposteCelle zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            celle = CelleDaDigitare(*r.s);
            chiudi(r, aperte);
        }
        for (const Cella &cella : celle) {
            bool contata = false;
            for (const Stato stato : {Stato::Mostrata, Stato::Ridotta, Stato::Nascosta})
                for (const Via via : {Via::Uscita, Via::F2, Via::Chiusura, Via::FineProgramma}) {
                    // A hidden window shows no close box.
                    if (stato == Stato::Nascosta && via == Via::Chiusura) continue;
                    RisposteCelle risposte;
                    Record r = apriRecord(quale, -1);
                    ASSERT_TRUE(r.s);
                    const QList<grid::DataGrid *> lista = Griglie(*r.s);
                    ASSERT_LT(cella.griglia, lista.size());
                    grid::DataGrid *g = lista[cella.griglia];
                    QTableView *v = g->splitView(cella.split);
                    const std::string caso =
                        g->objectName().toStdString() + " (" + std::to_string(cella.riga) + "," +
                        std::to_string(cella.colonna) + "), " + NomeStato(stato) + ", " + NomeVia(via);
                    SCOPED_TRACE(caso);
                    const QModelIndex i = v->model()->index(cella.riga, cella.colonna);
                    const QString primaDisplay = i.data(Qt::DisplayRole).toString();
                    const QString digitato = DigitaNellaCella(v, cella);
                    if (digitato.isEmpty()) {
                        // The cell refuses every key (a column the screen fills itself).
                        chiudi(r, aperte);
                        continue;
                    }
                    if (!contata) {
                        contata = true;
                        ++griglie;
                        schermi.insert(nome);
                    }
                    ++casi;
                    const auto nellaCella = [&] {
                        const QModelIndex j = v->model()->index(cella.riga, cella.colonna);
                        return j.data(Qt::DisplayRole).toString() == digitato ||
                               j.data(Qt::EditRole).toString() == digitato;
                    };
                    const auto nellEditor = [&] {
                        QWidget *e = EditorDi(v);
                        return e && TestoEditor(e) == digitato;
                    };
                    if (stato == Stato::Ridotta) r.s->showMinimized();
                    if (stato == Stato::Nascosta) r.s->hide();
                    QApplication::processEvents();
                    // The exit and F2 reach only a screen the user sees again.
                    if (stato != Stato::Mostrata && (via == Via::Uscita || via == Via::F2)) {
                        if (stato == Stato::Ridotta) r.s->showNormal();
                        testapp::attiva(*r.s);
                    }
                    const bool presaPrima = !nellEditor() && nellaCella();
                    // No: the text stays, in its editor or taken into the cell.
                    const bool passata = Esci(via, r.s);
                    ASSERT_TRUE(r.s) << "destroyed by the way out";
                    const bool chiesto = risposte.domande > 0;
                    if (chiesto) ++domande;
                    const bool inEditor = nellEditor(), inCella = nellaCella();
                    // A cell the grid would not write (a blank new row's single cell) is refused with
                    // its message as the exit takes it in.
                    QStringList altri = risposte.messaggi;
                    altri.removeAll(kDomanda);
                    EXPECT_TRUE(inEditor || inCella || !altri.isEmpty()) << "the typed text is lost";
                    if (!inEditor && !inCella && !altri.isEmpty()) {
                        ++rifiutate;
                        std::cout << caso << ": " << altri.join(QStringLiteral(" | ")).toStdString() << '\n';
                    }
                    if (inEditor) {
                        // A text the grid refused stays in its cell for the correction its message
                        // asks for: the way out stops at the message, with nothing to ask.
                        if (altri.isEmpty()) {
                            EXPECT_TRUE(chiesto) << "left with a cell being typed, unasked";
                        }
                        EXPECT_FALSE(passata) << "the way out went on after No";
                    } else if (!chiesto) {
                        ++prese;
                    }
                    if (chiesto) {
                        // Yes: the way out goes on and the text goes.
                        // Taken into the cell (by the way out, or by F2 opening the cell again
                        // on what the screen took in): nothing left to let go.
                        const bool cellaPrima = presaPrima || inCella;
                        risposte.lascia = true;
                        risposte.domande = 0;
                        if (r.s->isHidden() && via != Via::FineProgramma) {
                            if (r.s->isMinimized()) r.s->showNormal();
                            testapp::attiva(*r.s);
                        }
                        const bool dopo = Esci(via, r.s);
                        EXPECT_GE(risposte.domande, 1) << "asked once, then never again";
                        EXPECT_TRUE(dopo) << "Yes kept the screen";
                        if (r.s && !cellaPrima) {
                            EXPECT_FALSE(nellEditor()) << "the text let go stays in its editor";
                            const QModelIndex j = v->model()->index(cella.riga, cella.colonna);
                            if (j.isValid()) {
                                EXPECT_EQ(j.data(Qt::DisplayRole).toString(), primaDisplay);
                            }
                        }
                    }
                    chiudi(r, aperte);
                }
        }
    }
    std::cout << "griglie: " << griglie << " in " << schermi.size() << " schermi, casi: " << casi
              << ", domande: " << domande << ", testo preso nella cella senza domanda: " << prese
              << ", cella rifiutata con il suo messaggio: " << rifiutate << '\n';
    for (const std::string &s : schermi)
        std::cout << "  " << s << '\n';
    EXPECT_GE(griglie, 4);
}

} // namespace celleinmodifica
