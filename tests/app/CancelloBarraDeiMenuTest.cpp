// The items of a screen's menu bar that stand on the bar itself (no menu under them), reached as a
// user reaches them: the mouse, the item's access key, the keys moving along the bar and Enter.
// Another operator, as a process of his own, deletes the client the screen shows and makes him
// again under the same code and name: the item says so and runs nothing; with the client as the
// screen read him, it runs; the items that end the screen always do.
#include "app/SchermiSulLibro.h"
#include "support/AltroOperatore.h"
#include "support/FakeLauncher.h"

#include "ui/CancelloCliente.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

const QString kCancellato = QStringLiteral("IL CLIENTE 200 E' STATO CANCELLATO DA UN ALTRO UTENTE");

enum class Via { Clic, Lettera, Invio, Spazio };

const char *NomeVia(Via v)
{
    switch (v) {
    case Via::Clic:
        return "clic";
    case Via::Lettera:
        return "Alt+lettera";
    case Via::Invio:
        return "barra e Invio";
    case Via::Spazio:
        return "barra e Spazio";
    }
    return "";
}

QMenuBar *BarraDi(Schermata &s)
{
    for (QMenuBar *b : s.findChildren<QMenuBar *>())
        if (b->window() == &s && b->isVisible()) return b;
    return nullptr;
}

bool VoceDellaBarra(const QAction *a)
{
    return a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu() && !a->text().isEmpty();
}

bool Uscita(const QAction *a)
{
    const QString t = a->text().toUpper();
    return t == QLatin1String("&USCITA") || t == QLatin1String("&FINE");
}

// The item's access key belongs to it alone in its window: no other item of the bar or button
// shows it (a shared one is settled by the screen's preferred control).
bool LetteraSoltanto(Schermata &s, QMenuBar &barra, const QAction *voce)
{
    const QKeySequence tasto = QKeySequence::mnemonic(voce->text());
    if (tasto.isEmpty()) return false;
    for (const QAction *a : barra.actions())
        if (a != voce && a->isEnabled() && QKeySequence::mnemonic(a->text()) == tasto) return false;
    for (const QAbstractButton *b : s.findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == tasto) return false;
    return true;
}

void Clicca(QMenuBar &barra, const QAction *voce)
{
    const QPointF punto = QRectF(barra.actionGeometry(const_cast<QAction *>(voce))).center();
    const QPointF globale = barra.mapToGlobal(punto);
    QMouseEvent giu(QEvent::MouseButtonPress, punto, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&barra, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, punto, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&barra, &su);
}

// Alt alone puts the bar under the keys and the arrow moves to the item (Enter or Space then runs
// it). False when the item cannot be reached so.
bool AllaVoce(Schermata &s, QMenuBar &barra, QAction *voce)
{
    QTest::keyClick(s.windowHandle(), Qt::Key_Alt);
    QApplication::processEvents();
    if (QApplication::focusWidget() != &barra) return false;
    for (int i = 0; i < 30 && barra.activeAction() != voce; ++i)
        QTest::keyClick(&barra, Qt::Key_Right);
    return barra.activeAction() == voce;
}

class CancelloBarraDeiMenu : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        libro.cliente(200, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("P1"));
        libro.indice(QStringLiteral("P1"), testsupport::D + 100, 12);
        libro.mandato(QStringLiteral("M200"), QStringLiteral("P1"), 200);
        libro.versamento(QStringLiteral("M200"), testsupport::D, 1000, 100);
        preparaSchermi();
        fx->ammettiOrfani("the other operator deletes client 200 alone and makes him again under his code, "
                          "to show that the screens act for nobody else");
        // The same code and name: only the row tells the new client from the one shown.
        altro = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 200"));
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) "
                                             "VALUES (200, 'ROSSI MARIO')"));
            t.commit();
        }});
        testapp::Risposte zitto;
        ASSERT_TRUE(ApriDataBase(nullptr));
        fine = ImpostaFineProcesso([](int) {});
        chiusura = Chiusura();
        Chiusura() = {[] {}, [] {}};
    }
    void TearDown() override
    {
        altro.reset();
        ImpostaFineProcesso(fine);
        Chiusura() = chiusura;
        SchermiInstallati::TearDown();
    }

    // The screen with client 200 typed in its code box and left; null when it has no client boxes
    // or a menu bar, or does not take him so.
    std::unique_ptr<Schermata> apri(Schermo quale)
    {
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gCodMandato.clear();
        gParametro = 0;
        gInRicerca = false;
        gDatiModificati = 0;
        gProvenienza = 0;
        gMarriage = false;
        std::unique_ptr<Schermata> s(Schermi().crea(quale));
        if (!s) return nullptr;
        s->resize(1300, 900);
        testapp::attiva(*s);
        QApplication::processEvents();
        QLineEdit *codice = CasellaCodiceCliente(*s);
        if (!s->isVisible() || !codice || !codice->isVisible() || !codice->isEnabled() || !BarraDi(*s))
            return nullptr;
        codice->setFocus(Qt::MouseFocusReason);
        codice->selectAll();
        testapp::digita(QStringLiteral("200"));
        QTest::keyClick(codice, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (s->clienteSchermo().codice != 200 || !CaselleMostranoCliente(*s)) return nullptr;
        return s;
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    FineProcesso fine;
    PassiChiusura chiusura;
};

struct Voce {
    Schermo schermo;
    QString testo;
};

TEST_F(CancelloBarraDeiMenu, UnaVoceDellaBarraNonAgiscePerIlClienteRifattoSottoIlCodice)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    // The table: every screen with client boxes and a menu bar, and the items on its bar.
    std::vector<Voce> voci;
    QStringList schermi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        testapp::Risposte zitto;
        const std::unique_ptr<Schermata> s = apri(Schermo(n));
        if (!s) continue;
        schermi << NomeSchermo(Schermo(n));
        for (const QAction *a : BarraDi(*s)->actions())
            if (VoceDellaBarra(a)) voci.push_back({Schermo(n), a->text()});
        testapp::ChiudiIlResto(nullptr, aperte);
    }
    EXPECT_GE(schermi.size(), 4) << schermi.join(QLatin1Char(' ')).toStdString();
    int uscite = 0, lettere = 0, tastiera = 0;
    for (const Voce &v : voci)
        for (const Via via : {Via::Clic, Via::Lettera, Via::Invio, Via::Spazio}) {
            // The item reached so runs with the client intact: the route exists on the screen.
            bool esiste = true;
            for (const bool cancellato : {false, true}) {
                if (!esiste) break;
                const std::string caso = NomeSchermo(v.schermo).toStdString() + " " + v.testo.toStdString() +
                                         " " + NomeVia(via) + (cancellato ? " (cancellato)" : " (intatto)");
                SCOPED_TRACE(caso);
                testapp::Risposte risposte;
                std::unique_ptr<Schermata> tenuta = apri(v.schermo);
                ASSERT_TRUE(tenuta);
                QPointer<Schermata> s(tenuta.get());
                QMenuBar *barra = BarraDi(*s);
                QAction *voce = nullptr;
                for (QAction *a : barra->actions())
                    if (a->text() == v.testo) voce = a;
                ASSERT_TRUE(voce && VoceDellaBarra(voce));
                const bool uscita = Uscita(voce);
                int corse = 0;
                QObject::connect(voce, &QAction::triggered, [&corse] { ++corse; });
                // Through the keys, the bar is reached first: the other operator acts meanwhile.
                if (via == Via::Invio || via == Via::Spazio) esiste = AllaVoce(*s, *barra, voce);
                if (via == Via::Lettera) esiste = LetteraSoltanto(*s, *barra, voce);
                if (!esiste) {
                    testapp::ChiudiIlResto(s, aperte);
                    break;
                }
                if (cancellato) {
                    ASSERT_EQ(altro->eseguiInPausa(0), QString());
                }
                switch (via) {
                case Via::Clic:
                    Clicca(*barra, voce);
                    break;
                case Via::Lettera:
                    QTest::keyClick(s->windowHandle(), QKeySequence::mnemonic(v.testo)[0].key(),
                                    Qt::AltModifier);
                    lettere += cancellato ? 1 : 0;
                    break;
                case Via::Invio:
                case Via::Spazio:
                    QTest::keyClick(barra, via == Via::Invio ? Qt::Key_Return : Qt::Key_Space);
                    tastiera += cancellato ? 1 : 0;
                    break;
                }
                QApplication::processEvents();
                // The screen's own keys take Enter where it moves along the boxes: no route.
                if (!cancellato && via == Via::Invio && corse == 0 && s && s->isVisible() &&
                    risposte.messaggi.isEmpty()) {
                    esiste = false;
                    testapp::ChiudiIlResto(s, aperte);
                    break;
                }
                if (uscita) {
                    uscite += cancellato ? 1 : 0;
                    // Ending the screen is never held up, whoever the client is now.
                    EXPECT_EQ(corse, 1);
                    EXPECT_FALSE(s && s->isVisible()) << "the screen stays open";
                    EXPECT_FALSE(risposte.messaggi.contains(kCancellato));
                } else if (cancellato) {
                    EXPECT_EQ(corse, 0) << "ran for the client made again";
                    EXPECT_EQ(risposte.messaggi.count(kCancellato), 1)
                        << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                    EXPECT_TRUE(lanciatore.calls.empty()) << "a file of the code opened";
                } else {
                    EXPECT_EQ(corse, 1);
                    EXPECT_FALSE(risposte.messaggi.contains(kCancellato));
                }
                lanciatore.calls.clear();
                if (!s) {
                    (void)tenuta.release();
                    continue;
                }
                testapp::ChiudiIlResto(s, aperte);
                tenuta.reset();
            }
        }
    EXPECT_GE(uscite, 2);
    EXPECT_GT(lettere, 0);
    // Where the style lets Alt put the bar under the keys, each item was reached so.
    if (QApplication::style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation)) {
        EXPECT_GT(tastiera, 0);
    }
}

} // namespace
