// The four command buttons of the mandate detail: confirm, leave, delete or unlink, and drop the
// marriage link; the screen closes or keeps the focus where the command says.
#include "common/Globali.h"
#include "data/DataBase.h"
#include "mandates/GesMand1.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "ui/Avvisi.h"

#include <QComboBox>
#include <QPushButton>

namespace nivaro
{

void GesMand1::comando(int indice)
{
    if (indice == 1) {
        reject();
        return;
    }
    // The deletion goes by the mandate as loaded; the other commands by what the boxes show: the
    // box left for the button, one left unchecked or one refused is checked first, and a refusal
    // stops the command. A box that still has the focus (the command run from it) is left now.
    if (indice != 2 && !caselleControllate()) return;
    for (int i = 1; i <= ModuloMandato::kCaselle && indice != 2; ++i)
        if (Txt(i) && Txt(i)->hasFocus()) {
            lasciato(i);
            break;
        }
    daSchermo();
    // A linked holder typed and never checked (pasted, the button pressed with the mouse) is taken
    // as he is now.
    if (const QString t = m_modulo.txt(2).trimmed();
        vb::IsNumeric(t) && vb::ValOrZero<std::int32_t>(t) != m_modulo.marriageMostrato)
        (void)vb::ResumeNext([this] { marriageMostrato(); });
    ContestoComandi c;
    c.dati = gDbDati;
    c.indici = gDbIndici;
    c.tabMovimenti = gTabMovimenti;
    c.cliente = m_cliente;
    c.identitaCliente = m_modulo.identitaCliente;
    c.cointestatari = m_cointestatari;
    c.rischio = m_prodotto.rischio;
    c.erroreInSospeso = m_errore > 0;
    c.chiedi = MostraAvviso;
    EsitoComando esito;
    if (indice == 0)
        esito = ConfermaMandato(m_modulo, c);
    else if (indice == 2)
        esito = EliminaMandato(m_modulo, c);
    else
        esito = EliminaMarriage(m_modulo, c);
    // A confirmation clears the pending error whatever it did.
    m_errore = 0;
    gParametro = 0;
    dopoComando(esito);
}

void GesMand1::dopoComando(const EsitoComando &esito)
{
    if (esito.chiudi) {
        if (esito.modificato) gDatiModificati = 1;
        // Stored, unlinked or deleted: nothing is left to confirm. Closed on the user's No, nothing
        // was done: the close is his way out, and what he typed is asked about first.
        if (!esito.rinuncia) {
            m_nuovo = false;
            m_caricato = fotografia();
        }
        accept();
        return;
    }
    // The save may have settled the type from the plan or the coupons.
    aSchermo();
    applicaLayout();
    switch (esito.fuoco) {
    case EsitoComando::Fuoco::Periodo:
        vaiA(9);
        break;
    case EsitoComando::Fuoco::UnitaPeriodo:
        cmbPeriodo->setFocus();
        break;
    case EsitoComando::Fuoco::TipoMandato:
        cmbTipoMand->setEnabled(true);
        cmdTipo->hide();
        cmbTipoMand->setFocus();
        break;
    case EsitoComando::Fuoco::Conferma:
        CmdI[0]->setFocus();
        break;
    case EsitoComando::Fuoco::Casella:
        // A date's error goes back to its day box, as the box's own check sends it.
        m_errore = CasellaErrore(esito.casella);
        gParametro = static_cast<std::int16_t>(m_errore);
        erroreCampo(esito.casella, MessaggioErrore(esito.casella), Txt(m_errore));
        break;
    case EsitoComando::Fuoco::Marriage:
        vaiA(2);
        break;
    case EsitoComando::Fuoco::Nessuno:
        break;
    }
}

} // namespace nivaro
