#pragma once
// The split grid of the product detail: the product's rows of TabMultiPartner and, below them, an
// empty row that becomes a new row when a category is written into it. Every write goes through
// the screen's before-write hook; a row is stored at once, as typed. The rows of a product not
// stored yet are kept here and stored with it by its save.
#include "platform/dao/Dao.h"
#include "platform/grid/ColumnTableModel.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

class ModelloRipartizione : public grid::ColumnTableModel
{
    Q_OBJECT
  public:
    enum Colonna { ColProdotto, ColCategoria, ColPercentuale, kColonne };

    explicit ModelloRipartizione(QObject *parent = nullptr);

    // The rows of the product; an empty code lists none and offers no new row. dao::Error when
    // the table cannot be read. The rows kept for a product not stored yet stay while it is the same.
    // `identita` is the product's row as the detail loaded it (0: none): a new row is written only
    // under it, not under another product given the code since.
    void carica(const dao::Database &dati, const QString &prodotto, long long identita);
    // A product not stored yet: no rows, and those typed are kept until its save.
    void caricaNuovo(const dao::Database &dati, const QString &prodotto);
    // The duplicate of the product shown, under the new code: the rows shown become its own, kept
    // with what is typed until its save; the product duplicated keeps its rows as stored.
    void duplica(const QString &nuovo);
    bool daSalvare() const { return m_daSalvare; }
    // The rows kept for the save (category, percentage), and their total (none without rows).
    std::vector<std::pair<dao::Value, dao::Value>> righeDaSalvare() const;
    std::optional<double> totaleDaSalvare() const;
    // The categories the drop-down list offers.
    void impostaCategorie(const QStringList &categorie);
    // Deletes a stored row; false when the row is the empty one.
    bool elimina(int row);
    // The stored rows (the empty row left out).
    int righe() const { return int(m_righe.size()); }
    // The percentage typed on the empty row whose write was refused (no category yet): the row
    // shows it, and the category typed next stores it, instead of the share missing to 100.
    void tieniPercentualeNuova(const vb::Variant &percentuale);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    vb::Variant value(int row, int col) const override;

  signals:
    void rigaScritta();
    void rigaEliminata();

  protected:
    bool writeRow(int row, int col, const grid::RowValues &before, const grid::RowValues &after) override;
    grid::RowValues rowValues(int row) const override;

  private:
    struct Riga {
        qint64 rowid = 0;
        vb::Variant prodotto, categoria, percentuale;
    };
    enum class Esito { Scritta, Cancellata, Rifiutata };

    // The row as stored now; nothing once deleted.
    std::optional<std::vector<dao::Value>> rigaAttuale(qint64 rowid) const;
    static bool comeLetta(const Riga &r, const std::vector<dao::Value> &ora);
    static void prendi(Riga &r, const std::vector<dao::Value> &ora);
    // Runs `scrivi` in a transaction while the row is as the grid read it; another operator's
    // change is written over only when the user says so to `azione` (asked with nothing held).
    Esito comeLettaOChiedi(int row, const QString &azione, const std::function<void()> &scrivi);
    void ricaricaDopo();
    dao::Database m_dati;
    QString m_prodotto;
    long long m_identitaProdotto = 0;
    std::vector<Riga> m_righe;
    vb::Variant m_percentualeNuova = vb::Variant::null();
    bool m_daSalvare = false;
};

} // namespace nivaro
