// The check screen's client and period boxes: their checks, errors and moves, the pick among
// several clients, and the period they give.
#include "check/CkPersCl.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/ClienteSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>

namespace nivaro
{

void CkPersCl::PulisciCampi()
{
    gParametro = 0;
    mCampoCorrente = 1;
    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    gCodMandato.clear();
}

FonteClienti CkPersCl::fonteClienti()
{
    FonteClienti f;
    f.leggiCodice = TestataCliente;
    // Closed clients are not searched: neither by the name nor in the pick list.
    f.cercaNomi = [](const QString &nome) {
        gCercaSuChiusi = false;
        return ClientiConPrefisso(gDbDati, nome, true);
    };
    f.scegli = [this](const std::vector<ClienteCercato> &trovati) -> std::int32_t {
        // The run's one client list pop-up, as every name box picks.
        if (trovati.empty() || !ServiziCliente().scegliDaLista) return 0;
        gCodCliente = 0;
        gCercaSuChiusi = false;
        if (ServiziCliente().chiusiNellaLista) ServiziCliente().chiusiNellaLista(false);
        PreferisciNellaLista(Txt[1]);
        return ServiziCliente().scegliDaLista(vb::Trim(Txt[2]->text()), Txt[2]);
    };
    return f;
}

void CkPersCl::sincronizzaCampi(bool daiBox)
{
    for (int i = 1; i <= 8; ++i) {
        if (daiBox)
            mCampi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
        else if (Txt[std::size_t(i)]->text() != mCampi.txt[std::size_t(i)])
            Txt[std::size_t(i)]->setText(mCampi.txt[std::size_t(i)]);
    }
    if (daiBox) mCampi.codCliente = gCodCliente;
}

bool CkPersCl::controllaCampo(int indice)
{
    mCaricamento = true;
    gParametro = 0;
    sincronizzaCampi(true);
    // A name is checked against the client the screen shows, not whoever another screen left.
    if (indice == 2) mCampi.codCliente = clienteSchermo().codice;
    const int errore = mCampi.ControllaCampo(indice, fonteClienti());
    if (indice <= 2) {
        gCodCliente = mCampi.codCliente;
        // The code's check read the heading already; a name found gives only the code.
        if (indice == 2 && gCodCliente > 0) LeggiTestataCliente(gCodCliente);
    }
    sincronizzaCampi(false);
    gParametro = std::int16_t(errore);
    return errore == 0;
}

void CkPersCl::SegnalaErrore()
{
    const int numero = gParametro;
    gMessaggio = CampiControllo::MessaggioErrore(numero);
    gRisposta = std::int16_t(forms::MsgBox(gMessaggio, forms::vbCritical, titoloErrore(numero)));
    gParametro = std::int16_t(CampiControllo::CampoErrore(numero));
}

void CkPersCl::campoEntrato(int indice)
{
    // The box with the focus is the current one whatever the flag says: the keys (arrows, Enter,
    // F4) follow it.
    mCampoCorrente = indice;
    gParametro = 0;
}

bool CkPersCl::casellaConFuoco() const
{
    // The screen's own focus child, not the application's: with the window not (yet) the active
    // one, as a click on its menu bar can leave it, the box still holds the focus it will give up.
    const QWidget *fuoco = focusWidget();
    for (int i = 1; i <= 8; ++i)
        if (Txt[std::size_t(i)] == fuoco) return true;
    return false;
}

void CkPersCl::campoUscito(int indice)
{
    if (gParametro > 0) return;
    // Leaving a box that still shows the analysed client checks nothing: a name shared by
    // several clients would ask again which one is meant.
    const QString codice = vb::Trim(Txt[1]->text());
    const bool stessoCodice = clienteSchermo().codice == 0
                                  ? codice.isEmpty()
                                  : vb::ValOrZero<std::int32_t>(codice) == clienteSchermo().codice;
    if (indice <= 2 && stessoCodice && vb::Trim(Txt[2]->text()) == clienteSchermo().nome &&
        tabellaClienteIntatta())
        return;
    controllaCampo(indice);
    mCaricamento = false;
    if (gParametro == 0) {
        if (indice == 2 && mCampi.nomeSenzaScelta) {
            // The box the focus had moved on to (the code box, which the pick just emptied, when
            // Enter wraps past disabled dates) is not being left by the user: its check would
            // bring the list's first client.
            CampoTesto::SospendiControlli sospesi;
            Txt[2]->setFocus();
            return;
        }
        if (indice <= 2 && gCodCliente <= 0) {
            PrimoClienteElenco();
            return;
        }
        if (indice <= 2 && (gCodCliente != clienteSchermo().codice || !tabellaClienteIntatta())) {
            mClienteAnalizzato = gCodCliente;
            AnalizzaCliente(QLatin1Char('='));
        }
        return;
    }
    SegnalaErrore();
    const int campo = gParametro;
    if (campo == 2) RimettiClienteSchermo();
    mCampoCorrente = campo;
    CampoTesto::SospendiControlli sospesi;
    Txt[std::size_t(campo)]->setFocus();
    Txt[std::size_t(campo)]->selectAll();
}

bool CkPersCl::analizzaClienteCasella()
{
    // The box that changed is checked, as leaving it would: the name when only the name differs.
    const int indice = CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo());
    gParametro = 0;
    controllaCampo(indice);
    mCaricamento = false;
    if (gParametro != 0) {
        SegnalaErrore();
        const int campo = gParametro;
        gParametro = 0;
        if (campo == 2) RimettiClienteSchermo();
        mCampoCorrente = campo;
        CampoTesto::SospendiControlli sospesi;
        Txt[std::size_t(campo)]->setFocus();
        Txt[std::size_t(campo)]->selectAll();
        return false;
    }
    if (indice == 2 && mCampi.nomeSenzaScelta) {
        CampoTesto::SospendiControlli sospesi;
        Txt[2]->setFocus();
        return false;
    }
    Txt[std::size_t(indice)]->setModified(false);
    if (gCodCliente <= 0) {
        // An action taken from an emptied box works with no client; only leaving the box brings
        // the first client of the list.
        NessunCliente();
        return true;
    }
    mClienteAnalizzato = gCodCliente;
    AnalizzaCliente(QLatin1Char('='));
    return true;
}

bool CkPersCl::clienteDelBox()
{
    if (!clienteConfermato()) return false;
    gCodCliente = clienteSchermo().codice;
    return true;
}

void CkPersCl::RielaboraCliente()
{
    if (mCaricamento) return;
    const unsigned prima = mAnalisiFatte;
    if (!clienteConfermato() || clienteSchermo().codice <= 0) return;
    gCodCliente = clienteSchermo().codice;
    if (mAnalisiFatte == prima) ElaboraControllo();
}

void CkPersCl::NessunCliente()
{
    mCaricamento = true;
    Txt[1]->clear();
    Txt[2]->clear();
    mCaricamento = false;
    gCodCliente = 0;
    mClienteAnalizzato = 0;
    SvuotaLavoro();
    Picture1->hide();
    LbTitolo[2]->hide();
    MostraMenuCliente(false);
    fissaClienteSchermo(0);
}

void CkPersCl::PrimoClienteElenco()
{
    // An emptied client box is no error: the list goes back to its first row and the client it
    // stands on is analysed, under his own code and name. With no list there is no client.
    gCodCliente = 0;
    mClienteAnalizzato = 0;
    PosizioneCliente();
    if (mNumeroClienti > 0) AnalizzaCliente(QLatin1Char('='));
    if (gCodCliente <= 0) NessunCliente();
}

void CkPersCl::RimettiClienteSchermo()
{
    // The refused name beside the code of the client analysed would show his figures under a
    // name that is not his.
    const ClienteSchermo &c = clienteSchermo();
    mCaricamento = true;
    Txt[1]->setText(c.codice > 0 ? QString::number(c.codice) : QString());
    Txt[2]->setText(c.codice > 0 ? c.nome : QString());
    mCaricamento = false;
    gCodCliente = c.codice;
}

void CkPersCl::RicercaCampo()
{
    if (mCampoCorrente != 1) return;
    // The search starts from the screen's client as his whole record has him (the heading read
    // for the figures has no tax code): his name and his tax code among its criteria.
    if (const ClienteSchermo c = clienteSchermo(); c.codice > 0)
        LeggiClienteDellaRiga(c.codice, c.identita, {});
    // The client search; a pick goes through the code box's own check, as a typed code would.
    if (ClienteDaRicerca(this, Txt[1], Txt[2]) == EsitoCliente::Preso) campoUscito(1);
}

void CkPersCl::SpostaCampo(int verso)
{
    std::array<bool, 9> abilitati{};
    for (int i = 1; i <= 8; ++i)
        abilitati[std::size_t(i)] = Txt[std::size_t(i)]->isEnabled();
    const int campo = CampiControllo::SpostaCampo(mCampoCorrente, verso, abilitati);
    if (campo == 0) return;
    mCampoCorrente = campo;
    Txt[std::size_t(campo)]->setFocus();
}

void CkPersCl::LeggiPeriodo()
{
    const bool prima = mCaricamento;
    mCaricamento = true;
    sincronizzaCampi(true);
    const PeriodoLetto p = mCampi.LeggiPeriodo(std::int32_t(Oggi().day()));
    sincronizzaCampi(false);
    mDataDal = p.dal;
    mDataAl = p.al;
    mCaricamento = prima;
}

void CkPersCl::ImpostaDataIniziale()
{
    if (gCodCliente <= 0 || gTipoPeriodo > 0) return;
    const bool prima = mCaricamento;
    mCaricamento = true;
    sincronizzaCampi(true);
    const auto primo = std::int32_t(DataMovimentiCliente(4, false).day());
    if (mCampi.ImpostaDataIniziale(gTipoPeriodo, primo)) sincronizzaCampi(false);
    mCaricamento = prima;
}

} // namespace nivaro
