/*
 * Checks the rows that feed the printed statement: the heading, the footer and the client's
 * mandates. situazione() and categoria() supply known figures, RigaTestaEstratto and
 * RigaPiedeEstratto turn them into lists of fields, and the tests compare names, positions and
 * values. Heading fields are checked by name and order, while footer amounts are checked by column
 * position, so one test also reads the real PrtPiede table and writes a row through ScriviRiga.
 * The last test fills QMandati from a small book.
 */
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "statements/engine/RigheEstratto.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Turns a calendar date into the whole-day number in which the situation keeps its dates.
std::int32_t giorno(int anno, int mese, int g)
{
    return std::int32_t(vb::DateSerial(anno, mese, g).day());
}

// A situation valued from 01/02/2024 to 14/06/2024, visited on 10/05/2024.
StatoSituazione situazione()
{
    StatoSituazione s;
    s.codiceCliente = QStringLiteral("123");
    s.nomeCliente = QStringLiteral("ROSSI MARIO");
    s.mDataDal = giorno(2024, 2, 1);
    s.mDataAl = giorno(2024, 6, 14);
    s.mDataSaldoIniziale = giorno(2024, 2, 1);
    // The visit, last index and reference dates are three different days, so a heading field
    // filled from the wrong one shows up.
    s.mDataVisita = giorno(2024, 5, 10);
    s.mDataUltimiIndici = giorno(2024, 6, 13);
    s.mDataRiferimento = giorno(2024, 6, 12);
    s.mPercAssTotale = 12.345;
    s.mTirTotale = -3.5;
    s.mSaldoTotale = 1650;
    s.totali.versatoLordo = 1000;
    s.totali.versatoNetto = 990;
    s.totali.prelevato = 100;
    s.totali.trasfPiuLordo = 300;
    // Outgoing transfers are held as negatives and reach the heading with the sign turned, -200 as
    // 200.
    s.totali.trasfMenoLordo = -200;
    s.totali.trasfPiuNetto = 299;
    s.totali.trasfMenoNetto = -199;
    s.totali.investitoLordo = 1000;
    s.totali.investitoNetto = 990;
    return s;
}

TEST(RigheEstratto, HeadingRowInItsWriteOrder)
{
    const StatoSituazione s = situazione();
    OpzioniEstratto o;
    o.percAssoluta = true;
    o.stampaNote = true;
    DatiTestaEstratto d;
    d.nettoLordo = QStringLiteral("L");
    d.rischio = QStringLiteral("M");
    d.rischioData = giorno(2023, 11, 30);
    d.valuta.codBase = QStringLiteral("EUR");
    const CampiRiga riga = RigaTestaEstratto(s, o, d);
    QStringList nomi, valori;
    for (const CampoRiga &c : riga) {
        nomi << c.nome;
        // Numbers become text too, so that the whole row can be compared as one string.
        valori << (c.valore.isNumber() ? vb::CStr(c.valore.toDouble()) : c.valore.toString());
    }
    // The order itself is under test: TCampo8 comes before TCampo6, and TCampo16 and TCampo17
    // follow the numbers.
    EXPECT_EQ(
        nomi.join(QLatin1Char(',')),
        QStringLiteral("TCampo1,TCampo2,TCampo3,TCampo4,TCampo5,TCampo8,TCampo6,TCampo7,TCampo9,TCampo10,"
                       "TCampo11,TCampo12,TCampo13,TCampo14,TCampo15,TNumero1,TNumero2,TNumero3,TNumero4,"
                       "TNumero5,TNumero6,TNumero7,TNumero8,TNumero9,TNumero10,TCampo16,TCampo17"));
    // TCampo17 is the day before the starting date 01/02/2024, hence 31/01/2024. TCampo16 reads
    // TUTTO when tipoEC is left unset.
    EXPECT_EQ(
        valori.join(QLatin1Char('|')),
        QStringLiteral("123|ROSSI MARIO|01/02/2024|14/06/2024|L|S|N|S|0|10/05/2024|12,35%|-3,50%|13/06/24|M|"
                       "30/11/2023|1000|990|100|1650|300|200|299|199|1000|990|TUTTO|31/01/2024"));
}

TEST(RigheEstratto, HeadingEdgeCases)
{
    StatoSituazione s = situazione();
    s.codiceCliente.clear();
    s.nomeCliente = QStringLiteral("GRUPPO 5");
    s.mPercAssTotale = 0;
    s.mTirTotale = 0;
    s.mDataVisita = 0;
    // A lower-case n is enough to make TCampo13 show mDataRiferimento in place of
    // mDataUltimiIndici.
    s.mUltIndOggi = QStringLiteral("n");
    OpzioniEstratto o;
    o.dettaglioMovimenti = true;
    DatiTestaEstratto d;
    d.tipoEC = QStringLiteral("FONDI");
    d.valuta.codBase = QStringLiteral("LIT");
    const CampiRiga riga = RigaTestaEstratto(s, o, d);
    // Finds a field by name, so these checks do not depend on the write order. A name that is not
    // in the row gives an empty Variant.
    auto valore = [&](const char *nome) {
        for (const CampoRiga &c : riga)
            if (c.nome == QLatin1String(nome)) return c.valore;
        return vb::Variant();
    };
    EXPECT_EQ(valore("TCampo1").toString(), QString()) << "the group view has no code";
    EXPECT_EQ(valore("TCampo2").toString(), QStringLiteral("GRUPPO 5"));
    EXPECT_EQ(valore("TCampo9").toString(), QStringLiteral("1"));
    EXPECT_EQ(valore("TCampo10").toString(), QStringLiteral(" "));
    EXPECT_EQ(valore("TCampo11").toString(), QStringLiteral("   0,00%"));
    EXPECT_EQ(valore("TCampo12").toString(), QStringLiteral("   0,00%"));
    EXPECT_EQ(valore("TCampo13").toString(), QStringLiteral("12/06/24")) << "balances at the reference date";
    EXPECT_EQ(valore("TCampo15").toString(), QString());
    EXPECT_EQ(valore("TCampo16").toString(), QStringLiteral("FONDI"));
    // Amounts are multiplied by 1936.27 for the lire display: 1000 becomes 1936270, and the
    // outgoing -200 becomes 387254 once its sign is turned.
    EXPECT_DOUBLE_EQ(valore("TNumero1").toDouble(), 1000 * 1936.27) << "the lire display";
    EXPECT_DOUBLE_EQ(valore("TNumero6").toDouble(), 200 * 1936.27);
}

// Builds a category whose gross and net amounts differ, so that a mix-up of the two is visible.
// Its classe decides whether the footer lists it.
SubtotaleCategoria categoria(const char *codice, const char *classe)
{
    SubtotaleCategoria c;
    c.categoria = QString::fromLatin1(codice);
    c.classe = QString::fromLatin1(classe);
    c.versatoLordo = 1000;
    c.versatoNetto = 990;
    c.trasfPiuLordo = 10;
    c.trasfPiuNetto = 9;
    c.trasfMenoLordo = -20;
    c.trasfMenoNetto = -19;
    c.prelevatoLordo = 30;
    c.prelevatoNetto = 29;
    c.effettivo = 970;
    c.saldo = 1100;
    c.investito = 960;
    c.saldoIniziale = 500;
    return c;
}

TEST(RigheEstratto, FooterCurrenciesAndTheLowerCaseCategories)
{
    StatoSituazione s;
    s.mSwitchNetto = 40;
    s.mSwitchLordo = 45;
    ImpostazioniValuta euro;
    euro.codBase = QStringLiteral("EUR");
    const CampiRiga vuoto = RigaPiedeEstratto(s, true, euro);
    ASSERT_EQ(vuoto.size(), 4u) << "no category of a lower-case class";
    EXPECT_EQ(vuoto[0].valore.toString(), QStringLiteral("13/10/2173"));
    EXPECT_EQ(vuoto[1].valore.toString(), QString());
    // The net switch amount comes before the gross one.
    EXPECT_DOUBLE_EQ(vuoto[2].valore.toDouble(), 40);
    EXPECT_DOUBLE_EQ(vuoto[3].valore.toDouble(), 45);

    EXPECT_EQ(LegendaCambi({{QStringLiteral("USD"), 1.0825}}), QStringLiteral("USD = 1,0825"));
    std::vector<CambioUsato> undici;
    // Eleven rates are one more than the legend takes: M0 to M9 stay and M10 is dropped.
    for (int i = 0; i < 11; ++i)
        undici.push_back({QStringLiteral("M%1").arg(i), double(i + 1)});
    const QString legenda = LegendaCambi(undici);
    EXPECT_TRUE(legenda.startsWith(QStringLiteral("M0 = 1  -  M1 = 2  -  "))) << legenda;
    EXPECT_TRUE(legenda.endsWith(QStringLiteral("M9 = 10"))) << "the first ten: " << legenda;

    // Classes 1 and B are left out. The lower-case a and c are kept and take the first two places,
    // with no gap for the skipped ones.
    s.mCategorieSituazione = {categoria("C1", "1"), categoria("C2", "a"), categoria("C3", "B"),
                              categoria("C4", "c")};
    for (const bool lordo : {true, false}) {
        SCOPED_TRACE(lordo ? "gross" : "net");
        const CampiRiga r = RigaPiedeEstratto(s, lordo, euro);
        // Four fixed fields, then nine for each listed category: its code and eight amounts. The
        // second category therefore starts at index 4 + 9 = 13.
        ASSERT_EQ(r.size(), 4u + 2 * 9);
        EXPECT_EQ(r[4].posizione, 0);
        EXPECT_EQ(r[4].valore.toString(), QStringLiteral("C2"));
        EXPECT_EQ(r[13].posizione, 1);
        EXPECT_EQ(r[13].valore.toString(), QStringLiteral("C4"));
        // Position 35 holds balance less invested, 1100 - 960 = 140. The gross flag changes the
        // amounts at 30 to 33 and leaves 34 to 37 alone.
        QStringList importi;
        for (int j = 14; j < 22; ++j)
            importi << QString::number(r[std::size_t(j)].posizione) + QLatin1Char(':') +
                           vb::CStr(r[std::size_t(j)].valore.toDouble());
        // The second entry's amounts go to PNumero11 to PNumero18 (positions 30 to 37).
        EXPECT_EQ(importi.join(QLatin1Char(' ')),
                  lordo ? QStringLiteral("30:1000 31:10 32:-20 33:30 34:970 35:140 36:1100 37:500")
                        : QStringLiteral("30:990 31:9 32:-19 33:29 34:970 35:140 36:1100 37:500"));
    }

    s.mCategorieSituazione.clear();
    // Counting entries from 0, entry k fills PNumero(3 + 8k) to PNumero(10 + 8k). The seventh ends
    // at PNumero58, and an eighth would need PNumero66 where the table has sixty, so two of these
    // nine are dropped.
    for (int i = 0; i < 9; ++i)
        s.mCategorieSituazione.push_back(categoria("CX", "z"));
    const CampiRiga nove = RigaPiedeEstratto(s, true, euro);
    ASSERT_EQ(nove.size(), 4u + 7 * 9) << "seven entries fit the footer's number fields";
    EXPECT_EQ(nove.back().posizione, 20 + 57) << "PNumero58";
}

TEST(RigheEstratto, TheFooterTableKeepsItsColumnOrder)
{
    testsupport::Installazione fx(testsupport::OpzioniInstallazione::soloDatabase());
    dao::Recordset rs = fx.work().openRecordset(QStringLiteral("PrtPiede"));
    // Footer fields carry column positions, so the real table must have twenty PCampo columns
    // followed by sixty PNumero columns. The size is asserted first because the loops read up to
    // index 79.
    ASSERT_GE(rs.fieldCount(), 80);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rs.fieldInfo(i).name.toUpper(), QStringLiteral("PCAMPO%1").arg(i + 1));
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(rs.fieldInfo(20 + i).name.toUpper(), QStringLiteral("PNUMERO%1").arg(i + 1));

    StatoSituazione s;
    s.mCategorieSituazione = {categoria("C2", "a")};
    ImpostazioniValuta euro;
    euro.codBase = QStringLiteral("EUR");
    ScriviRiga(rs, RigaPiedeEstratto(s, true, euro));
    rs.close();
    // Reading back by name shows that positions 0, 22 and 29 land on PCampo1, PNumero3 and
    // PNumero10.
    dao::Recordset letto =
        fx.work().openRecordset(QStringLiteral("SELECT PCampo1, PNumero3, PNumero10, PCampo19 FROM PrtPiede"),
                                dao::RecordsetType::Snapshot);
    ASSERT_FALSE(letto.eof());
    EXPECT_EQ(letto.field(0).toString(), QStringLiteral("C2"));
    EXPECT_DOUBLE_EQ(letto.field(1).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(letto.field(2).toDouble(), 500);
    EXPECT_EQ(letto.field(3).toString(), QStringLiteral("13/10/2173"));
}

TEST(RigheEstratto, QMandatiHoldsTheClientsMandatesWithAContractorOrInsured)
{
    testsupport::Libro libro;
    libro.prodotto(QStringLiteral("0001"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("D'A"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("ALTRO"), QStringLiteral("0001"), 2);
    // M2 gets neither contractor nor insured and must be left out, and ALTRO has a contractor but
    // belongs to client 2. The apostrophes in D'A and D'ANGELO must be copied intact.
    libro.db.esegui(
        QStringLiteral("UPDATE Mandati SET ManContraente = 'ROSSI', ManTipo = 'V' WHERE ManMandato = 'M1'"));
    libro.db.esegui(
        QStringLiteral("UPDATE Mandati SET ManAssicurato = 'D''ANGELO' WHERE ManMandato = 'D''A'"));
    libro.db.esegui(
        QStringLiteral("UPDATE Mandati SET ManContraente = 'BIANCHI' WHERE ManMandato = 'ALTRO'"));
    // A leftover row, which the fill must clear.
    libro.db.esegui(QStringLiteral("INSERT INTO QMandati (ManMandato) VALUES ('VECCHIO')"));

    RiempiQMandati(libro.db.work(), 1);
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT ManMandato, ManContraente, ManAssicurato, ManTipo FROM QMandati "
                                   "ORDER BY ManMandato")),
        (QStringList{QStringLiteral("D'A||D'ANGELO|0"), QStringLiteral("M1|ROSSI||V")}));
    // Client 0 leaves the table empty, so the two rows of the call above must be removed too.
    RiempiQMandati(libro.db.work(), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM QMandati")), 0) << "the group view";
}

} // namespace
