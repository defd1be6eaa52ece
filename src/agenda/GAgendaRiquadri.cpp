// The planner's side panes along its bottom edge: the periodic visits still to plan in the shown
// month and the open appointments up to a limit day, shown by their ticks, sorted by a press
// outside their rows, sized by their grip; a periodic row held as a proposal with its "Extra"
// menu, and every listed open appointment closed at once.
#include "agenda/GAgenda.h"
#include "agenda/engine/OperazioniAgenda.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <span>

namespace nivaro
{

namespace
{

// At 96 dpi a pixel is 15 twips, so a pane opens 160 pixels high and the grip stops at 140.
constexpr double kAltezzaRiquadro = 2400; // twips, as the panes open
constexpr double kAltezzaMinima = 2100;

// Gives the columns of one pane in display order. The position of a column is also its index in
// the cell matrix and the value ordinaRiquadro passes on as sort column, so moving an entry here
// means moving it in CelleRiquadro and in the Per and Sos column numbers too.
std::vector<grid::GridColumn> colonneRiquadro(int riquadro)
{
    struct Colonna {
        const char *titolo;
        int larghezza;
        bool visibile;
    };
    // The last periodic column has no heading and no width and stays hidden; it still takes a
    // place in the matrix.
    static const Colonna periodici[] = {
        {"DATA", 1300, true}, {"NOMINATIVO", 3400, true}, {"INTERV", 800, true}, {"NOTE", 3000, true},
        {"S", 300, true},     {"CODICE", 1100, true},     {"", 0, false}};
    static const Colonna sospesi[] = {
        {"DATA", 2300, true}, {"NOMINATIVO", 3400, true}, {"INTERV", 800, true},  {"NOTE", 3000, true},
        {"S", 300, true},     {"MOTIVO", 2400, true},     {"CODICE", 1100, true}, {"COLORE", 900, true}};
    std::vector<grid::GridColumn> colonne;
    // The two tables differ in length, seven entries against eight, so both are turned into spans
    // to give the conditional a single type.
    for (const Colonna &c : riquadro == RiquadroPeriodici ? std::span<const Colonna>(periodici)
                                                          : std::span<const Colonna>(sospesi)) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(c.titolo);
        g.width = c.larghezza;
        g.visible = c.visibile;
        g.alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
        colonne.push_back(g);
    }
    return colonne;
}

} // namespace

// Builds both panes hidden, with their ticks and the "Extra" menu. The panes sit in no layout of
// the planner, so their place comes from collocaRiquadri; their rows are read by CaricaRiquadro
// once they are shown.
void GAgenda::costruisciRiquadri(QHBoxLayout *barra)
{
    auto *spunte = new QWidget(this);
    auto *riga = new QHBoxLayout(spunte);
    riga->setContentsMargins(0, 0, 0, 0);
    const char *spunta[2] = {"Periodici", "Sospesi"};
    const char *titolo[2] = {"APPUNTAMENTI PERIODICI", "APPUNTAMENTI SOSPESI/SCADUTI"};
    for (int i = 0; i < 2; ++i) {
        const auto n = std::size_t(i);
        chkQuali[n] = new QCheckBox(QString::fromLatin1(spunta[i]), spunte);
        chkQuali[n]->setObjectName(QStringLiteral("chkQuali%1").arg(i));
        riga->addWidget(chkQuali[n]);
        // The clicked signal comes from the user's press alone, not from setChecked, so code that
        // changes a tick must call mostraRiquadro itself, as the X button does.
        connect(chkQuali[n], &QCheckBox::clicked, this, [this, i] { mostraRiquadro(i); });

        pctExtra[n] = new QFrame(this);
        pctExtra[n]->setObjectName(QStringLiteral("pctExtra%1").arg(i));
        pctExtra[n]->setFrameShape(QFrame::Box);
        // The pane lies over the planner's grids, which would show through without a filled
        // background.
        pctExtra[n]->setAutoFillBackground(true);
        auto *pannello = new QVBoxLayout(pctExtra[n]);
        pannello->setContentsMargins(2, 2, 2, 2);
        pannello->setSpacing(2);
        auto *testa = new QHBoxLayout;
        lbTitExtra[n] = new QLabel(QString::fromLatin1(titolo[i]), pctExtra[n]);
        lbTitExtra[n]->setObjectName(QStringLiteral("lbTitExtra%1").arg(i));
        QFont grassetto = lbTitExtra[n]->font();
        grassetto.setBold(true);
        lbTitExtra[n]->setFont(grassetto);
        // The filter lets eventoRiquadri see the pointer enter the title. Events can reach it from
        // here on, before the grid and the grip of this pane exist.
        lbTitExtra[n]->installEventFilter(this);
        TrascinaPannello(pctExtra[n], lbTitExtra[n]);
        testa->addWidget(lbTitExtra[n], 1);
        if (i == RiquadroSospesi) {
            const char *opzioni[3] = {"ad OGGI", "alla Data", "Tutti"};
            for (int k = 0; k < 3; ++k) {
                // Sharing the pane as parent makes the three buttons exclude one another. The
                // button's index is the choice handed to GiornoLimiteSospesi.
                Option1[std::size_t(k)] = new QRadioButton(QString::fromLatin1(opzioni[k]), pctExtra[n]);
                Option1[std::size_t(k)]->setObjectName(QStringLiteral("Option1%1").arg(k));
                testa->addWidget(Option1[std::size_t(k)]);
                connect(Option1[std::size_t(k)], &QRadioButton::clicked, this, [this, k] {
                    // Closing all is offered only up to the shown day.
                    cmdClosAll->setVisible(k == SospesiAllaData);
                    CaricaRiquadro(RiquadroSospesi);
                });
            }
            // Checking by code emits no clicked signal, so nothing is loaded during the build; the
            // closing button starts hidden to agree with this choice.
            Option1[SospesiTutti]->setChecked(true);
            cmdClosAll = new QPushButton(QStringLiteral("&Chiudili tutti"), pctExtra[n]);
            cmdClosAll->setObjectName(QStringLiteral("cmdClosAll"));
            cmdClosAll->hide();
            testa->addWidget(cmdClosAll);
            connect(cmdClosAll, &QPushButton::clicked, this, &GAgenda::chiudiTutti);
        }
        cmdClose[n] = new QPushButton(QStringLiteral("X"), pctExtra[n]);
        cmdClose[n]->setObjectName(QStringLiteral("cmdClose%1").arg(i));
        cmdClose[n]->setFixedWidth(forms::twipsToPixels(300, this));
        testa->addWidget(cmdClose[n]);
        connect(cmdClose[n], &QPushButton::clicked, this, [this, i] {
            chkQuali[std::size_t(i)]->setChecked(false);
            mostraRiquadro(i);
        });
        pannello->addLayout(testa);

        tdbgExtra[n] = new grid::DataGrid(pctExtra[n]);
        tdbgExtra[n]->setObjectName(QStringLiteral("tdbgExtra%1").arg(i));
        // Matrix rows count from 1 and columns from 0, so bounds 1 to 0 mean no rows yet. Model
        // row r is therefore matrix row r + 1.
        m_matriciRiquadri[n].redim(1, 0, 0, (i == RiquadroPeriodici ? int(PerColonne) : int(SosColonne)) - 1);
        m_modelliRiquadri[n] = new grid::ArrayGridModel(colonneRiquadro(i), &m_matriciRiquadri[n], this);
        // The style is worked out from the kept rows whenever a cell is drawn, so a reload changes
        // the colours without touching the model. A row outside the list gets the plain style.
        m_modelliRiquadri[n]->setCellStyle([this, i](int r, int c) {
            grid::CellStyle s;
            const auto &righe = m_righeRiquadri[std::size_t(i)];
            if (r < 0 || r >= static_cast<int>(righe.size())) return s;
            // Each row in its intervention's or its state's colour; the default state does not show.
            s.fore = ColoreVb(righe[std::size_t(r)].colore);
            // The test reads the cell being drawn, so a lone "A" turns white while the rest of its
            // row keeps the state's colour.
            if (i == RiquadroSospesi &&
                m_matriciRiquadri[std::size_t(i)].at(r + 1, c).toString() == QLatin1String("A"))
                s.fore = Qt::white;
            return s;
        });
        tdbgExtra[n]->setModel(m_modelliRiquadri[n]);
        QTableView *vista = tdbgExtra[n]->splitView(0);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Two filters are needed: focus events go to the view itself, mouse and enter events to
        // its viewport.
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
        connect(tdbgExtra[n], &grid::DataGrid::headerClicked, this,
                [this, i](int colonna, Qt::MouseButton pulsante) { ordinaRiquadro(i, colonna, pulsante); });
        pannello->addWidget(tdbgExtra[n], 1);

        lbSize[n] = new QLabel(pctExtra[n]);
        lbSize[n]->setObjectName(QStringLiteral("lbSize%1").arg(i));
        lbSize[n]->setFixedHeight(forms::twipsToPixels(80, this));
        lbSize[n]->setFrameShape(QFrame::HLine);
        lbSize[n]->setCursor(Qt::SizeVerCursor);
        lbSize[n]->installEventFilter(this);
        pannello->addWidget(lbSize[n]);

        // The height set here is the one collocaRiquadri reads back, so a pane resized by its grip
        // keeps its size when hidden and shown again.
        pctExtra[n]->resize(width(), forms::twipsToPixels(kAltezzaRiquadro, this));
        pctExtra[n]->hide();
    }

    MuA_Extra = new QMenu(QStringLiteral("Extra"), this);
    MuA_Extra->setObjectName(QStringLiteral("MuA_Extra"));
    MuA_Nuovo = MuA_Extra->addAction(QStringLiteral("&Nuovo "));
    MuA_Nuovo->setObjectName(QStringLiteral("MuA_Nuovo"));
    connect(MuA_Nuovo, &QAction::triggered, this, &GAgenda::prendiPeriodico);
    MuA_Extra->addSeparator();
    MuA_ExtraMemorizza = MuA_Extra->addAction(QStringLiteral("&Memorizza data"));
    MuA_ExtraMemorizza->setObjectName(QStringLiteral("MuA_ExtraMemorizza"));
    connect(MuA_ExtraMemorizza, &QAction::triggered, this, &GAgenda::memorizzaData);
    MuA_Extra->addSeparator();
    // No slot is connected because choosing an entry already closes a popup menu.
    MuA_ExtraChiudi = MuA_Extra->addAction(QStringLiteral("Chiudi Menu"));
    MuA_ExtraChiudi->setObjectName(QStringLiteral("MuA_ExtraChiudi"));
    // The ticks beside the hour list; the label of a pending operation keeps most of what is left.
    barra->insertWidget(barra->indexOf(cmbOre) + 1, spunte);
    barra->setStretchFactor(lbCut, 3);
}

// Follows the tick of pane i. Visibility has to change first, since both the placing and the
// loading skip a hidden pane, and the sort column has to be set before CaricaRiquadro reads it.
void GAgenda::mostraRiquadro(int i)
{
    pctExtra[std::size_t(i)]->setVisible(chkQuali[std::size_t(i)]->isChecked());
    // A pane ticked sorts by name (periodic) or by date; the direction stays.
    m_ordineRiquadri.colonna = i == RiquadroPeriodici ? int(PerNome) : int(SosData);
    collocaRiquadri();
    CaricaRiquadro(i);
}

void GAgenda::collocaRiquadri()
{
    // The second pane is built last, so its presence means both exist.
    if (!pctExtra[1] || !pctGest) return;
    // Docked on the bottom edge, the periodic pane above the other when both show.
    int fondo = height();
    // Works upwards from the bottom edge. In a planner 800 pixels high with two panes of 160, the
    // open appointments go to y 640 and the periodic visits to y 480; with one pane hidden the
    // other takes y 640.
    for (int i : {RiquadroSospesi, RiquadroPeriodici}) {
        QFrame *p = pctExtra[std::size_t(i)];
        // isHidden tells whether the pane itself was hidden, so the result is right even while the
        // planner is not yet on screen.
        if (p->isHidden()) continue;
        p->setGeometry(0, fondo - p->height(), width(), p->height());
        // Over the grids, under the floating panels.
        p->stackUnder(pctGest);
        fondo -= p->height();
    }
}

int GAgenda::meseRiquadro() const
{
    // The month box, or the current month when it holds none.
    const int mese = dataMostrata->mese()->text().trimmed().toInt();
    return mese >= 1 && mese <= 12 ? mese : vb::Month(Oggi());
}

// Reads the rows of pane i again and rebuilds its grid. A hidden pane costs no query; it is loaded
// when its tick shows it.
void GAgenda::CaricaRiquadro(int i)
{
    const auto n = std::size_t(i);
    if (!pctExtra[n] || pctExtra[n]->isHidden()) return;
    // Rows are read into a local list first, so an error leaves the kept rows and the matrix as
    // they were.
    std::vector<RigaRiquadro> righe;
    try {
        if (i == RiquadroPeriodici) {
            const int mese = meseRiquadro();
            lbTitExtra[n]->setText(TitoloPeriodici(mese));
            // The month comes from the month box, the year from the day shown.
            righe = LeggiPeriodici(gDbWork, mese, AnnoBreve(vb::Year(vb::Date(double(giornoMostrato())))),
                                   m_ordineRiquadri);
        } else {
            // "Tutti" is also the choice if no button is checked.
            int scelta = SospesiTutti;
            for (int k = 0; k < 3; ++k)
                if (Option1[std::size_t(k)]->isChecked()) scelta = k;
            // The whole part of the date value is the day and the fraction the time, so 45000.75
            // gives 45000; a value that is not positive is passed as 0.
            const double mostrato = dataMostrata->data();
            const long limite = GiornoLimiteSospesi(
                scelta, Oggi().day(), mostrato > 0 ? static_cast<long>(std::floor(mostrato)) : 0);
            righe = LeggiSospesi(gDbWork, limite, m_ordineRiquadri);
            // Set once the read has succeeded, this is the day chiudiTutti names in its question,
            // so the question agrees with the rows listed.
            m_limiteSospesi = vb::Format(vb::Date(double(limite)), QStringLiteral("dd/mm/yyyy"));
        }
    } catch (const vb::Error &e) {
        // The pane keeps what it showed and stays usable.
        MostraErroreScrittura({false, e.number(), e.text()});
        return;
    }
    // These rows stay in the same order as the grid's: the cell colours, the presses and the
    // closing of all find their appointment by row index here.
    m_righeRiquadri[n] = std::move(righe);
    const auto &elenco = m_righeRiquadri[n];
    grid::VariantMatrix &m = m_matriciRiquadri[n];
    // Only the row bound changes, and the columns keep the size given at the build. An empty list
    // gives bounds 1 to 0 again.
    m.redim(1, static_cast<int>(elenco.size()), 0, m.ubound(2));
    for (int r = 0; r < static_cast<int>(elenco.size()); ++r) {
        const std::vector<vb::Variant> celle = CelleRiquadro(i, elenco[std::size_t(r)]);
        for (int c = 0; c < static_cast<int>(celle.size()); ++c)
            m.at(r + 1, c) = celle[std::size_t(c)];
    }
    // The model reads the matrix by address and cannot notice that it was refilled, so it must be
    // told.
    m_modelliRiquadri[n]->refresh();
    tdbgExtra[n]->splitView(0)->clearSelection();
}

// Sorts by reading the pane again with the new order. The left button sorts ascending, another
// button descending. A press to the right of the last column gives column -1 and changes nothing.
void GAgenda::ordinaRiquadro(int i, int colonna, Qt::MouseButton pulsante)
{
    if (colonna < 0) return;
    m_ordineRiquadri.colonna = colonna;
    m_ordineRiquadri.discendente = pulsante != Qt::LeftButton;
    CaricaRiquadro(i);
}

// Handles a press on a grid before the view itself does. A double click arrives after an ordinary
// press on the same spot, so on a periodic row the proposal is already held when the client's
// record opens.
void GAgenda::premutoRiquadro(int i, QMouseEvent *evento, bool doppio)
{
    QTableView *vista = tdbgExtra[std::size_t(i)]->splitView(0);
    const QPoint punto = evento->position().toPoint();
    const QModelIndex indice = vista->indexAt(punto);
    const auto &righe = m_righeRiquadri[std::size_t(i)];
    if (!indice.isValid() || indice.row() >= static_cast<int>(righe.size())) {
        // Below the last row: sorts as the heading does.
        if (!doppio) ordinaRiquadro(i, vista->columnAt(punto.x()), evento->button());
        return;
    }
    const RigaRiquadro &riga = righe[std::size_t(indice.row())];
    if (i == RiquadroSospesi) {
        if (!doppio) return;
        // The planner on the appointment's day and hour.
        ImpostaGiorno(static_cast<long>(std::floor(riga.data)));
        m_inCaricamento = true;
        ImpostaOra(OraDi(riga.data));
        m_inCaricamento = false;
        AggiornaAgenda();
        return;
    }
    if (doppio) {
        gCodCliente = riga.cliente;
        // The flag is put aside because it may come back as 0 from the client's record. If it was
        // 1 before and is 0 after, the planner is not refreshed but the 1 is restored.
        const std::uint8_t prima = gDatiModificati;
        MostraModale(Schermo::GesCliC, this);
        // The record may have changed the client's visits (a month's periodic visits deleted).
        if (gDatiModificati != 0) AggiornaAgenda();
        // What the planner changed before still tells its opener to show the list again.
        if (gDatiModificati == 0) gDatiModificati = prima;
        return;
    }
    // The view has not yet handled this press, so the current row is moved here, ahead of the
    // menu.
    tdbgExtra[std::size_t(i)]->setCurrentCell(indice.row(), std::max(indice.column(), 0));
    // A pending move or copy keeps the appointment it holds.
    if (m_modoIncolla != IncollaNessuno) return;
    const int mese = meseRiquadro();
    // The proposal takes its length from the stored appointment with this row's key, or 0 when the
    // archive has none.
    const std::optional<Appuntamento> modello = m_archivio.trova(riga.chiave());
    m_corrente =
        Trattieni(PropostaPeriodica(riga, mese, modello ? modello->durata : 0), QString(), riga.colore, 0);
    m_originale.reset();
    // popup returns at once, unlike exec, so the press still goes on to the view while the menu
    // opens.
    if (evento->button() == Qt::RightButton) MuA_Extra->popup(vista->viewport()->mapToGlobal(punto));
}

// Sorts out the filtered events of both panes. True means the event is used up, which happens for
// the grip alone; the rest go on to their widget.
bool GAgenda::eventoRiquadri(QObject *oggetto, QEvent *evento)
{
    for (int i = 0; i < 2; ++i) {
        const auto n = std::size_t(i);
        // Events may come while the panes are still being built, before these pointers are all
        // set.
        if (!pctExtra[n] || !tdbgExtra[n] || !lbSize[n]) return false;
        QTableView *vista = tdbgExtra[n]->splitView(0);
        QWidget *area = vista->viewport();
        // The current row is marked only while the pane has the focus.
        if (oggetto == vista && evento->type() == QEvent::FocusOut) vista->clearSelection();
        // Clearing the selection leaves the current index in place, so the row can be marked again
        // when the focus returns.
        if (oggetto == vista && evento->type() == QEvent::FocusIn && vista->currentIndex().isValid())
            vista->selectRow(vista->currentIndex().row());
        // The pointer coming over a pane brings it in front of the other.
        if ((oggetto == area || oggetto == lbTitExtra[n]) && evento->type() == QEvent::Enter)
            pctExtra[n]->stackUnder(pctGest);
        if (oggetto == area &&
            (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick)) {
            premutoRiquadro(i, static_cast<QMouseEvent *>(evento),
                            evento->type() == QEvent::MouseButtonDblClick);
            // The view still needs the press for its own focus and selection.
            return false;
        }
        if (oggetto != lbSize[n]) continue;
        // Only the grip's mouse events are read as such.
        const auto *mouse = dynamic_cast<const QMouseEvent *>(evento);
        if (!mouse) return false;
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            m_riquadroInAltezza = i;
            // Keeps the distance from the pointer to the pane's lower edge so the edge does not
            // jump at the first move. In a pane of 160 pixels a press at y 157 keeps 3; moving to
            // y 187 then gives a height of 190.
            m_scartoPresa =
                pctExtra[n]->height() - pctExtra[n]->mapFromGlobal(mouse->globalPosition().toPoint()).y();
            return true;
        case QEvent::MouseMove: {
            if (m_riquadroInAltezza != i) return false;
            // The grip follows the pointer; a pane never gets lower than its minimum.
            const int altezza =
                pctExtra[n]->mapFromGlobal(mouse->globalPosition().toPoint()).y() + m_scartoPresa;
            // A height under the minimum is ignored, and the pane stays at the last one accepted.
            if (altezza < forms::twipsToPixels(kAltezzaMinima, this)) return true;
            pctExtra[n]->resize(pctExtra[n]->width(), altezza);
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_riquadroInAltezza = -1;
            // During the drag the top stays still and the lower edge moves. Placing the panes
            // again brings that edge back to the bottom of the planner, so the added height ends
            // up above.
            collocaRiquadri();
            return true;
        default:
            return false;
        }
    }
    return false;
}

void GAgenda::chiudiTutti()
{
    // "No" is the default button, so Enter pressed by habit closes nothing.
    if (forms::MsgBox(QStringLiteral("Confermi la chiusura di tutti gli appuntamenti") + QChar(10) +
                          QStringLiteral(" alla data  ") + m_limiteSospesi,
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      QStringLiteral("CHIUSURA APPUNTAMENTI")) != forms::vbYes)
        return;
    // Works on the rows the pane holds, not on a new query, so what is closed is what the user saw
    // listed.
    const EsitoScrittura esito = ChiudiTutti(m_archivio, m_righeRiquadri[RiquadroSospesi]);
    if (!esito) {
        // Nothing was closed: the pane still lists them all.
        MostraErroreScrittura(esito);
        return;
    }
    // Tells the planner's opener that its list has to be shown again.
    gDatiModificati = 1;
    AggiornaAgenda();
}

} // namespace nivaro
