/*
 * Builds the saved-situation record from what the screen shows, trimming the heading texts,
 * copying the column widths and rows, and blanking the password cells on the way.
 */
#include "pensions/engine/SalvaFondi.h"

namespace nivaro
{

namespace
{

constexpr int kCodicePassword = 17;

} // namespace

SituazioneSalvata SituazioneFondiSalvata(const DatiSalvataggioFondi &d)
{
    SituazioneSalvata s;
    s.titolo = d.titolo.trimmed();
    s.testata[kTestataCodice] = d.cliente.trimmed();
    s.testata[kTestataNome] = d.nome.trimmed();
    s.testata[kTestataDal] = d.dal.trimmed();
    s.testata[kTestataAl] = d.al.trimmed();
    s.testata[kTestataChiusi] = d.chiusi ? QStringLiteral("1") : QStringLiteral("0");
    s.testata[kTestataNettoLordo] = d.nettoLordo.trimmed();
    s.colonne = int(d.larghezze.size());
    s.colonneFisse = d.colonneFisse;
    s.larghezze = d.larghezze;
    // Stays -1 without a layout, which turns the blanking off.
    const int password = d.layout ? d.layout->colonnaDi(kCodicePassword) : -1;
    for (std::size_t r = 0; r < d.righe.size(); ++r) {
        std::vector<QString> celle(d.righe[r].cbegin(), d.righe[r].cend());
        // Row 0 holds the headings and is kept. The size check covers rows shorter than the
        // password column, and the clearing acts on the copy, so the caller's grid is untouched.
        if (r > 0 && password >= 0 && password < int(celle.size())) celle[std::size_t(password)].clear();
        s.righe.push_back(std::move(celle));
    }
    return s;
}

} // namespace nivaro
