#pragma once
// A report layout as read from its file: page, data, fonts and bands of positioned elements.
// Positions and sizes are millimetres from the band's top-left corner inside the page margins.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <exception>
#include <map>
#include <vector>

namespace report
{

// Every failure of the report engine: a text for the user saying what went wrong and where.
class Error : public std::exception
{
  public:
    explicit Error(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_text;
    QByteArray m_utf8;
};

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
};

// Shown only when a field (a column of the current row or "lookup.Column") reads `value`, both
// trimmed (or, with `differs`, reads anything else): a report's parts switched on and off by the
// flags of its heading row, or a line that has nothing to say when its field is empty.
// Or shown only while the layout was loaded with the flag `flag` (without it when `flagSet` is false).
struct Condition {
    QString field;
    QString value;
    bool differs = false;
    QString flag;
    bool flagSet = true;
    bool present() const { return !field.isEmpty() || !flag.isEmpty(); }
};

enum class ElementType { Text, Field, Sum, Count, Line, Box, Picture };
enum class Scope { Group, Page, Report };

struct Element {
    ElementType type = ElementType::Text;
    double x = 0, y = 0, w = 0, h = 0; // line: from (x, y) to (x2, y2)
    double x2 = 0, y2 = 0;
    QString text;   // literal text; "{page}" and "{pages}" are replaced
    QString field;  // "Column" of the detail rows, or "lookup.Column"
    QString format; // mask of the runtime's Format
    Qt::Alignment align = Qt::AlignLeft;
    int font = 0; // index into Layout::fonts
    Scope scope = Scope::Report;
    int group = -1; // sum/count over a group: its level; -1 the band's own group
    double penWidth = 0.25;
    QColor fill; // box: invalid for none
    QColor color = Qt::black;
    int image = -1; // picture: index into Layout::images
    Condition when;
};

struct Band {
    double height = 0;
    std::vector<Element> elements;
    // Detail only: rows laid side by side, `columns` to a line, each `columnWidth` mm apart (labels).
    int columns = 1;
    double columnWidth = 0;
    Condition when; // a band not shown takes no room
    bool present() const { return height > 0 || !elements.empty(); }
};

struct Group {
    QString name;
    QString field;
    Band header;
    Band footer;
};

struct Layout {
    QString title;
    QString file;                             // where it was read from
    double pageWidth = 210, pageHeight = 297; // as printed (orientation applied)
    bool landscape = false;
    double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12;

    QString sql;                        // the detail rows
    QString orderBy;                    // applied after the selection
    std::map<QString, QString> lookups; // name -> query whose first row the bands may show

    std::vector<FontSpec> fonts; // [0] the default font
    std::vector<QImage> images;

    Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
    std::vector<Group> groups; // outermost first

    // The letters a name may carry in front of the layout's own file name ("prefixes"), and those
    // the name it was loaded by carried: one layout serves a family of variant reports.
    QString prefixes;
    QString flags;
};

// Reads a layout file; pictures are found beside it. A path whose file does not exist but whose
// name is some of the declared prefix letters of a layout beside it, each once, followed by that
// layout's file name loads that layout with the letters as its flags. Raises Error with the file
// and the fault.
Layout loadLayout(const QString &path);
// Whether loadLayout finds a layout for the path: the file itself or a prefixed name.
bool layoutExists(const QString &path);
// The same from the text of a layout; `folder` is where its pictures lie.
Layout parseLayout(const QByteArray &json, const QString &folder, const QString &name = QString());

} // namespace report
