/*
 * Builds the pane and hands the row taken to its owner through the signal scelto. leggi must fill
 * the grid before mostra shows it, as mostra reads nothing itself. A row activated in the grid and
 * prendiCorrente both end in prendi, which closes the pane and then emits. A watch on the
 * application's focus closes the pane when the user moves from the grid to another widget.
 */
#include "agenda/RiquadroInterventi.h"

#include "agenda/ListaInterventi.h"
#include "data/DataBase.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Error.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace nivaro
{

RiquadroInterventi::RiquadroInterventi(QWidget *base, const QString &titolo)
    : PannelloFlottante(QStringLiteral("pctAzioni"), base)
{
    // Where the grid starts, in twips: under a title it leaves room for the label, which ends at
    // 60 + 260 = 320. The pane's height follows it: the buttons end at cima + 2860, 80 above the
    // bottom edge.
    const int cima = titolo.isEmpty() ? 60 : 360;
    colloca(4500, 1500, 4800, 2940 + cima);
    if (!titolo.isEmpty()) {
        Label4 = new QLabel(titolo, this);
        Label4->setObjectName(QStringLiteral("Label4"));
        Label4->setAlignment(Qt::AlignCenter);
        Label4->setAutoFillBackground(true);
        QPalette p = Label4->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, QColor(255, 255, 128));
        Label4->setPalette(p);
        QFont grassetto = Label4->font();
        grassetto.setBold(true);
        Label4->setFont(grassetto);
        Label4->setCursor(Qt::SizeAllCursor);
        forms::placeTwips(*Label4, 60, 60, 4680, 260);
        impostaTitolo(Label4);
    }
    Data2 = ModelloInterventi(this);
    TDBGrid2 = new grid::DataGrid(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setModel(Data2);
    forms::placeTwips(*TDBGrid2, 60, cima, 4680, 2420);
    connect(TDBGrid2, &grid::DataGrid::activated, this, [this](int riga, int) { prendi(riga); });
    const char *bottoni[2] = {"&USCITA", "&INTERVENTI"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), this);
        b->setObjectName(QStringLiteral("cmzAzioni_%1").arg(i));
        // "&USCITA" ends at 3540 + 1200 = 4740, level with the grid's right edge (60 + 4680);
        // "&INTERVENTI" starts at its left edge.
        forms::placeTwips(*b, i == 0 ? 3540 : 60, cima + 2500, 1200, 360);
        SegnaSenzaControllo(b);
        cmzAzioni[std::size_t(i)] = b;
    }
    impostaUscita(cmzAzioni[0], [this] { chiudi(); });
    // A focus leaving the window is no leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *prima, QWidget *dopo) {
        // The focus may rest on the grid's frame or on a view inside it: both count as the grid,
        // so a move between them does not close the pane.
        const auto nellaGriglia = [this](QWidget *w) { return w == TDBGrid2 || TDBGrid2->isAncestorOf(w); };
        if (!isVisible() || !prima || !dopo || !nellaGriglia(prima)) return;
        if (nellaGriglia(dopo) || dopo == cmzAzioni[1]) return;
        chiudi();
    });
    connect(cmzAzioni[1], &QPushButton::clicked, this, [this] {
        MostraModale(Schermo::AggAzion, window());
        // The catalogue may have changed: the pane reads it again and stays open.
        if (leggi()) mostra();
    });
}

bool RiquadroInterventi::leggi()
{
    try {
        Data2->open(
            {gDbVisite, QStringLiteral("SELECT * FROM TabAzioni ORDER BY TbaDescrizione"), {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        // On false the rows are not to be relied on: the "&INTERVENTI" handler then does not show
        // the pane again.
        MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        return false;
    }
    return true;
}

void RiquadroInterventi::mostra()
{
    // Opened from a floating panel, the pane may rest with that panel's base: it is in front now.
    setEnabled(true);
    apri();
    // The keys go to the rows, not to the grid's frame.
    TDBGrid2->splitView(0)->setFocus(Qt::OtherFocusReason);
    // A row still current after a new read is kept; an empty grid stays without one, and
    // conRigaCorrente then answers false.
    if (Data2->rowCount() > 0 && TDBGrid2->row() < 0) TDBGrid2->setCurrentCell(0, 0);
}

bool RiquadroInterventi::conRigaCorrente() const
{
    // The upper bound matters after a new read, which may leave fewer rows than the current index.
    const int riga = TDBGrid2->row();
    return isVisible() && riga >= 0 && riga < Data2->rowCount();
}

bool RiquadroInterventi::prendiCorrente()
{
    if (!conRigaCorrente()) return false;
    prendi(TDBGrid2->row());
    return true;
}

void RiquadroInterventi::prendi(int riga)
{
    // An empty grid takes nothing.
    if (riga < 0 || riga >= Data2->rowCount()) return;
    // The values are taken before the pane closes, so nothing the closing sets off can change what
    // is emitted. Column 2 is the hidden colour.
    const vb::Variant colore = Data2->value(riga, 2);
    const QString codice = Data2->value(riga, 0).toString().trimmed();
    const QString descrizione = Data2->value(riga, 1).toString().trimmed();
    {
        // The focus the pane leaves behind is no leaving of a box.
        CampoTesto::SospendiControlli sospesi;
        chiudi();
    }
    // Emitted once the suspension above has ended, so whoever receives the row works with the
    // boxes' checks active again; a row without a colour sends 0.
    emit scelto(codice, descrizione,
                colore.isNull() || colore.isEmpty() ? 0 : static_cast<qint64>(colore.toLong()));
}

} // namespace nivaro
