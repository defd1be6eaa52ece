/*
 * Drives the lookup behind a form's numbered boxes, with scripted pickers in place of a user. The
 * typed text reaches a picker through global variables and the choice comes back through globals
 * too, so a scripted modal can check what arrived and then set its answer. The cases cover boxes
 * that get filled, a search left without a choice and a picker that fails to open.
 */
#include "agenda/CercaCampoElenco.h"
#include "data/AmbienteDati.h"
#include "support/Libro.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>

using namespace nivaro;

namespace
{

class CercaCampoElencoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.cliente(120, "ROSSI MARIO");
    }
    void TearDown() override
    {
        // The registry outlives a test, so the factory installed by the second case is taken out
        // here.
        Schermi().registra(Schermo::GesTabel, {});
        AmbienteDati::TearDown();
    }

    testsupport::Registro libro{[] { return gDbWork; }};
    // Declared before its children: members are destroyed in reverse order, so both boxes leave
    // the parent before it could delete them itself.
    QWidget schermo;
    QLineEdit casella{&schermo};
    QLineEdit nome{&schermo};
};

TEST_F(CercaCampoElencoTest, OgniRicercaApreIlSuoSceltoreERiempieLaCasella)
{
    testsupport::ScriptedDialogs box;
    // The client search picks 120: box 9 gets the code, box 10 the name.
    casella.setText("12");
    box.onModal("ChkCli", [](QDialog &) {
        EXPECT_EQ(gCodiceScelto, "12");
        gCodCliente = 120;
        return 1;
    });
    std::int32_t cliente = 0;
    EXPECT_EQ(CercaCampoElenco(9, &casella, &nome, &schermo, &cliente), RicercaCampo::Riempita);
    EXPECT_EQ(cliente, 120);
    EXPECT_EQ(casella.text(), "120");
    EXPECT_EQ(nome.text().trimmed(), "ROSSI MARIO");

    // The province table.
    casella.setText("M");
    // The last case uses 99 here to signal a table that did not open, so no leftover value may
    // reach this lookup.
    gModoTabella = 0;
    box.onModal("GesTabel", [](QDialog &) {
        EXPECT_EQ(gNomeTabella, "TabProvincie");
        EXPECT_EQ(gCodiceScelto, "M");
        gCodiceScelto = "MI";
        return 1;
    });
    EXPECT_EQ(CercaCampoElenco(7, &casella, nullptr, &schermo), RicercaCampo::Riempita);
    EXPECT_EQ(casella.text(), "MI");

    // The locality search.
    casella.setText("MIL");
    box.onModal("GesLocalita", [](QDialog &) {
        EXPECT_EQ(gCodLocalita, "MIL");
        gCodLocalita = "MILANO";
        return 1;
    });
    EXPECT_EQ(CercaCampoElenco(8, &casella, nullptr, &schermo), RicercaCampo::Riempita);
    EXPECT_EQ(casella.text(), "MILANO");

    // The intervention is the screen's pane; other boxes have no lookup.
    EXPECT_EQ(CercaCampoElenco(16, &casella, nullptr, &schermo), RicercaCampo::Interventi);
    EXPECT_EQ(CercaCampoElenco(3, &casella, nullptr, &schermo), RicercaCampo::Nessuna);
    // Boxes 9, 7 and 8 opened one picker each; 16 and 3 opened none.
    EXPECT_EQ(box.modalsShown().size(), 3u);
}

TEST_F(CercaCampoElencoTest, NienteSceltoNienteCambia)
{
    testsupport::ScriptedDialogs box;
    casella.setText("12");
    nome.setText("X");
    box.onModal("ChkCli", [](QDialog &) {
        gCodCliente = 0;
        return 0;
    });
    EXPECT_EQ(CercaCampoElenco(9, &casella, &nome, &schermo), RicercaCampo::Nessuna);

    // A picker that could not open its table is not shown.
    Schermi().registra(Schermo::GesTabel, [](QWidget *genitore) {
        // Set while the picker is being created, so the lookup can notice it before showing
        // anything.
        gModoTabella = 99;
        return new SchermoSegnaposto(Schermo::GesTabel, genitore);
    });
    casella.setText("M");
    EXPECT_EQ(CercaCampoElenco(7, &casella, nullptr, &schermo), RicercaCampo::Nessuna);
    EXPECT_EQ(casella.text(), "M");
    // The one modal counted is the client search above.
    EXPECT_EQ(box.modalsShown().size(), 1u);
}

} // namespace
