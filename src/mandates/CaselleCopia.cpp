/*
 * Gathers helpers for screens with client and date boxes and with grids: checks on typed text,
 * client lookup, error display, and cell and size calculations. The checks accept blank text, so a
 * box not filled in is no error, and those that report a field do so by number, with 0 for none.
 * ErroreCampoCopia shows such an error and holds a flag up while the focus settles. The lookup
 * leaves the client read in the shared globals.
 */
#include "mandates/CaselleCopia.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Schermata.h"

#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace nivaro
{

// The hourglass lasts as long as the object, so it also goes off on an early return or an
// exception.
ClessidraAccesa::ClessidraAccesa()
{
    ClessidraOn();
}

ClessidraAccesa::~ClessidraAccesa()
{
    ClessidraOff();
}

// Both ends are included: with a maximum of 31, "0" and "31" pass, "32" and "x" do not.
bool ValoreInIntervallo(const QString &testo, int massimo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return true;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    return ok && v >= 0 && v <= massimo;
}

bool CodiceValido(const QString &testo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return true;
    bool ok = false;
    // A failed conversion returns 0, which passes the first test; ok, filled in by that same call,
    // is what rejects it.
    return t.toLongLong(&ok) >= 0 && ok;
}

// False has two meanings, told apart by esito: 0 for a blank or zero code, with nobody to look up,
// and errore for a code that is malformed or unknown. On true, the globals hold the client and the
// name box is filled.
bool CodiceCliente(QLineEdit *codice, QLineEdit *nome, bool nomePieno, int errore, int &esito)
{
    esito = 0;
    gCodCliente = 0;
    const QString testo = vb::Trim(codice->text());
    if (!CodiceValido(testo)) {
        esito = errore;
        return false;
    }
    const auto n = vb::ValOrZero<std::int32_t>(testo);
    if (n <= 0) return false;
    LeggiTestataCliente(n);
    if (gCodCliente == 0) {
        esito = errore;
        return false;
    }
    nome->setText(nomePieno ? gCliRagsoc.text() : vb::RTrim(gCliRagsoc.text()));
    // Tab from the code box has the focus in the name box by now: the name written there counts as
    // the one it was entered with, and leaving it unchanged looks nobody up.
    if (CampoTesto *campo = CampoTesto::di(nome)) campo->ricordaValore();
    return true;
}

TriplaData TriplaCaselle(const std::array<QLineEdit *, 12> &txt, int base)
{
    return {vb::Trim(txt[std::size_t(base)]->text()), vb::Trim(txt[std::size_t(base + 1)]->text()),
            vb::Trim(txt[std::size_t(base + 2)]->text())};
}

// Day and month are checked alone, the date as a whole only at the third box: 31 and 2 each pass
// in their own box, and the complete date is judged with the year.
int ErroreTripla(const std::array<QLineEdit *, 12> &txt, int base, int n)
{
    const QString testo = vb::Trim(txt[std::size_t(n)]->text());
    switch (n - base) {
    case 0:
        return ValoreInIntervallo(testo, 31) ? 0 : n;
    case 1:
        return ValoreInIntervallo(testo, 12) ? 0 : n;
    default: {
        const TriplaData t = TriplaCaselle(txt, base);
        if (TestoTripla(t) == QLatin1String("//")) return 0;
        return DataDiTripla(t) > 0 ? 0 : n;
    }
    }
}

void ErroreCampoCopia(Schermata &schermo, int numero, const QString &messaggio, QWidget *campo,
                      bool &dopoErrore)
{
    schermo.erroreCampo(numero, messaggio, campo);
    dopoErrore = true;
    // The zero timer fires once control is back in the event loop. The flag is captured by
    // reference, so it must live as long as the screen, whose destruction cancels the timer; a
    // member of the screen fits.
    QTimer::singleShot(0, &schermo, [&dopoErrore] { dopoErrore = false; });
}

// An index of 1 shows dashes in both cells and an index of 0 leaves both empty; other values are
// formatted and aligned to 13 and 11 characters.
CelleQuoteIndice CelleQuote(double quote, double indice, const QString &formatoImporto)
{
    if (indice == 1) {
        const QString meno = QString(6, QLatin1Char(' ')) + QStringLiteral("--");
        return {meno, meno};
    }
    if (indice == 0) return {};
    return {AllineaDestra(vb::Format(quote, QStringLiteral("#,###,###,##0.000")), 13),
            AllineaDestra(vb::Format(indice, formatoImporto), 11)};
}

int LarghezzaColonnaMandato(const grid::TextGrid &griglia, int caratteri)
{
    // With gLenMaxMandato at 10 and 8 characters asked for, n is 11 and the result at least 1320
    // twips, or more if the grid's font needs it.
    const int n = std::max(caratteri, static_cast<int>(gLenMaxMandato) + 1);
    // A blank either side, as the captions have.
    const int pixel = griglia.fontMetrics().horizontalAdvance(QString(n + 2, QLatin1Char('M'))) + 6;
    return std::max(n * 120, static_cast<int>(forms::pixelsToTwips(pixel, &griglia)));
}

QSize DimensioneConGriglia(const QWidget &schermo, const grid::TextGrid &griglia, int righe)
{
    const int cornice = 2 * griglia.frameWidth();
    int larghezza = cornice + griglia.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int c = 0; c < griglia.Cols(); ++c)
        larghezza += forms::twipsToPixels(griglia.ColWidth(c), &griglia);
    const int riga = forms::twipsToPixels(griglia.RowHeight(0), &griglia);
    QLayout *l = schermo.layout();
    const QMargins m = l->contentsMargins();
    // The layout's own hint counts the grid at its hint: the rows take its place.
    const int resto = l->sizeHint().height() - (griglia.isHidden() ? 0 : griglia.sizeHint().height());
    return {std::max(larghezza + m.left() + m.right(), l->sizeHint().width()),
            resto + (righe + 1) * riga + cornice + 4};
}

} // namespace nivaro
