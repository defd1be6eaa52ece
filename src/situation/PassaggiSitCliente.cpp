/*
 * Hands values to other screens through process-wide globals, shows each one modally and picks up
 * what it leaves behind. The order is the same throughout: inputs are written first, the show
 * blocks until the screen closes, and only then are answers read or borrowed globals put back. The
 * structs passed by non-const reference are the ones that carry an answer to the caller.
 */
#include "situation/PassaggiSitCliente.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "situation/SitAnnua.h"
#include "situation/SitCliSt.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <functional>

namespace nivaro
{

namespace
{

// Opens the screen modally over the caller, which it reports back to.
void mostra(Schermo schermo, QWidget *chiamante, const std::function<void(Schermata &)> &prepara = {})
{
    gFormChiamante = chiamante;
    MostraModale(schermo, chiamante, prepara);
}

} // namespace

void ApriCopiaMandati(const PassaggioCopiaMandati &p, QWidget *chiamante)
{
    gParametro = std::int16_t(p.modo);
    mostra(Schermo::CopiaMan, chiamante);
    gTabMovTemp = QStringLiteral("MovCliente");
}

void ApriCopiaMovimenti(QWidget *chiamante)
{
    mostra(Schermo::CopiaMov, chiamante);
}

void ApriAppuntamenti(const PassaggioAppuntamenti &p, QWidget *chiamante)
{
    gDataDal = p.dataDal;
    gDataAl = p.dataAl;
    ApriElencoAppuntamenti(chiamante);
}

void ApriInterventi(const PassaggioCliente &p, QWidget *chiamante)
{
    gCodCliente = p.cliente;
    mostra(Schermo::InsAzion, chiamante);
}

void ApriPensioni(const PassaggioCliente &p, QWidget *chiamante)
{
    gCodCliente = p.cliente;
    mostra(Schermo::Pensioni, chiamante);
}

void ApriGesCliC(PassaggioGesCliC &p, QWidget *chiamante)
{
    gCodCliente = p.cliente;
    mostra(Schermo::GesCliC, chiamante);
    p.datiModificati = gDatiModificati;
}

void ApriEleMFee(PassaggioEleMFee &p, QWidget *chiamante)
{
    // Cleared first, so a struct used for a second call does not keep the earlier answer.
    p.giaAttivo = false;
    // An open screen is recognised by its object name, and a hidden one does not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == NomeSchermo(Schermo::EleMFee) && w->isVisible()) p.giaAttivo = true;
    // Leaves before gTipoEC[12] is touched, so the analysis already open keeps its own list type.
    if (p.giaAttivo) return;
    const QString precedente = gTipoEC[12];
    gTipoEC[12] = p.tipoElenco;
    mostra(Schermo::EleMFee, chiamante);
    gTipoEC[12] = precedente;
}

void ApriVarIndici(const PassaggioVarIndici &p, QWidget *chiamante)
{
    const QString precedente = gTipoEC[10];
    gTipoEC[10] = p.tipoElenco;
    mostra(Schermo::VarIndici, chiamante);
    gTipoEC[10] = precedente;
}

void ApriTipoElenco(PassaggioTipoElenco &p, QWidget *chiamante)
{
    gParametro = std::int16_t(p.elenco);
    mostra(Schermo::GesTipEC, chiamante);
    // Must be read before the next line clears gParametro, which carries both the question and the
    // answer.
    p.scelto = gParametro > 0;
    gParametro = 0;
}

void ApriIndiciTitoli(const PassaggioIndiciTitoli &p, QWidget *chiamante)
{
    gProvenienza = std::uint8_t(p.provenienza);
    mostra(Schermo::GesIndici, chiamante);
}

void ApriVisite(PassaggioVisite &p, QWidget *chiamante)
{
    // A positive value left by an earlier screen would otherwise pass for a saved visit.
    gParametro = 0;
    gCodCliente = p.cliente;
    mostra(p.cliente > 0 ? Schermo::GesVisit : Schermo::EleVisit, chiamante);
    // Without a client the answer is false, whatever EleVisit leaves in gParametro.
    p.visitaSalvata = p.cliente > 0 && gParametro > 0;
    gParametro = 0;
}

void ApriSitAnnua(const PassaggioSitAnnua &p, QWidget *chiamante)
{
    // SitAnnua calculates in its first showEvent, so the list type has to arrive through this
    // hook; set after the call it would come too late.
    mostra(Schermo::SitAnnua, chiamante, [&p](Schermata &s) {
        if (auto *annua = qobject_cast<SitAnnua *>(&s)) annua->setPlLtipoElenco(p.tipoElenco);
    });
}

void ApriSituazioniSalvate(const PassaggioSituazioniSalvate &p, QWidget *chiamante)
{
    gCodCliente = p.cliente;
    mostra(Schermo::SitCliSt, chiamante, [&p](Schermata &s) {
        if (auto *viewer = qobject_cast<SitCliSt *>(&s)) viewer->setTipo(p.tipo);
    });
}

} // namespace nivaro
