// The other copy of the program in the two-copy test: the test's own steps (CopiaProgramma) on the
// client its argument names, in a process of its own. Once its situation is shown it writes
// "PRONTO" and waits for one line on its input: the two PDF files (statement, movement detail),
// separated by a tab, that it prints. Then it writes what it did not expect, one "INATTESO" line
// each, and "FINE", and ends the program from the check as the user does.
#include "CopiaProgramma.h"
#include "ui/Applicazione.h"

#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    nivaro::Applicazione app(argc, argv);
    if (argc != 2) {
        std::cerr << "uso: copia_programma <cliente>\n";
        return 2;
    }
    const std::int32_t cliente = std::stoi(argv[1]);
    QStringList inattesi;
    testavvio::CopiaProgramma(
        cliente,
        [&](const testavvio::Stampa &stampa) {
            std::cout << "PRONTO" << std::endl;
            std::string riga;
            std::getline(std::cin, riga);
            const QStringList pdf = QString::fromStdString(riga).split(QLatin1Char('\t'));
            if (pdf.size() != 2) {
                inattesi << QStringLiteral("riga \"%1\"").arg(QString::fromStdString(riga));
                return;
            }
            stampa(testavvio::EstrattoPerMandato, pdf[0]);
            stampa(testavvio::DettaglioMovimenti, pdf[1]);
        },
        [&](const QStringList &altri) {
            for (const QString &i : inattesi + altri)
                std::cout << "INATTESO " << i.toStdString() << '\n';
            std::cout << "FINE" << std::endl;
        });
    // The program's end ends the process; reaching here is a fault of its own.
    std::cout << "INATTESO il programma non e' finito" << std::endl;
    return 1;
}
