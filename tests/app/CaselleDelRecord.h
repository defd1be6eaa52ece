#pragma once
// The record's boxes of a screen or panel as the typed-work sweeps find and type into them.
#include "app/SchermiSulLibro.h"
#include "support/Eventi.h"
#include "ui/CancelloCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/Schermata.h"
#include "ui/ValoriRecord.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace testapp
{

// The control only searches: declared so on it or on what holds it, or a client box of the gate.
inline bool SoloPerCercare(const nivaro::Schermata &s, QWidget *w)
{
    // A panel keeps its own work even on a screen whose own boxes only search.
    const QObject *fine = &s;
    for (QWidget *p = w; p && p != &s; p = p->parentWidget())
        if (qobject_cast<nivaro::PannelloFlottante *>(p)) {
            fine = p;
            break;
        }
    for (const QObject *o = w; o; o = o->parent()) {
        if (nivaro::DiSoloRicerca(o)) return true;
        if (o == fine) break;
    }
    return w == nivaro::CasellaCodiceCliente(s) || w == nivaro::CasellaNomeCliente(s);
}

// The boxes of `dentro` the user can type into now, in construction order (the same in every copy).
inline QList<QWidget *> Caselle(nivaro::Schermata &s, QWidget &dentro)
{
    QList<QWidget *> caselle;
    for (QWidget *w : dentro.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&s) || !w->isEnabled() || w->window() != &s) continue;
        const auto *box = qobject_cast<QLineEdit *>(w);
        const auto *righe = qobject_cast<QPlainTextEdit *>(w);
        const auto *testo = qobject_cast<QTextEdit *>(w);
        if (box && (box->isReadOnly() || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))) continue;
        if (righe && righe->isReadOnly()) continue;
        if (testo && testo->isReadOnly()) continue;
        if (!box && !righe && !testo) continue;
        // A grid cell's editor is the grid's business, opened by the grid.
        if (box && qobject_cast<QAbstractItemView *>(box->parentWidget() ? box->parentWidget()->parentWidget()
                                                                         : nullptr))
            continue;
        caselle << w;
    }
    return caselle;
}

inline QString Testo(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) return box->text();
    if (const auto *righe = qobject_cast<const QPlainTextEdit *>(w)) return righe->toPlainText();
    if (const auto *testo = qobject_cast<const QTextEdit *>(w)) return testo->toPlainText();
    return {};
}

// Types one character the box takes (a digit, else a letter); false when it takes neither.
inline bool Digita(QWidget *box)
{
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // A box the screen sends the focus away from (its state takes no typing there) is skipped.
    if (QApplication::focusWidget() != box) return false;
    for (const char c : {'1', 'A'}) {
        const QString prima = Testo(box);
        if (auto *l = qobject_cast<QLineEdit *>(box)) l->end(false);
        QTest::keyClick(box, c);
        if (Testo(box) != prima) return true;
    }
    return false;
}

// Changes the control as the user does: a box typed into, a check or radio clicked, a list moved
// on by one entry; false when it did not change.
inline bool Cambia(QWidget *w)
{
    if (auto *lista = qobject_cast<QComboBox *>(w)) {
        lista->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const int prima = lista->currentIndex();
        QTest::keyClick(lista, lista->currentIndex() + 1 < lista->count() ? Qt::Key_Down : Qt::Key_Up);
        return lista->currentIndex() != prima;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        const bool prima = b->isChecked();
        QTest::mouseClick(b, Qt::LeftButton);
        return b->isChecked() != prima;
    }
    return Digita(w);
}

// The boxes of the record the user types his work into: the panel's, or the screen's outside its
// panels; not those that only search.
inline QList<QWidget *> CaselleDelRecord(nivaro::Schermata &s, QWidget &dentro, bool pannello)
{
    QList<QWidget *> caselle;
    for (QWidget *w : Caselle(s, dentro))
        if (!SoloPerCercare(s, w) && (pannello || !PannelloFlottanteDi(w, s))) caselle << w;
    return caselle;
}

} // namespace testapp
