// The client situation as a value: what the last valuation and grid fill left, for the prints and
// exports that read it instead of the screen's widgets.
#include "situation/SitCliente.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "situation/PosizioniCliente.h"
#include "situation/engine/Spicchi.h"
#include "ui/Avvisi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace nivaro
{

namespace
{

// Copies texts, widths and alignments out of the widget, fixed rows and columns included, so that
// a reader of the copy no longer depends on the grid.
GrigliaCelle CelleDi(const grid::TextGrid &g)
{
    GrigliaCelle c;
    c.righe = g.Rows();
    c.colonne = g.Cols();
    c.righeFisse = g.FixedRows();
    c.colonneFisse = g.FixedCols();
    for (int r = 0; r < c.righe; ++r) {
        QStringList riga;
        for (int k = 0; k < c.colonne; ++k)
            riga << g.TextMatrix(r, k);
        c.testi.push_back(riga);
    }
    for (int k = 0; k < c.colonne; ++k) {
        c.larghezze.push_back(g.ColWidth(k));
        c.allineamenti.push_back(g.ColAlignment(k));
    }
    return c;
}

// The export amounts of a valuation, by sheet row; zeros when the export is off.
std::vector<double> ImportiRiga(const std::vector<double> &importi, qsizetype righe)
{
    std::vector<double> v = importi;
    // Grows the list but does not shorten it: 2 amounts for 5 rows gain three zeros, while 6
    // amounts for 5 rows stay 6.
    v.resize(std::size_t(std::max<qsizetype>(righe, qsizetype(importi.size()))), 0.0);
    return v;
}

} // namespace

// Gathers the finished valuation from boxes, labels, grid and engine into m_sit. Called earlier,
// before the grid fill or ImpostaMenuCliente, it would mix new totals with old cells or labels.
void SitCliente::AggiornaSituazione()
{
    StatoSituazione &s = m_sit;
    s.saldiIniOggi = gSaldiIniOggi;
    s.codiceCliente = Txt[1]->text();
    s.nomeCliente = Txt[2]->text();
    s.cliente = codiceBox();
    s.gruppo = vb::ValOrZero<int>(lbTeam->text());
    s.abbinamento = vb::ValOrZero<int>(LbAbbin->text());
    s.marriage = chkMarry->isChecked();
    s.chiusi = CheckClose->isChecked();
    s.lordo = gLordo == 1;
    // The bold type of the visit box is itself the record of a pending visit, so restyling that
    // box changes what is stored here.
    s.visitaInSospeso = Txt[9]->font().bold();

    // Comes before the amounts below, which are sized on the situation's product rows.
    CaricaRisultatoGriglia(s, m_posizioni->risultato());
    s.mSaldoTotale = m_motore->totaleSaldi();
    s.mTotSaldoIni = m_motore->totaleSaldiIniziali();
    s.mSwitchLordo = m_motore->totaleSwitchLordo();
    s.mSwitchNetto = m_motore->totaleSwitchNetto();
    s.cambiUsati.clear();
    for (const MotoreSituazione::ValutaUsata &v : m_motore->valuteUsate())
        if (!v.moneta.trimmed().isEmpty()) s.cambiUsati.push_back({v.moneta, v.cambio});
    s.mDataCambiUsati = m_motore->dataCambioMinima();

    const ImportiCausali &importi = m_motore->importiCausali();
    s.mPacRiga = ImportiRiga(importi.importiCausali2(), s.mProdottiRiga.size());
    s.mRidRiga = ImportiRiga(importi.importiCausali3(), s.mProdottiRiga.size());
    s.mTrasfRiga = ImportiRiga(importi.importiRicorrenti(), s.mProdottiRiga.size());

    s.torte.clear();
    for (const Spicchio &sp : m_posizioni->risultato().torte.spicchi)
        if (sp.etichetta >= 0) s.torte.push_back({sp.etichetta, sp.categoria, TestoQuota(sp.quota)});
    // Slices with a negative label were left out above; the rest are put in label order, whatever
    // order the engine gave them.
    std::sort(s.torte.begin(), s.torte.end(),
              [](const EtichettaTorta &a, const EtichettaTorta &b) { return a.posizione < b.posizione; });
    s.griglia = CelleDi(*Grid1);
    s.griglia.codiciColonne = m_posizioni->codiciColonneGriglia();
}

// ---- A client loaded by the prints ----

void SitCliente::CaricaCliente(std::int32_t codice)
{
    // Forgotten before the read: if it throws, rigaCliente answers 0 instead of the previous
    // client's row.
    m_clienteCaricato = 0;
    m_rigaCaricata = 0;
    LeggiCliente(codice, MostraAvviso);
    clientePreso();
}

void SitCliente::clientePreso()
{
    m_clienteCaricato = gCodCliente;
    m_rigaCaricata = gCodCliente > 0 ? gCliIdentita : 0;
}

// Gives the row identity only for the client last loaded. With 120 loaded, asking for 121 gives 0,
// so a row is not paired with another client's code.
long long SitCliente::rigaCliente(std::int32_t cliente) const
{
    return cliente > 0 && cliente == m_clienteCaricato ? m_rigaCaricata : 0;
}

void SitCliente::MostraCliente(std::int32_t cliente)
{
    // The former value is put back at the end instead of plain false, because ValutaCliente calls
    // this with the flag already up and still has dates to write.
    const bool prima = m_s.inCaricamento;
    m_s.inCaricamento = true;
    Txt[1]->setText(QString::number(cliente));
    gCodCliente = cliente;
    try {
        CaricaCliente(cliente);
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
    m_s.inCaricamento = prima;
}

// A date of 0 or less empties the three visit boxes, Txt[9] to Txt[11].
void SitCliente::MostraVisita(std::int32_t data)
{
    const bool prima = m_s.inCaricamento;
    m_s.inCaricamento = true;
    if (data > 0)
        riempiData(9, data);
    else
        for (int i = 9; i <= 11; ++i)
            Txt[std::size_t(i)]->clear();
    coloraVisita(false);
    m_s.inCaricamento = prima;
}

void SitCliente::ImpostaPercentualiClassi(const std::vector<ClasseTotale> &classi, double percAssTotale,
                                          double tirTotale)
{
    m_sit.mClassiSituazione = classi;
    m_sit.mPercAssTotale = percAssTotale;
    m_sit.mTirTotale = tirTotale;
}

// Runs the whole path without the user: client, period, extraction, valuation. The boxes are
// filled first because the rebuild takes the client code from them. A false result means no
// valuation came out, for instance after a database error.
bool SitCliente::ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al)
{
    m_s.inCaricamento = true;
    MostraCliente(cliente);
    riempiData(3, dal);
    riempiData(6, al);
    m_s.inCaricamento = false;
    m_s.saltaControllo = false;
    m_passi.estrazione();
    m_passi.valutazione();
    return m_sit.mValutato;
}

} // namespace nivaro
