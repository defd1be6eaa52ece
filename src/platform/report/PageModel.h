#pragma once
// What a report prints, page by page: texts, lines, boxes and pictures at positions in
// millimetres from the page's top-left corner. Tests read it; the painter draws it.
#include "platform/report/Layout.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace report
{

struct TextItem {
    QRectF rect;
    QString text;
    int font = 0;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    // A figure printed with a number mask: never cut, drawn smaller where it does not fit.
    bool figure = false;
};

struct LineItem {
    QPointF from, to;
    double width = 0.25;
    QColor color = Qt::black;
};

struct BoxItem {
    QRectF rect;
    double width = 0.25; // 0: no border
    QColor fill;         // invalid: not filled
    QColor color = Qt::black;
};

struct PictureItem {
    QRectF rect;
    int image = 0;
};

struct Page {
    std::vector<BoxItem> boxes;
    std::vector<PictureItem> pictures;
    std::vector<LineItem> lines;
    std::vector<TextItem> texts;
};

struct PageModel {
    QString title;
    double width = 210, height = 297; // millimetres, as printed
    bool landscape = false;
    std::vector<FontSpec> fonts;
    std::vector<QImage> images;
    std::vector<Page> pages;
};

} // namespace report
