/*
 * Maps a box number to its lookup, runs it over the calling screen and puts the choice in the box.
 * For box 16 it opens nothing and just tells the caller to show its interventions pane.
 */
#include "agenda/CercaCampoElenco.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Strings.h"
#include "ui/CaselleCliente.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>

namespace nivaro
{

RicercaCampo CercaCampoElenco(int campo, QLineEdit *casella, QLineEdit *nome, QWidget *schermo,
                              std::int32_t *cliente)
{
    switch (campo) {
    case 9:
        if (ClienteDaRicerca(schermo, casella, nome) != EsitoCliente::Preso) return RicercaCampo::Nessuna;
        if (cliente) *cliente = gCodCliente;
        return RicercaCampo::Riempita;
    case 7: {
        PassaggioTabella p;
        p.tabella = QStringLiteral("TabProvincie");
        p.codice = vb::Trim(casella->text());
        ApriTabellaCodici(p, schermo);
        if (!p.mostrata || vb::Trim(p.codiceScelto).isEmpty()) return RicercaCampo::Nessuna;
        casella->setText(p.codiceScelto);
        return RicercaCampo::Riempita;
    }
    // gCodLocalita carries the box's text in and the choice out, so a value the screen leaves
    // unchanged still counts as Riempita, while a blank one leaves the box as it was.
    case 8:
        gCodLocalita = vb::Trim(casella->text());
        MostraModale(Schermo::GesLocalita, schermo);
        if (vb::Trim(gCodLocalita).isEmpty()) return RicercaCampo::Nessuna;
        casella->setText(gCodLocalita);
        return RicercaCampo::Riempita;
    case 16:
        return RicercaCampo::Interventi;
    default:
        return RicercaCampo::Nessuna;
    }
}

} // namespace nivaro
