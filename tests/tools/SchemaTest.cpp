// The four schema files: every table, its place, column order where rows are copied by
// position, widths, case-insensitive text, named indexes and the rows shipped.
#include "Archivi.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nivaro::tools;
using namespace testtools;

namespace
{

// Opens the four database files of an installation as one SQLite connection and compares what they
// really contain with lists written out here. Each test gets its own connection from SetUp, where
// the work database is main and the others are dati, visite and indici. Structure is read back
// through tabelle, colonne, dichiarazione and indici, and content through plain SQL. The expected
// lists are written by hand, so a change to a schema must be repeated here in each list that names
// the table or column.
class Schema : public InstallazioneDiSuite
{
  protected:
    void SetUp() override { db = apriInsieme(*s_p); }

    std::unique_ptr<FileDb> db;
};

// The tables expected in one file; schema is the name the file goes by on the connection, so it
// can be passed straight to tabelle.
struct FileAtteso {
    const char *schema;
    QStringList tabelle;
};

// The complete content of each file: 54 names in dati, 6 in visite, 1 in indici and 34 in main. A
// new table needs its name here and a new total in OgniFileHaEsattamenteLeSueTabelle.
const FileAtteso kTabelle[] = {
    {"dati",
     {"Clienti",
      "ClientiNew",
      "Cointestatari",
      "Mandati",
      "MandatiPac",
      "Cedole",
      "Movimenti",
      "Movimenti_AZ",
      "TabProdotti",
      "TabMultiPartner",
      "TabCambi",
      "TabNazioni",
      "TabProdExpo",
      "TabCategExpo",
      "TabCausali",
      "TabCategorie",
      "TabGruppi",
      "ColoriGrp",
      "TabTipiMand",
      "TabBuoCat",
      "TabTipiPac",
      "TabCliRelazioni",
      "TabCliRiconoscimenti",
      "TabCliReferenze",
      "TabCliAttivita",
      "TabProvincie",
      "TabModalita",
      "LOCALITA",
      "TabTipoEC",
      "PersPortafoglio",
      "Performance",
      "Layout",
      "LayOutCol",
      "Colori",
      "Moduli",
      "FondiPensione",
      "Percorsi",
      "AbbVisite",
      "Squadre",
      "TabEspApp",
      "tabStatiApp",
      "Distinte04",
      "DistCausali",
      "TabRurivev",
      "TabRurivevC",
      "DistBanche",
      "Distinte",
      "ParamImp",
      "RelProd",
      "Societa",
      "Documenti",
      "DocumentiCli",
      "ClientiMM",
      "SegniCartelle"}},
    {"visite", {"VisiteN", "VisiteNBk", "Appuntamenti", "TabAzioni", "Azioni", "WkAzioni"}},
    {"indici", {"Indici"}},
    {"main",
     {"PrtTesta",     "PrtCorpo",          "PrtPiede",       "PrtClienti",   "WPrtClienti", "PrtPensioni",
      "WprtAppunt",   "PrtAppunt",         "MovimentiFinti", "CliCkPersCli", "WWkPersCli",  "WkPersCli",
      "ChkVarSaldi",  "WkPersPortafoglio", "BkPerformance",  "MovCliente",   "MovCliBC",    "MovMovBC",
      "MovCliSaldo",  "MovPersCli",        "MovCkPersCli",   "MovPensione",  "MovCliInd",   "WCedole",
      "BuoniCattivi", "QMandati",          "Liquidazioni",   "MovDezeza",    "MovWeek",     "WVarIndici",
      "WMovXprod",    "SWMovXprod",        "UltVisite",      "MovPersPort"}},
};

// Lowers the names because SQLite ignores case in table names, and returns a set so that the order
// of the lists does not count. Names differing only in case, or repeated, fall together into one
// entry.
QSet<QString> minuscole(const QStringList &l)
{
    QSet<QString> s;
    for (const QString &x : l)
        s.insert(x.toLower());
    return s;
}

TEST_F(Schema, OgniFileHaEsattamenteLeSueTabelle)
{
    int totale = 0;
    for (const FileAtteso &f : kTabelle) {
        SCOPED_TRACE(f.schema);
        // Equality of the sets works both ways: a table missing from the file fails, and so does
        // one the file has but the list lacks.
        EXPECT_EQ(minuscole(tabelle(*db, f.schema)), minuscole(f.tabelle));
        totale += int(f.tabelle.size());
    }
    // Counts the entries of the lists, not of the sets. A name written twice in one list would
    // vanish in the set comparison above but still push this total past 95.
    EXPECT_EQ(totale, 95);
}

// SQLite resolves an unqualified name by taking the first database that has it, main before the
// attached ones. A name present in two files would leave one of the two tables out of reach
// without its prefix, with no error to show it.
TEST_F(Schema, NessunNomeDiTabellaInDueFile)
{
    QHash<QString, QString> dove;
    for (const char *schema : {"main", "dati", "visite", "indici"})
        for (const QString &t : tabelle(*db, schema)) {
            const QString chiave = t.toLower();
            // Looked up before the insert below, so on a clash dove still holds the file where the
            // name was met first and the message can give both.
            EXPECT_FALSE(dove.contains(chiave))
                << qPrintable(t) << " in " << schema << " e " << qPrintable(dove.value(chiave));
            dove.insert(chiave, schema);
        }
}

// The fifty links of the work database: every name reaches, unqualified, the table of its file.
TEST_F(Schema, OgniTabellaCollegataSiRaggiungeDalDatabaseDiLavoro)
{
    // Fixes the number of links itself: the two lists plus the single table Indici must make 50,
    // so a name dropped from a list cannot pass unnoticed through the loops below.
    ASSERT_EQ(kCollegateOperativo.size() + kCollegateVisite.size() + 1, 50);

    // Checks one link in three steps: the plain name runs in a statement, the table is in the
    // expected file, and no file searched earlier has the same name. The first step alone would
    // also pass on a table of another file.
    auto verifica = [&](const QString &nome, const QString &schema) {
        SCOPED_TRACE(nome.toStdString());
        // The unqualified statement must run, and no table of another file may take the name first.
        EXPECT_NO_THROW(db->valore("SELECT COUNT(*) FROM " + nome));
        const QStringList qui = tabelle(*db, schema);
        EXPECT_TRUE(minuscole(qui).contains(nome.toLower()));
        // Walks the files in search order and stops at the table's own. For dati only main is
        // examined, for visite main and dati, and for indici, which is not in the list, all three.
        for (const char *prima : {"main", "dati", "visite"}) {
            if (schema == prima) break;
            EXPECT_FALSE(minuscole(tabelle(*db, prima)).contains(nome.toLower())) << "nascosta da " << prima;
        }
    };
    for (const QString &t : kCollegateOperativo)
        verifica(t, "dati");
    for (const QString &t : kCollegateVisite)
        verifica(t, "visite");
    verifica("Indici", "indici");
}

// Builds numbered column names with both ends included: serie("PCampo", 1, 3) gives PCampo1,
// PCampo2, PCampo3. If a is less than da the list is empty.
QStringList serie(const QString &prefisso, int da, int a)
{
    QStringList l;
    for (int i = da; i <= a; ++i)
        l << prefisso + QString::number(i);
    return l;
}

// Tables copied or written by position: their columns, in this order, from the first.
TEST_F(Schema, OrdineDelleColonneDoveConta)
{
    // The lists below are shared by a table and its copies, so one edit changes what is expected
    // of all of them. INSERT ... SELECT * pairs columns by position and ignores names: two columns
    // swapped in one table alone would put values in the wrong field without an error.
    const QStringList clienti = {"CliCodice",       "CliRagsoc",        "CliRagsocEstesa", "CliIndirizzo",
                                 "CliLocalita",     "CliCap",           "CliProvincia",    "CliNazione",
                                 "CliTelefono",     "CliTelefono1",     "CliTelefono2",    "CliTelefono3",
                                 "CliPartitaIva",   "CliCodiceFiscale", "CliAgevolazione", "CliSesso",
                                 "CliUltimaVisita", "CliNatoA",         "CliNatoIl",       "CliDocumTipo",
                                 "CliDocumento",    "CliDocRilascA",    "CliDocRilascIl",  "CliContoCo",
                                 "CliVisite",       "CliOraVisita",     "CliCategoria",    "CliNote",
                                 "CliEta",          "CliRischio",       "CliRischioData",  "CliRelazione",
                                 "CliRiconosci",    "CliReferenze",     "CliAttivita",     "CliAbbinamento"};
    const QStringList movimenti = {
        "MovCodice",     "MovMandato", "MovCausale",     "MovData",      "MovQuote",     "MovMonetaImp",
        "MovImportoMon", "MovSpese",   "MovCommissioni", "MovMonetaInd", "MovIndiceMon", "MovIndiceCmb",
        "MovImporto",    "MovIndice",  "MovTipo",        "MovPerc1",     "MovPerc2",     "MovDataBc"};
    const QStringList mandati = {
        "ManMandato",       "ManProdotto", "ManPiano",        "ManTipo",         "ManScadenza",
        "ManScadenzaImp",   "ManRata",     "ManRataImp",      "ManPeriodo",      "ManTipoPeriodo",
        "ManStato",         "ManISIN",     "ManEmissioneDat", "ManEmissioneImp", "ManAcquistoDat",
        "ManAcquistoImp",   "ManCedola",   "ManCommissioni",  "ManTassazione",   "ManContraente",
        "ManAssicurato",    "ManNote",     "ManSito",         "ManUId",          "ManPassWd",
        "ManFrazionamento", "ManPercorso", "ManDAS",          "ManMappa",        "ManChiuso"};
    const QStringList appunt = {"PaPrg",         "PaCodice",       "PaRagsoc",   "PaIndirizzo", "PaLocalita",
                                "PaCap",         "PaProvincia",    "PaTelefono", "PaTelefono1", "PaTelefono2",
                                "PaAbbinamento", "PaUltimaVisita", "PaTipo",     "PaData",      "PaCauCod",
                                "PaCauDescr",    "PaColore",       "PaOrigine",  "PaStato",     "PaChiuso"};
    const QStringList performance = {"PfCodice", "PfPrfMin", "PfPrfMax", "PfAlcMin", "PfAlcMax",
                                     "PfRendim", "PfVarian", "PfVarInf", "PfVarSup"};
    const QStringList cedole = {"CeMandato",     "CeData",  "CeImporto", "CeSpese",
                                "CeCommissioni", "CeStato", "CeMovPlus", "CeMovPrel"};
    const QStringList visite = {"VsCliente",     "VsData",        "VsVersato",   "VsPrelevato",
                                "VsTrasferitoP", "VsTrasferitoN", "VsSaldo",     "VsDataSaldo",
                                "VsPercAss",     "VsPercTir",     "VsTipoElenco"};
    const QStringList wk = {"WkMandato",    "WkGruppo",     "WkProdotto",   "WkProdDescr",  "WkVersato",
                            "WkInvEff",     "WkPesoInvEff", "WkSaldo",      "WkDifferenza", "WkDiffPerc",
                            "WkTirx",       "WkPesoSaldo",  "WkColore",     "WkSfondo",     "WkAdeguaMin",
                            "WkAdeguaMax",  "WkPercPrfMin", "WkPercPrfMax", "WkPercAlcMin", "WkPercAlcMax",
                            "WkvarSaldMin", "WkvarSaldMax"};
    const QStringList xprod = {"Qsel",         "QSaldoIni",   "QSaldo",    "QSpese",
                               "MovMandato",   "CliCodice",   "CliRagsoc", "CliRagsocEstesa",
                               "CliIndirizzo", "CliLocalita", "CliCap",    "CliProvincia"};
    const QStringList codiceDescrizione = {"Codice", "Descrizione"};

    // With a total given, a column added at the end fails too. With -1 only the leading columns
    // are fixed: BuoniCattivi must start with ClaSaldo1 to ClaSaldo9 and may go on with others.
    // PrtPiede needs 20 PCampo and then 60 PNumero, 80 in all.
    const struct {
        const char *schema, *tabella;
        QStringList inizio; // the first columns, in order
        int totale;         // the number of columns, -1 when free
    } casi[] = {
        {"dati", "Clienti", clienti, 36},
        {"main", "PrtClienti", clienti, 36},
        {"main", "WPrtClienti", clienti, 36},
        {"dati", "Mandati", mandati, 30},
        {"dati", "Movimenti", movimenti, 18},
        {"dati", "Movimenti_AZ", movimenti, 18},
        {"main", "MovCliente", movimenti, 18},
        {"main", "MovCliBC", movimenti, 18},
        {"main", "MovMovBC", movimenti, 18},
        {"main", "MovCliSaldo", movimenti, 18},
        {"main", "MovPersCli", movimenti, 18},
        {"main", "MovCkPersCli", movimenti, 18},
        {"main", "MovPersPort", movimenti, 18},
        {"main", "MovPensione", movimenti, 18},
        {"main", "MovCliInd", movimenti, 18},
        {"dati", "Cedole", cedole, 8},
        {"main", "WCedole", cedole, 8},
        {"dati", "Performance", performance, 9},
        {"main", "BkPerformance", performance, 9},
        {"visite", "VisiteN", visite, 11},
        {"visite", "VisiteNBk", visite, 11},
        {"main", "WprtAppunt", appunt, 20},
        {"main", "PrtAppunt", appunt, 20},
        {"main", "WWkPersCli", wk, 22},
        {"main", "WkPersCli", wk, 22},
        {"main", "WMovXprod", xprod, 12},
        {"main", "SWMovXprod", xprod, 12},
        {"main", "PrtPiede", serie("PCampo", 1, 20) + serie("PNumero", 1, 60), 80},
        {"main", "BuoniCattivi", serie("ClaSaldo", 1, 9), -1},
        {"visite", "WkAzioni", {"TbaCodice", "TbaDescrizione", "TbaColore"}, 3},
        {"main", "Liquidazioni", {"Nome", "Conto", "Fondo", "Mandato", "Codice"}, 5},
        {"main", "MovDezeza", {"MovData", "MovImporto", "MovCausale"}, 3},
        {"main",
         "UltVisite",
         {"UvCodice", "UvNome", "UvIndirizzo", "UvCAP", "UvLocalita", "UvData1", "UvSaldo1", "UvAss1",
          "UvTir1", "UvNumVis", "UvSaldoTot"},
         11},
        {"dati", "TabProdExpo", {"Codice", "Riga", "Colonna"}, 3},
        {"dati", "TabProvincie", codiceDescrizione, -1},
        {"dati", "TabModalita", codiceDescrizione, -1},
        {"dati", "TabNazioni", codiceDescrizione, -1},
        {"dati", "TabTipiMand", codiceDescrizione, -1},
        {"dati", "TabCliRelazioni", codiceDescrizione, 2},
        {"dati", "TabCliRiconoscimenti", codiceDescrizione, 2},
        {"dati", "TabCliReferenze", codiceDescrizione, 2},
        {"dati", "TabCliAttivita", codiceDescrizione, 2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tabella);
        const QStringList reali = colonne(*db, c.schema, c.tabella);
        // mid returns what there is when the table has fewer columns than expected, so a short
        // table shows up as a difference between two lists and not as an access out of range.
        EXPECT_EQ(reali.mid(0, c.inizio.size()), c.inizio);
        if (c.totale >= 0) {
            EXPECT_EQ(reali.size(), c.totale);
        }
    }
}

// What a CREATE TABLE says of one column: the declared type as written, the collation, and whether
// it is NOT NULL.
struct Colonna {
    QString tipo;
    QString collazione;
    bool obbligatoria;
};

// Asks SQLite for the metadata of one column. When the table or column does not exist the result
// is an empty Colonna, whose empty type equals none of the types the tests expect, so a misspelt
// name fails the comparison instead of passing.
Colonna dichiarazione(FileDb &db, const QString &schema, const QString &tabella, const QString &colonna)
{
    const char *tipo = nullptr;
    const char *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    const int rc =
        sqlite3_table_column_metadata(db.handle(), schema.toUtf8().constData(), tabella.toUtf8().constData(),
                                      colonna.toUtf8().constData(), &tipo, &coll, &notNull, &pk, &autoinc);
    if (rc != SQLITE_OK) return {};
    // The texts are copied into QString at once because tipo and coll point into memory owned by
    // SQLite, valid only until the next call to it.
    return {QString::fromUtf8(tipo), QString::fromUtf8(coll), notNull != 0};
}

// The declared type says the old field type and width; the DAO layer and the screens read them.
TEST_F(Schema, OgniColonnaHaUnTipoNoto)
{
    // The only text columns allowed to declare no width. The entries are compared exactly, case
    // included, with the schema.table.column name built in the loop, so a new memo field has to be
    // added here in the spelling of its CREATE TABLE.
    const QSet<QString> memo = {"dati.Clienti.CliNote",        "main.PrtClienti.CliNote",
                                "main.WPrtClienti.CliNote",    "dati.Mandati.ManNote",
                                "main.BuoniCattivi.ClaCodici", "main.PrtPensioni.Note"};
    // Anchored at both ends, so TEXT(35) gives 35 while a bare TEXT, VARCHAR(35) or TEXT(35)
    // followed by anything else is rejected.
    const QRegularExpression testo("^TEXT\\((\\d+)\\)$");
    for (const char *schema : {"main", "dati", "visite", "indici"})
        for (const QString &t : tabelle(*db, schema))
            for (const QString &c : colonne(*db, schema, t)) {
                const QString nome = QString("%1.%2.%3").arg(schema, t, c);
                SCOPED_TRACE(nome.toStdString());
                const Colonna d = dichiarazione(*db, schema, t, c);
                // Numeric columns end here: the collation and the width below concern text alone.
                if (d.tipo == "INTEGER" || d.tipo == "REAL") continue;
                // NOCASE has to be declared on every text column, memos included, since a column
                // without it compares by bytes and a search for si+ would no longer find SI+.
                EXPECT_EQ(d.collazione, "NOCASE");
                if (memo.contains(nome)) {
                    EXPECT_EQ(d.tipo, "TEXT");
                } else {
                    const auto m = testo.match(d.tipo);
                    ASSERT_TRUE(m.hasMatch()) << qPrintable(d.tipo);
                    EXPECT_GT(m.captured(1).toInt(), 0);
                    EXPECT_LE(m.captured(1).toInt(), 255);
                }
            }
}

// Pins single declarations where OgniColonnaHaUnTipoNoto only asks for a known form: TEXT(34) for
// CliRagsoc would pass there and fail here. The types are compared as text, so the spelling counts
// as well.
TEST_F(Schema, LarghezzeETipiStabiliti)
{
    const struct {
        const char *schema, *tabella, *colonna, *tipo;
    } casi[] = {
        {"dati", "Clienti", "CliCodice", "INTEGER"},
        {"dati", "Clienti", "CliRagsoc", "TEXT(35)"},
        {"dati", "Clienti", "CliCap", "TEXT(5)"},
        {"dati", "Clienti", "CliProvincia", "TEXT(3)"},
        {"dati", "Clienti", "CliTelefono", "TEXT(14)"},
        {"dati", "Clienti", "CliCodiceFiscale", "TEXT(16)"},
        {"dati", "Clienti", "CliVisite", "TEXT(13)"},
        {"dati", "Clienti", "CliDocRilascIl", "TEXT(10)"},
        {"dati", "Clienti", "CliUltimaVisita", "INTEGER"},
        {"dati", "Clienti", "CliNatoIl", "REAL"},
        {"dati", "Clienti", "CliAbbinamento", "INTEGER"},
        {"dati", "Mandati", "ManMandato", "TEXT(21)"},
        {"dati", "Mandati", "ManISIN", "TEXT(12)"},
        {"dati", "Mandati", "ManSito", "TEXT(60)"},
        {"dati", "Mandati", "ManPassWd", "TEXT(18)"},
        {"dati", "Cointestatari", "CoMandato", "TEXT(21)"},
        {"dati", "Movimenti", "MovMandato", "TEXT(21)"},
        {"dati", "Movimenti", "MovCausale", "TEXT(5)"},
        {"dati", "Movimenti", "MovData", "REAL"},
        {"dati", "Movimenti", "MovQuote", "REAL"},
        {"dati", "Movimenti", "MovIndiceCmb", "REAL"},
        {"dati", "Movimenti", "MovMonetaImp", "TEXT(3)"},
        {"dati", "TabCausali", "Codice", "TEXT(5)"},
        {"dati", "TabNazioni", "Descrizione", "TEXT(17)"},
        {"dati", "TabProdExpo", "Codice", "TEXT(4)"},
        {"dati", "TabCategorie", "Codice", "TEXT(40)"},
        {"dati", "TabCategorie", "Colore", "INTEGER"},
        {"dati", "TabTipiMand", "Tipo", "INTEGER"},
        {"dati", "TabModalita", "Codice", "TEXT(2)"},
        {"dati", "LOCALITA", "LocLocalita", "TEXT(50)"},
        {"dati", "Percorsi", "Codice", "TEXT(20)"},
        {"dati", "Cedole", "CeStato", "INTEGER"},
        {"visite", "VisiteN", "VsPercAss", "REAL"},
        {"visite", "TabAzioni", "TbaColore", "INTEGER"},
        {"visite", "TabAzioni", "TbaDescrizione", "TEXT(25)"},
        {"indici", "Indici", "IndData", "REAL"},
        {"main", "MovimentiFinti", "FinIndice", "REAL"},
        {"dati", "tabStatiApp", "Colore", "INTEGER"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QString("%1.%2").arg(c.tabella, c.colonna).toStdString());
        EXPECT_EQ(dichiarazione(*db, c.schema, c.tabella, c.colonna).tipo, c.tipo);
    }
    EXPECT_TRUE(dichiarazione(*db, "dati", "LOCALITA", "LocCAP").obbligatoria);
    EXPECT_FALSE(dichiarazione(*db, "dati", "LOCALITA", "LocPrefisso").obbligatoria);
}

struct Indice {
    QString nome;
    QStringList campi;
    bool unico;
};

std::vector<Indice> indici(FileDb &db, const QString &schema, const QString &tabella)
{
    std::vector<Indice> out;
    Istruzione q(db, "SELECT name, \"unique\" FROM pragma_index_list(?, ?) WHERE origin = 'c' ORDER BY name");
    q.apri({tabella, schema});
    while (q.prossima()) {
        Indice i{q.colonna(0).toString(), {}, q.colonna(1).toInt() != 0};
        // Ordered by seqno, the position in the key: (CoMandato, CoCliente) and (CoCliente,
        // CoMandato) are different indexes and serve different searches.
        Istruzione c(db, "SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno");
        c.apri({i.nome, schema});
        while (c.prossima())
            i.campi << c.colonna(0).toString();
        out.push_back(i);
    }
    return out;
}

// Checks the columns of each index in key order and whether it is unique. Uniqueness matters to
// the program's INSERT OR IGNORE copies, which skip a row only when a unique key refuses it.
TEST_F(Schema, IndiciConNomeEChiavi)
{
    const struct {
        const char *schema, *tabella, *indice;
        QStringList campi;
        bool unico;
    } casi[] = {
        {"dati", "Clienti", "primaria", {"CliCodice"}, true},
        {"dati", "Cointestatari", "ManCli", {"CoMandato", "CoCliente"}, true},
        {"dati", "Cointestatari", "CliMan", {"CoCliente", "CoMandato"}, false},
        {"dati", "Cointestatari", "Intestato", {"CoIntestato", "CoMandato"}, false},
        {"dati", "Mandati", "primaria", {"ManMandato"}, true},
        {"dati", "Mandati", "PerProdotto", {"ManProdotto", "ManMandato"}, false},
        {"dati", "MandatiPac", "primaria", {"PacMandato", "PacIndice"}, true},
        {"dati", "Movimenti", "primaria", {"MovCodice"}, true},
        {"dati", "Movimenti", "PerMandato", {"MovMandato", "MovData", "MovCausale", "MovCodice"}, false},
        {"dati", "Movimenti_AZ", "PerMandato", {"MovMandato", "MovData", "MovCausale", "MovCodice"}, false},
        {"dati", "TabCambi", "primaria", {"CmbMoneta", "CmbData"}, true},
        {"dati", "TabMultiPartner", "primaria", {"MpProdotto", "MpCategoria"}, true},
        {"dati", "TabProdExpo", "primaria", {"Riga"}, true},
        {"dati", "TabCategExpo", "primaria", {"Riga"}, true},
        {"dati", "LOCALITA", "primaria", {"LocLocalita", "LocCAP"}, true},
        {"dati", "PersPortafoglio", "primaria", {"PpCliente", "PpMandato"}, true},
        {"dati", "Layout", "primaria", {"LyElenco", "LyNome"}, true},
        {"dati", "AbbVisite", "primaria", {"AbbCliente"}, true},
        {"dati", "AbbVisite", "abbinati", {"Abbinamento"}, false},
        {"dati", "Squadre", "primaria", {"Cliente"}, true},
        {"visite", "VisiteN", "primaria", {"VsCliente", "VsData"}, true},
        {"visite", "Appuntamenti", "primaria", {"ApCliente", "ApData", "ApAzione"}, true},
        {"indici", "Indici", "primaria", {"IndProdotto", "IndData"}, true},
        {"indici", "Indici", "perdata", {"IndData", "IndProdotto"}, false},
        {"main", "MovCliente", "primaria", {"MovCodice"}, true},
        {"main", "MovCliInd", "primaria", {"MovCodice"}, true},
        {"main", "MovimentiFinti", "primaria", {"FinCodice"}, true},
        {"main", "WPrtClienti", "PerNome", {"CliRagsoc", "CliCodice"}, false},
        {"main", "WWkPersCli", "primaria", {"WkMandato"}, true},
        {"main", "WkPersPortafoglio", "primaria", {"WkMandato"}, true},
        {"main", "CliCkPersCli", "primaria", {"CliCodice"}, true},
    };
    for (const auto &c : casi) {
        // Index names are unique within a whole SQLite file, so many tables cannot each have one
        // called plainly primaria. The table name goes in front: Clienti and primaria give
        // Clienti_primaria.
        const QString nome = QString("%1_%2").arg(c.tabella, c.indice);
        SCOPED_TRACE(nome.toStdString());
        const auto tutti = indici(*db, c.schema, c.tabella);
        const auto it =
            std::find_if(tutti.begin(), tutti.end(), [&](const Indice &i) { return i.nome == nome; });
        ASSERT_NE(it, tutti.end());
        EXPECT_EQ(it->campi, c.campi);
        EXPECT_EQ(it->unico, c.unico);
    }
    // Every index is named after its table, so the pair (table, index name) can be found again.
    for (const char *schema : {"main", "dati", "visite", "indici"})
        for (const QString &t : tabelle(*db, schema))
            for (const Indice &i : indici(*db, schema, t))
                EXPECT_TRUE(i.nome.startsWith(t + "_")) << qPrintable(i.nome);
    // The movement work tables need no mandate index.
    EXPECT_EQ(indici(*db, "main", "MovPersCli").size(), 1u);
}

// Tables that receive whole rows of another: the same columns with the same declarations.
TEST_F(Schema, CopieConLaStessaStruttura)
{
    // Pairs of source and copy. Two tables that must stay alike have to be changed together, and a
    // new work copy gets a line here.
    const struct {
        const char *schemaOrigine, *origine, *schemaCopia, *copia;
    } casi[] = {
        {"dati", "Movimenti", "dati", "Movimenti_AZ"},    {"dati", "Movimenti", "main", "MovCliente"},
        {"dati", "Movimenti", "main", "MovCliBC"},        {"dati", "Movimenti", "main", "MovMovBC"},
        {"dati", "Movimenti", "main", "MovCliSaldo"},     {"dati", "Movimenti", "main", "MovPersCli"},
        {"dati", "Movimenti", "main", "MovCkPersCli"},    {"dati", "Movimenti", "main", "MovPersPort"},
        {"dati", "Movimenti", "main", "MovPensione"},     {"dati", "Movimenti", "main", "MovCliInd"},
        {"dati", "Clienti", "main", "PrtClienti"},        {"dati", "Clienti", "main", "WPrtClienti"},
        {"dati", "Performance", "main", "BkPerformance"}, {"dati", "Cedole", "main", "WCedole"},
        {"visite", "VisiteN", "visite", "VisiteNBk"},     {"main", "WWkPersCli", "main", "WkPersCli"},
        {"main", "WprtAppunt", "main", "PrtAppunt"},      {"main", "WMovXprod", "main", "SWMovXprod"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QString("%1 -> %2").arg(c.origine, c.copia).toStdString());
        const QStringList a = colonne(*db, c.schemaOrigine, c.origine);
        // Names and order must match before the types are compared, since the loop below looks up
        // each column of the source in the copy by name.
        ASSERT_EQ(colonne(*db, c.schemaCopia, c.copia), a);
        for (const QString &col : a)
            EXPECT_EQ(dichiarazione(*db, c.schemaCopia, c.copia, col).tipo,
                      dichiarazione(*db, c.schemaOrigine, c.origine, col).tipo)
                << qPrintable(col);
    }
}

// A movement copied by position keeps every field in place; a second holder's copy of the same
// movement is refused by the work table's key and skipped.
TEST_F(Schema, CopiaPosizionaleDeiMovimenti)
{
    // t is never committed in this test. RigheCheOgniArchivioPorta expects Movimenti and
    // MovCliente empty, so rows left behind in an installation the tests share would make it fail.
    TransazioneDb t(*db);
    // With no column list SQLite wants exactly one value for each of the 18 columns. The
    // neighbouring values differ, so a shift by one place would show.
    db->esegui(
        "INSERT INTO Movimenti VALUES (7, 'M1', '001', 45000, 1.5, 'USD', 110, 2, 3, 'USD', 11, 1.1, 100,"
        " 10, 'I', 2.5, 50, NULL)");
    // The same SELECT runs twice, as for two holders of one mandate. The second time code 7 meets
    // the unique index on MovCodice and OR IGNORE drops the row; without that index MovCliente
    // would have two rows and the comparison below would fail.
    db->esegui("INSERT OR IGNORE INTO MovCliente SELECT M.* FROM Movimenti AS M;"
               "INSERT OR IGNORE INTO MovCliente SELECT M.* FROM Movimenti AS M;");
    EXPECT_EQ(righe(*db, "SELECT * FROM MovCliente"), righe(*db, "SELECT * FROM Movimenti"));
    // Reads by name the columns at places 6, 12, 15 and 18, spread up to the last, to see that
    // each value has landed under its own name and that NULL has stayed NULL.
    EXPECT_EQ(righe(*db, "SELECT MovMonetaImp, MovIndiceCmb, MovTipo, MovDataBc FROM MovCliente"),
              QStringList{"USD|1.1|I|<null>"});
    // SQLite compares the number of columns while preparing the statement, so a difference between
    // the two tables raises an error even when Clienti has no rows to copy.
    db->esegui("INSERT INTO PrtClienti SELECT * FROM CLIENTI"); // must be accepted column for column
}

TEST_F(Schema, TestoConfrontatoSenzaMaiuscole)
{
    EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabCausali WHERE Codice = 'si+'").toInt(), 1);
    EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabProvincie WHERE Codice LIKE 'm%'").toInt(),
              db->valore("SELECT COUNT(*) FROM TabProvincie WHERE Codice LIKE 'M%'").toInt());
    // Without regard to case the first code after q is R. Compared by bytes, every capital letter
    // comes before the lower-case q and the query would find nothing.
    EXPECT_EQ(
        db->valore("SELECT Codice FROM TabTipiMand WHERE Codice > 'q' ORDER BY Codice LIMIT 1").toString(),
        "R");
    // The key refuses a code differing only in case.
    EXPECT_THROW(db->esegui("INSERT INTO TabCausali (Codice) VALUES ('pm+')"), ErroreStrumenti);
}

TEST_F(Schema, RigheCheOgniArchivioPorta)
{
    // Ordered by rowid and not by code, so the order in which the rows are stored is checked too:
    // F, T, P and so on, not alphabetical.
    EXPECT_EQ(righe(*db, "SELECT Codice, Descrizione, Tipo, Colonna FROM TabTipiMand ORDER BY rowid"),
              (QStringList{"F|FONDO|0|10", "T|TITOLI|1|6", "P|PENSIONI|2|1", "R|VUDUDODI|3|7",
                           "C|CONTI CORRENTE|4|4", "S|SICAV|5|5", "Z|POLIZZE|0|2", "X|RISORSE ESTERNE|0|3"}));
    EXPECT_EQ(righe(*db, "SELECT Codice, Descrizione, Totalizzatore FROM TabBuoCat ORDER BY Codice"),
              (QStringList{"0|DA ESCLUDERE|0", "1|Redd.Fisso: Breve|1", "2|Redd.Fisso: Medio|1",
                           "3|Redd.Fisso: Lungo|1", "4|Redd.Var.: G.P.F.|2", "5|Redd.Var.: Azionario|2",
                           "6|Redd.Var.: G.P.M.|2", "7|Polizze|3", "8|Fondi Pensione|3", "9|Ripartito|9"}));
    EXPECT_EQ(righe(*db, "SELECT Codice FROM TabModalita"), QStringList{"00"});

    // Causals the program writes or relies on, with what they must mean.
    const struct {
        // For each code the sign, type and action must all agree: 004 has to read back as -|P|12.
        // Changing one of these in the shipped rows means checking first what the program does
        // with that causal.
        const char *codice, *segno, *tipo;
        int azione;
    } causali[] = {
        {"001", "+", "V", 1},  {"004", "-", "P", 12}, {"006", "-", "P", 13}, {"SI+", "+", "V", 4},
        {"SI-", "-", "P", 14}, {"PM+", "+", "X", 21}, {"PM-", "-", "X", 21}, {"RTT", "+", "X", 0},
    };
    for (const auto &c : causali)
        EXPECT_EQ(
            righe(*db,
                  QString("SELECT Segno, Tipo, Azione FROM TabCausali WHERE Codice = '%1'").arg(c.codice)),
            QStringList{QString("%1|%2|%3").arg(c.segno, c.tipo).arg(c.azione)})
            << c.codice;
    EXPECT_EQ(
        db->valore("SELECT COUNT(*) FROM TabCausali WHERE Tipo NOT IN ('T','V','P','R','S','X') OR Segno NOT "
                   "IN ('+','-','N') OR Liquidazione NOT IN ('S','N')")
            .toInt(),
        0);
    // Together with the check above, which admits six types only, six distinct values mean that
    // each of T, V, P, R, S and X is used by at least one causal.
    EXPECT_EQ(db->valore("SELECT COUNT(DISTINCT Tipo) FROM TabCausali").toInt(), 6);

    // The type of state # is a single blank, not an empty text, hence the space after the bar in
    // the expected row.
    EXPECT_EQ(
        righe(*db, "SELECT Codice, Tipo FROM tabStatiApp WHERE Codice IN ('A', 'C', '#') ORDER BY Codice"),
        (QStringList{"#| ", "A|A", "C|C"}));

    // Every euro-area currency has its fixed rate from 01/01/1999; the others have none shipped.
    EXPECT_EQ(
        righe(*db, "SELECT Codice FROM TabNazioni WHERE TipoNaz = 'S' AND Codice <> 'EUR' AND NOT EXISTS "
                   "(SELECT 1 FROM TabCambi WHERE CmbMoneta = Codice AND CmbData = 36161 AND CmbValore > 0)"),
        QStringList{});
    // The rate is the number of units to one euro: 1936.27 lire. An amount in lire is divided by
    // it to get euros.
    EXPECT_EQ(db->valore("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = 'LIT'").toDouble(), 1936.27);
    // The opposite direction of the check above: a rate whose currency is not marked 'S' in
    // TabNazioni must not be shipped.
    EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabCambi c JOIN TabNazioni n ON n.Codice = c.CmbMoneta WHERE "
                         "n.TipoNaz <> 'S'")
                  .toInt(),
              0);

    EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabProdExpo WHERE Colonna = 26").toInt(), 35);
    // The codes are text, so the leading zeros belong to them: 0084 stored as a number would read
    // back as 84.
    EXPECT_EQ(righe(*db, "SELECT Codice FROM TabProdExpo WHERE Riga IN (8, 53) ORDER BY Riga"),
              (QStringList{"0084", "0043"}));

    EXPECT_GE(db->valore("SELECT COUNT(*) FROM TabProvincie").toInt(), 100);
    EXPECT_GT(db->valore("SELECT COUNT(*) FROM LOCALITA").toInt(), 0);
    // Lists the localities whose province is not in TabProvincie or whose region is not one of the
    // 20 codes. Expecting an empty list rather than a count of zero puts the offending names in
    // the failure message.
    EXPECT_EQ(
        righe(*db,
              "SELECT LocLocalita FROM LOCALITA WHERE LocProvincia NOT IN (SELECT Codice FROM "
              "TabProvincie) OR LocRegione NOT IN ('ABR','BAS','CAL','CAM','EMI','FRI','LIG','LAZ','LOM',"
              "'MAR','MOL','PIE','PUG','SAR','SIC','TOS','TRE','UMB','VAL','VEN')"),
        QStringList{});

    // Tables the program fills itself start empty.
    for (const char *t : {"Clienti", "Mandati", "Movimenti", "Colori", "Performance", "TabCategExpo",
                          "TabCategorie", "TabCliRelazioni", "Indici", "VisiteN", "PrtTesta", "MovCliente"})
        EXPECT_EQ(db->valore(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
}

// A shipped text longer than its field would be cut by every screen that sizes its box on the
// declared width.
TEST_F(Schema, RigheSpediteNelleLarghezzeDichiarate)
{
    // SQLite does not enforce the width in TEXT(n): a text of 40 characters goes into TEXT(35)
    // without an error. Only a check on the rows themselves, like this one, can find it.
    EXPECT_EQ(testiOltreLaLarghezza(*db), QStringList{});
}

} // namespace
