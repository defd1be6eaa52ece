// The box checks of the two movement screens as their user meets them: the date limits and
// questions, the codes completed with zeros, the mandate and client searches, the currencies, and
// the loading of a movement into the form.
#include "movements/engine/ControlliMovimento.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Date.h"
#include "platform/shell/System.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

// Entry and maintenance run through the same ControlliMovimento; cases looped over this array hold
// for both screens, and tables with a variant column mark where they part.
const Variante kVarianti[] = {Variante::Inserimento, Variante::Manutenzione};

const char *nomeVariante(Variante v)
{
    return v == Variante::Inserimento ? "entry" : "maintenance";
}

// Fixture for checks run without a window: modulo() gives a form whose boxes are texts in txt,
// ControlliMovimento works on that form, and ControllaCampo(n) checks box n. In the cases below a
// refusal carries the number of the box checked. The tests also read the form afterwards, because
// the checks write completed codes, names and descriptions back into it.
class Controlli : public ::testing::Test
{
  protected:
    Controlli()
    {
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("N"));
        // Stored with its leading zeros, so a typed 12 is found only once it has been completed to
        // four digits.
        libro.prodotto(QStringLiteral("0012"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("POLIZZA"));
        libro.prodotto(QStringLiteral("POLIZZA2"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.cliente(3, QStringLiteral("ROSSI LUCA"));
        libro.mandato(QStringLiteral("A100"), QStringLiteral("FONDO"), 1);
        libro.mandato(QStringLiteral("A200"), QStringLiteral("0012"), 2);
        libro.mandato(QStringLiteral("B100"), QStringLiteral("FONDO"), 2);
        // B100 gets a second holder, client 1 beside client 2, so one mandate yields two rows in
        // the searches.
        libro.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                    "VALUES ('B100', 1, 0, 'N')"));
        libro.cambio(QStringLiteral("USD"), D - 100, 1.2);
        // Codes listed here get the longer policy limit, each closed by a bar. POLIZZA2 is not
        // listed, though it begins with a code that is.
        parametri.vitaRiv = QStringLiteral("POLIZZA|ALTRA|");
    }

    // Today is passed in as D, so the date cases do not depend on the clock. The product box
    // starts as FONDO, which lets the mandate cases see whether a search has overwritten it.
    ModuloMovimento modulo(Variante v)
    {
        ModuloMovimento m(v, libro.db.dati(), parametri, vb::Date(D));
        m.txt[4] = QStringLiteral("FONDO");
        return m;
    }

    // The using-declaration makes the base's esegui public here, so tests can run their own SQL.
    struct LibroAperto : testsupport::Libro {
        using Registro::esegui;
    } libro;
    ParametriProgramma parametri = ParametriPredefiniti();
};

TEST(LimitiData, FromTheSettings)
{
    struct Caso {
        const char *fondi, *polizze;
        long attesoFondi, attesoPolizze;
    };
    // Defaults are 3 days for funds and 30 for policies, caps 10 and 45: 25 and 60 are cut to the
    // caps, 7 and 40 pass. A 0 counts as no setting and gives the default, while a small negative
    // such as -2 is kept as it stands.
    const Caso casi[] = {
        {"", "", 3, 30},
        {"25", "60", 10, 45},
        {"0", "0", 3, 30},
        {"7", "40", 7, 40},
        {"X", "tanti", 3, 30},
        {"-2", "-5", -2, -5},
        // Past any day count: the cap; no sensible number at all: the default.
        {"1e99", "99999999999", 10, 45},
        {"-1e99", "-99999999999", 3, 30},
    };
    for (const Caso &c : casi) {
        const LimitiData l =
            LimitiDaImpostazioni(QString::fromLatin1(c.fondi), QString::fromLatin1(c.polizze));
        EXPECT_EQ(l.fondi, c.attesoFondi) << c.fondi;
        EXPECT_EQ(l.polizze, c.attesoPolizze) << c.polizze;
    }
}

// Today is D; funds may lie 3 days ahead, policies 30.
TEST_F(Controlli, DateLimitsAndQuestions)
{
    const QString programma = shell::programName().toUpper();
    struct Caso {
        const char *nome;
        const char *prodotto;
        long giorno;
        int errore;
        const char *domanda; // title suffix; "" none
    };
    // The pairs sit on both sides of a limit: D + 3 and D + 4 for a fund, D + 30 and D + 31 for a
    // policy, D - 180 and D - 181 for an old date, 22999 and 23000 for the earliest day accepted.
    // A question comes with error 0, and a refused date is not asked about.
    const Caso casi[] = {
        {"today", "FONDO", D, 0, ""},
        {"3 days ahead asks", "FONDO", D + 3, 0, " -DATA FUTURA"},
        {"4 days ahead is refused", "FONDO", D + 4, 9, ""},
        {"a policy may lie 30 days ahead", "POLIZZA", D + 30, 0, " -DATA FUTURA"},
        {"but not 31", "POLIZZA", D + 31, 9, ""},
        {"a code that only begins a listed one is a fund", "POLIZZA2", D + 4, 9, ""},
        {"180 days back asks nothing", "FONDO", D - 180, 0, ""},
        {"181 days back asks", "FONDO", D - 181, 0, " -DATA VECCHIA"},
        {"before 20/12/1962", "FONDO", 22999, 9, ""},
        {"20/12/1962 itself", "FONDO", 23000, 0, " -DATA VECCHIA"},
    };
    for (Variante v : kVarianti)
        for (const Caso &c : casi) {
            ModuloMovimento m = modulo(v);
            ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
            m.txt[4] = QString::fromLatin1(c.prodotto);
            const vb::Date data(static_cast<double>(c.giorno));
            // The date is typed as day, month and year into boxes 7, 8 and 9. The check is asked
            // for on 9, where the three parts can be read as one date.
            m.txt[7] = TestoGiorno(data);
            m.txt[8] = TestoMese(data);
            m.txt[9] = TestoAnno(data);
            const EsitoControllo e = controlli.ControllaCampo(9);
            EXPECT_EQ(e.errore, c.errore) << c.nome << ' ' << nomeVariante(v);
            const QString atteso = QString::fromLatin1(c.domanda);
            ASSERT_EQ(e.domanda.has_value(), !atteso.isEmpty()) << c.nome << ' ' << nomeVariante(v);
            if (!e.domanda) continue;
            EXPECT_EQ(e.domanda->titolo, programma + atteso) << c.nome;
            // The title suffix decides the expected text, so a question with one title and the
            // other's text fails.
            EXPECT_EQ(e.domanda->testo, atteso == " -DATA FUTURA" ? "DATA OLTRE L'ODIERNA: CONFERMI?"
                                                                  : "DATA DI OLTRE 6 MESI: CONFERMI?")
                << c.nome;
            EXPECT_EQ(e.domanda->pulsanti, vb::vbYesNo + vb::vbQuestion) << c.nome;
        }
}

// An impossible date passes the three boxes: the checks then work on today's date.
TEST_F(Controlli, DayMonthAndImpossibleDates)
{
    struct Caso {
        int casella;
        const char *testo;
        int errore;
    };
    // Day and month are judged without regard to each other: 31 passes whatever the month, a
    // single digit is enough, and an empty day is refused.
    const Caso casi[] = {{7, "00", 7}, {7, "32", 7}, {7, "31", 0}, {7, "", 7},
                         {7, "1", 0},  {8, "13", 8}, {8, "00", 8}, {8, "12", 0}};
    for (Variante v : kVarianti) {
        for (const Caso &c : casi) {
            ModuloMovimento m = modulo(v);
            ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
            m.txt[c.casella] = QString::fromLatin1(c.testo);
            EXPECT_EQ(controlli.ControllaCampo(c.casella).errore, c.errore)
                << c.casella << " '" << c.testo << "' " << nomeVariante(v);
        }
        ModuloMovimento m = modulo(v);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        // 31 April does not exist, yet each box taken alone holds a possible number, so none of
        // the three reports an error.
        m.txt[7] = QStringLiteral("31");
        m.txt[8] = QStringLiteral("04");
        m.txt[9] = QStringLiteral("2023");
        for (int casella : {7, 8, 9})
            EXPECT_EQ(controlli.ControllaCampo(casella).errore, 0) << casella << ' ' << nomeVariante(v);
    }
}

TEST_F(Controlli, CodesCompletedAndLookedUp)
{
    libro.esegui(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('03', 'RATEALE')"));
    // VX pairs the payment type V with a minus, so the sign checked further down must come from
    // the Segno column.
    libro.esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) "
                                "VALUES ('VX', 'VERSAMENTO X', '-', 'V')"));
    // testo goes into the box and scritto is what it must hold after the check, also when the
    // check fails.
    struct Caso {
        const char *nome;
        Variante variante;
        int casella;
        const char *testo, *scritto;
        int errore;
    };
    const Variante I = Variante::Inserimento, M = Variante::Manutenzione;
    // Numbers are filled with zeros to the code's width: 1 to 001 for a causal, 12 to 0012 for a
    // product, 3 to 03 for a modality. An unknown code is completed as well, so modality 7 is
    // refused but left in the box as 07. Codes with letters stay as typed.
    const Caso casi[] = {
        {"causal 1 is 001", I, 5, "1", "001", 0},
        {"causal 1 is 001", M, 5, "1", "001", 0},
        {"a causal as typed", I, 5, "VX", "VX", 0},
        {"an unknown causal", M, 5, "999", "999", 5},
        {"a blank causal is refused on entry", I, 5, " ", " ", 5},
        {"and accepted in maintenance", M, 5, " ", " ", 0},
        {"product 12 is 0012", I, 4, "12", "0012", 0},
        {"product 12 is 0012", M, 4, "12", "0012", 0},
        {"an unknown product", I, 4, "NESSUNO", "NESSUNO", 4},
        {"a blank product passes", I, 4, " ", " ", 0},
        {"a blank product passes", M, 4, " ", " ", 0},
        {"modality 3 is 03", M, 6, "3", "03", 0},
        {"an unknown modality", M, 6, "7", "07", 6},
        {"a blank amount", I, 11, " ", " ", 11},
        {"a blank amount", M, 11, " ", " ", 11},
        {"fees that are a number", I, 12, "5", "5", 0},
        {"fees that are no number", I, 12, "X", "X", 12},
        {"a rate that is no number", M, 15, "1,2,3", "1,2,3", 15},
        {"a company share over 100", I, 16, "101", "101", 16},
    };
    for (const Caso &c : casi) {
        // Each case gets a fresh form, so a code written back by one check cannot help the next.
        ModuloMovimento m = modulo(c.variante);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        m.txt[c.casella] = QString::fromLatin1(c.testo);
        EXPECT_EQ(controlli.ControllaCampo(c.casella).errore, c.errore)
            << c.nome << ' ' << nomeVariante(c.variante);
        EXPECT_EQ(m.txt[c.casella], QString::fromLatin1(c.scritto)) << c.nome;
    }

    ModuloMovimento m = modulo(Variante::Inserimento);
    ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
    m.txt[5] = QStringLiteral("VX");
    controlli.ControllaCampo(5);
    EXPECT_EQ(m.cauDes, "VERSAMENTO X");
    EXPECT_EQ(m.segnoCausale, "-");
    // A causal not coded is not shown beside the description of the one it replaced.
    m.txt[5] = QStringLiteral("999");
    EXPECT_EQ(controlli.ControllaCampo(5).errore, 5);
    EXPECT_EQ(m.cauDes, QString());
    m.txt[4] = QStringLiteral("12");
    controlli.ControllaCampo(4);
    EXPECT_EQ(m.merDes, "0012");
}

TEST_F(Controlli, Currencies)
{
    // Known as a currency but without any rate, unlike USD, which the fixture gives 1.2, and ZZZ,
    // which is not coded at all.
    libro.esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('XAU', 'ORO')"));
    // Box 10 is the currency of the amount and shows its rate in the label lbCmb; box 14 is the
    // currency of the index and writes its rate into box 15. cambio therefore counts for box 14
    // and etichetta for box 10.
    struct Caso {
        const char *nome;
        Variante variante;
        int casella;
        const char *testo;
        int errore;
        const char *scritto, *cambio, *etichetta;
    };
    const Variante I = Variante::Inserimento, M = Variante::Manutenzione;
    // The label puts the rate in brackets at entry and shows a bare number in maintenance. Box 15
    // gets six decimals for a currency that was looked up, a plain 1 when a blank was read as the
    // euro, and a single blank when the currency is refused. A known currency without rates counts
    // as 1 and is no error.
    const Caso casi[] = {
        {"blank amount currency is the euro", I, 10, " ", 0, "EUR", "", "( 1 )"},
        {"blank amount currency is the euro", M, 10, " ", 0, "EUR", "", "1"},
        {"a currency with a rate", I, 10, "USD", 0, "USD", "", "( 1,2 )"},
        {"a currency without rates reads 1", I, 10, "XAU", 0, "XAU", "", "( 1 )"},
        {"a currency without rates reads 1", M, 10, "XAU", 0, "XAU", "", "1"},
        {"blank index currency", I, 14, " ", 0, "EUR", "1", ""},
        {"blank index currency", M, 14, " ", 0, "EUR", "1", ""},
        {"an index currency with its rate", I, 14, "USD", 0, "USD", "1,200000", ""},
        {"an index currency without rates", M, 14, "XAU", 0, "XAU", "1,000000", ""},
        {"an index currency nobody knows", I, 14, "ZZZ", 14, "ZZZ", " ", ""},
        {"an index currency nobody knows", M, 14, "ZZZ", 14, "ZZZ", " ", ""},
    };
    for (const Caso &c : casi) {
        ModuloMovimento m = modulo(c.variante);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        m.txt[c.casella] = QString::fromLatin1(c.testo);
        const EsitoControllo e = controlli.ControllaCampo(c.casella);
        const QString nome = QString::fromLatin1(c.nome) + QLatin1Char(' ') + nomeVariante(c.variante);
        EXPECT_EQ(e.errore, c.errore) << nome;
        EXPECT_EQ(m.txt[c.casella], QString::fromLatin1(c.scritto)) << nome;
        if (c.casella == 14) {
            EXPECT_EQ(m.txt[15], QString::fromLatin1(c.cambio)) << nome;
        }
        if (c.casella == 10) {
            EXPECT_EQ(m.lbCmb, QString::fromLatin1(c.etichetta)) << nome;
        }
    }

    // The lire code: known to the entry screen by itself, to maintenance only through TabNazioni;
    // its amount is refused only when the lire rate is 0.
    libro.esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'LIT'"));
    for (Variante v : kVarianti) {
        ModuloMovimento m = modulo(v);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        m.txt[14] = QStringLiteral("LIT");
        EXPECT_EQ(controlli.ControllaCampo(14).errore, v == Variante::Inserimento ? 0 : 14)
            << nomeVariante(v);
    }
    // Set before modulo() is called, so the forms below are built with a lire rate of 0.
    parametri.cambioLire = 0;
    for (Variante v : kVarianti) {
        ModuloMovimento m = modulo(v);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        m.txt[10] = QStringLiteral("LIT");
        EXPECT_EQ(controlli.ControllaCampo(10).errore, 10) << nomeVariante(v);
    }
}

// Mandates A100 (client 1), A200 (client 2, product 0012) and B100 (clients 2 and 1).
TEST_F(Controlli, MandateBox)
{
    // cliente is the client already on the form, 0 for none, and codiceCliente the one expected
    // after the check. lista asks for the list to be opened and is not an error.
    struct Caso {
        const char *nome;
        const char *testo;
        std::int32_t cliente;
        int errore;
        bool lista;
        const char *mandato, *nomeCliente, *prodotto;
        std::int32_t codiceCliente;
    };
    // The text is matched as the beginning of a mandate. What opens the list is the number of
    // different mandates, not of rows: B finds two rows but one mandate, B100, and is resolved at
    // once. Its first holder is client 1, ROSSI MARIO, although BIANCHI ANNA would come first by
    // name. A failed or open search leaves text, name and product untouched.
    const Caso casi[] = {
        {"no such mandate", "Z", 0, 2, false, "Z", " ", "FONDO", 0},
        {"one mandate fills client and product", "A2", 0, 0, false, "A200", "BIANCHI ANNA", "0012", 2},
        {"several mandates open the list", "A", 0, 0, true, "A", " ", "FONDO", 0},
        {"the current client narrows the search", "A", 2, 0, false, "A200", "BIANCHI ANNA", "0012", 2},
        {"another client's mandate is not found", "A1", 2, 2, false, "A1", " ", "FONDO", 2},
        {"several holders: the first in order", "B", 0, 0, false, "B100", "ROSSI MARIO", "FONDO", 1},
        {"a blank box passes", " ", 0, 0, false, " ", " ", "FONDO", 0},
    };
    for (Variante v : kVarianti)
        for (const Caso &c : casi) {
            ModuloMovimento m = modulo(v);
            ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
            m.txt[2] = QString::fromLatin1(c.testo);
            m.codCliente = c.cliente;
            const EsitoControllo e = controlli.ControllaCampo(2);
            const QString nome = QString::fromLatin1(c.nome) + QLatin1Char(' ') + nomeVariante(v);
            EXPECT_EQ(e.errore, c.errore) << nome;
            EXPECT_EQ(e.lista, c.lista) << nome;
            EXPECT_EQ(m.txt[2], QString::fromLatin1(c.mandato)) << nome;
            EXPECT_EQ(m.txt[3], QString::fromLatin1(c.nomeCliente)) << nome;
            EXPECT_EQ(m.txt[4].trimmed(), QString::fromLatin1(c.prodotto)) << nome;
            EXPECT_EQ(m.codCliente, c.codiceCliente) << nome;
            // Maintenance sends the focus on from a mandate found: to the locked product's client box.
            const bool preso = e.errore == 0 && !e.lista && !m.txt[2].trimmed().isEmpty();
            EXPECT_EQ(e.fuoco, preso && v == Variante::Manutenzione ? 3 : 0) << nome;
        }
    EXPECT_EQ(MessaggioErrore(2), "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'");

    // The list rows: whole mandates to pick, texts in columns.
    ModuloMovimento m = modulo(Variante::Inserimento);
    ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
    m.txt[2] = QStringLiteral("B");
    // Searches with the text in the form's mandate box; both rows belong to B100, so righe has two
    // entries while mandati counts one.
    const Intestatari &lista = controlli.CercaIntestatari();
    ASSERT_EQ(lista.righe.size(), 2u);
    EXPECT_EQ(lista.mandati, 1);
    // The display text cuts the mandate B100 to three characters and sets the client's code right
    // against the name, so it cannot serve as the key of the row picked.
    EXPECT_EQ(TestoIntestatario(lista.righe[1], 3, 6), "B10      2BIANCHI ANNA                       ");
}

TEST_F(Controlli, BlankMandateSearchDiffersBetweenTheScreens)
{
    for (Variante v : kVarianti) {
        const Intestatari senzaCliente = CercaIntestatari(libro.db.dati(), v, QStringLiteral(" "), 0);
        // With neither mandate nor client, entry lists every holder, four rows: A100, A200 and
        // B100 twice. Maintenance answers with nothing instead.
        EXPECT_EQ(senzaCliente.righe.size(), v == Variante::Inserimento ? 4u : 0u) << nomeVariante(v);
        // With a client given, a blank mandate means that client's mandates on both screens. B100
        // is among them through the Cointestatari row.
        const Intestatari delCliente = CercaIntestatari(libro.db.dati(), v, QString(), 1);
        ASSERT_EQ(delCliente.righe.size(), 2u) << nomeVariante(v);
        EXPECT_EQ(delCliente.righe[0].mandato, "A100");
        EXPECT_EQ(delCliente.righe[1].mandato, "B100");
    }
    // A prefix is matched as typed: "_" and "%" are no wildcards.
    EXPECT_EQ(CercaIntestatari(libro.db.dati(), Variante::Inserimento, QStringLiteral("_1"), 0).mandati, 0);
    EXPECT_EQ(CercaIntestatari(libro.db.dati(), Variante::Inserimento, QStringLiteral("%"), 0).mandati, 0);
}

// Maintenance only: the client box resolves the client's mandates.
TEST_F(Controlli, ClientBox)
{
    // Takes the place of the client search: it matches the beginning of the name among two
    // clients, so ROSSI finds both, ROSSI M one and VERDI none.
    auto cerca = [](const QString &nome) {
        std::vector<ClienteTrovato> r;
        if (QStringLiteral("ROSSI MARIO").startsWith(nome)) r.push_back({1, QStringLiteral("ROSSI MARIO")});
        if (QStringLiteral("ROSSI LUCA").startsWith(nome)) r.push_back({3, QStringLiteral("ROSSI LUCA")});
        return r;
    };
    struct Caso {
        const char *nome;
        const char *mandato, *cliente;
        std::int32_t codiceShown;
        int errore;
        const char *nomeScritto;
        std::int32_t codice;
        const char *codMandato;
    };
    // A blank mandate is filled from the client found, A100 for client 1. Client 3 holds no
    // mandate, so the box is emptied as for an unknown name, without an error. A200 belongs to
    // client 2, so neither ROSSI fits and the typed text stays with error 3. With code 2 already
    // set the name is not compared, which is why ROSSI passes beside a client called BIANCHI.
    const Caso casi[] = {
        {"a name with a blank mandate takes the first mandate", " ", "ROSSI M", 0, 0, "ROSSI MARIO", 1,
         "A100"},
        {"no client found empties the box", " ", "VERDI", 0, 0, "", 0, ""},
        {"clients without mandates", " ", "ROSSI L", 0, 0, "", 0, ""},
        {"a mandate the client does not hold", "A200", "ROSSI", 0, 3, "ROSSI", 0, "A200"},
        {"a client already known is not searched", "A200", "ROSSI", 2, 0, "ROSSI", 2, "A200"},
    };
    for (const Caso &c : casi) {
        ModuloMovimento m = modulo(Variante::Manutenzione);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        controlli.impostaCercaClienti(cerca);
        m.txt[2] = QString::fromLatin1(c.mandato);
        // codMandato is the trimmed twin of box 2, and the two have to agree at the start; in the
        // blank cases it begins empty.
        m.codMandato = m.txt[2].trimmed();
        m.txt[3] = QString::fromLatin1(c.cliente);
        m.codCliente = c.codiceShown;
        EXPECT_EQ(controlli.ControllaCampo(3).errore, c.errore) << c.nome;
        EXPECT_EQ(m.txt[3], QString::fromLatin1(c.nomeScritto)) << c.nome;
        EXPECT_EQ(m.codCliente, c.codice) << c.nome;
        EXPECT_EQ(m.codMandato, QString::fromLatin1(c.codMandato)) << c.nome;
    }
}

TEST_F(Controlli, MovementCodeBoxLoadsTheMovement)
{
    libro.esegui(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('03', 'RATEALE')"));
    // Box 6 is expected to show this modality, which is set on the mandate and not on the
    // movement.
    libro.esegui(QStringLiteral("UPDATE Mandati SET ManPiano = '03' WHERE ManMandato = 'B100'"));
    libro.versamento(QStringLiteral("B100"), D - 20, 1000, 100);
    // No WHERE is needed while the payment is the table's single row; movement 7 is added
    // afterwards, so its other columns stay unset.
    libro.esegui(QStringLiteral(
        "UPDATE Movimenti SET MovTipo = 'I', MovPerc1 = 2, MovPerc2 = 50, MovImportoMon = 1000"));
    libro.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice) VALUES (7)"));
    // modoRiga ends as 1 for a new movement, 2 for a loaded one and 0 when nothing was found.
    struct Caso {
        const char *testo;
        int errore;
        bool nuovo, caricato;
        int modoRiga;
    };
    const Caso casi[] = {{" ", 0, true, false, 1},
                         {"0", 0, true, false, 1},
                         {"99", 1, false, false, 0},
                         // Beyond any code: not found, never cast past the code's range.
                         {"99999999999", 1, false, false, 0},
                         {"1e99", 1, false, false, 0},
                         {"1", 0, false, true, 2},
                         {"7", 0, false, true, 2}};
    for (const Caso &c : casi) {
        ModuloMovimento m = modulo(Variante::Manutenzione);
        ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
        // Cleared here, so the true expected for a new movement must come from the check.
        m.extra = false;
        m.txt[1] = QString::fromLatin1(c.testo);
        const EsitoControllo e = controlli.ControllaCampo(1);
        EXPECT_EQ(e.errore, c.errore) << c.testo;
        EXPECT_EQ(e.nuovo, c.nuovo) << c.testo;
        EXPECT_EQ(e.caricato, c.caricato) << c.testo;
        EXPECT_EQ(m.modoRiga, c.modoRiga) << c.testo;
        if (c.nuovo) {
            EXPECT_TRUE(m.extra) << c.testo;
        }
    }

    ModuloMovimento m = modulo(Variante::Manutenzione);
    ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
    m.txt[1] = QStringLiteral("1");
    controlli.ControllaCampo(1);
    EXPECT_EQ(m.txt[2], "B100");
    EXPECT_EQ(m.txt[3], "ROSSI MARIO"); // the first holder in the list's order
    EXPECT_EQ(m.codCliente, 1);
    EXPECT_EQ(m.txt[4], "FONDO");
    EXPECT_EQ(m.txt[5], "001");
    EXPECT_EQ(m.cauDes, "VERSAMENTO INIZIALE");
    EXPECT_EQ(m.txt[6], "03");
    EXPECT_EQ(m.modDes, "RATEALE");
    EXPECT_EQ(m.txt[7] + m.txt[8] + m.txt[9],
              TestoGiorno(vb::Date(D - 20)) + TestoMese(vb::Date(D - 20)) + TestoAnno(vb::Date(D - 20)));
    // A dot marks thousands and a comma decimals: 1.000 here is a thousand, while the 1,000 of
    // lbFee is one and the 100,000 of numQuote a hundred.
    EXPECT_EQ(m.txt[11], "1.000");
    EXPECT_EQ(m.lbFee, "1,000");
    EXPECT_EQ(m.numQuote, "100,000");
    EXPECT_TRUE(m.extra);
    EXPECT_EQ(m.tipoCaricato, "I");

    // A row with nothing but its code loads with blank boxes.
    ModuloMovimento vuoto = modulo(Variante::Manutenzione);
    ControlliMovimento controlliVuoto(vuoto, LimitiData{}, QStringLiteral("Movimenti"));
    vuoto.txt[1] = QStringLiteral("7");
    controlliVuoto.ControllaCampo(1);
    EXPECT_EQ(vuoto.txt[2], " ");
    EXPECT_EQ(vuoto.txt[5], " ");
    // Unset date boxes load as empty strings, whereas the mandate, causal and amount boxes hold a
    // single blank, so the two must not be mixed up in comparisons. The currency box reads as the
    // euro instead.
    EXPECT_EQ(vuoto.txt[7] + vuoto.txt[8] + vuoto.txt[9], "");
    EXPECT_EQ(vuoto.txt[11], " ");
    EXPECT_EQ(vuoto.txt[10], "EUR");
    EXPECT_FALSE(vuoto.extra);
}

// The entry screen's load: Null currencies read as the euro with rate 1, a Null index as MovIndice.
TEST_F(Controlli, EntryLoadOfNullFields)
{
    Movimento mov;
    mov.codice = 5;
    mov.mandato = QStringLiteral("A100");
    mov.causale = QStringLiteral("005");
    mov.data = D - 3;
    mov.importoMon = 1234.5;
    mov.quote = 10.25;
    mov.indice = 12.5;
    mov.tipo = QStringLiteral(" ");
    ModuloMovimento m = modulo(Variante::Inserimento);
    m.numMovimento = 5;
    ControlliMovimento controlli(m, LimitiData{}, QStringLiteral("Movimenti"));
    controlli.CaricaInserimento(mov);
    EXPECT_EQ(m.txt[10], "EUR");
    EXPECT_EQ(m.txt[14], "EUR");
    EXPECT_EQ(m.txt[15], "1");
    // The amount keeps its one decimal as it is, while the shares are written with three, 10,250,
    // and the index with two, 12,50.
    EXPECT_EQ(m.txt[11], "1.234,5");
    EXPECT_EQ(m.txt[12], "0");
    EXPECT_EQ(m.valQuote, "12,50");
    EXPECT_EQ(m.numQuote, "10,250");
    // The minus belongs to causal 005; nothing set in mov gives a sign.
    EXPECT_EQ(m.segnoCausale, "-");
    EXPECT_EQ(m.lbCmb, "( 1 )");
    EXPECT_FALSE(m.extra);
}

} // namespace
