#pragma once
// The appointment list's strip of twelve month labels: label 6 is the current month, the five
// before and the six after around it; the selected labels are always one run of months, and the
// run gives the period.
#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace nivaro
{

class StrisciaMesi
{
  public:
    struct Etichetta {
        int mese = 0;  // 1-12
        int anno = 0;  // four digits
        QString testo; // "LUG 26"
        bool scelta = false;
    };

    // The strip of the month of `oggi` (a day serial).
    explicit StrisciaMesi(long oggi);

    const Etichetta &etichetta(int p) const { return m_etichette[std::size_t(p - 1)]; } // p = 1 to 12
    // A click on label p: it switches; without `estendi` (Shift or Ctrl) every other label is
    // unselected; then the run between the first and the last selected label is filled.
    void clic(int p, bool estendi);
    // First day of the first selected month and last day of the last one; nothing when no label
    // is selected (the boxes keep their dates).
    std::optional<std::pair<long, long>> periodo() const;
    // Month flags in calendar order (January first), whatever label shows the month.
    std::array<bool, 12> mesi() const;

  private:
    std::array<Etichetta, 12> m_etichette;
};

} // namespace nivaro
