// Two operators on one code table, as two processes: the category editor's save after the other
// operator changed, deleted or inserted the same code since it was shown asks before writing over
// his row, and never brings back one he deleted.
#include "clients/AggCateg.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

enum Passo { CambiaLiquidita, CancellaAzionari, InserisceNuova };

class DueOperatoriCodiciTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("UPDATE TabCategorie SET Totale = '9' WHERE Codice = 'LIQUIDITA'"),
                     scrive("DELETE FROM TabCategorie WHERE Codice = 'AZIONARI'"),
                     scrive("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
                            "('NUOVA', '5', 'N', '2', 0)"),
                 });
        apri();
        esegui("DELETE FROM TabCategorie");
        esegui("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
               "('AZIONARI', '1', 'S', '2', 255), ('LIQUIDITA', '1', 'N', '2', 255)");
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        altro.reset();
        AmbienteDati::TearDown();
    }
    static QString riga(const QString &codice)
    {
        const auto r = gDbDati.firstRow("SELECT Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE "
                                        "Codice = ?",
                                        {codice});
        if (!r) return "<nessuna>";
        QStringList v;
        for (const dao::Value &x : *r)
            v << x.toString();
        return v.join('|');
    }
    // The editor opened on `codice` (blank: in the search state).
    void apriSchermo(const QString &codice)
    {
        gCodiceScelto = codice;
        schermo.reset(static_cast<AggCateg *>(Schermi().crea(Schermo::AggCateg)));
        ASSERT_TRUE(schermo->tabellaAperta());
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<AggCateg> schermo;
};

TEST_F(DueOperatoriCodiciTest, UnCodiceCambiatoCancellatoOInseritoDaUnAltro)
{
    struct Caso {
        const char *codice;
        bool nuovo; // typed in the search state: a code being inserted
        Passo passo;
        int risposta;
        const char *messaggio;
        const char *riga; // stored after the answer
    };
    const Caso casi[] = {
        {"LIQUIDITA", false, CambiaLiquidita, forms::vbNo,
         "IL CODICE LIQUIDITA E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nSALVO COMUNQUE I "
         "DATI DI QUESTA SCHEDA?",
         "9|N|2|255"},
        {"AZIONARI", false, CancellaAzionari, forms::vbOK,
         "IL CODICE AZIONARI E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuna>"},
        {"NUOVA", true, InserisceNuova, forms::vbNo,
         "IL CODICE NUOVA E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\nSALVO COMUNQUE I DATI DI "
         "QUESTA SCHEDA?",
         "5|N|2|0"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        apriSchermo(c.nuovo ? QString() : QString(c.codice));
        if (c.nuovo) {
            schermo->Cod1->setFocus();
            QTest::keyClicks(schermo->Cod1, c.codice);
            QTest::keyClick(schermo->Cod1, Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(schermo->stato(),
                  c.nuovo ? EditorTabella::Stato::Inserimento : EditorTabella::Stato::Variazione);
        schermo->Btxt[1]->setText("3");
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        schermo->Cmdv[1]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(riga(c.codice), c.riga);
    }

    // Yes to the question writes this form over the other's change.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->Cmdv[1]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(riga("NUOVA"), "3||0|0");
}

} // namespace
