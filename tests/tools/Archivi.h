#pragma once
// Helpers of the set-up tool tests: a fresh operator installation from the schema, and the
// four files opened together the way the program opens them.
#include "FileDb.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testtools
{

inline QString cartellaSchema()
{
    return nivaro::tools::cartellaSchemaPredefinita();
}

// One operator's four new databases from the schema, made once for a whole test suite.
class InstallazioneDiSuite : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        s_p = new nivaro::tools::PercorsiInstallazione(
            nivaro::tools::percorsiInstallazione(s_dir->path(), "OP"));
        nivaro::tools::creaDatabaseOperatore(cartellaSchema(), *s_p);
    }
    static void TearDownTestSuite()
    {
        delete s_p;
        delete s_dir;
    }

    static inline testsupport::TempDir *s_dir = nullptr;
    static inline nivaro::tools::PercorsiInstallazione *s_p = nullptr;
};

// The tables the work database reaches in the operational and the visits files (with Indici, the
// fifty links), written out here as the program's own list must match them.
inline const QStringList kCollegateOperativo = {
    "AbbVisite",    "Clienti",     "ClientiNew",      "Cointestatari",   "Colori",        "ColoriGrp",
    "DistBanche",   "DistCausali", "Distinte",        "Distinte04",      "FondiPensione", "Layout",
    "LayOutCol",    "Localita",    "Mandati",         "Moduli",          "Movimenti",     "Movimenti_AZ",
    "ParamImp",     "Percorsi",    "Performance",     "PersPortafoglio", "RelProd",       "Societa",
    "Squadre",      "TabCambi",    "TabCategExpo",    "TabCategorie",    "TabCausali",    "TabEspApp",
    "TabGruppi",    "TabModalita", "TabMultiPartner", "TabNazioni",      "TabProdExpo",   "TabProdotti",
    "TabProvincie", "TabRurivev",  "TabRurivevC",     "tabStatiApp",     "TabTipoEC",     "Documenti",
    "DocumentiCli", "ClientiMM",   "Cedole"};
inline const QStringList kCollegateVisite = {"VisiteN", "Azioni", "Appuntamenti", "TabAzioni"};

// The work database with the other three attached as dati, visite, indici.
std::unique_ptr<FileDb> apriInsieme(const nivaro::tools::PercorsiInstallazione &p);

// Column names of a table, in order.
QStringList colonne(FileDb &db, const QString &schema, const QString &tabella);

// Table names of one schema ("main", "dati", ...), indexes and internal tables left out.
QStringList tabelle(FileDb &db, const QString &schema);

// The whole text of a query's rows, one line per row: for comparing databases.
QStringList righe(FileDb &db, const QString &sql);

// Every stored text longer than the width its column declares, as "table.column: text", in
// all four files.
QStringList testiOltreLaLarghezza(FileDb &db);

// Queries over a book that must return no row; each names what it checks.
struct Controllo {
    const char *nome;
    const char *sql;
};
extern const std::vector<Controllo> kControlliLibro;

} // namespace testtools
