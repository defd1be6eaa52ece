// The pension funds situation's funds: the grid's columns, the period, the movements extracted and
// valued, the interventions, the layout and currency, the grid filled and what a double click on it
// opens.
#include "pensions/Pensioni.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/ValoreIndice.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/engine/GrigliaFondi.h"
#include "pensions/engine/MovimentiFondi.h"
#include "pensions/engine/ValutaFondi.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "reports/EspMonB.h"
#include "reports/engine/LayoutElenchi.h"
#include "reports/engine/TemporaneiStampa.h"
#include "situation/ListaInterventi.h"
#include "situation/engine/ColonneSituazione.h"
#include "situation/engine/GrigliaSituazione.h"
#include "ui/Avvisi.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace nivaro
{

// Builds the column layout, from the saved one named in the ini file or from the defaults, and
// rebuilds the grid around it. The grid is left with its heading row alone, so a caller has to
// fill or empty it afterwards, as ValutaFondi and CambiaLayout do.
void Pensioni::ImpostaColonne()
{
    RichiestaColonneFondi r;
    m_s.nomeLayout = LeggiIni(gPathIni, QStringLiteral("LAYOUT"), kChiaveLayoutFondi);
    if (!m_s.nomeLayout.trimmed().isEmpty()) {
        try {
            if (const auto salvato = LeggiLayout(gDbDati, kChiaveLayoutFondi, m_s.nomeLayout)) {
                r.campi = salvato->campi;
                r.colonneFisse = salvato->colonneFisse;
            }
        } catch (const dao::Error &) {
            // A Layout table that cannot be read leaves the default columns.
        }
    }
    // Whether the opening balance has a column depends on the period, so the choice made here is
    // kept: ValutaFondi compares it with the current one to know when the headings must be
    // rebuilt.
    r.saldoIniziale = conSaldoIniziale();
    m_s.colonneSaldoIniziale = r.saldoIniziale;
    r.parametri = gParametri;
    m_s.layout = ImpostaColonneFondi(r);
    gColonneFisse = std::uint8_t(m_s.layout.colonneFisse);
    const int colonne = int(m_s.layout.colonne.size());
    Grid1->setRows(1);
    Grid1->setCols(colonne);
    Grid1->setFixedRows(1);
    // At least one column stays free to scroll: a layout of 5 columns with 5 fixed gets 4.
    Grid1->setFixedCols(std::min(m_s.layout.colonneFisse, colonne - 1));
    for (int c = 0; c < colonne; ++c) {
        const ColonnaFondi &col = m_s.layout.colonne[std::size_t(c)];
        Grid1->setTextMatrix(0, c, col.titolo);
        // A negative width stands for none given, and the grid keeps its own.
        if (col.larghezza >= 0) Grid1->setColWidth(c, col.larghezza);
        // The headings read whole in the grid's font.
        Grid1->widenToText(c);
    }
}

// Zero means no first movement is known. The comparison is strict: with a period starting at
// serial 45000, a first movement at 44999 gives an opening balance and one at 45000 does not.
bool Pensioni::conSaldoIniziale() const
{
    return m_s.dataPrimoMovimento != 0 && m_s.dataPrimoMovimento < m_s.dataInizioEffettiva;
}

// Reads the period from the six date boxes through the free function of the same name, which may
// also correct their texts. The typed period and the effective one are kept apart: the first
// limits the extraction, the second decides the opening balance and heads the prints.
void Pensioni::LeggiPeriodoFondi()
{
    CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                   Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    const PeriodoFondi p = nivaro::LeggiPeriodoFondi(c, m_s.dataUltimiPrezzi);
    // The flag is put back to what it was, not simply cleared, so a call made while the screen is
    // still loading does not end that state early.
    const bool carica = m_s.inCaricamento;
    m_s.inCaricamento = true;
    const std::array<QString *, 6> testi{&c.dalGiorno, &c.dalMese, &c.dalAnno,
                                         &c.alGiorno,  &c.alMese,  &c.alAnno};
    // Box i holds entry i - 3: box 3 is the first day, box 8 the last year. Only a text that
    // differs is written, since setText moves the cursor and drops the selection even when the
    // text is the same.
    for (int i = 3; i <= 8; ++i)
        if (Txt[std::size_t(i)]->text() != *testi[std::size_t(i - 3)])
            Txt[std::size_t(i)]->setText(*testi[std::size_t(i - 3)]);
    m_s.inCaricamento = carica;
    m_s.periodoDal = p.periodoDal;
    m_s.periodoAl = p.periodoAl;
    m_s.dataInizioEffettiva = p.dataInizioEffettiva;
    m_s.dataFineEffettiva = p.dataFineEffettiva;
}

// Proposes a period in the boxes only. The period fields of m_s other than the first movement keep
// their old values until LeggiPeriodoFondi reads the boxes again, which EstraiMovimentiFondi does.
void Pensioni::ProponiPeriodo()
{
    if (gCodCliente == 0) return;
    m_s.dataPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).serial());
    CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                   Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    if (!nivaro::ProponiPeriodo(c, m_s.dataPrimoMovimento, m_s.dataUltimiPrezzi, gTipoPeriodo)) return;
    m_s.inCaricamento = true;
    const std::array<QString, 6> testi{c.dalGiorno, c.dalMese, c.dalAnno, c.alGiorno, c.alMese, c.alAnno};
    for (int i = 3; i <= 8; ++i)
        Txt[std::size_t(i)]->setText(testi[std::size_t(i - 3)]);
    m_s.inCaricamento = false;
}

bool Pensioni::senzaCliente() const
{
    return vb::Val(Txt[1]->text()) == 0;
}

// Extracts the client's movements into the pensions' work table. It has to run before ValutaFondi,
// which reads that table, and it leaves the grid hidden and the wait message up for ValutaFondi to
// settle.
void Pensioni::EstraiMovimentiFondi()
{
    if (senzaCliente()) return;
    ClessidraOn();
    gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    // Read again because gCodCliente has just been taken from the box and may differ from the
    // client ProponiPeriodo worked on.
    m_s.dataPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).serial());
    Grid1->hide();
    MsgAspetta->show();
    // The boxes are read before the globals and the request are filled, as both take their dates
    // from m_s.
    LeggiPeriodoFondi();
    gDataDal = m_s.periodoDal;
    gDataAl = m_s.periodoAl;
    // The screen's own extraction never refills its opener's work table.
    gTabMovTemp = m_tabella = kMovPensione;
    RichiestaMovimentiFondi r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti;
    r.tabella = kMovPensione;
    r.parametri = gParametri;
    r.cliente = gCodCliente;
    r.periodoDal = m_s.periodoDal;
    r.periodoAl = m_s.periodoAl;
    r.dataPrimoMovimento = m_s.dataPrimoMovimento;
    const EsitoMovimentiFondi esito = nivaro::EstraiMovimentiFondi(r);
    // The boxes and the extract name this client together.
    fissaFigure(esito.riuscito ? r.cliente : 0);
    ClessidraOff();
    // While this is set, ValutaFondi empties the grid and RiempiGrigliaFondi does nothing, so no
    // figures appear from an extraction that did not succeed.
    m_s.estrazioneFallita = !esito.riuscito;
    if (!esito.riuscito)
        MostraAvviso({esito.messaggio + QChar(10) + QString::number(esito.numeroErrore) +
                          QStringLiteral(": ") + esito.testoErrore,
                      vb::vbExclamation, TitoloErrore()});
}

// Hides the grid and disables the two fund commands but keeps the rows; svuotaGriglia is the one
// that discards them.
void Pensioni::attendiGriglia()
{
    Grid1->hide();
    lbNessunFondo->hide();
    Mp_SitFondi->setEnabled(false);
    Mp_DettMov->setEnabled(false);
}

// The grid's rows, the figures and the fund codes go together: grid row r belongs to
// mandatiRighe[r - 1], and doppioClick relies on that match.
void Pensioni::svuotaGriglia()
{
    attendiGriglia();
    Grid1->setRows(1);
    m_s.griglia = {};
    m_s.mandatiRighe.clear();
}

// Values the extracted movements, keeps the totals, and then fills the grid or says why it stays
// empty. The totals are stored before the filling because RiempiGrigliaFondi passes them on to the
// rows.
void Pensioni::ValutaFondi()
{
    if (senzaCliente() || m_s.estrazioneFallita) {
        MsgAspetta->hide();
        svuotaGriglia();
        // A failed extraction also drops the totals and the permission to print, so the menu does
        // not offer a print of the previous figures. Without a client only the grid is emptied.
        if (m_s.estrazioneFallita) {
            m_s.stampaPossibile = false;
            m_s.totSaldo = m_s.totSaldoIniziale = 0;
            ImpostaMenuPensioni();
        }
        return;
    }
    ClessidraOn();
    attendiGriglia();
    MsgAspetta->show();
    RichiestaValutaFondi r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabella = m_tabella;
    r.parametri = gParametri;
    r.periodoAl = m_s.periodoAl;
    r.dataInizioEffettiva = m_s.dataInizioEffettiva;
    r.lordo = gLordo == 1;
    r.chiusi = gMostraChiusi != 0;
    r.avviso = [](const Avviso &a) { MostraAvviso(a); };
    const EsitoValutaFondi esito = nivaro::ValutaFondi(r);
    ClessidraOff();
    m_s.stampaPossibile = esito.stampaPossibile;
    m_s.totSaldo = esito.totSaldo;
    m_s.totSaldoIniziale = esito.totSaldoIniziale;
    // The valuation gives back its own start date, which replaces the one read from the boxes. The
    // opening balance test below depends on it, so it has to come after this line.
    m_s.dataInizioEffettiva = esito.dataInizioEffettiva;
    MsgAspetta->hide();
    // A period or client that gains or loses an opening balance gains or loses its column's
    // heading, however it changed.
    if (conSaldoIniziale() != m_s.colonneSaldoIniziale) ImpostaColonne();
    switch (esito.fine) {
    case EsitoValutaFondi::Fine::Completa:
        RiempiGrigliaFondi();
        break;
    case EsitoValutaFondi::Fine::NessunMovimento:
        svuotaGriglia();
        lbNessunFondo->show();
        break;
    default:
        svuotaGriglia();
        MostraAvviso(esito.messaggio);
        break;
    }
    // Comes last because the prints' menu follows the stampaPossibile just stored.
    ImpostaMenuPensioni();
}

void Pensioni::ElencaInterventi()
{
    const int altezza = ElencaInterventiCliente(*TDBGrid1, gCodCliente, false, [](const std::exception &e) {
        MostraAvviso({QString::fromUtf8(e.what()), vb::vbExclamation, TitoloErrore()});
    });
    if (altezza == 0) return;
    // The height comes in twips, 1440 to the inch: at 96 dots per inch 1500 twips make 100 pixels,
    // to which the top and bottom frame are added. A height of 0 has already left the list as it
    // was.
    TDBGrid1->setFixedHeight(forms::twipsToPixels(altezza, this) + 2 * TDBGrid1->frameWidth());
    TDBGrid1->show();
}

void Pensioni::ImpostaMenuPensioni()
{
    gCodSquadra = 0;
    const bool cliente = gCodCliente != 0;
    Mp_Scheda->setVisible(cliente);
    Mp_Storico->menuAction()->setVisible(cliente);
    Mp_Stampe->menuAction()->setVisible(cliente && m_s.stampaPossibile);
    Mp_Varie->menuAction()->setVisible(cliente);
}

void Pensioni::CambiaLayout()
{
    Grid1->hide();
    gNomeLayout = m_s.nomeLayout;
    // The layout dialog answers through globals. The flag is cleared first, so a value left by an
    // earlier use is not taken for a change made now.
    gLayoutCambiato = false;
    MostraModale(Schermo::GesColon, this);
    m_s.nomeLayout = gNomeLayout;
    if (gLayoutCambiato) {
        // ImpostaColonne takes the layout's name from the ini file again and leaves the grid
        // without rows, hence the refill straight after.
        ImpostaColonne();
        RiempiGrigliaFondi();
    }
    // The grid was hidden before the dialog and must come back even when nothing changed, though
    // only if there is a client with rows to show.
    Grid1->setVisible(!senzaCliente() && !m_s.mandatiRighe.empty());
    aggiornaTitolo();
}

// Amounts are converted while the grid is filled, so a new currency needs neither a new extraction
// nor a new valuation.
void Pensioni::cambiaValuta()
{
    RiempiGrigliaFondi();
    MostraEspMonB(this);
}

void Pensioni::situazioneCliente()
{
    if (!Mp_SitCliente->isVisible() || !clienteConfermato() || clienteSchermo().codice == 0) return;
    // The pensions' own table is shaped for the funds: the situation extracts the client itself.
    PassaggioSitCliente p = PassaggioDelCliente(clienteSchermo());
    // The period handed over is the one last read into m_s, not whatever has been typed in the
    // boxes since.
    p.dataDal = m_s.periodoDal;
    p.dataAl = m_s.periodoAl;
    ApriSitCliente(p, this);
}

// Rebuilds the rows from the work table, with the layout, currency and options of the moment. It
// neither extracts nor values, so the table and the totals in m_s must already be those of the
// client shown.
void Pensioni::RiempiGrigliaFondi()
{
    if (vb::Val(Txt[1]->text()) == 0 || m_s.estrazioneFallita) return;
    ClessidraOn();
    MsgAspetta->show();
    attendiGriglia();
    m_s.mandatiRighe.clear();
    OpzioniGrigliaFondi o;
    for (const ColonnaFondi &c : m_s.layout.colonne)
        if (c.codice >= 0) o.codici.push_back(c.codice);
    o.lordo = gLordo == 1;
    o.valuta = ValutaCorrente();
    o.formatoImporto = gFormatoImporto;
    // An empty text has no first character to take, so a null character is passed instead.
    o.percAss = gPercAss.text().isEmpty() ? QChar() : gPercAss.text().at(0);
    o.percMax = gPercMax;
    o.pesoSuSaldo = m_s.pesoSuSaldo != 0;
    o.totSaldo = m_s.totSaldo;
    o.totSaldoIniziale = m_s.totSaldoIniziale;
    // Copied to a local so that the function below holds the date itself and not the screen.
    const long al = m_s.periodoAl;
    o.indice = [al](const QString &prodotto) { return ValoreIndice(prodotto, al); };
    o.datiBase = [](const QString &mandato) { return LeggiDatiBase(gDbDati, mandato); };
    o.dataInizio = [](const QString &mandato) { return DataInizioMandato(gDbDati, gTabMovimenti, mandato); };
    // Declared outside the try: a read error leaves it empty and the code goes on, so the wait
    // message and the hourglass are still taken down.
    GrigliaFondi griglia;
    try {
        griglia = CostruisciGrigliaFondi(LeggiRigheFondi(gDbWork), o);
    } catch (const dao::Error &e) {
        MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                      TitoloErrore()});
    }
    m_s.griglia = griglia;
    Grid1->setRedraw(false);
    Grid1->setRows(1);
    for (const RigaGrigliaFondi &r : griglia.righe) {
        Grid1->AddItem(r.celle.join(QLatin1Char('\t')));
        // Added in step with the grid's row, even when the code is empty, or every later row would
        // answer a double click with another fund.
        m_s.mandatiRighe.push_back(r.mandato);
    }
    // The funds' names, weights and totals read whole, as the headings do.
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->widenToText(c);
    Grid1->setRedraw(true);
    MsgAspetta->hide();
    ClessidraOff();
    if (!m_s.mandatiRighe.empty()) {
        // The current fund becomes the last row that has a code: with codes A, B and an empty one
        // at the bottom, it is B. If no row has one, gCodMandato stays as it was.
        for (auto it = griglia.righe.rbegin(); it != griglia.righe.rend(); ++it)
            if (!it->mandato.isEmpty()) {
                gCodMandato = it->mandato;
                break;
            }
        Mp_SitFondi->setEnabled(true);
        Mp_DettMov->setEnabled(true);
        Grid1->show();
    } else {
        // Every fund of the period closed and "chiusi" clear: nothing to show, and it says so.
        lbNessunFondo->show();
    }
}

// Opens the fund's movements from the position column and its base data from the name column.
// Headings, other columns and rows without a fund code do nothing.
void Pensioni::doppioClick(int riga, int colonna)
{
    if (riga < 1 || riga > int(m_s.mandatiRighe.size())) return;
    const bool posizione = colonna == m_s.layout.colPosiz;
    const bool fondo = colonna == m_s.layout.colFondo;
    const QString mandato = m_s.mandatiRighe[std::size_t(riga - 1)].trimmed();
    if ((!posizione && !fondo) || mandato.isEmpty()) return;
    if (posizione) {
        gCodMandato = mandato;
        try {
            // A fund without base data opens no movement list, though it has already become the
            // current fund.
            if (!LeggiDatiBase(gDbDati, mandato).trovato) return;
        } catch (const dao::Error &e) {
            MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                          TitoloErrore()});
            return;
        }
        // The list and its entry work on this screen's table and period: an entry saved up to the
        // period's end is copied into the table the figures come from. What another screen opened
        // from here left in the hand-over (the appointment list leaves no end date) is not theirs.
        gTabMovTemp = m_tabella;
        gDataDal = m_s.periodoDal;
        gDataAl = m_s.periodoAl;
        MostraModale(Schermo::EleMovCl, this);
        // The list is modal, so this runs once it is closed and picks up what was saved in it.
        RiceviModifiche();
        Grid1->setFocus();
        return;
    }
    // Without a "DATA INI" column the search gives the first column, which shows something else;
    // a code after a pair that is no number has no column at all.
    const std::size_t dataIni = std::size_t(CercaColonna(m_s.layout.codici, 21));
    // A negative result turned into size_t becomes a huge number and fails the size test; the code
    // is then compared because the first column may be a mere fallback.
    const bool conData = dataIni < m_s.layout.colonne.size() && m_s.layout.colonne[dataIni].codice == 21;
    ApriDatiBase(riga, Grid1->TextMatrix(riga, colonna).trimmed(),
                 conData ? Grid1->TextMatrix(riga, int(dataIni)).trimmed() : QString());
}

// Recalculates everything after a change saved elsewhere. The global flag is consumed here, so one
// change causes one recalculation, while m_s keeps its value. The order matters: boxes, then
// extraction, then valuation.
void Pensioni::RiceviModifiche()
{
    if (gDatiModificati == 0) return;
    m_s.datiModificati = gDatiModificati;
    gDatiModificati = 0;
    ProponiPeriodo();
    // What was saved, over the period the boxes now show: the figures are never those of the
    // period extracted before.
    EstraiMovimentiFondi();
    ValutaFondi();
}

void Pensioni::fissaFigure(std::int32_t codice)
{
    fissaClienteSchermo(codice);
    // Cleared before the read, whose errors are swallowed: a failed read leaves 0 and not the
    // previous client's identity, and MemorizzaSituazionePensioni refuses to store with 0.
    m_identitaCliente = 0;
    if (codice > 0)
        (void)vb::ResumeNext([this, codice] { m_identitaCliente = IdentitaCliente(gDbDati, codice); });
}

void Pensioni::ApriDatiBase(int riga, const QString &nomeFondo, const QString &dataInizio)
{
    if (riga < 1 || riga > int(m_s.mandatiRighe.size())) return;
    if (m_s.mandatiRighe[std::size_t(riga - 1)].isEmpty()) return;
    gCodMandato = m_s.mandatiRighe[std::size_t(riga - 1)];
    try {
        pctNoteMand->LeggiDatiBase();
    } catch (const dao::Error &e) {
        MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                      TitoloErrore()});
        return;
    }
    const QRect cella = Grid1->cellRect(riga, 0);
    // The row's bottom and top are both passed, turned from the viewport's coordinates into this
    // screen's, so the panel can be placed against either edge.
    const QPoint sotto = Grid1->viewport()->mapTo(this, cella.bottomLeft());
    const QPoint sopra = Grid1->viewport()->mapTo(this, cella.topLeft());
    pctNoteMand->apriSu(QStringLiteral("Fondo  ") + gCodMandato + QStringLiteral("  ") + nomeFondo,
                        dataInizio, sotto.y(), sopra.y(), Grid1->x());
}

} // namespace nivaro
