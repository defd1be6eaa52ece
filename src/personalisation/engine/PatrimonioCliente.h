#pragma once
// A client's holdings initial against current: one row per mandate still held, with its shares of
// the column totals, and the client's totals. The figures are numbers; the screen and the print
// format them.
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro
{

// One movement of the work table with what the holdings read of its causal and product.
struct MovimentoPatrimonio {
    QString mandato;
    double importo = 0;
    double indice = 0;
    std::optional<double> quote; // none: the movement changes no units
    double spese = 0;
    double commissioni = 0;
    QString segno;
    QString codice;
    QString descrizione;
    QString gruppo;
    QString moneta;
};

// The client's movements of the work table on the mandates he has a holder row on, by product
// group, mandate and date; each movement comes once.
std::vector<MovimentoPatrimonio> LeggiMovimentiPatrimonio(const dao::Database &work,
                                                          const QString &tabMovTemp, std::int32_t cliente);

struct RigaPatrimonio {
    int prg = 0;
    QString mandato;
    QString gruppo; // one character
    QString codice;
    QString descrizione;
    double importoIniziale = 0;
    double quoteIniziali = 0;
    double indiceIniziale = 0;
    double importoAttuale = 0; // converted to euro
    double quoteAttuali = 0;
    double indiceAttuale = 0;
    double quotaIniziale = 0; // per cent of the initial total, from the whole-unit amounts
    double quotaAttuale = 0;
    // A product without price index shows no units or indices.
    bool senzaIndice() const { return indiceIniziale == 1; }
};

struct Patrimonio {
    std::vector<RigaPatrimonio> righe;
    double totIniziale = 0;
    double totInvestito = 0;
    double totAttuale = 0;
    bool movimentiTrovati = false;
    double utile() const { return totAttuale - totInvestito; }
};

// Today's price index of a product and today's rate of a currency (units per euro).
struct FontiPatrimonio {
    std::function<double(const QString &prodotto)> indiceOggi;
    std::function<double(const QString &moneta)> cambioOggi;
    QString codEuro = QStringLiteral("EUR");
};

Patrimonio CalcolaPatrimonio(const std::vector<MovimentoPatrimonio> &movimenti, const FontiPatrimonio &fonti);

// An amount as the grid shows it, in whole units (halves away from zero).
double ImportoIntero(double importo);

// The twelve cells of a row as the grid shows them; `formatoImporto` is the indices' format.
std::array<QString, 12> CellePatrimonio(const RigaPatrimonio &riga, const QString &formatoImporto);
// The cell texts of the column captions, and their widths in twips.
const std::array<QString, 12> &TitoliPatrimonio();
const std::array<int, 12> &LarghezzePatrimonio();

// "###,###,###,###" of the status bar and the amount columns.
QString FormatoTotale(double importo);

} // namespace nivaro
