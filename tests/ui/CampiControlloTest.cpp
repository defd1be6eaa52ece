// The client and period boxes of the check without widgets: the eight errors and the box each
// sends the focus back to, the lookups, the period read and the moves between boxes.
#include "ui/CampiControllo.h"
#include "platform/vb/Date.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Builds the client source handed to ControllaCampo from three in-memory lookups. The lambdas keep
// the two raw pointers, so the variables behind them must outlive the returned object. Both may be
// null: without scelta the list closes with no pick, without liste the openings are not counted.
FonteClienti fonte(std::int32_t *scelta = nullptr, int *liste = nullptr)
{
    FonteClienti f;
    // Code 123 is the one known here, and its name comes padded with blanks so that a test can see
    // them trimmed. A code not found is nullopt, which ControllaCampo turns into error 1.
    f.leggiCodice = [](std::int32_t codice) -> std::optional<QString> {
        if (codice == 123) return QStringLiteral("ROSSI MARIO                        ");
        return std::nullopt;
    };
    // Matches by the start of the name, case included: "BIANCHI" finds one client, "ROSSI" finds
    // two and "VERDI" none, which gives the three outcomes of a name search.
    f.cercaNomi = [](const QString &nome) {
        std::vector<ClienteCercato> tutti{{123, QStringLiteral("ROSSI MARIO  ")},
                                          {124, QStringLiteral("ROSSI PAOLA")},
                                          {200, QStringLiteral("BIANCHI ANNA")}};
        std::vector<ClienteCercato> trovati;
        for (const auto &c : tutti)
            if (c.ragsoc.startsWith(nome)) trovati.push_back(c);
        return trovati;
    };
    // Stands for the user at the list. The return is the chosen client code, with 0 meaning that
    // the list was closed without a pick.
    f.scegli = [scelta, liste](const std::vector<ClienteCercato> &) {
        if (liste) ++*liste;
        return scelta ? *scelta : 0;
    };
    return f;
}

// One row of the error table. txt is indexed by box number, so slot 0 is a filler that the test
// never copies. fuoco is kept apart from campo because the box checked and the box that gets the
// focus can differ.
struct CasoErrore {
    const char *nome;
    int campo;
    std::array<const char *, 9> txt;
    int errore;
    const char *messaggio;
    int fuoco;
};

class Errori : public ::testing::TestWithParam<CasoErrore>
{
};

TEST_P(Errori, NumeroMessaggioEFuoco)
{
    const CasoErrore &c = GetParam();
    CampiControllo f;
    for (int i = 1; i <= 8; ++i)
        f.txt[std::size_t(i)] = QString::fromLatin1(c.txt[std::size_t(i)]);
    EXPECT_EQ(f.ControllaCampo(c.campo, fonte()), c.errore);
    // Message and focus are looked up from the expected number, not from the value returned above,
    // so a wrong return does not also upset these two checks.
    EXPECT_EQ(CampiControllo::MessaggioErrore(c.errore), QString::fromLatin1(c.messaggio));
    EXPECT_EQ(CampiControllo::CampoErrore(c.errore), c.fuoco);
    EXPECT_EQ(f.codCliente, 0);
}

// In the first eight rows the box number and the error number are the same. The focus differs only
// for whole dates: 31/2/2024 is checked on box 5 but goes back to the day in box 3, and 30/2/2023
// goes from box 8 to box 6. The later rows fill a single box, so a day or month out of range must
// be caught without the rest of the date. Each nome becomes part of a test name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CampiControllo, Errori,
    ::testing::Values(CasoErrore{.nome = "codice",
                                 .campo = 1,
                                 .txt = {"", "999", "", "", "", "", "", "", ""},
                                 .errore = 1,
                                 .messaggio = "CODICE CLIENTE INESISTENTE",
                                 .fuoco = 1},
                      CasoErrore{.nome = "nome",
                                 .campo = 2,
                                 .txt = {"", "", "VERDI", "", "", "", "", "", ""},
                                 .errore = 2,
                                 .messaggio = "CLIENTE NON CODIFICATO",
                                 .fuoco = 2},
                      CasoErrore{.nome = "giorno",
                                 .campo = 3,
                                 .txt = {"", "", "", "32", "01", "2024", "", "", ""},
                                 .errore = 3,
                                 .messaggio = "GIORNO INIZIALE ERRATO",
                                 .fuoco = 3},
                      CasoErrore{.nome = "mese",
                                 .campo = 4,
                                 .txt = {"", "", "", "01", "13", "2024", "", "", ""},
                                 .errore = 4,
                                 .messaggio = "MESE INIZIALE ERRATO",
                                 .fuoco = 4},
                      CasoErrore{.nome = "data",
                                 .campo = 5,
                                 .txt = {"", "", "", "31", "2", "2024", "", "", ""},
                                 .errore = 5,
                                 .messaggio = "DATA INIZIALE ERRATA",
                                 .fuoco = 3},
                      CasoErrore{.nome = "giornoFine",
                                 .campo = 6,
                                 .txt = {"", "", "", "", "", "", "40", "1", "2024"},
                                 .errore = 6,
                                 .messaggio = "GIORNO FINALE ERRATO",
                                 .fuoco = 6},
                      CasoErrore{.nome = "meseFine",
                                 .campo = 7,
                                 .txt = {"", "", "", "", "", "", "1", "14", "2024"},
                                 .errore = 7,
                                 .messaggio = "MESE FINALE ERRATO",
                                 .fuoco = 7},
                      CasoErrore{.nome = "dataFine",
                                 .campo = 8,
                                 .txt = {"", "", "", "", "", "", "30", "2", "2023"},
                                 .errore = 8,
                                 .messaggio = "DATA FINALE ERRATA",
                                 .fuoco = 6},
                      // Pasted values beyond a byte are the box's own error, not an overflow.
                      CasoErrore{.nome = "giorno300",
                                 .campo = 3,
                                 .txt = {"", "", "", "300", "", "", "", "", ""},
                                 .errore = 3,
                                 .messaggio = "GIORNO INIZIALE ERRATO",
                                 .fuoco = 3},
                      CasoErrore{.nome = "mese99999",
                                 .campo = 7,
                                 .txt = {"", "", "", "", "", "", "", "99999", ""},
                                 .errore = 7,
                                 .messaggio = "MESE FINALE ERRATO",
                                 .fuoco = 7},
                      CasoErrore{.nome = "giornoNegativo",
                                 .campo = 6,
                                 .txt = {"", "", "", "", "", "", "-1", "", ""},
                                 .errore = 6,
                                 .messaggio = "GIORNO FINALE ERRATO",
                                 .fuoco = 6},
                      CasoErrore{.nome = "meseNegativo",
                                 .campo = 4,
                                 .txt = {"", "", "", "", "-5", "", "", "", ""},
                                 .errore = 4,
                                 .messaggio = "MESE INIZIALE ERRATO",
                                 .fuoco = 4}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(CampiControllo, CampiCheNonSbagliano)
{
    CampiControllo f;
    f.txt = {"", " ", "", "31", "12", "", "", "", ""};
    EXPECT_EQ(f.ControllaCampo(1, fonte()), 0) << "empty code: no error";
    EXPECT_EQ(f.codCliente, 0);
    // No client name in the source starts with a blank, so a search for this text as it stands
    // would end in error 2, as "VERDI" does.
    EXPECT_EQ(f.ControllaCampo(2, fonte()), 0) << "blank name: no error, no client";
    EXPECT_EQ(f.codCliente, 0);
    // 31 and 12 are the highest day and month accepted. The year box is still empty, so each of
    // the two is judged on its own.
    EXPECT_EQ(f.ControllaCampo(3, fonte()), 0);
    EXPECT_EQ(f.ControllaCampo(4, fonte()), 0);
    f.txt[5] = QString();
    // A single blank must count as empty just like a null string, since LeggiPeriodo itself writes
    // blanks into the start boxes when there is no start date.
    f.txt[3] = f.txt[4] = QStringLiteral(" ");
    EXPECT_EQ(f.ControllaCampo(5, fonte()), 0) << "all three start boxes empty pass";
}

TEST(CampiControllo, CodiceTrovatoScriveIlNome)
{
    CampiControllo f;
    f.txt[1] = QStringLiteral("123");
    EXPECT_EQ(f.ControllaCampo(1, fonte()), 0);
    EXPECT_EQ(f.codCliente, 123);
    // The name arrives padded from leggiCodice, and the box must hold it without the trailing
    // blanks.
    EXPECT_EQ(f.txt[2], QStringLiteral("ROSSI MARIO"));
}

TEST(CampiControllo, NomeUnoPiuNessunaScelta)
{
    int liste = 0;
    CampiControllo f;
    f.txt[2] = QStringLiteral("BIANCHI");
    EXPECT_EQ(f.ControllaCampo(2, fonte(nullptr, &liste)), 0);
    EXPECT_EQ(f.codCliente, 200);
    EXPECT_EQ(f.txt[1], QStringLiteral("200"));
    EXPECT_EQ(liste, 0) << "one match takes no list";

    std::int32_t scelta = 124;
    // The same object is used again on purpose: box 1 and codCliente still hold 200 from the
    // search before, and the pick must replace both. The typed "ROSSI" also gives way to the full
    // name of the client picked.
    f.txt[2] = QStringLiteral("ROSSI");
    EXPECT_EQ(f.ControllaCampo(2, fonte(&scelta, &liste)), 0);
    EXPECT_EQ(liste, 1);
    EXPECT_EQ(f.codCliente, 124);
    EXPECT_EQ(f.txt[1], QStringLiteral("124"));
    EXPECT_EQ(f.txt[2], QStringLiteral("ROSSI PAOLA"));

    scelta = 0;
    f.txt[2] = QStringLiteral("ROSSI");
    EXPECT_EQ(f.ControllaCampo(2, fonte(&scelta, &liste)), 0) << "the list closed without a pick is no error";
    // The return is 0 here as for a client found, so this flag is what tells the two apart. The
    // code box and codCliente, left at 124 by the previous pick, must be emptied or the old client
    // would stay selected under a new name.
    EXPECT_TRUE(f.nomeSenzaScelta);
    EXPECT_EQ(f.txt[1], QString());
    EXPECT_EQ(f.codCliente, 0);
}

TEST(CampiControllo, LeggiPeriodo)
{
    // Today is passed in as a day number, so the result does not depend on the machine's clock.
    const std::int32_t oggi = std::int32_t(vb::DateSerial(2026, 12, 11).day());
    CampiControllo f;
    f.txt = {"", "", "", "", "", "", "31", "2", "2026"};
    const PeriodoLetto p = f.LeggiPeriodo(oggi);
    // Day numbers count from 30/12/1899, which is 0; 31/12/1899 is 1 and 01/01/1900 is 2.
    EXPECT_EQ(p.dal, 2) << "no start date: from 01/01/1900";
    EXPECT_EQ(f.txt[3], QStringLiteral(" "));
    EXPECT_EQ(f.txt[5], QStringLiteral(" "));
    // 31/2/2026 does not exist, so the end falls back to today and the three end boxes are
    // rewritten to show 11, 12 and 2026, the date really used.
    EXPECT_EQ(p.al, oggi) << "an end that is no date is today";
    EXPECT_EQ(f.txt[6], QStringLiteral("11"));
    EXPECT_EQ(f.txt[7], QStringLiteral("12"));
    EXPECT_EQ(f.txt[8], QStringLiteral("2026"));

    f.txt = {"", "", "", "1", "3", "2024", "30", "6", "2024"};
    const PeriodoLetto q = f.LeggiPeriodo(oggi);
    // The boxes run day, month, year while DateSerial takes year, month, day: "1", "3", "2024" is
    // 1 March 2024.
    EXPECT_EQ(q.dal, std::int32_t(vb::DateSerial(2024, 3, 1).day()));
    EXPECT_EQ(q.al, std::int32_t(vb::DateSerial(2024, 6, 30).day()));
}

TEST(CampiControllo, ImpostaDataIniziale)
{
    const std::int32_t primo = std::int32_t(vb::DateSerial(2021, 4, 7).day());
    CampiControllo f;
    f.txt[3] = QStringLiteral("01");
    // The return tells whether the boxes were written. The two refusals come first, so that the
    // "01" in box 3 can prove that neither touched it.
    EXPECT_FALSE(f.ImpostaDataIniziale(0, primo)) << "no client";
    f.codCliente = 123;
    EXPECT_FALSE(f.ImpostaDataIniziale(2, primo)) << "a period option keeps the boxes";
    EXPECT_EQ(f.txt[3], QStringLiteral("01"));
    EXPECT_TRUE(f.ImpostaDataIniziale(0, primo));
    // Day and month are written with two digits, so 7 April gives "07" and "04".
    EXPECT_EQ(f.txt[3] + f.txt[4] + f.txt[5], QStringLiteral("07042021"));
}

TEST(CampiControllo, SpostaCampo)
{
    // Indexed by box number like txt. Slot 0 is set to true as well, yet a move past either end
    // must land on 8 or 1 and never on 0.
    std::array<bool, 9> tutti{};
    tutti.fill(true);
    EXPECT_EQ(CampiControllo::SpostaCampo(1, -1, tutti), 8) << "Up on the first goes to the last";
    EXPECT_EQ(CampiControllo::SpostaCampo(8, 1, tutti), 1);
    std::array<bool, 9> date = tutti;
    for (int i = 3; i <= 8; ++i)
        date[std::size_t(i)] = false;
    // From box 2 the move passes 3 to 8, all disabled, and wraps round to 1.
    EXPECT_EQ(CampiControllo::SpostaCampo(2, 1, date), 1) << "disabled boxes are passed over";
    EXPECT_EQ(CampiControllo::SpostaCampo(1, -1, date), 2);
    // With all the slots false the search has to stop by itself after going round; 0 is free to
    // mean no box because the numbering starts at 1.
    std::array<bool, 9> nessuno{};
    EXPECT_EQ(CampiControllo::SpostaCampo(4, 1, nessuno), 0) << "nothing enabled: no move";
}

} // namespace
