// Two operators on one book, as two processes: the product's ELIMINA deletes the mandates its
// question counted, not others that took their place with the same counts, and the product shown,
// not another made again under its code.
#include "AmbienteProdotti.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <memory>

namespace nivaro
{
namespace
{

class DueOperatoriEliminaProdottoTest : public AmbienteProdotti
{
  protected:
    void primaDiAprire() override
    {
        // B swaps the products of M1 (client 1's, under ZED) and M3 (client 2's, under ABCD); or
        // deletes ZED and makes it again, with its split and default limits.
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {testsupport::ScriveSql(dao::Role::Dati,
                                    "UPDATE Mandati SET ManProdotto = CASE ManMandato WHEN 'M1' THEN 'ABCD' "
                                    "ELSE 'ZED' END WHERE ManMandato IN ('M1', 'M3')"),
             [](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 for (const char *sql :
                      {"DELETE FROM TabMultiPartner WHERE MpProdotto = 'ZED'",
                       "DELETE FROM Performance WHERE PfCodice = 'ZED'",
                       "DELETE FROM TabProdotti WHERE Codice = 'ZED'",
                       "INSERT INTO TabProdotti (Codice, Descrizione, NoIndici) VALUES ('ZED', 'ZED DI B', "
                       "0)",
                       "INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES "
                       "('ZED', 'LIQUIDITA', 100)",
                       "INSERT INTO Performance (PfCodice) VALUES ('ZED')"})
                     ws.dati().execute(QString::fromLatin1(sql));
                 t.commit();
             }});
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteProdotti::TearDown();
    }
    QString prodottoDi(const char *mandato)
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"),
                             {QString::fromLatin1(mandato)});
        return r ? r->front().toString() : QStringLiteral("<nessuna riga>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriEliminaProdottoTest, LEliminazioneNonPrendeIlMandatoDiUnAltroCliente)
{
    esegui(
        QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'ZED'), ('M3', 'ABCD')"));
    esegui(
        QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 1, 0), "
                       "('M3', 2, 0)"));
    PassaggioProdotti p;
    p.azione = 3;
    p.codProd = QStringLiteral("ZED");
    const auto guida = [&](GesProd &g) {
        ASSERT_TRUE(g.inDettaglio());
        testsupport::AzioneSulBox box;
        box.prima = 1; // while the question about the mandates waits
        box.azione = [&] { EXPECT_EQ(altro->esegui(0), QString()); };
        box.answer(vb::vbYes);
        box.answer(vb::vbYes);
        box.answer(vb::vbNo);
        premi(g.CmdT[2]);
        ASSERT_EQ(box.boxes().size(), 3u);
        // Asked again about what the deletion would take now: the same counts, other mandates.
        EXPECT_EQ(box.lastBox().prompt,
                  "I MANDATI DEL PRODOTTO ZED SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO "
                  "LA LETTURA\n" +
                      box.boxes()[1].prompt);
    };
    apriCatalogo(p, [&](GesProd &g) {
        guida(g);
        esci(g);
    });
    EXPECT_EQ(prodottoDi("M3"), "ZED");
    EXPECT_EQ(prodottoDi("M1"), "ABCD");
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Cointestatari WHERE CoMandato = 'M3'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ZED'")), 1);
}

TEST_F(DueOperatoriEliminaProdottoTest, LEliminazioneNonPrendeIlProdottoRifattoSottoLoStessoCodice)
{
    PassaggioProdotti p;
    p.azione = 3;
    p.codProd = QStringLiteral("ZED");
    apriCatalogo(p, [&](GesProd &g) {
        ASSERT_TRUE(g.inDettaglio());
        testsupport::AzioneSulBox box;
        box.prima = 1; // while the question about the mandates waits
        box.azione = [&] { EXPECT_EQ(altro->esegui(1), QString()); };
        box.answer(vb::vbYes);
        box.answer(vb::vbYes);
        box.answer(vb::vbOK);
        premi(g.CmdT[2]);
        ASSERT_EQ(box.boxes().size(), 3u);
        EXPECT_EQ(box.lastBox().prompt, "IL PRODOTTO ZED E' STATO CANCELLATO DA UN ALTRO UTENTE");
        esci(g);
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ZED' AND Descrizione = "
                                   "'ZED DI B'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'ZED'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Performance WHERE PfCodice = 'ZED'")), 1);
}

} // namespace
} // namespace nivaro
