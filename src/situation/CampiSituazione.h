#pragma once
// The eleven entry boxes of the client situation without widgets: client code and name, the start
// and end of the period and the last visit as day, month and year; the checks of the date boxes,
// the error messages and the moves between boxes.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace nivaro
{

class CampiSituazione
{
  public:
    static constexpr int kCampi = 11;
    using Abilitati = std::array<bool, kCampi + 1>;

    // Index 1 to 11 as the boxes are numbered; element 0 is unused.
    std::array<QString, kCampi + 1> txt;

    // The check of a date box (3 to 11): 0 when it passes, else the error number. The code and
    // name boxes read clients and are the screen's.
    int ControllaData(int indice) const;

    // The date of the boxes primo, primo + 1, primo + 2; nullopt when they form none ("//" too).
    std::optional<std::int32_t> data(int primo) const;
    bool dataVuota(int primo) const;
    static std::optional<std::int32_t> DataDiCampi(const QString &giorno, const QString &mese,
                                                   const QString &anno);

    static QString MessaggioErrore(int numero);
    // The box that gets the focus after the error: the day box of the date at fault.
    static int CampoErrore(int numero);

    // The previous or next enabled box from `corrente`, wrapping round 1..11; the last-visit boxes
    // are never disabled, so the search ends.
    static int CampoPrecedente(int corrente, const Abilitati &abilitati);
    static int CampoSuccessivo(int corrente, const Abilitati &abilitati);
};

} // namespace nivaro
