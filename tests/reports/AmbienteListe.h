/*
 * Prepares the data for tests of list types and column layouts: an opened installation with five
 * categories and an INI path in a temporary folder. A derived test adds list types with tipo(),
 * runs the code under test, and reads the results back through righeTipo() and chiaveIni(). The
 * INI path and the parameter are globals, so they are set again for every test.
 */
#pragma once
// An opened installation with categories, a main INI file of its own and scripted boxes, for the
// list-type and column-layout tests.
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include <QStringList>

namespace testliste
{

class AmbienteListe : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        // The base set-up and the opening come first, since the inserts below need the data in
        // place.
        AmbienteDati::SetUp();
        apri();
        nivaro::gPathIni = ini.file(QStringLiteral("Nivaro.ini"));
        nivaro::gParametro = 0;
        // Codice, Tipo, Totale, BuoniCattivi
        const char *categorie[][4] = {{"AZIONARI", "S", "A", "B"},
                                      {"BILANCIATI", "N", "B", "C"},
                                      {"LIQUIDITA", "N", "A", "B"},
                                      {"OBBLIGAZIONARI", "S", "C", "B"},
                                      {"IMMOBILIARI", "N", "C", "A"}};
        for (const auto &c : categorie)
            esegui(QStringLiteral(
                       "INSERT INTO TabCategorie (Codice, Tipo, Totale, BuoniCattivi) VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::fromLatin1(c[2]),
                    QString::fromLatin1(c[3])});
    }
    void TearDown() override
    {
        // The global would otherwise still name a file in a folder that goes away with this
        // fixture.
        nivaro::gPathIni.clear();
        AmbienteDati::TearDown();
    }

    // One row per category; an empty list stores nothing, so the type would not exist.
    void tipo(const QString &nome, const QStringList &categorie)
    {
        for (const QString &c : categorie)
            esegui(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES (?, ?)"), {nome, c});
    }
    // Sorted by category, so expected lists must be alphabetical whatever the order of insertion.
    QStringList righeTipo(const QString &nome)
    {
        QStringList l;
        dao::Recordset rs = nivaro::gDbDati.openRecordset(
            QStringLiteral("SELECT Categoria FROM TabTipoEC WHERE Codice = ? ORDER BY Categoria"),
            dao::RecordsetType::Snapshot, {nome});
        for (; !rs.eof(); rs.moveNext())
            l << rs.field(0).toString();
        return l;
    }
    QString chiaveIni(const QString &sezione, const QString &chiave)
    {
        return ini::readString(nivaro::gPathIni, sezione, chiave);
    }

    testsupport::TempDir ini;
    testsupport::ScriptedDialogs box;
};

} // namespace testliste
