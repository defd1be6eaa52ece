/*
 * Checks how the next movement number is chosen: the highest code in the table plus one, with work
 * tables numbered from 9000001, and 0 when the table cannot be opened.
 */
#include "data/NumeroMovimento.h"
#include "AmbienteDati.h"

using namespace nivaro;

namespace
{

class NumeroMovimentoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }
    void codici(const QString &tabella, std::initializer_list<long long> lista)
    {
        for (long long c : lista)
            esegui("INSERT INTO " + tabella + " (MovCodice) VALUES (?)", {dao::Value(c)});
    }
};

TEST_F(NumeroMovimentoTest, TabellaMovimenti)
{
    EXPECT_EQ(NuovoNumeroMovimento(), 1);
    codici("Movimenti", {12, 1523, 7});
    EXPECT_EQ(NuovoNumeroMovimento(), 1524);
    codici("Movimenti", {2147483647});
    // 2147483647, the largest 32-bit signed integer, is passed over: the next number still follows
    // 1523.
    EXPECT_EQ(NuovoNumeroMovimento(), 1524);

    gTabMovimenti = "Movimenti_AZ";
    EXPECT_EQ(NuovoNumeroMovimento(), 1);
}

TEST_F(NumeroMovimentoTest, TabellaDiLavoro)
{
    EXPECT_EQ(NuovoNumeroLavoro("MovCliente"), 9000001);
    codici("MovCliente", {1, 523});
    // Codes below the work range are raised into it: 523 gives 9000000 + 523 + 1. The 9000007
    // added next is already there and gives 9000008.
    EXPECT_EQ(NuovoNumeroLavoro("MovCliente"), 9000524);
    codici("MovCliente", {9000007});
    EXPECT_EQ(NuovoNumeroLavoro("MovCliente"), 9000008);
}

TEST_F(NumeroMovimentoTest, TabellaCheNonSiApreNonDaCodice)
{
    testsupport::ScriptedDialogs box;
    // Answers are queued ahead: Retry tries the opening again and brings the second box, Cancel
    // ends with 0.
    box.answer(forms::vbRetry);
    box.answer(forms::vbCancel);
    gTabMovimenti = "Movimenti_XX";
    EXPECT_EQ(NuovoNumeroMovimento(), 0);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(box.boxes()[0].prompt.startsWith("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'\n"));
    EXPECT_EQ(box.boxes()[0].buttons, forms::vbRetryCancel);

    box.answer(forms::vbCancel);
    EXPECT_EQ(NuovoNumeroLavoro("MovNonCe"), 0);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("ERRORE IN APERTURA ARCHIVIO 'MOVNONCE'\n"));
}

} // namespace
