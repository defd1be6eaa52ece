/*
 * Tests the situation grid from the column layout up to the finished rows. ImpostaColonne turns a
 * string of two-digit column codes into positions, widths and headers, and small helpers split
 * mandate cells and add up classes and groups. The last part seeds a test database through the
 * Griglia fixture, runs RiempiGriglia with a set of options and reads the rows, subtotals, group
 * totals and pie slices back from the result. Rows go into MovimentiFinti before the fill is
 * called, and the cells are looked up by column code. Expected texts use Italian number
 * formatting, with a dot for thousands and a comma for decimals.
 */
#include "situation/engine/GrigliaSituazione.h"
#include "situation/engine/ColonneSituazione.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "support/Installazione.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// ---------------------------------------------------------------------------------------------
// Column layout

struct CasoColonne {
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // only characters valid in an identifier.
    const char *nome;
    // Two digits for each column, in display order. With nullopt the layout falls back to the full
    // list of codes, where 18 is present only if saldoIniziale is set.
    std::optional<QString> campi;
    int colonneFisse;
    bool saldoIniziale;
    QString codici; // after the opening-balance rule
    // Can differ from the requested colonneFisse: 0 without a stored layout becomes 3, and 9 on a
    // layout of four columns is cut to 3.
    int fisse;      // frozen columns applied
    // The codes as parsed from the string, one for each column. A pair that is not a number, such
    // as "xx", still takes a column and gives -1, so later positions do not shift.
    std::vector<int> codiciGriglia;
    // A zero-based position in the layout, not a column code. 0 is a real position, as in
    // "01020310" where code 1 comes first, which is why absence needs a value of its own.
    int colonnaMandato; // 99 when absent
    int colonnaDescrizione;
};

class CasiColonne : public ::testing::TestWithParam<CasoColonne>
{
};

// Runs one request through ImpostaColonne and compares both forms of the result: the code string
// after the opening-balance rule and the columns parsed from it. The two must agree, since
// positions such as colonnaMandato refer to the string with code 18 already cut out or inserted.
TEST_P(CasiColonne, CodesFrozenColumnsAndPositions)
{
    const CasoColonne &c = GetParam();
    RichiestaColonne r;
    r.campi = c.campi;
    r.colonneFisse = c.colonneFisse;
    r.saldoIniziale = c.saldoIniziale;
    // This and the next settings feed column widths and header texts, which
    // HeadersWidthsAndAlignments checks. They stay the same for all the cases here, so that only
    // the codes and the frozen count vary.
    r.parametri.lenMaxMandato = 12;
    r.lenColDescrizione = 33;
    r.parametri.decimali = 3;
    r.dataSaldoIniziale = vb::DateSerial(2024, 1, 1).day();
    const LayoutSituazione l = ImpostaColonne(r);
    EXPECT_EQ(l.codici, c.codici);
    EXPECT_EQ(l.colonneFisse, c.fisse);
    EXPECT_EQ(l.mostraSaldiIniOggi, c.saldoIniziale);
    std::vector<int> codici;
    for (const ColonnaSituazione &col : l.colonne)
        codici.push_back(col.codice);
    EXPECT_EQ(codici, c.codiciGriglia);
    EXPECT_EQ(l.colonnaMandato, c.colonnaMandato);
    EXPECT_EQ(l.colonnaDescrizione, c.colonnaDescrizione);
}

// The designated initializers must keep the order in which CasoColonne declares its fields, or the
// code does not compile. The lambda at the end supplies the readable test names.
INSTANTIATE_TEST_SUITE_P(
    Casi, CasiColonne,
    ::testing::Values(
        CasoColonne{.nome = "NoLayoutNoOpeningBalance",
                    .campi = std::nullopt,
                    .colonneFisse = 0,
                    .saldoIniziale = false,
                    .codici = "000102030405060708091011121314151617",
                    .fisse = 3,
                    .codiciGriglia = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
                    .colonnaMandato = 1,
                    .colonnaDescrizione = 2},
        CasoColonne{.nome = "NoLayoutWithOpeningBalance",
                    .campi = std::nullopt,
                    .colonneFisse = 0,
                    .saldoIniziale = true,
                    .codici = "00010203040506070809101112131415161718",
                    .fisse = 3,
                    .codiciGriglia = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
                    .colonnaMandato = 1,
                    .colonnaDescrizione = 2},
        // A stored layout with 18 loses it when the period starts at the first movement.
        CasoColonne{.nome = "Code18CutOut",
                    .campi = "1002011803",
                    .colonneFisse = 2,
                    .saldoIniziale = false,
                    .codici = "10020103",
                    .fisse = 2,
                    .codiciGriglia = {10, 2, 1, 3},
                    .colonnaMandato = 2,
                    .colonnaDescrizione = 1},
        // Without 18 and with opening positions it goes right after the frozen columns.
        CasoColonne{.nome = "Code18InsertedAfterFrozen",
                    .campi = "10020103",
                    .colonneFisse = 2,
                    .saldoIniziale = true,
                    .codici = "1002180103",
                    .fisse = 2,
                    .codiciGriglia = {10, 2, 18, 1, 3},
                    .colonnaMandato = 3,
                    .colonnaDescrizione = 1},
        // A lone last digit is no column.
        CasoColonne{.nome = "OddLength",
                    .campi = "0001021",
                    .colonneFisse = 1,
                    .saldoIniziale = false,
                    .codici = "0001021",
                    .fisse = 1,
                    .codiciGriglia = {0, 1, 2},
                    .colonnaMandato = 1,
                    .colonnaDescrizione = 2},
        // Frozen columns always leave one to scroll.
        CasoColonne{.nome = "FrozenTooMany",
                    .campi = "01020310",
                    .colonneFisse = 9,
                    .saldoIniziale = false,
                    .codici = "01020310",
                    .fisse = 3,
                    .codiciGriglia = {1, 2, 3, 10},
                    .colonnaMandato = 0,
                    .colonnaDescrizione = 1},
        CasoColonne{.nome = "NotNumericPairAndNoMandate",
                    .campi = "00xx0210",
                    .colonneFisse = 1,
                    .saldoIniziale = false,
                    .codici = "00xx0210",
                    .fisse = 1,
                    .codiciGriglia = {0, -1, 2, 10},
                    .colonnaMandato = 99,
                    .colonnaDescrizione = 2}),
    [](const testing::TestParamInfo<CasoColonne> &info) { return std::string(info.param.nome); });

// No stored layout is given and the opening balance is on, so the columns are the codes 0 to 18 in
// order. That makes the position in l.colonne equal to the column code throughout this test.
TEST(ColonneSituazione, HeadersWidthsAndAlignments)
{
    RichiestaColonne r;
    r.saldoIniziale = true;
    r.parametri.lenMaxMandato = 12;
    r.lenColDescrizione = 41;
    r.parametri.decimali = 3;
    r.dataSaldoIniziale = vb::DateSerial(2024, 1, 1).day();
    const LayoutSituazione l = ImpostaColonne(r);
    ASSERT_EQ(l.colonne.size(), 19u);
    // Widths follow the request: 14 is two more than the lenMaxMandato of 12, 41 in the next line
    // is lenColDescrizione, and the 3 after that is the number of decimals.
    EXPECT_EQ(l.colonne[1].larghezza, 14 * 115);
    EXPECT_EQ(l.colonne[2].larghezza, 41 * 108);
    EXPECT_EQ(l.colonne[12].larghezza, 3 * 120 + 730);
    // The title carries the day before dataSaldoIniziale: a period that opens on 1 January 2024
    // shows the balance of 31/12/23.
    EXPECT_EQ(l.colonne[18].titolo, QStringLiteral("SALDO 31/12/23"));
    EXPECT_EQ(l.colonne[18].larghezza, 1580);
    EXPECT_TRUE(l.colonne[16].sinistra);
    EXPECT_FALSE(l.colonne[10].sinistra);
    EXPECT_EQ(l.colonnaCategoria, 16);
    EXPECT_EQ(l.colonnaProgressivo, 0);

    // Without opening positions a stored 18 is cut out; kept only when the condition holds.
    EXPECT_TRUE(CondizioneSaldoIniziale(100.5, 101, 200));
    // Equal first and second arguments already fail the condition, while 100.5 against 101 passes.
    // The next line shows that being smaller is not enough by itself: 1 is below 2 and the answer
    // is still false.
    EXPECT_FALSE(CondizioneSaldoIniziale(101, 101, 200));
    EXPECT_FALSE(CondizioneSaldoIniziale(1, 2, 200));

    // The description header: "M" at the width, or "inizio  M" ending there from 42 on.
    const QString h41 = IntestazioneDescrizione(41);
    // The text is longer than the column: 60 characters for a width of 41. The "M" sits at index
    // 40, which is the 41st character, so it lines up with the end of the visible width.
    EXPECT_EQ(h41.size(), 60);
    EXPECT_EQ(h41.mid(40, 1), QStringLiteral("M"));
    EXPECT_TRUE(h41.startsWith(QStringLiteral(" %invest.    PRODOTTO    %saldo ")));
    // At width 42 the nine characters from index 33 end at index 41, the 42nd character, so the
    // "M" again closes the column.
    EXPECT_EQ(IntestazioneDescrizione(42).mid(33, 9), QStringLiteral("inizio  M"));

    // The result counts pairs, not characters: in "10020103" code 1 is the third pair, hence 2. A
    // missing code gives 0, the same answer as a code in first place, so a caller cannot use 0 to
    // detect absence. The layout's colonnaMandato uses 99 for that instead.
    EXPECT_EQ(CercaColonna(QStringLiteral("10020103"), 1), 2);
    EXPECT_EQ(CercaColonna(QStringLiteral("10020103"), 10), 0);
    EXPECT_EQ(CercaColonna(QStringLiteral("10020103"), 16), 0);
}

// ---------------------------------------------------------------------------------------------
// Helpers of the fill

TEST(GrigliaSituazione, MandateCellSplitsBackIntoCodeAndMarks)
{
    // One cell text and the parts it must split into. The last three characters are the note, type
    // and closed marks, in that order, and what comes before them is the code.
    struct Caso {
        const char *cella, *mandato, *note, *tipo, *chiuso;
        bool das, pac;
    };
    // The type mark also sets the two flags: "d" gives das, "p" gives pac, "*" gives both, and "c"
    // or a blank gives neither. Blank marks are kept as one space and not trimmed, because the
    // cell is rebuilt by joining the parts.
    for (const Caso &c : {Caso{.cella = "AB123=  ",
                         .mandato = "AB123",
                         .note = "=",
                         .tipo = " ",
                         .chiuso = " ",
                         .das = false,
                         .pac = false},
                          Caso{.cella = "AB123 dX",
                          .mandato = "AB123",
                          .note = " ",
                          .tipo = "d",
                          .chiuso = "X",
                          .das = true,
                          .pac = false},
                          Caso{.cella = "M7 p ",
                          .mandato = "M7",
                          .note = " ",
                          .tipo = "p",
                          .chiuso = " ",
                          .das = false,
                          .pac = true},
                          Caso{.cella = "M7=* ",
                          .mandato = "M7",
                          .note = "=",
                          .tipo = "*",
                          .chiuso = " ",
                          .das = true,
                          .pac = true},
                          Caso{.cella = "M7 c ",
                          .mandato = "M7",
                          .note = " ",
                          .tipo = "c",
                          .chiuso = " ",
                          .das = false,
                          .pac = false}}) {
        const CodiceMandatoSeparato s = SeparaCodiceMandato(QString::fromLatin1(c.cella));
        // Adds the cell text to the failure message, since all the cases share the same
        // assertions.
        SCOPED_TRACE(c.cella);
        EXPECT_EQ(s.mandato, QString::fromLatin1(c.mandato));
        EXPECT_EQ(s.segni.note, QString::fromLatin1(c.note));
        EXPECT_EQ(s.segni.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(s.segni.chiuso, QString::fromLatin1(c.chiuso));
        EXPECT_EQ(s.segni.das, c.das);
        EXPECT_EQ(s.segni.pac, c.pac);
        // Round trip: the cell is the code and its marks again.
        EXPECT_EQ(s.mandato + s.segni.note + s.segni.tipo + s.segni.chiuso, QString::fromLatin1(c.cella));
    }
}

// The withdrawals come from the opposite mode to the paid-in amount. Gross mode gives 1000 - 95 =
// 905 and net mode gives 980 - 100 = 880, whereas the withdrawn figure in corrente stays in the
// mode asked for.
TEST(GrigliaSituazione, InvestedCapitalSubtractsTheOtherModesWithdrawals)
{
    // Paid in 1000 gross and 980 net, withdrawn 100 gross and 95 net.
    for (const bool lordo : {true, false}) {
        // The subtotal and the accumulators are built anew in each pass. TotalizzaClasse writes
        // investito into the subtotal and adds to the totals, so amounts left from the gross pass
        // would spoil the net one.
        std::vector<SubtotaleCategoria> st(1);
        st[0].categoria = QStringLiteral("AZIONARI");
        st[0].classe = QStringLiteral("1");
        st[0].versatoLordo = 1000;
        st[0].versatoNetto = 980;
        st[0].prelevatoLordo = 100;
        st[0].prelevatoNetto = 95;
        st[0].saldo = 1200;
        // Carries the same class code as the subtotal above, so that the subtotal counts towards
        // this class.
        ClasseTotale classe{QStringLiteral("1")};
        TotaliClasseCorrente corrente;
        TotaliGenerali generali;
        TotalizzaClasse(st, classe, lordo, corrente, generali);
        EXPECT_DOUBLE_EQ(st[0].investito, lordo ? 905 : 880);
        EXPECT_DOUBLE_EQ(classe.investito, lordo ? 905 : 880);
        EXPECT_DOUBLE_EQ(classe.baseAss, lordo ? 1000 : 980);
        EXPECT_DOUBLE_EQ(corrente.prelevato, lordo ? 100 : 95);
        // The general totals hold the gross and the net invested capital side by side, so both
        // figures are expected whichever mode is running.
        EXPECT_DOUBLE_EQ(generali.investitoLordo, 905);
        EXPECT_DOUBLE_EQ(generali.investitoNetto, 880);
        EXPECT_DOUBLE_EQ(classe.saldo, 1200);
    }
}

// The subtotals arrive in group order and neighbours with the same group are added together. Group
// A takes the second and third entries: balance 20 + 30 = 50, net paid-in 2 + 3 = 5, invested 100
// + 100 = 200.
TEST(GrigliaSituazione, GroupEntriesFollowTheGroupChanges)
{
    std::vector<SubtotaleCategoria> st(4);
    const char *gruppi[] = {" ", "A", "A", "B"};
    for (int i = 0; i < 4; ++i) {
        st[size_t(i)].gruppo = QString::fromLatin1(gruppi[i]);
        st[size_t(i)].saldo = 10 * (i + 1);
        st[size_t(i)].versatoNetto = i + 1;
        st[size_t(i)].investito = 100;
    }
    // The 2 matches the number of named groups, A and B. The result has one entry more, because
    // index 0 belongs to the blank group.
    const std::vector<TotaleGruppo> g = TotalizzaGruppi(st, 2);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].gruppo, QString()); // entry 0 is the blank group's, never taken over
    EXPECT_DOUBLE_EQ(g[0].saldo, 10);
    EXPECT_EQ(g[1].gruppo, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(g[1].saldo, 50);
    EXPECT_DOUBLE_EQ(g[1].versatoNetto, 5);
    EXPECT_DOUBLE_EQ(g[1].investito, 200);
    EXPECT_EQ(g[2].gruppo, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(g[2].saldo, 40);
}

// The two vectors run in parallel, one slot for each mandate. A code is trimmed before it is
// compared or stored, so " M1 " and "M1" share slot 0, and the repeated lookup must not add a
// third slot.
TEST(GrigliaSituazione, AccruedCouponSlots)
{
    // Starts with a single blank slot, which the first mandate takes over. Only the second mandate
    // makes both vectors grow.
    std::vector<QString> mandati{QString()};
    std::vector<std::int32_t> movimenti{0};
    EXPECT_EQ(IndiceRateoMandato(mandati, movimenti, QStringLiteral(" M1 ")), 0u);
    EXPECT_EQ(IndiceRateoMandato(mandati, movimenti, QStringLiteral("M2")), 1u);
    EXPECT_EQ(IndiceRateoMandato(mandati, movimenti, QStringLiteral("M1")), 0u);
    EXPECT_EQ(mandati, (std::vector<QString>{QStringLiteral("M1"), QStringLiteral("M2")}));
    EXPECT_EQ(movimenti.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The fill over a small book

class Griglia : public ::testing::Test
{
  protected:
    // End date of the fill as a day number. The index and exchange rate rows are dated before it,
    // so the fill has to pick up the latest earlier value and not one of the exact day.
    static constexpr std::int32_t kFine = 45300;

    // Gives an index to products 0001 and 0002 and none to the others. Tests use 0003 when they
    // want a position whose balance follows from the stored amounts alone.
    void SetUp() override
    {
        // Both categories start in class "1", so a book built on them has one class total. A test
        // that needs more classes changes the table itself. The colours come back in the pie
        // slices.
        categoria("AZIONARI", "1", 255);
        categoria("OBBLIGAZ", "1", 65280);
        db.esegui(
            QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                           "VALUES ('0001', ?, 12.5, 'EUR', 12.5), ('0002', ?, 16, 'USD', 20)"),
            {kFine - 10, kFine - 10});
        db.esegui(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)"),
            {kFine - 100});
    }

    // The second argument is the class under which the category is totalled. An empty one is
    // allowed and reads as class "0" in the result.
    void categoria(const char *codice, const char *totale, long colore)
    {
        db.esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(codice), QString::fromLatin1(totale), static_cast<long long>(colore)});
    }

    // One position row. The tests fill it by position and not by name, so a new field belongs at
    // the end with a default, as rischio has, or the existing rows shift their values.
    struct Finta {
        const char *mandato, *prodotto, *descrizione, *categoria, *gruppo, *moneta;
        double quote, vLordo, vNetto, effettivo, indice, rNetto;
        // nullopt is stored as NULL and leaves the cell of code 15 blank. The value goes into
        // FinRlordo and is shown rounded, so 7.456 reads "7,46".
        std::optional<double> rendimento;
        // "0" keeps the row out of the grid altogether, while the default lets it in.
        const char *rischio = "3";
    };
    // Numbers the rows itself through m_codice. Withdrawals, transfers and the opening balance are
    // written as 0 and not left NULL, so a test that needs transfers or NULL amounts must insert
    // its row directly.
    void finta(const Finta &f)
    {
        db.esegui(QStringLiteral(
                      "INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, "
                      "FinCategoria, FinGruppo, FinMoneta, FinQuote, FinVLordo, FinVNetto, FinPLordo, "
                      "FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN, FinSaldoI, FinEffett, "
                      "FinIndice, FinRNetto, FinRlordo, FinBuoniCattivi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?)"),
                  {++m_codice, QString::fromLatin1(f.mandato), QString::fromLatin1(f.prodotto),
                   QString::fromLatin1(f.descrizione), QString::fromLatin1(f.categoria),
                   QString::fromLatin1(f.gruppo), QString::fromLatin1(f.moneta), f.quote, f.vLordo, f.vNetto,
                   f.effettivo, f.indice, f.rNetto,
                   f.rendimento ? dao::Value(*f.rendimento) : dao::Value::null(),
                   QString::fromLatin1(f.rischio)});
    }

    // Common starting options, returned by value so each test can change its copy. saldoTotale is
    // left alone here: the fill does not work it out from the rows, and a test that expects
    // percentages other than 0 has to set it.
    OpzioniGriglia opzioni() const
    {
        OpzioniGriglia o;
        o.dati = db.dati();
        o.work = db.work();
        o.cliente = 1;
        o.dataFine = kFine;
        o.parametri.percAss = QStringLiteral("V");
        o.parametri.percMax = 95;
        o.lenColDescrizione = 33;
        // Returns a different figure for each level, so a cell shows which level asked for it: 0
        // for a category subtotal, 1 for a class total, anything else for the grand total.
        o.tirSubtotale = [](const QString &, const QString &, int tipo) {
            return tipo == 0 ? 1.234 : tipo == 1 ? 2.5 : 3.0;
        };
        return o;
    }

    // The text of the cell of a code in a row.
    static QString cella(const RigaGriglia &r, int codice)
    {
        // Searches the full standard code list and not a stored layout, as the cells of a row
        // follow that list. An unlisted code would silently read the first cell, so pass only
        // codes from the list.
        const int m = CercaColonna(kCodiciColonneSituazione, codice);
        return r.celle.at(static_cast<std::size_t>(m)).testo;
    }

    // googletest builds a new fixture object for each test, so tables dropped or changed in one
    // test are whole again in the next.
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    long long m_codice = 0;
};

// Follows four positions through the whole grid. Their balances are 1250, 1650, 2000 and 500,
// which add up to the 5400 given as saldoTotale; the invested capital is 980 + 1500 + 2000 + 500 =
// 4980. The percentages further down derive from these figures.
TEST_F(Griglia, MandateRowsHeadersPercentagesAndTotals)
{
    // The later movement is inserted first, so the date shown for M4 must be the smallest one and
    // not that of the first row found.
    const std::int32_t primo = vb::DateSerial(2023, 1, 15).day();
    db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'M4', ?), "
                             "(2, 'M4', ?)"),
              {primo + 30, primo});
    // Customer 1 is the one being shown. M2 is their own but held under 7, which gives ".I"; M4
    // belongs to customer 2 but is held under 1, which gives ".M". M3 has no row and gets no mark.
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                             "('M1', 1, 0), ('M2', 1, 7), ('M4', 2, 1)"));
    // Each row leads to a different mark: the note on M1 gives "=", ManDAS on M2 gives "d", and
    // the row of M4 gives "c". M3 is left out on purpose.
    db.esegui(
        QStringLiteral("INSERT INTO Mandati (ManMandato, ManNote, ManDAS, ManTipo, ManContraente, ManChiuso) "
                       "VALUES ('M1', 'nota', ' ', '0', '', ' '), ('M2', NULL, 'S', '0', '', ' '), "
                       "('M4', NULL, NULL, '1', 'ROSSI', NULL)"));
    finta({"M1", "0001", "FONDO AZIONARIO", "AZIONARI", " ", "EUR", 100, 1000, 980, 980, 9.8, 0, 7.456});
    finta({"M2", "0002", "USD FUND", "AZIONARI", " ", "USD", 100, 1500, 1500, 1500, 15, 50, std::nullopt});
    finta({"M3", "0003", "CONTO", "OBBLIGAZ", "A", "EUR", 2000, 2000, 2000, 2000, 1, 0, 0.0});
    finta({"M4", "0004", "POLIZZA RIV", "OBBLIGAZ", "A", "EUR", 500, 500, 500, 500, 1, 0, 0.0});
    // Must not appear in the rows or the totals because of its "0"; counted in, it would raise the
    // balance by 1.
    finta({"M9", "0009", "FUORI", "OBBLIGAZ", "A", "EUR", 1, 1, 1, 1, 1, 0, 0.0, "0"});

    OpzioniGriglia o = opzioni();
    o.saldoTotale = 5400;
    // A list of product codes, each closed by a bar. 0004 is in it, so M4 gets its first movement
    // date in the description.
    o.parametri.vitaRiv = QStringLiteral("0099|0004|");
    const RisultatoGriglia r = RiempiGriglia(o);
    ASSERT_FALSE(r.errore) << r.errore->toStdString();
    ASSERT_FALSE(r.vuota);

    std::vector<TipoRigaGriglia> tipi;
    for (const RigaGriglia &riga : r.righe)
        tipi.push_back(riga.tipo);
    using T = TipoRigaGriglia;
    // Each category has a heading, its mandates and a percentage row. The lower block then runs
    // from the category subtotals to the class total and the grand total, with a separator before
    // the subtotals and another before the grand total.
    EXPECT_EQ(tipi, (std::vector<T>{T::Categoria, T::Mandato, T::Mandato, T::Percentuale, T::Categoria,
                                    T::Mandato, T::Mandato, T::Percentuale, T::Separatore, T::Subtotale,
                                    T::Subtotale, T::TotaleClasse, T::Separatore, T::TotaleGenerale}));
    // One more than the index of the first separator, which is 8. The test without category rows
    // shows the same relation, with 4 for a separator at index 3.
    EXPECT_EQ(r.rigaFinePosizioni, 9);
    EXPECT_EQ(r.numeroGruppi, 1);
    EXPECT_TRUE(r.trovatoMarriage);
    // The code and the marks left in the result are those of M4, the last mandate row.
    EXPECT_EQ(r.codMandato, QStringLiteral("M4"));
    EXPECT_EQ(r.segni.tipo, QStringLiteral("c"));

    EXPECT_EQ(cella(r.righe[0], 2), QStringLiteral("AZIONARI"));
    EXPECT_EQ(cella(r.righe[0], 10), QString());

    // Index at the end date: 100 x 12.50.
    const RigaGriglia &m1 = r.righe[1];
    EXPECT_EQ(cella(m1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(cella(m1, 1), QStringLiteral("M1=  "));
    EXPECT_EQ(cella(m1, 2), QStringLiteral("0001-FONDO AZIONARIO"));
    EXPECT_EQ(cella(m1, 3), QStringLiteral("1.000,00"));
    EXPECT_EQ(cella(m1, 4), QStringLiteral("980,00"));
    EXPECT_EQ(cella(m1, 7), QString());
    EXPECT_EQ(cella(m1, 8), QStringLiteral("980,00"));
    // Balance less invested capital: 1250 - 980 = 270. Divided by 980 this also gives the 27,55 of
    // code 14.
    EXPECT_EQ(cella(m1, 9), QStringLiteral("270,00"));
    EXPECT_EQ(cella(m1, 10), QStringLiteral("1.250,00"));
    EXPECT_EQ(cella(m1, 11), QStringLiteral("100,000"));
    EXPECT_EQ(cella(m1, 12), QStringLiteral("9,80"));
    EXPECT_EQ(cella(m1, 13), QStringLiteral("12,50"));
    EXPECT_EQ(cella(m1, 14), QStringLiteral("27,55")); // on the net paid-in 980
    EXPECT_EQ(cella(m1, 15), QStringLiteral("7,46"));
    EXPECT_EQ(cella(m1, 16), QStringLiteral("AZIONARI"));
    // Beside the formatted text the cell keeps the plain number, so a reader need not parse
    // "1.250,00".
    EXPECT_EQ(m1.celle[10].valore, std::optional<double>(1250));

    // A foreign currency: 100 x 20 / 1.25, then the X-units value added; held in another's name.
    const RigaGriglia &m2 = r.righe[2];
    EXPECT_EQ(cella(m2, 1), QStringLiteral("M2 d "));
    // The description is padded to 31 so that the two-character mark ends exactly at the column
    // width of 33.
    EXPECT_EQ(cella(m2, 2), QStringLiteral("0002-USD FUND").leftJustified(31) + QStringLiteral(".I"));
    // The index in dollars is divided by the rate before the extra value is added: 100 x 20 / 1.25
    // = 1600, plus 50.
    EXPECT_EQ(cella(m2, 10), QStringLiteral("1.650,00"));
    EXPECT_EQ(cella(m2, 13), QStringLiteral("20,00"));
    EXPECT_EQ(cella(m2, 15), QString());

    // Both shares are taken on the 5400 of saldoTotale. The invested 980 + 1500 = 2480 gives
    // 45,93% and the balance 1250 + 1650 = 2900 gives 53,7%.
    EXPECT_EQ(cella(r.righe[3], 2),
              QStringLiteral("   45,93%") + QString(13, QLatin1Char(' ')) + QStringLiteral("    53,7%"));

    // No index in euro: the balance is the invested capital and the index cells read "--".
    const RigaGriglia &m3 = r.righe[5];
    EXPECT_EQ(cella(m3, 1), QStringLiteral("M3  X")); // not in Mandati: closed
    EXPECT_EQ(cella(m3, 10), QStringLiteral("2.000,00"));
    // A gain of zero is shown as an empty cell, and so is its percentage under code 14.
    EXPECT_EQ(cella(m3, 9), QString());
    EXPECT_EQ(cella(m3, 11), QStringLiteral("--"));
    EXPECT_EQ(cella(m3, 12), QStringLiteral("--"));
    EXPECT_EQ(cella(m3, 13), QStringLiteral("--"));
    EXPECT_EQ(cella(m3, 14), QString());
    EXPECT_EQ(cella(m3, 17), QStringLiteral("A"));

    // A revaluable product: cut to width - 11, first movement date, and the ".M" mark.
    const RigaGriglia &m4 = r.righe[6];
    EXPECT_EQ(cella(m4, 1), QStringLiteral("M4 c "));
    // The parts fill the width of 33 exactly: 22 for the text, a dot, eight for the date and two
    // for the mark.
    EXPECT_EQ(cella(m4, 2), QStringLiteral("0004-POLIZZA RIV").leftJustified(22) + QStringLiteral(".") +
                                vb::Format(vb::Date(primo), QStringLiteral("dd/mm/yy")) +
                                QStringLiteral(".M"));

    // The lower block.
    const RigaGriglia &sep = r.righe[8];
    EXPECT_EQ(cella(sep, 0), QString(5, QLatin1Char('=')));
    // The separator doubles as a heading for the weights printed below it in the mandate column.
    // Here it announces shares of the invested capital.
    EXPECT_EQ(cella(sep, 1), QStringLiteral("===%inv.================="));
    EXPECT_EQ(cella(sep, 2), QString(38, QLatin1Char('=')));
    EXPECT_EQ(cella(sep, 16), QString(45, QLatin1Char('=')));
    EXPECT_EQ(cella(sep, 10), QString(20, QLatin1Char('=')));

    const RigaGriglia &az = r.righe[9];
    EXPECT_EQ(cella(az, 1), QStringLiteral(" 49,80%")); // 2480 of the class's 4980 invested
    EXPECT_EQ(cella(az, 2),
              QStringLiteral("AZIONARI").leftJustified(25) + QStringLiteral("   53,7%").leftJustified(35));
    EXPECT_EQ(cella(az, 8), QStringLiteral("2.480,00"));
    EXPECT_EQ(cella(az, 9), QStringLiteral("420,00"));
    EXPECT_EQ(cella(az, 10), QStringLiteral("2.900,00"));
    // Gain over the net paid-in of the category: 420 / 2480 = 16,94%.
    EXPECT_EQ(cella(az, 14), QStringLiteral("16,94"));
    EXPECT_EQ(cella(az, 15), QStringLiteral("1,23"));

    const RigaGriglia &tc = r.righe[11];
    // With a single class the heading has no class number. The test with three classes expects the
    // class in brackets.
    EXPECT_EQ(cella(tc, 2), QStringLiteral("         Totali generali"));
    EXPECT_EQ(cella(tc, 8), QStringLiteral("4.980,00"));
    EXPECT_EQ(cella(tc, 10), QStringLiteral("5.400,00"));
    // 420 / 4980 = 8.4337, rounded to two decimals. The same rounding is applied to the stored
    // percAssoluta, which is why it is compared with 8.43 further down.
    EXPECT_EQ(cella(tc, 14), QStringLiteral("8,43"));
    EXPECT_EQ(cella(tc, 15), QStringLiteral("2,5"));
    EXPECT_EQ(cella(r.righe[12], 1), QString(25, QLatin1Char('=')));
    const RigaGriglia &tg = r.righe[13];
    EXPECT_EQ(cella(tg, 2), QStringLiteral("                     T O T A L I"));
    EXPECT_EQ(cella(tg, 4), QStringLiteral("4.980,00"));
    EXPECT_EQ(cella(tg, 9), QStringLiteral("420,00"));
    EXPECT_EQ(cella(tg, 10), QStringLiteral("5.400,00"));
    EXPECT_EQ(cella(tg, 14), QStringLiteral("8,43"));
    EXPECT_EQ(cella(tg, 15), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(r.totaliGenerali.percAssoluta, 8.43);

    ASSERT_EQ(r.subtotali.size(), 2u);
    EXPECT_EQ(r.subtotali[1].gruppo, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(r.subtotali[1].investito, 2500);
    // Index 0 is the entry of the blank group, so group A is found at 1.
    ASSERT_EQ(r.totaliGruppo.size(), 2u);
    EXPECT_DOUBLE_EQ(r.totaliGruppo[1].saldo, 2500);
    ASSERT_EQ(r.torte.spicchi.size(), 2u);
    EXPECT_DOUBLE_EQ(r.torte.spicchi[0].quota, 53.7);
    EXPECT_EQ(r.torte.spicchi[0].colore, 255u);
    EXPECT_EQ(r.torte.spicchi[1].colore, 65280u);
}

// Puts each category in a class of its own. The class totals follow the order of the categories,
// which gives 1, 0, 2 and not a sort by class code, with a blank row between one total and the
// next.
TEST_F(Griglia, ThreeClassesGetBlankRowsAndTheirOwnTotals)
{
    categoria("LIQUIDITA", "", 0);
    db.esegui(QStringLiteral("UPDATE TabCategorie SET Totale = '2' WHERE Codice = 'OBBLIGAZ'"));
    finta({"M1", "0003", "AZ", "AZIONARI", " ", "EUR", 1, 500, 500, 500, 1, 0, 0.0});
    finta({"M2", "0003", "LQ", "LIQUIDITA", " ", "EUR", 1, 300, 300, 300, 1, 0, 0.0});
    finta({"M3", "0003", "OB", "OBBLIGAZ", " ", "EUR", 1, 200, 200, 200, 1, 0, 0.0});
    OpzioniGriglia o = opzioni();
    o.saldoTotale = 1000;
    const RisultatoGriglia r = RiempiGriglia(o);
    ASSERT_FALSE(r.errore);

    std::vector<QString> testi;
    // Blank rows are read through their first cell, which holds one space, while class totals are
    // read through the description.
    for (const RigaGriglia &riga : r.righe)
        if (riga.tipo == TipoRigaGriglia::TotaleClasse || riga.tipo == TipoRigaGriglia::Vuota)
            testi.push_back(riga.tipo == TipoRigaGriglia::Vuota ? riga.celle[0].testo : cella(riga, 2));
    EXPECT_EQ(testi, (std::vector<QString>{"      Totali generali (1)", " ", "      Totali generali (0)", " ",
                                           "      Totali generali (2)"}));
    ASSERT_EQ(r.classi.size(), 3u);
    EXPECT_EQ(r.classi[1].classe, QStringLiteral("0")); // a blank class reads "0"
    ASSERT_EQ(r.torte.spicchi.size(), 3u);
    EXPECT_EQ(r.torte.numero, 3);
    // Pies are numbered from 1, so the slice of the second class belongs to pie 2.
    EXPECT_EQ(r.torte.spicchi[1].torta, 2);
    EXPECT_EQ(r.torte.spicchi[2].etichetta, 22); // third pie, subtotal index 2
    // A category that is alone in its class fills the whole pie, yet its slice ends a little short
    // of 100.
    EXPECT_FLOAT_EQ(r.torte.spicchi[2].fine, 99.89245f);
}

// The balances 500, 300 and 200 out of 1000 make the slice ends easy to follow: 50, then 80, then
// the last end just below 100. With the two weight options set, the category headings and
// percentage rows disappear.
TEST_F(Griglia, OneClassPieOfFiftyThirtyTwentyAndWeightsWithoutCategoryRows)
{
    categoria("LIQUIDITA", "1", 16711680);
    finta({"M1", "0003", "AZ", "AZIONARI", " ", "EUR", 1, 500, 500, 500, 1, 0, 0.0});
    finta({"M2", "0003", "LQ", "LIQUIDITA", " ", "EUR", 1, 300, 300, 300, 1, 0, 0.0});
    finta({"M3", "0003", "OB", "OBBLIGAZ", " ", "EUR", 1, 200, 200, 200, 1, 0, 0.0});
    OpzioniGriglia o = opzioni();
    o.saldoTotale = 1000;
    o.pesi = 1;
    o.pesoIEoGen = 1;
    const RisultatoGriglia r = RiempiGriglia(o);
    ASSERT_FALSE(r.errore);
    // Mandate rows follow one another; the lower block starts right after them.
    EXPECT_EQ(r.righe[0].tipo, TipoRigaGriglia::Mandato);
    EXPECT_EQ(r.righe[2].tipo, TipoRigaGriglia::Mandato);
    EXPECT_EQ(r.righe[3].tipo, TipoRigaGriglia::Separatore);
    EXPECT_EQ(r.rigaFinePosizioni, 4);
    EXPECT_EQ(cella(r.righe[3], 1), QStringLiteral("==%saldo================="));
    EXPECT_EQ(cella(r.righe[4], 1), QStringLiteral(" 50,00%")); // weights on the balance total
    // Index 7 follows from the layout: three mandates, one separator and three subtotals come
    // before the class total.
    EXPECT_EQ(cella(r.righe[7], 2), QStringLiteral("         Totali generali"));

    ASSERT_EQ(r.torte.spicchi.size(), 3u);
    // Running ends and not sizes, so each value includes the slices before it.
    const float fini[] = {50.00001f, 80.00001f, 99.89245f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(r.torte.spicchi[i].fine, fini[i]);
        EXPECT_EQ(r.torte.spicchi[i].etichetta, static_cast<int>(i));
    }
    EXPECT_EQ(r.torte.larghezza, 5050);
}

// Separates three outcomes: no row left to show is an empty result without error, a failed
// co-holder lookup only marks the description, and a failed read of the mandates stops the fill.
TEST_F(Griglia, NoRowsAndDatabaseErrors)
{
    finta({"M9", "0003", "FUORI", "AZIONARI", " ", "EUR", 1, 1, 1, 1, 1, 0, 0.0, "0"});
    RisultatoGriglia r = RiempiGriglia(opzioni());
    EXPECT_TRUE(r.vuota);
    EXPECT_TRUE(r.righe.empty());
    EXPECT_FALSE(r.errore);

    finta({"M1", "0003", "AZ", "AZIONARI", " ", "EUR", 1, 500, 500, 500, 1, 0, 0.0});
    db.esegui(QStringLiteral("DROP TABLE Cointestatari"));
    r = RiempiGriglia(opzioni());
    ASSERT_FALSE(r.errore);
    // ".E" takes the place of the co-holding mark when its table cannot be read, and the rest of
    // the row is still filled in.
    EXPECT_EQ(cella(r.righe[1], 2), QStringLiteral("0003-AZ").leftJustified(31) + QStringLiteral(".E"));

    db.esegui(QStringLiteral("DROP TABLE Mandati"));
    r = RiempiGriglia(opzioni());
    ASSERT_TRUE(r.errore);
    EXPECT_TRUE(r.errore->startsWith(QStringLiteral("ERRORE IN LETTURA DELLA SITUAZIONE")));
    // After an error the result carries the message and no partly filled rows or subtotals.
    EXPECT_TRUE(r.righe.empty());
    EXPECT_TRUE(r.subtotali.empty());
}

// Checks the fallback of the percentage base in mode "I", where percMax is 95. M1 stays at 250 /
// 1000 = 25%. M2 would reach 200 / 100 = 200%, so it moves to the paid-in 80 and gives 250%. M3
// would also reach 200%, has nothing paid in, and moves to the incoming 400: 600 / 400 = 150%.
TEST_F(Griglia, AbsolutePercentageBasesZeroBalanceTotalAndLire)
{
    finta({"M1", "0003", "A", "AZIONARI", " ", "EUR", 1, 1000, 1000, 1000, 1, 250, 0.0});
    finta({"M2", "0003", "B", "AZIONARI", " ", "EUR", 1, 80, 80, 100, 1, 200, 0.0});
    // Written directly because finta would store 0 for the transfers. The paid-in columns are not
    // set, and code 9 keeps clear of the 1 and 2 already used by m_codice.
    db.esegui(QStringLiteral(
        "INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, "
        "FinCategoria, FinGruppo, FinMoneta, FinEffett, FinRNetto, FinTNettP, FinTNettN, "
        "FinBuoniCattivi) VALUES (9, 'M3', '0003', 'C', 'AZIONARI', ' ', 'EUR', 300, 600, 400, "
        "-100, '3')"));
    OpzioniGriglia o = opzioni();
    o.parametri.percAss = QStringLiteral("I");
    RisultatoGriglia r = RiempiGriglia(o);
    ASSERT_FALSE(r.errore);
    // 25 % of the invested capital stays on it; 200 % falls back to paid-in, or to the incoming
    // transfer when nothing was paid in.
    EXPECT_EQ(cella(r.righe[1], 14), QStringLiteral("25,00"));
    EXPECT_EQ(cella(r.righe[2], 14), QStringLiteral("250,00"));
    EXPECT_EQ(cella(r.righe[3], 14), QStringLiteral("150,00"));
    // A balance total of 0 gives 0 % for both figures.
    EXPECT_EQ(cella(r.righe[4], 2),
              QStringLiteral("       0%") + QString(13, QLatin1Char(' ')) + QStringLiteral("       0%"));

    // In lire the euro amounts are multiplied by 1936.27 and shown without decimals: 1250 becomes
    // 2,420,337.5, rounded to 2.420.338, and 1000 becomes 1.936.270.
    o.parametri.codBase = QStringLiteral("LIT");
    r = RiempiGriglia(o);
    EXPECT_EQ(cella(r.righe[1], 10), QStringLiteral("2.420.338"));
    EXPECT_EQ(cella(r.righe[1], 8), QStringLiteral("1.936.270"));
}

TEST_F(Griglia, CoHoldingMarksAndFirstMovementDate)
{
    // M3 has two holders, and the row of customer 5 comes first and names 1. M4 has no row for
    // customer 6, who appears only as the name it is held under.
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                             "('M1', 1, 0), ('M2', 1, 3), ('M3', 5, 1), ('M3', 1, 0), ('M4', 5, 6)"));
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M1"), 1), QString());
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M2"), 1), QStringLiteral(".I"));
    // Without the priority of the customer's own row, the other row, held under 1, would give ".M"
    // here.
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M3"), 1), QString()); // own row comes first
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M3"), 2), QString());
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M4"), 6), QStringLiteral(".M"));
    EXPECT_EQ(SegnoCointestazione(db.dati(), QStringLiteral("M8"), 1), QString());

    // A quote in the code is a code, not SQL.
    EXPECT_EQ(DataInizioMandato(db.dati(), QStringLiteral("Movimenti"), QStringLiteral("X' OR '1'='1")),
              QStringLiteral(" "));
    // Until this row is inserted the Movimenti table is empty, and a mandate without movements
    // gives a single space instead of an empty text.
    db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'M1', ?)"),
              {vb::DateSerial(2022, 3, 4).day()});
    EXPECT_EQ(DataInizioMandato(db.dati(), QStringLiteral("Movimenti"), QStringLiteral("M1")),
              QStringLiteral("04/03/22"));

    db.esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')"));
    EXPECT_EQ(DescrizioneGruppo(db.dati(), QStringLiteral("A")), QStringLiteral("AZIONARIO"));
    // An unknown group gives an empty description and not an error.
    EXPECT_EQ(DescrizioneGruppo(db.dati(), QStringLiteral("B")), QString());
}

} // namespace
