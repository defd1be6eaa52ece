// The check's three prints on the page model: what each routine stages and what its layout shows.
#include "check/StampeControllo.h"
#include "platform/report/Engine.h"
#include "support/CartellaSorgenti.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::check;

namespace
{

// Runs the check's prints from end to end on a small database. The fixture fills the work table
// WWkPersCli, a Routine function describes one print as a RoutineStampa, prepara stages the
// temporary tables it names, and stampa renders the layout over them so that the texts on the
// pages can be compared. Staging has to come before rendering, because the layout reads what
// prepara left in the work database. The print of the mandates within their limits is the
// exception: its test fills ChkVarSaldi directly and renders with no staging and no selection.
QString layout(const char *nome)
{
    return QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + QString::fromLatin1(nome) +
           QStringLiteral(".json");
}

// Flattens the pages in page order, then item order, so an index in the result can stand for the
// position in print. Callers look for whole items: a text that is only part of a longer item is
// not found by contains.
QStringList testi(const report::PageModel &m)
{
    QStringList t;
    for (const report::Page &p : m.pages)
        for (const report::TextItem &i : p.texts)
            t << i.text;
    return t;
}

// GoogleTest builds a new fixture for each test, so rows added or updated by one test are not seen
// by the next.
class StampeControllo : public ::testing::Test
{
  protected:
    // The four rows differ in WkColore, which the selection later tests: M002 carries a leading N,
    // the others do not. The group and total rows have keys that begin with three blanks, unlike
    // the mandate keys.
    void SetUp() override
    {
        // Two mandates (one within its limits, marked), a group and the total.
        for (const auto &[chiave, gruppo, prodotto, descrizione, colore] :
             std::vector<std::tuple<const char *, const char *, const char *, const char *, const char *>>{
                 {"M001", "A", "P1", "FONDO FUORI", "255"},
                 {"M002", "A", "P2", "FONDO DENTRO", "N255"},
                 {"   A", ".", "A", "AZIONARIO", "255"},
                 {"   z", ".", ".", "               TOTALE", "0"}})
            db.esegui(QStringLiteral(
                          "INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, "
                          "WkSaldo, WkDifferenza, WkDiffPerc, WkColore) VALUES (?, ?, ?, ?, 1000, 1234.5, "
                          "234.5, 23.45, ?)"),
                      {QString::fromLatin1(chiave), QString::fromLatin1(gruppo),
                       QString::fromLatin1(prodotto), QString::fromLatin1(descrizione),
                       QString::fromLatin1(colore)});
    }

    // Hands the routine's tables, fill, mode and copy to PreparaTemporanei. The formula is not
    // used here, so rows it would leave out are staged all the same; it takes effect only in
    // stampa.
    bool prepara(const RoutineStampa &r)
    {
        return PreparaTemporanei(db.workspace(), db.work(), r.tabelle, r.riempi, r.modo, r.copia).riuscito();
    }
    // Turns the routine's formula into the row selection at rendering time. An empty formula
    // leaves no row out, which is how the print of all the mandates works.
    report::PageModel stampa(const char *nome, const RoutineStampa &r)
    {
        return report::renderReport(layout(nome), db.work(), report::selectionFromFormula(r.formula));
    }
    // Reads the first field of the first row without testing for the end, so the statement must
    // return a row, as a COUNT does even on an empty table.
    int conta(const QString &sql) const
    {
        dao::Recordset rs = db.work().openRecordset(sql, dao::RecordsetType::Snapshot);
        return int(rs.field(0).toLong());
    }
    // Reads the first row of PrtTesta with no test for an empty table: call it only after prepara
    // has succeeded.
    QString testa(const char *campo) const
    {
        dao::Recordset rs =
            db.work().openRecordset(QStringLiteral("SELECT * FROM PrtTesta"), dao::RecordsetType::Snapshot);
        return rs.field(QString::fromLatin1(campo)).toString();
    }

    // Declared before db, so it is built before the installation and destroyed after it. Keep this
    // order.
    testsupport::IstantaneaGlobali istantanea;
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

// Header shared by the personalisation tests; only soloOltre varies. The start period has stray
// blanks and the end period is all blanks, to exercise TestoPeriodo.
TestataControllo testata(bool soloOltre)
{
    TestataControllo t;
    t.codice = QStringLiteral("123");
    t.nome = QStringLiteral("ROSSI MARIO");
    // The parts are trimmed and joined with slashes, with leading zeros kept: this becomes
    // 1/01/2024.
    t.dal = TestoPeriodo(QStringLiteral(" 1"), QStringLiteral("01 "), QStringLiteral("2024"));
    t.al = TestoPeriodo(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
    t.nettoLordo = QStringLiteral("N");
    t.totali = {QStringLiteral("1.000,00"), QStringLiteral("1.234,50"), QStringLiteral("234,50"),
                QStringLiteral("23.5%"),    QStringLiteral("2.000,00"), QStringLiteral("2.469,00"),
                QStringLiteral("469,00"),   QStringLiteral("23.5%")};
    t.soloOltre = soloOltre;
    return t;
}

TEST_F(StampeControllo, PersonalizzazioneSoloOltreILimiti)
{
    const RoutineStampa r = RoutinePersonalizzazione(testata(true));
    EXPECT_EQ(r.chiave, QStringLiteral("PersClCK"));
    // The test is on the first character of the colour: N255 begins with N and is left out, while
    // 255 and 0 stay.
    EXPECT_EQ(r.formula, QStringLiteral("{WkPersCli.WkColore}[1]<>'N'"));
    ASSERT_TRUE(prepara(r));
    ASSERT_TRUE(prepara(r)) << "a second print replaces the first";
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtTesta")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM WkPersCli")), 4) << "the marked rows are copied too";
    EXPECT_EQ(testa("TCampo3"), QStringLiteral("1/01/2024"));
    EXPECT_EQ(testa("TCampo4"), QStringLiteral("//")) << "a blank period";
    // Three blank parts leave only the two separators.
    EXPECT_EQ(testa("TCampo9"), QStringLiteral("23.5%"));
    EXPECT_EQ(testa("TCampo13"), QStringLiteral("23.5%"));
    EXPECT_EQ(testa("TCampo14"), QStringLiteral("FONDI OLTRE I LIMITI"));

    // The expected texts come from different sources: names and amounts from the staged tables,
    // 23,45 from the stored 23.45 as formatted for print.
    const QStringList t = testi(stampa("PersClCK", r));
    for (const char *atteso : {"ROSSI MARIO", "FONDI OLTRE I LIMITI", "FONDO FUORI", "AZIONARIO", "MANDATI",
                               "GRUPPI", "TOTALE DEL PORTAFOGLIO", "1.234,50", "2.469,00", "23,45"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso << ": " << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("FONDO DENTRO"))) << "within its limits: left out";
}

TEST_F(StampeControllo, PersonalizzazioneTutti)
{
    const RoutineStampa r = RoutinePersonalizzazione(testata(false));
    EXPECT_TRUE(r.formula.isEmpty());
    ASSERT_TRUE(prepara(r));
    EXPECT_TRUE(testa("TCampo14").isEmpty());
    const QStringList t = testi(stampa("PersClCK", r));
    EXPECT_TRUE(t.contains(QStringLiteral("FONDO DENTRO")));
    EXPECT_FALSE(t.contains(QStringLiteral("FONDI OLTRE I LIMITI")));
}

// A mandate without limits carries the open bounds: the print leaves them blank, as the grid shows
// them; a real limit prints.
TEST_F(StampeControllo, PersonalizzazioneSenzaLimitiLasciaBianco)
{
    // The change goes to WWkPersCli before prepara, since the print shows the staged copy and not
    // later changes to the source.
    db.esegui(QStringLiteral("UPDATE WWkPersCli SET WkPercPrfMin = -99999, WkPercPrfMax = 99999, "
                             "WkPercAlcMin = -99999, WkPercAlcMax = 99999 WHERE WkMandato = 'M001'"));
    db.esegui(QStringLiteral("UPDATE WWkPersCli SET WkPercPrfMin = -7, WkPercPrfMax = 17, "
                             "WkPercAlcMin = 3, WkPercAlcMax = 33 WHERE WkMandato = 'M002'"));
    const RoutineStampa r = RoutinePersonalizzazione(testata(false));
    ASSERT_TRUE(prepara(r));
    const QStringList t = testi(stampa("PersClCK", r));
    for (const QString &testo : t)
        EXPECT_FALSE(testo.contains(QStringLiteral("99999"))) << testo.toStdString();
    // These four come from M002, whose limits are real ones; they show that blanking the open
    // bounds does not blank negative or small limits.
    for (const char *limite : {"-7,00", "17,00", "3,00", "33,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(limite))) << limite << ": " << t.join(u'|').toStdString();
}

TEST_F(StampeControllo, ElencoClienti)
{
    for (const auto &[codice, nome, out0, out2] :
         std::vector<std::tuple<int, const char *, const char *, const char *>>{
             {1, "ALFA", "M", "S"}, {2, "BETA", " ", "S"}, {3, "GAMMA", " ", " "}}) {
        // Listed as the check lists them: with the identity of each client's record.
        db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                  {dao::Value(static_cast<long long>(codice)), QString::fromLatin1(nome)});
        // The row is selected from Clienti to pick up its rowid for CliRiga, so the client must be
        // inserted first. The parameters fill CliOut0, CliOut2 and the client code, in that order.
        db.esegui(
            QStringLiteral(
                "INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, "
                "CliOut4, CliCheck, CliSaldo, CliRiga) SELECT CliCodice, CliRagsoc, ?, ' ', ?, ' ', ' ', "
                "'C', 1500.25, rowid FROM Clienti WHERE CliCodice = ?"),
            {QString::fromLatin1(out0), QString::fromLatin1(out2),
             dao::Value(static_cast<long long>(codice))});
    }
    // "Solo oltre i limiti" with only "Mandati" ticked: the mandate flag decides alone.
    const RoutineStampa solo =
        RoutineElencoClienti(true, {true, false, false, false, false}, QStringLiteral("CliRagsoc"), true);
    EXPECT_EQ(solo.chiave, QStringLiteral("PersELEN"));
    ASSERT_TRUE(prepara(solo));
    QStringList t = testi(stampa("PersELEN", solo));
    // ALFA has the mandate flag M in CliOut0. BETA has only the S in CliOut2, whose box is not
    // ticked, so it stays out.
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA")));
    EXPECT_FALSE(t.contains(QStringLiteral("BETA")));

    // "Tutti", by name descending as the list shows it.
    const RoutineStampa tutti =
        RoutineElencoClienti(false, {true, true, true, false, false}, QStringLiteral("CliRagsoc"), false);
    ASSERT_TRUE(prepara(tutti));
    t = testi(stampa("PersELEN", tutti));
    const auto gamma = t.indexOf(QStringLiteral("GAMMA")), beta = t.indexOf(QStringLiteral("BETA")),
               alfa = t.indexOf(QStringLiteral("ALFA"));
    // A missing name would give -1 and could pass the comparisons below. Once GAMMA is known to be
    // present, the two strict comparisons also prove that BETA and ALFA are.
    ASSERT_GE(gamma, 0);
    EXPECT_LT(gamma, beta);
    EXPECT_LT(beta, alfa);
    EXPECT_TRUE(t.contains(QStringLiteral("1.500,25")));
    // Three rows and not four: staging this list replaced the one left by the previous print.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 3);
    // A sort field not of the list's columns never reaches the statement.
    const RoutineStampa strano =
        RoutineElencoClienti(false, {}, QStringLiteral("1; DROP TABLE Clienti"), true);
    ASSERT_TRUE(prepara(strano));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 3);
}

TEST_F(StampeControllo, MandatiNeiLimitiDiDueClienti)
{
    for (const auto &[cliente, nome, mandato, saldo] :
         std::vector<std::tuple<int, const char *, const char *, double>>{
             {7, "ROSSI", "M71", 100.5}, {7, "ROSSI", "M72", 200}, {9, "VERDI", "M91", 50}})
        db.esegui(QStringLiteral(
                      "INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, ProdCod, ProdDes, Saldo, SaldoPerc, "
                      "SaldoTirx, SaldoTot) VALUES (?, ?, ?, 'P1', 'FONDO', ?, 1.5, 2.5, 5000)"),
                  {dao::Value(static_cast<long long>(cliente)), QString::fromLatin1(nome),
                   QString::fromLatin1(mandato), saldo});
    EXPECT_EQ(kFileMandatiNeiLimiti, QStringLiteral("CkScSald.rpt"));
    const QStringList t = testi(report::renderReport(layout("CkScSald"), db.work()));
    // The 300,50 is stored in no row: it is the sum of ROSSI's two mandates, 100.5 + 200, so it
    // proves the subtotal by client.
    for (const char *atteso : {"ROSSI", "VERDI", "M71", "M72", "M91", "300,50", "5.000,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso << ": " << t.join(u'|').toStdString();
}

} // namespace
