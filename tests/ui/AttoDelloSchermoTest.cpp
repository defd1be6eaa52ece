// Every way a control of a screen acts (a click quick or held, Space, Enter, its access key, that
// key while the exit is held) runs the checks due of the screen's boxes first, and then acts once
// on what they show, or not at all when a check refused; the exit and a lookup act unchecked.
#include "support/ScriptedDialogs.h"
#include "ui/CampoTesto.h"
#include "ui/Schermata.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace nivaro;

namespace atto_dello_schermo
{

// A code box whose check refuses "ZZ" and, for another code, loads it: the name filled and the
// focus sent on, as a refill moves it (a held button loses its press to it).
class Scheda : public Schermata
{
  public:
    Scheda() : Schermata(QStringLiteral("Scheda"))
    {
        impostaPiazzamento(Piazzamento::Libera);
        resize(400, 300);
        codice = new QLineEdit(this);
        nome = new QLineEdit(this);
        stampa = new QPushButton(QStringLiteral("&STAMPA"), this);
        foglio = new QToolButton(this);
        totali = new QCheckBox(QStringLiteral("&TOTALI"), this);
        ricerca = new QPushButton(QStringLiteral("&CERCA"), this);
        uscita = new QPushButton(QStringLiteral("&USCITA"), this);
        codice->setGeometry(10, 10, 100, 24);
        nome->setGeometry(10, 40, 200, 24);
        stampa->setGeometry(10, 80, 100, 28);
        foglio->setGeometry(120, 80, 28, 28);
        foglio->setFocusPolicy(Qt::NoFocus);
        totali->setGeometry(160, 80, 100, 28);
        ricerca->setGeometry(270, 80, 40, 28);
        uscita->setGeometry(10, 120, 100, 28);
        SegnaSenzaControllo(ricerca);
        codice->setText(QStringLiteral("A1"));
        nome->setText(QStringLiteral("NOME A1"));
        CampoTesto::applica(codice, Filtro::Maiuscole)->impostaControlloUscita([this] {
            ++controlli;
            const QString t = codice->text().trimmed();
            if (t == QStringLiteral("ZZ")) {
                erroreCampo(5, QStringLiteral("CODICE INESISTENTE!"), codice);
                return;
            }
            if (t == caricato) return;
            caricato = t;
            nome->setText(QStringLiteral("NOME ") + t);
            nome->setFocus(Qt::OtherFocusReason);
        });
        CampoTesto::applica(nome);
        for (QAbstractButton *b :
             {static_cast<QAbstractButton *>(stampa), static_cast<QAbstractButton *>(foglio),
              static_cast<QAbstractButton *>(ricerca), static_cast<QAbstractButton *>(uscita)})
            connect(b, &QAbstractButton::clicked, this, [this, b] { atti.append(b); });
        connect(totali, &QCheckBox::toggled, this, [this] { atti.append(totali); });
        // F7 acts on what the boxes show; F4 looks up, unchecked.
        tastiDelloSchermo().aggiungi(118, QStringLiteral("sempre"), {}, [this] { tasti << nome->text(); });
        tastiDelloSchermo().aggiungi(kTastoF4, QStringLiteral("sempre"), {},
                                     [this] { tasti << QStringLiteral("F4"); });
    }
    using Schermata::tastiDelloSchermo;
    QStringList tasti; // what the table's keys saw
    // What each act saw: the name the code box had loaded when the act ran.
    QList<QAbstractButton *> atti;
    QLineEdit *codice = nullptr;
    QLineEdit *nome = nullptr;
    QPushButton *stampa = nullptr;
    QToolButton *foglio = nullptr;
    QCheckBox *totali = nullptr;
    QPushButton *ricerca = nullptr;
    QPushButton *uscita = nullptr;
    QString caricato = QStringLiteral("A1");
    int controlli = 0;
};

enum class Via { ClicRapido, ClicTenuto, Spazio, Invio, Accesso, AccessoConUscitaTenuta };

const char *NomeVia(Via v)
{
    switch (v) {
    case Via::ClicRapido:
        return "quick click";
    case Via::ClicTenuto:
        return "held click";
    case Via::Spazio:
        return "Space";
    case Via::Invio:
        return "Enter";
    case Via::Accesso:
        return "access key";
    case Via::AccessoConUscitaTenuta:
        return "access key, exit held";
    }
    return "";
}

void Gira()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Whether the route reaches the control: Space a control the focus reaches, Enter a push button,
// an access key a control with a letter.
bool Raggiunge(const QAbstractButton *b, Via via)
{
    switch (via) {
    case Via::Spazio:
        return b->focusPolicy() & Qt::TabFocus;
    case Via::Invio:
        return qobject_cast<const QPushButton *>(b);
    case Via::Accesso:
    case Via::AccessoConUscitaTenuta:
        return !QKeySequence::mnemonic(b->text()).isEmpty();
    default:
        return true;
    }
}

// The control acted on by the route. False when the route does not apply to the control.
bool Agisci(Scheda &s, QAbstractButton *b, Via via)
{
    if (!Raggiunge(b, via)) return false;
    const QPoint centro = b->rect().center();
    switch (via) {
    case Via::ClicRapido:
        QTest::mouseClick(b, Qt::LeftButton, {}, centro);
        return true;
    case Via::ClicTenuto:
        QTest::mousePress(b, Qt::LeftButton, {}, centro);
        Gira();
        QTest::mouseRelease(b, Qt::LeftButton, {}, centro);
        return true;
    case Via::Spazio:
        // The focus reaches the control by Tab, and Space comes before the loop turns.
        if (!(b->focusPolicy() & Qt::TabFocus)) return false;
        b->setFocus(Qt::TabFocusReason);
        QTest::keyPress(b, Qt::Key_Space);
        QTest::keyRelease(b, Qt::Key_Space);
        return true;
    case Via::Invio:
        if (!qobject_cast<QPushButton *>(b)) return false;
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        return true;
    case Via::Accesso:
    case Via::AccessoConUscitaTenuta: {
        const QKeySequence tasto = QKeySequence::mnemonic(b->text());
        if (tasto.isEmpty()) return false;
        const bool tenuta = via == Via::AccessoConUscitaTenuta;
        if (tenuta) {
            QTest::mousePress(s.uscita, Qt::LeftButton, {}, s.uscita->rect().center());
            Gira();
        }
        QTest::keyClick(s.windowHandle(), tasto[0].key(), Qt::AltModifier);
        Gira();
        // Let go off the exit: it clicks nothing.
        if (tenuta) QTest::mouseRelease(s.uscita, Qt::LeftButton, {}, QPoint(-20, -20));
        return true;
    }
    }
    return false;
}

struct Valore {
    const char *nome;
    const char *digitato; // null: nothing typed
    bool rifiutato;
    const char *nomeCaricato;
};

class AttoDelloSchermo : public ::testing::Test
{
  protected:
    void SetUp() override { dialoghi.emplace(); }
    void TearDown() override
    {
        dialoghi.reset();
        QApplication::processEvents();
    }
    std::optional<testsupport::ScriptedDialogs> dialoghi;
};

TEST_F(AttoDelloSchermo, OgniViaAgisceUnaVoltaSulValoreControllatoONonAgisce)
{
    const Valore valori[] = {
        {"refused", "ZZ", true, "NOME A1"},
        {"passes and reloads", "B2", false, "NOME B2"},
        {"unchanged", nullptr, false, "NOME A1"},
    };
    const Via vie[] = {Via::ClicRapido, Via::ClicTenuto, Via::Spazio,
                       Via::Invio,      Via::Accesso,    Via::AccessoConUscitaTenuta};
    for (Via via : vie)
        for (int indice = 0; indice < 3; ++indice)
            for (const Valore &v : valori) {
                Scheda s;
                s.show();
                s.activateWindow();
                QApplication::setActiveWindow(&s);
                Gira();
                QAbstractButton *controlli[] = {s.stampa, s.foglio, s.totali};
                QAbstractButton *b = controlli[indice];
                if (!Raggiunge(b, via)) continue;
                s.codice->setFocus(Qt::TabFocusReason);
                Gira();
                if (v.digitato) QTest::keyClicks(s.codice, QString::fromLatin1(v.digitato));
                if (v.rifiutato) dialoghi->answer(forms::vbOK);
                const unsigned long prima = forms::boxesShown();
                const std::string caso =
                    std::string(NomeVia(via)) + " on " +
                    (b->text().isEmpty() ? std::string("tool button") : b->text().toStdString()) + ", " +
                    v.nome;
                ASSERT_TRUE(Agisci(s, b, via)) << caso;
                // An access key clicks as Qt animates it: the press shown a moment.
                if (!v.rifiutato) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.atti.isEmpty() && !b->isDown(); })) << caso;
                }
                Gira();
                if (v.rifiutato) {
                    EXPECT_TRUE(s.atti.isEmpty()) << caso;
                    EXPECT_FALSE(b->isDown()) << caso;
                    EXPECT_EQ(forms::boxesShown() - prima, 1u) << caso;
                    EXPECT_EQ(dialoghi->lastBox().prompt, QStringLiteral("CODICE INESISTENTE!")) << caso;
                    EXPECT_TRUE(s.codice->hasFocus()) << caso;
                } else {
                    EXPECT_EQ(s.atti, QList<QAbstractButton *>{b}) << caso;
                    EXPECT_EQ(forms::boxesShown(), prima) << caso;
                    EXPECT_EQ(s.nome->text(), QString::fromLatin1(v.nomeCaricato)) << caso;
                }
                EXPECT_EQ(dialoghi->pendingAnswers(), 0) << caso;
                dialoghi.emplace();
            }
}

// The exit and a lookup act on their press, the box's refused value unchecked; Enter on the focused
// lookup does too.
TEST_F(AttoDelloSchermo, UscitaERicercaAgisconoSenzaControllo)
{
    const Via vie[] = {Via::ClicRapido, Via::ClicTenuto, Via::Accesso};
    for (Via via : vie)
        for (bool uscita : {false, true}) {
            Scheda s;
            s.show();
            s.activateWindow();
            QApplication::setActiveWindow(&s);
            Gira();
            QAbstractButton *b = uscita ? static_cast<QAbstractButton *>(s.uscita) : s.ricerca;
            s.codice->setFocus(Qt::TabFocusReason);
            Gira();
            QTest::keyClicks(s.codice, QStringLiteral("ZZ"));
            const unsigned long prima = forms::boxesShown();
            const std::string caso = std::string(NomeVia(via)) + " on " + b->text().toStdString();
            ASSERT_TRUE(Agisci(s, b, via)) << caso;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !s.atti.isEmpty() && !b->isDown(); })) << caso;
            Gira();
            EXPECT_EQ(s.atti, QList<QAbstractButton *>{b}) << caso;
            EXPECT_EQ(forms::boxesShown(), prima) << caso;
            EXPECT_EQ(s.controlli, 0) << caso;
        }
}

// A click held while the program runs is decided at its release: let go off the button it clicks
// nothing, and the box's check runs then, as leaving the box does.
TEST_F(AttoDelloSchermo, UnClicTenutoLasciatoFuoriNonAgisceEControllaLaCasella)
{
    Scheda s;
    s.show();
    s.activateWindow();
    QApplication::setActiveWindow(&s);
    Gira();
    s.codice->setFocus(Qt::TabFocusReason);
    Gira();
    QTest::keyClicks(s.codice, QStringLiteral("B2"));
    QTest::mousePress(s.stampa, Qt::LeftButton, {}, s.stampa->rect().center());
    Gira();
    EXPECT_EQ(s.controlli, 0);
    EXPECT_EQ(s.nome->text(), QStringLiteral("NOME A1"));
    QTest::mouseRelease(s.stampa, Qt::LeftButton, {}, QPoint(-20, -20));
    Gira();
    EXPECT_TRUE(s.atti.isEmpty());
    EXPECT_EQ(s.controlli, 1);
    EXPECT_EQ(s.nome->text(), QStringLiteral("NOME B2"));
}

// An item of a menu of the screen, picked with the code box typed and never left (with the mouse,
// Enter on the highlighted item, or the item's letter): the box's check first, then the item, once,
// on what the check loaded; a refused code runs nothing.
TEST_F(AttoDelloSchermo, UnaVoceDiMenuAgisceDopoIlControllo)
{
    enum class Via { Mouse, Invio, Lettera };
    const struct {
        const char *digitato;
        bool rifiutato;
        const char *nome;
    } casi[] = {{"ZZ", true, "NOME A1"}, {"B2", false, "NOME B2"}};
    for (const Via via : {Via::Mouse, Via::Invio, Via::Lettera}) {
        for (const auto &c : casi) {
            SCOPED_TRACE(testing::Message() << c.digitato << " via " << static_cast<int>(via));
            Scheda s;
            auto *menu = new QMenu(&s);
            menu->addAction(QStringLiteral("&Altro"));
            QStringList viste;
            QAction *voce = menu->addAction(QStringLiteral("&Stampa"));
            QObject::connect(voce, &QAction::triggered, &s, [&] { viste << s.nome->text(); });
            s.show();
            s.activateWindow();
            QApplication::setActiveWindow(&s);
            Gira();
            s.codice->setFocus(Qt::TabFocusReason);
            Gira();
            QTest::keyClicks(s.codice, QString::fromLatin1(c.digitato));
            if (c.rifiutato) dialoghi->answer(forms::vbOK);
            const unsigned long prima = forms::boxesShown();
            menu->popup(s.mapToGlobal(QPoint(20, 20)));
            Gira();
            ASSERT_TRUE(menu->isVisible());
            switch (via) {
            case Via::Mouse:
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(voce).center());
                break;
            case Via::Invio:
                menu->setActiveAction(voce);
                QTest::keyClick(menu, Qt::Key_Return);
                break;
            case Via::Lettera:
                QTest::keyClick(menu, Qt::Key_S);
                break;
            }
            Gira();
            EXPECT_FALSE(menu->isVisible());
            EXPECT_EQ(forms::boxesShown() - prima, c.rifiutato ? 1u : 0u);
            EXPECT_EQ(viste, c.rifiutato ? QStringList{} : QStringList{QString::fromLatin1(c.nome)});
            EXPECT_EQ(dialoghi->pendingAnswers(), 0);
            dialoghi.emplace();
        }
    }
}

// A function key of the screen's table, pressed in the code box typed and never left: a key that
// acts runs the box's check first and then acts once on what it loaded, or not at all; the look-up
// key acts unchecked.
TEST_F(AttoDelloSchermo, UnTastoDellaTabellaAgisceDopoIlControllo)
{
    const struct {
        Qt::Key tasto;
        const char *digitato;
        unsigned long avvisi;
        QStringList tasti;
        int controlli;
    } casi[] = {
        {Qt::Key_F7, "ZZ", 1, {}, 1},
        {Qt::Key_F7, "B2", 0, {"NOME B2"}, 1},
        {Qt::Key_F4, "ZZ", 0, {"F4"}, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.tasto << " " << c.digitato);
        Scheda s;
        s.show();
        s.activateWindow();
        QApplication::setActiveWindow(&s);
        Gira();
        s.codice->setFocus(Qt::TabFocusReason);
        Gira();
        QTest::keyClicks(s.codice, QString::fromLatin1(c.digitato));
        if (c.avvisi) dialoghi->answer(forms::vbOK);
        const unsigned long prima = forms::boxesShown();
        QTest::keyClick(s.codice, c.tasto);
        Gira();
        EXPECT_EQ(forms::boxesShown() - prima, c.avvisi);
        EXPECT_EQ(s.tasti, c.tasti);
        EXPECT_EQ(s.controlli, c.controlli);
        EXPECT_EQ(dialoghi->pendingAnswers(), 0);
        dialoghi.emplace();
    }
}

// A list on the screen whose rows Enter loads (the table's Enter): the code box typed and left for
// the list by Tab, Enter typed before the loop turns. The box's check runs first; a refusal takes
// the Enter with its message, a code that passes loads and then Enter acts once on it.
TEST_F(AttoDelloSchermo, InvioSuUnaRigaDellElencoAgisceDopoIlControllo)
{
    const struct {
        const char *digitato; // null: nothing typed
        unsigned long avvisi;
        QStringList righe; // what Enter saw
    } casi[] = {
        {"ZZ", 1, {}},
        {"B2", 0, {"NOME B2"}},
        {nullptr, 0, {"NOME A1"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.digitato ? c.digitato : "nothing typed");
        Scheda s;
        auto *elenco = new QListWidget(&s);
        elenco->setGeometry(10, 160, 200, 100);
        elenco->addItems({QStringLiteral("A1"), QStringLiteral("B2")});
        elenco->setCurrentRow(0);
        QStringList righe;
        s.tastiDelloSchermo().aggiungi(kTastoInvio, QStringLiteral("sempre"), {},
                                       [&] { righe << s.nome->text(); });
        s.show();
        s.activateWindow();
        QApplication::setActiveWindow(&s);
        Gira();
        s.codice->setFocus(Qt::TabFocusReason);
        Gira();
        if (c.digitato) QTest::keyClicks(s.codice, QString::fromLatin1(c.digitato));
        if (c.avvisi) dialoghi->answer(forms::vbOK);
        const unsigned long prima = forms::boxesShown();
        elenco->setFocus(Qt::TabFocusReason);
        QTest::keyClick(elenco, Qt::Key_Return);
        Gira();
        EXPECT_EQ(forms::boxesShown() - prima, c.avvisi);
        EXPECT_EQ(righe, c.righe);
        EXPECT_EQ(dialoghi->pendingAnswers(), 0);
        dialoghi.emplace();
    }
}

} // namespace atto_dello_schermo
