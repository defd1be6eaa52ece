/*
 * Feeds the appointment grid: a fixed table of columns goes to the base model at construction, and
 * hooks set there ask back for each row's background, each cell's text colour and its tip. Display
 * text passes through testo, which formats the two date columns itself and leaves the others to
 * the grid's formatter. Row colours arrive later through impostaColori; until then the stored
 * colours are invalid and rows keep the grid's own. The values in the hidden columns decide what
 * the visible ones look like.
 */
#include "agenda/ModelloElencoAppuntamenti.h"

#include "common/SubRoutines.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "ui/GlobaliSchermo.h"

#include <cmath>

namespace nivaro
{

namespace
{

// The entries stand in the order of the enum Colonna, whose values index this vector as well as
// the rows' values: a column added or moved here must be added or moved there too.
std::vector<grid::GridColumn> colonne()
{
    const struct {
        const char *titolo;
        const char *campo;
        int larghezza;
    } tabella[] = {
        {"PRG", "PaPrg", 500},
        {"T", "PaOrigine", 250},
        {"ABB.", "PaAbbinamento", 500},
        {"CODICE", "PaCodice", 800},
        {"NOMINATIVO", "PaRagsoc", 2600},
        {"INDIRIZZO", "PaIndirizzo", 2400},
        {"CAP", "PaCap", 700},
        {"LOCALITA'", "PaLocalita", 1800},
        {"PV", "PaProvincia", 400},
        {"TELEFONO", "PaTelefono", 1300},
        {"TELEFONO 1", "PaTelefono1", 1300},
        {"TELEFONO 2", "PaTelefono2", 1300},
        {"ULT.VIS.", "PaUltimaVisita", 1000},
        {"DATA", "PaData", 1500},
        {"C.CAUS.", "PaCauCod", 700},
        {"MOTIVAZIONE", "PaCauDescr", 2600},
        {"St", "PaStato", 300},
        {"Tp", "PaTipo", 300},
        {"COLORE", "PaColore", 800},
        {"CHIUSO", "PaChiuso", 300},
    };
    std::vector<grid::GridColumn> c;
    for (const auto &t : tabella) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(t.titolo);
        g.field = QString::fromLatin1(t.campo);
        g.width = t.larghezza;
        c.push_back(g);
    }
    // Hidden, not dropped: sfondoRiga reads CHIUSO and testoCella reads COLORE from the row.
    for (int i : {ModelloElencoAppuntamenti::Tp, ModelloElencoAppuntamenti::COLORE,
                  ModelloElencoAppuntamenti::CHIUSO})
        c[std::size_t(i)].visible = false;
    // Dates read whole, the appointment's with its time.
    c[std::size_t(ModelloElencoAppuntamenti::ULTVIS)].widest = QStringLiteral("00/00/0000");
    c[std::size_t(ModelloElencoAppuntamenti::DATA)].widest = QStringLiteral("00/00/0000 00:00");
    return c;
}

} // namespace

ModelloElencoAppuntamenti::ModelloElencoAppuntamenti(QObject *parent) : grid::DataGridModel(colonne(), parent)
{
    setRowStyle([this](int riga) {
        grid::CellStyle s;
        s.back = sfondoRiga(riga);
        return s;
    });
    // A date with a time may be wider than its column: the tip shows it whole.
    setCellTip([this](int riga, int col) {
        // "dd/mm/yyyy" is exactly 10 characters, so "15/03/2023 09:30" gets a tip and a date at
        // midnight, shown without a time, gets none.
        const QString t = testo(riga, col).trimmed();
        return col == DATA && t.size() > 10 ? t : QString();
    });
    setCellStyle([this](int riga, int col) {
        grid::CellStyle s;
        s.fore = testoCella(riga, col);
        return s;
    });
}

void ModelloElencoAppuntamenti::impostaColori(const std::array<QString, 4> &colori)
{
    // The positions are the ones sfondoRiga picks from: 3 for a closed row, 1 for origin "A", 2
    // for "S", 0 for the others.
    for (std::size_t i = 0; i < 4; ++i)
        m_colori[i] = ColoreVb(vb::WholeOrZero<qint64>(ValoreNumerico(vb::Variant(colori[i])).toDouble()));
    // The rows already shown must be painted again with the new colours; with no rows there is no
    // last index to name.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1));
}

grid::ColumnKind ModelloElencoAppuntamenti::kind(int col) const
{
    // Says Date whatever the base model would answer for these two columns.
    if (col == ULTVIS || col == DATA) return grid::ColumnKind::Date;
    return DataGridModel::kind(col);
}

QString ModelloElencoAppuntamenti::testo(int row, int col) const
{
    const vb::Variant v = value(row, col);
    if (col == ULTVIS || col == DATA) {
        // A date is a count of days with the time as its fraction: 45000 shows "15/03/2023",
        // 45000.5 in DATA shows "15/03/2023 12:00". Zero means no date and stays blank, and ULTVIS
        // shows no time even when its value has one. In the format "nn" is the minutes, as "mm" is
        // the month.
        const double d = ValoreNumerico(v).toDouble();
        if (d == 0) return {};
        const bool ora = col == DATA && d != std::floor(d);
        return vb::Format(vb::Date(d),
                          ora ? QStringLiteral("dd/mm/yyyy hh:nn") : QStringLiteral("dd/mm/yyyy"));
    }
    return grid::formatCell(v, column(col), kind(col));
}

QVariant ModelloElencoAppuntamenti::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::DisplayRole) return testo(index.row(), index.column());
    return DataGridModel::data(index, role);
}

QVariant ModelloElencoAppuntamenti::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        // The first three columns fall through the three tests and get an empty tip.
        if (section == CODICE || section == NOMINATIVO) return QStringLiteral(" Situazione del Cliente ");
        if (section >= INDIRIZZO && section <= ULTVIS) return QStringLiteral(" Dati anagrafici del Cliente ");
        if (section >= DATA) return QStringLiteral(" Gestione Appuntamento ");
        return {};
    }
    return DataGridModel::headerData(section, orientation, role);
}

QColor ModelloElencoAppuntamenti::sfondoRiga(int row) const
{
    if (m_senzaColori && m_senzaColori()) return {};
    // Closed is tested before the origin, so a closed row of origin "A" takes colour 3, not 1. A
    // blank or unknown origin ends with colour 0.
    if (ValoreTesto(value(row, CHIUSO)).trimmed() == QLatin1String("C")) return m_colori[3];
    const QString origine = ValoreTesto(value(row, T)).trimmed();
    if (origine == QLatin1String("A")) return m_colori[1];
    if (origine == QLatin1String("S")) return m_colori[2];
    return m_colori[0];
}

QColor ModelloElencoAppuntamenti::testoCella(int row, int col) const
{
    if (col != CCAUS && col != MOTIVAZIONE) return {};
    if (m_senzaColori && m_senzaColori()) return {};
    const QString colore = ValoreTesto(value(row, COLORE)).trimmed();
    bool numero = false;
    // A blank or a text that is no whole number leaves the cell in the grid's own colour; "0" is a
    // number and is used as a colour.
    const qint64 n = colore.toLongLong(&numero);
    return numero ? ColoreVb(n) : QColor();
}

} // namespace nivaro
