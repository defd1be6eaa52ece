#pragma once
// The pension situation grid without widgets: from the valuation rows joined to their categories
// and the layout's column codes to a table of cells (fund rows with their annuity and capital
// rows, category heading and percentage rows, the separator, one block per total group and the
// grand total), each row with its mandate key, and the sums the print heading takes.
#include "common/Formati.h"
#include "pensions/engine/DatiBaseFondo.h"
#include "platform/dao/Dao.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nivaro
{

// One MovimentiFinti row with its category's total-group code (TabCategorie.Totale).
struct RigaValutazioneFondo {
    QString mandato, categoria, gruppo, prodottoCod, prodottoDes, totale;
    double rNetto = 0, effettivo = 0, quote = 0, saldoIniziale = 0;
    double vLordo = 0, vNetto = 0; // first payment
    double tLordP = 0, tLordN = 0; // subsequent payments, gross and net
    double tNettP = 0, tNettN = 0; // additional payments, gross and net
    double pLordo = 0, pNetto = 0; // withdrawals
};

// The valuation rows in group, category and mandate order; rows whose category is not in
// TabCategorie are left out. Raises dao::Error when the work tables cannot be read.
std::vector<RigaValutazioneFondo> LeggiRigheFondi(const dao::Database &work);

struct OpzioniGrigliaFondi {
    std::vector<int> codici; // the layout's column codes, in grid order
    bool lordo = false;      // gross basis, else net
    ImpostazioniValuta valuta;
    QString formatoImporto = kFormatoImportoEuro; // the index column's format
    QChar percAss = QLatin1Char('I');             // "I": % ASS on the invested capital below the threshold
    float percMax = 0;
    bool pesoSuSaldo = false; // the weights on the balance, else on the invested capital
    double totSaldo = 0, totSaldoIniziale = 0;
    std::function<double(const QString &prodotto)> indice;
    std::function<DatiBaseFondo(const QString &mandato)> datiBase;
    std::function<QString(const QString &mandato)> dataInizio; // "DATA INI"
};

enum class TipoRigaFondi {
    Mandato,
    RenditaCapitale,
    Categoria,
    Percentuale,
    Separatore,
    Vuota,
    CategoriaTotale,
    Gruppo,
    Totale
};

struct RigaGrigliaFondi {
    TipoRigaFondi tipo = TipoRigaFondi::Mandato;
    QStringList celle; // one per layout code, then the mandate-code column
    QString mandato;   // the mandate of a fund row and of its annuity and capital rows
    // A fund row's balance and plus/minus in euro, as its cells show them (the print takes them).
    double saldo = 0, plusMinus = 0;
};

struct GrigliaFondi {
    std::vector<RigaGrigliaFondi> righe;
    // Of the last total group written.
    double totPrimoVersLordo = 0, totPrimoVersNetto = 0, totPrelievi = 0;
    double totInvestitoLordo = 0, totInvestitoNetto = 0;
    // Over the whole grid.
    double totVersSuccLordo = 0, totVersSuccNetto = 0, totVersAggLordo = 0, totVersAggNetto = 0;
    int gruppi = 0;
};

// The mask shown for a stored password.
inline const QString kMascheraPassword = QStringLiteral("********");

// Cells are placed under the column of their code, so any layout order shows each under its heading.
GrigliaFondi CostruisciGrigliaFondi(const std::vector<RigaValutazioneFondo> &righe,
                                    const OpzioniGrigliaFondi &o);

} // namespace nivaro
