#pragma once
// The visit of a client recorded from the situation: the client's last-visit date and one row of
// the visit log with the situation's figures; and the valuation date of the screen.
#include "platform/dao/Database.h"
#include "valuation/TirCliente.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

// The valuation date of a date: the latest price date on or before it, unless the setting
// UltIndOggi is "N", when it is the date itself.
struct DataIndici {
    std::int32_t dataIndici = 0;       // the valuation date
    std::int32_t dataUltimoIndice = 0; // the latest price date on or before the date; the date itself
                                       // when there is none
};
DataIndici CalcolaDataIndici(const dao::Database &dati, std::int32_t data, const QString &opzioneUltIndOggi);

// The day number of the date in the three last-visit boxes; 0 when they hold no valid date.
std::int32_t DataVisitaDaCaselle(const QString &giorno, const QString &mese, const QString &anno);

// The absolute percentage of a visit: the plus/minus on the invested capital when PercAss is "I"
// and it stays below PercMax percent of it, else on the paid-in base; 0 when the base is 0.
double PercentualeVisita(const TotaliTir &totali, const QString &percAss, float percMax);

// What one client's visit figures are read from, as one value: his record, the holder rows of his
// mandates, the mandates and their movements (in `tabMovimenti`), each row whole with its identity.
// Equal at two moments, none of them was changed, deleted or written again in between; a price,
// or another client's data, does not count.
QByteArray ImprontaCliente(const dao::Database &dati, const QString &tabMovimenti, std::int32_t cliente);

struct DatiVisita {
    dao::Database dati;   // operational database, the visits file attached
    dao::Database visite; // the visits file
    std::int32_t cliente = 0;
    // His record (rowid) as the screen or the statement read him: the visit is written on that
    // record only; deleted, or another client given his code since, and the client is not there.
    long long rigaCliente = 0;
    std::int32_t dataVisita = 0; // 0: no valid date, nothing is recorded
    double saldoTotale = 0;      // the situation's own total
    // VsSaldo from the rate computation's closing balance instead: for a client recorded from
    // another client's situation (a group member), whose own total the screen does not show.
    bool saldoDalTir = false;
    std::int32_t dataSaldo = 0; // VsDataSaldo
    QString tipoElenco;         // VsTipoElenco: the situation's list type
    // The rate of return and the period totals: from the first movement to the end date, list
    // type of the visits, closed positions included. Its program parameters also give the base
    // of the percentage (percAss, percMax).
    ParametriTirCliente tir;
    // ImprontaCliente when the figures above were read (before the extraction that gave them): the
    // row is written only while the client's data are still as they saw them, so that every figure
    // of the row, the total shown and those worked out here, is of one state of them. Empty: not
    // checked.
    QByteArray impronta;
};

struct EsitoVisita {
    enum class Stato {
        DataNonValida,
        ClienteInesistente,
        Errore, // nothing written
        // Another operator saved since the figures were read: nothing written, value again first.
        FigureSuperate,
        Registrata,
    };
    Stato stato = Stato::DataNonValida;
    QString messaggio;
    double tasso = 0;
    double percAss = 0;
    QByteArray impronta; // Registrata: ImprontaCliente as the registration left it
};

// Writes the client's last visit and the visit row (a second recording on the same date
// overwrites its figures) in one transaction: both or neither.
EsitoVisita RegistraVisita(const DatiVisita &d);

} // namespace nivaro
