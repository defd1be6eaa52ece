// Reads the program's sources for every write to a book or state table and holds it against the
// list of write sites: a write the list does not name fails, and so does an entry no write matches.
#include "data/ScrittureTabelle.h"
#include "data/ClassiTabelle.h"
#include "data/RiferimentiCodici.h"

#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace nivaro;

namespace
{

// A write as the scan reports it. Matching against the list uses file, tabella and operazione;
// riga goes only into the failure message, so code may move within a file without touching the
// list.
struct Trovata {
    QString file;
    QString tabella; // "*" when the code composes the name or writes a recordset opened elsewhere
    OperazioneScrittura operazione;
    int riga;
};

const char *NomeOperazione(OperazioneScrittura o)
{
    switch (o) {
    case OperazioneScrittura::Inserisce:
        return "Inserisce";
    case OperazioneScrittura::Modifica:
        return "Modifica";
    case OperazioneScrittura::Cancella:
        return "Cancella";
    case OperazioneScrittura::Griglia:
        return "Griglia";
    }
    return "?";
}

// Comments blanked (lines kept), string and character literals left whole.
QString SenzaCommenti(const QString &testo)
{
    // Works on a copy of the same length and swaps comment characters for blanks in place, so an
    // offset found in the result still gives NumeroRiga the right line of the source.
    QString out = testo;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = out[i];
        if (c == u'/' && i + 1 < n && out[i + 1] == u'/') {
            while (i < n && out[i] != u'\n')
                out[i++] = u' ';
        } else if (c == u'/' && i + 1 < n && out[i + 1] == u'*') {
            // Stops on the star of the closing pair, or at the end of the text when the comment is
            // not closed; that is why the two steps after it test i again.
            while (i < n && !(out[i] == u'*' && i + 1 < n && out[i + 1] == u'/')) {
                if (out[i] != u'\n') out[i] = u' ';
                ++i;
            }
            if (i < n) out[i++] = u' ';
            if (i < n) out[i++] = u' ';
        } else if (c == u'"' || c == u'\'') {
            // Literals are stepped over so that "a//b" keeps its slashes. A backslash takes the
            // next character with it, so \" does not end the literal. A line end does, which
            // confines an unpaired quote, such as the one in 1'000, to its own line.
            for (++i; i < n && out[i] != c && out[i] != u'\n'; ++i)
                if (out[i] == u'\\') ++i;
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

int NumeroRiga(const QString &testo, qsizetype pos)
{
    return static_cast<int>(QStringView(testo).left(pos).count(u'\n')) + 1;
}

// What the sources write, table by table, as the scan sees it.
class Scansione
{
  public:
    Scansione()
    {
        for (const ClasseTabella &c : ClassiTabelle())
            if (c.ruolo != RuoloTabella::Lavoro) m_condivise.insert(c.nome.toLower(), c.nome);
    }

    // Runs three passes over one blanked text and gathers their finds through the same callback.
    // The result is ordered by pass, not by line, so callers must not rely on its order.
    std::vector<Trovata> file(const QString &nome, const QString &sorgente) const
    {
        std::vector<Trovata> trovate;
        const QString testo = SenzaCommenti(sorgente);
        // The one filter for all three passes. "*" goes through, because an unknown table cannot
        // be ruled out as shared. Another name loses its schema and brackets, is looked up in
        // lower case and is reported as ClassiTabelle spells it; a work table is not in
        // m_condivise and drops out.
        const auto aggiungi = [&](const QString &tabella, OperazioneScrittura o, qsizetype pos) {
            if (tabella == QLatin1String("*")) {
                trovate.push_back({nome, tabella, o, NumeroRiga(testo, pos)});
                return;
            }
            const auto it = m_condivise.constFind(NomeNudo(tabella).toLower());
            if (it != m_condivise.cend()) trovate.push_back({nome, *it, o, NumeroRiga(testo, pos)});
        };
        sql(testo, aggiungi);
        recordset(testo, aggiungi);
        griglie(testo, aggiungi);
        return trovate;
    }

  private:
    // Joins each run of literals and looks for commands in the joined text, so "DELETE FROM "
    // followed by "Mandati WHERE x = ?" gives Mandati. Code between two literals, such as a plus
    // sign, ends the run.
    template <typename F> void sql(const QString &testo, const F &aggiungi) const
    {
        // Adjacent literals are one text, as the compiler joins them.
        static const QRegularExpression letterali(
            QStringLiteral(R"x("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)x"));
        static const QRegularExpression parti(QStringLiteral(R"x("((?:[^"\\\n]|\\.)*)")x"));
        // Matching is case sensitive: SQL keywords must be in upper case to be seen, and a
        // lower-case "update" in prose stays out. The last group may be empty, for a name supplied
        // by code.
        static const QRegularExpression comandi(
            QStringLiteral(R"x(\b(INSERT\s+(?:OR\s+[A-Z]+\s+)?INTO|REPLACE\s+INTO|UPDATE|DELETE\s+FROM|)x"
                           R"x(DROP\s+TABLE(?:\s+IF\s+EXISTS)?|ALTER\s+TABLE)\b([ \t]*)([\w%.\[\]]*))x"));
        for (auto g = letterali.globalMatch(testo); g.hasNext();) {
            const QRegularExpressionMatch m = g.next();
            QString unito;
            for (auto p = parti.globalMatch(m.captured(0)); p.hasNext();)
                unito += p.next().captured(1);
            for (auto c = comandi.globalMatch(unito); c.hasNext();) {
                const QRegularExpressionMatch k = c.next();
                const QString verbo = k.captured(1).section(QLatin1Char(' '), 0, 0).simplified();
                QString tabella = k.captured(3);
                const bool fine = k.capturedEnd(0) == unito.size();
                // "INSERT INTO " ends its text after a blank, so the name must follow in code and
                // the write counts as "*". A text ending in the bare word "UPDATE" has no blank
                // after it and is skipped.
                if (tabella.isEmpty()) {
                    // The name follows in code ("INSERT INTO " + name); anything else is prose.
                    if (!fine || k.captured(2).isEmpty()) continue;
                    tabella = QStringLiteral("*");
                } else if (tabella.contains(QLatin1Char('%'))) {
                    tabella = QStringLiteral("*");
                } else if (verbo == QLatin1String("UPDATE") && !QStringView(unito)
                                                                    .mid(k.capturedEnd(0))
                                                                    .trimmed()
                                                                    .startsWith(QLatin1String("SET"))) {
                    // UPDATE also occurs in messages. In "AGGIORNAMENTO: UPDATE DISPONIBILE" the
                    // name group takes DISPONIBILE, but no SET comes after it, so nothing is
                    // reported.
                    continue;
                }
                // Modifica is what remains for UPDATE and ALTER TABLE; DROP TABLE counts as a
                // deletion, like DELETE FROM.
                OperazioneScrittura o = OperazioneScrittura::Modifica;
                if (verbo == QLatin1String("INSERT") || verbo == QLatin1String("REPLACE"))
                    o = OperazioneScrittura::Inserisce;
                else if (verbo == QLatin1String("DELETE") || verbo == QLatin1String("DROP"))
                    o = OperazioneScrittura::Cancella;
                aggiungi(tabella, o, m.capturedStart(0));
            }
        }
    }

    // Looks for the calls that begin a write and for remove; update() is left out because it
    // completes an addNew or edit already found. The empty parentheses keep out calls such as
    // list.remove(x).
    template <typename F> void recordset(const QString &testo, const F &aggiungi) const
    {
        static const QRegularExpression scritture(
            QStringLiteral(R"x(\b(\w+)\s*(?:\.|->)\s*(addNew|edit|remove)\s*\(\s*\))x"));
        for (auto g = scritture.globalMatch(testo); g.hasNext();) {
            const QRegularExpressionMatch m = g.next();
            const QString verbo = m.captured(2);
            const OperazioneScrittura o = verbo == QLatin1String("addNew") ? OperazioneScrittura::Inserisce
                                          : verbo == QLatin1String("edit") ? OperazioneScrittura::Modifica
                                                                           : OperazioneScrittura::Cancella;
            // file.remove() fits the pattern too, so tabellaDi decides whether the variable is a
            // recordset at all. The position lets it choose among several bindings of the same
            // name.
            const std::optional<QString> tabella = tabellaDi(testo, m.captured(1), m.capturedStart(0), 0);
            if (tabella) aggiungi(*tabella, o, m.capturedStart(0));
        }
    }

    // A grid bound to a table writes its edits there: the fifth member of its source, or the source
    // itself when it names a table rather than a query.
    template <typename F> void griglie(const QString &testo, const F &aggiungi) const
    {
        static const QRegularExpression aperture(QStringLiteral(R"x((?:\.|->)\s*open\s*\(\s*\{)x"));
        for (auto g = aperture.globalMatch(testo); g.hasNext();) {
            const QRegularExpressionMatch m = g.next();
            const QStringList membri = MembriGraffa(testo, m.capturedEnd(0));
            if (membri.size() < 2) continue;
            // Index 4 is the write table: in {gDbWork, QStringLiteral("SELECT * FROM
            // Performance"), {}, {}, QStringLiteral("Performance"), {k}} it resolves to
            // Performance. One that is given but cannot be resolved counts as "*"; a missing one
            // or {} leaves the decision to the source at index 1.
            const QString scritta = membri.size() > 4 ? membri[4].trimmed() : QString();
            if (!scritta.isEmpty() && scritta != QLatin1String("{}"))
                aggiungi(testoDi(testo, scritta).value_or(QStringLiteral("*")), OperazioneScrittura::Griglia,
                         m.capturedStart(0));
            else if (const auto sorgente = testoDi(testo, membri[1].trimmed());
                     sorgente && !EQuery(*sorgente))
                aggiungi(*sorgente, OperazioneScrittura::Griglia, m.capturedStart(0));
        }
        static const QRegularExpression membri(
            QStringLiteral(R"x(\.\s*(source|writeTable)\s*=\s*([^;]+);)x"));
        for (auto g = membri.globalMatch(testo); g.hasNext();) {
            const QRegularExpressionMatch m = g.next();
            const std::optional<QString> t = testoDi(testo, m.captured(2).trimmed());
            if (m.captured(1) == QLatin1String("writeTable"))
                aggiungi(t.value_or(QStringLiteral("*")), OperazioneScrittura::Griglia, m.capturedStart(0));
            else if (t && !EQuery(*t))
                aggiungi(*t, OperazioneScrittura::Griglia, m.capturedStart(0));
        }
    }

    // The table a recordset variable writes: the one it was opened on, where the file shows it;
    // "*" when it comes from elsewhere (a parameter, a member opened by another file); nothing
    // when the variable is no recordset.
    std::optional<QString> tabellaDi(const QString &testo, const QString &var, qsizetype pos, int giri) const
    {
        // Moves are followed through four variables, giri 0 to 3. Without the limit, a = b; and b
        // = a; in one file would recurse without end.
        if (giri > 3) return QStringLiteral("*");
        const QString v = QRegularExpression::escape(var);
        // A literal, wrapped or bare, or a single word. It is group 1 in both patterns built on
        // it, and mossa has its variable there too, so the code below reads captured(1) whatever
        // matched.
        const QString argomento = QStringLiteral(
            R"x(((?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?(?:"(?:[^"\\]|\\.)*"\s*)+\)?|\w+))x");
        // Between the binding and openRecordset only names, colons, dots, arrows, blanks and
        // square brackets may stand, which keeps the match from running over a semicolon or a
        // parenthesis into another statement.
        const QRegularExpression apertura(
            QStringLiteral(R"x(\b%1\s*(?:=|\(|\{)[\w:.\->\s\[\]]*?\bopenRecordset\s*\(\s*%2)x")
                .arg(v, argomento));
        const QRegularExpression elemento(
            QStringLiteral(R"x(\b%1\s*=\s*\w+\s*\[\s*%2\s*\])x").arg(v, argomento));
        const QRegularExpression mossa(
            QStringLiteral(R"x(\b%1\s*=\s*(?:std::move\s*\(\s*)?(\w+)\s*\)?\s*;)x").arg(v));
        const QRegularExpression altroTipo(QStringLiteral(R"x(\bQ[A-Z]\w*\s+%1\s*[;({=])x").arg(v));

        // The last binding before the write, else the first after it (a member opened later on).
        struct Legame {
            qsizetype pos;
            int tipo;
            QRegularExpressionMatch m;
        };
        std::optional<Legame> scelto;
        const auto cerca = [&](const QRegularExpression &re, int tipo) {
            for (auto g = re.globalMatch(testo); g.hasNext();) {
                const QRegularExpressionMatch m = g.next();
                const qsizetype p = m.capturedStart(0);
                // A candidate before the write beats one after it; of two before, the later wins,
                // of two after, the earlier. For a write at 100, bindings at 20, 60 and 130 give
                // 60, while 130 and 160 alone give 130.
                const bool meglio = !scelto || (p < pos ? (scelto->pos > pos || p > scelto->pos)
                                                        : (scelto->pos > pos && p < scelto->pos));
                if (meglio) scelto = Legame{p, tipo, m};
            }
        };
        cerca(apertura, 0);
        cerca(elemento, 1);
        cerca(mossa, 2);
        if (!scelto) {
            // With no binding in the file, a declaration such as QFile file(p) rules the variable
            // out. Anything else is held to be a recordset from elsewhere, so in doubt the write
            // is reported and needs an entry in the list.
            if (altroTipo.match(testo).hasMatch()) return std::nullopt;
            return QStringLiteral("*");
        }
        const QRegularExpressionMatch &m = scelto->m;
        if (scelto->tipo == 2) {
            if (m.captured(1) == var) return QStringLiteral("*");
            // The search goes on from the place of the move, not of the write: for m_rs =
            // std::move(rs) it wants the binding rs had by then, such as rs =
            // v.openRecordset(kTab).
            return tabellaDi(testo, m.captured(1), scelto->pos, giri + 1);
        }
        const std::optional<QString> t = testoDi(testo, m.captured(1).trimmed());
        if (!t) return QStringLiteral("*");
        // An opened query is credited to the first table of its FROM, so "SELECT * FROM Indici
        // WHERE a = ?" gives Indici. An element's name is taken as it stands.
        return scelto->tipo == 0 && EQuery(*t) ? PrimaTabella(*t) : *t;
    }

    // The text an expression stands for: a literal, or a constant of the file given as one.
    std::optional<QString> testoDi(const QString &testo, const QString &espressione) const
    {
        // Anchored at both ends, so the expression must consist of literals alone: "SELECT " +
        // campi does not match and is not mistaken for its first half.
        static const QRegularExpression letterale(QStringLiteral(
            R"x(^(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?((?:"(?:[^"\\]|\\.)*"\s*)+)\)?$)x"));
        static const QRegularExpression parti(QStringLiteral(R"x("((?:[^"\\]|\\.)*)")x"));
        static const QRegularExpression nome(QStringLiteral(R"x(^\w+$)x"));
        const auto unisci = [](const QString &s) {
            QString u;
            for (auto p = parti.globalMatch(s); p.hasNext();)
                u += p.next().captured(1);
            return u;
        };
        if (const auto m = letterale.match(espressione); m.hasMatch()) return unisci(m.captured(1));
        // A call or a sum has no value here; the caller then chooses between "*" and no report.
        if (!nome.match(espressione).hasMatch()) return std::nullopt;
        // Searches the whole file, so the constant may be defined after its use, and the first
        // place where a literal follows the name wins. The name holds only word characters and
        // needs no escaping.
        const QRegularExpression costante(
            QStringLiteral(
                R"x(\b%1\s*(?:\[\s*\])?\s*(?:=|\(|\{)\s*(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?((?:"(?:[^"\\]|\\.)*"\s*)+))x")
                .arg(espressione));
        if (const auto m = costante.match(testo); m.hasMatch()) return unisci(m.captured(1));
        return std::nullopt;
    }

    static bool EQuery(const QString &t)
    {
        return t.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    }

    // Skips opening parentheses after FROM, so "FROM (Mandati INNER JOIN Clienti" gives Mandati.
    // Only the first table of a join is taken; a placeholder or a missing FROM gives "*".
    static QString PrimaTabella(const QString &query)
    {
        static const QRegularExpression da(QStringLiteral(R"x(\bFROM\s+\(*\s*([\w.\[\]%]+))x"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = da.match(query);
        if (!m.hasMatch() || m.captured(1).contains(QLatin1Char('%'))) return QStringLiteral("*");
        return m.captured(1);
    }

    static QString NomeNudo(QString t)
    {
        // Keeps the part after the last dot, then drops the brackets: "dati.[Cedole]" becomes
        // "[Cedole]" and then "Cedole".
        t = t.section(QLatin1Char('.'), -1);
        t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        return t;
    }

    // The top-level members of a brace initializer starting at `da` (just after its "{").
    static QStringList MembriGraffa(const QString &testo, qsizetype da)
    {
        // Members keep their blanks, which the caller trims. If the text ends before the closing
        // brace, the member still being read is left out.
        QStringList membri;
        QString corrente;
        int profondita = 0;
        for (qsizetype i = da; i < testo.size(); ++i) {
            const QChar c = testo[i];
            // A string is copied whole, so the comma in "SELECT a, b FROM Clienti" does not split
            // a member and a bracket inside it does not shift the depth.
            if (c == u'"') {
                const qsizetype inizio = i;
                for (++i; i < testo.size() && testo[i] != u'"'; ++i)
                    if (testo[i] == u'\\') ++i;
                corrente += QStringView(testo).mid(inizio, i - inizio + 1);
                continue;
            }
            if (c == u'{' || c == u'(' || c == u'[') ++profondita;
            if (c == u'}' || c == u')' || c == u']') {
                // A closing bracket at depth 0 ends the initializer itself. An empty {} thus
                // yields one empty member, which griglie passes over as fewer than two.
                if (profondita == 0) {
                    membri << corrente;
                    return membri;
                }
                --profondita;
            }
            if (c == u',' && profondita == 0) {
                membri << corrente;
                corrente.clear();
                continue;
            }
            corrente += c;
        }
        return membri;
    }

    QHash<QString, QString> m_condivise; // book and state tables, by lower-case name
};

// Every source of the program above the platform stand-ins (which know no table of ours).
std::vector<Trovata> ScansionaSorgenti()
{
    std::vector<Trovata> tutte;
    const Scansione s;
    const QString radice = QStringLiteral(NIVARO_SOURCE_DIR);
    QDirIterator it(radice + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        // Cuts the root and the slash after it, leaving a path that begins with "src/", the form
        // in which the list must give its files.
        const QString nome = percorso.mid(radice.size() + 1);
        if (nome.startsWith(QLatin1String("src/platform/"))) continue;
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const std::vector<Trovata> t = s.file(nome, QString::fromUtf8(f.readAll()));
        tutte.insert(tutte.end(), t.begin(), t.end());
    }
    return tutte;
}

// The "*" of an entry is no wildcard: it matches only writes whose table the scan could not tell.
// The file must be equal to the letter, while the table may differ in case.
bool Corrisponde(const ScritturaTabella &v, const Trovata &t)
{
    return t.file == QLatin1String(v.file) && t.operazione == v.operazione &&
           t.tabella.compare(QLatin1String(v.tabella), Qt::CaseInsensitive) == 0;
}

// The scan itself, on small sources: each way the program writes a table is seen, with the table
// and the kind of write, and reads are not taken for writes.
TEST(ScrittureTabelle, LaScansioneVedeOgniModoDiScrivere)
{
    struct Caso {
        const char *nome;
        const char *sorgente;
        std::vector<std::pair<const char *, OperazioneScrittura>> attese;
    };
    using O = OperazioneScrittura;
    // The cases rest on ClassiTabelle: Clienti, Mandati and the other expected tables must be
    // shared there and PrtTesta must not be, or the filter in file() changes the outcome.
    const std::vector<Caso> casi = {
        {"sql in one literal",
         R"x(db.execute(QStringLiteral("UPDATE Clienti SET CliNote = ? WHERE CliCodice = ?"), p);)x",
         {{"Clienti", O::Modifica}}},
        {"sql over joined literals",
         "db.execute(QStringLiteral(\"DELETE FROM \"\n  \"Mandati WHERE x = ?\"));",
         {{"Mandati", O::Cancella}}},
        {"insert with a schema",
         R"x(db.execute("INSERT OR REPLACE INTO dati.[Cedole] (a) VALUES (?)");)x",
         {{"Cedole", O::Inserisce}}},
        {"composed name",
         R"x(w.execute(QStringLiteral("DELETE FROM %1 WHERE a = ?").arg(t));
             w.execute(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" SELECT 1"));)x",
         {{"*", O::Cancella}, {"*", O::Inserisce}}},
        {"work tables and reads are not writes",
         R"x(db.execute("DELETE FROM PrtTesta"); db.openCursor("SELECT * FROM Clienti");
            QString m = "NON POSSO CANCELLARE"; // UPDATE Clienti SET x = 1
            const char *avviso = "AGGIORNAMENTO: UPDATE DISPONIBILE";)x",
         {}},
        {"recordset opened on a table",
         R"x(dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("Mandati"), T);
             rs.edit(); rs.update();)x",
         {{"Mandati", O::Modifica}}},
        {"recordset of a query, by a constant",
         R"x(const QString kSql = QStringLiteral("SELECT * FROM Indici WHERE a = ?");
             void f() { auto r = db.openRecordset(kSql, D, p); r.remove(); })x",
         {{"Indici", O::Cancella}}},
        {"recordset handed over",
         R"x(void scrivi(dao::Recordset &rs) { rs.addNew(); })x",
         {{"*", O::Inserisce}}},
        {"recordset moved to a member",
         R"x(auto rs = v.openRecordset(kTab); m_rs = std::move(rs);
             const char *const kTab = "Appuntamenti"; void g() { m_rs.addNew(); })x",
         {{"Appuntamenti", O::Inserisce}}},
        {"staging recordset by name",
         R"x(dao::Recordset &t = st[QStringLiteral("PrtTesta")]; t.addNew();
             dao::Recordset &c = st["Clienti"]; c.addNew();)x",
         {{"Clienti", O::Inserisce}}},
        {"no recordset", R"x(QFile file(p); if (!file.remove()) return;)x", {}},
        {"bound grids",
         R"x(m->open({gDbWork, QStringLiteral("SELECT * FROM Performance"), {}, {}, QStringLiteral("Performance"), {k}});
             g->open({db, QStringLiteral("SELECT * FROM TabAzioni"), {}, {}, {}, {}});
             s.source = QStringLiteral("TabTipoEC");)x",
         {{"Performance", O::Griglia}, {"TabTipoEC", O::Griglia}}},
    };
    const Scansione s;
    for (const Caso &c : casi) {
        std::vector<std::pair<QString, O>> viste;
        for (const Trovata &t : s.file(QStringLiteral("src/prova.cpp"), QString::fromUtf8(c.sorgente)))
            viste.emplace_back(t.tabella, t.operazione);
        std::vector<std::pair<QString, O>> attese;
        for (const auto &[t, o] : c.attese)
            attese.emplace_back(QString::fromLatin1(t), o);
        // The count rules out extra finds and the loop below rules out missing ones, whatever
        // order the passes give.
        EXPECT_EQ(viste.size(), attese.size()) << c.nome;
        for (const auto &a : attese)
            EXPECT_NE(std::find(viste.begin(), viste.end(), a), viste.end())
                << c.nome << ": " << a.first.toStdString() << " " << NomeOperazione(a.second);
    }
}

// A write to a shared table that the list does not name fails here: add it to ScrittureTabelle with
// how it notices another operator. The message gives the lines to start from.
TEST(ScrittureTabelle, OgniScritturaDelLibroENellElenco)
{
    const std::vector<Trovata> trovate = ScansionaSorgenti();
    // An empty scan would leave mancanti empty and let the test pass, so a wrong folder has to
    // stop it here.
    ASSERT_GT(trovate.size(), 100u) << "the scan found the sources";
    // Keyed by the entry to add, with the lines collected under it: three edits of one table in
    // one file call for one entry. The map also keeps the message in a fixed order.
    std::map<QString, QStringList> mancanti;
    for (const Trovata &t : trovate) {
        bool nominata = false;
        for (const ScritturaTabella &v : ScrittureTabelle())
            nominata = nominata || Corrisponde(v, t);
        if (!nominata)
            mancanti[QStringLiteral("{\"%1\", \"%2\", OperazioneScrittura::%3, ...}")
                         .arg(t.file, t.tabella, QLatin1String(NomeOperazione(t.operazione)))]
                << QString::number(t.riga);
    }
    QString messaggio;
    for (const auto &[voce, righe] : mancanti)
        messaggio +=
            voce + QStringLiteral("  // line ") + righe.join(QStringLiteral(", ")) + QLatin1Char('\n');
    EXPECT_TRUE(mancanti.empty()) << "writes to book or state tables the list of write sites does not name:\n"
                                  << messaggio.toStdString();
}

// Each entry names a write that is there, once, on a shared table, and says how it meets another
// operator.
TEST(ScrittureTabelle, OgniVoceEUnaScritturaCheCeEDiceCome)
{
    const std::vector<Trovata> trovate = ScansionaSorgenti();
    QSet<QString> condivise;
    for (const ClasseTabella &c : ClassiTabelle())
        if (c.ruolo != RuoloTabella::Lavoro) condivise.insert(c.nome.toLower());
    QSet<QString> viste;
    for (const ScritturaTabella &v : ScrittureTabelle()) {
        const QString chiave = QStringLiteral("%1 %2 %3")
                                   .arg(QLatin1String(v.file), QLatin1String(v.tabella),
                                        QLatin1String(NomeOperazione(v.operazione)));
        // Two entries for the same file, table and operation clash even if their notes differ, and
        // so do two that differ only in case.
        EXPECT_FALSE(viste.contains(chiave.toLower())) << "listed twice: " << chiave.toStdString();
        viste.insert(chiave.toLower());
        EXPECT_TRUE(QLatin1String(v.tabella) == QLatin1String("*") ||
                    condivise.contains(QString::fromLatin1(v.tabella).toLower()))
            << chiave.toStdString() << ": not a book or state table";
        EXPECT_GT(QString::fromUtf8(v.nota).trimmed().size(), 20) << chiave.toStdString() << ": say how";
        bool c = false;
        for (const Trovata &t : trovate)
            c = c || Corrisponde(v, t);
        EXPECT_TRUE(c) << "no such write in the sources any more: " << chiave.toStdString();
    }
}

// The writes the guard over shared rows lets through because they declare themselves: each name a
// source declares is an entry of that source in the list, as a bulk job or as a write no other
// operator can meet, and each name the list gives is declared where it says.
TEST(ScrittureTabelle, OgniScritturaDichiarataENellElenco)
{
    // A variable name must stand between the type and the bracket, as in ScritturaDichiarata
    // d("nome"), so a constructor's own declaration is not taken for a use.
    static const QRegularExpression dichiarata(
        QStringLiteral(R"x(ScritturaDichiarata\s+\w+\s*[({]\s*"([^"]+)")x"));
    const QString radice = QStringLiteral(NIVARO_SOURCE_DIR);
    QSet<QString> dichiarate; // "file name"
    QDirIterator it(radice + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString nome = percorso.mid(radice.size() + 1);
        if (nome.startsWith(QLatin1String("src/platform/"))) continue;
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const auto &m : dichiarata.globalMatch(QString::fromUtf8(f.readAll())))
            dichiarate.insert(nome + QLatin1Char(' ') + m.captured(1));
    }
    QSet<QString> elencate;
    for (const ScritturaTabella &v : ScrittureTabelle()) {
        if (!v.dichiarata) continue;
        const QString chiave = QLatin1String(v.file) + QLatin1Char(' ') + QLatin1String(v.dichiarata);
        elencate.insert(chiave);
        EXPECT_TRUE(v.avvedimento == Avvedimento::LavoroInBlocco ||
                    v.avvedimento == Avvedimento::NessunoServe)
            << chiave.toStdString() << ": only a bulk job or a write nobody else meets declares itself";
        EXPECT_TRUE(dichiarate.contains(chiave)) << "listed but not declared there: " << chiave.toStdString();
    }
    // The loop above checks that listed names are declared, this one that declared names are
    // listed; together they hold the two sets equal.
    for (const QString &d : std::as_const(dichiarate))
        EXPECT_TRUE(elencate.contains(d)) << "declared but not in the list: " << d.toStdString();
}

// A parent found by its code alone counts for the guard over shared rows only where the find
// names itself: each name the sources give is in the list with why, once, and each one listed is
// given where it says.
TEST(ScrittureTabelle, OgniGenitoreTrovatoPerCodiceENellElenco)
{
    // The name is the last argument, a quoted word after a comma. Excluding semicolons keeps the
    // search inside one statement, which may spread over several lines.
    static const QRegularExpression trovato(
        QStringLiteral(R"x(RigaEsistePerCodice\s*\([^;]*?,\s*"(\w+)"\s*\))x"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString radice = QStringLiteral(NIVARO_SOURCE_DIR);
    // A list rather than a set, because the count below must see a name given twice in the same
    // file.
    QStringList dati; // "file name", as often as given
    QDirIterator it(radice + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString nome = percorso.mid(radice.size() + 1);
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const auto &m : trovato.globalMatch(QString::fromUtf8(f.readAll())))
            dati << nome + QLatin1Char(' ') + m.captured(1);
    }
    QSet<QString> elencati;
    for (const GenitorePerCodice &g : GenitoriPerCodice()) {
        const QString chiave = QLatin1String(g.file) + QLatin1Char(' ') + QLatin1String(g.nome);
        EXPECT_FALSE(elencati.contains(chiave)) << "listed twice: " << chiave.toStdString();
        elencati.insert(chiave);
        EXPECT_GT(QString::fromUtf8(g.perche).trimmed().size(), 20) << chiave.toStdString() << ": say why";
        // A count of 0 means the entry is out of date, 2 or more that one reason would have to
        // cover several finds.
        EXPECT_EQ(dati.count(chiave), 1) << "listed but not given there once: " << chiave.toStdString();
    }
    for (const QString &d : std::as_const(dati))
        EXPECT_TRUE(elencati.contains(d)) << "a find by code alone not in the list: " << d.toStdString();
}

} // namespace
