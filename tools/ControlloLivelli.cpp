// The include-layer check of the sources: lists every include that points up a layer or brings a
// GUI header into a GUI-free layer, and fails when there is one.
#include "tools/lib/Livelli.h"

#include <QCoreApplication>
#include <cstdio>

using namespace nivaro::tools;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arg = app.arguments();
    if (arg.size() < 2 || arg.size() > 3) {
        std::fputs("Uso: ControlloLivelli CARTELLA_SRC [CARTELLA_INCLUDE_QT]\n", stderr);
        return 2;
    }
    const auto trovate = controllaLivelli(arg[1], arg.value(2));
    for (const Violazione &v : trovate)
        std::fprintf(stderr, "%s:%d: #include %s: %s\n", qPrintable(v.file), v.riga, qPrintable(v.inclusione),
                     qPrintable(v.motivo));
    if (!trovate.empty()) return 1;
    std::puts("Livelli rispettati.");
    return 0;
}
