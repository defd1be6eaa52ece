/*
 * Shows one mandate for display and editing: its widgets are built once in twips, the stored row
 * is read into m_modulo, and the model is then poured into numbered boxes and combos.
 * leggiMandato() fills the model, applicaLayout() picks the panel that suits the mandate's type,
 * aSchermo() writes the model to the widgets and daSchermo() reads it back. The mandate and client
 * to show arrive in gCodMandato and gCodCliente, which must be set before the constructor runs.
 * While m_caricamento is on, a change of the type combo made by the program does not redo the
 * layout. A snapshot of the widgets taken after loading tells whether anything is unconfirmed, and
 * a new mandate left unconfirmed has its bare row removed on the way out.
 */
#include "mandates/GesMand1.h"

#include "common/Avviso.h"
#include "common/DaAltri.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "mandates/ControlliTwips.h"
#include "mandates/PannelloCedole.h"
#include "mandates/engine/Cedole.h"
#include "mandates/engine/RigheMandato.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TipiMandato.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace nivaro
{

namespace
{

// Name of the dynamic property in which a box keeps its nominal typing limit. The box's own
// maxLength can be higher while a longer stored text is shown, so the limit must be read from
// here.
const char *const kLimite = kLimiteDigitazione;

// All in twips. The panels end at 1760 + 5400 = 7160, which leaves 160 above the command buttons
// at 7320; a taller panel would run into them.
constexpr double kLarghezza = 11900, kAltezza = 8000, kTopPannelli = 1760, kAltezzaPannelli = 5400;
constexpr double kTopComandi = 7320;

// The panels made here share one rectangle, 60 twips in from each side of the screen, so they lie
// on top of each other and applicaLayout() must hide those the type does not use.
QFrame *Pannello(QWidget *genitore, const QString &nome)
{
    auto *p = new QFrame(genitore);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    forms::placeTwips(*p, 60, kTopPannelli, kLarghezza - 120, kAltezzaPannelli);
    return p;
}

QComboBox *Combo(QWidget *genitore, const QString &nome, double x, double y, double larghezza)
{
    auto *c = new QComboBox(genitore);
    c->setObjectName(nome);
    forms::placeTwips(*c, x, y, larghezza, 315);
    return c;
}

// Chooses what can be typed in a box from its number alone, so giving a box another number also
// changes its filter. A number not named here falls to digits only, as the day, month and year
// boxes do.
Filtro FiltroCasella(int i)
{
    switch (i) {
    case 1:
    case 3:
    case 4:
    case 25:
    case 27:
    case 32:
    case 83:
    case 84:
        return Filtro::Maiuscole;
    case 8:
    case 13:
    case 14:
    case 15:
    case 19:
    case 20:
    case 24:
        return Filtro::Decimali;
    // Site, username and password stay exactly as typed: forcing capitals on them would alter an
    // address or a credential.
    case 29:
    case 30:
    case 31:
        return Filtro::Nessuno;
    default:
        // Between 33 and 82 each fifth box, counted from 33, takes decimals: 38 gives (38 - 33) %
        // 5 = 0 and is an amount, while 39 gives 1 and takes digits.
        if (i >= 33 && i <= 82 && (i - 33) % 5 == 0) return Filtro::Decimali;
        return Filtro::Cifre;
    }
}

} // namespace

// The order matters: the widgets must exist before carica() fills them, and the snapshot must come
// last. Taken any earlier, it would hold empty boxes and an untouched mandate would look modified.
GesMand1::GesMand1(QWidget *parent) : Schermata(QStringLiteral("GesMand1"), parent)
{
    setWindowTitle(TitoloSchermo(Schermo::GesMand1));
    impostaDimensioneMinima(static_cast<long>(kLarghezza), static_cast<long>(kAltezza));
    costruisci();
    impostaTasti();
    carica();
    m_caricato = fotografia();
}

GesMand1::~GesMand1() = default;

// Null for boxes 32 and 84, the multi-line notes, so a caller that may meet those numbers has to
// test the result or go through testo() and impostaTesto().
QLineEdit *GesMand1::casella(int i) const
{
    return qobject_cast<QLineEdit *>(Txt(i));
}

QString GesMand1::testo(int i) const
{
    if (auto *l = casella(i)) return l->text();
    if (auto *n = qobject_cast<QPlainTextEdit *>(Txt(i))) return n->toPlainText();
    return QString();
}

// Writes to either kind of box, and does nothing when the text is already there: setting it again
// would needlessly move the cursor and drop the undo history.
void GesMand1::impostaTesto(int i, const QString &t)
{
    if (auto *l = casella(i)) {
        if (l->text() == t) return;
        // A stored text longer than the box takes is shown and kept whole: only typing is limited.
        const int limite = l->property(kLimite).toInt();
        // Must come before setText(), which cuts the text to maxLength. In a box limited to 35, a
        // stored text of 40 raises maxLength to 40, and a later text of 10 brings it back to 35. A
        // limit of 0 leaves maxLength alone.
        if (limite > 0) l->setMaxLength(std::max(limite, int(t.size())));
        l->setText(t);
    } else if (auto *n = qobject_cast<QPlainTextEdit *>(Txt(i))) {
        if (n->toPlainText() != t) n->setPlainText(t);
    }
}

// Makes single-line box i, files it in m_txt under its number and attaches the typing limit, the
// filter, the exit check and the event filter. The length serves both as the limit and in choosing
// the alignment.
QLineEdit *GesMand1::nuovaCasella(QWidget *genitore, int i, int lunghezza, double x, double y,
                                  double larghezza)
{
    QLineEdit *box = CasellaTwips(genitore, QStringLiteral("Txt%1").arg(i), lunghezza, x, y, larghezza);
    m_txt[static_cast<std::size_t>(i)] = box;
    box->setProperty(kLimite, lunghezza);
    // Shortening a long stored text brings the limit back down: it can never grow past it by typing.
    connect(box, &QLineEdit::textEdited, this, [this, box, i] {
        const int limite = box->property(kLimite).toInt();
        // textEdited comes from the user's editing and not from setText(), so loading does not
        // pass here. With a limit of 35 and 40 characters shown, deleting two lowers maxLength to
        // 38; from 35 characters down it settles at 35.
        if (limite > 0 && box->maxLength() > limite)
            box->setMaxLength(std::max(limite, int(box->text().size())));
        // Text dropped into a box the focus is not in: the box is checked as if it were typed and
        // left, once the drop is over (a name is looked up, a date checked and its figures follow).
        if (CampoTesto::inRilascio() && m_corrente != i)
            QTimer::singleShot(0, this, [this, i] { rilasciato(i); });
    });
    CampoTesto *campo = CampoTesto::applica(box, FiltroCasella(i));
    campo->impostaInvioAvanza(false);
    campo->impostaControlloUscita([this, i] { lasciato(i); });
    box->installEventFilter(this);
    // Boxes 25 and 27 do not keep this colour for good: applicaLayout() paints them white for a
    // current account and gives it back in the general layout.
    if (i == 1 || i == 2 || (i >= 25 && i <= 28)) {
        QPalette tavolozza = box->palette();
        tavolozza.setColor(QPalette::Base, gColoreFocus);
        box->setPalette(tavolozza);
    }
    const Filtro f = FiltroCasella(i);
    // Decimals go to the right, and so do digit boxes longer than 4. Days, months, years and the
    // 4-digit period fall below that length, and the client codes 2, 26 and 28 are excluded by
    // number because they are codes, not quantities.
    if (f == Filtro::Decimali || (f == Filtro::Cifre && lunghezza > 4 && i != 2 && i != 26 && i != 28))
        box->setAlignment(Qt::AlignRight);
    return box;
}

void GesMand1::costruisci()
{
    costruisciTesta();
    costruisciGenerale();
    costruisciPiano();
    costruisciContoCorrente();
    costruisciComandi();
    // The panel is handed a function and not the model itself: each call runs daSchermo() first,
    // so the coupons are worked out from what the boxes show at that moment, confirmed or not.
    PctCedole = new PannelloCedole(this, [this] {
        daSchermo();
        return m_modulo;
    });
    // While the coupon panel is open F2 closes it, not the screen.
    connect(PctCedole, &PannelloCedole::apertoCambiato, this, [this](bool aperto) {
        impostaBottoneUscita(aperto ? PctCedole->cmdCedole[1] : CmdI[1]);
        // The panel can also close while the screen is not visible; the focus is moved to the
        // confirm button only when there is a visible screen to receive it.
        if (!aperto && isVisible()) CmdI[0]->setFocus();
    });
    impostaBottoneUscita(CmdI[1]);
    resize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
}

// Boxes 1 to 4 are children of the screen and not of a panel, so changing panel leaves them in
// place; applicaLayout() has to hide box 4 by name when the type has no ISIN.
void GesMand1::costruisciTesta()
{
    EtichettaTwips(this, QStringLiteral("lbMandatoTit"), QStringLiteral("Mandato"), 120, 140, 800);
    lbMandato = EtichettaTwips(this, QStringLiteral("lbMandato"), QString(), 950, 100, 2700, 300);
    lbMandato->setFrameShape(QFrame::Panel);
    lbMandato->setFrameShadow(QFrame::Sunken);
    QFont grassetto = lbMandato->font();
    grassetto.setBold(true);
    lbMandato->setFont(grassetto);
    EtichettaTwips(this, QStringLiteral("lbCliente"), QStringLiteral("Cliente"), 3850, 140, 750);
    TxtCodCli = CasellaTwips(this, QStringLiteral("TxtCodCli"), 7, 4650, 100, 900);
    TxtNomeCli = CasellaTwips(this, QStringLiteral("TxtNomeCli"), 35, 5600, 100, 3900);
    // The client is shown but not editable here: it is the one carica() takes from gCodCliente,
    // and the holder rows are read under it.
    TxtCodCli->setEnabled(false);
    TxtNomeCli->setEnabled(false);
    chkClose = new QCheckBox(QStringLiteral("Chiuso"), this);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    forms::placeTwips(*chkClose, 9700, 100, 1000, 300);
    chkDAS = new QCheckBox(QStringLiteral("DAS"), this);
    chkDAS->setObjectName(QStringLiteral("chkDAS"));
    forms::placeTwips(*chkDAS, 10800, 100, 900, 300);

    cmdProdotto =
        BottoneTwips(this, QStringLiteral("cmdProdotto"), QStringLiteral("Prodotto"), 60, 480, 1000, 330);
    nuovaCasella(this, 1, 15, 1100, 500, 1900);
    TxtDescrProd = CasellaTwips(this, QStringLiteral("TxtDescrProd"), 35, 3050, 500, 4000);
    TxtDescrProd->setEnabled(false);
    cmdDalProd =
        BottoneTwips(this, QStringLiteral("cmdDalProd"), QStringLiteral("Dati Prod."), 7150, 480, 1150, 330);
    lbCodIsin =
        EtichettaTwips(this, QStringLiteral("lbCodIsin"), QStringLiteral("Cod. ISIN"), 8450, 540, 950);
    nuovaCasella(this, 4, 12, 9450, 500, 2000);

    EtichettaTwips(this, QStringLiteral("lbMarriage"), QStringLiteral("Marriage"), 120, 940, 950);
    nuovaCasella(this, 2, kCifreCodiceCliente, 1100, 900, 950);
    nuovaCasella(this, 3, 35, 2100, 900, 4950);

    EtichettaTwips(this, QStringLiteral("lbTipo"), QStringLiteral("Tipo"), 120, 1340, 950);
    cmbTipoMand = Combo(this, QStringLiteral("cmbTipoMand"), 1100, 1300, 4200);
    cmdTipo =
        BottoneTwips(this, QStringLiteral("cmdTipo"), QStringLiteral("&Modifica"), 5350, 1290, 1100, 330);
    Command1 = BottoneTwips(this, QStringLiteral("Command1"), QStringLiteral("&TIPI"), 6500, 1290, 800, 330);
    cmdPercorso =
        BottoneTwips(this, QStringLiteral("cmdPercorso"), QStringLiteral("&Percorso"), 7450, 1290, 1100, 330);
    cmbPercor = Combo(this, QStringLiteral("cmbPercor"), 8600, 1300, 2850);

    // carica() leaves the product box disabled, so the product cannot be changed by accident.
    // Enabling comes before setFocus(), because a disabled widget cannot take the focus.
    connect(cmdProdotto, &QPushButton::clicked, this, [this] {
        Txt(1)->setEnabled(true);
        m_errore = 0;
        gParametro = 0;
        Txt(1)->setFocus();
    });
    connect(cmdDalProd, &QPushButton::clicked, this, [this] { datiProdotto(); });
    // Same pattern as the product: the type combo is locked after a load, and the button that
    // unlocks it disappears until carica() shows it again.
    connect(cmdTipo, &QPushButton::clicked, this, [this] {
        cmbTipoMand->setEnabled(true);
        cmdTipo->hide();
        cmbTipoMand->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { tipiMandato(); });
    connect(cmdPercorso, &QPushButton::clicked, this, [this] { percorsi(); });
    // currentIndexChanged also fires when the program fills or moves the combo, which is why
    // tipoCambiato() checks m_caricamento.
    connect(cmbTipoMand, &QComboBox::currentIndexChanged, this, [this] { tipoCambiato(); });
    for (QComboBox *c : {cmbTipoMand, cmbPercor})
        c->installEventFilter(this);
}

void GesMand1::costruisciGenerale()
{
    Picture1 = Pannello(this, QStringLiteral("Picture1"));
    // Each row names its day box and its price box; month and year are the two numbers after the
    // day. Emissione thus uses 5, 6 and 7 with price 8, and Scadenza 21, 22 and 23 with price 24.
    // leggiMandato() relies on the same numbering.
    const struct {
        const char *etichetta;
        int giorno, prezzo;
        double y;
    } date[] = {{"Emissione", 5, 8, 150},
                {"Acquisto", 10, 13, 550},
                {"Prima rata", 16, 19, 950},
                {"Scadenza", 21, 24, 1350}};
    for (int n = 0; n < 4; ++n) {
        const auto &d = date[n];
        EtichettaTwips(Picture1, QStringLiteral("lbData%1").arg(n), QLatin1String(d.etichetta), 120, d.y + 30,
                       1200);
        nuovaCasella(Picture1, d.giorno, 2, 1350, d.y, 420)->setAlignment(Qt::AlignCenter);
        nuovaCasella(Picture1, d.giorno + 1, 2, 1800, d.y, 420)->setAlignment(Qt::AlignCenter);
        nuovaCasella(Picture1, d.giorno + 2, 4, 2250, d.y, 650)->setAlignment(Qt::AlignCenter);
        cmdData[static_cast<std::size_t>(n)] = BottoneTwips(Picture1, QStringLiteral("cmdData%1").arg(n),
                                                            QStringLiteral(">"), 2930, d.y, 300, 285);
        SegnaSenzaControllo(cmdData[static_cast<std::size_t>(n)]);
        SegnaSoloTab(cmdData[static_cast<std::size_t>(n)]);
        connect(cmdData[static_cast<std::size_t>(n)], &QPushButton::clicked, this,
                [this, n] { dataScelta(n); });
        EtichettaTwips(Picture1, QStringLiteral("lbPrezzo%1").arg(n),
                       QLatin1String(n == 2 ? "prezzo rata" : "prezzo"), 3400, d.y + 30, 1100);
        nuovaCasella(Picture1, d.prezzo, 11, 4500, d.y, 1500);
    }
    EtichettaTwips(Picture1, QStringLiteral("lbPeriodo"), QStringLiteral("Periodo/Frazionamento"), 6300, 180,
                   2100);
    nuovaCasella(Picture1, 9, 4, 8450, 150, 620);
    cmbPeriodo = Combo(Picture1, QStringLiteral("cmbPeriodo"), 9120, 150, 1300);
    EtichettaTwips(Picture1, QStringLiteral("lbTasso"), QStringLiteral("Tasso int."), 6300, 580, 2100);
    nuovaCasella(Picture1, 14, 5, 8450, 550, 800);
    EtichettaTwips(Picture1, QStringLiteral("lbPerc1"), QStringLiteral("%"), 9300, 580, 200);
    EtichettaTwips(Picture1, QStringLiteral("lbTassazione"), QStringLiteral("Tassazione"), 6300, 980, 2100);
    nuovaCasella(Picture1, 15, 5, 8450, 950, 800);
    EtichettaTwips(Picture1, QStringLiteral("lbPerc2"), QStringLiteral("%"), 9300, 980, 200);
    EtichettaTwips(Picture1, QStringLiteral("lbCommiss"), QStringLiteral("Commiss."), 6300, 1380, 2100);
    nuovaCasella(Picture1, 20, 11, 8450, 1350, 1500);
    EtichettaTwips(Picture1, QStringLiteral("lbStato"), QStringLiteral("Stato"), 6300, 1780, 2100);
    cmbStato = Combo(Picture1, QStringLiteral("cmbStato"), 8450, 1750, 2000);

    EtichettaTwips(Picture1, QStringLiteral("lbContraente"), QStringLiteral("Contraente"), 120, 2230, 1200);
    nuovaCasella(Picture1, 25, 35, 1350, 2200, 4650);
    nuovaCasella(Picture1, 26, kCifreCodiceCliente, 6050, 2200, 950);
    EtichettaTwips(Picture1, QStringLiteral("lbAssicurato"), QStringLiteral("Assicurato"), 120, 2630, 1200);
    nuovaCasella(Picture1, 27, 35, 1350, 2600, 4650);
    nuovaCasella(Picture1, 28, kCifreCodiceCliente, 6050, 2600, 950);
    EtichettaTwips(Picture1, QStringLiteral("lbSito"), QStringLiteral("Sito"), 120, 3030, 1200);
    nuovaCasella(Picture1, 29, 60, 1350, 3000, 8000);
    EtichettaTwips(Picture1, QStringLiteral("lbUsername"), QStringLiteral("Username"), 120, 3430, 1200);
    nuovaCasella(Picture1, 30, 26, 1350, 3400, 3300);
    EtichettaTwips(Picture1, QStringLiteral("lbPassWord"), QStringLiteral("PassWord"), 4850, 3430, 1000);
    QLineEdit *password = nuovaCasella(Picture1, 31, 18, 5900, 3400, 2500);
    // Shown only while its button is held, never left in clear on the screen.
    password->setEchoMode(QLineEdit::Password);
    cmdPassword =
        BottoneTwips(Picture1, QStringLiteral("cmdPassword"), QStringLiteral("Mostra"), 8450, 3390, 900, 300);
    SegnaSenzaControllo(cmdPassword);
    // Without a focus policy, holding the button down leaves the focus in the box where the user
    // was, so looking at the password does not count as leaving that box.
    cmdPassword->setFocusPolicy(Qt::NoFocus);
    connect(cmdPassword, &QPushButton::pressed, this,
            [password] { password->setEchoMode(QLineEdit::Normal); });
    connect(cmdPassword, &QPushButton::released, this,
            [password] { password->setEchoMode(QLineEdit::Password); });
    EtichettaTwips(Picture1, QStringLiteral("lbNote"), QStringLiteral("Note"), 120, 3830, 1200);
    // A multi-line box cannot go through nuovaCasella(), so no typing limit or character filter is
    // attached here, and it has to be entered in m_txt by hand for testo() and impostaTesto() to
    // reach it.
    auto *note = new QPlainTextEdit(Picture1);
    note->setObjectName(QStringLiteral("Txt32"));
    forms::placeTwips(*note, 1350, 3800, 10000, 1450);
    note->installEventFilter(this);
    m_txt[32] = note;

    // activated fires on a choice made by the user and not on a change of index by the program, so
    // refilling the combo in aSchermo() does not set off periodoScelto().
    connect(cmbPeriodo, &QComboBox::activated, this, [this] { periodoScelto(); });
    cmbPeriodo->installEventFilter(this);
    cmbStato->installEventFilter(this);
}

// Builds the periodic withdrawals panel, which stands in place of Picture1 for the PAC type. It
// therefore carries its own boxes 83 and 84 instead of borrowing those of the general panel.
void GesMand1::costruisciPiano()
{
    pctPAC = Pannello(this, QStringLiteral("pctPAC"));
    auto *titolo = EtichettaTwips(pctPAC, QStringLiteral("lbPac"),
                                  QStringLiteral("Prelievi Periodici  (PAC)"), 60, 40, kLarghezza - 240, 285);
    titolo->setAlignment(Qt::AlignCenter);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    EtichettaTwips(pctPAC, QStringLiteral("lbPacTipo"), QStringLiteral("Tipo"), 120, 360, 2400);
    EtichettaTwips(pctPAC, QStringLiteral("lbPacImporto"), QStringLiteral("Importo"), 2700, 360, 1400);
    EtichettaTwips(pctPAC, QStringLiteral("lbPacPeriodo"), QStringLiteral("Periodicità"), 4250, 360, 1800);
    EtichettaTwips(pctPAC, QStringLiteral("lbPacDal"), QStringLiteral("dal"), 6300, 360, 1600);
    for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
        // Rows are 340 twips apart: row 0 at 660, row 1 at 1000. A tenth row starts at 3720 and,
        // with combos 315 high, ends at 4035, just above box 83 at 4100; an eleventh would overlap
        // it.
        const double y = 660 + r * 340;
        const auto i = static_cast<std::size_t>(r);
        cmbTipo[i] = Combo(pctPAC, QStringLiteral("cmbTipo%1").arg(r), 120, y, 2500);
        // The box numbers come from ModuloMandato, so the screen and the engine agree on which box
        // belongs to which row. The date takes three numbers in a row, from casellaGiorno(r) for
        // the day to the second after it for the year.
        nuovaCasella(pctPAC, ModuloMandato::casellaImporto(r), 11, 2700, y, 1450);
        nuovaCasella(pctPAC, ModuloMandato::casellaPeriodo(r), 2, 4250, y, 450);
        cmbPac[i] = Combo(pctPAC, QStringLiteral("cmbPac%1").arg(r), 4750, y, 1300);
        const int g = ModuloMandato::casellaGiorno(r);
        nuovaCasella(pctPAC, g, 2, 6300, y, 420)->setAlignment(Qt::AlignCenter);
        nuovaCasella(pctPAC, g + 1, 2, 6750, y, 420)->setAlignment(Qt::AlignCenter);
        nuovaCasella(pctPAC, g + 2, 4, 7200, y, 650)->setAlignment(Qt::AlignCenter);
        cmbTipo[i]->installEventFilter(this);
        cmbPac[i]->installEventFilter(this);
    }
    EtichettaTwips(pctPAC, QStringLiteral("lbTipoProd"), QStringLiteral("Tipo Prod."), 120, 4130, 1200);
    nuovaCasella(pctPAC, 83, 5, 1350, 4100, 900);
    cmdTipiPrel = BottoneTwips(pctPAC, QStringLiteral("cmdTipiPrel"),
                               QStringLiteral("Definizione &Tipi Prelievo"), 8200, 4080, 3000, 330);
    connect(cmdTipiPrel, &QPushButton::clicked, this, [this] { tipiPrelievo(); });
    EtichettaTwips(pctPAC, QStringLiteral("lbNotePac"), QStringLiteral("Note"), 120, 4530, 1200);
    auto *note = new QPlainTextEdit(pctPAC);
    note->setObjectName(QStringLiteral("Txt84"));
    forms::placeTwips(*note, 1350, 4500, 10000, 800);
    note->installEventFilter(this);
    m_txt[84] = note;
}

// Only the captions are made here. The boxes beside them are 9, 25, 27 and 32 of the general
// panel, which applicaLayout() moves in when the type is a current account and takes back
// otherwise.
void GesMand1::costruisciContoCorrente()
{
    pctContoCorr = Pannello(this, QStringLiteral("pctContoCorr"));
    QLabel *saldo = EtichettaTwips(pctContoCorr, QStringLiteral("lbSaldo"),
                                   QStringLiteral("Movimento di Saldo"), 60, 250, 1750, 500);
    saldo->setWordWrap(true);
    EtichettaTwips(pctContoCorr, QStringLiteral("lbIban"), QStringLiteral("Codice IBAN"), 60, 790, 1750);
    EtichettaTwips(pctContoCorr, QStringLiteral("lbVarie"), QStringLiteral("Varie"), 60, 1190, 1750);
    EtichettaTwips(pctContoCorr, QStringLiteral("lbNoteCC"), QStringLiteral("Note"), 60, 1790, 900);
}

void GesMand1::costruisciComandi()
{
    const char *testi[] = {"&CONFERMA", "&USCITA", "&ELIMINA IL MANDATO", " &ELIMINA   MARRIAGE"};
    for (int i = 0; i < 4; ++i) {
        // A step of 2400 with a width of 2300 leaves 100 twips between buttons, which start at 60,
        // 2460, 4860 and 7260. leggiMandato() may widen the third and push the fourth along.
        CmdI[static_cast<std::size_t>(i)] = BottoneTwips(
            this, QStringLiteral("CmdI%1").arg(i), QLatin1String(testi[i]), 60 + i * 2400, kTopComandi, 2300);
        CmdI[static_cast<std::size_t>(i)]->installEventFilter(this);
        connect(CmdI[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    SegnaSenzaControllo(CmdI[1]);
    // The deletion (or unlinking) goes by the mandate as loaded, whatever a box holds.
    SegnaSenzaControllo(CmdI[2]);
    cmdCreaCedole = BottoneTwips(this, QStringLiteral("cmdCreaCedole"), QStringLiteral("Crea Cedole"), 9800,
                                 kTopComandi, 1700);
    connect(cmdCreaCedole, &QPushButton::clicked, this, [this] { PctCedole->creaCedole(); });
}

// Clearing and filling emit currentIndexChanged, so for the type combo the caller must have
// m_caricamento on. Each entry's number goes into the item data, from which applicaLayout() reads
// the type.
void GesMand1::riempiCombo(QComboBox *combo, const ComboModulo &voci)
{
    combo->clear();
    for (const ComboModulo::Voce &v : voci.voci)
        combo->addItem(v.testo, QVariant(v.dato));
    combo->setCurrentIndex(voci.indice);
}

// ---- Loading ----

void GesMand1::carica()
{
    m_caricamento = true;
    m_errore = 0;
    gParametro = 0;
    gMessaggio.clear();
    m_modulo.mandato = gCodMandato.trimmed();
    // Emptied before reading, so that a mandate with no row, or a read that fails halfway, shows
    // blanks and not the values of an earlier load.
    for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
        m_modulo.txt(i) = QString();
    // A list that cannot be read keeps what it had: the mandate itself still loads.
    (void)vb::ResumeNext([this] { CaricaPercorsi(m_modulo, gDbDati); });
    (void)vb::ResumeNext([this] { CaricaTipiPac(m_modulo, gDbDati); });
    CaricaTipiMandato(*cmbTipoMand, gDbDati);
    // The types are read into the widget and copied to the model from there. Both lists must keep
    // the same order, since an index found in one is used in the other.
    m_modulo.tipoMand.svuota();
    for (int i = 0; i < cmbTipoMand->count(); ++i)
        m_modulo.tipoMand.aggiungi(cmbTipoMand->itemText(i), cmbTipoMand->itemData(i).toLongLong());

    lbMandato->setText(QLatin1Char(' ') + m_modulo.mandato + QLatin1Char(' '));
    // Kept apart from gCodCliente because the name lookups can make another client current; the
    // holder rows of this mandate are still read under the client it was opened for.
    m_cliente = gCodCliente;
    TxtCodCli->setText(QString::number(gCodCliente));
    TxtNomeCli->setText(RileggiTestataCliente(gCodCliente).trimmed());
    m_modulo.ultimoProdotto = QStringLiteral(" ");
    m_modulo.identitaUltimoProdotto = 0;
    m_modulo.txt(1) = QStringLiteral(" ");
    Txt(1)->setEnabled(false);

    leggiMandato();
    // The layout first: it sets the boxes' lengths the loaded texts must fit.
    riempiCombo(cmbTipoMand, m_modulo.tipoMand);
    // Reads the type from the combo's current entry, so it has to follow the filling of the combo
    // as well as precede the texts.
    applicaLayout();
    aSchermo();
    mostraProdotto();
    cmbTipoMand->setEnabled(false);
    cmdTipo->show();
    PctCedole->inizia(m_modulo.mandato, Oggi());
    m_caricamento = false;
}

// Reads the mandate, its plan and its holders into m_modulo, then fills the gaps from the product
// and by calculation. A database error is shown and does not stop the load: the steps after the
// catch go on with whatever was read up to then.
void GesMand1::leggiMandato()
{
    m_modulo.tipoMand.indice = 0;
    int tipo = 0;
    m_senzaRata = true;
    m_modulo.letto = {};
    m_modulo.caricate.reset();
    m_modulo.pianoLetto = {};
    m_modulo.identitaCliente = 0;
    m_modulo.marriageMostrato = 0;
    m_modulo.identitaMarriage = 0;
    m_modulo.intestatarioLetto = {};
    m_modulo.intestatariLetti = {};
    try {
        // The rows are kept as they stood at this moment, next to the values in the boxes.
        // modificheAbbandonate() passes letto and intestatariLetti to the removal, so that a
        // mandate changed since this reading can be recognised.
        m_modulo.letto = RecordLetto::leggi(gDbDati, QStringLiteral("Mandati"),
                                            {QStringLiteral("ManMandato")}, {m_modulo.mandato});
        m_modulo.pianoLetto = RecordLetto::leggi(gDbDati, QStringLiteral("MandatiPac"),
                                                 {QStringLiteral("PacMandato")}, {m_modulo.mandato});
        // The holder row of this client alone, while intestatariLetti below is read by mandate
        // only and so covers its other holders too.
        m_modulo.intestatarioLetto =
            RecordLetto::leggi(gDbDati, QStringLiteral("Cointestatari"),
                               {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                               {m_modulo.mandato, dao::Value(static_cast<long long>(m_cliente))});
        m_modulo.intestatariLetti = RecordLetto::leggi(gDbDati, QStringLiteral("Cointestatari"),
                                                       {QStringLiteral("CoMandato")}, {m_modulo.mandato});
        m_modulo.identitaCliente = IdentitaCliente(gDbDati, m_cliente);
        dao::Recordset rs =
            gDbDati.openRecordset(QStringLiteral("SELECT * FROM Mandati WHERE ManMandato = ?"),
                                  dao::RecordsetType::Snapshot, {m_modulo.mandato});
        if (!rs.eof()) {
            auto campo = [&rs](const char *nome) { return rs.field(QLatin1String(nome)); };
            auto numero = [&](const char *nome) { return campi::numero(campo(nome)); };
            auto testoCampo = [&](const char *nome) { return ValoreTesto(campo(nome)); };
            // Spreads a stored date over three consecutive boxes: ManRata goes to 16, 17 and 18. A
            // stored 0 means no date and leaves a blank in each, not a day counted from zero.
            auto data = [&](const char *nome, int giorno) {
                const double d = numero(nome);
                if (d != 0) {
                    const vb::Date x(d);
                    m_modulo.txt(giorno) = TestoGiorno(x);
                    m_modulo.txt(giorno + 1) = TestoMese(x);
                    m_modulo.txt(giorno + 2) = TestoAnno(x);
                } else {
                    m_modulo.txt(giorno) = m_modulo.txt(giorno + 1) = m_modulo.txt(giorno + 2) =
                        QStringLiteral(" ");
                }
            };
            // Any text other than blanks marks the mandate as closed, whereas ManDAS further down
            // counts only when it is exactly "S".
            m_modulo.chiuso = !campi::testo(campo("ManChiuso")).trimmed().isEmpty();
            const QString prodotto = campi::testo(campo("ManProdotto"));
            m_modulo.ultimoProdotto = prodotto.trimmed().isEmpty() ? QStringLiteral(" ") : prodotto.trimmed();
            m_modulo.identitaUltimoProdotto = IdentitaRiga(gDbDati, QStringLiteral("TabProdotti"),
                                                           QStringLiteral("Codice"), prodotto.trimmed());
            m_modulo.txt(1) = prodotto.isEmpty() ? QStringLiteral(" ") : prodotto;
            m_modulo.txt(4) = testoCampo("ManISIN");
            m_modulo.txt(9) = vb::CStr(numero("ManPeriodo"));
            // Kept aside because the product copy may later write to box 9, and because for a
            // current account the number is a balance movement that has to be put back as it was
            // stored.
            m_periodoCaricato = m_modulo.txt(9);
            m_modulo.periodo.seleziona(vb::CInt(numero("ManTipoPeriodo")));
            data("ManEmissioneDat", 5);
            data("ManAcquistoDat", 10);
            data("ManRata", 16);
            data("ManScadenza", 21);
            // Remembers that no first instalment date was stored, so that one is worked out at the
            // end. It starts as true, so a mandate without a row goes the same way.
            m_senzaRata = numero("ManRata") == 0;
            const std::pair<int, const char *> importi[] = {
                {8, "ManEmissioneImp"}, {13, "ManAcquistoImp"}, {14, "ManCedola"},     {15, "ManTassazione"},
                {19, "ManRataImp"},     {20, "ManCommissioni"}, {24, "ManScadenzaImp"}};
            for (const auto &[i, nome] : importi)
                m_modulo.txt(i) = vb::CStr(numero(nome));
            m_modulo.stato.seleziona(vb::CInt(numero("ManStato")));
            const std::pair<int, const char *> testi[] = {{25, "ManContraente"}, {27, "ManAssicurato"},
                                                          {29, "ManSito"},       {30, "ManUId"},
                                                          {31, "ManPassWd"},     {32, "ManNote"}};
            for (const auto &[i, nome] : testi)
                m_modulo.txt(i) = testoCampo(nome);
            // The stored blank of "no password" would show as one dot.
            if (m_modulo.txt(31).trimmed().isEmpty()) m_modulo.txt(31).clear();
            // The PAC panel hides Picture1, so its boxes 83 and 84 repeat the username and note
            // fields read into 30 and 32.
            m_modulo.txt(83) = m_modulo.txt(30);
            m_modulo.txt(84) = m_modulo.txt(32);
            const QString percorso = campi::testo(campo("ManPercorso")).trimmed();
            // The stored path is matched by its trimmed text, not by a code. If no entry matches,
            // the index stays as it was.
            for (std::size_t i = 0; i < m_modulo.percorso.voci.size(); ++i)
                if (m_modulo.percorso.voci[i].testo.trimmed() == percorso) {
                    m_modulo.percorso.indice = static_cast<int>(i);
                    break;
                }
            CaricaPac(m_modulo, gDbDati);
            m_modulo.das = campi::testo(campo("ManDAS")) == QLatin1String("S");
            QString mappa = campi::testo(campo("ManMappa"));
            if (mappa.trimmed().isEmpty()) mappa = QStringLiteral("F");
            // The type is recognised by its first letter: a blank ManMappa becomes "F" and picks
            // the first entry whose text begins with F. Entries must therefore begin with distinct
            // letters to be told apart; with no match tipo stays 0, the first entry.
            for (std::size_t i = 0; i < m_modulo.tipoMand.voci.size(); ++i)
                if (m_modulo.tipoMand.voci[i].testo.left(1) == mappa.left(1)) {
                    tipo = static_cast<int>(i);
                    break;
                }
        }
        rs.close();

        // The product, the linked holder and the holders' count.
        m_prodotto = ProdottoMandato();
        const QString prodotto = m_modulo.txt(1).trimmed();
        if (!prodotto.isEmpty()) {
            const auto p = gDbDati.firstRow(
                QStringLiteral("SELECT Descrizione, BuoniCattivi FROM TabProdotti WHERE Codice = ?"),
                {prodotto});
            // Means that the mandate names a product, not that TabProdotti holds it: with an
            // unknown code the description and the risk are empty and the flag is still set.
            m_prodotto.datiProdotto = true;
            m_prodotto.rischio = p ? vb::CStr(campi::numero((*p)[1])).left(1) : QString();
            m_prodotto.descrizione = p ? campi::testo((*p)[0]).trimmed() : QString();
        }
        const auto co = gDbDati.firstRow(
            QStringLiteral("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
            {m_modulo.mandato, dao::Value(static_cast<long long>(m_cliente))});
        // A missing holder row, a null and a 0 all come to 0, which means no marriage: the unlink
        // button is hidden and boxes 2 and 3 stay blank. Otherwise the value is the code of the
        // linked client.
        const long long legato = co && !(*co)[0].isNull() ? (*co)[0].toLong() : 0;
        CmdI[3]->setVisible(legato >= 1);
        if (legato >= 1) {
            m_modulo.txt(2) = QString::number(legato);
            // The name is taken from the global the lookup fills, so it must be read straight
            // after it. The lookup can leave the linked client current, which done() undoes on
            // leaving.
            LeggiTestataCliente(static_cast<std::int32_t>(legato));
            m_modulo.txt(3) = gCliRagsoc.text().trimmed();
        }
        marriageMostrato();
        m_cointestatari = ContaCointestatari(gDbDati, m_modulo.mandato);
    } catch (const vb::Error &e) {
        MostraAvviso(
            {QStringLiteral("ERRORE NELLA LETTURA DEL MANDATO ") + m_modulo.mandato + QChar(10) + e.text(),
             vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    }
    // The same button has two meanings, by the number of holders: with one it deletes the mandate,
    // with two or more it only detaches this holder, and with none it is hidden.
    CmdI[2]->setVisible(m_cointestatari >= 1);
    CmdI[2]->setText(m_cointestatari >= 2 ? QStringLiteral("&DISABBINA  IL COINTESTATARIO")
                                          : QStringLiteral("&ELIMINA IL MANDATO"));
    {
        // The longer caption needs more than the button's width: the button grows to show it whole
        // and the marriage button beside it moves along.
        const int largo = std::max(forms::twipsToPixels(2300, this), CmdI[2]->sizeHint().width());
        CmdI[2]->resize(largo, CmdI[2]->height());
        // QRect::right() is the last pixel inside the button, hence the + 1. At normal width the
        // two terms agree: 4860 + 2300 + 100 = 7260 = 60 + 3 * 2400, so the marriage button moves
        // only when the caption needs more.
        const int dopo = CmdI[2]->geometry().right() + 1 + forms::twipsToPixels(100, this);
        CmdI[3]->move(std::max(forms::twipsToPixels(60 + 3 * 2400, this), dopo), CmdI[3]->y());
    }

    // What the mandate stored is its own: the product fills only the boxes it left empty.
    (void)vb::ResumeNext(
        [this] { CopiaDatiProdotto(m_modulo, gDbDati, m_modulo.txt(5), CopiaProdotto::SoloVuote); });
    // A current account's box 9 is its balance movement, not a period the product could give.
    if (tipo >= 0 && tipo < static_cast<int>(m_modulo.tipoMand.voci.size()) &&
        m_modulo.tipoMand.voci[static_cast<std::size_t>(tipo)].dato == kTipoContoCorrente)
        m_modulo.txt(9) = m_periodoCaricato;
    // A stored amount is respected; a blank or a 0 is replaced by the calculated one. This follows
    // the product copy, so the calculation sees the values the product has supplied.
    const QString rata = m_modulo.txt(19).trimmed();
    if (rata.isEmpty() || NumeroCasella(rata) == 0) m_modulo.txt(19) = CalcolaImportoRata(m_modulo);
    if (m_senzaRata) DataPrimaCedola(m_modulo);
    // Asked only after the instalment amount and the first date have been filled in, since the
    // check must see the calculated values as well as the stored ones.
    m_modulo.creaCedoleVisibile = DatiCedoleCompleti(m_modulo);
    // The calls above ran with index 0. The mandate's own type enters the model only here, and
    // moving this line up would change what they work on.
    m_modulo.tipoMand.indice = tipo;
    // Done once the product and calculated values are in the model, so they count as loaded and
    // not as the user's changes. A mandate whose row was not found skips it.
    if (m_modulo.letto.trovato()) m_modulo.ricordaCaricate();
}

// The reverse of aSchermo(). From the combos it takes only the index, so their entries must still
// be those the model filled them with.
void GesMand1::daSchermo()
{
    for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
        m_modulo.txt(i) = testo(i);
    m_modulo.tipoMand.indice = cmbTipoMand->currentIndex();
    m_modulo.periodo.indice = cmbPeriodo->currentIndex();
    m_modulo.stato.indice = cmbStato->currentIndex();
    m_modulo.percorso.indice = cmbPercor->currentIndex();
    for (std::size_t r = 0; r < cmbTipo.size(); ++r) {
        m_modulo.tipoPac[r].indice = cmbTipo[r]->currentIndex();
        m_modulo.pac[r].indice = cmbPac[r]->currentIndex();
    }
    m_modulo.chiuso = chkClose->isChecked();
    m_modulo.das = chkDAS->isChecked();
    // isHidden() and not isVisible(): the latter is false for every child while the screen itself
    // is not yet shown, and would lose the state set by aSchermo().
    m_modulo.creaCedoleVisibile = !cmdCreaCedole->isHidden();
}

void GesMand1::aSchermo()
{
    // The previous value is put back at the end, not a plain false, because carica() calls this
    // with the flag already on and still needs it afterwards.
    const bool prima = m_caricamento;
    m_caricamento = true;
    for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
        impostaTesto(i, m_modulo.txt(i));
    // An equal number of entries is taken to mean the same list, so only the selection moves; the
    // other combos are refilled each time.
    if (cmbTipoMand->count() != static_cast<int>(m_modulo.tipoMand.voci.size()))
        riempiCombo(cmbTipoMand, m_modulo.tipoMand);
    else
        cmbTipoMand->setCurrentIndex(m_modulo.tipoMand.indice);
    riempiCombo(cmbPeriodo, m_modulo.periodo);
    riempiCombo(cmbStato, m_modulo.stato);
    riempiCombo(cmbPercor, m_modulo.percorso);
    for (std::size_t r = 0; r < cmbTipo.size(); ++r) {
        riempiCombo(cmbTipo[r], m_modulo.tipoPac[r]);
        riempiCombo(cmbPac[r], m_modulo.pac[r]);
    }
    chkClose->setChecked(m_modulo.chiuso);
    chkDAS->setChecked(m_modulo.das);
    cmdCreaCedole->setVisible(m_modulo.creaCedoleVisibile);
    m_caricamento = prima;
}

// Depends on m_contoCorrente, so it has to run after applicaLayout(): a current account does not
// offer the product data even when it names a product.
void GesMand1::mostraProdotto()
{
    TxtDescrProd->setText(m_prodotto.descrizione);
    cmdDalProd->setVisible(m_prodotto.datiProdotto && !m_contoCorrente);
}

void GesMand1::tipoCambiato()
{
    if (m_caricamento) return;
    applicaLayout();
}

// Puts everything back to the general layout and then applies what the type changes, so the result
// does not depend on which type was shown before. A step added to one of the cases needs its
// opposite in the common part, or it would linger after the next change of type.
void GesMand1::applicaLayout()
{
    // The type is the number in the item data, not the position in the list. With nothing selected
    // it is -1, which matches no case and keeps the general layout.
    const long long tipo = cmbTipoMand->currentIndex() >= 0 ? cmbTipoMand->currentData().toLongLong() : -1;
    const bool prima = m_caricamento;
    m_caricamento = true;
    // The general layout first, every time.
    cmdPercorso->hide();
    cmbPercor->hide();
    pctPAC->hide();
    pctContoCorr->hide();
    Picture1->show();
    lbCodIsin->show();
    Txt(4)->show();
    cmbPeriodo->show();
    chkDAS->show();
    m_contoCorrente = false;
    struct Posto {
        int i;
        double x, y, larghezza, altezza;
    };
    // The same positions and widths as in costruisciGenerale(), repeated because a current account
    // moves these four boxes away. A change made there must be made here too.
    const Posto generale[] = {{9, 8450, 150, 620, 285},
                              {25, 1350, 2200, 4650, 285},
                              {27, 1350, 2600, 4650, 285},
                              {32, 1350, 3800, 10000, 1450}};
    for (const Posto &p : generale) {
        // Moving a widget to another parent hides it, so show() has to be called after
        // setParent(), here and in the current account case below.
        Txt(p.i)->setParent(Picture1);
        forms::placeTwips(*Txt(p.i), p.x, p.y, p.larghezza, p.altezza);
        Txt(p.i)->show();
    }
    casella(9)->setEnabled(true);
    casella(9)->setReadOnly(false);
    // Drops the grey given to the box by a current account; the enabled and read-only states are
    // restored for the same reason.
    casella(9)->setPalette(QPalette());
    limitaCasella(9, 4);
    limitaCasella(25, 35);
    for (int i : {25, 27}) {
        QPalette tavolozza = casella(i)->palette();
        tavolozza.setColor(QPalette::Base, gColoreFocus);
        casella(i)->setPalette(tavolozza);
    }

    switch (tipo) {
    case kTipoPensione:
        cmdPercorso->show();
        cmbPercor->show();
        break;
    case ModuloMandato::kTipoPac:
        pctPAC->show();
        Picture1->hide();
        break;
    case kTipoContoCorrente: {
        m_contoCorrente = true;
        lbCodIsin->hide();
        Txt(4)->hide();
        const Posto conto[] = {{9, 1845, 360, 1100, 285},
                               {25, 1845, 760, 3400, 285},
                               {27, 1845, 1160, 4650, 285},
                               {32, 980, 1760, 10000, 1450}};
        for (const Posto &p : conto) {
            Txt(p.i)->setParent(pctContoCorr);
            forms::placeTwips(*Txt(p.i), p.x, p.y, p.larghezza, p.altezza);
            Txt(p.i)->show();
        }
        // The period of a current account is the number of its balance movement, read-only; a
        // double click or F4 opens that movement.
        m_modulo.txt(9) = m_periodoCaricato;
        // Written to the box as well as to the model: after a load aSchermo() would copy it over,
        // but when the user changes the type nothing else does, and box 9 would still show a
        // period.
        impostaTesto(9, m_periodoCaricato);
        limitaCasella(9, 9);
        casella(9)->setReadOnly(true);
        {
            QPalette bloccata = casella(9)->palette();
            bloccata.setColor(QPalette::Base, palette().color(QPalette::Window));
            casella(9)->setPalette(bloccata);
        }
        // Box 25 sits beside the IBAN caption here and its limit drops from 35 to 27. A stored
        // text of 30 characters is still shown whole, with maxLength at 30.
        limitaCasella(25, 27);
        for (int i : {25, 27}) {
            QPalette tavolozza = casella(i)->palette();
            tavolozza.setColor(QPalette::Base, Qt::white);
            casella(i)->setPalette(tavolozza);
        }
        chkDAS->hide();
        cmbPeriodo->hide();
        pctContoCorr->setGeometry(Picture1->geometry());
        pctContoCorr->show();
        Picture1->hide();
        break;
    }
    default:
        break;
    }
    cmdDalProd->setVisible(m_prodotto.datiProdotto && !m_contoCorrente);
    m_caricamento = prima;
}

// Changes the nominal limit without cutting the text now in the box, which setMaxLength() would
// otherwise shorten. It is for single-line boxes only: for 32 and 84 casella() gives null.
void GesMand1::limitaCasella(int i, int limite)
{
    QLineEdit *box = casella(i);
    box->setProperty(kLimite, limite);
    box->setMaxLength(std::max(limite, int(box->text().size())));
}

// Flattens the editable state into a list of strings compared position by position. Texts are
// trimmed, so the single blank that stands for no value equals an empty box. A control added to
// the screen must be added here too, or a change to it would go unnoticed on leaving.
QStringList GesMand1::fotografia() const
{
    QStringList f;
    for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
        f << testo(i).trimmed();
    for (const QComboBox *c : {cmbTipoMand, cmbPeriodo, cmbStato, cmbPercor})
        f << QString::number(c->currentIndex());
    for (std::size_t r = 0; r < cmbTipo.size(); ++r)
        f << QString::number(cmbTipo[r]->currentIndex()) << QString::number(cmbPac[r]->currentIndex());
    f << QString::number(chkClose->isChecked()) << QString::number(chkDAS->isChecked());
    return f;
}

// A new mandate counts as unconfirmed even if nothing was typed, because its row is already in the
// database.
bool GesMand1::modificheNonConfermate()
{
    return m_nuovo || fotografia() != m_caricato;
}

void GesMand1::done(int risultato)
{
    // A new mandate gets only this question, and lasciaModifiche() is not asked as well. Any
    // answer but yes returns before the base class is called, so the screen stays open; No is the
    // default button.
    if (m_nuovo) {
        // Leaving takes the new mandate away with its holder row, typed data or not: the question
        // says so, once.
        if (MostraAvviso({QStringLiteral("IL MANDATO ") + m_modulo.mandato.trimmed() +
                              QStringLiteral(" NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?"),
                          vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                          shell::programName().toUpper() + QStringLiteral(" -USCITA")}) != vb::vbYes)
            return;
        modificheAbbandonate();
    } else if (!lasciaModifiche()) {
        return;
    }
    // The lookups made other clients current: the caller gets its own back.
    m_clienteChiamante.ripristina();
    // Comes last because it closes the screen: by then the caller's client must already be current
    // again.
    Schermata::done(risultato);
}

// Acts only on a new mandate. m_nuovo is cleared before the database is touched, so a second call
// on the way out finds nothing to do and does not try the removal again.
void GesMand1::modificheAbbandonate()
{
    if (!m_nuovo) return;
    // The new mandate was left unconfirmed: the bare row the list wrote for it goes with it, by
    // whichever way the screen or the program ends.
    m_nuovo = false;
    // The present state becomes the new baseline, so modificheNonConfermate() answers no from here
    // on and the user is not asked again about the same data.
    m_caricato = fotografia();
    try {
        const EsitoMandatoVuoto esito =
            TogliMandatoVuoto(gDbDati, m_modulo.mandato, m_modulo.letto, m_modulo.intestatariLetti);
        // If the rows no longer match those read at loading, the mandate is left in the database
        // and the user is told so; the screen can still be closed.
        if (esito.cambiato)
            MostraAvviso({QStringLiteral("IL MANDATO ") + m_modulo.mandato +
                              QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(esito.proprio) +
                              QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                              QStringLiteral("NON CANCELLATO"),
                          vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    } catch (const vb::Error &e) {
        // A failed write is only reported: the row may remain, and since m_nuovo is already false
        // no other attempt is made from here.
        MostraAvviso({QStringLiteral("Errore in scrittura: operazione impossibile") + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    }
}

} // namespace nivaro
