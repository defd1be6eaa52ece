// The personalised portfolio's boxes and keys: entering and leaving a box with its check, the
// lookup and the date picker, the marriage and net/gross choices, and the keys of the screen.
#include "personalisation/PersPort.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/engine/PortafoglioLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <array>

namespace nivaro
{

using namespace personalizzazione;

namespace
{

std::int32_t giornoDi(const QLineEdit *g, const QLineEdit *m, const QLineEdit *a)
{
    return CampiControllo::DataDiCampi(g->text(), m->text(), a->text()).value_or(0);
}

FonteClienti fonteClienti()
{
    FonteClienti f;
    f.leggiCodice = TestataCliente;
    f.cercaNomi = [](const QString &nome) {
        gCercaSuChiusi = false;
        return ClientiConPrefisso(gDbDati, nome, true);
    };
    f.scegli = [](const std::vector<ClienteCercato> &trovati) -> std::int32_t {
        Schermata *lista =
            Schermi().registrato(Schermo::ListaClienti) ? Schermi().crea(Schermo::ListaClienti) : nullptr;
        if (!lista) return 0;
        gCodCliente = 0;
        gCercaSuChiusi = false;
        gCodiceScelto = trovati.empty() ? QString() : trovati.front().ragsoc;
        forms::ShowModal(*lista);
        delete lista;
        return gCodCliente;
    };
    return f;
}

} // namespace

// ---- Boxes ----
void PersPort::campoEntrato(int indice)
{
    mCampoAttivo = indice;
    if (mSaltaControllo) return;
    gInRicerca = false;
    gParametro = 0;
    // Given the focus back (after its error, or to move on from it) the box is not entered anew:
    // its client is still the one it had.
    if (!CampoTesto::controlliSospesi()) mCodiceEntrata[std::size_t(indice)] = codiceBox();
}

bool PersPort::ControllaCampo(int indice)
{
    mAggiornando = true;
    gParametro = 0;
    for (int i = 1; i <= 8; ++i)
        mCampi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    mCampi.codCliente = gCodCliente;
    const int errore = mCampi.ControllaCampo(indice, fonteClienti());
    if (indice <= 2) {
        gCodCliente = mCampi.codCliente;
        // The code's check read the heading already; a name found gives only the code.
        if (indice == 2 && gCodCliente > 0) LeggiTestataCliente(gCodCliente);
        Txt[1]->setText(mCampi.txt[1]);
        if (indice == 1 && gCodCliente > 0)
            Txt[2]->setText(gCliRagsoc.text().left(35).leftJustified(35, QLatin1Char(' ')));
        else if (indice == 2 && gCodCliente > 0)
            Txt[2]->setText(mCampi.txt[2]);
        if (mCampi.nomeSenzaScelta) {
            // Back to the name, the box the focus went to left unchecked by this move only.
            CampoTesto::SospendiControlli sospesi;
            Txt[2]->setFocus();
        }
    }
    gParametro = std::int16_t(errore);
    return errore == 0;
}

void PersPort::SegnalaErrore()
{
    const int numero = gParametro;
    gMessaggio = CampiControllo::MessaggioErrore(numero);
    gRisposta = std::int16_t(forms::MsgBox(gMessaggio, forms::vbCritical, titoloErrore(numero)));
    // Back to the box at fault, its text selected, without checking the box being left.
    const int campo = CampiControllo::CampoErrore(numero);
    gParametro = 0;
    CampoTesto::SospendiControlli sospesi;
    Txt[std::size_t(campo)]->setFocus();
    Txt[std::size_t(campo)]->selectAll();
}

void PersPort::campoUscito(int indice)
{
    // A box disabled for a handed-over client was left by the disabling, not by the user.
    if (!Txt[std::size_t(indice)]->isEnabled()) return;
    if (mSaltaControllo) {
        mSaltaControllo = false;
        return;
    }
    if (gParametro > 0 || gInRicerca) return;
    // Boxes that still show the client of the figures (the gate analysed him already).
    if (indice <= 2 && clienteSchermo().codice > 0 && CaselleMostranoCliente(*this)) return;
    const bool ok = ControllaCampo(indice);
    mAggiornando = false;
    if (!ok) {
        SegnalaErrore();
        return;
    }
    // The code box 1 held when this box got the focus: the next box has taken it already.
    if (mListaInUso || gCodCliente == mCodiceEntrata[std::size_t(indice)]) return;
    mSaltaControllo = true;
    if (gCodCliente > 0) {
        ImpostaDataIniziale();
        EstraiMovimenti();
    }
    ElaboraPortafoglio();
    mSaltaControllo = false;
}

void PersPort::RicercaCampo()
{
    if (mCampoAttivo != 1) return;
    gInRicerca = true;
    gCodiceScelto = vb::Trim(Txt[1]->text());
    gDescrizioneScelta.clear();
    gCodCliente = 0;
    MostraModale(Schermo::ChkCli, this);
    gInRicerca = false;
    if (gCodCliente <= 0) return;
    mAggiornando = true;
    Txt[1]->setText(QString::number(gCodCliente));
    Txt[2]->setText(gNomeCliente);
    mAggiornando = false;
    ricalcola(true);
}

void PersPort::SceltaData(int indice)
{
    // A new period for the client the boxes show, never for one typed and not yet computed.
    if (!clienteConfermato()) return;
    const int base = indice == 0 ? 3 : 6;
    const std::int32_t data =
        giornoDi(Txt[std::size_t(base)], Txt[std::size_t(base + 1)], Txt[std::size_t(base + 2)]);
    const vb::Date prima = data > 0 ? vb::Date(double(data)) : Oggi();
    gDataScelta = prima;
    gPeriodoCambiato = false;
    Datario::istanza().mostra();
    if (gDataScelta.serial() < 0) return;
    std::array<QString, 6> date;
    for (int i = 0; i < 6; ++i)
        date[std::size_t(i)] = Txt[std::size_t(3 + i)]->text();
    mAggiornando = true;
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], indice, 0);
    mAggiornando = false;
    if (gDataScelta.day() != prima.day() || gPeriodoCambiato) {
        // Typed limits kept: the period stays as the grids show it.
        if (!lasciaLimiti()) {
            mAggiornando = true;
            for (int i = 0; i < 6; ++i)
                Txt[std::size_t(3 + i)]->setText(date[std::size_t(i)]);
            mAggiornando = false;
            return;
        }
        EstraiMovimenti();
        ElaboraPortafoglio();
    }
}

void PersPort::chkMarry_Click()
{
    // The limits typed are asked about before the figures change under them; No keeps the tick.
    if (!mAggiornando && !lasciaLimiti()) {
        mAggiornando = true;
        chkMarry->setChecked(!chkMarry->isChecked());
        mAggiornando = false;
        return;
    }
    gMarriage = chkMarry->isChecked();
    if (mAggiornando || !clienteConfermato()) return;
    gCodCliente = clienteSchermo().codice > 0 ? clienteSchermo().codice : codiceBox();
    if (gCodCliente > 0) ricalcola(true);
}

void PersPort::Combo1_Click()
{
    const QChar lettera = Combo1->currentText().isEmpty() ? QLatin1Char('N') : Combo1->currentText().at(0);
    if (lettera == mNettoLordo) return;
    // The limits typed are asked about before the figures change under them; No keeps the choice.
    if (!lasciaLimiti()) {
        const QSignalBlocker fermo(Combo1);
        Combo1->setCurrentIndex(mNettoLordo == QLatin1Char('N') ? 0 : 1);
        return;
    }
    mNettoLordo = lettera;
    ElaboraPortafoglio();
}

// ---- Keys and events ----
bool PersPort::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == parentWidget() && evento->type() == QEvent::WindowActivate && mCaricata) {
        Attivazione();
        return false;
    }
    for (int i = 1; i <= 8; ++i) {
        if (oggetto == Txt[std::size_t(i)] && evento->type() == QEvent::FocusIn) campoEntrato(i);
    }
    if (oggetto == Combo1 && evento->type() == QEvent::FocusIn)
        mNettoLordo = Combo1->currentText().isEmpty() ? QLatin1Char('N') : Combo1->currentText().at(0);
    if (ListCli && (oggetto == ListCli || oggetto == ListCli->viewport())) {
        if (evento->type() == QEvent::MouseButtonPress) mListaInUso = true;
        if (oggetto == ListCli && evento->type() == QEvent::FocusIn) {
            if (ListCli->count() > 0) {
                mListaInUso = true;
                if (!ListCli->currentItem() || !ListCli->currentItem()->isSelected())
                    ListCli->setCurrentRow(0);
            } else {
                ListCli->hide();
            }
        }
        if (oggetto == ListCli && evento->type() == QEvent::FocusOut && ListCli->isVisible())
            ListCli_Scelta();
    }
    // The total grid's width decides the description column's.
    if (TDBGrid1[GrigliaTotale] && oggetto == TDBGrid1[GrigliaTotale]->splitView(0) &&
        evento->type() == QEvent::Resize)
        Layout();
    for (int i = 0; i < 3; ++i) {
        grid::DataGrid *g = TDBGrid1[std::size_t(i)];
        if (!g) continue;
        for (int s = 0; s < g->splitCount(); ++s) {
            QTableView *v = g->splitView(s);
            if (oggetto == v && evento->type() == QEvent::FocusIn) mCampoAttivo = 0;
            if (oggetto == v && evento->type() == QEvent::KeyPress) {
                bool consumato = false;
                tastoGriglia(i, static_cast<QKeyEvent *>(evento), consumato);
                if (consumato) return true;
            }
            if (oggetto == v->viewport() && evento->type() == QEvent::MouseButtonPress) v->setFocus();
            // Resting on a product of the mandates grid makes its row the current one.
            if (i == GrigliaMandati && oggetto == v->viewport() && evento->type() == QEvent::ToolTip) {
                const QModelIndex ix = v->indexAt(static_cast<QHelpEvent *>(evento)->pos());
                if (ix.isValid() && ix.column() == 2) g->setCurrentCell(ix.row(), 0);
            }
        }
    }
    return false;
}

void PersPort::impostaTasti()
{
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto lista = [this] { return ListCli->isVisible(); };
    // While the client list is shown, Enter is its double click, whatever has the focus: the list
    // is left for box 1, and leaving it takes its row. F2 goes to box 2, not to the exit; no other
    // shared key acts, and the list's keys are its own.
    t.senzaTastiComuni(QStringLiteral("la lista dei clienti"), lista);
    t.aggiungi(kTastoInvio, QStringLiteral("la lista dei clienti"), lista, [this] {
        ListCli->setFocus();
        Txt[1]->setFocus();
    });
    t.aggiungi(kTastoF2, QStringLiteral("la lista dei clienti"), lista, [this] { Txt[2]->setFocus(); });
    t.aggiungi(
        kTastoHome, QStringLiteral("senza la lista"), [lista] { return !lista(); },
        [this] {
            if (Txt[1]->isEnabled())
                Txt[1]->setFocus();
            else
                Combo1->setFocus();
        });
    // Until a grid has the focus, from whatever control: by the box entered last, while one of the
    // boxes is open to typing (a handed-over client and a preset period leave Down no box to go to).
    const auto inCasella = [this, lista] {
        return !lista() && mCampoAttivo != 0 &&
               std::any_of(Txt.begin() + 1, Txt.end(), [](const QLineEdit *box) { return box->isEnabled(); });
    };
    const QString stato = QStringLiteral("una casella entrata per ultima");
    t.aggiungi(kTastoF4, stato, inCasella, [this] {
        riprendiCasella();
        RicercaCampo();
    });
    for (const int tasto : {kTastoInvio, kTastoSu, kTastoGiu})
        t.aggiungi(tasto, stato, inCasella, [this, tasto] {
            riprendiCasella();
            std::array<bool, 9> abilitati{};
            for (int i = 1; i <= 8; ++i)
                abilitati[std::size_t(i)] = Txt[std::size_t(i)]->isEnabled();
            mCampoAttivo = CampiControllo::SpostaCampo(mCampoAttivo, tasto == kTastoSu ? -1 : 1, abilitati);
            if (mCampoAttivo > 0) Txt[std::size_t(mCampoAttivo)]->setFocus();
        });
}

void PersPort::riprendiCasella()
{
    for (int i = 1; i <= 8; ++i)
        if (Txt[std::size_t(i)]->hasFocus()) {
            mCampoAttivo = i;
            return;
        }
    // A key on another control (a button, the net/gross choice) goes from the box entered last:
    // the focus goes back into it, unchecked, and moves on from there, so that the box is left,
    // and checked, as the key leaves it (a press on a button had left it unchecked).
    QLineEdit *lasciato = Txt[std::size_t(mCampoAttivo)];
    if (!lasciato->isEnabled()) return;
    const std::int32_t entrata = mCodiceEntrata[std::size_t(mCampoAttivo)];
    const int campo = mCampoAttivo;
    {
        CampoTesto::SospendiControlli sospesi;
        lasciato->setFocus();
    }
    // Back in the box it has not been entered anew: its client is still the one it had.
    mCodiceEntrata[std::size_t(campo)] = entrata;
    mCampoAttivo = campo;
}

} // namespace nivaro
