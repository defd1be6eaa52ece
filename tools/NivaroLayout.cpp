// Renders a report layout over a work database to PDF, so that a layout can be checked without
// the program: NivaroLayout --layout FILE --db WORKDV [--dati DEZUVU] [--visite F] [--indici F]
// [--formula TEXT] [--lire] --pdf OUT.
#include "platform/dao/Dao.h"
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

// Returns 0 when the PDF is written, 1 when the report or a database fails, and 2 when a required
// option is missing.
int main(int argc, char **argv)
{
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so the variable must be set before it. A platform
    // already chosen in the environment is kept.
    QGuiApplication app(argc, argv);
    QCommandLineParser arg;
    arg.setApplicationDescription("Stampa un layout di report sopra un database di lavoro in un file PDF.");
    arg.addHelpOption();
    arg.addOptions({{"layout", "File del layout.", "FILE"},
                    {"db", "Database di lavoro (WorkDV).", "FILE"},
                    {"dati", "Database operativo da collegare (DezuVU).", "FILE"},
                    {"visite", "Database delle visite da collegare.", "FILE"},
                    {"indici", "Database degli indici da collegare.", "FILE"},
                    {"formula", "Formula di selezione dei record.", "TESTO"},
                    {"lire", "Importi come con la visualizzazione in lire, senza decimali."},
                    {"pdf", "File PDF da scrivere.", "FILE"}});
    // Ends the program by itself on --help or an unknown option, so the check below only has to
    // deal with missing options.
    arg.process(app);
    if (!arg.isSet("layout") || !arg.isSet("db") || !arg.isSet("pdf")) {
        std::fputs("Uso: NivaroLayout --layout FILE --db WORKDV --pdf OUT.pdf [--dati F] [--visite F] "
                   "[--indici F] [--lire]\n",
                   stderr);
        return 2;
    }
    try {
        dao::Workspace ws;
        const dao::Database work = ws.openWork(arg.value("db"));
        // The optional databases are attached before rendering, since renderReport is handed only
        // the work database.
        if (arg.isSet("dati")) ws.attach(dao::Role::Dati, arg.value("dati"));
        if (arg.isSet("visite")) ws.attach(dao::Role::Visite, arg.value("visite"));
        if (arg.isSet("indici")) ws.attach(dao::Role::Indici, arg.value("indici"));
        report::Options opzioni;
        // Changes only the mask, which has no decimals; no conversion of the amounts is asked for
        // here.
        if (arg.isSet("lire")) opzioni.amountMask = QStringLiteral("#,###,###,##0");
        // Without --formula an empty text goes through selectionFromFormula, so both cases take
        // the same path.
        const report::PageModel m = report::renderReport(
            arg.value("layout"), work, report::selectionFromFormula(arg.value("formula")), opzioni);
        report::writePdf(m, arg.value("pdf"));
        std::fprintf(stdout, "%s: %d pagine\n", qPrintable(arg.value("pdf")), int(m.pages.size()));
        return 0;
    } catch (const report::Error &e) {
        // Both handlers print the error's text and fall through to the common return 1.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    } catch (const dao::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    }
    return 1;
}
