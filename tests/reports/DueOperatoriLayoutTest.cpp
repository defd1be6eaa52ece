// Two operators on one list's named layouts, as two processes: a layout the other operator changed
// or deleted since this screen loaded it, or a name he took meanwhile, is never written over,
// brought back or deleted unseen.
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "reports/GesColon.h"
#include "reports/engine/LayoutElenchi.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace nivaro;

namespace
{

// Each value is the index of a statement in the list SetUp hands to AltroOperatoreSu, so the two
// must keep the same order.
enum Passo { CambiaBreve, CancellaLungo, InserisceMio, CambiaLungo };

class DueOperatoriLayoutTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                scrive("UPDATE Layout SET LyCampi = '09' WHERE LyNome = 'BREVE'"),
                scrive("DELETE FROM Layout WHERE LyNome = 'LUNGO'"),
                scrive("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', 'MIO', "
                       "'08', 1)"),
                scrive("UPDATE Layout SET LyCampi = '07' WHERE LyNome = 'LUNGO'"),
            });
        apri();
        gPathIni = cartella.file("Nivaro.ini");
        gChiaveLayout = "Sitxcli";
        gLenColDescrizione = 40;
        // MIO is not stored here: the case that types it as a new name needs it free until
        // InserisceMio runs.
        esegui("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', 'BREVE', '0201', "
               "1), "
               "('Sitxcli', 'LUNGO', '00010203', 1)");
    }
    void TearDown() override
    {
        // The other operator was built on *fx, which comes from the base class, so he goes before
        // the base is torn down.
        altro.reset();
        gPathIni.clear();
        gNomeLayout.clear();
        AmbienteDati::TearDown();
    }
    // Reads the stored row, not the screen. The marker tells a missing row from one with an empty
    // code string.
    static QString campi(const QString &nome)
    {
        const std::optional<LayoutSalvato> l = LeggiLayout(gDbDati, "Sitxcli", nome);
        return l ? l->campi : QStringLiteral("<nessuno>");
    }
    testsupport::TempDir cartella;
    std::unique_ptr<testsupport::AltroOperatore> altro;
    testsupport::ScriptedDialogs box;
};

TEST_F(DueOperatoriLayoutTest, UnLayoutCambiatoCancellatoOPresoDaUnAltro)
{
    // Codes 00 to 18, the 19 columns cmdTutto selects for Sitxcli.
    const QString tutte = "00010203040506070809101112131415161718";
    struct Caso {
        const char *nome;
        bool nuovo; // typed, not loaded
        Passo passo;
        int risposta;
        const char *messaggio;
        const char *memorizzato; // after the answer
    };
    const Caso casi[] = {
        {"BREVE", false, CambiaBreve, forms::vbNo,
         "IL LAYOUT BREVE E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nSALVO COMUNQUE QUESTO "
         "LAYOUT?",
         "09"},
        {"LUNGO", false, CancellaLungo, forms::vbOK,
         "IL LAYOUT LUNGO E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuno>"},
        {"MIO", true, InserisceMio, forms::vbNo,
         "IL LAYOUT MIO E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\nSALVO COMUNQUE QUESTO LAYOUT?",
         "08"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A stored layout is named before the screen is built, so that the screen loads it; a new
        // one starts from a blank name and is typed afterwards.
        gNomeLayout = c.nuovo ? QString() : QString(c.nome);
        GesColon s;
        s.show();
        if (c.nuovo) s.CmbLayout->lineEdit()->setText(c.nome);
        s.cmdTutto->click();
        // The other operator's change must fall between loading and saving. Run any earlier, it
        // would be loaded with the rest and there would be no conflict to report.
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        box.answer(c.risposta);
        // box gathers the boxes of all the cases, so only the difference counts.
        const std::size_t prima = box.boxes().size();
        s.CmdGrd[0]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(campi(c.nome), c.memorizzato);
        EXPECT_NE(s.result(), QDialog::Accepted);

        // A second save after the box: Yes writes over the change or the name taken; the layout
        // told deleted is written again as new.
        if (c.risposta == forms::vbNo) box.answer(forms::vbYes);
        s.CmdGrd[0]->click();
        // prima + 2 for BREVE and MIO, whose second save asks again; prima + 1 for LUNGO, whose
        // row is gone and is inserted without a question.
        EXPECT_EQ(box.boxes().size(), prima + (c.risposta == forms::vbNo ? 2 : 1));
        EXPECT_EQ(campi(c.nome), tutte);
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }

    // A layout changed since it was loaded is deleted only when the user says so.
    gNomeLayout = "LUNGO";
    // LUNGO exists again here because the second save of its case wrote it back; without that row
    // CambiaLungo would update nothing.
    GesColon s;
    s.show();
    ASSERT_EQ(altro->eseguiInPausa(CambiaLungo), QString());
    // The first answer confirms the deletion, the second turns down the extra question about the
    // other operator's change, so his '07' stays.
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    const std::size_t prima = box.boxes().size();
    s.CmdGrd[1]->click();
    ASSERT_EQ(box.boxes().size(), prima + 2);
    EXPECT_EQ(box.lastBox().prompt, "IL LAYOUT LUNGO E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA "
                                    "LETTURA\nELIMINO COMUNQUE IL LAYOUT?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(campi("LUNGO"), "07");
}

} // namespace
