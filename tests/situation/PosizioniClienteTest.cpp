/*
 * Checks the object that brings a stored column layout, a client's positions, the grid and the
 * pies together. Columns are set before the grid is filled, since the rows follow the chosen
 * layout, and a change of layout needs both calls again. The choice of layout passes through the
 * ini file and shared globals, which the tests set and read directly. A failed read must also
 * clear what an earlier fill had shown.
 */
#include "situation/PosizioniCliente.h"

#include "AmbienteSituazione.h"
#include "common/Impostazioni.h"
#include "platform/grid/TextGrid.h"
#include "situation/Spicchi.h"
#include "support/IstantaneaGlobali.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>

using namespace nivaro;

namespace
{

// Each test starts with two stored layouts, MIO selected in the ini file, and one position of
// mandate M1.
class Posizioni : public testsituazione::AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        gChiaveLayout = kChiaveLayoutSituazione;
        gLenMaxMandato = 10;
        gLenColDescrizione = 33;
        gPesi = 0;
        gLordo = 0;
        gCodMandato.clear();
        gFormatoImporto = QStringLiteral("#,###,###,##0.00");
        gDbDati.execute(QStringLiteral(
            "INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZIONARI', '1', 255)"));
        // LyCampi is a run of two-digit column codes: '0201181003' reads 02, 01, 18, 10, 03. Its
        // Lycolfix of 7 is more than the columns it lists, so the frozen count has to be cut.
        gDbDati.execute(
            QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES "
                           "('Sitxcli', 'MIO', '0201181003', 7), ('Sitxcli', 'ALTRO', '00011016', 1)"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, "
                           "FinProdottoDes, FinCategoria, FinGruppo, FinMoneta, FinQuote, FinVNetto, "
                           "FinEffett, FinBuoniCattivi) VALUES (1, 'M1', '0003', 'CONTO', 'AZIONARI', "
                           "' ', 'EUR', 1000, 1000, 1000, '3')"));
        ScriviIni(gPathIni, QStringLiteral("LAYOUT"), kChiaveLayoutSituazione, QStringLiteral("MIO"));
        ApriLayout();
    }

    // As a member it is built before SetUp assigns the globals and destroyed after TearDown.
    testsupport::IstantaneaGlobali globali;
    // The grid and the pie panel belong to the fixture, so they outlive the PosizioniCliente that
    // each test creates on them.
    grid::TextGrid griglia;
    PannelloTorte torte;
    PeriodoGriglia periodo{100, 50, 400, 50}; // the period starts before the first movement
};

TEST_F(Posizioni, StoredLayoutFillAndTheLayoutMenu)
{
    PosizioniCliente p(griglia, torte);
    EXPECT_FALSE(p.ImpostaColonne(periodo));
    EXPECT_EQ(p.nomeLayoutGriglia(), QStringLiteral("MIO"));
    // Column 18 goes with this period; the frozen columns leave one to scroll.
    EXPECT_EQ(p.layout().codici, QStringLiteral("02011003"));
    // Without 18 the codes are 02, 01, 10, 03: four columns, of which at most three can be frozen,
    // so the stored 7 becomes 3.
    EXPECT_EQ(griglia.Cols(), 4);
    EXPECT_EQ(griglia.FixedCols(), 3);
    EXPECT_EQ(gColonneFisse, 3);
    EXPECT_EQ(griglia.TextMatrix(0, 2), QStringLiteral("     SALDO"));
    // The description, code 02, is the first column of this layout, so its left edge is 0.
    EXPECT_EQ(p.bordi().xInizioDescrizione, 0);

    // Client 0 means no client, and has an outcome of its own, distinct from a read error.
    EXPECT_EQ(p.RiempiGriglia({0, 400, 0, nullptr}), PosizioniCliente::Esito::NessunCliente);
    EXPECT_EQ(p.RiempiGriglia({123, 400, 0, nullptr}), PosizioniCliente::Esito::Riempita);
    EXPECT_EQ(griglia.Rows(), 1 + static_cast<int>(p.risultato().righe.size()));
    // Row 1 is the category heading, written in the description column; the position itself
    // follows on row 2.
    EXPECT_EQ(griglia.TextMatrix(1, 0), QStringLiteral("AZIONARI"));
    EXPECT_EQ(griglia.TextMatrix(2, 1), QStringLiteral("M1  X")); // not in Mandati: closed
    EXPECT_EQ(griglia.TextMatrix(2, 2), QStringLiteral("1.000,00"));
    EXPECT_EQ(gCodMandato, QStringLiteral("M1"));
    EXPECT_EQ(p.segni().chiuso, QStringLiteral("X"));
    EXPECT_EQ(p.CercaColonna(1), 1);
    // Code 16 is not in MIO. The 0 returned for it is also the index of the first column, so 0
    // alone does not tell the two cases apart.
    EXPECT_EQ(p.CercaColonna(16), 0);
    EXPECT_EQ(torte.etichettaCategoria(0)->text(), QStringLiteral("AZIONARI"));

    // The layout menu: the editor picks another layout and says it changed.
    testsupport::ScriptedDialogs box;
    Schermi().registra(Schermo::GesColon,
                       [](QWidget *genitore) { return new SchermoSegnaposto(Schermo::GesColon, genitore); });
    // Plays the editor's part: it finds the current name in gNomeLayout, leaves the new one both
    // there and in the ini file, and raises gLayoutCambiato.
    box.onModal(QStringLiteral("GesColon"), [](QDialog &) {
        EXPECT_EQ(gNomeLayout, QStringLiteral("MIO"));
        gNomeLayout = QStringLiteral("ALTRO");
        ScriviIni(gPathIni, QStringLiteral("LAYOUT"), kChiaveLayoutSituazione, gNomeLayout);
        gLayoutCambiato = true;
        return 1;
    });
    ASSERT_TRUE(p.CambiaLayoutGriglia(nullptr));
    // After a true answer the test sets the columns and fills the grid again itself, in that
    // order.
    p.ImpostaColonne(periodo);
    p.RiempiGriglia({123, 400, 0, nullptr});
    // The screen registry is reached through a global function, so the placeholder is replaced by
    // an empty factory once it has served.
    Schermi().registra(Schermo::GesColon, {});
    EXPECT_EQ(p.nomeLayoutGriglia(), QStringLiteral("ALTRO"));
    EXPECT_EQ(griglia.FixedCols(), 1);
    // ALTRO reads 00, 01, 10, 16, so the category, code 16, is now column 3, and CercaColonna
    // finds it there.
    EXPECT_EQ(griglia.TextMatrix(0, 3), QStringLiteral("    CATEGORIA"));
    EXPECT_EQ(griglia.TextMatrix(2, 3), QStringLiteral("AZIONARI"));
    EXPECT_EQ(griglia.TextMatrix(2, 0), QStringLiteral(" 1"));
    EXPECT_EQ(p.CercaColonna(16), 3);
}

TEST_F(Posizioni, DatabaseErrorIsShownAndTheGridLeftEmpty)
{
    PosizioniCliente p(griglia, torte);
    p.ImpostaColonne(periodo);
    ASSERT_EQ(p.RiempiGriglia({123, 400, 0, nullptr}), PosizioniCliente::Esito::Riempita);
    // Rows must be present before the failure, or the later check for a lone header would prove
    // nothing.
    ASSERT_GT(griglia.Rows(), 1);

    gDbWork.execute(QStringLiteral("DROP TABLE MovimentiFinti"));
    // The operator's shared work file still carries one behind the copy's own.
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS MovimentiFinti"));
    testsupport::ScriptedDialogs box;
    // The answer is queued beforehand because the message box opens inside RiempiGriglia.
    box.answer(forms::vbOK);
    EXPECT_EQ(p.RiempiGriglia({123, 400, 0, nullptr}), PosizioniCliente::Esito::Errore);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE IN LETTURA DELLA SITUAZIONE\n")));
    EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
    // Only the header row is left, and the subtotals of the earlier successful fill are gone as
    // well.
    EXPECT_EQ(griglia.Rows(), 1);
    EXPECT_TRUE(p.risultato().subtotali.empty());
}

} // namespace
