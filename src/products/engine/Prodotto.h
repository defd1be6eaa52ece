#pragma once
// A product of the catalogue (TabProdotti) as the detail shows and saves it, and the checks the
// detail runs on it.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace nivaro
{

// "Gestione Indici": prices typed by date, no price index (always 1), closed.
enum class GestioneIndici : int { Si = 0, No = 1, Chiuso = 2 };

// The risk class whose products are spread over categories.
inline const QString kClasseRipartita = QStringLiteral("9");

// The 25 fields, in the order the detail writes them; dates are day serials, 0 for none.
struct Prodotto {
    QString codice;
    QString descrizione;
    QString finanziaria = QStringLiteral("R"); // "A": the outside company's product
    QString categoria;
    QString gruppo = QStringLiteral(" "); // one character, a blank when none
    QString moneta;                       // blank: the euro code when saved
    QString isin;
    double periodo = 0;
    int tipoPeriodo = 0; // 0 none, 1 days, 2 months, 3 years
    int acqInvEff = 0;
    QString buoniCattivi = QStringLiteral("0");
    int noIndici = static_cast<int>(GestioneIndici::Si);
    std::int32_t emissioneDat = 0;
    double emissioneImp = 0;
    std::int32_t acquistoDat = 0;
    double acquistoImp = 0;
    std::int32_t scadenzaDat = 0;
    double scadenzaImp = 0;
    double tasso = 0;
    double tassazione = 0;
    double perc1 = 0;
    double perc2 = 0;
    float percSpese = 0; // a stored 0 reads as the default percentage
    double perc3 = 0;
    double perc4 = 0;
};

// Finanziaria of the "Vovovu" tick.
QString FinanziariaDi(bool vovovu);
// Gruppo of the chosen group entry ("<code> - <description>"): its first character, or a blank.
QString GruppoDaVoce(const QString &voce);
// Moneta of the currency box: the euro code when blank, else the text as typed.
QString MonetaDaTesto(const QString &testo, const ParametriProgramma &parametri);

// The product of a code, or none. Null texts read as a blank for Moneta and ISIN and as empty
// otherwise, Null numbers and dates as 0; a PercSpese of 0 reads as `percSpesePredefinita`
// (PercCommissioni of the main INI file), which the next save stores.
std::optional<Prodotto> LeggiProdotto(const dao::Database &dati, const QString &codice,
                                      float percSpesePredefinita);

// The currency box being left: a blank box is first filled with the euro code (written back into
// `testo`); then the code must be a Codice of TabNazioni, unless the euro code was typed. True when
// it fails ("VALUTA INESISTENTE").
bool ValutaInesistente(const dao::Database &dati, QString &testo, const ParametriProgramma &parametri);

// The risk-class position a chosen category proposes: the category's own BuoniCattivi, or none
// when the product's class is at position 9 ("Ripartito") or beyond, or the category is blank or
// unknown.
std::optional<int> ClasseProposta(const dao::Database &dati, const QString &categoria, int posizioneClasse);

// The sum of the product's split percentages, none when it has no split row.
std::optional<double> TotaleRipartizione(const dao::Database &dati, const QString &codice);
// The question the save asks when the split breaks its rule (100 at risk-class position 9, else
// 0); empty when it holds. The total is taken as the detail shows it, at two decimals; a missing
// total counts as 0.
QString ControllaRipartizione(int posizioneClasse, std::optional<double> totale);

} // namespace nivaro
