/*
 * Checks the validation of the mandate's boxes, both one at a time as they are left and all
 * together before a save. Each check returns an error number, from which the message and the box
 * to return to are looked up, and may fill related boxes from the database. The fixture supplies
 * the two lookups that the checks call: client names come from the seeded table, while the search
 * by name is a stub with a preset result. The product data loaded by one check stays in the
 * fixture for the next, so the steps of the product test depend on their order.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/ControlliMandato.h"

#include <functional>
#include <utility>
#include <vector>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Holds what outlives a single check: the current product, the lookups, the preset search result
// and the log of searches.
class ControlliMandato : public AmbienteMandati
{
  protected:
    ControlliMandato()
    {
        // FONDO carries an ISIN and a rate, so that the product test can see them copied into an
        // empty mandate.
        libro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                       QStringLiteral("8"));
        libro.db.esegui(
            QStringLiteral("UPDATE TabProdotti SET ISIN = 'IT000F', Tasso = 2.5 WHERE Codice = 'FONDO'"));
        // Stored with its leading zeros, to be found from a typed "42".
        libro.prodotto(QStringLiteral("0042"));
        libro.cliente(12, QStringLiteral("BIANCHI ANNA"));
        // An unknown code gives nullopt rather than an empty name, which is how a check tells a
        // missing client from one without a name.
        ricerche.nomeCliente = [this](std::int32_t codice) -> std::optional<QString> {
            const auto r =
                dati().firstRow(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"),
                                {dao::Value(static_cast<long long>(codice))});
            if (!r) return std::nullopt;
            return (*r)[0].toString();
        };
        // Logs box and text and returns whatever the test has preset; it writes no box, so any
        // change in them comes from the check itself.
        ricerche.cercaNome = [this](int casella, const QString &nome) {
            cercati << QStringLiteral("%1:%2").arg(casella).arg(nome);
            return esitoNome;
        };
    }

    // The control state is new on every call, but `prodotto` is the fixture's and carries over.
    // `prima` is the text that the box held on entry; an unchanged contractor name is not searched
    // again.
    EsitoCampo controlla(ModuloMandato &m, int i, bool contoCorrente = false, const QString &prima = {})
    {
        StatoControlli s;
        s.contoCorrente = contoCorrente;
        s.valorePrecedente = prima;
        return ControllaCampo(m, i, s, prodotto, dati(), ricerche);
    }

    // Boxes are numbered from 1, and a blank one holds a single space, not an empty text.
    ModuloMandato vuoto()
    {
        ModuloMandato m;
        m.mandato = QStringLiteral("M1");
        for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
            m.txt(i) = QStringLiteral(" ");
        return m;
    }

    ProdottoMandato prodotto;
    RicercheControlli ricerche;
    EsitoNome esitoNome;
    QStringList cercati;
};

// Day and month are checked as soon as their box is left, the full date when the year box is.
TEST_F(ControlliMandato, DatesByTriple)
{
    struct Caso {
        int casella, giorno; // the box left and the day box of its triple
        const char *g, *m, *a;
        int errore, fuoco;
    };
    // Traced: day 32 in box 5 is error 5 at once, while 31 passes because the month is not known
    // yet. 31/02/2021 is found on leaving year box 7: the error is 7 but the focus returns to day
    // box 5. 29/02/2024 passes as a leap day, and zeros or blanks count as no date.
    const std::vector<Caso> casi = {
        {5, 5, "32", "", "", 5, 5},           {5, 5, "31", "", "", 0, 0},
        {6, 5, "", "13", "", 6, 6},           {7, 5, "00", "00", "0000", 0, 0},
        {7, 5, " ", " ", " ", 0, 0},          {7, 5, "31", "02", "2021", 7, 5},
        {12, 10, "31", "02", "2021", 12, 10}, {18, 16, "31", "02", "2021", 18, 16},
        {23, 21, "31", "02", "2021", 23, 21}, {23, 21, "29", "02", "2024", 0, 0},
        {12, 10, "1", "1", "5", 0, 0},        {22, 21, "", "12", "", 0, 0},
        {65, 65, "32", "", "", 65, 65},       {66, 65, "", "13", "", 66, 66},
        {67, 65, "31", "02", "2021", 67, 65}, {82, 80, "30", "02", "2024", 82, 80},
        {37, 35, "15", "06", "2024", 0, 0},
    };
    for (const Caso &c : casi) {
        ModuloMandato m = vuoto();
        m.txt(c.giorno) = QLatin1String(c.g);
        m.txt(c.giorno + 1) = QLatin1String(c.m);
        m.txt(c.giorno + 2) = QLatin1String(c.a);
        const EsitoCampo e = controlla(m, c.casella);
        EXPECT_EQ(e.errore, c.errore) << c.casella << ' ' << c.g << '/' << c.m << '/' << c.a;
        if (c.errore) {
            EXPECT_EQ(CasellaErrore(e.errore), c.fuoco) << c.casella;
        }
    }
    EXPECT_EQ(MessaggioErrore(67), "DATA INIZIO PERIODO ERRATA");
    EXPECT_EQ(MessaggioErrore(65), "GIORNO INIZIO PERIODO ERRATO");
    EXPECT_EQ(MessaggioErrore(7), "DATA EMISSIONE ERRATA");
    EXPECT_EQ(MessaggioErrore(95), "CODICE  CAB ERRATO");
}

// What the save stores of each triple: a date, or none when the three are blank ("00/00/0000"
// too); any other text is refused on the triple's year box, the first in the screen's order. A plan
// row counts only with its kind set, as only such a row is stored.
TEST_F(ControlliMandato, TheSaveFindsTheFirstTripleThatIsNoDate)
{
    // In "the first in order" box 21 is listed before box 10, yet 12 is expected: the screen's
    // order decides, not the order of filling. The same 31/04/2024 in a plan row is ignored with
    // kind 0 and gives 37 with kind 1.
    const struct {
        const char *nome;
        std::vector<std::pair<int, const char *>> date; // day box, "dd/mm/yyyy" as typed
        int tipoRiga0;                                  // the kind of plan row 0 (0: none)
        int errore;
    } casi[] = {
        {"all blank", {}, 0, 0},
        {"valid and empty ones", {{5, "15/03/2025"}, {10, "00/00/0000"}, {21, "29/02/2024"}}, 0, 0},
        {"31/02 bought", {{10, "31/02/2025"}}, 0, 12},
        {"a day alone", {{5, "15//"}}, 0, 7},
        {"a year alone", {{16, "//2025"}}, 0, 18},
        {"the first in order", {{21, "30/02/2024"}, {10, "32/01/2024"}}, 0, 12},
        {"a plan row without its kind", {{35, "31/04/2024"}}, 0, 0},
        {"a plan row of a kind", {{35, "31/04/2024"}}, 1, 37},
        {"a plan row empty", {{35, "//"}}, 1, 0},
    };
    for (const auto &c : casi) {
        ModuloMandato m = vuoto();
        // Entry 0 is the blank kind and entry 1 a real one, so the index set below decides whether
        // row 0 counts.
        for (auto &combo : m.tipoPac) {
            combo.aggiungi(QStringLiteral(" "), 0);
            combo.aggiungi(QStringLiteral("VERSAMENTO"), 1);
            combo.indice = 0;
        }
        m.tipoPac[0].indice = c.tipoRiga0;
        for (const auto &[giorno, data] : c.date) {
            // Each text needs its two slashes: "15//" splits into "15" and two empty parts, so the
            // three reads below stay in range.
            const QStringList parti = QString::fromLatin1(data).split(QLatin1Char('/'));
            for (int k = 0; k < 3; ++k)
                m.txt(giorno + k) = parti[k];
        }
        EXPECT_EQ(PrimaDataErrata(m), c.errore) << c.nome;
    }
}

TEST_F(ControlliMandato, IbanOfACurrentAccount)
{
    struct Caso {
        const char *iban;
        int errore;
    };
    // The errors follow the parts of the code from left to right: 91 country, 92 check digits, 93
    // control letter, 94 bank, 95 branch, 96 account, here one character short. Lower case is
    // refused, and so are zeros only for bank or branch. IT99 passes with the account of the IT60
    // examples: the digits are not verified against the rest.
    const std::vector<Caso> casi = {
        {"it60X0542811101000000123456", 91},
        {"IT00X0542811101000000123456", 92},
        {"ITABX0542811101000000123456", 92},
        {"IT60x0542811101000000123456", 93},
        {"IT60", 93},
        {"IT60X0000011101000000123456", 94},
        {"IT60X0542800000000000123456", 95},
        {"IT60X054281110100000012345", 96},
        {"IT99X0542811101000000123456", 0},
        {"", 91},
    };
    for (const Caso &c : casi) {
        ModuloMandato m = vuoto();
        m.txt(25) = QLatin1String(c.iban);
        // The flag makes box 25 the IBAN of a current account. Without it the same box is the
        // contractor's name, which would start a search; the last check of this test excludes
        // that.
        const EsitoCampo e = controlla(m, 25, true);
        EXPECT_EQ(e.errore, c.errore) << c.iban;
        if (c.errore) {
            EXPECT_EQ(CasellaErrore(e.errore), 25) << c.iban;
        }
    }
    EXPECT_TRUE(cercati.isEmpty());
}

TEST_F(ControlliMandato, ClientCodesAndNames)
{
    struct Caso {
        const char *nome;
        int casella;
        const char *testo, *prima;
        int trovati;
        bool scelto;
        int errore, fuoco;
        const char *cercato; // the name search made, "" for none
    };
    // After a name search the focus depends on the count and the choice. For box 3, one match
    // needs no move, several with a pick go on to box 4, several without one return to 3, and none
    // is error 3. A contractor in box 25 may be nobody in the archive, so no match is accepted
    // there.
    const std::vector<Caso> casi = {
        {"marriage code found", 2, "12", "", 0, false, 0, 4, ""},
        {"marriage code unknown", 2, "99", "", 0, false, 2, 0, ""},
        {"marriage code not a number", 2, "AB", "", 0, false, 0, 0, ""},
        {"marriage name unknown", 3, "ZETA", "", 0, false, 3, 0, "3:ZETA"},
        {"marriage name of one", 3, "BIAN", "", 1, true, 0, 0, "3:BIAN"},
        {"marriage name of several, picked", 3, "B", "", 3, true, 0, 4, "3:B"},
        {"marriage name of several, none", 3, "B", "", 3, false, 0, 3, "3:B"},
        {"contractor of nobody stays", 25, "SIGNOR X", "", 0, false, 0, 0, "25:SIGNOR X"},
        {"contractor of one", 25, "BIAN", "", 1, true, 0, 27, "25:BIAN"},
        {"contractor unchanged: no search", 25, "BIAN", "BIAN", 1, true, 0, 0, ""},
        {"insured of several, none", 27, "B", "", 2, false, 0, 27, "27:B"},
        {"insured code unknown", 28, "777", "", 0, false, 28, 0, ""},
        {"contractor code found", 26, "12", "", 0, false, 0, 27, ""},
    };
    for (const Caso &c : casi) {
        cercati.clear();
        // Set before the check, as the stub returns it when called.
        esitoNome = {c.trovati, c.scelto};
        ModuloMandato m = vuoto();
        m.txt(c.casella) = QLatin1String(c.testo);
        const EsitoCampo e = controlla(m, c.casella, false, QLatin1String(c.prima));
        EXPECT_EQ(e.errore, c.errore) << c.nome;
        EXPECT_EQ(e.fuoco, c.fuoco) << c.nome;
        EXPECT_EQ(cercati.join(QLatin1Char('|')), QLatin1String(c.cercato)) << c.nome;
        if (c.casella == 25) {
            EXPECT_EQ(m.txt(25), QLatin1String(c.testo)) << c.nome;
        }
    }
    // From here on codes are looked up in the table: 12 in box 2 writes the name in box 3. In box
    // 28 it writes the name in box 27 and empties the code.
    ModuloMandato m = vuoto();
    m.txt(2) = QStringLiteral("12");
    ASSERT_EQ(controlla(m, 2).errore, 0);
    EXPECT_EQ(m.txt(3), "BIANCHI ANNA");
    m.txt(28) = QStringLiteral("12");
    ASSERT_EQ(controlla(m, 28).errore, 0);
    EXPECT_EQ(m.txt(27), "BIANCHI ANNA");
    EXPECT_EQ(m.txt(28), "");
    EXPECT_EQ(MessaggioErrore(28), "CODICE ASSICURATO INESISTENTE");
}

// One form goes through four product codes in turn, each step starting from what the previous one
// left.
TEST_F(ControlliMandato, ProductBox)
{
    ModuloMandato m = vuoto();
    m.txt(1) = QStringLiteral("NESSUNO");
    EXPECT_EQ(controlla(m, 1).errore, 1);
    // Leaving it again with the same code is the same error.
    EXPECT_EQ(controlla(m, 1).errore, 1);
    EXPECT_FALSE(prodotto.datiProdotto);

    m.txt(1) = QStringLiteral("FONDO");
    EXPECT_EQ(controlla(m, 1).errore, 0);
    EXPECT_EQ(prodotto.descrizione, "FONDO");
    EXPECT_EQ(prodotto.rischio, "8");
    EXPECT_TRUE(prodotto.datiProdotto);
    // An empty mandate takes the product's data.
    EXPECT_EQ(m.txt(4), "IT000F");
    // The rate stored as 2.5 is shown with a decimal comma.
    EXPECT_EQ(m.txt(14), "2,5");

    // A number is a code of four digits at least.
    m.txt(1) = QStringLiteral("42");
    EXPECT_EQ(controlla(m, 1).errore, 0);
    // "42" is padded to "0042" before the lookup, and the padded code is the one remembered.
    EXPECT_EQ(m.ultimoProdotto, "0042");
    EXPECT_EQ(prodotto.rischio, "5");

    m.txt(1) = QStringLiteral(" ");
    EXPECT_EQ(controlla(m, 1).errore, 0);
    // Blanking the box is no error, but it must clear the data of the last product, or its risk
    // class would still apply.
    EXPECT_FALSE(prodotto.datiProdotto);
    EXPECT_EQ(prodotto.rischio, "");
    EXPECT_EQ(prodotto.descrizione, "");
    EXPECT_EQ(MessaggioErrore(1), "PRODOTTO NON CODIFICATO");
}

TEST_F(ControlliMandato, InstalmentAmountAndStepping)
{
    struct Caso {
        const char *acquisto, *tasso, *rata;
    };
    // The instalment is amount times rate over 100: 10.000 at 2,5 gives 250,00, and 1234567 at 10
    // gives 123.456,70. A dot in the input separates thousands. If either factor is zero the
    // result is left empty, not 0,00.
    for (const Caso &c : {Caso{"10.000", "2,5", "250,00"}, Caso{"10000", "0", ""}, Caso{"0", "2,5", ""},
                          Caso{"1234567", "10", "123.456,70"}}) {
        ModuloMandato m = vuoto();
        m.txt(13) = QLatin1String(c.acquisto);
        m.txt(14) = QLatin1String(c.tasso);
        EXPECT_EQ(CalcolaImportoRata(m), QLatin1String(c.rata)) << c.acquisto;
    }

    // Outside the plan layout boxes 33 to 84 are hidden and box 1 is locked.
    const auto generale = [](int i) { return i >= 2 && i <= 32; };
    // From 32 the boxes 33 to 84 are refused, the search wraps round to 1, which is refused too,
    // and stops at 2. Going back from 2 takes the same way in reverse.
    EXPECT_EQ(CampoSuccessivo(32, generale), 2);
    EXPECT_EQ(CampoPrecedente(2, generale), 32);
    EXPECT_EQ(CampoSuccessivo(84, [](int i) { return i >= 2; }), 2);
    EXPECT_EQ(CampoSuccessivo(84, [](int) { return true; }), 1);
    EXPECT_EQ(CampoPrecedente(1, [](int) { return true; }), 84);
    // Nothing else can take it: the search ends where it started.
    EXPECT_EQ(CampoSuccessivo(7, [](int) { return false; }), 7);
}

// The coupon period: whole units, no more than its four digits; refused when the box is left and
// when the mandate is confirmed, with the box's own message (never a bare arithmetic error). A
// current account's box 9 holds its balance movement and is not checked.
TEST_F(ControlliMandato, CouponPeriod)
{
    struct Caso {
        const char *periodo;
        int errore;
    };
    // 9999 is the highest value accepted. The two longest numbers do not fit 32 bits, and the last
    // not even 64, so they must be refused as text too large and not fail in the conversion.
    const std::vector<Caso> casi = {
        {"", 0},     {"0", 0},           {"6", 0},
        {"9999", 0}, {"10000", 9},       {"-1", 9},
        {"-6", 9},   {"99999999999", 9}, {"12345678901234567890", 9},
    };
    for (const Caso &c : casi) {
        ModuloMandato m = vuoto();
        m.txt(9) = QLatin1String(c.periodo);
        EXPECT_EQ(controlla(m, 9).errore, c.errore) << c.periodo;
        EXPECT_EQ(PrimoNumeroErrato(m), c.errore) << c.periodo;
        // Turned into a current account after the checks above, which need the period to count;
        // the same text, even "-1", must then give no error.
        m.tipoMand.aggiungi(QStringLiteral("CONTO CORRENTE"), 4);
        m.tipoMand.seleziona(0);
        EXPECT_EQ(PrimoNumeroErrato(m), 0) << c.periodo;
    }
    EXPECT_EQ(MessaggioErrore(9), "PERIODO ERRATO");
}

} // namespace
