// Every registered screen, a box of it with a check (found by leaving a value it refuses by Tab),
// that value typed and the box never left, then each acting control of the screen reached one way
// (a quick click, a click held while the program runs, Space, Enter, its access key, that key while
// the exit is held down): the box's message, and nothing else, comes with the act, and the act is
// not done. The same controls, with the box typed over with what it holds, or with another value
// its check lets pass (which may load a record or fill a list anew), never bring the box's message. The
// routes go round the controls, screen after screen, so that each route meets every kind of control.
#include "app/AttiSulLibro.h"
#include "app/CaselleLasciate.h"
#include "app/SchermiSulLibro.h"
#include "data/GlobaliDati.h"
#include "ui/AccessoComeClic.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace nivaro;

namespace atti_dello_schermo
{

using testapp::Controlli;
using testapp::Digita;

using Risposte = testapp::RisposteConCalendario;
using testapp::NomeControllo;
using testapp::Sbagliati;

enum class Via { ClicRapido, ClicTenuto, Spazio, Invio, Accesso, AccessoConUscitaTenuta };
constexpr Via kVie[] = {Via::ClicRapido, Via::ClicTenuto, Via::Spazio,
                        Via::Invio,      Via::Accesso,    Via::AccessoConUscitaTenuta};

const char *NomeVia(Via v)
{
    switch (v) {
    case Via::ClicRapido:
        return "a quick click";
    case Via::ClicTenuto:
        return "a held click";
    case Via::Spazio:
        return "Space";
    case Via::Invio:
        return "Enter";
    case Via::Accesso:
        return "its access key";
    case Via::AccessoConUscitaTenuta:
        return "its access key, the exit held";
    }
    return "";
}

// How many shown and enabled controls of the screen have the letter: one alone takes its key.
int ConLaLettera(Schermata &s, const QKeySequence &tasto)
{
    int n = 0;
    for (QAbstractButton *b : s.findChildren<QAbstractButton *>())
        if (b->window() == &s && b->isVisible() && b->isEnabled() &&
            QKeySequence::mnemonic(b->text()) == tasto)
            ++n;
    return n;
}

// Whether the route reaches the control.
bool Raggiunge(Schermata &s, QAbstractButton *b, Via via)
{
    switch (via) {
    case Via::Spazio:
        return b->focusPolicy() & Qt::TabFocus;
    case Via::Invio:
        return InvioLoClicca(b) && (b->focusPolicy() & Qt::TabFocus);
    case Via::AccessoConUscitaTenuta:
        if (!testapp::Usabile(s.bottoneUscita())) return false;
        [[fallthrough]];
    case Via::Accesso: {
        const QKeySequence tasto = QKeySequence::mnemonic(b->text());
        return !tasto.isEmpty() && ConLaLettera(s, tasto) == 1;
    }
    default:
        return true;
    }
}

// Until an access key's animated click has come (every button let up).
void Assesta(const QPointer<Schermata> &s)
{
    (void)QTest::qWaitFor([&] {
        if (!s) return true;
        for (QAbstractButton *b : s->findChildren<QAbstractButton *>())
            if (b->isDown()) return false;
        return true;
    });
    QApplication::processEvents();
}

void Agisci(const QPointer<Schermata> &s, QAbstractButton *b, Via via)
{
    const QPoint centro = b->rect().center();
    switch (via) {
    case Via::ClicRapido:
        QTest::mouseClick(b, Qt::LeftButton, {}, centro);
        break;
    case Via::ClicTenuto:
        QTest::mousePress(b, Qt::LeftButton, {}, centro);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (b) QTest::mouseRelease(b, Qt::LeftButton, {}, centro);
        break;
    case Via::Spazio:
        // The focus reaches the control by Tab, and Space comes before the loop turns.
        b->setFocus(Qt::TabFocusReason);
        QTest::keyPress(b, Qt::Key_Space);
        if (b) QTest::keyRelease(b, Qt::Key_Space);
        break;
    case Via::Invio:
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        break;
    case Via::Accesso:
    case Via::AccessoConUscitaTenuta: {
        const QKeySequence tasto = QKeySequence::mnemonic(b->text());
        QPointer<QAbstractButton> uscita = s->bottoneUscita();
        const bool tenuta = via == Via::AccessoConUscitaTenuta;
        if (tenuta) {
            QTest::mousePress(uscita, Qt::LeftButton);
            QApplication::processEvents();
        }
        QTest::keyClick(s->windowHandle(), Qt::Key(tasto[0].key()), Qt::AltModifier);
        QApplication::processEvents();
        // Let go off the exit: it clicks nothing.
        if (tenuta && uscita) QTest::mouseRelease(uscita, Qt::LeftButton, {}, QPoint(-20, -20));
        break;
    }
    }
    Assesta(s);
}

class AttiDelloSchermoTest : public testapp::AttiSulLibro
{
};

TEST_F(AttiDelloSchermoTest, OgniControlloAgisceSoloDopoIlControlloDellaCasellaDigitata)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    std::set<Via> viste;
    int casi = 0;
    int passanti = 0;
    int giro = 0;
    int schermi = 0;
    std::vector<std::string> senza;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string luogo = NomeSchermo(quale).toStdString();
        // The boxes with a check, by their place among the screen's boxes.
        std::vector<std::pair<int, QStringList>> caselle;
        int controlli = 0;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
            for (int i = 0; i < tutte.size(); ++i)
                if (testapp::Usabile(tutte[i]) && !tutte[i]->isReadOnly() && CampoTesto::di(tutte[i]))
                    caselle.emplace_back(i, Sbagliati(tutte[i])
                                                << QStringLiteral("-1") << QStringLiteral("99999")
                                                << QStringLiteral("Z9Z9Z9"));
            controlli = int(Controlli(*r.s).size());
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        if (controlli == 0) {
            senza.push_back(luogo + " (no control that checks)");
            continue;
        }
        // The first box that refuses a value as Tab leaves it, the message it gives.
        int indice = -1;
        QString sbagliato;
        QStringList messaggio;
        std::string nomeBox;
        for (const auto &[i, valori] : caselle) {
            for (const QString &valore : valori) {
                Risposte risposte;
                Record r = apriRecord(quale, -1);
                QLineEdit *box = r.s ? casella(r, i) : nullptr;
                if (box && Digita(box, valore)) {
                    QTest::keyClick(box, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (r.s && !risposte.messaggi.isEmpty() && risposte.finestre.isEmpty()) {
                        indice = i;
                        sbagliato = valore;
                        messaggio = risposte.messaggi;
                        nomeBox = NomeControllo(box);
                    }
                }
                risposte.procedi = true;
                chiudi(r, aperte);
                if (indice >= 0) break;
            }
            if (indice >= 0) break;
        }
        if (indice < 0) {
            senza.push_back(luogo + " (no box refuses a value as Tab leaves it)");
            continue;
        }
        // A value of that box, other than the one it shows, that its check lets pass in silence as
        // Tab leaves it (it may load a record or fill a list anew).
        QString passante;
        for (const auto &[i, valori] : caselle) {
            if (i != indice) continue;
            for (const QString &valore : valori) {
                if (valore == sbagliato) continue;
                Risposte risposte;
                Record r = apriRecord(quale, -1);
                QLineEdit *box = r.s ? casella(r, i) : nullptr;
                const QString prima = box ? box->text().trimmed() : QString();
                if (box && valore != prima && Digita(box, valore)) {
                    QTest::keyClick(box, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (r.s && risposte.messaggi.isEmpty() && risposte.finestre.isEmpty()) passante = valore;
                }
                risposte.procedi = true;
                chiudi(r, aperte);
                if (!passante.isEmpty()) break;
            }
        }
        ++schermi;
        enum class Stato { Rifiutato, Passante, ComeEra };
        for (int k = 0; k < controlli; ++k) {
            for (const Stato stato : {Stato::Rifiutato, Stato::Passante, Stato::ComeEra}) {
                if (stato == Stato::Passante && passante.isEmpty()) continue;
                const bool rifiutato = stato == Stato::Rifiutato;
                Risposte risposte;
                Record r = apriRecord(quale, -1);
                ASSERT_TRUE(r.s) << luogo;
                QAbstractButton *b = controllo(r, k);
                QLineEdit *box = casella(r, indice);
                const QString valore = rifiutato                  ? sbagliato
                                       : stato == Stato::Passante ? passante
                                       : box                      ? box->text().trimmed()
                                                                  : QString();
                if (!b || !box || !Digita(box, valore)) {
                    risposte.procedi = true;
                    chiudi(r, aperte);
                    continue;
                }
                // The routes go round; one the control cannot take gives way to the next.
                Via via = kVie[giro % 6];
                for (int prova = 0; prova < 6 && !Raggiunge(*r.s, b, via); ++prova)
                    via = kVie[(giro + prova + 1) % 6];
                if (!Raggiunge(*r.s, b, via)) via = Via::ClicRapido;
                if (rifiutato) ++giro;
                const std::string caso =
                    luogo + ", " + nomeBox + " \"" +
                    (stato == Stato::ComeEra ? QStringLiteral("as it was") : valore).toStdString() + "\", " +
                    NomeVia(via) + " on " + NomeControllo(b) + " " + b->text().toStdString();
                SCOPED_TRACE(caso);
                Agisci(r.s, b, via);
                ++casi;
                if (rifiutato) {
                    viste.insert(via);
                    EXPECT_EQ(risposte.messaggi, messaggio);
                    EXPECT_EQ(risposte.finestre, QStringList{});
                    EXPECT_TRUE(r.s && r.s->isVisible()) << "the screen closed";
                } else {
                    if (stato == Stato::Passante) ++passanti;
                    for (const QString &m : messaggio)
                        EXPECT_FALSE(risposte.messaggi.contains(m)) << m.toStdString();
                }
                risposte.procedi = true;
                chiudi(r, aperte);
            }
        }
    }
    std::printf("%d cases on %d screens, %d of a changed value that passes; not swept:\n", casi, schermi,
                passanti);
    for (const std::string &l : senza)
        std::printf("  %s\n", l.c_str());
    EXPECT_EQ(viste.size(), std::size(kVie));
    EXPECT_GE(schermi, 15);
    EXPECT_GE(passanti, 20);
}

} // namespace atti_dello_schermo
