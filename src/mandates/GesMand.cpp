/*
 * Finds mandates by the beginning of their code, by client and by type, lists them, and from there
 * opens a mandate's detail, links a client to it as holder or opens the screen that changes
 * holders. Typing a code or leaving a client box refills the list; a chosen row is written back
 * into the boxes. Before an action the boxes are copied into shared globals, through which the
 * modal screens receive the mandate and the client, and the mandate code is read back from there
 * when they close. Flags keep focus moves made by the code from setting off the checks of the
 * boxes. After the client boxes change, the client must be fixed again, since linking uses the row
 * identity noted then.
 */
#include "mandates/GesMand.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "mandates/ControlliTwips.h"
#include "mandates/GesMand1.h"
#include "mandates/engine/ElencoMandati.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "ui/TipiMandato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace nivaro
{

namespace
{

// In twips, like the other positions here. The column title sits 260 above it, and resizeEvent
// gives the list all the height below it, so the boxes and buttons must end above.
constexpr double kTopLista = 1660;

// A configured length of zero or less counts as 9. Box width, column title, row text and code
// check all take the length from here, so that they agree.
int LunghezzaMassima()
{
    return gLenMaxMandato > 0 ? gLenMaxMandato : 9;
}

} // namespace

GesMand::GesMand(QWidget *parent) : Schermata(QStringLiteral("GesMand"), parent)
{
    setWindowTitle(TitoloSchermo(Schermo::GesMand));
    // Its boxes find the client and the mandate to list or to insert: nothing to keep there.
    SoloRicerca(this);
    impostaDimensioneMinima(9640, 4000);
    costruisci();
    resize(forms::twipsToPixels(9525, this), forms::twipsToPixels(6060, this));
}

GesMand::~GesMand() = default;

void GesMand::costruisci()
{
    // Small enough for the 87 columns of a row to fit the screen's width.
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setPointSize(8);
    const int l = LunghezzaMassima();
    EtichettaTwips(this, QStringLiteral("Label1_3"), QStringLiteral("Mandato"), 120, 150, 850);
    // The client boxes shift with the code's length. With a length of 9 this box is 10 * 120 + 60
    // = 1260 wide, dopoCodice is 1000 + 1200 + 300 = 2500, and the client code and name start at
    // 3300 and 4300.
    Txt[1] = CasellaTwips(this, QStringLiteral("Txt1"), l, 1000, 120, (l + 1) * 120.0 + 60);
    Txt[1]->setFont(fisso);
    QPalette p = Txt[1]->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    Txt[1]->setPalette(p);
    const double dopoCodice = 1000 + (l + 1) * 120.0 + 300;
    EtichettaTwips(this, QStringLiteral("Label1_7"), QStringLiteral("Cliente"), dopoCodice, 150, 750);
    Txt[2] = CasellaTwips(this, QStringLiteral("Txt2"), 7, dopoCodice + 800, 120, 950);
    Txt[2]->setAlignment(Qt::AlignRight);
    Txt[3] = CasellaTwips(this, QStringLiteral("Txt3"), 35, dopoCodice + 1800, 120, 3900);
    // Entry 0 is a filler, so that the filters share the indexes 1 to 3 of Txt.
    const Filtro filtri[] = {Filtro::Nessuno, Filtro::Maiuscole, Filtro::Cifre, Filtro::Maiuscole};
    for (int i = 1; i <= 3; ++i) {
        CampoTesto *campo = CampoTesto::applica(Txt[static_cast<std::size_t>(i)], filtri[i]);
        // Enter is left to the key table of impostaTasti, which treats it as Down.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { lasciato(i); });
        if (i >= 2) campo->impostaRicerca([this, i] { ricercaCampo(i); });
        Txt[static_cast<std::size_t>(i)]->installEventFilter(this);
    }
    impostaTasti();
    // textEdited comes from the user's typing and not from setText, so code that fills this box
    // has to ask for the list itself, as riattiva does.
    connect(Txt[1], &QLineEdit::textEdited, this, [this] { codiceDigitato(); });

    cmbTipoMand = new QComboBox(this);
    cmbTipoMand->setObjectName(QStringLiteral("cmbTipoMand"));
    forms::placeTwips(*cmbTipoMand, 120, 540, 3600, 315);
    CaricaTipiMandato(*cmbTipoMand, gDbDati);
    // A sorted list: the types by their text, the empty entry first.
    cmbTipoMand->model()->sort(0);
    // Chosen after the sort, which would otherwise move another entry into first place.
    cmbTipoMand->setCurrentIndex(0);
    connect(cmbTipoMand, &QComboBox::activated, this, [this] { CaricaLista(); });
    Check1 = new QCheckBox(QStringLiteral("Cointestati"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    forms::placeTwips(*Check1, 3900, 540, 1600, 315);
    connect(Check1, &QCheckBox::clicked, this, [this] { caricaCointestati(); });

    // Each entry carries its own index because the order on screen, 3, 0, 2, 1, is not that of
    // cmdRt. A step of 1830 with a width of 1750 leaves 80 twips between buttons.
    const struct {
        int i;
        const char *testo;
        double x;
    } bottoni[] = {
        {3, "&CONFERMA", 120}, {0, "&GESTISCI", 1950}, {2, "&MOD. INTESTAT.", 3780}, {1, "&USCITA", 5610}};
    for (const auto &b : bottoni) {
        QPushButton *bt =
            BottoneTwips(this, QStringLiteral("cmdRt%1").arg(b.i), QLatin1String(b.testo), b.x, 980, 1750);
        cmdRt[static_cast<std::size_t>(b.i)] = bt;
        bt->installEventFilter(this);
    }
    // The caption is the state that decides the action: it must match the text lasciato passes to
    // mostraAzioni letter for letter, ampersand included, or the click opens the detail instead of
    // linking the client.
    connect(cmdRt[0], &QPushButton::clicked, this, [this] {
        if (cmdRt[0]->text() == QLatin1String("&INSERISCI"))
            collega();
        else
            gestisci();
    });
    connect(cmdRt[3], &QPushButton::clicked, this, [this] { collega(); });
    connect(cmdRt[2], &QPushButton::clicked, this, [this] { modificaIntestatari(); });
    connect(cmdRt[1], &QPushButton::clicked, this, [this] { reject(); });
    SegnaSenzaControllo(cmdRt[1]);
    impostaBottoneUscita(cmdRt[1]);

    lbTit =
        EtichettaTwips(this, QStringLiteral("lbTit"), TitoloElencoMandati(l), 60, kTopLista - 260, 9300, 255);
    // The title uses the fixed font and code length of the rows, so its headings stand over their
    // columns.
    lbTit->setFont(fisso);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fisso);
    // Rows are ordered by their text, not as the query returned them, so a row's position says
    // nothing; the mandate and client are read from the item's data.
    Lista->setSortingEnabled(true);
    // The tip in eventFilter follows the pointer with no button held, which needs tracked mouse
    // moves.
    Lista->setMouseTracking(true);
    Lista->installEventFilter(this);
    // Focus events reach the list itself but mouse events reach its viewport, so both are
    // filtered.
    Lista->viewport()->installEventFilter(this);
    connect(Lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { scegliRiga(item); });
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        Picture1->hide();
        mostraAzioni(QStringLiteral("&GESTISCI"));
        // Run before gestisci, which reads the boxes: it writes the selected row into them. In the
        // joint-holder view it chooses nothing, and the boxes keep what the first click of the
        // pair wrote.
        listaLasciata();
        gestisci();
    });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    QPalette giallo = Picture1->palette();
    giallo.setColor(QPalette::Window, QColor(255, 255, 225));
    Picture1->setPalette(giallo);
    lbHelp = EtichettaTwips(Picture1, QStringLiteral("lbHelp"),
                            QStringLiteral("Doppio click per gestire il mandato"), 60, 30, 3300, 255);
    forms::placeTwips(*Picture1, 0, 0, 3420, 315);
    Picture1->hide();
    nascondiAzioni();
}

void GesMand::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    // Show events can come again, for instance after minimising, and must not overwrite what was
    // typed since. A mandate code already in the global wins over the client passed in plCliente,
    // and a missing property reads as 0 and starts no client.
    if (!m_mostrato) {
        m_mostrato = true;
        riattiva();
        const int cliente = property("plCliente").toInt();
        if (gCodMandato.trimmed().isEmpty() && cliente > 0) clienteIniziale(cliente);
    }
}

void GesMand::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A resize can arrive before the list exists, and a minimised size is of no use for the
    // layout.
    if (!Lista || isMinimized()) return;
    const int top = forms::twipsToPixels(kTopLista, this);
    // Starts past the list's frame, so the title lines up with the row text rather than with the
    // border.
    lbTit->setGeometry(forms::twipsToPixels(15, this) + Lista->frameWidth() + 2, lbTit->y(),
                       std::max(50, width() - forms::twipsToPixels(30, this)), lbTit->height());
    Lista->setGeometry(forms::twipsToPixels(15, this), top,
                       std::max(50, width() - forms::twipsToPixels(30, this)),
                       std::max(50, height() - top - forms::twipsToPixels(20, this)));
}

// The flag goes back to what it was instead of to false, so a call made while typing is already
// suppressed does not end that suppression.
void GesMand::impostaSenzaDigitare(int i, const QString &testo)
{
    const bool prima = m_soppressione;
    m_soppressione = true;
    Txt[static_cast<std::size_t>(i)]->setText(testo);
    m_soppressione = prima;
}

void GesMand::clienteIniziale(std::int32_t cliente)
{
    try {
        LeggiTestataCliente(cliente);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
        return;
    }
    // The read must have left this client in the globals; otherwise the name below could belong to
    // another, and the screen opens with empty boxes.
    if (gCodCliente != cliente) return;
    impostaSenzaDigitare(2, QString::number(cliente));
    impostaSenzaDigitare(3, gCliRagsoc.text());
    // Comes after the boxes are filled, because both this and CaricaLista read the client from
    // them.
    fissaCliente();
    CaricaLista();
    // The code of the new mandate is what is left to type.
    CampoTesto::SospendiControlli sospesi;
    Txt[1]->setFocus(Qt::OtherFocusReason);
}

// Brings the mandate code left in the global by another screen into the box. An empty global or an
// unchanged code does nothing, so callers that need a fresh list must call CaricaLista themselves.
void GesMand::riattiva()
{
    const QString codice = gCodMandato.trimmed();
    if (codice.isEmpty()) return;
    if (Txt[1]->text() != codice) {
        Txt[1]->setText(codice);
        // It counts as typing.
        if (codice.size() >= 2) CaricaLista();
    }
}

void GesMand::codiceDigitato()
{
    if (m_saltaControllo) return;
    m_corrente = 1;
    if (m_soppressione) return;
    // One character is too little to search on. Shortening the code from two characters to one
    // leaves the previous list standing.
    if (Txt[1]->text().trimmed().size() >= 2) CaricaLista();
}

// Rebuilds the list from the boxes and the type. The client counts by his code, and a code that is
// not numeric becomes 0, no client; the name is not used. The list is emptied first, so with no
// criterion at all it stays empty.
void GesMand::CaricaLista()
{
    Lista->clear();
    FiltroMandati f;
    f.prefisso = Txt[1]->text().trimmed();
    const QString cliente = Txt[2]->text().trimmed();
    f.cliente = vb::IsNumeric(cliente) ? vb::ValOrZero<std::int32_t>(cliente) : 0;
    // The first character of the entry is the type code; the empty entry gives no type.
    f.tipo = cmbTipoMand->currentText().left(1).trimmed();
    if (f.vuoto()) return;
    // Remembers whether this list was made for a client: gestisci uses it to decide which boxes to
    // empty. An empty filter returns above and leaves the earlier value.
    m_perCliente = f.cliente >= 1;
    const int l = LunghezzaMassima();
    ClessidraOn();
    try {
        for (const RigaMandato &r : CercaMandati(gDbDati, f)) {
            auto *item = new QListWidgetItem(TestoRigaMandato(r, l));
            item->setData(kRuoloMandato, r.mandato);
            item->setData(kRuoloCliente, r.cliente);
            // The list takes ownership of the item, and its clear deletes it.
            Lista->addItem(item);
        }
    } catch (const vb::Error &e) {
        MostraAvviso({QStringLiteral("ERRORE NELLA LETTURA DEI MANDATI") + QChar(10) + e.text(),
                      vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    }
    ClessidraOff();
}

// Notes which client the boxes show and the identity of his row, for collega to check when it
// writes. Call it after the boxes have changed, since the code is read from there.
void GesMand::fissaCliente()
{
    const std::int32_t codice = CodiceNellaCasella(Txt[2]);
    m_clienteMostrato = codice;
    // Reset first: a failed look-up is passed over and leaves 0, not the identity of the client
    // shown before.
    m_identitaCliente = 0;
    if (codice > 0)
        (void)vb::ResumeNext([this, codice] { m_identitaCliente = IdentitaCliente(gDbDati, codice); });
    fissaClienteSchermo(codice);
}

// Serves both ticking and unticking. Either way boxes, list and actions are emptied; unticked, it
// stops there and the normal list comes back with the next search.
void GesMand::caricaCointestati()
{
    for (int i = 1; i <= 3; ++i)
        impostaSenzaDigitare(i, QStringLiteral(" "));
    fissaCliente();
    Lista->clear();
    nascondiAzioni();
    if (!Check1->isChecked()) return;
    const int l = LunghezzaMassima();
    ClessidraOn();
    try {
        for (const RigaCointestati &r : MandatiCointestati(gDbDati)) {
            auto *item = new QListWidgetItem(TestoRigaCointestati(r, l));
            item->setData(kRuoloMandato, r.mandato);
            // The row stands for its first holder when it is clicked, so a row must have at least
            // one. The last one is kept beside him for modificaIntestatari.
            item->setData(kRuoloCliente, r.intestatari.front().first);
            item->setData(kRuoloUltimo, r.ultimo());
            Lista->addItem(item);
        }
    } catch (const vb::Error &e) {
        MostraAvviso({QStringLiteral("ERRORE NELLA LETTURA DEI MANDATI") + QChar(10) + e.text(),
                      vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    }
    ClessidraOff();
}

void GesMand::nascondiAzioni()
{
    cmdRt[0]->hide();
    cmdRt[3]->hide();
}

void GesMand::mostraAzioni(const QString &didascalia)
{
    cmdRt[0]->setText(didascalia);
    cmdRt[0]->show();
    cmdRt[3]->show();
}

// The actions are hidden because what is typed in the box may change the mandate or client they
// would act on; lasciato shows them again once the boxes have been checked.
void GesMand::entrato(int i)
{
    m_soppressione = false;
    m_corrente = i;
    nascondiAzioni();
}

void GesMand::lasciato(int i)
{
    // The list is what the mandate code's beginning searches: going into it leaves that box as
    // typed. A client box is checked whatever the focus goes to.
    if ((m_listaAttiva && i == 1) || gInRicerca) return;
    // The flag is used up by the check it skips, so the next leave is checked again.
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    m_soppressione = true;
    m_rifiutato = false;
    // The error number is also the index of the box at fault, used below to pick the one passed to
    // erroreCampo.
    int errore = 0;
    QString messaggio;
    const QString t = Txt[static_cast<std::size_t>(i)]->text().trimmed();
    if (i == 1) {
        messaggio = ControllaCodiceMandato(t, gLenMinMandato, LunghezzaMassima());
        if (!messaggio.isEmpty()) errore = 1;
    } else if (i == 2) {
        // Emptying the client code is allowed and takes the name with it, so no name stands
        // without its code.
        if (t.isEmpty()) {
            Txt[3]->clear();
        } else if (ClienteDaCodice(t, nullptr) == EsitoCliente::Preso) {
            Txt[3]->setText(gNomeCliente);
        } else {
            errore = 2;
            messaggio = QStringLiteral("CODICE CLIENTE INESISTENTE");
        }
    } else if (!t.isEmpty() && t != CampoTesto::di(Txt[3])->valorePrecedente()) {
        // Closed clients too.
        gCercaSuChiusi = false;
        // The search by name may move the focus; a leave set off meanwhile must not start a second
        // check inside this one.
        m_saltaControllo = true;
        OpzioniCliente o;
        o.ancheChiusi = true;
        const EsitoCliente e = ClienteDaNome(t, Txt[2], Txt[3], o);
        m_saltaControllo = false;
        if (e == EsitoCliente::NonTrovato) {
            errore = 3;
            messaggio = QStringLiteral("CLIENTE NON CODIFICATO");
        } else if (e == EsitoCliente::Preso) {
            Txt[3]->setText(gNomeCliente);
        } else if (e == EsitoCliente::NonScelto) {
            // Holds to the end of its block, so that moving the focus from code does not run the
            // check of the box being left. Closing the choice without a client is no error: the
            // user goes back to the name.
            CampoTesto::SospendiControlli sospesi;
            Txt[3]->setFocus();
        }
    }
    m_soppressione = false;
    if (errore) {
        m_rifiutato = true;
        erroreCampo(errore, messaggio, Txt[static_cast<std::size_t>(errore)]);
        return;
    }
    // Leaving the mandate code does not list again, since typing it already did.
    if (i == 2 || i == 3) {
        fissaCliente();
        CaricaLista();
    }
    // The actions need mandate, client code and name together. If the client already holds the
    // mandate, the button manages it; if not, it offers to link him.
    bool pieni = true;
    for (int j = 1; j <= 3; ++j)
        pieni = pieni && !Txt[static_cast<std::size_t>(j)]->text().trimmed().isEmpty();
    if (!pieni) return;
    const QString codice = Txt[2]->text().trimmed();
    const auto esiste = gDbDati.firstRow(
        QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
        {Txt[1]->text().trimmed(), dao::Value(static_cast<long long>(
                                       vb::IsNumeric(codice) ? vb::ValOrZero<std::int32_t>(codice) : 0))});
    mostraAzioni(esiste ? QStringLiteral("&GESTISCI") : QStringLiteral("&INSERISCI"));
    CampoTesto::SospendiControlli sospesi;
    cmdRt[0]->setFocus();
}

// Opens the client search, starting from the typed name when called from the name box and from
// nothing when called from the code box. The chosen client is checked and his mandates listed when
// the box is left, in lasciato.
void GesMand::ricercaCampo(int i)
{
    m_soppressione = true;
    gCliCodiceFiscale = QString();
    gCliRagsoc = i == 3 ? Txt[3]->text().trimmed() : QString();
    if (ClienteDaRicerca(this, Txt[2], Txt[3]) == EsitoCliente::Preso) {
        Txt[3]->setText(gNomeCliente);
        CampoTesto::SospendiControlli sospesi;
        Txt[static_cast<std::size_t>(i)]->setFocus();
    }
    m_soppressione = false;
    // The search screen closed: the screen is active again.
    riattiva();
}

// Puts the row's mandate and client into the globals and boxes. The list must not be reloaded
// here: that would delete the item, which listaLasciata still uses after this call.
void GesMand::scegliRiga(QListWidgetItem *item)
{
    if (!item || item->text().trimmed().isEmpty()) return;
    gCodMandato = item->data(kRuoloMandato).toString().trimmed();
    gCodCliente = item->data(kRuoloCliente).toInt();
    impostaSenzaDigitare(1, gCodMandato);
    impostaSenzaDigitare(2, QString::number(gCodCliente));
    // Must come before the name is written, because it refills gCliRagsoc for the client just set.
    LeggiTestataCliente(gCodCliente);
    impostaSenzaDigitare(3, gCliRagsoc.text());
    fissaCliente();
    mostraAzioni(QStringLiteral("&GESTISCI"));
}

// Takes the selected row when the focus leaves the list, so a row reached with the arrow keys
// counts like a clicked one. The selection is then removed, so leaving again does not choose it
// over newer boxes.
void GesMand::listaLasciata()
{
    m_listaAttiva = false;
    QListWidgetItem *item = Lista->currentItem();
    if (item && item->isSelected() && !Check1->isChecked()) {
        scegliRiga(item);
        item->setSelected(false);
    }
}

void GesMand::primoPasso()
{
    gParametro = 0;
    gCodMandato = Txt[1]->text().trimmed();
    // Emptied before the client is read: with no numeric client code the name box ends up empty
    // instead of showing the previous client. A box with 120 sets gCodCliente to 120 and reads his
    // name again.
    gCliRagsoc = QString();
    const QString cliente = Txt[2]->text().trimmed();
    if (vb::IsNumeric(cliente)) {
        gCodCliente = vb::ValOrZero<std::int32_t>(cliente);
        LeggiTestataCliente(gCodCliente);
    } else {
        gCodCliente = 0;
    }
    gDataDal = 0;
    impostaSenzaDigitare(3, gCliRagsoc.text());
}

void GesMand::gestisci()
{
    // Held while the detail is open and the boxes are refilled, so focus changes in between are
    // not checked.
    m_saltaControllo = true;
    primoPasso();
    MostraModale(Schermo::GesMand1, this);
    // Goes before the boxes are emptied; afterwards it would put the mandate code back.
    riattiva();
    // Keeps the criterion the list was made with and empties the other. After a client's list the
    // code goes and his mandates are listed again; otherwise the client goes and the code still
    // filters.
    if (m_perCliente) {
        impostaSenzaDigitare(1, QString());
    } else {
        impostaSenzaDigitare(2, QString());
        impostaSenzaDigitare(3, QString());
    }
    fissaCliente();
    CaricaLista();
    nascondiAzioni();
    m_saltaControllo = false;
    CampoTesto::SospendiControlli sospesi;
    Txt[2]->setFocus();
}

void GesMand::collega()
{
    m_saltaControllo = true;
    primoPasso();
    // The client the box shows, also when his record is gone since: the link checks his row as
    // shown (a code typed and not yet fixed is shown now, by the step above).
    const std::int32_t cliente = vb::ValOrZero<std::int32_t>(Txt[2]->text().trimmed());
    long long identita = m_identitaCliente;
    // The noted identity belongs to the client last fixed; for any other code it has to be read
    // now.
    if (cliente != m_clienteMostrato) identita = IdentitaCliente(gDbDati, cliente);
    const EsitoCollegamento e =
        CollegaIntestatario(gDbDati, gCodMandato, cliente, identita, LunghezzaMassima(), MostraAvviso);
    // Cancelling, like a write error below, leaves boxes, list and actions as they were, so the
    // user can try again.
    if (e.annullato) {
        m_saltaControllo = false;
        return;
    }
    if (!e.errore.isEmpty()) {
        MostraAvviso({QStringLiteral("Errore in scrittura: operazione impossibile") + QChar(10) + e.errore,
                      vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
        m_saltaControllo = false;
        return;
    }
    // Unlike a write error, a refusal does not stop here: the client is emptied and the list
    // reloaded as after a link.
    if (!e.rifiuto.isEmpty()) MostraAvviso({e.rifiuto, vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    if (e.nuovoMandato) {
        MostraModale(Schermo::GesMand1, this, [](Schermata &s) {
            if (auto *dettaglio = qobject_cast<GesMand1 *>(&s)) dettaglio->segnaMandatoNuovo();
        });
        riattiva();
    }
    // The mandate code stays, so the new list goes by code and shows its holders without the
    // client's filter.
    impostaSenzaDigitare(2, QString());
    impostaSenzaDigitare(3, QString());
    fissaCliente();
    CaricaLista();
    nascondiAzioni();
    m_saltaControllo = false;
    CampoTesto::SospendiControlli sospesi;
    Txt[2]->setFocus();
}

void GesMand::modificaIntestatari()
{
    m_saltaControllo = true;
    gParametro = 0;
    gDataDal = 0;
    gDataAl = 0;
    QListWidgetItem *item = Lista->currentItem();
    if (Check1->isChecked() && item) {
        // The two date globals carry holders here, not dates: for a row held by 120 and 345,
        // gDataDal gets 120 and gDataAl the last holder, 345. With no row, or outside the
        // joint-holder view, both stay 0. They are cleared after the screen closes so the next one
        // does not take them for dates.
        gDataAl = item->data(kRuoloUltimo).toInt();
        gDataDal = item->data(kRuoloCliente).toInt();
    }
    MostraModale(Schermo::AggCoint, this);
    gDataDal = 0;
    gDataAl = 0;
    m_saltaControllo = false;
    // The normal list is read again in any case. The joint-holder list is read again when data
    // changed, because reloading it also empties the boxes and loses the current row.
    if (!Check1->isChecked()) {
        CaricaLista();
        nascondiAzioni();
        CampoTesto::SospendiControlli sospesi;
        Txt[2]->setFocus();
    } else if (gDatiModificati != 0) {
        caricaCointestati();
    }
    // The holder-move screen closed: the screen is active again.
    riattiva();
}

bool GesMand::analizzaClienteCasella()
{
    // The box that changed is checked as leaving it would, which lists his mandates.
    const int i = 1 + CasellaClienteCambiata(Txt[2], Txt[3], clienteSchermo());
    // Left over from an earlier focus move, this flag would make lasciato return before checking.
    m_saltaControllo = false;
    m_listaAttiva = false;
    // A check that does not run (a look-up still open) refuses as well.
    m_rifiutato = true;
    lasciato(i);
    if (m_rifiutato) return false;
    // The check may pass with the boxes and the fixed client still apart; fixing him again brings
    // them together before the caller goes on.
    if (!CaselleMostranoCliente(*this)) {
        fissaCliente();
        CaricaLista();
    }
    return true;
}

// 0 means that no box has the focus; the key table relies on this to leave its keys alone
// elsewhere.
int GesMand::casellaColFuoco() const
{
    for (int j = 1; j <= 3; ++j)
        if (Txt[static_cast<std::size_t>(j)]->hasFocus()) return j;
    return 0;
}

void GesMand::impostaTasti()
{
    // Only in a text box: Enter acts as Down, the arrows go round the enabled boxes, F4 looks up a
    // client from the client boxes.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto sposta = [this](int passo) {
        for (int giro = 0, j = casellaColFuoco(); giro < 3; ++giro) {
            // Goes round 1 to 3, the added 3 keeping the remainder from turning negative: Down
            // from 3 gives 6 % 3 + 1 = 1, Up from 1 gives 2 % 3 + 1 = 3. Three tries at most, so
            // disabled boxes cannot make it loop for ever.
            j = (j - 1 + passo + 3) % 3 + 1;
            if (Txt[static_cast<std::size_t>(j)]->isEnabled()) {
                Txt[static_cast<std::size_t>(j)]->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    };
    const QString inCasella = QStringLiteral("una casella di testo");
    const auto inUna = [this] { return casellaColFuoco() > 0; };
    t.aggiungi(kTastoInvio, inCasella, inUna, [sposta] { sposta(1); });
    t.aggiungi(kTastoGiu, inCasella, inUna, [sposta] { sposta(1); });
    t.aggiungi(kTastoSu, inCasella, inUna, [sposta] { sposta(-1); });
    // The condition also protects the action, which uses the focused box as an index and needs it
    // to be 2 or 3.
    t.aggiungi(
        kTastoF4, QStringLiteral("una casella del cliente"), [this] { return casellaColFuoco() >= 2; },
        [this] { CampoTesto::di(Txt[static_cast<std::size_t>(casellaColFuoco())])->apriRicerca(); });
}

bool GesMand::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
        for (int i = 1; i <= 3; ++i)
            if (oggetto == Txt[static_cast<std::size_t>(i)]) entrato(i);
        if (oggetto == Lista) {
            if (gParametro > 0) break;
            // An empty list has nothing to choose, so the focus goes back to the box last entered.
            if (Lista->count() > 0)
                m_listaAttiva = true;
            else if (m_corrente >= 1 && m_corrente <= 3)
                Txt[static_cast<std::size_t>(m_corrente)]->setFocus();
        }
        break;
    case QEvent::FocusOut:
        if (oggetto == Lista) listaLasciata();
        break;
    case QEvent::MouseButtonPress:
        if (oggetto == Lista->viewport()) m_listaAttiva = true;
        break;
    case QEvent::MouseMove:
        if (oggetto == Lista->viewport()) {
            const QPoint pos = static_cast<QMouseEvent *>(evento)->position().toPoint();
            // The tip appears over the first 1800 twips of the list, and not when there are no
            // rows.
            if (Lista->count() > 0 && pos.x() < forms::twipsToPixels(1800, this)) {
                // The tip is a child of the screen, so the pointer's position is converted from
                // the viewport first. The offset keeps it clear of the pointer.
                const QPoint qui = Lista->viewport()->mapTo(this, pos);
                Picture1->move(qui.x() + forms::twipsToPixels(400, this),
                               qui.y() + forms::twipsToPixels(700, this));
                Picture1->raise();
                Picture1->show();
            } else {
                Picture1->hide();
            }
        }
        break;
    case QEvent::Leave:
        if (oggetto == Lista->viewport()) Picture1->hide();
        break;
    default:
        break;
    }
    // The cases above only watch: each event still goes on to the base class, which decides
    // whether it is consumed.
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
