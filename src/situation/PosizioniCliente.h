#pragma once
// The positions grid of the client situation with its pies: the layout of its columns, its
// filling from the valuation and the layout menu. The screen owns the grid and the pie panel and
// hands them in; it keeps its own controls (wait label, menus, name box) and sets them from what
// these calls answer.
#include "situation/GrigliaPosizioni.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace grid
{
class TextGrid;
} // namespace grid

namespace nivaro
{

class MotoreSituazione;
class PannelloTorte;

// The screen's period, for the opening-balance column.
struct PeriodoGriglia {
    double primoMovimento = 0;
    std::int32_t dataInizio = 0;
    std::int32_t dataFine = 0;
    std::int32_t dataSaldoIniziale = 0;
};

// What a fill needs of the screen besides the process-wide values.
struct RichiestaPosizioni {
    std::int32_t cliente = 0; // the client code box; 0 when it holds no number
    std::int32_t dataFine = 0;
    int pesoIEoGen = 0;
    MotoreSituazione *motore = nullptr; // totals, subtotal rates and currencies used
};

class PosizioniCliente
{
  public:
    enum class Esito {
        NessunCliente, // nothing done, the grid as it was
        NessunaRiga,   // no valuation row: the grid stays hidden
        Errore,        // a database error: shown, the grid left empty
        Riempita,
    };

    PosizioniCliente(grid::TextGrid &griglia, PannelloTorte &torte);

    // Applies the layout named under LAYOUT for gChiaveLayout (or the default one) to the grid;
    // true when the opening-balance column and the "O" button go with this period.
    bool ImpostaColonne(const PeriodoGriglia &periodo);
    // Fills the grid and paints the pies; gCodMandato is left on the mandate of the last row.
    Esito RiempiGriglia(const RichiestaPosizioni &richiesta);
    // The grid column of a code in the layout of the rows on screen; 0 when absent.
    int CercaColonna(int codice) const;
    // The layout editor GesColon over `genitore` for the current layout name; true when the
    // editor says the layout changed (the caller then sets the columns and fills again).
    bool CambiaLayoutGriglia(QWidget *genitore);

    const LayoutSituazione &layout() const { return m_layout; }
    const BordiColonne &bordi() const { return m_bordi; }
    const QString &nomeLayoutGriglia() const { return m_nomeLayout; }
    const QString &codiciColonneGriglia() const { return m_codiciGriglia; }
    // The figures of the last fill (subtotals, classes, totals, groups) the prints read.
    const RisultatoGriglia &risultato() const { return m_risultato; }
    // The current mandate's marks: set by the fill, and by the row pressed and the actions on it, so
    // that a refill shows them as they stand.
    SegniMandato &segni() { return m_segni; }

  private:
    grid::TextGrid &m_griglia;
    PannelloTorte &m_torte;
    LayoutSituazione m_layout;
    BordiColonne m_bordi;
    QString m_nomeLayout;
    QString m_codiciGriglia;
    RisultatoGriglia m_risultato;
    SegniMandato m_segni;
};

} // namespace nivaro
