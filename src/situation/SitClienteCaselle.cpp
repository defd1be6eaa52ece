// The client situation's entry boxes: the client code and name and the two dates, their checks,
// errors and moves, the first movement date and the period they give.
#include "situation/SitCliente.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace nivaro
{

// ---- Entry boxes ----

std::int32_t SitCliente::oggi() const
{
    return std::int32_t(Oggi().day());
}

std::int32_t SitCliente::codiceBox() const
{
    // Anything that is not a whole client code counts as no client: blank or non-numeric text,
    // values under 1 and values beyond 32 bits give 0, while 12.7 is cut to 12.
    const QString testo = vb::Trim(Txt[1]->text());
    if (!vb::IsNumeric(testo)) return 0;
    const double v = vb::Val(testo);
    return v >= 1 && v <= 2147483647.0 ? std::int32_t(v) : 0;
}

// Writes a date into the three boxes starting at `primo` (3, 6 or 9). The loading flag is put back
// to its earlier value, not just lowered, because LeggiPeriodo calls this with the flag already
// raised and still needs it afterwards.
void SitCliente::riempiData(int primo, std::int32_t data)
{
    const bool prima = m_s.inCaricamento;
    m_s.inCaricamento = true;
    ScriviTripla(Txt[std::size_t(primo)], Txt[std::size_t(primo + 1)], Txt[std::size_t(primo + 2)],
                 vb::Date(data));
    m_s.inCaricamento = prima;
}

void SitCliente::SelezionaCampo(int indice)
{
    gParametro = 0;
    m_s.campoCorrente = indice;
    SelezionaTesto(Txt[std::size_t(indice)]);
}

// Runs the check of the box being left, then reacts by kind of box: an error sends the focus back,
// a changed period extracts and values again, a changed visit date is only marked, a changed
// client goes through NuovoCliente.
void SitCliente::campoUscito(int indice)
{
    // The skip flag is good for one exit: the first call that finds it raised lowers it and checks
    // nothing.
    if (m_s.saltaControllo) {
        m_s.saltaControllo = false;
        return;
    }
    if (gParametro > 0 || gInRicerca) return;
    // Boxes that still show the client of the figures have nothing to check: the current client
    // record may be another screen's by now.
    if (indice <= 2 && clienteSchermo().codice > 0 && codiceBox() == clienteSchermo().codice &&
        vb::Trim(Txt[2]->text()) == clienteSchermo().nome)
        return;
    // Both values are taken before the check, since controllaCliente compares against valorePrima
    // and may rewrite the boxes and valoreDopo.
    m_s.valorePrima = CampoTesto::di(Txt[std::size_t(indice)])->valorePrecedente();
    m_s.valoreDopo = Txt[std::size_t(indice)]->text();
    ControllaCampo(indice);
    // ControllaCampo leaves the loading flag raised, so its callers lower it.
    m_s.inCaricamento = false;
    if (gParametro > 0) {
        m_s.saltaControllo = true;
        SegnalaErrore();
        m_s.saltaControllo = false;
        // SegnalaErrore has by now replaced the error number with the number of the box to
        // correct, so gParametro can index Txt. It stays set on return, and further exits are
        // ignored until it is zeroed, as SelezionaCampo does.
        const auto campo = std::size_t(gParametro);
        m_s.inCaricamento = true;
        Txt[campo]->setText(QStringLiteral(" "));
        m_s.inCaricamento = false;
        m_s.campoCorrente = int(campo);
        CampoTesto::SospendiControlli sospesi;
        Txt[campo]->setFocus();
        Txt[campo]->selectAll();
        return;
    }
    if (indice >= 3 && indice <= 8) {
        // Boxes 3 to 5 are the from-date and 6 to 8 the to-date: leaving box 7 tests the date that
        // starts at 6.
        const int primo = indice <= 5 ? 3 : 6;
        for (int i = 1; i <= CampiSituazione::kCampi; ++i)
            m_campi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
        // Three boxes that do not yet make a date leave the period and the figures as they are.
        if (!m_campi.data(primo)) return;
        // The old limits are kept because LeggiPeriodo overwrites them; the same dates typed again
        // cost no extraction.
        const std::int32_t inizio = m_sit.mDataDal, fine = m_sit.mDataAl;
        LeggiPeriodo();
        if (inizio != m_sit.mDataDal || fine != m_sit.mDataAl) {
            m_passi.estrazione();
            m_passi.valutazione();
        }
    } else if (indice >= 9) {
        if (vb::Trim(m_s.valoreDopo) != vb::Trim(m_s.valorePrima)) EvidenziaVisita(QStringLiteral("N"));
    } else if (vb::Trim(m_s.valoreDopo) != vb::Trim(m_s.valorePrima)) {
        NuovoCliente();
    }
}

// Returns false with the focus on the wrong box when the check fails, true once the situation has
// been rebuilt.
bool SitCliente::analizzaClienteCasella()
{
    // The box that changed is checked, as leaving it would: the name when only the name differs.
    const ClienteSchermo &c = clienteSchermo();
    const int indice = CasellaClienteCambiata(Txt[1], Txt[2], c);
    m_s.saltaControllo = false;
    gParametro = 0;
    // Against the client the figures are of, so that a code typed over him counts as changed.
    m_s.valorePrima = indice == 1 ? (c.codice > 0 ? QString::number(c.codice) : QString()) : c.nome;
    m_s.valoreDopo = Txt[std::size_t(indice)]->text();
    ControllaCampo(indice);
    m_s.inCaricamento = false;
    if (gParametro > 0) {
        SegnalaErrore();
        const auto campo = std::size_t(gParametro);
        // Zeroed here, after the box number is saved, so that the next exit from a box is checked
        // again.
        gParametro = 0;
        m_s.campoCorrente = int(campo);
        CampoTesto::SospendiControlli sospesi;
        Txt[campo]->setFocus();
        Txt[campo]->selectAll();
        return false;
    }
    // The figures again, also for the same client whose table another screen refilled.
    NuovoCliente();
    return true;
}

// The outcome is left in gParametro: 0 when the box is good, otherwise an error number for
// SegnalaErrore.
void SitCliente::ControllaCampo(int indice)
{
    for (int i = 1; i <= CampiSituazione::kCampi; ++i)
        m_campi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    // Refreshed whichever box is being checked; boxes without a valid visit date give 0.
    m_sit.mDataVisita = m_campi.data(9).value_or(0);
    m_s.inCaricamento = true;
    gParametro = 0;
    if (indice <= 2) {
        controllaCliente(indice);
        return;
    }
    gParametro = std::int16_t(m_campi.ControllaData(indice));
}

void SitCliente::controllaCliente(int indice)
{
    const QString testo = vb::Trim(Txt[std::size_t(indice)]->text());
    const bool cambiato = testo != vb::Trim(m_s.valorePrima);
    if (indice == 1) {
        cmVovovu->hide();
        const std::int32_t codice = codiceBox();
        // The code is set before the load, and a failed load zeroes it, so the test below turns
        // the failure into error 1.
        gCodCliente = codice;
        try {
            if (cambiato && codice > 0) CaricaCliente(codice);
        } catch (const vb::Error &e) {
            mostraErroreDb(e);
            gCodCliente = 0;
        }
        if (codice > 0 && gCodCliente == 0) {
            gParametro = 1;
            m_s.valoreDopo.clear();
            return;
        }
        // An empty code box is no error: the client record is cleared, and the name box is then
        // filled from it.
        if (codice == 0) PulisciCliente();
        ImpostaPulsanteSocieta();
        // Held while the name is written and the focus moves, so that an exit this causes is not
        // checked in its turn.
        m_s.saltaControllo = true;
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        // A new code moves on past the name; an arrow or Tab out of an unchanged code goes its way.
        if (cambiato) {
            m_s.campoCorrente = 2;
            CampoSuccessivo();
            SelezionaCampo(m_s.campoCorrente);
        }
        m_s.saltaControllo = false;
        m_s.valoreDopo = testo;
        return;
    }
    // Error 2 is assumed from the start: the not-found return leaves it standing, and the other
    // paths zero it at the end.
    gParametro = 2;
    if (cambiato) {
        cmVovovu->hide();
        gCodCliente = 0;
        if (testo.isEmpty()) {
            Txt[1]->clear();
            PulisciCliente();
        } else {
            OpzioniCliente o;
            o.intero = true;
            o.ancheChiusi = CheckClose->isChecked();
            m_s.saltaControllo = true;
            const EsitoCliente esito = ClienteDaNome(testo, Txt[1], Txt[2], o);
            m_s.saltaControllo = false;
            if (esito == EsitoCliente::NonTrovato) {
                m_s.valoreDopo.clear();
                return; // error 2
            }
            if (esito == EsitoCliente::Preso) clientePreso();
            // A lookup that ended with no client taken, yet not as not found, raises no error: the
            // code is emptied and the focus returns to the name.
            if (esito != EsitoCliente::Preso) {
                Txt[1]->clear();
                CampoTesto::SospendiControlli sospesi;
                Txt[2]->setFocus();
            }
        }
    }
    ImpostaPulsanteSocieta();
    // The name now in the box, not the text typed: if the lookup brought back the earlier name,
    // campoUscito sees no change and does not call NuovoCliente.
    m_s.valoreDopo = vb::Trim(Txt[2]->text());
    gParametro = 0;
}

// Turns gParametro from an error number into a box number, so it must run just once per error, and
// the message and title are taken from the saved number.
void SitCliente::SegnalaErrore()
{
    const int numero = gParametro;
    gMessaggio = CampiSituazione::MessaggioErrore(numero);
    gRisposta = std::int16_t(forms::MsgBox(gMessaggio, forms::vbCritical, titoloErrore(numero)));
    gParametro = std::int16_t(CampiSituazione::CampoErrore(numero));
}

// Derives the situation's dates from the boxes. It extracts nothing: the caller compares the
// limits and decides.
void SitCliente::LeggiPeriodo()
{
    const bool prima = m_s.inCaricamento;
    m_s.inCaricamento = true;
    for (int i = 1; i <= CampiSituazione::kCampi; ++i)
        m_campi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    if (const auto inizio = m_campi.data(3)) {
        m_sit.mDataDal = *inizio;
        // The opening balance date moves by gSaldiIniOggi days only when a period type is set:
        // with from-date 100 and a shift of 1 it is 101, with period type 0 it stays 100.
        m_sit.mDataSaldoIniziale = *inizio + (gTipoPeriodo != 0 ? gSaldiIniOggi : 0);
    } else {
        m_sit.mDataDal = m_sit.mDataSaldoIniziale = 2;
        for (int i = 3; i <= 5; ++i)
            Txt[std::size_t(i)]->clear();
    }
    m_sit.mDataInizioCalcolo = m_sit.mDataDal;
    if (const auto fine = m_campi.data(6)) {
        m_sit.mDataAl = *fine;
        m_sit.mDataRiferimento = CalcolaDataIndici(*fine);
    } else {
        // Without a valid to-date the reference date already held becomes the end of the period
        // and is written back into the boxes.
        m_sit.mDataAl = m_sit.mDataRiferimento;
        riempiData(6, m_sit.mDataAl);
    }
    // Balances stop at the earlier of the two dates: reference 100 and end 120 give 100.
    m_sit.mDataSaldi = std::min(m_sit.mDataRiferimento, m_sit.mDataAl);
    m_s.inCaricamento = prima;
}

// Needs a current client. On a database error the previous first movement and the from-date boxes
// stay as they were.
void SitCliente::LeggiPrimoMovimento()
{
    if (gCodCliente == 0) return;
    try {
        m_sit.mPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).day());
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
        return;
    }
    // Only a period type of 0 or less starts from the first movement; a chosen period keeps its
    // from-date. This fills the boxes alone, and mDataDal follows when LeggiPeriodo reads them.
    if (gTipoPeriodo <= 0) riempiData(3, m_sit.mPrimoMovimento);
}

void SitCliente::RicercaCampo()
{
    if (m_s.campoCorrente != 1 || !Txt[1]->isEnabled()) return;
    const std::int32_t prima = gCodCliente;
    m_s.inCaricamento = true;
    OpzioniCliente o;
    o.intero = true;
    const EsitoCliente esito = ClienteDaRicerca(this, Txt[1], Txt[2], o);
    m_s.inCaricamento = false;
    // Must be lowered before the focus moves below, or campoUscito would return without checking
    // the code.
    gInRicerca = false;
    if (esito != EsitoCliente::Preso) {
        // The search may have changed the current code, so a search without a pick puts back the
        // earlier one.
        gCodCliente = prima;
        return;
    }
    // Leaving the code box checks the new code: the client is read and the situation rebuilt.
    Txt[2]->setFocus();
}

void SitCliente::CampoPrecedente()
{
    CampiSituazione::Abilitati abilitati{};
    for (int i = 1; i <= CampiSituazione::kCampi; ++i)
        abilitati[std::size_t(i)] = Txt[std::size_t(i)]->isEnabled();
    m_s.campoCorrente = CampiSituazione::CampoPrecedente(m_s.campoCorrente, abilitati);
    Txt[std::size_t(m_s.campoCorrente)]->setFocus();
}

void SitCliente::CampoSuccessivo()
{
    CampiSituazione::Abilitati abilitati{};
    for (int i = 1; i <= CampiSituazione::kCampi; ++i)
        abilitati[std::size_t(i)] = Txt[std::size_t(i)]->isEnabled();
    m_s.campoCorrente = CampiSituazione::CampoSuccessivo(m_s.campoCorrente, abilitati);
    Txt[std::size_t(m_s.campoCorrente)]->setFocus();
}

// Opens the calendar for one date: `k` 0 is the from-date, 1 the to-date, 2 the last visit, whose
// first boxes are 3, 6 and 9.
void SitCliente::cmdData_Click(int k)
{
    gInRicerca = false;
    const int primo = 3 * k + 3;
    for (int i = 1; i <= CampiSituazione::kCampi; ++i)
        m_campi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    if (k == 2) {
        // The visit needs a single date, so the period type is borrowed for the calendar and given
        // back on both ways out, dismissed or chosen.
        m_s.tipoPeriodoVideo = gTipoPeriodo;
        gTipoPeriodo = kDataSemplice;
    }
    const std::int32_t data = m_campi.data(primo).value_or(oggi());
    gDataScelta = vb::Date(data);
    gAnnoPeriodo = std::int16_t(vb::Year(vb::Date(data)) + 2000);
    if (k == 0) Datario::istanza().setDataEnd(vb::Date(m_campi.data(6).value_or(oggi())));
    Datario::istanza().mostra();
    // A negative serial means no date was chosen: the starting date is restored and nothing is
    // rebuilt.
    if (gDataScelta.serial() < 0) {
        gDataScelta = vb::Date(data);
        if (k == 2) gTipoPeriodo = std::int16_t(m_s.tipoPeriodoVideo);
        return;
    }
    if (m_s.attivata) gTipoPeriodoUltimo = gTipoPeriodo;
    const std::int32_t scelta = std::int32_t(gDataScelta.day());
    if (k < 2) {
        m_s.tipoPeriodoVideo = gTipoPeriodo;
        m_s.inCaricamento = true;
        ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], k, 0, 0);
        m_s.inCaricamento = false;
        // The period can change even when the chosen day equals the one in the boxes, hence both
        // tests.
        if (scelta != data || gPeriodoCambiato) {
            m_passi.estrazione();
            m_passi.valutazione();
        }
        return;
    }
    riempiData(9, scelta);
    gTipoPeriodo = std::int16_t(m_s.tipoPeriodoVideo);
    // Picking the same visit date again leaves its marking untouched.
    if (scelta != data) EvidenziaVisita(QStringLiteral("N"));
}

} // namespace nivaro
