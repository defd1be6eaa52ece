// The keys a screen gives a use of its own, swept over every kind of control that can have the
// focus there: a button, a check box, a drop-down, a list, a spin box, and the box entered last
// itself. In the state a row names, the key does what the row says whichever of them has the focus,
// and the control never sees it; where no row takes the key, the control has it.
#include "ui/TastiDelloSchermo.h"
#include "agenda/EleAppun.h"
#include "app/ConsegneDellApertura.h"
#include "app/SchermiSulLibro.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/GlobaliDati.h"
#include "support/AreaMdi.h"
#include "support/FakeLauncher.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/SoloTab.h"
#include "ui/TastiAccesso.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace nivaro;

namespace tastidelloschermo
{

using testapp::Risposte;

// The screens shown modally meanwhile, by name.
class RisposteEFinestre : public Risposte
{
  public:
    QStringList finestre;
    int showModal(QDialog &finestra) override
    {
        finestre << finestra.objectName();
        return Risposte::showModal(finestra);
    }
};

std::string Nome(const QWidget *w)
{
    return w ? w->objectName().toStdString() : std::string("(none)");
}

// Counts the keys that reach the control itself, past every watch of the application.
class TastiArrivati : public QObject
{
  public:
    explicit TastiArrivati(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    ~TastiArrivati() override
    {
        if (m_w) m_w->removeEventFilter(this);
    }
    int arrivati = 0;
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) ++arrivati;
        return false;
    }

  private:
    QPointer<QWidget> m_w;
};

// The kinds of control that can have the focus on a screen.
enum class Tipo { Bottone, Casella, Elenco, Lista, Spin, CasellaEntrata };

const char *NomeTipo(Tipo t)
{
    switch (t) {
    case Tipo::Bottone:
        return "button";
    case Tipo::Casella:
        return "check box";
    case Tipo::Elenco:
        return "drop-down";
    case Tipo::Lista:
        return "list";
    case Tipo::Spin:
        return "spin box";
    case Tipo::CasellaEntrata:
        return "the box entered last";
    }
    return "";
}

bool DelTipo(QWidget *w, Tipo t)
{
    switch (t) {
    case Tipo::Bottone: {
        auto *b = qobject_cast<QAbstractButton *>(w);
        return b && !b->isCheckable() && (qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)) &&
               b->text() != QLatin1String("&USCITA");
    }
    case Tipo::Casella:
        return qobject_cast<QCheckBox *>(w);
    case Tipo::Elenco:
        return qobject_cast<QComboBox *>(w);
    case Tipo::Lista:
        return qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QTableView *>(w);
    case Tipo::Spin:
        return qobject_cast<QAbstractSpinBox *>(w);
    case Tipo::CasellaEntrata:
        return false;
    }
    return false;
}

// The first control of the kind the user can put the focus on (shown, enabled, taking the focus,
// no part of another control); null when the screen has none.
QWidget *ControlloDelTipo(Schermata &s, Tipo t, QWidget *casella)
{
    if (t == Tipo::CasellaEntrata) return casella;
    for (QWidget *w : s.findChildren<QWidget *>()) {
        if (!DelTipo(w, t) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        bool parte = false;
        for (QWidget *p = w->parentWidget(); p && p != &s; p = p->parentWidget())
            if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) ||
                qobject_cast<QAbstractItemView *>(p))
                parte = true;
        if (!parte) return w;
    }
    return nullptr;
}

// What a key does in a row's state: where the focus goes, the screen it opens, or nothing of the
// screen's (the control has the key).
struct Esito {
    const char *fuoco = nullptr;    // the control the focus goes to
    const char *finestra = nullptr; // the screen shown modally
    bool alControllo = false;       // the key is the focused control's
    // As Tab: the focus goes where Tab sends it from the focused control, or from the box entered
    // last when the control took the focus from it without its check.
    bool comeTab = false;
    // As Tab from the focused control, whichever box it took the focus from.
    bool tabDalControllo = false;
};

Esito Fuoco(const char *nome)
{
    return {nome, nullptr, false, false};
}
Esito Finestra(const char *nome)
{
    return {nullptr, nome, false, false};
}
const Esito kAlControllo{nullptr, nullptr, true, false};
const Esito kComeTab{nullptr, nullptr, false, true};
const Esito kTabDalControllo{nullptr, nullptr, false, false, true};

// One row of a screen's keys: the state the user's steps leave, the key and what it does.
struct Riga {
    Schermo schermo;
    const char *stato;
    std::function<void(Schermo)> apertura; // the opener's hand-over; none: the defaults
    std::function<void(Schermata &)> prepara;
    const char *casella; // the box entered last: the state's own box
    Qt::Key tasto;
    Esito esito;
    // What the key does when the screen's drop-down has the focus, where the drop-down is a box of
    // the screen's own (it makes no box current): none, the same as from the other controls.
    std::optional<Esito> elenco = std::nullopt;
    // A control of the state's own besides the first of each kind (a panel's button).
    const char *ancheSu = nullptr;
    // What shows the box's panel before the box is entered; none: the box is on the screen.
    std::function<void(Schermata &)> pannello = {};
};

void Entra(Schermata &s, const char *nome)
{
    auto *w = s.findChild<QWidget *>(QString::fromLatin1(nome));
    ASSERT_TRUE(w) << nome;
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w) << nome;
}

// The key's code as the tables have it.
int Codice(Qt::Key tasto)
{
    const QKeyEvent e(QEvent::KeyPress, tasto, Qt::NoModifier);
    return CodiceTasto(e);
}

class TastiDelloSchermoTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [this](Schermo quale) {
            if (apertura) apertura(quale);
        };
    }
    std::function<void(Schermo)> apertura;
};

TEST_F(TastiDelloSchermoTest, OgniTastoDaOgniControlloInOgniStato)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    using testapp::PeriodoCopia, testapp::SenzaCliente;
    const auto liberoDateLibere = [](Schermo) {
        gCodCliente = 0;
        gTipoPeriodoUltimo = kRangeDate;
    };
    const auto dateLibere = [](Schermo) { gTipoPeriodoUltimo = kRangeDate; };
    const auto senzaProdotto = [](Schermo) { gCodProdotto.clear(); };
    const auto griglia = [](const char *nome) {
        return [nome](Schermata &s) {
            auto *g = s.findChild<QWidget *>(QString::fromLatin1(nome));
            ASSERT_TRUE(g) << nome;
            QWidget *vista = g->findChild<QTableView *>();
            (vista ? vista : g)->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        };
    };
    // The net/gross choice of the two situations is a box of the screen's (it makes no client
    // box current): its arrows and F4 are its own; Enter goes on as Tab from it where a box of the
    // screen's takes Enter, and is its own where none does.
    const Esito dalla = kAlControllo;
    // The client's list with a row, so that its grid keeps the focus.
    bool appuntamentoScritto = false;
    const auto unAppuntamento = [this, &appuntamentoScritto](Schermo) {
        if (!appuntamentoScritto) libro.appuntamento(200, double(Oggi().day() + 1), QStringLiteral("I1"));
        appuntamentoScritto = true;
    };
    const auto movimentoNuovo = [](Schermo quale) {
        if (quale == Schermo::AggMovCl) gTabMovTemp = QStringLiteral("MovCliente");
        gNumMovimento = 0;
    };
    const auto nuovaVisita = [](Schermata &s) {
        s.findChild<QAbstractButton *>(QStringLiteral("cmdCli_4"))->click();
        QApplication::processEvents();
    };
    const auto nuovoAppuntamento = [](Schermata &s) {
        static_cast<EleAppun &>(s).Mu_new->trigger();
        QApplication::processEvents();
    };
    const auto parametri = [](Schermata &) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QApplication::processEvents();
    };
    const std::vector<Riga> righe = {
        // The client search: by the box entered last until a fixed list or the grid has the focus.
        {Schermo::ChkCli, "\"Provincia\" entered last", {}, {}, "Btxt5", Qt::Key_Down, Fuoco("Btxt6")},
        {Schermo::ChkCli, "\"Provincia\" entered last", {}, {}, "Btxt5", Qt::Key_Up, Fuoco("Btxt4")},
        {Schermo::ChkCli, "\"Provincia\" entered last", {}, {}, "Btxt5", Qt::Key_Home, Fuoco("Btxt1")},
        {Schermo::ChkCli, "\"Provincia\" entered last", {}, {}, "Btxt5", Qt::Key_Return, Fuoco("Btxt6")},
        {Schermo::ChkCli, "\"Nazione\" entered last", {}, {}, "Btxt6", Qt::Key_F4, Fuoco("Lista1")},
        {Schermo::ChkCli, "the grid", {}, griglia("GridRic"), nullptr, Qt::Key_Down, kAlControllo},
        {Schermo::ChkCli, "the grid", {}, griglia("GridRic"), nullptr, Qt::Key_Home, kAlControllo},
        // The check: while a box is current (only a grid clears it), to the next enabled box; the
        // period boxes of a preset period are not.
        {Schermo::CkPersCl, "box 2 entered last", {}, {}, "Txt2", Qt::Key_Return, Fuoco("Txt1")},
        {Schermo::CkPersCl, "box 2 entered last", {}, {}, "Txt2", Qt::Key_Down, Fuoco("Txt1")},
        {Schermo::CkPersCl, "box 2 entered last", {}, {}, "Txt2", Qt::Key_Up, Fuoco("Txt1")},
        {Schermo::CkPersCl, "box 1 entered last", {}, {}, "Txt1", Qt::Key_F4, Finestra("ChkCli")},
        {Schermo::CkPersCl,
         "box 2 entered last, the parameters shown",
         {},
         parametri,
         "Txt2",
         Qt::Key_Return,
         Fuoco("Txt1"),
         std::nullopt,
         "Command1"},
        // The year-by-year situation: the client boxes by the box entered last.
        {Schermo::SitAnnua,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         dalla},
        {Schermo::SitAnnua,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Down,
         Fuoco("Txt2"),
         dalla},
        {Schermo::SitAnnua,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Up,
         Fuoco("Txt2"),
         dalla},
        {Schermo::SitAnnua,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Return,
         Fuoco("Txt2"),
         kComeTab},
        {Schermo::SitAnnua,
         "no client, name box",
         SenzaCliente,
         {},
         "Txt2",
         Qt::Key_Return,
         kComeTab,
         kComeTab},
        {Schermo::SitAnnua, "no client, name box", SenzaCliente, {}, "Txt2", Qt::Key_Home, Fuoco("Txt1")},
        // The saved situations: the same boxes; with the file list current the keys are its own.
        {Schermo::SitCliSt,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         dalla},
        {Schermo::SitCliSt,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Down,
         Fuoco("Txt2"),
         dalla},
        {Schermo::SitCliSt,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Up,
         Fuoco("Txt2"),
         dalla},
        {Schermo::SitCliSt,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Return,
         Fuoco("Txt2"),
         dalla},
        {Schermo::SitCliSt, "no client, name box", SenzaCliente, {}, "Txt2", Qt::Key_Return, kComeTab, dalla},
        // The pensions: by the box entered last from whatever has the focus; the net/gross list makes
        // no box current, so its keys are its own but Enter, which goes on as Tab; Home only from the grid.
        {Schermo::Pensioni,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         dalla},
        {Schermo::Pensioni,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Return,
         Fuoco("Txt2"),
         kTabDalControllo},
        {Schermo::Pensioni,
         "no client, name box",
         SenzaCliente,
         {},
         "Txt2",
         Qt::Key_Up,
         Fuoco("Txt1"),
         dalla},
        {Schermo::Pensioni,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Down,
         Fuoco("Txt2"),
         dalla},
        {Schermo::Pensioni, "no client, the grid", SenzaCliente, griglia("Grid1"), nullptr, Qt::Key_Home,
         kAlControllo},
        // The movements per product: by the box entered last from whatever has the focus; the
        // net/gross list makes no box current, so its keys are its own.
        {Schermo::MovxProd, "product box", {}, {}, "Txt1", Qt::Key_F4, Finestra("GesProd"), dalla},
        {Schermo::MovxProd, "product box", {}, {}, "Txt1", Qt::Key_Return, kComeTab, dalla},
        {Schermo::MovxProd, "product box", {}, {}, "Txt1", Qt::Key_Down, Fuoco("Txt2"), dalla},
        {Schermo::MovxProd, "product box", {}, {}, "Txt1", Qt::Key_Up, Fuoco("Txt7"), dalla},
        // The limits editor: by the box entered last, past the locked ones, until a grid has the focus.
        {Schermo::PersPort,
         "free, free dates, code box",
         liberoDateLibere,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli")},
        {Schermo::PersPort,
         "free, free dates, start day",
         liberoDateLibere,
         {},
         "Txt3",
         Qt::Key_Down,
         Fuoco("Txt4")},
        {Schermo::PersPort,
         "free, free dates, start day",
         liberoDateLibere,
         {},
         "Txt3",
         Qt::Key_Up,
         Fuoco("Txt2")},
        {Schermo::PersPort,
         "free, free dates, start day",
         liberoDateLibere,
         {},
         "Txt3",
         Qt::Key_Return,
         Fuoco("Txt4")},
        {Schermo::PersPort,
         "free, free dates, start day",
         liberoDateLibere,
         {},
         "Txt3",
         Qt::Key_Home,
         Fuoco("Txt1")},
        // The client holdings: by the box that has, or last had, the focus, the grid's included.
        {Schermo::PersCliente,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli")},
        {Schermo::PersCliente, "free dates, start year", dateLibere, {}, "Txt5", Qt::Key_Down, Fuoco("Txt6")},
        {Schermo::PersCliente, "free dates, start year", dateLibere, {}, "Txt5", Qt::Key_Up, Fuoco("Txt4")},
        {Schermo::PersCliente,
         "free dates, start year",
         dateLibere,
         {},
         "Txt5",
         Qt::Key_Return,
         Fuoco("Txt6")},
        {Schermo::PersCliente, "free dates, start year", dateLibere, {}, "Txt5", Qt::Key_Home, Fuoco("Txt1")},
        // The appointment list: by the box entered last until the list grid takes the focus; box
        // 18 goes on as Tab.
        {Schermo::EleAppun,
         "the first day's month entered last",
         {},
         {},
         "Txt_2",
         Qt::Key_Down,
         Fuoco("Txt_3")},
        {Schermo::EleAppun,
         "the first day's month entered last",
         {},
         {},
         "Txt_2",
         Qt::Key_Up,
         Fuoco("Txt_1")},
        {Schermo::EleAppun,
         "the first day's month entered last",
         {},
         {},
         "Txt_2",
         Qt::Key_Return,
         Fuoco("Txt_3")},
        {Schermo::EleAppun,
         "the first day's year entered last",
         {},
         {},
         "Txt_3",
         Qt::Key_Home,
         Fuoco("Txt_1")},
        {Schermo::EleAppun,
         "all clients, the locality entered last",
         SenzaCliente,
         {},
         "Txt_8",
         Qt::Key_F4,
         Finestra("GesLocalita")},
        {Schermo::EleAppun,
         "a new appointment, the reason entered last",
         {},
         {},
         "Txt_18",
         Qt::Key_Return,
         kTabDalControllo,
         std::nullopt,
         nullptr,
         nuovoAppuntamento},
        {Schermo::EleAppun, "the list grid", unAppuntamento, griglia("TDBGrid1"), nullptr, Qt::Key_Down,
         kAlControllo},
        {Schermo::EleAppun, "the list grid", unAppuntamento, griglia("TDBGrid1"), nullptr, Qt::Key_Up,
         kAlControllo},
        {Schermo::EleAppun, "the list grid", unAppuntamento, griglia("TDBGrid1"), nullptr, Qt::Key_F4,
         kAlControllo},
        {Schermo::EleAppun, "the list grid", unAppuntamento, griglia("TDBGrid1"), nullptr, Qt::Key_Home,
         Fuoco("Txt_1")},
        // The movement entry: by the box entered last, wrapping; the last box goes on as Tab.
        {Schermo::AggMovCl,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Down,
         Fuoco("Txt13")},
        {Schermo::AggMovCl,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Up,
         Fuoco("Txt11")},
        {Schermo::AggMovCl,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Return,
         Fuoco("Txt13")},
        {Schermo::AggMovCl,
         "the currency entered last",
         movimentoNuovo,
         {},
         "Txt10",
         Qt::Key_F4,
         Finestra("GesCambi")},
        {Schermo::AggMovCl,
         "the promoter's share entered last",
         movimentoNuovo,
         {},
         "Txt17",
         Qt::Key_Return,
         kTabDalControllo},
        // The movement maintenance: by the box entered last, wrapping; the last box goes on as Tab.
        {Schermo::GesMovim,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Down,
         Fuoco("Txt13")},
        {Schermo::GesMovim,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Up,
         Fuoco("Txt11")},
        {Schermo::GesMovim,
         "the expenses entered last",
         movimentoNuovo,
         {},
         "Txt12",
         Qt::Key_Return,
         Fuoco("Txt13")},
        {Schermo::GesMovim,
         "the currency entered last",
         movimentoNuovo,
         {},
         "Txt10",
         Qt::Key_F4,
         Finestra("GesCambi")},
        {Schermo::GesMovim,
         "the promoter's share entered last",
         movimentoNuovo,
         {},
         "Txt17",
         Qt::Key_Return,
         kTabDalControllo},
        // The mandate copy: by the box current; the net/gross box makes none current and keeps its
        // arrows and F4.
        {Schermo::CopiaMan,
         "the end month entered last",
         PeriodoCopia,
         {},
         "Txt4",
         Qt::Key_Down,
         Fuoco("Txt5"),
         kAlControllo},
        {Schermo::CopiaMan,
         "the end month entered last",
         PeriodoCopia,
         {},
         "Txt4",
         Qt::Key_Up,
         Fuoco("Txt3"),
         kAlControllo},
        {Schermo::CopiaMan,
         "the end month entered last",
         PeriodoCopia,
         {},
         "Txt4",
         Qt::Key_Return,
         Fuoco("Txt5"),
         Fuoco("Txt3")},
        {Schermo::CopiaMan,
         "no client, the code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         kAlControllo},
        {Schermo::CopiaMan,
         "no client, the start month",
         SenzaCliente,
         {},
         "Txt3",
         Qt::Key_Home,
         Fuoco("Txt1")},
        // The movement copy: the same keys; the mandate list entered last keeps its own, but Enter,
        // which goes on as Tab from it.
        {Schermo::CopiaMov,
         "the target's code entered last",
         PeriodoCopia,
         {},
         "Txt9",
         Qt::Key_Down,
         Fuoco("Txt10"),
         kAlControllo},
        {Schermo::CopiaMov,
         "the target's code entered last",
         PeriodoCopia,
         {},
         "Txt9",
         Qt::Key_Up,
         Fuoco("Txt11"),
         kAlControllo},
        {Schermo::CopiaMov,
         "the target's code entered last",
         PeriodoCopia,
         {},
         "Txt9",
         Qt::Key_Return,
         Fuoco("Txt10"),
         kTabDalControllo},
        {Schermo::CopiaMov,
         "no client, the code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         kAlControllo},
        {Schermo::CopiaMov,
         "no client, the name box",
         SenzaCliente,
         {},
         "Txt2",
         Qt::Key_Home,
         Fuoco("Txt1"),
         kAlControllo},
        // The visit log: while its entry panel is shown, by the box entered last, wrapping.
        {Schermo::GesVisit,
         "a new visit, its year entered last",
         {},
         {},
         "Txt_3",
         Qt::Key_Down,
         Fuoco("Txt_4"),
         std::nullopt,
         nullptr,
         nuovaVisita},
        {Schermo::GesVisit,
         "a new visit, its year entered last",
         {},
         {},
         "Txt_3",
         Qt::Key_Up,
         Fuoco("Txt_2"),
         std::nullopt,
         nullptr,
         nuovaVisita},
        {Schermo::GesVisit,
         "a new visit, its year entered last",
         {},
         {},
         "Txt_3",
         Qt::Key_Return,
         Fuoco("Txt_4"),
         std::nullopt,
         nullptr,
         nuovaVisita},
        {Schermo::GesVisit,
         "a new visit, its year entered last",
         {},
         {},
         "Txt_3",
         Qt::Key_Home,
         Fuoco("Txt_1"),
         std::nullopt,
         nullptr,
         nuovaVisita},
        // The average cost per product: by the field entered last, whatever has the focus, the
        // deviation's list included; on as Tab after the deviation.
        {Schermo::EleCMProdotto,
         "the reference cost entered last",
         senzaProdotto,
         {},
         "Txt3",
         Qt::Key_Down,
         Fuoco("Txt4")},
        {Schermo::EleCMProdotto,
         "the reference cost entered last",
         senzaProdotto,
         {},
         "Txt3",
         Qt::Key_Up,
         Fuoco("Txt2")},
        {Schermo::EleCMProdotto,
         "the reference cost entered last",
         senzaProdotto,
         {},
         "Txt3",
         Qt::Key_Return,
         Fuoco("Txt4")},
        {Schermo::EleCMProdotto,
         "the product entered last",
         senzaProdotto,
         {},
         "Txt1",
         Qt::Key_Up,
         Fuoco("Txt4")},
        {Schermo::EleCMProdotto,
         "the product entered last",
         senzaProdotto,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("GesProd")},
        {Schermo::EleCMProdotto,
         "the deviation entered last",
         senzaProdotto,
         {},
         "Txt4",
         Qt::Key_Return,
         kComeTab},
        // The management fees: by the date box entered last, whatever has the focus.
        {Schermo::EleMFee, "the start month entered last", {}, {}, "Txt2", Qt::Key_Down, Fuoco("Txt3")},
        {Schermo::EleMFee, "the start month entered last", {}, {}, "Txt2", Qt::Key_Up, Fuoco("Txt1")},
        {Schermo::EleMFee, "the start month entered last", {}, {}, "Txt2", Qt::Key_Return, Fuoco("Txt3")},
        {Schermo::EleMFee, "the end year entered last", {}, {}, "Txt6", Qt::Key_Down, Fuoco("Txt1")},
        // The clients by last visit: while the period is shown, by the date box entered last.
        {Schermo::EleVisit, "the start month entered last", {}, {}, "Txt_2", Qt::Key_Down, Fuoco("Txt_3")},
        {Schermo::EleVisit, "the start month entered last", {}, {}, "Txt_2", Qt::Key_Up, Fuoco("Txt_1")},
        {Schermo::EleVisit, "the start month entered last", {}, {}, "Txt_2", Qt::Key_Return, Fuoco("Txt_3")},
        {Schermo::EleVisit, "the start month entered last", {}, {}, "Txt_2", Qt::Key_Home, Fuoco("Txt_1")},
        {Schermo::EleVisit, "the end year entered last", {}, {}, "Txt_6", Qt::Key_Return, kTabDalControllo},
    };
    // Every key a screen's table names has its rows here.
    std::set<std::pair<Schermo, int>> provati;
    for (const Riga &r : righe)
        provati.insert({r.schermo, Codice(r.tasto)});
    const std::set<int> spazzati = {kTastoInvio, kTastoSu, kTastoGiu, kTastoF4, kTastoHome};

    const Tipo tipi[] = {Tipo::Bottone, Tipo::Casella, Tipo::Elenco,
                         Tipo::Lista,   Tipo::Spin,    Tipo::CasellaEntrata};
    std::set<Schermo> coperti;
    for (const Riga &r : righe) {
        std::vector<std::optional<Tipo>> soggetti(std::begin(tipi), std::end(tipi));
        if (r.ancheSu) soggetti.emplace_back(std::nullopt);
        for (const std::optional<Tipo> &soggetto : soggetti) {
            const Tipo tipo = soggetto.value_or(Tipo::Bottone);
            const std::string traccia = NomeSchermo(r.schermo).toStdString() + ", " + r.stato + ", " +
                                        QKeySequence(r.tasto).toString().toStdString() + ", " +
                                        (soggetto ? NomeTipo(tipo) : r.ancheSu);
            SCOPED_TRACE(traccia);
            apertura = r.apertura;
            RisposteEFinestre risposte;
            Record rec = apriRecord(r.schermo, -1);
            ASSERT_TRUE(rec.s);
            if (coperti.insert(r.schermo).second) {
                for (const TastoDelloSchermo &t : rec.s->tabellaTasti().righe()) {
                    EXPECT_TRUE(!spazzati.count(t.tasto) || provati.count({r.schermo, t.tasto}))
                        << "key " << t.tasto << " (" << t.stato.toStdString() << ") has no row";
                }
            }
            QWidget *casella = nullptr;
            if (r.pannello) {
                ASSERT_NO_FATAL_FAILURE(r.pannello(*rec.s));
            }
            if (r.casella) {
                ASSERT_NO_FATAL_FAILURE(Entra(*rec.s, r.casella));
                casella = QApplication::focusWidget();
            }
            if (r.prepara) {
                ASSERT_NO_FATAL_FAILURE(r.prepara(*rec.s));
            }
            QWidget *controllo = soggetto ? ControlloDelTipo(*rec.s, tipo, casella)
                                          : rec.s->findChild<QWidget *>(QString::fromLatin1(r.ancheSu));
            if (!soggetto) {
                ASSERT_TRUE(controllo && controllo->isVisible()) << r.ancheSu;
            }
            if (!controllo) {
                chiudi(rec, aperte);
                continue;
            }
            controllo->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), controllo) << Nome(controllo);
            const qsizetype messaggiPrima = risposte.messaggi.size();
            // Where Tab goes from the box entered last when the control left it unchecked, else
            // from the control.
            const Esito esito = tipo == Tipo::Elenco && r.elenco ? *r.elenco : r.esito;
            QWidget *daTab =
                casella && SenzaControllo(controllo) && !esito.tabDalControllo ? casella : controllo;
            QWidget *dopoTab = daTab->nextInFocusChain();
            while (dopoTab && dopoTab != daTab &&
                   (!(dopoTab->focusPolicy() & Qt::TabFocus) || !dopoTab->isVisible() ||
                    !dopoTab->isEnabled() || SoloTab(dopoTab)))
                dopoTab = dopoTab->nextInFocusChain();
            const std::string dopoTabNome = Nome(dopoTab);
            TastiArrivati arrivati(controllo);
            auto *bottone = qobject_cast<QAbstractButton *>(controllo);
            QSignalSpy clic(bottone ? static_cast<QObject *>(bottone) : controllo,
                            bottone ? SIGNAL(clicked(bool)) : SIGNAL(destroyed(QObject *)));
            QTest::keyClick(controllo, r.tasto);
            QApplication::processEvents();
            ASSERT_TRUE(rec.s && rec.s->isVisible()) << "the screen closed";
            if (esito.alControllo) {
                EXPECT_EQ(arrivati.arrivati, 1) << "the control did not get the key";
            } else {
                EXPECT_EQ(arrivati.arrivati, 0) << "the control " << Nome(controllo) << " got the key";
                EXPECT_EQ(clic.count(), 0) << "the key clicked " << Nome(controllo);
            }
            if (esito.fuoco) {
                EXPECT_EQ(Nome(QApplication::focusWidget()), esito.fuoco);
            }
            if (esito.comeTab || esito.tabDalControllo) {
                EXPECT_EQ(Nome(QApplication::focusWidget()), dopoTabNome);
            }
            if (esito.finestra) {
                EXPECT_EQ(risposte.finestre, QStringList{QString::fromLatin1(esito.finestra)});
            } else if (!esito.alControllo) {
                EXPECT_EQ(risposte.finestre, QStringList{});
            }
            EXPECT_EQ(risposte.messaggi.mid(messaggiPrima), QStringList{});
            risposte.procedi = true;
            chiudi(rec, aperte);
            apertura = {};
        }
    }
}

// The appointment list's column panel takes only F2, its "&ABBANDONA": from each of its controls
// the forced end asks nothing and the file search starts nothing; F2 then closes the panel alone.
TEST_F(TastiDelloSchermoTest, PannelloColonneSoloF2)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    Record rec = apriRecord(Schermo::EleAppun, -1);
    ASSERT_TRUE(rec.s);
    auto &s = static_cast<EleAppun &>(*rec.s);
    s.Mu_lay->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(s.pctColonne->isVisible());
    std::vector<QWidget *> controlli = {s.cmbTipo, s.Command1[0]};
    if (auto *spunta = s.pctColonne->findChild<QCheckBox *>()) controlli.push_back(spunta);
    for (QWidget *controllo : controlli) {
        SCOPED_TRACE(Nome(controllo));
        controllo->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), controllo);
        QTest::keyClick(controllo, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(controllo, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(risposte.messaggi, QStringList{});
        EXPECT_TRUE(lanciatore.calls.empty()) << "the file search started";
        EXPECT_TRUE(s.pctColonne->isVisible());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(s.pctColonne->isVisible());
    ASSERT_TRUE(rec.s && rec.s->isVisible()) << "F2 closed the screen";
    EXPECT_EQ(risposte.messaggi, QStringList{});
    // Without the panel the shared keys are back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(risposte.messaggi, QStringList{QStringLiteral("FINE DI NIVARO?")});
    chiudi(rec, aperte);
}

// A box typed and left toward a button that checks nothing, the focus still on the button: Enter
// (or an arrow, where the screen moves by the box entered last) goes from that box, so its check
// comes with this key, not some presses later.
TEST_F(TastiDelloSchermoTest, InvioDalBottoneControllaLaCasellaLasciata)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct Caso {
        Schermo schermo;
        const char *casella;
        const char *testo;
        const char *bottone;
        const char *errore;
        Qt::Key tasto = Qt::Key_Return;
    };
    const Caso casi[] = {
        {Schermo::SitAnnua, "Txt2", "ZZZ", "CmdRp0", "CLIENTE NON CODIFICATO"},
        {Schermo::SitCliSt, "Txt2", "ZZZ", "CmdFile", "CLIENTE NON CODIFICATO"},
        {Schermo::MovxProd, "Txt1", "ZZZ", "CmdRp2", "PRODOTTO NON CODIFICATO"},
        {Schermo::EleCMProdotto, "Txt1", "ZZZ", "CmdRp0", "PRODOTTO NON CODIFICATO"},
        {Schermo::EleCMProdotto, "Txt1", "ZZZ", "CmdRp0", "PRODOTTO NON CODIFICATO", Qt::Key_Down},
        {Schermo::EleCMProdotto, "Txt1", "ZZZ", "CmdRp0", "PRODOTTO NON CODIFICATO", Qt::Key_Up},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.schermo).toStdString() + ", " + c.casella + " \"" + c.testo + "\", " +
                     c.bottone + ", " + QKeySequence(c.tasto).toString().toStdString());
        // No product handed over: the product's box is the user's.
        apertura = [](Schermo quale) {
            testapp::SenzaCliente(quale);
            gCodProdotto.clear();
        };
        RisposteEFinestre risposte;
        Record rec = apriRecord(c.schermo, -1);
        ASSERT_TRUE(rec.s);
        ASSERT_NO_FATAL_FAILURE(Entra(*rec.s, c.casella));
        rec.s->findChild<QLineEdit *>(QString::fromLatin1(c.casella))->setText(QString::fromLatin1(c.testo));
        // The mouse pressed on the button and let go off it: the focus is there, nothing pressed.
        auto *bottone = rec.s->findChild<QAbstractButton *>(QString::fromLatin1(c.bottone));
        ASSERT_TRUE(bottone && bottone->isVisible());
        QTest::mousePress(bottone, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(bottone, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QApplication::processEvents();
        ASSERT_EQ(Nome(QApplication::focusWidget()), c.bottone);
        ASSERT_EQ(risposte.messaggi, QStringList{});
        QTest::keyClick(bottone, c.tasto);
        QApplication::processEvents();
        ASSERT_TRUE(rec.s && rec.s->isVisible()) << "the screen closed";
        EXPECT_EQ(risposte.messaggi, QStringList{QString::fromLatin1(c.errore)});
        EXPECT_EQ(Nome(QApplication::focusWidget()), c.casella);
        risposte.procedi = true;
        chiudi(rec, aperte);
        apertura = {};
    }
}

// Each start screen opened from the bare main window's "&Funzioni": the Alt letters the main
// window's shown menu bar shares with the screen go round both, the main window's items first,
// and only select: the first Alt+F of the limits editor does not open "&Funzioni", the next does
// not end the program through the screen's "&Fine".
TEST_F(TastiDelloSchermoTest, LetteraCondivisaDalleDueBarreSoloSeleziona)
{
    struct Caso {
        int codice;
        // The shown items and buttons the letters the two share go round, by caption.
        std::map<QChar, QStringList> giri;
    };
    const QStringList aiuto{QStringLiteral("&?..."), QStringLiteral("&?")};
    const Caso casi[] = {
        {0, {{QLatin1Char('?'), aiuto}}},
        {1, {}},
        {2, {}},
        {3, {}},
        {4,
         {{QLatin1Char('?'), aiuto},
          {QLatin1Char('F'), {QStringLiteral("&Funzioni"), QStringLiteral("&Fine")}},
          {QLatin1Char('T'), {QStringLiteral("&Tipo personalizz."), QStringLiteral("U&tilit\u00e0")}},
          {QLatin1Char('U'), {QStringLiteral("&Uscita"), QStringLiteral("&USCITA")}}}},
    };
    const auto testo = [](QObject *c) {
        if (auto *a = qobject_cast<QAction *>(c)) return a->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c)) return b->text();
        return QString();
    };
    const auto selezionato = [](QObject *c) {
        if (auto *b = qobject_cast<QAbstractButton *>(c)) return QApplication::focusWidget() == b;
        auto *a = qobject_cast<QAction *>(c);
        for (QObject *o : a ? a->associatedObjects() : QList<QObject *>())
            if (auto *barra = qobject_cast<QMenuBar *>(o)) return barra->activeAction() == a;
        return false;
    };
    // No update check or report engine; the program's end is only counted.
    Servizi() = {};
    testsupport::AreaMdiDiProva();
    int fini = 0;
    ImpostaFineProcesso([&fini](int) { ++fini; });
    for (const Caso &c : casi) {
        SCOPED_TRACE("start screen " + std::to_string(c.codice));
        Risposte risposte;
        Startup s(9, false, QString());
        ASSERT_TRUE(s.Carica());
        testapp::attiva(s);
        s.Mu_PersPort_Click(c.codice);
        QPointer<QWidget> schermo = s.schermoAperto(c.codice);
        ASSERT_TRUE(schermo);
        QApplication::processEvents();
        // The letters of the main window's shown items that a shown control of the screen has too.
        std::map<QChar, QStringList> condivise;
        for (QAction *voce : s.menuBar()->actions()) {
            const QKeySequence k = QKeySequence::mnemonic(voce->text());
            if (!voce->isVisible() || k.isEmpty()) continue;
            const QList<QObject *> giro = ControlliConLettera(schermo, k);
            if (giro.size() < 2) continue;
            QStringList testi;
            for (QObject *o : giro)
                testi << testo(o);
            condivise[QKeySequence(k[0].key()).toString().at(0)] = testi;
        }
        EXPECT_EQ(condivise, c.giri);
        for (const auto &[lettera, giro] : c.giri) {
            SCOPED_TRACE("Alt+" + QString(lettera).toStdString());
            const QList<QObject *> controlli = ControlliConLettera(
                schermo, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(lettera.unicode()))));
            QStringList testi;
            for (QObject *o : controlli)
                testi << testo(o);
            ASSERT_EQ(testi, giro);
            std::vector<std::unique_ptr<QSignalSpy>> azioni;
            for (QObject *o : controlli)
                if (auto *a = qobject_cast<QAction *>(o))
                    azioni.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
            for (int i = 0; i <= int(controlli.size()); ++i) {
                QTest::keyClick(s.windowHandle(), Qt::Key(lettera.unicode()), Qt::AltModifier);
                QApplication::processEvents();
                ASSERT_TRUE(schermo && schermo->isVisible()) << "press " << i + 1 << " closed the screen";
                EXPECT_TRUE(selezionato(controlli.at(i % controlli.size())))
                    << "press " << i + 1 << " should select "
                    << testo(controlli.at(i % controlli.size())).toStdString();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                    << "press " << i + 1 << " opened a menu";
            }
            for (const auto &spia : azioni)
                EXPECT_EQ(spia->count(), 0);
            EXPECT_EQ(fini, 0);
        }
    }
    Servizi() = ServiziProgramma::programma();
}

// A letter a menu bar's item and a button share where both do the same thing (leave the screen):
// it acts at once, the first press, as a letter of one control does.
TEST_F(TastiDelloSchermoTest, LetteraDiUnaSolaAzioneAgisceSubito)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct Caso {
        Schermo schermo;
        Qt::Key lettera;
        QStringList giro; // the shown item and button, by caption
    };
    const QStringList uscita{QStringLiteral("&Uscita"), QStringLiteral("&USCITA")};
    const Caso casi[] = {
        {Schermo::SitCliente, Qt::Key_U, uscita},
        {Schermo::Pensioni, Qt::Key_U, uscita},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.schermo).toStdString() + ", Alt+" +
                     QKeySequence(c.lettera).toString().toStdString());
        RisposteEFinestre risposte;
        Record rec = apriRecord(c.schermo, -1);
        ASSERT_TRUE(rec.s);
        const QList<QObject *> giro =
            ControlliConLettera(rec.s, QKeySequence(QKeyCombination(Qt::AltModifier, c.lettera)));
        QStringList testi;
        for (QObject *o : giro)
            testi << (qobject_cast<QAction *>(o) ? qobject_cast<QAction *>(o)->text()
                                                 : qobject_cast<QAbstractButton *>(o)->text());
        ASSERT_EQ(testi, c.giro);
        QTest::keyClick(rec.s->windowHandle(), c.lettera, Qt::AltModifier);
        // The button's click shows as the mouse's does, pressed a moment first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rec.s || !rec.s->isVisible(); }, 30000))
            << "the letter only selected";
        EXPECT_EQ(risposte.messaggi, QStringList{});
        risposte.procedi = true;
        chiudi(rec, aperte);
    }
}

} // namespace tastidelloschermo
