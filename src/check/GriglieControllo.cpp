// The check screen's grids: their columns, widths and layout, opening and refreshing their
// tables, the client count and arrows, the colours of rows and cells, the tips, the client list's
// sort and position, opening a client or a mandate's movements, and what the end of an analysis
// shows.
#include "check/CkPersCl.h"
#include "check/StiliControllo.h"
#include "check/engine/Arrotonda.h"
#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "common/Formati.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Clessidra.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace nivaro
{

using namespace check;

namespace
{
const QColor kBianco(255, 255, 255);
const QColor kGrigio(0xD5, 0xD5, 0xD5);

// A cell as the style rules read it: blank or not a number counts as 0, and a column shown as
// "Standard" compares with the two decimals it shows.
double numeroCella(const grid::DataGridModel *m, int riga, int colonna)
{
    const vb::Variant v = m->value(riga, colonna);
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return 0;
    const double x = v.toDouble();
    return m->column(colonna).format == QStringLiteral("Standard") ? due(x) : x;
}

QString testoCella(const grid::DataGridModel *m, int riga, const QString &campo)
{
    const vb::Variant v = m->field(riga, campo);
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

long twips(int pixel, const QWidget *w)
{
    return long(forms::pixelsToTwips(pixel, w));
}

// The three grids share one work table and split it by comparing WkMandato with the total's key,
// three blanks and a z. Mandate keys sort above it (grid 0), group keys, which begin with three
// blanks, sort below it (grid 1), and the total row is equal to it (grid 2). The total is read
// without the IsNumeric(WkColore) test, so it shows whatever its colour field holds.
QString sqlDettaglio(int griglia)
{
    const QString inizio = QStringLiteral("SELECT * FROM ") + check::kTabellaLavoro;
    switch (griglia) {
    case 0:
        return inizio +
               QStringLiteral(
                   " WHERE ((WkMandato > '   z') AND IsNumeric(WkColore)) ORDER BY WkGruppo, WkProdotto");
    case 1:
        return inizio +
               QStringLiteral(
                   " WHERE ((WkMandato < '   z') AND IsNumeric(WkColore)) ORDER BY WkGruppo, WkProdotto");
    default:
        return inizio + QStringLiteral(" WHERE (WkMandato = '   z')");
    }
}

} // namespace

// Gives the three grids the same description width and the same choice for columns 8 and 10, so
// that their figures stay in line. The sums come last because they read the widths and visibility
// set here; code that changes a column elsewhere has to run them again.
void CkPersCl::ImpostaColonne()
{
    const long descrizione = check::LarghezzaDescrizione(gLarghezzaSchermo);
    for (int g = 0; g < 3; ++g) {
        grid::DataGrid *griglia = TDBGrid1[std::size_t(g)];
        griglia->setColumnWidth(2, int(descrizione));
        // Both conditions are needed: columns 8 and 10 show only with gPersonalizzazione at 0 and
        // chkVedi ticked.
        const bool adeg = gPersonalizzazione == 0 && chkVedi->isChecked();
        griglia->setColumnVisible(8, adeg);
        griglia->setColumnVisible(10, adeg);
        if (g == 2)
            for (int c = 11; c <= 14; ++c)
                griglia->setColumnVisible(c, false);
    }
    LarghezzaTotali();
    CalcolaSomme();
    // DisponiGriglie repeats this 10000 limit for titles 0 and 2, otherwise the next layout would
    // show them again.
    if (gLarghezzaSchermo < 10000)
        for (QLabel *l : LbTitolo)
            l->hide();
}

// Only the mandate grid is measured; its sums also place the titles of the group grid and of the
// total row, which relies on the grids keeping equal columns. Hidden columns are passed with their
// flag, not left out, because the sums go by column index.
void CkPersCl::CalcolaSomme()
{
    std::vector<check::LarghezzaColonna> colonne;
    for (int c = 0; c < TDBGrid1[0]->columnCount(); ++c)
        colonne.push_back({TDBGrid1[0]->columnWidth(c), TDBGrid1[0]->columnVisible(c)});
    mSomme = check::CalcolaSomme(colonne);
    CalcolaLarghezza();
}

void CkPersCl::CalcolaLarghezza()
{
    // While the client list is open the needed width keeps its last value. Hide the list before
    // calling this if the width has to follow new columns.
    if (PctGrdCli->isVisible()) return;
    mLarghezzaNecessaria = check::LarghezzaNecessaria(mSomme, mEsponiAllocation);
}

void CkPersCl::LarghezzaTotali()
{
    std::vector<check::LarghezzaColonna> colonne;
    for (int c = 0; c < TDBGrid1[2]->columnCount(); ++c)
        colonne.push_back({TDBGrid1[2]->columnWidth(c), TDBGrid1[2]->columnVisible(c)});
    const QRect r = TDBGrid1[2]->geometry();
    // The total row's grid has no heading: one row and a frame.
    TDBGrid1[2]->setGeometry(r.x(), r.y(),
                             forms::twipsToPixels(double(check::LarghezzaTotali(colonne)), this), r.height());
}

// Places the titles from mSomme, so CalcolaSomme has to run first. Only x and width change here;
// the vertical places belong to DisponiGriglie, which also refines the visibility of the
// allocation titles by the grids that are shown.
void CkPersCl::PosizionaTitoli()
{
    auto px = [this](long t) { return forms::twipsToPixels(double(t), this); };
    for (int i = 0; i < 2; ++i) {
        LbTitolo[std::size_t(i)]->move(px(mSomme.leftPerformance), LbTitolo[std::size_t(i)]->y());
        LbTitolo[std::size_t(i)]->resize(px(mSomme.larghezzaPerformance), LbTitolo[std::size_t(i)]->height());
        LbTitAll[std::size_t(i)]->move(px(mSomme.leftAllocation), LbTitAll[std::size_t(i)]->y());
        LbTitAll[std::size_t(i)]->resize(px(mSomme.larghezzaAllocation), LbTitAll[std::size_t(i)]->height());
    }
    // The total row's title sits in the bar, over the performance columns.
    LbTitolo[2]->move(px(mSomme.leftPerformance), LbTitolo[2]->y());
    LbTitolo[2]->resize(px(mSomme.larghezzaPerformance + 20), LbTitolo[2]->height());
    // Subtracting its own width puts the line's right edge exactly where the performance columns
    // begin.
    pctLine->move(px(mSomme.leftPerformance) - pctLine->width(), pctLine->y());
    for (int i = 0; i < 2; ++i)
        LbTitAll[std::size_t(i)]->setVisible(mEsponiAllocation);
}

// Binds each model to its query. AggiornaGriglie only refreshes the models, so a new mTestoElenco
// takes effect through an open, as in FiltraElencoClienti.
void CkPersCl::ApriGriglie()
{
    for (int g = 0; g < 3; ++g)
        mModelli[std::size_t(g)]->open({gDbWork, sqlDettaglio(g), {}, {}, {}, {}});
    mModelloClienti->open({gDbWork, mTestoElenco, {}, {}, {}, {}});
}

void CkPersCl::AggiornaGriglie()
{
    for (grid::DataGridModel *m : mModelli)
        m->refresh();
    mModelloClienti->refresh();
}

// Empties the table first and then refreshes the three detail models, so they don't keep showing
// deleted rows. With the group count back to 0 the next layout leaves the group grid just its
// heading, plus the scroll bar's room if needed. The client list is not touched.
void CkPersCl::SvuotaLavoro()
{
    check::SvuotaLavoro(gDbWork);
    mRigheGruppi = 0;
    for (grid::DataGridModel *m : mModelli)
        m->refresh();
}

// Lays out the grids, then updates the counters and all that depends on them. MostraFrecce has to
// stay last, since it reads both mNumeroClienti and mModoElenco, which are set here.
void CkPersCl::ContaClienti()
{
    DisponiGriglie();
    check::ConteggioClienti c;
    try {
        c = check::ContaClienti(gDbWork, opzioni().controllaSu);
    } catch (const std::exception &) {
        // The counters keep what could be read; the list itself shows the table as it is.
    }
    mNumeroClienti = c.numeroClienti;
    mClientiFuoriLimiti = c.fuoriLimiti;
    LbRec[1]->setText(QString::number(mClientiFuoriLimiti));
    LbRec[2]->setText(QString::number(mNumeroClienti));
    // "Solo oltre i limiti" means something only once every client has been analysed.
    if (c.analizzati < mNumeroClienti)
        optCli[0]->hide();
    else if (mClientiFuoriLimiti > 0)
        optCli[0]->show();
    // List mode is only switched on here: a later count of 1 or 0 doesn't switch it off.
    if (mNumeroClienti > 1) mModoElenco = true;
    if (Mcp_elenco) Mcp_elenco->setEnabled(mNumeroClienti > 0);
    // The counters, their "/" and the list menu only for a list of more than one client.
    for (QWidget *w : {static_cast<QWidget *>(LbRec[0]), static_cast<QWidget *>(LbRec[1]),
                       static_cast<QWidget *>(LbRec[2]), static_cast<QWidget *>(Label1[0]),
                       static_cast<QWidget *>(Label1[1])})
        w->setVisible(mModoElenco);
    if (Mcp_elenco) Mcp_elenco->setVisible(mModoElenco);
    MostraFrecce();
}

// Shows everything first and then hides what doesn't apply, so no arrow stays hidden from an
// earlier position. At position 1 of 8 only imgPrimo goes; at 8 of 8 only imgUltimo.
void CkPersCl::MostraFrecce()
{
    pctUpDw1->setVisible(mModoElenco);
    imgPrimo->show();
    imgUltimo->show();
    // The position comes from the label's text, not from mPosizioneElenco, so LbRec[0] has to be
    // up to date before this is called. A text that isn't a number is meant to count as 0.
    const int posizione = vb::ValOrZero<int>(LbRec[0]->text());
    if (posizione == mNumeroClienti) imgUltimo->hide();
    if (posizione == 1) imgPrimo->hide();
    if (mModelloClienti && mModelloClienti->rowCount() == 1) pctUpDw1->hide();
}

// Measures the widgets in twips, lets check::DisponiGriglie decide and applies the result in
// pixels. It depends on mLarghezzaNecessaria and mRigheGruppi being current, and every change of
// the three chkCheCK boxes needs a new call to be seen.
void CkPersCl::DisponiGriglie()
{
    check::IngressoDisposizione in;
    in.larghezza = twips(corpo->width(), this);
    in.altezza = twips(corpo->height(), this);
    in.topPicture1 = twips(Picture1->y(), this);
    // The row height is derived from the font: a font 16 pixels high gives rows of 24 pixels,
    // converted to twips.
    in.rigaGruppi = twips(TDBGrid1[1]->fontMetrics().height() + 8, this);
    in.righeGruppi = mRigheGruppi;
    in.larghezzaNecessaria = mLarghezzaNecessaria;
    in.topGruppi = twips(TDBGrid1[1]->y(), this);
    // The current top serves only to test whether the screen is high enough; the new top is
    // computed from the group grid's top and height.
    in.topMandati = twips(TDBGrid1[0]->y(), this);
    in.altezzaTitolo = twips(LbTitolo[0]->height(), this);
    in.gruppi = chkCheCK[1]->isChecked();
    in.mandati = chkCheCK[0]->isChecked();
    in.saldo = chkCheCK[2]->isChecked();
    in.esponiAllocation = mEsponiAllocation;
    const check::Disposizione d = check::DisponiGriglie(in);
    mDisposizione = d;
    auto px = [this](long t) { return forms::twipsToPixels(double(t), this); };
    TDBGrid1[1]->resize(TDBGrid1[1]->width(), px(d.altezzaGruppi));
    pctBase->resize(px(d.larghezzaBarra), pctBase->height());
    Picture1->resize(px(d.larghezzaBarra), Picture1->height());
    // On a screen too low only the group grid's height and the two bar widths have been applied.
    // The remaining fields of d still hold their defaults, mostly 0, and applying them would
    // collapse the grids.
    if (!d.completa) return;
    Picture1->resize(Picture1->width(), px(d.altezzaPicture1));
    TDBGrid1[0]->resize(px(d.larghezzaGriglie), TDBGrid1[0]->height());
    TDBGrid1[1]->resize(px(d.larghezzaGriglie), TDBGrid1[1]->height());
    PctGrdCli->setGeometry(0, 0, px(d.larghezzaElenco), px(d.altezzaElenco));
    TDBGridCli->resize(px(d.larghezzaGrigliaElenco), px(d.altezzaGrigliaElenco));
    LbTitolo[0]->move(LbTitolo[0]->x(), px(d.topTitolo0));
    LbTitAll[0]->move(LbTitAll[0]->x(), px(d.topTitolo0));
    TDBGrid1[0]->setGeometry(TDBGrid1[0]->x(), px(d.topMandati), TDBGrid1[0]->width(), px(d.altezzaMandati));
    mTopGruppi = d.topGruppi;
    TDBGrid1[1]->setVisible(d.gruppiVisibili);
    LbTitolo[0]->setVisible(d.titolo0Visibile && gLarghezzaSchermo >= 10000);
    LbTitAll[0]->setVisible(d.titAll0Visibile);
    LbTitAll[1]->setVisible(d.titAll1Visibile);
    TDBGrid1[0]->setVisible(d.mandatiVisibili);
    TDBGrid1[2]->setVisible(d.totaleVisibile);
    // isHidden asks whether Picture1 itself was hidden, as FineAnalisi does for a client with
    // nothing to show. isVisible would also be false while a parent is not yet on screen.
    LbTitolo[2]->setVisible(d.totaleVisibile && !Picture1->isHidden() && gLarghezzaSchermo >= 10000);
    pctLine->setGeometry(pctLine->x(), px(d.topLinea), pctLine->width(), px(d.altezzaLinea));
}

// Meant to run once, after the grids and models exist: a second call would connect the signals
// again and each activation would be handled twice.
void CkPersCl::impostaStili()
{
    for (int g = 0; g < 3; ++g) {
        grid::DataGridModel *m = mModelli[std::size_t(g)];
        // The total grid gets no row style; its colours come from the cell style alone.
        if (g < 2) m->setRowStyle([this, g](int riga) { return stileRigaDettaglio(g, riga); });
        m->setCellStyle([this, g](int riga, int colonna) { return stileCellaDettaglio(g, riga, colonna); });
        m->setCellTip([this, g](int riga, int colonna) { return suggerimento(g, riga, colonna); });
        grid::DataGrid *griglia = TDBGrid1[std::size_t(g)];
        griglia->setBoldTips(true);
        // The row under the resting mouse becomes the current row.
        connect(griglia, &grid::DataGrid::cellHovered, this,
                [griglia](int riga, int) { griglia->setCurrentCell(riga, std::max(0, griglia->col())); });
        // Mouse events of an item view arrive at its viewport, so the filter is installed there
        // and not on the grid.
        griglia->splitView(0)->viewport()->installEventFilter(this);
        // Tab leaves the grid for the next control, as on the rest of the screen, instead of
        // walking its cells: the arrows move within it.
        for (int v = 0; v < griglia->splitCount(); ++v)
            griglia->splitView(v)->setTabKeyNavigation(false);
    }
    connect(TDBGrid1[0], &grid::DataGrid::activated, this, [this](int, int) { movimentiMandato(); });
    mModelloClienti->setRowStyle([this](int riga) {
        std::array<QString, 5> fuori;
        for (int k = 0; k < 5; ++k)
            fuori[std::size_t(k)] = testoCella(mModelloClienti, riga, QStringLiteral("CliOut%1").arg(k));
        // The option is read at each call, so the row colours follow a changed choice at the next
        // repaint without setting the style again.
        return StileRigaCliente(fuori, opzioni().controllaSu);
    });
    connect(TDBGridCli, &grid::DataGrid::activated, this, [this](int riga, int) { clienteScelto(riga); });
    connect(TDBGridCli, &grid::DataGrid::headerClicked, this,
            [this](int colonna, Qt::MouseButton bottone) { intestazioneCliccata(colonna, bottone); });
    for (int v = 0; v < TDBGridCli->splitCount(); ++v)
        TDBGridCli->splitView(v)->viewport()->installEventFilter(this);
    // The titles over the flag columns follow them as the figures scroll.
    if (QTableView *cifre = TDBGridCli->splitView(TDBGridCli->splitCount() - 1))
        connect(cifre->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { posizionaEtichetteElenco(); });
    // The flag columns stand out.
    mModelloClienti->setCellStyle([](int, int colonna) {
        grid::CellStyle s;
        if (colonna >= 6 && colonna <= 10) s.bold = true;
        return s;
    });
    // The total's "EARN %" column has its own back colour from the start.
    mColoreColonnaTotale = QColor(255, 255, 192);
}

// Sets the back colours that stileCellaDettaglio reads for the two ColAdegua columns: white, or
// the total's own colour, when optAdeg[1] is chosen, grey otherwise. It copies
// mColoreColonnaTotale, so impostaStili has to have set that first.
void CkPersCl::applicaSfondoAdeguamento()
{
    if (optAdeg[1]->isChecked()) {
        mSfondoAdeguamento = kBianco;
        mSfondoAdeguamentoTotale = mColoreColonnaTotale;
    } else {
        mSfondoAdeguamento = kGrigio;
        mSfondoAdeguamentoTotale = kGrigio;
    }
    for (grid::DataGrid *g : TDBGrid1)
        g->update();
    // The styles are computed on request, so the views are told that all cells changed. An empty
    // model is skipped because it has no valid first and last index.
    for (grid::DataGridModel *m : mModelli)
        if (m->rowCount() > 0)
            emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
}

// Only the mandate grid passes WkSfondo; the group grid gives an empty string in its place.
grid::CellStyle CkPersCl::stileRigaDettaglio(int griglia, int riga) const
{
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    return StileRigaDettaglio(testoCella(m, riga, QStringLiteral("WkColore")),
                              griglia == 0 ? testoCella(m, riga, QStringLiteral("WkSfondo")) : QString(),
                              griglia == 0, mColoreRecentiTesto);
}

// Combines three layers: the column's back colour, the row's, and the limit style from StileCella.
// A white column leaves the back unset in base, and a limit style without a back of its own falls
// back to the column's.
grid::CellStyle CkPersCl::stileCellaDettaglio(int griglia, int riga, int colonna) const
{
    // The column's own back colour, under the row's.
    QColor sfondo = kBianco;
    if (colonna == ColAdeguaMin || colonna == ColAdeguaMax)
        sfondo = griglia == 2 ? mSfondoAdeguamentoTotale : mSfondoAdeguamento;
    else if (griglia == 2 && colonna == ColPrfMax)
        sfondo = mColoreColonnaTotale;
    grid::CellStyle base;
    if (sfondo != kBianco) base.back = sfondo;
    if (griglia < 2) {
        const grid::CellStyle riga0 = stileRigaDettaglio(griglia, riga);
        // The row's colour replaces the column's only as the background handed to StileCella; base
        // keeps the column's.
        if (riga0.back.isValid()) sfondo = riga0.back;
    }
    if (!ColonnaConStile(colonna, griglia == 2)) return base;
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    // Only the eight columns listed below are filled, the rest stay 0. A new rule in StileCella
    // that reads another column needs it added to this list.
    std::array<double, NumColonneDettaglio> valori{};
    for (int c : {int(ColPerc), int(ColPrfMin), int(ColAdeguaMin), int(ColPrfMax), int(ColAdeguaMax),
                  int(ColPesoSaldo), int(ColAlcMin), int(ColAlcMax)})
        valori[std::size_t(c)] = numeroCella(m, riga, c);
    const ColoriLimiti colori{mColoreMinSfondo, mColoreMinTesto, mColoreMaxSfondo, mColoreMaxTesto,
                              mColoreRecentiTesto};
    grid::CellStyle s = StileCella(colonna, valori, chkValori->isChecked(), sfondo, colori);
    if (!s.back.isValid()) s.back = base.back;
    return s;
}

// Mandate rows show key and product on the columns up to the description, for instance " A1 - B2
// ". From ColPrfMin on, the tip repeats the cell as displayed, so a figure cut by a narrow column
// can still be read. Other cells return an empty string.
QString CkPersCl::suggerimento(int griglia, int riga, int colonna) const
{
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    if (griglia == 0 && colonna <= ColDescrizione)
        return QLatin1Char(' ') + testoCella(m, riga, QStringLiteral("WkMandato")) + QStringLiteral(" - ") +
               testoCella(m, riga, QStringLiteral("WkProdotto")) + QLatin1Char(' ');
    if (colonna >= ColPrfMin)
        return QLatin1Char(' ') + m->data(m->index(riga, colonna), Qt::DisplayRole).toString() +
               QLatin1Char(' ');
    return QString();
}

// Rebuilds the list's query from the option, the limits in use and the sort, and opens it. The
// text stays in mTestoElenco because PosizioneCliente reads the list with it: position and shown
// rows agree only while both use the same text.
void CkPersCl::FiltraElencoClienti()
{
    const QString campo = campoOrdineColonna(mColonnaOrdine);
    // The spacer column shows no field and keeps the order it had.
    if (!campo.isEmpty()) mCampoOrdine = campo;
    mOrdineAscendente = mVersoOrdine == 1;
    const bool soloOltre = optCli[0]->isChecked();
    QPalette p = LbRec[0]->palette();
    // The position counter takes the colour of the total it counts against: LbRec[1] for clients
    // over the limits, LbRec[2] for all.
    p.setColor(QPalette::WindowText, LbRec[soloOltre ? 1 : 2]->palette().color(QPalette::WindowText));
    LbRec[0]->setPalette(p);
    mTestoElenco =
        check::FiltraElencoClienti(soloOltre, opzioni().controllaSu, mCampoOrdine, mOrdineAscendente);
    try {
        mModelloClienti->open({gDbWork, mTestoElenco, {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical);
    }
}

// Finds gCodCliente in the list as filtered and sorted now, selects its row and writes the
// position in LbRec[0]. The arrows are not updated here; MostraFrecce does that from the label.
void CkPersCl::PosizioneCliente()
{
    try {
        const std::vector<VoceElenco> elenco = leggiElenco(gDbWork, mTestoElenco);
        mPosizioneElenco = check::PosizioneCliente(elenco, gCodCliente, mNumeroClienti);
    } catch (const vb::Error &) {
        // The position stays as it was: the list is only shown, never changed, here.
    }
    if (mNumeroClienti > 0 && mModelloClienti->rowCount() > 0) {
        // Positions start at 1 and rows at 0. The clamp covers a position beyond the model:
        // position 5 with 3 rows selects row 2. The check for rows above is needed, as std::clamp
        // requires a low bound not above the high one.
        const int riga = std::clamp(mPosizioneElenco - 1, 0, mModelloClienti->rowCount() - 1);
        TDBGridCli->setCurrentCell(riga, 0);
    }
    LbRec[0]->setText(QString::number(mPosizioneElenco));
}

void CkPersCl::clienteScelto(int riga)
{
    // With a client code set in gCodClienteCmd the choice in the list is ignored.
    if (gCodClienteCmd > 0) return;
    TDBGridCli->setCurrentCell(riga, 0);
    const vb::Variant codice = mModelloClienti->value(riga, 0);
    if (codice.isNull() || !vb::IsNumeric(codice)) return;
    gCodCliente = std::int32_t(codice.toDouble());
    CmdEsci->setText(QStringLiteral("&USCITA"));
    PctGrdCli->hide();
    pctParam->setVisible(mParametriAperti);
    // The flag stays up until processEvents has delivered what clearing the box and moving the
    // focus set off; lowering it earlier would let those events run as if the user had caused
    // them.
    mCaricamento = true;
    Txt[2]->clear();
    CmdEsci->setFocus();
    QCoreApplication::processEvents();
    mCaricamento = false;
    // Before the analysis, so that the position already belongs to the chosen client.
    PosizioneCliente();
    AnalizzaCliente(QLatin1Char('='));
}

// The left button sorts ascending, any other descending. The list is read again only if column or
// direction differ from the last click: a second left click on the same column does nothing, a
// right click then reverses it.
void CkPersCl::intestazioneCliccata(int colonna, Qt::MouseButton bottone)
{
    mVersoOrdine = bottone == Qt::LeftButton ? 1 : 2;
    mColonnaOrdine = colonna;
    if (mVersoOrdine != mVersoOrdinePrec || mColonnaOrdine != mColonnaOrdinePrec) FiltraElencoClienti();
    mVersoOrdinePrec = mVersoOrdine;
    mColonnaOrdinePrec = mColonnaOrdine;
}

// Opens the movements of the current mandate row and repeats the analysis if they were changed.
// Client, mandate, table and period travel through globals, so they all have to be set before
// MostraModale.
void CkPersCl::movimentiMandato()
{
    if (!clienteDelBox()) return;
    const std::int32_t codice = clienteSchermo().codice;
    const int riga = TDBGrid1[0]->row();
    if (codice == 0 || riga < 0) return;
    // Trimmed because the key may be padded with blanks; a key of blanks only names no mandate and
    // opens nothing.
    const QString mandato = vb::Trim(testoCella(mModelli[0], riga, QStringLiteral("WkMandato")));
    if (mandato.isEmpty()) return;
    gCodMandato = mandato;
    gCodCliente = codice;
    // The check's own table and period: an entry saved up to its end is copied where the list reads.
    gTabMovTemp = check::kTabMovControllo;
    gDataDal = mDataDal;
    gDataAl = mDataAl;
    MostraModale(Schermo::EleMovCl, this);
    if (gDatiModificati != 1) return;
    // The movements changed: the client again, the row analysed, not whoever holds his code now:
    // deleted meanwhile by another operator, he is said once and the screen holds no client.
    gDatiModificati = 0;
    // The flag is already back to 0 at this point, so leaving here doesn't make a later visit
    // repeat the analysis for a change already dealt with.
    if (!rigaClienteRimasta(kTitolo)) return;
    gCodCliente = clienteSchermo().codice;
    AnalizzaCliente(QLatin1Char('='));
}

// Receives the result of an analysis and either hides the detail or refreshes the grids, fills the
// report fields, recounts the clients and sets the focus.
void CkPersCl::FineAnalisi(const RisultatoAnalisi &r)
{
    bool fuori = false;
    for (int n : r.contaFuori)
        if (n > 0) fuori = true;
    // Nothing is shown in an automatic run, nor for a client with all counters at 0 while only
    // those over the limits are wanted. This exit leaves mTCampo and mClienteAnalizzato as they
    // were.
    if (mAnalisiAutomatica || (!fuori && optCli[0]->isChecked())) {
        // Nothing of this client to show: the caller moves on.
        Picture1->hide();
        LbTitolo[2]->hide();
        return;
    }
    AggiornaGriglie();
    QCoreApplication::processEvents();
    const auto importo = [](double x) { return FormattaImporto(x, 0); };
    const auto percento = [](double differenza, double investito) {
        // Nothing invested gives 0.0% instead of a division by zero. Invested 1000 with a balance
        // of 1100 gives 100 / 1000, shown as 10.0%.
        return vb::Format(investito == 0 ? 0.0 : differenza / investito, QStringLiteral("#0.0%"));
    };
    // Fields 6 to 9 hold invested, balance, difference and percentage of the shown amounts; 10 to
    // 13 repeat the same order for r.investito and r.saldo.
    mTCampo[6] = importo(r.investitoMostrato);
    mTCampo[7] = importo(r.saldoMostrato);
    mTCampo[8] = importo(r.saldoMostrato - r.investitoMostrato);
    mTCampo[9] = percento(r.saldoMostrato - r.investitoMostrato, r.investitoMostrato);
    mTCampo[10] = importo(r.investito);
    mTCampo[11] = importo(r.saldo);
    mTCampo[12] = importo(r.saldo - r.investito);
    mTCampo[13] = percento(r.saldo - r.investito, r.investito);
    MsgAspetta->hide();
    // Has to come before ContaClienti: its layout shows the total row's title only if Picture1 is
    // not hidden.
    Picture1->show();
    ContaClienti();
    Mcp_stampa->setEnabled(true);
    ClessidraOff();
    // A group row has a key that begins with three blanks and isn't the total's. Without one the
    // focus stays where it is; otherwise it goes to the first grid, in array order, that is
    // enabled and visible.
    bool gruppi = false;
    for (const RigaLavoro &riga : r.righe)
        if (riga.mandato.startsWith(QStringLiteral("   ")) && riga.mandato != kChiaveTotale) gruppi = true;
    if (gruppi)
        for (grid::DataGrid *g : TDBGrid1)
            if (g->isEnabled() && g->isVisible()) {
                g->splitView(0)->setFocus();
                break;
            }
    if (!(r.saldo > 0)) {
        forms::MsgBox(QStringLiteral("CLIENTE CON SALDO A ZERO"), forms::vbOKOnly);
        CancellaPersonalizzazione();
    }
    mClienteAnalizzato = r.cliente;
}

// Keeps the two titles above their columns after a scroll. Column positions are relative to the
// viewport and already include the scroll, so they are moved into PctGrdCli's coordinates, where
// the labels live.
void CkPersCl::posizionaEtichetteElenco()
{
    // The flag columns lie in the split that scrolls, the last one.
    QTableView *v = TDBGridCli->splitView(TDBGridCli->splitCount() - 1);
    if (!v) return;
    const QPoint origine = v->viewport()->mapTo(PctGrdCli, QPoint(0, 0));
    const int alto = TDBGridCli->y() - forms::twipsToPixels(300.0, this);
    auto sopra = [&](QLabel *l, int da, int a) {
        const int x = origine.x() + v->columnViewportPosition(da);
        // The right edge of the last column covered: with the origin at 100, column 6 at 40 and
        // column 7 at 90 and 50 wide, the title runs from 140 to 240.
        const int fine = origine.x() + v->columnViewportPosition(a) + v->columnWidth(a);
        l->setGeometry(x, std::max(0, alto), std::max(0, fine - x), forms::twipsToPixels(270.0, this));
    };
    // The first title spans columns 6 and 7, the second 8 to 10: together the same columns that
    // impostaStili makes bold.
    sopra(lbAllloc, 6, 7);
    sopra(lbAlcPrf, 8, 10);
}

} // namespace nivaro
