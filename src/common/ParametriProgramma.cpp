/*
 * Builds the program parameters by walking one table whose rows name the file, the key, the field
 * to fill and the rule for reading it. For each row the default is stored first and the text of
 * the INI file is then applied over it, so a text that is refused or raises an error leaves the
 * default standing. Row order matters, because the base currency starts from the euro code read
 * earlier. The amount format, the mandate lengths and the TIPOEC list don't fit the table and are
 * worked out after it.
 */
#include "common/ParametriProgramma.h"

#include "common/Impostazioni.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <cmath>
#include <limits>
#include <variant>

namespace nivaro
{

namespace
{

using P = ParametriProgramma;
using Campo = std::variant<QString P::*, vb::FixedString<1> P::*, bool P::*, float P::*, double P::*,
                           std::uint8_t P::*, std::int16_t P::*>;

enum class Ini { Principale, Server };

// The rule decides what a blank value means. Under Numero it reads as 0, which is stored if in
// range, while under SeNumerico it leaves the default: a blank DECIMALI stays 2.
enum class Regola {
    Testo,      // blank takes the default
    Carattere,  // the first character, when it is one of `ammessi`; otherwise the default
    Si,         // true when the value is "S" (any case)
    Numero,     // the setting's number; outside the range (or not a number) takes the default
    NonZero,    // as Numero, and 0 takes the default too
    SeNumerico, // read only when the text is a number; otherwise the default
};

// One table row. The type of the member in `campo` must suit `regola`: assegnaTesto ignores a
// field that isn't text and assegnaNumero refuses one that is, both without an error.
struct Voce {
    Ini file;
    const char *sezione;
    const char *chiave;
    Campo campo;
    Regola regola;
    const char *predefinito = ""; // for numbers, its text ("95"); nullptr keeps the value set before
    // The limits are inclusive and checked for numeric fields, not for bool ones. Left out, they
    // let every finite number through, so a row for a whole-number field must give limits that fit
    // its type: the cast in assegnaNumero relies on them.
    double minimo = -std::numeric_limits<double>::max();
    double massimo = std::numeric_limits<double>::max();
    const char *ammessi = "";
};

// The largest values of the std::uint8_t and std::int16_t fields; -kIntero - 1 gives the lowest
// 16-bit value, -32768.
constexpr double kByte = 255;
constexpr double kIntero = 32767;

// The parameters in the order the program always read them.
const Voce kVoci[] = {
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "cmmovpos",
     .campo = &P::movPosizione,
     .regola = Regola::Si},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "PercAss",
     .campo = &P::percAss,
     .regola = Regola::Carattere,
     .predefinito = "I",
     .ammessi = "V"},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "PercMax",
     .campo = &P::percMax,
     .regola = Regola::NonZero,
     .predefinito = "95"},
    {.file = Ini::Principale,
     .sezione = "STAMPA",
     .chiave = "TIPO",
     .campo = &P::tipoStampa,
     .regola = Regola::Carattere,
     .predefinito = "V",
     .ammessi = "VDP"},
    {.file = Ini::Principale,
     .sezione = "STAMPA",
     .chiave = "PREVIEW",
     .campo = &P::preview,
     .regola = Regola::Numero,
     .predefinito = "0",
     .minimo = 0,
     .massimo = kByte},
    {.file = Ini::Principale,
     .sezione = "STAMPA",
     .chiave = "ZOOM",
     .campo = &P::zoom,
     .regola = Regola::Numero,
     .predefinito = "0",
     .minimo = 0,
     .massimo = kByte},
    {.file = Ini::Principale,
     .sezione = "EURO",
     .chiave = "CODLIT",
     .campo = &P::codLire,
     .regola = Regola::Testo,
     .predefinito = "LIT"},
    {.file = Ini::Principale,
     .sezione = "EURO",
     .chiave = "CODEUR",
     .campo = &P::codEuro,
     .regola = Regola::Testo,
     .predefinito = "EUR"},
    {.file = Ini::Principale,
     .sezione = "EURO",
     .chiave = "LIRE",
     .campo = &P::cambioLire,
     .regola = Regola::SeNumerico,
     .predefinito = "1936.27"},
    // The base currency defaults to the euro code just read.
    {.file = Ini::Principale,
     .sezione = "EURO",
     .chiave = "CODBASE",
     .campo = &P::codBase,
     .regola = Regola::Testo,
     .predefinito = nullptr},
    {.file = Ini::Principale,
     .sezione = "PARAMETRI",
     .chiave = "DECIMALI",
     .campo = &P::decimali,
     .regola = Regola::SeNumerico,
     .predefinito = "2",
     .minimo = -kIntero - 1,
     .massimo = kIntero},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "SaldoIni+",
     .campo = &P::cauSaldoIniPiu,
     .regola = Regola::Testo,
     .predefinito = "SI+"},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "SaldoIni-",
     .campo = &P::cauSaldoIniMeno,
     .regola = Regola::Testo,
     .predefinito = "SI-"},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "CauPlus",
     .campo = &P::cauPlus,
     .regola = Regola::Testo,
     .predefinito = "PM+"},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "CauMinus",
     .campo = &P::cauMinus,
     .regola = Regola::Testo,
     .predefinito = "PM-"},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "CauRateo",
     .campo = &P::cauRateo,
     .regola = Regola::Testo,
     .predefinito = "RTT"},
    {.file = Ini::Principale,
     .sezione = "PARAMETRI",
     .chiave = "datarendim",
     .campo = &P::dataRendim,
     .regola = Regola::Testo,
     .predefinito = " "},
    // The reference year defaults to the year before today's.
    {.file = Ini::Principale,
     .sezione = "PARAMETRI",
     .chiave = "AnnoSolare",
     .campo = &P::annoRendimento,
     .regola = Regola::SeNumerico,
     .predefinito = nullptr,
     .minimo = -kIntero - 1,
     .massimo = kIntero},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "rasbank",
     .campo = &P::rasBank,
     .regola = Regola::Testo},
    {.file = Ini::Server,
     .sezione = "PARAMETRI",
     .chiave = "vitariv",
     .campo = &P::vitaRiv,
     .regola = Regola::Testo},
    {.file = Ini::Principale,
     .sezione = "PARAMETRI",
     .chiave = "PlusMinusUnica",
     .campo = &P::plusMinusUnica,
     .regola = Regola::Numero,
     .predefinito = "0"},
};

// Stores a number in the field, rounded for whole-number fields; false when it does not fit.
bool assegnaNumero(P &p, const Campo &campo, double v, const Voce &voce)
{
    // The visit picks the branch from the type of the member, so a new field type in Campo needs
    // its own branch here or it is refused as text is.
    return std::visit(
        [&](auto membro) {
            using T = std::remove_reference_t<decltype(p.*membro)>;
            // This must come before the whole-number branch, because bool is an integral type too.
            // Any value other than 0 is true, even 0.4, which rounding would have turned into 0.
            if constexpr (std::is_same_v<T, bool>) {
                p.*membro = v != 0;
                return true;
            } else if constexpr (std::is_integral_v<T>) {
                if (!std::isfinite(v)) return false;
                const double r = std::nearbyint(v);
                // The limits are tested after rounding: with a maximum of 255, 255.4 is stored as
                // 255, but 255.5 rounds to 256 and is refused. A refusal leaves the field as it
                // was.
                if (r < voce.minimo || r > voce.massimo) return false;
                p.*membro = static_cast<T>(r);
                return true;
            } else if constexpr (std::is_floating_point_v<T>) {
                if (!std::isfinite(v) || v < voce.minimo || v > voce.massimo) return false;
                p.*membro = static_cast<T>(std::is_same_v<T, float> ? vb::CSng(v) : v);
                return true;
            } else {
                return false;
            }
        },
        campo);
}

// Stores text in a QString or one-character field and does nothing for the other types.
void assegnaTesto(P &p, const Campo &campo, const QString &testo)
{
    std::visit(
        [&](auto membro) {
            using T = std::remove_reference_t<decltype(p.*membro)>;
            if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, vb::FixedString<1>>)
                p.*membro = testo;
        },
        campo);
}

void predefinito(P &p, const Voce &voce)
{
    // CODBASE and AnnoSolare have a null default; their starting values are put in the field by
    // LeggiParametriProgramma before this call.
    if (!voce.predefinito) return;
    const QString testo = QString::fromLatin1(voce.predefinito);
    if (voce.regola == Regola::Testo || voce.regola == Regola::Carattere)
        assegnaTesto(p, voce.campo, testo);
    else if (voce.regola == Regola::Si)
        assegnaNumero(p, voce.campo, 0, voce);
    else
        assegnaNumero(p, voce.campo, testo.toDouble(), voce);
}

// Applies the text read from the file over the default already in the field; returning without
// storing is how a rule keeps that default.
void leggi(P &p, const Voce &voce, const QString &valore)
{
    switch (voce.regola) {
    case Regola::Testo:
        if (!valore.isEmpty()) assegnaTesto(p, voce.campo, valore);
        return;
    case Regola::Carattere: {
        const QString primo = valore.isEmpty() ? QStringLiteral(" ") : valore.left(1);
        // The blank test is needed because contains() is true for an empty text. The match is
        // case-sensitive: for TIPO, "Dxx" stores "D", while "d" keeps the default "V". PercAss
        // admits just "V", so every other text ends as "I".
        if (!primo.trimmed().isEmpty() && QString::fromLatin1(voce.ammessi).contains(primo))
            assegnaTesto(p, voce.campo, primo);
        return;
    }
    case Regola::Si:
        // The whole value must be the one letter: "s" is true, "SI" is false.
        assegnaNumero(p, voce.campo, vb::UCase(valore) == QLatin1String("S") ? 1 : 0, voce);
        return;
    case Regola::Numero:
    case Regola::NonZero: {
        // NumeroIni raises an error for a text with two "/" that is no date; the caller absorbs it
        // and the default stays.
        const double v = NumeroIni(valore);
        // A blank or non-numeric PercMax reads as 0 and so keeps 95.
        if (voce.regola == Regola::NonZero && v == 0) return;
        if (!assegnaNumero(p, voce.campo, v, voce)) predefinito(p, voce);
        return;
    }
    case Regola::SeNumerico: {
        const std::optional<double> v = LeggiNumeroIni(valore);
        if (!v) return;
        // A number out of range falls back like a missing one: DECIMALI "40000" exceeds 32767 and
        // gives 2. For AnnoSolare, whose default is null, the year set beforehand stays.
        if (!assegnaNumero(p, voce.campo, *v, voce)) predefinito(p, voce);
        return;
    }
    }
}

} // namespace

ParametriProgramma LeggiParametriProgramma(const QString &main, const QString &svr, vb::Date oggi)
{
    ParametriProgramma p;
    // Set before the loop, because the AnnoSolare row has no default of its own and leaves this
    // value when the setting is missing.
    p.annoRendimento = static_cast<std::int16_t>(vb::Year(oggi) - 1);
    for (const Voce &voce : kVoci) {
        // The CODEUR row must stay above the CODBASE one, or the base currency would start from an
        // empty code. With CODEUR "XEU" and no CODBASE, both become "XEU".
        if (voce.campo == Campo(&P::codBase)) p.codBase = p.codEuro;
        predefinito(p, voce);
        const QString valore = LeggiIni(voce.file == Ini::Principale ? main : svr,
                                        QString::fromLatin1(voce.sezione), QString::fromLatin1(voce.chiave));
        // A value that cannot be read keeps its default.
        vb::ResumeNext([&] { leggi(p, voce, valore); });
    }
    // Must follow the loop, since it depends on the final number of decimals.
    p.formatoImporto = FormatoImporto(p.decimali);

    // The mandate code's length, "minimum-maximum"; a part missing or 0 is 9.
    const QString mandato = LeggiIni(svr, QStringLiteral("PARAMETRI"), QStringLiteral("MANDATO"));
    // "8-12" gives 8 and 12, and "-12" gives 9 and 12. Without a hyphen the setting is ignored and
    // both lengths become 9.
    const qsizetype trattino = mandato.indexOf(QLatin1Char('-'));
    if (!mandato.isEmpty() && trattino >= 0) {
        // A number that doesn't fit eight bits, such as 300, is not stored; the length stays 0 and
        // becomes 9 below.
        if (auto v = InteroInScala<std::uint8_t>(vb::Val(mandato.left(trattino)))) p.lenMinMandato = *v;
        if (auto v = InteroInScala<std::uint8_t>(vb::Val(mandato.mid(trattino + 1)))) p.lenMaxMandato = *v;
    }
    if (p.lenMinMandato == 0) p.lenMinMandato = 9;
    if (p.lenMaxMandato == 0) p.lenMaxMandato = 9;

    // Reads TIPOEC0 to TIPOEC15, one key for each element of the array; a missing or blank one
    // means "TUTTO".
    for (int i = 0; i < int(p.tipoEC.size()); ++i) {
        const QString v =
            LeggiIni(main, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC") + QString::number(i));
        p.tipoEC[i] = v.isEmpty() ? QStringLiteral("TUTTO") : v;
    }
    return p;
}

const ParametriProgramma &ParametriPredefiniti()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // Empty file names make each setting come back blank, which leaves the defaults.
    static const ParametriProgramma predefiniti = [] {
        ParametriProgramma p = LeggiParametriProgramma(QString(), QString(), vb::Date());
        // Clears the year derived from the placeholder date passed above, which means nothing to
        // an engine.
        p.annoRendimento = 0;
        return p;
    }();
    return predefiniti;
}

} // namespace nivaro
