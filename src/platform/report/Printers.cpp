/*
 * Prints page models through Qt's printer classes, behind a service that can be swapped.
 * printService gives the replacement if one is set, else the system service, and printerOrDefault
 * asks whichever is in force. Both printing methods set up a QPrinter and leave the pages to
 * printOn, whose Error passes to the caller.
 */
#include "platform/report/Printers.h"

#include "platform/forms/Dialogs.h"
#include "platform/report/Painter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report
{

namespace
{

class SystemPrintService : public PrintService
{
  public:
    QStringList printers() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }

    // Works without a dialog: an unknown name raises Error and no other printer is tried.
    void print(const PageModel &model, const QString &name, int copies) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) throw Error(QStringLiteral("STAMPANTE %1 NON INSTALLATA").arg(name));
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setCopyCount(copies);
        printOn(model, printer);
    }

    // The dialog writes the user's choice into `printer`, so the name is read back from there. It
    // is returned only after printOn has come back without an Error.
    std::optional<QString> printWithDialog(const PageModel &model, const QString &name, int copies,
                                           const QString &title, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!name.isEmpty()) printer.setPrinterName(name);
        printer.setCopyCount(copies);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        if (forms::ShowModal(dialog) != QDialog::Accepted) return std::nullopt;
        // The job prints the copies it was asked for, whatever the dialog says.
        printer.setCopyCount(copies);
        printOn(model, printer);
        return printer.printerName();
    }

    std::optional<QString> choosePrinter(const QString &name, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!name.isEmpty()) printer.setPrinterName(name);
        QPrintDialog dialog(&printer, parent);
        if (forms::ShowModal(dialog) != QDialog::Accepted) return std::nullopt;
        return printer.printerName();
    }
};

// Not owned: whoever sets it keeps it alive until it is replaced.
PrintService *g_service = nullptr;

} // namespace

PrintService &printService()
{
    static SystemPrintService system;
    return g_service ? *g_service : system;
}

PrintService *setPrintService(PrintService *service)
{
    PrintService *previous = g_service;
    g_service = service;
    return previous;
}

// Blanks around the name are ignored, but case counts. The result is empty when there is no
// default either.
QString printerOrDefault(const QString &name)
{
    PrintService &s = printService();
    if (!name.trimmed().isEmpty() && s.printers().contains(name.trimmed())) return name.trimmed();
    return s.defaultPrinter();
}

} // namespace report
