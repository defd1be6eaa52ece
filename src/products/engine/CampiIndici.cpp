/*
 * Checks the boxes one at a time as each is left. Day and month boxes are tested alone by range,
 * and the whole date only on its last box, 3, 6 or 9, when the three parts are there to be joined.
 * A failed check returns the box's own number, which MessaggioErrore, SegnalaErrore and
 * BoxDellErrore take as their key. Checking box 10 also changes the object: its text and the
 * product description.
 */
#include "products/engine/CampiIndici.h"

#include "common/SubRoutines.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace nivaro
{

namespace
{

// A day or month box: the whole number at the start of its trimmed text.
int numeroBox(const QString &testo)
{
    return vb::ValOrZero<int>(testo.trimmed());
}

bool tra(int v, int minimo, int massimo)
{
    return v >= minimo && v <= massimo;
}

QString titoloProgramma()
{
    return shell::programName().toUpper();
}

} // namespace

// Joins three boxes from `primo` on as day/month/year; the result is a day number, directly
// comparable with `oggi` and kPrimoGiornoIndici.
std::optional<long> CampiIndici::data(int primo) const
{
    const QString testo = txt[primo].trimmed() + QLatin1Char('/') + txt[primo + 1].trimmed() +
                          QLatin1Char('/') + txt[primo + 2].trimmed();
    if (!vb::IsDate(testo)) return std::nullopt;
    return vb::CDate(testo).day();
}

bool CampiIndici::dataVuota(int primo) const
{
    return txt[primo].trimmed().isEmpty() && txt[primo + 1].trimmed().isEmpty() &&
           txt[primo + 2].trimmed().isEmpty();
}

CampiIndici::Esito CampiIndici::ControllaCampo(int box, long oggi, const CercaProdotto &cerca,
                                               const Chiedi &chiedi)
{
    Esito e;
    // Box 10 holds a product code and other numbers may lie outside the array, so only boxes 1 to
    // 9 are read as numbers.
    const int n = box >= 1 && box <= 9 ? numeroBox(txt[box]) : 0;
    bool ok = true;
    switch (box) {
    case 1:
        ok = tra(n, 1, 31);
        break;
    case 2:
        ok = tra(n, 1, 12);
        break;
    case 3: {
        const auto giorno = data(1);
        ok = giorno && *giorno <= oggi && *giorno >= kPrimoGiornoIndici;
        // Asked only of a date that has passed. With `oggi` 45000, day 44820 (180 days) raises no
        // question and 44819 does. Either answer leaves `errore` at 0; the caller must look at
        // `dopo`.
        if (ok && oggi - *giorno > kGiorniDataVecchia) {
            const int risposta = Risposta(chiedi, {QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"),
                                                   vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton1,
                                                   titoloProgramma() + QStringLiteral(" -DATA VECCHIA")});
            e.dopo = risposta == vb::vbYes ? Esito::Dopo::MostraData : Esito::Dopo::TornaAlGiorno;
        }
        break;
    }
    case 4:
    case 7:
        // The lower bound is 0, not 1 as for the screen date, because a blank box reads as 0 and
        // the period may be left blank.
        ok = tra(n, 0, 31);
        break;
    case 5:
    case 8:
        ok = tra(n, 0, 12);
        break;
    case 6:
    case 9:
        // Three blank boxes pass, but a partly filled date has to be valid: leaving box 6 with
        // only the day in box 4 fails with error 6.
        ok = dataVuota(box - 2) || data(box - 2).has_value();
        break;
    case 10: {
        QString &codice = txt[10];
        // The code is rewritten in the box's own text before the search, so the screen has to show
        // txt[10] again afterwards.
        codice = ZeriSinistra(codice, 4);
        if (codice.isEmpty()) break;
        // Without a search function a code that is not empty fails. An empty or unknown code
        // leaves descrizioneProdotto as it was.
        const auto descrizione = cerca ? cerca(codice) : std::nullopt;
        ok = descrizione.has_value();
        if (ok) descrizioneProdotto = *descrizione;
        break;
    }
    default:
        break;
    }
    if (!ok) e.errore = box;
    return e;
}

QString CampiIndici::MessaggioErrore(int errore)
{
    switch (errore) {
    case 1:
        return QStringLiteral("GIORNO DATA INDICE ERRATO");
    case 2:
        return QStringLiteral("MESE DATA INDICE ERRATO");
    case 3:
        return QStringLiteral("DATA INDICE ERRATA");
    case 4:
        return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 5:
        return QStringLiteral("MESE INIZIALE ERRATO");
    case 6:
        return QStringLiteral("DATA INIZIALE ERRATA");
    case 7:
        return QStringLiteral("GIORNO FINALE ERRATO");
    case 8:
        return QStringLiteral("MESE FINALE ERRATO");
    case 9:
        return QStringLiteral("DATA FINALE ERRATA");
    case 10:
        return QStringLiteral("PRODOTTO INESISTENTE");
    default:
        return QString();
    }
}

// Meant for a failed check only: error 0 would give a critical message with no text.
Avviso CampiIndici::SegnalaErrore(int errore)
{
    return {MessaggioErrore(errore), vb::vbOKOnly | vb::vbCritical,
            titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(errore)};
}

int CampiIndici::BoxDellErrore(int errore)
{
    return errore == 3 || errore == 6 || errore == 9 ? errore - 2 : errore;
}

} // namespace nivaro
