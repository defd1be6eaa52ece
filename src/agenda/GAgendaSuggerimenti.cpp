// The tips over the week grid: while the left button is held (or after a key pressed with Ctrl),
// the appointment under the pointer shows its client, intervention, note, state, reason and
// document beside its cell.
#include "agenda/GAgenda.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Strings.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

namespace nivaro
{

void GAgenda::costruisciSuggerimenti()
{
    pctTips = new QFrame(this);
    pctTips->setObjectName(QStringLiteral("pctTips"));
    pctTips->setFrameShape(QFrame::Box);
    pctTips->setAutoFillBackground(true);
    QPalette p = pctTips->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    pctTips->setPalette(p);
    auto *griglia = new QGridLayout(pctTips);
    griglia->setContentsMargins(6, 4, 6, 4);
    griglia->setVerticalSpacing(1);
    for (std::size_t i = 0; i < lbTip.size(); ++i) {
        lbTip[i] = new QLabel(pctTips);
        lbTip[i]->setObjectName(QStringLiteral("lbTip%1").arg(i));
    }
    QFont grassetto = lbTip[1]->font();
    grassetto.setBold(true);
    lbTip[1]->setFont(grassetto);
    griglia->addWidget(lbTip[0], 0, 0);
    griglia->addWidget(lbTip[1], 0, 1);
    griglia->addWidget(lbTip[2], 1, 0);
    griglia->addWidget(lbTip[3], 1, 1);
    griglia->addWidget(lbTip[4], 2, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Stato:"), pctTips), 3, 0);
    griglia->addWidget(lbTip[5], 3, 1);
    griglia->addWidget(lbTip[6], 4, 1);
    griglia->addWidget(lbTip[7], 5, 1);
    pctTips->hide();
    // Dragging with the button held shows tips; it selects no block of cells.
    for (int i = 0; i < tdbgWeek->splitCount(); ++i)
        tdbgWeek->splitView(i)->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ctrl shows them too, with no button held: the pointer's moves must come without one.
    tdbgWeek->splitView(1)->viewport()->setMouseTracking(true);
}

void GAgenda::riempiSuggerimenti(const Appuntamento &a)
{
    LeggiTestataCliente(a.cliente);
    lbTip[0]->setText(QString::number(a.cliente));
    lbTip[1]->setText(vb::RTrim(gCliRagsoc.text()).left(35));
    lbTip[2]->setText(a.azione.trimmed());
    lbTip[3]->setText(a.note.left(40));
    lbTip[4]->setText(a.note.mid(40));
    lbTip[5]->setText(a.stato);
    lbTip[6]->setText(a.causa);
    lbTip[7]->setText(a.documento);
}

void GAgenda::suggerimentiSettimana(QTableView *vista, QMouseEvent *evento)
{
    const QModelIndex indice = vista->indexAt(evento->position().toPoint());
    const int riga = indice.isValid() ? indice.row() : -1;
    const int colonna = indice.isValid() ? indice.column() : -1;
    if (riga == m_rigaPremuta && colonna == m_colonnaPremuta) return;
    m_rigaPremuta = riga;
    m_colonnaPremuta = colonna;
    if (!m_tipsAttivi) return;
    pctTips->hide();
    if (colonna < 1 || riga < 0 || !LeggiCellaSettimana(riga, colonna)) return;
    pctTips->adjustSize();
    // Under the cell's row, or above it when the tips would leave the window; pulled left to fit.
    const auto tw = [this](double twips) { return forms::twipsToPixels(twips, this); };
    const QPoint origine = vista->viewport()->mapTo(this, QPoint(0, 0));
    int cima = riga + 1 < vista->model()->rowCount()
                   ? origine.y() + vista->rowViewportPosition(riga + 1) - tw(40)
                   : origine.y() + vista->rowViewportPosition(riga) + tw(200);
    if (cima + pctTips->height() > height())
        cima = origine.y() + vista->rowViewportPosition(riga) - pctTips->height() - tw(30);
    int sinistra = origine.x() + vista->columnViewportPosition(colonna) + tw(20);
    if (sinistra + pctTips->width() > width()) sinistra = width() - pctTips->width() - tw(30);
    pctTips->move(std::max(sinistra, 0), std::max(cima, 0));
    pctTips->show();
    pctTips->raise();
}

} // namespace nivaro
