// The client situation's rebuild: the engine's options from the screen, the extraction and the
// valuation of the mandates, a new client or company, and the caption.
#include "situation/SitCliente.h"

#include "common/Ditta.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Clessidra.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace nivaro
{

// ---- Rebuild ----

OpzioniSituazione SitCliente::opzioni() const
{
    // The options are a picture of the globals at this moment. EstraiMovimenti and ValutaMandati
    // each build them afresh before calling the engine, so a setting changed in between reaches
    // the next step and not the one already running.
    OpzioniSituazione o;
    o.dati = gDbDati;
    o.work = gDbWork;
    o.workspace = &WorkspacePredefinito();
    o.tabMovimenti = gTabMovimenti;
    // The screen's own copy, whatever table another screen named since.
    o.tabMovTemp = kTabMovCliente;
    o.cliente = codiceBox();
    o.gruppo = m_s.clienteGruppo;
    o.filtroSquadra = gCodSquadra;
    // The dates come from the stored period, not from the boxes, so EstraiMovimenti calls
    // LeggiPeriodo before it builds the options.
    o.dataInizio = m_sit.mDataDal;
    o.dataInizioCopia = m_sit.mDataSaldoIniziale;
    o.dataFine = m_sit.mDataAl;
    o.marriage = gMarriage;
    // The figures show first; the work table is written right after (CompletaEstratto).
    o.copiaRinviata = true;
    o.mostraChiusi = gMostraChiusi != 0;
    o.chiusiPrima = int(NumeroIni(LeggiIni(gPathIni, kParametri, QStringLiteral("ChiusiPrima"))));
    o.tipoEC = gTipoEC[0];
    o.causali = m_s.causaliParametro;
    o.esportaSaldi = m_s.espSaldiAttivo == QLatin1Char('S');
    o.prodottiEsportazione = m_sit.mProdottiRiga;
    o.lordo = gLordo == 1;
    o.saldiIniOggi = gSaldiIniOggi;
    o.tipoPeriodo = gTipoPeriodo;
    o.oggi = oggi();
    o.parametri = gParametri;
    return o;
}

// First half of a rebuild. It hides the grid and puts up the waiting message, and ValutaMandati
// takes that message down, so a valuation has to follow. With no client code, or while
// saltaControllo is set, it returns before touching anything.
void SitCliente::EstraiMovimenti()
{
    if (codiceBox() == 0 || m_s.saltaControllo) return;
    ClessidraOn();
    // Undoes the bold red name left by MostraMarriage.
    QFont f = Txt[2]->font();
    f.setBold(false);
    Txt[2]->setFont(f);
    Txt[2]->setStyleSheet(QString());
    m_sit.vistaGruppo = false;
    m_motore->azzeraRatei();
    LeggiPeriodo();
    gDataDal = m_sit.mDataDal;
    gDataAl = m_sit.mDataAl;
    try {
        // A failure here is reported but does not stop the extraction; the first-movement date
        // keeps its former value.
        m_sit.mPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).day());
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    ElencaInterventi();
    AggiornaTitolo();
    Grid1->hide();
    MsgAspetta->show();
    MsgAspetta->raise();
    gCodCliente = codiceBox();
    try {
        // Taken before the engine reads the movements: a change made during the read then differs
        // from this imprint instead of being hidden in it.
        m_improntaFigure = ImprontaCliente(gDbDati, gTabMovimenti, gCodCliente);
        m_motore->opzioni() = opzioni();
        m_motore->EstraiMovimentiCliente();
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    RicordaTimbri();
    ClessidraOff();
}

void SitCliente::ValutaMandati()
{
    // Lowered first, so that a skipped, empty or failed valuation leaves the screen marked as not
    // valued.
    m_sit.mValutato = false;
    if (m_s.saltaControllo) return;
    Grid1->hide();
    if (codiceBox() != 0) {
        ClessidraOn();
        try {
            m_motore->opzioni() = opzioni();
            m_motore->ValutaMandati();
            m_sit.mValutato = m_motore->valutazionePresente();
            ImpostaColonne();
            RiempiGriglia();
            // Reached only when the engine, the columns and the fill all succeeded; after an error
            // the valuation is still due.
            m_s.valutazioneDaRifare = false;
        } catch (const vb::Error &e) {
            mostraErroreDb(e);
        }
    }
    // A valuation says nothing of whose movements it read: a refill stays to be seen.
    RicordaTimbri(false);
    // The boxes and the figures now name this client together.
    fissaClienteSchermo(codiceBox(), QString(), rigaCliente(codiceBox()));
    ClessidraOff();
    MsgAspetta->hide();
    // The order counts: the menus fill the labels that AggiornaSituazione reads, and the signal
    // goes out last so that its listeners find the situation up to date.
    ImpostaMenuCliente();
    AggiornaSituazione();
    emit mandatiValutati();
    // The work table's copy waited for the figures: it is written as soon as they show.
    QTimer::singleShot(0, this, [this] { CompletaEstratto(); });
}

// Writes the copy that copiaRinviata put off. When the engine reports a difference the valuation
// is repeated. ValutaMandati queues this method again, and the chain ends at the first copy that
// matches or fails.
void SitCliente::CompletaEstratto()
{
    bool diversa = false;
    try {
        diversa = m_motore->CompletaEstratto();
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
        return;
    }
    if (!diversa) return;
    // The book changed between the figures and the copy: they are made again on the table's rows.
    m_passi.valutazione();
    RicordaTimbri();
}

// The squad is dropped before the rebuild, so the new client is not filtered by the old one's
// choice. Listeners hear of the new client before any of its figures are made.
void SitCliente::NuovoCliente()
{
    gCodSquadra = 0;
    gNomeSquadra.clear();
    m_s.clienteCambiato = true;
    emit clienteNuovo();
    ClessidraOn();
    EvidenziaVisita(QStringLiteral("N"));
    m_passi.primoMovimento();
    m_passi.estrazione();
    m_passi.valutazione();
    fissaClienteSchermo(codiceBox(), QString(), rigaCliente(codiceBox()));
    AggiornaStatoTitolo();
}

void SitCliente::CambiaSocieta()
{
    CambiaDitta();
    // While this flag is up, EstraiMovimenti and ValutaMandati return at once, and the change of
    // company would rebuild nothing.
    m_s.saltaControllo = false;
    ImpostaPulsanteSocieta();
    m_passi.primoMovimento();
    m_passi.estrazione();
    m_passi.valutazione();
}

// Reads the company suffix, so it has to run after CambiaDitta. With no suffix the button is
// offered just to clients whose gCliAgevolazione is "A"; with a suffix, any client gets it.
void SitCliente::ImpostaPulsanteSocieta()
{
    cmVovovu->setText(gSuffissoSoc.isEmpty() ? QStringLiteral("VOVOVU") : QStringLiteral("DOVAVID"));
    if (gSuffissoSoc.isEmpty() && vb::Trim(gCliAgevolazione.text()) != QStringLiteral("A"))
        cmVovovu->hide();
    else if (gCodCliente > 0)
        cmVovovu->show();
}

// Starts again from the base title each time, so dates do not pile up. It also refreshes
// gCliUltimaVisita, where 0 stands for no visit as well as for a date that could not be read.
void SitCliente::AggiornaTitolo()
{
    QString titolo = m_s.titoloBase;
    if (gCodCliente > 0) {
        long visita = 0;
        try {
            visita = DataUltimaVisita(m_sit.mDataAl);
        } catch (const vb::Error &) {
            visita = 0;
        }
        gCliUltimaVisita = std::int32_t(visita);
        if (visita > 0)
            titolo += QStringLiteral(" - ultima visita  ") +
                      vb::Format(vb::Date(visita), QStringLiteral("dd/mm/yyyy"));
    }
    setWindowTitle(titolo);
    AggiornaStatoTitolo();
}

void SitCliente::AggiornaStatoTitolo()
{
    QString titolo = windowTitle();
    // Everything from the first bar on is replaced, so repeated calls do not lengthen the title:
    // "X   | Tipo: A | B" is cut back to "X   " before the new status is added. A bar inside the
    // base title would be taken for this one.
    const qsizetype barra = titolo.indexOf(QLatin1Char('|'));
    if (barra >= 0)
        titolo = titolo.left(barra) + QStringLiteral("| Tipo: ");
    else
        titolo += QStringLiteral("   | Tipo: ");
    titolo += gTipoEC[0] + QStringLiteral(" | ") + gNomeLayout;
    if (!vb::Trim(gNomeSquadra).isEmpty()) titolo += QStringLiteral(" | Sqd.= ") + vb::Trim(gNomeSquadra);
    if (!vb::Trim(gCliRischio.text()).isEmpty())
        titolo += QStringLiteral(" | Risc.= ") + vb::Trim(gCliRischio.text()) + QStringLiteral(" - ") +
                  vb::Format(gCliRischioData, QStringLiteral("dd/mm/yy"));
    setWindowTitle(titolo);
}

} // namespace nivaro
