// Keys tried as a hostile user would on screens whose keys come from their key table: each key
// from each kind of control, with what it must and must not do.
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "situation/SitCliente.h"
#include "statements/PannelloStampe.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace nivaro;

namespace proveostili2
{

std::string Nome(const QWidget *w)
{
    return w ? w->objectName().toStdString() : std::string("(none)");
}

class ProveOstili2 : public testapp::SchermiSulLibro
{
};

// The client situation's print panel in its risk-class layout: each box's Enter and Down go on,
// Up goes back, once, checking the date boxes as they are left; the other keys do nothing there
// and the panel's controls keep their own.
TEST_F(ProveOstili2, IlPannelloDiStampaDellaSituazione)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct Caso {
        const char *nome;
        std::vector<std::pair<int, const char *>> testi; // box index, text
        const char *da;                                  // the control the key is pressed on
        int tasto;
        const char *fuoco;    // where the focus is after; null: anywhere
        QStringList messaggi; // the boxes shown
        bool pannello = true; // the panel still shown
    };
    const QStringList errata{QStringLiteral("DATA ERRATA")};
    const std::vector<Caso> casi = {
        {"Enter from the first box", {}, "Btxt17", Qt::Key_Return, "Btxt18", {}},
        {"Down from the first box", {}, "Btxt17", Qt::Key_Down, "Btxt18", {}},
        {"Up from the second box", {}, "Btxt18", Qt::Key_Up, "Btxt17", {}},
        {"Up from the first box", {}, "Btxt17", Qt::Key_Up, "chk04", {}},
        {"Down past the hidden totals' titles", {}, "Btxt8", Qt::Key_Down, "chkMovBC", {}},
        {"Enter from the last box, a good date", {}, "Btxt16", Qt::Key_Return, "PrtSI", {}},
        {"Down from the last box, a good date", {}, "Btxt16", Qt::Key_Down, "PrtSI", {}},
        {"Enter from a bad day", {{11, "99"}}, "Btxt11", Qt::Key_Return, "Btxt11", errata},
        {"Up from a bad day", {{11, "99"}}, "Btxt11", Qt::Key_Up, "Btxt11", errata},
        {"Down from a bad month", {{12, "13"}}, "Btxt12", Qt::Key_Down, "Btxt12", errata},
        {"Enter from a year of a bad date",
         {{11, "31"}, {12, "02"}},
         "Btxt13",
         Qt::Key_Return,
         "Btxt11",
         errata},
        {"Enter from the last box, a bad date",
         {{14, "31"}, {15, "02"}},
         "Btxt16",
         Qt::Key_Return,
         "Btxt14",
         errata},
        {"Home from a box", {}, "Btxt17", Qt::Key_Home, "Btxt17", {}},
        {"F4 from a box", {}, "Btxt17", Qt::Key_F4, "Btxt17", {}},
        // Escape and F2 leave the panel as its exit does, checking nothing.
        {"Escape from a box", {}, "Btxt17", Qt::Key_Escape, nullptr, {}, false},
        {"Escape from a bad day", {{11, "99"}}, "Btxt11", Qt::Key_Escape, nullptr, {}, false},
        {"F2 from a bad day", {{11, "99"}}, "Btxt11", Qt::Key_F2, nullptr, {}, false},
        {"F2 from a tick", {}, "chk04", Qt::Key_F2, nullptr, {}, false},
        {"Enter on a tick", {}, "chk04", Qt::Key_Return, "chk04", {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Record r = apriRecord(Schermo::SitCliente, -1);
        ASSERT_TRUE(r.s);
        auto *sit = qobject_cast<SitCliente *>(r.s.data());
        ASSERT_TRUE(sit);
        PannelloStampe *stampe = PannelloStampe::di(*sit);
        ASSERT_TRUE(stampe);
        testapp::Risposte risposte;
        stampe->Msc_PrtBuoniCattivi_Click();
        QApplication::processEvents();
        ASSERT_TRUE(sit->pctStampe->isVisible());
        for (const auto &[i, testo] : c.testi)
            stampe->Btxt[std::size_t(i)]->setText(QString::fromLatin1(testo));
        auto *da = sit->pctStampe->findChild<QWidget *>(QString::fromLatin1(c.da));
        ASSERT_TRUE(da && da->isVisible());
        da->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(Nome(QApplication::focusWidget()), c.da);
        const bool spunta = stampe->chk04->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.tasto));
        QApplication::processEvents();
        if (c.fuoco) {
            EXPECT_EQ(Nome(QApplication::focusWidget()), c.fuoco);
        }
        EXPECT_EQ(risposte.messaggi, c.messaggi);
        EXPECT_EQ(sit->pctStampe->isVisible(), c.pannello);
        EXPECT_TRUE(r.s && r.s->isVisible());
        EXPECT_EQ(stampe->chk04->isChecked(), spunta);
        chiudi(r, aperte);
    }
}

} // namespace proveostili2

namespace proveostili2
{

// The screens opened over the one tried, by name.
class Aperture : public testapp::Risposte
{
  public:
    QStringList schermi;
    int showModal(QDialog &finestra) override
    {
        schermi << finestra.objectName();
        return testapp::Risposte::showModal(finestra);
    }
};

// The controls of `dentro` the user can give the focus to, by name.
QStringList Raggiungibili(const QWidget *dentro)
{
    QStringList nomi;
    for (QWidget *w : dentro->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) &&
            !w->objectName().isEmpty())
            nomi << w->objectName();
    return nomi;
}

// The small code-table editors as they open, the code box entered last: F4 from every control
// opens the lookup once where the editor has one, and nothing where it has none; the focus stays.
TEST_F(ProveOstili2, F4DegliEditorDelleTabelle)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const std::vector<std::pair<Schermo, QStringList>> editor = {
        {Schermo::AggAzion, {QStringLiteral("GesAzioni")}},
        {Schermo::AggGruppi, {QStringLiteral("GesGruppi")}},
        {Schermo::AggCateg, {}},
    };
    for (const auto &[quale, ricerca] : editor) {
        Record r0 = apriRecord(quale, -1);
        ASSERT_TRUE(r0.s);
        const QStringList nomi = Raggiungibili(r0.s.data());
        chiudi(r0, aperte);
        for (const QString &nome : nomi) {
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s);
            SCOPED_TRACE(r.s->objectName().toStdString() + " " + nome.toStdString());
            Aperture a;
            r.s->findChild<QWidget *>(nome)->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // An empty code refuses the text boxes: the focus stays in the code box.
            a.messaggi.clear();
            QWidget *fuoco = QApplication::focusWidget();
            ASSERT_TRUE(fuoco);
            QTest::keyClick(fuoco, Qt::Key_F4);
            QApplication::processEvents();
            EXPECT_EQ(a.schermi, ricerca);
            EXPECT_EQ(a.messaggi, QStringList());
            EXPECT_EQ(QApplication::focusWidget(), fuoco);
            chiudi(r, aperte);
        }
    }
}

// The appointment list's column panel: only its F2 acts. The shared keys, the screen's own keys
// and the access keys of the screen's buttons beneath do nothing from any of its controls.
TEST_F(ProveOstili2, IlPannelloColonneLasciaSoloF2)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    Record r0 = apriRecord(Schermo::EleAppun, -1);
    ASSERT_TRUE(r0.s);
    auto *p0 = r0.s->findChild<PannelloFlottante *>(QStringLiteral("pctColonne"));
    ASSERT_TRUE(p0);
    p0->apri();
    QApplication::processEvents();
    QStringList nomi;
    for (QWidget *w : p0->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->objectName().isEmpty())
            nomi << w->objectName();
    QList<QKeySequence> tasti{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F2),
                              QKeySequence(Qt::CTRL | Qt::Key_F),
                              QKeySequence(Qt::Key_F3),
                              QKeySequence(Qt::Key_F4),
                              QKeySequence(Qt::Key_F5),
                              QKeySequence(Qt::Key_Home)};
    // The panel's own access keys are its buttons'.
    QList<QKeySequence> proprie;
    for (QAbstractButton *b : p0->findChildren<QAbstractButton *>())
        proprie << QKeySequence::mnemonic(b->text());
    for (QAbstractButton *b : r0.s->findChildren<QAbstractButton *>())
        if (b->isVisible() && !p0->isAncestorOf(b)) {
            const QKeySequence k = QKeySequence::mnemonic(b->text());
            if (!k.isEmpty() && !tasti.contains(k) && !proprie.contains(k)) tasti << k;
        }
    chiudi(r0, aperte);
    ASSERT_FALSE(nomi.isEmpty());
    for (const QString &nome : nomi)
        for (const QKeySequence &k : tasti) {
            SCOPED_TRACE(nome.toStdString() + " " + k.toString().toStdString());
            Record r = apriRecord(Schermo::EleAppun, -1);
            ASSERT_TRUE(r.s);
            auto *p = r.s->findChild<PannelloFlottante *>(QStringLiteral("pctColonne"));
            p->apri();
            QApplication::processEvents();
            Aperture a;
            QStringList clic;
            for (QAbstractButton *b : r.s->findChildren<QAbstractButton *>())
                QObject::connect(b, &QAbstractButton::clicked, b, [&clic, b] { clic << b->objectName(); });
            QWidget *w = p->findChild<QWidget *>(nome);
            w->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), w);
            QTest::keySequence(w, k);
            QApplication::processEvents();
            EXPECT_EQ(a.schermi, QStringList());
            EXPECT_EQ(a.messaggi, QStringList());
            EXPECT_EQ(clic, QStringList());
            EXPECT_EQ(Nome(QApplication::focusWidget()), nome.toStdString());
            EXPECT_TRUE(p->isVisible());
            EXPECT_TRUE(r.s && r.s->isVisible());
            chiudi(r, aperte);
        }
}

} // namespace proveostili2

namespace proveostili2
{

// The average cost per product, the field entered last left for the exit with a press let go off
// it: F4 looks up only from the product's box; from another field, or with the product handed
// over, it does nothing and the focus stays on the exit.
TEST_F(ProveOstili2, F4DelCostoMedioDallUscita)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct Caso {
        const char *prodotto; // handed over by the opener
        const char *campo;    // the field entered last
        QStringList schermi;  // opened by F4
        const char *fuoco;
    };
    const QStringList prodotti{QStringLiteral("GesProd")};
    const Caso casi[] = {
        {"", "Txt1", prodotti, "Txt1"}, {"", "Txt2", {}, "CmdRp0"},   {"", "Txt3", {}, "CmdRp0"},
        {"", "Txt4", {}, "CmdRp0"},     {"P1", "Txt2", {}, "CmdRp0"}, {"P1", "Txt4", {}, "CmdRp0"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string("product handed \"") + c.prodotto + "\", " + c.campo);
        preparaApertura = [&c](Schermo) { gCodProdotto = QString::fromLatin1(c.prodotto); };
        Record r = apriRecord(Schermo::EleCMProdotto, -1);
        preparaApertura = {};
        ASSERT_TRUE(r.s);
        Aperture a;
        r.s->findChild<QWidget *>(QString::fromLatin1(c.campo))->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        auto *uscita = r.s->findChild<QAbstractButton *>(QStringLiteral("CmdRp0"));
        QTest::mousePress(uscita, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(uscita, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QApplication::processEvents();
        ASSERT_EQ(Nome(QApplication::focusWidget()), "CmdRp0");
        QTest::keyClick(uscita, Qt::Key_F4);
        QApplication::processEvents();
        ASSERT_TRUE(r.s && r.s->isVisible());
        EXPECT_EQ(a.schermi, c.schermi);
        EXPECT_EQ(a.messaggi, QStringList());
        EXPECT_EQ(Nome(QApplication::focusWidget()), c.fuoco);
        chiudi(r, aperte);
    }
    gCodProdotto.clear();
}

// The control of the screen shown under that name (panels may use the same names).
template <typename T> T *Mostrato(const QWidget &s, const char *nome)
{
    for (T *w : s.findChildren<T *>(QString::fromLatin1(nome)))
        if (w->isVisible()) return w;
    return nullptr;
}

// A press let go off a control that checks nothing leaves no switch standing, on the screens that
// kept one of their own: the box typed over is checked as the focus goes on (Tab, Tab again, a
// click on a tick), and F7 on the year-by-year situation acts where the focus is.
TEST_F(ProveOstili2, NessunaPressioneLasciaUnInterruttore)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct Caso {
        const char *nome;
        Schermo schermo;
        const char *casella;
        const char *testo;
        const char *premuto;           // pressed and let go off; null: the box is left by Tab first
        std::vector<const char *> poi; // Tab, F7, or a control clicked
        int messaggi;                  // the boxes the box's check showed
        const char *fuoco;             // where the focus is after
        const char *prima = nullptr;   // opened on no client, this typed in the box first and Tab
    };
    const std::vector<Caso> casi = {
        {"the situation's code, a date's \">\" let go off, Tab",
         Schermo::SitCliente,
         "Txt1",
         "300",
         "cmdData1",
         {"Tab"},
         1,
         "Txt1",
         "200"},
        {"the situation's code, \"?\" let go off, a click on marriage",
         Schermo::SitCliente,
         "Txt1",
         "300",
         "cmdVisite",
         {"chkMarry"},
         1,
         "Txt1",
         "200"},
        {"the mandates' client, the exit let go off, Tab, Tab",
         Schermo::GesMand,
         "Txt2",
         "99999",
         "cmdRt1",
         {"Tab", "Tab"},
         2,
         "Txt2"},
        {"the movement's causal refused, then a click on Extra",
         Schermo::AggMovCl,
         "Txt5",
         "999",
         nullptr,
         {"Tab", "Check1"},
         2,
         "Txt5"},
        {"the year-by-year code, the exit let go off, F7",
         Schermo::SitAnnua,
         "Txt1",
         "200",
         "CmdRp0",
         {"F7"},
         0,
         "CmdRp0",
         "200"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        preparaApertura = [&c](Schermo quale) {
            if (quale == Schermo::AggMovCl) gTabMovTemp = QStringLiteral("MovCliente");
            gNumMovimento = 0;
            if (c.prima) gCodCliente = 0;
        };
        Record r = apriRecord(c.schermo, -1);
        preparaApertura = {};
        ASSERT_TRUE(r.s);
        Aperture a;
        auto *box = Mostrato<QLineEdit>(*r.s, c.casella);
        ASSERT_TRUE(box);
        if (c.prima) {
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            box->setText(QString::fromLatin1(c.prima));
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(a.messaggi, QStringList());
        }
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->setText(QString::fromLatin1(c.testo));
        QWidget *dove = box;
        if (c.premuto) {
            auto *b = Mostrato<QAbstractButton>(*r.s, c.premuto);
            ASSERT_TRUE(b);
            QTest::mousePress(b, Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), b);
            ASSERT_EQ(a.messaggi, QStringList());
            dove = b;
        }
        const QString codice = gCodBase;
        QCheckBox *spunta = nullptr;
        bool spuntata = false;
        for (const char *poi : c.poi) {
            QWidget *fuoco = QApplication::focusWidget() ? QApplication::focusWidget() : dove;
            if (QLatin1String(poi) == QLatin1String("Tab")) {
                QTest::keyClick(fuoco, Qt::Key_Tab);
            } else if (QLatin1String(poi) == QLatin1String("F7")) {
                QTest::keyClick(fuoco, Qt::Key_F7);
            } else {
                spunta = Mostrato<QCheckBox>(*r.s, poi);
                ASSERT_TRUE(spunta);
                spuntata = spunta->isChecked();
                QTest::mouseClick(spunta, Qt::LeftButton);
            }
            QApplication::processEvents();
            ASSERT_TRUE(r.s && r.s->isVisible());
        }
        EXPECT_EQ(a.messaggi.size(), c.messaggi) << a.messaggi.join(", ").toStdString();
        if (spunta) {
            EXPECT_EQ(spunta->isChecked(), spuntata);
        }
        EXPECT_EQ(Nome(QApplication::focusWidget()), c.fuoco);
        EXPECT_FALSE(gInRicerca);
        if (c.schermo == Schermo::SitAnnua) {
            EXPECT_NE(gCodBase, codice);
        }
        gCodBase = codice;
        a.procedi = true;
        chiudi(r, aperte);
    }
}

} // namespace proveostili2

namespace proveostili2
{

// A causal refused once and left as it is: whatever the user does next short of leaving the
// screen, the save says the causal's message before it asks anything, and stores nothing; put
// back with Ctrl+R, the save no longer speaks of it.
TEST_F(ProveOstili2, LaCausaleRifiutataResta)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const QString causale = QStringLiteral("CAUSALE NON CODIFICATA");
    struct Caso {
        const char *nome;
        bool uscitaLasciata; // then a press on the exit let go off it
        bool ripristina;     // then Ctrl+R in the box
        bool lettera;        // the save by its access key (else a click)
    };
    const std::vector<Caso> casi = {
        {"the exit let go off, a click on the save", true, false, false},
        {"the exit let go off, the save's access key", true, false, true},
        {"a click on the save", false, false, false},
        {"Ctrl+R, a click on the save", false, true, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        preparaApertura = [](Schermo) {
            gTabMovTemp = QStringLiteral("MovCliente");
            gNumMovimento = 0;
        };
        Record r = apriRecord(Schermo::AggMovCl, -1);
        preparaApertura = {};
        ASSERT_TRUE(r.s);
        Aperture a;
        auto *box = Mostrato<QLineEdit>(*r.s, "Txt5");
        auto *uscita = Mostrato<QAbstractButton>(*r.s, "CmdI0");
        auto *salva = Mostrato<QAbstractButton>(*r.s, "CmdI2");
        ASSERT_TRUE(box && uscita && salva);
        // A coded causal, as the box holds it when entered.
        box->setText(QStringLiteral("1"));
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->setText(QStringLiteral("999"));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(a.messaggi, QStringList{causale});
        ASSERT_EQ(QApplication::focusWidget(), box);
        a.messaggi.clear();
        if (c.uscitaLasciata) {
            QTest::mousePress(uscita, Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseRelease(uscita, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            QApplication::processEvents();
            ASSERT_TRUE(r.s && r.s->isVisible());
        }
        if (c.ripristina) {
            QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
            QApplication::processEvents();
            ASSERT_EQ(box->text().trimmed(), QStringLiteral("1"));
        }
        if (c.lettera) {
            const QKeySequence k = QKeySequence::mnemonic(salva->text());
            QTest::keySequence(QApplication::focusWidget(), k);
        } else {
            QTest::mouseClick(salva, Qt::LeftButton);
        }
        QTest::qWait(0);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (c.ripristina) {
            EXPECT_FALSE(a.messaggi.contains(causale)) << a.messaggi.join(", ").toStdString();
        } else {
            EXPECT_EQ(a.messaggi, QStringList{causale}) << a.messaggi.join(", ").toStdString();
            EXPECT_TRUE(r.s && r.s->isVisible());
        }
        EXPECT_FALSE(gInRicerca);
        a.procedi = true;
        if (r.s) chiudi(r, aperte);
    }
}
// The exchange rates with a day the check refuses: "&CONFERMA" by a click, by its letter, and by
// its letter while the exit is held down, says the day's error once and does nothing more; the
// refused day stays in its box (no load replaces it with today's) and the month and year shown
// stay. The day is either typed and not left ("0") or filled, so that the focus moved on and its
// check refused it already ("99").
TEST_F(ProveOstili2, IlGiornoRifiutatoDeiCambiFermaLaConferma)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const QString errore = QStringLiteral("GIORNO DATA INDICE ERRATO");
    enum class Via { Clic, Lettera, LetteraConUscitaTenuta };
    const std::pair<Via, const char *> vie[] = {
        {Via::Clic, "a click"},
        {Via::Lettera, "its letter"},
        {Via::LetteraConUscitaTenuta, "its letter with the exit held"},
    };
    for (const QString &giornoScritto : {QStringLiteral("0"), QStringLiteral("99")})
        for (const auto &[via, nome] : vie) {
            SCOPED_TRACE(giornoScritto.toStdString() + ", " + nome);
            preparaApertura = [](Schermo) {
                gModoCambi = 2;
                gParametro = 0;
            };
            Record r = apriRecord(Schermo::GesCambi, -1);
            preparaApertura = {};
            ASSERT_TRUE(r.s);
            Aperture a;
            auto *giorno = Mostrato<QLineEdit>(*r.s, "Txt1");
            auto *uscita = Mostrato<QAbstractButton>(*r.s, "CmdRp0");
            auto *conferma = Mostrato<QAbstractButton>(*r.s, "CmdRp1");
            ASSERT_TRUE(giorno && uscita && conferma);
            const QStringList prima{Mostrato<QLineEdit>(*r.s, "Txt2")->text(),
                                    Mostrato<QLineEdit>(*r.s, "Txt3")->text()};
            giorno->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            giorno->selectAll();
            testapp::digita(giornoScritto);
            QApplication::processEvents();
            ASSERT_EQ(giorno->text(), giornoScritto);
            // The filled day moved the focus on and was refused on its own.
            ASSERT_EQ(a.messaggi, giornoScritto.size() == 2 ? QStringList{errore} : QStringList());
            a.messaggi.clear();
            const QKeySequence lettera = QKeySequence::mnemonic(conferma->text());
            switch (via) {
            case Via::Clic:
                QTest::mouseClick(conferma, Qt::LeftButton);
                break;
            case Via::Lettera:
                QTest::keySequence(QApplication::focusWidget(), lettera);
                break;
            case Via::LetteraConUscitaTenuta:
                QTest::mousePress(uscita, Qt::LeftButton);
                QApplication::processEvents();
                QTest::keySequence(QApplication::focusWidget(), lettera);
                QApplication::processEvents();
                QTest::mouseRelease(uscita, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
                break;
            }
            QTest::qWait(0);
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            ASSERT_TRUE(r.s && r.s->isVisible());
            EXPECT_EQ(a.messaggi, QStringList{errore}) << a.messaggi.join(", ").toStdString();
            EXPECT_EQ(a.schermi, QStringList());
            EXPECT_EQ(giorno->text(), giornoScritto) << "the refused day was replaced";
            EXPECT_EQ((QStringList{Mostrato<QLineEdit>(*r.s, "Txt2")->text(),
                                   Mostrato<QLineEdit>(*r.s, "Txt3")->text()}),
                      prima);
            a.procedi = true;
            chiudi(r, aperte);
        }
    gModoCambi = 0;
}

} // namespace proveostili2
