// The price grid of GesIndici: cell styles, the typed price, Ctrl+R, double clicks, header sort,
// tips and the ordering's drag with its auto-scroll.
#include "products/GesIndici.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "products/PannelloStoria.h"
#include "products/engine/GrigliaIndici.h"
#include "products/engine/PrezziData.h"
#include "ui/Avvisi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace nivaro
{

namespace
{

// Predefinito falls through to an invalid QColor, which stands for no colour of its own. Nascosto
// is white and hides text only on a white background, which stileCella supplies.
QColor coloreDi(ColoreTesto colore)
{
    switch (colore) {
    case ColoreTesto::Nero:
        return QColor(0, 0, 0);
    case ColoreTesto::Rosso:
        return QColor(255, 0, 0);
    case ColoreTesto::Verde:
        return QColor(12, 192, 0);
    case ColoreTesto::Viola:
        return QColor(192, 0, 192);
    case ColoreTesto::Nascosto:
        return QColor(255, 255, 255);
    case ColoreTesto::Predefinito:
        break;
    }
    return QColor();
}

} // namespace

// Rows count from 1 here, as in m_righe. A row outside the data gets the empty style.
grid::CellStyle GesIndici::stileRiga(int riga) const
{
    grid::CellStyle stile;
    if (riga >= 1 && riga <= m_righe.righe())
        stile.fore = coloreDi(ColoreRigaIndici(m_righe.cella(riga, kColTipo)));
    return stile;
}

grid::CellStyle GesIndici::stileCella(int riga, int colonna) const
{
    grid::CellStyle stile;
    // The kCol constants count from 1 and the grid's columns from 0, hence the "- 1". Both tints
    // are set before the row check, so they apply even where there is no data row.
    if (colonna < kColValore - 1) stile.back = QColor(253, 245, 242);
    if (colonna == kColPrecedente - 1) stile.back = QColor(245, 251, 252);
    if (riga < 1 || riga > m_righe.righe()) return stile;
    const ColoreTesto colore = ColoreCellaIndici(m_righe, riga, colonna, m_righe.giorno);
    // The tint set above would let white text show through, so a hidden cell turns white as a
    // whole.
    if (colore == ColoreTesto::Nascosto) stile.back = QColor(255, 255, 255);
    if (colore != ColoreTesto::Predefinito) stile.fore = coloreDi(colore);
    return stile;
}

// Checks a typed price and carries it into m_righe. An empty result accepts the write, while a
// refusal carries the rule's message and leaves m_righe untouched.
grid::WriteCheck GesIndici::valoreScritto(int riga, grid::RowValues &valori)
{
    if (riga < 1 || riga > m_righe.righe()) return {};
    const QString chiave = m_modello->fieldKey(kColValore - 1);
    const ValoreDigitato v = RegolaValore(valori.value(chiave).toString(), m_righe.cella(riga, kColValore),
                                          gFormatoImporto, m_righe.prezzo(riga));
    if (!v.accettato) return grid::WriteCheck::refuse(v.errore);
    // An entry that changes nothing is accepted, but the cell's former text goes back in place of
    // the typed one. The row gets no change mark and the console stays as it was.
    if (!v.cambiato) {
        valori.set(chiave, m_righe.cella(riga, kColValore));
        return {};
    }
    // tastoCtrlR reloads this row, so it is the last changed row that can be restored, not every
    // marked one.
    m_rigaModificata = riga;
    // Price and mark are stored before the database is asked, so a failing lookup cannot lose
    // them.
    m_righe.impostaPrezzo(riga, v.valore, v.testo);
    m_righe.imposta(riga, kColModifica, kMarcaModifica);
    try {
        const PrezzoPrecedente p = IndicePrecedente(gDbWork, m_righe.cella(riga, kColCodice), m_righe.giorno);
        // A day of 0 means no earlier price was found; the variation cells then keep their
        // contents.
        if (p.giorno > 0) {
            m_righe.imposta(riga, kColDel,
                            vb::Format(vb::Date(double(p.giorno)), QStringLiteral("dd/mm/yy")));
            if (const std::optional<QString> variazione = VariazionePrezzo(v.valore, p.valore)) {
                m_righe.imposta(riga, kColVariazione, *variazione);
                m_righe.imposta(riga, kColPrecedente, vb::Format(p.valore, gFormatoImporto));
            }
        }
    } catch (const vb::Error &) {
        // Without the price table the variation cells keep what they showed.
    }
    // The grid is writing its own set of values, so the cells changed in m_righe must be copied
    // there too, each under the key of its column less one.
    for (int c : {kColValore, kColModifica, kColVariazione, kColPrecedente, kColDel})
        valori.set(m_modello->fieldKey(c - 1), m_righe.cella(riga, c));
    m_console.righeMarcate(true);
    applicaConsole();
    return {};
}

void GesIndici::tastoCtrlR()
{
    // With an editor open the key only resets its text; the row itself is reloaded when no editing
    // is going on.
    if (tdbgCambi->isEditing()) {
        // The open editor gets back the value its cell had when the edit began.
        if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            editor && rigaCorrente() >= 1)
            editor->setText(m_righe.cella(rigaCorrente(), kColValore).trimmed());
        return;
    }
    // Also covers the case where no row has been changed yet, and a remembered number beyond the
    // end of a shorter list.
    if (m_rigaModificata < 1 || m_rigaModificata > m_righe.righe()) return;
    try {
        m_prezzi->CaricaRigaIndice(m_righe, m_rigaModificata);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    sincronizza();
}

// The row counts from 1 and the column from 0. Columns up to the currency open the catalogue on
// the row's product, and so does column -1, which eventoGriglia passes for a double click outside
// the rows.
void GesIndici::doppioClic(int riga, int colonna)
{
    if (riga < 1 || riga > m_righe.righe()) return;
    if (colonna <= kColMoneta - 1) {
        PassaggioProdotti p;
        p.azione = 3;
        p.ancheClose = optClose->isChecked() ? 1 : 0;
        p.codProd = m_righe.cella(riga, kColCodice);
        p.desProd = QString();
        apriCatalogo(p);
        return;
    }
    if (colonna != kColDel - 1 || m_modo != kModoDatato) return;
    const QString del = m_righe.cella(riga, kColDel).trimmed();
    // The order matters: the user's typed prices are put at stake only once the cell is known to
    // hold a date. If AbbandonaDigitati returns false, the boxes and the list stay as they are.
    if (!vb::IsDate(del) || !AbbandonaDigitati()) return;
    // That day itself, without the jump to the nearest date with prices.
    m_righe.impostaBox(vb::CDate(del).day());
    m_righe.salto = 0;
    scriviBox();
    MostraIndiciData();
}

// Answers both the hovering and the drop of a row. Drags from another source, of another kind,
// without rows or outside the ordering are refused.
grid::DataGrid::DropAction GesIndici::trascina(const grid::DataGrid::DropInfo &info)
{
    if (info.source != tdbgCambi || info.kind != grid::DataGrid::DragKind::Rows || info.rows.empty() ||
        !m_console.stato().ordinamento)
        return grid::DataGrid::DropAction::Refuse;
    Timer1->stop();
    QTableView *vista = tdbgCambi->splitView(0);
    if (!info.dropping) {
        // Kept relative to the first visible row, because scattoTimer1 needs the pointer's place
        // in the window after it has left the grid. Target 12 with row 10 on top gives 2.
        if (info.targetRow >= 0) m_rigaSottoPuntatore = info.targetRow - vista->rowAt(0);
        return grid::DataGrid::DropAction::Move;
    }
    // The grid's rows count from 0 and those of m_righe from 1. Of the dragged rows only the first
    // is moved.
    const int origine = info.rows.front() + 1;
    // The header band and the space below the last row mean the top.
    const int destinazione = info.targetRow < 0 ? 1 : info.targetRow + 1;
    // Dropping a row on itself or outside the data moves nothing, yet still counts as a handled
    // drop.
    if (origine == destinazione || origine > m_righe.righe() || destinazione > m_righe.righe())
        return grid::DataGrid::DropAction::Move;
    QScrollBar *barra = vista->verticalScrollBar();
    // Read before the move, since refreshing the grid and changing the current cell can both
    // scroll the list.
    const int primaVisibile = barra->value();
    m_righe.sposta(origine, destinazione);
    sincronizza();
    // The moved row becomes current, but the list stays where the user dropped it.
    tdbgCambi->setCurrentCell(destinazione - 1, std::max(0, tdbgCambi->col()));
    // Pending events run first, so that a scroll still queued by the lines above cannot override
    // the restored position.
    QApplication::processEvents();
    barra->setValue(primaVisibile);
    return grid::DataGrid::DropAction::Move;
}

void GesIndici::trascinamentoUscito()
{
    // Fires every 40 milliseconds until the pointer is back over the grid, the focus leaves, or
    // the drag or the ordering ends.
    if (m_console.stato().ordinamento) Timer1->start(40);
}

void GesIndici::scattoTimer1()
{
    // The ordering ended meanwhile: nothing scrolls any more.
    if (!m_console.stato().ordinamento) {
        Timer1->stop();
        return;
    }
    // The step depends on where the pointer last stood among the visible rows; 0 means no
    // scrolling.
    const int passo = PassoScorrimento(m_rigaSottoPuntatore);
    QTableView *vista = tdbgCambi->splitView(0);
    const int prima = vista->rowAt(0);
    if (passo == 0 || prima < 0) return;
    // Keeps the new top row inside the data: from row 10 with a step of 3 in a list of 12 rows, 13
    // is cut to 11. A negative first row has already returned, so the list is not empty here.
    const int riga = std::clamp(prima + passo, 0, m_righe.righe() - 1);
    vista->scrollTo(vista->model()->index(riga, std::max(0, tdbgCambi->col())),
                    QAbstractItemView::PositionAtTop);
}

void GesIndici::iniziaTrascinamento()
{
    QTableView *vista = tdbgCambi->splitView(0);
    const QModelIndex indice = vista->model()->index(m_rigaTrascinata - 1, 0);
    const QRect cella = vista->visualRect(indice);
    // The picture spans the viewport's whole width, although only the first cell was asked for its
    // position.
    const QRect riga(0, cella.top(), vista->viewport()->width(), cella.height());
    QPixmap contorno = vista->viewport()->grab(riga);
    {
        // The inner block ends the painter before the pixmap is handed to the drag. The rectangle
        // is drawn one pixel inside the edge so that the two-pixel pen is not clipped.
        QPainter pittore(&contorno);
        pittore.setPen(QPen(palette().color(QPalette::WindowText), 2));
        pittore.drawRect(QRect(QPoint(0, 0), riga.size()).adjusted(1, 1, -1, -1));
    }
    // The hidden label is the drag's source, as the outline is its picture.
    auto *trascinamento = new QDrag(lbDrag);
    trascinamento->setMimeData(
        tdbgCambi->dragData(grid::DataGrid::DragKind::Rows, {m_rigaTrascinata - 1}, -1));
    trascinamento->setPixmap(contorno);
    // Holds the picture at the point that was pressed: a press at (50, 107) on a row whose top is
    // 100 gives (50, 7).
    trascinamento->setHotSpot(m_puntoPremuto - riga.topLeft());
    // Returns only when the drag is over. Meanwhile trascina answers the grid and Timer1 may
    // scroll it.
    trascinamento->exec(Qt::MoveAction, Qt::MoveAction);
    // However the drag ended, nothing scrolls any more.
    Timer1->stop();
    // The mouse release that ends a drag may not reach the viewport, so the row is cleared here as
    // well; otherwise the next move could start another drag.
    m_rigaTrascinata = 0;
}

// Returning true consumes the event, returning false lets the view go on with its own handling.
// The header, the view and its viewport are separate objects and are told apart by the first
// argument.
bool GesIndici::eventoGriglia(QObject *oggetto, QEvent *evento)
{
    QTableView *vista = tdbgCambi->splitView(0);
    if (oggetto == vista->horizontalHeader()->viewport() && evento->type() == QEvent::ToolTip) {
        auto *aiuto = static_cast<QHelpEvent *>(evento);
        const int colonna = vista->horizontalHeader()->logicalIndexAt(aiuto->pos());
        const QString tip = TipIndici(colonna, true);
        // A column without a tip hides the one left from its neighbour.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(aiuto->globalPos(), tip, vista->horizontalHeader()->viewport());
        return true;
    }
    if (oggetto == vista && evento->type() == QEvent::FocusOut) {
        Timer1->stop();
        return false;
    }
    if (oggetto == vista && evento->type() == QEvent::FocusIn) {
        // The focus coming back from a menu or another window is no move of the user's.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) grigliaFuoco();
        // A mouse click is left out because it chooses its own cell. With no current row, max
        // turns -1 into the first row.
        if (motivo != Qt::MouseFocusReason && m_righe.righe() > 0 && tdbgCambi->col() != kColValore - 1) {
            // Entered from the keyboard, the grid stands on the price, the one cell typed into, so the
            // first digit typed opens it as after a click there.
            tdbgCambi->setCurrentCell(std::max(0, tdbgCambi->row()), kColValore - 1);
        }
        return false;
    }
    if (oggetto == vista->horizontalHeader()->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) grigliaPremuta();
        // Leaving the grid over its headings starts the auto-scroll as leaving it elsewhere does.
        if (evento->type() == QEvent::DragLeave) trascinamentoUscito();
        return false;
    }
    if (oggetto != vista->viewport()) return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        grigliaPremuta();
        auto *mouse = static_cast<QMouseEvent *>(evento);
        const QModelIndex indice = vista->indexAt(mouse->position().toPoint());
        // Cleared at each press, so a row from an earlier press cannot be dragged by a press on
        // empty space.
        m_rigaTrascinata = 0;
        // Only the ordering drags rows, from a data row.
        if (m_console.stato().ordinamento && indice.isValid()) {
            const QRect riga = vista->visualRect(indice);
            const QPoint alto = vista->viewport()->mapTo(this, QPoint(0, riga.top()));
            // The label is laid over the pressed row in the form's coordinates, as wide as the
            // grid rather than the viewport.
            lbDrag->setGeometry(tdbgCambi->mapTo(this, QPoint(0, 0)).x(), alto.y(), tdbgCambi->width(),
                                riga.height());
            tdbgCambi->setCurrentCell(indice.row(), indice.column());
            if (mouse->button() == Qt::LeftButton) {
                // Only the left button arms the drag. It starts later, in the move event, once the
                // pointer has gone far enough from this point.
                m_rigaTrascinata = indice.row() + 1;
                m_puntoPremuto = mouse->position().toPoint();
            }
        }
        if (indice.isValid()) {
            // The product menu opens at the grid's left edge, just under the pressed row.
            const QRect cella = vista->visualRect(indice);
            // The left edge comes from the grid and the height from the viewport, so each is
            // mapped by its own widget. The 30 twips leave a gap of 2 pixels at 96 dpi.
            const QPoint sotto(tdbgCambi->mapToGlobal(QPoint(0, 0)).x(),
                               vista->viewport()->mapToGlobal(QPoint(0, cella.top() + cella.height())).y() +
                                   forms::twipsToPixels(30, this));
            rigaPremuta(indice.row() + 1, mouse->button(), sotto);
        }
        return false;
    }
    case QEvent::MouseMove: {
        // A move over the viewport means the pointer is back inside, so the auto-scroll has no
        // more reason to run.
        Timer1->stop();
        auto *mouse = static_cast<QMouseEvent *>(evento);
        if (m_rigaTrascinata == 0 || !(mouse->buttons() & Qt::LeftButton)) return false;
        // Small tremors of the hand stay a click. With a start distance of 10, a move of 6 across
        // and 5 down adds up to 11 and begins the drag.
        if ((mouse->position().toPoint() - m_puntoPremuto).manhattanLength() >=
            QApplication::startDragDistance())
            iniziaTrascinamento();
        // Consumed even below the distance, so the view does not extend its selection while a row
        // is held.
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_rigaTrascinata = 0;
        return false;
    case QEvent::DragLeave:
        trascinamentoUscito();
        return false;
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(evento);
        const QModelIndex indice = vista->indexAt(mouse->position().toPoint());
        // On the price the double click is left to the view.
        if (indice.isValid() && indice.column() == kColValore - 1) return false;
        // Outside the rows the current row stands in, with column -1, which doppioClic treats like
        // the product columns.
        doppioClic(indice.isValid() ? indice.row() + 1 : rigaCorrente(),
                   indice.isValid() ? indice.column() : -1);
        return true;
    }
    default:
        return false;
    }
}

// A press on the cells or the headings closes the floating panels, then grigliaFuoco gives the
// console back.
void GesIndici::grigliaPremuta()
{
    pctExport->hide();
    Picture2->hide();
    pctChkProd->hide();
    grigliaFuoco();
}

// Undoes what apriEsportazione and storia disabled or hid. It also runs when focus enters the
// grid, except when it returns from a menu or another window.
void GesIndici::grigliaFuoco()
{
    pctExport->hide();
    pctConsole->setEnabled(true);
    pctData->setVisible(m_modo == kModoDatato);
    pctData->setEnabled(m_modo == kModoDatato);
}

void GesIndici::intestazionePremuta(int colonna, Qt::MouseButton bottone)
{
    const std::optional<OrdineIndici> chiesto =
        RichiestaOrdine(colonna, bottone == Qt::LeftButton, m_ordineApplicato);
    // Asked before the filters change, so a refusal leaves both them and the applied order as they
    // were.
    if (!chiesto || !AbbandonaDigitati()) return;
    m_filtri.campo = chiesto->campo;
    m_filtri.crescente = chiesto->crescente;
    // Remembered for the next press, as RichiestaOrdine decides from the column, the button and
    // the order already applied.
    m_ordineApplicato = chiesto;
    ricarica();
}

} // namespace nivaro
