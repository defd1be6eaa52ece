// No grid cell of any screen shows a figure cut: each grid of each screen, its own columns, splits
// and font, fed the figures a book reaches (amounts of a client's line in euro and in lire, units,
// rates from -100 to 9.999,99) at load and as they change, shows every one of them whole; and the
// limits editor, on its own rows, shows its rates whole at 1024x768.
#include "app/CelleDaDigitare.h"
#include "app/SchermiSulLibro.h"
#include "data/GlobaliDati.h"
#include "personalisation/PersPort.h"
#include "personalisation/engine/PortafoglioLimiti.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "support/FakeLauncher.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>
#include <vector>

using namespace nivaro;

namespace vistadellecifre
{

// A figure as a cell shows it: a number column's text, or a text that reads as an amount or a rate.
bool Cifra(const grid::ColumnTableModel &m, int c, const QString &testo)
{
    if (testo.trimmed().isEmpty()) return false;
    if (m.kind(c) == grid::ColumnKind::Number || m.column(c).numericText) return true;
    static const QRegularExpression cifra(QStringLiteral("^\\s*[-+]?\\s*\\d[\\d.,]*\\s*%?\\s*$"));
    return cifra.match(testo).hasMatch();
}

// The figures of the split's shown columns that do not fit their cells: the text in the cell's
// font, the delegate's margins either side and the grid line must fit the column's width.
std::vector<std::string> Tagliate(const QTableView *v, const grid::ColumnTableModel &m,
                                  const std::string &dove)
{
    std::vector<std::string> tagliate;
    const int margine = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    for (int c = 0; c < m.columnCount(); ++c) {
        // A column kept a pixel or two wide hides what it holds.
        if (v->isColumnHidden(c) || v->columnWidth(c) <= 2) continue;
        for (int r = 0; r < m.rowCount(); ++r) {
            const QModelIndex i = m.index(r, c);
            const QString testo = i.data().toString();
            if (!Cifra(m, c, testo) || i.data(grid::HiddenValueRole).toBool()) continue;
            const QVariant proprio = i.data(Qt::FontRole);
            const QFont f = proprio.isValid() ? proprio.value<QFont>().resolve(v->font()) : v->font();
            const int serve = QFontMetrics(f).horizontalAdvance(testo) + 2 * margine + 1;
            if (serve > v->columnWidth(c))
                tagliate.push_back(dove + " \"" + m.headerData(c, Qt::Horizontal).toString().toStdString() +
                                   "\": \"" + testo.toStdString() + "\" needs " + std::to_string(serve) +
                                   " px, has " + std::to_string(v->columnWidth(c)));
        }
    }
    return tagliate;
}

// The figures of the text grid's shown columns that do not fit their cells: the text in the
// cell's font, with the 2 pixels left of it and the 3 right of it, must fit the column.
std::vector<std::string> Tagliate(const grid::TextGrid &g, const std::string &dove)
{
    static const QRegularExpression cifra(QStringLiteral("^\\s*[-+]?\\s*\\d[\\d.,]*\\s*%?\\s*$"));
    std::vector<std::string> tagliate;
    for (int c = 0; c < g.Cols(); ++c) {
        const int larga = forms::twipsToPixels(g.ColWidth(c), &g);
        if (g.ColWidth(c) < 2) continue;
        for (int r = 0; r < g.Rows(); ++r) {
            const QString testo = g.TextMatrix(r, c);
            if (!cifra.match(testo).hasMatch() || g.cellFormat(r, c).hidden) continue;
            QFont f = g.font();
            if (g.cellFormat(r, c).bold) f.setBold(true);
            const int serve = QFontMetrics(f).horizontalAdvance(testo.trimmed()) + 5;
            if (serve > larga)
                tagliate.push_back(dove + " column " + std::to_string(c) + ": \"" + testo.toStdString() +
                                   "\" needs " + std::to_string(serve) + " px, has " + std::to_string(larga));
        }
    }
    return tagliate;
}

// The text grid's columns of figures: put to the right, or holding a figure below the headings.
std::vector<int> ColonneDiCifre(const grid::TextGrid &g)
{
    static const QRegularExpression cifra(QStringLiteral("^\\s*[-+]?\\s*\\d[\\d.,]*\\s*%?\\s*$"));
    std::vector<int> colonne;
    for (int c = 0; c < g.Cols(); ++c) {
        if (g.ColWidth(c) < 2) continue;
        bool cifre = g.ColAlignment(c) >= grid::AlignRightTop && g.ColAlignment(c) <= grid::AlignRightBottom;
        for (int r = g.FixedRows(); r < g.Rows() && !cifre; ++r)
            cifre = cifra.match(g.TextMatrix(r, c)).hasMatch();
        if (cifre) colonne.push_back(c);
    }
    return colonne;
}

// The screen's column table over rows of figures at the extremes: number columns take them as
// values, through their own masks; texts put to the right take them already formatted.
class Estremi : public grid::ColumnTableModel
{
  public:
    explicit Estremi(const grid::ColumnTableModel &di) : grid::ColumnTableModel(di.columns())
    {
        for (int c = 0; c < di.columnCount(); ++c)
            m_kind.push_back(di.kind(c));
        riempi(false);
    }
    // The second set replaces the first in place, as an edit or a recalculation changes a row.
    void riempi(bool secondi)
    {
        static const std::vector<double> primi = {9999999.99, -100.0, 9999.99, 131.71};
        static const std::vector<double> altri = {19360000000.0, -9999999.99, 9999999.999, -9999.99};
        static const QStringList testiPrimi = {QStringLiteral("9.999.999,99"), QStringLiteral("-100,00"),
                                               QStringLiteral("9.999,99"), QStringLiteral("131,71")};
        static const QStringList testiAltri = {QStringLiteral("19.360.000.000"),
                                               QStringLiteral("-9.999.999,99"),
                                               QStringLiteral("9.999.999,999"), QStringLiteral("-9.999,99")};
        const std::vector<double> &numeri = secondi ? altri : primi;
        const QStringList &testi = secondi ? testiAltri : testiPrimi;
        m_righe.assign(numeri.size(), std::vector<vb::Variant>(columns().size()));
        for (size_t r = 0; r < numeri.size(); ++r)
            for (size_t c = 0; c < columns().size(); ++c) {
                const grid::GridColumn &col = columns()[c];
                const bool data = m_kind[c] == grid::ColumnKind::Date ||
                                  col.format.contains(QLatin1String("yy"), Qt::CaseInsensitive) ||
                                  col.format.contains(QLatin1String("nn"), Qt::CaseInsensitive);
                if (data || !col.choices.isEmpty()) continue;
                const bool aDestra = col.alignment >= 0 && (col.alignment & Qt::AlignRight);
                if (m_kind[c] == grid::ColumnKind::Number)
                    m_righe[r][c] = vb::Variant(numeri[r]);
                else if (col.numericText || aDestra)
                    m_righe[r][c] = vb::Variant(testi[int(r)]);
            }
        if (!m_righe.empty() && rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_righe.size());
    }
    vb::Variant value(int row, int col) const override { return m_righe[size_t(row)][size_t(col)]; }
    grid::ColumnKind kind(int col) const override { return m_kind[size_t(col)]; }

  protected:
    bool writeRow(int, int, const grid::RowValues &, const grid::RowValues &) override { return true; }
    grid::RowValues rowValues(int row) const override
    {
        QStringList nomi;
        for (int c = 0; c < columnCount(); ++c)
            nomi << fieldKey(c);
        return grid::RowValues(nomi, m_righe[size_t(row)]);
    }

  private:
    std::vector<grid::ColumnKind> m_kind;
    std::vector<std::vector<vb::Variant>> m_righe;
};

class VistaDelleCifreTest : public testapp::SchermiSulLibro
{
  protected:
    // The limits editor handed a client computes its rows when the marriage box changes.
    Record apriConRighe(Schermo quale)
    {
        Record r = apriRecord(quale, -1);
        if (auto *p = qobject_cast<PersPort *>(r.s.data())) {
            p->chkMarry->click();
            QApplication::processEvents();
        }
        return r;
    }
};

TEST_F(VistaDelleCifreTest, OgniGrigliaMostraIntereLeCifreAgliEstremi)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    std::set<std::string> schermi;
    int colonne = 0, colonneTesto = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        testapp::Risposte zitto;
        Record r = apriConRighe(quale);
        if (!r.s) continue;
        // Its text grids: on their own rows, then given the extremes in a fill and one by one.
        for (grid::TextGrid *t : r.s->findChildren<grid::TextGrid *>()) {
            const std::string dove = nome + ' ' + t->objectName().toStdString();
            for (const std::string &e : Tagliate(*t, dove + " (own rows)"))
                ADD_FAILURE() << e;
            const std::vector<int> cifre = ColonneDiCifre(*t);
            if (cifre.empty()) continue;
            while (t->Rows() < t->FixedRows() + 3)
                t->AddItem(QString());
            const QStringList primi = {QStringLiteral("9.999.999,99"), QStringLiteral("-100,00"),
                                       QStringLiteral("19.360.000.000")};
            const QStringList altri = {QStringLiteral("-9.999.999,99"), QStringLiteral("9.999.999,999"),
                                       QStringLiteral("-9.999,99")};
            t->setRedraw(false);
            for (int k = 0; k < 3; ++k)
                for (int c : cifre)
                    t->setTextMatrix(t->FixedRows() + k, c, primi[k]);
            t->setRedraw(true);
            for (const std::string &e : Tagliate(*t, dove + " (filled)"))
                ADD_FAILURE() << e;
            for (int k = 0; k < 3; ++k)
                for (int c : cifre)
                    t->setTextMatrix(t->FixedRows() + k, c, altri[k]);
            for (const std::string &e : Tagliate(*t, dove + " (changed)"))
                ADD_FAILURE() << e;
            colonneTesto += int(cifre.size());
            schermi.insert(nome);
        }
        // Every grid of the screen, on a floating panel or not, shown or not.
        for (grid::DataGrid *g : r.s->findChildren<grid::DataGrid *>()) {
            grid::ColumnTableModel *proprio = g->model();
            if (!proprio) continue;
            const std::string dove = nome + ' ' + g->objectName().toStdString();
            // On the screen's own rows first, as it opened.
            for (int s = 0; s < g->splitCount(); ++s)
                for (const std::string &t : Tagliate(g->splitView(s), *proprio, dove + " (own rows)"))
                    ADD_FAILURE() << t;
            // A grid set up as the screen's (its column table, splits, stored widths and font),
            // fed the extremes: the screen's own grid keeps its rows.
            Estremi estremi(*proprio);
            grid::DataGrid copia;
            copia.setFont(g->font());
            copia.setModel(&estremi);
            std::vector<std::vector<int>> gruppi(size_t(g->splitCount()));
            for (int s = 0; s < g->splitCount(); ++s)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (!g->splitView(s)->isColumnHidden(c)) gruppi[size_t(s)].push_back(c);
            copia.setSplits(gruppi);
            for (int s = 0; s < g->splitCount(); ++s)
                for (int c = 0; c < g->columnCount(); ++c)
                    copia.setColumnWidth(c, g->columnWidth(c, s), s);
            QApplication::processEvents();
            for (bool secondi : {false, true}) {
                if (secondi) {
                    estremi.riempi(true);
                    QApplication::processEvents();
                }
                for (int s = 0; s < copia.splitCount(); ++s)
                    for (const std::string &t : Tagliate(copia.splitView(s), estremi,
                                                         dove + (secondi ? " (changed)" : " (at load)")))
                        ADD_FAILURE() << t;
            }
            for (int c = 0; c < estremi.columnCount(); ++c)
                if (g->takesNumber(c) && g->columnVisible(c)) ++colonne;
            schermi.insert(nome);
        }
        chiudi(r, aperte);
    }
    std::cout << colonne << " columns of figures in data grids and " << colonneTesto << " in text grids on "
              << schermi.size() << " screens\n";
    for (const char *atteso : {"PersPort", "GesIndici", "GesCambi", "GesPerformance"})
        EXPECT_TRUE(schermi.count(atteso)) << atteso << " not reached";
    EXPECT_GT(colonne, 20);
    EXPECT_GT(colonneTesto, 20);
}

// The limits editor at 1024x768 on its own rows: the gain's rate "131,71" and the extremes of the
// rates and amounts, written to its work table and read again, show whole in every grid.
TEST_F(VistaDelleCifreTest, LEditoreDeiLimitiMostraInteriIPercentuali)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testapp::Risposte zitto;
    Record r = apriConRighe(Schermo::PersPort);
    ASSERT_TRUE(r.s);
    r.s->resize(1024, 768);
    QApplication::processEvents();
    const struct {
        const char *percentuale;
        const char *importo;
    } casi[] = {{"131.71", "12000"}, {"-100", "-9999999.99"}, {"9999.99", "9999999.99"}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.percentuale);
        gDbWork.execute(QStringLiteral("UPDATE %1 SET WkDiffPerc = %2, WkInvEff = %3, WkSaldo = %3, "
                                       "WkDifferenza = %3")
                            .arg(personalizzazione::kTabLavoroEditore, QLatin1String(caso.percentuale),
                                 QLatin1String(caso.importo)));
        int righe = 0;
        for (grid::DataGrid *g : testapp::Griglie(*r.s)) {
            auto *m = qobject_cast<grid::DataGridModel *>(g->model());
            ASSERT_NE(m, nullptr);
            m->refresh();
            QApplication::processEvents();
            const int perc = m->columnOf(QStringLiteral("WkDiffPerc"));
            ASSERT_GE(perc, 0);
            for (int riga = 0; riga < m->rowCount(); ++riga)
                if (!m->value(riga, perc).isNull()) {
                    EXPECT_EQ(m->data(m->index(riga, perc)).toString(),
                              vb::Format(vb::Variant(QString::fromLatin1(caso.percentuale).toDouble()),
                                         QStringLiteral("#,##0.00")));
                    ++righe;
                }
            for (const std::string &t : Tagliate(g->splitView(0), *m, g->objectName().toStdString()))
                ADD_FAILURE() << t;
        }
        EXPECT_GT(righe, 0);
    }
    chiudi(r, aperte);
}

} // namespace vistadellecifre
