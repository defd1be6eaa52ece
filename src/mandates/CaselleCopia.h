#pragma once
// What the two copy screens share: their boxes' checks, the hourglass while they work, and the units
// and index cells of their lists.
#include "ui/Periodi.h"

#include <QSize>
#include <QString>
#include <array>

class QLineEdit;
class QWidget;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

// The hourglass for the life of the object.
struct ClessidraAccesa {
    ClessidraAccesa();
    ~ClessidraAccesa();
    ClessidraAccesa(const ClessidraAccesa &) = delete;
    ClessidraAccesa &operator=(const ClessidraAccesa &) = delete;
};

// Blank reads 0; a pasted text that is not a whole number from 0 to `massimo` is wrong.
bool ValoreInIntervallo(const QString &testo, int massimo);
// A code box holds a whole number or nothing.
bool CodiceValido(const QString &testo);

// A client code box left: blank or 0 passes (false), a code that names no client or a text that is
// no whole number gives `errore`; a client found is read as the current client and its name goes
// into the name box, padded to 35 or trimmed (true).
bool CodiceCliente(QLineEdit *codice, QLineEdit *nome, bool nomePieno, int errore, int &esito);

// Boxes base, base + 1, base + 2 as a date triple, each trimmed.
TriplaData TriplaCaselle(const std::array<QLineEdit *, 12> &txt, int base);

// The check of box n of the day/month/year triple starting at `base`: the day above 31, the month
// above 12, or the three not blank and no date give n; 0 when it passes.
int ErroreTripla(const std::array<QLineEdit *, 12> &txt, int base, int n);

class Schermata;
// Shows a field error on the screen and holds back, until the event loop turns, the checks of the
// boxes the focus passed on its way (a full box moves on by itself).
void ErroreCampoCopia(Schermata &schermo, int numero, const QString &messaggio, QWidget *campo,
                      bool &dopoErrore);

// The units and index cells: six blanks and "--" in both for an index of exactly 1, both blank for
// an index of 0 (nothing to buy), else the units to three decimals and the index in the amount
// format, right-aligned in 13 and 11.
struct CelleQuoteIndice {
    QString quote;
    QString indice;
};
CelleQuoteIndice CelleQuote(double quote, double indice, const QString &formatoImporto);

// The mandate column in twips: room in the grid's font for `caratteri` characters, and never less
// than a copy's code needs (one letter after the longest code, gLenMaxMandato).
int LarghezzaColonnaMandato(const grid::TextGrid &griglia, int caratteri = 0);

// The size a copy screen wants at its first show: every column of its grid and `righe` rows under
// the screen's boxes and buttons, in pixels.
QSize DimensioneConGriglia(const QWidget &schermo, const grid::TextGrid &griglia, int righe);

} // namespace nivaro
