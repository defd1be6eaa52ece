#include "clients/GesCliC.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Liste.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace nivaro
{

using clienti::Casella;
using clienti::Ricerca;
using clienti::StatoCliente;

namespace
{

const QColor kGrigio(192, 192, 192);
const QColor kBlu(0, 0, 128);
const char *const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                               "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
const QString kParametri = QStringLiteral("PARAMETRI");
constexpr int kTastoEsc = 27;

// Left, top and width in twips of boxes 0-37; the label, when there is one, sits to the left.
struct Posto {
    int x, y, w;
    int xe = 0, we = 0; // the label
};
const Posto kPosti[clienti::kCaselleRecord] = {
    {1500, 120, 1300, 60, 1400},    // 0 code
    {1500, 540, 2100, 60, 1400},    // 1 tax code
    {4900, 540, 1700, 3700, 1150},  // 2 VAT number
    {4900, 120, 4700, 3700, 1150},  // 3 name
    {2900, 120, 750},               // 4 group
    {1500, 960, 4400, 60, 1400},    // 5 address
    {7500, 540, 400, 6700, 750},    // 6 sex
    {7500, 960, 800, 6700, 750},    // 7 postal code
    {1500, 1380, 4400, 60, 1400},   // 8 locality
    {6000, 1380, 500},              // 9 province
    {7500, 1380, 600, 6700, 750},   // 10 nation
    {8200, 1380, 400},              // 11 hidden
    {1500, 1800, 2100, 60, 1400},   // 12 telephone
    {1500, 2220, 4400, 60, 1400},   // 13 place of birth
    {6300, 2220, 450, 6000, 280},   // 14 day
    {6800, 2220, 450},              // 15 month
    {7300, 2220, 750},              // 16 year
    {1500, 2640, 2200, 60, 1400},   // 17 document
    {3750, 2640, 350},              // 18 document type
    {4900, 2640, 3200, 4200, 650},  // 19 issued by
    {8500, 2640, 1500, 8200, 280},  // 20 issued on
    {1500, 3060, 4400, 60, 1400},   // 21 bank account
    {7300, 3060, 450, 6000, 1250},  // 22 last visit day
    {7800, 3060, 450},              // 23 month
    {8300, 3060, 750},              // 24 year
    {10550, 3060, 750, 9430, 1100}, // 25 visit time
    {4600, 1800, 2000, 3700, 850},  // 26 telephone 1
    {6700, 1800, 2000},             // 27 telephone 2
    {9300, 1800, 2000, 8800, 450},  // 28 fax
    {1500, 3480, 600, 60, 1400},    // 29 relations
    {7300, 3480, 600, 6000, 1250},  // 30 acknowledgements
    {1500, 3900, 600, 60, 1400},    // 31 references
    {7300, 3900, 600, 6000, 1250},  // 32 activity
    {1500, 4320, 400, 60, 1400},    // 33 risk profile
    {3400, 4320, 450, 2200, 1150},  // 34 effective day
    {3900, 4320, 450},              // 35 month
    {4400, 4320, 750},              // 36 year
    {1500, 4740, 5600, 60, 1400},   // 37 remark
};
constexpr int kAltezzaCasella = 315;

void tingiMese(QLineEdit *box, bool pianificato)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, pianificato ? QColor(0, 255, 0) : kGrigio);
    p.setColor(QPalette::Text, kBlu);
    box->setPalette(p);
    QFont f = box->font();
    f.setBold(pianificato);
    box->setFont(f);
}

QString titoloProgramma()
{
    return shell::programName().toUpper();
}

} // namespace

GesCliC::GesCliC(QWidget *parent) : Schermata(QStringLiteral("GesCliC"), parent)
{
    costruisci();
    impostaTasti();
    carica();
}

void GesCliC::coloraMese(int mese, bool pianificato)
{
    tingiMese(Txt[std::size_t(clienti::kPrimoMese + mese - 1)], pianificato);
}

GesCliC::~GesCliC()
{
    if (!m_chiusa) chiudiRicerca();
    if (m_clientiAperti) ChiudiClienti();
}

void GesCliC::costruisci()
{
    impostaDimensioneMinima(12200, 7300);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    QFont liste = fisso;
    liste.setPointSizeF(9);

    for (int i = 0; i < clienti::kCaselleRecord; ++i) {
        const clienti::CasellaCliente &c = Casella(i);
        const Posto &p = kPosti[i];
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setFont(fisso);
        box->setMaxLength(c.lunghezza);
        forms::placeTwips(*box, p.x, p.y, p.w, kAltezzaCasella);
        Txt[std::size_t(i)] = box;
        if (p.we > 0) {
            auto *etichetta = new QLabel(QString::fromUtf8(c.etichetta), this);
            forms::placeTwips(*etichetta, p.xe, p.y + 30, p.we, 255);
            Etichetta[std::size_t(i)] = etichetta;
        }
        const Filtro filtro =
            c.tipo == clienti::TipoCampo::Cifre
                ? Filtro::Cifre
                : (c.tipo == clienti::TipoCampo::Decimali ? Filtro::Decimali : Filtro::Maiuscole);
        CampoTesto *campo = CampoTesto::applica(box, filtro);
        // Enter, Up and Down walk the ring of boxes: the screen moves the focus itself.
        campo->impostaInvioAvanza(false);
        if (c.ricerca != Ricerca::Nessuna) campo->impostaRicerca([this, i] { RicercaCampo(i); });
        // The code box finds the client to show: nothing typed there is work to keep.
        if (i == 0) {
            SoloRicerca(box);
            campo->impostaControlloUscita([this] { lasciaCodice(); });
        } else {
            campo->impostaControlloUscita([this, i] { lasciaCasella(i); });
        }
        box->installEventFilter(this);
    }
    for (int i : {4, 6, 9, 33})
        Txt[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    Txt[4]->setReadOnly(true);
    Txt[11]->hide();
    for (int i = 22; i <= 24; ++i)
        Txt[std::size_t(i)]->setEnabled(false);
    LbNote = Etichetta[37];

    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbCliTab%1").arg(i));
        const Posto &p = kPosti[29 + i];
        forms::placeTwips(*l, p.x + p.w + 100, p.y + 30, 3400, 255);
        lbCliTab[std::size_t(i)] = l;
    }

    auto *abbinamento = new QLabel(QStringLiteral("Abbin."), this);
    forms::placeTwips(*abbinamento, 9750, 150, 600, 255);
    LabAbb = new QLabel(this);
    LabAbb->setObjectName(QStringLiteral("LabAbb"));
    LabAbb->setFrameShape(QFrame::Panel);
    LabAbb->setFrameShadow(QFrame::Sunken);
    forms::placeTwips(*LabAbb, 10400, 120, 1300, kAltezzaCasella);

    chkFinto = new QCheckBox(QStringLiteral("Finto"), this);
    chkFinto->setObjectName(QStringLiteral("chkFinto"));
    forms::placeTwips(*chkFinto, 8100, 555, 900, 285);
    chkVovovu = new QCheckBox(QStringLiteral("Vovovu"), this);
    chkVovovu->setObjectName(QStringLiteral("chkVovovu"));
    forms::placeTwips(*chkVovovu, 9100, 555, 1100, 285);
    chkChiuso = new QCheckBox(QStringLiteral("Chiuso"), this);
    chkChiuso->setObjectName(QStringLiteral("chkChiuso"));
    forms::placeTwips(*chkChiuso, 8700, 4335, 1100, 285);
    // Ticking "Finto" makes a test client; the sex box follows the tick.
    connect(chkFinto, &QCheckBox::toggled, this, [this](bool spuntato) {
        if (!m_bloccaModifiche) Txt[6]->setText(spuntato ? QStringLiteral("X") : QStringLiteral(" "));
    });

    auto *eta = new QLabel(QStringLiteral("Età pensionabile"), this);
    forms::placeTwips(*eta, 5500, 4350, 1700, 255);
    cmbEta = new QComboBox(this);
    cmbEta->setObjectName(QStringLiteral("cmbEta"));
    forms::placeTwips(*cmbEta, 7200, 4320, 900, kAltezzaCasella);

    frmVisite = new QGroupBox(QStringLiteral("Visite period."), this);
    frmVisite->setObjectName(QStringLiteral("frmVisite"));
    forms::placeTwips(*frmVisite, 60, 5160, 8300, 1050);
    for (int m = 1; m <= 12; ++m) {
        const int i = clienti::kPrimoMese + m - 1;
        auto *box = new QLineEdit(QString::fromLatin1(kMesi[m - 1]), frmVisite);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(fisso);
        forms::placeTwips(*box, 120 + (m - 1) * 675, 270, 640, kAltezzaCasella);
        tingiMese(box, false);
        box->installEventFilter(this);
        Txt[std::size_t(i)] = box;
        // The month's colour is the plan the record saves: a click on it is work, except on the record
        // opened for a given client, which writes the month as it is clicked.
        DelRecord(box, [this, m] {
            if (m_solaLettura) return QString();
            return mesePianificato(m) ? QStringLiteral("1") : QStringLiteral("0");
        });
        auto *b = new QPushButton(frmVisite);
        b->setObjectName(QStringLiteral("cmdCau%1").arg(m));
        forms::placeTwips(*b, 120 + (m - 1) * 675, 630, 640, 330);
        b->hide();
        cmdCau[std::size_t(m)] = b;
    }
    auto *azioni = new QLabel(QStringLiteral("Interventi"), this);
    forms::placeTwips(*azioni, 8500, 5300, 1200, 255);
    cmbAzioni = new QComboBox(this);
    cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    cmbAzioni->setFont(liste);
    forms::placeTwips(*cmbAzioni, 8500, 5580, 1500, kAltezzaCasella);

    for (int i = 0; i < 4; ++i) {
        auto *l = new QListWidget(this);
        l->setObjectName(QStringLiteral("Lista%1").arg(i));
        l->setFont(liste);
        l->installEventFilter(this);
        connect(l, &QListWidget::itemDoubleClicked, this, [this] {
            if (m_listaAperta) Txt[std::size_t(m_campoLista)]->setFocus();
        });
        Lista[std::size_t(i)] = l;
    }

    const char *testi[5] = {"&CONFERMA", "&USCITA", "&ELIMINA", "&ANNULLA", "&STAMPA"};
    const int ordine[5] = {0, 4, 2, 3, 1}; // left to right: confirm, cancel, delete, print, exit
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[i]), this);
        b->setObjectName(QStringLiteral("CmdI%1").arg(i));
        forms::placeTwips(*b, 60 + ordine[i] * 1700, 6450, 1600, 420);
        // Leaving a box for a button checks nothing.
        SegnaSenzaControllo(b);
        CmdI[std::size_t(i)] = b;
    }
    impostaBottoneUscita(CmdI[1]);
    connect(CmdI[1], &QPushButton::clicked, this, [this] {
        if (!m_listaAperta) reject();
    });
    connect(CmdI[3], &QPushButton::clicked, this, &GesCliC::annulla);
    connect(CmdI[0], &QPushButton::clicked, this, &GesCliC::conferma);
    connect(CmdI[4], &QPushButton::clicked, this, &GesCliC::StampaCliente);
    connect(CmdI[2], &QPushButton::clicked, this, &GesCliC::elimina);
    // Beside the buttons: a record opened for a given client takes no change.
    lbSolaLettura =
        new QLabel(QStringLiteral("SOLA CONSULTAZIONE: LE MODIFICHE NON SI SALVANO DA QUI"), this);
    lbSolaLettura->setObjectName(QStringLiteral("lbSolaLettura"));
    lbSolaLettura->setWordWrap(true);
    lbSolaLettura->setAlignment(Qt::AlignCenter);
    QFont grassetto = lbSolaLettura->font();
    grassetto.setBold(true);
    lbSolaLettura->setFont(grassetto);
    QPalette rosso = lbSolaLettura->palette();
    rosso.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lbSolaLettura->setPalette(rosso);
    forms::placeTwips(*lbSolaLettura, 60 + 5 * 1700, 6450, 12200 - 120 - 5 * 1700, 420);
    {
        // The sentence wraps over more lines than a button is high: centre them on the buttons'
        // row, keeping them inside the window.
        QRect g = lbSolaLettura->geometry();
        const int alta = std::max(g.height(), lbSolaLettura->heightForWidth(g.width()));
        const int fondo = forms::twipsToPixels(7300 - 60, this);
        const int sopra = std::min(g.center().y() - alta / 2, fondo - alta);
        lbSolaLettura->setGeometry(g.x(), std::max(0, sopra), g.width(), alta);
    }
    lbSolaLettura->hide();
    costruisciVisite();

    resize(forms::twipsToPixels(12200, this), forms::twipsToPixels(7300, this));
    // The window may not shrink past its buttons (the desktop's frame drag honours this).
    QRect bottoni;
    for (QPushButton *b : CmdI)
        bottoni |= b->geometry();
    for (QPushButton *b : {cmdAbbin, cmdTeam, cmdAzione, cmdAppuntamenti, cmdVisite})
        bottoni |= b->geometry();
    bottoni |= lbSolaLettura->geometry();
    const int margine = forms::twipsToPixels(60, this);
    QSize minima(bottoni.right() + 1 + margine, bottoni.bottom() + 1 + margine);
    if (const QScreen *s = screen()) minima = minima.boundedTo(s->availableGeometry().size());
    setMinimumSize(minima);
}

void GesCliC::carica()
{
    m_codiceIniziale = gCodCliente;
    gDatiModificati = 0;
    ApriClienti();
    m_clientiAperti = true;
    if (!gApertoClienti) return;
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE"));
    gDaGesCliC = false;
    gClienteSalvato = false;
    m_stato = StatoCliente::Vuoto;
    // The outside company's tick only for the operators the shared settings list.
    const QStringList operatori =
        LeggiIni(gPathIniSvr, kParametri, QStringLiteral("OperatoriVovovu")).split(QLatin1Char(','));
    bool vovovu = false;
    for (const QString &o : operatori)
        if (!vb::Trim(o).isEmpty() && vb::Trim(o).compare(vb::Trim(gOperatore), Qt::CaseInsensitive) == 0)
            vovovu = true;
    chkVovovu->setVisible(vovovu);
    const bool note =
        vb::UCase(vb::Trim(LeggiIni(gPathIniSvr, kParametri, QStringLiteral("BuoniCattivi")))) ==
        QLatin1String("S");
    LbNote->setVisible(note);
    Txt[37]->setVisible(note);
    m_bloccaModifiche = true;
    CaricaListeFisse(*Lista[0], *Lista[1], *Lista[2], *Lista[3]);
    cmbEta->clear();
    cmbEta->addItem(QString());
    for (int e = 50; e <= 75; ++e)
        cmbEta->addItem(QString::number(e));
    PulisciMaschera();
    if (m_codiceIniziale == 0) return;
    LeggiCliente(m_codiceIniziale, MostraAvviso);
    // Only for reading from the moment it shows, not once its first activation has run: nothing
    // typed before then would be kept, and the code box names the client the record is opened for.
    Txt[0]->setEnabled(false);
    impostaSolaLettura(true);
}

void GesCliC::PulisciMaschera()
{
    gParametro = 0;
    gInRicerca = false;
    m_bloccaModifiche = true;
    m_campoCorrente = 0;
    MostraPulsanti(false);
    Txt[0]->setEnabled(true);
    for (int i = 0; i < clienti::kCaselleRecord; ++i)
        Txt[std::size_t(i)]->clear();
    m_omonimiVisti.reset();
    LabAbb->clear();
    chkChiuso->setChecked(false);
    chkVovovu->setChecked(false);
    for (int m = 1; m <= 12; ++m) {
        coloraMese(m, false);
        cmdCau[std::size_t(m)]->hide();
    }
    for (QLabel *l : lbCliTab)
        l->clear();
    PulisciCliente();
    cmbAzioni->clear();
    cmbEta->setCurrentIndex(0);
    for (int i : {0, 2, 3, 4})
        CmdI[std::size_t(i)]->hide();
    chkFinto->setChecked(false);
    Txt[0]->setText(QString::number(m_codiceIniziale));
    gCodCliente = m_codiceIniziale;
    m_attesa = clienti::AttesaSalvataggio::Riga;
    m_rigaLetta.reset();
    m_bloccaModifiche = false;
}

void GesCliC::scriviDescrizione(int i, const QString &testo)
{
    QLabel *l = lbCliTab[std::size_t(i)];
    l->setText(testo);
    // The buttons' column starts before the right-hand descriptions end: they stop short of it,
    // and a long one takes a smaller type instead of running under the buttons.
    const int bordo = cmdAbbin->x() - forms::twipsToPixels(60, this);
    if (l->x() < bordo && l->geometry().right() >= bordo) l->resize(bordo - l->x(), l->height());
    QFont f = font();
    const qreal minimo = std::min<qreal>(f.pointSizeF(), 6.5);
    while (f.pointSizeF() > minimo && QFontMetrics(f).horizontalAdvance(testo) > l->width())
        f.setPointSizeF(std::max(minimo, f.pointSizeF() - 0.5));
    l->setFont(f);
}

void GesCliC::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_attivata || !gApertoClienti) return;
    m_attivata = true;
    // Once the window is up, so the focus lands where the activation puts it.
    QTimer::singleShot(0, this, [this] { Attivazione(); });
}

void GesCliC::Attivazione()
{
    m_listaAperta = false;
    if (vb::Val(vb::Trim(Txt[0]->text())) == 0) {
        Txt[0]->setEnabled(true);
        Txt[0]->setFocus();
        SelezionaTesto(Txt[0]);
        MostraPulsanti(false);
    } else {
        m_stato = StatoCliente::Esistente;
        m_attesa = clienti::AttesaSalvataggio::Riga;
        MostraCliente();
        Txt[0]->setEnabled(false);
        Txt[1]->setFocus();
        MostraPulsanti(true);
    }
    CmdI[0]->setVisible(m_codiceIniziale == 0);
    CmdI[3]->setVisible(m_codiceIniziale == 0);
    impostaSolaLettura(m_codiceIniziale != 0);
    // What the boxes show now is the record as loaded.
    confermaDigitato();
}

void GesCliC::impostaSolaLettura(bool sola)
{
    // Opened for a given client the record cannot be saved: a box that took typing would lose it.
    m_solaLettura = sola;
    lbSolaLettura->setVisible(sola);
    for (int i = 1; i < clienti::kCaselleRecord; ++i)
        if (i != 4) Txt[std::size_t(i)]->setReadOnly(sola);
    for (QWidget *w : std::initializer_list<QWidget *>{chkChiuso, chkFinto, chkVovovu, cmbEta})
        w->setEnabled(!sola);
}

void GesCliC::MostraPulsanti(bool visibili)
{
    for (QPushButton *b : {cmdAbbin, cmdTeam, cmdAzione, cmdAppuntamenti, cmdVisite})
        b->setVisible(visibili);
    frmVisite->setEnabled(visibili);
}

void GesCliC::MostraCliente(bool rileggiRiga)
{
    m_bloccaModifiche = true;
    if (m_stato == StatoCliente::Nuovo) {
        setWindowTitle(QStringLiteral("INSERIMENTO ANAGRAFICHE"));
        CmdI[2]->hide();
        CmdI[4]->hide();
    } else {
        setWindowTitle(QStringLiteral("VARIAZIONE ANAGRAFICHE"));
        CmdI[2]->show();
        CmdI[4]->show();
    }
    CmdI[3]->show();
    MostraPulsanti(true);
    LabAbb->show();
    mostraScheda(clienti::SchedaDalRecord([](const QString &tabella, const QString &codice) {
        if (vb::Trim(codice).isEmpty()) return QString();
        try {
            const std::optional<CodiceTabella> trovato = CalcolaCodice(gDbDati, tabella, vb::Trim(codice));
            return trovato ? trovato->descrizione : QString();
        } catch (const vb::Error &) {
            // A code table that cannot be read shows no description, as an unknown code does.
            return QString();
        }
    }));
    // A client with no row yet has no visit time: the cleared record's "0" is none, and his row
    // would keep it.
    if (m_attesa != clienti::AttesaSalvataggio::Riga) Txt[25]->clear();
    mostraPiano();
    if (m_stato != StatoCliente::Nuovo && m_attesa == clienti::AttesaSalvataggio::Riga)
        m_schedaLetta = scheda();
    else
        m_schedaLetta.reset();
    if (rileggiRiga) leggiRigaMostrata();
    m_bloccaModifiche = false;
}

void GesCliC::leggiRigaMostrata()
{
    if (m_stato == StatoCliente::Nuovo || m_attesa != clienti::AttesaSalvataggio::Riga) return;
    m_omonimiVisti.reset();
    try {
        m_rigaLetta = clienti::LeggiRigaCliente(gDbDati, gCodCliente);
    } catch (const vb::Error &) {
        // Unread, the save finds a row it did not show and asks before writing over it.
        m_rigaLetta.reset();
    }
}

void GesCliC::aggiornaRigaLetta(const QStringList &colonne)
{
    if (m_attesa != clienti::AttesaSalvataggio::Riga) return;
    try {
        clienti::AggiornaRigaLetta(gDbDati, gCodCliente, m_rigaLetta, colonne);
    } catch (const vb::Error &) {
        // Left as it was: the save then asks before writing over the row.
    }
}

void GesCliC::mostraScheda(const clienti::SchedaCliente &s)
{
    for (int i = 0; i < clienti::kCaselleRecord; ++i)
        if (i != 11) Txt[std::size_t(i)]->setText(s.txt[std::size_t(i)]);
    chkFinto->setChecked(s.finto);
    chkVovovu->setChecked(s.agevolazione);
    chkChiuso->setChecked(s.chiuso);
    cmbEta->setCurrentIndex(s.posizioneEta);
    LabAbb->setText(s.abbinamento);
    for (int i = 0; i < 4; ++i)
        scriviDescrizione(i, s.descrizioni[std::size_t(i)]);
}

clienti::SchedaCliente GesCliC::scheda() const
{
    clienti::SchedaCliente s;
    for (int i = 0; i < clienti::kCaselleRecord; ++i)
        s.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    s.finto = chkFinto->isChecked();
    s.agevolazione = chkVovovu->isChecked();
    s.chiuso = chkChiuso->isChecked();
    s.posizioneEta = std::max(0, cmbEta->currentIndex());
    s.abbinamento = LabAbb->text();
    for (int i = 0; i < 4; ++i)
        s.descrizioni[std::size_t(i)] = lbCliTab[std::size_t(i)]->text();
    return s;
}

void GesCliC::lasciaCodice()
{
    if (m_listaAperta || gInRicerca || gParametro >= 1) return;
    if (!Txt[0]->isEnabled()) return;
    MostraPulsanti(false);
    PulisciCliente();
    const std::optional<std::int32_t> digitato = clienti::CodiceDigitato(Txt[0]->text());
    if (!digitato) {
        gCodCliente = 0;
        forms::MsgBox(QStringLiteral("CODICE CLIENTE ERRATO"), forms::vbCritical,
                      titoloProgramma() + QStringLiteral(" -ERRORE"));
        CampoTesto::SospendiControlli sospesi;
        Txt[0]->setFocus();
        Txt[0]->selectAll();
        return;
    }
    const std::int32_t codice = *digitato;
    gCodCliente = codice;
    if (codice != 0) {
        m_stato = StatoCliente::Esistente;
        LeggiCliente(codice, MostraAvviso);
        if (gCodCliente != 0) {
            m_attesa = clienti::AttesaSalvataggio::Riga;
            MostraPulsanti(true);
            CmdI[0]->setText(QStringLiteral("&CONFERMA"));
        } else {
            const int risposta = forms::MsgBox(QStringLiteral("CODICE  ") + vb::Trim(Txt[0]->text()) +
                                                   QStringLiteral("  INESISTENTE: LO VUOI INSERIRE"),
                                               forms::vbYesNo + forms::vbQuestion,
                                               titoloProgramma() + QStringLiteral(" -ERRORE"));
            if (risposta != forms::vbYes) {
                Txt[0]->setEnabled(true);
                Txt[0]->setFocus();
                return;
            }
            gCodCliente = codice;
            m_attesa = clienti::AttesaSalvataggio::CodiceNuovo;
            m_rigaLetta.reset();
            CmdI[0]->setText(QStringLiteral("&INSERISCI"));
        }
    } else {
        nuovoCodice();
        if (gCodCliente == 0) return;
    }
    CmdI[0]->show();
    QApplication::processEvents();
    // The user may have gone on to another box, and typed there, before this ran: the record
    // fills the boxes and what he typed stays where he typed it.
    QLineEdit *scelta = nullptr;
    for (int i = 1; i < clienti::kCaselleRecord; ++i)
        if (Txt[std::size_t(i)]->hasFocus() && !Txt[std::size_t(i)]->isReadOnly())
            scelta = Txt[std::size_t(i)];
    const CampoTesto *campo = CampoTesto::di(scelta);
    const std::optional<QString> scritto =
        campo && campo->cambiato() ? std::optional<QString>(scelta->text()) : std::nullopt;
    mostraCaricato(scelta);
    if (scritto) {
        scelta->setText(*scritto);
        scelta->deselect();
    }
}

void GesCliC::nuovoCodice()
{
    std::optional<std::int32_t> prossimo;
    try {
        prossimo = clienti::ProssimoCodiceCliente(gDbDati);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI") + QChar(10) + e.text(),
                      forms::vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE"));
        Txt[0]->setFocus();
        return;
    }
    if (!prossimo) {
        // Every code a new client may take is in use: creating one would overwrite a reserved code.
        forms::MsgBox(QStringLiteral("NON CI SONO PIU' CODICI LIBERI PER UN NUOVO CLIENTE"),
                      forms::vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE"));
        m_stato = StatoCliente::Vuoto;
        gCodCliente = 0;
        Txt[0]->setFocus();
        return;
    }
    m_stato = StatoCliente::Nuovo;
    m_attesa = clienti::AttesaSalvataggio::CodiceLibero;
    m_rigaLetta.reset();
    gCodCliente = *prossimo;
    CmdI[0]->setText(QStringLiteral("&INSERISCI"));
}

void GesCliC::mostraCaricato(QLineEdit *fuoco)
{
    MostraCliente();
    Txt[0]->setEnabled(false);
    QLineEdit *box = fuoco ? fuoco : Txt[1];
    box->setFocus();
    SelezionaTesto(box);
    if (CampoTesto *campo = CampoTesto::di(box)) campo->ricordaValore();
}

void GesCliC::RicercaCampo(int casella)
{
    if (casella < 0 || casella >= clienti::kCaselleRecord) return;
    if (Txt[std::size_t(casella)]->isReadOnly()) return;
    if (Txt[std::size_t(casella)]->palette().color(QPalette::Base) != gColoreFocus) return;
    gInRicerca = true;
    m_bloccaModifiche = true;
    gCodiceScelto = vb::Trim(Txt[std::size_t(casella)]->text());
    gDescrizioneScelta.clear();
    const clienti::CasellaCliente &c = Casella(casella);
    switch (c.ricerca) {
    case Ricerca::Clienti:
        ricercaClienti();
        break;
    case Ricerca::Lista:
        m_bloccaModifiche = false;
        apriLista(casella);
        return; // the list closes the lookup when it loses the focus
    case Ricerca::Localita:
        RicercaLocalita(casella);
        break;
    case Ricerca::Tabella:
        ricercaTabella(casella);
        break;
    case Ricerca::Nessuna:
        break;
    }
    gInRicerca = false;
    m_bloccaModifiche = false;
}

void GesCliC::ricercaClienti()
{
    gDaGesCliC = true;
    if (!m_ricerca) m_ricerca = Schermi().crea(Schermo::ChkCli, this);
    // Only a client picked in the search counts, not whatever code the box held before.
    gCodCliente = 0;
    forms::ShowModal(*m_ricerca);
    if (gCodCliente <= 0) return;
    m_stato = StatoCliente::Esistente;
    m_attesa = clienti::AttesaSalvataggio::Riga;
    m_bloccaModifiche = true;
    Txt[0]->setText(QString::number(gCodCliente));
    CmdI[0]->setText(QStringLiteral("&CONFERMA"));
    CmdI[0]->show();
    MostraPulsanti(true);
    mostraCaricato();
}

void GesCliC::RicercaLocalita(int casella)
{
    const int bersaglio = casella == 13 ? 13 : 8;
    const QString testo = Txt[std::size_t(casella)]->text();
    const bool vuoto = vb::Trim(testo).isEmpty();
    const QString cap =
        casella == 7 ? (vuoto ? QStringLiteral(".") : testo) : (vuoto ? QStringLiteral(".") : QString());
    const QString localita = casella == 7 ? QString() : testo;
    gCapLocalita = cap;
    gCodLocalita = localita;
    // The province comes back only from a locality taken, never from an earlier search.
    gProvLocalita.clear();
    MostraModale(Schermo::GesLocalita, this);
    // Nothing taken leaves the three values as they were sent: no box changes.
    if (gCodLocalita == localita && gCapLocalita == cap && gProvLocalita.isEmpty()) return;
    if (!vb::Trim(gCodLocalita).isEmpty()) Txt[std::size_t(bersaglio)]->setText(vb::Trim(gCodLocalita));
    if (bersaglio != 8) return;
    if (!vb::Trim(gCapLocalita).isEmpty() && gCapLocalita != QLatin1String("."))
        Txt[7]->setText(vb::Trim(gCapLocalita));
    if (!vb::Trim(gProvLocalita).isEmpty()) Txt[9]->setText(vb::Trim(gProvLocalita));
}

void GesCliC::ricercaTabella(int casella)
{
    PassaggioTabella p;
    p.tabella = QString::fromLatin1(Casella(casella).tabella);
    try {
        ApriTabellaCodici(p, this);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbExclamation, titoloProgramma());
        return;
    }
    if (!p.mostrata || vb::Trim(p.codiceScelto).isEmpty()) return;
    Txt[std::size_t(casella)]->setText(p.codiceScelto);
    if (casella >= 29 && casella <= 32) scriviDescrizione(casella - 29, p.descrizioneScelta);
}

void GesCliC::apriLista(int casella)
{
    QListWidget *lista = Lista[std::size_t(Casella(casella).lista)];
    m_campoLista = casella;
    const QRect r = Txt[std::size_t(casella)]->geometry();
    lista->move(r.left(), r.bottom() + 2);
    lista->raise();
    lista->show();
    lista->setFocus();
}

void GesCliC::listaEntrata(int n)
{
    m_listaAperta = true;
    QListWidget *lista = Lista[std::size_t(n)];
    QStringList voci;
    for (int k = 0; k < lista->count(); ++k)
        voci << lista->item(k)->text();
    const int voce =
        clienti::VoceLista(voci, Txt[std::size_t(m_campoLista)]->text(), Casella(m_campoLista).lunghezza);
    lista->setCurrentRow(voce);
    if (voce < 0) lista->clearSelection();
}

void GesCliC::listaUscita(int n)
{
    QListWidget *lista = Lista[std::size_t(n)];
    if (lista->currentItem() && lista->currentItem()->isSelected())
        Txt[std::size_t(m_campoLista)]->setText(
            vb::Trim(lista->currentItem()->text().left(Casella(m_campoLista).lunghezza)));
    lista->hide();
    m_listaAperta = false;
    gInRicerca = false;
}

void GesCliC::casellaEntrata(int casella)
{
    if (m_listaAperta) return;
    m_campoCorrente = casella;
    if (gInRicerca) {
        gInRicerca = false;
        return;
    }
    gParametro = 0;
}

bool GesCliC::raggiungibile(int casella) const
{
    QLineEdit *box = Txt[std::size_t(casella)];
    return box->isEnabled() && box->isVisible();
}

void GesCliC::vaiA(int casella)
{
    Txt[std::size_t(casella)]->setFocus(Qt::TabFocusReason);
}

void GesCliC::annulla()
{
    // The user's own cancel: what was typed goes with it.
    confermaDigitato();
    m_stato = StatoCliente::Vuoto;
    PulisciMaschera();
    if (gDaGesCliC) {
        chiudiRicerca();
        gDaGesCliC = false;
        gClienteSalvato = false;
    }
    Txt[0]->setFocus();
}

void GesCliC::chiudiRicerca()
{
    if (m_ricerca) delete m_ricerca.data();
}

void GesCliC::scriviBloccato(int casella, const QString &testo)
{
    const bool prima = m_bloccaModifiche;
    m_bloccaModifiche = true;
    Txt[std::size_t(casella)]->setText(testo);
    m_bloccaModifiche = prima;
}

void GesCliC::done(int risultato)
{
    if (!m_chiusa && !chiusuraConsentita()) return;
    if (!m_chiusa) {
        m_chiusa = true;
        if (gDaGesCliC) chiudiRicerca();
        if (m_clientiAperti) ChiudiClienti();
        m_clientiAperti = false;
        gDaGesCliC = false;
    }
    Schermata::done(risultato);
}

void GesCliC::impostaTasti()
{
    // The keys go by the box entered last, whatever has the focus (a button, a check box, the
    // drop-downs, a month box): Enter never presses a focused button. With a pick list open its
    // keys are its own, but Enter and Esc, which send the focus back to the box.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto lista = [this] { return m_listaAperta; };
    const auto caselle = [this] { return !m_listaAperta; };
    const QString aperta = QStringLiteral("una lista aperta");
    const QString corrente = QStringLiteral("la casella corrente");
    t.aggiungi(kTastoInvio, aperta, lista, [this] { Txt[std::size_t(m_campoLista)]->setFocus(); });
    t.aggiungi(kTastoEsc, aperta, lista, [this] {
        // Closed without a choice: the box keeps what it held.
        Lista[std::size_t(Casella(m_campoLista).lista)]->setCurrentItem(nullptr);
        Txt[std::size_t(m_campoLista)]->setFocus();
    });
    t.aggiungi(kTastoHome, corrente, caselle, [this] { vaiA(1); });
    t.aggiungi(kTastoF4, corrente, caselle, [this] {
        if (m_campoCorrente < clienti::kCaselleRecord)
            if (CampoTesto *campo = CampoTesto::di(Txt[std::size_t(m_campoCorrente)])) campo->apriRicerca();
    });
    t.aggiungi(kTastoInvio, corrente, caselle, [this] {
        if (m_campoCorrente == clienti::kUltimaCasella) {
            // On as Tab from the control that has the focus, which may be a button after the box.
            ProssimoCampoDalFuoco(this, Txt[std::size_t(clienti::kUltimaCasella)]);
            return;
        }
        if (m_campoCorrente >= clienti::kPrimoMese) cliccaMese(m_campoCorrente - clienti::kPrimoMese + 1);
        vaiA(clienti::CasellaVicina(m_campoCorrente, true, [this](int i) { return raggiungibile(i); }));
    });
    t.aggiungi(kTastoGiu, corrente, caselle, [this] {
        vaiA(clienti::CasellaVicina(m_campoCorrente, true, [this](int i) { return raggiungibile(i); }));
    });
    t.aggiungi(kTastoSu, corrente, caselle, [this] {
        vaiA(clienti::CasellaVicina(m_campoCorrente, false, [this](int i) { return raggiungibile(i); }));
    });
}

bool GesCliC::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    // Ctrl+R gives the box entered last back the text it had when it was entered.
    if (!m_listaAperta && (shift & 2) != 0 && codiceTasto == 'R') {
        QLineEdit *box = Txt[std::size_t(m_campoCorrente)];
        if (m_campoCorrente < clienti::kCaselleRecord && box->isEnabled() && !box->isReadOnly()) {
            box->setText(gValorePrecedente);
            SelezionaTesto(box);
        }
        return true;
    }
    return Schermata::tastiSchermo(evento, codiceTasto, shift);
}

bool GesCliC::eventFilter(QObject *oggetto, QEvent *evento)
{
    // A month is clicked with the left button only, as any button is pressed.
    if (evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton)
        for (int m = 1; m <= 12; ++m)
            if (oggetto == Txt[std::size_t(clienti::kPrimoMese + m - 1)]) cliccaMese(m);
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 0; i < clienti::kCaselleScheda; ++i)
            if (oggetto == Txt[std::size_t(i)]) casellaEntrata(i);
        for (int n = 0; n < 4; ++n)
            if (oggetto == Lista[std::size_t(n)]) listaEntrata(n);
    } else if (evento->type() == QEvent::FocusOut && m_listaAperta) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A message box or another window taking the focus does not close the list.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            for (int n = 0; n < 4; ++n)
                if (oggetto == Lista[std::size_t(n)]) listaUscita(n);
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
