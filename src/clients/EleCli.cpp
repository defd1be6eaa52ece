/*
 * Shows clients as text lines and returns the chosen one through globals. Each line carries its
 * client code in an item role, so the choice is read from there and not parsed from the text. The
 * caller, or CercaPartitaIva, fills the list before showing it; conferma then stores the code in
 * gCodCliente and, depending on gParametro, loads the record too. Closing goes through done, which
 * can refuse it.
 */
#include "clients/EleCli.h"

#include "clients/engine/RicercaPartitaIva.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace nivaro
{

EleCli::EleCli(QWidget *parent) : Schermata(QStringLiteral("EleCli"), parent)
{
    setWindowTitle(QStringLiteral("ELENCO CLIENTI"));
    impostaPiazzamento(Piazzamento::Centrata);
    impostaDimensioneMinima(9600, 4000);
    // Qt style sheets write the :: of a namespaced class as --; the selector keeps the grey off
    // the child widgets.
    setStyleSheet(QStringLiteral("nivaro--EleCli { background-color: #C0C0C0; }"));

    Lista1 = new QListWidget(this);
    Lista1->setObjectName(QStringLiteral("Lista1"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(8.25);
    Lista1->setFont(fisso);
    Lista1->installEventFilter(this);
    forms::placeTwips(*Lista1, 45, 0, 9000, 4050);

    const QString testi[2] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        Cmde[std::size_t(i)] = new QPushButton(testi[i], this);
        Cmde[std::size_t(i)]->setObjectName(QStringLiteral("Cmde%1").arg(i));
        Cmde[std::size_t(i)]->setAutoDefault(false);
    }
    forms::placeTwips(*Cmde[0], 540, 4095, 1950, 375);
    forms::placeTwips(*Cmde[1], 2475, 4095, 1950, 375);
    connect(Cmde[0], &QPushButton::clicked, this, &EleCli::conferma);
    connect(Cmde[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(Lista1, &QListWidget::itemDoubleClicked, this, &EleCli::conferma);
    resize(forms::twipsToPixels(9075, this), forms::twipsToPixels(4515, this));
}

QPushButton *EleCli::AggiungiCmde2(const QString &testo, double sinistra, double larghezza)
{
    // The button is made and connected once; a later call only changes its caption and place, so
    // one click does not run the handler twice.
    if (!Cmde[2]) {
        Cmde[2] = new QPushButton(testo, this);
        Cmde[2]->setObjectName(QStringLiteral("Cmde2"));
        Cmde[2]->setAutoDefault(false);
        connect(Cmde[2], &QPushButton::clicked, this, [this] {
            gCodCliente = 0;
            reject();
        });
    }
    Cmde[2]->setText(testo);
    forms::placeTwips(*Cmde[2], sinistra, 4095, larghezza, 375);
    Cmde[2]->show();
    // Moves the new button to the bottom line of the window's current height; the null event tells
    // resizeEvent to skip the base class.
    resizeEvent(nullptr);
    return Cmde[2];
}

void EleCli::AggiungiCliente(std::int32_t codice, const QString &riga)
{
    auto *voce = new QListWidgetItem(riga, Lista1);
    voce->setData(kRuoloCodice, codice);
}

void EleCli::conferma()
{
    // An empty list leaves the window open; with no current row the first line is taken.
    if (Lista1->count() == 0) return;
    if (Lista1->currentRow() < 0) Lista1->setCurrentRow(0);
    gCodCliente = Lista1->currentItem()->data(kRuoloCodice).toInt();
    if (gParametro == 0) LeggiCliente(gCodCliente, MostraAvviso);
    accept();
}

void EleCli::resizeEvent(QResizeEvent *evento)
{
    if (evento) Schermata::resizeEvent(evento);
    if (isMinimized()) return;
    const double alta = forms::pixelsToTwips(height(), this);
    const double larga = forms::pixelsToTwips(width(), this);
    const double cima = forms::pixelsToTwips(Lista1->y(), this);
    // At 9075 by 4515 twips with the list at 0, the list becomes 9010 by 4115 and the buttons sit
    // at 4135, just below it.
    forms::placeTwips(*Lista1, 45, cima, std::max(0.0, larga - 20 - 45), std::max(0.0, alta - cima - 400));
    for (QPushButton *b : Cmde) {
        if (!b) continue;
        b->move(b->x(), forms::twipsToPixels(alta - 380, this));
    }
}

bool EleCli::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Lista1) {
        if (evento->type() == QEvent::FocusIn && Lista1->count() > 0 && Lista1->currentRow() < 0)
            Lista1->setCurrentRow(0);
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            // Enter only moves to the confirm button and is consumed here, so the list does not
            // treat it as an activation.
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                Cmde[0]->setFocus();
                return true;
            }
        }
    }
    return Schermata::eventFilter(oggetto, evento);
}

void EleCli::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Cleared only once the close is allowed, since a refused one leaves the search going on.
    gInRicerca = false;
    Schermata::done(risultato);
}

int CercaPartitaIva(const QString &testo, std::int32_t codiceTenuto, EleCli &elenco)
{
    ClessidraOn();
    const clienti::EsitoPartitaIva esito = clienti::CercaPartitaIva(gDbDati, testo, codiceTenuto, [] {
        gRisposta =
            std::int16_t(forms::MsgBox(QStringLiteral("OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"),
                                       forms::vbYesNo | forms::vbQuestion, QStringLiteral("ELENCO LUNGO")));
        return gRisposta == forms::vbYes;
    });
    // ClessidraOff runs before the result is examined, so both the failure message and the normal
    // path come after it.
    ClessidraOff();
    if (!esito.riuscita) {
        forms::MsgBox(QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore, forms::vbCritical,
                      QStringLiteral("ELENCO CLIENTI"));
        return 0;
    }
    elenco.Lista1->clear();
    // codici and righe run in parallel: the same index gives a client's code and its line.
    for (qsizetype i = 0; i < esito.righe.size(); ++i)
        elenco.AggiungiCliente(esito.codici[std::size_t(i)], esito.righe[i]);
    return esito.conta;
}

} // namespace nivaro
