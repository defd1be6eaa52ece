#pragma once
// The catalogue list's grid model: the list query's rows, "Ip" and "Ic" shown through their value
// items, the two "Tot. %" columns computed from their percentages, and each row drawn in its
// category's colour, closed products underlined on light pink.
#include "platform/grid/DataGridModel.h"
#include "products/engine/ElencoProdotti.h"

namespace nivaro
{

class ModelloProdotti : public grid::DataGridModel
{
    Q_OBJECT
  public:
    explicit ModelloProdotti(QObject *parent = nullptr);

    // Runs the list query; dao::Error when the database refuses it, the list then empty.
    void apri(const dao::Database &dati, const IstruzioneProdotti &istruzione);

    vb::Variant value(int row, int col) const override;
    grid::ColumnKind kind(int col) const override;
    // The product code of a row, trimmed; empty when there is no such row.
    QString codice(int row) const;
};

// The background of a closed product's row (red 255, green 233, blue 233).
inline constexpr long kSfondoChiuso = 15329791;

} // namespace nivaro
