#pragma once
// The statement print panel without widgets: its boxes and ticks, the print chosen, the checks of
// its date boxes and of the confirm, and the two sets of values the prints take from it (the
// statements', the risk classes').
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace nivaro
{

// What the statements of a client, of a group's members or of the paired clients take.
struct OpzioniEstratto {
    int tipoStampa = 0; // 0 the client, 1 the group's members, 2 the paired clients
    bool percAssoluta = false;
    bool rendComposto = false;
    bool stampaNote = false;
    bool dettaglioMovimenti = false; // "Mov.", else the statement per mandate ("EC")
    int tipoMovStampa = 0;           // 0 every movement, 1 to 5 one causal type
};

// What the risk-class prints take.
struct OpzioniBuoniCattivi {
    QString titolo1, titolo2; // the first extra amount's title
    QString titolo3, titolo4; // the second's
    QString titolo5, titolo6; // the amount added to the totals
    QString titoloTotale1, titoloTotale2;
    QString titoloSaldo04;
    double importo1 = 0, importo2 = 0, importoTotali = 0, saldo04 = 0;
    bool obbligazionario = true, azionario = true, previdenziale = true; // the groups weighed
    bool piramide = false;
    bool totalizza = false;
    bool dueTotali = false;
    bool conSaldo04 = false;
    bool differenziale = false;
    std::int32_t dal = 0, al = 0; // the differential period, with `differenziale`
};

// A box at fault and the message its check shows.
struct ErroreStampe {
    int box = 0; // index of Btxt; kSceltaStampa: the first print's tick
    static constexpr int kSceltaStampa = -1;
    QString messaggio;
};

class FormStampe
{
  public:
    static constexpr int kBox = 19;

    std::array<QString, kBox> btxt;
    std::array<bool, 4> chkPar{}; // 1 to 3
    bool chkBCPir = false, chkSiTot = false, chk2Tot = false, chk04 = false, chkMovBC = false;
    bool movimenti = false; // Option1(1) "Mov." selected

    int mTipoStampa = 0;
    bool mPercAssoluta = false, mRendComposto = false, mStampaNote = false;
    int mTipoMovStampa = 0;
    double mSaldo04 = 0;

    // The check when box `indice` is left: for the differential dates (11 to 16), the day 1 to 31,
    // the month 1 to 12 and, leaving the year, the three forming a date (else the day box is at
    // fault). None for the other boxes.
    std::optional<ErroreStampe> ControllaUscita(int indice) const;
    // The risk-class confirm's checks, in the order they are made: the first extra amount when
    // another amount or a total asks for it, then the two differential dates.
    std::optional<ErroreStampe> valida() const;
    // A box read as an amount: blank or not a number is 0.
    double importo(int indice) const;
    // The differential date of boxes `primo` to `primo` + 2; none when they form no date.
    std::optional<std::int32_t> data(int primo) const;

    OpzioniEstratto opzioniEstratto() const;
    OpzioniBuoniCattivi opzioniBuoniCattivi() const;
};

} // namespace nivaro
