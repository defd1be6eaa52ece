/*
 * A form that creates, changes and deletes the client interventions in TabAzioni, each with a
 * code, a description and a colour. Leaving the code field decides the state: a code that is found
 * is shown for variation, an unknown one may be inserted after a question. Moving to a neighbour
 * also ends in MostraIntervento, which fills the fields. Saving and deleting pass their write to
 * helpers of the base editor and return to the code field when it succeeds. Database errors are
 * caught here and shown as messages, so the form stays open.
 */
#include "agenda/AggAzion.h"

#include "agenda/engine/CatalogoInterventi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/ScegliColore.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

// Sample text for the third field, where the user sees the chosen colour applied.
const QString kCampione = QStringLiteral("Colore dell'intervento");

void errore(const dao::Error &e)
{
    MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
}

} // namespace

AggAzion::AggAzion(QWidget *parent) : EditorTabella(QStringLiteral("AggAzion"), parent)
{
    impostaTastiPasso(true);
    // Opened from a list or the planner, it goes under that screen: not under the main window, nor
    // under a screen an earlier opening left as the opener (a centred list does not clear it).
    if (parent) gFormChiamante = parent->window();
    costruisciConColore({.larghezza = 5175,
                         .altezza = 2190,
                         .codice = 840,
                         .lunghezzaCodice = 5,
                         .descrizione = 3240,
                         .lunghezzaDescrizione = 25,
                         .colore = 3240,
                         .yBottoni = 1380,
                         .xUscita = 3840,
                         .xAnnulla = 2040,
                         .xMuoviti = 3000});
    impostaTitoli(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"),
                  QStringLiteral("INSERIMENTO INTERVENTI SUI CLIENTI"),
                  QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    // The table is opened before avvia() starts the form, and the fields are blanked last.
    ApriTabella(gDbVisite, QStringLiteral("TabAzioni"),
                QStringLiteral("ERRORE IN APERTURA TABELLA 'AZIONI'"));
    Btxt[2]->clear();
    avvia();
    PulisciCampi();
}

AggAzion::~AggAzion() = default;

void AggAzion::PulisciCampi()
{
    Btxt[1]->setText(QStringLiteral(" "));
    Btxt[2]->setText(QStringLiteral(" "));
}

// Shows one stored intervention. The fields are blanked first so nothing of the previous one
// remains, and the code is rewritten from the row, so the screen holds the stored code and not
// what was typed.
void AggAzion::MostraIntervento(const TipoIntervento &t)
{
    PulisciCampi();
    Cod1->setText(t.codice);
    Btxt[1]->setText(vb::Trim(t.descrizione));
    statoVariazione();
    Btxt[2]->setText(kCampione);
    impostaColore(t.colore);
}

void AggAzion::codiceLasciato()
{
    // An empty result means there is nothing to look up, and the form is left as it is.
    const QString codice = CodiceLasciato(QStringLiteral("INDICARE UN INTERVENTO"));
    if (codice.isEmpty()) return;
    try {
        if (const auto t = InterventoConPrefisso(gDbVisite, codice)) {
            MostraIntervento(*t);
            return;
        }
    } catch (const dao::Error &e) {
        // A failed lookup must not be taken for a missing code, so it goes back to the code field
        // without offering to insert.
        errore(e);
        riprendiCodice();
        return;
    }
    // The second button is the default, so pressing Enter on a mistyped code answers No and
    // creates nothing.
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INTERVENTO INESISTENTE: INSERISCI"),
                                           vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta != vb::vbYes) {
        riprendiCodice();
        return;
    }
    Btxt[2]->setText(kCampione);
    // A new intervention starts from colour 0 until the user picks another.
    impostaColore(0);
    statoInserimento();
    Btxt[1]->clear();
}

void AggAzion::muovi(int indice)
{
    try {
        // Index 0 asks for the neighbour on one side, any other index for the other side. With no
        // neighbour the screen stays unchanged.
        if (const auto t = InterventoVicino(gDbVisite, Cod1->text(), indice == 0)) MostraIntervento(*t);
    } catch (const dao::Error &e) {
        errore(e);
    }
}

void AggAzion::ricerca()
{
    // Stays raised while the modal search screen is open, and is lowered once control is back
    // here.
    m_ricerca = true;
    if (m_passo.CampoCorrente == -1) {
        // The search screen is reached through globals: the current code and the table name go in,
        // and the chosen code and description come back in the same variables. The old description
        // is emptied first so it cannot pass for a new choice.
        gCodiceScelto = vb::Trim(Cod1->text());
        gDescrizioneScelta.clear();
        gNomeTabella = QStringLiteral("TabAzioni");
        MostraModale(Schermo::GesAzioni, this);
        if (!vb::Trim(gCodiceScelto).isEmpty()) Cod1->setText(gCodiceScelto);
        Btxt[1]->setText(gDescrizioneScelta);
    }
    m_ricerca = false;
}

void AggAzion::apriColore()
{
    // Without a code there is no intervention to colour.
    if (vb::Trim(Cod1->text()).isEmpty()) return;
    const QString scelto = ScegliColore(this, ColoreVb(m_colore));
    // A blank answer means no choice was made and keeps the present colour; otherwise the text is
    // read as a decimal number.
    if (!vb::Trim(scelto).isEmpty()) impostaColore(scelto.toLongLong());
}

void AggAzion::conferma()
{
    const QString codice = vb::Trim(Cod1->text());
    try {
        // The write is handed over as a function, so the base editor decides whether it runs. When
        // it answers false, the form stays on the current intervention.
        if (!salvaComeLetto(codice, [&] { ScriviIntervento(gDbVisite, codice, Btxt[1]->text(), m_colore); }))
            return;
    } catch (const dao::Error &e) {
        // Lowered so that, after a failed save, the form no longer counts a button as pressed; the
        // refusals in elimina() do the same.
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE L'INTERVENTO ") + codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

// Asks up to three questions before deleting. A code with 3 action rows and no appointments gets
// two: the confirmation and the one about actions. A No at any point, or a failed count, ends the
// deletion with nothing written.
void AggAzion::elimina()
{
    const QString codice = vb::Trim(Cod1->text());
    // No is the default of every question: a Yes marks deleted every use of the code.
    const int sino = vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2;
    const auto no = [this] { m_premuto = false; };
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'INTERVENTO"), sino,
                                           TitoloDomanda(QStringLiteral(" -ELIMINAZIONE"))}));
    if (gRisposta != vb::vbYes) return no();
    UsoIntervento uso;
    try {
        // Counted after the first Yes and before the delete, because the next two questions quote
        // these numbers.
        uso = ContaUsoIntervento(gDbVisite, codice);
    } catch (const dao::Error &e) {
        errore(e);
        return no();
    }
    if (uso.righeAzioni > 0) {
        gRisposta = std::int16_t(
            MostraAvviso({DomandaUsoAzioni(uso.righeAzioni), sino, QStringLiteral("AZIONE ATTIVA")}));
        if (gRisposta != vb::vbYes) return no();
    }
    if (uso.clientiAppuntamenti > 0) {
        gRisposta = std::int16_t(MostraAvviso(
            {DomandaUsoAppuntamenti(uso.clientiAppuntamenti), sino, QStringLiteral("AZIONE ATTIVA")}));
        if (gRisposta != vb::vbYes) return no();
    }
    // The questions waited for the user: the row is deleted only as the editor showed it.
    EsitoScrittura esito;
    // Three ways to fail meet here: the helper declines and returns false, the delete reports a
    // failure in esito, or an exception is turned into such an esito. The last two share the
    // message below.
    try {
        if (!cancellaComeLetto(codice, [&] { esito = EliminaIntervento(gDbVisite, codice); })) return no();
    } catch (const dao::Error &e) {
        esito = {false, e.number(), e.text()};
    }
    if (!esito) {
        MostraAvviso({QStringLiteral("NON CANCELLO ") + codice, vb::vbOKOnly, QString()});
        return no();
    }
    // Sent only after a successful delete, and before the form goes back to the code field. The
    // code is a local copy, so clearing the field cannot change it.
    emit interventoEliminato(codice);
    tornaAlCodice(false);
}

bool AggAzion::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The colour sample sees the event first, but its handling does not stop the event: the base
    // editor's answer is the one returned.
    EventiCampione(oggetto, evento);
    return EditorTabella::eventFilter(oggetto, evento);
}

} // namespace nivaro
