// The price-index screen's list: the prices of the date shown, the console that sets what it lists
// and how, the filters, and the date panel with its arrows, its buttons, the save and the order.
#include "products/GesIndici.h"

#include "common/Avviso.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "products/PannelloStoria.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace nivaro
{

namespace
{

// Grid columns (0-based): the array's column k shows in grid column k - 1.
constexpr int kGrigliaVariazione = kColVariazione - 1;
constexpr int kGrigliaDel = kColDel - 1;

// Caption of the question that AbbandonaDigitati asks.
QString titoloIndici()
{
    return shell::programName().toUpper() + QStringLiteral(" -INDICI");
}

} // namespace

// ---- The list, the prices and the console ----
void GesIndici::CaricaListaIndici()
{
    // The old value is put back at the end instead of false, so a load started inside another
    // leaves the flag up for the outer one. While it is up, casellaLasciata, filtroCoppia and
    // variazioneCliccata return without acting.
    const bool prima = m_caricamento;
    m_caricamento = true;
    // Nothing in this method shows the grid again: MostraIndiciData does, so a load has to be
    // followed by it, as in ricarica.
    tdbgCambi->hide();
    ++m_letture;
    try {
        // The namespace is spelled out because this method has the same name and would hide the
        // free function.
        m_lunghezze = nivaro::CaricaListaIndici(gDbWork, m_filtri, m_righe);
    } catch (const vb::Error &e) {
        // After a failed read the method goes on with no rows, and the column lengths stay those
        // of the last good read because the assignment did not take place.
        m_righe.svuota();
        MostraAvviso({QStringLiteral("IMPOSSIBILE LEGGERE L'ELENCO DEI PRODOTTI\n") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
    }
    if (m_modo == kModoDatato) {
        leggiBox();
        try {
            // The search starts from the day in the boxes, or from today when they do not make a
            // date. The day found goes to the boxes, the rows and gDataIndice together, so that
            // the three agree. If the search fails, the boxes get back the text just read from
            // them.
            const long giorno =
                CercaDataIndici(gDbWork, m_righe.giornoDeiBox().value_or(Oggi().day()), m_righe.avanti);
            m_righe.impostaBox(giorno);
            m_righe.giorno = giorno;
            gDataIndice = vb::Date(double(giorno));
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        scriviBox();
    }
    sincronizza();
    for (int c = kGrigliaVariazione; c <= kGrigliaDel; ++c)
        tdbgCambi->setColumnVisible(c, m_righe.variazione);
    // The widths are set before applicaLarghezze, which adds up the grid's columns to fix the
    // width of the screen.
    tdbgCambi->setColumnWidth(kColCodice - 1, int(larghezzaTesto(m_lunghezze.codice)));
    tdbgCambi->setColumnWidth(kColDescrizione - 1, int(larghezzaTesto(m_lunghezze.descrizione)));
    applicaLarghezze();
    m_caricamento = prima;
}

// Gives the larger of LarghezzaTesto and the measured text with two average characters to spare.
// With an X of 8 pixels and an average of 7, a length of 10 needs 80 + 14 = 94 pixels, which is
// 1410 twips at 96 dpi.
long GesIndici::larghezzaTesto(int lunghezza) const
{
    // The old width per character is narrower than the grid's font: never below what the text
    // needs on screen.
    const int pixel = tdbgCambi->fontMetrics().horizontalAdvance(QString(lunghezza, QLatin1Char('X'))) +
                      tdbgCambi->fontMetrics().averageCharWidth() * 2;
    return std::max(LarghezzaTesto(lunghezza), long(forms::pixelsToTwips(pixel, this)));
}

// Takes the day from the boxes into m_righe, has m_prezzi fill in the prices, then carries the
// result back to the boxes, the grid and the console. After an error it still runs to the end with
// what m_righe holds, because the grid must be shown again and the loading flag put back.
void GesIndici::MostraIndiciData()
{
    ClessidraOn();
    const bool prima = m_caricamento;
    m_caricamento = true;
    tdbgCambi->hide();
    leggiBox();
    EsitoMostra esito;
    try {
        esito = m_prezzi->MostraIndiciData(m_righe, Oggi().day());
    } catch (const vb::Error &e) {
        // The hourglass is taken off while the message waits for an answer, then put on again to
        // pair with the ClessidraOff at the end.
        ClessidraOff();
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        ClessidraOn();
    }
    gDataIndice = vb::Date(double(m_righe.giorno));
    scriviBox();
    sincronizza();
    // During the ordering the console keeps its state, whatever rows are marked.
    if (!m_console.stato().ordinamento) m_console.righeMarcate(m_righe.qualcunaMarcata());
    applicaConsole();
    tdbgCambi->show();
    m_caricamento = prima;
    ClessidraOff();
    // Left for last because it may open a message: by now the grid is visible, the flag restored
    // and the hourglass off.
    mostraEsito(esito);
}

void GesIndici::mostraEsito(const EsitoMostra &esito)
{
    LabData->setText(esito.labData);
    LabData->setVisible(!esito.labData.isEmpty());
    if (!esito.avviso.isEmpty()) MostraAvviso({esito.avviso, vb::vbOKOnly, QString()});
}

// Copies every cell of m_righe into the matrix behind the grid, both counted from 1. The grid does
// not follow m_righe by itself, so code that changes the rows calls this afterwards. With no rows
// the loops do nothing and the refresh empties the grid.
void GesIndici::sincronizza()
{
    const int n = m_righe.righe();
    m_matrice.redim(1, n, 1, kColonneIndici);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= kColonneIndici; ++c)
            m_matrice.at(r, c) = m_righe.cella(r, c);
    m_modello->refresh();
}

// The order matters: the list's load may move the date in the boxes, which the second call then
// reads, and it leaves the grid hidden until the second call shows it.
void GesIndici::ricarica()
{
    CaricaListaIndici();
    MostraIndiciData();
}

void GesIndici::ImpostaConsole()
{
    m_console.ImpostaConsole();
    applicaConsole();
    Picture2->hide();
    frmDitta->setVisible(m_filtri.profiloRud);
    const QString operatore = QStringLiteral("(") + gOperatore + QStringLiteral(") ");
    if (m_modo == kModoTitoli) {
        // In this mode leggiBox reads nothing, so the day cannot come from the boxes and is set
        // here.
        m_righe.giorno = vb::kLastDay;
        setWindowTitle(operatore + QStringLiteral("GESTIONE INDICI DEI TITOLI"));
    } else {
        setWindowTitle(operatore + QStringLiteral("GESTIONE INDICI"));
    }
}

// Copies the state of m_console to the widgets, one way only. A change to m_console shows on
// screen only after this call.
void GesIndici::applicaConsole()
{
    const StatoConsole &s = m_console.stato();
    Cmdc[1]->setVisible(s.confermaVisibile);
    Cmdc[1]->setEnabled(s.confermaAbilitata);
    Cmdc[2]->setEnabled(s.ripristinaAbilitato);
    Cmdc[3]->setEnabled(s.ordinaAbilitato);
    Cmdc[3]->setText(s.didascaliaOrdina);
    Cmdc[4]->setVisible(s.modificaTuttiVisibile);
    pctExtra->setVisible(s.filtriVisibili);
    LbOrdina->setVisible(s.etichettaOrdinaVisibile);
    Mu_Varie->menuAction()->setEnabled(s.menuVarieAbilitato);
    pctData->setVisible(s.dataVisibile);
    pctData->setEnabled(s.dataVisibile);
    // Not part of the console's state: each call enables the panel again, whatever had disabled
    // it.
    pctConsole->setEnabled(true);
}

void GesIndici::applicaLarghezze()
{
    long fisse = 0;
    long variazione = 0;
    // The change columns are added up even while hidden, so that CalcolaLarghezze knows the room
    // they need in both cases; the columns before them count only when visible. Widths here are in
    // twips.
    for (int c = 0; c < kColonneIndici; ++c) {
        if (c >= kGrigliaVariazione)
            variazione += tdbgCambi->columnWidth(c);
        else if (tdbgCambi->columnVisible(c))
            fisse += tdbgCambi->columnWidth(c);
    }
    const long sinistra = long(forms::pixelsToTwips(layout()->contentsMargins().left(), this));
    m_larghezze = CalcolaLarghezze(sinistra, fisse, variazione, m_righe.variazione);
    setFixedWidth(forms::twipsToPixels(double(m_larghezze.bloccata), this));
}

// Only asks: the typed prices are still in m_righe after a Yes, and it is the caller's reload that
// drops them. The default button is No, so a hasty Enter keeps them.
bool GesIndici::AbbandonaDigitati()
{
    // A price still in the open editor is committed first, otherwise its row would not be marked
    // yet and it would be lost without a question.
    tdbgCambi->commitEdit();
    if (!m_righe.qualcunaMarcata()) return true;
    const int risposta =
        MostraAvviso({QStringLiteral("I PREZZI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"),
                      vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2, titoloIndici()});
    return risposta == vb::vbYes;
}

void GesIndici::leggiBox()
{
    if (m_modo != kModoDatato) return;
    m_righe.testoGiorno = Txt[1]->text();
    m_righe.testoMese = Txt[2]->text();
    m_righe.testoAnno = Txt[3]->text();
}

void GesIndici::scriviBox()
{
    if (m_modo != kModoDatato) return;
    // With the flag up, the handlers that test it do not take these texts for the user's typing.
    const bool prima = m_caricamento;
    m_caricamento = true;
    Txt[1]->setText(m_righe.testoGiorno);
    Txt[2]->setText(m_righe.testoMese);
    Txt[3]->setText(m_righe.testoAnno);
    m_caricamento = prima;
}

void GesIndici::attivazione()
{
    if (!m_aperta) return;
    // The date search of the next load must not inherit the direction or the skip left by an
    // earlier arrow.
    m_righe.avanti = false;
    m_righe.salto = 0;
    // The search panel goes at the top of the grid, moved right by the width of the code column so
    // that the codes stay readable.
    pctChkProd->move(tdbgCambi->x() + forms::twipsToPixels(tdbgCambi->columnWidth(kColCodice - 1), this),
                     tdbgCambi->y());
    if (m_saltaRicarica) {
        // The flag is good for one activation: the next one reads the list again unless a caller
        // raises it anew.
        m_saltaRicarica = false;
        return;
    }
    if (!AbbandonaDigitati()) return;
    ricarica();
}

// ---- Filters ----
void GesIndici::filtroStato()
{
    const StatoListaIndici stato = optClose->isChecked()   ? StatoListaIndici::Chiusi
                                   : optSvinc->isChecked() ? StatoListaIndici::Svincolati
                                                           : StatoListaIndici::Attivi;
    // Besides a click on the state already in force, this stops a call set off by putting the old
    // button back below, since m_filtri.stato has not changed yet.
    if (stato == m_filtri.stato) return;
    if (!AbbandonaDigitati()) {
        // The user keeps the typed prices, so the button of the filter still in force is checked
        // again, with the loading flag up.
        m_caricamento = true;
        (m_filtri.stato == StatoListaIndici::Chiusi       ? optClose
         : m_filtri.stato == StatoListaIndici::Svincolati ? optSvinc
                                                          : optAttivi)
            ->setChecked(true);
        m_caricamento = false;
        return;
    }
    m_filtri.stato = stato;
    ricarica();
}

void GesIndici::filtroCoppia(std::array<QCheckBox *, 2> &coppia, QPushButton *cambia, int cliccato)
{
    if (m_caricamento) return;
    QCheckBox *box = coppia[std::size_t(cliccato)];
    // One box of the pair has to stay checked. The box just cleared is checked again, and as the
    // filters are then unchanged there is no reload.
    if (!coppia[0]->isChecked() && !coppia[1]->isChecked()) {
        box->setChecked(true);
        return;
    }
    if (!AbbandonaDigitati()) {
        // Only the clicked box changed, so turning it over restores the pair that m_filtri still
        // holds.
        box->setChecked(!box->isChecked());
        return;
    }
    // The swap makes sense only with exactly one box checked, so its button is hidden when both
    // are.
    cambia->setVisible(coppia[0]->isChecked() != coppia[1]->isChecked());
    leggiCoppie();
    ricarica();
}

void GesIndici::leggiCoppie()
{
    m_filtri.euro = chkValuta[0]->isChecked();
    m_filtri.valuta = chkValuta[1]->isChecked();
    m_filtri.dittaAltre = chkDitta[0]->isChecked();
    m_filtri.dittaA = chkDitta[1]->isChecked();
}

void GesIndici::scambiaCoppia(std::array<QCheckBox *, 2> &coppia)
{
    tdbgCambi->commitEdit();
    if (!AbbandonaDigitati()) return;
    // Counts on exactly one box being checked. With the first on and the second off, primo is
    // true: the second goes on and the first off. The value is saved beforehand because both boxes
    // depend on it.
    const bool primo = coppia[0]->isChecked();
    coppia[1]->setChecked(primo);
    coppia[0]->setChecked(!primo);
    leggiCoppie();
    ricarica();
}

void GesIndici::variazioneCliccata()
{
    if (m_caricamento || m_modo != kModoDatato) return;
    // The list is not read again, so typed prices stay and no question is needed.
    // CaricaListaIndici applies the same choice to the columns at each later load.
    m_righe.variazione = Check2->isChecked();
    for (int c = kGrigliaVariazione; c <= kGrigliaDel; ++c)
        tdbgCambi->setColumnVisible(c, m_righe.variazione);
    applicaLarghezze();
}

// ---- The date panel and the console ----
void GesIndici::freccia(bool avanti, int coppia)
{
    leggiBox();
    // Without a valid date there is no day to step from: forward beeps, back does nothing.
    if (!m_righe.giornoDeiBox()) {
        if (avanti) QApplication::beep();
        return;
    }
    // Today is the last day the forward arrow goes from, and stopping here also spares the
    // question about typed prices.
    if (avanti && *m_righe.giornoDeiBox() == Oggi().day()) return;
    if (!AbbandonaDigitati()) return;
    ClessidraOn();
    m_caricamento = true;
    EsitoFreccia esito;
    try {
        esito = avanti ? m_prezzi->FrecciaAvanti(m_righe, coppia, Oggi().day())
                       : m_prezzi->FrecciaIndietro(m_righe, coppia, Oggi().day());
    } catch (const vb::Error &e) {
        ClessidraOff();
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        ClessidraOn();
    }
    gDataIndice = vb::Date(double(m_righe.giorno));
    scriviBox();
    sincronizza();
    m_console.righeMarcate(m_righe.qualcunaMarcata());
    applicaConsole();
    m_caricamento = false;
    ClessidraOff();
    // A beep or the result of the day shown, according to the answer of the step; with another
    // answer neither happens.
    if (esito.azione == EsitoFreccia::Azione::Beep) QApplication::beep();
    if (esito.azione == EsitoFreccia::Azione::Mostrato) mostraEsito(esito.mostra);
}

void GesIndici::pulsante(int indice)
{
    // The console hears of the press before the action runs, so the state that the action sets
    // afterwards is the one that stays.
    m_console.pulsantePremuto();
    applicaConsole();
    switch (indice) {
    case 0:
        reject();
        return;
    case 1:
        conferma();
        return;
    case 2:
        // Typed prices go without the question of AbbandonaDigitati. ImpostaConsole comes second,
        // since the reload sets the buttons by the marked rows.
        ricarica();
        ImpostaConsole();
        return;
    case 3:
        ordina();
        return;
    case 4:
        tdbgCambi->commitEdit();
        // The console changes only if MarcaTutti answers true; the grid is brought into line
        // either way.
        if (m_righe.MarcaTutti()) m_console.modificaTutti();
        sincronizza();
        applicaConsole();
        return;
    default:
        return;
    }
}

void GesIndici::conferma()
{
    // If the editor refuses its value, nothing is saved.
    if (!tdbgCambi->commitEdit()) return;
    bool scritta = false;
    // Each pass tries the whole save. When prices changed since they were read and the user agrees
    // to write over them, the values met become the ones to compare with and the save is tried
    // again; a further change in between brings the question back. The loop ends when no changed
    // price is reported, or by a return when the save cannot go on.
    for (;;) {
        ClessidraOn();
        EsitoPrezzi esito;
        try {
            esito = m_prezzi->SalvaPrezzi(m_righe, Oggi().day());
        } catch (const vb::Error &e) {
            ClessidraOff();
            sincronizza();
            MostraAvviso({MessaggioErroreIndici(e), vb::vbCritical,
                          shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") +
                              QString::number(gParametro)});
            return;
        }
        ClessidraOff();
        if (!esito.prodottiCancellati.empty()) {
            prodottiCancellati(esito.prodottiCancellati, esito.prodottiCancellatiPropri);
            return;
        }
        if (!esito.sostituite.empty()) {
            // A price read that went (another perhaps made at the day since): not made again.
            QStringList codici;
            for (const int r : esito.sostituite)
                codici << m_righe.cella(r, kColCodice).trimmed();
            MostraAvviso({QStringLiteral("I PREZZI DI ") + codici.join(QStringLiteral(", ")) +
                              QStringLiteral(" SONO STATI CANCELLATI") +
                              DaUnAltroUtente(esito.sostituitePropri) + QChar(10) +
                              QStringLiteral("MODIFICHE NON SALVATE"),
                          vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
            sincronizza();
            return;
        }
        if (esito.cambiate.empty()) {
            scritta = esito.scritta;
            break;
        }
        // Asked with nothing held; written over only when the user says so, against the rows met.
        if (!sovrascriviPrezzi(esito.cambiate, esito.proprio)) {
            sincronizza();
            return;
        }
        // Without this the next pass would compare with the old readings and meet the same changes
        // again.
        for (auto &[riga, letto] : esito.cambiate)
            m_righe.impostaLetto(riga, std::move(letto));
    }
    // Raised only when something was written, and not lowered here, so a later save with nothing
    // to write does not hide an earlier one from the caller.
    if (scritta) gDatiModificati = 1;
    if (m_modo == kModoTitoli) {
        accept();
        return;
    }
    MostraIndiciData();
    ImpostaConsole();
}

// The codes are collected before any row goes, because the numbers in righe are positions in the
// sheet. The rows are then taken out from the last: with 3 and 5, removing 3 first would turn 5
// into 4. This relies on righe being in ascending order.
void GesIndici::prodottiCancellati(const std::vector<int> &righe, bool propri)
{
    QStringList codici;
    for (const int r : righe)
        codici << m_righe.cella(r, kColCodice).trimmed();
    MostraAvviso({RigheCancellateTolte(QStringLiteral("IL PRODOTTO"), QStringLiteral("I PRODOTTI"), false,
                                       codici, propri),
                  vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    // No price of theirs can be stored any more; the other typed prices stay for the next save.
    for (auto r = righe.rbegin(); r != righe.rend(); ++r)
        m_righe.togli(*r);
    // The rows below have moved up, so the number kept for the last typed price could mean another
    // product.
    m_rigaModificata = 0;
    sincronizza();
    m_console.righeMarcate(m_righe.qualcunaMarcata());
    applicaConsole();
}

bool GesIndici::sovrascriviPrezzi(const std::vector<std::pair<int, RecordLetto>> &cambiate, bool proprio)
{
    // A long list is cut: the box must fit the screen.
    constexpr int kCodiciMostrati = 10;
    QStringList codici;
    for (const auto &c : cambiate) {
        // With 12 changed prices the message has ten codes and the dots; with exactly ten there
        // are no dots.
        if (codici.size() == kCodiciMostrati) {
            codici << QStringLiteral("...");
            break;
        }
        codici << m_righe.cella(c.first, kColCodice).trimmed();
    }
    return MostraAvviso({QStringLiteral("I PREZZI DI ") + codici.join(QStringLiteral(", ")) +
                             QStringLiteral(" SONO STATI MODIFICATI") + DaUnAltroUtente(proprio) +
                             QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                             QStringLiteral("SALVO COMUNQUE I PREZZI DI QUESTA SCHEDA?"),
                         vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) ==
           vb::vbYes;
}

void GesIndici::ordina()
{
    // A false answer means the press only changed the console's state, which is shown at once. A
    // true one means the order now in m_righe is to be written.
    if (!m_console.ordina()) {
        applicaConsole();
        return;
    }
    ClessidraOn();
    try {
        m_prezzi->SalvaOrdineIndici(m_righe);
    } catch (const vb::Error &e) {
        ClessidraOff();
        MostraAvviso({QStringLiteral("ORDINE NON SALVATO: NESSUNA POSIZIONE È CAMBIATA\n") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    // The list has to be read by ascending position to show the order just saved. The order of the
    // last header press is forgotten, as it no longer describes the list.
    m_filtri.campo = CampoOrdineIndici::Posizione;
    m_filtri.crescente = true;
    m_ordineApplicato.reset();
    ricarica();
    // Reached only after the write succeeded: a failed one returns above without telling the
    // console that the order was saved.
    m_console.ordineSalvato();
    applicaConsole();
    ClessidraOff();
}

void GesIndici::scegliDataExport(int coppia)
{
    // Pair 0 is boxes 4 to 6, the other pair 7 to 9, each as day, month and year.
    const int primo = coppia == 0 ? 4 : 7;
    const std::optional<std::int32_t> prima =
        GiornoDiTripla({Txt[std::size_t(primo)]->text(), Txt[std::size_t(primo + 1)]->text(),
                        Txt[std::size_t(primo + 2)]->text()});
    // The picker opens on the date in the boxes, or on today when they do not make one.
    const std::optional<vb::Date> scelta = ScegliDataSemplice(prima ? vb::Date(double(*prima)) : Oggi());
    if (scelta) {
        const bool stato = m_caricamento;
        m_caricamento = true;
        ScriviTripla(Txt[std::size_t(primo)], Txt[std::size_t(primo + 1)], Txt[std::size_t(primo + 2)],
                     *scelta);
        m_caricamento = stato;
    }
    // Runs after a cancelled choice too, and reads the list again unless the skip flag is up or
    // the user keeps the typed prices.
    attivazione();
}

} // namespace nivaro
