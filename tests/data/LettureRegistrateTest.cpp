// Reads the program's sources for the statements that tell the guard over shared rows of a read in
// their own SQL, and holds them against the list that says what each compares: a registration
// the list does not name (a save that reads its row again by its key alone) fails here, and so does
// a row read and compared with itself in one statement.
#include "data/LettureRegistrate.h"

#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace nivaro;

namespace
{

// The helpers that build the comparison themselves, and the guard that defines the functions.
const QStringList kAiutanti = {QStringLiteral("src/platform/dao/Guardia.h"),
                               QStringLiteral("src/platform/dao/Guardia.cpp"),
                               QStringLiteral("src/data/RecordLetto.cpp")};

struct Registrazioni {
    int quante = 0;
    QStringList righe;
};

std::map<QString, Registrazioni> ScansionaRegistrazioni()
{
    static const QRegularExpression registrazione(QStringLiteral(R"(dao_(riga|chiave)_letta\(\s*')"));
    const QString radice = QStringLiteral(NIVARO_SOURCE_DIR);
    std::map<QString, Registrazioni> trovate;
    QDirIterator it(radice + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString nome = percorso.mid(radice.size() + 1);
        if (kAiutanti.contains(nome)) continue;
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < righe.size(); ++i) {
            const int n = int(righe[i].count(registrazione));
            if (n == 0) continue;
            trovate[nome].quante += n;
            trovate[nome].righe << QString::number(i + 1);
        }
    }
    return trovate;
}

// Each source that registers a read in its own SQL is in the list with as many statements as it
// holds, and each entry is a source that does: a new registration has to say what it compares.
TEST(LettureRegistrate, OgniRegistrazioneFuoriDagliAiutantiDiceCosaConfronta)
{
    const std::map<QString, Registrazioni> trovate = ScansionaRegistrazioni();
    ASSERT_FALSE(trovate.empty()) << "the scan found the sources";
    std::map<QString, int> elencate;
    for (const LetturaRegistrata &v : LettureRegistrate()) {
        EXPECT_FALSE(elencate.count(QLatin1String(v.file))) << "listed twice: " << v.file;
        elencate[QLatin1String(v.file)] = v.quante;
        EXPECT_GT(QString::fromUtf8(v.confronto).trimmed().size(), 20) << v.file << ": say what it compares";
    }
    for (const auto &[file, r] : trovate) {
        const auto it = elencate.find(file);
        const int attese = it == elencate.end() ? 0 : it->second;
        EXPECT_EQ(r.quante, attese)
            << file.toStdString() << " registers reads in its own SQL at lines "
            << r.righe.join(QStringLiteral(", ")).toStdString()
            << ": read the row again through RecordLetto::controlla, ComeMostrata or RigaComeMostrata "
               "(data/RecordLetto.h), comparing what the user saw, or name the statements in "
               "LettureRegistrate with what they compare";
    }
    for (const auto &[file, quante] : elencate)
        EXPECT_TRUE(trovate.count(file))
            << "no such registration in the sources any more: " << file.toStdString();
}

// A row read and compared in one go is compared with itself: the comparison proves nothing about
// what the user saw, yet the row counts as read for the guard. The row to compare is the one the
// screen read (or, shown nothing, none: RecordLetto::mancante), or the columns it showed.
TEST(LettureRegistrate, NessunaRigaSiConfrontaConSeStessa)
{
    static const QRegularExpression confrontataSubito(
        QStringLiteral(R"(RecordLetto::leggi\([^;]*\)\s*\.\s*controlla\()"));
    const QString radice = QStringLiteral(NIVARO_SOURCE_DIR);
    int file = 0;
    QDirIterator it(radice + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++file;
        const QString testo = QString::fromUtf8(f.readAll());
        QStringList righe;
        for (auto m = confrontataSubito.globalMatch(testo); m.hasNext();)
            righe << QString::number(testo.left(m.next().capturedStart()).count(QLatin1Char('\n')) + 1);
        EXPECT_TRUE(righe.isEmpty()) << percorso.mid(radice.size() + 1).toStdString()
                                     << " compares a row with "
                                     << "itself at lines " << righe.join(QStringLiteral(", ")).toStdString()
                                     << ": compare the row the screen read, or the columns it showed";
    }
    EXPECT_GT(file, 0) << "the scan found the sources";
}

} // namespace
