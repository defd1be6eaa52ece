#pragma once
// The client name search behind the name list pop-up: by prefix, or by the whole stored name when
// the typed text fills the name's width; closed clients optional; ordered by a heading choice.
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro::clienti
{

// The category that marks a closed client.
inline const QString kCategoriaChiuso = QStringLiteral("ZZZZZ");
// Width of a stored name: a text this long is searched as the whole name.
constexpr int kLarghezzaNome = 35;

struct ClienteNome {
    std::int32_t codice = 0;
    QString ragsoc;       // as stored (Null as empty)
    QString ragsocEstesa; // as stored (Null as empty)
    QString indirizzo;    // as stored (Null as empty)
    QString localita;     // as stored (Null as empty)
    QString categoria;    // as stored (Null as empty)
    std::int32_t abbinamento = 0;
    bool chiuso() const;
};

// Sort chosen by a heading press: the column (0 to 5) and the mouse button (1 left = ascending,
// any other descending). Column 0 orders by name with no direction.
struct OrdineNomi {
    std::uint8_t colonna = 1;
    std::uint8_t pulsante = 1;
    bool operator==(const OrdineNomi &) const = default;
};

// The name cut before its first " >", so that a display name typed back searches by the name.
QString NomeDaCercare(const QString &nome);

// The ORDER BY clause of a sort choice.
QString ClausolaOrdine(OrdineNomi ordine);

struct EsitoRicercaNomi {
    std::vector<ClienteNome> clienti;
    bool riuscita = true;
    QString errore; // why it failed, for the user
};

// The search on the operational database. `nome` is taken as NomeDaCercare gives it; a blank
// name finds nothing. Every typed character is matched literally.
EsitoRicercaNomi CercaNomi(const dao::Database &db, const QString &nome, bool ancheChiusi, OrdineNomi ordine);

} // namespace nivaro::clienti
