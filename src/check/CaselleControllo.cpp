// The check screen's client and period boxes: their checks, errors and moves, the pick among
// several clients, and the period they give.
#include "check/CkPersCl.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>

namespace nivaro
{

void CkPersCl::PulisciCampi()
{
    gParametro = 0;
    mSaltaControllo = false;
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
    if (mSaltaControllo) return;
    gParametro = 0;
}

void CkPersCl::campoUscito(int indice)
{
    if (mSaltaControllo) {
        mSaltaControllo = false;
        // The flag only spares a box the user did not touch: a typed code or name always names
        // the client, whatever action ran before.
        if (!Txt[std::size_t(indice)]->isModified()) return;
    }
    if (gParametro > 0) return;
    controllaCampo(indice);
    mCaricamento = false;
    if (gParametro == 0) {
        if (indice == 2 && mCampi.nomeSenzaScelta) {
            Txt[2]->setFocus();
            return;
        }
        if (indice <= 2 && gCodCliente != mClienteAnalizzato) {
            mClienteAnalizzato = gCodCliente;
            AnalizzaCliente(QLatin1Char('='));
        }
        return;
    }
    SegnalaErrore();
    const int campo = gParametro;
    mCampoCorrente = campo;
    CampoTesto::SospendiControlli sospesi;
    Txt[std::size_t(campo)]->setFocus();
    Txt[std::size_t(campo)]->selectAll();
}

bool CkPersCl::confermaCampoCliente()
{
    // A code or name typed and not yet checked: check it now, as leaving the box would, so that
    // the action never pairs the typed client with the figures of the one analysed before.
    const int indice = mCampoCorrente;
    if (indice < 1 || indice > 2) return true;
    QLineEdit *box = Txt[std::size_t(indice)];
    if (!box->isModified() || !box->hasFocus()) return true;
    box->setModified(false);
    mSaltaControllo = false;
    gParametro = 0;
    campoUscito(indice);
    return gParametro == 0 && !(indice == 2 && mCampi.nomeSenzaScelta);
}

void CkPersCl::RicercaCampo()
{
    if (mCampoCorrente != 1) return;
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
