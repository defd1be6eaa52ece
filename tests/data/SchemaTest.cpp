#include "data/Schema.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(SchemaIncorporato, ECopiaDegliScriptDelSorgente)
{
    for (const char *nome : {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"}) {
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
    EXPECT_THROW(CreaTabellaDaSchema(db, QStringLiteral("DezuVU.sql"), QStringLiteral("Inesistente")),
                 dao::Error);
}

} // namespace
