/*
 * Hands the rows set by impostaRighe to Qt views, one role at a time. The section or column number
 * is cast straight to ColonnaElenco, so the enum, the column table and the switches must keep one
 * order. data takes the shown text from the row's own cella, while valore builds the typed figure
 * from the same row, so sorting or exporting need not parse text. Only the heading of the currency
 * amount changes at run time.
 */
#include "movements/ModelloElencoMovimenti.h"

#include "platform/grid/GridRoles.h"
#include "platform/grid/TextGridModel.h"

namespace nivaro
{

using movimenti::ColonnaElenco;

// The table is built on the first call and shared by reference afterwards. A row missing from it
// would still compile, leaving a null heading and a zero width at the end.
const std::array<ColonnaEleMovCl, movimenti::kColonneElenco> &ColonneEleMovCl()
{
    using namespace grid;
    static const std::array<ColonnaEleMovCl, movimenti::kColonneElenco> colonne = {{
        {"PRG", 360, AlignGeneral},
        {"CODICE", 800, AlignRightCenter},
        {"X", 150, AlignCenterCenter},
        {"  DATA ", 900, AlignGeneral},
        {"CAUSALE", 3000, AlignGeneral},
        {"S", 70, AlignCenterCenter},
        {"     IMPORTO", 1600, AlignRightCenter},
        {"COSTO MEDIO", 1400, AlignRightCenter},
        {"    INDICE", 1400, AlignRightCenter},
        {"   QUOTE", 1400, AlignRightCenter},
        {"  CAMBIO", 1000, AlignRightCenter},
        {" VALORE ATT.", 1400, AlignRightCenter},
        {"PLUS/MINUS", 1200, AlignRightCenter},
        {" DIFF.%", 800, AlignRightCenter},
        {"   SPESE", 1400, AlignRightCenter},
        {"COMMISS.", 1400, AlignRightCenter},
        {"IMPORTO ", 1400, AlignRightCenter},
    }};
    return colonne;
}

// The vector is taken by value and moved in, so a caller that moves its rows pays for no copy.
void ModelloElencoMovimenti::impostaRighe(std::vector<movimenti::RigaElenco> righe)
{
    // The number of rows can change, so the views must drop their indexes; the swap has to stay
    // between the two reset calls.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloElencoMovimenti::impostaIntestazioneMoneta(const QString &testo)
{
    // An unchanged heading emits nothing and spares the views a repaint.
    if (testo == m_intestazioneMoneta) return;
    m_intestazioneMoneta = testo;
    const int c = int(ColonnaElenco::ImportoMoneta);
    emit headerDataChanged(Qt::Horizontal, c, c);
}

int ModelloElencoMovimenti::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloElencoMovimenti::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : movimenti::kColonneElenco;
}

namespace
{

// posizione is the row's number counted from 1, which the row itself does not hold here.
vb::Variant valore(const movimenti::RigaElenco &r, ColonnaElenco c, int posizione)
{
    const movimenti::MovimentoElenco &m = r.movimento;
    switch (c) {
    case ColonnaElenco::Prg:
        return vb::Variant(double(posizione));
    case ColonnaElenco::Codice:
        return vb::Variant(double(m.codice));
    case ColonnaElenco::Tipo:
        return vb::Variant(m.tipoMovimento);
    case ColonnaElenco::Data:
        // A movement with no date gives a null, not day zero of the VB calendar.
        return m.data ? vb::Variant(vb::Date(*m.data)) : vb::Variant::null();
    case ColonnaElenco::Causale:
        return vb::Variant(m.causale);
    case ColonnaElenco::Segno:
        return vb::Variant(m.segno);
    case ColonnaElenco::Importo:
        return vb::Variant(m.importo);
    case ColonnaElenco::CostoMedio:
        return vb::Variant(r.costoMedio);
    case ColonnaElenco::Indice:
        return vb::Variant(m.indiceMon);
    case ColonnaElenco::Quote:
        return vb::Variant(m.quote);
    case ColonnaElenco::Cambio:
        return vb::Variant(m.indiceCmb);
    case ColonnaElenco::ValoreAttuale:
        return vb::Variant(r.valoreAttuale);
    case ColonnaElenco::PlusMinus:
        return vb::Variant(r.plusMinus);
    case ColonnaElenco::DiffPerc:
        return r.diffPerc ? vb::Variant(*r.diffPerc) : vb::Variant::null();
    case ColonnaElenco::Spese:
        return vb::Variant(m.spese);
    case ColonnaElenco::Commissioni:
        // Fixed and percentage commissions are one figure: 10 and 2.5 give 12.5.
        return vb::Variant(m.commissioni + double(r.commissionePercentuale));
    // Both leave the switch for the return below it. With no default, the compiler can warn when a
    // new column has no case.
    case ColonnaElenco::ImportoMoneta:
    case ColonnaElenco::Conta:
        break;
    }
    return vb::Variant(m.importoMon);
}

} // namespace

QVariant ModelloElencoMovimenti::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const movimenti::RigaElenco &r = m_righe[std::size_t(index.row())];
    const auto c = ColonnaElenco(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return r.cella(c).toString();
    case grid::RawValueRole:
        return QVariant::fromValue(valore(r, c, index.row() + 1));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(grid::qtAlignment(
            ColonneEleMovCl()[std::size_t(index.column())].allineamento, r.cella(c).toString()));
    default:
        return {};
    }
}

QVariant ModelloElencoMovimenti::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) {
        // Until a currency heading is set, the one in the table stands.
        if (section == int(ColonnaElenco::ImportoMoneta) && !m_intestazioneMoneta.isEmpty())
            return m_intestazioneMoneta;
        return QString::fromLatin1(ColonneEleMovCl()[std::size_t(section)].intestazione);
    }
    if (role == grid::ColumnKindRole) {
        switch (ColonnaElenco(section)) {
        case ColonnaElenco::Tipo:
        case ColonnaElenco::Causale:
        case ColonnaElenco::Segno:
            return int(grid::ColumnKind::Text);
        case ColonnaElenco::Data:
            return int(grid::ColumnKind::Date);
        // A new column counts as a number unless it is listed above.
        default:
            return int(grid::ColumnKind::Number);
        }
    }
    return {};
}

} // namespace nivaro
