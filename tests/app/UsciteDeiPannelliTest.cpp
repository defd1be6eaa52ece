// Every floating panel of every registered screen, and the frame of its own a screen shows, left by
// each route to its exit: a mouse click, Space and Enter on the focused exit, its Alt letter, F2,
// Escape, and a click from code. Left with nothing typed, it closes with no question; with work
// typed, the exit's own action asks once ("I DATI DIGITATI NON SONO STATI CONFERMATI: LI
// ABBANDONI?"), No keeps the panel and the text, Yes closes it; typed and put back by Ctrl+R, it
// closes with no question.
#include "app/CaselleDelRecord.h"
#include "app/InvioDelloSchermo.h"
#include "app/SchermiSulLibro.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/ValoriRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

using namespace nivaro;

namespace uscitedeipannelli
{

using testapp::kDomanda;
using testapp::Risposte;

// Every way the user (or the program on his behalf) presses an exit.
enum class Via { Clic, Spazio, Invio, Lettera, F2, Esc, ClicDaCodice };

const char *NomeVia(Via via)
{
    switch (via) {
    case Via::Clic:
        return "click";
    case Via::Spazio:
        return "Space";
    case Via::Invio:
        return "Enter";
    case Via::Lettera:
        return "Alt letter";
    case Via::F2:
        return "F2";
    case Via::Esc:
        return "Esc";
    case Via::ClicDaCodice:
        return "click()";
    }
    return "";
}

// What the part holds when its exit is pressed.
enum class Lavoro { Nessuno, Digitato, Ripristinato };

const char *NomeLavoro(Lavoro lavoro)
{
    switch (lavoro) {
    case Lavoro::Nessuno:
        return "nothing typed";
    case Lavoro::Digitato:
        return "typed";
    case Lavoro::Ripristinato:
        return "typed, then put back by Ctrl+R";
    }
    return "";
}

constexpr Via kVie[] = {Via::Clic, Via::Spazio, Via::Invio,       Via::Lettera,
                        Via::F2,   Via::Esc,    Via::ClicDaCodice};

// A part with its own exit: a floating panel of the screen (the sweep opens it), or a frame the
// screen shows by its button.
struct Parte {
    Schermo schermo;
    QString nome;
    QString apre;   // the button that shows a frame; empty for a floating panel
    QString uscita; // a frame's exit
};

// The frames of their own a screen shows over the rest (ui/DatiDigitati.h): the registry holds no
// other, which the sweep checks.
const Parte kRiquadri[] = {
    {Schermo::AggTpMan, QStringLiteral("Picture1"), QStringLiteral("Command2"), QStringLiteral("cmdTitoli0")},
};

// Presses the exit by `via`, from where the focus is.
void Premi(QAbstractButton *uscita, Via via)
{
    QWidget *fuoco = QApplication::focusWidget();
    QWidget *dove = fuoco && fuoco->window() == uscita->window() ? fuoco : uscita->window();
    switch (via) {
    case Via::Clic:
        QTest::mouseClick(uscita, Qt::LeftButton);
        break;
    case Via::Spazio:
    case Via::Invio:
        uscita->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(uscita, via == Via::Spazio ? Qt::Key_Space : Qt::Key_Return);
        break;
    case Via::Lettera: {
        const QKeyCombination lettera = QKeySequence::mnemonic(uscita->text())[0];
        QTest::keyClick(dove, lettera.key(), Qt::AltModifier);
        // The letter's click comes once the button shown pressed is let go.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !uscita->isDown(); }, 5000));
        break;
    }
    case Via::F2:
        QTest::keyClick(dove, Qt::Key_F2);
        break;
    case Via::Esc:
        QTest::keyClick(dove, Qt::Key_Escape);
        break;
    case Via::ClicDaCodice:
        uscita->click();
        break;
    }
    QApplication::processEvents();
}

// Another button of the window the user can press shows the exit's letter: the letter only moves
// the focus between them.
bool LetteraCondivisa(const QAbstractButton &uscita)
{
    const QKeySequence lettera = QKeySequence::mnemonic(uscita.text());
    for (const QAbstractButton *b : uscita.window()->findChildren<QAbstractButton *>())
        if (b != &uscita && b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == lettera)
            return true;
    return false;
}

class UsciteDeiPannelliTest : public testapp::SchermiSulLibro
{
  protected:
    // The part of the open screen `r`, shown; null when it cannot be.
    QWidget *mostra(Record &r, const Parte &p)
    {
        if (p.apre.isEmpty()) {
            for (PannelloFlottante *pannello : r.s->findChildren<PannelloFlottante *>())
                if (pannello->objectName() == p.nome && !pannello->isVisible()) {
                    apriPannello(r, pannello);
                    return pannello;
                }
            return nullptr;
        }
        auto *apre = r.s->findChild<QAbstractButton *>(p.apre);
        if (!apre) return nullptr;
        QTest::mouseClick(apre, Qt::LeftButton);
        QApplication::processEvents();
        auto *riquadro = r.s->findChild<QWidget *>(p.nome);
        if (!riquadro || !riquadro->isVisible()) return nullptr;
        r.dentro = riquadro;
        return riquadro;
    }
    static QAbstractButton *uscitaDi(const Record &r, const Parte &p)
    {
        if (r.pannello) return r.pannello->uscita();
        return r.s->findChild<QAbstractButton *>(p.uscita);
    }
};

TEST_F(UsciteDeiPannelliTest, OgniViaAllUscitaChiedeSoloQuandoSiPerdeQualcosa)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    // Every floating panel the screens do not show when they open, and the frames.
    std::vector<Parte> parti;
    int riquadri = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        Risposte zitto;
        Record r = apriRecord(quale, -1);
        if (!r.s) continue;
        QSet<QString> nomi;
        for (PannelloFlottante *p : r.s->findChildren<PannelloFlottante *>())
            if (!p->isVisible() && p->uscita() && !nomi.contains(p->objectName())) {
                nomi.insert(p->objectName());
                parti.push_back({quale, p->objectName(), {}, {}});
            }
        for (RecordParte *rp : r.s->findChildren<RecordParte *>())
            if (!qobject_cast<PannelloFlottante *>(rp->parte())) ++riquadri;
        chiudi(r, aperte);
    }
    EXPECT_EQ(riquadri, int(std::size(kRiquadri))) << "a frame of its own the sweep does not know";
    for (const Parte &p : kRiquadri)
        parti.push_back(p);

    int casi = 0, chiesti = 0, ripristinati = 0;
    QStringList nonRaggiunte;
    for (const Parte &p : parti)
        for (const Via via : kVie)
            for (const Lavoro lavoro : {Lavoro::Nessuno, Lavoro::Digitato, Lavoro::Ripristinato})
                // The box typed into: the first that takes typing and lets the focus go to the exit
                // (Space and Enter reach it by Tab, which runs the box's check on leaving).
                for (int b = 0; b < 32; ++b) {
                    // A frame is no floating panel: F2 and Escape are its screen's.
                    if (!p.apre.isEmpty() && (via == Via::F2 || via == Via::Esc)) break;
                    const bool digita = lavoro != Lavoro::Nessuno;
                    if (!digita && b > 0) break;
                    const std::string caso = NomeSchermo(p.schermo).toStdString() + " " +
                                             p.nome.toStdString() + ", " + NomeVia(via) + ", " +
                                             NomeLavoro(lavoro);
                    SCOPED_TRACE(caso);
                    Risposte risposte;
                    Record r = apriRecord(p.schermo, -1);
                    ASSERT_TRUE(r.s);
                    QWidget *parte = mostra(r, p);
                    if (!parte) {
                        nonRaggiunte << QString::fromStdString(caso);
                        chiudi(r, aperte);
                        break;
                    }
                    QPointer<QAbstractButton> uscita = uscitaDi(r, p);
                    ASSERT_TRUE(uscita);
                    if (!uscita->isVisible() || !uscita->isEnabled()) {
                        nonRaggiunte << QString::fromStdString(caso) + QStringLiteral(" (exit not usable)");
                        chiudi(r, aperte);
                        break;
                    }
                    if (via == Via::Invio && testapp::InvioDelloSchermo(p.schermo, p.nome)) {
                        nonRaggiunte << QString::fromStdString(caso) +
                                            QStringLiteral(
                                                " (Enter is the screen's own there: on to the next box)");
                        chiudi(r, aperte);
                        break;
                    }
                    if (via == Via::Lettera && LetteraCondivisa(*uscita)) {
                        nonRaggiunte << QString::fromStdString(caso) +
                                            QStringLiteral(" (its letter is another shown button's too)");
                        chiudi(r, aperte);
                        break;
                    }
                    QWidget *box = nullptr;
                    QString testo;
                    if (digita) {
                        const QList<QWidget *> caselle = testapp::CaselleDelRecord(*r.s, *parte, true);
                        if (b >= caselle.size()) {
                            chiudi(r, aperte);
                            break;
                        }
                        const QString caricato = testapp::Testo(caselle[b]);
                        if (!testapp::Digita(caselle[b])) {
                            chiudi(r, aperte);
                            continue;
                        }
                        box = caselle[b];
                        if (lavoro == Lavoro::Ripristinato) {
                            // Ctrl+R puts back what the box held when entered: nothing is left
                            // to lose (a box that does not take Ctrl+R is no case here).
                            QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
                            QApplication::processEvents();
                            if (testapp::Testo(box) != caricato) {
                                chiudi(r, aperte);
                                continue;
                            }
                            ++ripristinati;
                        }
                        testo = testapp::Testo(box);
                    }
                    if (via == Via::Spazio || via == Via::Invio) {
                        uscita->setFocus(Qt::TabFocusReason);
                        QApplication::processEvents();
                        if (QApplication::focusWidget() != uscita || !risposte.messaggi.isEmpty()) {
                            chiudi(r, aperte);
                            continue;
                        }
                    }
                    ++casi;
                    // Something would be lost: typed into a box of the part's own record.
                    const bool siPerde = box != nullptr && lavoro == Lavoro::Digitato;
                    risposte.messaggi.clear();
                    Premi(uscita, via);
                    ASSERT_TRUE(r.s) << "the screen went";
                    const int domande = int(risposte.messaggi.count(kDomanda));
                    if (!siPerde) {
                        EXPECT_EQ(domande, 0) << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                        EXPECT_FALSE(parte->isVisible()) << "the exit left the part open";
                    } else {
                        ++chiesti;
                        EXPECT_EQ(domande, 1) << "typed work left; boxes: "
                                              << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                        // No keeps the part and the text.
                        EXPECT_TRUE(parte->isVisible());
                        EXPECT_EQ(testapp::Testo(box), testo);
                        // Yes lets the work go and the part closes.
                        risposte.procedi = true;
                        risposte.messaggi.clear();
                        risposte.boxes.clear();
                        if (uscita) Premi(uscita, via);
                        EXPECT_EQ(int(risposte.messaggi.count(kDomanda)), 1);
                        EXPECT_FALSE(parte->isVisible()) << "Yes kept the part";
                    }
                    EXPECT_TRUE(r.s->isVisible()) << "a part's exit closed its screen";
                    chiudi(r, aperte);
                    break;
                }
    std::cout << "parti: " << parti.size() << ", casi: " << casi << ", con lavoro digitato: " << chiesti
              << ", digitato e ripristinato: " << ripristinati << '\n';
    for (const QString &n : nonRaggiunte)
        std::cout << "  not reached: " << n.toStdString() << '\n';
    EXPECT_GE(parti.size(), 14u);
    EXPECT_GE(chiesti, 7 * 6);
    // Enter is no way out of the situation's memo and account-number panels, of the pensions'
    // notes and save panels nor of the appointment list's entry panel, whose screens move on with
    // it there.
    EXPECT_GE(ripristinati, 7 * 6 - 5);
}

// Enter on the focused exit of a part: its click where the screen gives Enter no use while the
// part is shown (the situation's and the pensions' print options); on the situation's memo and
// account-number panels and the pensions' notes and save panels Enter moves on as Tab, and on the
// mandate-type editor's headings frame it goes on from the heading entered last: the part stays.
TEST_F(UsciteDeiPannelliTest, InvioSullUscitaComeLoDaLoSchermo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const struct {
        Parte parte;
        bool chiude;
    } casi[] = {
        {{Schermo::SitCliente, QStringLiteral("pctStampe"), {}, {}}, true},
        {{Schermo::Pensioni, QStringLiteral("Picture1"), {}, {}}, true},
        {{Schermo::Pensioni, QStringLiteral("pctNoteMand"), {}, {}}, false},
        {{Schermo::Pensioni, QStringLiteral("pctMemo"), {}, {}}, false},
        {{Schermo::SitCliente, QStringLiteral("pctMemo"), {}, {}}, false},
        {{Schermo::SitCliente, QStringLiteral("pctNumeCC"), {}, {}}, false},
        {kRiquadri[0], false},
    };
    for (const auto &c : casi) {
        const Parte &p = c.parte;
        SCOPED_TRACE(NomeSchermo(p.schermo).toStdString() + " " + p.nome.toStdString());
        EXPECT_EQ(testapp::InvioDelloSchermo(p.schermo, p.nome), !c.chiude) << "the table disagrees";
        Risposte risposte;
        Record r = apriRecord(p.schermo, -1);
        ASSERT_TRUE(r.s);
        QWidget *parte = mostra(r, p);
        ASSERT_TRUE(parte);
        QPointer<QAbstractButton> uscita = uscitaDi(r, p);
        ASSERT_TRUE(uscita);
        Premi(uscita, Via::Invio);
        if (c.chiude) {
            EXPECT_FALSE(parte->isVisible()) << "Enter on the focused exit did nothing";
        } else {
            EXPECT_TRUE(parte->isVisible()) << "Enter pressed the focused exit";
            EXPECT_NE(QApplication::focusWidget(), uscita.data()) << "the focus stayed on the exit";
        }
        EXPECT_TRUE(risposte.messaggi.isEmpty())
            << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
        chiudi(r, aperte);
    }
}

// The appointment list's entry panel, opened by its menu's letter: a note typed, Tab up to the
// panel's exit, Enter. Enter goes on from the reason, the box entered last, as Tab: the panel and
// the note stay with no question, and the program's end then asks.
TEST_F(UsciteDeiPannelliTest, InvioSullUscitaDelPannelloNonPerdeIlNuovoAppuntamento)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    Risposte risposte;
    Record r = apriRecord(Schermo::EleAppun, -1);
    ASSERT_TRUE(r.s);
    auto *pannello = r.s->findChild<PannelloFlottante *>(QStringLiteral("pctGest"));
    ASSERT_TRUE(pannello);
    QWidget *fuoco = QApplication::focusWidget();
    QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(), Qt::Key_N,
                    Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(pannello->isVisible()) << "Alt+N opened no entry panel";
    auto *nota = pannello->findChild<QLineEdit *>(QStringLiteral("Txt_17"));
    ASSERT_TRUE(nota);
    nota->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(nota, QStringLiteral("CHIAMARE"));
    const QString testo = nota->text();
    ASSERT_FALSE(testo.isEmpty());
    for (int i = 0; i < 20 && QApplication::focusWidget() != pannello->uscita(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), pannello->uscita()) << "Tab never reached the exit";
    risposte.messaggi.clear();
    QTest::keyClick(pannello->uscita(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(risposte.messaggi.isEmpty()) << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(QApplication::focusWidget(), pannello->uscita()) << "the focus stayed on the exit";
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_EQ(testapp::Testo(nota), testo);
    risposte.messaggi.clear();
    EXPECT_FALSE(Schermata::lasciaModificheAperte());
    EXPECT_EQ(risposte.messaggi.count(kDomanda), 1);
    EXPECT_TRUE(pannello->isVisible());
    chiudi(r, aperte);
}

} // namespace uscitedeipannelli
