// Two operators on one book, as two processes: the product detail's save after the other operator
// changed the product asks before writing over his change, and after he deleted it writes nothing
// and says so.
#include "AmbienteProdotti.h"
#include "support/AltroOperatore.h"

#include <QFile>
#include <memory>

namespace nivaro
{
namespace
{

enum Passo { Descrizione, Cancellazione };

class DueOperatoriProdottoTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        // The other operator is forked before this process opens the files.
        testdati::AmbienteDati::SetUp();
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     testsupport::ScriveSql(dao::Role::Dati,
                                            "UPDATE TabProdotti SET Descrizione = 'FONDO ALFA DI B', "
                                            "ISIN = 'IT000000000B' WHERE Codice = 'ABC'"),
                     testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabProdotti WHERE Codice = 'ABC'"),
                 });
        apri();
        gFinanziaria = QStringLiteral("VOZ");
        StatoGesProd() = {};
        esegui(QStringLiteral("DELETE FROM TabCategorie"));
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('AZIONARI', 'N', '5', 255)"));
        prodotto("ABC", "FONDO ALFA", "AZIONARI", 0, "A");
        esegui(QStringLiteral("UPDATE TabProdotti SET ISIN = 'IT000000000A' WHERE Codice = 'ABC'"));
        RegistraSchermiProdotti();
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteProdotti::TearDown();
    }

    // Opens the detail of ABC, as the price grids do; `guida` drives it.
    void apriABC(const std::function<void(GesProd &)> &guida)
    {
        PassaggioProdotti p;
        p.azione = 3;
        p.codProd = QStringLiteral("ABC");
        apriCatalogo(p, [&](GesProd &g) {
            ASSERT_TRUE(g.inDettaglio());
            guida(g);
            esci(g);
        });
    }
    QString campo(const char *nome)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM TabProdotti WHERE Codice = 'ABC'").arg(QLatin1String(nome)));
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriProdottoTest, LaConfermaSuUnProdottoCambiatoChiedePrimaDiScriverci)
{
    apriABC([&](GesProd &g) {
        ASSERT_EQ(altro->esegui(Descrizione), QString());
        // Even a save with nothing typed would put the old description and ISIN back.
        dialoghi.answer(vb::vbNo);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL PRODOTTO ABC E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                  "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
        EXPECT_EQ(campo("Descrizione"), "FONDO ALFA DI B");
        EXPECT_EQ(campo("ISIN"), "IT000000000B");
        EXPECT_TRUE(g.inDettaglio());

        // Confirmed: the detail's data are written.
        dialoghi.answer(vb::vbYes);
        premi(g.CmdT[0]);
        EXPECT_EQ(dialoghi.boxes().size(), 2u);
        EXPECT_EQ(campo("ISIN"), "IT000000000A");
    });
}

TEST_F(DueOperatoriProdottoTest, LaConfermaDiUnProdottoCancellatoNonLoRiporta)
{
    apriABC([&](GesProd &g) {
        ASSERT_EQ(altro->esegui(Cancellazione), QString());
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL PRODOTTO ABC E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(campo("Descrizione"), "<nessuna riga>");
    });
}

} // namespace
} // namespace nivaro
