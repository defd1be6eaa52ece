/*
 * Validates three dates typed as separate day, month and year texts, and works out which box to
 * visit next. A check that fails gives back the index of the box at fault, and that same number
 * picks the message in MessaggioErrore and the box to return to in CampoErrore. The numbering of
 * the boxes therefore ties all these methods together.
 */
#include "situation/CampiSituazione.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Periodi.h"

namespace nivaro
{

std::optional<std::int32_t> CampiSituazione::DataDiCampi(const QString &giorno, const QString &mese,
                                                         const QString &anno)
{
    return GiornoDiTripla({giorno, mese, anno});
}

std::optional<std::int32_t> CampiSituazione::data(int primo) const
{
    const auto i = std::size_t(primo);
    return DataDiCampi(txt[i], txt[i + 1], txt[i + 2]);
}

bool CampiSituazione::dataVuota(int primo) const
{
    const auto i = std::size_t(primo);
    return vb::Trim(txt[i]).isEmpty() && vb::Trim(txt[i + 1]).isEmpty() && vb::Trim(txt[i + 2]).isEmpty();
}

int CampiSituazione::ControllaData(int indice) const
{
    if (indice < 3 || indice > kCampi) return 0;
    // Rounds down to the day box, 3, 6 or 9: index 7 gives 3 * (4 / 3) + 3 = 6, and 7 - 6 = 1
    // selects the month case.
    const int primo = 3 * ((indice - 3) / 3) + 3;
    const double valore = vb::Val(vb::Trim(txt[std::size_t(indice)]));
    switch (indice - primo) {
    case 0:
        // Just the upper limit is tested; an empty day counts as 0 and passes, left to the year
        // box, where the whole date is built.
        return valore > 31 ? indice : 0;
    case 1:
        return valore > 12 ? indice : 0;
    default:
        // An empty period date is no error; an empty last visit is.
        if (primo != 9 && dataVuota(primo)) return 0;
        return data(primo) ? 0 : indice;
    }
}

QString CampiSituazione::MessaggioErrore(int numero)
{
    static const std::array<const char *, kCampi + 1> messaggi{
        "",
        "CODICE CLIENTE INESISTENTE",
        "CLIENTE NON CODIFICATO",
        "GIORNO INIZIALE ERRATO",
        "MESE INIZIALE ERRATO",
        "DATA INIZIALE ERRATA",
        "GIORNO FINALE ERRATO",
        "MESE FINALE ERRATO",
        "DATA FINALE ERRATA",
        "GIORNO ULTIMA VISITA ERRATO",
        "MESE ULTIMA VISITA ERRATO",
        "DATA ULTIMA VISITA ERRATA",
    };
    if (numero < 1 || numero > kCampi) return QString();
    return QString::fromLatin1(messaggi[std::size_t(numero)]);
}

int CampiSituazione::CampoErrore(int numero)
{
    if (numero < 3) return numero;
    return 3 * ((numero - 3) / 3) + 3;
}

int CampiSituazione::CampoPrecedente(int corrente, const Abilitati &abilitati)
{
    int campo = corrente;
    // Starting from a box in 1..11, the eleventh turn tests corrente itself, so the loop ends even
    // with no box enabled.
    for (int giri = 0; giri < kCampi; ++giri) {
        campo = campo <= 1 ? kCampi : campo - 1;
        if (abilitati[std::size_t(campo)]) return campo;
    }
    return corrente;
}

int CampiSituazione::CampoSuccessivo(int corrente, const Abilitati &abilitati)
{
    int campo = corrente;
    for (int giri = 0; giri < kCampi; ++giri) {
        campo = campo >= kCampi ? 1 : campo + 1;
        if (abilitati[std::size_t(campo)]) return campo;
    }
    return corrente;
}

} // namespace nivaro
