/*
 * Reads the list's settings from the INI file, with a default for each blank colour or column key,
 * builds the two pieces of its query and keeps the named layouts in TabEspApp. The column number
 * that LeggiImpostazioniElenco returns is an index into kOrdini, which ClausolaOrdine turns into
 * the sort fields. TestoElenco ends in a blank, so the order clause can follow it directly.
 */
#include "agenda/engine/ImpostazioniElenco.h"

#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "platform/dao/Cursor.h"
#include "platform/vb/Error.h"

namespace nivaro
{

namespace
{

const char *const kColoriPredefiniti[4] = {"16777215", "14745599", "16777184", "9474303"};

// The further fields start with their own comma because they are appended after ASC or DESC; an
// empty text means the primary field sorts alone.
struct CampoOrdine {
    const char *primario;
    const char *ulteriori;
};

// By column index of the grid.
const CampoOrdine kOrdini[kUltimaColonnaOrdine + 1] = {
    {"PaPrg", ""},
    {"PaOrigine", ", PaAbbinamento, PaData, PaRagsoc"},
    {"PaAbbinamento", ", PaData, PaRagsoc"},
    {"PaCodice", ", PaData"},
    {"PaRagsoc", ", PaData"},
    {"PaIndirizzo", ", PaData"},
    {"PaCap", ", PaAbbinamento, PaData, PaRagsoc "},
    {"PaLocalita", ", PaAbbinamento, PaData, PaRagsoc"},
    {"PaProvincia", ", PaAbbinamento, PaData, PaRagsoc"},
    {"PaTelefono", ""},
    {"PaTelefono1", ""},
    {"PaTelefono2", ""},
    {"PaUltimaVisita", ", PaAbbinamento, PaData, PaLocalita"},
    {"PaData", ", PaAbbinamento, PaLocalita, PaRagsoc"},
    {"PaCauCod", ", PaAbbinamento, PaData, PaRagsoc"},
    {"PaCauDescr", ", PaAbbinamento, PaData, PaRagsoc"},
    {"PaStato", ", PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
    {"PaTipo", ", PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
};

// Guards every index into kOrdini, both when the setting is read and when the clause is built.
bool colonnaOrdineValida(int colonna)
{
    return colonna >= 0 && colonna <= kUltimaColonnaOrdine;
}

} // namespace

QString PrefissoIni(bool unCliente)
{
    return unCliente ? QStringLiteral("CLI") : QStringLiteral("ALL");
}

ImpostazioniElenco LeggiImpostazioniElenco(const QString &fileIni, const QString &prefisso)
{
    ImpostazioniElenco s;
    for (int i = 0; i < 4; ++i) {
        const QString v =
            LeggiIni(fileIni, kSezioneAppuntamenti, QStringLiteral("Colore%1").arg(i)).trimmed();
        s.colori[std::size_t(i)] = v.isEmpty() ? QString::fromLatin1(kColoriPredefiniti[i]) : v;
    }
    for (int i = 0; i < kColonneVisibili; ++i) {
        const QString v =
            LeggiIni(fileIni, kSezioneAppuntamenti, QStringLiteral("Colonna%1").arg(i)).trimmed();
        // One character per key keeps `colonne` at 17, so position i stays column i; a blank key
        // leaves the column visible.
        s.colonne += v.isEmpty() ? QStringLiteral("1") : v.left(1);
    }
    s.layout = LeggiIni(fileIni, kSezioneAppuntamenti, QStringLiteral("TIPO") + prefisso).trimmed();
    const QString ordine =
        LeggiIni(fileIni, kSezioneAppuntamenti, QStringLiteral("ORDINE") + prefisso).trimmed();
    // Kept as a double so that a fraction shows up: "3" gives 3, while "3.5" differs from its
    // whole part and gives 0, as "18" does for being out of range.
    const double n = NumeroIni(ordine);
    // A hand-edited key outside the columns would leave the order without a field.
    s.ordine = colonnaOrdineValida(int(n)) && n == double(int(n)) ? int(n) : 0;
    return s;
}

QString ClausolaOrdine(int colonna, bool ascendente)
{
    // Column 7 descending gives "ORDER BY PaLocalita DESC, PaAbbinamento, PaData, PaRagsoc".
    const CampoOrdine &c = kOrdini[colonnaOrdineValida(colonna) ? colonna : 0];
    return QStringLiteral("ORDER BY ") + QString::fromLatin1(c.primario) +
           (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + QString::fromLatin1(c.ulteriori);
}

QString TestoElenco(bool ancheDefiniti)
{
    // In SQL a NULL PaChiuso does not satisfy <>, so such a row appears only in the unfiltered
    // text.
    return ancheDefiniti ? QStringLiteral("SELECT * FROM WprtAppunt ")
                         : QStringLiteral("SELECT * FROM WprtAppunt WHERE PaChiuso <> 'C' ");
}

std::optional<std::vector<LayoutElenco>> LeggiLayoutElenco(const dao::Database &dati)
{
    std::vector<LayoutElenco> layout;
    try {
        for (dao::Cursor c = dati.openCursor(
                 QStringLiteral("SELECT Codice, Colonne, Quali FROM TabEspApp ORDER BY Codice"));
             !c.eof(); c.moveNext())
            layout.push_back(
                {ValoreTesto(c.field(0)).trimmed(), ValoreTesto(c.field(1)), ValoreTesto(c.field(2))});
    } catch (const vb::Error &) {
        // Rows read before the failure are dropped too. An empty table is a different result: a
        // list with no layouts.
        return std::nullopt;
    }
    return layout;
}

void SalvaLayoutElenco(const dao::Database &dati, const LayoutElenco &layout)
{
    const long long cambiati =
        dati.execute(QStringLiteral("UPDATE TabEspApp SET Colonne = ?, Quali = ? WHERE Codice = ?"),
                     {layout.colonne, layout.quali, layout.codice});
    // No row updated means the name is new, so it is inserted.
    if (cambiati == 0)
        dati.execute(QStringLiteral("INSERT INTO TabEspApp (Codice, Colonne, Quali) VALUES (?, ?, ?)"),
                     {layout.codice, layout.colonne, layout.quali});
}

void CancellaLayoutElenco(const dao::Database &dati, const QString &codice)
{
    dati.execute(QStringLiteral("DELETE FROM TabEspApp WHERE Codice = ?"), {codice});
}

} // namespace nivaro
