#pragma once
// From a layout and the rows of its query to the pages of the report.
#include "platform/dao/Dao.h"
#include "platform/report/Layout.h"
#include "platform/report/PageModel.h"

#include <QStringList>
#include <map>
#include <vector>

namespace report
{

// A record selection: an SQL condition over the columns of the layout's query, its values bound.
struct Selection {
    QString predicate;
    dao::Params values;
    bool empty() const { return predicate.isEmpty(); }
};

// Reads a record-selection formula written in the old report engine's language: field references
// {Table.Field} (the table is dropped: the field is a column of the report's query), text and
// number literals, a character of a text by [n] or a part by [n to m], the comparisons
// = <> < > <= >=, and, or, not and parentheses. Raises Error on anything else.
Selection selectionFromFormula(const QString &formula);

struct Rows {
    QStringList columns;
    std::vector<std::vector<dao::Value>> values;
};

struct DataSet {
    Rows detail;
    std::map<QString, Rows> lookups; // first row only
};

// What the program tells a print about its figures: the mask of an element whose format reads
// "importo", an amount in the display currency (no decimals while lire are displayed).
struct Options {
    QString amountMask = QStringLiteral("#,###,###,##0.00");
};

// True for a mask that prints a number ("#,###,##0.00", "#,##0;(#,##0)", "Standard", "importo"),
// not a date or a text.
bool isNumberMask(const QString &format);

// Runs the layout's queries on the database; the selection filters the detail rows.
DataSet fetchData(const Layout &layout, const dao::Database &db, const Selection &selection = {});
// Lays the rows out on pages. Raises Error for a field the queries do not give.
PageModel buildPages(const Layout &layout, const DataSet &data, const Options &options = {});
// The three steps on a layout file.
PageModel renderReport(const QString &layoutPath, const dao::Database &db, const Selection &selection = {},
                       const Options &options = {});

} // namespace report
