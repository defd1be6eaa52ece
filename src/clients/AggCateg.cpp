/*
 * Edits one product category: its code, total mark, type, class and colour. Work is driven by
 * focus, which eventFilter watches: entering the code box puts the screen back in the code state,
 * and leaving it looks the code up, after which the boxes show either the stored category or a
 * blank new one. Leaving the type list checks that a changed type is allowed. conferma and elimina
 * then write or delete and close the screen. `m_premuto` ties these together: while it is set,
 * leaving the code box starts no lookup.
 */
#include "clients/AggCateg.h"

#include "clients/engine/Categorie.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/ScegliColore.h"
#include "ui/TipiMandato.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

// Fixed text of the colour box once a code is found or new; the colour that gets saved is
// `m_colore`, not this text.
const QString kCampione = QStringLiteral("Colore della Categoria");

} // namespace

AggCateg::AggCateg(QWidget *parent) : EditorTabella(QStringLiteral("AggCateg"), parent)
{
    // The category code has no lookup.
    impostaTastiPasso(false);
    costruisci();
    impostaTitoli(QStringLiteral("GESTIONE CATEGORIE DI PRODOTTI"),
                  QStringLiteral("INSERIMENTO CATEGORIE DI PRODOTTI"),
                  QStringLiteral("VARIAZIONE CATEGORIE DI PRODOTTI"));
    setWindowTitle(QStringLiteral("VARIAZIONE CATEGORIE"));
    impostaCodiceMancante(QStringLiteral("INDICARE UNA CATEGORIA"));
    // A failed opening does not stop the constructor: showEvent finds the table closed and
    // dismisses the screen.
    if (!ApriTabella(gDbDati, QStringLiteral("TabCategorie"),
                     QStringLiteral("ERRORE IN APERTURA TABELLA 'CATEGORIE'")))
        Btxt[2]->hide();
    Btxt[2]->clear();
    avvia();
    // The order matters: MostraRiga selects by position (S 0, N 1, T 2) and conferma saves the
    // first letter of the entry.
    cmbSvInd->addItems({QStringLiteral("S=Si"), QStringLiteral("N=No"), QStringLiteral("T=Titolo")});
    vb::ResumeNext([this] { CaricaBuoniCattivi(*cmbBuoniCattivi, gDbDati); });
    // Runs after the lists are filled, because Qt selects the first entry when items go into an
    // empty combo box; this puts both back to no choice.
    PulisciCampi();
}

AggCateg::~AggCateg() = default;

void AggCateg::costruisci()
{
    impostaFinestra(6600, 3900, false);
    costruisciBase();
    cmbSvInd = new QComboBox(this);
    cmbSvInd->setObjectName(QStringLiteral("cmbSvInd"));
    // Lets eventFilter see the focus leave this list, which is what starts tipoLasciato.
    cmbSvInd->installEventFilter(this);
    cmbBuoniCattivi = new QComboBox(this);
    cmbBuoniCattivi->setObjectName(QStringLiteral("cmbBuoniCattivi"));
    posaCaselle(
        {{Cod1, "Codice", {120, 120, 1500, 285}, {120, 390, 5400, 330}, 40},
         {Btxt[1],
          "Totalizzatore in Situazione per Cliente",
          {120, 900, 3900, 285},
          {4200, 870, 400, 330},
          1},
         {cmbSvInd, "Svincolata dagli Indici / Titolo", {120, 1350, 3900, 285}, {4200, 1320, 1800, 330}, 0},
         {cmbBuoniCattivi,
          "Buoni/Cattivi per prodotti ripartiti",
          {120, 1800, 3000, 285},
          {3300, 1770, 2700, 330},
          0},
         {Btxt[2], "Colore", {120, 2250, 1200, 285}, {1500, 2220, 3000, 330}, 0}});
    // Read-only because the colour comes from apriColore, not from typing.
    Btxt[2]->setReadOnly(true);
    // Creation order is the tab order: the colour sample after the lists.
    setTabOrder(Btxt[1], cmbSvInd);
    setTabOrder(cmbSvInd, cmbBuoniCattivi);
    setTabOrder(cmbBuoniCattivi, Btxt[2]);
    // The first number is the button's own: codiceEntrato hides 1 and 2, confirm and delete, and
    // leaves 0, exit, in view.
    posaBottoni(Btxt[2], {{1, "&CONFERMA", {120, 2760, 1320, 375}},
                          {2, "&ELIMINA", {1560, 2760, 1320, 375}},
                          {0, "&USCITA", {5160, 2760, 1320, 375}}});
    collegaBottoni();
    posaBarra(3300, 330);
}

// Leaves the code box alone, so it can run while a code is being shown. Index -1 means no entry
// chosen.
void AggCateg::PulisciCampi()
{
    Btxt[1]->setText(QStringLiteral(" "));
    Btxt[2]->setText(QStringLiteral(" "));
    cmbSvInd->setCurrentIndex(-1);
    cmbBuoniCattivi->setCurrentIndex(-1);
}

// Reads the current record of `m_rs`, so the lookup must have placed it on the category first.
void AggCateg::MostraRiga()
{
    PulisciCampi();
    Cod1->setText(m_rs.field(QStringLiteral("Codice")).toString());
    const dao::Value totale = m_rs.field(QStringLiteral("Totale"));
    Btxt[1]->setText(totale.isNull() ? QString() : vb::Trim(totale.toString()));
    statoVariazione();
    Btxt[2]->setText(kCampione);
    impostaColore(std::int64_t(campi::diretto(m_rs.field(QStringLiteral("Colore")))));
    const QString tipo = campi::testo(m_rs.field(QStringLiteral("Tipo")), QStringLiteral("N"));
    // Any type other than S or T falls to position 1, "N=No". The position is kept so that
    // tipoLasciato can tell a change and undo it.
    m_tipoIniziale = tipo == QStringLiteral("S") ? 0 : (tipo == QStringLiteral("T") ? 2 : 1);
    cmbSvInd->setCurrentIndex(m_tipoIniziale);
    const QString classe = campi::testo(m_rs.field(QStringLiteral("BuoniCattivi")));
    int trovata = -1;
    // Matches on the first character alone and stops at the first hit; with no match the list is
    // left without a choice.
    for (int i = 0; i < cmbBuoniCattivi->count() && trovata < 0; ++i)
        if (cmbBuoniCattivi->itemText(i).left(1) == classe.left(1)) trovata = i;
    cmbBuoniCattivi->setCurrentIndex(trovata);
}

void AggCateg::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento); // not the base's: this editor opens on the code its opener gave
    if (ripresa) return;
    if (!tabellaAperta()) {
        // Put off to the event loop, so the dialog is dismissed after this show event has ended
        // and not inside it.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    if (!gCodiceScelto.isEmpty()) {
        Cod1->setText(gCodiceScelto);
        // Emptied once used, or the next opening would start on the same code.
        gCodiceScelto.clear();
        // As a Tab out of the code box: the code is looked up.
        codiceLasciato();
        // Moves on only if the lookup left the code state; a refused code keeps the focus. As the
        // state has changed by then, the focus leaving the box does not look the code up again.
        if (stato() != Stato::Codice) focusNextChild();
    }
    gCodiceScelto.clear();
}

// Back in the code box, confirm and delete are hidden until a code has been looked up again, and
// the code state makes the next exit from the box do so.
void AggCateg::codiceEntrato()
{
    impostaStato(Stato::Codice);
    Cmdv[1]->hide();
    Cmdv[2]->hide();
    m_premuto = false;
    m_passo.CampoCorrente = -1;
    mostraTotale(m_rs.recordCount(), false);
    SelezionaTesto(Cod1);
}

void AggCateg::codiceLasciato()
{
    gParametro = 0;
    mostraTotale(m_rs.recordCount(), false);
    const QString codice = vb::Trim(Cod1->text());
    if (codice.isEmpty()) {
        MostraAvviso({QStringLiteral("INDICARE UNA CATEGORIA"), vb::vbOKOnly,
                      TitoloDomanda(QStringLiteral(" -CODICE"))});
        CampoTesto::SospendiControlli sospesi;
        Cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    Decisione decisione = Decisione::Nessuna;
    try {
        decisione = DecidiCodice(m_rs, codice, QStringLiteral("CATEGORIA INESISTENTE: INSERISCI"), false);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        // The state is still the code one, so leaving the box again repeats the lookup.
        return;
    }
    if (decisione == Decisione::Mostra) {
        // The stored category replaces what the lists hold: a pick made while waiting for the
        // code is asked about first, and No keeps it with the code box.
        if (!abbandonaDigitato()) {
            CampoTesto::SospendiControlli sospesi;
            Cod1->setFocus(Qt::OtherFocusReason);
            return;
        }
        MostraRiga();
        // The category shown is the record loaded.
        confermaDigitato();
        return;
    }
    Btxt[2]->setText(kCampione);
    impostaColore(0);
    statoInserimento();
    Btxt[1]->clear();
    // The new category starts with no type and no class, and is the record loaded; the lists
    // picked while waiting for the code keep their pick, as work on it.
    const int tipo = cmbSvInd->currentIndex(), classe = cmbBuoniCattivi->currentIndex();
    cmbSvInd->setCurrentIndex(-1);
    cmbBuoniCattivi->setCurrentIndex(-1);
    confermaDigitato();
    if (tipo < 0 && classe < 0) return;
    primaDellAzione(cmbSvInd);
    cmbSvInd->setCurrentIndex(tipo);
    cmbBuoniCattivi->setCurrentIndex(classe);
}

// A type may change only while no movement uses the category. With S stored and T picked, a single
// movement is enough to put the list back on S and return the focus to it.
void AggCateg::tipoLasciato()
{
    const int posizione = cmbSvInd->currentIndex();
    if (!clienti::TipoDaVerificare(posizione, m_tipoIniziale)) return;
    long long movimenti = 0;
    try {
        movimenti = clienti::MovimentiDellaCategoria(gDbDati, Cod1->text());
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        movimenti = 1; // unchecked: the type stays as stored
    }
    if (movimenti == 0) return;
    MostraAvviso({QStringLiteral("ESISTONO MOVIMENTI CON QUESTA CATEGORIA\nVARIAZIONE IMPOSSIBILE"),
                  vb::vbOKOnly, QString()});
    cmbSvInd->setCurrentIndex(m_tipoIniziale);
    cmbSvInd->setFocus(Qt::OtherFocusReason);
}

void AggCateg::apriColore()
{
    if (vb::Trim(Cod1->text()).isEmpty()) return;
    const QString scelto = ScegliColore(this);
    // A blank answer keeps the present colour; otherwise the text is read as a decimal number.
    if (!vb::Trim(scelto).isEmpty()) impostaColore(scelto.toLongLong());
}

void AggCateg::conferma()
{
    clienti::Categoria c;
    c.codice = Cod1->text();
    c.totale = Btxt[1]->text();
    c.tipo = cmbSvInd->currentText().left(1);
    // No choice is index -1 and is saved as 0, the same as the first entry.
    c.buoniCattivi = std::max(0, cmbBuoniCattivi->currentIndex());
    c.colore = m_colore;
    try {
        if (!salvaComeLetto(c.codice, [&] { clienti::SalvaCategoria(gDbDati, c); })) return;
    } catch (const dao::Error &e) {
        // Cleared because the screen stays open: left set, it would keep the code box from looking
        // codes up.
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE LA CATEGORIA ") + c.codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    accept();
}

void AggCateg::elimina()
{
    if (!EliminaCodice(m_rs, QStringLiteral("TabCategorie"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA CATEGORIA"),
                       QStringLiteral("LA CATEGORIA È USATA DA "),
                       QStringLiteral(" RIGHE: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    // Deleted or refused ("NON CANCELLO"), the screen closes: what the boxes held went with the
    // deletion the user confirmed, and the row stays as stored when it was refused.
    confermaDigitato();
    Cod1->setText(QStringLiteral(" "));
    accept();
}

void AggCateg::esci()
{
    reject();
}

bool AggCateg::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching windows or opening a drop-down also moves the focus, but the user has not left
        // the box, so neither may start a lookup or a check.
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (mossa && oggetto == Cod1) {
            if (tipo == QEvent::FocusIn) {
                codiceEntrato();
            } else {
                QWidget *verso = QApplication::focusWidget();
                // A click on a button takes the focus before the click is handled; the flag lets
                // the button act without a lookup, and its messages, getting in between.
                if (motivo == Qt::MouseFocusReason && qobject_cast<QPushButton *>(verso)) m_premuto = true;
                if (!m_premuto && stato() == Stato::Codice) codiceLasciato();
            }
        }
        // While the code is still awaited no category is loaded, so there is no stored type to
        // check against.
        if (mossa && oggetto == cmbSvInd && tipo == QEvent::FocusOut && stato() != Stato::Codice)
            tipoLasciato();
        if (mossa && oggetto == Btxt[1] && tipo == QEvent::FocusIn && !m_premuto)
            pannelli[1]->setText(QString(11, ' '));
    }
    // The base filter gets the event in every case, and its answer decides whether the event goes
    // on.
    return EditorTabella::eventFilter(oggetto, evento);
}

} // namespace nivaro
