// Two operators on one list type, as two processes: categories added to it while the other operator
// gave it one of them, or deleted another, add the rest and say which were left out.
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/ini/IniFile.h"
#include "reports/GesTipEC.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QPushButton>
#include <QRadioButton>

using namespace nivaro;

namespace
{

// Indexes into the statement list of SetUp, in the same order.
enum PassoDellAltro { AggiungeBilanciati, CancellaImmobiliari };

class DueOperatoriTipiElencoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('MISTO', 'BILANCIATI')"),
                     scrive("DELETE FROM TabCategorie WHERE Codice = 'IMMOBILIARI'"),
                 });
        apri();
        gPathIni = cartella.file("Nivaro.ini");
        // Four categories exist and LIQUIDITA already belongs to MISTO, which leaves three to
        // offer.
        for (const char *c : {"AZIONARI", "BILANCIATI", "IMMOBILIARI", "LIQUIDITA"})
            esegui("INSERT INTO TabCategorie (Codice, Tipo, Totale, BuoniCattivi) VALUES (?, 'N', 'A', 'B')",
                   {QString::fromLatin1(c)});
        esegui("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('MISTO', 'LIQUIDITA')");
        // The number in the key TIPOEC12 matches gParametro, and that pair leads the screen to the
        // list type MISTO.
        ini::writeString(gPathIni, "PARAMETRI", "TIPOEC12", "MISTO");
        gParametro = 12;
    }
    void TearDown() override
    {
        altro.reset();
        gPathIni.clear();
        AmbienteDati::TearDown();
    }
    // Ordered by name, so the comparison does not depend on the order in which the two operators
    // inserted.
    static QStringList righe()
    {
        QStringList l;
        for (dao::Cursor c = gDbDati.openCursor("SELECT Categoria FROM TabTipoEC WHERE Codice = 'MISTO' "
                                                "ORDER BY Categoria");
             !c.eof(); c.moveNext())
            l << c.field(0).toString();
        return l;
    }

    testsupport::TempDir cartella;
    std::unique_ptr<testsupport::AltroOperatore> altro;
    testsupport::ScriptedDialogs box;
};

TEST_F(DueOperatoriTipiElencoTest, AggiungeLeNuoveEDiceQualiUnAltroHaGiaAggiuntoOCancellato)
{
    GesTipEC s;
    s.show();
    // The grid is filled before the other operator acts, so it goes on offering BILANCIATI and
    // IMMOBILIARI once they are stale.
    ASSERT_EQ(s.Grid1->Rows(), 4) << "heading, AZIONARI, BILANCIATI, IMMOBILIARI";
    s.Option1[0]->click();
    ASSERT_EQ(altro->eseguiInPausa(AggiungeBilanciati), QString());
    ASSERT_EQ(altro->eseguiInPausa(CancellaImmobiliari), QString());

    // One answer is enough: both left-out categories are told in a single box.
    box.answer(forms::vbOK);
    s.cmdAdd->click();
    // AZIONARI is the only one this screen adds. BILANCIATI is there from the other operator's
    // insert and LIQUIDITA from SetUp; IMMOBILIARI is gone from TabCategorie and must not be
    // linked.
    EXPECT_EQ(righe(), (QStringList{"AZIONARI", "BILANCIATI", "LIQUIDITA"}));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "LA CATEGORIA BILANCIATI E' STATA INSERITA NEL FRATTEMPO DA UN ALTRO UTENTE\n"
              "LA CATEGORIA IMMOBILIARI E' STATA CANCELLATA DA UN ALTRO UTENTE");
    // The lists show what is stored.
    EXPECT_EQ(s.Data2->rowCount(), 3);
    // Row 1 is the first below the heading; blank text there means no category is offered.
    EXPECT_EQ(s.Grid1->TextMatrix(1, 1).trimmed(), QString()) << "none left to choose";
}

} // namespace
