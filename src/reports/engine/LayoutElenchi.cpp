/*
 * Converts column layouts between the string of two-digit codes kept in the Layout table, a list
 * of integer codes and the captions the user sees. A code is the position of a caption in its
 * catalogue, so catalogue order and stored strings depend on each other. On the way in, the string
 * from LeggiLayout is decoded by DidascalieDaCodici; on the way out, CodiciSelezionati builds the
 * string that SalvaLayout stores. The drag-and-drop functions work on the caption list in memory,
 * and no state is kept between calls.
 */
#include "reports/engine/LayoutElenchi.h"

#include <algorithm>

namespace nivaro
{

const QString kTuttiICodici = QStringLiteral("0001020304050607080910111213141516171819202122232425");
const QString kMsgCaratteriProdotto = QStringLiteral("Numero di caratteri per il prodotto errato (33-60)");
const QString kMsgLayoutSenzaColonne = QStringLiteral("LAYOUT SENZA COLONNE");

namespace
{
// The position is the code stored in saved layouts: PRODOTTO is 02. Inserting or reordering
// entries would change the meaning of layouts already saved, so a new caption belongs at the end.
// Codes 19 to 25 stay without a caption here.
const char *const kSituazione[] = {
    "N.PROGRESSIVO",     "MANDATO",        "PRODOTTO",       "VERSAMENTI LORDI",
    "VERSAMENTI NETTI",  "TRASFERIM. +",   "TRASFERIM. -",   "PRELIEVI",
    "INVEST. EFFETTIVO", "PLUS/MINUS",     "SALDO",          "QUOTE TOTALI",
    "COSTO MEDIO",       "INDICE ATTUALE", "% ASSOLUTA",     "% RENDIMENTO ANNUO",
    "CATEGORIA",         "GRUPPO",         "SALDO INIZIALE",
};
// The same rule of positions holds here, with codes 0 to 23. A code string only makes sense with
// its own catalogue: SALDO is 10 in the table above and 09 in this one.
const char *const kPensioni[] = {
    "N.PROGRESSIVO",      "N.POSIZIONE",   "NOME FONDO",        "1° VERSAMENTO",  "VERSAM. SUCCESSIVI",
    "VERSAM. AGGIUNTIVI", "PRELIEVI",      "INVEST. EFFETTIVO", "PLUS/MINUS",     "SALDO",
    "PERCORSO",           "FRAZIONAMENTO", "QUOTE TOTALI",      "INDICE ATTUALE", "% ASSOLUTA",
    "SITO WEB",           "USER ID",       "PASSWORD",          "CATEGORIA",      "GRUPPO",
    "SALDO INIZIALE",     "DATA INIZIALE", "RENDITA",           "CAPITALE",
};

bool DueCifre(const QString &coppia)
{
    // isDigit also accepts digits of other scripts, so the bound of 128 restricts the pair to 0 to
    // 9.
    return coppia.size() == 2 && coppia[0].isDigit() && coppia[1].isDigit() && coppia[0].unicode() < 128 &&
           coppia[1].unicode() < 128;
}
} // namespace

QStringList CatalogoColonne::possibili() const
{
    QStringList l;
    for (const QString &d : didascalie)
        if (!d.trimmed().isEmpty()) l << d;
    return l;
}

int CatalogoColonne::codice(const QString &didascalia) const
{
    // Empty slots are skipped, otherwise an empty caption would match the first unused code.
    for (int i = 0; i < kCodiciLayout; ++i)
        if (!didascalie[size_t(i)].isEmpty() && didascalie[size_t(i)] == didascalia) return i;
    return -1;
}

CatalogoColonne CatalogoElenco(const QString &chiave)
{
    CatalogoColonne c;
    const QString k = chiave.toUpper();
    if (k == QStringLiteral("SITXCLI")) {
        c.titolo = QStringLiteral(" SITUAZIONE CLIENTE");
        c.situazione = true;
        // The index is not checked against the array, so a caption table may hold at most
        // kCodiciLayout entries.
        for (size_t i = 0; i < std::size(kSituazione); ++i)
            c.didascalie[i] = QString::fromUtf8(kSituazione[i]);
    } else if (k == QStringLiteral("PENSIONI")) {
        c.titolo = QStringLiteral(" FONDI PENSIONE");
        for (size_t i = 0; i < std::size(kPensioni); ++i)
            c.didascalie[i] = QString::fromUtf8(kPensioni[i]);
    }
    return c;
}

std::vector<int> LeggiCodici(const QString &campi)
{
    const QString s = campi.trimmed();
    std::vector<int> codici;
    // The pairs are fixed in position and no separator is tolerated: "0203" gives 2 and 3, while
    // "02 03" gives only 2, because the second pair is a blank and a zero.
    for (int i = 0; i + 1 < s.size(); i += 2) {
        const QString coppia = s.mid(i, 2);
        if (!DueCifre(coppia)) break;
        codici.push_back(coppia.toInt());
    }
    return codici;
}

QString ScriviCodici(const std::vector<int> &codici)
{
    QString s;
    // Padding makes 3 into "03". A code above 99 would take three digits and shift every pair
    // after it when read back.
    for (int c : codici)
        s += QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    return s;
}

QStringList DidascalieDaCodici(const CatalogoColonne &catalogo, const QString &campi)
{
    QStringList l;
    for (int c : LeggiCodici(campi)) {
        // Two digits can spell codes up to 99, beyond the end of the array. With the pension
        // catalogue "022502" gives only NOME FONDO: 25 has no caption and the second 02 is a
        // repeat.
        if (c < 0 || c >= kCodiciLayout) continue;
        const QString &d = catalogo.didascalie[size_t(c)];
        // A caption shows once: moves and removals find a column by its caption.
        if (d.trimmed().isEmpty() || l.contains(d)) continue;
        l << d;
    }
    return l;
}

QString CodiciSelezionati(const CatalogoColonne &catalogo, const QStringList &didascalie)
{
    std::vector<int> codici;
    for (const QString &d : didascalie) {
        const int c = catalogo.codice(d);
        // A caption unknown to the catalogue is dropped without notice.
        if (c >= 0) codici.push_back(c);
    }
    return ScriviCodici(codici);
}

int ColonneFisseValide(int colonneFisse, int colonne)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Five fixed columns on a layout of three become 3.
    return std::clamp(colonneFisse, 0, std::max(0, colonne));
}

int RigaDiRilascio(int rigaPuntata, int ultimaPassata, int righe)
{
    // Rows count from 0. In a list of 6, a drop outside the rows lands at 5 if row 4 was the last
    // one hovered, and at 0 if it was row 1. With an empty list the result can be -1, which
    // SpostaColonna ignores.
    if (rigaPuntata >= 0 && rigaPuntata < righe) return rigaPuntata;
    return ultimaPassata > 1 ? righe - 1 : 0;
}

void SpostaColonna(QStringList &colonne, int da, int a)
{
    if (da < 0 || da >= colonne.size() || a < 0 || a >= colonne.size() || da == a) return;
    // Moving 0 to 2 turns A, B, C, D into B, C, A, D.
    colonne.move(da, a);
}

bool TogliColonna(QStringList &colonne, int da)
{
    if (da < 0 || da >= colonne.size()) return false;
    colonne.removeAt(da);
    return true;
}

bool CaratteriProdottoValidi(const QString &testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    // Text that is not a whole number counts as 0, which is below the minimum and so refused.
    const int valore = ok ? n : 0;
    return valore >= kMinCaratteriProdotto && valore <= kMaxCaratteriProdotto;
}

QStringList NomiLayout(const dao::Database &db, const QString &chiave)
{
    QStringList nomi;
    dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT LyNome FROM Layout WHERE LyElenco = ? ORDER BY LyNome"),
                         dao::RecordsetType::Snapshot, {chiave});
    for (; !rs.eof(); rs.moveNext())
        nomi << (rs.field(0).isNull() ? QString() : rs.field(0).toString());
    return nomi;
}

std::optional<LayoutSalvato> LeggiLayout(const dao::Database &db, const QString &chiave, const QString &nome)
{
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT LyCampi, Lycolfix FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
        dao::RecordsetType::Snapshot, {chiave, nome});
    // No value means there is no such row, which differs from a saved layout whose code string is
    // empty.
    if (rs.eof()) return std::nullopt;
    LayoutSalvato l;
    l.campi = rs.field(0).isNull() ? QString() : rs.field(0).toString();
    l.colonneFisse = rs.field(1).isNull() ? 0 : int(rs.field(1).toLong());
    return l;
}

void SalvaLayout(const dao::Database &db, const QString &chiave, const QString &nome,
                 const LayoutSalvato &layout)
{
    dao::Transaction t(db);
    // The update comes first and its row count decides whether an insert is needed, so saving
    // under an existing name replaces that layout instead of adding a second row.
    const long long cambiate = db.execute(
        QStringLiteral("UPDATE Layout SET LyCampi = ?, Lycolfix = ? WHERE LyElenco = ? AND LyNome = ?"),
        {layout.campi, layout.colonneFisse, chiave, nome}, true);
    if (cambiate == 0)
        db.execute(
            QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
            {chiave, nome, layout.campi, layout.colonneFisse}, true);
    t.commit();
}

bool EliminaLayout(const dao::Database &db, const QString &chiave, const QString &nome)
{
    dao::Transaction t(db);
    const long long righe = db.execute(QStringLiteral("DELETE FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
                                       {chiave, nome}, true);
    t.commit();
    return righe > 0;
}

} // namespace nivaro
