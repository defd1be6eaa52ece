#include "products/engine/CaselleVariazioni.h"

#include "platform/vb/Date.h"
#include "products/engine/CampiIndici.h"

#include <algorithm>

namespace nivaro
{

namespace
{

const RegolaSalto &regola(ModaleVariazioni modale)
{
    const auto &regole = RegoleSalto();
    return *std::find_if(regole.begin(), regole.end(),
                         [modale](const RegolaSalto &r) { return r.modale == modale; });
}

} // namespace

std::optional<long> CaselleVariazioni::data(int primo) const
{
    const QString testo = txt[std::size_t(primo)].trimmed() + QLatin1Char('/') +
                          txt[std::size_t(primo + 1)].trimmed() + QLatin1Char('/') +
                          txt[std::size_t(primo + 2)].trimmed();
    if (!vb::IsDate(testo)) return std::nullopt;
    return vb::CDate(testo).day();
}

int CaselleVariazioni::ControllaCasellaData(int box, long oggi) const
{
    if (box < 1 || box > 6) return 0;
    // The price sheet checks its screen date and its export end date by the same rules: the
    // start here is its screen date, less the question on an old date, the end its box 7 to 9.
    CampiIndici campi;
    for (int i = 1; i <= 3; ++i) {
        campi.txt[std::size_t(i)] = txt[std::size_t(i)];
        campi.txt[std::size_t(i + 6)] = txt[std::size_t(i + 3)];
    }
    const int errore = campi.ControllaCampo(box <= 3 ? box : box + 3, oggi, {}, {}).errore;
    return errore > 3 ? errore - 3 : errore;
}

QString CaselleVariazioni::MessaggioErrore(int errore)
{
    // The end date's boxes speak of the final date, as the price sheet's own end date does.
    if (errore >= 1 && errore <= 3) return CampiIndici::MessaggioErrore(errore);
    if (errore >= 4 && errore <= 6) return CampiIndici::MessaggioErrore(errore + 3);
    return QString();
}

int CaselleVariazioni::CasellaDellErrore(int errore)
{
    return errore == 3 || errore == 6 ? errore - 2 : errore;
}

RichiestaVariazioni CaselleVariazioni::richiesta(bool chiusi, bool valuta) const
{
    return {chiusi, valuta, data(1), data(4)};
}

const std::array<RegolaSalto, 6> &RegoleSalto()
{
    static const std::array<RegolaSalto, 6> regole{{
        // The first activation must not rebuild the list the opening has just built.
        {ModaleVariazioni::Apertura, true, false},
        // The date button rebuilds by itself when the period changed.
        {ModaleVariazioni::Data, true, false},
        // A new list type applies from the next rebuild the user asks for.
        {ModaleVariazioni::Categorie, true, false},
        {ModaleVariazioni::Valute, true, false},
        {ModaleVariazioni::Prodotti, false, true},
        {ModaleVariazioni::DoppioClicProdotto, false, true},
    }};
    return regole;
}

bool SaltoPrimaModale(ModaleVariazioni modale)
{
    return regola(modale).prima;
}

bool SaltoDopoModale(ModaleVariazioni modale, int pgChange)
{
    const RegolaSalto &r = regola(modale);
    return r.dalCatalogo ? pgChange == 0 : r.prima;
}

} // namespace nivaro
