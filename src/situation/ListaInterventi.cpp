/*
 * Builds the two-column grid of interventions, fills it from gDbVisite and works out the height it
 * needs.
 */
#include "situation/ListaInterventi.h"

#include "data/DataBase.h"
#include "platform/grid/TextGrid.h"
#include "situation/engine/Interventi.h"
#include "ui/GlobaliSchermo.h"

#include <vector>

namespace nivaro
{

grid::TextGrid *CreaGrigliaInterventi(QWidget *genitore)
{
    auto *g = new grid::TextGrid(genitore);
    g->setObjectName(QStringLiteral("TDBGrid1"));
    g->setRows(0);
    g->setCols(2);
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setColWidth(0, 500);
    g->setColWidth(1, 1500);
    g->setSelectionMode(grid::TextGrid::SelectionByRow);
    return g;
}

int ElencaInterventiCliente(grid::TextGrid &griglia, std::int32_t cliente, bool sfondo,
                            const std::function<void(const std::exception &)> &errore)
{
    std::vector<Intervento> elenco;
    try {
        // With no valid database, or after a failed read, elenco stays empty and the function goes
        // on, so the previous client's rows do not remain.
        if (gDbVisite.isValid()) elenco = LeggiInterventi(gDbVisite, cliente);
    } catch (const std::exception &e) {
        errore(e);
    }
    griglia.setRows(int(elenco.size()));
    for (int r = 0; r < int(elenco.size()); ++r) {
        const Intervento &i = elenco[std::size_t(r)];
        griglia.setTextMatrix(r, 0, i.codice);
        griglia.setTextMatrix(r, 1, i.descrizione);
        for (int c = 0; c < 2; ++c) {
            if (sfondo)
                griglia.setCellBackColor(r, c, ColoreVb(i.colore));
            else
                griglia.setCellForeColor(r, c, ColoreVb(i.colore));
        }
    }
    for (int c = 0; c < 2; ++c)
        griglia.widenToText(c);
    const int visibili = RigheInterventiVisibili(elenco.size());
    // Leaves before RowHeight(0), which needs a row. The grid is hidden here but not shown again:
    // that falls to the caller when the height is not 0.
    if (visibili == 0) {
        griglia.hide();
        return 0;
    }
    const int riga = griglia.RowHeight(0);
    // With rows of 240 twips, one row gives 250 and three give 245 * 3 = 735.
    return visibili == 1 ? riga + 10 : (riga + 5) * visibili;
}

} // namespace nivaro
