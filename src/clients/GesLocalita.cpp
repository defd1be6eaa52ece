/*
 * Runs the locality search screen over two routes to the same data. Each search goes through
 * cerca, which refills the grid from a query and then shows or hides the select button, while
 * taking a row goes through LeggiRigaLocalita, which looks the record up again in the LOCALITA
 * table. That table is held in m_tabella from carica until done, and m_caricata tells the other
 * methods whether it is open. m_premuto marks a press of the exit button, so that leaving the
 * search box does not take the first locality.
 */
#include "clients/GesLocalita.h"

#include "clients/engine/Localita.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace nivaro
{

namespace
{

constexpr long kLarghezza = 8460, kAltezza = 6120;
constexpr int kPrimaLocalita = 2; // under the header and the blank row

const QString kSeleziona = QStringLiteral("&X SELEZIONA");

} // namespace

GesLocalita::GesLocalita(QWidget *parent) : RicercaCodici(QStringLiteral("GesLocalita"), parent)
{
    impostaFinestra(kLarghezza, kAltezza);
    setWindowTitle(QStringLiteral("Ricerca Localita'"));
    Lcod = new QLabel(QStringLiteral("Località"), this);
    forms::placeTwips(*Lcod, 120, 180, 1500, 240);
    CodTab = casellaRicerca(this, QStringLiteral("CodTab"));
    forms::placeTwips(*CodTab, 120, 450, 6120, 330);
    posaBottoni(this, {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, {4980, 3480, 6480}, 30, 1440, nullptr);
    impostaBottoneUscita(cmdRt[2]);
    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(carattereFisso(8.25));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    Grid1->setAllowUserResizing(false);
    forms::placeTwips(*Grid1, 60, 900, kLarghezza - 120, kAltezza - 1380);
    impostaLista(Grid1, Grid1->viewport(), QStringLiteral("&X RICERCA"));
    connect(Grid1, &grid::TextGrid::activated, this, [this] { conferma(); });
    setTabOrder(CodTab, cmdRt[1]);
    setTabOrder(cmdRt[1], cmdRt[0]);
    setTabOrder(cmdRt[0], cmdRt[2]);
    setTabOrder(cmdRt[2], Grid1);
    // The screen has no shared keys: F2 alone is its own, the exit's press (nothing in list mode).
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.senzaTastiComuni(QStringLiteral("sempre"), [] { return true; });
    t.aggiungi(kTastoF2, QStringLiteral("sempre"), {}, [this] {
        if (cmdRt[2]->isVisible() && cmdRt[2]->isEnabled()) cmdRt[2]->click();
    });
    // Runs last because it sizes and fills the box, the button and the grid created above.
    carica();
}

GesLocalita::~GesLocalita() = default;

void GesLocalita::carica()
{
    m_caricamento = true;
    m_premuto = false;
    m_modoLista = false;
    cmdRt[1]->setText(kSeleziona);
    ApriLocalita();
    if (!m_caricata) {
        gModoTabella = 99;
        return; // loading stays unfinished: no search starts
    }
    // The box takes at most 60 characters, at 120 twips each plus 120: a field of 40 gives 4920
    // twips, one of 100 is cut to 60 and gives 7320.
    const int larghezza = std::min(m_tabella.fieldInfo(QStringLiteral("LocLocalita")).size, 60);
    forms::placeTwips(*CodTab, 120, 450, larghezza * 120L + 120L, 330);
    CodTab->setMaxLength(larghezza);
    CodTab->setText(gCodLocalita);

    const char *intestazioni[5] = {"Localita'", " CAP ", "REG", "PRV", "PREF"};
    const int larghezze[5] = {6000, 680, 500, 400, 580};
    Grid1->setCols(5);
    Grid1->setRows(kPrimaLocalita);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    for (int c = 0; c < 5; ++c) {
        Grid1->setTextMatrix(0, c, QString::fromLatin1(intestazioni[c]));
        Grid1->setColWidth(c, larghezze[c]);
        Grid1->setColAlignment(c, c == 4 ? grid::AlignRightCenter : grid::AlignLeftCenter);
    }
    m_caricamento = false;
}

// Repeats the open for as long as the user answers Retry. With another answer it returns without
// setting m_caricata, which is what carica tests.
void GesLocalita::ApriLocalita()
{
    for (;;) {
        try {
            dao::Recordset tabella =
                gDbDati.openRecordset(QStringLiteral("LOCALITA"), dao::RecordsetType::Table);
            tabella.setIndex(QStringLiteral("primaria"));
            // Moved into the member only once the index is set, so an error in either step leaves
            // m_tabella as it was.
            m_tabella = std::move(tabella);
            m_caricata = true;
            return;
        } catch (const dao::Error &e) {
            gMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'");
            gRisposta =
                std::int16_t(MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                                           vb::vbExclamation + vb::vbRetryCancel, gMessaggio}));
            if (gRisposta != vb::vbRetry) return;
        }
    }
}

void GesLocalita::primaRicerca()
{
    if (!m_modoLista) RicercaCodici::primaRicerca();
}

void GesLocalita::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // The table is closed only after the closing is allowed, since a screen that stays open still
    // reads it to take a row.
    if (m_caricata) m_tabella.close();
    m_caricata = false;
    RicercaCodici::done(risultato);
}

void GesLocalita::cerca(QLineEdit *)
{
    PopolaLocalita();
    aggiornaSeleziona();
}

void GesLocalita::PopolaLocalita()
{
    if (!m_caricata) return;
    // The grid is touched only once a list has arrived: after an error, or with no list returned,
    // the previous rows stay.
    std::optional<std::vector<QStringList>> elenco;
    try {
        elenco = clienti::ElencoLocalita(gDbDati, CodTab->text());
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    if (!elenco) return;
    Grid1->setRedraw(false);
    // Cutting back to the header and the blank row drops the old list; the new rows are then
    // appended from row 2 on.
    Grid1->setRows(kPrimaLocalita);
    for (const QStringList &riga : *elenco)
        Grid1->AddItem(riga.join(QLatin1Char('\t')));
    Grid1->setRedraw(true);
}

int GesLocalita::righeLista() const
{
    // The header and the blank row do not count: 5 grid rows are 3 localities, and 2 are none.
    return std::max(0, Grid1->Rows() - kPrimaLocalita);
}

void GesLocalita::aggiornaSeleziona()
{
    cmdRt[1]->setVisible(righeLista() > 0);
}

void GesLocalita::LeggiRigaLocalita()
{
    if (!m_caricata || righeLista() == 0) return;
    const int riga = Grid1->Row();
    const QString localita = Grid1->TextMatrix(riga, 0);
    if (vb::Trim(localita).isEmpty()) return;
    // Name and CAP together identify the row to look up. The three globals are then set from the
    // record found, not from the grid's text.
    const auto trovata = clienti::CercaLocalita(m_tabella, localita, Grid1->TextMatrix(riga, 1));
    if (!trovata) return;
    gCodLocalita = trovata->nome;
    gCapLocalita = trovata->cap;
    gProvLocalita = trovata->provincia;
}

void GesLocalita::casellaLasciata(QLineEdit *)
{
    // Leaving the box in search mode takes the first locality of the list, unless the exit button
    // was pressed or the list is empty.
    if (m_premuto || m_modoLista || righeLista() == 0) return;
    Grid1->setRow(kPrimaLocalita);
    LeggiRigaLocalita();
}

void GesLocalita::bottonePremuto(QObject *bottone)
{
    m_premuto = bottone == cmdRt[2];
}

void GesLocalita::premi(int indice)
{
    if (indice == 0)
        conferma();
    else if (indice == 1)
        seleziona();
    else
        uscita();
}

void GesLocalita::conferma()
{
    m_premuto = false;
    // With the current row on the header or the blank row the screen stays open. From row 2 on it
    // closes as accepted, even if the record is no longer found.
    if (Grid1->Row() < kPrimaLocalita) return;
    LeggiRigaLocalita();
    accept();
}

void GesLocalita::seleziona()
{
    m_premuto = false;
    // The button's caption tells the mode: kSeleziona means the user is still searching, so the
    // press goes to the grid; otherwise it restores the caption and goes back to the box.
    if (cmdRt[1]->text() == kSeleziona) {
        Grid1->setFocus(Qt::OtherFocusReason);
    } else {
        cmdRt[1]->setText(kSeleziona);
        CodTab->setFocus(Qt::OtherFocusReason);
    }
}

void GesLocalita::uscita()
{
    if (QApplication::focusWidget() != cmdRt[2]) {
        // Pressed by F2 with the focus elsewhere: nothing in list mode; in search mode the
        // search box is left first, as its access key would, so the first locality is taken.
        if (m_modoLista) return;
        cmdRt[2]->setFocus(Qt::ShortcutFocusReason);
    }
    // Set only after the focus move above, because casellaLasciata takes nothing once this is
    // true.
    m_premuto = true;
    reject();
}

} // namespace nivaro
