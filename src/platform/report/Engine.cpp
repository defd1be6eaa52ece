/*
 * Turns a selection formula into an SQL condition, runs a layout's queries with it, and lays the
 * rows out as pages of positioned texts, lines, boxes and pictures. FormulaReader checks the
 * formula and yields a predicate with "?" marks plus the values for them; fetchData puts that
 * predicate around the layout's query and reads the result into memory. Builder then walks the
 * rows once, opening and closing groups, and breaks pages as bands run out of room. It resolves
 * field names and finds where the groups end before the first page, so a total can be printed
 * ahead of the rows it sums. Problems in the formula, the queries or the layout's names leave as
 * an Error with an Italian message.
 */
#include "platform/report/Engine.h"

#include "platform/vb/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace report
{

// ---- Selection formula ----

namespace
{

// The default kind is End, so a freshly reset token already means "no more input". `number` has a
// meaning for Number tokens only; `text` is also what the error messages quote.
struct Token {
    enum Kind { Field, Text, Number, Op, LBracket, RBracket, LParen, RParen, Word, End } kind = End;
    QString text;
    double number = 0;
};

// Recursive descent with one token of lookahead: "or" binds loosest, then "and", then "not". The
// methods return SQL text and append the literals to `v` in the order of their "?". For example
// {T.NOME} = 'X' and not {T.N} > 3 becomes (("NOME" = ?) AND (NOT ("N" > ?))) with the values X
// and 3.
class FormulaReader
{
  public:
    // The first token is read here, so a formula that starts badly throws from the constructor
    // already.
    explicit FormulaReader(const QString &f) : m_f(f) { next(); }

    Selection read()
    {
        Selection s;
        s.predicate = orExpr(s.values);
        // orExpr stops at the first token it cannot use. Without this check {A} = 1 {B} = 2 would
        // pass as {A} = 1 and the rest would be dropped silently.
        if (m_t.kind != Token::End) fail(QStringLiteral("testo inatteso \"%1\"").arg(m_t.text));
        return s;
    }

  private:
    [[noreturn]] void fail(const QString &what) const
    {
        // Both texts go in with one arg call, which fills the places in a single pass: a "%1" or
        // "%2" typed in the formula is shown as it is.
        throw Error(QStringLiteral("FORMULA DI SELEZIONE NON VALIDA (%1): %2").arg(what, m_f));
    }

    // Replaces m_t with the token at m_i and leaves m_i just after it. At the end of the text m_t
    // stays the default End token, however often this is called.
    void next()
    {
        while (m_i < m_f.size() && m_f[m_i].isSpace())
            ++m_i;
        m_t = Token{};
        if (m_i >= m_f.size()) return;
        const QChar c = m_f[m_i];
        if (c == '{') {
            const qsizetype end = m_f.indexOf('}', m_i);
            if (end < 0) fail(QStringLiteral("manca \"}\""));
            QString name = m_f.mid(m_i + 1, end - m_i - 1).trimmed();
            // Only the part after the last dot is kept, {CLIENTI.NOME} giving NOME: fetchData
            // wraps the query as a subquery, and its columns are no longer known by their table's
            // name.
            if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) name = name.mid(dot + 1);
            // The name becomes part of the SQL text inside double quotes and cannot be a bound
            // value, so nothing but ASCII letters, digits and underscores may pass.
            static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (!ident.match(name).hasMatch()) fail(QStringLiteral("campo \"%1\"").arg(name));
            m_t = {Token::Field, name, 0};
            m_i = end + 1;
        } else if (c == '\'' || c == '"') {
            QString s;
            ++m_i;
            for (;;) {
                if (m_i >= m_f.size()) fail(QStringLiteral("testo non chiuso"));
                if (m_f[m_i] == c) {
                    // A doubled quote stands for one quote of the text: 'L''AQUILA' is read as
                    // L'AQUILA. The other kind of quote needs no doubling.
                    if (m_i + 1 < m_f.size() && m_f[m_i + 1] == c) {
                        s += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_f[m_i++];
            }
            m_t = {Token::Text, s, 0};
        } else if (c.isDigit()) {
            const qsizetype start = m_i;
            while (m_i < m_f.size() && (m_f[m_i].isDigit() || m_f[m_i] == '.'))
                ++m_i;
            bool ok = false;
            const double n = m_f.mid(start, m_i - start).toDouble(&ok);
            if (!ok) fail(QStringLiteral("numero \"%1\"").arg(m_f.mid(start, m_i - start)));
            m_t = {Token::Number, m_f.mid(start, m_i - start), n};
        } else if (c == '[' || c == ']' || c == '(' || c == ')') {
            m_t.kind = c == '['   ? Token::LBracket
                       : c == ']' ? Token::RBracket
                       : c == '(' ? Token::LParen
                                  : Token::RParen;
            m_t.text = c;
            ++m_i;
        } else if (c == '<' || c == '>' || c == '=') {
            QString op = c;
            ++m_i;
            // Yields <, >, =, <=, >=, <> or ==. The text goes into the SQL unchanged, so a new
            // operator here must also be one the database knows.
            if (m_i < m_f.size() && (m_f[m_i] == '=' || (c == '<' && m_f[m_i] == '>'))) op += m_f[m_i++];
            m_t = {Token::Op, op, 0};
        } else if (c.isLetter()) {
            const qsizetype start = m_i;
            while (m_i < m_f.size() && m_f[m_i].isLetter())
                ++m_i;
            // Lower case makes AND, And and and the same word. Unknown words are accepted here and
            // refused by the method that meets them.
            m_t = {Token::Word, m_f.mid(start, m_i - start).toLower(), 0};
        } else
            fail(QStringLiteral("carattere \"%1\"").arg(c));
    }

    bool word(const char *w) const { return m_t.kind == Token::Word && m_t.text == QLatin1String(w); }

    QString orExpr(dao::Params &v)
    {
        QString s = andExpr(v);
        while (word("or")) {
            next();
            // Groups from the left: a or b or c becomes ((a OR b) OR c).
            s = QStringLiteral("(%1 OR %2)").arg(s, andExpr(v));
        }
        return s;
    }

    QString andExpr(dao::Params &v)
    {
        QString s = notExpr(v);
        while (word("and")) {
            next();
            s = QStringLiteral("(%1 AND %2)").arg(s, notExpr(v));
        }
        return s;
    }

    // Each nested "(" or "not" is a level of the reader's own recursion and of the query's
    // expression: far more than any selection needs, and far less than either can take.
    static constexpr int kMaxLivelli = 100;

    // Reads a "not", a parenthesis or one comparison. "not" takes just the next such item, so not
    // {A} = 1 and {B} = 2 negates the first comparison alone.
    QString notExpr(dao::Params &v)
    {
        if (word("not") || m_t.kind == Token::LParen) {
            if (++m_livelli > kMaxLivelli) fail(QStringLiteral("troppi livelli di parentesi"));
            // Goes back one level on every way out, an exception included, so the limit counts
            // nesting and not the total: groups side by side do not add up, while "not (" uses two
            // levels.
            struct Esce {
                int &livelli;
                ~Esce() { --livelli; }
            } esce{m_livelli};
            if (word("not")) {
                next();
                return QStringLiteral("(NOT %1)").arg(notExpr(v));
            }
            next();
            // The parentheses of the formula are not copied: comparisons, NOT, AND and OR already
            // come back wrapped in a pair of their own.
            QString s = orExpr(v);
            if (m_t.kind != Token::RParen) fail(QStringLiteral("manca \")\""));
            next();
            return s;
        }
        // The left side is read in a statement of its own because its value must enter `v` before
        // the right side's. The "?" are matched by position, and C++ does not fix the order in
        // which call arguments are evaluated.
        const QString a = operand(v);
        if (m_t.kind != Token::Op) fail(QStringLiteral("manca il confronto"));
        const QString op = m_t.text;
        next();
        return QStringLiteral("(%1 %2 %3)").arg(a, op, operand(v));
    }

    // Reads a character position, counted from 1; zero and fractions are refused.
    int whole()
    {
        if (m_t.kind != Token::Number || m_t.number < 1 || m_t.number != std::floor(m_t.number))
            fail(QStringLiteral("posizione nel testo"));
        const int n = int(m_t.number);
        next();
        return n;
    }

    // A field, a piece of a field or a literal, allowed on either side of a comparison. Literals
    // never enter the SQL text: they go to `v` and leave a "?".
    QString operand(dao::Params &v)
    {
        if (m_t.kind == Token::Field) {
            QString s = QStringLiteral("\"%1\"").arg(m_t.text);
            next();
            if (m_t.kind == Token::LBracket) {
                next();
                const int from = whole();
                int to = from;
                if (word("to")) {
                    next();
                    to = whole();
                    if (to < from) fail(QStringLiteral("intervallo nel testo"));
                }
                if (m_t.kind != Token::RBracket) fail(QStringLiteral("manca \"]\""));
                next();
                // Both ends are included, while substr wants a length: {CODICE}[2 to 4] becomes
                // substr("CODICE", 2, 3), and {CODICE}[3] takes one character.
                s = QStringLiteral("substr(%1, %2, %3)").arg(s).arg(from).arg(to - from + 1);
            }
            return s;
        }
        if (m_t.kind == Token::Text) {
            v.push_back(m_t.text);
            next();
            return QStringLiteral("?");
        }
        if (m_t.kind == Token::Number) {
            v.push_back(m_t.number);
            next();
            return QStringLiteral("?");
        }
        fail(m_t.kind == Token::End ? QStringLiteral("formula incompleta")
                                    : QStringLiteral("\"%1\"").arg(m_t.text));
    }

    QString m_f;
    // The first character not yet read; it is already past the token in m_t.
    qsizetype m_i = 0;
    Token m_t;
    int m_livelli = 0;
};

Rows readRows(const dao::Database &db, const QString &sql, const dao::Params &params, bool firstOnly)
{
    Rows r;
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    const int n = rs.fieldCount();
    // The column names are taken before any row is read, so a query without rows still lets
    // Builder check the layout's fields.
    for (int i = 0; i < n; ++i)
        r.columns << rs.fieldInfo(i).name;
    while (!rs.eof()) {
        std::vector<dao::Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(rs.field(i));
        r.values.push_back(std::move(row));
        if (firstOnly) break;
        rs.moveNext();
    }
    return r;
}

} // namespace

Selection selectionFromFormula(const QString &formula)
{
    // A blank formula means no selection and is not an error; the reader itself would refuse it as
    // incomplete.
    if (formula.trimmed().isEmpty()) return {};
    return FormulaReader(formula).read();
}

DataSet fetchData(const Layout &layout, const dao::Database &db, const Selection &selection)
{
    DataSet d;
    try {
        // As a subquery the layout's own SQL can have any clauses, and the condition and the order
        // work on its result columns. The formula can therefore name only columns that query
        // returns.
        QString sql = QStringLiteral("SELECT * FROM (%1) AS righe").arg(layout.sql);
        if (!selection.empty()) sql += QStringLiteral(" WHERE ") + selection.predicate;
        if (!layout.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + layout.orderBy;
        d.detail = readRows(db, sql, selection.values, false);
        // Lookups run without the selection and keep at most one row, the one their elements show
        // on every page.
        for (const auto &[name, q] : layout.lookups)
            d.lookups[name] = readRows(db, q, {}, true);
    } catch (const dao::Error &e) {
        // Adds the layout's file to the database's message, which alone would not tell which
        // report failed.
        throw Error(QStringLiteral("ERRORE NEI DATI DEL REPORT %1: %2").arg(layout.file, e.text()));
    }
    return d;
}

// ---- Pages ----

namespace
{

// A format word rather than a mask: mask() puts the amount mask of the options in its place.
const QString kAmount = QStringLiteral("importo");

} // namespace

bool isNumberMask(const QString &format)
{
    return format == kAmount || vb::IsNumberMask(format);
}

namespace
{

// Where a field element takes its value from: a detail column or the first row of a lookup.
struct FieldRef {
    // Points into the DataSet, which has to outlive the reference.
    const Rows *rows = nullptr;
    int column = -1;
    // True to follow the current row, false to stay on the lookup's only row.
    bool detail = true;
};

// Lays out one report. The fields looked up are remembered by the address of their Element or
// Condition, so the layout must neither move nor change while the builder lives.
class Builder
{
  public:
    Builder(const Layout &l, const DataSet &d, const Options &o) : m_l(l), m_d(d), m_o(o)
    {
        m_m.title = l.title;
        m_m.width = l.pageWidth;
        m_m.height = l.pageHeight;
        m_m.landscape = l.landscape;
        m_m.fonts = l.fonts;
        m_m.images = l.images;
        m_top = l.marginTop;
        m_pageBottom = l.pageHeight - l.marginBottom;
        // The group columns must be known before groupEnds() runs, since it compares rows through
        // them.
        for (const Group &g : l.groups)
            m_groupColumns.push_back(column(g.field, QStringLiteral("gruppo ") + g.name));
        resolve(l.reportHeader);
        resolve(l.pageHeader);
        resolve(l.detail);
        resolve(l.pageFooter);
        resolve(l.reportFooter);
        for (const Group &g : l.groups) {
            resolve(g.header);
            resolve(g.footer);
        }
        groupEnds();
    }

    // Meant for a single call, as the finished model is moved out at the end. Without rows it
    // still gives a page with its header, report footer and page footer, but no group bands.
    PageModel build()
    {
        const int n = int(m_d.detail.values.size());
        const int levels = int(m_l.groups.size());
        m_groupStart.assign(levels, 0);
        startPage();
        for (m_row = 0; m_row < n; ++m_row) {
            // The outermost level whose value changed; that level and all inside it close and open
            // again. With two levels, a change of the inner value gives 1 and leaves group 0 open,
            // while a change of the outer gives 0 and restarts both.
            const int changed = m_row == 0 ? 0 : firstChangedLevel(m_row);
            if (m_row > 0 && changed < levels) {
                --m_row; // footers show the last row of the group that ends
                // Footers go from the innermost group outwards, and before m_groupStart moves, so
                // their totals still cover the group that ends.
                for (int g = levels - 1; g >= changed; --g)
                    emitBand(m_l.groups[g].footer, g);
                ++m_row;
            }
            for (int g = (m_row == 0 ? 0 : changed); g < levels; ++g) {
                // Set before the header is placed, because a total in the header finds its rows
                // from this start.
                m_groupStart[g] = m_row;
                // A group heading never stays alone at the foot of a page.
                emitBand(m_l.groups[g].header, g, m_l.detail.height);
            }
            emitDetail(levels - 1);
            // Moved on only after the detail. If row 10 goes to a new page, the old page's footer
            // still covers rows up to 9 and the new page starts from 10.
            m_printed = m_row + 1;
        }
        if (n > 0) {
            // The loop leaves m_row one past the end; the last footers need the last row.
            m_row = n - 1;
            for (int g = levels - 1; g >= 0; --g)
                emitBand(m_l.groups[g].footer, g);
        }
        m_row = std::max(0, n - 1);
        emitBand(m_l.reportFooter, -1);
        finishPage();
        const QString pages = QString::number(m_m.pages.size());
        // The number of pages is known only now, so the texts noted by place() are completed here.
        for (auto &[page, index] : m_pageCounts)
            m_m.pages[page].texts[index].text.replace(QLatin1String("{pages}"), pages);
        return std::move(m_m);
    }

  private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("LAYOUT %1 NON VALIDO: %2").arg(m_l.file, what));
    }

    // Finds a detail column without regard to case, the first match winning; `where` only serves
    // the message.
    int column(const QString &name, const QString &where) const
    {
        for (int i = 0; i < m_d.detail.columns.size(); ++i)
            if (m_d.detail.columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        fail(QStringLiteral("il campo \"%1\" di %2 non è nella query dei dati").arg(name, where));
    }

    // CLIENTE.NOME is column NOME of the lookup CLIENTE, split at the first dot; a name without a
    // dot is a detail column.
    FieldRef fieldRef(const QString &name) const
    {
        if (const qsizetype dot = name.indexOf('.'); dot >= 0) {
            const auto it = m_d.lookups.find(name.left(dot));
            if (it == m_d.lookups.end()) fail(QStringLiteral("query \"%1\" sconosciuta").arg(name.left(dot)));
            const QString col = name.mid(dot + 1);
            for (int i = 0; i < it->second.columns.size(); ++i)
                if (it->second.columns[i].compare(col, Qt::CaseInsensitive) == 0)
                    return {&it->second, i, false};
            fail(QStringLiteral("il campo \"%1\" non è nella query \"%2\"").arg(col, name.left(dot)));
        }
        return {&m_d.detail, column(name, QStringLiteral("un elemento")), true};
    }

    void resolve(const Band &b)
    {
        resolve(b.when);
        for (const Element &e : b.elements)
            resolve(e.when);
        // The loop must go by reference: the address of the layout's own element is the key that
        // fieldText() and aggregate() look up later.
        for (const Element &e : b.elements)
            if (e.type == ElementType::Field || e.type == ElementType::Sum) {
                const FieldRef r = fieldRef(e.field);
                if (e.type == ElementType::Sum && !r.detail)
                    fail(
                        QStringLiteral("il totale di \"%1\" deve sommare un campo delle righe").arg(e.field));
                m_refs[&e] = r;
            }
    }

    void resolve(const Condition &c)
    {
        if (!c.field.isEmpty()) m_conditions[&c] = fieldRef(c.field);
    }

    // True when the condition holds on the row the bands show (always without a condition).
    bool holds(const Condition &c) const
    {
        if (!c.present()) return true;
        if (!c.flag.isEmpty()) return m_l.flags.contains(c.flag) == c.flagSet;
        const FieldRef &r = m_conditions.at(&c);
        // Without a row the value counts as empty: a test for "" holds, and so does a "differs
        // from S".
        if (r.rows->values.empty()) return c.value.isEmpty() != c.differs;
        const auto &row =
            r.detail ? r.rows->values[std::min<size_t>(m_row, r.rows->values.size() - 1)] : r.rows->values[0];
        const dao::Value &v = row[r.column];
        // Null counts as empty and the row's blanks are trimmed. The last != turns the result
        // round when the condition asks for a difference: "S " against S matches, so with
        // `differs` it does not hold.
        return ((v.isNull() ? QString() : v.toString().trimmed()) == c.value) != c.differs;
    }

    // For each row and level, the row after the end of its group.
    void groupEnds()
    {
        const int n = int(m_d.detail.values.size());
        const int levels = int(m_l.groups.size());
        m_groupEnd.assign(levels, std::vector<int>(n, n));
        for (int g = 0; g < levels; ++g) {
            int end = n;
            // Goes backwards, so the end of a group is known before its rows are reached. For the
            // values A, A, B the ends are 2, 2, 3. A change of an outer level also ends the inner
            // groups, even where their own value repeats.
            for (int r = n - 1; r >= 0; --r) {
                m_groupEnd[g][r] = end;
                if (r > 0 && firstChangedLevel(r) <= g) end = r;
            }
        }
    }

    // Compares a row with the one before it, so `row` must be at least 1. Returns the number of
    // levels when no group changes.
    int firstChangedLevel(int row) const
    {
        const auto &cur = m_d.detail.values[row];
        const auto &prev = m_d.detail.values[row - 1];
        for (int g = 0; g < int(m_groupColumns.size()); ++g) {
            const dao::Value &a = cur[m_groupColumns[g]];
            const dao::Value &b = prev[m_groupColumns[g]];
            // Null is tested apart, so that null and an empty text make two groups even if they
            // read the same.
            if (a.isNull() != b.isNull() || a.toString() != b.toString()) return g;
        }
        return int(m_groupColumns.size());
    }

    // The lowest point a band may reach: the page footer's height is always kept free.
    double limit() const { return m_pageBottom - m_l.pageFooter.height; }

    void startPage()
    {
        m_m.pages.emplace_back();
        m_y = m_top;
        // From here on the page's totals start at the first row not yet printed.
        m_pageStart = m_printed;
        // Headers use place() and not emitBand(), whose check for room could start another page
        // from inside this one.
        if (m_m.pages.size() == 1) place(m_l.reportHeader, -1);
        place(m_l.pageHeader, -1);
    }

    void finishPage()
    {
        m_column = 0;
        // The footer has a fixed place at the foot of the page, however little was printed above
        // it.
        m_y = limit();
        place(m_l.pageFooter, -1);
    }

    // The detail of the current row; with columns, side by side until the line is full.
    void emitDetail(int group)
    {
        const Band &b = m_l.detail;
        if (!holds(b.when)) return;
        if (b.columns <= 1 || !b.present()) {
            emitBand(b, group);
            return;
        }
        // Only the first row of a line checks for room; the others stand beside it at the same
        // height.
        if (m_column == 0) roomFor(b.height);
        // place() moves m_y down, so it is put back until the line is full. With 3 columns of 60,
        // rows go at 0, 60 and 120, and only the third leaves m_y below the line.
        const double y = m_y;
        place(b, group, m_column * b.columnWidth);
        if (++m_column < b.columns)
            m_y = y; // the line goes on
        else
            m_column = 0;
    }

    // A line of detail columns left unfinished ends before any other band.
    void endDetailLine()
    {
        if (m_column == 0) return;
        m_column = 0;
        // m_y was still at the top of the open line, so the next band would print over it without
        // this step.
        m_y += m_l.detail.height;
    }

    // Places a band, on a new page when it (with `keep` millimetres after it) does not fit.
    void emitBand(const Band &b, int group, double keep = 0)
    {
        // Comes before the checks below, so a group band that is absent or hidden still ends the
        // line and the next group starts on a new one.
        if (&b != &m_l.detail) endDetailLine();
        if (!b.present() || !holds(b.when)) return;
        roomFor(b.height + keep);
        place(b, group);
    }

    // A new page unless `height` fits below the current position or the page has nothing yet.
    void roomFor(double height)
    {
        // Nothing but headers so far: the band is placed even if it is too tall, as another page
        // would give it no more room. The 0.001 absorbs rounding, so a band ending exactly at the
        // limit fits.
        const bool fresh = m_y <= m_top + headerHeight() + 0.001;
        if (!fresh && m_y + height > limit() + 0.001) {
            finishPage();
            startPage();
        }
    }

    double headerHeight() const
    {
        return m_l.pageHeader.height + (m_m.pages.size() == 1 ? m_l.reportHeader.height : 0);
    }

    // Sums or counts the rows [from, to); by default these are all rows of the report, including
    // those not yet printed.
    double aggregate(const Element &e, int group) const
    {
        int from = 0, to = int(m_d.detail.values.size());
        if (e.scope == Scope::Page) {
            // Covers the rows printed so far on this page, which makes the total complete only in
            // the page footer.
            from = m_pageStart;
            to = m_printed;
        } else if (e.scope == Scope::Group) {
            // An element may name its group; otherwise it takes that of its band. Report and page
            // bands pass -1, and a group total there without a group of its own gives 0.
            const int level = e.group >= 0 ? e.group : group;
            if (level < 0 || to == 0) return 0;
            from = m_groupStart[level];
            to = m_groupEnd[level][from];
        }
        // Must come before the lookup in m_refs, where Count elements have no entry. Rows are
        // counted whatever they hold, while a sum skips null and empty values.
        if (e.type == ElementType::Count) return to - from;
        const int col = m_refs.at(&e).column;
        double s = 0;
        for (int r = from; r < to; ++r) {
            const dao::Value &v = m_d.detail.values[r][col];
            if (v.isNull() || v.isEmpty()) continue;
            double x = 0;
            if (v.isNumber())
                x = v.toDouble();
            else if (!vb::TryCDbl(v.toString(), x))
                fail(QStringLiteral("il campo \"%1\" contiene \"%2\", che non è un numero")
                         .arg(e.field, v.toString()));
            s += x;
        }
        return s;
    }

    QString fieldText(const Element &e) const
    {
        const FieldRef &r = m_refs.at(&e);
        if (r.rows->values.empty()) return {};
        const auto &row =
            r.detail ? r.rows->values[std::min<size_t>(m_row, r.rows->values.size() - 1)] : r.rows->values[0];
        const dao::Value &v = row[r.column];
        // Text without a format is shown as it is, apart from outer blanks; everything else goes
        // through the mask.
        return v.isText() && e.format.isEmpty() ? v.toString().trimmed() : vb::Format(v, mask(e)).trimmed();
    }

    QString mask(const Element &e) const { return e.format == kAmount ? m_o.amountMask : e.format; }

    // Puts the band's elements at m_y and moves m_y down by the band's declared height, even when
    // some elements are hidden or reach beyond it. A band whose condition fails takes no space.
    void place(const Band &b, int group, double dx = 0)
    {
        // emitBand() has already asked this, but startPage() and finishPage() come here directly.
        if (!holds(b.when)) return;
        Page &p = m_m.pages.back();
        const double x0 = m_l.marginLeft + dx;
        const double y0 = m_y;
        for (const Element &e : b.elements) {
            if (!holds(e.when)) continue;
            const QRectF rect(x0 + e.x, y0 + e.y, e.w, e.h);
            switch (e.type) {
            case ElementType::Text: {
                QString t = e.text;
                // The closing brace keeps {pages} out of this replacement; it stays in the text
                // until build() knows the total.
                t.replace(QLatin1String("{page}"), QString::number(m_m.pages.size()));
                p.texts.push_back({rect, t, e.font, e.align, e.color});
                if (t.contains(QLatin1String("{pages}")))
                    m_pageCounts.emplace_back(int(m_m.pages.size()) - 1, int(p.texts.size()) - 1);
                break;
            }
            case ElementType::Field:
                // Asks about the element's own format, not the mask put in its place, so amounts
                // are marked as numbers whatever mask the options give.
                p.texts.push_back({rect, fieldText(e), e.font, e.align, e.color, isNumberMask(e.format)});
                break;
            case ElementType::Sum:
            case ElementType::Count:
                p.texts.push_back({rect, vb::Format(aggregate(e, group), mask(e)).trimmed(), e.font, e.align,
                                   e.color, true});
                break;
            case ElementType::Line:
                p.lines.push_back(
                    {QPointF(x0 + e.x, y0 + e.y), QPointF(x0 + e.x2, y0 + e.y2), e.penWidth, e.color});
                break;
            case ElementType::Box:
                p.boxes.push_back({rect, e.penWidth, e.fill, e.color});
                break;
            case ElementType::Picture:
                p.pictures.push_back({rect, e.image});
                break;
            }
        }
        m_y += b.height;
    }

    const Layout &m_l;
    const DataSet &m_d;
    const Options &m_o;
    PageModel m_m;
    std::vector<int> m_groupColumns;
    std::map<const Element *, FieldRef> m_refs;
    std::map<const Condition *, FieldRef> m_conditions;
    // By level, then by row.
    std::vector<std::vector<int>> m_groupEnd;
    // The first row of the group now open, by level.
    std::vector<int> m_groupStart;
    // Page and text given as indexes from 0, because pointers would not survive the growth of the
    // vectors.
    std::vector<std::pair<int, int>> m_pageCounts;
    double m_top = 0, m_pageBottom = 0, m_y = 0;
    int m_row = 0;       // the row the bands show
    int m_printed = 0;   // rows whose detail is placed
    int m_pageStart = 0; // first row of the page
    int m_column = 0;    // detail column the next row takes
};

} // namespace

PageModel buildPages(const Layout &layout, const DataSet &data, const Options &options)
{
    return Builder(layout, data, options).build();
}

PageModel renderReport(const QString &layoutPath, const dao::Database &db, const Selection &selection,
                       const Options &options)
{
    // Kept in a local because the builder refers to it by address until the pages are done.
    const Layout l = loadLayout(layoutPath);
    return buildPages(l, fetchData(l, db, selection), options);
}

} // namespace report
