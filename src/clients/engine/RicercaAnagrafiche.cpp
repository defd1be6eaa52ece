/*
 * Turns the typed criteria into one bound SELECT over Clienti, runs it into rows of formatted
 * text, and prepares client names for labels. ComponiRicerca pairs each value with its marker in
 * an Istruzione, which EseguiRicerca executes. A header click passes through ColonnaOrdine to give
 * a column number, and that number indexes the same sort table ComponiRicerca reads.
 * ScegliEtichette works apart from the query, on clients handed to it, and relies on PulisciNome
 * for the names it compares.
 */
#include "clients/engine/RicercaAnagrafiche.h"

#include "clients/engine/RicercaNomi.h"
#include "data/LettoriCampi.h"
#include "data/RicercaDigitata.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <limits>
#include <map>

namespace nivaro::clienti
{

namespace
{

struct Prefisso {
    int box;
    const char *campo;
};
// Boxes 1-12 in the order their conditions join the statement; Sesso is matched whole.
constexpr Prefisso kPrefissi[] = {
    {kCritPartitaIva, "CliPartitaIva"}, {kCritCodiceFiscale, "CliCodiceFiscale"},
    {kCritNome, "CliRagSoc"},           {kCritCap, "CliCap"},
    {kCritProvincia, "CliProvincia"},   {kCritNazione, "CliNazione"},
    {kCritSesso, "CliSesso"},           {kCritTelefono, "CliTelefono"},
    {kCritAttivita, "CliAttivita"},     {kCritRelazioni, "CliRelazione"},
    {kCritReferenze, "CliReferenze"},   {kCritRiconoscimenti, "CliRiconosci"},
};

// The sort direction goes between the two parts, so it applies to chiave alone and coda keeps its
// own order.
struct Ordine {
    const char *chiave;
    const char *coda;
};
// Indexed by OrdineAnagrafiche::colonna, so the entries must stay in the order of the grid columns
// that EseguiRicerca fills.
constexpr Ordine kOrdini[] = {
    {"CliCodice", ""},
    {"CliAbbinamento", ""},
    {"CliRagsocEstesa", ""},
    {"CliRagSoc", ""},
    {"CliIndirizzo", ", CliAbbinamento ASC"},
    {"CliCap", ", CliAbbinamento ASC, CliRagSoc"},
    {"CliLocalita", ", CliAbbinamento ASC, CliRagSoc"},
    {"CliProvincia", ", CliAbbinamento ASC, CliRagSoc"},
    {"CliNazione", ", CliRagSoc ASC"},
    {"CliSesso", ", CliRagSoc ASC"},
    {"CliTelefono", ""},
    {"CliTelefono1", ""},
    {"CliTelefono2", ""},
    {"CliTelefono3", ""},
    {"CliCodiceFiscale", ", CliRagSoc ASC"},
    {"CliContoCo", ""},
    {"CliAttivita", ""},
    {"CliRelazione", ""},
    {"CliReferenze", ""},
};

// Pads to six characters without cutting longer numbers: 42 becomes four blanks and "42".
QString destra6(double valore, bool vuotoSeZero)
{
    if (vuotoSeZero && valore == 0) return QString();
    return vb::Format(valore, QStringLiteral("0")).rightJustified(6);
}

} // namespace

QString ModelloPrefisso(const QString &testo)
{
    QString m = testo;
    // The backslash is escaped first; done later, it would double the ones added before "%" and
    // "_". For example, 50% becomes 50\%%, the last sign being the open end.
    m.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return m + QLatin1Char('%');
}

// Markers are positional, so each condition must push its value in the same order as its text
// joins the statement.
Istruzione ComponiRicerca(const CriteriAnagrafiche &criteri, OrdineAnagrafiche ordine)
{
    Istruzione i;
    i.sql = QStringLiteral("SELECT Clienti.* FROM Clienti");
    const QString azione = vb::Trim(criteri.azione);
    if (!azione.isEmpty())
        i.sql += QStringLiteral(" INNER JOIN Azioni ON Clienti.CliCodice = Azioni.AzCliente");
    bool primo = true;
    // Only the first condition opens the WHERE; the others follow with AND.
    const auto aggiungi = [&](const QString &condizione) {
        i.sql += (primo ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condizione;
        primo = false;
    };
    for (const Prefisso &p : kPrefissi) {
        const QString testo = vb::Trim(criteri.testi[std::size_t(p.box)]);
        if (testo.isEmpty()) continue;
        if (p.box == kCritSesso) {
            aggiungi(QStringLiteral("(%1 = ?)").arg(QLatin1String(p.campo)));
            i.params.push_back(dao::Value(testo));
        } else {
            const CondizioneDigitata c = CondizioneRicercaDigitata(QLatin1String(p.campo), testo);
            aggiungi(QLatin1Char('(') + c.sql + QLatin1Char(')'));
            i.params.push_back(dao::Value(c.modello));
        }
    }
    if (criteri.mese >= 1 && criteri.mese <= 12) {
        // One character a month and a blank: "S" in the chosen month, anything elsewhere.
        QString modello(12, QLatin1Char('_'));
        // March (3) gives two "_", "S", nine "_" and the final blank, so the stored text must be
        // 13 characters long. The range test above keeps this index within the pattern.
        modello[criteri.mese - 1] = QLatin1Char('S');
        aggiungi(QStringLiteral("(CliVisite LIKE ?)"));
        i.params.push_back(dao::Value(modello + QLatin1Char(' ')));
    }
    if (criteri.abbinati) aggiungi(QStringLiteral("(CliAbbinamento > 0)"));
    if (criteri.gruppi) aggiungi(QStringLiteral("(CliRagSocEstesa > '')"));
    // A client with no category is open.
    aggiungi(criteri.chiusi ? QStringLiteral("(CliCategoria = ?)")
                            : QStringLiteral("(IFNULL(CliCategoria, '') <> ?)"));
    // Both forms of the category condition hold one marker, so one push serves either.
    i.params.push_back(dao::Value(kCategoriaChiuso));
    if (!azione.isEmpty()) {
        // A plain AND is enough here because the category condition is added in every case and has
        // already opened the WHERE.
        i.sql += QStringLiteral(" AND (AzCodice = ?) AND AzDelete = ' '");
        i.params.push_back(dao::Value(azione));
    }
    // A column outside the table falls back to the first entry, the client code.
    const int c = ordine.colonna >= 0 && ordine.colonna < int(std::size(kOrdini)) ? ordine.colonna : 0;
    // Column 5 descending gives " ORDER BY CliCap DESC, CliAbbinamento ASC, CliRagSoc".
    i.sql += QStringLiteral(" ORDER BY ") + QLatin1String(kOrdini[c].chiave) +
             (ordine.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
             QLatin1String(kOrdini[c].coda);
    return i;
}

// The leading blank is kept, so the part can be appended to another statement as it is; without an
// ORDER BY the result is empty.
QString ParteOrdine(const QString &sql)
{
    const qsizetype dove = sql.indexOf(QLatin1String(" ORDER "), 0, Qt::CaseInsensitive);
    return dove < 0 ? QString() : sql.mid(dove);
}

// A vb::Error does not leave this function: it comes back as riuscita false with its text. The
// entries of righe and codici match by position.
EsitoAnagrafiche EseguiRicerca(const dao::Database &db, const Istruzione &istruzione)
{
    EsitoAnagrafiche esito;
    // These fill columns 3 to 19 in this order. Columns 3 to 18 must agree with kOrdini, while the
    // last has no sort entry.
    static const char *const kTesti[] = {
        "CliRagsoc",  "CliIndirizzo", "CliCap",       "CliLocalita",  "CliProvincia", "CliNazione",
        "CliSesso",   "CliTelefono",  "CliTelefono1", "CliTelefono2", "CliTelefono3", "CliCodiceFiscale",
        "CliContoCo", "CliAttivita",  "CliRelazione", "CliReferenze", "CliRiconosci"};
    try {
        dao::Recordset rs = db.openRecordset(istruzione.sql, dao::RecordsetType::Snapshot, istruzione.params);
        for (; !rs.eof(); rs.moveNext()) {
            std::array<QString, kColonneRicerca> r;
            const double codice = campi::numero(rs.field(QStringLiteral("CliCodice")));
            r[0] = destra6(codice, false);
            r[1] = destra6(campi::numero(rs.field(QStringLiteral("CliAbbinamento"))), true);
            // The group screen keeps the group number in the extended name.
            const QString gruppo = vb::Trim(campi::testo(rs.field(QStringLiteral("CliRagsocEstesa"))));
            // A group number such as "12" is right-aligned; an extended name that is not a number,
            // or is zero, leaves the column empty.
            r[2] = vb::IsNumeric(gruppo) ? destra6(vb::Val(gruppo), true) : QString();
            for (int k = 0; k < int(std::size(kTesti)); ++k)
                r[std::size_t(k + 3)] = vb::RTrim(campi::testo(rs.field(QLatin1String(kTesti[k]))));
            esito.righe.push_back(std::move(r));
            esito.codici.push_back(std::int32_t(codice));
        }
        rs.close();
    } catch (const vb::Error &e) {
        // Rows read before the failure are dropped, so a failed search carries no partial list.
        esito = EsitoAnagrafiche{};
        esito.riuscita = false;
        esito.errore = e.text();
    }
    return esito;
}

std::optional<int> ColonnaOrdine(const std::vector<int> &bordi, int x)
{
    // bordi[k] is the left edge of column k + 1.
    if (bordi.empty() || x < bordi.front()) return std::nullopt;
    for (std::size_t k = 0; k + 1 < bordi.size(); ++k) {
        // A click exactly on an edge belongs to the column on its right. With edges 1000, 2000 and
        // 3000, x = 1500 gives column 1, while 2040 is too near the border and gives none.
        if (bordi[k] <= x && bordi[k + 1] > x) {
            if (x > bordi[k] + 50 && x < bordi[k + 1] - 50) return int(k + 1);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "ROSSI 2 1*=" loses the signs, then "1", then "2", and ends as "ROSSI". Signs standing before
// the digits stay, and a name of digits alone becomes empty.
QString PulisciNome(const QString &ragsoc)
{
    QString n = vb::RTrim(ragsoc);
    while (n.endsWith(QLatin1Char('*')) || n.endsWith(QLatin1Char('=')))
        n.chop(1);
    n = vb::Trim(n);
    // isDigit also accepts digits of other scripts, hence the limit to ASCII; the empty test must
    // come first because back() needs a character.
    while (!n.isEmpty() && n.back().isDigit() && n.back().unicode() < 128) {
        n.chop(1);
        n = vb::Trim(n);
    }
    return n;
}

namespace
{

// Letter case folded as the tables' NOCASE comparison folds it: plain ASCII letters only.
QString piega(const QString &t)
{
    QString r = t;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

} // namespace

// The order of the clients matters: at one address, "ROSSI MARIO" followed by "ROSSI" makes one
// label, the reverse order makes two.
std::vector<Etichetta> ScegliEtichette(const std::vector<ClienteEtichetta> &clienti)
{
    // The labels made, in the order of the label table's name index: name without regard to
    // letter case, then code.
    struct Fatta {
        // Kept in its own letter case, since the map key is folded and the prefix test is not.
        QString nome;
        QString indirizzo;
    };
    std::map<std::pair<QString, std::int32_t>, Fatta> fatte;
    std::vector<Etichetta> etichette;
    for (std::size_t i = 0; i < clienti.size(); ++i) {
        const ClienteEtichetta &c = clienti[i];
        const QString nome = PulisciNome(c.ragsoc);
        const QString indirizzo = vb::Trim(c.indirizzo);
        bool doppia = false;
        // The lowest possible code places the start before all labels with the same folded name.
        // An empty cleaned name starts at the first label and is a prefix of every one, so only
        // the address decides.
        for (auto it = fatte.lower_bound({piega(nome), std::numeric_limits<std::int32_t>::min()});
             it != fatte.end() && it->second.nome.startsWith(nome, Qt::CaseSensitive); ++it)
            if (it->second.indirizzo == indirizzo) {
                doppia = true;
                break;
            }
        if (doppia) continue;
        fatte[{piega(nome), c.codice}] = {nome, indirizzo};
        // Labels come out in the order of the clients, not in the name order of the map.
        etichette.push_back({i, nome});
    }
    return etichette;
}

} // namespace nivaro::clienti
