/*
 * Shows the dated index values of one product in a movable panel laid over its parent screen. The
 * constructor builds the panel once and leaves it hidden; apri() then prepares the query for a
 * product, reads it and shows the panel, and the exit button only hides it again. The query is
 * kept in m_storia, so a click on a heading can run it again in another order without knowing the
 * product. apri() therefore has to come before any sorting.
 */
#include "products/PannelloStoria.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Periodi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

// Position and size in twips, converted where they are used. At 96 dots per inch a pixel is 15
// twips, so the panel is 349 by 406 pixels.
constexpr int kSinistra = 4095;
constexpr int kCima = 45;
constexpr int kLarghezza = 5235;
constexpr int kAltezza = 6090;

std::vector<grid::GridColumn> colonne()
{
    const auto colonna = [](const char *titolo, const char *campo, int larghezza, const QString &formato) {
        grid::GridColumn c;
        c.caption = QString::fromLatin1(titolo);
        c.field = QString::fromLatin1(campo);
        c.width = larghezza;
        c.format = formato;
        return c;
    };
    std::vector<grid::GridColumn> c{
        colonna("", "IndProdotto", 900, QString()),
        colonna("DATA", "IndData", 1150, QStringLiteral("dd/mm/yyyy")),
        colonna("INDICE", "IndValore", 1400, gFormatoImporto),
        colonna("MON", "IndMoneta", 600, QString()),
        colonna("INDICE MON", "IndValoreMon", 1400, gFormatoImporto),
    };
    // Hidden, but it still holds index 0, so the date stays column 1.
    c[0].visible = false;
    c[1].kind = grid::ColumnKind::Date; // the price day, stored as a day number
    return c;
}

} // namespace

PannelloStoria::PannelloStoria(QWidget *schermo, QWidget *elenco) : QFrame(schermo), m_elenco(elenco)
{
    setObjectName(QStringLiteral("Picture2"));
    setFrameShape(QFrame::Box);
    // Without this Qt would not paint the Window colour set below on a child widget.
    setAutoFillBackground(true);
    QPalette blu = palette();
    blu.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(blu);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(4, 4, 4, 4);
    lbProdDes = new QLabel(this);
    lbProdDes->setObjectName(QStringLiteral("lbProdDes"));
    lbProdDes->setAlignment(Qt::AlignCenter);
    QPalette giallo = lbProdDes->palette();
    giallo.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    lbProdDes->setPalette(giallo);
    QFont grassetto = lbProdDes->font();
    grassetto.setBold(true);
    lbProdDes->setFont(grassetto);
    colonna->addWidget(lbProdDes);

    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new grid::DataGridModel(colonne(), this);
    TDBGrid1->setModel(m_modello);
    colonna->addWidget(TDBGrid1, 1);

    auto *pulsanti = new QHBoxLayout;
    cmdExcel = new QToolButton(this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdExcel->setToolTip(QStringLiteral("Apri con il foglio elettronico"));
    pulsanti->addWidget(cmdExcel);
    pulsanti->addStretch(1);
    CmdT = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdT->setObjectName(QStringLiteral("CmdT"));
    pulsanti->addWidget(CmdT);
    colonna->addLayout(pulsanti);

    TrascinaPannello(this, lbProdDes);
    connect(TDBGrid1, &grid::DataGrid::headerClicked, this, &PannelloStoria::intestazionePremuta);
    connect(cmdExcel, &QToolButton::clicked, this,
            [this] { EsportaExcel(*TDBGrid1, QStringLiteral("IndXProd")); });
    // Hidden before the signal goes out, so whoever receives it finds the panel already closed.
    // The object stays alive for the next apri().
    connect(CmdT, &QPushButton::clicked, this, [this] {
        hide();
        emit chiuso();
    });
    resize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    // An explicit hide keeps Qt from showing the panel together with its parent.
    hide();
}

bool PannelloStoria::apri(const QString &codice, const QString &descrizione)
{
    if (codice.trimmed().isEmpty()) return false;
    // The day is fixed at opening, so sorting later asks about the same period even past midnight.
    m_storia = InterrogazioneStoria(codice, Oggi().day());
    lbProdDes->setText(QLatin1Char(' ') + codice + QStringLiteral(" - ") + descrizione);
    // Read before the panel is shown. A failure gives a notice, and the panel opens all the same.
    leggi(QString());
    // Placed on the first opening only, so later ones leave it where the user dragged it.
    if (!m_collocato) {
        QWidget *schermo = parentWidget();
        int y = 0;
        if (m_elenco) {
            // move() counts from the parent's corner, so the list's top is converted to the
            // screen's coordinates.
            y = m_elenco->mapTo(schermo, QPoint(0, 0)).y();
        } else {
            const auto *barra = schermo->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
            // Qt's bottom() is the last row inside the rectangle, hence the 1: a bar 22 pixels
            // high at the top gives 21, so 22, plus 3 for the margin at 96 dots per inch.
            y = (barra ? barra->geometry().bottom() + 1 : 0) + forms::twipsToPixels(kCima, this);
        }
        // Pulled left when the screen is narrow, but not past its edge. With 273 wanted and a
        // panel of 349, a width of 600 gives 251 and a width of 300 gives 0.
        const int x =
            std::max(0, std::min(forms::twipsToPixels(kSinistra, this), schermo->width() - width()));
        move(x, y);
        m_collocato = true;
    }
    show();
    raise();
    return true;
}

void PannelloStoria::intestazionePremuta(int colonna, Qt::MouseButton bottone)
{
    const std::optional<QString> ordine = OrdineStoria(colonna, bottone == Qt::LeftButton);
    // A click that yields no order leaves the rows as they are.
    if (ordine) leggi(*ordine);
}

void PannelloStoria::leggi(const QString &ordine)
{
    try {
        // Sorting is done by the database: the query runs again with the same parameters and only
        // the order differs.
        m_modello->open({gDbIndici, m_storia.ordinata(ordine), m_storia.parametri, {}, {}, {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly | vb::vbExclamation, QStringLiteral("ERRORE")});
    }
}

} // namespace nivaro
