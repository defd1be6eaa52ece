// Creating an installation: where the files go, what the main INI file says, and what is refused.
#include "Archivi.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace nivaro::tools;
using namespace testtools;

namespace
{

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program composes the database paths from the INI values: base folder, operator, file name.
TEST(Installazione, IlFileIniPortaAgliArchiviCreati)
{
    testsupport::TempDir dir;
    // file() only composes the path; the config folder does not exist yet, so the creation has to
    // make it.
    const QString ini = dir.file("config/NivaroPP.ini");
    const PercorsiInstallazione p = percorsiInstallazione(dir.file("inst"), "op1");
    creaInstallazione(cartellaSchema(), p, ini);

    EXPECT_EQ(p.operatore, "OP1");
    // Before :: the name ini means the namespace, because that lookup ignores the local variable
    // of the same name.
    EXPECT_EQ(ini::readString(ini, "BASE", "OPERATORE"), "OP1");
    const QString base = ini::readString(ini, "PATH", "FILE");
    const QString work = ini::readString(ini, "PATH", "WORK");
    // The paths below are joined by plain concatenation, so the base folder must end with the
    // separator.
    EXPECT_TRUE(base.endsWith('/'));
    EXPECT_TRUE(QFileInfo(base).isDir());
    EXPECT_TRUE(QFileInfo(ini::readString(ini, "REPORT", "MODULI")).isDir());
    // The shipped layouts, under the names the program composes, with their pictures.
    for (const char *f : {"ProvaStampa.rpt", "Campione.rpt", "logo.png"})
        EXPECT_TRUE(QFileInfo::exists(ini::readString(ini, "REPORT", "MODULI") + f)) << f;
    const QString op = ini::readString(ini, "BASE", "OPERATORE");
    // The data and visits files sit under the operator's folder, the indices file directly in the
    // base folder, and the work file in the operator's folder under the WORK path.
    for (const QString &f : {base + op + "/DezuVU.mdb", base + op + "/VisiteDV.mdb", base + "IndiciDV.mdb",
                             work + op + "/WorkDV.mdb"})
        EXPECT_TRUE(QFileInfo::exists(f)) << qPrintable(f);
    EXPECT_EQ(base + op + "/DezuVU.mdb", p.dbDati());
    EXPECT_EQ(work + op + "/WorkDV.mdb", p.dbWork());

    // Profile with the default database names, and the causal codes the schema ships.
    EXPECT_EQ(ini::readString(ini, "PARAMETRI", "Finanziaria"), "0");
    EXPECT_EQ(ini::readString(ini, "RAS", "DATI"), "");
    EXPECT_EQ(ini::readString(ini, "EURO", "CODEUR"), "EUR");
    auto db = apriInsieme(p);
    for (const char *chiave : {"SaldoIni+", "SaldoIni-", "CauPlus", "CauMinus", "CauRateo"}) {
        const QString codice = ini::readString(ini, "PARAMETRI", chiave);
        EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabCausali WHERE Codice = ?", {codice}).toInt(), 1)
            << chiave;
    }
    const struct {
        const char *chiave;
        int azione;
    } liste[] = {{"Causali0", 12}, {"Causali1", 13}};
    // Each key holds codes separated by '|'; with SkipEmptyParts a value such as "A||B|" yields A
    // and B. A code absent from the table gives an invalid QVariant, which toInt() turns into 0,
    // and so fails against 12 or 13.
    for (const auto &l : liste)
        for (const QString &codice :
             ini::readString(ini, "PARAMETRI", l.chiave).split('|', Qt::SkipEmptyParts))
            EXPECT_EQ(db->valore("SELECT Azione FROM TabCausali WHERE Codice = ?", {codice}).toInt(),
                      l.azione);
}

TEST(Installazione, SecondoOperatoreCondivideGliIndici)
{
    testsupport::TempDir dir;
    const PercorsiInstallazione a = percorsiInstallazione(dir.path(), "A");
    creaDatabaseOperatore(cartellaSchema(), a);
    {
        FileDb indici(a.dbIndici(), false);
        // This row marks the file: after the second operator is created, a count of 1 shows that
        // the indices were neither remade nor emptied.
        indici.esegui("INSERT INTO Indici VALUES ('0001', 45000, 1, 'EUR', 1)");
    }
    const PercorsiInstallazione b = percorsiInstallazione(dir.path(), "B");
    creaDatabaseOperatore(cartellaSchema(), b);
    EXPECT_EQ(a.dbIndici(), b.dbIndici());
    EXPECT_NE(a.dbDati(), b.dbDati());
    EXPECT_TRUE(QFileInfo::exists(b.dbDati()));
    EXPECT_EQ(apriInsieme(b)->valore("SELECT COUNT(*) FROM Indici").toInt(), 1);
}

TEST(Installazione, NonSovrascriveNulla)
{
    testsupport::TempDir dir;
    const QString ini = dir.file("NivaroPP.ini");
    const PercorsiInstallazione p = percorsiInstallazione(dir.path(), "OP");
    creaInstallazione(cartellaSchema(), p, ini);
    {
        // The connection is closed at the end of the block, before the file's bytes are taken for
        // the comparison.
        FileDb dati(p.dbDati(), false);
        dati.esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'TIZIO')");
    }
    const QByteArray primaDati = contenuto(p.dbDati());
    const QByteArray primaIni = contenuto(ini);

    EXPECT_THROW(creaInstallazione(cartellaSchema(), p, ini), ErroreStrumenti);
    EXPECT_THROW(creaDatabaseOperatore(cartellaSchema(), p), ErroreStrumenti);
    EXPECT_THROW(scriviIniPrincipale(ini, p), ErroreStrumenti);
    // A work database left alone still counts as the operator's: nothing is remade.
    QFile::remove(p.dbDati() + ".x");
    // The data file is moved aside, not deleted, so that it can be put back and compared byte for
    // byte at the end.
    QFile::rename(p.dbDati(), p.dbDati() + ".x");
    EXPECT_THROW(creaDatabaseOperatore(cartellaSchema(), p), ErroreStrumenti);
    EXPECT_FALSE(QFileInfo::exists(p.dbDati()));
    QFile::rename(p.dbDati() + ".x", p.dbDati());

    EXPECT_EQ(contenuto(p.dbDati()), primaDati);
    EXPECT_EQ(contenuto(ini), primaIni);
}

TEST(Installazione, OperatoreNonValido)
{
    // The operator name becomes a folder name in the paths, so an empty or blank one and those
    // holding a separator or '..' are refused.
    for (const char *op : {"", "  ", "../X", "A/B", ".."})
        EXPECT_THROW(percorsiInstallazione("/tmp/x", op), ErroreStrumenti) << op;
}

// A schema that fails part way leaves no database behind, so a later run starts clean.
TEST(Installazione, SchemaErratoNonLasciaArchiviAMeta)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file("schema"));
    for (const QString &f : kFileSchema)
        ASSERT_TRUE(QFile::copy(cartellaSchema() + "/" + f, dir.file("schema/" + f)));
    {
        QFile visite(dir.file("schema/VisiteDV.sql"));
        ASSERT_TRUE(visite.open(QIODevice::Append));
        // The leading newline keeps the statement apart from the last line of the script, and the
        // end of the block closes the file, so the text is written out before the schema is read.
        visite.write("\nINSERT INTO TabellaCheNonEsiste VALUES (1);\n");
    }
    const PercorsiInstallazione p = percorsiInstallazione(dir.file("inst"), "OP");
    // A try block is used because the text of the error is checked too: it must name the script
    // that failed.
    try {
        creaDatabaseOperatore(dir.file("schema"), p);
        FAIL() << "schema errato accettato";
    } catch (const ErroreStrumenti &e) {
        EXPECT_TRUE(e.testo().contains("VisiteDV.sql")) << qPrintable(e.testo());
    }
    // The indices file must be gone too, as no other operator had made it before this run.
    for (const QString &f : {p.dbDati(), p.dbVisite(), p.dbWork(), p.dbIndici()})
        EXPECT_FALSE(QFileInfo::exists(f)) << qPrintable(f);
    // Once the schema is right, the same installation can be made.
    EXPECT_NO_THROW(creaDatabaseOperatore(cartellaSchema(), p));
}

TEST(Installazione, SchemaMancante)
{
    testsupport::TempDir dir;
    const PercorsiInstallazione p = percorsiInstallazione(dir.file("inst"), "OP");
    EXPECT_THROW(creaDatabaseOperatore(dir.file("nessuno"), p), ErroreStrumenti);
    EXPECT_FALSE(QFileInfo::exists(p.dbDati()));
}

} // namespace

namespace
{

// Data that cannot be written leave no installation behind; an indices file that another
// operator already uses stays.
TEST(Installazione, RiempimentoFallitoNonLasciaNulla)
{
    testsupport::TempDir dir;
    // Another operator comes first, so the indices file exists before the installation under test.
    creaDatabaseOperatore(cartellaSchema(), percorsiInstallazione(dir.path(), "ALTRO"));
    const PercorsiInstallazione p = percorsiInstallazione(dir.path(), "OP");
    const QString ini = dir.file("NivaroPP.ini");
    EXPECT_THROW(creaInstallazioneCon(cartellaSchema(), p, ini,
                                      [](const PercorsiInstallazione &) { throw ErroreStrumenti("guasto"); }),
                 ErroreStrumenti);
    for (const QString &f : {p.dbDati(), p.dbVisite(), p.dbWork(), ini})
        EXPECT_FALSE(QFileInfo::exists(f)) << qPrintable(f);
    EXPECT_TRUE(QFileInfo::exists(p.dbIndici()));

    bool riempita = false;
    // The same paths can be used again because nothing of this operator was left behind; its
    // existing files would be refused. The flag shows that the filling function is called.
    creaInstallazioneCon(cartellaSchema(), p, ini, [&](const PercorsiInstallazione &) { riempita = true; });
    EXPECT_TRUE(riempita);
    EXPECT_TRUE(QFileInfo::exists(p.dbDati()));
    EXPECT_TRUE(QFileInfo::exists(ini));
}

} // namespace
