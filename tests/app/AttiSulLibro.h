#pragma once
// What the sweeps of acts on the registry's screens share: the controls that act on what a
// screen's boxes show, typing into a box as the user does, and the fixture that opens each screen
// on the test book.
#include "app/CaselleLasciate.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

namespace testapp
{

// The controls of the screen that act on what its boxes show: its buttons, ticks and options,
// shown and enabled, but the exit, lookups and calendars.
inline std::vector<QAbstractButton *> Controlli(nivaro::Schermata &s)
{
    std::vector<QAbstractButton *> r;
    for (QAbstractButton *b : s.findChildren<QAbstractButton *>())
        if (b->window() == &s && b->isVisible() && b->isEnabled() && !nivaro::SenzaControllo(b))
            r.push_back(b);
    return r;
}

// Into the box as the user types: the box entered as a click enters it, its text replaced by keys.
inline bool Digita(QLineEdit *box, const QString &testo)
{
    if (!Usabile(box)) return false;
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (!box->hasFocus()) return false;
    box->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, testo);
    return box->hasFocus();
}

class AttiSulLibro : public SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [](nivaro::Schermo quale) {
            if (quale == nivaro::Schermo::AggMovCl) nivaro::gTabMovTemp = QStringLiteral("MovCliente");
            nivaro::gNumMovimento = 0;
        };
    }
    // The screen's box and acting control by their place, as a sweep found them on an earlier opening.
    QLineEdit *casella(const Record &r, int indice)
    {
        const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
        return indice < tutte.size() ? tutte[indice] : nullptr;
    }
    QAbstractButton *controllo(const Record &r, int indice)
    {
        const std::vector<QAbstractButton *> tutti = Controlli(*r.s);
        return indice < int(tutti.size()) ? tutti[std::size_t(indice)] : nullptr;
    }
};

} // namespace testapp
