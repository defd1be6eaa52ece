/*
 * Turns the JSON text of a report layout into a checked Layout, and finds the file a layout name
 * stands for. loadLayout reads the file, or resolves a name with prefix letters to its base
 * layout, and hands the bytes to parseLayout, which runs a new Parser on them. The Parser fills
 * one Layout in a fixed order, since later parts are checked against earlier ones: page, fonts and
 * data, then groups, then bands and their elements. The first fault stops the reading with an
 * Error naming the layout, so a caller gets a whole Layout or none.
 */
#include "platform/report/Layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QRegularExpression>
#include <optional>

namespace report
{

namespace
{

// Serves for one parse only: m_l, its fonts and its images grow as the text is read, so a second
// parse on the same object would add to the first one's results.
class Parser
{
  public:
    Parser(QString folder, QString name) : m_folder(std::move(folder)), m_name(std::move(name)) {}

    // The order of the calls matters. Bands need the page size and margins for the column check,
    // the font names for their elements, the prefixes for "when" flags and the groups for totals.
    Layout parse(const QByteArray &json)
    {
        QJsonParseError pe{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
        if (pe.error != QJsonParseError::NoError)
            fail(
                QStringLiteral("testo non valido al carattere %1 (%2)").arg(pe.offset).arg(pe.errorString()));
        if (!doc.isObject()) fail(QStringLiteral("il layout deve essere un oggetto JSON"));
        const QJsonObject root = doc.object();

        // The prefixes must be stored before any band is read, because condition() accepts a flag
        // only if it is one of these letters.
        m_l.file = m_name;
        m_l.title = root.value(QStringLiteral("title")).toString();
        m_l.prefixes = root.value(QStringLiteral("prefixes")).toString();
        page(root.value(QStringLiteral("page")).toObject());
        fonts(root.value(QStringLiteral("fonts")).toObject());
        data(root.value(QStringLiteral("data")).toObject());

        const QJsonArray groups = root.value(QStringLiteral("groups")).toArray();
        for (const QJsonValue &g : groups) {
            const QJsonObject o = g.toObject();
            Group gr;
            gr.field = o.value(QStringLiteral("field")).toString();
            // A group without a name goes by its field, so a total can refer to it by that field.
            gr.name = o.value(QStringLiteral("name")).toString(gr.field);
            if (gr.field.isEmpty()) fail(QStringLiteral("un gruppo senza campo"));
            m_l.groups.push_back(gr);
        }
        // Bands are read once every group is known, so that an element can name any of them.
        const QJsonObject bands = root.value(QStringLiteral("bands")).toObject();
        // The last argument is the level of the group the band belongs to. With -1 there is none,
        // and a total in the band covers the report unless it says otherwise.
        m_l.reportHeader = band(bands, QStringLiteral("reportHeader"), -1);
        m_l.pageHeader = band(bands, QStringLiteral("pageHeader"), -1);
        // Detail rows belong to the innermost group: with two groups the level is 1, with none it
        // is -1, the same as for a band outside any group.
        m_l.detail = band(bands, QStringLiteral("detail"), int(m_l.groups.size()) - 1);
        m_l.pageFooter = band(bands, QStringLiteral("pageFooter"), -1);
        m_l.reportFooter = band(bands, QStringLiteral("reportFooter"), -1);
        // Second pass over the same array. Index i matches m_l.groups[i] because the first pass
        // added one group for each entry or failed.
        for (int i = 0; i < int(groups.size()); ++i) {
            const QJsonObject o = groups[i].toObject();
            m_l.groups[i].header = band(o, QStringLiteral("header"), i);
            m_l.groups[i].footer = band(o, QStringLiteral("footer"), i);
        }
        // A misspelled band name would otherwise be ignored and its content would be missing from
        // the print without a word.
        for (const auto &k : bands.keys())
            if (!QStringList{"reportHeader", "pageHeader", "detail", "pageFooter", "reportFooter"}.contains(
                    k))
                fail(QStringLiteral("banda sconosciuta \"%1\"").arg(k));
        // The first page carries all three of these bands, so room must be left beside them. On
        // portrait A4 with the default margins the limit is 297 - 12 - 12 = 273 mm; bands adding
        // up to exactly that are refused too.
        if (m_l.pageHeader.height + m_l.pageFooter.height + m_l.reportHeader.height >=
            m_l.pageHeight - m_l.marginTop - m_l.marginBottom)
            fail(QStringLiteral("le bande di pagina non lasciano spazio alle righe"));
        return m_l;
    }

  private:
    // Marked noreturn so that functions with a result, such as alignment() and groupLevel(), can
    // end on this call without a return statement.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("LAYOUT %1 NON VALIDO: %2").arg(m_name, what));
    }

    // The default stands in only for a missing key. A key that is there with a text, a null or a
    // negative number is an error, so lengths and positions read here are never below zero.
    double number(const QJsonObject &o, const QString &key, double def, const QString &where) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return def;
        if (!v.isDouble() || v.toDouble() < 0)
            fail(QStringLiteral("\"%1\" di %2 deve essere un numero non negativo").arg(key, where));
        return v.toDouble();
    }

    void page(const QJsonObject &p)
    {
        const QString size = p.value(QStringLiteral("size")).toString(QStringLiteral("A4"));
        static const std::map<QString, QPageSize::PageSizeId> sizes = {{"A4", QPageSize::A4},
                                                                       {"A3", QPageSize::A3},
                                                                       {"A5", QPageSize::A5},
                                                                       {"LETTER", QPageSize::Letter},
                                                                       {"LEGAL", QPageSize::Legal}};
        double w = 0, h = 0;
        // Either measure switches to a custom page and "size" is then ignored. Both are needed: a
        // missing one reads as 0 and fails the 50 mm minimum.
        if (p.contains(QStringLiteral("width")) || p.contains(QStringLiteral("height"))) {
            w = number(p, QStringLiteral("width"), 0, QStringLiteral("page"));
            h = number(p, QStringLiteral("height"), 0, QStringLiteral("page"));
            if (w < 50 || h < 50) fail(QStringLiteral("pagina troppo piccola"));
        } else {
            const auto it = sizes.find(size.toUpper());
            if (it == sizes.end()) fail(QStringLiteral("formato di pagina sconosciuto \"%1\"").arg(size));
            const QSizeF mm = QPageSize(it->second).size(QPageSize::Millimeter);
            w = mm.width();
            h = mm.height();
        }
        const QString orient = p.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
        if (orient != QLatin1String("portrait") && orient != QLatin1String("landscape"))
            fail(QStringLiteral("orientamento sconosciuto \"%1\"").arg(orient));
        m_l.landscape = orient == QLatin1String("landscape");
        // The orientation decides which side is the width, whatever order the sides were given in:
        // 297 x 210 with "portrait" becomes 210 wide and 297 high.
        m_l.pageWidth = m_l.landscape ? std::max(w, h) : std::min(w, h);
        m_l.pageHeight = m_l.landscape ? std::min(w, h) : std::max(w, h);
        const QJsonObject m = p.value(QStringLiteral("margins")).toObject();
        const QString where = QStringLiteral("margins");
        m_l.marginLeft = number(m, QStringLiteral("left"), 15, where);
        m_l.marginTop = number(m, QStringLiteral("top"), 12, where);
        m_l.marginRight = number(m, QStringLiteral("right"), 15, where);
        m_l.marginBottom = number(m, QStringLiteral("bottom"), 12, where);
        // Checked here so that the band checks that follow can count on a printable area larger
        // than zero.
        if (m_l.marginLeft + m_l.marginRight >= m_l.pageWidth ||
            m_l.marginTop + m_l.marginBottom >= m_l.pageHeight)
            fail(QStringLiteral("i margini non lasciano spazio sulla pagina"));
    }

    // The font passed in supplies what the object leaves out. It is taken by value, so the font
    // used as a base stays as it was.
    FontSpec font(const QJsonObject &o, FontSpec f, const QString &name) const
    {
        if (o.contains(QStringLiteral("family"))) f.family = o.value(QStringLiteral("family")).toString();
        f.size = number(o, QStringLiteral("size"), f.size, QStringLiteral("font ") + name);
        if (f.size < 4 || f.size > 72) fail(QStringLiteral("dimensione del font %1 fuori misura").arg(name));
        f.bold = o.value(QStringLiteral("bold")).toBool(f.bold);
        f.italic = o.value(QStringLiteral("italic")).toBool(f.italic);
        return f;
    }

    void fonts(const QJsonObject &fs)
    {
        // The default font goes in first, even when the layout has no "fonts" at all: index 0 is
        // what an element without a font uses, and the other fonts start from it.
        m_l.fonts.push_back(
            font(fs.value(QStringLiteral("default")).toObject(), FontSpec{}, QStringLiteral("default")));
        m_fontNames[QStringLiteral("default")] = 0;
        for (auto it = fs.begin(); it != fs.end(); ++it) {
            // Already stored at index 0. The keys come in the object's own order, so it can turn
            // up anywhere in the loop.
            if (it.key() == QLatin1String("default")) continue;
            // The index is taken before the font is added, so it is the place the font is about to
            // fill.
            m_fontNames[it.key()] = int(m_l.fonts.size());
            m_l.fonts.push_back(font(it.value().toObject(), m_l.fonts[0], it.key()));
        }
    }

    void data(const QJsonObject &d)
    {
        m_l.sql = d.value(QStringLiteral("sql")).toString().trimmed();
        if (m_l.sql.isEmpty()) fail(QStringLiteral("manca la query dei dati (data.sql)"));
        if (!m_l.sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            fail(QStringLiteral("la query dei dati deve essere una SELECT"));
        m_l.orderBy = d.value(QStringLiteral("orderBy")).toString().trimmed();
        const QJsonObject lk = d.value(QStringLiteral("lookups")).toObject();
        for (auto it = lk.begin(); it != lk.end(); ++it) {
            const QString q = it.value().toString().trimmed();
            if (!q.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                fail(QStringLiteral("la query \"%1\" deve essere una SELECT").arg(it.key()));
            m_l.lookups[it.key()] = q;
        }
    }

    Qt::Alignment alignment(const QString &a) const
    {
        if (a.isEmpty() || a == QLatin1String("left")) return Qt::AlignLeft;
        if (a == QLatin1String("right")) return Qt::AlignRight;
        if (a == QLatin1String("center")) return Qt::AlignHCenter;
        fail(QStringLiteral("allineamento sconosciuto \"%1\"").arg(a));
    }

    // Returns the level, 0 being the outermost. If two groups share a name, the outer one is
    // found.
    int groupLevel(const QString &name) const
    {
        for (int i = 0; i < int(m_l.groups.size()); ++i)
            if (m_l.groups[i].name == name) return i;
        fail(QStringLiteral("gruppo sconosciuto \"%1\"").arg(name));
    }

    int image(const QString &file)
    {
        if (file.isEmpty()) fail(QStringLiteral("immagine senza file"));
        // A relative name is looked up in the layout's folder; an absolute one is used as it is.
        const QString path = QDir(m_folder).filePath(file);
        QImage img(path);
        if (img.isNull())
            fail(QStringLiteral("immagine %1 non leggibile").arg(QDir::toNativeSeparators(path)));
        m_l.images.push_back(img);
        // The index of the picture just added. A file named by two elements is loaded and stored
        // twice.
        return int(m_l.images.size()) - 1;
    }

    // Reads "when" from a band or an element. There are two forms: a flag that must be on or off,
    // or a field compared with a text. Without "when" the condition stays empty and present() is
    // false.
    Condition condition(const QJsonObject &o, const QString &where) const
    {
        Condition c;
        const QJsonValue v = o.value(QStringLiteral("when"));
        if (v.isUndefined()) return c;
        const QJsonObject w = v.toObject();
        // The flag forms are tried first, and "flag" before "noFlag". The first one filled in
        // settles the condition, and anything else in the object is not read.
        for (const auto &[chiave, impostato] :
             {std::pair{QStringLiteral("flag"), true}, std::pair{QStringLiteral("noFlag"), false}}) {
            const QString flag = w.value(chiave).toString();
            if (flag.isEmpty()) continue;
            // A flag is a single letter out of the layout's prefixes: with prefixes "AB", "A" is
            // accepted, while "C" and "AB" are refused.
            if (flag.size() != 1 || !m_l.prefixes.contains(flag))
                fail(QStringLiteral("condizione \"when\" in %1: \"%2\" non è tra i prefissi del layout")
                         .arg(where, flag));
            c.flag = flag;
            c.flagSet = impostato;
            return c;
        }
        c.field = w.value(QStringLiteral("field")).toString().trimmed();
        const QJsonValue equals = w.value(QStringLiteral("equals"));
        const QJsonValue differs = w.value(QStringLiteral("differs"));
        // Comparing the two isString() results refuses both the case where neither is given and
        // the case where both are. An empty text still counts as given, so "equals": "" can test
        // for an empty field.
        if (!v.isObject() || c.field.isEmpty() || equals.isString() == differs.isString())
            fail(QStringLiteral("condizione \"when\" non valida in %1: servono \"field\" ed \"equals\" o "
                                "\"differs\"")
                     .arg(where));
        c.differs = differs.isString();
        c.value = (c.differs ? differs : equals).toString().trimmed();
        return c;
    }

    // ownGroup is the level of the band's group, or -1; it is used only to give totals their
    // default scope.
    Element element(const QJsonObject &o, int ownGroup, const QString &where)
    {
        static const std::map<QString, ElementType> types = {
            {"text", ElementType::Text},      {"field", ElementType::Field}, {"sum", ElementType::Sum},
            {"count", ElementType::Count},    {"line", ElementType::Line},   {"box", ElementType::Box},
            {"picture", ElementType::Picture}};
        const QString t = o.value(QStringLiteral("type")).toString();
        const auto it = types.find(t);
        if (it == types.end())
            fail(QStringLiteral("elemento di tipo sconosciuto \"%1\" in %2").arg(t, where));
        Element e;
        e.type = it->second;
        e.x = number(o, QStringLiteral("x"), 0, where);
        e.y = number(o, QStringLiteral("y"), 0, where);
        e.w = number(o, QStringLiteral("w"), 0, where);
        e.h = number(o, QStringLiteral("h"), 0, where);
        // The end point defaults to the start, so a line with only "x2" is horizontal and one with
        // only "y2" is vertical.
        e.x2 = number(o, QStringLiteral("x2"), e.x, where);
        e.y2 = number(o, QStringLiteral("y2"), e.y, where);
        e.text = o.value(QStringLiteral("text")).toString();
        e.field = o.value(QStringLiteral("field")).toString();
        e.format = o.value(QStringLiteral("format")).toString();
        e.align = alignment(o.value(QStringLiteral("align")).toString());
        // "width" is the thickness of the pen; the width of the frame is "w".
        e.penWidth = number(o, QStringLiteral("width"), 0.25, where);
        if (o.contains(QStringLiteral("fill"))) {
            e.fill = QColor(o.value(QStringLiteral("fill")).toString());
            if (!e.fill.isValid()) fail(QStringLiteral("colore di riempimento non valido in %1").arg(where));
        }
        if (o.contains(QStringLiteral("color"))) {
            e.color = QColor(o.value(QStringLiteral("color")).toString());
            if (!e.color.isValid()) fail(QStringLiteral("colore non valido in %1").arg(where));
        }
        if (o.contains(QStringLiteral("font"))) {
            const auto f = m_fontNames.find(o.value(QStringLiteral("font")).toString());
            if (f == m_fontNames.end())
                fail(QStringLiteral("font sconosciuto \"%1\" in %2")
                         .arg(o.value(QStringLiteral("font")).toString(), where));
            e.font = f->second;
        }
        // Lines are left out of the size check below because they are placed by their two end
        // points.
        const bool textual = e.type == ElementType::Text || e.type == ElementType::Field ||
                             e.type == ElementType::Sum || e.type == ElementType::Count;
        if ((textual || e.type == ElementType::Box || e.type == ElementType::Picture) &&
            (e.w <= 0 || e.h <= 0))
            fail(QStringLiteral("elemento %1 senza larghezza o altezza in %2").arg(t, where));
        if ((e.type == ElementType::Field || e.type == ElementType::Sum) && e.field.isEmpty())
            fail(QStringLiteral("elemento %1 senza campo in %2").arg(t, where));
        if (e.type == ElementType::Sum || e.type == ElementType::Count) {
            // A total in a group's band adds up that group unless it says otherwise.
            const QString over =
                o.value(QStringLiteral("over"))
                    .toString(ownGroup >= 0 ? QStringLiteral("group") : QStringLiteral("report"));
            if (over == QLatin1String("report"))
                e.scope = Scope::Report;
            else if (over == QLatin1String("page"))
                e.scope = Scope::Page;
            else if (over == QLatin1String("group")) {
                e.scope = Scope::Group;
                // A total may name another group than its own. In a detail band inside two groups
                // the default is level 1, and naming the outer group gives 0.
                e.group = o.contains(QStringLiteral("group"))
                              ? groupLevel(o.value(QStringLiteral("group")).toString())
                              : ownGroup;
                // Reached when "over" is "group" in a band outside any group and no group is
                // named.
                if (e.group < 0) fail(QStringLiteral("totale di gruppo fuori da un gruppo in %1").arg(where));
            } else
                fail(QStringLiteral("ambito di totale sconosciuto \"%1\" in %2").arg(over, where));
        }
        if (e.type == ElementType::Picture) e.image = image(o.value(QStringLiteral("file")).toString());
        e.when = condition(o, where);
        return e;
    }

    // A missing band is not an error: it comes back with no height and no elements, and its
    // present() is false.
    Band band(const QJsonObject &parent, const QString &key, int ownGroup)
    {
        Band b;
        const QJsonValue v = parent.value(key);
        if (v.isUndefined()) return b;
        if (!v.isObject()) fail(QStringLiteral("la banda %1 deve essere un oggetto").arg(key));
        const QJsonObject o = v.toObject();
        b.height = number(o, QStringLiteral("height"), 0, key);
        b.when = condition(o, key);
        if (o.contains(QStringLiteral("columns"))) {
            if (key != QLatin1String("detail")) fail(QStringLiteral("solo la banda detail ha colonne"));
            // Checked as a number first: no page holds a thousand columns, and a larger value
            // would not fit an int.
            const double columns = number(o, QStringLiteral("columns"), 1, key);
            b.columnWidth = number(o, QStringLiteral("columnWidth"), 0, key);
            if (!(columns >= 1 && columns <= 1000))
                fail(QStringLiteral("colonne della banda detail non valide"));
            // A fraction is dropped, so 2.5 columns become 2.
            b.columns = int(columns);
            if (b.columns > 1 && b.columnWidth <= 0)
                fail(QStringLiteral("colonne della banda detail non valide"));
            // The columns must fit between the margins. On portrait A4 with margins of 15, three
            // columns of 60 reach 15 + 180 = 195, just the limit of 210 - 15. The 0.01 mm absorbs
            // rounding in decimal measures.
            if (m_l.marginLeft + b.columns * b.columnWidth > m_l.pageWidth - m_l.marginRight + 0.01)
                fail(QStringLiteral("le colonne della banda detail escono dalla pagina"));
        }
        for (const QJsonValue &e : o.value(QStringLiteral("elements")).toArray()) {
            b.elements.push_back(element(e.toObject(), ownGroup, key));
            const Element &el = b.elements.back();
            // A line can slope either way, so its lower end is the larger of y and y2; the other
            // types end at y + h. In a band 5 mm high, an element at y 1 with h 4 fits and one
            // with h 4.5 is refused.
            const double bottom =
                std::max(el.y + el.h, el.type == ElementType::Line ? std::max(el.y, el.y2) : 0.0);
            if (bottom > b.height + 0.01)
                fail(QStringLiteral("un elemento esce dalla banda %1 (alta %2 mm)").arg(key).arg(b.height));
        }
        return b;
    }

    // Where relative picture names are looked up.
    QString m_folder;
    // Used in error messages and stored as Layout::file.
    QString m_name;
    Layout m_l;
    // Font name to index in m_l.fonts. It is needed only while parsing, since elements keep the
    // index.
    std::map<QString, int> m_fontNames;
};

} // namespace

Layout parseLayout(const QByteArray &json, const QString &folder, const QString &name)
{
    return Parser(folder, name).parse(json);
}

namespace
{

struct Prefissato {
    QString path;
    QString flags;
};

// The layout a variant name stands for: the letters in front, each once and each declared by the
// layout named by the rest.
std::optional<Prefissato> layoutPrefissato(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Tries the shortest prefix first and stops at the first match. For "ABx.json" it looks for
    // "Bx.json" with the letter A, then for "x.json" with the letters AB. k stays below the
    // length, so the base name is never empty.
    for (qsizetype k = 1; k < name.size(); ++k) {
        const QString base = info.dir().filePath(name.mid(k));
        if (!QFileInfo(base).isFile()) continue;
        QFile f(base);
        if (!f.open(QIODevice::ReadOnly)) continue;
        // A file that is not valid JSON gives an empty object here, hence no prefixes, and the
        // search goes on with the next split instead of failing.
        const QString declared =
            QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("prefixes")).toString();
        const QString letters = name.left(k);
        bool ok = !declared.isEmpty();
        // indexOf gives the first place of a letter, so a repeated one fails: in "AA" the second A
        // is at 1 but is found at 0. The order of the letters is free.
        for (qsizetype i = 0; ok && i < letters.size(); ++i)
            ok = declared.contains(letters[i]) && letters.indexOf(letters[i]) == i;
        if (ok) return Prefissato{base, letters};
    }
    return std::nullopt;
}

} // namespace

// Says only that a file is there to read. loadLayout can still raise an Error if it cannot be
// opened or its content is faulty.
bool layoutExists(const QString &path)
{
    return QFileInfo(path).isFile() || layoutPrefissato(path).has_value();
}

Layout loadLayout(const QString &path)
{
    // A file with the exact name wins, so a variant can have a layout of its own even when its
    // name could also be read as prefix letters and a base.
    if (!QFileInfo(path).isFile())
        if (const std::optional<Prefissato> p = layoutPrefissato(path)) {
            // Goes one level deep only, because the base path was just found to be a file. The
            // letters are set after the parse, which checks flags against the declared prefixes
            // and not against those in use. Layout::file therefore names the base file, not the
            // variant.
            Layout l = loadLayout(p->path);
            l.flags = p->flags;
            return l;
        }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("LAYOUT %1 NON LEGGIBILE: %2")
                        .arg(QDir::toNativeSeparators(path), f.errorString()));
    // The folder is made absolute, so pictures are looked for beside the layout even when the path
    // given was relative.
    return parseLayout(f.readAll(), QFileInfo(path).absolutePath(), QDir::toNativeSeparators(path));
}

} // namespace report
