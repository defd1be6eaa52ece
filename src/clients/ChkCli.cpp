/*
 * Lets the user find a client by criteria and make it the current one. The boxes, the month, the
 * intervention and the checks are gathered by criteri(), turned with m_ordine into a statement,
 * run against gDbDati and shown in GridRic. The result is kept in m_ultima, m_criteriUltimi and
 * m_trovati, from which a print or export decides whether it can go on or must search again first.
 * The flags m_inLista, m_inGriglia and m_inBottone say where the focus is or is going; they decide
 * whether leaving a box searches and what Enter, Home, F4 and the arrows do. The constructor has
 * to build the controls before it fills them, and lowers m_inCaricamento last.
 */
#include "clients/ChkCli.h"

#include "clients/StampaClienti.h"
#include "clients/engine/SchedaCliente.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/Liste.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace nivaro
{

namespace
{

// The widths are loaded and saved under this one key, and the export is given it too, so changing
// it loses touch with the layouts already stored.
const QString kChiaveLayout = QStringLiteral("ChkCli");
const QColor kGrigio(192, 192, 192);
const QColor kVerde(0, 255, 0);

struct Casella {
    const char *etichetta;
    // Limits the typing and also cuts the text taken from a fixed list: chiudiLista puts the first
    // 3 characters of an item in box 6 and the first in box 7.
    int lunghezza;
    Filtro filtro;
    const char *tabella; // code table of the lookup; "" for the fixed lists; nullptr none
};
// The index is the box number, so entry 0 is a filler that no loop reads. Moving an entry also
// means moving its place in kSinistra and kLarghezza, and the box numbers written into the code,
// such as 6 and 7 for the fixed lists.
const Casella kCaselle[13] = {
    {"", 0, Filtro::Nessuno, nullptr},
    {"P.I.", 11, Filtro::Cifre, nullptr},
    {"C.F.", 16, Filtro::Maiuscole, nullptr},
    {"Nome", 35, Filtro::Maiuscole, nullptr},
    {"CAP", 5, Filtro::Cifre, nullptr},
    {"Provincia", 3, Filtro::Maiuscole, "TabProvincie"},
    {"Nazione", 3, Filtro::Maiuscole, ""},
    {"Sesso", 1, Filtro::Maiuscole, ""},
    {"Tel.", 13, Filtro::Maiuscole, nullptr},
    {"Attività", 30, Filtro::Maiuscole, "TabCliAttivita"},
    {"Relazioni", 30, Filtro::Maiuscole, "TabCliRelazioni"},
    {"Referenze", 30, Filtro::Maiuscole, "TabCliReferenze"},
    {"Riconoscim.", 30, Filtro::Maiuscole, "TabCliRiconoscimenti"},
};
// Left and width in twips of boxes 1-12: two rows of six.
const int kSinistra[13] = {0, 60, 1500, 3450, 7740, 8520, 9560, 60, 1500, 3450, 5400, 7350, 9300};
const int kLarghezza[13] = {0, 1380, 1890, 4230, 720, 780, 780, 1380, 1890, 1890, 1890, 1890, 1890};

// Position m belongs to box 13 + m, so MAR at position 2 is box 15.
const char *const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                               "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

struct ColonnaGriglia {
    const char *titolo;
    // In twips, and a minimum: ImpostaGriglia widens the column when the heading or the sample
    // needs more room in the grid's font.
    int larghezza;
    const char *campione; // the widest value a narrow column shows
};
// The cells of a result row are put in the grid by position, so this order must match the one the
// search engine returns. The code has to stay in column 0, where ScegliCliente reads it.
const ColonnaGriglia kColonne[clienti::kColonneRicerca] = {
    {"CODICE", 720, "999999"},
    {"ABBIN.", 720, "999999"},
    {"GRUPPO", 720, "999999"},
    {" RAGIONE SOCIALE", 3800, nullptr},
    {" INDIRIZZO", 3800, nullptr},
    {" CAP", 600, "00000"},
    {" LOCALITA'", 3800, nullptr},
    {"PV", 250, "MM"},
    {"NAZ", 360, "MMM"},
    {"S", 150, "M"},
    {" TELEFONO", 2200, nullptr},
    {" TELEFONO1", 2200, nullptr},
    {" TELEFONO2", 2200, nullptr},
    {" FAX", 2200, nullptr},
    {" CODICE FISCALE", 1600, nullptr},
    {" CONTO CORRENTE", 2800, nullptr},
    {"ATT.", 480, nullptr},
    {"REL.", 480, nullptr},
    {"REF.", 480, nullptr},
    {"RIC.", 480, nullptr},
};

// The palette is copied, changed and set back; changing the copy alone would leave the box as it
// was. The box itself keeps no state: m_mese holds the choice and the colour just shows it.
void coloraMese(QLineEdit *box, bool scelto)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, scelto ? kVerde : kGrigio);
    box->setPalette(p);
}

} // namespace

ChkCli::ChkCli(QWidget *parent) : Schermata(QStringLiteral("ChkCli"), parent)
{
    // Nothing typed here is work to keep: its boxes find the client to pick.
    SoloRicerca(this);
    // Must come first: the lists, the combo and the grid that the following calls fill are created
    // here.
    costruisci();
    impostaTasti();
    // Sort by code, ascending; nothing searched yet.
    m_ordine = {};
    gNomeTabella = QStringLiteral("Clienti");
    // A caller takes a code above 0 as a pick, so one left over from an earlier client must not
    // survive the opening.
    gCodCliente = 0;
    setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(") RICERCA ANAGRAFICHE") +
                   QString(14, ' ') + vb::Format(vb::Today(), QStringLiteral("Long Date")));
    CmdR[1]->setText(QStringLiteral("&RICERCA"));
    // Hidden until a search finds something, since there is no row to go to before that.
    CmdR[1]->hide();
    CaricaListeFisse(*Lista[0], *Lista[1], *Lista[2], *Lista[3]);
    caricaAzioni();
    PreparaRicerca();
    // Until this point casellaLasciata does nothing and a Show event does not count as an
    // activation, so building the screen cannot start a search.
    m_inCaricamento = false;
}

void ChkCli::costruisci()
{
    impostaDimensioneMinima(9640, 3700);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    QFont liste = fisso;
    liste.setPointSizeF(9);

    for (int i = 1; i <= 12; ++i) {
        const Casella &c = kCaselle[i];
        // The row shifts label and box by 600 twips: box 7 has its label at 630 and its edit at
        // 870, against 30 and 270 for box 1.
        const int riga = i <= 6 ? 0 : 1;
        Etichette[std::size_t(i)] = new QLabel(QString::fromUtf8(c.etichetta), this);
        forms::placeTwips(*Etichette[std::size_t(i)], kSinistra[i], 30 + riga * 600,
                          std::max(kLarghezza[i], 940), 240);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Btxt%1").arg(i));
        box->setFont(fisso);
        box->setMaxLength(c.lunghezza);
        forms::placeTwips(*box, kSinistra[i], 270 + riga * 600, kLarghezza[i], 315);
        Btxt[std::size_t(i)] = box;
        CampoTesto *campo = CampoTesto::applica(box, c.filtro);
        // The screen moves the focus itself: Enter, Up and Down walk the ring of boxes.
        campo->impostaInvioAvanza(false);
        // Boxes with no table get no lookup. The test is on the pointer, so the empty name of
        // boxes 6 and 7 still passes and leads to their fixed lists.
        if (c.tabella) campo->impostaRicerca([this, i] { ScegliDaTabella(i); });
        campo->impostaControlloUscita([this, i] { casellaLasciata(i); });
        // Opened as the lookup of a client box, the screen is the lookup: its criteria search.
        campo->controllaInRicerca(true);
        box->installEventFilter(this);
    }
    auto *visite = new QLabel(QStringLiteral("Visite"), this);
    forms::placeTwips(*visite, 60, 1230, 700, 240);
    for (int m = 0; m < 12; ++m) {
        // The month boxes follow the twelve criteria in the same array, so the focus, the arrows
        // and the event filter treat 1 to 24 as one ring. They are read-only: a click or Enter
        // toggles them.
        const int i = 13 + m;
        auto *box = new QLineEdit(QString::fromLatin1(kMesi[m]), this);
        box->setObjectName(QStringLiteral("Btxt%1").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(fisso);
        forms::placeTwips(*box, 780 + m * 540, 1200, 520, 315);
        coloraMese(box, false);
        box->installEventFilter(this);
        Btxt[std::size_t(i)] = box;
    }
    auto *azione = new QLabel(QStringLiteral("Azione"), this);
    forms::placeTwips(*azione, 7380, 1230, 660, 240);
    cmbAzioni = new QComboBox(this);
    cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    cmbAzioni->setFont(liste);
    forms::placeTwips(*cmbAzioni, 8040, 1200, 3150, 315);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the combo in caricaAzioni starts no search.
    connect(cmbAzioni, &QComboBox::activated, this, [this] { EseguiRicerca(); });

    chkAbbin = new QCheckBox(QStringLiteral("Abbin."), this);
    chkTeam = new QCheckBox(QStringLiteral("Gruppi"), this);
    chkChiuso = new QCheckBox(QStringLiteral("Chiusi"), this);
    // The checks start to the right of the Excel button, which ends at 60 + 7500 + 900 = 8460
    // twips, and follow at 8700, 9680 and 10660.
    int x = 8700;
    for (QCheckBox *c : {chkAbbin, chkTeam, chkChiuso}) {
        c->setObjectName(c == chkAbbin
                             ? QStringLiteral("chkAbbin")
                             : (c == chkTeam ? QStringLiteral("chkTeam") : QStringLiteral("chkChiuso")));
        forms::placeTwips(*c, x, 1665, 960, 285);
        x += 980;
        connect(c, &QCheckBox::clicked, this, [this] { EseguiRicerca(); });
    }

    const QString testi[5] = {QStringLiteral("&USCITA"), QStringLiteral("&SELEZIONA"),
                              QStringLiteral("&ESEGUI"), QStringLiteral("&STAMPA"),
                              QStringLiteral("&ETICHETTE")};
    for (int i = 0; i < 5; ++i) {
        CmdR[std::size_t(i)] = new QPushButton(testi[i], this);
        CmdR[std::size_t(i)]->setObjectName(QStringLiteral("CmdR%1").arg(i));
        forms::placeTwips(*CmdR[std::size_t(i)], 60 + i * 1500, 1620, 1440, 375);
        CmdR[std::size_t(i)]->installEventFilter(this);
    }
    SegnaSenzaControllo(CmdR[0]);
    impostaBottoneUscita(CmdR[0]);
    connect(CmdR[0], &QPushButton::clicked, this, &ChkCli::esci);
    connect(CmdR[1], &QPushButton::clicked, this, &ChkCli::premiSeleziona);
    connect(CmdR[2], &QPushButton::clicked, this, [this] { EseguiRicerca(); });
    connect(CmdR[3], &QPushButton::clicked, this, [this] { stampa(QStringLiteral("CliTel")); });
    connect(CmdR[4], &QPushButton::clicked, this, [this] { stampa(QStringLiteral("CliEtic")); });
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    CmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    forms::placeTwips(*CmdExcel, 60 + 5 * 1500, 1620, 900, 375);
    connect(CmdExcel, &QPushButton::clicked, this, &ChkCli::esporta);
    // A box left by pressing a button has had its turn by the time the click comes: the flag goes
    // down, so the next box left still searches.
    for (QPushButton *b : CmdR)
        connect(b, &QPushButton::clicked, this, [this] { m_inBottone = false; });

    GridRic = new grid::TextGrid(this);
    GridRic->setObjectName(QStringLiteral("GridRic"));
    GridRic->setSelectionMode(grid::TextGrid::SelectionByRow);
    GridRic->installEventFilter(this);
    connect(GridRic, &grid::TextGrid::activated, this, [this] { ScegliCliente(); });
    connect(GridRic, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton tasto, Qt::KeyboardModifiers, int x, int y) {
                ClickIntestazione(x, y, tasto);
            });

    for (int i = 0; i < 4; ++i) {
        Lista[std::size_t(i)] = new QListWidget(this);
        Lista[std::size_t(i)]->setObjectName(QStringLiteral("Lista%1").arg(i));
        Lista[std::size_t(i)]->setFont(liste);
        Lista[std::size_t(i)]->hide();
        Lista[std::size_t(i)]->installEventFilter(this);
        // Giving the focus back to the box is what closes the list: the list's FocusOut reaches
        // eventFilter, which calls chiudiLista to copy the item. Enter on an open list takes the
        // same way.
        connect(Lista[std::size_t(i)], &QListWidget::itemDoubleClicked, this, [this] {
            if (m_listaAperta) Btxt[std::size_t(m_listaAperta)]->setFocus();
        });
    }

    // Without a known screen width the window opens 15000 twips wide; with one it leaves 40 twips,
    // of which 20 are the left margin set by the move below.
    const long larghezza = gLarghezzaSchermo > 0 ? long(gLarghezzaSchermo) - 40 : 15000;
    resize(forms::twipsToPixels(larghezza, this), forms::twipsToPixels(7000, this));
    move(forms::twipsToPixels(20, this), y());
}

void ChkCli::caricaAzioni()
{
    cmbAzioni->clear();
    // The blank item is added before the table is read, so index 0 stands for no intervention even
    // when the read fails.
    cmbAzioni->addItem(QStringLiteral(" "));
    try {
        dao::Recordset rs =
            gDbVisite.openRecordset(QStringLiteral("SELECT * FROM TabAzioni"), dao::RecordsetType::Snapshot);
        // The code is padded or cut to six characters so that the description starts at a fixed
        // place and criteri() can take the code back from the front of the text.
        for (; !rs.eof(); rs.moveNext())
            cmbAzioni->addItem(
                rs.field(QStringLiteral("TbaCodice")).toString().leftJustified(6, QLatin1Char(' '), true) +
                (rs.field(QStringLiteral("TbaDescrizione")).isNull()
                     ? QString()
                     : rs.field(QStringLiteral("TbaDescrizione")).toString()));
        rs.close();
    } catch (const vb::Error &) {
        // Without the interventions table the search runs without that criterion.
    }
    cmbAzioni->setCurrentIndex(0);
}

void ChkCli::PreparaRicerca()
{
    // Boxes 1 to 8 start with a single space, which is why the comparison in casellaLasciata trims
    // the text. Boxes 9 to 12 stay empty.
    for (int i = 1; i <= 8; ++i)
        Btxt[std::size_t(i)]->setText(QStringLiteral(" "));
    if (!vb::Trim(gCliRagsoc.text()).isEmpty()) Btxt[3]->setText(gCliRagsoc.text());
    const QString cf = vb::Trim(gCliCodiceFiscale.text());
    // One incoming value serves two boxes: if it is numeric, like 01234567890, it goes to the VAT
    // number in box 1; if it has letters it goes to the tax code in box 2.
    if (!cf.isEmpty()) Btxt[vb::IsNumeric(cf) ? 1 : 2]->setText(cf);
    ImpostaGriglia();
}

void ChkCli::ImpostaGriglia()
{
    GridRic->setCols(clienti::kColonneRicerca);
    // One heading row and one blank data row: the grid has the same shape before any search as
    // after one that finds nothing.
    GridRic->setRows(2);
    GridRic->setFixedRows(1);
    GridRic->setFixedCols(1);
    const QFontMetrics metrica(GridRic->font());
    for (int c = 0; c < clienti::kColonneRicerca; ++c) {
        // The designed width, or what the heading and the widest value need in this font.
        const char *campione = kColonne[c].campione ? kColonne[c].campione : "";
        const int serve = std::max(metrica.horizontalAdvance(QString::fromLatin1(kColonne[c].titolo)),
                                   metrica.horizontalAdvance(QString::fromLatin1(campione))) +
                          8;
        GridRic->setColWidth(c, std::max(kColonne[c].larghezza, int(forms::pixelsToTwips(serve, this))));
        GridRic->setTextMatrix(0, c, QString::fromLatin1(kColonne[c].titolo));
        GridRic->setTextMatrix(1, c, QString());
    }
    // Comes after the default widths; loaded before the loop, the stored ones would be overwritten
    // by it.
    CaricaLayoutFlex(*GridRic, kChiaveLayout, clienti::kColonneRicerca - 1);
}

clienti::CriteriAnagrafiche ChkCli::criteri() const
{
    clienti::CriteriAnagrafiche c;
    for (int i = 1; i <= clienti::kCriteriTesto; ++i)
        c.testi[std::size_t(i)] = Btxt[std::size_t(i)]->text();
    c.mese = m_mese;
    // Index 0 is the blank item and gives no criterion. Otherwise the code is read from the padded
    // text: "12    VISITA" gives "12   " and, trimmed, "12".
    if (cmbAzioni->currentIndex() > 0) c.azione = vb::Trim(cmbAzioni->currentText().left(5));
    c.abbinati = chkAbbin->isChecked();
    c.gruppi = chkTeam->isChecked();
    c.chiusi = chkChiuso->isChecked();
    return c;
}

// Composes and runs the statement, then rebuilds the grid from its rows. A failure is handled as
// an empty result until the grid is drawn again and the hourglass is gone; the message comes after
// that.
void ChkCli::EseguiRicerca()
{
    ClessidraOn();
    clienti::EsitoAnagrafiche esito;
    const clienti::CriteriAnagrafiche cercati = criteri();
    // Stored from the same copy that builds the statement, so the later comparison in
    // risultatoDelleCaselle is with what was really searched.
    m_criteriUltimi = cercati;
    try {
        m_ultima = clienti::ComponiRicerca(cercati, m_ordine);
        esito = clienti::EseguiRicerca(gDbDati, m_ultima);
    } catch (const vb::Error &e) {
        esito.riuscita = false;
        esito.errore = e.text();
    }
    GridRic->setRedraw(false);
    // Back to the heading and one blank row, to which the results are appended. With 3 clients the
    // grid goes from 2 rows to 5, and removing row 1 leaves 4; with none the blank row stays.
    GridRic->setRows(2);
    for (int c = 0; c < GridRic->Cols(); ++c)
        GridRic->setTextMatrix(1, c, QString());
    for (const auto &riga : esito.righe) {
        QStringList celle;
        for (const QString &cella : riga)
            celle << cella;
        // AddItem takes the cells as one text split at the tabs, so the position in the row
        // decides the column.
        GridRic->AddItem(celle.join(QLatin1Char('\t')));
    }
    m_trovati = int(esito.righe.size());
    CmdR[1]->setText(QStringLiteral("&SELEZIONA"));
    if (m_trovati == 0) {
        CmdR[1]->hide();
    } else {
        CmdR[1]->show();
        GridRic->RemoveItem(1);
    }
    GridRic->setRedraw(true);
    ClessidraOff();
    if (!esito.riuscita) {
        // Nothing was found; the screen stays as it is so the criteria can be put right.
        m_ultima = {};
        m_criteriUltimi.reset();
        forms::MsgBox(QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore, forms::vbCritical,
                      QStringLiteral("RICERCA ANAGRAFICHE"));
    }
}

bool ChkCli::ClickIntestazione(int xTwips, int yTwips, Qt::MouseButton tasto)
{
    m_inGriglia = true;
    // A single data row, or the blank one of an empty result, has nothing to sort.
    if (GridRic->Rows() - GridRic->FixedRows() <= 1) return false;
    // The first visible data row begins where the headings end, so a press at or below its top is
    // on a client and not on a heading.
    if (yTwips >= GridRic->RowPos(GridRic->TopRow())) return false;
    std::vector<int> bordi;
    // The list holds the left edges of columns 1 to the last; the edge of column 0 is left out, so
    // the first border is the one between columns 0 and 1.
    for (int c = 1; c < GridRic->Cols(); ++c)
        bordi.push_back(GridRic->ColPos(c));
    const std::optional<int> c = clienti::ColonnaOrdine(bordi, xTwips);
    if (!c) return false;
    // The left button stores false and any other button true as the direction. The order stays in
    // m_ordine, so later searches keep it until another heading is pressed.
    m_ordine = {*c, tasto != Qt::LeftButton};
    EseguiRicerca();
    return true;
}

void ChkCli::CambiaMese(int casella)
{
    const int mese = casella - 12;
    // One month at a time: box 15 gives month 3, pressing it again gives 0, which is no month, and
    // pressing box 16 instead moves the choice to 4.
    m_mese = m_mese == mese ? 0 : mese;
    for (int m = 1; m <= 12; ++m)
        coloraMese(Btxt[std::size_t(12 + m)], m == m_mese);
    EseguiRicerca();
}

// Three cases by the table name: a null pointer has no lookup, an empty name opens the fixed list
// inside this screen, and a real name opens the code table. Leaving that table without a code
// keeps the box as it was.
void ChkCli::ScegliDaTabella(int casella)
{
    const char *tabella = kCaselle[casella].tabella;
    if (!tabella) return;
    if (*tabella == '\0') {
        apriLista(casella);
        return;
    }
    PassaggioTabella passaggio;
    passaggio.tabella = QString::fromLatin1(tabella);
    ApriTabellaCodici(passaggio, this);
    if (passaggio.mostrata && !vb::Trim(passaggio.codiceScelto).isEmpty())
        Btxt[std::size_t(casella)]->setText(vb::Trim(passaggio.codiceScelto));
    if (casella >= 9) gDescrizioneScelta.clear();
    // Puts back the name the constructor set, whatever the code table has left there.
    gNomeTabella = QStringLiteral("Clienti");
}

void ChkCli::apriLista(int casella)
{
    QListWidget *lista = Lista[std::size_t(casella == 6 ? 1 : 2)];
    m_inGriglia = true;
    // Remembered before the focus moves, because the list's FocusOut is handled only while this is
    // not 0, and chiudiLista needs to know which box to write to.
    m_listaAperta = casella;
    const QRect r = Btxt[std::size_t(casella)]->geometry();
    lista->setGeometry(r.left(), r.bottom() + 2, std::max(r.width(), forms::twipsToPixels(3000, this)),
                       forms::twipsToPixels(2400, this));
    lista->raise();
    lista->show();
    // The item the box already names, else the first that begins with it.
    QStringList voci;
    for (int k = 0; k < lista->count(); ++k)
        voci << lista->item(k)->text();
    const int trovata =
        clienti::VoceLista(voci, Btxt[std::size_t(casella)]->text(), kCaselle[casella].lunghezza);
    if (trovata >= 0) lista->setCurrentRow(trovata);
    // Raised before setFocus: the box loses the focus in that call, and casellaLasciata must
    // already see the list open or it could search on a half-made choice.
    m_inLista = true;
    lista->setFocus();
}

void ChkCli::chiudiLista(int casella)
{
    QListWidget *lista = Lista[std::size_t(casella == 6 ? 1 : 2)];
    // With no current item the box keeps its text and the list just closes.
    if (lista->currentItem())
        Btxt[std::size_t(casella)]->setText(
            vb::Trim(lista->currentItem()->text().left(kCaselle[casella].lunghezza)));
    lista->hide();
    m_inLista = false;
    // The grid flag raised as the list opened stays up until a criterion box gets the focus.
    m_listaAperta = 0;
}

void ChkCli::casellaEntrata(int casella)
{
    CmdR[1]->setText(QStringLiteral("&SELEZIONA"));
    m_inGriglia = false;
    // A box a pressed button sends the focus to does not become the current one.
    if (!m_inBottone) m_casella = casella;
}

// Searches when a criterion box is left with a changed text. Loading, an open list and the grid
// suppress it; a pending button press suppresses it once and is used up by doing so.
void ChkCli::casellaLasciata(int casella)
{
    if (m_inCaricamento) return;
    if (m_inBottone) {
        m_inBottone = false;
        return;
    }
    if (m_inLista || m_inGriglia) return;
    const CampoTesto *campo = CampoTesto::di(Btxt[std::size_t(casella)]);
    if (vb::Trim(Btxt[std::size_t(casella)]->text()) != campo->valorePrecedente()) EseguiRicerca();
}

// Closes the ring: Up from box 1 asks for 0 and lands on 24, and Down from 24 asks for 25 and
// lands on 1.
void ChkCli::vaiA(int casella)
{
    if (casella < 1) casella = 24;
    if (casella > 24) casella = 1;
    Btxt[std::size_t(casella)]->setFocus();
    // The keys' own step: the box is the current one even while a button's press is pending.
    m_casella = casella;
}

int ChkCli::casellaConFuoco() const
{
    for (int i = 1; i <= 24; ++i)
        if (Btxt[std::size_t(i)]->hasFocus()) return i;
    return 0;
}

int ChkCli::casellaCorrente() const
{
    const int attuale = casellaConFuoco();
    // With the focus on a button, a check or the combo, the keys start from the box entered last:
    // if that was 3, Down goes to 4.
    return attuale != 0 ? attuale : m_casella;
}

void ChkCli::premiSeleziona()
{
    // The caption is the state of this button: it names the place the next press goes to. The
    // focus handlers of the boxes and of the grid set it too, so the texts compared and assigned
    // must stay identical everywhere.
    if (CmdR[1]->text() == QLatin1String("&SELEZIONA")) {
        GridRic->setFocus();
        CmdR[1]->setText(QStringLiteral("&RICERCA"));
    } else {
        Btxt[1]->setFocus();
        CmdR[1]->setText(QStringLiteral("&SELEZIONA"));
    }
}

// The position in the grid is saved for attivata, and gCodCliente is set before the screen closes,
// because that is what the caller reads. On the blank row of an empty result the code is 0, which
// does not count as a pick.
void ChkCli::ScegliCliente()
{
    if (GridRic->Row() < GridRic->FixedRows()) return;
    m_topRiga = GridRic->TopRow();
    m_riga = GridRic->Row();
    m_colonna = GridRic->Col();
    gCodCliente = vb::ValOrZero<std::int32_t>(vb::Trim(GridRic->TextMatrix(GridRic->Row(), 0)));
    LeggiCliente(gCodCliente, MostraAvviso);
    esci();
}

void ChkCli::esci()
{
    try {
        SalvaLayoutFlex(*GridRic, kChiaveLayout, clienti::kColonneRicerca - 1);
    } catch (const vb::Error &) {
        // The widths are a convenience: leaving goes on without them.
    }
    // When the client record browses through this screen it is hidden, so its rows and saved
    // position are still there when it is shown again; otherwise the dialog ends as accepted.
    if (gDaGesCliC)
        hide();
    else
        accept();
}

void ChkCli::attivata()
{
    // A client saved meanwhile may have changed what the rows show, so the search runs again
    // before the position is restored.
    if (gClienteSalvato) EseguiRicerca();
    gClienteSalvato = false;
    // The position is restored when the pick was made with the grid scrolled beyond its first data
    // row. The new result may be shorter, hence the limits: row 40 in a grid that now has 30 rows
    // becomes row 29.
    if (m_topRiga > 1 && GridRic->Rows() > GridRic->FixedRows()) {
        GridRic->setTopRow(std::min(m_topRiga, GridRic->Rows() - 1));
        GridRic->setRow(std::min(m_riga, GridRic->Rows() - 1));
        GridRic->setCol(std::min(m_colonna, GridRic->Cols() - 1));
        GridRic->setFocus();
    }
}

// Before any search, or after a failed one, there are no stored criteria and nothing is run here;
// the callers then stop on their own test of m_trovati.
bool ChkCli::risultatoDelleCaselle()
{
    if (!StatoCaselle::di(this)->controllaOra()) return false;
    // The heading names the criteria the boxes show: the rows must be the ones they find.
    if (m_criteriUltimi && *m_criteriUltimi != criteri()) EseguiRicerca();
    return true;
}

void ChkCli::stampa(const QString &chiave)
{
    if (!risultatoDelleCaselle()) return;
    if (m_trovati == 0 || m_ultima.sql.isEmpty()) return;
    DatiStampaClienti d;
    // The print gets the statement and not the rows of the grid, so it depends on
    // risultatoDelleCaselle having brought m_ultima in line with the boxes.
    d.ricerca = m_ultima;
    for (int i = 1; i <= 8; ++i)
        d.caselle[std::size_t(i - 1)] = Btxt[std::size_t(i)]->text();
    d.azione = cmbAzioni->currentText();
    d.chiusi = chkChiuso->isChecked();
    d.abbinati = chkAbbin->isChecked();
    d.gruppi = chkTeam->isChecked();
    StampaRoutine(RoutineClienti(chiave, d), this);
}

void ChkCli::esporta()
{
    if (!risultatoDelleCaselle()) return;
    if (m_trovati == 0) {
        forms::MsgBox(QStringLiteral("NESSUN DATO DA ESPORTARE"), forms::vbInformation, windowTitle());
        return;
    }
    // Unlike the print, the export works on the grid itself, so it takes the result as it is
    // shown.
    EsportaFlexExcel(*GridRic, kChiaveLayout);
}

void ChkCli::impostaTasti()
{
    // Whatever has the focus (a button, a check box, the intervention drop-down), the keys go by
    // the box entered last, until a fixed list or the grid has the focus.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto libera = [this] { return !m_inLista && !m_inGriglia; };
    // No box rule applies before a box has been entered, when casellaCorrente gives 0 and there is
    // no place to step from.
    const auto inCasella = [this, libera] { return libera() && casellaCorrente() != 0; };
    t.aggiungi(
        kTastoInvio, QStringLiteral("una lista fissa aperta"), [this] { return m_inLista; },
        [this] {
            if (m_listaAperta) Btxt[std::size_t(m_listaAperta)]->setFocus();
        });
    // While a fixed list is open this condition holds too, because apriLista raises m_inGriglia
    // along with m_inLista; the rule for the list is therefore added before this one.
    t.aggiungi(
        kTastoInvio, QStringLiteral("la griglia"), [this] { return m_inGriglia; },
        [this] { ScegliCliente(); });
    t.aggiungi(kTastoInvio, QStringLiteral("una casella entrata"), inCasella, [this] {
        const int corrente = casellaCorrente();
        if (corrente == 24) {
            // On as Tab from the control that has the focus, which may be a button after the box.
            ProssimoCampoDalFuoco(this, Btxt[24]);
            return;
        }
        // On a month Enter toggles and then steps on: from box 15 it switches MAR, searches and
        // goes to box 16.
        if (corrente > 12) CambiaMese(corrente);
        vaiA(corrente + 1);
    });
    t.aggiungi(kTastoHome, QStringLiteral("nessuna lista, nessuna griglia"), libera, [this] { vaiA(1); });
    t.aggiungi(kTastoF4, QStringLiteral("una casella entrata"), inCasella, [this] {
        const int corrente = casellaCorrente();
        // The month boxes have no CampoTesto attached, so F4 must stop at box 12.
        if (corrente <= 12) CampoTesto::di(Btxt[std::size_t(corrente)])->apriRicerca();
    });
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata"), inCasella,
               [this] { vaiA(casellaCorrente() - 1); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata"), inCasella,
               [this] { vaiA(casellaCorrente() + 1); });
}

// Sees the events before the controls do and turns them into the screen's flags. Except for the
// double click it lets them pass, so the controls still behave normally.
bool ChkCli::eventFilter(QObject *oggetto, QEvent *evento)
{
    for (int i = 1; i <= 24; ++i) {
        if (oggetto != Btxt[std::size_t(i)]) continue;
        if (evento->type() == QEvent::FocusIn) casellaEntrata(i);
        if (i > 12 && evento->type() == QEvent::MouseButtonPress) CambiaMese(i);
        if (i <= 12 && evento->type() == QEvent::MouseButtonDblClick) {
            CampoTesto::di(Btxt[std::size_t(i)])->apriRicerca();
            // The double click ends here; passed on, the edit box would also select the word under
            // the pointer.
            return true;
        }
        return Schermata::eventFilter(oggetto, evento);
    }
    if (oggetto == GridRic && evento->type() == QEvent::FocusIn) {
        CmdR[1]->setText(QStringLiteral("&RICERCA"));
        m_inGriglia = true;
        if (GridRic->Col() != 1 && GridRic->Cols() > 1) GridRic->setCol(1);
    }
    // Covers the five buttons of CmdR, whose clicked handlers lower the flag again. CmdExcel is
    // not among them and never raises it.
    for (QPushButton *b : CmdR)
        if (oggetto == b && evento->type() == QEvent::MouseButtonPress) m_inBottone = true;
    // Boxes 6 and 7 use lists 1 and 2. The test on m_listaAperta keeps a late FocusOut from
    // writing to a box after the list has been closed.
    if (m_listaAperta && (oggetto == Lista[1] || oggetto == Lista[2]) && evento->type() == QEvent::FocusOut)
        chiudiLista(m_listaAperta);
    return Schermata::eventFilter(oggetto, evento);
}

bool ChkCli::event(QEvent *evento)
{
    // Shown again after browsing, a window that kept the activation gets no activation event.
    if (evento->type() == QEvent::WindowActivate || (evento->type() == QEvent::Show && !m_inCaricamento))
        attivata();
    return Schermata::event(evento);
}

void ChkCli::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // The window is given its size limits in costruisci before the grid exists, so a resize can
    // arrive with GridRic still null.
    if (isMinimized() || !GridRic) return;
    // The buttons end at 1620 + 375 = 1995 twips, so the grid starts just below them and takes the
    // rest of the window; the limits at 0 keep a very small window from giving a negative size.
    const int cima = forms::twipsToPixels(2100, this);
    const int margine = forms::twipsToPixels(20, this);
    GridRic->setGeometry(0, cima, std::max(0, width() - margine), std::max(0, height() - cima - margine));
}

} // namespace nivaro
