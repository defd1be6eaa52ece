#pragma once
// The appointment list's grid model over WprtAppunt: twenty columns in fixed order, the rows
// coloured by their kind (periodic visit, paired client, appointment) or as closed, and the
// intervention's own colour on its code and description.
#include "platform/grid/DataGridModel.h"

#include <array>

namespace nivaro
{

class ModelloElencoAppuntamenti : public grid::DataGridModel
{
    Q_OBJECT
  public:
    enum Colonna {
        PRG,
        T,
        ABB,
        CODICE,
        NOMINATIVO,
        INDIRIZZO,
        CAP,
        LOCALITA,
        PV,
        TELEFONO,
        TELEFONO1,
        TELEFONO2,
        ULTVIS,
        DATA,
        CCAUS,
        MOTIVAZIONE,
        St,
        Tp,
        COLORE,
        CHIUSO,
        NumeroColonne
    };

    explicit ModelloElencoAppuntamenti(QObject *parent = nullptr);

    // The four row colours as decimal colour numbers: periodic, paired, appointment, closed.
    void impostaColori(const std::array<QString, 4> &colori);
    // While it holds (a print, a field in error) the rows keep the grid's own colours.
    void impostaSenzaColori(std::function<bool()> senza) { m_senzaColori = std::move(senza); }

    grid::ColumnKind kind(int col) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A heading's tip tells what a double click in that column opens.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows (an appointment's date with its time, no last visit blank).
    QString testo(int row, int col) const;
    // The colours of a row as the grid paints it; invalid when it keeps the grid's own.
    QColor sfondoRiga(int row) const;
    QColor testoCella(int row, int col) const;

  private:
    std::array<QColor, 4> m_colori;
    std::function<bool()> m_senzaColori;
};

} // namespace nivaro
