#pragma once
// The preview of a report: page navigation, zoom, print, export to PDF, close. It needs no printer.
#include "platform/report/PageModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report
{

class PageView;

class PreviewWindow : public QDialog
{
    Q_OBJECT
  public:
    // Zoom: 0 full size, 1 page width, 2 whole page, any other value a percentage.
    PreviewWindow(PageModel model, const QString &title, int zoom, QWidget *parent = nullptr);

    // The printer the print button offers first, and the copies it prints.
    void setPrinter(const QString &printer, int copies);

    int pageCount() const { return int(m_model.pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // Device pixels per millimetre the page is drawn at now.
    double scale() const;
    const PageModel &model() const { return m_model; }

    // Where the PDF export's dialog opens: the folder of the last PDF exported in this run, else
    // the user's documents folder (the home folder when there is none).
    static QString pdfFolder();
    static void setPdfFolder(const QString &folder);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void refresh();
    void printPages();
    void exportPdf();

    PageModel m_model;
    int m_page = 0;
    int m_zoom = 100;
    QString m_printer;
    int m_copies = 1;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QToolButton *m_first = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_last = nullptr;
};

} // namespace report
