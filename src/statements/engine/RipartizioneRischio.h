#pragma once
// What the risk split panel shows of the first BuoniCattivi row: a title, an amount and a weight
// per slot (smallest weight first) and the bar split in three segments, all in twips; and where
// the panel and the pies go on the screen. The screen only binds it to its labels.
#include "common/Formati.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace nivaro
{

// The group colours as the old platform stored them (blue, green, red from the high byte).
inline constexpr std::uint32_t kColoreAzionario = 192;          // dark red
inline constexpr std::uint32_t kColoreObbligazionario = 32768;  // dark green
inline constexpr std::uint32_t kColorePrevidenziale = 12582912; // dark blue
inline constexpr std::array<std::uint32_t, 3> kColoriSegmenti{0x80FF80, 0x8080FF, 0xFF8080};
inline constexpr std::uint32_t kSfondoRischio = 0xF0F8F8;

inline constexpr double kSinistraBarra = 70;
inline constexpr double kAltoBarra = 1530;
inline constexpr double kAltezzaBarra = 240;
inline constexpr double kTwipsPerPunto = 50;

struct RigaRischio {
    QString titolo;
    bool colora = false; // false: the title keeps the background it had
    std::uint32_t colore = 0;
    QString importo;
    QString peso;
};

struct SegmentoRischio {
    double left = kSinistraBarra, top = kAltoBarra, width = 0, height = kAltezzaBarra;
};

struct RipartizioneRischio {
    std::array<RigaRischio, 3> righe;
    std::array<SegmentoRischio, 3> segmenti;
};

// The values of the staging row the panel reads.
struct ValoriRischio {
    std::array<double, 3> pesi{};             // ClaPeso1 to ClaPeso3
    std::array<QString, 3> lettere;           // ClaFlg1 to ClaFlg3
    double fisso = 0, varia = 0, polizze = 0; // ClaSaldoFisso, ClaSaldoVaria, ClaSaldo7
};

RipartizioneRischio CalcolaRipartizioneRischio(const ValoriRischio &v, const ImpostazioniValuta &valuta);

// The panel from the first row of BuoniCattivi: an empty panel when the table holds no row or a
// weight is Null; nothing when the table cannot be read (the panel keeps what it showed).
std::optional<RipartizioneRischio> LeggiRipartizioneRischio(const dao::Database &work,
                                                            const ImpostazioniValuta &valuta);

// Places in twips: the screen's outer and inner sizes, the panels' sizes.
struct Dimensioni {
    double width = 0, height = 0;
};
struct Posizione {
    double left = 0, top = 0;
};

// The risk panel alone, centred on the screen's outer size.
Posizione PosizioneRischioSolo(const Dimensioni &esterno, const Dimensioni &rischio);

// The pies, centred and never past the top or left edge, and the risk panel right under them,
// pulled up so as not to pass the inner bottom.
struct PosizioniTorte {
    Posizione torte, rischio;
};
PosizioniTorte PosizioneTorteERischio(const Dimensioni &esterno, const Dimensioni &interno,
                                      const Dimensioni &torte, const Dimensioni &rischio);

} // namespace nivaro
