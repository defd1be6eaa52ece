/*
 * Shows a page model in a dialog and passes the same model on to the printer or to a PDF file. The
 * page buttons go through showPage and the zoom box through setZoom; both store the new state and
 * end in refresh, which works out the scale, hands it to the page view and brings the label and
 * buttons in line. A resize of the viewport takes the same last step while a fitting zoom is
 * chosen. Printing and export take the whole model, whatever page is on screen. The PDF folder is
 * shared by every preview window of the process.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/forms/Dialogs.h"
#include "platform/report/Painter.h"
#include "platform/report/Printers.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace report
{

// The sheet inside the scroll area: it sizes itself to the scaled page plus a border on each side,
// so the scroll area knows when bars are needed.
class PageView : public QWidget
{
  public:
    PageView(const PageModel &m, QWidget *parent) : QWidget(parent), m_model(m) {}
    // At 4 pixels per millimetre a 210 x 297 page gives 864 x 1212 with the borders. The update is
    // needed because turning to a page of the same size changes no geometry and so would not
    // repaint by itself.
    void show(int page, double scale)
    {
        m_page = page;
        m_scale = scale;
        setFixedSize(int(m_model.width * scale) + 2 * kBorder, int(m_model.height * scale) + 2 * kBorder);
        QWidget::update();
    }
    static constexpr int kBorder = 12;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QRectF sheet(kBorder, kBorder, m_model.width * m_scale, m_model.height * m_scale);
        // The shadow goes down first and the white sheet covers all of it but 3 pixels at the
        // right and bottom, which fit in the border.
        p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(sheet, Qt::white);
        // paintPage draws from the painter's origin, so the origin moves to the sheet's corner
        // first.
        p.translate(sheet.topLeft());
        paintPage(p, m_model, m_page, m_scale);
    }

  private:
    // Refers to the window's model. The window's members go before its child widgets do, so a
    // destructor here must not read it.
    const PageModel &m_model;
    int m_page = 0;
    double m_scale = 1;
};

namespace
{

struct ZoomItem {
    const char *text;
    int zoom;
};
// The number is what setZoom receives: 0, 1 and 2 are modes, the rest percentages.
constexpr ZoomItem kZooms[] = {
    {"100%", 0}, {"Larghezza pagina", 1}, {"Pagina intera", 2}, {"25%", 25}, {"50%", 50},
    {"75%", 75}, {"150%", 150},           {"200%", 200}};

QToolButton *navButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The argument is moved into m_model, so the body must use the member and not `model`, which is
// left empty-handed.
PreviewWindow::PreviewWindow(PageModel model, const QString &title, int zoom, QWidget *parent)
    : QDialog(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto *bar = new QHBoxLayout;
    m_first = navButton(QStringLiteral("|◀"), QStringLiteral("Prima pagina"), this);
    m_prev = navButton(QStringLiteral("◀"), QStringLiteral("Pagina precedente"), this);
    m_pageLabel = new QLabel(this);
    m_next = navButton(QStringLiteral("▶"), QStringLiteral("Pagina successiva"), this);
    m_last = navButton(QStringLiteral("▶|"), QStringLiteral("Ultima pagina"), this);
    m_zoomBox = new QComboBox(this);
    for (const ZoomItem &z : kZooms)
        m_zoomBox->addItem(QString::fromUtf8(z.text), z.zoom);
    auto *print = new QPushButton(QStringLiteral("&Stampa..."), this);
    auto *pdf = new QPushButton(QStringLiteral("&Esporta PDF..."), this);
    auto *close = new QPushButton(QStringLiteral("&Chiudi"), this);
    print->setObjectName(QStringLiteral("stampa"));
    pdf->setObjectName(QStringLiteral("esportaPdf"));
    close->setObjectName(QStringLiteral("chiudi"));
    // The type is spelled out because the buttons and the label are pointers to different classes,
    // from which no common list type is deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_prev, m_pageLabel, m_next, m_last})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_model, m_scroll);
    m_scroll->setWidget(m_view);
    // The viewport is watched, not the window, because its size also changes when a scroll bar
    // comes or goes.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // `activated` fires on the user's choice only, so the setCurrentIndex calls in setZoom do not
    // come back here.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(print, &QPushButton::clicked, this, &PreviewWindow::printPages);
    connect(pdf, &QPushButton::clicked, this, &PreviewWindow::exportPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 700);
    // Comes last: it ends in refresh, which uses the view, the label and the four buttons.
    setZoom(zoom);
}

void PreviewWindow::setPrinter(const QString &printer, int copies)
{
    m_printer = printer;
    m_copies = copies;
}

// Out-of-range pages are clamped: of 10 pages, 12 shows index 9 and -1 shows index 0. The inner
// max keeps the upper bound at 0 for an empty model, since clamp needs bounds in order.
void PreviewWindow::showPage(int page)
{
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

// A negative zoom counts as 0. A percentage the box lacks, say 120, is added as "120%" and stays
// there, so the next call finds it.
void PreviewWindow::setZoom(int zoom)
{
    m_zoom = zoom < 0 ? 0 : zoom;
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    else {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(m_zoom), m_zoom);
        m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    }
    refresh();
}

// At 96 dpi full size is 96 / 25.4, about 3.78 pixels per millimetre, and zoom 150 gives about
// 5.67.
double PreviewWindow::scale() const
{
    const double full = logicalDpiX() / 25.4; // the page at its real size
    // The 4 pixels beyond the borders keep a fitted page just smaller than the viewport: 900
    // pixels leave 872, and the view comes out at most 896 wide.
    const QSize room =
        m_scroll->viewport()->size() - QSize(2 * PageView::kBorder + 4, 2 * PageView::kBorder + 4);
    switch (m_zoom) {
    case 0:
        return full;
    case 1:
        // The floor of 0.5 keeps the scale positive when the window leaves little or no room; the
        // page then scrolls.
        return std::max(0.5, room.width() / m_model.width);
    case 2:
        return std::max(0.5, std::min(room.width() / m_model.width, room.height() / m_model.height));
    default:
        return full * m_zoom / 100.0;
    }
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The fitting zooms follow the room the window gives the page.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && (m_zoom == 1 || m_zoom == 2))
        refresh();
    return QDialog::eventFilter(watched, event);
}

// Relies on m_page being in range already, as showPage leaves it. An empty model reads "Pagina 0
// di 0" with all four buttons disabled.
void PreviewWindow::refresh()
{
    m_view->show(m_page, scale());
    const int n = pageCount();
    m_pageLabel->setText(QStringLiteral("Pagina %1 di %2").arg(n ? m_page + 1 : 0).arg(n));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
}

// The printer picked in the dialog is not kept, so the next print opens on m_printer again. Error
// is caught here because it must not escape into Qt's event loop.
void PreviewWindow::printPages()
{
    try {
        printService().printWithDialog(m_model, printerOrDefault(m_printer), m_copies, windowTitle(), this);
    } catch (const Error &e) {
        forms::MsgBox(e.text(), forms::vbOKOnly | forms::vbExclamation);
    }
}

namespace
{
QString g_lastPdfFolder;
}

// The remembered folder is checked at each call, as it may have been removed since.
QString PreviewWindow::pdfFolder()
{
    if (!g_lastPdfFolder.isEmpty() && QFileInfo(g_lastPdfFolder).isDir()) return g_lastPdfFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void PreviewWindow::setPdfFolder(const QString &folder)
{
    g_lastPdfFolder = folder;
}

void PreviewWindow::exportPdf()
{
    QString base = m_model.title.isEmpty() ? QStringLiteral("report") : m_model.title;
    // Each run of other characters becomes one underscore, accented letters included: "Vendite
    // 03/2024" gives "Vendite_03_2024".
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    // Opens where the last PDF went, else in the user's documents, never in the program's folder.
    QFileDialog dialog(this, QStringLiteral("Esporta in PDF"), pdfFolder(),
                       QStringLiteral("Documenti PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dialogoPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(base + QStringLiteral(".pdf"));
    if (forms::ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return;
    // Remembered before writing, so the folder is kept even when writePdf raises Error.
    setPdfFolder(QFileInfo(path).absolutePath());
    try {
        writePdf(m_model, path);
    } catch (const Error &e) {
        forms::MsgBox(e.text(), forms::vbOKOnly | forms::vbExclamation);
    }
}

} // namespace report
