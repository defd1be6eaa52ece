#pragma once
// The program parameters of the two INI files, read once at start-up into one value that engines
// take whole. The process-wide names of common/Globali.h (gCodEuro, gDecimali, ...) are references
// to its fields, so screens still read them by those names.
#include "platform/vb/Date.h"
#include "platform/vb/FixedString.h"

#include <QString>
#include <array>
#include <cstdint>

namespace nivaro
{

struct ParametriProgramma {
    bool movPosizione = false;
    vb::FixedString<1> percAss;
    float percMax = 0;
    vb::FixedString<1> tipoStampa;
    std::uint8_t preview = 0;
    std::uint8_t zoom = 0;
    QString codLire;
    QString codEuro;
    QString codBase;
    double cambioLire = 0;
    std::int16_t decimali = 0;
    QString formatoImporto;
    std::uint8_t lenMinMandato = 0;
    std::uint8_t lenMaxMandato = 0;
    QString cauSaldoIniPiu;
    QString cauSaldoIniMeno;
    QString cauPlus;
    QString cauMinus;
    QString cauRateo;
    QString dataRendim;
    std::int16_t annoRendimento = 0;
    QString rasBank;
    QString vitaRiv;
    std::array<QString, 16> tipoEC;
    bool plusMinusUnica = false;
};

// Reads the parameters from the main INI file and the server one, each by its entry in one table
// of file, section, key, default and accepted values; a value that cannot be read takes its
// default. `oggi` gives the default reference year. Touches no process-wide value.
ParametriProgramma LeggiParametriProgramma(const QString &main, const QString &svr, vb::Date oggi);

// The table's defaults, no file read (the reference year is not set): what engines take when their
// caller gives no parameters.
const ParametriProgramma &ParametriPredefiniti();

// The parameters of the run.
inline ParametriProgramma gParametri;

} // namespace nivaro
