/*
 * Checks the loaders that fill list and combo widgets: four fixed lists for a screen, the causale
 * types, and the sub-kinds that depend on the chosen type. The widgets are handed in already
 * holding an old entry or the previous case's entries, so the tests also prove that a loader
 * replaces content instead of adding to it. Expected values sit in small tables that a loop walks,
 * comparing texts, sizes, visibility and item data.
 */
#include "ui/Liste.h"

#include "platform/forms/Twips.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

QStringList voci(const QListWidget &l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.item(i)->text();
    return out;
}

TEST(ListeFisseTest, FourHiddenListsEachStartingEmpty)
{
    QWidget schermo;
    QListWidget documenti(&schermo), nazioni(&schermo), soggetti(&schermo), codici(&schermo);
    documenti.addItem("vecchia voce");
    // Showing the parent also shows its children, so a list found hidden afterwards was hidden by
    // the loader itself.
    schermo.show();
    CaricaListeFisse(documenti, nazioni, soggetti, codici);

    struct Attesa {
        QListWidget *lista;
        int altezza, larghezza, voci;
        const char *seconda;
        const char *ultima;
    } attese[] = {
        {.lista = &documenti,
         .altezza = 1860,
         .larghezza = 3000,
         .voci = 8,
         .seconda = "C =Carta d'identità",
         .ultima = "N =Certificato di nascita"},
        {.lista = &nazioni,
         .altezza = 3420,
         .larghezza = 2600,
         .voci = 14,
         .seconda = "IT =Italia",
         .ultima = "CH =Svizzera"},
        {.lista = &soggetti,
         .altezza = 1410,
         .larghezza = 2200,
         .voci = 6,
         .seconda = "F=Femmina",
         .ultima = "X=Prova"},
        {.lista = &codici, .altezza = 1000, .larghezza = 800, .voci = 4, .seconda = "D ", .ultima = "P "}};
    for (const Attesa &a : attese) {
        const QStringList testi = voci(*a.lista);
        // Must stop here on a wrong count, because the lines below read first(), index 1 and
        // last(), which a shorter list may not have.
        ASSERT_EQ(testi.size(), a.voci) << a.seconda;
        EXPECT_EQ(testi.first(), "");
        EXPECT_EQ(testi[1], QString::fromUtf8(a.seconda));
        EXPECT_EQ(testi.last(), QString::fromUtf8(a.ultima));
        EXPECT_TRUE(a.lista->isHidden());
        EXPECT_EQ(a.lista->width(), forms::twipsToPixels(a.larghezza, a.lista));
        EXPECT_EQ(a.lista->height(), forms::twipsToPixels(a.altezza, a.lista));
    }
    EXPECT_EQ(voci(codici), (QStringList{"", "D ", "IB", "P "}));
}

TEST(CausaliTest, TypesInTheirOrder)
{
    QComboBox combo;
    combo.addItem("vecchia");
    CaricaTipiCausale(combo);
    QStringList testi;
    for (int i = 0; i < combo.count(); ++i)
        testi << combo.itemText(i);
    EXPECT_EQ(testi, (QStringList{"T=TRASFERIMENTO", "V=VERSAMENTO", "P=PRELIEVO", "R=REINVESTIMENTO",
                                  "S=SWITCH", "X=PLUS/MINUS"}));
}

TEST(CausaliTest, SubKindsShownOnlyForPaymentsWithdrawalsAndPlusMinus)
{
    QWidget editor;
    QComboBox combo(&editor);
    QLabel etichetta("Azione", &editor);
    // isVisible() is true for a child widget only while its window is shown, so without this the
    // cases that expect true would fail.
    editor.show();

    struct Case {
        const char *tipo;
        int voci;
        const char *prima;
        int codice;
    } cases[] = {{"V", 4, "Versamento Iniziale", 1},
                 {"P", 4, "Liquidazione Parziale", 11},
                 {"X", 1, "Plus/Minusvalenza", 21},
                 {"T", 0, "", 0},
                 {"R", 0, "", 0},
                 {"S", 0, "", 0},
                 {"PRELIEVO", 4, "Liquidazione Parziale", 11},
                 {"", 0, "", 0}};
    // One combo serves the cases in order, so "T" after "X" must also remove the entry "X" left
    // and hide both widgets again. "PRELIEVO" gives the same result as "P".
    for (const Case &c : cases) {
        CaricaSottotipiCausale(combo, c.tipo, etichetta);
        EXPECT_EQ(combo.count(), c.voci) << c.tipo;
        EXPECT_EQ(combo.isVisible(), c.voci > 0) << c.tipo;
        EXPECT_EQ(etichetta.isVisible(), c.voci > 0) << c.tipo;
        if (c.voci > 0) {
            EXPECT_EQ(combo.currentText(), c.prima) << c.tipo;
            EXPECT_EQ(combo.currentData().toInt(), c.codice) << c.tipo;
        }
    }
    CaricaSottotipiCausale(combo, "P", etichetta);
    EXPECT_EQ(combo.itemText(3), "Saldo iniziale");
    EXPECT_EQ(combo.itemData(3).toInt(), 14);
}

} // namespace
