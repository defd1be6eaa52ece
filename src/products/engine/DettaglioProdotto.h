#pragma once
// The product detail as a form: the texts of its 22 boxes and the positions of its lists, filled
// from a product and turned back into the record the save writes; the checks run when a box is
// left, the period check of the save and the deletion, and the fee labels.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"
#include "products/engine/Prodotto.h"

#include <QString>
#include <array>
#include <optional>

namespace nivaro
{

// Txt(1) to Txt(22) by their numbers; element 0 is unused.
inline constexpr int kCampiDettaglio = 22;
using TestiDettaglio = std::array<QString, kCampiDettaglio + 1>;

// The boxes' numbers: currency, ISIN, the three dates (day, month, year, price), the period,
// rates and fees.
enum CampoDettaglio : int {
    TxtValuta = 1,
    TxtIsin = 2,
    TxtEmissione = 3, // day; then month, year, price
    TxtAcquisto = 7,
    TxtScadenza = 11,
    TxtPeriodo = 15,
    TxtTasso = 16,
    TxtTassazione = 17,
    TxtPerc1 = 18,
    TxtPerc2 = 19,
    TxtPerc3 = 20,
    TxtPerc4 = 21,
    TxtPercSpese = 22,
};

struct ModuloProdotto {
    QString codice;
    QString descrizione;
    bool vovovu = false;
    QString categoria;   // the chosen category; empty for the blank entry
    QString gruppo;      // the chosen group entry ("<code> - <description>"); empty for none
    int classe = 0;      // risk-class position
    int indici = 0;      // "Gestione Indici" position
    int invEff = 0;      // "Esponi prezzo d'acquisto ..." position
    int tipoPeriodo = 0; // period unit position
    TestiDettaglio txt;
};

// The boxes of a product: dates as day, month and year (empty for none), numbers as their plain
// text.
TestiDettaglio TestiDaProdotto(const Prodotto &prodotto);
// The record the save writes: dates that are not valid are 0, numbers read with the Italian
// separator (0 when blank or not a number), the period its leading number.
Prodotto ProdottoDaModulo(const ModuloProdotto &modulo);

// A failed check: its number, its message and the box that gets the focus back (0 for the
// period unit list). `critico`: shown with the error icon and the numbered title, else a plain box.
struct ErroreCampo {
    int numero = 0;
    QString messaggio;
    int campo = 0;
    bool critico = true;
};

// The check of box `campo` as it is left, on its trimmed text (written back). The currency box,
// when blank, is filled with the euro code and looked up. None when the box passes or has no check.
std::optional<ErroreCampo> ControllaCampo(int campo, TestiDettaglio &txt, const dao::Database &dati,
                                          const ParametriProgramma &parametri);

// The first of the three dates whose boxes form no date and are not blank ("00/00/0000" is none
// either): the save stores none of them as no date. The year box's error.
std::optional<ErroreCampo> PrimaDataErrata(const TestiDettaglio &txt);

// The period check: a unit chosen (position above 0, its text `unita`) needs a number, a number
// needs a unit. Error 9.
std::optional<ErroreCampo> ControllaPeriodo(const QString &periodo, int posizioneUnita, const QString &unita);

// A fee label: w x v / 100 when w is above 0, else v, in single precision, "#0.000".
QString CalcolaFee(const QString &v, const QString &w);

} // namespace nivaro
