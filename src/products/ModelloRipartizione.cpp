/*
 * Keeps the rows that split one product over categories, and works in two modes chosen by
 * m_daSalvare. While it is true, edits and deletions touch m_righe alone, and righeDaSalvare()
 * hands the rows over later. While it is false, each edit goes to TabMultiPartner first and
 * m_righe follows once the transaction is committed. Changes to a stored row pass through
 * comeLettaOChiedi(), which compares the row with the table before writing. The grid has one row
 * more than m_righe, so an index equal to its size means the empty row.
 */
#include "products/ModelloRipartizione.h"

#include "common/DaAltri.h"
#include "data/CodiciDigitati.h"
#include "data/RecordLetto.h"
#include "platform/dao/Error.h"
#include "platform/dao/Identita.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/MsgBox.h"
#include "products/engine/ScritturaProdotti.h"
#include "ui/Avvisi.h"

namespace nivaro
{

namespace
{

std::vector<grid::GridColumn> colonne()
{
    std::vector<grid::GridColumn> c(ModelloRipartizione::kColonne);
    c[0].caption = QStringLiteral("PROD");
    c[0].field = QStringLiteral("MpProdotto");
    c[0].width = 1200;
    c[1].caption = QStringLiteral("CATEGORIA");
    c[1].field = QStringLiteral("MpCategoria");
    c[1].width = 2300;
    c[1].editable = true;
    c[1].typedChoices = true;
    c[2].caption = QStringLiteral("%");
    c[2].field = QStringLiteral("MpPercentuale");
    c[2].width = 800;
    c[2].editable = true;
    c[2].kind = grid::ColumnKind::Number;
    return c;
}

} // namespace

ModelloRipartizione::ModelloRipartizione(QObject *parent) : grid::ColumnTableModel(colonne(), parent) {}

void ModelloRipartizione::impostaCategorie(const QStringList &categorie)
{
    // The column table is the model's own: its drop-down list follows the category list.
    const_cast<grid::GridColumn &>(column(ColCategoria)).choices = categorie;
}

void ModelloRipartizione::caricaNuovo(const dao::Database &dati, const QString &prodotto)
{
    beginResetModel();
    m_dati = dati;
    m_prodotto = prodotto;
    m_identitaProdotto = 0;
    m_righe.clear();
    m_percentualeNuova = vb::Variant::null();
    // From here writeRow() and elimina() work in memory only, and carica() leaves the rows alone
    // while the code is the same.
    m_daSalvare = true;
    endResetModel();
}

void ModelloRipartizione::duplica(const QString &nuovo)
{
    beginResetModel();
    m_prodotto = nuovo;
    m_identitaProdotto = 0;
    m_percentualeNuova = vb::Variant::null();
    for (Riga &r : m_righe) {
        // The copies have no stored row yet. Keeping the old rowid would tie them to the rows of
        // the product they were copied from.
        r.rowid = 0;
        r.prodotto = nuovo;
    }
    m_daSalvare = true;
    endResetModel();
}

std::vector<std::pair<dao::Value, dao::Value>> ModelloRipartizione::righeDaSalvare() const
{
    std::vector<std::pair<dao::Value, dao::Value>> righe;
    for (const Riga &r : m_righe)
        righe.emplace_back(r.categoria, r.percentuale);
    return righe;
}

std::optional<double> ModelloRipartizione::totaleDaSalvare() const
{
    // No rows and a total of zero are different answers: an empty list gives nothing, while 60, a
    // null and 30 give 90.
    if (m_righe.empty()) return std::nullopt;
    double totale = 0;
    for (const Riga &r : m_righe)
        totale += r.percentuale.isNull() || r.percentuale.isEmpty() ? 0.0 : r.percentuale.toDouble();
    return totale;
}

void ModelloRipartizione::carica(const dao::Database &dati, const QString &prodotto, long long identita)
{
    // A reload for the same code would wipe rows that exist nowhere else. A call with another code
    // drops them and goes back to stored rows.
    if (m_daSalvare && prodotto == m_prodotto) return;
    m_daSalvare = false;
    beginResetModel();
    m_dati = dati;
    m_prodotto = prodotto;
    m_identitaProdotto = identita;
    m_righe.clear();
    m_percentualeNuova = vb::Variant::null();
    try {
        if (!prodotto.isEmpty()) {
            dao::Recordset rs = dati.openRecordset(
                QStringLiteral("SELECT rowid, MpProdotto, MpCategoria, MpPercentuale FROM TabMultiPartner "
                               "WHERE MpProdotto = ? ORDER BY rowid"),
                dao::RecordsetType::Snapshot, {prodotto});
            for (; !rs.eof(); rs.moveNext())
                m_righe.push_back({qint64(rs.field(0).toDouble()), rs.field(1), rs.field(2), rs.field(3)});
        }
    } catch (const dao::Error &) {
        // The reset has to be closed before the error leaves, or the views would stay waiting for
        // its end. Rows read before the failure are dropped, so a partial list is not shown.
        m_righe.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

int ModelloRipartizione::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_prodotto.isEmpty()) return 0;
    // Three stored rows give four, the last being the empty one at index 3.
    return int(m_righe.size()) + 1;
}

void ModelloRipartizione::tieniPercentualeNuova(const vb::Variant &percentuale)
{
    m_percentualeNuova = percentuale;
    const int riga = int(m_righe.size());
    emit dataChanged(index(riga, 0), index(riga, kColonne - 1));
}

vb::Variant ModelloRipartizione::value(int row, int col) const
{
    // This test has to come before the range check, which would answer null for the empty row and
    // hide the percentage kept for it.
    if (row == int(m_righe.size()) && col == ColPercentuale) return m_percentualeNuova;
    if (row < 0 || row >= int(m_righe.size())) return vb::Variant::null();
    const Riga &r = m_righe[std::size_t(row)];
    switch (col) {
    case ColProdotto:
        return r.prodotto;
    case ColCategoria:
        return r.categoria;
    default:
        return r.percentuale;
    }
}

grid::RowValues ModelloRipartizione::rowValues(int row) const
{
    QStringList nomi;
    std::vector<vb::Variant> valori;
    for (int c = 0; c < kColonne; ++c) {
        // Built through value(), so the empty row carries its kept percentage along with the other
        // cells.
        nomi << fieldKey(c);
        valori.push_back(value(row, c));
    }
    return grid::RowValues(nomi, valori);
}

// The order of the selected columns is a contract: comeLetta() and prendi() match them by
// position.
std::optional<std::vector<dao::Value>> ModelloRipartizione::rigaAttuale(qint64 rowid) const
{
    return m_dati.firstRow(
        QStringLiteral("SELECT MpProdotto, MpCategoria, MpPercentuale FROM TabMultiPartner WHERE rowid = ?"),
        {rowid});
}

bool ModelloRipartizione::comeLetta(const Riga &r, const std::vector<dao::Value> &ora)
{
    return StessaRiga(ora, {r.prodotto, r.categoria, r.percentuale});
}

void ModelloRipartizione::prendi(Riga &r, const std::vector<dao::Value> &ora)
{
    // The rowid is left as it is, since the values come from that same row.
    r.prodotto = ora[0];
    r.categoria = ora[1];
    r.percentuale = ora[2];
}

// Queued, so the model is reset only when control is back in the event loop and not while the grid
// is still inside the call that asked for it. If the model is destroyed first, Qt drops the call.
void ModelloRipartizione::ricaricaDopo()
{
    // After the write or deletion that met the other operator's row has returned to the grid.
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                // The members are read when this runs, so it reloads the product shown by then.
                carica(m_dati, m_prodotto, m_identitaProdotto);
            } catch (const dao::Error &e) {
                // An exception must not leave a function run by the event loop, so the error ends
                // here as a notice. carica() has already emptied the list.
                MostraAvviso({e.text(), vb::vbExclamation, QString()});
            }
            emit rigaEliminata();
        },
        Qt::QueuedConnection);
}

// Repeats until the row is written, found deleted or given up. Say the grid read 40 and the table
// now holds 50: the user is asked, a yes takes 50 as the value read, and the next round finds the
// two equal and writes. If the table has moved on to 60 meanwhile, the question comes again.
// Scritta means that `scrivi` ran and the transaction was committed, not that `scrivi` changed
// something.
ModelloRipartizione::Esito ModelloRipartizione::comeLettaOChiedi(int row, const QString &azione,
                                                                 const std::function<void()> &scrivi)
{
    // A reference into m_righe, so `scrivi` must not add or remove rows.
    Riga &r = m_righe[std::size_t(row)];
    for (;;) {
        std::optional<std::vector<dao::Value>> ora;
        {
            dao::Transaction t(m_dati);
            ora = rigaAttuale(r.rowid);
            // Read again in the write's transaction as the grid shows it: only then may it be written.
            if (ora && comeLetta(r, *ora) &&
                RigaComeMostrata(m_dati, QStringLiteral("TabMultiPartner"), {QStringLiteral("rowid")},
                                 {r.rowid},
                                 {QStringLiteral("MpProdotto"), QStringLiteral("MpCategoria"),
                                  QStringLiteral("MpPercentuale")},
                                 {r.prodotto, r.categoria, r.percentuale})) {
                scrivi();
                // Read back before the commit, so the grid takes the values as the table holds
                // them. After a deletion nothing comes back and the row is left for the caller to
                // remove.
                ora = rigaAttuale(r.rowid);
                t.commit();
                if (ora) prendi(r, *ora);
                return Esito::Scritta;
            }
        }
        // Asked with nothing held: the other operators' writes go on meanwhile.
        const QString cosa = QStringLiteral("LA RIPARTIZIONE ") + r.categoria.toString().trimmed();
        if (!ora) return Esito::Cancellata;
        if (MostraAvviso(
                {cosa + QStringLiteral(" E' STATA MODIFICATA") +
                     DaUnAltroUtente(dao::rigaPropria(m_dati, QStringLiteral("TabMultiPartner"), r.rowid)) +
                     QStringLiteral(" DOPO LA LETTURA") + QChar(10) + azione,
                 vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, QString()}) != vb::vbYes)
            return Esito::Rifiutata;
        // Only the copy in memory changes here. It makes the next comparison succeed unless the
        // row has been changed once more.
        prendi(r, *ora);
    }
}

// Takes one of three ways: rows kept in memory, a new stored row, or a change to a stored row.
// Failures handled here go through refuse() and return false, and rigaScritta is emitted only
// after success.
bool ModelloRipartizione::writeRow(int row, int col, const grid::RowValues &, const grid::RowValues &after)
{
    const vb::Variant prodotto = after.value(QStringLiteral("MpProdotto"));
    const vb::Variant categoria = after.value(QStringLiteral("MpCategoria"));
    const vb::Variant percentuale = after.value(QStringLiteral("MpPercentuale"));
    try {
        if (m_daSalvare) {
            // Kept for the product's save, under the key of the stored rows: refused as they would be.
            std::vector<std::pair<dao::Value, dao::Value>> righe = righeDaSalvare();
            if (row < int(righe.size()))
                righe[std::size_t(row)].first = categoria;
            else
                righe.emplace_back(categoria, percentuale);
            // Gives no result to test: a refusal arrives as an exception, and a dao::Error ends in
            // the catch at the bottom.
            CategorieUniche(righe);
            if (row >= int(m_righe.size())) {
                // The edited row is already on view as the empty one, so the row announced is the
                // new empty one below it. With two rows kept, the edit is at index 2 and the
                // insertion is announced at 3.
                beginInsertRows({}, row + 1, row + 1);
                m_percentualeNuova = vb::Variant::null();
                m_righe.push_back({0, prodotto, categoria, percentuale});
                endInsertRows();
            } else {
                m_righe[std::size_t(row)] = {0, prodotto, categoria, percentuale};
            }
            emit rigaScritta();
            return true;
        }
        // The category as it is stored when the row is written: another operator may have deleted
        // it since the grid's check. One the row held when read stays.
        std::optional<QString> categoriaAssente;
        const dao::Value categoriaLetta =
            row < int(m_righe.size()) ? m_righe[std::size_t(row)].categoria : dao::Value::null();
        // Called inside the write's transaction. It only records the message, so that the notice
        // can wait until the transaction is over.
        const auto categoriaMancante = [&] {
            if (const auto assente =
                    CodiceMancante(m_dati, {{"TabMultiPartner.MpCategoria", categoria, categoriaLetta}}))
                categoriaAssente = assente->messaggio;
            return categoriaAssente.has_value();
        };
        const auto rifiutaCategoria = [&] {
            MostraAvviso({*categoriaAssente, vb::vbOKOnly + vb::vbExclamation, QString()});
            refuse(row, col, QString());
            return false;
        };
        if (row >= int(m_righe.size())) {
            // Stays empty when nothing was inserted, which is how the code after the transaction
            // knows.
            std::optional<std::vector<dao::Value>> id;
            {
                // A split row hangs on its product: another operator may have deleted it since the
                // detail loaded it, and given its code to another product.
                dao::Transaction t(m_dati);
                // The product is tested first. If it is gone the category is not looked up,
                // categoriaAssente stays empty and the notice speaks of the product.
                if (RigaEsiste(m_dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"), prodotto,
                               m_identitaProdotto) &&
                    !categoriaMancante()) {
                    m_dati.execute(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, "
                                                  "MpPercentuale) VALUES (?, ?, ?)"),
                                   {prodotto, categoria, percentuale});
                    // Asked before the commit, while the insertion just made is still the latest
                    // one in this transaction.
                    id = std::vector<dao::Value>{
                        dao::Value(dao::identitaInserita(m_dati, QStringLiteral("TabMultiPartner")))};
                    t.commit();
                }
            }
            // This has to precede the test on id, which is empty here too: the other way round, a
            // missing category would be reported as a deleted product.
            if (categoriaAssente) return rifiutaCategoria();
            if (!id) {
                MostraAvviso({QStringLiteral("IL PRODOTTO ") + prodotto.toString().trimmed() +
                                  QStringLiteral(" E' STATO CANCELLATO") +
                                  DaUnAltroUtente(dao::rigaPropria(m_dati, QStringLiteral("TabProdotti"),
                                                                   m_identitaProdotto)) +
                                  QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                              vb::vbOKOnly + vb::vbExclamation, QString()});
                refuse(row, col, QString());
                return false;
            }
            // The grid gains its row only now, with the insertion committed, so a failed write
            // leaves no row behind.
            beginInsertRows({}, row + 1, row + 1);
            m_percentualeNuova = vb::Variant::null();
            m_righe.push_back({id ? qint64((*id)[0].toDouble()) : 0, prodotto, categoria, percentuale});
            endInsertRows();
        } else {
            const qint64 rowid = m_righe[std::size_t(row)].rowid;
            // Taken before the call below, which may replace the row's category with the one
            // another operator stored.
            const QString cosa =
                QStringLiteral("LA RIPARTIZIONE ") + m_righe[std::size_t(row)].categoria.toString().trimmed();
            switch (comeLettaOChiedi(row, QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"), [&] {
                // Leaving without the UPDATE still ends as Scritta, so that case has to look at
                // categoriaAssente before it counts as a success.
                if (categoriaMancante()) return;
                m_dati.execute(QStringLiteral("UPDATE TabMultiPartner SET MpProdotto = ?, MpCategoria = ?, "
                                              "MpPercentuale = ? WHERE rowid = ?"),
                               {prodotto, categoria, percentuale, rowid});
            })) {
            case Esito::Scritta:
                if (categoriaAssente) return rifiutaCategoria();
                break;
            case Esito::Cancellata:
                MostraAvviso(
                    {cosa + QStringLiteral(" E' STATA CANCELLATA") +
                         DaUnAltroUtente(dao::rigaPropria(m_dati, QStringLiteral("TabMultiPartner"), rowid)) +
                         QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                     vb::vbOKOnly + vb::vbExclamation, QString()});
                [[fallthrough]];
            case Esito::Rifiutata:
                // The grid shows the rows as the other operator left them.
                ricaricaDopo();
                // The text is empty because the user has already been told or asked in a message
                // box.
                refuse(row, col, QString());
                return false;
            }
        }
    } catch (const dao::Error &e) {
        refuse(row, col, e.text());
        return false;
    }
    emit rigaScritta();
    return true;
}

// A dao::Error from the table is not caught here: it reaches the caller with the row still in the
// grid.
bool ModelloRipartizione::elimina(int row)
{
    if (row < 0 || row >= int(m_righe.size())) return false;
    const qint64 rowid = m_righe[std::size_t(row)].rowid;
    // Rows kept for a later save have no stored counterpart, so there is nothing to compare or
    // ask.
    if (m_daSalvare) {
        beginRemoveRows({}, row, row);
        m_righe.erase(m_righe.begin() + row);
        endRemoveRows();
        emit rigaEliminata();
        return true;
    }
    // A row the other operator already deleted just leaves the grid.
    if (comeLettaOChiedi(row, QStringLiteral("CANCELLO COMUNQUE?"), [&] {
            m_dati.execute(QStringLiteral("DELETE FROM TabMultiPartner WHERE rowid = ?"), {rowid});
        }) == Esito::Rifiutata) {
        // The row stays, and the reload shows the values the other operator gave it.
        ricaricaDopo();
        return false;
    }
    // Reached both when the row was deleted here and when it was already gone.
    beginRemoveRows({}, row, row);
    m_righe.erase(m_righe.begin() + row);
    endRemoveRows();
    emit rigaEliminata();
    return true;
}

} // namespace nivaro
