/*
 * Maintains named list types, each a set of categories held in TabTipoEC, and lets the user choose
 * one for a numbered list. The caller puts that number in gParametro before construction; the
 * constructor takes it and clears the global. m_nome follows the text of the name box, and
 * AggiornaElenchi rebuilds both grids from it: the categories the type has and those still
 * selectable. Adding, removing and deleting write to the database at once and then refresh. Only
 * seleziona records the choice and sets gParametro to 1; leaving with USCITA sets it to 0.
 */
#include "reports/GesTipEC.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

namespace nivaro
{

// The rows of TabTipoEC of the current name; the category heading names the list type.
class CategorieTipoModel : public grid::DataGridModel
{
  public:
    explicit CategorieTipoModel(QObject *parent) : grid::DataGridModel(colonne(), parent) {}
    // Static because the constructor calls it to build the base class's argument, before the
    // object itself exists.
    static std::vector<grid::GridColumn> colonne()
    {
        grid::GridColumn codice, categoria;
        codice.caption = QStringLiteral("E*");
        codice.field = QStringLiteral("Codice");
        codice.width = 900;
        categoria.caption = QStringLiteral("CATEGORIE");
        categoria.field = QStringLiteral("Categoria");
        categoria.width = 3600;
        return {codice, categoria};
    }
    void impostaIntestazione(const QString &testo)
    {
        m_intestazione = testo;
        // Views read a heading again only when told that it changed; section 1 is the category
        // column.
        emit headerDataChanged(Qt::Horizontal, 1, 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the displayed text of the category heading is replaced; its other roles and the
        // other column come from the base model.
        if (orientation == Qt::Horizontal && section == 1 && role == Qt::DisplayRole) return m_intestazione;
        return grid::DataGridModel::headerData(section, orientation, role);
    }

  private:
    QString m_intestazione = QStringLiteral("CATEGORIE");
};

namespace
{
const QString kSezione = QStringLiteral("PARAMETRI");
// One width in twips for each column of Grid1. kSuggerimenti here and titoli in costruisci follow
// the same order, so a column added to one must be added to all three.
const std::vector<int> kLarghezze = {300, 4000, 300, 300, 340};
const QStringList kSuggerimenti = {QStringLiteral(" S=Pronta per la Selezione "),
                                   QStringLiteral(" Descrizione della Categoria "),
                                   QStringLiteral(" S=Svincolata dagli indici "),
                                   QStringLiteral(" Totalizzatore in Situazione per Cliente "),
                                   QStringLiteral(" Buoni/Cattivi per Prodotti ripartiti ")};

QString ChiaveTipo(int numero)
{
    // List number 2, for instance, uses the INI key TIPOEC2.
    return QStringLiteral("TIPOEC") + QString::number(numero);
}
} // namespace

GesTipEC::GesTipEC(QWidget *parent) : Schermata(QStringLiteral("GesTipEC"), parent)
{
    // Filling the box changes its text, which would set off a refresh each time; AggiornaElenchi
    // returns at once while this is set.
    m_caricamento = true;
    costruisci();
    m_numero = gParametro;
    // Cleared as soon as it is read, so the caller finds 0 unless seleziona sets it to 1.
    gParametro = 0;
    setWindowTitle(QStringLiteral("TIPO ELENCO PER: ") + TitoloElenco(m_numero));

    QString nome = LeggiIni(gPathIni, kSezione, ChiaveTipo(m_numero));
    // A missing or blank INI entry falls back to the type named TUTTO.
    if (nome.trimmed().isEmpty()) nome = QStringLiteral("TUTTO");

    // Until the first refresh the chosen-category grid shows the whole table.
    try {
        grid::DataSource sorgente;
        sorgente.db = gDbDati;
        sorgente.source = QStringLiteral("TabTipoEC");
        Data2->open(sorgente);
    } catch (const dao::Error &e) {
        erroreDati(QStringLiteral("lettura"), e.text());
    }
    m_ordine = OrdineCategorie{};

    int trovato = -1;
    try {
        const QStringList nomi = NomiTipiElenco(gDbDati);
        cmbTipo->addItems(nomi);
        // Stays -1 when the remembered name is no longer stored or the names cannot be read. The
        // screen then opens with an empty box and without the add and delete buttons.
        trovato = nomi.indexOf(nome);
    } catch (const dao::Error &e) {
        erroreDati(QStringLiteral("lettura"), e.text());
    }
    // Adding items to an empty combo box makes the first one current, so the choice and its text
    // are cleared explicitly.
    cmbTipo->setCurrentIndex(-1);
    cmbTipo->setEditText(QString());
    cmdDelete->setVisible(false);
    cmdAdd->setVisible(false);
    m_categorie->impostaIntestazione(QString());
    // Lowered only once the box has settled: the refresh below would otherwise be skipped.
    m_caricamento = false;
    if (trovato >= 0) {
        cmbTipo->setCurrentIndex(trovato);
        AggiornaElenchi();
    }
}

GesTipEC::~GesTipEC() = default;

void GesTipEC::costruisci()
{
    impostaPiazzamento(Piazzamento::Centrata);
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(10545, this), forms::twipsToPixels(6675, this));

    Label3 = new QLabel(QStringLiteral("Elenco"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    forms::placeTwips(*Label3, 120, 150, 700, 285);

    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // It chooses the list type whose categories show.
    SoloRicerca(cmbTipo);
    cmbTipo->setEditable(true);
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);
    cmbTipo->setFont(fisso);
    forms::placeTwips(*cmbTipo, 840, 120, 3900, 330);
    CampoTesto::applica(cmbTipo->lineEdit(), Filtro::Maiuscole);

    CmdGrd[0] = new QPushButton(QStringLiteral("&SELEZIONA"), this);
    CmdGrd[0]->setObjectName(QStringLiteral("CmdGrd_0"));
    forms::placeTwips(*CmdGrd[0], 120, 5880, 1455, 495);
    cmdDelete = new QPushButton(QStringLiteral("&ELIMINA"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    forms::placeTwips(*cmdDelete, 1800, 5880, 1455, 495);
    CmdGrd[1] = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdGrd[1]->setObjectName(QStringLiteral("CmdGrd_1"));
    forms::placeTwips(*CmdGrd[1], 3480, 5880, 1455, 495);
    for (QPushButton *b : {CmdGrd[0], cmdDelete, CmdGrd[1]})
        b->setAutoDefault(false);
    impostaBottoneUscita(CmdGrd[1]);

    m_categorie = new CategorieTipoModel(this);
    Data2 = m_categorie;
    tdbGrid2 = new grid::DataGrid(this);
    tdbGrid2->setObjectName(QStringLiteral("tdbGrid2"));
    tdbGrid2->setModel(Data2);
    forms::placeTwips(*tdbGrid2, 120, 600, 4815, 5130);
    // The Delete key arrives at the inner table view rather than at the grid around it, so that
    // view is the one filtered.
    tdbGrid2->splitView(0)->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("CATEGORIE ANCORA SELEZIONABILI"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The marks and their options only choose what "<-- &AGGIUNGI  " stores at once: nothing there
    // waits for a save.
    SoloRicerca(Frame1);
    forms::placeTwips(*Frame1, 5100, 60, 5325, 6315);
    cmdAdd = new QPushButton(QStringLiteral("<-- &AGGIUNGI  "), Frame1);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setAutoDefault(false);
    forms::placeTwips(*cmdAdd, 120, 300, 1455, 375);
    const QString opzioni[3] = {QStringLiteral("Tutte"), QStringLiteral("Nessuna"), QString()};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(opzioni[i], Frame1);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        forms::placeTwips(*Option1[size_t(i)], i == 0 ? 1680 : 2520, 340, i == 0 ? 800 : 1100, 285);
    }
    // The hidden third option stands for a mixed selection. The radio buttons exclude each other,
    // so checking it is how inverti clears both visible ones.
    Option1[2]->setVisible(false);
    Option1[1]->setChecked(true);
    cmdInverti = new QPushButton(QStringLiteral("&Inverti Selezione"), Frame1);
    cmdInverti->setObjectName(QStringLiteral("cmdInverti"));
    cmdInverti->setAutoDefault(false);
    forms::placeTwips(*cmdInverti, 3660, 300, 1575, 375);

    Grid1 = new grid::TextGrid(Frame1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(5);
    // One heading row and one blank row: the empty state that AggiornaElenchi goes back to before
    // filling the grid.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    const QString titoli[5] = {QStringLiteral("  S"), QStringLiteral(" CODICE"), QStringLiteral("Ind"),
                               QStringLiteral("Tot"), QStringLiteral("B/C")};
    for (int c = 0; c < 5; ++c) {
        Grid1->setColWidth(c, kLarghezze[size_t(c)]);
        Grid1->setTextMatrix(0, c, titoli[c]);
        if (c != 1) Grid1->setColAlignment(c, grid::AlignCenterCenter);
    }
    forms::placeTwips(*Grid1, 60, 780, 5205, 5415);
    // The description column gives up what the grid's border and scroll bar take, so that the three
    // narrow columns stay in view.
    const int margine =
        int(forms::pixelsToTwips(Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth() + 2,
                                 Grid1)) +
        60;
    // The other four columns take 300 + 300 + 300 + 340 = 1240 twips, and with the full 4000 the
    // total of 5240 would exceed the grid's 5205. With a margin of 400, for example, this column
    // gets 5205 - 400 - 1240 = 3565.
    Grid1->setColWidth(
        1, std::min(kLarghezze[1],
                    5205 - margine - (kLarghezze[0] + kLarghezze[2] + kLarghezze[3] + kLarghezze[4])));
    // Keys reach the grid itself and mouse moves reach its viewport, so both are filtered.
    // Tracking makes the moves arrive with no button pressed, as the tool tips need.
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    Grid1->viewport()->setMouseTracking(true);

    // textChanged also reports changes made by code, unlike the signal for text typed by the user,
    // so code that alters the box in several steps raises m_caricamento first.
    connect(cmbTipo->lineEdit(), &QLineEdit::textChanged, this, &GesTipEC::testoCambiato);
    connect(cmbTipo, &QComboBox::activated, this, [this] { AggiornaElenchi(); });
    connect(cmbTipo->lineEdit(), &QLineEdit::editingFinished, this, [this] { AggiornaElenchi(); });
    connect(CmdGrd[0], &QPushButton::clicked, this, &GesTipEC::seleziona);
    connect(CmdGrd[1], &QPushButton::clicked, this, &GesTipEC::esci);
    connect(cmdDelete, &QPushButton::clicked, this, &GesTipEC::elimina);
    connect(cmdAdd, &QPushButton::clicked, this, &GesTipEC::aggiungi);
    connect(cmdInverti, &QPushButton::clicked, this, &GesTipEC::inverti);
    connect(Option1[0], &QRadioButton::clicked, this, [this] { segnaTutte(QStringLiteral("S")); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { segnaTutte(QStringLiteral(" ")); });
    connect(tdbGrid2, &grid::DataGrid::activated, this, [this] { rimuoviCorrente(); });
    connect(Grid1, &grid::TextGrid::headerClicked, this, &GesTipEC::intestazione);
    connect(Grid1, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton tasto, Qt::KeyboardModifiers, int, int) { premuto(tasto); });
}

void GesTipEC::testoCambiato(const QString &testo)
{
    const QString digitato = NomeTipoDigitato(testo);
    if (digitato != testo) {
        // Upper case and at most 30 characters, whether typed or pasted.
        QLineEdit *box = cmbTipo->lineEdit();
        const int cursore = box->cursorPosition();
        // Keeps the corrected text from calling this method again; the refresh at the end runs
        // once for both cases.
        const QSignalBlocker blocco(box);
        box->setText(digitato);
        // A text cut to the limit puts the cursor at its end, so a paste of 34 characters leaves
        // it at 30. A mere change of case keeps it where the user was typing.
        box->setCursorPosition(testo.size() > kLunghezzaNomeTipo ? digitato.size()
                                                                 : std::min(cursore, int(digitato.size())));
    }
    if (!m_caricamento) AggiornaElenchi();
}

// Rebuilds everything that depends on the name. Marks in the right-hand grid do not survive it, so
// callers that need them must read them first, as aggiungi does.
void GesTipEC::AggiornaElenchi()
{
    if (m_caricamento) return;
    m_nome = cmbTipo->currentText().trimmed();
    const bool conNome = !m_nome.isEmpty();
    cmdDelete->setVisible(conNome);
    cmdAdd->setVisible(conNome);
    m_categorie->impostaIntestazione(conNome ? QStringLiteral("CATEGORIE DI  '") + m_nome + QLatin1Char('\'')
                                             : QString());

    // Painting is suspended while rows come and go. Both ways out, the error one included, must
    // switch it on again.
    Grid1->setRedraw(false);
    // Going back to two rows drops the earlier categories, and blanking row 1 clears what is left
    // of them.
    Grid1->setRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->setTextMatrix(1, c, QString());
    try {
        grid::DataSource sorgente;
        sorgente.db = gDbDati;
        sorgente.source = QStringLiteral("SELECT * FROM TabTipoEC WHERE Codice = ?");
        // The name is bound as a parameter, so an apostrophe in it needs no escaping.
        sorgente.params = {m_nome};
        Data2->open(sorgente);
        const std::vector<Categoria> righe = CategorieSelezionabili(gDbDati, m_nome, m_numero, m_ordine);
        for (const Categoria &c : righe)
            Grid1->AddItem(QStringLiteral(" \t") + c.codice + QLatin1Char('\t') + c.tipo + QLatin1Char('\t') +
                           c.totale + QLatin1Char('\t') + c.buoniCattivi);
        // New rows were added below the blank one, which can go now. Three categories take the
        // grid from 2 rows to 5 and then to 4, the heading included; with none the blank row
        // stays.
        if (!righe.empty()) Grid1->RemoveItem(1);
    } catch (const dao::Error &e) {
        Grid1->setRedraw(true);
        erroreDati(QStringLiteral("lettura"), e.text());
        return;
    }
    Grid1->setRedraw(true);
    // Also puts the current row on the heading. Checking the option afterwards does not emit
    // clicked, so the rows are not marked a second time.
    segnaTutte(QStringLiteral(" "));
    Option1[1]->setChecked(true);
}

void GesTipEC::segnaTutte(const QString &marca)
{
    for (int r = 1; r < Grid1->Rows(); ++r)
        Grid1->setTextMatrix(r, 0, marca);
    // With the heading as current row, the first S or Space in the grid marks nothing and only
    // steps down to row 1.
    Grid1->setRow(0);
}

void GesTipEC::inverti()
{
    // Whatever is not S becomes S, the blank row of an empty grid included; aggiungi skips that
    // row because it has no code.
    for (int r = 1; r < Grid1->Rows(); ++r)
        Grid1->setTextMatrix(
            r, 0, Grid1->TextMatrix(r, 0) == QStringLiteral("S") ? QStringLiteral(" ") : QStringLiteral("S"));
    // The result may be neither all nor none, so both visible options are cleared by checking the
    // hidden one.
    Option1[2]->setChecked(true);
}

void GesTipEC::aggiungi()
{
    if (m_nome.isEmpty()) return;
    // The marked codes are collected before anything is written, because the refresh at the end
    // clears the marks.
    QStringList categorie;
    for (int r = 1; r < Grid1->Rows(); ++r)
        if (Grid1->TextMatrix(r, 0) == QStringLiteral("S") && !Grid1->TextMatrix(r, 1).isEmpty())
            categorie << Grid1->TextMatrix(r, 1);
    CategorieEscluse escluse;
    try {
        escluse = AggiungiCategorie(gDbDati, NomeTipoNormale(m_nome), categorie);
    } catch (const dao::Error &e) {
        // After an error escluse is still empty, so no second message follows, and the refresh
        // shows what the database really holds.
        erroreDati(QStringLiteral("aggiunta delle categorie"), e.text());
    }
    // The others were added: the lists then show them all as stored.
    if (!escluse.vuoto())
        forms::MsgBox(TestoCategorieEscluse(escluse), forms::vbExclamation + forms::vbOKOnly,
                      QStringLiteral("TIPO ELENCO"));
    AggiornaElenchi();
}

void GesTipEC::rimuoviCorrente()
{
    // Both activating a row and the Delete key end up here, possibly with no name or no rows.
    if (m_nome.isEmpty() || Data2->rowCount() == 0) return;
    const int riga = tdbGrid2->row();
    if (riga < 0) return;
    const vb::Variant categoria = Data2->field(riga, QStringLiteral("Categoria"));
    RimuoviCategoria(gDbDati, m_nome, categoria.isNull() ? QString() : categoria.toString().trimmed());
    AggiornaElenchi();
    // The focus returns to the grid, so several categories can be removed one after the other from
    // the keyboard.
    tdbGrid2->setFocus();
}

void GesTipEC::elimina()
{
    const QString testo = cmbTipo->currentText();
    // Text that matches no entry of the list is only cleared from the box; nothing is asked or
    // deleted.
    if (cmbTipo->findText(testo, Qt::MatchExactly) < 0) {
        cmbTipo->setEditText(QString());
        AggiornaElenchi();
        return;
    }
    gRisposta = static_cast<std::int16_t>(forms::MsgBox(
        QStringLiteral("Cancello il Tipo Elenco '") + m_nome + QStringLiteral("' "),
        forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1, QStringLiteral("CANCELLAZIONE")));
    if (gRisposta != forms::vbYes) return;
    try {
        EliminaTipoElenco(gDbDati, m_nome);
    } catch (const dao::Error &e) {
        erroreDati(QStringLiteral("cancellazione del tipo elenco"), e.text());
        // A failed deletion leaves the name in the box, and the grids are read again to show what
        // is stored.
        AggiornaElenchi();
        return;
    }
    const int voce = cmbTipo->findText(testo, Qt::MatchExactly);
    // Removing the item and clearing the text each change the box. The flag holds those refreshes
    // back, and a single one follows once the box is empty.
    m_caricamento = true;
    cmbTipo->removeItem(voce);
    cmbTipo->setCurrentIndex(-1);
    cmbTipo->setEditText(QString());
    m_caricamento = false;
    AggiornaElenchi();
}

void GesTipEC::seleziona()
{
    // Reset first, so that each early return leaves the caller with no choice made.
    gParametro = 0;
    if (m_nome.isEmpty()) return;
    if (Data2->rowCount() == 0) {
        forms::MsgBox(QStringLiteral("TIPO ELENCO SENZA CATEGORIE"), forms::vbOKOnly);
        Grid1->setFocus();
        return;
    }
    const QString nome = NomeTipoNormale(cmbTipo->currentText());
    // The number comes from the caller, so it is checked against the size of gTipoEC; one outside
    // the range is remembered in the INI file only.
    if (m_numero >= 0 && size_t(m_numero) < gTipoEC.size()) gTipoEC[size_t(m_numero)] = nome;
    ScriviIni(gPathIni, kSezione, ChiaveTipo(m_numero), nome);
    gParametro = 1;
    accept();
}

void GesTipEC::esci()
{
    gParametro = 0;
    reject();
}

void GesTipEC::intestazione(int colonna, Qt::MouseButton tasto)
{
    // Rows are read again only if the click changed m_ordine. This goes through AggiornaElenchi,
    // so marks already set are cleared.
    if (OrdinePerIntestazione(colonna, tasto == Qt::LeftButton, m_ordine)) AggiornaElenchi();
}

void GesTipEC::premuto(Qt::MouseButton tasto)
{
    const int riga = Grid1->MouseRow();
    // Row 0 is the heading, whose clicks intestazione handles.
    if (tasto != Qt::LeftButton || riga < 1) return;
    Grid1->setTextMatrix(riga, 0, MarcaCliccata(Grid1->TextMatrix(riga, 0)));
}

void GesTipEC::erroreDati(const QString &operazione, const QString &testo)
{
    // The operation must be a phrase that can follow "Errore nella", as "lettura" does in "Errore
    // nella lettura:".
    forms::MsgBox(QStringLiteral("Errore nella ") + operazione + QStringLiteral(":\n") + testo,
                  forms::vbCritical + forms::vbOKOnly, QStringLiteral("TIPO ELENCO"));
}

bool GesTipEC::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Grid1->viewport() && evento->type() == QEvent::MouseMove) {
        const int x =
            int(forms::pixelsToTwips(static_cast<QMouseEvent *>(evento)->position().toPoint().x(), Grid1));
        std::vector<int> larghezze;
        // The actual widths are used, in twips like x, because the description column was made
        // narrower than its entry in kLarghezze.
        for (int c = 0; c < Grid1->Cols(); ++c)
            larghezze.push_back(Grid1->ColWidth(c));
        Grid1->viewport()->setToolTip(SuggerimentoColonna(x, larghezze, kSuggerimenti));
    } else if (oggetto == Grid1 && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // Ctrl+C acts like Space: it removes the mark and moves down.
        const bool copia = tasto->key() == Qt::Key_C && (tasto->modifiers() & Qt::ControlModifier);
        if (tasto->key() == Qt::Key_S || tasto->key() == Qt::Key_Space || copia) {
            const int riga = Grid1->Row();
            if (riga >= 1)
                Grid1->setTextMatrix(riga, 0,
                                     tasto->key() == Qt::Key_S ? QStringLiteral("S") : QStringLiteral(" "));
            // Each key moves on to the next row, so a run of categories can be marked by repeating
            // S; on the last row the position stays.
            if (riga + 1 < Grid1->Rows()) Grid1->setRow(riga + 1);
            // Consumed, so the grid does not handle the key as well.
            return true;
        }
    } else if (oggetto == tdbGrid2->splitView(0) && evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete && !tdbGrid2->isEditing()) {
        // Reached only when no cell is being edited, so Delete inside an editor still erases text.
        rimuoviCorrente();
        return true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
