/*
 * Checks how a mandate's coupon schedule is worked out from its form, stored, regenerated from a
 * given day and copied for the preview, together with the checks on the form and on the typed
 * date. Most tests build a form with titolo, pass it to GeneraCedole and read the table back
 * through calendario as "date:state" text. The day given to GeneraCedole decides what is replaced:
 * the mandate's coupons from that day on are removed and written anew, and 0 covers them all. A
 * generation that fails must leave the stored rows as they were.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/Cedole.h"
#include "platform/dao/Error.h"

#include <QDate>
#include <functional>

using namespace nivaro;
using namespace testmandati;

namespace
{

// The base class opens the book before this constructor adds the mandate, so t1 can find its row
// in every test.
class Cedole : public AmbienteMandati
{
  protected:
    // The coupons hang on a stored mandate, as the detail screen's are.
    Cedole() { libro.db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato) VALUES ('T1')")); }
    // The stored mandate's row, as the detail's save found it.
    long long t1() const
    {
        // Looked up by key at each call, and handed to GeneraCedole beside the form.
        return IdentitaRiga(dati(), QStringLiteral("Mandati"), QStringLiteral("ManMandato"),
                            QStringLiteral("T1"));
    }
    // A security mandate's form: coupon `importo` every `periodo` units from the first coupon date
    // to the maturity, dates as "dd/mm/yyyy" ("" leaves the boxes blank).
    ModuloMandato titolo(const QString &prima, const QString &scadenza, long periodo = 1, int unita = 2,
                         const QString &importo = QStringLiteral("1000"),
                         const QString &tassa = QStringLiteral("12,5"))
    {
        // The defaults describe a monthly coupon of 1000 taxed at 12,5 per cent. Units are 1 for
        // days, 2 for months, 3 for years and 0 for none chosen.
        ModuloMandato m = modulo(QStringLiteral("T1"), QStringLiteral("T"));
        data(m, 10, QStringLiteral("01/01/2024"));
        data(m, 16, prima);
        data(m, 21, scadenza);
        m.txt(9) = QString::number(periodo);
        m.periodo.indice = unita;
        m.txt(19) = importo;
        // Decimals are typed with a comma, as on the screen: the 2,5 of box 20 is stored as a
        // commission of 2.5.
        m.txt(15) = tassa;
        m.txt(20) = QStringLiteral("2,5");
        return m;
    }
    static void data(ModuloMandato &m, int giorno, const QString &testo)
    {
        // The day's box is followed by those of month and year. Text that does not split into
        // three parts, such as an empty string, blanks all three.
        const QStringList p = testo.split(QLatin1Char('/'));
        for (int i = 0; i < 3; ++i)
            m.txt(giorno + i) = p.size() == 3 ? p[i] : QStringLiteral(" ");
    }
    // The schedule of a mandate, "dd/mm/yyyy:state" each, by date.
    QStringList calendario(const QString &tabella = QStringLiteral("Cedole"),
                           const QString &mandato = QStringLiteral("T1")) const
    {
        QStringList righe;
        // A table name cannot be a bound parameter, so it goes into the text, while the mandate is
        // bound. This lets the same reader serve both Cedole and the preview's WCedole.
        dao::Recordset rs = dati().openRecordset(
            QStringLiteral("SELECT CeData, CeStato FROM %1 WHERE CeMandato = ? ORDER BY CeData").arg(tabella),
            dao::RecordsetType::Snapshot, {mandato});
        for (; !rs.eof(); rs.moveNext())
            righe << vb::Date(rs.field(0).toDouble()).toQDate().toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char(':') + rs.field(1).toString();
        rs.close();
        return righe;
    }
    static QString g(int gg, int mm, int aa) { return QString::number(giorno(gg, mm, aa)); }
};

TEST_F(Cedole, ScheduleStepsFromThePreviousClampedDate)
{
    struct Caso {
        const char *nome;
        QString prima, scadenza;
        long periodo;
        int unita;
        QStringList date;
    };
    // Each date is reckoned from the one before it, not from the first: 31/01 gives 29/02, and
    // from there the day stays 29 instead of returning to 31.
    QStringList mensili = {QStringLiteral("31/01/2024"), QStringLiteral("29/02/2024")};
    for (int mese = 3; mese <= 12; ++mese)
        mensili << QStringLiteral("29/%1/2024").arg(mese, 2, 10, QLatin1Char('0'));
    // The maturity is included: 30/06/2023 plus six months twice lands exactly on 30/06/2024,
    // which is written. By years, 29/02/2024 becomes 28/02/2025 and then 28/02/2026; the next
    // would pass 01/03/2026. A form lacking its unit or first date gives 0 coupons and no error.
    const std::vector<Caso> casi = {
        {"month ends clamp once and stay", QStringLiteral("31/01/2024"), QStringLiteral("31/12/2024"), 1, 2,
         mensili},
        {"first coupon after maturity", QStringLiteral("01/02/2025"), QStringLiteral("31/12/2024"), 1, 2, {}},
        {"maturity day itself",
         QStringLiteral("30/06/2023"),
         QStringLiteral("30/06/2024"),
         6,
         2,
         {QStringLiteral("30/06/2023"), QStringLiteral("30/12/2023"), QStringLiteral("30/06/2024")}},
        {"years",
         QStringLiteral("29/02/2024"),
         QStringLiteral("01/03/2026"),
         1,
         3,
         {QStringLiteral("29/02/2024"), QStringLiteral("28/02/2025"), QStringLiteral("28/02/2026")}},
        {"days",
         QStringLiteral("30/12/2024"),
         QStringLiteral("05/01/2025"),
         3,
         1,
         {QStringLiteral("30/12/2024"), QStringLiteral("02/01/2025"), QStringLiteral("05/01/2025")}},
        {"no unit writes nothing", QStringLiteral("31/01/2024"), QStringLiteral("31/12/2024"), 1, 0, {}},
        {"no first coupon writes nothing", QString(), QStringLiteral("31/12/2024"), 1, 2, {}},
    };
    for (const Caso &c : casi) {
        // The cases share one book, so each starts from an empty table.
        libro.db.esegui(QStringLiteral("DELETE FROM Cedole"));
        const ModuloMandato m = titolo(c.prima, c.scadenza, c.periodo, c.unita);
        // The return value is the number of coupons written, compared here apart from the rows
        // themselves.
        EXPECT_EQ(GeneraCedole(m, dati(), 0, t1()), c.date.size()) << c.nome;
        QStringList attese;
        for (const QString &d : c.date)
            attese << d + QStringLiteral(":1");
        EXPECT_EQ(calendario(), attese) << c.nome;
    }
}

TEST_F(Cedole, AmountsTaxAndCommissionsOfEachCoupon)
{
    struct Caso {
        const char *tassa;
        double spese;
    };
    // The tax is a percentage of the amount: 12,5 per cent of 1000 is 125. A blank or negative
    // rate withholds nothing.
    for (const Caso &c :
         {Caso{"12,5", 125.0}, Caso{"0", 0.0}, Caso{" ", 0.0}, Caso{"-10", 0.0}, Caso{"26", 260.0}}) {
        libro.db.esegui(QStringLiteral("DELETE FROM Cedole"));
        // With the first coupon on the maturity day exactly one row is written, so the query below
        // needs no filter.
        ModuloMandato m = titolo(QStringLiteral("31/01/2024"), QStringLiteral("31/01/2024"));
        m.txt(15) = QString::fromLatin1(c.tassa);
        ASSERT_EQ(GeneraCedole(m, dati(), 0, t1()), 1) << c.tassa;
        const auto r = dati().firstRow(QStringLiteral("SELECT CeMandato, CeImporto, CeSpese, CeCommissioni, "
                                                      "CeStato, CeMovPlus, CeMovPrel FROM Cedole"));
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)[0].toString(), "T1");
        EXPECT_DOUBLE_EQ((*r)[1].toDouble(), 1000.0);
        EXPECT_DOUBLE_EQ((*r)[2].toDouble(), c.spese) << c.tassa;
        EXPECT_DOUBLE_EQ((*r)[3].toDouble(), 2.5);
        EXPECT_EQ((*r)[4].toLong(), 1);
        EXPECT_EQ((*r)[5].toDouble(), 0);
        EXPECT_EQ((*r)[6].toDouble(), 0);
    }
    // The withholding is rounded to cents: 33.33 at 12.5 per cent is 4.16625, hence 4.17.
    EXPECT_DOUBLE_EQ(TrattenutaCedola(33.33, 12.5), 4.17);
}

TEST_F(Cedole, RegenerationReplacesFromItsDayOnAndKeepsTheEarlierStates)
{
    // One coupon lies before the regeneration day, one on it and one after it; the other mandate's
    // would fall in the range if the mandate were not checked.
    libro.cedola(QStringLiteral("T1"), giorno(31, 5, 2024), 2, 10);
    libro.cedola(QStringLiteral("T1"), giorno(15, 6, 2024), 3, 10);
    libro.cedola(QStringLiteral("T1"), giorno(30, 6, 2024), 2, 10);
    libro.cedola(QStringLiteral("ALTRO"), giorno(15, 7, 2024), 2, 10);
    const ModuloMandato m = titolo(QStringLiteral("15/01/2024"), QStringLiteral("15/09/2024"));

    // The form's schedule starts on 15/01, but only its dates from 15/06 on are written: June,
    // July, August and September. The 15/06 goes from state 3 back to 1, the 30/06 disappears for
    // not being on the schedule, and 31/05 keeps its state although it is not on it either.
    EXPECT_EQ(GeneraCedole(m, dati(), giorno(15, 6, 2024), t1()), 4);
    const QStringList atteso = {QStringLiteral("31/05/2024:2"), QStringLiteral("15/06/2024:1"),
                                QStringLiteral("15/07/2024:1"), QStringLiteral("15/08/2024:1"),
                                QStringLiteral("15/09/2024:1")};
    EXPECT_EQ(calendario(), atteso);
    EXPECT_EQ(calendario(QStringLiteral("Cedole"), QStringLiteral("ALTRO")), QStringList{"15/07/2024:2"});

    // Incomplete data still clear the coupons from the day on.
    ModuloMandato vuoto = m;
    // A zero amount makes the form incomplete. From 01/08 on, 15/08 and 15/09 are removed and
    // nothing replaces them, leaving three of the five.
    vuoto.txt(19) = QStringLiteral("0");
    EXPECT_EQ(GeneraCedole(vuoto, dati(), giorno(1, 8, 2024), t1()), 0);
    EXPECT_EQ(calendario().size(), 3);
}

TEST_F(Cedole, FailedGenerationLeavesTheScheduleAsItWas)
{
    libro.cedola(QStringLiteral("T1"), giorno(31, 5, 2024), 2, 10);
    libro.cedola(QStringLiteral("T1"), giorno(30, 6, 2024), 3, 10);
    // The trigger lets 31/01, 29/02 and 29/03 through and stops at 29/04, so the failure comes
    // after rows have been removed and others written. Both must be undone. The two coupons above
    // are stored first because the trigger would refuse them too.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Cedole WHEN NEW.CeData > %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")
                        .arg(giorno(1, 4, 2024)));
    const ModuloMandato m = titolo(QStringLiteral("31/01/2024"), QStringLiteral("31/12/2024"));
    EXPECT_THROW(GeneraCedole(m, dati(), 0, t1()), dao::Error);
    EXPECT_EQ(calendario(), (QStringList{"31/05/2024:2", "30/06/2024:3"}));
}

// A maturity typed far off with a daily coupon would lock the book for millions of rows: a schedule
// longer than the bound is refused before anything is written; one at the bound is written.
TEST_F(Cedole, AScheduleBeyondTheBoundIsRefusedWhole)
{
    libro.cedola(QStringLiteral("T1"), giorno(31, 5, 2024), 2, 10);
    const QStringList prima = calendario();
    const ModuloMandato assurdo = titolo(QStringLiteral("02/01/2024"), QStringLiteral("31/12/9999"), 1, 1);
    // Caught by hand because the text of the error matters as well as its type; reaching the line
    // after the call is itself a failure.
    try {
        GeneraCedole(assurdo, dati(), 0, t1());
        ADD_FAILURE() << "schedule written";
    } catch (const dao::Error &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("PIANO DELLE CEDOLE TROPPO LUNGO: OLTRE 5000 CEDOLE")))
            << e.text().toStdString();
    }
    EXPECT_EQ(calendario(), prima);

    // The first day is a coupon too, so n daily coupons end n - 1 days later: three from 02/01 end
    // on 04/01.
    const QString ultima =
        QDate(2024, 1, 2).addDays(kMassimoCedole - 1).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(GeneraCedole(titolo(QStringLiteral("02/01/2024"), ultima, 1, 1), dati(), 0, t1()),
              kMassimoCedole);
    // The count equals the bound exactly, so the earlier 31/05 coupon was replaced and not kept
    // beside the new ones.
    EXPECT_EQ(calendario().size(), kMassimoCedole);
}

TEST_F(Cedole, PreviewMarksTheCouponsAfterItsDate)
{
    libro.cedola(QStringLiteral("T1"), giorno(15, 5, 2024), 2, 10);
    libro.cedola(QStringLiteral("T1"), giorno(15, 6, 2024), 1, 10);
    libro.cedola(QStringLiteral("T1"), giorno(16, 6, 2024), 1, 10);
    libro.cedola(QStringLiteral("T1"), giorno(16, 7, 2024), 3, 10);
    libro.cedola(QStringLiteral("ALTRO"), giorno(16, 7, 2024), 1, 10);
    // A leftover row of another mandate, which the preview must clear: the count of four below
    // covers the whole table.
    libro.db.esegui(
        QStringLiteral("INSERT INTO WCedole (CeMandato, CeData, CeStato) VALUES ('VECCHIO', 2, 1)"));

    // The blanks around the code are ignored. A coupon after the date gets 5 added to its state,
    // so 16/06 goes from 1 to 6 and 16/07 from 3 to 8, while 15/06, the date itself, stays 1.
    AnteprimaCedole(libro.db.work(), QStringLiteral(" T1 "), giorno(15, 6, 2024));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM WCedole")), 4);
    const QStringList atteso = {"15/05/2024:2", "15/06/2024:1", "16/06/2024:6", "16/07/2024:8"};
    EXPECT_EQ(calendario(QStringLiteral("WCedole")), atteso);

    // States 6 to 8 read as 1 to 3 with a final dot, which is how the preview tells later coupons
    // apart. A number outside these has an empty text.
    const std::vector<std::pair<int, const char *>> testi = {{1, "Da staccare"},
                                                             {2, "Incassata"},
                                                             {3, "Reinvestita"},
                                                             {6, "Da staccare."},
                                                             {7, "Incassata."},
                                                             {8, "Reinvestita."},
                                                             {0, ""},
                                                             {5, ""}};
    for (const auto &[stato, testo] : testi)
        EXPECT_EQ(TestoStatoCedola(stato), QString::fromUtf8(testo)) << stato;
}

TEST_F(Cedole, FirstCouponDateAndCompleteData)
{
    ModuloMandato m = titolo(QString(), QStringLiteral("31/12/2024"));
    // One month after 31/01/2024 is clamped to 29/02/2024, and the boxes receive the month with
    // its leading zero.
    data(m, 10, QStringLiteral("31/01/2024"));
    ASSERT_TRUE(DataPrimaCedola(m));
    EXPECT_EQ(m.txt(16) + m.txt(17) + m.txt(18), "29022024");
    EXPECT_TRUE(DatiCedoleCompleti(m));

    struct Caso {
        const char *nome;
        std::function<void(ModuloMandato &)> guasta;
        bool prima; // DataPrimaCedola writes
        bool completi;
    };
    // The first coupon date needs the interval, the unit and a real purchase date, and 31/02 is
    // not one. Complete data also need an amount and a maturity, but not the first coupon date.
    const std::vector<Caso> casi = {
        {"no period", [](ModuloMandato &x) { x.txt(9) = QStringLiteral(" "); }, false, false},
        {"no unit", [](ModuloMandato &x) { x.periodo.indice = 0; }, false, false},
        {"no purchase date", [](ModuloMandato &x) { data(x, 10, QStringLiteral("31/02/2024")); }, false,
         false},
        {"no amount", [](ModuloMandato &x) { x.txt(19) = QStringLiteral("0"); }, true, false},
        {"no maturity", [](ModuloMandato &x) { data(x, 21, QStringLiteral("00/00/0000")); }, true, false},
        {"no first coupon", [](ModuloMandato &x) { data(x, 16, QString()); }, true, true},
    };
    for (const Caso &c : casi) {
        // Working on a copy means each case lacks one thing only.
        ModuloMandato x = m;
        c.guasta(x);
        // A marker day: afterwards 29 shows that the date was written and 07 that the box was left
        // alone. Completeness is asked first, before DataPrimaCedola can fill the boxes.
        x.txt(16) = QStringLiteral("07");
        EXPECT_EQ(DatiCedoleCompleti(x), c.completi) << c.nome;
        EXPECT_EQ(DataPrimaCedola(x), c.prima) << c.nome;
        EXPECT_EQ(x.txt(16), c.prima ? "29" : "07") << c.nome;
    }
}

TEST_F(Cedole, RegenerationDateChecks)
{
    struct Caso {
        int casella;
        const char *g, *m, *a, *messaggio;
    };
    // Boxes 1 and 2 are judged alone, so day 31 passes with no month yet. Box 3 judges the whole
    // date: 31/02/2024 and a missing year are refused, while all zeros or all blanks count as no
    // date and pass. An empty message means accepted.
    const std::vector<Caso> casi = {
        {1, "32", "", "", "GIORNO INIZIALE ERRATO"},
        {1, "31", "", "", ""},
        {2, "", "13", "", "MESE INIZIALE ERRATO"},
        {2, "", "12", "", ""},
        {3, "31", "02", "2024", "DATA INIZIALE ERRATA"},
        {3, "15", "06", "", "DATA INIZIALE ERRATA"},
        {3, "00", "00", "0000", ""},
        {3, " ", " ", " ", ""},
        {3, "15", "06", "2024", ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaDataCedole(c.casella, QString::fromLatin1(c.g), QString::fromLatin1(c.m),
                                      QString::fromLatin1(c.a)),
                  QString::fromLatin1(c.messaggio))
            << c.casella << ' ' << c.g << '/' << c.m << '/' << c.a;
}

} // namespace
