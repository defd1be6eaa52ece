// The stepping of the small record editors: the ring of the two boxes both ways, Enter in each
// state, arrows with the code box focused, the auto-advance at one character below the maximum
// and the field check that accepts anything.
#include "common/PassoCampi.h"

#include <gtest/gtest.h>
#include <string>

using namespace nivaro;

namespace
{

constexpr int kInvio = 13, kSu = 38, kGiu = 40, kTab = 9;

TEST(PassoCampi, TastiNelloStatoDiOgniCampo)
{
    struct Caso {
        int corrente;
        int tasto;
        MossaCampo mossa;
        int dopo;
    };
    const Caso casi[] = {
        {1, kGiu, MossaCampo::VaiACampo, 2},   {2, kGiu, MossaCampo::VaiACampo, 1},
        {1, kSu, MossaCampo::VaiACampo, 2},    {2, kSu, MossaCampo::VaiACampo, 1},
        {1, kInvio, MossaCampo::VaiACampo, 2}, // Enter in box 1 goes on to box 2
        {2, kInvio, MossaCampo::Colore, 2},    // Enter in box 2 opens the colour dialog
        {-1, kInvio, MossaCampo::Tab, -1},     // Enter in the code box acts as Tab
        {-1, kGiu, MossaCampo::Nessuna, -1},   // arrows in the code box move nothing
        {-1, kSu, MossaCampo::Nessuna, -1},    {1, kTab, MossaCampo::Nessuna, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE("campo " + std::to_string(c.corrente) + ", tasto " + std::to_string(c.tasto));
        PassoCampi passo{std::int16_t(c.corrente)};
        EXPECT_EQ(TastoGiu(passo, c.tasto), c.mossa);
        EXPECT_EQ(passo.CampoCorrente, c.dopo);
    }
}

TEST(PassoCampi, AvanzaConLUltimoCarattere)
{
    struct Caso {
        int corrente, lunghezza, massimo;
        bool avanza;
    };
    const Caso casi[] = {
        {1, 29, 30, true}, {1, 28, 30, false}, {1, 30, 30, false},
        {2, 0, 1, true},   {1, 0, 1, true},    {-1, 29, 30, false}, // the code box has its own rule
        {1, 0, 0, false},                                           // no maximum
    };
    for (const Caso &c : casi)
        EXPECT_EQ(AvanzaDopoTasto(PassoCampi{std::int16_t(c.corrente)}, c.lunghezza, c.massimo), c.avanza)
            << c.corrente << " " << c.lunghezza << "/" << c.massimo;
}

TEST(PassoCampi, OgniCampoEAccettato)
{
    PassoCampi passo{1};
    for (int indice : {1, 2}) {
        std::int16_t parametro = 7;
        ControllaCampo(passo, indice, parametro);
        EXPECT_EQ(parametro, 0);
    }
    SegnalaErrore(passo);
    EXPECT_EQ(passo.CampoCorrente, 1);
    // The moves used on their own, as the agenda's editor uses the next one.
    CampoSuccessivo(passo);
    EXPECT_EQ(passo.CampoCorrente, 2);
    CampoSuccessivo(passo);
    EXPECT_EQ(passo.CampoCorrente, 1);
    CampoPrecedente(passo);
    EXPECT_EQ(passo.CampoCorrente, 2);
}

} // namespace
