/*
 * Runs the list of one client's planned interventions on top of the shared list screen. The
 * constructor lays out the heading and the grids, then loads the client's rows; m_lette keeps what
 * was read, and confirming passes it back with the client code. A refusal because the stored rows
 * have changed reloads both the rows and the heading, and the base class then shows the message
 * and redraws the grids. Deleting works on the list being composed, not on the client's stored
 * rows.
 */
#include "agenda/InsAzion.h"

#include "agenda/engine/ListaAzioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"

#include <QLabel>
#include <QPushButton>

namespace nivaro
{

namespace
{

// The label fills its own background, because otherwise the white set for its Window colour would
// not be painted.
QLabel *casella(QWidget *genitore, const QString &testo, Qt::Alignment allineamento)
{
    auto *l = new QLabel(testo, genitore);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAlignment(allineamento | Qt::AlignVCenter);
    return l;
}

} // namespace

InsAzion::InsAzion(QWidget *parent)
    : ListaInterventi(QStringLiteral("InsAzion"), QStringLiteral("Interventi"), parent)
{
    setWindowTitle(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    // Both grids at their tallest and the buttons below them.
    setFixedSize(forms::twipsToPixels(5775, this), forms::twipsToPixels(5040, this));

    LbCod = casella(this, QString::number(gCodCliente), Qt::AlignHCenter);
    LbCod->setObjectName(QStringLiteral("LbCod"));
    forms::placeTwips(*LbCod, 120, 120, 900, 315);
    LbNome = casella(this, RileggiTestataCliente(gCodCliente), Qt::AlignLeft);
    LbNome->setObjectName(QStringLiteral("LbNome"));
    forms::placeTwips(*LbNome, 1080, 120, 4575, 315);
    auto *titolo = new QLabel(QStringLiteral("Interventi già programmati"), this);
    forms::placeTwips(*titolo, 120, 510, 2700, 285);
    lbQta = new QLabel(this);
    lbQta->setObjectName(QStringLiteral("lbQta"));
    forms::placeTwips(*lbQta, 2820, 510, 900, 285);

    costruisciGriglie(this, 120, 810, 2250, 4560, 5535);
    cmdDelete = new QPushButton(QStringLiteral("&ELIMINA"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    forms::placeTwips(*cmdDelete, 4455, 450, 1200, 345);
    connect(cmdDelete, &QPushButton::clicked, this, &InsAzion::elimina);

    // Both the loader and scrivi use this copy, so a later change of gCodCliente cannot make the
    // screen confirm its list under another client.
    const long cliente = m_cliente = gCodCliente;
    caricaLista([this, cliente] { m_lette = CaricaAzioniCliente(gDbVisite, cliente); },
                QStringLiteral(
                    "Non è stato codificato nessun Intervento\nMenu: 'Archivi',  Funzione: ' Interventi'"));
}

void InsAzion::elimina()
{
    const int riga = TDBGrid1->row();
    // With no current row, as in an empty list, or with a blank code, there is nothing to ask and
    // nothing is removed.
    if (riga >= 0 && riga < Data1->rowCount()) {
        const QString codice = vb::Trim(Data1->value(riga, 0).toString());
        if (!codice.isEmpty()) {
            const QString descrizione = vb::Trim(Data1->value(riga, 1).toString());
            const int risposta =
                MostraAvviso({QStringLiteral("Confermi la cancellazione dell'intervento\n'") + codice +
                                  QStringLiteral("' - ") + descrizione,
                              vb::vbYesNo | vb::vbQuestion, QStringLiteral("ELIMINAZIONE")});
            if (risposta == vb::vbYes) TogliDallaLista(gDbVisite, codice);
        }
    }
    AggiornaGriglie();
}

EsitoScrittura InsAzion::scrivi()
{
    const long cliente = m_cliente;
    EsitoScrittura esito = ConfermaAzioniCliente(gDbVisite, cliente, m_lette);
    // Another operator's change is shown: the list is read again from the stored rows, still of
    // the client the screen showed (a new client given his code is not his), and the heading with
    // it: the name the code has now, blank when no client has it.
    if (!esito && esito.numero == kAzioniCambiate) {
        // The reload may bring the identity of whoever holds the code now, so the identity from
        // the earlier reading is put back. If the reload fails, m_lette stays as it was and the
        // error joins the refusal's text.
        aggiungiAlRifiuto(esito, vb::ResumeNext([&] {
                              const long long identita = m_lette.identitaCliente;
                              m_lette = CaricaAzioniCliente(gDbVisite, cliente);
                              m_lette.identitaCliente = identita;
                          }));
        // Kept apart from the reload above, so the heading is read again even when the rows could
        // not be.
        aggiungiAlRifiuto(esito, vb::ResumeNext([&] { LbNome->setText(RileggiTestataCliente(cliente)); }));
    }
    return esito;
}

} // namespace nivaro
