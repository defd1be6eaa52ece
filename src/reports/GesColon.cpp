/*
 * Lets the user compose an ordered set of column captions for a list and keep it under a layout
 * name. m_colonne is the composition. Double clicks, drops and CaricaLayout change it, and each
 * change is followed by ridisegna, which copies it to the matrix behind the grid. The constructor
 * reads the list key and the client-situation settings from globals, so these must be set first.
 * The names and the layout are loaded on the first show. conferma checks the input, stores the
 * layout against the record read earlier, and then updates the INI file and the globals; elimina
 * removes a stored layout and leaves the screen open.
 */
#include "reports/GesColon.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/CodiceComeLetto.h"
#include "data/DataBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace nivaro
{

namespace
{
// The columns that name a stored layout.
const QStringList kChiaviLayout{QStringLiteral("LyElenco"), QStringLiteral("LyNome")};
const QString kAvvisoLista = QStringLiteral("Doppio click per aggiungere la colonna tra le selezionate");
const QString kAvvisoTutto = QStringLiteral("Seleziona tutte le colonne possibili");
const QString kAvvisoGriglia = QStringLiteral("Click per SPOSTARE o CANCELLARE la colonna selezionata");
const QString kAvvisoOrigine = QStringLiteral("La colonna selezionata è nella sua posizione originaria");
const QString kAvvisoSposta = QStringLiteral("Rilasciare il bottone per SPOSTARE la colonna selezionata");
const QString kAvvisoCancella = QStringLiteral("Rilasciare il bottone per CANCELLARE la colonna selezionata");
const QString kAvvisoNonRilasciabile =
    QStringLiteral("Non è possibile rilasciare qui la colonna selezionata");
// Text1 accepts one character, so nine is the highest count it can show. CaricaLayout and conferma
// both limit the count to this before narrowing it to eight bits.
constexpr int kMaxColonneFisse = 9;
} // namespace

void ListaColonnePossibili::dragEnterEvent(QDragEnterEvent *e)
{
    // Qt sends no move or drop events to a widget that ignored the enter event, so entering must
    // pass the same test as moving.
    dragMoveEvent(e);
}

void ListaColonnePossibili::dragMoveEvent(QDragMoveEvent *e)
{
    // The QListWidget handler is not called, so accetta alone decides. Without an accetta every
    // drag is ignored.
    if (accetta && accetta(e->mimeData())) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void ListaColonnePossibili::dropEvent(QDropEvent *e)
{
    // Tested once more at the release, so that rilasciata runs only for data accepted at that
    // moment.
    if (!accetta || !accetta(e->mimeData())) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::MoveAction);
    e->accept();
    // No row travels with this call: the handler set in costruisci finds the dragged row in
    // m_sorgente or in the grid's current row.
    if (rilasciata) rilasciata();
}

GesColon::GesColon(QWidget *parent) : Schermata(QStringLiteral("GesColon"), parent)
{
    // Cleared here so that true, once the screen closes, can only come from a confirmation or a
    // deletion made in it.
    gLayoutCambiato = false;
    // The catalogue is fixed here, while loads, saves and deletions read gChiaveLayout again. The
    // key must therefore stay the same as long as the screen is open.
    m_catalogo = CatalogoElenco(gChiaveLayout);
    costruisci();
    setWindowTitle(m_catalogo.titolo);
    if (m_catalogo.situazione) {
        m_pesi = gPesi;
        // The value 2 shows as a partial check and stays in m_pesi until the box is clicked. The
        // first click moves partial to checked, giving 1; the handler then turns the third state
        // off, so later clicks alternate between 0 and 1.
        chkMettiCatPesi->setTristate(gPesi == 2);
        chkMettiCatPesi->setCheckState(gPesi == 1   ? Qt::Checked
                                       : gPesi == 2 ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
        Text2->setText(QString::number(gLenColDescrizione));
    }
    pctSitXcli->setVisible(m_catalogo.situazione);
    setFixedSize(forms::twipsToPixels(5985, this),
                 forms::twipsToPixels(m_catalogo.situazione ? 7810 : 7160, this));
    // The hint line sits 410 twips above the bottom edge: at 7400 with the client-situation panel,
    // which ends at 6300 + 780 = 7080, and at 6750 without it.
    forms::placeTwips(*Lavviso1, 60, (m_catalogo.situazione ? 7810 : 7160) - 350 - 60, 5865, 285);
    ridisegna();
}

GesColon::~GesColon() = default;

void GesColon::costruisci()
{
    impostaPiazzamento(Piazzamento::Centrata);
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // could not clear the hint when the pointer reaches the bare form.
    setMouseTracking(true);
    // Needed for dragEnterEvent and dragMoveEvent to be called at all, even though the form itself
    // refuses every drag.
    setAcceptDrops(true);

    Label3 = new QLabel(QStringLiteral("Layout "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    forms::placeTwips(*Label3, 120, 150, 700, 285);
    CmbLayout = new QComboBox(this);
    CmbLayout->setObjectName(QStringLiteral("CmbLayout"));
    CmbLayout->setEditable(true);
    // The box is editable so that a new name can be typed. NoInsert keeps Enter from adding that
    // text as an item, which nomeDigitato would then take for a stored layout.
    CmbLayout->setInsertPolicy(QComboBox::NoInsert);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);
    CmbLayout->setFont(fisso);
    forms::placeTwips(*CmbLayout, 840, 120, 3375, 330);
    CampoTesto::applica(CmbLayout->lineEdit(), Filtro::Maiuscole);

    const QString bottoni[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&ELIMINA"),
                                QStringLiteral("&USCITA")};
    for (int i = 0; i < 3; ++i) {
        CmdGrd[size_t(i)] = new QPushButton(bottoni[i], this);
        CmdGrd[size_t(i)]->setObjectName(QStringLiteral("CmdGrd_%1").arg(i));
        // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
        CmdGrd[size_t(i)]->setAutoDefault(false);
    }
    forms::placeTwips(*CmdGrd[1], 4320, 90, 1455, 390);
    forms::placeTwips(*CmdGrd[0], 4320, 5220, 1455, 450);
    forms::placeTwips(*CmdGrd[2], 4320, 5730, 1455, 450);
    impostaBottoneUscita(CmdGrd[2]);

    Label5 = new QLabel(QStringLiteral("COLONNE POSSIBILI"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    forms::placeTwips(*Label5, 120, 600, 2400, 255);
    List1 = new ListaColonnePossibili(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    List1->setFont(arial);
    List1->setAcceptDrops(true);
    forms::placeTwips(*List1, 120, 870, 2400, 4200);

    cmdTutto = new QPushButton(QStringLiteral(">>"), this);
    cmdTutto->setObjectName(QStringLiteral("cmdTutto"));
    cmdTutto->setAutoDefault(false);
    QFont grande = cmdTutto->font();
    grande.setBold(true);
    grande.setPointSize(12);
    cmdTutto->setFont(grande);
    forms::placeTwips(*cmdTutto, 2580, 2700, 495, 495);

    grid::GridColumn colonna;
    colonna.caption = QStringLiteral("COLONNE SELEZIONATE");
    colonna.field = QStringLiteral("Colonna");
    colonna.width = 2550;
    // The model works on m_righe itself, so after changing the matrix it is enough to call
    // refresh, as ridisegna does.
    m_modello = new grid::ArrayGridModel({colonna}, &m_righe, this);
    tdbGrid2 = new grid::DataGrid(this);
    tdbGrid2->setObjectName(QStringLiteral("tdbGrid2"));
    tdbGrid2->setModel(m_modello);
    tdbGrid2->setRowHeight(230);
    tdbGrid2->setDragKind(grid::DataGrid::DragKind::Rows);
    tdbGrid2->splitView(0)->setSelectionMode(QAbstractItemView::SingleSelection);
    tdbGrid2->splitView(0)->setSelectionBehavior(QAbstractItemView::SelectRows);
    tdbGrid2->splitView(0)->horizontalHeader()->setStretchLastSection(true);
    forms::placeTwips(*tdbGrid2, 3135, 600, 2715, 4470);
    {
        // A sample drag is built once to learn which MIME format the grid gives its rows;
        // mimeNostro compares later drags with it. If the sample had no format, the string would
        // stay empty and the list would refuse every drag.
        std::unique_ptr<QMimeData> campione(tdbGrid2->dragData(grid::DataGrid::DragKind::Rows, {0}, -1));
        m_formatoTrascina = campione->formats().value(0);
    }

    Label1 = new QLabel(QStringLiteral("Colonne fisse"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    forms::placeTwips(*Label1, 120, 5310, 1200, 255);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(1);
    forms::placeTwips(*Text1, 1380, 5280, 375, 300);
    // Enter on from the box through the key table, as from every other control of a screen.
    CampoTesto::applica(Text1, Filtro::Cifre)->impostaInvioAvanza(false);
    tastiDelloSchermo().aggiungi(
        kTastoInvio, QStringLiteral("la casella delle colonne fisse"), [this] { return Text1->hasFocus(); },
        [this] { ProssimoCampo(Text1); });

    pctSitXcli = new QWidget(this);
    pctSitXcli->setObjectName(QStringLiteral("pctSitXcli"));
    forms::placeTwips(*pctSitXcli, 60, 6300, 5865, 780);
    chkMettiCatPesi =
        new QCheckBox(QStringLiteral("Non intestare con la Categoria e non esporre i pesi"), pctSitXcli);
    chkMettiCatPesi->setObjectName(QStringLiteral("chkMettiCatPesi"));
    forms::placeTwips(*chkMettiCatPesi, 60, 30, 5700, 285);
    Label2 = new QLabel(QStringLiteral("Numero di caratteri per esporre il prodotto"), pctSitXcli);
    Label2->setObjectName(QStringLiteral("Label2"));
    forms::placeTwips(*Label2, 60, 420, 3900, 255);
    Text2 = new QLineEdit(pctSitXcli);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(2);
    forms::placeTwips(*Text2, 4020, 390, 450, 300);
    CampoTesto::applica(Text2, Filtro::Cifre)->impostaControlloUscita([this] { controllaCaratteri(); });

    Lavviso1 = new QLabel(this);
    Lavviso1->setObjectName(QStringLiteral("Lavviso1"));
    Lavviso1->setAlignment(Qt::AlignCenter);
    QFont avviso(QStringLiteral("Arial"));
    avviso.setPointSizeF(9.75);
    avviso.setBold(true);
    Lavviso1->setFont(avviso);
    QPalette tavolozza = Lavviso1->palette();
    tavolozza.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Lavviso1->setPalette(tavolozza);

    // Mouse events go to the child under the pointer, not to the form, so the hints need a filter
    // on these widgets. For the grid it is the viewport that receives them.
    for (QWidget *w : {static_cast<QWidget *>(List1), static_cast<QWidget *>(cmdTutto),
                       static_cast<QWidget *>(tdbGrid2->splitView(0)->viewport())})
        w->installEventFilter(this);

    // Runs at every move over the list, so it also shows the hint for removing the column.
    List1->accetta = [this](const QMimeData *mime) {
        if (!mimeNostro(mime)) return false;
        impostaAvviso(kAvvisoCancella);
        return true;
    };
    List1->rilasciata = [this] {
        // m_sorgente is set by the grid's drop hook. If the hook has recorded no row for this
        // drag, the grid's current row is taken as the dragged one.
        const int da = m_sorgente >= 0 ? m_sorgente : tdbGrid2->row();
        if (TogliColonna(m_colonne, da)) {
            ridisegna();
            // The removed row may have been the last, so the current cell goes back to the first
            // row; an empty grid has no cell to select.
            if (!m_colonne.isEmpty()) tdbGrid2->setCurrentCell(0, 0);
        }
        azzeraTrascinamento();
    };
    // Serves both the hovering and the release, told apart by info.dropping. While hovering it
    // only records rows and sets the hint; m_colonne changes at the release alone.
    tdbGrid2->setDropHook([this](const grid::DataGrid::DropInfo &info) {
        using A = grid::DataGrid::DropAction;
        if (info.source != tdbGrid2 || info.rows.empty()) return A::Refuse;
        m_sorgente = info.rows.front();
        const int n = int(m_colonne.size());
        // A target below the last column counts as outside the rows: with four columns, rows 0 to
        // 3 are kept and 4 or more becomes -1.
        const int riga = info.targetRow < n ? info.targetRow : -1;
        if (!info.dropping) {
            if (riga < 0) {
                // Outside the rows nothing is dropped in place, but a drop still lands at an end.
                impostaAvviso(kAvvisoNonRilasciabile);
                return A::Move;
            }
            if (riga == m_sorgente) {
                // Accepted all the same: a grid that refuses where the drag enters it hears no more
                // of that drag. Dropped here, it changes nothing.
                impostaAvviso(kAvvisoOrigine);
                m_ultimaPassata = riga;
                return A::Move;
            }
            impostaAvviso(kAvvisoSposta);
            m_ultimaPassata = riga;
            return A::Move;
        }
        // riga may be -1 here, so the last row passed over is handed in as well to settle where
        // the column lands. It must be read before azzeraTrascinamento clears it.
        const int a = RigaDiRilascio(riga, m_ultimaPassata, n);
        if (a != m_sorgente) {
            SpostaColonna(m_colonne, m_sorgente, a);
            ridisegna();
            // The selection follows the moved column to its new row.
            tdbGrid2->setCurrentCell(a, 0);
        }
        // Forgetting the source row keeps a later drop on the list from removing the row of this
        // finished drag.
        azzeraTrascinamento();
        return A::Move;
    });

    // The layout list picks which stored layout the screen shows: nothing to keep.
    SoloRicerca(CmbLayout);
    // activated and textEdited report only what the user does. Setting the index or the text from
    // code does not fire them, so nomeDigitato can rewrite the text without calling itself, and
    // CaricaElenchi has to call caricaNome directly.
    connect(CmbLayout, &QComboBox::activated, this, &GesColon::nomeScelto);
    connect(CmbLayout->lineEdit(), &QLineEdit::textEdited, this, &GesColon::nomeDigitato);
    connect(List1, &QListWidget::itemDoubleClicked, this, &GesColon::aggiungiColonna);
    connect(cmdTutto, &QPushButton::clicked, this, [this] { CaricaLayout(true); });
    connect(CmdGrd[0], &QPushButton::clicked, this, &GesColon::conferma);
    connect(CmdGrd[1], &QPushButton::clicked, this, &GesColon::elimina);
    connect(CmdGrd[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(chkMettiCatPesi, &QCheckBox::clicked, this, [this] {
        chkMettiCatPesi->setTristate(false);
        m_pesi = chkMettiCatPesi->isChecked() ? 1 : 0;
    });
}

void GesColon::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, the columns composed stay: the lists are read once.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (!ripresa) CaricaElenchi();
}

void GesColon::CaricaElenchi()
{
    // While this is set nomeScelto returns at once, so filling the box can neither load a layout
    // nor ask about unsaved columns.
    m_caricamento = true;
    pctSitXcli->setVisible(m_catalogo.situazione);
    CmbLayout->clear();
    // The blank entry takes index 0 and stands for no layout, so stored names start at 1: the
    // third name, i = 2, is item 3. If gNomeLayout is not in the list, or the names cannot be
    // read, trovato stays 0 and caricaNome empties gNomeLayout.
    CmbLayout->addItem(QString());
    int trovato = 0;
    try {
        const QStringList nomi = NomiLayout(gDbDati, gChiaveLayout);
        for (int i = 0; i < nomi.size(); ++i) {
            CmbLayout->addItem(nomi[i]);
            if (nomi[i] == gNomeLayout) trovato = i + 1;
        }
    } catch (const dao::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical + forms::vbOKOnly, QStringLiteral("LAYOUT ELENCHI"));
    }
    List1->clear();
    List1->addItems(m_catalogo.possibili());
    m_caricamento = false;
    CmbLayout->setCurrentIndex(trovato);
    caricaNome(trovato);
    // CaricaLayout returns early for a blank name without setting the baseline, so it is set here
    // for that case too.
    m_colonneLette = m_colonne;
    CmbLayout->setFocus();
}

// Asks before replacing the composition. The blank entry needs no question, because CaricaLayout
// does nothing for an empty name and the columns stay.
void GesColon::nomeScelto(int indice)
{
    if (m_caricamento) return;
    // A layout loaded over the columns composed: the question first; No keeps them and the name.
    if (!CmbLayout->itemText(indice).trimmed().isEmpty() && !abbandonaDigitato()) {
        // The box already shows the new choice at this point, while gNomeLayout still holds the
        // former name. That name is put back without signals, as a list item if it is one,
        // otherwise as plain text.
        const QSignalBlocker blocco(CmbLayout);
        const int voce = CmbLayout->findText(gNomeLayout, Qt::MatchExactly);
        if (voce >= 0)
            CmbLayout->setCurrentIndex(voce);
        else
            CmbLayout->setEditText(gNomeLayout);
        return;
    }
    caricaNome(indice);
}

void GesColon::caricaNome(int indice)
{
    // CaricaLayout takes the name from this global, so it must be set first.
    gNomeLayout = CmbLayout->itemText(indice).trimmed();
    CaricaLayout(false);
}

void GesColon::nomeDigitato(const QString &testo)
{
    const QString maiuscolo = testo.toUpper();
    if (maiuscolo != testo) {
        QLineEdit *box = CmbLayout->lineEdit();
        // setText moves the cursor to the end, which would disturb typing in the middle of a name,
        // so the position is saved and restored.
        const int cursore = box->cursorPosition();
        box->setText(maiuscolo);
        box->setCursorPosition(cursore);
    }
    // A name of the list loads that layout; a new name keeps the composition to be saved under it.
    const int voce = CmbLayout->findText(maiuscolo, Qt::MatchExactly);
    if (voce >= 0) {
        // Takes the same path as a pick from the list, question included. With ROMA stored, the
        // previous key left ROM in gNomeLayout, so answering No puts ROM back in the box.
        nomeScelto(voce);
        return;
    }
    gNomeLayout = maiuscolo.trimmed();
}

// Replaces the composition and the fixed-column count. For a blank name nothing is touched unless
// every column was asked for.
void GesColon::CaricaLayout(bool tutte)
{
    if (!tutte && gNomeLayout.isEmpty()) return;
    // These defaults hold when every column is wanted, and also when the name has no stored row or
    // reading it fails.
    QString campi = kTuttiICodici;
    int fisse = kColonneFissePredefinite;
    if (!tutte) {
        try {
            // The snapshot is taken before the contents. A row changed by someone else between the
            // two reads then differs from the snapshot when it is saved, instead of passing for
            // the one shown.
            leggiLayout(gNomeLayout);
            if (const auto salvato = LeggiLayout(gDbDati, gChiaveLayout, gNomeLayout)) {
                campi = salvato->campi;
                fisse = salvato->colonneFisse;
            }
        } catch (const dao::Error &e) {
            forms::MsgBox(e.text(), forms::vbCritical + forms::vbOKOnly, QStringLiteral("LAYOUT ELENCHI"));
        }
    }
    m_colonne = DidascalieDaCodici(m_catalogo, campi);
    // The count is first checked against the number of columns and then capped, so a result of 12
    // becomes 9.
    gColonneFisse = static_cast<std::uint8_t>(
        std::min(ColonneFisseValide(fisse, int(m_colonne.size())), kMaxColonneFisse));
    Text1->setText(QString::number(gColonneFisse));
    ridisegna();
    // A stored layout loaded is the record; every column at once is the user's composing.
    if (!tutte) m_colonneLette = m_colonne;
}

void GesColon::leggiLayout(const QString &nome)
{
    m_letto = {};
    // Recorded even if the read below throws, so that conferma and elimina do not mistake this
    // name for one never loaded and expect its row to be missing.
    m_nomeLetto = nome;
    // A read that fails leaves nothing to compare with.
    m_letto = RecordLetto::leggi(gDbDati, QStringLiteral("Layout"), kChiaviLayout,
                                 {dao::Value(gChiaveLayout), dao::Value(nome)});
}

void GesColon::layoutNuovo(const QString &nome)
{
    m_letto = RecordLetto::mancante(QStringLiteral("Layout"), kChiaviLayout,
                                    {dao::Value(gChiaveLayout), dao::Value(nome)});
    m_nomeLetto = nome;
}

bool GesColon::modificheNonConfermate()
{
    // The comparison includes the order: moving a column counts as a change, and moving it back
    // cancels it. Other fields are left to the base class.
    return m_colonne != m_colonneLette || Schermata::modificheNonConfermate();
}

void GesColon::ridisegna()
{
    // The bounds are inclusive: four columns give rows 0 to 3, and an empty composition gives 0 to
    // -1, that is no rows.
    m_righe.redim(0, int(m_colonne.size()) - 1, 0, 0);
    for (int i = 0; i < m_colonne.size(); ++i)
        m_righe.at(i, 0) = vb::Variant(m_colonne[i]);
    m_modello->refresh();
}

void GesColon::aggiungiColonna(QListWidgetItem *voce)
{
    // A caption appears at most once in the selection, so a second double click on it does
    // nothing. New ones go to the end.
    if (!voce || m_colonne.contains(voce->text())) return;
    m_colonne << voce->text();
    ridisegna();
}

// Checks come first, then the database, then the INI file and the globals. With a blank name no
// layout is stored, but the blank name is still written to the INI file and the screen closes as
// accepted.
void GesColon::conferma()
{
    const QString nome = CmbLayout->currentText().trimmed();
    if (!nome.isEmpty() && m_colonne.isEmpty()) {
        forms::MsgBox(kMsgLayoutSenzaColonne, forms::vbOKOnly);
        List1->setFocus();
        return;
    }
    if (m_catalogo.situazione && !CaratteriProdottoValidi(Text2->text())) {
        forms::MsgBox(kMsgCaratteriProdotto, forms::vbOKOnly);
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    gNomeLayout = nome;
    const QString codici = CodiciSelezionati(m_catalogo, m_colonne);
    // An empty or non-numeric box counts as 0. The check against the number of columns applies to
    // named layouts only; the clamp to 0-9 applies to both.
    int fisse = vb::IsNumeric(Text1->text()) ? Text1->text().trimmed().toInt() : 0;
    if (!nome.isEmpty()) fisse = ColonneFisseValide(fisse, int(m_colonne.size()));
    gColonneFisse = static_cast<std::uint8_t>(std::clamp(fisse, 0, kMaxColonneFisse));
    if (!nome.isEmpty()) {
        try {
            // A name typed that was never loaded is a new layout: no stored row expected.
            if (nome != m_nomeLetto) layoutNuovo(nome);
            const EsitoComeLetto esito = ScriviComeLetto(
                gDbDati, m_letto,
                {QStringLiteral("IL LAYOUT ") + nome, QStringLiteral("SALVO COMUNQUE QUESTO LAYOUT?"),
                 QStringLiteral("MODIFICHE NON SALVATE")},
                [&] {
                    // The count already limited above is the one stored, so the saved layout and
                    // gColonneFisse agree.
                    SalvaLayout(gDbDati, gChiaveLayout, nome, LayoutSalvato{codici, gColonneFisse});
                },
                MostraAvviso);
            // Told of the deletion: a second save writes it as a new layout.
            if (esito == EsitoComeLetto::Cancellato) layoutNuovo(nome);
            // Any other outcome leaves the screen open with the INI file and gLayoutCambiato
            // untouched, so the user can try again.
            if (esito != EsitoComeLetto::Scritto) return;
        } catch (const dao::Error &e) {
            forms::MsgBox(e.text(), forms::vbCritical + forms::vbOKOnly, QStringLiteral("LAYOUT ELENCHI"));
            return;
        }
    }
    // Written only once the save has succeeded, so a failed save does not make its name the
    // remembered one.
    ScriviIni(gPathIni, QStringLiteral("LAYOUT"), gChiaveLayout, gNomeLayout);
    gLayoutCambiato = true;
    if (m_catalogo.situazione) {
        gPesi = static_cast<std::uint8_t>(m_pesi);
        // Text2 passed CaratteriProdottoValidi above and holds at most two characters, so the
        // number fits in eight bits.
        gLenColDescrizione = static_cast<std::uint8_t>(Text2->text().trimmed().toInt());
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("CrtXprodotto"),
                  QString::number(gLenColDescrizione));
    }
    // The composition becomes the baseline before closing, so modificheNonConfermate no longer
    // finds changed columns.
    m_colonneLette = m_colonne;
    accept();
}

void GesColon::elimina()
{
    const QString nome = CmbLayout->currentText().trimmed();
    if (nome.isEmpty()) return;
    gNomeLayout = nome;
    gMessaggio = QStringLiteral("Cancello il layout ") + nome;
    gRisposta = static_cast<std::int16_t>(
        forms::MsgBox(gMessaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                      shell::programName().toUpper() + QStringLiteral(" -ELIMINA LAYOUT")));
    if (gRisposta != forms::vbYes) return;
    try {
        // The question waited for the user: the layout is deleted only as it was shown.
        if (nome != m_nomeLetto) layoutNuovo(nome);
        // Only NonScritto stops the deletion. Unlike in conferma, a row found already deleted goes
        // on, since its name has to leave the list anyway.
        if (ScriviComeLetto(
                gDbDati, m_letto,
                {QStringLiteral("IL LAYOUT ") + nome, QStringLiteral("ELIMINO COMUNQUE IL LAYOUT?"),
                 QString()},
                [&] { EliminaLayout(gDbDati, gChiaveLayout, nome); },
                MostraAvviso) == EsitoComeLetto::NonScritto)
            return;
        // From now on the name expects no stored row, so confirming it again would save it as a
        // new layout.
        layoutNuovo(nome);
    } catch (const dao::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical + forms::vbOKOnly, QStringLiteral("LAYOUT ELENCHI"));
        return;
    }
    const int voce = CmbLayout->findText(nome, Qt::MatchExactly);
    // Index 0 is the blank entry and -1 means the name was typed but not listed; neither is to be
    // removed.
    if (voce > 0) {
        m_caricamento = true;
        CmbLayout->removeItem(voce);
        CmbLayout->setCurrentIndex(0);
        m_caricamento = false;
    }
    // Set without waiting for a confirmation, so the caller learns of the deletion even if the
    // user then leaves with USCITA.
    gLayoutCambiato = true;
}

void GesColon::controllaCaratteri()
{
    if (CaratteriProdottoValidi(Text2->text())) return;
    forms::MsgBox(kMsgCaratteriProdotto, forms::vbOKOnly);
    // Stays in force to the end of the method, so that moving the focus back does not start
    // another exit check.
    CampoTesto::SospendiControlli sospesi;
    Text2->setFocus();
    Text2->selectAll();
}

bool GesColon::mimeNostro(const QMimeData *mime) const
{
    // With nothing selected there is no column to take away, so the drag is refused even if its
    // format matches.
    return mime && !m_formatoTrascina.isEmpty() && mime->hasFormat(m_formatoTrascina) && !m_colonne.isEmpty();
}

void GesColon::azzeraTrascinamento()
{
    // -1 means that no row is known; the list's drop handler tests for it.
    m_sorgente = -1;
    m_ultimaPassata = -1;
}

void GesColon::impostaAvviso(const QString &testo)
{
    Lavviso1->setText(testo);
}

QString GesColon::avviso() const
{
    return Lavviso1->text();
}

void GesColon::mouseMoveEvent(QMouseEvent *evento)
{
    impostaAvviso(QString());
    Schermata::mouseMoveEvent(evento);
}

void GesColon::dragEnterEvent(QDragEnterEvent *evento)
{
    dragMoveEvent(evento);
}

void GesColon::dragMoveEvent(QDragMoveEvent *evento)
{
    // Reached where no child takes the drag. It is refused, but the hint still tells the user why.
    impostaAvviso(kAvvisoNonRilasciabile);
    evento->ignore();
}

bool GesColon::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
        if (oggetto == List1)
            impostaAvviso(kAvvisoLista);
        else if (oggetto == cmdTutto)
            impostaAvviso(kAvvisoTutto);
        else if (oggetto == tdbGrid2->splitView(0)->viewport())
            impostaAvviso(kAvvisoGriglia);
    } else if (evento->type() == QEvent::DragLeave && oggetto == tdbGrid2->splitView(0)->viewport()) {
        // A drag leaving the rows brings no further hook call, so the hint has to change here.
        impostaAvviso(kAvvisoNonRilasciabile);
    }
    // The filter only watches: each event goes on to the base class, so the widgets keep their
    // normal behaviour.
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
