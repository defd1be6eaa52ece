#pragma once
// Field values read as the lookups of this folder need them (the shared null-safe readers).
#include "platform/dao/Cursor.h"
#include "platform/dao/Types.h"

#include <QByteArray>
#include <QString>

namespace nivaro::campi
{

// 0 for Null or blank; a text holding two "/" reads as its date serial; a number as itself; a
// numeric text as its number; anything else 0.
double numero(const dao::Value &v);
// Field i of a cursor's current row, already taken as `cella`, read as numero() reads it: without
// a Value when it is stored as a number.
double numero(const dao::Cursor &rs, const dao::Cursor::Cell &cella, int i);
// `predefinito` (a blank when empty) for Null, blank or a text starting with NUL; else the text,
// not trimmed.
QString testo(const dao::Value &v, const QString &predefinito = QString());
// A field read row after row and decoded again only when its stored text changes, so that a run of
// rows with the same text shares one QString instead of each holding a copy. `leggi(cursor, i)`
// makes the text; a field not stored as text is made at every row.
class TestoCondiviso
{
  public:
    template <class Leggi> const QString &leggi(const dao::Cursor &c, int i, Leggi leggi)
    {
        if (c.storage(i) != dao::Cursor::Storage::Text) {
            m_letto = false;
            m_testo = leggi(c, i);
        } else if (const QByteArrayView t = c.text(i); !m_letto || t != QByteArrayView(m_grezzo)) {
            m_letto = true;
            m_grezzo = t.toByteArray();
            m_testo = leggi(c, i);
        }
        return m_testo;
    }

  private:
    QByteArray m_grezzo;
    bool m_letto = false;
    QString m_testo;
};
// The value read straight as a number: Null reads 0.
double diretto(const dao::Value &v);

// Rounding of amounts and indices: as formatting with the amount format of `decimali` places
// and reading the text back (whole numbers below 1).
double arrotonda(double valore, int decimali);

} // namespace nivaro::campi
