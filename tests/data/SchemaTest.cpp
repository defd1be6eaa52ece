/*
 * Checks the schema scripts built into the program and the functions that cut single tables out of
 * them. TestoSchema gives a script's text, DefinizioneTabella the statements for one table, and
 * the two Crea functions make tables from a script in an open database. The text lookups answer an
 * unknown name with empty text, while creation throws dao::Error.
 */
#include "data/Schema.h"

#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(SchemaIncorporato, ECopiaDegliScriptDelSorgente)
{
    for (const char *nome : {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"}) {
        // Read without the Text flag, so line endings count too: an embedded copy that lags behind
        // the script fails here.
        QFile f(QStringLiteral(NIVARO_SOURCE_DIR "/schema/") + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        EXPECT_EQ(TestoSchema(QString::fromLatin1(nome)), QString::fromUtf8(f.readAll())) << nome;
    }
    EXPECT_TRUE(TestoSchema(QStringLiteral("../CMakeLists.txt")).isEmpty());
}

TEST(SchemaIncorporato, DefinizioneDiUnaTabellaSenzaRighe)
{
    const QString d = DefinizioneTabella(QStringLiteral("DezuVU.sql"), QStringLiteral("TabProdExpo"));
    EXPECT_TRUE(d.startsWith(QStringLiteral("CREATE TABLE TabProdExpo (")));
    EXPECT_TRUE(d.contains(QStringLiteral("CREATE UNIQUE INDEX TabProdExpo_primaria ON TabProdExpo(Riga);")));
    EXPECT_FALSE(d.contains(QStringLiteral("INSERT")));
    EXPECT_FALSE(d.contains(QStringLiteral("TabCategExpo"))) << "only the table asked for";
    EXPECT_TRUE(DefinizioneTabella(QStringLiteral("DezuVU.sql"), QStringLiteral("Inesistente")).isEmpty());
}

TEST(SchemaIncorporato, CreaLaTabellaNelDatabase)
{
    // Declared first, the folder outlives the workspace and the database, which are destroyed
    // before it in reverse order.
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("prova.mdb"));
    dao::Workspace::createDatabase(file);
    dao::Workspace ws;
    const dao::Database db = ws.openWork(file);
    CreaTabellaDaSchema(db, QStringLiteral("DezuVU.sql"), QStringLiteral("TabProdExpo"));
    EXPECT_TRUE(db.tableExists(QStringLiteral("TabProdExpo")));
    EXPECT_THROW(CreaTabellaDaSchema(db, QStringLiteral("DezuVU.sql"), QStringLiteral("TabProdExpo")),
                 dao::Error)
        << "an existing table is refused";
    // The same unknown name only gives an empty text from DefinizioneTabella; here it is an error,
    // so a caller cannot take nothing created for success.
    EXPECT_THROW(CreaTabellaDaSchema(db, QStringLiteral("DezuVU.sql"), QStringLiteral("Inesistente")),
                 dao::Error);
}

// Every table of the four scripts: its definition is its CREATE TABLE statement and, in script
// order, the CREATE INDEX statements on it, as a search of the script for that table finds them.
TEST(SchemaIncorporato, OgniTabellaComeLaCercaLoScript)
{
    // The expected text is built from the script by regular expressions alone, independently of
    // DefinizioneTabella.
    const QRegularExpression tabelle(QStringLiteral(R"(^CREATE TABLE (\w+) \()"),
                                     QRegularExpression::MultilineOption);
    int contate = 0;
    for (const char *nome : {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"}) {
        const QString file = QString::fromLatin1(nome);
        const QString testo = TestoSchema(file);
        for (auto it = tabelle.globalMatch(testo); it.hasNext();) {
            const QString tabella = it.next().captured(1);
            const QString nomeRe = QRegularExpression::escape(tabella);
            // The lazy match, with dots spanning lines, stops at the first line that ends in a
            // closing bracket and semicolon; a greedy one would run on into later tables.
            const QRegularExpression crea(QStringLiteral(R"(^CREATE TABLE %1 \(.*?\);$)").arg(nomeRe),
                                          QRegularExpression::MultilineOption |
                                              QRegularExpression::DotMatchesEverythingOption);
            QString attesa = crea.match(testo).captured(0) + QLatin1Char('\n');
            // Here dots stop at the line end, so a column list has to stand on one line. The
            // bracket after the name keeps out a table with a longer name.
            const QRegularExpression indice(
                QStringLiteral(R"(^CREATE (UNIQUE )?INDEX \w+ ON %1\s*\(.*?\);$)").arg(nomeRe),
                QRegularExpression::MultilineOption);
            for (auto i = indice.globalMatch(testo); i.hasNext();)
                attesa += i.next().captured(0) + QLatin1Char('\n');
            EXPECT_EQ(DefinizioneTabella(file, tabella), attesa) << nome << " " << tabella.toStdString();
            // A name that only begins like a real one must find nothing.
            EXPECT_TRUE(DefinizioneTabella(file, tabella.toUpper() + QStringLiteral("X")).isEmpty());
            ++contate;
        }
    }
    // Without this floor the loops would pass even if no table had been matched.
    EXPECT_GT(contate, 90);
    EXPECT_TRUE(DefinizioneTabella(QStringLiteral("Altro.sql"), QStringLiteral("Clienti")).isEmpty());
}

// Several tables in one pass: all of them with their indexes, or none when one is refused.
TEST(SchemaIncorporato, CreaPiuTabelleTutteONessuna)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("prova.mdb"));
    dao::Workspace::createDatabase(file);
    dao::Workspace ws;
    const dao::Database db = ws.openWork(file);
    const QString script = QStringLiteral("WorkDV.sql");
    CreaTabelleDaSchema(db, script, {QStringLiteral("PrtTesta"), QStringLiteral("MovCliente")});
    EXPECT_TRUE(db.tableExists(QStringLiteral("PrtTesta")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("MovCliente")));
    EXPECT_EQ(db.indexes(QStringLiteral("MovCliente")).size(), 1u);

    // PrtCorpo comes first in both lists and the second name is refused, as unknown or as already
    // created above. Creating the tables one by one without undoing them would leave PrtCorpo
    // behind.
    const QStringList rifiutate[] = {{QStringLiteral("PrtCorpo"), QStringLiteral("Inesistente")},
                                     {QStringLiteral("PrtCorpo"), QStringLiteral("PrtTesta")}};
    for (const QStringList &nomi : rifiutate) {
        EXPECT_THROW(CreaTabelleDaSchema(db, script, nomi), dao::Error) << nomi.join(',').toStdString();
        EXPECT_FALSE(db.tableExists(QStringLiteral("PrtCorpo"))) << nomi.join(',').toStdString();
    }
}

} // namespace
