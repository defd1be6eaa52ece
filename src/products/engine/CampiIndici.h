#pragma once
// The field checks of the price sheet's text boxes: the screen date
// Txt(1)-Txt(3), the export period Txt(4)-Txt(9) and the export product
// Txt(10). The screen binds the boxes to the texts.
#include "common/Avviso.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace nivaro
{

// The first day a screen date may be (12/04/1949).
inline constexpr long kPrimoGiornoIndici = 18000;
// A screen date more than this many days before today asks first.
inline constexpr long kGiorniDataVecchia = 180;

class CampiIndici
{
  public:
    // Txt(1) .. Txt(10); index 0 is not used.
    std::array<QString, 11> txt;
    // MerDes: the description of the export product, set when its code is found.
    QString descrizioneProdotto;

    // The description of a product code, or nothing when there is none.
    using CercaProdotto = std::function<std::optional<QString>(const QString &codice)>;

    struct Esito {
        enum class Dopo {
            Niente,
            MostraData,    // an old screen date was confirmed: show its prices
            TornaAlGiorno, // it was not: the day box gets the focus
        };
        int errore = 0; // the failed check's number, 0 when the box passed
        Dopo dopo = Dopo::Niente;
    };

    // Checks box `box` as it is left. An old screen date is asked about through
    // `chiedi`.
    Esito ControllaCampo(int box, long oggi, const CercaProdotto &cerca, const Chiedi &chiedi);

    // The message box of a failed check, and the box that gets the focus back
    // (the day box of a wrong date).
    static Avviso SegnalaErrore(int errore);
    static int BoxDellErrore(int errore);
    static QString MessaggioErrore(int errore);

  private:
    std::optional<long> data(int primoBox) const;
    bool dataVuota(int primoBox) const;
};

} // namespace nivaro
