// Enter on a focused button, on every screen of the program: where the screen's own keys give
// Enter a use whatever has the focus (on to the next box, the list's row, the colour dialog),
// Enter presses no button and does that; on every other screen it is the button's click. Then
// screen by screen and state by state, what that use of Enter leaves: the box the focus goes to,
// the row taken, the dialog opened, the screen kept.
#include "agenda/EleAppun.h"
#include "agenda/GAgenda.h"
#include "app/ConsegneDellApertura.h"
#include "app/InvioDelloSchermo.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/grid/TextGrid.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/TastiAccesso.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace nivaro;

namespace invioselbottone
{

using testapp::Risposte;

// A button of the screen's own (not a grid's, a tab bar's or a spin box's part), that a key can
// click: a push or tool button that is no check and opens no menu.
bool Premibile(const QAbstractButton *b)
{
    if (b->isCheckable()) return false;
    const auto *pb = qobject_cast<const QPushButton *>(b);
    const auto *tb = qobject_cast<const QToolButton *>(b);
    if ((!pb && !tb) || (pb && pb->menu()) || (tb && tb->menu())) return false;
    for (const QWidget *w = b->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w) ||
            qobject_cast<const QMenuBar *>(w))
            return false;
    return true;
}

QString NomeDi(const QAbstractButton *b)
{
    if (!b->objectName().isEmpty()) return b->objectName();
    QString testo = b->text();
    return testo.remove(QLatin1Char('&')).trimmed();
}

// The shown, enabled buttons of the screen as it opened, by name and by place among namesakes.
struct Bottone {
    QString nome;
    int posto = 0;
};

std::vector<Bottone> Bottoni(Schermata &s)
{
    std::vector<Bottone> bottoni;
    QStringList visti;
    for (QAbstractButton *b : s.findChildren<QAbstractButton *>()) {
        if (b->window() != &s || !Premibile(b) || !b->isVisible() || !b->isEnabled()) continue;
        const QString nome = NomeDi(b);
        bottoni.push_back({nome, int(visti.count(nome))});
        visti << nome;
    }
    return bottoni;
}

QAbstractButton *Trova(Schermata &s, const Bottone &cercato)
{
    int posto = 0;
    for (QAbstractButton *b : s.findChildren<QAbstractButton *>()) {
        if (b->window() != &s || !Premibile(b) || NomeDi(b) != cercato.nome) continue;
        if (posto++ == cercato.posto) return b;
    }
    return nullptr;
}

// The focus put on the button as the user puts it there without pressing it: the mouse pressed
// on it and let go off it (the screens take such a press as a button's, so the box it leaves
// runs no check). True when the focus is there and no box came.
bool FuocoSul(QAbstractButton *b, Risposte &risposte)
{
    const int prima = int(risposte.messaggi.size());
    QTest::mousePress(b, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QApplication::processEvents();
    return QApplication::focusWidget() == b && int(risposte.messaggi.size()) == prima;
}

// Enter, pressed and let go on the focused control, and what it set going.
void Invio()
{
    QWidget *fuoco = QApplication::focusWidget();
    ASSERT_TRUE(fuoco);
    QTest::keyClick(fuoco, Qt::Key_Return);
    QApplication::processEvents();
}

class InvioSulBottoneTest : public testapp::SchermiSulLibro
{
  protected:
    void libroInPiu() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.tipoIntervento(QStringLiteral("I1"), QStringLiteral("PRIMO"));
        fx->dati().execute(
            QStringLiteral("INSERT INTO TabCliAttivita (Codice, Descrizione) VALUES ('A1', 'ARTIGIANO')"));
        fx->dati().execute(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'PRIMO')"));
        fx->dati().execute(
            QStringLiteral("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, "
                           "LocPrefisso) VALUES ('ROMA', '00100', 'LAZ', 'RM', '06')"));
    }
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [this](Schermo quale) {
            gCodiceScelto.clear();
            gDescrizioneScelta.clear();
            gCodLocalita.clear();
            if (quale == Schermo::GesTabel) gNomeTabella = QStringLiteral("TabCliAttivita");
            if (quale == Schermo::AggTpMan) gNomeTabella = QStringLiteral("TabTipiMand");
            if (quale == Schermo::InsAssis) gParametro = 1;
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
            if (stato) stato(quale);
        };
    }
    // What the opener of a state's screen hands over besides.
    std::function<void(Schermo)> stato;
};

// Every shown button of every screen, the focus on it and Enter: on the screens whose own keys use
// Enter it is not clicked, on every other it is clicked once.
TEST_F(InvioSulBottoneTest, InvioSuOgniBottoneDiOgniSchermo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    int casi = 0, propri = 0;
    QStringList nonRaggiunti;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        std::vector<Bottone> bottoni;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            bottoni = Bottoni(*r.s);
            chiudi(r, aperte);
        }
        const bool proprio = testapp::InvioDelloSchermo(quale);
        for (const Bottone &b : bottoni) {
            const std::string caso = nome + " " + b.nome.toStdString();
            SCOPED_TRACE(caso);
            Risposte risposte;
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s);
            QPointer<QAbstractButton> bottone = Trova(*r.s, b);
            if (!bottone || !bottone->isVisible() || !FuocoSul(bottone, risposte)) {
                nonRaggiunti << QString::fromStdString(caso);
                chiudi(r, aperte);
                continue;
            }
            QSignalSpy clic(bottone.data(), &QAbstractButton::clicked);
            Invio();
            ++casi;
            if (proprio) {
                ++propri;
                EXPECT_EQ(clic.count(), 0) << "Enter pressed the focused button";
                EXPECT_TRUE(r.s && r.s->isVisible()) << "Enter closed the screen";
            } else {
                EXPECT_EQ(clic.count(), 1) << "Enter did not click the focused button";
            }
            risposte.procedi = true;
            chiudi(r, aperte);
        }
    }
    std::cout << "buttons: " << casi << ", on screens with their own Enter: " << propri << '\n';
    for (const QString &n : nonRaggiunti)
        std::cout << "  not reached: " << n.toStdString() << '\n';
    EXPECT_GE(casi, 180);
    EXPECT_GE(propri, 30);
}

// On the screens whose own keys use Enter, a button a letter shared with another control selected
// is still acted by Enter, once: the letter only selects, and Enter is the act it waits for.
TEST_F(InvioSulBottoneTest, InvioSulBottoneSceltoDaUnaLetteraCondivisa)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    int casi = 0;
    for (const Schermo quale : testapp::kInvioDelloSchermo) {
        // Each button with a letter another shown control shares, and its turn in the round.
        std::vector<std::pair<QKeySequence, qsizetype>> scelte;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            for (QAbstractButton *b : r.s->findChildren<QAbstractButton *>()) {
                if (b->window() != r.s || !Premibile(b) || !b->isVisible() || !b->isEnabled()) continue;
                const QKeySequence k = QKeySequence::mnemonic(b->text());
                if (k.isEmpty()) continue;
                const QList<QObject *> giro = ControlliConLettera(r.s, k);
                // Where all of them do one thing the letter acts at once: nothing to select.
                if (giro.size() > 1 && giro.contains(b) && !UnaSolaAzione(giro))
                    scelte.emplace_back(k, giro.indexOf(b));
            }
            chiudi(r, aperte);
        }
        for (const auto &[k, turno] : scelte) {
            SCOPED_TRACE(NomeSchermo(quale).toStdString() + " " + k.toString().toStdString() + " #" +
                         std::to_string(turno));
            Risposte risposte;
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s);
            auto *scelto = qobject_cast<QAbstractButton *>(ControlliConLettera(r.s, k).at(turno));
            ASSERT_TRUE(scelto);
            QSignalSpy clic(scelto, &QAbstractButton::clicked);
            const QKeyCombination c = k[0];
            for (qsizetype i = 0; i <= turno; ++i) {
                QTest::keyClick(r.s->windowHandle(), c.key(), c.keyboardModifiers());
                QApplication::processEvents();
            }
            ASSERT_EQ(QApplication::focusWidget(), scelto) << "the letter did not select the button";
            EXPECT_EQ(clic.count(), 0) << "the shared letter acted";
            Invio();
            ++casi;
            EXPECT_EQ(clic.count(), 1) << "Enter did not act on the button the letter selected";
            risposte.procedi = true;
            chiudi(r, aperte);
        }
    }
    std::cout << "buttons selected by a shared letter: " << casi << '\n';
    EXPECT_GE(casi, 1);
}

// One state of a screen: how it is opened and brought there, the button the focus goes to, and
// what Enter then leaves.
struct Stato {
    Schermo schermo;
    const char *nome;
    std::function<void(Schermo)> apertura;    // the opener's hand-over; none: the defaults
    std::function<void(Schermata &)> prepara; // the user's steps before the button
    const char *bottone;                      // by object name; none: Enter on what the steps focused
    std::function<void(Schermata *, Risposte &)> esito;
    int clic = 0; // the clicks Enter gives the button: 1 where the screen leaves Enter to it then
};

void Entra(Schermata &s, const char *nome)
{
    auto *w = s.findChild<QWidget *>(QString::fromLatin1(nome));
    ASSERT_TRUE(w) << nome;
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QWidget *fuoco = QApplication::focusWidget();
    ASSERT_TRUE(fuoco && (fuoco == w || w->isAncestorOf(fuoco))) << nome;
}

// A click on the screen's control `nome`.
void Clic(Schermata &s, const char *nome)
{
    auto *b = s.findChild<QAbstractButton *>(QString::fromLatin1(nome));
    ASSERT_TRUE(b) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

bool Mostrato(const Schermata &s, const char *nome)
{
    const auto *w = s.findChild<QWidget *>(QString::fromLatin1(nome));
    return w && w->isVisible();
}

// The box `nome` entered and its text replaced at once, as a paste does, without leaving it.
void Sostituisci(Schermata &s, const char *nome, const char *testo)
{
    Entra(s, nome);
    auto *box = s.findChild<QLineEdit *>(QString::fromLatin1(nome));
    ASSERT_TRUE(box) << nome;
    box->setText(QString::fromLatin1(testo));
}

std::string Fuoco()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string("(none)");
}

// The focus went to the box `nome`, and the screen stayed with no box shown.
auto FuocoA(const char *nome)
{
    return [nome](Schermata *s, Risposte &r) {
        ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
        EXPECT_EQ(Fuoco(), nome);
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
    };
}

// A new visit on the visit log's entry panel, the box `nome` entered.
auto NuovaVisita(const char *nome)
{
    return [nome](Schermata &s) {
        Clic(s, "cmdCli_4");
        Entra(s, nome);
    };
}

// `esito`, and the visit log's entry panel still shown.
auto PannelloVisita(std::function<void(Schermata *, Risposte &)> esito)
{
    return [esito](Schermata *s, Risposte &r) {
        esito(s, r);
        EXPECT_TRUE(s && Mostrato(*s, "pctModifica")) << "the panel closed";
    };
}

// The box entered last was checked as leaving it does: its error shown, the focus back on it.
auto Errore(const char *messaggio, const char *box)
{
    return [messaggio, box](Schermata *s, Risposte &r) {
        ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
        EXPECT_EQ(r.messaggi, QStringList{QString::fromLatin1(messaggio)});
        EXPECT_EQ(Fuoco(), box);
    };
}

// The focus moved on from the button as Tab moves it, and the screen stayed with no box shown.
auto Avanti(const char *bottone)
{
    return [bottone](Schermata *s, Risposte &r) {
        ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
        EXPECT_NE(Fuoco(), bottone) << "the focus stayed on the button";
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
    };
}

// The file dialog opened, and the screen stayed with no box shown.
void FinestraDeiFile(Schermata *s, Risposte &r)
{
    ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
    EXPECT_EQ(r.scelte, 1) << "no file dialog";
    EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
}

// The limits editor's steps and outcomes.
// The text typed into the box, left where it is.
void Scrivi(Schermata &s, const char *nome, const char *testo)
{
    Entra(s, nome);
    testapp::digita(QString::fromLatin1(testo));
    QApplication::processEvents();
}

// Free, with nobody personalised: the box that says so as the screen opens is no outcome of Enter.
auto SenzaPersonalizzati(std::function<void(Schermata *, Risposte &)> esito)
{
    return [esito](Schermata *s, Risposte &r) {
        r.messaggi.removeAll(QStringLiteral("Nessun cliente con personalizzazione"));
        esito(s, r);
    };
}

// Client 200 was checked and computed, as leaving his code by Down does: his name, the grids with
// the focus.
void Calcolato(Schermata *s, Risposte &r)
{
    ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
    auto *nome = s->findChild<QLineEdit *>(QStringLiteral("Txt2"));
    auto *griglie = s->findChild<QWidget *>(QStringLiteral("Picture1"));
    auto *mandati = s->findChild<QWidget *>(QStringLiteral("TDBGrid1_0"));
    ASSERT_TRUE(nome && griglie && mandati);
    EXPECT_EQ(nome->text().trimmed(), "ROSSI MARIO");
    EXPECT_TRUE(griglie->isVisible()) << "not computed";
    EXPECT_TRUE(mandati->isAncestorOf(QApplication::focusWidget())) << Fuoco();
    EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
}

// Handed over with a free range of dates: the date boxes are open to typing.
void DateLibere(Schermo)
{
    gTipoPeriodo = kRangeDate;
}

// Free, with a free range of dates.
void LiberoDateLibere(Schermo)
{
    gCodCliente = 0;
    gTipoPeriodoUltimo = kRangeDate;
}

// Free, with client 200 personalised.
void ConPersonalizzato(Schermo)
{
    gCodCliente = 0;
    gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 200"));
    gDbDati.execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpData) "
                                   "VALUES (200, '   z', -2, 38000)"));
}

// The client search's month box shown selected (green); empty when none.
std::string MeseVerde(Schermata &s)
{
    std::string verdi;
    for (int i = 13; i <= 24; ++i) {
        auto *mese = s.findChild<QLineEdit *>(QStringLiteral("Btxt%1").arg(i));
        if (mese && mese->palette().color(QPalette::Base) == QColor(0, 255, 0))
            verdi += mese->objectName().toStdString();
    }
    return verdi;
}

// The client search lists ROSSI alone, 200 on the first row, the current one.
void TrovaRossi(Schermata &s)
{
    for (int i = 1; i <= 12; ++i) {
        auto *box = s.findChild<QLineEdit *>(QStringLiteral("Btxt%1").arg(i));
        ASSERT_TRUE(box);
        box->setText(i == 3 ? QStringLiteral("ROSSI") : QStringLiteral(" "));
    }
    auto *esegui = s.findChild<QAbstractButton *>(QStringLiteral("CmdR2"));
    auto *griglia = s.findChild<grid::TextGrid *>(QStringLiteral("GridRic"));
    ASSERT_TRUE(esegui && griglia);
    esegui->click();
    QApplication::processEvents();
    ASSERT_EQ(griglia->Rows(), 2);
    ASSERT_EQ(griglia->TextMatrix(1, 0).trimmed(), "200");
    griglia->setRow(1);
}

// The row's client was picked and the screen closed, with no box shown.
auto ClienteScelto(int codice)
{
    return [codice](Schermata *s, Risposte &r) {
        EXPECT_FALSE(s && s->isVisible()) << "the screen stayed";
        EXPECT_EQ(gCodCliente, codice);
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
    };
}

// The panel `pannello` closed, and the screen stayed with no box shown.
auto Chiuso(const char *pannello)
{
    return [pannello](Schermata *s, Risposte &r) {
        ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
        auto *p = s->findChild<QWidget *>(QString::fromLatin1(pannello));
        ASSERT_TRUE(p) << pannello;
        EXPECT_FALSE(p->isVisible()) << "the panel stayed";
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
    };
}

// The appointment list's entry panel on a new appointment, the box `casella` entered.
auto NuovoInElenco(const char *casella)
{
    return [casella](Schermata &s) {
        static_cast<EleAppun &>(s).Mu_new->trigger();
        Entra(s, casella);
    };
}

// What `esito` checks, and the appointment list's entry panel still shown.
template <typename Esito> auto PannelloAperto(Esito esito)
{
    return [esito](Schermata *s, Risposte &r) {
        esito(s, r);
        EXPECT_TRUE(static_cast<EleAppun *>(s)->pctGest->isVisible()) << "the panel closed";
    };
}

// The planner's panel on a new appointment, the box `casella` entered.
auto NuovoInAgenda(const char *casella)
{
    return [casella](Schermata &s) {
        static_cast<GAgenda &>(s).NuovoAppuntamento();
        Entra(s, casella);
    };
}

// The product catalogue, the exchange rates and the client holdings, as their openers hand them
// over. The catalogue opened as `azione` hands it over (2 and 3: straight on P1's detail; P1, with no
// price-index setting, is listed with the closed ones).
auto Catalogo(int azione)
{
    return [azione](Schermo quale) {
        if (quale != Schermo::GesProd) return;
        StatoGesProd() = {};
        StatoGesProd().azione = azione;
        if (azione < 2) return;
        StatoGesProd().codProd = QStringLiteral("P1");
        StatoGesProd().ancheClose = 1;
    };
}
// The catalogue's settings outlive the screen: the case's outcome puts them back as they start.
auto CatalogoRimesso(std::function<void(Schermata *, Risposte &)> esito)
{
    return [esito](Schermata *s, Risposte &r) {
        esito(s, r);
        StatoGesProd() = {};
    };
}
// The client holdings with the period's dates open to typing (the opening's period locks them).
void DateAperte(Schermo quale)
{
    if (quale == Schermo::PersCliente) gTipoPeriodoUltimo = kRangeDate;
}
// The exchange rates opened in `modo` (3: to pick, read-only, the date boxes locked).
auto Cambi(int modo)
{
    return [modo](Schermo quale) {
        if (quale != Schermo::GesCambi) return;
        gModoCambi = std::uint8_t(modo);
        gParametro = std::int16_t(modo == 3 ? 1 : 0);
    };
}

// The floating panel `nome` opened as its menu item opens it.
void ApriPannello(Schermata &s, const char *nome)
{
    auto *p = s.findChild<PannelloFlottante *>(QString::fromLatin1(nome));
    ASSERT_TRUE(p) << nome;
    p->apri();
    QApplication::processEvents();
}

// As `esito`, and the panel `nome` stayed open.
auto Aperto(const char *nome, std::function<void(Schermata *, Risposte &)> esito)
{
    return [nome, esito](Schermata *s, Risposte &r) {
        esito(s, r);
        ASSERT_TRUE(s);
        auto *w = s->findChild<QWidget *>(QString::fromLatin1(nome));
        ASSERT_TRUE(w) << nome;
        EXPECT_TRUE(w->isVisible()) << nome << " closed";
    };
}

TEST_F(InvioSulBottoneTest, InvioComeLoDaLoSchermoInOgniStato)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const auto senzaCliente = testapp::SenzaCliente;
    // The pensions' date boxes take the opener's period, or are locked under the proposed one.
    const auto periodoChiamante = [](Schermo) {
        gDataDal = std::int32_t(testsupport::D - 10);
        gDataAl = std::int32_t(testsupport::D + 100);
    };
    const auto periodoProposto = [](Schermo) {
        gDataDal = 0;
        gDataAl = 0;
    };
    // The clients' layout panel opened with the date box `box` entered last.
    const auto layoutDopo = [](const char *box) {
        return [box](Schermata &s) {
            Entra(s, box);
            Clic(s, "Command1_3");
        };
    };
    // The planner opens on the day its opener hands over, whatever an earlier case left there.
    const auto giornoAgenda = [](Schermo) { gDataDal = std::int32_t(testsupport::D); };
    const auto periodoCopia = testapp::PeriodoCopia;
    const auto investito = testapp::Investito;
    const auto categoria = [](Schermo quale) {
        if (quale == Schermo::AggCateg) gCodiceScelto = QStringLiteral("AZIONARI");
    };
    const std::vector<Stato> stati =
        {
            // The client record: Enter goes on from the box entered last, as Down.
            {Schermo::GesCliC,
             "client shown, \"Cod. Fiscale\" entered last, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt1"); },
             "CmdI1",
             FuocoA("Txt2")},
            {Schermo::GesCliC,
             "client shown, \"Cod. Fiscale\" entered last, \"&ELIMINA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt1"); },
             "CmdI2",
             FuocoA("Txt2")},
            {Schermo::GesCliC,
             "no client, the code box entered last, \"&USCITA\"",
             senzaCliente,
             {},
             "CmdI1",
             FuocoA("Txt1")},
            // The category editor: by the box entered last.
            {Schermo::AggCateg, "the code box entered last, \"&USCITA\"", {}, {}, "Cmdv0", Avanti("Cmdv0")},
            {Schermo::AggCateg, "a category shown, \"Totalizzatore\" entered last, \"&CONFERMA\"", categoria,
             [](Schermata &s) { Entra(s, "Btxt1"); }, "Cmdv1", FuocoA("Btxt2")},
            {Schermo::AggCateg, "a category shown, the colour sample entered last, \"&CONFERMA\"", categoria,
             [](Schermata &s) { Entra(s, "Btxt2"); }, "Cmdv1",
             [](Schermata *s, Risposte &r) {
                 ASSERT_TRUE(s && s->isVisible()) << "saved and closed";
                 EXPECT_EQ(r.scelte, 1) << "no colour dialog";
             }},
            // The group editor: the same.
            {Schermo::AggGruppi, "the code box entered last, \"&USCITA\"", {}, {}, "Cmdv0", Avanti("Cmdv0")},
            // The mandate types: as Tab from the code box, as Down among the headings.
            {Schermo::AggTpMan, "the code box entered last, \"&USCITA\"", {}, {}, "Cmdv0", Avanti("Cmdv0")},
            {Schermo::AggTpMan,
             "headings shown, the first entered last, the headings' \"&USCITA\"",
             {},
             [](Schermata &s) {
                 auto *titoli = s.findChild<QAbstractButton *>(QStringLiteral("Command2"));
                 ASSERT_TRUE(titoli);
                 QTest::mouseClick(titoli, Qt::LeftButton);
                 QApplication::processEvents();
                 Entra(s, "Txt4");
             },
             "cmdTitoli0",
             [](Schermata *s, Risposte &r) {
                 FuocoA("Txt5")(s, r);
                 auto *riquadro = s->findChild<QWidget *>(QStringLiteral("Picture1"));
                 ASSERT_TRUE(riquadro);
                 EXPECT_TRUE(riquadro->isVisible()) << "the headings closed";
             }},
            // The code-table picker: the list's row in the list mode, else as Tab.
            {Schermo::GesTabel, "searching, \"&USCITA\"", {}, {}, "cmdRt2", Avanti("cmdRt2")},
            {Schermo::GesTabel,
             "list mode, \"&USCITA\"",
             {},
             [](Schermata &s) {
                 auto *lista = s.findChild<QListWidget *>(QStringLiteral("Lista"));
                 ASSERT_TRUE(lista);
                 ASSERT_GE(lista->count(), 1);
                 lista->setCurrentRow(0);
                 Entra(s, "Lista");
             },
             "cmdRt2",
             [](Schermata *s, Risposte &r) {
                 FuocoA("CodTab")(s, r);
                 auto *codice = s->findChild<QLineEdit *>(QStringLiteral("CodTab"));
                 ASSERT_TRUE(codice);
                 EXPECT_EQ(codice->text().trimmed(), "A1") << "the list's row not taken";
             }},
            // The causals: as Tab off the grid and the boxes.
            {Schermo::GesCaus, "searching, \"&USCITA\"", {}, {}, "cmdRt2", Avanti("cmdRt2")},
            // The localities: as "&CONFERMA" in the list mode, else as Tab.
            {Schermo::GesLocalita, "searching, \"&USCITA\"", {}, {}, "cmdRt2", Avanti("cmdRt2")},
            {Schermo::GesLocalita, "list mode on the first locality of ROMA, \"&USCITA\"",
             [](Schermo) { gCodLocalita = "ROMA"; },
             [](Schermata &s) {
                 Entra(s, "Grid1");
                 auto *lista = s.findChild<grid::TextGrid *>(QStringLiteral("Grid1"));
                 ASSERT_TRUE(lista);
                 ASSERT_GE(lista->Rows(), 3) << "ROMA not listed";
                 lista->setRow(2);
                 gCapLocalita.clear();
             },
             "cmdRt2",
             [](Schermata *s, Risposte &) {
                 EXPECT_FALSE(s && s->isVisible()) << "the screen stayed";
                 EXPECT_TRUE(gCodLocalita.startsWith(QStringLiteral("ROMA"))) << "the row not taken";
                 EXPECT_FALSE(gCapLocalita.trimmed().isEmpty()) << "the row not taken";
             }},
            // The category list and the group picker: as Tab off their lists.
            {Schermo::GesCategorie, "searching, \"&USCITA\"", {}, {}, "cmdRt2", Avanti("cmdRt2")},
            {Schermo::GesGruppi, "searching, \"&USCITA\"", {}, {}, "cmdRt2", Avanti("cmdRt2")},
            // The management fees: to the next date box as Down, whichever control has the focus.
            {Schermo::EleMFee,
             "the third date box entered last, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt3"); },
             "cmdUscita",
             FuocoA("Txt4")},
            // The client record, December entered last: on as Tab from the control that has the focus.
            {Schermo::GesCliC,
             "client shown, December entered last, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt49"); },
             "CmdI1",
             FuocoA("CmdI2")},
            // The default limits: as Tab off the grid.
            {Schermo::GesPerformance, "\"&USCITA\"", {}, {}, "Cmdc0", Avanti("Cmdc0")},
            {Schermo::GesPerformance, "\"&CONFERMA\"", {}, {}, "Cmdc1", Avanti("Cmdc1")},
            // The automatic personalisation: as Tab.
            {Schermo::PersClAu, "\"&ELABORA\"", {}, {}, "Command1_0", Avanti("Command1_0")},
            {Schermo::PersClAu, "\"&USCITA\"", {}, {}, "Command1_1", Avanti("Command1_1")},
            // The average costs: by the field entered last, whatever has the focus.
            {Schermo::EleCMProdotto, "\"&USCITA\"", {}, {}, "CmdRp0", Avanti("CmdRp0")},
            {Schermo::EleCMProdotto, "\"&?\"", {}, {}, "cmdElabora", Avanti("cmdElabora")},
            // The clients by last visit: by the date box entered last, whatever has the focus.
            {Schermo::EleVisit,
             "the \"Dal\" month entered last, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt_2"); },
             "Command1_0",
             FuocoA("Txt_3")},
            {Schermo::EleVisit,
             "the \"al\" year entered last, \"&ESTRAI\"",
             {},
             [](Schermata &s) { Entra(s, "Txt_6"); },
             "Command1_1",
             Avanti("Command1_1")},
            // The movements per product: as Tab while a box was entered last.
            {Schermo::MovxProd,
             "the product box entered last, \"&USCITA\"",
             {},
             {},
             "CmdRp0",
             Avanti("CmdRp0")},
            {Schermo::EleMFee,
             "the last date box entered last, \"&AGGIORNA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt6"); },
             "cmdAggiorna",
             FuocoA("Txt1")},
            // The limits editor: on as Down from the box entered last (checked as Down leaves it),
            // the list's row while the list is shown; once a grid had the focus, or with every box
            // locked, the button's click.
            {Schermo::PersPort,
             "handed over, free dates, the start day entered as it opens, \"&USCITA\"",
             DateLibere,
             {},
             "Command1_0",
             FuocoA("Txt4")},
            {Schermo::PersPort, "handed over, free dates, the end year entered last, \"&USCITA\"", DateLibere,
             [](Schermata &s) { Entra(s, "Txt8"); }, "Command1_0", FuocoA("Txt3")},
            {Schermo::PersPort,
             "handed over, every box locked, \"&USCITA\"",
             {},
             {},
             "Command1_0",
             [](Schermata *s, Risposte &) { EXPECT_FALSE(s && s->isVisible()) << "the screen stayed"; },
             1},
            {Schermo::PersPort,
             "free, as it opens, \"&USCITA\"",
             senzaCliente,
             {},
             "Command1_0",
             SenzaPersonalizzati(FuocoA("Txt2"))},
            {Schermo::PersPort, "free, free dates, the start day entered last, the start date's \">\"",
             LiberoDateLibere, [](Schermata &s) { Entra(s, "Txt3"); }, "cmdData0",
             SenzaPersonalizzati(FuocoA("Txt4"))},
            {Schermo::PersPort, "free, free dates, day 32 typed, refused and left for \"&USCITA\"",
             LiberoDateLibere, [](Schermata &s) { Scrivi(s, "Txt3", "32"); }, "Command1_0",
             SenzaPersonalizzati([](Schermata *s, Risposte &r) {
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 // Once as the full box moved on, once as Enter leaves it again.
                 EXPECT_EQ(r.messaggi.join(QStringLiteral(" | ")).toStdString(),
                           "GIORNO INIZIALE ERRATO | GIORNO INIZIALE ERRATO");
                 EXPECT_EQ(Fuoco(), "Txt3");
             })},
            {Schermo::PersPort, "free, client 200 typed and not left, \"&USCITA\"", senzaCliente,
             [](Schermata &s) { Scrivi(s, "Txt1", "200"); }, "Command1_0", SenzaPersonalizzati(Calcolato)},
            {Schermo::PersPort,
             "free, client 200 computed, the mandates grid entered last, the start date's \">\"",
             senzaCliente,
             [](Schermata &s) {
                 Scrivi(s, "Txt1", "200");
                 testapp::premi(QApplication::focusWidget(), Qt::Key_Down);
                 for (int i = 0; i < 3; ++i)
                     QApplication::processEvents();
                 Entra(s, "TDBGrid1_0");
             },
             "cmdData0",
             [](Schermata *s, Risposte &r) {
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 EXPECT_EQ(r.scelte, 1) << "no date picker";
             },
             1},
            {Schermo::PersPort, "free, the list of personalised clients shown", ConPersonalizzato,
             [](Schermata &s) {
                 auto *elenco = s.findChild<QAction *>(QStringLiteral("MuElenco"));
                 ASSERT_TRUE(elenco);
                 elenco->trigger();
                 QApplication::processEvents();
                 Entra(s, "ListCli");
             },
             nullptr,
             [](Schermata *s, Risposte &r) {
                 gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 200"));
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 auto *lista = s->findChild<QWidget *>(QStringLiteral("ListCli"));
                 auto *codice = s->findChild<QLineEdit *>(QStringLiteral("Txt1"));
                 ASSERT_TRUE(lista && codice);
                 EXPECT_FALSE(lista->isVisible());
                 EXPECT_EQ(codice->text(), "200") << "the list's row not taken";
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             }},
            // The client search: the grid's row while the grid was entered last, else on from the box
            // entered last as Down (a month toggled first, as Tab after "DIC"), whatever has the focus.
            {Schermo::ChkCli,
             "box 1 entered as it opens, \"&USCITA\"",
             {},
             [](Schermata &) { ASSERT_EQ(Fuoco(), "Btxt1"); },
             "CmdR0",
             FuocoA("Btxt2")},
            {Schermo::ChkCli,
             "\"Nome\" entered last, \"&ESEGUI\"",
             {},
             [](Schermata &s) { Entra(s, "Btxt3"); },
             "CmdR2",
             FuocoA("Btxt4")},
            {Schermo::ChkCli,
             "\"Nome\" entered last, the check \"Abbin.\"",
             {},
             [](Schermata &s) { Entra(s, "Btxt3"); },
             "chkAbbin",
             [](Schermata *s, Risposte &r) {
                 FuocoA("Btxt4")(s, r);
                 auto *abbinati = s->findChild<QAbstractButton *>(QStringLiteral("chkAbbin"));
                 ASSERT_TRUE(abbinati);
                 EXPECT_FALSE(abbinati->isChecked()) << "the check was ticked";
             }},
            {Schermo::ChkCli,
             "\"MAR\" entered last, \"&STAMPA\"",
             {},
             [](Schermata &s) { Entra(s, "Btxt15"); },
             "CmdR3",
             [](Schermata *s, Risposte &r) {
                 FuocoA("Btxt16")(s, r);
                 EXPECT_EQ(MeseVerde(*s), "Btxt15") << "the month was not toggled";
             }},
            {Schermo::ChkCli,
             "\"DIC\" entered last, \"&ESEGUI\"",
             {},
             [](Schermata &s) { Entra(s, "Btxt24"); },
             "CmdR2",
             [](Schermata *s, Risposte &r) {
                 FuocoA("CmdR3")(s, r);
                 EXPECT_EQ(MeseVerde(*s), "") << "December was toggled";
             }},
            {Schermo::ChkCli,
             "ROSSI found, the grid entered on his row, \"&ESEGUI\"",
             {},
             [](Schermata &s) {
                 TrovaRossi(s);
                 Entra(s, "GridRic");
             },
             "CmdR2",
             ClienteScelto(200)},
            {Schermo::ChkCli,
             "ROSSI found, the nations' list left for \"&ESEGUI\"",
             {},
             [](Schermata &s) {
                 TrovaRossi(s);
                 Entra(s, "Btxt6");
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
                 QApplication::processEvents();
                 ASSERT_EQ(Fuoco(), "Lista1");
             },
             "CmdR2",
             ClienteScelto(200)},
            // The appointment list: on from the box entered last, or the interventions pane's current
            // row; the column panel leaves Enter to its buttons. The planner moves on only from a
            // focused box: a button keeps its click.
            {Schermo::EleAppun,
             "the first day's month entered last, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt_2"); },
             "CmdR_0",
             FuocoA("Txt_3")},
            {Schermo::EleAppun,
             "the last day's year entered last, \"&AGGIORNA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt_6"); },
             "CmdR_1",
             FuocoA("Txt_1")},
            {Schermo::EleAppun,
             "a new appointment, the note entered last, \"&CONFERMA\"",
             {},
             NuovoInElenco("Txt_17"),
             "cmdCli_1",
             PannelloAperto(FuocoA("Txt_18"))},
            {Schermo::EleAppun,
             "a new appointment, the reason entered last, the panel's \"&USCITA\"",
             {},
             NuovoInElenco("Txt_18"),
             "cmdCli_0",
             PannelloAperto(Avanti("cmdCli_0"))},
            {Schermo::EleAppun,
             "the interventions pane on its first row, \"&INTERVENTI\"",
             {},
             [](Schermata &s) {
                 NuovoInElenco("Txt_16")(s);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
                 QApplication::processEvents();
                 ASSERT_TRUE(static_cast<EleAppun &>(s).pctAzioni->isVisible());
             },
             "cmzAzioni_1",
             [](Schermata *s, Risposte &r) {
                 FuocoA("Txt_18")(s, r);
                 auto *elenco = static_cast<EleAppun *>(s);
                 EXPECT_FALSE(elenco->pctAzioni->isVisible()) << "the pane stayed";
                 EXPECT_EQ(elenco->Txt[16]->text(), "I1");
                 EXPECT_EQ(elenco->Txt[17]->text(), "PRIMO");
             }},
            {Schermo::EleAppun,
             "an empty catalogue, the interventions pane, its \"&USCITA\" reached from \"&INTERVENTI\"",
             {},
             [](Schermata &s) {
                 gDbVisite.execute(QStringLiteral("DELETE FROM TabAzioni"), {}, true);
                 NuovoInElenco("Txt_16")(s);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
                 QApplication::processEvents();
                 ASSERT_TRUE(static_cast<EleAppun &>(s).pctAzioni->isVisible());
                 Entra(s, "cmzAzioni_1");
                 Entra(s, "cmzAzioni_0");
             },
             nullptr,
             [](Schermata *s, Risposte &r) {
                 gDbVisite.execute(
                     QStringLiteral(
                         "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('I1', 'PRIMO')"),
                     {}, true);
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 EXPECT_FALSE(static_cast<EleAppun *>(s)->pctAzioni->isVisible())
                     << "the pane's exit was not clicked";
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             }},
            {Schermo::EleAppun,
             "the column panel, \"&ABBANDONA\"",
             {},
             [](Schermata &s) { static_cast<EleAppun &>(s).Mu_lay->trigger(); },
             "Command1_1",
             Chiuso("pctColonne"),
             1},
            {Schermo::GAgenda,
             "a new appointment, the note entered last, the panel's \"&USCITA\"",
             giornoAgenda,
             NuovoInAgenda("Txt9"),
             "cmdCli1",
             Chiuso("pctGest"),
             1},
            {Schermo::GAgenda,
             "a new appointment, the reason entered last, \"&CONFERMA\"",
             giornoAgenda,
             NuovoInAgenda("Txt10"),
             "cmdCli0",
             Chiuso("pctGest"),
             1},
            // The year-by-year situation and the saved situations viewer: by the client box entered
            // last, as Tab (the net/gross choice, the name box) or to the other box as Down.
            {Schermo::SitAnnua,
             "client handed over, the net/gross choice current, \"&USCITA\"",
             {},
             {},
             "CmdRp0",
             FuocoA("CmdRp1")},
            {Schermo::SitAnnua, "no client, the code box entered last, \"&USCITA\"", senzaCliente,
             [](Schermata &s) { Entra(s, "Txt1"); }, "CmdRp0", FuocoA("Txt2")},
            // The name box left toward the exit unchecked: Enter goes on as Tab from the box, so that
            // its check comes now.
            {Schermo::SitAnnua, "no client, the name box entered last, \"&USCITA\"", senzaCliente,
             [](Schermata &s) { Entra(s, "Txt2"); }, "CmdRp0", FuocoA("Combo1")},
            {Schermo::SitAnnua, "no client, the net/gross choice entered last, \"&TIPO ELENCO\"",
             senzaCliente, [](Schermata &s) { Entra(s, "Combo1"); }, "CmdRp2", Avanti("CmdRp2")},
            {Schermo::SitCliSt, "no client, the code box entered last, \"&USCITA\"", senzaCliente,
             [](Schermata &s) { Entra(s, "Txt1"); }, "CmdRp0", FuocoA("Txt2")},
            {Schermo::SitCliSt, "no client, the name box entered last, \"&FILES\"", senzaCliente,
             [](Schermata &s) { Entra(s, "Txt2"); }, "CmdFile", FuocoA("cmbNome")},
            // The viewer with no client box current (the list entered last, a client just found by
            // his code): the button's click.
            {Schermo::SitCliSt, "no client, the list entered last, \"&FILES\"", senzaCliente,
             [](Schermata &s) { Entra(s, "cmbNome"); }, "CmdFile", FinestraDeiFile, 1},
            {Schermo::SitCliSt, "no client, client 200 typed in the code box and found, \"&FILES\"",
             senzaCliente,
             [](Schermata &s) {
                 Scrivi(s, "Txt1", "200");
                 Entra(s, "Txt2");
                 QApplication::processEvents();
                 auto *nome = s.findChild<QLineEdit *>(QStringLiteral("Txt2"));
                 ASSERT_TRUE(nome);
                 ASSERT_EQ(nome->text(), QStringLiteral("ROSSI MARIO")) << "client 200 not found";
             },
             "CmdFile", FinestraDeiFile, 1},
            // A client typed and not left, looked up for the button the mouse went to: "&ELIMINA"
            // leaves the code box unchecked and current, "&FILES" leaves it as a check would.
            {Schermo::SitCliSt, "no client, client 200 typed and not left, \"&ELIMINA\"", senzaCliente,
             [](Schermata &s) { Scrivi(s, "Txt1", "200"); }, "CmdRp1", FuocoA("Txt2")},
            {Schermo::SitCliSt, "no client, client 200 typed and not left, \"&FILES\"", senzaCliente,
             [](Schermata &s) { Scrivi(s, "Txt1", "200"); }, "CmdFile", FinestraDeiFile, 1},
            // The movement entry, the movement maintenance and the movement search: on from the box
            // entered last, whatever has the focus; the search's grid mode picks the grid's line.
            {Schermo::AggMovCl,
             "the expenses entered last, \"&CONFERMA \"",
             {},
             [](Schermata &s) { Entra(s, "Txt12"); },
             "CmdI2",
             FuocoA("Txt13")},
            {Schermo::AggMovCl,
             "the promoter's share entered last, \"&CONFERMA \"",
             {},
             [](Schermata &s) { Entra(s, "Txt17"); },
             "CmdI2",
             FuocoA("CmdI4")},
            {Schermo::GesMovim,
             "empty, the movement code entered last, \"&CONFERMA\"",
             [](Schermo) { gNumMovimento = 0; },
             {},
             "CmdI0",
             FuocoA("Txt2")},
            {Schermo::GesMovim, "empty, the promoter's share entered last, \"&CONFERMA\"",
             [](Schermo) { gNumMovimento = 0; }, [](Schermata &s) { Entra(s, "Txt17"); }, "CmdI0",
             FuocoA("CmdI2")},
            {Schermo::ChkMov, "the mandate box entered last, \"&?\"", {}, {}, "CmdR2", FuocoA("Txt2")},
            {Schermo::ChkMov,
             "the end year entered last, \"&?\"",
             {},
             [](Schermata &s) { Entra(s, "Txt11"); },
             "CmdR2",
             FuocoA("CmdR0")},
            {Schermo::ChkMov,
             "grid mode, \"&USCITA\"",
             {},
             [](Schermata &s) {
                 for (const char *data : {"Txt6", "Txt7", "Txt8"})
                     s.findChild<QLineEdit *>(QString::fromLatin1(data))->setText(QStringLiteral(" "));
                 auto *cerca = s.findChild<QAbstractButton *>(QStringLiteral("CmdR2"));
                 auto *seleziona = s.findChild<QAbstractButton *>(QStringLiteral("CmdR1"));
                 ASSERT_TRUE(cerca && seleziona);
                 cerca->click();
                 QApplication::processEvents();
                 ASSERT_TRUE(seleziona->isVisible()) << "nothing found";
                 seleziona->click();
                 QApplication::processEvents();
                 ASSERT_EQ(Fuoco(), "Grid1");
             },
             "CmdR0",
             [](Schermata *s, Risposte &r) {
                 EXPECT_FALSE(s && s->isVisible()) << "the screen stayed";
                 EXPECT_EQ(gNumMovimento, 1) << "the grid's line not picked";
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             }},
            // The two copies and the visit log: as Down from the box entered last, as Tab after the last
            // one, whatever has the focus; not with the movement copy's mandate list entered last, nor
            // on the visit log with its entry panel hidden.
            {Schermo::CopiaMan,
             "no client, the code box entered last, \"&USCITA\"",
             senzaCliente,
             {},
             "CmdRp",
             FuocoA("Txt2")},
            {Schermo::CopiaMan, "the end month entered last, \"&USCITA\"", periodoCopia,
             [](Schermata &s) { Entra(s, "Txt4"); }, "CmdRp", FuocoA("Txt5")},
            {Schermo::CopiaMan, "a wrong end month entered last, \"&USCITA\"", periodoCopia,
             [](Schermata &s) { Sostituisci(s, "Txt4", "13"); }, "CmdRp",
             Errore("MESE INIZIALE ERRATO", "Txt4")},
            {Schermo::CopiaMan, "invested, the net/gross box entered last, \"&DUPLICA\"", investito,
             [](Schermata &s) { Entra(s, "Combo1"); }, "cmdCopia", FuocoA("Txt3")},
            {Schermo::CopiaMan, "invested, the registration year entered last, \"&Inverti\"", investito,
             [](Schermata &s) { Entra(s, "Txt11"); }, "cmdInverti", Avanti("cmdInverti")},
            {Schermo::CopiaMov, "the target's code entered last, \"&USCITA\"", periodoCopia,
             [](Schermata &s) { Entra(s, "Txt9"); }, "CmdRp", FuocoA("Txt10")},
            {Schermo::CopiaMov, "the suffix entered last, \"&DUPLICA\"", periodoCopia,
             [](Schermata &s) { Entra(s, "Txt11"); }, "cmdCopia", Avanti("cmdCopia")},
            {Schermo::CopiaMov, "the mandate list entered last, \"&USCITA\"", periodoCopia,
             [](Schermata &s) { Entra(s, "cmbMandati"); }, "CmdRp",
             [](Schermata *s, Risposte &r) {
                 EXPECT_FALSE(s && s->isVisible()) << "the screen stayed";
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             },
             1},
            {Schermo::GesVisit,
             "a new visit, its year entered last, \"&CONFERMA\"",
             {},
             NuovaVisita("Txt_3"),
             "cmdCli_2",
             PannelloVisita(FuocoA("Txt_4"))},
            {Schermo::GesVisit,
             "a new visit, a wrong month entered last, \"&CONFERMA\"",
             {},
             [](Schermata &s) {
                 NuovaVisita("Txt_2")(s);
                 Sostituisci(s, "Txt_2", "13");
             },
             "cmdCli_2",
             PannelloVisita(Errore("MESE VISITA ERRATO", "Txt_2"))},
            {Schermo::GesVisit,
             "a new visit, the last box entered last, the panel's \"&ESCI\"",
             {},
             NuovaVisita("Txt_13"),
             "Command1",
             PannelloVisita(Avanti("Command1"))},
            {Schermo::GesVisit,
             "a new visit left by the panel's \"&ESCI\", \"&INSERISCI\"",
             {},
             [](Schermata &s) {
                 NuovaVisita("Txt_2")(s);
                 Clic(s, "Command1");
                 ASSERT_FALSE(Mostrato(s, "pctModifica"));
             },
             "cmdCli_4",
             [](Schermata *s, Risposte &r) {
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 EXPECT_TRUE(Mostrato(*s, "pctModifica")) << "no new visit";
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             },
             1},
            // The product catalogue: as Tab from a button, in the list to pick or to manage and in the
            // detail (Down only from the detail box that has the focus).
            {Schermo::GesProd,
             "list to pick, \"&USCITA\"",
             Catalogo(0),
             {},
             "cmdRt2",
             CatalogoRimesso(Avanti("cmdRt2"))},
            {Schermo::GesProd,
             "list to manage, \"&USCITA\"",
             Catalogo(1),
             {},
             "cmdRt2",
             CatalogoRimesso(Avanti("cmdRt2"))},
            {Schermo::GesProd, "P1's detail, a box entered last, \"&USCITA\"", Catalogo(3),
             [](Schermata &s) { Entra(s, "Txt6"); }, "CmdT1", CatalogoRimesso(Avanti("CmdT1"))},
            {Schermo::GesProd, "P1's detail, a box entered last, \"&CONFERMA\"", Catalogo(3),
             [](Schermata &s) { Entra(s, "Txt6"); }, "CmdT0", CatalogoRimesso(Avanti("CmdT0"))},
            // The exchange rates: by the date box entered last, as Down; the year's to the grid.
            {Schermo::GesCambi, "the month box entered last, \"&MONETE\"", Cambi(2),
             [](Schermata &s) { Entra(s, "Txt2"); }, "CmdRp2", FuocoA("Txt3")},
            {Schermo::GesCambi, "the year box entered last, \"&USCITA\"", Cambi(2),
             [](Schermata &s) { Entra(s, "Txt3"); }, "CmdRp0",
             [](Schermata *s, Risposte &r) {
                 ASSERT_TRUE(s && s->isVisible()) << "the screen closed";
                 auto *griglia = s->findChild<QWidget *>(QStringLiteral("tdbgCambi"));
                 ASSERT_TRUE(griglia);
                 EXPECT_TRUE(griglia->isAncestorOf(QApplication::focusWidget())) << Fuoco();
                 EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join(QStringLiteral(" | ")).toStdString();
             }},
            {Schermo::GesCambi,
             "to pick, the boxes unlocked by a day back, the day entered last, \"&USCITA\"", Cambi(3),
             [](Schermata &s) {
                 auto *indietro = s.findChild<QAbstractButton *>(QStringLiteral("imgDown"));
                 ASSERT_TRUE(indietro);
                 QTest::mouseClick(indietro, Qt::LeftButton);
                 QApplication::processEvents();
                 Entra(s, "Txt1");
             },
             "CmdRp0", FuocoA("Txt2")},
            // The client holdings: by the box entered last, as Down (past the locked dates), and as Tab
            // after the last one.
            {Schermo::PersCliente, "as it opens, \"&USCITA\"", {}, {}, "CmdRp0", FuocoA("Txt2")},
            {Schermo::PersCliente,
             "the name entered last, the dates locked, \"&USCITA\"",
             {},
             [](Schermata &s) { Entra(s, "Txt2"); },
             "CmdRp0",
             FuocoA("Txt1")},
            {Schermo::PersCliente, "the start year entered last, \"&USCITA\"", DateAperte,
             [](Schermata &s) { Entra(s, "Txt5"); }, "CmdRp0", FuocoA("Txt6")},
            {Schermo::PersCliente, "the end year entered last, the end date's \">\"", DateAperte,
             [](Schermata &s) { Entra(s, "Txt8"); }, "cmdData1", FuocoA("CmdRp0")},
        // The pension funds, the movements per product and the clients by last visit: Enter by the
        // box entered last from every control, panels included; the button's click where they give
        // Enter no use (the pensions' print choices, after the products' net/gross list, before the
        // clients' date boxes).
        {Schermo::Pensioni,
         "as it opens on the proposed period, every box locked, \"&USCITA\"",
         periodoProposto,
         {},
         "CmdRp",
         FuocoA("CmdRp")},
        {Schermo::Pensioni,
         "as it opens on the opener's period, \"&USCITA\"",
         periodoChiamante,
         {},
         "CmdRp",
         FuocoA("Txt4")},
        {Schermo::Pensioni, "the from-month entered last, \"&USCITA\"", periodoChiamante,
         [](Schermata &s) { Entra(s, "Txt4"); }, "CmdRp", FuocoA("Txt5")},
        {Schermo::Pensioni, "the to-year entered last, \"&USCITA\"", periodoChiamante,
         [](Schermata &s) { Entra(s, "Txt8"); }, "CmdRp", FuocoA("Txt3")},
        {Schermo::Pensioni, "the net/gross list entered last, \"&USCITA\"", periodoChiamante,
         [](Schermata &s) { Entra(s, "Combo1"); }, "CmdRp", Avanti("CmdRp")},
        {Schermo::Pensioni,
         "the save panel shown, its \"&USCITA\"",
         {},
         [](Schermata &s) { ApriPannello(s, "pctMemo"); },
         "cmdMemo1",
         Aperto("pctMemo", Avanti("cmdMemo1"))},
        {Schermo::Pensioni,
         "the print choices shown, their \"&USCITA\"",
         {},
         [](Schermata &s) {
             Entra(s, "Txt4");
             ApriPannello(s, "Picture1");
         },
         "PrtNO",
         Chiuso("Picture1"),
         1},
        {Schermo::MovxProd,
         "the to-year entered last, \"&ESTRAI\"",
         {},
         [](Schermata &s) { Entra(s, "Txt7"); },
         "CmdRp2",
         Avanti("CmdRp2")},
        {Schermo::MovxProd,
         "the net/gross list entered last, the print panel's \"&ANNULLA\"",
         {},
         [](Schermata &s) {
             Clic(s, "CmdRp1");
             Entra(s, "Combo1");
         },
         "cmdPRT1",
         Chiuso("FramePrt"),
         1},
        {Schermo::EleVisit,
         "the \"Dal\" month entered last, the layout panel's \"&CONFERMA\"",
         {},
         layoutDopo("Txt_2"),
         "CmdLayOut_0",
         // The next date box lies under the panel, which keeps the screen's controls: nothing moves.
         Aperto("pctLayOut", FuocoA("CmdLayOut_0"))},
        {Schermo::EleVisit,
         "the \"al\" year entered last, the layout panel's \"&CONFERMA\"",
         {},
         layoutDopo("Txt_6"),
         "CmdLayOut_0",
         Aperto("pctLayOut", FuocoA("CmdLayOut_1"))},
        {Schermo::EleVisit,
         "no date box entered, the layout panel's \"&USCITA\"",
         {},
         [](Schermata &s) { Clic(s, "Command1_3"); },
         "CmdLayOut_1",
         Chiuso("pctLayOut"),
         1},
        };
    for (const Stato &st : stati) {
        SCOPED_TRACE(NomeSchermo(st.schermo).toStdString() + ", " + st.nome);
        stato = st.apertura;
        Risposte risposte;
        Record r = apriRecord(st.schermo, -1);
        ASSERT_TRUE(r.s);
        if (st.prepara) st.prepara(*r.s);
        std::optional<QSignalSpy> clic;
        if (st.bottone) {
            auto *bottone = r.s->findChild<QAbstractButton *>(QString::fromLatin1(st.bottone));
            ASSERT_TRUE(bottone);
            ASSERT_TRUE(bottone->isVisible());
            ASSERT_TRUE(FuocoSul(bottone, risposte))
                << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
            clic.emplace(bottone, &QAbstractButton::clicked);
        }
        Invio();
        EXPECT_EQ(clic ? int(clic->count()) : 0, st.clic)
            << (st.clic ? "Enter did not click the focused button" : "Enter pressed the focused button");
        st.esito(r.s.data(), risposte);
        risposte.procedi = true;
        chiudi(r, aperte);
        stato = {};
    }
}

} // namespace invioselbottone
