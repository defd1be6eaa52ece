/*
 * Walks a source tree, reads the include directives of each .h and .cpp file and collects the
 * layering violations. A path alone decides the layer: livelloDi maps its folders to a Livello,
 * and senzaInterfaccia and sottosistemaDi build on that answer. controllaLivelli judges each
 * include as it reads it, but only records links between subsystems, because a cycle shows only
 * once all files have been read. Per-file findings therefore come first, in file name order, and
 * cycles last.
 */
#include "Livelli.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <map>
#include <utility>

namespace nivaro::tools
{

namespace
{

// Serves both as module prefixes in include names and as subfolder names under qtInclude.
const QStringList kModuliGrafici = {"QtGui", "QtWidgets", "QtPrintSupport", "QtCharts"};

QString primaCartella(const QString &percorso)
{
    return percorso.section('/', 0, 0);
}

bool eMotore(const QString &percorso)
{
    const QStringList parti = percorso.split('/');
    // Needs a file below the engine folder: "check/engine/X.h" splits into three parts and passes,
    // "check/engine.h" into two and fails.
    return parti.size() >= 3 && parti[1] == QLatin1String("engine");
}

bool intestazioneGrafica(const QString &nome, const QString &qtInclude)
{
    const QString modulo = nome.section('/', 0, 0);
    // With a slash the module alone decides, so "QtWidgets/QLabel" is graphic without touching the
    // disk.
    if (nome.contains('/')) return kModuliGrafici.contains(modulo);
    if (kModuliGrafici.contains(nome)) return true;
    if (qtInclude.isEmpty() || !nome.startsWith('Q')) return false;
    // A bare class name such as QLabel does not tell its module, so it counts as graphic if a
    // header of that name exists in one of the GUI module folders.
    for (const QString &m : kModuliGrafici)
        if (QFileInfo::exists(qtInclude + '/' + m + '/' + nome)) return true;
    return false;
}

QString nomeLivello(Livello l)
{
    switch (l) {
    case Livello::Piattaforma:
        return QStringLiteral("platform");
    case Livello::Comune:
        return QStringLiteral("common");
    case Livello::Dati:
        return QStringLiteral("data");
    case Livello::Motori:
        return QStringLiteral("engine");
    case Livello::Schermi:
        return QStringLiteral("ui");
    case Livello::Sottosistemi:
        return QStringLiteral("screens");
    case Livello::Programma:
        return QStringLiteral("app");
    }
    return {};
}

// The first include met of one subsystem into another.
struct Inclusione {
    QString file;
    int riga = 0;
    QString nome;
};

} // namespace

Livello livelloDi(const QString &percorso)
{
    const QString prima = primaCartella(percorso);
    if (prima == QLatin1String("platform")) return Livello::Piattaforma;
    if (prima == QLatin1String("common")) return Livello::Comune;
    if (prima == QLatin1String("data")) return Livello::Dati;
    // The engine test must come before the final return, or "check/engine/X.h" would be ranked
    // with the subsystem screens.
    if (prima == QLatin1String("valuation") || eMotore(percorso)) return Livello::Motori;
    if (prima == QLatin1String("ui")) return Livello::Schermi;
    // A file directly under the root, such as "main.cpp", has no folder and belongs to the top
    // layer.
    if (prima == QLatin1String("app") || !percorso.contains('/')) return Livello::Programma;
    return Livello::Sottosistemi;
}

QString sottosistemaDi(const QString &percorso)
{
    // The valuation layer is also Motori but has no engine folder of its own, so "valuation/X.h"
    // gives an empty name.
    if (livelloDi(percorso) != Livello::Sottosistemi && !eMotore(percorso)) return {};
    return primaCartella(percorso);
}

bool senzaInterfaccia(const QString &percorso)
{
    const Livello l = livelloDi(percorso);
    return l == Livello::Comune || l == Livello::Dati || l == Livello::Motori;
}

std::vector<Violazione> controllaLivelli(const QString &src, const QString &qtInclude)
{
    // Group 1 is the opening delimiter, which tells quoted from angle includes; group 2 is the
    // name.
    static const QRegularExpression inclusione(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    std::vector<Violazione> trovate;
    // (from, to) subsystem -> the first include of that direction, files in name order.
    std::map<std::pair<QString, QString>, Inclusione> traSottosistemi;
    const QDir radice(QDir(src).absolutePath());
    QStringList files;
    QDirIterator it(radice.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << radice.relativeFilePath(it.next());
    // Directory iteration has no guaranteed order; sorting makes the first include kept for each
    // direction the same on every run.
    files.sort();
    for (const QString &file : files) {
        QFile f(radice.filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            trovate.push_back({file, 0, {}, QStringLiteral("file non leggibile")});
            continue;
        }
        const Livello proprio = livelloDi(file);
        const bool soloCore = senzaInterfaccia(file);
        const QString sottosistema = sottosistemaDi(file);
        QTextStream in(&f);
        int riga = 0;
        while (!in.atEnd()) {
            const QString testo = in.readLine();
            ++riga;
            const QRegularExpressionMatch m = inclusione.match(testo);
            if (!m.hasMatch()) continue;
            const QString nome = m.captured(2);
            const bool locale = m.captured(1) == QLatin1String("\"");
            auto segnala = [&](const QString &motivo) { trovate.push_back({file, riga, nome, motivo}); };
            if (locale && nome.contains('/')) {
                const Livello incluso = livelloDi(nome);
                // Relies on the enumerators of Livello being declared lowest first. The branches
                // below catch platform headers that this order allows but GUI-free layers may not
                // use.
                if (incluso > proprio)
                    segnala(QStringLiteral("%1 include un livello superiore (%2)")
                                .arg(nomeLivello(proprio), nomeLivello(incluso)));
                else if (soloCore && nome.startsWith(QLatin1String("platform/forms/")))
                    segnala(QStringLiteral("%1 non mostra box né cursori: restituisce l'esito al chiamante")
                                .arg(nomeLivello(proprio)));
                else if (soloCore && (nome.startsWith(QLatin1String("platform/grid/")) ||
                                      nome.startsWith(QLatin1String("platform/report/"))))
                    segnala(QStringLiteral("%1 usa solo Qt Core: griglie e anteprime stanno negli schermi")
                                .arg(nomeLivello(proprio)));
                // Runs whatever the chain above found: "a/engine/X.h" including "b/Y.h" gives a
                // layer finding and also records the link from a to b.
                const QString altro = sottosistemaDi(nome);
                // try_emplace leaves an existing entry alone, so later includes in the same
                // direction do not replace the first.
                if (!sottosistema.isEmpty() && !altro.isEmpty() && altro != sottosistema)
                    traSottosistemi.try_emplace({sottosistema, altro}, Inclusione{file, riga, nome});
            } else if (!locale && soloCore && intestazioneGrafica(nome, qtInclude)) {
                segnala(QStringLiteral("%1 usa solo Qt Core: niente intestazioni grafiche")
                            .arg(nomeLivello(proprio)));
            }
        }
    }
    // Two subsystems that include each other: neither can be read, built or tested first.
    for (const auto &[coppia, andata] : traSottosistemi) {
        // A cycle is stored under both orders of its pair; keeping only the alphabetical one
        // reports it once. With check and situation, (check, situation) is examined and
        // (situation, check) skipped.
        if (coppia.first > coppia.second) continue;
        const auto ritorno = traSottosistemi.find({coppia.second, coppia.first});
        if (ritorno == traSottosistemi.end()) continue;
        const Inclusione &r = ritorno->second;
        trovate.push_back({andata.file, andata.riga, andata.nome,
                           QStringLiteral("ciclo tra i sottosistemi %1 e %2: %3:%4 include %5")
                               .arg(coppia.first, coppia.second, r.file, QString::number(r.riga), r.nome)});
    }
    return trovate;
}

} // namespace nivaro::tools
