/*
 * Decides whether the client situation screen may reuse an already filled work table or must
 * extract for itself, then opens it through process-wide values. The stamp on the table is the
 * evidence: EstrattoDelCliente checks it both when PassaggioDelCliente builds the hand-over and
 * again in ApriSitCliente, since the table can be refilled in between.
 */
#include "ui/PassaggioSitCliente.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "data/TimbriLavoro.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <algorithm>

namespace nivaro
{

PassaggioSitCliente PassaggioDelCliente(const ClienteSchermo &cliente)
{
    PassaggioSitCliente p;
    p.cliente = cliente.codice;
    if (cliente.codice > 0 && !cliente.tabella.isEmpty() &&
        EstrattoDelCliente(cliente.tabella, cliente.codice, cliente.timbro)) {
        // The period comes from the stamp, so the dates handed over are those the extract was made
        // for.
        const TimbroLavoro t = TimbroLavoroDi(cliente.tabella);
        p.provenienza = 70;
        p.tabMovTemp = cliente.tabella;
        p.timbro = t.seriale;
        p.dataDal = std::int32_t(t.dal);
        p.dataAl = std::int32_t(t.al);
    } else {
        p.provenienza = 0;
    }
    return p;
}

bool EstrattoDelCliente(const QString &tabella, std::int32_t cliente, std::uint64_t timbro)
{
    if (tabella.isEmpty() || cliente <= 0) return false;
    const TimbroLavoro t = TimbroLavoroDi(tabella);
    // Serial 0 on the table means no usable stamp; a requested serial of 0 accepts any extract of
    // this client.
    return t.seriale != 0 && t.cliente == cliente && (timbro == 0 || t.seriale == timbro);
}

void ApriSitCliente(PassaggioSitCliente &passaggio, QWidget *chiamante)
{
    // A lent table is valued only while it holds the client's extract; else the screen extracts.
    if (passaggio.provenienza >= 50 && passaggio.cliente > 0) {
        const QString tabella = passaggio.tabMovTemp.isEmpty() ? gTabMovTemp : passaggio.tabMovTemp;
        if (!EstrattoDelCliente(tabella, passaggio.cliente, passaggio.timbro)) {
            passaggio.provenienza = 0;
            // Cleared so that the assignment below leaves gTabMovTemp alone.
            passaggio.tabMovTemp.clear();
        }
    }
    gCodCliente = passaggio.cliente;
    gDataDal = passaggio.dataDal;
    gDataAl = passaggio.dataAl;
    // Clamped before narrowing to a byte: 256 would otherwise wrap to 0 and turn lending into
    // extracting.
    gProvenienza = std::uint8_t(std::clamp(passaggio.provenienza, 0, 255));
    if (!passaggio.tabMovTemp.isEmpty()) gTabMovTemp = passaggio.tabMovTemp;
    gFormChiamante = chiamante;
    MostraModale(Schermo::SitCliente, chiamante);
    passaggio.datiModificati = gDatiModificati;
}

} // namespace nivaro
