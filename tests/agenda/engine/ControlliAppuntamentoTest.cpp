// The planner's box checks: the date boxes, the client by code or by name (one, several, none,
// the generic client), the intervention filling the note, and the first error of a whole panel.
#include "agenda/engine/ControlliAppuntamento.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class ControlliAppuntamentoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ricerche.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
            if (codice == 120) return ClienteTrovato{120, "ROSSI MARIO   "};
            return std::nullopt;
        };
        ricerche.clientiPerNome = [](const QString &nome) {
            std::vector<ClienteTrovato> r;
            if (nome == "ROSSI") r = {{120, "ROSSI MARIO"}, {130, "ROSSI LUCA"}};
            if (nome == "BIANCHI") r = {{140, "BIANCHI ANNA  "}};
            return r;
        };
        ricerche.scegliCliente =
            [this](const std::vector<ClienteTrovato> &c) -> std::optional<ClienteTrovato> {
            scelte += int(c.size());
            if (sceltaIndice < 0) return std::nullopt;
            return c[std::size_t(sceltaIndice)];
        };
        ricerche.intervento = [](const QString &codice) -> std::optional<InterventoTrovato> {
            if (codice == "VIS") return InterventoTrovato{"VISITA PERIODICA  ", 255};
            return std::nullopt;
        };
        m.giorno = "12";
        m.mese = "05";
        m.anno = "2026";
    }
    RicercheAppuntamento ricerche;
    ModuloAppuntamento m;
    int scelte = 0;
    int sceltaIndice = 1;
};

TEST_F(ControlliAppuntamentoTest, DataDelleCaselle)
{
    const struct {
        const char *g, *m, *a;
        int campo, errore;
    } casi[] = {{"32", "05", "2026", 1, 1}, {"31", "05", "2026", 1, 0}, {"12", "13", "2026", 2, 2},
                {"31", "04", "2026", 3, 3}, {"", "05", "2026", 3, 3},   {"00", "05", "2026", 3, 3},
                {"31", "05", "2026", 3, 0}};
    for (const auto &c : casi) {
        m.giorno = c.g;
        m.mese = c.m;
        m.anno = c.a;
        EXPECT_EQ(m.controlla(c.campo, ricerche), c.errore) << c.g << "/" << c.m << "/" << c.a;
    }
    // The whole panel stops at the first error; a wrong date sends the focus to the day.
    m.giorno = "31";
    m.mese = "04";
    const ModuloAppuntamento::Errore e = m.valida(ricerche);
    EXPECT_EQ(e.numero, 3);
    EXPECT_EQ(e.campo, 1);
    EXPECT_EQ(MessaggioErroreAppuntamento(e.numero), "DATA VISITA ERRATA");
}

TEST_F(ControlliAppuntamentoTest, ClientePerCodiceOPerNome)
{
    m.codice = "120";
    EXPECT_EQ(m.controlla(6, ricerche), 0);
    EXPECT_EQ(m.nome, "ROSSI MARIO");
    m.codice = "121";
    EXPECT_EQ(m.controlla(6, ricerche), 6);
    EXPECT_EQ(MessaggioErroreAppuntamento(6), "CODICE CLIENTE INESISTENTE");

    // Blank name and code: the generic client.
    for (const char *nome : {"", "???"}) {
        m.codice = "";
        m.nome = nome;
        EXPECT_EQ(m.controlla(7, ricerche), 0) << nome;
        EXPECT_EQ(m.codice, "999999999") << nome;
    }
    // One match fills the code; several ask; no pick or no match is error 7.
    m.codice = "";
    m.nome = "BIANCHI";
    EXPECT_EQ(m.controlla(7, ricerche), 0);
    EXPECT_EQ(m.codice, "140");
    EXPECT_EQ(m.nome, "BIANCHI ANNA");
    EXPECT_EQ(scelte, 0);
    m.nome = "ROSSI";
    EXPECT_EQ(m.controlla(7, ricerche), 0);
    EXPECT_EQ(scelte, 2);
    EXPECT_EQ(m.codice, "130");
    sceltaIndice = -1;
    m.nome = "ROSSI";
    EXPECT_EQ(m.controlla(7, ricerche), 7);
    EXPECT_EQ(m.codice, "");
    m.nome = "VERDI";
    EXPECT_EQ(m.controlla(7, ricerche), 7);
    EXPECT_EQ(MessaggioErroreAppuntamento(7), "CLIENTE NON CODIFICATO");
}

TEST_F(ControlliAppuntamentoTest, InterventoRiempieLaNota)
{
    m.note = "VECCHIA";
    m.intervento = "VIS";
    EXPECT_EQ(m.controlla(8, ricerche), 0);
    EXPECT_EQ(m.note, "VISITA PERIODICA");
    EXPECT_EQ(m.coloreNote, 255);
    m.intervento = "XX'";
    EXPECT_EQ(m.controlla(8, ricerche), 8);
    EXPECT_EQ(m.note, " ");
    EXPECT_EQ(m.coloreNote, 0);
    EXPECT_EQ(MessaggioErroreAppuntamento(8), "AZIONE NON CODIFICATA");
    // No intervention, or ".", keeps the note.
    for (const char *codice : {"", ".", "  "}) {
        m.note = "LIBERA";
        m.intervento = codice;
        EXPECT_EQ(m.controlla(8, ricerche), 0) << codice;
        EXPECT_EQ(m.note, "LIBERA") << codice;
    }
}

} // namespace

namespace
{

// A typed code that names a client is that client: his name, which another client shares, brings
// up no list whose first row is the namesake, and the appointment stays his.
TEST_F(ControlliAppuntamentoTest, UnCodiceDigitatoNonCedeAllOmonimo)
{
    ricerche.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
        if (codice == 1 || codice == 9) return ClienteTrovato{codice, "ROSSI MARIO "};
        return std::nullopt;
    };
    ricerche.clientiPerNome = [](const QString &) {
        return std::vector<ClienteTrovato>{{1, "ROSSI MARIO"}, {9, "ROSSI MARIO"}};
    };
    sceltaIndice = 0;
    m.codice = "9";
    EXPECT_EQ(m.valida(ricerche).numero, 0);
    EXPECT_EQ(m.codice, "9");
    EXPECT_EQ(m.nome, "ROSSI MARIO");
    EXPECT_EQ(scelte, 0);
}

} // namespace
