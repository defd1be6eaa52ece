// The personalised portfolio's clients and commands: the list of personalised clients and browsing
// it, the command buttons (save, delete, print) and the grids' double click and keys.
#include "personalisation/PersPort.h"

#include "common/DaAltri.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/StampaPersonalizzazione.h"
#include "personalisation/engine/PortafoglioLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace nivaro
{

using namespace personalizzazione;

// ---- The personalised clients ----
void PersPort::CaricaClientiPersonalizzati()
{
    ListCli->clear();
    // Zeroed before the read: if that throws, the list stays empty and MuoviCliente returns at
    // once instead of browsing rows that are gone.
    mNumClienti = 0;
    std::vector<VoceCliente> elenco;
    try {
        elenco = ClientiPersonalizzati(gDbDati);
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
        return;
    }
    for (const VoceCliente &v : elenco) {
        auto *riga = new QListWidgetItem(v.voce, ListCli);
        // The code travels with the line as item data; ListCli_Scelta and MuoviCliente hand it to
        // LeggiVoceElenco together with the text.
        riga->setData(kRuoloCodice, v.codice);
    }
    mNumClienti = int(elenco.size());
    if (mNumClienti > 0) {
        // Position 0 stands before the first client: the first '+' goes to 1 and the first step
        // back wraps to the last. The label is set to "0" as well, because MuoviCliente compares
        // it with the new position to tell whether there is anything to load.
        mPosizione = 0;
        LbRec[0]->setText(QStringLiteral("0"));
        LbRec[1]->setText(QString::number(mNumClienti));
    } else if (mInApertura) {
        // At opening the box waits until the window is on screen, so that it shows over it and the
        // screen, not the box, gets the keys typed once it is closed.
        QTimer::singleShot(0, this,
                           [] { forms::MsgBox(QStringLiteral("Nessun cliente con personalizzazione")); });
    } else {
        forms::MsgBox(QStringLiteral("Nessun cliente con personalizzazione"));
    }
}

// Opens the list under the name box and gives it the focus. The rest happens in eventFilter:
// gaining the focus marks the list as in use and picks row 0 if none is selected, or hides an
// empty list; losing it calls ListCli_Scelta.
void PersPort::MostraListaClienti()
{
    const int alto = ListCli->fontMetrics().height() + 4;
    const int top = Txt[2]->geometry().bottom() + 2;
    int h = forms::twipsToPixels(1150, this);
    // Up to four lines keep the fixed height; a longer list grows with its lines until it meets
    // the bottom of the screen. With lines of 20 pixels, 10 clients ask for 10 * 20 + 8 = 208. The
    // height set below is never less than two lines.
    if (ListCli->count() > 4) h = std::min(ListCli->count() * alto + 8, height() - top - 4);
    ListCli->setGeometry(4, top, std::max(100, width() - 8), std::max(alto * 2, h));
    ListCli->raise();
    ListCli->show();
    ListCli->setFocus();
}

// Takes the selected line as the new client when the list loses the focus. The list is hidden
// first, because eventFilter calls this only while it is visible: a further loss of focus then
// cannot choose twice.
void PersPort::ListCli_Scelta()
{
    mListaInUso = false;
    ListCli->hide();
    // While a refill started elsewhere is running, the list only closes and its line is not taken.
    if (mSaltaControllo) return;
    // The code in box 1 is kept before the boxes are overwritten, an empty box counting as "0"; it
    // decides below whether the figures must be computed again.
    gValorePrecedente = vb::Trim(Txt[1]->text()).isEmpty() ? QStringLiteral("0") : vb::Trim(Txt[1]->text());
    QListWidgetItem *voce = ListCli->currentItem();
    // A current line that is not selected is no choice, so both are required.
    if (!voce || !voce->isSelected()) return;
    const SceltaElenco s = LeggiVoceElenco(voce->data(kRuoloCodice).toInt(), voce->text());
    if (s.codice == 0) return;
    // Another client over typed limits: the question first.
    if (s.codice != clienteSchermo().codice && !lasciaLimiti()) return;
    gCodCliente = s.codice;
    gCliRagsoc = s.ragsoc;
    gCliRagsocEstesa = s.estesa;
    gNomeCliente = s.nome();
    mAggiornando = true;
    Txt[1]->setText(QString::number(s.codice));
    Txt[2]->setText(gNomeCliente);
    mAggiornando = false;
    // Choosing the client already in box 1 only rewrites the boxes. For another one,
    // mSaltaControllo is up during the refill so that campoUscito does not check a box that loses
    // the focus meanwhile; campoUscito may take the flag down itself.
    if (s.codice != vb::ValOrZero<std::int32_t>(gValorePrecedente)) {
        mSaltaControllo = true;
        ricalcola(true);
        mSaltaControllo = false;
    }
    Command1[2]->show();
}

// Browses the list by position, counted from 1: 'P' first, 'U' last, '+' next, and any other
// letter previous. The ends wrap: with 5 clients, '+' from 5 gives 1 and a step back from 1 gives
// 5.
void PersPort::MuoviCliente(QChar direzione)
{
    if (mNumClienti == 0) return;
    // Another client over typed limits: the question first.
    if (!lasciaLimiti()) return;
    int p = mPosizione;
    if (direzione == QLatin1Char('P'))
        p = 1;
    else if (direzione == QLatin1Char('U'))
        p = mNumClienti;
    else if (direzione == QLatin1Char('+'))
        p = p + 1 > mNumClienti ? 1 : p + 1;
    else
        p = p - 1 < 1 ? mNumClienti : p - 1;
    // Both end buttons come back before one is hidden, since the move may have left the end where
    // the other was hidden.
    imgPrimo->show();
    imgUltimo->show();
    if (p == 1)
        imgPrimo->hide();
    else if (p == mNumClienti)
        imgUltimo->hide();
    // List rows count from 0, positions from 1. Making the row current loads nothing by itself;
    // the client is loaded below.
    ListCli->setCurrentRow(p - 1);
    mPosizione = p;
    const QListWidgetItem *riga = ListCli->item(p - 1);
    const SceltaElenco s = LeggiVoceElenco(riga->data(kRuoloCodice).toInt(), riga->text());
    if (s.codice == 0) {
        gCodCliente = 0;
        return;
    }
    gCodCliente = s.codice;
    // The label still shows the position loaded last. Asking for the same one again, such as 'P'
    // on the first client, stops here without a new computation.
    if (LbRec[0]->text() == QString::number(p)) return;
    LbRec[0]->setText(QString::number(p));
    LeggiTestataCliente(s.codice);
    mAggiornando = true;
    Txt[1]->setText(QString::number(s.codice));
    // The name is what follows the first dash, trimmed and cut to 35 characters: "120 - ALFA"
    // gives "ALFA". A line without a dash is taken whole, as indexOf then gives -1 and the text is
    // read from 0.
    Txt[2]->setText(vb::Trim(riga->text().mid(riga->text().indexOf(QLatin1Char('-')) + 1)).left(35));
    mAggiornando = false;
    ricalcola(true);
}

// ---- Buttons ----
void PersPort::Command1_Click(int indice)
{
    Command1[1]->hide();
    switch (indice) {
    case 0:
        done(QDialog::Rejected);
        // Kept open for what was typed: restoring it stays on offer.
        if (isVisible() && limitiCambiati()) Command1[1]->show();
        break;
    case 1:
        // Restoring is the user letting his typed limits go.
        mLimitiScritti.clear();
        // The typed limits were dropped first, so limitiCambiati finds nothing to protect during
        // this refill.
        ricalcola(true);
        break;
    case 2: {
        // Stays 0 unless the limits are really stored: each return below leaves the caller with
        // "nothing changed".
        gDatiModificati = 0;
        // A limit the grid refused keeps the screen: its message said why.
        for (grid::DataGrid *g : TDBGrid1)
            if (!g->commitEdit()) return;
        // The value for gDatiModificati is chosen here, 2 when mNonPersonalizzato is set and 1
        // otherwise, but published only after salvaLimiti succeeds.
        const std::uint8_t modificati = mNonPersonalizzato ? 2 : 1;
        // The press loaded another client through the gate: his limits were never on screen.
        if (std::exchange(mCaricatoDalCancello, false)) return;
        // The grids hold the limits of the client the boxes show, or nothing is stored.
        if (mClienteCalcolato != 0 && mClienteCalcolato != clienteSchermo().codice) return;
        // After a failed or refused store the typed limits stay recorded in mLimitiScritti, so
        // leaving the screen still counts them as unsaved.
        if (!salvaLimiti()) return;
        mLimitiScritti.clear();
        gDatiModificati = modificati;
        // With a free choice of client the screen stays open, emptied for the next one, and the
        // list is read again because the save may have added a client to it. Otherwise the screen
        // closes as accepted.
        if (mSceltaLibera) {
            mAggiornando = true;
            Txt[1]->clear();
            Txt[2]->clear();
            mAggiornando = false;
            CaricaClientiPersonalizzati();
            gCodCliente = 0;
            // The boxes were emptied: so is the client the screen answers for.
            fissaClienteSchermo(0);
            ElaboraPortafoglio();
            // Box 1 may be disabled; the net/gross choice then takes the focus, as with the Home
            // key.
            if (Txt[1]->isEnabled())
                Txt[1]->setFocus();
            else
                Combo1->setFocus();
        } else {
            done(QDialog::Accepted);
        }
        break;
    }
    default:
        break;
    }
}

// A value still being typed in a cell reaches mLimitiScritti only when its edit is committed, so
// the grids are committed before the comparison. With no client computed there is nothing to
// confirm.
bool PersPort::modificheNonConfermate()
{
    for (grid::DataGrid *g : TDBGrid1)
        if (g) g->commitEdit();
    return limitiCambiati() && mClienteCalcolato != 0;
}

// Compares, for each typed cell, the value held at the fill with the last one typed: 10 changed to
// 12 and back to 10 is no change, while an empty cell set to 0 is one, since empty and zero
// differ.
bool PersPort::limitiCambiati() const
{
    return std::any_of(mLimitiScritti.begin(), mLimitiScritti.end(),
                       [](const auto &voce) { return voce.second.first != voce.second.second; });
}

// Stores against the rows last read and repeats while somebody else's changes are found. A yes
// makes the rows just found the new basis for the next attempt, so only changes the user was told
// about are overwritten; a further change in between is asked about again.
bool PersPort::salvaLimiti()
{
    const QString cosa =
        QStringLiteral("LA PERSONALIZZAZIONE DEL CLIENTE ") + QString::number(mClienteCalcolato);
    for (;;) {
        personalizzazione::EsitoSalvaLimiti esito;
        try {
            esito = personalizzazione::SalvaPersonalizzazione(gDbDati, gDbWork, mClienteCalcolato,
                                                              std::int32_t(Oggi().day()), mLimitiLetti,
                                                              mGenitoriLetti);
        } catch (const std::exception &e) {
            // Nothing was stored: the limits stay in the grids for another try.
            forms::MsgBox(
                QStringLiteral("ERRORE NELLA MEMORIZZAZIONE DELLA PERSONALIZZAZIONE: NULLA E' STATO "
                               "REGISTRATO\n") +
                    QString::fromUtf8(e.what()),
                forms::vbCritical, kTitoloErrore);
            return false;
        }
        // Asked with nothing held; the grids stay as typed whatever the answer.
        if (esito.clienteCancellato) {
            forms::MsgBox(QStringLiteral("IL CLIENTE ") + QString::number(mClienteCalcolato) +
                              QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(esito.proprio) +
                              QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                          forms::vbOKOnly + forms::vbCritical, kTitoloErrore);
            return false;
        }
        if (!esito.mandatoCancellato.isEmpty()) {
            forms::MsgBox(QStringLiteral("IL MANDATO ") + esito.mandatoCancellato +
                              QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(esito.proprio) +
                              QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                          forms::vbOKOnly + forms::vbCritical, kTitoloErrore);
            return false;
        }
        // Limits removed meanwhile end the attempt without a question; only changed ones can be
        // overwritten.
        if (esito.conflitto == RecordLetto::Stato::Cancellato) {
            forms::MsgBox(cosa + QStringLiteral(" E' STATA CANCELLATA") + DaUnAltroUtente(esito.proprio) +
                              QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                          forms::vbOKOnly + forms::vbCritical, kTitoloErrore);
            return false;
        }
        // Here the store went through. The rows now in the table become the basis, so that the
        // next save is not compared with those from before this one.
        if (esito.conflitto == RecordLetto::Stato::Invariato) {
            mLimitiLetti = std::move(esito.attuale);
            return true;
        }
        if (forms::MsgBox(DomandaLimitiCambiati(mClienteCalcolato, mLimitiLetti,
                                                QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                                                esito.proprio),
                          forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                          kTitoloErrore) != forms::vbYes)
            return false;
        mLimitiLetti = std::move(esito.attuale);
    }
}

void PersPort::CancellaPersCliente()
{
    // The client the boxes show, analysed if they were changed; never the figures of another.
    if (!clienteConfermato()) return;
    gCodCliente = clienteSchermo().codice;
    if (gCodCliente <= 0) return;
    // The rows the grids were computed with, else those there as the user is asked; another
    // operator's change meanwhile is asked about.
    RecordLetto letti;
    try {
        letti = mClienteCalcolato == gCodCliente ? mLimitiLetti : LimitiLettiCliente(gDbDati, gCodCliente);
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
        return;
    }
    gMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE ") +
                 QString::number(gCodCliente) + QStringLiteral(" - ") + clienteSchermo().nome;
    gRisposta =
        std::int16_t(forms::MsgBox(gMessaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                   QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE")));
    if (gRisposta != forms::vbYes) return;
    // Deletes only if the rows are still those in letti. Replaced limits stop the deletion with a
    // notice, changed ones are asked about, and every other state ends the loop, including rows
    // already deleted.
    for (;;) {
        RecordLetto::Controllo c;
        try {
            c = CancellaLimitiComeLetti(gDbDati, gCodCliente, letti);
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
            return;
        }
        if (c.sostituito) {
            forms::MsgBox(AvvisoLimitiSostituiti(gCodCliente, c.proprio), forms::vbOKOnly + forms::vbCritical,
                          kTitoloErrore);
            return;
        }
        if (c.stato != RecordLetto::Stato::Cambiato) break;
        if (forms::MsgBox(
                DomandaLimitiCambiati(gCodCliente, letti, QStringLiteral("CANCELLO COMUNQUE?"), c.proprio),
                forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE")) != forms::vbYes)
            return;
        // The rows the user has just been told about become the expected ones for the next
        // attempt.
        letti = std::move(c.attuale);
    }
    mAggiornando = true;
    Txt[1]->clear();
    Txt[2]->clear();
    mAggiornando = false;
    // The client is zeroed and the work table emptied before ElaboraPortafoglio, which so runs
    // with no client.
    gCodCliente = 0;
    SvuotaLavoro();
    CaricaClientiPersonalizzati();
    ElaboraPortafoglio();
}

void PersPort::StampaPersonalizzazione()
{
    gParametro = 0;
    const auto tripla = [&](int base) {
        return TestoTripla({Txt[std::size_t(base)]->text(), Txt[std::size_t(base + 1)]->text(),
                            Txt[std::size_t(base + 2)]->text()});
    };
    // Printed from the boxes as they stand: the period comes from boxes 3-5 and 6-8, the net/gross
    // letter from mNettoLordo, not from the combo's text.
    DatiStampaPersonalizzazione d;
    d.codice = Txt[1]->text();
    d.nome = Txt[2]->text();
    d.dal = tripla(3);
    d.al = tripla(6);
    d.nettoLordo = QString(mNettoLordo);
    StampaRoutine(RoutinePersonalizzazione(d), this);
}

// ---- Grids ----
void PersPort::doppioClickGriglia(int riga)
{
    if (riga < 0 || !clienteConfermato() || clienteSchermo().codice <= 0) return;
    grid::DataGrid *g = TDBGrid1[GrigliaMandati];
    g->setCurrentCell(riga, 0);
    gCodMandato = vb::Trim(DataDB[GrigliaMandati]->value(riga, 0).toString());
    if (gCodMandato.isEmpty()) return;
    gCodCliente = clienteSchermo().codice;
    // Zeroed before the modal screen opens, so that a value other than 0 afterwards means a change
    // made while it was open; only then are the figures computed again.
    gDatiModificati = 0;
    // The editor's own table and period: an entry saved up to its end is copied where the list and
    // the editor's figures read.
    gTabMovTemp = kTabMovEditore;
    gDataDal = mDataIniziale;
    gDataAl = mDataFinale;
    MostraModale(Schermo::EleMovCl, this);
    if (gDatiModificati != 0) {
        gDatiModificati = 0;
        LeggiPeriodo();
        ElaboraPortafoglio();
    }
}

// Lets Up and Down run on from one grid into the next. Within a grid the key is left to the grid
// itself; at its first or last row the focus moves and consumato makes eventFilter swallow the
// key, so that the grid does not act on it too.
void PersPort::tastoGriglia(int griglia, QKeyEvent *evento, bool &consumato)
{
    consumato = false;
    const int k = evento->key();
    if (k != Qt::Key_Up && k != Qt::Key_Down) return;
    grid::DataGrid *g = TDBGrid1[std::size_t(griglia)];
    // While a cell is being edited the arrows belong to its editor.
    if (g->isEditing()) return;
    const int riga = g->row();
    const int col = std::max(0, g->col());
    const bool su = k == Qt::Key_Up;
    if (su && riga > 0) return;
    if (!su) {
        // All rows are fetched first: the count of a partly loaded model would make its last
        // loaded row look like the end.
        DataDB[std::size_t(griglia)]->fetchAll();
        if (riga + 1 < DataDB[std::size_t(griglia)]->rowCount()) return;
    }
    // Up: mandates, groups, total, mandates again; down the other way round.
    int meta = su ? (griglia == GrigliaMandati  ? GrigliaGruppi
                     : griglia == GrigliaGruppi ? GrigliaTotale
                                                : GrigliaMandati)
                  : (griglia == GrigliaTotale   ? GrigliaGruppi
                     : griglia == GrigliaGruppi ? GrigliaMandati
                                                : GrigliaTotale);
    // From column 12 on the total grid is passed over: in column 13, Up from the groups lands on
    // the last mandate and Down from the mandates on the first group.
    if (meta == GrigliaTotale && col >= 12) meta = su ? GrigliaMandati : GrigliaGruppi;
    grid::DataGrid *t = TDBGrid1[std::size_t(meta)];
    DataDB[std::size_t(meta)]->fetchAll();
    const int righe = DataDB[std::size_t(meta)]->rowCount();
    t->splitView(0)->setFocus();
    // Up enters the grid at its last row and Down at its first, in the same column. An empty grid
    // takes the focus without a current cell.
    if (righe > 0) t->setCurrentCell(su ? righe - 1 : 0, col);
    // With 0 no box counts as entered last, so impostaTasti's Enter, arrow and F4 actions for the
    // boxes stay off while a grid is in use.
    mCampoAttivo = 0;
    consumato = true;
}

} // namespace nivaro
