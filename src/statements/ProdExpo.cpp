/*
 * Runs a fixed-size dialog in which two grids edit database tables in place, while eleven boxes
 * and a tick edit INI settings. The constructor builds the widgets first and loads them second,
 * since loading fills models and boxes that must already exist. An edited grid row passes through
 * its model's hooks, which complete, check or refuse it; the boxes stay in memory until one of the
 * two buttons writes them. The products grid reads its descriptions from a map that loading fills.
 * A press on a heading reopens that grid's query with another sort.
 */
#include "statements/ProdExpo.h"

#include "common/DaAltri.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/CodiciDigitati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "statements/engine/ImpostazioniEsportazione.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace nivaro
{

namespace
{

// Twips, 1440 to the inch, so about 6.8 by 5.6 inches before scaling to the screen's pixels.
constexpr long kLarghezza = 9840, kAltezza = 8100;
// The INI section of the column numbers and of boxes 5 to 11; the file-name tick is kept in
// another one, ESPSALDI.
const QString kParametri = QStringLiteral("PARAMETRI");
// The keys of boxes 5 to 11, in box order.
const char *const kChiaviTesto[7] = {"EspSaldiF",  "EspSaldiG",  "EspSaldRmP", "EspSaldRmF",
                                     "EspSaldRmY", "EspSaldRmX", "EspSaldXls"};

// The inner join leaves out a layout row whose code has no product. Such a row still holds its
// number in TabProdExpo, where controllaRiga finds it, so a number can be refused as taken without
// being visible in the grid.
const QString kProdotti = QStringLiteral("SELECT TabProdExpo.*, TabProdotti.Descrizione FROM TabProdExpo "
                                         "INNER JOIN TabProdotti ON TabProdExpo.Codice = TabProdotti.Codice");
const QString kCategorie = QStringLiteral("SELECT * FROM TabCategExpo");

// The sort fields of the headings, from a fixed list: no typed text reaches the statement.
const char *const kOrdineProdotti[4] = {"TabProdExpo.Codice", "TabProdotti.Descrizione", "TabProdExpo.Riga",
                                        "TabProdExpo.Colonna"};
// Indexed by the pressed column, so the entries must stay in the order of the grid's columns, as
// must those of the products above.
const char *const kOrdineCategorie[2] = {"Codice", "Riga"};

// The drop-down choices are not set here: carica adds them to the code columns once the tables are
// read.
grid::GridColumn colonna(const char *titolo, const char *campo, int larghezza, bool modificabile)
{
    grid::GridColumn c;
    c.caption = QLatin1String(titolo);
    c.field = QLatin1String(campo);
    c.width = larghezza;
    c.editable = modificabile;
    return c;
}

// The drop-down of the products lists each code with its description ("0001  BTP ITALIA"), by
// description; what is stored is the code, the text before the two blanks.
const QString kSeparatoreScelta = QStringLiteral("  ");

// Cuts at the first pair of blanks: "0001  BTP ITALIA" gives "0001". A text without that pair
// comes back whole, so a code typed by hand passes unchanged. A code must therefore not contain
// two blanks in a row itself.
QString CodiceScelto(const QString &scelta)
{
    const qsizetype fine = scelta.indexOf(kSeparatoreScelta);
    return fine < 0 ? scelta : scelta.left(fine);
}

// The products of the layout show the description of the code they hold now, also after an edit
// of the code (the join is read again only when the grid is); the code's editor starts from its
// entry in the drop-down.
class ModelloProdExpo : public grid::DataGridModel
{
  public:
    ModelloProdExpo(std::vector<grid::GridColumn> colonne, const std::map<QString, QString> &descrizioni,
                    QObject *parent)
        : DataGridModel(std::move(colonne), parent), m_descrizioni(descrizioni)
    {
    }
    // Column 1 is looked up from the code in column 0, trimmed and in capitals because carica
    // stores its keys that way: " ab1 " finds "AB1". A code not in the map falls back to the
    // description the query returned.
    vb::Variant value(int row, int col) const override
    {
        if (col != 1) return DataGridModel::value(row, col);
        const auto d = m_descrizioni.find(vb::Trim(DataGridModel::value(row, 0).toString()).toUpper());
        return d == m_descrizioni.end() ? DataGridModel::value(row, col) : vb::Variant(d->second);
    }
    // The editor of the code receives the whole entry, such as "0001  BTP ITALIA", while display
    // and the other columns keep the base behaviour. The code is joined as stored, untrimmed,
    // exactly as carica builds the choices; otherwise the two texts would not match. The
    // before-write hook cuts the text back to the code.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::EditRole || index.column() != 0) return DataGridModel::data(index, role);
        const QString codice = DataGridModel::value(index.row(), 0).toString();
        const auto d = m_descrizioni.find(vb::Trim(codice).toUpper());
        return d == m_descrizioni.end() ? codice : codice + kSeparatoreScelta + d->second;
    }

  private:
    // A reference, not a copy: the model is built while the map is still empty and must see the
    // entries carica adds later.
    const std::map<QString, QString> &m_descrizioni;
};

// Null, Empty and a text of blanks count as missing. The number 0 does not, so a typed row 0 is
// kept and not replaced by a default.
bool vuoto(const vb::Variant &v)
{
    return v.isNull() || v.isEmpty() || (v.isText() && vb::Trim(v.toString()).isEmpty());
}

// A row of a layout table: in range, whole, and not held by another row. `prima` is the row the
// edited row held (Empty for a new row).
grid::WriteCheck controllaRiga(const QString &tabella, const vb::Variant &riga, const vb::Variant &prima,
                               double massima)
{
    // A value that is not a number becomes -1 and fails the range test, so it gets the same
    // refusal as a negative row. A fraction such as 12.5 fails the comparison with its floor.
    const double n = riga.isNumber() ? riga.toDouble() : -1;
    if (n < 0 || n > massima || n != std::floor(n))
        return grid::WriteCheck::refuse(massima == 255 ? QStringLiteral("RIGA NON VALIDA (DA 0 A 255)")
                                                       : QStringLiteral("RIGA NON VALIDA"));
    // A row that keeps its number would find itself in the table and be refused as a duplicate, so
    // it is let through before the look-up. With `prima` 12, a 12 passes here and a 13 is searched
    // for.
    if (!vuoto(prima) && prima.toDouble() == n) return {};
    // A parameter cannot stand for a table name, so the name is joined into the statement; the
    // callers pass fixed names. The number itself goes in as a parameter.
    if (gDbDati.firstRow(QStringLiteral("SELECT Riga FROM ") + tabella + QStringLiteral(" WHERE Riga = ?"),
                         {vb::Variant(n)}))
        return grid::WriteCheck::refuse(QStringLiteral("RIGA %1 GIA' UTILIZZATA").arg(qlonglong(n)));
    return {};
}

// The first row after the highest one of the table, for a new row typed without its row.
vb::Variant rigaLibera(const QString &tabella, double predefinita)
{
    // With 7 as the highest row the result is 8. When nothing above 0 is found, `predefinita` is
    // used: 1 for the products, 401 for the categories. No upper limit is applied here; the caller
    // passes the result to controllaRiga, which refuses a 256 that follows a product row 255.
    const auto massima = gDbDati.firstRow(QStringLiteral("SELECT Max(Riga) FROM ") + tabella);
    const double alta = massima ? campi::numero((*massima)[0]) : 0;
    return vb::Variant(alta > 0 ? alta + 1 : predefinita);
}

// A row changed or deleted since the grid read it (by another operator, or `proprio`: by this
// program), met by an edit or a deletion: asked with nothing held; the grid then shows the table
// as it is.
bool rigaDiUnAltro(const grid::DataGridModel &modello, int riga, grid::DataGridModel::RowConflict conflitto,
                   bool cancellando, bool proprio)
{
    const vb::Variant numero = modello.field(riga, QStringLiteral("Riga"));
    const QString cosa = QStringLiteral("LA RIGA ") +
                         (vuoto(numero) ? QString() : QString::number(qlonglong(numero.toDouble())));
    if (conflitto == grid::DataGridModel::RowConflict::Deleted) {
        forms::MsgBox(cosa + QStringLiteral(" E' STATA CANCELLATA") + DaUnAltroUtente(proprio) + QChar(10) +
                          QStringLiteral("MODIFICHE NON SALVATE"),
                      forms::vbOKOnly + forms::vbExclamation);
        // There is no row left to overwrite or delete, so nothing is asked and false gives the
        // operation up.
        return false;
    }
    // Yes goes on over the other change. No is the default button, so an Enter pressed without
    // reading leaves the table as the other change left it.
    return forms::MsgBox(cosa + QStringLiteral(" E' STATA MODIFICATA") + DaUnAltroUtente(proprio) +
                             QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                             (cancellando ? QStringLiteral("CANCELLO COMUNQUE?")
                                          : QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA RIGA?")),
                         forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) == forms::vbYes;
}

// The look-up of a layout row's code in the write's transaction: the box's message when it is gone.
std::optional<QString> CodiceDellaRigaAssente(const char *colonna, const grid::RowValues &prima,
                                              const grid::RowValues &dopo)
{
    // Both layout tables call the field Codice, so one function serves the two grids; `colonna`,
    // with its table prefix, tells the look-up which of them is meant.
    const QString campo = QStringLiteral("Codice");
    if (const auto assente = CodiceMancante(gDbDati, {{colonna, dopo.value(campo), prima.value(campo)}}))
        return assente->messaggio;
    return std::nullopt;
}

} // namespace

ProdExpo::ProdExpo(QWidget *parent) : Schermata(QStringLiteral("ProdExpo"), parent)
{
    // Nothing typed here is work to keep: its boxes choose what the export writes.
    SoloRicerca(this);
    costruisci();
    carica();
}

ProdExpo::~ProdExpo() = default;

// Creates the widgets and attaches the hooks without reading any data; the hooks query the
// database later, when a row is written. Positions are given in twips relative to the parent and
// converted by placeTwips.
void ProdExpo::costruisci()
{
    setWindowTitle(QStringLiteral("PRODOTTI DA ESPORTARE"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    // Centred every time: the screen keeps no placement.
    impostaPiazzamento(Piazzamento::Centrata);

    // Other code relies on these column positions: 0 is the code whose choices carica fills, 1 the
    // description ModelloProdExpo works out, 2 and 3 accept digits, and kOrdineProdotti follows
    // the same order.
    DataExpo = new ModelloProdExpo({colonna("CODICE", "Codice", 900, true),
                                    colonna("DESCRIZIONE", "Descrizione", 3300, false),
                                    colonna("RIG", "Riga", 600, true), colonna("COL", "Colonna", 600, true)},
                                   m_descrizioni, this);
    TDBGrid2 = new grid::DataGrid(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    forms::placeTwips(*TDBGrid2, 120, 120, 5880, 4560);

    DataCatRig = new grid::DataGridModel(
        {colonna("CATEGORIA", "Codice", 1800, true), colonna("RIG", "Riga", 600, true)}, this);
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    forms::placeTwips(*TDBGrid1, 6120, 120, 3600, 4560);

    for (grid::DataGridModel *m : {DataExpo, DataCatRig})
        m->setAllowAddNew(true);
    TDBGrid2->setModel(DataExpo);
    TDBGrid1->setModel(DataCatRig);
    for (grid::DataGrid *g : {TDBGrid2, TDBGrid1}) {
        g->setAllowDelete(true);
        // A row refused keeps its typed text in its cell, for the correction the message asks.
        g->setKeepRefusedEdit(true);
        // Qt delivers mouse presses to the heading's viewport and not to the header view, so the
        // filter must sit there; eventFilter compares with this same object.
        g->splitView(0)->horizontalHeader()->viewport()->installEventFilter(this);
    }
    // Rows and columns are numbers.
    TDBGrid2->setKeyFilter([](int col, QChar c) { return col >= 2 && !c.isDigit() ? QChar() : c; });
    // A null QChar drops the key. This grid has no description column, so its digits start at
    // column 1 instead of 2.
    TDBGrid1->setKeyFilter([](int col, QChar c) { return col == 1 && !c.isDigit() ? QChar() : c; });

    // The order of the steps counts. The drop-down text is first cut to its code, so the empty
    // test sees what would be stored; then the missing numbers are filled in, and controllaRiga
    // judges the final row. A new row with just code 0001, in a table whose highest row is 7,
    // becomes row 8, column 26.
    DataExpo->setBeforeWrite([this](int riga, int, grid::RowValues &v) -> grid::WriteCheck {
        const bool nuova = DataExpo->isNewRow(riga);
        const vb::Variant scelta = v.value(QStringLiteral("Codice"));
        if (scelta.isText()) v.set(QStringLiteral("Codice"), CodiceScelto(scelta.toString()));
        if (nuova && vuoto(v.value(QStringLiteral("Codice"))))
            return grid::WriteCheck::refuse(QStringLiteral("INDICARE PRIMA IL PRODOTTO"));
        // rigaLibera and controllaRiga both query the database. An error there becomes a refusal
        // showing its number and text, so the row is not written and no exception travels through
        // the grid.
        try {
            if (nuova && vuoto(v.value(QStringLiteral("Riga"))))
                v.set(QStringLiteral("Riga"), rigaLibera(QStringLiteral("TabProdExpo"), 1));
            if (nuova && vuoto(v.value(QStringLiteral("Colonna")))) v.set(QStringLiteral("Colonna"), 26);
            // A new row has no former number, so it passes Empty and its number is looked up for
            // duplicates; an existing row passes the number it already holds.
            return controllaRiga(QStringLiteral("TabProdExpo"), v.value(QStringLiteral("Riga")),
                                 nuova ? vb::Variant() : DataExpo->field(riga, QStringLiteral("Riga")), 255);
        } catch (const vb::Error &e) {
            return grid::WriteCheck::refuse(QString::number(e.number()) + QStringLiteral(": ") + e.text());
        }
    });
    // Follows the path of the products with other values: nothing is cut, because the choices here
    // are bare codes, the first row is 401 and the highest 32767. controllaRiga names the range in
    // its message for the limit 255, so a refusal here carries the shorter text.
    DataCatRig->setBeforeWrite([this](int riga, int, grid::RowValues &v) -> grid::WriteCheck {
        const bool nuova = DataCatRig->isNewRow(riga);
        if (nuova && vuoto(v.value(QStringLiteral("Codice"))))
            return grid::WriteCheck::refuse(QStringLiteral("INDICARE PRIMA LA CATEGORIA"));
        try {
            if (nuova && vuoto(v.value(QStringLiteral("Riga"))))
                v.set(QStringLiteral("Riga"), rigaLibera(QStringLiteral("TabCategExpo"), 401));
            return controllaRiga(QStringLiteral("TabCategExpo"), v.value(QStringLiteral("Riga")),
                                 nuova ? vb::Variant() : DataCatRig->field(riga, QStringLiteral("Riga")),
                                 32767);
        } catch (const vb::Error &e) {
            return grid::WriteCheck::refuse(QString::number(e.number()) + QStringLiteral(": ") + e.text());
        }
    });
    // The product or category a row names, as the row is written: another operator may have deleted
    // it since the drop-down listed it. One the row held when read stays.
    DataExpo->setWriteLookup([](int, const grid::RowValues &prima, const grid::RowValues &dopo) {
        return CodiceDellaRigaAssente("TabProdExpo.Codice", prima, dopo);
    });
    DataCatRig->setWriteLookup([](int, const grid::RowValues &prima, const grid::RowValues &dopo) {
        return CodiceDellaRigaAssente("TabCategExpo.Codice", prima, dopo);
    });
    for (grid::DataGridModel *m : {DataExpo, DataCatRig}) {
        m->setErrorText([](int numero, const QString &testo) {
            return QString::number(numero) + QStringLiteral(": ") + testo;
        });
        // The pointer is copied into the hook because the hook outlives the loop variable, and a
        // reference to it would dangle. Each model thus asks about its own rows.
        m->setConflictHook(
            [m](int riga, grid::DataGridModel::RowConflict conflitto, bool cancellando, bool proprio) {
                return rigaDiUnAltro(*m, riga, conflitto, cancellando, proprio);
            });
    }

    // The label belongs to its Qt parent, which deletes it. Its coordinates start from that
    // parent's corner, so labels within a frame begin again at 120.
    const auto etichetta = [](QWidget *genitore, const QString &testo, long x, long y, long larghezza) {
        auto *l = new QLabel(testo, genitore);
        forms::placeTwips(*l, x, y, larghezza, 240);
        return l;
    };
    const auto cornice = [this](const QString &titolo, long x, long y, long larghezza, long altezza) {
        auto *f = new QGroupBox(titolo, this);
        forms::placeTwips(*f, x, y, larghezza, altezza);
        return f;
    };
    QGroupBox *colonne = cornice(QStringLiteral("Colonne per XLS"), 120, 4800, 5040, 1000);
    QGroupBox *foglio = cornice(QStringLiteral("Nome foglio XLS"), 5280, 4800, 1980, 1000);
    QGroupBox *movimenti = cornice(QStringLiteral("Movimenti Automatici"), 7380, 4800, 2340, 1000);
    // Made in their order, which is the tab order Enter follows.
    for (int i = 1; i <= 11; ++i) {
        // The cast gives the choice a common type: the other arms are QGroupBox pointers, while
        // boxes 7 to 11 sit directly on the dialog.
        QWidget *genitore = i <= 4   ? colonne
                            : i == 5 ? foglio
                            : i == 6 ? movimenti
                                     : static_cast<QWidget *>(this);
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QStringLiteral("Txt%1").arg(i));
        // Slot 0 stays null so that the index equals the number in the object name. Loops over Txt
        // must start at 1.
        Txt[std::size_t(i)] = t;
    }
    const char *titoliColonne[4] = {"Descrizione", "Saldo Attuale", "Saldo iniziale", "Investito eff."};
    for (int i = 1; i <= 4; ++i) {
        // The titles count from 0 and the boxes from 1. The pitch is 1230 twips: box 3 and its
        // label start at 120 + 2 * 1230 = 2580.
        etichetta(colonne, QLatin1String(titoliColonne[i - 1]), 120 + (i - 1) * 1230, 330, 1200);
        forms::placeTwips(*Txt[std::size_t(i)], 120 + (i - 1) * 1230, 600, 480, 300);
    }
    forms::placeTwips(*Txt[5], 120, 600, 1740, 300);
    QLabel *giorni = etichetta(movimenti, QStringLiteral("Numero giorni da considerare"), 120, 330, 1560);
    giorni->setWordWrap(true);
    // Placed a second time because etichetta gives a height of 240, too low for a text that wraps
    // onto more lines.
    forms::placeTwips(*giorni, 120, 300, 1560, 540);
    forms::placeTwips(*Txt[6], 1740, 420, 480, 300);

    etichetta(this, QStringLiteral("File per il calcolo del Rendimento Medio"), 120, 5940, 4000);
    forms::placeTwips(*Txt[7], 120, 6180, 5040, 300);
    etichetta(this, QStringLiteral("Foglio"), 5280, 5940, 1700);
    forms::placeTwips(*Txt[8], 5280, 6180, 1980, 300);
    etichetta(this, QStringLiteral("Riga"), 7380, 5940, 500);
    forms::placeTwips(*Txt[9], 7380, 6180, 480, 300);
    etichetta(this, QStringLiteral("Col."), 7980, 5940, 500);
    forms::placeTwips(*Txt[10], 7980, 6180, 480, 300);
    etichetta(this, QStringLiteral("File Excel"), 120, 6600, 4000);
    forms::placeTwips(*Txt[11], 120, 6840, 5040, 300);

    QGroupBox *nomeFile = cornice(QStringLiteral("Nome file "), 5280, 6540, 2340, 720);
    chkFoglio = new QCheckBox(QStringLiteral("per codice Cliente"), nomeFile);
    chkFoglio->setObjectName(QStringLiteral("chkFoglio"));
    forms::placeTwips(*chkFoglio, 120, 330, 2160, 270);

    // At most two digits, so 0 to 99 or nothing. The limit also applies to setText: a longer value
    // from the INI file is cut as it is loaded. Enter is left to the key table that impostaTasti
    // fills.
    for (int i : {1, 2, 3, 4, 6, 9, 10}) {
        QLineEdit *t = Txt[std::size_t(i)];
        t->setMaxLength(2);
        t->setAlignment(Qt::AlignRight);
        CampoTesto::applica(t, Filtro::Cifre)->impostaInvioAvanza(false);
    }
    for (int i : {5, 8}) {
        Txt[std::size_t(i)]->setMaxLength(15);
        CampoTesto::applica(Txt[std::size_t(i)], Filtro::Maiuscole)->impostaInvioAvanza(false);
    }
    // File names keep the case typed: on this system two names differing in case are two files.
    for (int i : {7, 11}) {
        CampoTesto::applica(Txt[std::size_t(i)], Filtro::Nessuno)->impostaInvioAvanza(false);
        // A double click in these two boxes is caught by eventFilter, which opens the file dialog.
        Txt[std::size_t(i)]->installEventFilter(this);
    }
    // Enter and the arrows of the boxes, from the key table.
    impostaTasti();

    const char *testi[2] = {"&AGGIORNA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QLatin1String(testi[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // In a dialog, Qt makes push buttons auto-default, so an Enter typed in a box could press
        // one. Enter has to move to the next control instead.
        b->setAutoDefault(false);
        forms::placeTwips(*b, 7800, 6840 + i * 540, 1860, 420);
        Command1[std::size_t(i)] = b;
    }
    impostaBottoneUscita(Command1[1]);
    connect(Command1[0], &QPushButton::clicked, this, [this] { scriviImpostazioni(); });
    // Leaving saves as well. When a grid row is refused, scriviImpostazioni answers false and the
    // dialog stays open with the text to correct.
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        if (scriviImpostazioni()) accept();
    });
}

// Each table is read under its own guard, so one that cannot be read does not keep the later ones,
// or the INI settings, from loading.
void ProdExpo::carica()
{
    try {
        // The description map is still empty here; until it is filled below, the model shows the
        // descriptions that come with the join.
        apriProdotti(QStringLiteral("TabProdExpo.Codice ASC"));
    } catch (const vb::Error &) {
        // An empty grid: not even the blank row to type a product into.
        DataExpo->setAllowAddNew(false);
        forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'"), forms::vbOKOnly);
    }
    // The drop-downs and the category grid: an empty list or grid is all a failure leaves.
    vb::ResumeNext([this] {
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT Codice, Descrizione FROM TabProdotti ORDER BY Descrizione"),
            dao::RecordsetType::Snapshot);
        // The choices are read after the model was built, and column() gives a const reference, so
        // the cast is what lets them be added to the model's own column.
        grid::GridColumn &codice = const_cast<grid::GridColumn &>(DataExpo->column(0));
        for (; !rs.eof(); rs.moveNext()) {
            const QString c = campi::testo(rs.field(QStringLiteral("Codice")));
            const QString d = campi::testo(rs.field(QStringLiteral("Descrizione")));
            // Trimmed and in capitals, the form in which the model searches. Codes that differ
            // just in case or outer blanks share one entry, and the last one read, in order of
            // description, supplies it. The choice below keeps the code as stored.
            m_descrizioni[vb::Trim(c).toUpper()] = d;
            codice.choices << c + kSeparatoreScelta + d;
        }
    });
    vb::ResumeNext([this] {
        // The comparison is between texts: a Null, an empty text or '0' leaves the category out of
        // the drop-down, while '1' lets it in.
        dao::Recordset rs =
            gDbDati.openRecordset(QStringLiteral("SELECT Codice FROM TabCategorie WHERE BuoniCattivi > '0'"),
                                  dao::RecordsetType::Snapshot);
        grid::GridColumn &categoria = const_cast<grid::GridColumn &>(DataCatRig->column(0));
        for (; !rs.eof(); rs.moveNext())
            categoria.choices << campi::testo(rs.field(QStringLiteral("Codice")));
    });
    // A true answer means the opening failed. The blank row is then taken away, as for the
    // products, but without a message.
    if (vb::ResumeNext([this] { apriCategorie(QStringLiteral("Riga ASC")); }))
        DataCatRig->setAllowAddNew(false);

    // One INI value holds the four column numbers. CaselleColonne splits it here and
    // ColonneDaCaselle joins it again in scriviImpostazioni, so the order of boxes 1 to 4 must be
    // the same in both.
    const std::array<QString, 4> colonne =
        CaselleColonne(LeggiIni(gPathIni, kParametri, QStringLiteral("EspSaldiC")));
    for (int i = 1; i <= 4; ++i)
        Txt[std::size_t(i)]->setText(colonne[std::size_t(i - 1)]);
    // Box 5 takes the first key and box 11 the seventh; scriviImpostazioni uses the same offset of
    // 5, and the two must change together.
    for (int i = 5; i <= 11; ++i)
        Txt[std::size_t(i)]->setText(LeggiIni(gPathIni, kParametri, QLatin1String(kChiaviTesto[i - 5])));
    // Written as 1 or 0, but read more loosely: any number other than 0 sets the tick.
    const QString nome = vb::Trim(LeggiIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI")));
    chkFoglio->setChecked(NumeroIni(nome) != 0);
}

// Used for the first opening and for each new sort. Writes go to TabProdExpo, with Riga as the
// field that identifies the row, which is why controllaRiga does not let two rows share a number.
// `ordine` becomes part of the statement, so it must come from fixed text.
void ProdExpo::apriProdotti(const QString &ordine)
{
    DataExpo->open({gDbDati,
                    kProdotti + QStringLiteral(" ORDER BY ") + ordine,
                    {},
                    {},
                    QStringLiteral("TabProdExpo"),
                    {QStringLiteral("Riga")}});
}

// Here the query reads the very table that takes the writes, so no join can hide a row.
void ProdExpo::apriCategorie(const QString &ordine)
{
    DataCatRig->open({gDbDati,
                      kCategorie + QStringLiteral(" ORDER BY ") + ordine,
                      {},
                      {},
                      QStringLiteral("TabCategExpo"),
                      {QStringLiteral("Riga")}});
}

// Read from the model's source and not from a separate copy, so it carries the ORDER BY of the
// latest sort.
QString ProdExpo::istruzioneProdotti() const
{
    return DataExpo->source().source;
}

QString ProdExpo::istruzioneCategorie() const
{
    return DataCatRig->source().source;
}

// Commits the pending grid edits before touching the INI file. The products go first: if they are
// refused, the categories are not committed either; if the categories are refused, a product row
// already committed stays in its table.
bool ProdExpo::scriviImpostazioni()
{
    // A row the table refuses keeps the screen for the correction.
    if (!TDBGrid2->commitEdit() || !TDBGrid1->commitEdit()) return false;
    ScriviIni(gPathIni, kParametri, QStringLiteral("EspSaldiC"),
              ColonneDaCaselle({Txt[1]->text(), Txt[2]->text(), Txt[3]->text(), Txt[4]->text()}));
    // The text is trimmed on its way to the file and not in the box, so outer blanks remain
    // visible until the screen is opened again.
    for (int i = 5; i <= 11; ++i)
        ScriviIni(gPathIni, kParametri, QLatin1String(kChiaviTesto[i - 5]),
                  vb::Trim(Txt[std::size_t(i)]->text()));
    ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"),
              chkFoglio->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// `indice` is both the box to fill and the choice of title: 7 gets the average-yield title, and
// the other caller's 11 the one for the charts.
void ProdExpo::scegliFile(int indice)
{
    QFileDialog dialogo(this,
                        indice == 7 ? QStringLiteral("FILE CON IL CALCOLO RENDIMENTO MEDIO")
                                    : QStringLiteral("FILE CON I GRAFICI"),
                        CartellaPreparata(CartellaLavoro::Testi));
    dialogo.setObjectName(QStringLiteral("CmmDlg"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that is not on disk yet, where ExistingFile would refuse it.
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(QStringLiteral("Excel (*.xls)"));
    if (forms::ShowModal(dialogo) != QDialog::Accepted) return;
    // value(0) gives an empty text for an empty list, where indexing would go out of range. The
    // box then keeps what it had.
    const QString scelto = dialogo.selectedFiles().value(0);
    if (!scelto.isEmpty()) Txt[std::size_t(indice)]->setText(scelto);
}

// The left button sorts ascending, any other button descending. Products are sorted by the column
// under the press; for the categories ClickIntestazioneTdb first decides whether a press at that
// point counts, and if not the grid is left as it is.
void ProdExpo::intestazionePremuta(grid::DataGrid *griglia, const QPoint &punto, Qt::MouseButton bottone)
{
    QHeaderView *intestazione = griglia->splitView(0)->horizontalHeader();
    const int c = intestazione->logicalIndexAt(punto.x());
    // logicalIndexAt answers -1 to the right of the last column, which would index outside the
    // sort lists.
    if (c < 0) return;
    const QString verso = bottone == Qt::LeftButton ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    try {
        if (griglia == TDBGrid2) {
            apriProdotti(QLatin1String(kOrdineProdotti[c]) + verso);
            return;
        }
        // Section positions and the press are both measured from the viewport's left edge, so
        // scrolling is already accounted for, and both are passed in twips.
        std::vector<ColonnaTdb> colonne;
        for (int i = 0; i < intestazione->count(); ++i)
            colonne.push_back({double(forms::pixelsToTwips(intestazione->sectionViewportPosition(i), this)),
                               double(forms::pixelsToTwips(intestazione->sectionSize(i), this)), true});
        if (!ClickIntestazioneTdb(-1, colonne, c, forms::pixelsToTwips(punto.x(), this))) return;
        apriCategorie(QLatin1String(kOrdineCategorie[c]) + verso);
    } catch (const vb::Error &e) {
        forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.text(), forms::vbOKOnly);
    }
}

// 0 can mean "none" because the boxes start at 1. Starting there also keeps a null focus widget
// from matching the empty slot 0.
int ProdExpo::casellaColFuoco() const
{
    for (int i = 1; i <= 11; ++i)
        if (QApplication::focusWidget() == Txt[std::size_t(i)]) return i;
    return 0;
}

void ProdExpo::impostaTasti()
{
    // In a box: Enter on to the next control, the arrows round the eleven boxes past the disabled ones.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString inCasella = QStringLiteral("una casella");
    const auto inUna = [this] { return casellaColFuoco() > 0; };
    // The box is looked up again when the key arrives, not when the key is registered. inUna is
    // the condition of the action, so the index is not 0 here.
    t.aggiungi(kTastoInvio, inCasella, inUna, [this] { ProssimoCampo(Txt[std::size_t(casellaColFuoco())]); });
    for (const int tasto : {kTastoSu, kTastoGiu})
        t.aggiungi(tasto, inCasella, inUna, [this, tasto] {
            int i = casellaColFuoco();
            // From box 1 Up goes to 11, and from 11 Down goes to 1. Eleven steps make a full
            // round, so with the whole set disabled the loop ends at the box it started from
            // instead of turning forever.
            for (int passi = 0; passi < 11; ++passi) {
                i = tasto == kTastoSu ? (i == 1 ? 11 : i - 1) : (i == 11 ? 1 : i + 1);
                if (Txt[std::size_t(i)]->isEnabled()) break;
            }
            Txt[std::size_t(i)]->setFocus(Qt::TabFocusReason);
        });
}

bool ProdExpo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Returning true ends the double click here, so the box does not also select the word under
    // the pointer.
    if (evento->type() == QEvent::MouseButtonDblClick && (oggetto == Txt[7] || oggetto == Txt[11])) {
        scegliFile(oggetto == Txt[7] ? 7 : 11);
        return true;
    }
    for (grid::DataGrid *g : {TDBGrid2, TDBGrid1}) {
        // A grid pointer is null until costruisci has made the grid.
        if (!g) continue;
        QTableView *vista = g->splitView(0);
        if (oggetto == vista->horizontalHeader()->viewport() && evento->type() == QEvent::MouseButtonPress) {
            // A press on the headings is a press on the grid, which takes the focus first.
            if (!vista->hasFocus()) vista->setFocus(Qt::MouseFocusReason);
            auto *m = static_cast<QMouseEvent *>(evento);
            intestazionePremuta(g, m->position().toPoint(), m->button());
        }
    }
    // A press on a heading also reaches this line: after the sort it is handed on to the base and
    // not swallowed.
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
