#pragma once
// The grid cells the typed-work sweeps type into: found on a copy of a screen by typing into the
// first rows of each shown grid, then typed again on the copy a case opens.
#include "app/SchermiSulLibro.h"
#include "platform/grid/DataGrid.h"
#include "ui/Schermata.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <vector>

namespace testapp
{

// A cell of a grid of the screen (not of a floating panel) the user can type: the grid's place
// among the screen's grids, the split, the row and the column.
struct Cella {
    int griglia = -1;
    int split = 0;
    int riga = 0;
    int colonna = 0;
};

inline QList<grid::DataGrid *> Griglie(nivaro::Schermata &s)
{
    QList<grid::DataGrid *> griglie;
    for (grid::DataGrid *g : s.findChildren<grid::DataGrid *>())
        if (!testapp::PannelloFlottanteDi(g, s)) griglie << g;
    return griglie;
}

inline QString TestoEditor(const QWidget *editor)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(editor)) return box->text();
    if (const auto *lista = qobject_cast<const QComboBox *>(editor)) return lista->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(editor)) return spin->text();
    return {};
}

// The cell's editor open on the split, shown or not with its window.
inline QWidget *EditorDi(const QTableView *v)
{
    for (QObject *o : v->viewport()->children())
        if (auto *w = qobject_cast<QWidget *>(o);
            w && !w->isHidden() &&
            (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
             qobject_cast<QAbstractSpinBox *>(w)))
            return w;
    return nullptr;
}

// Types into the cell as the user does: a key on the current cell opens its editor, then a digit
// or a letter; a list takes the next choice. The text typed; empty when the cell took nothing.
inline QString DigitaNellaCella(QTableView *v, const Cella &c)
{
    const QModelIndex i = v->model()->index(c.riga, c.colonna);
    v->setFocus(Qt::MouseFocusReason);
    v->setCurrentIndex(i);
    QApplication::processEvents();
    for (const char tasto : {'7', 'A'}) {
        QWidget *editor = EditorDi(v);
        if (!editor) {
            QTest::keyClick(v, tasto);
            QApplication::processEvents();
            editor = EditorDi(v);
            if (!editor) continue;
        } else {
            QTest::keyClick(editor, tasto);
        }
        if (auto *lista = qobject_cast<QComboBox *>(editor); lista && lista->count() > 1) {
            const QString prima = lista->currentText();
            QTest::keyClick(lista, Qt::Key_Down);
            if (lista->currentText() == prima) QTest::keyClick(lista, Qt::Key_Up);
        }
        QApplication::processEvents();
        const QString testo = TestoEditor(editor);
        // Against what the editor started from (a list opens on its first choice for a blank cell).
        const QVariant inizio = editor->property(grid::DataGrid::kEditStartValue);
        if (inizio.isValid()
                ? testo != inizio.toString()
                : testo != i.data(Qt::DisplayRole).toString() && testo != i.data(Qt::EditRole).toString())
            return testo;
    }
    return {};
}

// The first cell of each shown grid that takes what is typed (or picked), found by typing into
// the cells of its first rows on this copy of the screen, the edit closed after.
inline std::vector<Cella> CelleDaDigitare(nivaro::Schermata &s)
{
    std::vector<Cella> celle;
    const QList<grid::DataGrid *> griglie = Griglie(s);
    for (int i = 0; i < griglie.size(); ++i) {
        grid::DataGrid *g = griglie[i];
        if (!g->isVisible() || !g->isEnabled() || !g->model()) continue;
        bool trovata = false;
        for (int sp = 0; sp < g->splitCount() && !trovata; ++sp) {
            QTableView *v = g->splitView(sp);
            if (!v->isVisible() || v->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
            const QAbstractItemModel *m = v->model();
            for (int r = 0; r < std::min(m->rowCount(), 3) && !trovata; ++r)
                for (int c = 0; c < m->columnCount() && !trovata; ++c) {
                    if (v->isColumnHidden(c) || !(m->flags(m->index(r, c)) & Qt::ItemIsEditable)) continue;
                    const Cella cella{i, sp, r, c};
                    trovata = !DigitaNellaCella(v, cella).isEmpty();
                    g->cancelEdit();
                    QApplication::processEvents();
                    if (trovata) celle.push_back(cella);
                }
        }
    }
    return celle;
}

} // namespace testapp
