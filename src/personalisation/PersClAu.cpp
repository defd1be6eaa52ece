/*
 * Builds a small dialog that takes a minimum balance, hands it to PersonalizzazioneAutomatica and
 * stays responsive while that engine works through the clients. Control goes from Command1_Click
 * to LeggiSaldo, which turns the box into mSaldoMinimo, and then to ElaboraClienti, which runs the
 * engine on m_dati and afterwards rebuilds the check's client list on m_work. Everything happens
 * on one thread: the progress callback pumps events, so clicks arrive in the middle of a run. The
 * flags m_inCorso and m_fermare are what keep those clicks from starting a second run or closing
 * the dialog under the first.
 */
#include "personalisation/PersClAu.h"

#include "check/engine/ElencoClienti.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "personalisation/engine/PersonalizzazioneAutomatica.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace nivaro
{

PersClAu::PersClAu(dao::Database dati, dao::Database work, bool modoRendimento, QWidget *genitore)
    : Schermata(QStringLiteral("PersClAu"), genitore), m_dati(std::move(dati)), m_work(std::move(work)),
      m_modoRendimento(modoRendimento)
{
    // Nothing typed here is work to keep: its boxes choose what the analysis lists.
    SoloRicerca(this);
    // Enter moves on as Tab from whatever has the focus, a button included.
    tastiDelloSchermo().aggiungiDalFuoco(
        kTastoInvio, QStringLiteral("un controllo dello schermo"),
        [this] {
            // isAncestorOf is false for the screen itself and for other windows, so Enter is taken
            // over only while one of this dialog's own controls has the focus.
            QWidget *fuoco = QApplication::focusWidget();
            return fuoco && isAncestorOf(fuoco);
        },
        [] { ProssimoCampo(QApplication::focusWidget()); });
    setWindowTitle(QStringLiteral("Impostazione delle personalizzazioni in automatico"));
    impostaPiazzamento(Piazzamento::Libera);
    impostaBordoSchermata(Bordo::Singolo);
    auto *colonna = new QVBoxLayout(this);

    Label1[0] =
        new QLabel(QStringLiteral("Personalizzazione del portafoglio in base ai parametri inseriti nella "
                                  "funzione \"Imposta ") +
                       (m_modoRendimento ? QStringLiteral("Rendimenti") : QStringLiteral("Performance")) +
                       QLatin1Char('"'),
                   this);
    Label1[0]->setWordWrap(true);
    colonna->addWidget(Label1[0]);
    Label1[2] = new QLabel(
        QStringLiteral("Elabora tutti i Clienti con saldo superiore o uguale all'importo indicato:"), this);
    Label1[2]->setWordWrap(true);
    colonna->addWidget(Label1[2]);

    auto *riga = new QHBoxLayout;
    Label1[1] = new QLabel(QStringLiteral("Saldo minimo"), this);
    riga->addWidget(Label1[1]);
    TxtSaldo = new QLineEdit(this);
    TxtSaldo->setObjectName(QStringLiteral("TxtSaldo"));
    // Eleven characters keep the largest whole amount, 99999999999, far below the point where a
    // double stops holding whole numbers exactly.
    TxtSaldo->setMaxLength(11);
    TxtSaldo->setFixedWidth(110);
    TxtSaldo->setAlignment(Qt::AlignRight);
    auto *campo = CampoTesto::applica(TxtSaldo, Filtro::Cifre);
    campo->impostaControlloUscita([this] { LeggiSaldo(); });
    riga->addWidget(TxtSaldo);
    // The label and the check box stand in the same place: the box only in mode 1.
    Label1[3] = new QLabel(QStringLiteral("e non ancora personalizzati"), this);
    chkAgg = new QCheckBox(QStringLiteral("Aggiorna i valori già impostati"), this);
    chkAgg->setObjectName(QStringLiteral("chkAgg"));
    riga->addWidget(Label1[3]);
    riga->addWidget(chkAgg);
    // In mode 0 the label states the rule in words; in mode 1 the check box replaces it and its
    // state reaches the engine as the option aggiorna.
    Label1[3]->setVisible(!m_modoRendimento);
    chkAgg->setVisible(m_modoRendimento);
    riga->addStretch(1);
    colonna->addLayout(riga);

    auto *avanzamento = new QHBoxLayout;
    Lbelab[0] = new QLabel(QStringLiteral("Elaboro Cliente"), this);
    Lbelab[0]->setObjectName(QStringLiteral("Lbelab0"));
    Lbelab[1] = new QLabel(this);
    Lbelab[1]->setObjectName(QStringLiteral("Lbelab1"));
    Lbelab[1]->setFrameShape(QFrame::Box);
    Lbelab[1]->setAlignment(Qt::AlignCenter);
    Lbelab[1]->setMinimumWidth(90);
    Lbelab[1]->setStyleSheet(QStringLiteral("background: white; color: darkblue;"));
    lbAttendi = new QLabel(QStringLiteral("Estrazione dei Clienti in corso ..."), this);
    lbAttendi->setObjectName(QStringLiteral("lbAttendi"));
    avanzamento->addWidget(Lbelab[0]);
    avanzamento->addWidget(Lbelab[1]);
    avanzamento->addWidget(lbAttendi);
    avanzamento->addStretch(1);
    colonna->addLayout(avanzamento);
    // The fixed-size window keeps room for the progress line while it is hidden.
    for (QLabel *l : {Lbelab[0], Lbelab[1], lbAttendi}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
        l->hide();
    }

    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    const QString didascalie[] = {QStringLiteral("&ELABORA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        Command1[std::size_t(i)] = new QPushButton(didascalie[i], this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        bottoni->addWidget(Command1[std::size_t(i)]);
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // A press is signalled before the click, so mUscita is already set when Command1_Click runs,
    // and LeggiSaldo leaves mSaldoMinimo alone from then on.
    connect(Command1[1], &QPushButton::pressed, this, [this] { mUscita = true; });
    colonna->addLayout(bottoni);
    impostaBottoneUscita(Command1[1]);
}

// Trims the box and stores its value: "1500" gives 1500, while a blank box gives 0, which
// ElaboraClienti treats as a request for all clients.
void PersClAu::LeggiSaldo()
{
    if (mUscita) return;
    // Anything that is not a number reads 0.
    const QString testo = TxtSaldo->text().trimmed();
    mSaldoMinimo = !testo.isEmpty() && vb::IsNumeric(testo) ? vb::Val(testo) : 0;
}

void PersClAu::Command1_Click(int indice)
{
    if (indice == 1) {
        mUscita = true;
        // During a run the exit button stops it after the client being written.
        if (m_inCorso) {
            // The dialog is not closed here because ElaboraClienti is still on the call stack; it
            // sees the flag through the progress callback and closes the dialog itself once the
            // engine has returned.
            m_fermare = true;
            return;
        }
        reject();
        return;
    }
    // A further click on the first button can be delivered by processEvents while a run is active;
    // it is dropped here.
    if (m_inCorso) return;
    // Read again at the click, because a button pressed by its Alt key need not take the focus
    // away from the box, and then the check on leaving has not run.
    LeggiSaldo();
    ElaboraClienti();
}

void PersClAu::ElaboraClienti()
{
    // A typed 0, a blank box and text that is not a number all arrive as 0, so the user confirms
    // before the run covers everyone. Answering No leaves the dialog open with nothing started.
    if (mSaldoMinimo == 0) {
        gRisposta = static_cast<std::int16_t>(
            forms::MsgBox(QStringLiteral("Per tutti i clienti?"),
                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton1,
                          QStringLiteral("Personalizzazione")));
        if (gRisposta == forms::vbNo) {
            TxtSaldo->setFocus();
            return;
        }
    }
    ClessidraOn();
    lbAttendi->show();
    // The engine call below blocks the event loop until its first callback, so the waiting label
    // has to be painted now.
    repaint();
    QApplication::processEvents();

    personalizzazione::OpzioniPersonalizzazione o;
    o.saldoMinimo = mSaldoMinimo;
    // The hidden box of mode 0 cannot switch updating on: both the mode and the tick are needed.
    o.aggiorna = m_modoRendimento && chkAgg->isChecked();
    o.oggi = static_cast<std::int32_t>(vb::Today().serial());
    o.mostraChiusi = gMostraChiusi != 0;
    o.parametri = gParametri;

    personalizzazione::EsitoPersonalizzazione esito;
    m_inCorso = true;
    m_fermare = false;
    try {
        personalizzazione::PersonalizzazioneAutomatica motore(m_dati, o);
        // Swaps the waiting label for the client counter once the engine reports that its scan
        // begins.
        motore.impostaInizioScansione([this] {
            lbAttendi->hide();
            Lbelab[0]->show();
            Lbelab[1]->show();
            QApplication::processEvents();
        });
        // Called by the engine with the current client. Returning false asks it to stop, and
        // processEvents is what lets the exit click that sets m_fermare get through.
        motore.impostaAvanzamento([this](std::int32_t cliente, long long) {
            Lbelab[1]->setText(QString::number(cliente));
            Lbelab[1]->repaint();
            QApplication::processEvents();
            return !m_fermare;
        });
        esito = motore.ElaboraClienti();
    } catch (const vb::Error &e) {
        // A vb::Error that leaves the engine brings no client number, so 0 is shown. The
        // assignment to esito never took place, so its other fields keep their initial values.
        esito.errore = personalizzazione::ErrorePersonalizzazione{0, e.number(), e.text()};
    }
    m_inCorso = false;

    // The check's list is rebuilt from the limits as this run left them.
    bool elencoRifatto = true;
    QString erroreElenco;
    // The rebuild also follows a run that was interrupted or ended in error, since such a run may
    // already have written some clients. Its own failure is kept as text and shown after the
    // hourglass is off, apart from the engine's error.
    if (!esito.nessunMovimento) {
        try {
            check::RicreaElencoClienti(m_work, true);
        } catch (const vb::Error &e) {
            elencoRifatto = false;
            erroreElenco = QString::number(e.number()) + QLatin1Char('-') + e.text();
        }
    }
    ClessidraOff();
    lbAttendi->hide();

    if (esito.errore) {
        const auto &e = *esito.errore;
        // The error text is put in last, so a percent sign followed by a digit inside it is not
        // taken for a placeholder.
        forms::MsgBox(
            QStringLiteral("ERRORE NELLA PERSONALIZZAZIONE DEL CLIENTE %1: RIGHE NON SALVATE\nErrore: %2-%3")
                .arg(e.cliente)
                .arg(e.numero)
                .arg(e.testo),
            forms::vbCritical, QStringLiteral("Personalizzazione"));
    }
    if (!elencoRifatto)
        forms::MsgBox(
            QStringLiteral("ERRORE NELL'AGGIORNAMENTO DELL'ELENCO DEI CLIENTI PERSONALIZZATI\nErrore: ") +
                erroreElenco,
            forms::vbCritical, QStringLiteral("Personalizzazione"));
    // The summary follows an error message too, so the user learns what was done before the run
    // broke off.
    if (!esito.nessunMovimento)
        forms::MsgBox(personalizzazione::TestoRiepilogo(esito) +
                          (esito.interrotto ? QStringLiteral("\nElaborazione interrotta") : QString()),
                      forms::vbOKOnly, QStringLiteral("Fine Personalizzazione"));
    // Each run ends by closing the dialog with accept, even after errors; only the No answer above
    // returns to the boxes.
    accept();
}

} // namespace nivaro
