/*
 * Holds the rules of the price grid as functions that keep no state between calls. RegolaValore
 * judges a typed price and VariazionePrezzo computes its change against the previous one. The
 * colour functions read the texts already in the rows, while RichiestaOrdine turns a header press
 * into a sort request. The grid columns they receive are 0-based.
 */
#include "products/engine/GrigliaIndici.h"

#include "data/ScritturaIndici.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace nivaro
{

ValoreDigitato RegolaValore(const QString &digitato, const QString &cellaValore,
                            const QString &formatoImporto, std::optional<double> prezzoCella)
{
    ValoreDigitato r;
    // A blank text skips the parse and keeps this 0, so clearing the cell is accepted as a price
    // of 0.
    double v = 0;
    const QString t = digitato.trimmed();
    if (!t.isEmpty() && !vb::TryCDbl(t, v)) {
        r.errore = QStringLiteral("IL VALORE DEVE ESSERE UN NUMERO");
        return r;
    }
    r.errore = PrezzoFuoriLimiti(v);
    if (!r.errore.isEmpty()) return r;
    // A price below zero is never stored: say so now rather than drop it at the save.
    if (v < 0) {
        r.errore = QStringLiteral("IL VALORE NON PUO' ESSERE NEGATIVO");
        return r;
    }
    r.accettato = true;
    // The text is rounded to the format while valore keeps the typed number. With two decimals,
    // 1.234 typed over an exact 1.23 shows the same text, yet counts as a change when prezzoCella
    // is supplied.
    r.testo = vb::Format(v, formatoImporto);
    r.valore = v;
    // The shown text committed as it stands (an editor opened and left) keeps the exact price.
    r.cambiato = r.testo != cellaValore || (prezzoCella && *prezzoCella != v && t != cellaValore.trimmed());
    return r;
}

std::optional<QString> VariazionePrezzo(double valore, double precedente)
{
    // Rules out a division by zero, and also a change of -100% when the new price is simply
    // absent. From 100 to 110 the result is 10 per cent.
    if (precedente <= 0 || valore <= 0) return std::nullopt;
    return vb::Format((valore - precedente) * 100 / precedente, QStringLiteral("#0.00"));
}

ColoreTesto ColoreRigaIndici(const QString &tipo)
{
    if (tipo == QStringLiteral("S")) return ColoreTesto::Verde;
    if (tipo == QStringLiteral("C")) return ColoreTesto::Viola;
    return ColoreTesto::Predefinito;
}

ColoreTesto ColoreCellaIndici(const RigheIndici &righe, int riga, int colonna, long giornoRiferimento)
{
    // The kCol constants count from 1 and the grid from 0, hence the + 1.
    switch (colonna + 1) {
    case kColValore:
        return righe.cella(riga, kColAnteriore) == kMarcaAnteriore ? ColoreTesto::Rosso
                                                                   : ColoreTesto::Predefinito;
    case kColData:
        // Compared as shown: read back as a number, the two-digit year of 31/12/2199 would be
        // 1999 and the manual prices' day would never hide.
        return righe.cella(riga, kColData) ==
                       vb::Format(vb::Date(double(giornoRiferimento)), QStringLiteral("dd/mm/yy"))
                   ? ColoreTesto::Nascosto
                   : ColoreTesto::Nero;
    case kColVariazione: {
        double v = 0;
        // The sign is read from the shown text, so a cell that is not a number keeps the default
        // colour, as does a change of zero.
        return vb::TryCDbl(righe.cella(riga, kColVariazione), v) && v < 0 ? ColoreTesto::Rosso
                                                                          : ColoreTesto::Predefinito;
    }
    default:
        return ColoreTesto::Predefinito;
    }
}

std::optional<OrdineIndici> RichiestaOrdine(int colonna, bool sinistro,
                                            const std::optional<OrdineIndici> &applicato)
{
    // Indexed by grid column. Column 3 shows the price but sorts by the products' stored position,
    // not by the price.
    static const CampoOrdineIndici campi[4] = {CampoOrdineIndici::Codice, CampoOrdineIndici::Descrizione,
                                               CampoOrdineIndici::Moneta, CampoOrdineIndici::Posizione};
    if (colonna < 0 || colonna > 3) return std::nullopt;
    const OrdineIndici chiesto{campi[colonna], sinistro};
    // Pressing the same column with the same button asks for nothing new; the other button
    // reverses the direction and does give a request.
    if (applicato && *applicato == chiesto) return std::nullopt;
    return chiesto;
}

int PassoScorrimento(int rigaSottoPuntatore)
{
    // Rows 1 and 2 form a dead zone where the drag does not scroll, and a negative row gives 0
    // too.
    if (rigaSottoPuntatore == 0) return -1;
    return rigaSottoPuntatore >= 3 ? 1 : 0;
}

QString TipIndici(int colonna, bool intestazione)
{
    // The sorting tip covers the same columns 0 to 3 that RichiestaOrdine accepts, so the two
    // ranges must change together.
    if (intestazione) return colonna >= 0 && colonna <= 3 ? kTipOrdinamento : QString();
    switch (colonna) {
    case 0:
    case 1:
    case 2:
        return QStringLiteral("Doppio click per aggiornamento del PRODOTTO ");
    case 3:
        return QStringLiteral("Doppio click per modificare il valore");
    case 10:
        return QStringLiteral("Doppio click per indici della data");
    default:
        return QString();
    }
}

} // namespace nivaro
