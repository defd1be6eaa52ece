/*
 * Joins the saved column layout and the client's valuation into the positions grid and its pies.
 * ImpostaColonne has to run before RiempiGriglia, which takes its column codes from the layout
 * built there. A fill gathers the globals and the engine's totals into one set of options, has the
 * rows computed from it, then shows them and draws the pies. The current mandate and its marks go
 * into the fill and come back updated.
 */
#include "situation/PosizioniCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "reports/engine/LayoutElenchi.h"
#include "situation/Spicchi.h"
#include "situation/engine/MotoreSituazione.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

namespace nivaro
{

PosizioniCliente::PosizioniCliente(grid::TextGrid &griglia, PannelloTorte &torte)
    : m_griglia(griglia), m_torte(torte)
{
}

bool PosizioniCliente::ImpostaColonne(const PeriodoGriglia &periodo)
{
    RichiestaColonne r;
    r.saldoIniziale = CondizioneSaldoIniziale(periodo.primoMovimento, periodo.dataInizio, periodo.dataFine);
    r.lenColDescrizione = gLenColDescrizione;
    r.parametri = gParametri;
    r.dataSaldoIniziale = periodo.dataSaldoIniziale;
    // Read from the ini at each call, so it replaces the name CambiaLayoutGriglia left in
    // m_nomeLayout.
    m_nomeLayout = LeggiIni(gPathIni, QStringLiteral("LAYOUT"), gChiaveLayout);
    if (!m_nomeLayout.trimmed().isEmpty() && gRsLayout.isOpen()) {
        try {
            if (const std::optional<LayoutSalvato> l = LeggiLayout(gDbDati, gChiaveLayout, m_nomeLayout)) {
                r.campi = l->campi;
                r.colonneFisse = l->colonneFisse;
            }
        } catch (const vb::Error &) {
            // A layout that cannot be read leaves the default one, as a name not found does.
        }
    }
    // The qualifier is needed: the bare name would find this method instead of the free function.
    m_layout = nivaro::ImpostaColonne(r);
    gColonneFisse = static_cast<std::uint8_t>(m_layout.colonneFisse);
    m_bordi = ApplicaColonne(m_griglia, m_layout);
    return r.saldoIniziale;
}

PosizioniCliente::Esito PosizioniCliente::RiempiGriglia(const RichiestaPosizioni &richiesta)
{
    if (richiesta.cliente == 0) return Esito::NessunCliente;
    // Copied here and not in ImpostaColonne, so that between a layout change and the next fill
    // CercaColonna still answers for the rows on screen.
    m_codiciGriglia = m_layout.codici.trimmed();
    m_torte.NascondiEtichette();
    // Emptied up front, so the early returns below leave no rows of the previous client.
    MostraRighe(m_griglia, {});

    OpzioniGriglia o;
    o.dati = gDbDati;
    o.work = gDbWork;
    o.tabMovimenti = gTabMovimenti;
    o.cliente = richiesta.cliente;
    o.dataFine = richiesta.dataFine;
    o.lordo = gLordo == 1;
    o.pesi = gPesi;
    o.pesoIEoGen = richiesta.pesoIEoGen;
    o.lenColDescrizione = gLenColDescrizione;
    o.parametri = gParametri;
    o.codiciColonne = m_codiciGriglia;
    o.codMandato = gCodMandato;
    o.segni = m_segni;
    if (MotoreSituazione *motore = richiesta.motore) {
        motore->azzeraValuteUsate();
        o.saldoTotale = motore->totaleSaldi();
        o.saldoInizialeTotale = motore->totaleSaldiIniziali();
        // TirSubtotale keeps its result in the engine, so each call must be followed at once by
        // the read of tirCalcolato.
        o.tirSubtotale = [motore](const QString &codice, const QString &gruppo, int tipo) {
            motore->TirSubtotale(codice, gruppo, tipo);
            return motore->tirCalcolato();
        };
    }

    m_risultato = nivaro::RiempiGriglia(o);
    if (m_risultato.errore) {
        forms::MsgBox(*m_risultato.errore, forms::vbCritical);
        return Esito::Errore;
    }
    gCodMandato = m_risultato.codMandato;
    m_segni = m_risultato.segni;
    if (m_risultato.vuota) return Esito::NessunaRiga;
    MostraRighe(m_griglia, m_risultato.righe);
    // Runs once the rows are in, and takes the borders again because the widths may have moved
    // since ImpostaColonne.
    m_bordi = AllargaColonne(m_griglia, m_layout);
    m_torte.DisegnaTorte(m_risultato.torte);
    return Esito::Riempita;
}

int PosizioniCliente::CercaColonna(int codice) const
{
    return nivaro::CercaColonna(m_codiciGriglia, codice);
}

bool PosizioniCliente::CambiaLayoutGriglia(QWidget *genitore)
{
    gNomeLayout = m_nomeLayout;
    // Reset first, so a change flagged by an earlier edit is not reported as this one.
    gLayoutCambiato = false;
    MostraModale(Schermo::GesColon, genitore);
    m_nomeLayout = gNomeLayout;
    return gLayoutCambiato;
}

} // namespace nivaro
