// The keys a screen gives a use of its own, swept over every kind of control that can have the
// focus there: a button, a check box, a drop-down, a list, a spin box, and the box entered last
// itself. In the state a row names, the key does what the row says whichever of them has the focus,
// and the control never sees it; where no row takes the key, the control has it.
#include "ui/TastiDelloSchermo.h"
#include "agenda/EleAppun.h"
#include "app/CaselleLasciate.h"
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
#include <QChildEvent>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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
using testapp::TastiArrivati;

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

// The kinds of control that can have the focus on a screen.
enum class Tipo { Bottone, Casella, Elenco, Lista, Spin, CasellaEntrata, Opzione, Griglia };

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
    case Tipo::Opzione:
        return "radio button";
    case Tipo::Griglia:
        return "grid";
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
    case Tipo::Opzione:
        return qobject_cast<QRadioButton *>(w);
    case Tipo::Griglia:
        return qobject_cast<QTableView *>(w);
    }
    return false;
}

// The first control of the kind the user can put the focus on (shown, enabled, taking the focus,
// no part of another control); null when the screen has none.
QWidget *ControlloDelTipo(QWidget &s, Tipo t, QWidget *casella)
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
        // The movement search: outside the grid mode by the box entered last, wrapping; the end
        // year goes on as Tab.
        {Schermo::ChkMov, "the product entered last", {}, {}, "Txt3", Qt::Key_F4, Finestra("GesProd")},
        {Schermo::ChkMov, "the product entered last", {}, {}, "Txt3", Qt::Key_Down, Fuoco("Txt4")},
        {Schermo::ChkMov, "the product entered last", {}, {}, "Txt3", Qt::Key_Up, Fuoco("Txt2")},
        {Schermo::ChkMov, "the product entered last", {}, {}, "Txt3", Qt::Key_Return, Fuoco("Txt4")},
        {Schermo::ChkMov, "the end year entered last", {}, {}, "Txt11", Qt::Key_Return, kTabDalControllo},
        {Schermo::ChkMov, "the end year entered last", {}, {}, "Txt11", Qt::Key_Down, Fuoco("Txt1")},
        // The client record: by the box entered last, wrapping; December goes on as Tab.
        {Schermo::GesCliC, "client 200, the name entered last", {}, {}, "Txt1", Qt::Key_Down, Fuoco("Txt2")},
        {Schermo::GesCliC,
         "client 200, the name entered last",
         {},
         {},
         "Txt1",
         Qt::Key_Return,
         Fuoco("Txt2")},
        {Schermo::GesCliC, "client 200, the name entered last", {}, {}, "Txt1", Qt::Key_Up, Fuoco("Txt49")},
        {Schermo::GesCliC,
         "client 200, the province entered last",
         {},
         {},
         "Txt9",
         Qt::Key_Home,
         Fuoco("Txt1")},
        // The name has no lookup: F4 does nothing, whatever has the focus.
        {Schermo::GesCliC, "client 200, the name entered last", {}, {}, "Txt1", Qt::Key_F4, Esito{}},
        {Schermo::GesCliC,
         "client 200, December entered last",
         {},
         {},
         "Txt49",
         Qt::Key_Return,
         kTabDalControllo},
        // The client situation: by the box entered last; the net/gross choice makes none current,
        // so its keys are its own but Enter, which goes on as Tab from it.
        {Schermo::SitCliente,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_F4,
         Finestra("ChkCli"),
         kAlControllo},
        {Schermo::SitCliente,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Down,
         Fuoco("Txt2"),
         kAlControllo},
        {Schermo::SitCliente,
         "no client, code box",
         SenzaCliente,
         {},
         "Txt1",
         Qt::Key_Return,
         Fuoco("Txt2"),
         kTabDalControllo},
        {Schermo::SitCliente,
         "no client, name box",
         SenzaCliente,
         {},
         "Txt2",
         Qt::Key_Up,
         Fuoco("Txt1"),
         kAlControllo},
        {Schermo::SitCliente, "no client, name box", SenzaCliente, {}, "Txt2", Qt::Key_Home, Fuoco("Txt1")},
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
        {Schermo::MovxProd, "Txt1", "ZZZ", "CmdRp0", "PRODOTTO NON CODIFICATO"},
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

// The keys every screen's preview took, as its base tells them: by a row of its table or by its
// own handler.
class TastiPresi
{
  public:
    TastiPresi()
    {
        m_prima =
            ImpostaOsservaTastiPresi([this](const QString &schermo, int codice, int, PresaDelTasto presa) {
                prese.push_back({schermo, codice, presa});
            });
    }
    ~TastiPresi() { ImpostaOsservaTastiPresi(m_prima); }
    TastiPresi(const TastiPresi &) = delete;
    TastiPresi &operator=(const TastiPresi &) = delete;

    struct Presa {
        QString schermo;
        int codice;
        PresaDelTasto presa;
    };
    std::vector<Presa> prese;
    // How the screen took the key first since the list was emptied; none: it did not.
    std::optional<PresaDelTasto> di(const QString &schermo, int codice) const
    {
        for (const Presa &p : prese)
            if (p.schermo == schermo && p.codice == codice) return p.presa;
        return std::nullopt;
    }

  private:
    OsservaTastiPresi m_prima;
};

// Counts the keys each control's own handler is offered: it watches every object from the moment it
// is made, before any watch the screen or its parts put on it, so it sees a key after all of them.
class DopoOgniSpia : public QObject
{
  public:
    DopoOgniSpia() { qApp->installEventFilter(&m_posa); }
    ~DopoOgniSpia() override { qApp->removeEventFilter(&m_posa); }
    DopoOgniSpia(const DopoOgniSpia &) = delete;
    DopoOgniSpia &operator=(const DopoOgniSpia &) = delete;

    int arrivati(QObject *o) const { return m_arrivati.value(o); }
    void azzera() { m_arrivati.clear(); }
    // The control was watched from its making.
    static bool osservato(const QObject *o) { return o->property(kPosata).toBool(); }

    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) ++m_arrivati[oggetto];
        return false;
    }

  private:
    static constexpr const char *kPosata = "nivaroProvaDopoOgniSpia";
    // Puts the counter on each object as it joins its parent.
    class Posa : public QObject
    {
      public:
        explicit Posa(DopoOgniSpia &conta) : m_conta(conta) {}
        bool eventFilter(QObject *, QEvent *evento) override
        {
            if (evento->type() == QEvent::ChildAdded)
                if (QObject *figlio = static_cast<QChildEvent *>(evento)->child();
                    figlio && !figlio->property(kPosata).toBool()) {
                    figlio->installEventFilter(&m_conta);
                    figlio->setProperty(kPosata, true);
                }
            return false;
        }

      private:
        DopoOgniSpia &m_conta;
    };
    Posa m_posa{*this};
    QHash<QObject *, int> m_arrivati;
};

// The boxes and grids the user can put the focus on inside `dentro`, in the order the screen made
// them: the states a sweep enters.
std::vector<QWidget *> Entrabili(QWidget &dentro)
{
    std::vector<QWidget *> entrabili;
    for (QWidget *w : dentro.findChildren<QWidget *>()) {
        const bool casella = qobject_cast<QLineEdit *>(w);
        if ((!casella && !qobject_cast<QTableView *>(w)) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        bool parte = false;
        for (QWidget *p = w->parentWidget(); p && p != &dentro; p = p->parentWidget())
            if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) ||
                qobject_cast<QAbstractItemView *>(p))
                parte = true;
        if (!parte) entrabili.push_back(w);
    }
    return entrabili;
}

// The states of the table that hold now, by name.
QString StatiDellaTabella(const TastiDelloSchermo &tabella)
{
    QStringList stati;
    for (const TastoDelloSchermo &r : tabella.righe())
        if ((!r.vale || r.vale()) && !stati.contains(r.stato)) stati << r.stato;
    if (const QString *senza = tabella.statoSenzaTastiComuni())
        stati << *senza + QStringLiteral(" (no shared key)");
    return stati.isEmpty() ? QStringLiteral("none of its table's") : stati.join(QStringLiteral("; "));
}

// Every screen the registry makes, on the test book, from every kind of control that can take the
// focus, in every state the user's first steps leave (as opened, each box entered, each grid
// entered, each panel the screen opens itself, with and without a client handed over): Enter, the
// arrows, F4 and Home either go through a row of the screen's table or reach the control itself,
// never the screen's own handler nor a watch on the control; in a state where the screen takes
// every key itself, the shared keys (the forced end, the file search, F2's exit) do only what a
// row of its table does; and every state the table names is reached by some step.
TEST_F(TastiDelloSchermoTest, OgniSchermoDelRegistroTieneITastiNellaTabella)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    DopoOgniSpia dopo;
    TastiPresi presi;
    testsupport::FakeLauncher lanciatore;
    // The mechanism itself: a watch put on a box after it was made runs before the counter.
    {
        QWidget finestra;
        auto *box = new QLineEdit(&finestra);
        ASSERT_TRUE(DopoOgniSpia::osservato(box));
        struct Mangia : QObject {
            bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::KeyPress; }
        } mangia;
        box->installEventFilter(&mangia);
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(box, &k);
        ASSERT_EQ(dopo.arrivati(box), 0);
        box->removeEventFilter(&mangia);
        QApplication::sendEvent(box, &k);
        ASSERT_EQ(dopo.arrivati(box), 1);
        dopo.azzera();
    }
    const std::vector<Qt::Key> tasti = {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_F4, Qt::Key_Home};
    struct Comune {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        const char *nome;
    };
    const Comune comuni[] = {{Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+F2"},
                             {Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
                             {Qt::Key_F2, Qt::NoModifier, "F2"}};
    const Tipo tipi[] = {Tipo::CasellaEntrata, Tipo::Bottone, Tipo::Casella, Tipo::Opzione,
                         Tipo::Elenco,         Tipo::Lista,   Tipo::Spin,    Tipo::Griglia};
    struct Apertura {
        const char *nome;
        std::function<void(Schermo)> consegna;
    };
    const Apertura aperture[] = {{"client 200 handed over", {}},
                                 {"no client handed over", testapp::SenzaCliente}};

    // The steps into a state of a screen's table that no box, grid or panel of it leads to: a
    // button or menu item of the screen's, data it lists, or what its opener hands over.
    struct Passo {
        const char *nome;
        std::function<void(Schermo)> consegna; // the opener's hand-over besides the opening's; none: none
        std::function<void(Schermata &)> fa;   // the step on the screen opened
        // The state lasts only while its control has the focus (a pick list): made again before
        // each key, tried from the control the step left the focus on, no box entered after it.
        bool ogniVolta = false;
    };
    const auto clicca = [](const char *nome) {
        return [nome](Schermata &s) {
            auto *b = s.findChild<QAbstractButton *>(QString::fromLatin1(nome));
            ASSERT_TRUE(b) << nome;
            b->click();
            QApplication::processEvents();
        };
    };
    // The box typed in as the user would, then `tasto` from it.
    const auto digitaE = [](Schermata &s, const char *nome, const char *testo, Qt::Key tasto) {
        auto *box = s.findChild<QLineEdit *>(QString::fromLatin1(nome));
        ASSERT_TRUE(box) << nome;
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(testo));
        QTest::keyClick(box, tasto);
        QApplication::processEvents();
    };
    const auto entraNellaGriglia = [](Schermata &s, const char *nome) {
        auto *g = s.findChild<QWidget *>(QString::fromLatin1(nome));
        ASSERT_TRUE(g) << nome;
        QWidget *vista = g->findChild<QTableView *>();
        (vista ? vista : g)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    };
    // The book's product's category known.
    const auto unaCategoria = [](Schermo) {
        gDbDati.execute(QStringLiteral("DELETE FROM TabCategorie WHERE Codice = 'AZIONARI'"));
        gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) "
                                       "VALUES ('AZIONARI', 'S', 'N', '5')"));
    };
    // The book's product listed by the catalogue: its category known, the product open.
    const auto elencabile = [unaCategoria](Schermo quale) {
        unaCategoria(quale);
        gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0 WHERE Codice = 'P1'"));
    };
    // The catalogue of interventions has one: the screens of the client's interventions close on
    // an empty one.
    gDbVisite.execute(QStringLiteral("DELETE FROM TabAzioni"), {}, true);
    gDbVisite.execute(
        QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('I1', 'PRIMO')"), {}, true);
    // The mandate code length the sweep started with: a step may change it.
    const auto lenMandato = gLenMaxMandato;
    std::map<Schermo, std::vector<Passo>> passiInPiu = {
        {Schermo::GesVisit, {{"a new visit", {}, clicca("cmdCli_4")}}},
        // A new appointment; its interventions' pane, on the catalogue's row.
        {Schermo::EleAppun,
         {{"a new appointment",
           {},
           [](Schermata &s) {
               static_cast<EleAppun &>(s).Mu_new->trigger();
               QApplication::processEvents();
           }},
          {"the interventions' pane",
           {},
           [](Schermata &s) {
               static_cast<EleAppun &>(s).Mu_new->trigger();
               QApplication::processEvents();
               Entra(s, "Txt_16");
               QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
               QApplication::processEvents();
           },
           true}}},
        // A mandate code two mandates begin with, left: the list of their holders.
        {Schermo::GesMovim,
         {{"the holders' list of two mandates",
           [](Schermo) {
               gNumMovimento = 0;
               // The book's mandate codes are four characters long.
               gLenMaxMandato = 4;
           },
           [digitaE](Schermata &s) {
               gDbDati.execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M201'"));
               gDbDati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M201'"));
               gDbDati.execute(
                   QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, "
                                  "ManChiuso) VALUES ('M201', 'P1', '00', '0', ' ')"));
               gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, "
                                              "CoChiuso) VALUES ('M201', 200, 0, 'N')"));
               digitaE(s, "Txt2", "M", Qt::Key_Tab);
               gDbDati.execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M201'"));
               gDbDati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M201'"));
           },
           true}}},
        // F4 on a mandate code: the pick list of its mandates and holders; the client's movements
        // searched, then the grid chosen to pick one from.
        {Schermo::ChkMov,
         {{"the mandates' pick list",
           {},
           [digitaE](Schermata &s) { digitaE(s, "Txt1", "M", Qt::Key_F4); },
           true},
          {"the movements found, the grid chosen",
           {},
           [clicca](Schermata &s) {
               clicca("CmdR2")(s);
               clicca("CmdR1")(s);
           }}}},
        // The client's movements of the copies' period listed; their grid entered.
        {Schermo::CopiaMov,
         {{"the movements of the period", testapp::PeriodoCopia, {}},
          {"the movements of the period, the grid entered", testapp::PeriodoCopia,
           [entraNellaGriglia](Schermata &s) { entraNellaGriglia(s, "Grid1"); }, true}}},
        // A category listed.
        {Schermo::GesCategorie, {{"a category listed", unaCategoria, {}}}},
        // The causals' editor.
        {Schermo::GesCaus, {{"the editor", {}, clicca("cmdRt1")}}},
        // F4 on the sex of the client typed in (one handed over is only shown): its pick list.
        {Schermo::GesCliC,
         {{"the sex's pick list", testapp::SenzaCliente,
           [digitaE](Schermata &s) {
               digitaE(s, "Txt0", "200", Qt::Key_Tab);
               Entra(s, "Txt6");
               QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
               QApplication::processEvents();
           },
           true}}},
        // The client's mandate a pension fund of a category known: the funds' grid entered.
        {Schermo::Pensioni,
         {{"a pension fund",
           [unaCategoria](Schermo quale) {
               unaCategoria(quale);
               gDbDati.execute(
                   QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '8' WHERE Codice = 'P1'"));
           },
           [entraNellaGriglia](Schermata &s) {
               gDbDati.execute(
                   QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '5' WHERE Codice = 'P1'"));
               entraNellaGriglia(s, "Grid1");
           },
           true}}},
        // The net/gross list entered, then the grid.
        {Schermo::MovxProd,
         {{"the net/gross list, then the grid",
           {},
           [entraNellaGriglia](Schermata &s) {
               auto *lista = s.findChild<QComboBox *>(QStringLiteral("Combo1"));
               ASSERT_TRUE(lista);
               lista->setFocus(Qt::MouseFocusReason);
               QApplication::processEvents();
               entraNellaGriglia(s, "TDBGrid1");
           },
           true}}},
        // Free dates: the last box can take the focus.
        {Schermo::PersCliente, {{"free dates", [](Schermo) { gTipoPeriodoUltimo = kRangeDate; }, {}}}},
        // No product handed over: the product's box is the user's, with its lookup.
        {Schermo::EleCMProdotto, {{"no product handed over", [](Schermo) { gCodProdotto.clear(); }, {}}}},
        // A personalised client, the list of them shown.
        {Schermo::PersPort,
         {{"the list of personalised clients",
           [](Schermo) {
               gCodCliente = 0;
               gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 200"));
               gDbDati.execute(
                   QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                  "PpData) VALUES (200, '   z', -2, 38000)"));
           },
           [](Schermata &s) {
               auto *elenco = s.findChild<QAction *>(QStringLiteral("MuElenco"));
               ASSERT_TRUE(elenco);
               elenco->trigger();
               QApplication::processEvents();
               gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 200"));
               auto *lista = s.findChild<QWidget *>(QStringLiteral("ListCli"));
               ASSERT_TRUE(lista);
               lista->setFocus(Qt::MouseFocusReason);
               QApplication::processEvents();
           },
           true}}},
        // The rates kept, not picked: their date boxes are open.
        {Schermo::GesCambi, {{"the rates kept", [](Schermo) { gModoCambi = 2; }, {}}}},
        // The products listed by a search (a product of a category, open), then a product's detail
        // in the managing mode.
        {Schermo::GesProd,
         {{"the products listed", elencabile,
           [digitaE](Schermata &s) { digitaE(s, "CodTab", "P", Qt::Key_End); }},
          {"a product's detail", elencabile,
           [digitaE, entraNellaGriglia](Schermata &s) {
               s.setProperty("Azione", 1);
               digitaE(s, "CodTab", "P", Qt::Key_End);
               entraNellaGriglia(s, "TDBGrid2");
               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
               QApplication::processEvents();
           }}}},
    };
    constexpr int kPassoInPiu = 1000;
    // The hand-over of the extra step being opened.
    std::function<void(Schermo)> consegnaDelPasso;
    // The screen opened, with its panel `variante` opened or its extra step `variante - kPassoInPiu` made.
    const auto apriIn = [&](Schermo schermo, int variante) {
        if (variante < kPassoInPiu) return apriRecord(schermo, variante);
        const Passo &passo = passiInPiu[schermo][std::size_t(variante - kPassoInPiu)];
        consegnaDelPasso = passo.consegna;
        Record rec = apriRecord(schermo, -1);
        consegnaDelPasso = {};
        if (rec.s && passo.fa) passo.fa(*rec.s);
        return rec;
    };
    // The step's state lasts only while its control has the focus.
    const auto ogniVolta = [&](Schermo schermo, int variante) {
        return variante >= kPassoInPiu && passiInPiu[schermo][std::size_t(variante - kPassoInPiu)].ogniVolta;
    };
    // What failed, by screen: each line once, with the states it failed in.
    std::map<QString, std::map<std::string, QStringList>> fallite;
    const auto fallisce = [&fallite](const QString &schermo, const std::string &cosa, const QString &stato) {
        QStringList &stati = fallite[schermo][cosa];
        if (!stati.contains(stato)) stati << stato;
    };
    int registrati = 0;
    int i = 0;
    for (; !NomeSchermo(Schermo(i)).isEmpty(); ++i) {
        const Schermo schermo = Schermo(i);
        const QString nome = NomeSchermo(schermo);
        if (!Schermi().registrato(schermo)) continue;
        ++registrati;
        SCOPED_TRACE(nome.toStdString());
        // The table's states, and those of them some step reached.
        std::set<QString> statiTabella, raggiunti;
        QStringList senzaComuni;
        std::set<std::string> comuniProvati;
        for (const Apertura &a : aperture) {
            // What every opener hands over that the screen needs to stay open, then the opening's own.
            apertura = [&a, &consegnaDelPasso](Schermo quale) {
                if (quale == Schermo::GesTabel) gNomeTabella = QStringLiteral("TabCliAttivita");
                if (quale == Schermo::AggTpMan) gNomeTabella = QStringLiteral("TabTipiMand");
                if (quale == Schermo::InsAssis) gParametro = 1;
                if (quale == Schermo::AggMovCl) {
                    gTabMovTemp = QStringLiteral("MovCliente");
                    gNumMovimento = 0;
                }
                if (a.consegna) a.consegna(quale);
                if (consegnaDelPasso) consegnaDelPasso(quale);
            };
            // The records to go through: the screen, then each panel it opens itself.
            std::vector<int> pannelli;
            bool conCliente = false;
            {
                testapp::Risposte zitto;
                Record rec = apriRecord(schermo, -1);
                if (!rec.s) {
                    // A screen may refuse to open without a client: only the first opening must stay.
                    if (!a.consegna) fallisce(nome, "does not stay open", QString::fromLatin1(a.nome));
                    chiudi(rec, aperte);
                    continue;
                }
                pannelli = records(*rec.s);
                for (std::size_t v = 0; v < passiInPiu[schermo].size(); ++v)
                    pannelli.push_back(kPassoInPiu + int(v));
                conCliente = rec.s->casellaCodiceCliente();
                for (const TastoDelloSchermo &r : rec.s->tabellaTasti().righe())
                    statiTabella.insert(r.stato);
                senzaComuni = rec.s->tabellaTasti().statiSenzaTastiComuni();
                chiudi(rec, aperte);
            }
            // Without a client only where the screen has client boxes.
            if (a.consegna && !conCliente) continue;
            for (int pannello : pannelli) {
                // Each step: none (-1), or the box or grid it enters.
                std::vector<int> passi{-1};
                {
                    testapp::Risposte zitto;
                    Record rec = apriIn(schermo, pannello);
                    if (!rec.s) {
                        chiudi(rec, aperte);
                        continue;
                    }
                    if (!ogniVolta(schermo, pannello))
                        for (int p = 0; p < int(Entrabili(*rec.dentro).size()); ++p)
                            passi.push_back(p);
                    chiudi(rec, aperte);
                }
                for (int passo : passi) {
                    RisposteEFinestre risposte;
                    Record rec;
                    QString nomePasso;
                    // The screen in the step's state, opened again when a key closed it.
                    const auto prepara = [&]() -> bool {
                        if (!rec.s || !rec.s->isVisible() || (rec.pannello && !rec.pannello->isVisible()) ||
                            ogniVolta(schermo, pannello)) {
                            chiudi(rec, aperte);
                            rec = apriIn(schermo, pannello);
                            if (!rec.s) return false;
                        }
                        testapp::ChiudiIlResto(rec.s, aperte);
                        nomePasso = QString::fromLatin1(a.nome);
                        if (rec.pannello)
                            nomePasso += QStringLiteral(", panel ") + rec.pannello->objectName();
                        if (pannello >= kPassoInPiu)
                            nomePasso +=
                                QStringLiteral(", ") +
                                QString::fromLatin1(passiInPiu[schermo][pannello - kPassoInPiu].nome);
                        if (passo < 0) return true;
                        const std::vector<QWidget *> entrabili = Entrabili(*rec.dentro);
                        if (passo >= int(entrabili.size())) return false;
                        QWidget *w = entrabili[passo];
                        nomePasso += (qobject_cast<QLineEdit *>(w) ? QStringLiteral(", box ")
                                                                   : QStringLiteral(", grid ")) +
                                     w->objectName() + QStringLiteral(" entered");
                        w->setFocus(Qt::MouseFocusReason);
                        QApplication::processEvents();
                        return QApplication::focusWidget() == w;
                    };
                    // The table's states that hold now, reached.
                    const auto segnaRaggiunti = [&] {
                        for (const TastoDelloSchermo &r : rec.s->tabellaTasti().righe())
                            if (!r.vale || r.vale()) raggiunti.insert(r.stato);
                        if (const QString *senza = rec.s->tabellaTasti().statoSenzaTastiComuni())
                            raggiunti.insert(*senza);
                    };
                    // In a state in which the screen takes every key itself, from the control that
                    // has the focus (once a state and kind of control): the shared keys do what a
                    // row of its table does, else nothing.
                    const auto comuniQui = [&](const QString &stato) {
                        for (const Comune &c : comuni) {
                            if (!rec.s || !rec.s->isVisible()) return;
                            const QString *senza = rec.s->tabellaTasti().statoSenzaTastiComuni();
                            QWidget *fuoco = QApplication::focusWidget();
                            if (!senza || !fuoco) return;
                            const std::string daDove = std::string("from ") +
                                                       fuoco->metaObject()->className() + " " + Nome(fuoco) +
                                                       ", ";
                            const std::string cosa =
                                "in \"" + senza->toStdString() + "\", " + daDove + c.nome + ": ";
                            if (!comuniProvati.insert(cosa).second) continue;
                            const bool riga = !(c.modificatori & (Qt::ControlModifier | Qt::AltModifier)) &&
                                              rec.s->tabellaTasti().valida(Codice(c.tasto));
                            QAbstractButton *uscita = rec.s->bottoneUscita();
                            QSignalSpy uscitaPremuta(uscita ? static_cast<QObject *>(uscita) : rec.s.data(),
                                                     uscita ? SIGNAL(clicked(bool))
                                                            : SIGNAL(destroyed(QObject *)));
                            const qsizetype messaggi = risposte.messaggi.size();
                            const qsizetype finestre = risposte.finestre.size();
                            const std::size_t documenti = lanciatore.calls.size();
                            presi.prese.clear();
                            QTest::keyClick(fuoco, c.tasto, c.modificatori);
                            QApplication::processEvents();
                            if (presi.di(nome,
                                         CodiceTasto(QKeyEvent(QEvent::KeyPress, c.tasto, c.modificatori))) ==
                                PresaDelTasto::Schermata)
                                fallisce(nome, cosa + "taken by the screen's own key handler", stato);
                            if (riga) continue;
                            if (risposte.messaggi.size() > messaggi)
                                fallisce(nome,
                                         cosa + "asked \"" + risposte.messaggi.last().toStdString() + "\"",
                                         stato);
                            if (risposte.finestre.size() > finestre)
                                fallisce(nome, cosa + "opened " + risposte.finestre.last().toStdString(),
                                         stato);
                            if (lanciatore.calls.size() > documenti)
                                fallisce(nome, cosa + "started the file search", stato);
                            if (uscita && uscitaPremuta.count() > 0)
                                fallisce(nome, cosa + "pressed the exit", stato);
                        }
                    };
                    if (!prepara()) {
                        chiudi(rec, aperte);
                        continue;
                    }
                    for (Tipo tipo : tipi) {
                        for (Qt::Key tasto : tasti) {
                            if (!prepara()) break;
                            // The box entered, or the control the step left the focus on.
                            const bool dalPasso = ogniVolta(schermo, pannello);
                            QWidget *entrata = passo >= 0 || dalPasso ? QApplication::focusWidget() : nullptr;
                            if (tipo == Tipo::CasellaEntrata && !entrata) break;
                            if (tipo == Tipo::CasellaEntrata && !dalPasso &&
                                !qobject_cast<QLineEdit *>(entrata))
                                break;
                            QWidget *controllo = ControlloDelTipo(*rec.dentro, tipo, entrata);
                            if (!controllo && rec.pannello)
                                controllo = ControlloDelTipo(*rec.s, tipo, entrata);
                            if (!controllo) break;
                            controllo->setFocus(Qt::MouseFocusReason);
                            QApplication::processEvents();
                            // A control that cannot have the focus in this state is none of its kinds.
                            if (!rec.s || QApplication::focusWidget() != controllo) continue;
                            const TastiDelloSchermo &tabella = rec.s->tabellaTasti();
                            const QString stato = nomePasso + QStringLiteral(" [") +
                                                  StatiDellaTabella(tabella) + QStringLiteral("]");
                            segnaRaggiunti();
                            const std::string daDove =
                                std::string("from ") + NomeTipo(tipo) + " " + Nome(controllo) + ", ";
                            comuniQui(stato);
                            const QPointer<QWidget> bersaglio(controllo);
                            auto *bottone = qobject_cast<QAbstractButton *>(controllo);
                            QSignalSpy clic(bottone ? static_cast<QObject *>(bottone) : controllo,
                                            bottone ? SIGNAL(clicked(bool)) : SIGNAL(destroyed(QObject *)));
                            const bool osservato = DopoOgniSpia::osservato(controllo);
                            dopo.azzera();
                            presi.prese.clear();
                            QTest::keyClick(controllo, tasto);
                            QApplication::processEvents();
                            const std::string cosa =
                                daDove + QKeySequence(tasto).toString().toStdString() + ": ";
                            const std::optional<PresaDelTasto> presa = presi.di(nome, Codice(tasto));
                            if (presa == PresaDelTasto::Schermata) {
                                fallisce(nome, cosa + "taken by the screen's own key handler, not its table",
                                         stato);
                                // A grid's parts watch each other's keys (its views, its cell
                                // editor): what they take is the grid's own.
                            } else if (!presa && tipo != Tipo::Griglia && osservato && bersaglio &&
                                       dopo.arrivati(bersaglio) == 0 && !(bottone && clic.count() > 0)) {
                                fallisce(nome,
                                         cosa +
                                             "taken before the control by a watch, not by the screen's table",
                                         stato);
                            }
                            // The state the key left: its states reached, the shared keys there.
                            if (rec.s && rec.s->isVisible()) {
                                segnaRaggiunti();
                                comuniQui(stato + QStringLiteral(", then ") + QKeySequence(tasto).toString());
                            }
                        }
                    }
                    chiudi(rec, aperte);
                }
            }
        }
        apertura = {};
        gLenMaxMandato = lenMandato;
        for (const QString &stato : statiTabella)
            if (!raggiunti.count(stato))
                fallisce(nome,
                         "\"" + stato.toStdString() + "\" of its table is reached by no step of the sweep",
                         {});
        for (const QString &stato : senzaComuni)
            if (!raggiunti.count(stato))
                fallisce(nome,
                         "\"" + stato.toStdString() + "\" (no shared key) is reached by no step of the sweep",
                         {});
    }
    // The sweep went through the whole list of screens, and the registry has screens.
    EXPECT_TRUE(NomeSchermo(Schermo(i)).isEmpty());
    EXPECT_GT(registrati, 40);
    for (const auto &[schermo, righe] : fallite) {
        std::string testo;
        for (const auto &[cosa, stati] : righe) {
            testo += "\n  " + cosa;
            QStringList mostrati;
            for (const QString &stato : stati)
                if (!stato.isEmpty()) mostrati << stato;
            // A few of the states it failed in name the case; the count says how many.
            if (!mostrati.isEmpty())
                testo +=
                    "\n      in " + mostrati.mid(0, 3).join(QStringLiteral("\n      in ")).toStdString() +
                    (mostrati.size() > 3 ? " (and " + std::to_string(mostrati.size() - 3) + " more)" : "");
        }
        ADD_FAILURE() << schermo.toStdString() << ":" << testo;
    }
}

} // namespace tastidelloschermo
