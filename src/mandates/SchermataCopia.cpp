/*
 * Builds the boxes, buttons, grid and status bar that the copy dialogs share, and drives the
 * movement from box to box. A derived screen makes its widgets with the creation methods, lays
 * them out between iniziaModulo and chiudiModulo, and is filled by its own carica the first time
 * it shows. Leaving a checked box runs controllaCampo, which gets an error number from erroreDi
 * and then either shows the error or goes on to dopoControllo. Focus events, keys and checks all
 * work on m_campoAttivo, the current box, with 0 for none. The widgets must exist before the
 * layout calls, which use them untested.
 */
#include "mandates/SchermataCopia.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "mandates/CaselleCopia.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace nivaro
{

SchermataCopia::SchermataCopia(const QString &nome, int primaNelPannello, QWidget *parent)
    : Schermata(nome, parent), m_primaNelPannello(primaNelPannello)
{
}

QFont SchermataCopia::CarattereCopia()
{
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    return fisso;
}

QLineEdit *SchermataCopia::creaCasella(QWidget *genitore, int i, int lunghezza, bool maiuscole,
                                       bool controllata)
{
    auto *box = new QLineEdit(genitore);
    box->setObjectName(QStringLiteral("Txt%1").arg(i));
    box->setMaxLength(lunghezza);
    box->setFont(CarattereCopia());
    // Measured after setFont, because the metrics follow the box's font. In a fixed pitch one zero
    // stands for any character: a length of 6 gives the width of eight zeros.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezza + 2, QLatin1Char('0'))));
    Txt[std::size_t(i)] = box;
    box->installEventFilter(this);
    CampoTesto *campo = CampoTesto::applica(box, maiuscole ? Filtro::Maiuscole : Filtro::Cifre);
    // Enter belongs to tastoCaselle, which steps through the boxes by its own rules.
    campo->impostaInvioAvanza(false);
    // The box number is captured by value, so each box goes on checking itself after this call
    // returns.
    if (controllata) campo->impostaControlloUscita([this, i] { controllaCampo(i); });
    return box;
}

void SchermataCopia::coloraCaselle(int codice, int nuovo, int suffisso)
{
    for (int i : {codice, nuovo})
        Txt[std::size_t(i)]->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; }").arg(gColoreFocus.name()));
    Txt[std::size_t(suffisso)]->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; }"));
}

QPushButton *SchermataCopia::creaBottoneData(const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral(">"), this);
    b->setObjectName(nome);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>>>")));
    SegnaSenzaControllo(b);
    SegnaSoloTab(b);
    return b;
}

void SchermataCopia::creaUscita()
{
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    SegnaSenzaControllo(CmdRp);
    impostaBottoneUscita(CmdRp);
    connect(CmdRp, &QPushButton::clicked, this, &QDialog::reject);
}

void SchermataCopia::creaGriglia(int colonne)
{
    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(CarattereCopia());
    Grid1->setCols(colonne);
    // One heading and one blank row, the same state svuotaGriglia goes back to.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    // The double click passes on the row alone, so the x of the press is kept for a screen that
    // needs to know where in the row it fell.
    connect(Grid1, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int) { m_xMouse = x; });
    connect(Grid1, &grid::TextGrid::activated, this, [this](int riga, int) { doppioClick(riga); });
}

void SchermataCopia::creaAttesa()
{
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = MsgAspetta->font();
    grassetto.setBold(true);
    grassetto.setItalic(true);
    MsgAspetta->setFont(grassetto);
    MsgAspetta->setAlignment(Qt::AlignCenter);
}

void SchermataCopia::creaBarra()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
}

void SchermataCopia::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_caricata) return;
    // Raised before carica runs, so that a show event arriving while the screen is being filled
    // does not fill it again. Later shows, such as a restore from minimised, stop at the test
    // above.
    m_caricata = true;
    carica();
}

// Boxes 1 and 2 must already be created. Call it once and before nuovaRiga, which adds to the
// column made here.
QHBoxLayout *SchermataCopia::iniziaModulo()
{
    m_righe = new QVBoxLayout(this);
    QHBoxLayout *cliente = nuovaRiga();
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2]);
    return cliente;
}

QHBoxLayout *SchermataCopia::nuovaRiga()
{
    auto *riga = new QHBoxLayout;
    // The row is created without a parent; adding it to the column hands over its ownership.
    m_righe->addLayout(riga);
    return riga;
}

void SchermataCopia::chiudiModulo()
{
    m_righe->addWidget(pctNewCli);
    m_righe->addWidget(MsgAspetta);
    // The stretch of 1 gives the grid the spare height of the window.
    m_righe->addWidget(Grid1, 1);
    m_righe->addStretch(0);
    m_righe->addWidget(StatusBar1);
    // Ten links chain the eleven boxes (1 to 2, up to 10 to 11), so the loop stops before the last
    // one, and every box has to exist by now.
    for (int i = 1; i < kCaselle; ++i)
        QWidget::setTabOrder(Txt[std::size_t(i)], Txt[std::size_t(i + 1)]);
}

void SchermataCopia::impostaErrori(std::initializer_list<const char *> propri)
{
    // Clearing first lets a second call replace the texts instead of adding to them. The empty
    // text at index 0 makes each error number its own index: two texts passed in become errors 6
    // and 7.
    m_errori.clear();
    for (const char *testo : {"", "CODICE CLIENTE INESISTENTE", "CLIENTE NON CODIFICATO",
                              "GIORNO INIZIALE ERRATO", "MESE INIZIALE ERRATO", "DATA INIZIALE ERRATA"})
        m_errori.push_back(QString::fromLatin1(testo));
    for (const char *testo : propri)
        m_errori.push_back(QString::fromLatin1(testo));
}

QString SchermataCopia::testoErrore(int errore) const
{
    return errore >= 0 && errore < static_cast<int>(m_errori.size()) ? m_errori[std::size_t(errore)]
                                                                     : QString();
}

void SchermataCopia::svuotaSchermo()
{
    Grid1->hide();
    pctNewCli->hide();
    MsgAspetta->hide();
    // The flag is still up on return, so the boxes are marked as being updated until something
    // lowers it, as controllaCampo does after its check.
    m_aggiornando = true;
    for (int i = 1; i <= kCaselle; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    m_campoAttivo = 1;
    gCodMandato.clear();
}

void SchermataCopia::mostraClienteDato()
{
    Txt[1]->setText(QString::number(gCodCliente));
    Txt[2]->setText(RileggiTestataCliente(gCodCliente));
    // Disabled boxes are also passed over by passaCampo and by the Home key.
    Txt[1]->setEnabled(false);
    Txt[2]->setEnabled(false);
}

int SchermataCopia::erroreNome(int n, const std::function<void(int trovati)> &preso)
{
    // The name its code box's check wrote, left as it was: the client is that code's. Looked up by
    // name he could be lost among the clients whose names begin with his (a copy's new client).
    if (codiceBox(n - 1) > 0 && !CampoTesto::di(Txt[std::size_t(n)])->cambiato()) return 0;
    // Cleared before the lookup, so an empty name leaves no client chosen from an earlier one.
    gCodCliente = 0;
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    if (testo.isEmpty()) return 0;
    int trovati = 0;
    const EsitoCliente esito =
        ClienteDaNome(testo, Txt[std::size_t(n - 1)], Txt[std::size_t(n)], OpzioniCliente{}, &trovati);
    // The box number doubles as the error number: box 2 gives error 2, "CLIENTE NON CODIFICATO".
    if (esito == EsitoCliente::NonTrovato) return n;
    // Matches were found but none was picked: no error is shown, the focus just returns to the
    // name.
    if (esito == EsitoCliente::NonScelto) {
        Txt[std::size_t(n)]->setFocus();
        return 0;
    }
    if (esito == EsitoCliente::Preso) preso(trovati);
    return 0;
}

bool SchermataCopia::tastoCaselle(int codiceTasto, int corrente)
{
    if (codiceTasto == kTastoHome) {
        if (Txt[1]->isEnabled()) Txt[1]->setFocus();
        return true;
    }
    // The last-box test uses `corrente`, while passaCampo starts from m_campoAttivo, so the two
    // should agree; casellaSeguita brings them together. Down or Enter on box 11 leaves the boxes,
    // whereas Up on box 1 wraps round to box 11.
    if (codiceTasto != kTastoSu && codiceTasto != kTastoGiu && codiceTasto != kTastoInvio) return false;
    if (codiceTasto != kTastoSu && corrente == kCaselle) {
        focusNextChild();
        return true;
    }
    // Only boxes shown and open count; with none the keys do nothing.
    passaCampo(codiceTasto == kTastoSu ? -1 : 1);
    return true;
}

int SchermataCopia::casellaSeguita()
{
    const int corrente = casellaConFuoco();
    if (corrente > 0) m_campoAttivo = corrente;
    return corrente;
}

bool SchermataCopia::ricercaFuoriCasella(int codiceTasto, int corrente)
{
    if (codiceTasto != kTastoF4 || corrente > 0 || m_campoAttivo == 0) return false;
    // The focus stays where it is unless the lookup takes a client.
    if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(m_campoAttivo)])) c->apriRicerca();
    return true;
}

void SchermataCopia::impostaTastiCopia(const std::function<bool()> &conCasella)
{
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString stato = QStringLiteral("una casella corrente");
    t.aggiungi(kTastoHome, stato, conCasella, [this] { tastoCaselle(kTastoHome, m_campoAttivo); });
    t.aggiungi(kTastoF4, stato, conCasella, [this] {
        // Brings the current box up to date first, so the lookup opens for the box that has the
        // focus, or for the last one entered when none has.
        casellaSeguita();
        // The focus stays where it is unless the lookup takes a client.
        if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(m_campoAttivo)])) c->apriRicerca();
    });
    for (const int tasto : {kTastoInvio, kTastoSu, kTastoGiu})
        t.aggiungi(tasto, stato, conCasella, [this, tasto] {
            casellaSeguita();
            tastoCaselle(tasto, m_campoAttivo);
        });
}

void SchermataCopia::nessunaCasellaDa(QWidget *controllo)
{
    // Both steps are needed: the filter brings the control's FocusIn here, and the list lets
    // eventFilter recognise it and set the current box to 0.
    m_senzaCasella.push_back(controllo);
    controllo->installEventFilter(this);
}

bool SchermataCopia::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= kCaselle; ++i)
            if (oggetto == Txt[std::size_t(i)]) m_campoAttivo = i;
        if (std::find(m_senzaCasella.begin(), m_senzaCasella.end(), oggetto) != m_senzaCasella.end())
            m_campoAttivo = 0;
    }
    // The focus is only noted; the event still goes on to the base class.
    return Schermata::eventFilter(oggetto, evento);
}

void SchermataCopia::svuotaGriglia()
{
    Grid1->setRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->setTextMatrix(1, c, QString());
}

void SchermataCopia::preparaGriglia(int righe, int lunghezzaMandato)
{
    Grid1->setColWidth(1, LarghezzaColonnaMandato(*Grid1, lunghezzaMandato));
    // Drawing stays off until mostraGriglia turns it on again, so the two calls go in pairs around
    // the filling. The added row is the heading: 12 mandates make 13 rows, with data in rows 1 to
    // 12.
    Grid1->setRedraw(false);
    Grid1->setRows(righe + 1);
}

void SchermataCopia::mostraGriglia()
{
    // Selected while drawing is still off, so the first paint already shows the first row current.
    Grid1->setRow(1);
    Grid1->setRedraw(true);
    Grid1->show();
}

std::int32_t SchermataCopia::codiceBox(int i) const
{
    return vb::ValOrZero<std::int32_t>(vb::Trim(Txt[std::size_t(i)]->text()));
}

long long SchermataCopia::rigaCliente(int i) const
{
    const std::int32_t codice = codiceBox(i);
    return IdentitaCliente(gDbDati, codice);
}

// Code and row are kept as a pair. If code 120 was remembered, destinazioneLetta gives 0 while the
// box shows 121 and the remembered row again once it shows 120.
void SchermataCopia::ricordaDestinazione(int i)
{
    m_codiceDestinazione = codiceBox(i);
    m_identitaDestinazione = rigaCliente(i);
}

long long SchermataCopia::destinazioneLetta(int i) const
{
    const std::int32_t codice = codiceBox(i);
    return codice > 0 && codice == m_codiceDestinazione ? m_identitaDestinazione : 0;
}

int SchermataCopia::casellaConFuoco() const
{
    int corrente = 0;
    for (int i = 1; i <= kCaselle; ++i)
        if (Txt[std::size_t(i)]->hasFocus()) corrente = i;
    return corrente;
}

bool SchermataCopia::controllaCampo(int n)
{
    // False here means that no check was made: neither erroreDi nor dopoControllo runs during a
    // lookup or while an error is being handled.
    if (gParametro > 0 || gInRicerca || m_dopoErrore) return false;
    // Taken before erroreDi, since a check can rewrite the boxes, as a name lookup does.
    const QString prima = CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente();
    const QWidget *fuoco = QApplication::focusWidget();
    m_aggiornando = true;
    const int errore = erroreDi(n);
    m_aggiornando = false;
    // A check that sends the focus on to a button ("&DUPLICA", "&USCITA") keeps its box the current
    // one, checked: the box the focus passed through on its way there was never current.
    if (errore == 0 && QApplication::focusWidget() != fuoco && casellaConFuoco() == 0) m_campoAttivo = n;
    if (errore > 0) {
        gParametro = 0;
        // The focus goes to the box casellaErrore names, which need not be box n. m_dopoErrore is
        // the flag that holds back further checks at the top of this method.
        ErroreCampoCopia(*this, errore, testoErrore(errore), Txt[std::size_t(casellaErrore(errore))],
                         m_dopoErrore);
        return false;
    }
    dopoControllo(n, vb::Trim(Txt[std::size_t(n)]->text()) != prima);
    return true;
}

bool SchermataCopia::analizzaClienteCasella()
{
    // The box that changed is checked as leaving it would, and the list is made again for the
    // client it names even when the text is the one the box was entered with.
    const int n = CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo());
    if (!controllaCampo(n)) return false;
    // Reached when the check passed but the list is still another client's; passing true makes the
    // screen treat the box as changed.
    if (!CaselleMostranoCliente(*this)) dopoControllo(n, true);
    return true;
}

bool SchermataCopia::passaCampo(int passo)
{
    int i = m_campoAttivo;
    // At most eleven steps, the last of which comes back to the starting box. From 0, no box
    // current, a step forward gives box 1 and a step back wraps to box 11.
    for (int giro = 0; giro < kCaselle; ++giro) {
        i += passo;
        if (i > kCaselle) i = 1;
        if (i < 1) i = kCaselle;
        QLineEdit *box = Txt[std::size_t(i)];
        if (box->isVisibleTo(this) && box->isEnabled() &&
            (i < m_primaNelPannello || pctNewCli->isVisible())) {
            // Set here as well as in eventFilter, because setFocus sends no FocusIn while the
            // window is inactive.
            m_campoAttivo = i;
            box->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace nivaro
