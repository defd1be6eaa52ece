#pragma once
// What the appointment screens show of a row besides its own fields: the states of tabStatiApp with
// their colours, the intervention types of TabAzioni, and the generic client.
#include "common/Avviso.h"
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

// A colour number as the tables keep it: red + 256 green + 65536 blue.
constexpr qint64 NumeroColore(int rosso, int verde, int blu)
{
    return rosso + 256LL * verde + 65536LL * blu;
}

struct StatoAppuntamento {
    QString codice;
    QString descrizione;
    qint64 colore = 0;
    QString tipo; // "C" closed; "S" and "A" listed as suspended or expired
    QString voce() const { return codice + QLatin1Char('=') + descrizione; }
};

// The states the user may choose, in code order, without "#" (it marks an appointment being
// moved). `dati` reaches tabStatiApp. Raises dao::Error when the table cannot be read.
std::vector<StatoAppuntamento> LeggiStati(const dao::Database &dati);
// The entries of a state combo or menu: "code=description".
QStringList VociStati(const std::vector<StatoAppuntamento> &stati);
// The state an entry stands for: its first character, "A" when none was chosen.
QString StatoDaVoce(const QString &voce);

struct TipoIntervento {
    QString codice;
    QString descrizione;
    qint64 colore = 0;
};

// The intervention type of a code; nothing when TabAzioni has no such code. Raises dao::Error
// when the table cannot be read. A colour stored as a text is read as its number.
std::optional<TipoIntervento> CercaTipoIntervento(const dao::Database &visite, const QString &codice);

// Makes sure the generic client exists: a Clienti row named "." with sex "X", written through the
// client creation (whose box `chiedi` shows) when missing. The current-client record is left as it
// was. False when it is missing and could not be written.
bool AssicuraClienteGenerico(const dao::Database &dati, const Chiedi &chiedi);

} // namespace nivaro
