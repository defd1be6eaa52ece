#pragma once
// The check screen's keys of section PARAMETRI in the main and the secondary INI file, read with
// their defaults.
#include <QString>
#include <array>
#include <cstdint>

namespace nivaro::check
{

struct ImpostazioniControllo {
    std::int32_t giorniRecenti = 30;                                                        // GGGIOVANE
    bool marriage = false;                                                                  // sXcMarry
    bool vediAdeg = false;                                                                  // VediAdeg
    bool vediValori = false;                                                                // VediValori
    QString coloreRecentiSfondo = QStringLiteral("16777215");                               // CHKCOLORBACK
    QString coloreRecentiTesto = QStringLiteral("0");                                       // CHKCOLORFORE
    QString coloreMinSfondo = QStringLiteral("16777215");                                   // CHKCOLORMINBK
    QString coloreMinTesto = QStringLiteral("255");                                         // CHKCOLORMINFR
    QString coloreMaxSfondo = QStringLiteral("16777215");                                   // CHKCOLORMAXBK
    QString coloreMaxTesto = QStringLiteral("255");                                         // CHKCOLORMAXFR
    std::array<QChar, 3> controllaSu{QLatin1Char('S'), QLatin1Char('S'), QLatin1Char('S')}; // CHKPERS0..2
    int mandatiTutti = 0;                                                                   // CHKTUTTI
    QChar esponiAllocation = QLatin1Char('N');                                              // GestAlloc
    QChar percAssoluta = QLatin1Char('I'); // PercAssC (secondary)
    QChar nettoLordo = QLatin1Char('N');   // NettoLordo
    float scostVarInf = 0;                 // varmin
    float scostVarSup = 0;                 // varmax
    float scostSaldoMin = 0;               // sldmin
    float scostSaldoMax = 0;               // sldmax
    QString dataRendim;                    // datarendim
    int rendMedReal = 0;                   // RendMedReal
    QChar esponiValori = QLatin1Char('S'); // ChVediVal (secondary)
};

ImpostazioniControllo LeggiImpostazioniControllo(const QString &iniPrincipale, const QString &iniSecondario);

// The section of every key of the screen.
inline const QString kSezioneParametri = QStringLiteral("PARAMETRI");

} // namespace nivaro::check
