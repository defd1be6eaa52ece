// The pension funds situation's boxes and keys: the client's age, the client and date boxes checked,
// the calendar, net or gross, and the keys of the screen.
#include "pensions/Pensioni.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/engine/CampiFondi.h"
#include "pensions/engine/MovimentiFondi.h"
#include "pensions/engine/ValutaFondi.h"
#include "platform/dao/Error.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Numbers.h"
#include "situation/engine/ColonneSituazione.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace nivaro
{

void Pensioni::mostraEta()
{
    // Only a pensionable age from 50 to 75 is one: 0 (a row written elsewhere) and 49 (the blank
    // entry of the client record) show blank, as the client record shows them.
    const int eta = gCliEta;
    lbEta->setText(gCodCliente != 0 && eta >= 50 && eta <= 75 ? QString::number(eta) : QString());
}

void Pensioni::controllaCliente(int casella)
{
    if (m_s.inCaricamento || gParametro > 0 || gInRicerca) return;
    // Boxes that still show the client of the figures (the gate analysed him already).
    if (clienteSchermo().codice > 0 && CaselleMostranoCliente(*this)) return;
    CampoTesto *campo = CampoTesto::di(Txt[std::size_t(casella)]);
    const QString prima = campo->valorePrecedente();
    const QString testo = Txt[std::size_t(casella)]->text().trimmed();
    if (testo == prima || testo.isEmpty()) return;
    int errore = 0;
    m_s.inCaricamento = true;
    if (casella == 1) {
        if (ClienteDaCodice(testo, Txt[2]) != EsitoCliente::Preso) errore = 1;
    } else {
        OpzioniCliente opzioni;
        opzioni.ancheChiusi = CheckClose->isChecked();
        const EsitoCliente esito = ClienteDaNome(testo, Txt[1], Txt[2], opzioni);
        if (esito == EsitoCliente::NonTrovato) errore = 2;
        if (esito == EsitoCliente::NonScelto) {
            m_s.inCaricamento = false;
            Txt[2]->setFocus();
            return;
        }
    }
    m_s.inCaricamento = false;
    if (errore != 0) {
        erroreCampo(errore, MessaggioErroreFondi(errore), Txt[std::size_t(CasellaErroreFondi(errore))]);
        return;
    }
    gCodSquadra = 0;
    gNomeSquadra.clear();
    LeggiCliente(gCodCliente, MostraAvviso);
    mostraEta();
    ProponiPeriodo();
    ElencaInterventi();
    EstraiMovimentiFondi();
    ValutaFondi();
}

bool Pensioni::analizzaClienteCasella()
{
    // The box that changed is checked, as leaving it would: the name when only the name differs.
    gParametro = 0;
    controllaCliente(CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo()));
    return gParametro == 0;
}

void Pensioni::controllaData(int casella)
{
    if (m_s.inCaricamento || gParametro > 0 || gInRicerca) return;
    const CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                         Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    if (const int errore = ControllaDataFondi(casella, c)) {
        erroreCampo(errore, MessaggioErroreFondi(errore), Txt[std::size_t(CasellaErroreFondi(errore))]);
        return;
    }
    // Another date box typed and not checked yet is left as typed: reading the period now would
    // write a proposed date over it, and its own check would never see the value it refuses.
    for (int i = 3; i <= 8; ++i)
        if (i != casella && CampoTesto::di(Txt[std::size_t(i)])->daControllare()) return;
    const std::int32_t dal = m_s.periodoDal;
    const std::int32_t al = m_s.periodoAl;
    LeggiPeriodoFondi();
    if (m_s.periodoDal == dal && m_s.periodoAl == al) return;
    EstraiMovimentiFondi();
    ValutaFondi();
}

void Pensioni::calendario(int indice)
{
    const bool cambiato = ScegliPeriodo(*dataDal, *dataAl, indice);
    m_s.tipoPeriodo = gTipoPeriodo;
    if (!cambiato) return;
    EstraiMovimentiFondi();
    ValutaFondi();
    ImpostaColonne();
    RiempiGrigliaFondi();
}

void Pensioni::nettoLordo()
{
    const QString lettera = Combo1->currentText().left(1);
    if (lettera == gNettoLordo.text()) return;
    gLordo = std::int16_t(Combo1->currentIndex());
    gNettoLordo = lettera;
    ValutaFondi();
}

QWidget *Pensioni::casella(int indice) const
{
    if (indice <= 8) return Txt[std::size_t(indice)];
    if (indice == 9) return pctNoteMand->TxtNote;
    return pctNoteMand->TxtImporti[std::size_t(indice - 10)];
}

void Pensioni::invio()
{
    QWidget *fuoco = QApplication::focusWidget();
    if (pctMemo->isVisible() || m_campoCorrente == 0 || m_campoCorrente == 17) {
        ProssimoCampo(fuoco);
        return;
    }
    // Round from the last box to the first, past those disabled or hidden (the base data's boxes
    // while their panel is closed, the screen's while it is open); none: the focus stays.
    for (int k = 1; k < 17; ++k) {
        const int i = (m_campoCorrente - 1 + k) % 17 + 1;
        QWidget *box = casella(i);
        if (box->isEnabled() && box->isVisible()) {
            m_campoCorrente = i;
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool Pensioni::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == Combo1) m_campoCorrente = 0;
        for (int i = 1; i <= 17; ++i)
            if (oggetto == casella(i)) m_campoCorrente = i;
    }
    return Schermata::eventFilter(oggetto, evento);
}

void Pensioni::impostaTasti()
{
    // Whatever has the focus, a button, a grid or the net/gross list included. Enter goes by the
    // box entered last, the save panel's included; the print choices leave it to the control.
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.aggiungi(
        kTastoInvio, QStringLiteral("il pannello di stampa nascosto"),
        [this] {
            QWidget *fuoco = QApplication::focusWidget();
            return (!Picture1 || Picture1->isHidden()) && fuoco && isAncestorOf(fuoco);
        },
        [this] { invio(); });
    const auto senzaPannelli = [this] {
        return !pctNoteMand->isVisible() && !pctMemo->isVisible() && !Picture1->isVisible();
    };
    // A box entered last: a button, a check box or a grid after it does not lose it.
    const auto inCasella = [this, senzaPannelli] {
        return senzaPannelli() && m_campoCorrente >= 1 && m_campoCorrente <= 8;
    };
    t.aggiungi(kTastoF4, QStringLiteral("una casella entrata per ultima"), inCasella, [this] {
        if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(m_campoCorrente)])) c->apriRicerca();
    });
    t.aggiungi(
        kTastoHome, QStringLiteral("la griglia"),
        [this, senzaPannelli] {
            QWidget *fuoco = QApplication::focusWidget();
            return senzaPannelli() && fuoco && (fuoco == Grid1 || Grid1->isAncestorOf(fuoco));
        },
        [this] { (Txt[1]->isEnabled() ? Txt[1] : Txt[3])->setFocus(Qt::OtherFocusReason); });
    // Up and Down step from the box entered last, the base data's one included once their panel
    // closed, through the seventeen boxes that can take the focus, round from the last to the
    // first, as Enter does: with the base data open, through theirs (the screen's are disabled
    // meanwhile), from their buttons too.
    const auto inUnaDelleCaselle = [this] {
        return !pctMemo->isVisible() && !Picture1->isVisible() && m_campoCorrente >= 1 &&
               m_campoCorrente <= 17;
    };
    const auto passa = [this](int passo) {
        for (int k = 1; k < 17; ++k) {
            const int i = (m_campoCorrente - 1 + passo * k + 17) % 17 + 1;
            QWidget *box = casella(i);
            if (box->isEnabled() && box->isVisible()) {
                box->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    };
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata per ultima"), inUnaDelleCaselle,
               [passa] { passa(-1); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata per ultima"), inUnaDelleCaselle,
               [passa] { passa(1); });
}

bool Pensioni::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    if (pctNoteMand->isVisible() || pctMemo->isVisible() || Picture1->isVisible())
        return Schermata::tastiSchermo(evento, codiceTasto, shift);
    if (CambiaValutaVideo(codiceTasto)) {
        cambiaValuta();
        return true;
    }
    if (codiceTasto == kTastoF11 && Mp_SitCliente->isVisible()) {
        situazioneCliente();
        return true;
    }
    // The other keys of "&Varie...", offered with a client.
    const std::pair<int, QAction *> tasti[] = {{kTastoF3, Mp_ChkPort},
                                               {kTastoF6, Mp_Appuntamento},
                                               {kTastoF8, Mp_Intervento},
                                               {kTastoF9, Mp_Anagrafica}};
    for (const auto &[tasto, voce] : tasti)
        if (codiceTasto == tasto && Mp_Varie->menuAction()->isVisible()) {
            voce->trigger();
            return true;
        }
    return Schermata::tastiSchermo(evento, codiceTasto, shift);
}

} // namespace nivaro
