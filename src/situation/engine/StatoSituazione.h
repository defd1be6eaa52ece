#pragma once
// What the client situation shows, as one value: the period and its dates, the client, the
// ticks, the category, class and group tables and the totals of the last grid fill, the balance
// export's rows, the pies' labels and the grid as cells. The screen owns it and keeps it current
// at the end of each valuation and fill; the statements, risk classes and exports read it instead
// of the screen's widgets, and what they change comes back to the screen as a result.
#include "situation/engine/GrigliaSituazione.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nivaro
{

// The positions grid as its cells: every row (headings included) with one text per column.
struct GrigliaCelle {
    int righe = 0;
    int colonne = 0;
    int righeFisse = 0;
    int colonneFisse = 0;
    std::vector<QStringList> testi; // by row
    std::vector<int> larghezze;     // twips, by column
    std::vector<int> allineamenti;  // the grid's alignment codes, by column
    QString codiciColonne;          // two digits per column of the layout

    // "" outside the cells.
    QString testo(int riga, int colonna) const;
};

// One label pair of the pies: the category and its share as shown.
struct EtichettaTorta {
    int posizione = 0; // label index, (pie - 1) x 10 + position in the pie
    QString categoria;
    QString percentuale;
};

// A currency met by the subtotal rates, with its rate at the end date.
struct CambioUsato {
    QString moneta;
    double cambio = 0;
};

struct StatoSituazione {
    // ---- The period (day numbers) ----
    std::int32_t mDataDal = 0;           // 2 when no from-date was typed
    std::int32_t mDataAl = 0;            // the to-date
    std::int32_t mDataSaldoIniziale = 0; // the from-date, or the day after with today's values
    std::int32_t mDataInizioCalcolo = 0; // the start of the valued period
    std::int32_t mDataSaldi = 0;         // the date the balances are valued at
    std::int32_t mDataRiferimento = 0;   // the latest prices' date for the to-date
    std::int32_t mDataUltimiIndici = 0;  // the latest price-index date on or before today
    QString mUltIndOggi;                 // "N": balances dated at the reference date
    std::int32_t mPrimoMovimento = 0;    // the client's (or the group's) first movement
    std::int32_t mDataVisita = 0;        // the last-visit boxes when valid, else 0
    int saldiIniOggi = 0;                // gSaldiIniOggi at the fill

    // ---- The client ----
    QString codiceCliente; // the code box as shown (empty in the group view)
    QString nomeCliente;   // the name box as shown
    std::int32_t cliente = 0;
    int gruppo = 0;      // the group number of lbTeam, 0 for none
    int abbinamento = 0; // the visit pairing of LbAbbin, 0 for none
    bool vistaGruppo = false;

    // ---- The ticks ----
    bool marriage = false;        // chkMarry
    bool chiusi = false;          // CheckClose
    bool lordo = false;           // the gross figures, else net
    bool visitaInSospeso = false; // the last-visit boxes in red
    bool mValutato = false;       // the last valuation found mandates to value

    // ---- The tables and totals of the last fill ----
    std::vector<SubtotaleCategoria> mCategorieSituazione;
    std::vector<ClasseTotale> mClassiSituazione; // ends with one blank entry
    std::vector<TotaleGruppo> mGruppiSituazione; // numbered from 1: entry 0 is unused
    TotaliGenerali totali;                       // the total row "T O T A L I"
    double mPercAssTotale = 0;
    double mTirTotale = 0;
    double mSaldoTotale = 0; // balance of the mandates with risk class above "0"
    double mTotSaldoIni = 0;
    double mSwitchLordo = 0;
    double mSwitchNetto = 0;
    std::vector<CambioUsato> cambiUsati; // in the order first met, at most ten
    std::int32_t mDataCambiUsati = 99999;

    // ---- The balance export ----
    std::vector<double> mPacRiga, mRidRiga, mTrasfRiga; // by sheet row
    QStringList mProdottiRiga;                          // the product of each sheet row
    QStringList mCategorieExpo;                         // from element 0
    int mRigaCategorie = 0;
    int PesoIEoGen = 0; // not 0: category weights on the total balance

    // ---- What the screen shows ----
    std::vector<EtichettaTorta> torte; // in label order
    GrigliaCelle griglia;
};

// The tables and totals of a fill into the value: the class list gets its closing blank entry.
void CaricaRisultatoGriglia(StatoSituazione &stato, const RisultatoGriglia &risultato);

} // namespace nivaro
