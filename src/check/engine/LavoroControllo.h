#pragma once
// What the check reads from and writes to the databases: the movement query over the extract,
// the movements of the portfolio's rate, the group tables, the work tables of the result and the
// client's total for a list type.
#include "check/engine/AnalisiCliente.h"
#include "check/engine/MovimentoControllo.h"
#include "check/engine/RicercheControllo.h"
#include "platform/dao/Dao.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro::check
{

// The check's movement work table and its result table.
inline const QString kTabMovControllo = QStringLiteral("MovCkPersCli");
inline const QString kTabellaLavoro = QStringLiteral("WWkPersCli");

// The extract in the work table joined with causals and products of a risk class above "0", in
// group, mandate, date and code order.
std::vector<MovimentoControllo> leggiEstratto(const dao::Database &work, const QString &tabMovTemp);

// The movements up to the end date of the mandates the client holds (as holder, whatever the
// co-held setting), in mandate, date and code order.
std::vector<MovimentoControllo> leggiPortafoglio(const dao::Database &dati, const QString &tabMovimenti,
                                                 std::int32_t cliente, std::int32_t al);

// ColoriGrp and TabGruppi, keyed by the lower-case group code.
QHash<QString, qint64> leggiColoriGruppi(const dao::Database &dati);
QHash<QString, QString> leggiDescrizioniGruppi(const dao::Database &dati);

// DescrizioneGruppo: the group's description, a blank when the group is missing or has none.
QString DescrizioneGruppo(const dao::Database &dati, const QString &gruppo);

// SvuotaLavoro: every row of the result table goes.
void SvuotaLavoro(const dao::Database &work);

// Writes one client's result: WWkPersCli emptied and filled; in the balance-deviation analysis
// the client's ChkVarSaldi rows replaced; his flags and totals in CliCkPersCli. False when the
// client is not in CliCkPersCli (his flags are then written nowhere).
bool scriviRisultato(const dao::Database &work, const RisultatoAnalisi &r, bool scostamentoSaldo);
// The two halves of it: the rows of WWkPersCli; ChkVarSaldi and the client's flags.
void scriviRigheLavoro(const dao::Database &work, const RisultatoAnalisi &r);
bool scriviEsitoCliente(const dao::Database &work, const RisultatoAnalisi &r, bool scostamentoSaldo);

// TotaleTipoElenco: the client's value at the end date over the products of the list type (blank
// or "TUTT?" takes all) of a risk class above "0", as holder or as linked holder.
double TotaleTipoElenco(const dao::Database &dati, const QString &tabMovimenti, std::int32_t cliente,
                        std::int32_t al, const QString &tipoElenco, RicercheControllo &ricerche);

// A text field: Null reads as an empty text.
QString testoCampo(const dao::Value &v);

} // namespace nivaro::check
