#pragma once
// What the tests of a box left toward a control that checks nothing share: the answers (a date's
// calendar cancelled), the keys that reach a control, the bad values a box may refuse, and the
// user's ways into a box and off a button.
#include "app/SchermiSulLibro.h"
#include "ui/CampoTesto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <string>

namespace testapp
{

// Every box answered as not going ahead; the windows shown meanwhile by name, the calendar
// cancelled as its F2 would.
class RisposteConCalendario : public Risposte
{
  public:
    QStringList finestre;
    int calendari = 0;
    int showModal(QDialog &finestra) override
    {
        if (finestra.objectName() == QLatin1String("Datario")) {
            ++calendari;
            finestra.reject();
            return QDialog::Rejected;
        }
        finestre << finestra.objectName();
        return Risposte::showModal(finestra);
    }
};

// Counts the keys that reach the control itself, past every watch of the application.
class TastiArrivati : public QObject
{
  public:
    explicit TastiArrivati(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    ~TastiArrivati() override
    {
        if (m_w) m_w->removeEventFilter(this);
    }
    int arrivati = 0;
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) ++arrivati;
        return false;
    }

  private:
    QPointer<QWidget> m_w;
};

inline std::string NomeControllo(const QWidget *w)
{
    return w ? w->objectName().toStdString() : std::string("(none)");
}

inline bool Usabile(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus);
}

// Values a box may refuse, by what its keys let in.
inline QStringList Sbagliati(const QLineEdit *box)
{
    switch (nivaro::CampoTesto::di(box)->filtro()) {
    case nivaro::Filtro::Cifre:
    case nivaro::Filtro::Decimali:
        return {QStringLiteral("99"), QStringLiteral("0"), QString()};
    default:
        return {QStringLiteral("99"), QStringLiteral("ZZZ"), QString()};
    }
}

// Enters the box, as a click in it does, and puts `testo` in it.
inline bool ScriviNellaCasella(QLineEdit *box, const QString &testo)
{
    if (!Usabile(box)) return false;
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (!box->hasFocus()) return false;
    box->setText(testo);
    return true;
}

// The mouse pressed on the button and let go off it: nothing is clicked.
inline void PremiELasciaFuori(QAbstractButton *b)
{
    QTest::mousePress(b, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QApplication::processEvents();
}

} // namespace testapp
