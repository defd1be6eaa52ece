// The pension funds situation's prints and memo: the funds printed in short or in detail, and the
// situation kept for the memo.
#include "pensions/Pensioni.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/engine/GrigliaFondi.h"
#include "pensions/engine/SalvaFondi.h"
#include "pensions/engine/StampaFondi.h"
#include "platform/dao/Error.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "reports/Gstampe.h"
#include "reports/engine/LayoutElenchi.h"
#include "reports/engine/TemporaneiStampa.h"
#include "situation/engine/GrigliaSituazione.h"
#include "statements/engine/DettaglioMovimenti.h"
#include "ui/Avvisi.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace nivaro
{

// Fills the work tables of the print from the grid's figures and the movements, then leaves the
// report's name in gFileReport and starts the print. The detail prints single movements, the short
// form one set of figures per fund.
void Pensioni::StampaFondi(bool dettaglio)
{
    gParametro = 0;
    // At least two rows are needed below the headings: with 1 fixed row, 2 rows in all stop here
    // and 3 go on.
    if (Grid1->FixedRows() + 1 >= Grid1->Rows()) return;
    try {
        // An empty MovimentiFinti ends the print without a message, before the hourglass is shown.
        if (gDbWork.firstRow(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti"))->at(0).toLong() == 0)
            return;
    } catch (const dao::Error &e) {
        mostraErrore(QString::number(e.number()) + QStringLiteral(": ") + e.text());
        return;
    }
    ClessidraOn();
    // The grid's own balance and plus/minus of each fund go to paper.
    std::map<QString, std::pair<double, double>> saldi;
    // Only fund rows are taken, so totals cannot end up under a fund's code. The codes are trimmed
    // to serve as keys.
    for (const RigaGrigliaFondi &r : m_s.griglia.righe)
        if (r.tipo == TipoRigaFondi::Mandato) saldi[r.mandato.trimmed()] = {r.saldo, r.plusMinus};
    const ImpostazioniValuta valuta = ValutaCorrente();
    const auto converti = [valuta](double importo) { return ConvertiValuta(importo, valuta); };
    TestaStampaFondi testa;
    testa.codice = Txt[1]->text();
    testa.nome = Txt[2]->text();
    // The heading carries the effective dates, which can differ from those typed in the boxes.
    testa.dal = vb::Format(vb::Date(m_s.dataInizioEffettiva), QStringLiteral("dd/mm/yyyy"));
    testa.al = vb::Format(vb::Date(m_s.dataFineEffettiva), QStringLiteral("dd/mm/yyyy"));
    testa.nettoLordo = gNettoLordo.text();
    const GrigliaFondi &g = m_s.griglia;
    // The totals go by position, so their order has to match what ScriviTestaFondi expects. The
    // balance is the valuation's, the other nine are the grid's.
    testa.totali = {g.totPrimoVersLordo, g.totPrimoVersNetto, g.totPrelievi,     m_s.totSaldo,
                    g.totVersSuccLordo,  g.totVersSuccNetto,  g.totVersAggLordo, g.totVersAggNetto,
                    g.totInvestitoLordo, g.totInvestitoNetto};
    // Set inside the function passed to PreparaTemporanei and read only after a successful
    // outcome, where 0 means there was nothing to print.
    long righe = 0;
    // All three tables are prepared for either print. The heading is written in both cases, then
    // the detail fills PrtCorpo and the short form PrtPensioni.
    const EsitoTemporanei esito = PreparaTemporanei(
        *gWsWork, gDbWork,
        {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPensioni")},
        [&](TemporaneiStampa &t) {
            ScriviTestaFondi(t[QStringLiteral("PrtTesta")], testa, converti);
            if (dettaglio) {
                righe = StampaDettaglioFondi(t.db(), t[QStringLiteral("PrtCorpo")], m_tabella,
                                             TipoCausaleStampa(m_s.tipoDettaglio));
                return;
            }
            RichiestaRigheFondi r;
            r.dati = gDbDati;
            r.tabMovimenti = gTabMovimenti;
            r.lordo = gLordo != 0;
            r.converti = converti;
            r.saldoGriglia = [&saldi](const QString &mandato) {
                const auto trovato = saldi.find(mandato);
                // A fund that is not in the grid prints with zero balance and zero plus/minus.
                return trovato == saldi.end() ? std::pair{0.0, 0.0} : trovato->second;
            };
            righe = StampaRigheFondi(t.db(), t[QStringLiteral("PrtPensioni")], r);
        });
    ClessidraOff();
    if (!esito.riuscito()) {
        const QString messaggio = MessaggioTemporanei(esito.passo, ModoRiempimento::Recordset);
        if (!messaggio.isEmpty()) MostraAvviso({messaggio, vb::vbOKOnly, QString()});
        return;
    }
    if (righe == 0) {
        MostraAvviso({QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"), vb::vbOKOnly, QString()});
        return;
    }
    // The detail has a fixed form, while the short print follows the layout's key. The extension
    // is looked for in capitals, so "x.RPT" stays as it is and "x" becomes "x.rpt".
    gFileReport = FileModulo(dettaglio ? QStringLiteral("sitxclid") : gChiaveLayout, MostraAvviso);
    if (!gFileReport.toUpper().contains(QStringLiteral(".RPT"))) gFileReport += QStringLiteral(".rpt");
    Gstampe(this);
}

void Pensioni::apriMemo()
{
    // A code typed in the box and not left is checked as typing first, as the other actions do.
    if (gCodCliente == 0 || !clienteConfermato()) return;
    // Nothing to store: said before a name is typed in vain.
    if (Grid1->FixedRows() + 1 >= Grid1->Rows()) {
        MostraAvviso({MessaggioNienteDaMemorizzare(TipoSituazione::FondiPensione), vb::vbOKOnly, QString()});
        return;
    }
    // The single space is selected below, so the first character typed replaces it.
    Text1->setText(QStringLiteral(" "));
    pctMemo->apri();
    Text1->setFocus();
    Text1->selectAll();
}

void Pensioni::mostraErrore(const QString &testo)
{
    MostraAvviso({testo, vb::vbExclamation, TitoloErrore()});
}

// Stores the grid as it stands in a file of the client's. False means the name or the writing
// failed and another try makes sense; true also covers the cases where trying again would not
// help, an empty grid or a client whose record is no longer the same.
bool Pensioni::MemorizzaSituazionePensioni()
{
    gParametro = 0;
    if (Grid1->FixedRows() + 1 >= Grid1->Rows()) {
        MostraAvviso({MessaggioNienteDaMemorizzare(TipoSituazione::FondiPensione), vb::vbOKOnly, QString()});
        return true;
    }
    if (!NomeBreveValido(Text1->text())) {
        MostraAvviso({QStringLiteral("NOME DEL FILE ERRATO: LETTERE, CIFRE, _ E - FINO A 7 CARATTERI"),
                      vb::vbExclamation, TitoloErrore()});
        return false;
    }
    // The client the figures are of, as the screen analysed him: never a code typed in the box
    // since, which is not the grid's.
    const ClienteSchermo letto = clienteSchermo();
    const std::int32_t cliente = letto.codice;
    DatiSalvataggioFondi d;
    d.titolo = windowTitle();
    d.cliente = QString::number(cliente);
    d.nome = letto.nome;
    // The dates are kept as typed, without padding: 5, 3 and 2024 give "5/3/2024".
    d.dal = Txt[3]->text().trimmed() + QLatin1Char('/') + Txt[4]->text().trimmed() + QLatin1Char('/') +
            Txt[5]->text().trimmed();
    d.al = Txt[6]->text().trimmed() + QLatin1Char('/') + Txt[7]->text().trimmed() + QLatin1Char('/') +
           Txt[8]->text().trimmed();
    d.chiusi = CheckClose->isChecked();
    d.nettoLordo = Combo1->currentText();
    // Only a pointer to the screen's layout, so the data must not outlive this call.
    d.layout = &m_s.layout;
    d.colonneFisse = Grid1->FixedCols();
    // Widths and texts come from the grid itself, including any column widened to its text. Row 0
    // is copied too, so the headings are stored along with the funds.
    for (int c = 0; c < Grid1->Cols(); ++c)
        d.larghezze.push_back(Grid1->ColWidth(c));
    for (int r = 0; r < Grid1->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < Grid1->Cols(); ++c)
            celle << Grid1->TextMatrix(r, c);
        d.righe.push_back(celle);
    }
    SituazioneSalvata salvata = SituazioneFondiSalvata(d);
    // The file names the client's record: it is never listed for another client given his code.
    // Only for the record the figures are of, still under his code: a file that names none would
    // be listed for whoever holds the code next.
    if (cliente <= 0 || m_identitaCliente <= 0 || !ClienteAncoraLetto(gDbDati, cliente, m_identitaCliente)) {
        mostraErrore(MessaggioClienteCancellato(gDbDati, cliente, m_identitaCliente) + QChar(10) +
                     QStringLiteral("SITUAZIONE NON MEMORIZZATA"));
        return true;
    }
    salvata.identita = m_identitaCliente;
    ClessidraOn();
    const RisultatoScrittura esito = ScriviSituazione(gPathWorkOper, TipoSituazione::FondiPensione, cliente,
                                                      m_s.periodoAl, Text1->text(), salvata);
    ClessidraOff();
    // A failed write returns false, while characters that could not be written only bring a
    // warning: the file exists and the storing counts as done.
    if (esito.esito == EsitoFileSituazione::ErroreScrittura) {
        mostraErrore(QStringLiteral("ERRORE NELLA SCRITTURA DI ") + esito.percorso + QChar(10) +
                     esito.errore);
        return false;
    }
    if (esito.nonScrivibili > 0) MostraAvviso(AvvisoCaratteriNonScritti(esito.percorso, esito.nonScrivibili));
    return true;
}

} // namespace nivaro
