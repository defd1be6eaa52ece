// The pick list: lines from the tax-code search, the long-list question, confirm with and without
// a selection, the exit that changes nothing, the third button, and the full read or the code only.
#include "clients/EleCli.h"
#include "Fotografia.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "ui/Avvisi.h"

#include <QListWidget>
#include <QPushButton>

using namespace nivaro;

namespace
{

// Fills an in-memory pick list through CercaPartitaIva and presses its buttons, checking what each
// leaves in the shared globals: gCodCliente for the chosen code, gCliRagsoc for the record read,
// gInRicerca for the search flag. gParametro, set before a confirm, decides whether the whole
// client is read or just his code. Each test starts with clients 10, 20 and 30, whose tax codes
// share their first ten digits, so one prefix finds all three.
class EleCliTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        for (int i = 1; i <= 3; ++i)
            esegui(QStringLiteral(
                       "INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliProvincia, "
                       "CliPartitaIva) VALUES (?, ?, 'VIA ROMA', 'MILANO', 'MI', ?)"),
                   {i * 10, QStringLiteral("CLIENTE %1").arg(i), QStringLiteral("0123456789%1").arg(i)});
        elenco = std::make_unique<EleCli>();
    }
    void TearDown() override
    {
        // The list is destroyed before the base fixture takes down the environment it was created
        // in.
        elenco.reset();
        AmbienteDati::TearDown();
    }
    std::unique_ptr<EleCli> elenco;
};

TEST_F(EleCliTest, ConfermaUscitaETerzoBottone)
{
    // Reading client 30 first makes him the client held, so the search below returns 2 while the
    // list still shows 3 rows.
    LeggiCliente(30, MostraAvviso);
    ASSERT_EQ(gCodCliente, 30);
    testsupport::ScriptedDialogs box;
    EXPECT_EQ(CercaPartitaIva(QStringLiteral("0123456789"), gCodCliente, *elenco),
              2); // the client held is not counted
    ASSERT_EQ(elenco->Lista1->count(), 3);
    // The code is right-aligned in six places: four spaces and "10", a dash, eleven digits, a dash
    // and six letters of the name make the 25 characters compared.
    EXPECT_EQ(elenco->Lista1->item(0)->text().left(25), "    10-01234567891-CLIENT");
    EXPECT_TRUE(box.boxes().empty());
    elenco->resize(900, 400);
    testclienti::fotografa(*elenco, QStringLiteral("EleCli"));

    // No line selected: the first one; code only.
    gParametro = 1;
    elenco->Cmde[0]->click();
    EXPECT_EQ(gCodCliente, 10);
    EXPECT_EQ(vb::RTrim(gCliRagsoc.text()), "CLIENTE 3"); // the record keeps the client before

    // With 0 the confirm reads the whole record, so the name now follows the code: row 1 is client
    // 20.
    gParametro = 0;
    elenco->Lista1->setCurrentRow(1);
    elenco->Cmde[0]->click();
    EXPECT_EQ(gCodCliente, 20);
    EXPECT_EQ(vb::RTrim(gCliRagsoc.text()), "CLIENTE 2");

    gInRicerca = true;
    elenco->Cmde[1]->click();
    EXPECT_EQ(gCodCliente, 20);
    EXPECT_FALSE(gInRicerca);

    // The added button confirms nobody: the code drops from 20 to 0.
    elenco->AggiungiCmde2(QStringLiteral("&NESSUNO"), 4500, 1950)->click();
    EXPECT_EQ(gCodCliente, 0);
}

// A code longer than the six places the line shows it in is taken whole.
TEST_F(EleCliTest, UnCodiceLungoSiPrendeIntero)
{
    for (const auto &[codice, nome] : {std::pair{123456, "ROSSI PRIMO"}, std::pair{1234567, "VERDI SECONDO"},
                                       std::pair{999999998, "NERI ULTIMO"}})
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliPartitaIva) VALUES (?, ?, "
                              "'11111111111')"),
               {codice, QString::fromLatin1(nome)});
    testsupport::ScriptedDialogs box;
    ASSERT_EQ(CercaPartitaIva(QStringLiteral("11111111111"), gCodCliente, *elenco), 3);
    for (const auto &[codice, nome] :
         {std::pair{1234567, "VERDI SECONDO"}, std::pair{999999998, "NERI ULTIMO"},
          std::pair{123456, "ROSSI PRIMO"}}) {
        SCOPED_TRACE(nome);
        // Rows are found by name, so the test depends neither on their order nor on how a code of
        // seven or nine digits is displayed.
        const QList<QListWidgetItem *> righe =
            elenco->Lista1->findItems(QString::fromLatin1(nome), Qt::MatchContains);
        ASSERT_EQ(righe.size(), 1);
        elenco->Lista1->setCurrentItem(righe[0]);
        gParametro = 0;
        elenco->Cmde[0]->click();
        EXPECT_EQ(gCodCliente, codice);
        EXPECT_EQ(vb::RTrim(gCliRagsoc.text()), QString::fromLatin1(nome));
    }
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(EleCliTest, RicercaFallitaLasciaLaLista)
{
    CercaPartitaIva(QStringLiteral("0123456789"), gCodCliente, *elenco);
    // With the table renamed the next search fails, while the three rows of the first one are
    // still listed.
    esegui(QStringLiteral("ALTER TABLE Clienti RENAME TO Clienti2"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    EXPECT_EQ(CercaPartitaIva(QStringLiteral("0123456789"), gCodCliente, *elenco), 0);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("Ricerca dei clienti non riuscita")) << box.lastBox().prompt;
    EXPECT_EQ(elenco->Lista1->count(), 3);
    esegui(QStringLiteral("ALTER TABLE Clienti2 RENAME TO Clienti"));
}

} // namespace
