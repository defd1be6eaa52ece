// A box left toward a control that checks nothing (the mouse pressed on it and let go off it, a
// date's calendar, a lookup or a question cancelled) keeps its check due until the focus reaches a
// control that checks: Tab, Shift+Tab, a click in another box or a button's access key check it
// there, as from inside the box, on every screen, and the screen opened next checks its own boxes.
// A button that acts on what the boxes show, pressed by any way with a value a box refuses, gives
// the box's message and does nothing.
#include "agenda/EleAppun.h"
#include "app/CaselleLasciate.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace nivaro;

namespace proveostili
{

using Risposte = testapp::RisposteConCalendario;
using testapp::NomeControllo;
using testapp::PremiELasciaFuori;
using testapp::Sbagliati;
using testapp::ScriviNellaCasella;
using testapp::Usabile;

// A box the user types in, with the program's own behaviour.
bool Digitabile(const QLineEdit *box)
{
    return Usabile(box) && !box->isReadOnly() && CampoTesto::di(box);
}

// How the box is left toward a control that checks nothing.
enum class Via {
    Uscita,      // the mouse pressed on the exit and let go off it
    DataEUscita, // the same on a date button that checks nothing, then on the exit
    Calendario,  // a date button that checks nothing clicked, its calendar cancelled
    Altro,       // another button that checks nothing clicked, its lookup or question cancelled
};

// How the focus then goes on to another control, or what the user does next.
enum class Poi {
    Tab,
    ShiftTab,
    ClicInUnAltraCasella,
    Lettera,      // the access key of a button that checks
    AltroSchermo, // another screen opened from the menu
};

const char *NomeVia(Via via)
{
    switch (via) {
    case Via::Uscita:
        return "a press let go off the exit";
    case Via::DataEUscita:
        return "a press let go off a date button, then the exit";
    case Via::Calendario:
        return "a date's calendar cancelled";
    case Via::Altro:
        return "a lookup or a question cancelled";
    }
    return "";
}

const char *NomePoi(Poi poi)
{
    switch (poi) {
    case Poi::Tab:
        return "Tab";
    case Poi::ShiftTab:
        return "Shift+Tab";
    case Poi::ClicInUnAltraCasella:
        return "a click in another box";
    case Poi::Lettera:
        return "a button's access key";
    case Poi::AltroSchermo:
        return "another screen opened";
    }
    return "";
}

std::vector<QAbstractButton *> BottoniCheControllano(const Schermata &s, QWidget *dentro);
std::optional<QKeySequence> LetteraSola(const QAbstractButton *b);

// The controls the box is left toward that way, in the record itself, in their order; none when
// the record lacks one.
std::vector<QAbstractButton *> ControlliSenzaControllo(const Schermata &s, QWidget *dentro, Via via)
{
    QAbstractButton *uscita = s.bottoneUscita();
    if (via == Via::Uscita)
        return Usabile(uscita) && dentro->isAncestorOf(uscita) ? std::vector{uscita}
                                                               : std::vector<QAbstractButton *>{};
    if (via == Via::Altro) {
        for (QAbstractButton *b : dentro->findChildren<QAbstractButton *>())
            if (Usabile(b) && SenzaControllo(b) && b->text() != QLatin1String(">") && b != uscita &&
                !s.uscitaDelloSchermo(b) && !AgisceSenzaClienteDigitato(b))
                return {b};
        return {};
    }
    QAbstractButton *data = nullptr;
    for (QAbstractButton *b : dentro->findChildren<QAbstractButton *>())
        if (Usabile(b) && SenzaControllo(b) && b->text() == QLatin1String(">") && !data) data = b;
    if (!data) return {};
    if (via == Via::Calendario) return {data};
    if (!Usabile(uscita) || !dentro->isAncestorOf(uscita)) return {};
    return {data, uscita};
}

class ProveOstili : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [this](Schermo quale) {
            if (quale == Schermo::AggMovCl) gTabMovTemp = QStringLiteral("MovCliente");
            gNumMovimento = 0;
            if (senzaCliente) gCodCliente = 0;
        };
    }

    // What the user does on a screen before the boxes: none, or a panel that is a record of its own.
    struct Preparazione {
        Schermo schermo;
        const char *nome;
        std::function<void(Schermata &)> fai;
    };
    struct Parte {
        int pannello = -1;
        const Preparazione *prepara = nullptr;
        bool senzaCliente = false;
    };
    Record apriCaso(Schermo quale, const Parte &parte)
    {
        senzaCliente = parte.senzaCliente;
        Record r = apriRecord(quale, parte.pannello);
        senzaCliente = false;
        if (r.s && parte.prepara) {
            parte.prepara->fai(*r.s);
            QApplication::processEvents();
        }
        return r;
    }
    static QLineEdit *Casella(const Record &r, int indice)
    {
        const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
        return indice < tutte.size() ? tutte[indice] : nullptr;
    }
    bool senzaCliente = false;
};

// Every screen, each box of it with a check (found by leaving a bad value in it by Tab), each way
// of leaving it toward a control that checks nothing, each way the focus then goes on: where it
// reaches a control that checks, the box's message comes as Tab gives it from inside the box, and
// the focus is back in the box.
TEST_F(ProveOstili, LaCasellaLasciataSenzaControlloSiControllaDoveIlFuocoArriva)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const std::vector<Preparazione> preparazioni = {
        {Schermo::GesVisit, "a new visit",
         [](Schermata &s) {
             if (auto *b = s.findChild<QAbstractButton *>(QStringLiteral("cmdCli_4"))) b->click();
         }},
        {Schermo::EleAppun, "a new appointment",
         [](Schermata &s) { static_cast<EleAppun &>(s).Mu_new->trigger(); }},
    };
    // The screen opened next, and the box of it that refuses a value by Tab, with its message.
    const Schermo schermoPoi = Schermo::CopiaMan;
    int casellaPoi = -1;
    QStringList messaggioPoi;
    {
        Risposte zitto;
        Record r = apriRecord(schermoPoi, -1);
        ASSERT_TRUE(r.s);
        const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
        for (int i = 0; i < tutte.size() && casellaPoi < 0; ++i) {
            if (!Digitabile(tutte[i])) continue;
            ScriviNellaCasella(tutte[i], QStringLiteral("99"));
            zitto.messaggi.clear();
            QTest::keyClick(tutte[i], Qt::Key_Tab);
            QApplication::processEvents();
            if (!zitto.messaggi.isEmpty()) {
                casellaPoi = i;
                messaggioPoi = zitto.messaggi;
            }
        }
        zitto.procedi = true;
        chiudi(r, aperte);
    }
    ASSERT_GE(casellaPoi, 0);
    int casi[4] = {0, 0, 0, 0};
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        std::vector<Parte> parti;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            for (int p : records(*r.s))
                parti.push_back({p, nullptr, false});
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        for (const Preparazione &p : preparazioni)
            if (p.schermo == quale) parti.push_back({-1, &p, false});
        parti.push_back({-1, nullptr, true});
        for (const Parte &d : parti) {
            std::vector<int> caselle;
            std::string luogo = NomeSchermo(quale).toStdString();
            {
                Risposte zitto;
                Record r = apriCaso(quale, d);
                if (!r.s) continue;
                luogo += (d.prepara ? std::string(", ") + d.prepara->nome : std::string()) +
                         (d.senzaCliente ? ", no client" : "") + ", " + Dove(r);
                const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
                for (int i = 0; i < tutte.size(); ++i)
                    if (Digitabile(tutte[i])) caselle.push_back(i);
                zitto.procedi = true;
                chiudi(r, aperte);
            }
            for (const int indice : caselle) {
                QString sbagliato;
                QStringList messaggioTab;
                std::string nomeBox;
                {
                    Risposte zitto;
                    Record r = apriCaso(quale, d);
                    const QStringList valori = Sbagliati(Casella(r, indice));
                    zitto.procedi = true;
                    chiudi(r, aperte);
                    for (const QString &valore : valori) {
                        Risposte risposte;
                        Record r = apriCaso(quale, d);
                        QLineEdit *box = r.s ? Casella(r, indice) : nullptr;
                        if (box && ScriviNellaCasella(box, valore)) {
                            nomeBox = NomeControllo(box);
                            QTest::keyClick(box, Qt::Key_Tab);
                            QApplication::processEvents();
                            if (r.s && !risposte.messaggi.isEmpty() && QApplication::focusWidget() == box) {
                                sbagliato = valore;
                                messaggioTab = risposte.messaggi;
                            }
                        }
                        risposte.procedi = true;
                        chiudi(r, aperte);
                        if (!messaggioTab.isEmpty()) break;
                    }
                }
                if (messaggioTab.isEmpty()) continue;
                for (const Via via : {Via::Uscita, Via::DataEUscita, Via::Calendario, Via::Altro})
                    for (const Poi poi : {Poi::Tab, Poi::ShiftTab, Poi::ClicInUnAltraCasella, Poi::Lettera,
                                          Poi::AltroSchermo}) {
                        const std::string caso = luogo + nomeBox + " \"" + sbagliato.toStdString() + "\", " +
                                                 NomeVia(via) + ", " + NomePoi(poi);
                        SCOPED_TRACE(caso);
                        Risposte risposte;
                        Record r = apriCaso(quale, d);
                        ASSERT_TRUE(r.s);
                        QLineEdit *box = Casella(r, indice);
                        ASSERT_TRUE(ScriviNellaCasella(box, sbagliato));
                        const std::vector<QAbstractButton *> controlli =
                            ControlliSenzaControllo(*r.s, r.dentro, via);
                        QLineEdit *altra = nullptr;
                        for (QLineEdit *b : r.dentro->findChildren<QLineEdit *>())
                            if (b != box && Digitabile(b) && !altra) altra = b;
                        QAbstractButton *bottone = nullptr;
                        std::optional<QKeySequence> lettera;
                        for (QAbstractButton *b : BottoniCheControllano(*r.s, r.dentro))
                            if (!lettera && (lettera = LetteraSola(b))) bottone = b;
                        if (controlli.empty() || (poi == Poi::ClicInUnAltraCasella && !altra) ||
                            (poi == Poi::Lettera && !bottone)) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            continue;
                        }
                        for (QAbstractButton *c : controlli) {
                            if (!r.s) break;
                            if (via == Via::Uscita || via == Via::DataEUscita)
                                PremiELasciaFuori(c);
                            else
                                QTest::mouseClick(c, Qt::LeftButton);
                            QApplication::processEvents();
                        }
                        QAbstractButton *controllo = controlli.back();
                        // Only where the presses checked nothing and left the focus on the last
                        // control is the box still to be checked.
                        if (!r.s || !risposte.messaggi.isEmpty() ||
                            QApplication::focusWidget() != controllo) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            continue;
                        }
                        if (poi == Poi::AltroSchermo) {
                            // Nothing of this press stands for the screen opened next: its box checks.
                            ++casi[int(via)];
                            EXPECT_FALSE(gInRicerca);
                            std::unique_ptr<Schermata> altro(Schermi().crea(schermoPoi));
                            ASSERT_TRUE(altro);
                            altro->resize(1300, 900);
                            testapp::attiva(*altro);
                            QApplication::processEvents();
                            QLineEdit *suo = altro->findChildren<QLineEdit *>().value(casellaPoi);
                            ASSERT_TRUE(ScriviNellaCasella(suo, QStringLiteral("99")));
                            QTest::keyClick(suo, Qt::Key_Tab);
                            QApplication::processEvents();
                            EXPECT_EQ(risposte.messaggi, messaggioPoi);
                            risposte.procedi = true;
                            altro.reset();
                            chiudi(r, aperte);
                            continue;
                        }
                        QSignalSpy clic(bottone ? bottone : controllo, &QAbstractButton::clicked);
                        if (poi == Poi::ClicInUnAltraCasella) {
                            QTest::mouseClick(altra, Qt::LeftButton);
                        } else if (poi == Poi::Lettera) {
                            QTest::keySequence(controllo, *lettera);
                        } else {
                            QTest::keyClick(controllo, Qt::Key_Tab,
                                            poi == Poi::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier);
                        }
                        QApplication::processEvents();
                        // The focus went on to another control that checks nothing, or back into the
                        // box: nothing is due yet.
                        QWidget *arrivo = QApplication::focusWidget();
                        if (r.s && risposte.messaggi.isEmpty() && arrivo &&
                            (SenzaControllo(arrivo) || arrivo == box)) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            continue;
                        }
                        ++casi[int(via)];
                        EXPECT_EQ(risposte.messaggi, messaggioTab) << "focus on " << NomeControllo(arrivo);
                        EXPECT_EQ(NomeControllo(QApplication::focusWidget()), nomeBox);
                        if (poi == Poi::Lettera) {
                            EXPECT_EQ(clic.count(), 0) << NomeControllo(bottone) << " acted";
                        }
                        risposte.procedi = true;
                        chiudi(r, aperte);
                    }
            }
        }
    }
    for (const int n : casi)
        EXPECT_GT(n, 0);
}

// The movement entry: "99" in the causal box, the mouse pressed on the exit and let go off it,
// then the confirmation's access key: the causal is refused before the confirmation acts, and
// nothing is stored.
TEST_F(ProveOstili, LaChiaveDelBottoneControllaLaCasellaLasciataSenzaControllo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    Risposte risposte;
    Record rec = apriRecord(Schermo::AggMovCl, -1);
    ASSERT_TRUE(rec.s);
    auto *causale = rec.s->findChild<QLineEdit *>(QStringLiteral("Txt5"));
    ASSERT_TRUE(ScriviNellaCasella(causale, QStringLiteral("99")));
    QAbstractButton *uscita = rec.s->bottoneUscita();
    ASSERT_TRUE(uscita);
    PremiELasciaFuori(uscita);
    ASSERT_EQ(QApplication::focusWidget(), uscita);
    QTest::keyClick(uscita, Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(risposte.messaggi, QStringList{QStringLiteral("CAUSALE NON CODIFICATA")});
    EXPECT_EQ(QApplication::focusWidget(), causale);
    const auto righe =
        gDbDati.firstRow(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '99'"));
    ASSERT_TRUE(righe);
    EXPECT_EQ((*righe)[0].toString(), QStringLiteral("0"));
    risposte.procedi = true;
    chiudi(rec, aperte);
}

} // namespace proveostili

namespace proveostili
{

// How the user presses a button that checks.
enum class Pressione {
    Mouse,    // pressed and let go on it
    Lettera,  // its access key
    TabSpazio // reached by Tab from the box, then Space
};

const char *NomePressione(Pressione p)
{
    switch (p) {
    case Pressione::Mouse:
        return "a click";
    case Pressione::Lettera:
        return "its access key";
    case Pressione::TabSpazio:
        return "Tab to it, then Space";
    }
    return "";
}

// The access key of the button when no other shown control of its window shares it: neither a
// button nor an item of its menu bar (a shared letter only selects).
std::optional<QKeySequence> LetteraSola(const QAbstractButton *b)
{
    const QKeySequence lettera = QKeySequence::mnemonic(b->text());
    if (lettera.isEmpty()) return std::nullopt;
    for (const QAbstractButton *altro : b->window()->findChildren<QAbstractButton *>())
        if (altro != b && altro->isVisible() && QKeySequence::mnemonic(altro->text()) == lettera)
            return std::nullopt;
    for (const QMenuBar *barra : b->window()->findChildren<QMenuBar *>())
        for (const QAction *voce : barra->actions())
            if (barra->isVisible() && voce->isVisible() && QKeySequence::mnemonic(voce->text()) == lettera)
                return std::nullopt;
    return lettera;
}

// The buttons of the record that act on what its boxes show: shown, reached by the mouse, neither
// the exit nor a control that leaves a box unchecked (a lookup, a date's calendar, a move through
// the list), in the record itself and not on another of its panels.
std::vector<QAbstractButton *> BottoniCheControllano(const Schermata &s, QWidget *dentro)
{
    std::vector<QAbstractButton *> bottoni;
    for (QAbstractButton *b : dentro->findChildren<QAbstractButton *>())
        if (Usabile(b) && !SenzaControllo(b) && !s.uscitaDelloSchermo(b) &&
            testapp::PannelloFlottanteDi(b, s) == testapp::PannelloFlottanteDi(dentro, s))
            bottoni.push_back(b);
    return bottoni;
}

// Every screen, each box of it with a check (found by leaving a bad value in it by Tab), each
// button that acts on what the boxes show, pressed each way with that value in the box: the box's
// message comes as Tab gives it, the focus is back in the box and the button does nothing.
TEST_F(ProveOstili, NessunBottoneAgisceSulValoreCheLaCasellaRifiuta)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    int casi = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        std::vector<Parte> parti;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            for (int p : records(*r.s))
                parti.push_back({p, nullptr, false});
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        for (const Parte &d : parti) {
            std::vector<int> caselle;
            std::string luogo = NomeSchermo(quale).toStdString();
            {
                Risposte zitto;
                Record r = apriCaso(quale, d);
                if (!r.s) continue;
                luogo += ", " + Dove(r);
                const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
                for (int i = 0; i < tutte.size(); ++i)
                    if (Digitabile(tutte[i])) caselle.push_back(i);
                zitto.procedi = true;
                chiudi(r, aperte);
            }
            for (const int indice : caselle) {
                QString sbagliato;
                QStringList messaggioTab;
                std::string nomeBox;
                {
                    Risposte zitto;
                    Record r = apriCaso(quale, d);
                    const QStringList valori = Sbagliati(Casella(r, indice));
                    zitto.procedi = true;
                    chiudi(r, aperte);
                    for (const QString &valore : valori) {
                        Risposte risposte;
                        Record r = apriCaso(quale, d);
                        QLineEdit *box = r.s ? Casella(r, indice) : nullptr;
                        if (box && ScriviNellaCasella(box, valore)) {
                            nomeBox = NomeControllo(box);
                            QTest::keyClick(box, Qt::Key_Tab);
                            QApplication::processEvents();
                            if (r.s && !risposte.messaggi.isEmpty() && QApplication::focusWidget() == box &&
                                risposte.finestre.isEmpty()) {
                                sbagliato = valore;
                                messaggioTab = risposte.messaggi;
                            }
                        }
                        risposte.procedi = true;
                        chiudi(r, aperte);
                        if (!messaggioTab.isEmpty()) break;
                    }
                }
                if (messaggioTab.isEmpty()) continue;
                for (const Pressione pressione :
                     {Pressione::Mouse, Pressione::Lettera, Pressione::TabSpazio}) {
                    // One opening for every button in turn: a refusal leaves the box as it was.
                    Risposte risposte;
                    Record r = apriCaso(quale, d);
                    ASSERT_TRUE(r.s);
                    QLineEdit *box = Casella(r, indice);
                    ASSERT_TRUE(ScriviNellaCasella(box, sbagliato));
                    const QStringList nomi = [&] {
                        QStringList n;
                        for (QAbstractButton *b : BottoniCheControllano(*r.s, r.dentro))
                            n << b->objectName();
                        return n;
                    }();
                    for (const QString &nome : nomi) {
                        if (!r.s || QApplication::focusWidget() != box || box->text() != sbagliato) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            risposte.procedi = false;
                            r = apriCaso(quale, d);
                            ASSERT_TRUE(r.s);
                            box = Casella(r, indice);
                            ASSERT_TRUE(ScriviNellaCasella(box, sbagliato));
                        }
                        QAbstractButton *b = nullptr;
                        for (QAbstractButton *c : BottoniCheControllano(*r.s, r.dentro))
                            if (c->objectName() == nome && !b) b = c;
                        if (!b) continue;
                        std::optional<QKeySequence> lettera;
                        if (pressione == Pressione::Lettera && !(lettera = LetteraSola(b))) continue;
                        const std::string caso = luogo + nomeBox + " \"" + sbagliato.toStdString() + "\", " +
                                                 NomeControllo(b) + " " + b->text().toStdString() + " by " +
                                                 NomePressione(pressione);
                        SCOPED_TRACE(caso);
                        risposte.messaggi.clear();
                        risposte.finestre.clear();
                        const bool spuntato = b->isChecked();
                        QSignalSpy clic(b, &QAbstractButton::clicked);
                        switch (pressione) {
                        case Pressione::Mouse:
                            QTest::mousePress(b, Qt::LeftButton);
                            QTest::mouseRelease(b, Qt::LeftButton);
                            break;
                        case Pressione::Lettera:
                            QTest::keySequence(box, *lettera);
                            break;
                        case Pressione::TabSpazio:
                            b->setFocus(Qt::TabFocusReason);
                            QTest::keyClick(b, Qt::Key_Space);
                            break;
                        }
                        QApplication::processEvents();
                        ++casi;
                        ASSERT_TRUE(r.s && r.s->isVisible()) << "the screen closed";
                        EXPECT_EQ(clic.count(), 0) << "the button acted";
                        if (b) {
                            EXPECT_EQ(b->isChecked(), spuntato);
                        }
                        EXPECT_EQ(risposte.messaggi.mid(0, 1), messaggioTab.mid(0, 1));
                        EXPECT_TRUE(risposte.finestre.isEmpty())
                            << risposte.finestre.join(", ").toStdString();
                    }
                    risposte.procedi = true;
                    chiudi(r, aperte);
                }
            }
        }
    }
    EXPECT_GT(casi, 0);
}

} // namespace proveostili
