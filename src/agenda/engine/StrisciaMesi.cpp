/*
 * Lays twelve consecutive months around the current one and keeps their selection as a single
 * unbroken run. The constructor fixes month, year and text of each label once; clic changes only
 * the selection, and periodo and mesi read it. periodo depends on the run having no gaps, which
 * clic restores at each call.
 */
#include "agenda/engine/StrisciaMesi.h"

#include "platform/vb/Date.h"

namespace nivaro
{

namespace
{

const char *const kNomi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                               "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

} // namespace

StrisciaMesi::StrisciaMesi(long oggi)
{
    const vb::Date d(static_cast<double>(oggi));
    const int corrente = vb::Month(d), anno = vb::Year(d);
    // Month of label 1, five before the current one modulo 12. For July, 7 + 7 - 12 = 2, so the
    // strip starts in February and label 6 is July.
    int primo = corrente + 7;
    if (primo > 12) primo -= 12;
    for (int p = 1; p <= 12; ++p) {
        Etichetta &e = m_etichette[std::size_t(p - 1)];
        e.mese = p + primo - 1;
        if (e.mese > 12) e.mese -= 12;
        e.anno = anno;
        // A month number above the current one before label 6 belongs to last year, and one below
        // it after label 6 to next year. With July current, label 12 is January of next year.
        if (p < 6 && e.mese > corrente) --e.anno;
        if (p > 6 && e.mese < corrente) ++e.anno;
        e.testo = QString::fromLatin1(kNomi[e.mese - 1]) + QLatin1Char(' ') +
                  QStringLiteral("%1").arg(e.anno % 100, 2, 10, QLatin1Char('0'));
    }
}

void StrisciaMesi::clic(int p, bool estendi)
{
    Etichetta &cliccata = m_etichette[std::size_t(p - 1)];
    cliccata.scelta = !cliccata.scelta;
    if (!estendi)
        for (Etichetta &e : m_etichette)
            if (&e != &cliccata) e.scelta = false;
    int primo = 0, ultimo = 0;
    for (int i = 1; i <= 12; ++i) {
        if (!etichetta(i).scelta) continue;
        if (primo == 0) primo = i;
        ultimo = i;
    }
    // Filling from first to last closes any gap: with 3 to 5 selected, an extended click on 4
    // switches it off and this turns it on again, while one on 5 shortens the run. With nothing
    // selected `primo` is 0 and the loop does not run.
    for (int i = primo; primo != 0 && i <= ultimo; ++i)
        m_etichette[std::size_t(i - 1)].scelta = true;
}

std::optional<std::pair<long, long>> StrisciaMesi::periodo() const
{
    const Etichetta *primo = nullptr, *ultimo = nullptr;
    int scelte = 0;
    for (const Etichetta &e : m_etichette) {
        if (!e.scelta) continue;
        if (!primo) primo = &e;
        ultimo = &e;
        ++scelte;
    }
    if (!primo) return std::nullopt;
    const long inizio = vb::DateSerial(primo->anno, primo->mese, 1).day();
    // 31 days a month overshoots into the month after the last: step back into it.
    long fine = inizio + 31L * scelte;
    // For February 2026 alone, 1 February plus 31 days is 4 March, and four steps back reach 28
    // February.
    while (vb::Month(vb::Date(static_cast<double>(fine))) != ultimo->mese)
        --fine;
    return std::pair{inizio, fine};
}

std::array<bool, 12> StrisciaMesi::mesi() const
{
    std::array<bool, 12> m{};
    for (const Etichetta &e : m_etichette)
        if (e.scelta) m[std::size_t(e.mese - 1)] = true;
    return m;
}

} // namespace nivaro
