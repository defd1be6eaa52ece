/*
 * Lets the user look up, enter, change or delete one movement in a form whose content lives in
 * m_modulo. leggi takes the boxes into it and mostra puts it back, so code that checks or writes
 * reads first and shows afterwards. A movement code, typed, picked or given in gNumMovimento,
 * passes through the check of box 1, and dopoControllo then sets boxes and buttons. premuto runs
 * the commands, and the outcome of the write decides whether the form closes, is cleared or stays.
 */
#include "movements/GesMovim.h"

#include "clients/engine/RicercaNomi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "movements/engine/ScritturaMovimento.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace nivaro
{

using movimenti::Variante;

// PulisciVideo clears the client and mandate globals but not gNumMovimento, so the code given by
// the caller is still there to be tested after it. Above 0 the form opens on that movement; at 0
// or below it opens empty.
GesMovim::GesMovim(QWidget *parent)
    : MascheraMovimento(QStringLiteral("GesMovim"), Variante::Manutenzione, parent)
{
    gDatiModificati = 0;
    costruisci();
    ImpostaTipiCampo({1, 2, 3, 4, 5, 6, 10, 14, 15});
    m_controlli.impostaCercaClienti([](const QString &nome) {
        std::vector<movimenti::ClienteTrovato> trovati;
        // Closed clients too: their movements are still kept.
        const clienti::EsitoRicercaNomi esito = clienti::CercaNomi(gDbDati, nome, true, {});
        for (const clienti::ClienteNome &c : esito.clienti)
            trovati.push_back({c.codice, c.ragsoc});
        return trovati;
    });
    PulisciVideo();
    if (gNumMovimento <= 0) {
        m_apertoSuMovimento = false;
        CmdI[2]->show();
        CmdI[3]->hide();
        return;
    }
    // Kept for premuto, which passes it to the write so that it knows how the form was opened.
    m_apertoSuMovimento = true;
    m_occupato = true;
    m_modulo.txt[1] = QString::number(gNumMovimento);
    // The code must be in its box before caricaCodice, which begins by reading the boxes back into
    // m_modulo.
    mostra();
    // A code without a row shows itself and nothing else, without a message.
    caricaCodice(false);
    m_occupato = false;
    fissaCaselle();
    // These settings come after the load because dopoControllo has just shown the cancel button. A
    // form opened on one movement offers deletion instead, and boxes 2 and 3 are closed.
    CmdI[2]->hide();
    CmdI[3]->show();
    Txt[2]->setEnabled(false);
    Txt[3]->setEnabled(false);
}

GesMovim::~GesMovim() = default;

void GesMovim::costruisci()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    impostaBordoSchermata(Bordo::Singolo);
    // The size is fixed and given in twips: 6870 by 6030 is 458 by 402 pixels at 96 dots per inch.
    setFixedSize(forms::twipsToPixels(6870, this), forms::twipsToPixels(6030, this));
    setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    costruisciCaselle(5400);
    // Listed from left to right, not by number: the loop builds the tab order from this sequence,
    // so Tab goes from box 17 to buttons 0, 2, 3 and 1.
    const struct {
        int indice;
        const char *testo;
        long x;
    } bottoni[] = {{0, "&CONFERMA", 120}, {2, "&ANNULLA", 1500}, {3, "&ELIMINA", 2880}, {1, "&USCITA", 5650}};
    QWidget *prima = Txt[17];
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("CmdI%1").arg(b.indice));
        forms::placeTwips(*p, b.x, 5460, 1200, 360);
        // Copied because b ends with the loop while the click handler lives on.
        const int indice = b.indice;
        connect(p, &QPushButton::clicked, this, [this, indice] { premuto(indice); });
        CmdI[std::size_t(b.indice)] = p;
        setTabOrder(prima, p);
        prima = p;
    }
    // Leaving a box for these runs no check; for "&CONFERMA" it does.
    SegnaSenzaControllo(CmdI[2]);
    SegnaSenzaControllo(CmdI[3]);
    impostaBottoneUscita(CmdI[1]);
    // The movement code looks a movement up: it is no part of the movement typed.
    SoloRicerca(Txt[1]);
}

// Returns the form to an empty new movement. The row read earlier, the mandate data and the shared
// client and mandate must go together, or the next movement would be checked or written against
// the previous one.
void GesMovim::PulisciVideo()
{
    m_modulo.modoRiga = 0;
    m_modulo.numMovimento = 0;
    m_modulo.letto = {};
    m_modulo.caricate.reset();
    m_modulo.mandatoLetto = {};
    m_modulo.codiceMandatoLetto.clear();
    m_modulo.mandatoDigitato = {};
    m_modulo.codiceMandatoDigitato.clear();
    m_modulo.prodottoAperto = true;
    m_modulo.monetaProdotto = gCodEuro;
    m_modulo.codMandato.clear();
    pulisciCaselle(false);
    gCodCliente = 0;
    gCodMandato.clear();
    CmdI[2]->hide();
    CmdI[3]->hide();
    // Undoes the locks set when a movement was loaded: box 1 in dopoControllo, boxes 2 and 3 in
    // the constructor.
    for (int i : {1, 2, 3})
        Txt[std::size_t(i)]->setEnabled(true);
    fissaCaselle();
}

void GesMovim::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    MascheraMovimento::showEvent(evento);
    if (ripresa) return;
    // A loaded movement has box 1 disabled, so the focus starts at box 4 instead.
    vaiA(Txt[1]->isEnabled() ? 1 : 4);
    if (!casellaAttiva(4)) vaiA(5);
}

// True for box 4 and from box 7 on: leaving box 4 or 9 recalculates, leaving 5 or 6 does not.
bool GesMovim::ricalcolaAllUscita(int indice) const
{
    return indice == 4 || indice >= 7;
}

// Reacts to box 1 only. A new code offers just the cancel button; a loaded movement also offers
// deletion and locks its code, so the form cannot be pointed at another movement while it holds
// this one's data.
void GesMovim::dopoControllo(int indice, const movimenti::EsitoControllo &esito)
{
    if (indice != 1) return;
    if (esito.nuovo) CmdI[2]->show();
    if (esito.caricato) {
        fissaCaselle();
        Txt[1]->setEnabled(false);
        CmdI[2]->show();
        CmdI[3]->show();
    }
}

// Runs the check of box 1 as if the user had left it. An exception is always shown; an error
// number is shown only when segnala is true, and either one skips dopoControllo, so the buttons
// stay as they were.
void GesMovim::caricaCodice(bool segnala)
{
    leggi();
    movimenti::EsitoControllo esito;
    try {
        esito = m_controlli.ControllaCampo(1);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    mostra();
    // The checks leave client and mandate in m_modulo; the globals must follow, since premuto
    // takes the client for the write from gCodCliente.
    gCodMandato = m_modulo.codMandato;
    gCodCliente = m_modulo.codCliente;
    if (esito.errore > 0) {
        if (segnala) segnalaErrore(esito.errore);
        return;
    }
    dopoControllo(1, esito);
}

// Returns true when the box has its own search, even if nothing was picked or an error was shown,
// and false when the search is left to the caller.
bool GesMovim::ricercaPropria(int indice)
{
    switch (indice) {
    case 1:
        // Cleared first so that closing the search without a pick cannot be taken for the previous
        // movement.
        gNumMovimento = 0;
        MostraModale(Schermo::ChkMov, this);
        if (gNumMovimento > 0) {
            // The movement picked loads at once, and the focus moves on.
            m_modulo.txt[1] = QString::number(gNumMovimento);
            mostra();
            caricaCodice(true);
            if (gParametro == 0) vaiA(CampoSuccessivo(1));
        }
        return true;
    case 3: {
        leggi();
        try {
            m_controlli.CercaMandatiCliente();
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
            return true;
        }
        // A client without mandates gets no list to choose from.
        if (m_controlli.intestatari().mandati > 0) mostraLista();
        return true;
    }
    case 6: {
        // Not shown when the modality table failed to open.
        PassaggioTabella modalita;
        modalita.tabella = QStringLiteral("TabModalita");
        try {
            ApriTabellaCodici(modalita, this);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        // An empty code means nothing was chosen, and box 6 keeps what it had.
        if (!modalita.codiceScelto.trimmed().isEmpty()) {
            m_modulo.txt[6] = modalita.codiceScelto.trimmed();
            mostra();
        }
        return true;
    }
    default:
        return false;
    }
}

// Common handler of the four buttons: 0 confirms, 1 leaves, 2 clears, 3 deletes. Leaving and
// clearing return early and write nothing.
void GesMovim::premuto(int indice)
{
    // The check of the box left for this button runs first; a fault there stops the button.
    const int errori = m_errori;
    QApplication::processEvents();
    // If the pending check raised the count, say from 2 to 3, the command is dropped and the user
    // stays with the error. The handled events may also have closed the form.
    if (m_errori != errori || !isVisible()) return;
    Txt[1]->setEnabled(true);
    // No box the command moves the focus through checks anything, while the command runs.
    const RicercaInCorso inCorso;
    if (indice == 1) {
        reject();
        return;
    }
    if (indice == 2) {
        PulisciVideo();
        vaiA(1);
        return;
    }
    leggi();
    movimenti::ArchiviMovimenti archivi{gDbDati, gDbWork, gTabMovimenti, QString()};
    movimenti::ContestoScrittura contesto;
    contesto.codCliente = gCodCliente;
    contesto.limiti = m_controlli.limiti();
    contesto.apertoSuMovimento = m_apertoSuMovimento;
    movimenti::EsitoScrittura esito;
    try {
        movimenti::ScritturaMovimento scrittura(m_modulo, archivi, contesto, MostraAvviso);
        esito = indice == 3 ? scrittura.Elimina() : scrittura.Conferma();
    } catch (const vb::Error &e) {
        // An exception becomes the notice of the outcome, so it is shown at the same point as a
        // refusal by the write itself.
        esito.avviso = Avviso{e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
    }
    // The boxes are refreshed before the notice, so the user reads it over the values the command
    // left.
    mostra();
    if (esito.avviso) MostraAvviso(*esito.avviso);
    switch (esito.passo) {
    case movimenti::Passo::Chiudi:
        // Tells the caller that the data changed; the constructor had set it to 0.
        gDatiModificati = 1;
        fissaCaselle();
        accept();
        return;
    case movimenti::Passo::Pulisci:
        PulisciVideo();
        vaiA(1);
        return;
    case movimenti::Passo::Resta:
        // The form stays open with its content, and the focus goes to the box the outcome names.
        vaiA(esito.fuoco);
        return;
    }
}

} // namespace nivaro
