/*
 * Edits the limits of the products directly in the Performance table and keeps what is needed to
 * undo the edits. Carica adds missing products, takes a copy and then opens the grid; from then on
 * a limit written is recorded in m_scritti with the value left in the table. Leaving or restoring
 * hands copy and record to the engine, while confirming just forgets the record, since the values
 * are already stored. m_inScrittura links the model's callbacks: set before a write, dropped when
 * a conflict is refused, used up when the data change arrives. Sorting and restoring reopen the
 * query through Ricarica.
 */
#include "personalisation/GesPerformance.h"

#include "common/DaAltri.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "personalisation/engine/TabellaPerformance.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/LayoutColonne.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

using namespace personalizzazione;

// The four limits must stay at positions 4 to 7: the write hook, the key filter and cellaVicina
// use those numbers. Captions and fields are paired by index, so both lists need at least four
// entries in the same order.
std::vector<grid::GridColumn> colonne(bool modoRendimento)
{
    const auto colonna = [](const char *titolo, const char *campo, int larghezza) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(titolo);
        g.field = QString::fromLatin1(campo);
        g.width = larghezza;
        return g;
    };
    std::vector<grid::GridColumn> c = {colonna("COD.", "PfCodice", 1100),
                                       colonna("DESCRIZIONE", "Descrizione", 3600),
                                       colonna("G", "Gruppo", 300),
                                       // Wide enough for "OBBLIGAZIONARI" and "TITOLI DI STATO"; the
                                       // eight columns still fit the window's 10460 twips.
                                       colonna("CATEGORIA", "Categoria", 1800)};
    const QStringList campi = CampiLimiti(modoRendimento);
    const QStringList titoli = TitoliLimiti(modoRendimento);
    for (int i = 0; i < 4; ++i) {
        grid::GridColumn col;
        col.caption = titoli[i];
        col.field = campi[i];
        col.width = 800;
        col.format = QStringLiteral("General Number");
        col.editable = true;
        c.push_back(col);
    }
    return c;
}

QString testoScostamento(const QString &testo)
{
    // A number stays as typed (with its decimal separator); anything else is stored as 0.
    const QString t = testo.trimmed();
    return !t.isEmpty() && vb::IsNumeric(t) ? t : QStringLiteral("0");
}

} // namespace

// Loading comes last because Carica fills the grid, the headings and the deviation boxes, which
// must exist by then. mOrdinamento is set in the initialiser list since Carica already appends it
// to the query.
GesPerformance::GesPerformance(dao::Database dati, bool modoRendimento, QWidget *genitore)
    : Schermata(QStringLiteral("GesPerformance"), genitore), m_dati(std::move(dati)),
      m_modoRendimento(modoRendimento), mOrdinamento(kOrdinamentoIniziale)
{
    impostaTasti();
    setWindowTitle(QStringLiteral("IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE"));
    impostaPiazzamento(Piazzamento::Libera);
    auto *colonna = new QVBoxLayout(this);

    auto *titoli = new QHBoxLayout;
    titoli->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        LbTitolo[std::size_t(i)] =
            new QLabel(i == 0 ? QStringLiteral("PERFORMANCE") : QStringLiteral("ALLOCATION"), this);
        LbTitolo[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        LbTitolo[std::size_t(i)]->setMinimumWidth(140);
        QFont f = LbTitolo[std::size_t(i)]->font();
        f.setBold(true);
        LbTitolo[std::size_t(i)]->setFont(f);
        titoli->addWidget(LbTitolo[std::size_t(i)]);
    }
    titoli->addStretch(1);
    colonna->addLayout(titoli);

    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    colonna->addWidget(TDBGrid1, 1);

    auto *basso = new QHBoxLayout;
    pctScostamento = new QWidget(this);
    pctScostamento->setObjectName(QStringLiteral("pctScostamento"));
    auto *sc = new QHBoxLayout(pctScostamento);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(new QLabel(QStringLiteral("Generale"), pctScostamento));
    // The boxes are numbered from 1: box 1 is read from and saved to varmin, box 2 to varmax.
    for (int i = 1; i <= 2; ++i) {
        Text1[std::size_t(i)] = new QLineEdit(pctScostamento);
        Text1[std::size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[std::size_t(i)]->setMaxLength(5);
        Text1[std::size_t(i)]->setFixedWidth(60);
        CampoTesto::applica(Text1[std::size_t(i)], Filtro::Decimali);
        sc->addWidget(Text1[std::size_t(i)]);
    }
    basso->addWidget(pctScostamento);
    basso->addStretch(1);
    const QString didascalie[] = {QStringLiteral("&USCITA"), QStringLiteral("&CONFERMA"),
                                  QStringLiteral("&RIPRISTINA")};
    // The index is the command Cmdc_Click runs: 0 leaves, 1 confirms, 2 restores. It is captured
    // by value, as the loop variable is gone when a click arrives.
    for (int i = 0; i < 3; ++i) {
        Cmdc[std::size_t(i)] = new QPushButton(didascalie[i], this);
        Cmdc[std::size_t(i)]->setObjectName(QStringLiteral("Cmdc%1").arg(i));
        basso->addWidget(Cmdc[std::size_t(i)]);
        connect(Cmdc[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdc_Click(i); });
    }
    colonna->addLayout(basso);
    impostaBottoneUscita(Cmdc[0]);

    Carica();
}

GesPerformance::~GesPerformance() = default;

// The result tells the conflict hook whether to write. A deleted product gets a notice and false;
// a changed one gives true just on Yes, and No is the default button, so an Enter pressed straight
// away does not overwrite the other change. proprio affects the wording alone.
bool GesPerformance::prodottoDiUnAltro(int riga, bool cancellato, bool proprio)
{
    // Asked with nothing held; the grid then shows the table as it is.
    const QString cosa = QStringLiteral("IL PRODOTTO ") +
                         vb::Trim(m_modello->field(riga, QStringLiteral("PfCodice")).toString());
    if (cancellato) {
        forms::MsgBox(cosa + QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(proprio) + QChar(10) +
                          QStringLiteral("MODIFICHE NON SALVATE"),
                      forms::vbOKOnly + forms::vbExclamation, windowTitle());
        return false;
    }
    return forms::MsgBox(cosa + QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(proprio) +
                             QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                             QStringLiteral("SALVO COMUNQUE I LIMITI DI QUESTO PRODOTTO?"),
                         forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                         windowTitle()) == forms::vbYes;
}

// Each database step has its own try, so a failure is shown and the later steps still run.
void GesPerformance::Carica()
{
    try {
        AggiungiProdottiMancanti(m_dati);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NELL'AGGIUNTA DEI PRODOTTI MANCANTI\n") + e.text(),
                      forms::vbExclamation, windowTitle());
    }
    // The copy comes after the additions, so it covers the products just added, and before the
    // grid opens, so it holds the values from before any edit made here. RipristinaPerformance
    // tests m_copiaValida before it relies on the copy.
    try {
        m_righeCopia = CopiaPerformance(m_dati, &m_copiate);
        m_copiaValida = true;
    } catch (const vb::Error &e) {
        m_copiaValida = false;
        forms::MsgBox(QStringLiteral("COPIA DI SICUREZZA NON RIUSCITA: LE MODIFICHE NON POTRANNO ESSERE "
                                     "ANNULLATE\n") +
                          e.text(),
                      forms::vbExclamation, windowTitle());
    }

    m_modello = new grid::DataGridModel(colonne(m_modoRendimento), this);
    TDBGrid1->setModel(m_modello);
    // Each limit written is remembered with the value the file then holds.
    m_modello->setBeforeWrite([this](int riga, int colonna, grid::RowValues &) {
        // Cleared first at every write: a key left by a write that never reached the data change
        // would credit the next change to the wrong limit. Column 5, for example, is then recorded
        // as entry 1 of CampiLimiti.
        m_inScrittura = {};
        if (colonna >= 4 && colonna < 8)
            m_inScrittura = {m_modello->field(riga, QStringLiteral("PfCodice")).toString(),
                             CampiLimiti(m_modoRendimento)[colonna - 4]};
        return grid::WriteCheck{};
    });
    m_modello->setConflictHook(
        [this](int riga, grid::DataGridModel::RowConflict conflitto, bool, bool proprio) {
            const bool scrivi =
                prodottoDiUnAltro(riga, conflitto == grid::DataGridModel::RowConflict::Deleted, proprio);
            // After a refusal the cell's value is not ours, so the pending key is dropped and the
            // restore will not count it as written here.
            if (!scrivi) m_inScrittura = {};
            return scrivi;
        });
    connect(m_modello, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &da, const QModelIndex &) {
                // A change with no pending key did not come from writing a limit, so it is not
                // recorded.
                if (m_inScrittura.first.isEmpty()) return;
                // The key is product and field, so a second edit of the same limit replaces the
                // first: after 5 and then 7 the record holds 7, the value the table still has if
                // nobody else changed it.
                m_scritti[m_inScrittura] = {m_modello->field(da.row(), m_inScrittura.second),
                                            m_modello->rowId(da.row())};
                m_inScrittura = {};
                // Stored as the row is left, but put back on leaving: work to ask about.
                segnaDigitato();
            });
    // The limits take digits, the decimal separator and a minus only.
    TDBGrid1->setKeyFilter([](int col, QChar c) { return col < 4 ? c : CarattereDecimale(c); });
    try {
        m_modello->open({m_dati,
                         SqlBasePerformance() + mOrdinamento,
                         {},
                         {},
                         QStringLiteral("Performance"),
                         {QStringLiteral("PfCodice")}});
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, windowTitle());
    }
    // Widths follow the text, so the rows must be loaded first; Ricarica repeats this after
    // reopening.
    AdattaColonne();
    connect(TDBGrid1, &grid::DataGrid::headerClicked, this, &GesPerformance::Ordina);

    // The yield mode shows the deviation boxes and a single heading. The boxes come from the ini
    // file, not from the table, and are saved there on confirming, so they take no part in
    // m_scritti.
    pctScostamento->setVisible(m_modoRendimento);
    LbTitolo[0]->setVisible(!m_modoRendimento);
    LbTitolo[1]->setText(m_modoRendimento ? QStringLiteral("SCOSTAMENTO") : QStringLiteral("ALLOCATION"));
    if (m_modoRendimento) {
        // Shown with the decimal comma the box types and reads: "1.5" would read as no number
        // and a confirm would store it as 0.
        const auto leggi = [](const char *chiave) {
            return vb::CStr(
                NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QLatin1String(chiave))));
        };
        Text1[1]->setText(leggi("varmin"));
        Text1[2]->setText(leggi("varmax"));
    }
}

// The same model is reopened, not replaced, so the hooks and connections made in Carica stay in
// force. m_scritti is kept as well: it is keyed by product code and field, not by row number, so a
// new order does not upset it.
void GesPerformance::Ricarica()
{
    ClessidraOn();
    try {
        m_modello->open({m_dati,
                         SqlBasePerformance() + mOrdinamento,
                         {},
                         {},
                         QStringLiteral("Performance"),
                         {QStringLiteral("PfCodice")}});
    } catch (const vb::Error &e) {
        // The hourglass goes off before the box appears, so the operator does not answer it under
        // a busy cursor. Widths and focus are left alone after a failure.
        ClessidraOff();
        forms::MsgBox(e.text(), forms::vbCritical, windowTitle());
        return;
    }
    ClessidraOff();
    AdattaColonne();
    TDBGrid1->setFocus();
}

void GesPerformance::AdattaColonne()
{
    // Descriptions and category names show whole ("LIQUIDITA' E MONETARI").
    AllargaColonneAlTesto(*TDBGrid1, {1, 3});
}

// A column with no ordering gives nothing and the click is ignored. Otherwise the cell being
// edited is committed before the query reopens, because the reopened rows replace the ones it was
// typed in. The order stays in mOrdinamento, so the reload after a restore uses it too.
void GesPerformance::Ordina(int colonna, Qt::MouseButton bottone)
{
    const auto ordine = OrdinamentoPerformance(colonna, bottone == Qt::LeftButton, m_modoRendimento);
    if (!ordine) return;
    TDBGrid1->commitEdit();
    mOrdinamento = *ordine;
    mColonnaOrdine = colonna;
    Ricarica();
}

// True means nothing is left to undo, even if values changed by others were left alone and
// reported. False means the restore was not done, and m_scritti is kept so it can be tried again.
// The empty record is tested first, so a missing copy raises no message when there was nothing to
// put back.
bool GesPerformance::RipristinaPerformance()
{
    // Nothing written here: nothing to put back.
    if (m_scritti.empty()) return true;
    if (!m_copiaValida) {
        forms::MsgBox(QStringLiteral("COPIA DI SICUREZZA NON DISPONIBILE: RIPRISTINO NON ESEGUITO"),
                      forms::vbCritical, windowTitle());
        return false;
    }
    std::vector<LimiteScritto> scritti;
    for (const auto &[chiave, scritto] : m_scritti)
        scritti.push_back({chiave.first, chiave.second, scritto.first, scritto.second});
    EsitoRipristino esito;
    try {
        // The namespace is spelled out because this method has the same name: unqualified, the
        // call would find the member and not the engine's function.
        esito = personalizzazione::RipristinaPerformance(m_dati, m_righeCopia, scritti, m_copiate);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NEL RIPRISTINO: VALORI NON MODIFICATI\n") + e.text(),
                      forms::vbCritical, windowTitle());
        return false;
    }
    // Cleared as soon as the engine has finished, before the message and processEvents let other
    // events run: a call arriving then finds nothing to restore a second time.
    m_scritti.clear();
    QStringList lasciati;
    if (esito.cambiatiDaAltri > 0)
        lasciati << QStringLiteral("%1 VALORI MODIFICATI NEL FRATTEMPO%2 NON SONO STATI RIPRISTINATI")
                        .arg(esito.cambiatiDaAltri)
                        .arg(DaUnAltroUtente(esito.cambiatiPropri));
    if (esito.cancellati > 0)
        lasciati << QStringLiteral(
                        "%1 VALORI DI PRODOTTI CANCELLATI NEL FRATTEMPO%2 NON SONO STATI RIPRISTINATI")
                        .arg(esito.cancellati)
                        .arg(DaUnAltroUtente(esito.cancellatiPropri));
    if (!lasciati.isEmpty()) forms::MsgBox(lasciati.join(QChar(10)), forms::vbInformation, windowTitle());
    QApplication::processEvents();
    return true;
}

void GesPerformance::Cmdc_Click(int indice)
{
    switch (indice) {
    case 0:
        // Leaving puts the table back: asked first (Yes puts it back), and No leaves the table and
        // the screen as they are.
        if (!chiusuraConsentita()) return;
        RipristinaPerformance();
        accept();
        break;
    case 1:
        // A limit the table refuses keeps the screen: its message said why.
        if (!TDBGrid1->commitEdit()) return;
        QApplication::processEvents();
        // Reached only once the grid has accepted its edit, so a refused limit leaves the
        // deviations unsaved too.
        if (m_modoRendimento) {
            ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmin"),
                      testoScostamento(Text1[1]->text()));
            ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmax"),
                      testoScostamento(Text1[2]->text()));
        }
        // The limits are already in the table, so confirming means forgetting them: with the
        // record empty, a later RipristinaPerformance returns at once and undoes nothing.
        m_scritti.clear();
        accept();
        break;
    case 2: {
        ClessidraOn();
        // The outcome is kept because the reload below happens either way, to show what the table
        // really holds, while the typed mark is lifted only after a restore that succeeded.
        const bool ripristinata = RipristinaPerformance();
        ClessidraOff();
        Ricarica();
        // The table as it was at opening: nothing is left to ask about.
        if (ripristinata) confermaDigitato();
        break;
    }
    default:
        break;
    }
}

// A successful restore has already emptied m_scritti; the clear matters after a failed one, which
// leaves it filled.
void GesPerformance::modificheAbbandonate()
{
    // Put back as "&USCITA" does; what could not be put back was said once, and is not tried again.
    RipristinaPerformance();
    m_scritti.clear();
}

// The widening comes after maximising because it measures the columns against the area the screen
// then fills. It runs at each show, and returns without resizing once everything fits.
void GesPerformance::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    massimizza();
    AllargaFinestra();
}

// The base class handles the event first and its result is returned unchanged; the refresh is only
// added to it. The model is tested because events can arrive before Carica has created it, and a
// cell being edited is skipped so that the rows do not change under the typing.
bool GesPerformance::event(QEvent *evento)
{
    const bool r = Schermata::event(evento);
    // What other operators saved meanwhile shows, and is what a cell edited next starts from.
    if (evento->type() == QEvent::WindowActivate && m_modello && !TDBGrid1->isEditing()) {
        try {
            m_modello->refresh();
        } catch (const vb::Error &e) {
            forms::MsgBox(e.text(), forms::vbCritical, windowTitle());
        }
    }
    return r;
}

void GesPerformance::AllargaFinestra()
{
    // Maximised in the main window, the screen is as wide as that window: the window widens until
    // every column shows, as far as the free area allows, moving left where it would run off it.
    auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = sotto ? sotto->mdiArea() : nullptr;
    QWidget *finestra = window();
    // Without an MDI area, or when the screen is itself the top-level window, there is no
    // surrounding window to widen.
    if (!area || finestra == this) return;
    const int contenuto = dimensioneContenuto().width();
    // Columns needing 1200 pixels in a viewport of 1000 lack 200, so a window 1050 wide is taken
    // to 1250, if the free area less the frame allows it.
    const int manca = contenuto - area->viewport()->width();
    if (contenuto <= 0 || manca <= 0) return;
    const QRect libera =
        (finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // width() and resize() leave out the frame while x() includes it, so the frame is taken off
    // the free width here and added back when the right edge is checked.
    const int cornice = std::max(0, finestra->frameGeometry().width() - finestra->width());
    const int larghezza = std::min(finestra->width() + manca, libera.width() - cornice);
    if (larghezza <= finestra->width()) return;
    finestra->resize(larghezza, finestra->height());
    const int sporge = finestra->x() + larghezza + cornice - (libera.x() + libera.width());
    // In a free area from 0 to 1920, a window at 700 with width 1250 and a frame of 16 ends at
    // 1966: it moves left by 46, to 654. The maximum keeps its left edge from leaving the free
    // area.
    if (sporge > 0) finestra->move(std::max(libera.x(), finestra->x() - sporge), finestra->y());
}

// The same three keys are registered twice under conditions that exclude each other. The
// conditions read the focus and TDBGrid1 when they are called, not here, which is why the
// constructor can register them before the grid exists. While a cell inside the grid is being
// edited neither condition holds, so these actions stay out of the typing.
void GesPerformance::impostaTasti()
{
    // Off the grid Enter and the down arrow are Tab, the up arrow Shift+Tab, whatever has the focus:
    // a focused button is pressed by Space or its letter, not by Enter.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto fuoriGriglia = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return fuoco && isAncestorOf(fuoco) && !TDBGrid1->isAncestorOf(fuoco);
    };
    const QString fuori = QStringLiteral("fuori dalla griglia");
    t.aggiungi(kTastoInvio, fuori, fuoriGriglia, [] { ProssimoCampo(QApplication::focusWidget()); });
    t.aggiungi(kTastoGiu, fuori, fuoriGriglia, [] { ProssimoCampo(QApplication::focusWidget()); });
    t.aggiungi(kTastoSu, fuori, fuoriGriglia, [] { CampoPrecedente(QApplication::focusWidget()); });
    // In the grid, outside a cell being edited, Enter and the down arrow move to the next cell, the
    // up arrow to the previous one.
    const auto inGriglia = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return fuoco && TDBGrid1->isAncestorOf(fuoco) && !TDBGrid1->isEditing();
    };
    const QString griglia = QStringLiteral("la griglia");
    t.aggiungi(kTastoInvio, griglia, inGriglia, [this] { cellaVicina(1); });
    t.aggiungi(kTastoGiu, griglia, inGriglia, [this] { cellaVicina(1); });
    t.aggiungi(kTastoSu, griglia, inGriglia, [this] { cellaVicina(-1); });
}

// Moves among the limit columns 4 to 7, wrapping between rows: forward from row 2, column 7 goes
// to row 3, column 4, and backward from row 2, column 4 to row 1, column 7. At the first and last
// limit of the table it stays put. From a fixed column, forward goes one column on, while backward
// jumps to column 7 of the row above. With no current cell it starts from row 0, column 0.
void GesPerformance::cellaVicina(int verso)
{
    const int righe = m_modello->rowCount();
    if (righe == 0) return;
    int r = std::max(0, TDBGrid1->row());
    int c = std::max(0, TDBGrid1->col());
    if (verso < 0) {
        if (--c < 4) c = 7, --r;
        if (r < 0) r = 0, c = 4;
    } else {
        if (++c > 7) c = 4, ++r;
        if (r >= righe) r = righe - 1, c = 7;
    }
    TDBGrid1->setCurrentCell(r, c);
}

} // namespace nivaro
