#pragma once
// The system's printers and printing on them, behind one service so that tests can stand in for
// the print system (no printer needs to be installed).
#include "platform/report/PageModel.h"

#include <QStringList>
#include <optional>

class QWidget;

namespace report
{

class PrintService
{
  public:
    virtual ~PrintService() = default;
    // Installed printers in the system's order, and the system's default one ("" when none).
    virtual QStringList printers() = 0;
    virtual QString defaultPrinter() = 0;
    // Prints the pages on the named printer; raises Error when it cannot.
    virtual void print(const PageModel &model, const QString &printer, int copies) = 0;
    // The print dialog, opened on `printer`: the printer chosen and the pages printed there, or
    // nullopt when cancelled. It never changes the system's default printer.
    virtual std::optional<QString> printWithDialog(const PageModel &model, const QString &printer, int copies,
                                                   const QString &title, QWidget *parent) = 0;
    // The dialog alone, to choose a printer.
    virtual std::optional<QString> choosePrinter(const QString &printer, QWidget *parent) = 0;
};

// The service in use; the real one talks to the print system (CUPS).
PrintService &printService();
// Replaces it (tests); nullptr restores the real one. Returns the previous one.
PrintService *setPrintService(PrintService *service);

// The name itself when installed, else the default printer, else "".
QString printerOrDefault(const QString &name);

} // namespace report
