/*
 * Takes three positions from database rows to finished widgets in a single test. A column layout
 * is computed first, because the row builder is given its column codes and the grid its widths and
 * alignments. The rows built for that layout are then shown on a text grid, and the pie data that
 * comes back in the same result is drawn on a separate panel.
 */
#include "situation/GrigliaPosizioni.h"
#include "situation/Spicchi.h"

#include "platform/grid/TextGrid.h"
#include "support/Installazione.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Saves a picture of the widget only when NIVARO_CATTURE names a directory; with the variable
// unset or empty it does nothing.
void salva(QWidget &w, const char *nome)
{
    if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(nome));
}

TEST(GrigliaPosizioni, LayoutAndFilledRowsOnTheTextGrid)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    db.esegui(
        QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Colore) VALUES ('AZIONARI', '1', 255), "
                       "('OBBLIGAZ', '1', 65280), ('LIQUIDITA', '2', 16711680)"));
    // Only product 0001 has a price, dated before dataFine. M1's 100 units at 12.5 make 1250, the
    // balance expected in column 10 in place of the stored 1000 and 980.
    db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                             "VALUES ('0001', 45290, 12.5, 'EUR', 12.5)"));
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManNote) VALUES ('M1', 'nota'), ('M2', NULL), "
                             "('M3', NULL)"));
    const char *righe[][5] = {{"M1", "0001", "FONDO AZIONARIO EUROPA", "AZIONARI", " "},
                              {"M2", "0005", "BTP 2030", "OBBLIGAZ", " "},
                              {"M3", "0006", "CONTO DEPOSITO", "LIQUIDITA", "A"}};
    // Units, gross value and net value of each position; the net value also fills FinEffett.
    const double importi[][3] = {{100, 1000, 980}, {3000, 3000, 3000}, {2000, 2000, 2000}};
    for (int i = 0; i < 3; ++i)
        db.esegui(QStringLiteral(
                      "INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, "
                      "FinCategoria, FinGruppo, FinMoneta, FinQuote, FinVLordo, FinVNetto, FinEffett, "
                      "FinIndice, FinRNetto, FinRlordo, FinBuoniCattivi) VALUES (?, ?, ?, ?, ?, ?, 'EUR', "
                      "?, ?, ?, ?, 9.8, 0, 4.2, '3')"),
                  {i + 1, QString::fromLatin1(righe[i][0]), QString::fromLatin1(righe[i][1]),
                   QString::fromLatin1(righe[i][2]), QString::fromLatin1(righe[i][3]),
                   QString::fromLatin1(righe[i][4]), importi[i][0], importi[i][1], importi[i][2],
                   importi[i][2]});

    RichiestaColonne rc;
    rc.parametri.lenMaxMandato = 12;
    rc.lenColDescrizione = 33;
    rc.parametri.decimali = 3;
    const LayoutSituazione layout = ImpostaColonne(rc);

    OpzioniGriglia o;
    o.dati = db.dati();
    o.work = db.work();
    o.cliente = 1;
    o.dataFine = 45300;
    // The sum of the three balances: 1250 for M1 at its price, plus 3000 and 2000 for the two
    // products without one.
    o.saldoTotale = 6250;
    o.parametri.percAss = QStringLiteral("V");
    o.lenColDescrizione = 33;
    o.codiciColonne = layout.codici;
    const RisultatoGriglia r = RiempiGriglia(o);
    ASSERT_FALSE(r.errore);

    grid::TextGrid g;
    g.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    g.resize(1250, 520);
    const BordiColonne bordi = ApplicaColonne(g, layout);
    MostraRighe(g, r.righe);

    EXPECT_EQ(g.Cols(), 18);
    EXPECT_EQ(g.FixedCols(), 3);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral(" MANDATO "));
    EXPECT_EQ(g.ColWidth(2), 33 * 108);
    EXPECT_EQ(g.ColAlignment(2), grid::AlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(10), grid::AlignRightCenter);
    // Positions go through pixels: a pixel is 15 twips at 96 dpi.
    EXPECT_NEAR(bordi.xInizioMandato, 330, 15);
    // The mandate column starts at 330 twips and is 14 * 115 = 1610 wide, so it ends at 1940,
    // where the description has to begin.
    EXPECT_NEAR(bordi.xFineMandato, 330 + 14 * 115, 15);
    EXPECT_NEAR(bordi.xInizioDescrizione, bordi.xFineMandato, 15);
    EXPECT_EQ(g.Rows(), 1 + static_cast<int>(r.righe.size()));
    // Row 0 is the header and another row comes before the first position, which puts M1 on row 2.
    // It is the one mandate stored with a note.
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("M1=  "));
    EXPECT_EQ(g.TextMatrix(2, 10), QStringLiteral("1.250,00"));
    // rigaFinePosizioni counts the header row, so it indexes the grid directly and not r.righe.
    EXPECT_EQ(g.TextMatrix(r.rigaFinePosizioni, 0), QStringLiteral("====="));

    // A second fill with fewer rows leaves nothing of the first behind.
    MostraRighe(g, {r.righe[0]});
    EXPECT_EQ(g.Rows(), 2);
    MostraRighe(g, r.righe);
    g.show();
    salva(g, "griglia.png");

    PannelloTorte torte;
    torte.NascondiEtichette();
    torte.DisegnaTorte(r.torte);
    EXPECT_EQ(torte.etichettaCategoria(0)->text(), QStringLiteral("AZIONARI"));
    // OBBLIGAZ is 3000 of the 4250 in categories with Totale '1', that is 70.588, shown as 70,59.
    // LIQUIDITA has Totale '2': it stays out of that sum and its label is number 12.
    EXPECT_EQ(torte.etichettaQuota(1)->text(), QStringLiteral("70,59"));
    EXPECT_EQ(torte.etichettaCategoria(12)->text(), QStringLiteral("LIQUIDITA"));
    salva(torte, "torte_griglia.png");
}

} // namespace
