#pragma once
// The category pies of the client situation: one pie per total class (at most three), each
// category subtotal a slice of its share of the class balance, and a label pair per subtotal.
// Worked out here without widgets; the screen only paints what this hands over.
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro
{

inline constexpr int kMaxTorte = 3;
inline constexpr int kEtichettePerTorta = 10; // label pairs under each pie
inline constexpr int kEtichetteTorte = kMaxTorte * kEtichettePerTorta;
inline constexpr int kLarghezzaTorta = 5050; // twips taken by one pie
inline constexpr int kCentroTorta = 1150;    // twips from the pie's left and from the top
inline constexpr int kRaggioTorta = 1100;    // twips
inline constexpr float kInizioTorta = 0.00001f;
// A full turn would close the circle on itself: the last slice stops just short of it.
inline constexpr float kFineMassimaTorta = 99.89245f;
inline constexpr double kDuePi = 6.2831855;
inline constexpr std::uint32_t kColoreMancante = 22222;

// One category subtotal, with its index in the subtotal list.
struct VoceTorta {
    int indice = 0;
    QString categoria;
    double saldo = 0;
};

// One total class, in the order the classes were met, with its balance and its subtotals.
struct ClasseTorta {
    double saldo = 0;
    std::vector<VoceTorta> voci;
};

struct Spicchio {
    int torta = 1; // 1-based pie number
    int indice = 0;
    QString categoria;
    std::uint32_t colore = kColoreMancante; // red + 256 green + 65536 blue
    float inizio = 0;                       // percent of the full circle
    float fine = 0;                         // percent, capped
    double quota = 0;                       // share of the class balance, percent, two decimals
    double angoloInizio = 0;                // radians, counter-clockwise from three o'clock
    double angoloFine = 0;
    bool disegnato = false; // the angles differ at seven decimals
    int etichetta = -1;     // label pair, -1 when it gets none
};

struct Torte {
    int numero = 0;    // pies drawn (at most three)
    int larghezza = 0; // panel width in twips
    std::vector<Spicchio> spicchi;
};

// The colour text of a category (ColoreCategoria): "" for a blank or unknown code, " " when the
// category has no colour, else the stored number as text.
QString ColoreCategoria(const dao::Database &dati, const QString &categoria);

// A colour text as a colour value: a blank, missing or non-numeric text gives 22222.
std::uint32_t ValoreColore(const QString &testo);

// The slices of every class. coloreDi gives a category's colour text (ColoreCategoria).
Torte CalcolaTorte(const std::vector<ClasseTorta> &classi,
                   const std::function<QString(const QString &)> &coloreDi);

// The share's text in its label (shortest form).
QString TestoQuota(double quota);

} // namespace nivaro
