/*
 * Turns three kinds of grid into rows of text, writes them as a CSV file and opens it. The three
 * Esporta functions differ in how they detect an empty grid and collect rows, then share
 * scriviEApri, which targets the temporary folder. From there the folder form of ScriviEApriCsv
 * resolves the path and the file form writes, reports problems and opens the result. The grid
 * stays hidden during the writing through a scope guard.
 */
#include "reports/EsportaExcel.h"

#include "common/Globali.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/TextGrid.h"
#include "platform/sheet/CsvFile.h"
#include "platform/shell/System.h"
#include "ui/Avvisi.h"
#include "ui/FileCliente.h"

#include <QDir>

namespace nivaro
{

namespace
{

void nessunDato()
{
    forms::MsgBox(QStringLiteral("NESSUN DATO DA ESPORTARE"));
}

// The grid is hidden while the file is written and shown again whatever happens.
class GrigliaNascosta
{
  public:
    // Visibility is noted before hiding, so a grid that was already hidden is not shown at the
    // end.
    explicit GrigliaNascosta(QWidget &w) : m_w(w), m_visibile(w.isVisible()) { m_w.hide(); }
    ~GrigliaNascosta()
    {
        if (m_visibile) m_w.show();
    }
    GrigliaNascosta(const GrigliaNascosta &) = delete;
    GrigliaNascosta &operator=(const GrigliaNascosta &) = delete;

  private:
    QWidget &m_w;
    bool m_visibile;
};

QString NomeFileEsportazione(const QString &nome)
{
    return QStringLiteral("EXP") + nome + QStringLiteral(".csv");
}

void scriviEApri(const QString &nome, const QList<QStringList> &righe)
{
    ScriviEApriCsv(CartellaLavoro::Temp, NomeFileEsportazione(nome), righe);
}

} // namespace

void ScriviEApriCsv(CartellaLavoro cartella, const QString &nome, const QList<QStringList> &righe)
{
    const QString pronta = CartellaPronta(cartella);
    // The name is joined with no separator, so the folder text has to end with one.
    if (!pronta.isEmpty()) ScriviEApriCsv(pronta + nome, righe);
}

void ScriviEApriCsv(const QString &file, const QList<QStringList> &righe)
{
    // The converted path serves only for this test; the writing, the opening and the messages use
    // the path as given.
    if (!QDir::isAbsolutePath(shell::localPath(file))) {
        MostraAvviso(AvvisoScritturaFallita(file, QStringLiteral("CARTELLA NON INDICATA")));
        return;
    }
    const sheet::CsvResult esito = sheet::writeCsv(file, righe);
    if (!esito.ok) {
        MostraAvviso(AvvisoScritturaFallita(file, esito.error));
        return;
    }
    // Characters that could not be written bring a warning but do not stop the file from being
    // opened.
    if (esito.unmappable > 0) MostraAvviso(AvvisoCaratteriNonScritti(file, esito.unmappable));
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, file, QString());
}

QString FileEsportazione(const QString &nome)
{
    const QString temp = CartellaPreparata(CartellaLavoro::Temp);
    return temp.isEmpty() ? QString() : temp + NomeFileEsportazione(nome);
}

void EsportaExcel(grid::DataGrid &griglia, const QString &nome)
{
    auto *modello = griglia.model();
    if (!modello) return;
    // A bound model may hold only part of its rows so far. All are fetched before the count and
    // the export, or the file would be cut short. This hourglass ends with the block, before any
    // message box.
    if (auto *dati = qobject_cast<grid::DataGridModel *>(modello)) {
        forms::Hourglass clessidra;
        dati->fetchAll();
    }
    // When adding is allowed the model counts one extra row for the new record, so 1 row means
    // empty there and 0 means empty otherwise.
    if (modello->rowCount() == (modello->allowAddNew() ? 1 : 0)) {
        nessunDato();
        return;
    }
    forms::Hourglass clessidra;
    QList<QStringList> righe;
    {
        // The inner block ends the guard early, so the grid is visible again before its current
        // cell is set.
        const GrigliaNascosta nascosta(griglia);
        std::vector<int> colonne;
        for (int c = 0; c < griglia.columnCount(); ++c)
            if (griglia.columnVisible(c)) colonne.push_back(c);
        righe = grid::exportBoundLines(*modello, colonne);
        scriviEApri(nome, righe);
    }
    // Goes back to the first row in the same column; a negative column becomes 0.
    griglia.setCurrentCell(0, std::max(0, griglia.col()));
}

void EsportaMatriceExcel(grid::DataGrid &griglia, const grid::VariantMatrix &matrice, const QString &nome)
{
    if (matrice.ubound(1) == 0 || matrice.rows() == 0) {
        nessunDato();
        return;
    }
    forms::Hourglass clessidra;
    const GrigliaNascosta nascosta(griglia);
    QStringList intestazioni;
    // Hidden columns are included, unlike in EsportaExcel, because the matrix is exported without
    // a column selection.
    for (int c = 0; c < griglia.columnCount(); ++c)
        intestazioni << griglia.columnCaption(c);
    const QList<QStringList> righe = grid::exportMatrixLines(intestazioni, matrice);
    scriviEApri(nome, righe);
}

void EsportaFlexExcel(grid::TextGrid &griglia, const QString &nome)
{
    // A caption row and one row with a blank first cell count as an empty grid. With three rows or
    // more the export goes ahead even if that cell is blank.
    if (griglia.Rows() == 2 && griglia.TextMatrix(1, 0).isEmpty()) {
        griglia.setRow(1);
        griglia.setCol(0);
        nessunDato();
        return;
    }
    forms::Hourglass clessidra;
    // The guard lasts until the function returns, so the current cell is set below while the grid
    // is still hidden.
    const GrigliaNascosta nascosta(griglia);
    scriviEApri(nome, grid::exportTextLines(griglia));
    // Reading left the current cell on the last one read.
    griglia.setRow(griglia.Rows() - 1);
    griglia.setCol(griglia.Cols() - 1);
}

} // namespace nivaro
