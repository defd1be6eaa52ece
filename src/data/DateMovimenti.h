#pragma once
// The report file of a report key, and the first and last movement dates of a client or mandate.
#include "common/Avviso.h"
#include "data/FiltroCliente.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"

#include <QString>

namespace nivaro
{

struct FileDiModulo {
    QString file;
    bool tabellaNonAggiornata = false; // Moduli could not be read: the default was given
};

// The MdFile of the key in Moduli, else the key followed by ".rpt".
FileDiModulo CercaFileModulo(const dao::Database &dati, const QString &chiave);
// On gDbDati; `chiedi` says "Tabella dei moduli non aggiornata!" when Moduli could not be read.
QString FileModulo(const QString &chiave, const Chiedi &chiedi);

// Index of gTipoEC meaning every category.
inline constexpr int kTuttiITipiEC = 99;

// The first (ultima false) or last movement date of a client, as holder and as linked holder,
// within the categories of the statement type `tipoEC` ("" for all); `oggi` when there is none.
vb::Date CalcolaDataMovimentiCliente(const dao::Database &dati, const QString &tabMovimenti, long cliente,
                                     bool marriage, const QString &tipoEC, bool ultima, vb::Date oggi);
// The same over the movements `filtro` keeps.
vb::Date CalcolaDataMovimentiCliente(const dao::Database &dati, const QString &tabMovimenti,
                                     const FiltroCliente &filtro, bool ultima, vb::Date oggi);
vb::Date CalcolaPrimaDataMandato(const dao::Database &dati, const QString &tabMovimenti, long cliente,
                                 const QString &mandato, vb::Date oggi);
vb::Date CalcolaUltimaDataMandato(const dao::Database &dati, const QString &tabMovimenti,
                                  const QString &mandato, vb::Date oggi);

// On gDbDati, gTabMovimenti, gCodCliente, gMarriage and gTipoEC, with today's date.
// tipoEC: 0 to 15, or 99 for every category.
vb::Date DataMovimentiCliente(int tipoEC, bool ultima);
vb::Date PrimaDataMandato(const QString &mandato);
vb::Date UltimaDataMandato(const QString &mandato);

} // namespace nivaro
