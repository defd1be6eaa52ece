#pragma once
// A few clients' books on a fresh installation, with their personalisation limits, for the check.
#include "check/engine/OpzioniControllo.h"
#include "support/Libro.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace testcheck
{

// A day well inside the range of the stored data; the fixture's periods start here.
inline constexpr std::int32_t D = 45000;

class LibroControllo : public testsupport::Libro
{
  public:
    void gruppo(const QString &codice, const QString &descrizione,
                std::optional<qint64> colore = std::nullopt);
    // A product of a group, described "FONDO <code>" (in place of the book's own products).
    void prodotto(const QString &codice, const QString &gruppo, const QString &rischio = QStringLiteral("5"),
                  const QString &moneta = QStringLiteral("EUR"));
    void limiti(long cliente, const QString &chiave, double prfMin, double prfMax, double alcMin = 0,
                double alcMax = 0, double adeguaMin = 0, double adeguaMax = 0);

    nivaro::check::OpzioniControllo opzioni() const;

    // WWkPersCli, one line per row in key order: key, group, product, description, then the
    // figures with two decimals ("-" for Null), the colour code and the back colour.
    QStringList righeLavoro() const;
    // CliCkPersCli of one client: flags, check mark and totals.
    QString rigaElenco(long cliente) const;
    QStringList righeVarSaldi() const;
};

} // namespace testcheck
