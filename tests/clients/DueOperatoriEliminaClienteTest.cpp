// Two operators on one book, as two processes: the client record's ELIMINA deletes the client the
// screen shows, as it showed him. Renamed, or deleted with his code given to a new client meanwhile,
// he is deleted only after the "changed by another user" question; deleted, it says so.
#include "AmbienteScheda.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <QPushButton>

using namespace nivaro;

namespace
{

// The other operator's steps on client 41, the highest code.
enum PassoSu41 { Sostituisce41, Rinomina41, Cancella41 };

class DueOperatoriEliminaClienteTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        // Forked before this process opens the files.
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                // B deletes 41 and his next new client takes the code again.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 41"));
                    ws.dati().execute(QStringLiteral(
                        "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (41, 'BIANCHI ANNA')"));
                    t.commit();
                },
                testsupport::ScriveSql(dao::Role::Dati,
                                       "UPDATE Clienti SET CliRagsoc = 'GIALLI PIERA' WHERE CliCodice = 41"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Clienti WHERE CliCodice = 41"),
            });
        apriPerLaScheda();
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteScheda::TearDown();
    }
    QString nome41()
    {
        const auto r = gDbDati.firstRow(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 41"));
        return r ? r->front().toString().trimmed() : QStringLiteral("<nessuna riga>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriEliminaClienteTest, EliminaSoloIlClienteComeLoHaMostrato)
{
    const QString cambiato = QStringLiteral("IL CLIENTE 41 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA "
                                            "LETTURA\nCANCELLO COMUNQUE?");
    const struct {
        PassoSu41 passo;
        int risposta; // to the box after "CONFERMI LA CANCELLAZIONE DEL CLIENTE 41"
        const char *ultimo;
        const char *nome; // client 41 after
    } casi[] = {
        // Another client under the code: the one shown is gone, and nothing is offered over the new one.
        {Sostituisce41, forms::vbOK, "IL CLIENTE 41 E' STATO CANCELLATO DA UN ALTRO UTENTE", "BIANCHI ANNA"},
        {Rinomina41, forms::vbNo, nullptr, "GIALLI PIERA"},
        {Rinomina41, forms::vbYes, nullptr, "<nessuna riga>"},
        {Cancella41, forms::vbOK, "IL CLIENTE 41 E' STATO CANCELLATO DA UN ALTRO UTENTE", "<nessuna riga>"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.passo << " " << c.risposta);
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 41"));
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (41, 'GIALLI PIERO')"));
        apriSchermo(41);
        ASSERT_EQ(txt(3)->text(), "GIALLI PIERO");
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(c.risposta);
        schermo->CmdI[2]->click();
        ASSERT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
        EXPECT_EQ(box.boxes()[0].prompt, "CONFERMI LA CANCELLAZIONE DEL CLIENTE 41");
        EXPECT_EQ(box.lastBox().prompt, c.ultimo ? QString::fromLatin1(c.ultimo) : cambiato);
        if (!c.ultimo) {
            EXPECT_EQ(box.lastBox().defaultButton, 2);
        }
        EXPECT_EQ(nome41(), QString::fromLatin1(c.nome));
    }
}

} // namespace
