#pragma once
// The rows of a mandate's movement list as a table model: one column table (heading, width,
// alignment), the display role the cell text, the raw-value role the typed figure, so the grid, the
// export and the print read one source.
#include "movements/engine/ElencoMovimenti.h"

#include <QAbstractTableModel>
#include <array>

namespace nivaro
{

struct ColonnaEleMovCl {
    const char *intestazione;
    int larghezza;    // twips
    int allineamento; // grid::Alignment
};
// Indexed by movimenti::ColonnaElenco.
const std::array<ColonnaEleMovCl, movimenti::kColonneElenco> &ColonneEleMovCl();

class ModelloElencoMovimenti : public QAbstractTableModel
{
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void impostaRighe(std::vector<movimenti::RigaElenco> righe);
    const std::vector<movimenti::RigaElenco> &righe() const { return m_righe; }
    // The heading of the amount in the product's currency ("IMPORTO " and the currency).
    void impostaIntestazioneMoneta(const QString &testo);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::vector<movimenti::RigaElenco> m_righe;
    QString m_intestazioneMoneta;
};

} // namespace nivaro
