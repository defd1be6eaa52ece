/*
 * Gives the database tests a fresh workspace for each test and a way to compare errors by number.
 * The set-up creates the files, opens one and attaches the others, then builds all the tables in a
 * single transaction. The helpers send their statements through the work database even when the
 * table lives in another file, since names are found across the attached ones. A derived fixture
 * calls this set-up before its own.
 */
#pragma once
#include "platform/dao/Dao.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

// The error number a call raises, 0 when it raises nothing.
inline int errorOf(const std::function<void()> &f)
{
    // Just dao::Error is turned into a number; another kind of exception passes through to the
    // test.
    try {
        f();
    } catch (const dao::Error &e) {
        return e.number();
    }
    return 0;
}

// Four small database files opened as one workspace, each with a few tables of its own.
class DaoFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *f : {"WorkDV.mdb", "DezuVU.mdb", "VisiteDV.mdb", "IndiciDV.mdb"})
            dao::Workspace::createDatabase(dir.file(QString::fromLatin1(f)));
        ws.open(dao::Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
        ws.attach(dao::Role::Work, dir.file(QStringLiteral("WorkDV.mdb")));
        ws.attach(dao::Role::Visite, dir.file(QStringLiteral("VisiteDV.mdb")));
        ws.attach(dao::Role::Indici, dir.file(QStringLiteral("IndiciDV.mdb")));
        dao::Transaction schema(ws);
        ws.work().runScript(QStringLiteral(R"(
            CREATE TABLE PrtCorpo (CCampo1 TEXT(20) COLLATE NOCASE, CNumero1 REAL);
        )"));
        // The key of TabCambi is unique on currency and date, and the currency ignores case, so
        // 'usd' and 'USD' on one date are duplicates.
        ws.dati().runScript(QStringLiteral(R"(
            CREATE TABLE Clienti (CliCodice INTEGER NOT NULL, CliRagsoc TEXT(35) COLLATE NOCASE,
                                  CliCap TEXT(5) COLLATE NOCASE, CliEta TINYINT, CliNatoIl DATE,
                                  CliNote TEXT, CliSesso TEXT(1) COLLATE NOCASE DEFAULT 'M');
            CREATE UNIQUE INDEX Clienti_primaria ON Clienti (CliCodice);
            CREATE INDEX Clienti_ragsoc ON Clienti (CliRagsoc);
            CREATE TABLE TabCambi (CmbMoneta TEXT(3) COLLATE NOCASE, CmbData REAL, CmbValore REAL);
            CREATE UNIQUE INDEX TabCambi_primaria ON TabCambi (CmbMoneta, CmbData);
        )"));
        ws.indici().runScript(QStringLiteral(R"(
            CREATE TABLE Indici (IndProdotto TEXT(10) COLLATE NOCASE NOT NULL, IndData REAL NOT NULL,
                                 IndValore REAL, IndMoneta TEXT(3) COLLATE NOCASE, IndValoreMon REAL);
            CREATE UNIQUE INDEX Indici_primaria ON Indici (IndProdotto, IndData);
            CREATE INDEX Indici_perdata ON Indici (IndData, IndProdotto);
        )"));
        // This index is not unique, so appointments may share a code.
        ws.visite().runScript(QStringLiteral(R"(
            CREATE TABLE Appuntamenti (ApCodice INTEGER, ApCliente INTEGER, ApData REAL, ApNota TEXT(40) COLLATE NOCASE);
            CREATE INDEX Appuntamenti_primaria ON Appuntamenti (ApCodice);
        )"));
        schema.commit();
    }

    void addIndice(const QString &prodotto, double data, double valore)
    {
        ws.work().execute(
            QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES (?, ?, ?)"),
            {prodotto, data, valore});
    }

    void addCliente(int codice, const QString &ragsoc)
    {
        ws.work().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                          {codice, ragsoc});
    }

    long long count(const QString &table)
    {
        // The table name goes into the SQL text as given, because a name cannot be a bound
        // parameter.
        dao::Recordset rs = ws.work().openRecordset(QStringLiteral("SELECT count(*) AS n FROM ") + table,
                                                    dao::RecordsetType::Snapshot);
        return rs.field(0).toLong();
    }

    // Declared before the workspace, so it is destroyed after it: the workspace goes while its
    // folder object still exists.
    testsupport::TempDir dir;
    dao::Workspace ws;
};

// Prints a case name in failures of table-driven tests.
#define DAO_CASE(c) SCOPED_TRACE(::testing::Message() << "case: " << (c))
