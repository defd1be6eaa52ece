/*
 * Lists a client's mandates with a figure for each, lets the user mark rows and hands the marked
 * ones to the copying engine. The list is made in two steps: EstraiMovimenti() fills the work
 * table up to the end date, then RiempiGriglia() works out the rows, keeps them in m_righe and
 * writes them to the grid. The marks live in the grid alone, so Duplica() pairs grid row i + 1
 * with m_righe[i]. Globals such as gCodCliente, gTabMovTemp and gLordo carry state to and from
 * other screens; gLordo is put back when the screen goes.
 */
#include "mandates/CopiaMan.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/Transitorio.h"
#include "mandates/CaselleCopia.h"
#include "mandates/engine/CopiaFittizia.h"
#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace nivaro
{

namespace
{

constexpr int kColonne = 9;
constexpr int kRigheVisibili = 15;

// The figures as the rows show them (each rounded in the display currency), added up: the status
// total is the sum the user reads in the column, and the sum a copy of every row carries.
QString TotaleMostrato(const std::vector<RigaElencoCopia> &righe)
{
    const ImpostazioniValuta valuta = ValutaCorrente();
    const bool euro = valuta.codBase == valuta.codEuro;
    // Rounding before adding matters: two rows of 10.004 euro show 10.00 each and give 20.00,
    // while rounding their sum would give 20.01. Outside the euro the rows round to whole units.
    double totale = 0;
    for (const RigaElencoCopia &r : righe)
        totale += vb::FormatRound(ConvertiValuta(vb::Variant(r.importo), valuta), euro ? 2 : 0);
    // A total of 0, from no rows or from rows that cancel out, gives an empty text rather than a
    // zero.
    if (totale == 0) return QString();
    return vb::Format(totale, euro ? kFormatoImportoEuro : kFormatoImportoLire);
}

} // namespace

CopiaMan::CopiaMan(QWidget *parent) : SchermataCopia(QStringLiteral("CopiaMan"), 6, parent)
{
    impostaPiazzamento(Piazzamento::Memorizzata);
    impostaDimensioneMinima(9640, 3800);
    // The texts line up with boxes 6 to 11, the numbers erroreDi() returns. The empty one keeps
    // the place of box 8, the suffix, so that the date texts fall on 9, 10 and 11.
    impostaErrori({"CODICE NUOVO CLIENTE INESISTENTE", "NUOVO CLIENTE NON CODIFICATO", "",
                   "GIORNO DI REGISTRAZIONE ERRATO", "MESE DI REGISTRAZIONE ERRATO",
                   "DATA DI REGISTRAZIONE ERRATA"});

    // Element 0 is a filler: lengths, like Txt, are read by box number starting from 1.
    const int lunghezze[] = {0, kCifreCodiceCliente, 35, 2, 2, 4, kCifreCodiceCliente, 35, 11, 2, 2, 4};
    for (int i = 1; i <= kCaselle; ++i)
        creaCasella(this, i, lunghezze[i], i == 2 || i == 7 || i == 8, i != 8);
    // The end date and the registration date only rebuild the list the marks are made on.
    for (int i : {3, 4, 5, 9, 10, 11})
        SoloRicerca(Txt[std::size_t(i)]);
    coloraCaselle(1, 6, 8);
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] {
        Txt[2]->setFocus();
        EstraiMovimenti();
        RiempiGriglia();
    });

    cmdData = creaBottoneData(QStringLiteral("cmdData"));
    cmdDataReg = creaBottoneData(QStringLiteral("cmdDataReg"));
    connect(cmdData, &QPushButton::clicked, this, [this] { sceltaData(3); });
    connect(cmdDataReg, &QPushButton::clicked, this, [this] { sceltaData(9); });
    creaUscita();

    pctNewCli = new QWidget(this);
    pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    cmdCopia = new QPushButton(QStringLiteral("&DUPLICA"), pctNewCli);
    cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    connect(cmdCopia, &QPushButton::clicked, this, &CopiaMan::Duplica);
    // The target's name left for "&DUPLICA" is looked up by the copy itself, before it copies: once.
    CampoTesto::di(Txt[7])->impostaControlloUscita([this] {
        if (QApplication::focusWidget() != cmdCopia) controllaCampo(7);
    });
    lbPrimoMov = new QLabel(QStringLiteral("Iniz. rapp.:"), pctNewCli);
    lbPrimoMov->setObjectName(QStringLiteral("lbPrimoMov"));
    lbSul = new QLabel(QStringLiteral("sul"), pctNewCli);
    lbSul->setObjectName(QStringLiteral("lbSul"));
    Combo1 = new QComboBox(pctNewCli);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    nessunaCasellaDa(Combo1);
    // The keys by the box current, whatever has the focus; the net/gross box, which makes none
    // current, keeps its arrows and F4, while Home and Enter go to the boxes from it too.
    impostaTastiCopia([this] { return m_campoAttivo != 0; });
    tastiDelloSchermo().aggiungi(kTastoHome, QStringLiteral("nessuna casella corrente"), {},
                                 [this] { tastoCaselle(kTastoHome, 0); });
    tastiDelloSchermo().aggiungi(kTastoInvio, QStringLiteral("nessuna casella corrente"), {},
                                 [this] { tastoCaselle(kTastoInvio, 0); });
    // The signal comes from a choice by the user, not from the index carica() sets. The item's
    // index is the value of gLordo itself, 0 net and 1 gross, so the order of the two items
    // matters. The list is worked out again from the movements already extracted.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (m_aggiornando || i == gLordo) return;
        gLordo = static_cast<std::int16_t>(i);
        RiempiGriglia();
    });
    auto *cornice = new QGroupBox(pctNewCli);
    auto *opzioni = new QHBoxLayout(cornice);
    const char *titoli[] = {"Tutti", "Ness.", ""};
    for (int i = 0; i < 3; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QString::fromLatin1(titoli[i]), cornice);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        opzioni->addWidget(Option1[std::size_t(i)]);
    }
    // The third button is never seen: Inverti() checks it so that, with the marks mixed, neither
    // "Tutti" nor "Ness." looks chosen.
    Option1[2]->hide();
    Option1[1]->setChecked(true);
    // clicked also comes from a button already chosen, so "Tutti" can mark all the rows again
    // after some were unmarked by hand.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Segna(QStringLiteral("S")); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Segna(QStringLiteral(" ")); });
    cmdInverti = new QPushButton(QStringLiteral("&Inverti"), cornice);
    cmdInverti->setObjectName(QStringLiteral("cmdInverti"));
    opzioni->addWidget(cmdInverti);
    connect(cmdInverti, &QPushButton::clicked, this, &CopiaMan::Inverti);

    Check1 = new QCheckBox(QStringLiteral("marriage"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    connect(Check1, &QCheckBox::clicked, this, [this] {
        EstraiMovimenti();
        RiempiGriglia();
    });

    creaGriglia(kColonne);
    // Widths are known before the first show, which sizes the screen to them.
    const int larghezze[] = {180, LarghezzaColonnaMandato(*Grid1), 180, 3000, 720, 1400, 1400, 1200, 1200};
    for (int c = 0; c < kColonne; ++c)
        Grid1->setColWidth(c, larghezze[c]);
    // eventFilter() takes the S, N and Space keys from the grid before it sees them.
    Grid1->installEventFilter(this);
    creaAttesa();
    creaBarra();
    for (int i = 0; i < 2; ++i) {
        Pannelli[std::size_t(i)] = new QLabel(StatusBar1);
        Pannelli[std::size_t(i)]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        StatusBar1->addWidget(Pannelli[std::size_t(i)], 1);
    }

    QHBoxLayout *cliente = iniziaModulo();
    cliente->addWidget(new QLabel(QStringLiteral("al"), this));
    for (int i = 3; i <= 5; ++i)
        cliente->addWidget(Txt[std::size_t(i)]);
    cliente->addWidget(cmdData);
    cliente->addStretch(1);
    cliente->addWidget(Check1);
    cliente->addWidget(CmdRp);

    auto *pannello = new QVBoxLayout(pctNewCli);
    pannello->setContentsMargins(0, 0, 0, 0);
    auto *nuovo = new QHBoxLayout;
    nuovo->addWidget(new QLabel(QStringLiteral("Nuovo"), pctNewCli));
    // These boxes were created on the screen itself. Moving them into pctNewCli makes them hide
    // and show with it, so no target can be typed while there is no list.
    Txt[6]->setParent(pctNewCli);
    Txt[7]->setParent(pctNewCli);
    nuovo->addWidget(Txt[6]);
    nuovo->addWidget(Txt[7]);
    nuovo->addWidget(lbPrimoMov);
    nuovo->addStretch(1);
    nuovo->addWidget(cmdCopia);
    pannello->addLayout(nuovo);
    auto *coda = new QHBoxLayout;
    coda->addWidget(cornice);
    coda->addWidget(new QLabel(QStringLiteral("Coda"), pctNewCli));
    for (int i = 8; i <= 11; ++i)
        Txt[std::size_t(i)]->setParent(pctNewCli);
    coda->addWidget(Txt[8]);
    coda->addWidget(lbSul);
    coda->addWidget(Combo1);
    coda->addWidget(new QLabel(QStringLiteral("il"), pctNewCli));
    for (int i = 9; i <= 11; ++i)
        coda->addWidget(Txt[std::size_t(i)]);
    cmdDataReg->setParent(pctNewCli);
    coda->addWidget(cmdDataReg);
    coda->addStretch(1);
    pannello->addLayout(coda);
    chiudiModulo();
}

CopiaMan::~CopiaMan()
{
    // gLordo is shared with the rest of the program, so the value carica() found is put back. On a
    // screen that was never loaded m_lordoIniziale is just its initial 0 and must not be written.
    if (m_caricata) gLordo = m_lordoIniziale;
}

QSize CopiaMan::dimensioneContenuto() const
{
    return DimensioneConGriglia(*this, *Grid1, kRigheVisibili);
}

void CopiaMan::showEvent(QShowEvent *evento)
{
    // Set before the base class handles the show, so that whatever loading it starts already finds
    // the table's name.
    gTabMovTemp = QStringLiteral("MovPersCli");
    SchermataCopia::showEvent(evento);
}

void CopiaMan::carica()
{
    // The low byte of gParametro chooses the mode: 0x0100 gives the balance, 0x0101 the effective
    // invested capital. It has to be read here because gParametro is cleared a few lines below.
    m_investito = (gParametro & 0xFF) != 0;
    setWindowTitle(m_investito ? QStringLiteral("DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO")
                               : QStringLiteral("DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO"));
    lbSul->setEnabled(m_investito);
    Combo1->setEnabled(m_investito);

    gParametro = 0;
    svuotaSchermo();

    const char *titoli[] = {"S", " MANDATO ", "G",       "       PRODOTTO", "  %",
                            "",  "    QUOTE", " INDICE", " CAMBIO"};
    for (int c = 0; c < kColonne; ++c)
        Grid1->setTextMatrix(0, c, QString::fromLatin1(titoli[c]));
    // The caption of column 5 depends on the mode, which is why the array above leaves it empty.
    Grid1->setTextMatrix(0, 5, m_investito ? QStringLiteral(" INV.EFFETT.") : QStringLiteral("    SALDO"));

    Combo1->clear();
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Kept before the user can change it, for the destructor to put back.
    m_lordoIniziale = gLordo;
    Combo1->setCurrentIndex(gLordo == 1 ? 1 : 0);
    gTipoPeriodo = -99;
    ScriviTripla(Txt[9], Txt[10], Txt[11], Oggi());

    // With no current client both dates are today's and the screen waits in box 1. With one, the
    // end date comes from gDataAl and the list is made at once.
    if (gCodCliente < 1) {
        ScriviTripla(Txt[3], Txt[4], Txt[5], Oggi());
        m_aggiornando = false;
        Txt[1]->setFocus();
        return;
    }
    mostraClienteDato();
    ScriviTripla(Txt[3], Txt[4], Txt[5], vb::Date(static_cast<double>(gDataAl)));
    m_aggiornando = false;
    EstraiMovimenti();
    RiempiGriglia();
}

// Turns boxes 3 to 5 into m_fine, a day number. If they make no date, today is used and written
// into them, so the screen shows the end date the list really has. m_aggiornando is up during that
// write because it is the program's, not the user's.
void CopiaMan::leggiPeriodo()
{
    const double fine = DataDiTripla(TriplaCaselle(Txt, 3));
    if (fine > 0) {
        m_fine = static_cast<long>(fine);
        return;
    }
    m_fine = static_cast<long>(Oggi().day());
    m_aggiornando = true;
    ScriviTripla(Txt[3], Txt[4], Txt[5], Oggi());
    m_aggiornando = false;
}

// Read from the boxes at each call and not stored, so the list and the copy both go by what boxes
// 9 to 11 show at that moment.
long CopiaMan::dataRegistrazione() const
{
    const TriplaData t = TriplaCaselle(Txt, 9);
    return DataRegistrazioneCopia(t.giorno, t.mese, t.anno, static_cast<long>(Oggi().day()));
}

// Gathers what the list depends on, for both the extraction and the calculation. The end date
// comes from m_fine and not from its boxes, so leggiPeriodo() must have run first;
// EstraiMovimenti() sees to that.
OpzioniElencoCopia CopiaMan::opzioni() const
{
    OpzioniElencoCopia o;
    o.cliente = codiceBox(1);
    o.fine = m_fine;
    o.registrazione = dataRegistrazione();
    o.investito = m_investito;
    o.lordo = gLordo != 0;
    o.marriage = Check1->isChecked();
    o.oggi = static_cast<long>(Oggi().day());
    o.tabMovimenti = gTabMovimenti;
    o.parametri = gParametri;
    return o;
}

// First step of the list. It leaves the grid and the target panel hidden and the waiting label up,
// for RiempiGriglia() to settle, so callers run the two in this order. An extraction error is
// shown here and not passed on: the caller still goes on to RiempiGriglia().
void CopiaMan::EstraiMovimenti()
{
    if (codiceBox(1) <= 0) return;
    Grid1->hide();
    pctNewCli->hide();
    MsgAspetta->show();
    // Lets the label be painted before the extraction keeps the event loop busy. Period and client
    // are read after it, so a change handled in these events still counts.
    QApplication::processEvents();
    leggiPeriodo();
    gCodCliente = codiceBox(1);
    // The destructor takes the hourglass down on each way out of the function, exceptions
    // included.
    const ClessidraAccesa clessidra;
    try {
        EstraiMovimentiCopia(gDbDati, gDbWork, opzioni());
    } catch (const vb::Error &e) {
        MostraAvviso(
            {QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovPersCli") + QChar(10) + e.text(),
             vb::vbCritical + vb::vbOKOnly, QString()});
    }
}

void CopiaMan::scriviRiga(int riga, const RigaElencoCopia &r)
{
    const CelleQuoteIndice qi = CelleQuote(r.quote, r.indice, gFormatoImporto);
    // One text per column, in the order of the titles. The mark starts as a blank, so a list made
    // again has no marked rows. The description is cut or padded to 22 characters: one of 5
    // letters gets 17 blanks. A row without a percentage leaves that cell empty instead of showing
    // 0.
    const QString celle[kColonne] = {
        QStringLiteral(" "),
        r.mandato,
        r.gruppo,
        r.prodotto + QLatin1Char('-') + r.descrizione.left(22).leftJustified(22, QLatin1Char(' ')),
        r.percentuale ? AllineaDestra(vb::Format(*r.percentuale, QStringLiteral("#0.00")), 6) : QString(),
        FormattaImporto(r.importo, 13),
        qi.quote,
        qi.indice,
        r.monetaIndice};
    for (int c = 0; c < kColonne; ++c)
        Grid1->setTextMatrix(riga, c, celle[c]);
}

// Second step of the list. m_righe is emptied before the calculation, so after an error or an
// empty result the grid stays hidden and Duplica() finds nothing marked.
void CopiaMan::RiempiGriglia()
{
    Grid1->hide();
    fissaClienteSchermo(codiceBox(1));
    if (codiceBox(1) <= 0) return;
    const ClessidraAccesa clessidra;
    svuotaGriglia();
    m_righe.clear();
    // Noted together with the list and handed to the copy later, so the copy is told which client
    // row the figures were read for, beside the code in box 1.
    m_identitaCliente = rigaCliente(1);
    MsgAspetta->show();
    gCodCliente = codiceBox(1);
    gMarriage = Check1->isChecked();
    // DataMovimentiCliente() is given no client, so gCodCliente and gMarriage are set before this
    // call.
    lbPrimoMov->setText(QStringLiteral("Primo mov: ") +
                        vb::Format(DataMovimentiCliente(kTuttiITipiEC, false), QStringLiteral("dd/mm/yyyy")));
    QApplication::processEvents();

    ElencoCopia e;
    try {
        e = CalcolaElencoCopia(gDbDati, gDbWork, opzioni());
    } catch (const vb::Error &err) {
        // The label goes before the message opens; otherwise it would announce work in progress
        // while the user reads the error.
        MsgAspetta->hide();
        forms::MsgBox(err.text(), forms::vbOKOnly + forms::vbCritical);
        return;
    }
    MsgAspetta->hide();
    // Two kinds of empty list: without movements the function ends silently, while movements that
    // leave no row to show get a message.
    if (!e.conMovimenti) return;
    if (e.righe.empty()) {
        forms::MsgBox(QStringLiteral("Nessun mandato attivo"), forms::vbOKOnly);
        return;
    }
    m_righe = e.righe;
    preparaGriglia(m_righe);
    // Grid row 0 holds the titles, so m_righe[i] sits in row i + 1. Marks, double clicks and
    // Duplica() count on this: sorting or removing grid rows without doing the same to m_righe
    // would copy the wrong mandates.
    for (std::size_t i = 0; i < m_righe.size(); ++i)
        scriviRiga(static_cast<int>(i) + 1, m_righe[i]);
    mostraGriglia();
    Pannelli[0]->setText(QStringLiteral("Mandati  ") + QString::number(m_righe.size()));
    Pannelli[1]->setText(QStringLiteral("Saldo  ") + TotaleMostrato(m_righe));
    pctNewCli->show();
}

// Writes column 0 of the grid, the one place where marks are kept; m_righe knows nothing of them.
void CopiaMan::Segna(const QString &segno)
{
    for (int r = 1; r <= static_cast<int>(m_righe.size()); ++r)
        Grid1->setTextMatrix(r, 0, segno);
}

void CopiaMan::Inverti()
{
    // Anything other than "S" counts as unmarked, the same test Duplica() makes.
    for (int r = 1; r <= static_cast<int>(m_righe.size()); ++r)
        Grid1->setTextMatrix(
            r, 0, Grid1->TextMatrix(r, 0) == QLatin1String("S") ? QStringLiteral(" ") : QStringLiteral("S"));
    Option1[2]->setChecked(true);
}

void CopiaMan::doppioClick(int riga)
{
    // The title row and anything beyond the last listed row are ignored.
    if (riga < 1 || riga > static_cast<int>(m_righe.size())) return;
    const grid::TextGrid::ColumnHit colpo = Grid1->columnHit(m_xMouse);
    // The mandate column opens that mandate's movements and the other columns turn the mark over.
    // A hit exactly on the column's left edge, fromLeft 0, counts as a mark too.
    if (colpo.col == 1 && colpo.fromLeft > 0) {
        apriMovimenti(riga);
        return;
    }
    Grid1->setTextMatrix(riga, 0,
                         Grid1->TextMatrix(riga, 0) == QLatin1String("S") ? QStringLiteral(" ")
                                                                          : QStringLiteral("S"));
}

// Opens the movements of one mandate, which receives its data through the globals set here. The
// other screen works on the same work table, so on return the table is filled again and the list
// remade. The marks made until then are lost, since scriviRiga() writes a blank in column 0.
void CopiaMan::apriMovimenti(int riga)
{
    const QString mandato = vb::Trim(Grid1->TextMatrix(riga, 1));
    if (mandato.isEmpty()) return;
    // Lives until the function ends, so the boxes' checks stay suspended while the other screen
    // has the focus and the list is remade.
    CampoTesto::SospendiControlli sospesi;
    gCodMandato = mandato;
    gDataAl = static_cast<std::int32_t>(m_fine);
    gCodCliente = codiceBox(1);
    gTabMovTemp = QStringLiteral("MovPersCli");
    // A result above 0 ends it here: the other screen is not opened, and list and marks stay as
    // they are.
    if (CreaTransitorio(1, Check1->isChecked() ? 1 : 0, 0, m_fine, MostraAvviso) > 0) return;
    MostraModale(Schermo::EleMovCl, this);
    gTabMovTemp = QStringLiteral("MovPersCli");
    EstraiMovimenti();
    RiempiGriglia();
}

// Collects the marked rows, fills in a missing suffix, settles the target client and hands
// everything to CopiaMandati(). The returns before that call leave the list and its marks in
// place, so the user can correct and try again.
void CopiaMan::Duplica()
{
    if (codiceBox(1) <= 0) return;
    std::vector<RigaCopiaMandato> scelte;
    for (std::size_t i = 0; i < m_righe.size(); ++i) {
        if (Grid1->TextMatrix(static_cast<int>(i) + 1, 0) != QLatin1String("S")) continue;
        const RigaElencoCopia &r = m_righe[i];
        // The members are filled by position, so this order must follow the declaration of
        // RigaCopiaMandato. An empty index currency is passed as a single blank.
        scelte.push_back({r.mandato, r.prodotto, r.importo, r.quote, r.indice,
                          r.monetaIndice.isEmpty() ? QStringLiteral(" ") : r.monetaIndice, r.senzaIndice(),
                          r.cambio, r.identitaMandato, r.identitaProdotto});
    }
    if (scelte.empty()) {
        forms::MsgBox(QStringLiteral("Selezionare almeno un Mandato"), forms::vbOKOnly);
        return;
    }
    // Read once, so the suffix proposed below and the copied mandates carry the same date.
    const long data = dataRegistrazione();
    if (vb::Trim(Txt[8]->text()).isEmpty()) {
        m_aggiornando = true;
        Txt[8]->setText(SuffissoCopia(data));
        m_aggiornando = false;
    }
    // A target typed and not yet checked is refused here, before anything is asked.
    if (!CodiceValido(Txt[6]->text())) {
        erroreCampo(6, testoErrore(6), Txt[6]);
        return;
    }
    // A target name typed and not yet looked up is looked up now, as leaving its box would: the copy
    // goes to the client it finds, and a name that finds none, or a list left without a choice,
    // copies nothing.
    if (CampoTesto::di(Txt[7])->cambiato()) {
        if (!controllaCampo(7)) return;
        if (codiceBox(6) <= 0 && !vb::Trim(Txt[7]->text()).isEmpty()) return;
    }
    // Beside the codes go the client rows noted when the list was made and when the target was
    // last checked, the latter by dopoControllo().
    const ClienteCopia cliente{codiceBox(1), codiceBox(6), Txt[8]->text(), m_identitaCliente,
                               destinazioneLetta(6)};

    EsitoCopia e;
    {
        const ClessidraAccesa clessidra;
        e = CopiaMandati(gDbDati, gParametri, gTabMovimenti, cliente, scelte, data, MostraAvviso);
    }
    // A result without a client, 0, must not wipe out the current one.
    if (e.cliente != 0) gCodCliente = e.cliente;
    // A copy given up keeps the list and marks, and a refused one points at the target box. An
    // interrupted copy goes on like a finished one, because some mandates may already have been
    // written and the list must not be copied again as it stands.
    switch (e.stato) {
    case StatoCopia::Rinunciata:
        return;
    case StatoCopia::Rifiutata:
        erroreCampo(6, testoErrore(6), Txt[6]);
        return;
    case StatoCopia::Interrotta:
    case StatoCopia::Fatta:
        break;
    }
    mostraFineCopia();
    QString testo = e.stato == StatoCopia::Fatta ? QStringLiteral("Duplica regolarmente effettuata")
                                                 : QStringLiteral("Duplica interrotta: ") + e.errore;
    if (e.stato == StatoCopia::Interrotta)
        testo += QChar(10) + QStringLiteral("Mandati duplicati: ") + QString::number(e.copiati.size());
    for (const MandatoSaltato &s : e.saltati)
        testo += QChar(10) + QStringLiteral("Non duplicato ") + s.origine + QStringLiteral(": ") + s.motivo;
    forms::MsgBox(testo,
                  e.stato == StatoCopia::Fatta ? forms::vbOKOnly : forms::vbOKOnly + forms::vbCritical);
}

void CopiaMan::mostraFineCopia()
{
    Grid1->hide();
    pctNewCli->hide();
    MsgAspetta->hide();
    // Emptied along with the hidden grid, so another press of "&DUPLICA" has no rows to copy.
    m_righe.clear();
    // The totals belonged to the client just copied.
    for (QLabel *p : Pannelli)
        p->clear();
    m_aggiornando = true;
    Txt[1]->setText(QStringLiteral(" "));
    Txt[2]->setText(QStringLiteral(" "));
    m_aggiornando = false;
    fissaClienteSchermo(0);
    // The copy is made: the screen waits for the next client with nothing to lose.
    confermaDigitato();
}

// Here base is 3 for the end date or 9 for the registration date, the first box of the triple. The
// calendar starts from the date in the boxes, or from today if they make none; leaving it without
// a choice changes nothing.
void CopiaMan::sceltaData(int base)
{
    const double preset = DataDiTripla(TriplaCaselle(Txt, base));
    const vb::Date prima = preset > 0 ? vb::Date(preset) : Oggi();
    const std::optional<vb::Date> scelta = ScegliDataSemplice(prima);
    if (!scelta) return;
    m_aggiornando = true;
    ScriviTripla(Txt[std::size_t(base)], Txt[std::size_t(base + 1)], Txt[std::size_t(base + 2)], *scelta);
    m_aggiornando = false;
    // The list is made for the date picked: a box left with it later has nothing to make again.
    for (int i = base; i < base + 3; ++i)
        CampoTesto::di(Txt[std::size_t(i)])->ricordaValore();
    // Picking the same day again keeps the list, and with it the marks.
    if (scelta->day() == prima.day()) return;
    // The end date decides which movements are extracted; the registration date needs just the
    // rows worked out again. dopoControllo() makes the same distinction for typed dates.
    if (base == 3) EstraiMovimenti();
    RiempiGriglia();
}

// Checks box n and returns 0 if it passes, otherwise an error number that selects the text. It
// also acts: a client found sends the focus on, to the end date from box 1 and to the copy button
// from boxes 6 and 7.
int CopiaMan::erroreDi(int n)
{
    switch (n) {
    case 1:
    case 6: {
        int errore = 0;
        if (CodiceCliente(Txt[std::size_t(n)], Txt[std::size_t(n + 1)], true, n, errore)) {
            if (n == 1)
                Txt[3]->setFocus();
            else
                cmdCopia->setFocus();
        }
        return errore;
    }
    case 2:
    case 7:
        return erroreNome(n, [this, n](int trovati) {
            Txt[std::size_t(n)]->setText(trovati == 1 || n == 7 ? gCliRagsoc.text() : gNomeCliente);
            if (n == 7)
                cmdCopia->setFocus();
            else if (trovati > 1)
                CmdRp->setFocus();
        });
    default:
        // Boxes 3 to 5 belong to the end date, 9 to 11 to the registration date. A month of 13 in
        // box 10 is checked with base 9 and returns 10.
        return ErroreTripla(Txt, n < 6 ? 3 : 9, n);
    }
}

int CopiaMan::casellaErrore(int errore) const
{
    return errore == 5 ? 3 : errore == 11 ? 9 : errore; // a wrong date goes to its day
}

// Follows a box's check. Boxes 1 to 5 change the movements, so both steps of the list run again; 9
// to 11 need the second step alone; 6 to 8 do not touch the list. The target is noted even if its
// text did not change.
void CopiaMan::dopoControllo(int n, bool cambiato)
{
    // The target's boxes, once checked, name the client the copy goes to: nothing is left to look up.
    if (n == 6 || n == 7) {
        CampoTesto::di(Txt[std::size_t(n)])->ricordaValore();
        ricordaDestinazione(6);
    }
    if (!cambiato) return;
    if (n <= 5) {
        EstraiMovimenti();
        RiempiGriglia();
    } else if (n >= 9) {
        RiempiGriglia();
    }
}

// On a listed row S marks, N or Space unmarks, and returning true keeps the key from the grid. On
// the title row, or with no list, the keys go on to the base class.
bool CopiaMan::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Grid1 && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        const int riga = Grid1->Row();
        const bool dati = riga >= 1 && riga <= static_cast<int>(m_righe.size());
        if (k->key() == Qt::Key_S && dati) {
            Grid1->setTextMatrix(riga, 0, QStringLiteral("S"));
            return true;
        }
        if ((k->key() == Qt::Key_N || k->key() == Qt::Key_Space) && dati) {
            Grid1->setTextMatrix(riga, 0, QStringLiteral(" "));
            return true;
        }
    }
    return SchermataCopia::eventFilter(oggetto, evento);
}

} // namespace nivaro
