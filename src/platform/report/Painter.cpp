#include "platform/report/Painter.h"

#include "platform/vb/WholeFile.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace report
{

namespace
{

// Painting runs in hundredths of a millimetre, so that fonts are sized exactly at any scale.
constexpr double kUnits = 100.0;

QFont fontOf(const FontSpec &f)
{
    QFont font(f.family);
    font.setPixelSize(std::max(1, int(std::lround(f.size * 25.4 / 72.0 * kUnits))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The smallest size a figure is shrunk to, still legible: 4 points.
constexpr int kMinFigurePixels = int(4 * 25.4 / 72.0 * kUnits + 0.999);

// The font a figure is drawn in: its own where it fits its width; else as much smaller as it
// needs, down to the legible minimum. A figure is never cut: a wrong number is worse than a
// small one.
QFont figureFont(const QFont &font, const QString &text, double width)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || advance <= 0 || font.pixelSize() <= kMinFigurePixels) return font;
    // Shrunk to the frame's full width it would touch the figure of the next column: a fifth of
    // the font's own size stays free.
    width -= font.pixelSize() / 5.0;
    QFont smaller = font;
    int pixels = std::max(kMinFigurePixels, int(std::floor(font.pixelSize() * width / advance)));
    smaller.setPixelSize(pixels);
    // Advances do not scale exactly with the size: step down until it fits.
    while (pixels > kMinFigurePixels && QFontMetricsF(smaller).horizontalAdvance(text) > width)
        smaller.setPixelSize(--pixels);
    return smaller;
}

QRectF units(const QRectF &r)
{
    return {r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits};
}

QPageLayout pageLayout(const PageModel &m)
{
    const QSizeF portrait(std::min(m.width, m.height), std::max(m.width, m.height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       m.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintAll(QPainter &painter, const PageModel &model, double scale, const std::function<bool()> &newPage)
{
    for (int i = 0; i < int(model.pages.size()); ++i) {
        if (i > 0 && !newPage()) throw Error(QStringLiteral("IMPOSSIBILE AGGIUNGERE UNA PAGINA ALLA STAMPA"));
        paintPage(painter, model, i, scale);
    }
}

} // namespace

QString fittedText(const QFontMetricsF &metrics, const QString &text, double width)
{
    if (metrics.horizontalAdvance(text) <= width) return text;
    // A rule drawn with one repeated character ("------") is cut clean at the frame's edge.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && trimmed.count(trimmed.front()) == trimmed.size() &&
        !trimmed.front().isLetterOrNumber()) {
        QString cut = text;
        while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > width)
            cut.chop(1);
        return cut;
    }
    // Any other text wider than its place is cut with an ellipsis rather than run into its neighbour.
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void paintPage(QPainter &painter, const PageModel &model, int index, double scale)
{
    if (index < 0 || index >= int(model.pages.size())) return;
    const Page &page = model.pages[index];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale / kUnits, scale / kUnits);

    for (const BoxItem &b : page.boxes) {
        painter.setPen(b.width > 0 ? QPen(b.color, b.width * kUnits) : QPen(Qt::NoPen));
        painter.setBrush(b.fill.isValid() ? QBrush(b.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(units(b.rect));
    }
    painter.setBrush(Qt::NoBrush);
    for (const PictureItem &p : page.pictures)
        if (p.image >= 0 && p.image < int(model.images.size())) {
            // Keep the picture's proportions inside its frame.
            const QImage &img = model.images[p.image];
            QSizeF s = img.size().scaled(units(p.rect).size().toSize(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(units(p.rect).topLeft(), s), img);
        }
    for (const LineItem &l : page.lines) {
        painter.setPen(QPen(l.color, l.width * kUnits, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(l.from * kUnits), QPointF(l.to * kUnits));
    }
    std::vector<QFont> fonts;
    for (const FontSpec &f : model.fonts)
        fonts.push_back(fontOf(f));
    for (const TextItem &t : page.texts) {
        const QFont &font = fonts[std::clamp(t.font, 0, int(fonts.size()) - 1)];
        painter.setPen(t.color);
        const QRectF r = units(t.rect);
        if (t.figure) {
            // Whole even at the smallest size: a figure is never cut.
            painter.setFont(figureFont(font, t.text, r.width()));
            painter.drawText(r, int(t.align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
                             t.text);
            continue;
        }
        painter.setFont(font);
        const QString text = fittedText(QFontMetricsF(font), t.text, r.width());
        painter.drawText(r, int(t.align | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }
    painter.restore();
}

void writePdf(const PageModel &model, const QString &path)
{
    vb::WholeFile file(path);
    if (!file.open())
        throw Error(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        QPdfWriter pdf(&file.device());
        pdf.setResolution(600);
        pdf.setTitle(model.title);
        pdf.setCreator(QStringLiteral("NivaroPP"));
        pdf.setPageLayout(pageLayout(model));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw Error(QStringLiteral("IMPOSSIBILE CREARE IL PDF %1").arg(QDir::toNativeSeparators(path)));
        paintAll(painter, model, pdf.resolution() / 25.4, [&] { return pdf.newPage(); });
        painter.end();
    }
    if (!file.commit())
        throw Error(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void printOn(const PageModel &model, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(model));
    printer.setDocName(model.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("LA STAMPANTE %1 NON ACCETTA LA STAMPA").arg(printer.printerName()));
    paintAll(painter, model, printer.resolution() / 25.4, [&] { return printer.newPage(); });
    if (!painter.end())
        throw Error(QStringLiteral("LA STAMPA SU %1 NON È RIUSCITA").arg(printer.printerName()));
}

} // namespace report
