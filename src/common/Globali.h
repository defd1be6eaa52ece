#pragma once
// Process-wide values of the program: the settings of the run and the hand-over values
// through which screens pass work to each other (the caller sets them, shows the called screen
// modally and reads them back). Only the user-interface thread touches them.
#include "platform/vb/Date.h"
#include "platform/vb/FixedString.h"

#include <QString>
#include <array>
#include <cstdint>

namespace nivaro
{

// ---- Start-up and the desktop ----
inline bool gDiagnostica = false;
inline QString gOperatore;
inline QString gUtenteWindows;
inline std::int32_t gCodClienteCmd = 0;
inline std::int16_t gLeftMdi = 0;
inline std::int16_t gTopMdi = 0;
inline std::int16_t gLarghezzaSchermo = 0;
inline std::int16_t gAltezzaSchermo = 0;
inline std::int16_t gLarghezzaMdi = 0;
inline std::int16_t gAltezzaMdi = 0;
inline std::uint8_t gPersonalizzazione = 0;
inline std::uint8_t gMostraChiusi = 0;
inline QString gImmagineSfondo;
inline std::int16_t gRisultatoStampa = 0;
inline std::uint8_t gProvenienza = 0;

// ---- INI files and folders (folders end with the separator) ----
inline QString gPathIni;
inline QString gPathIniSvr;
inline QString gPosiz;
inline QString gSezPath;
inline QString gValoreIni;
inline QString gPathBase;
inline QString gPathWork;
inline QString gPathReport;
inline QString gPathWorkOper;
inline QString gPathReportOper;
inline QString gPathSave;
inline QString gPathTemp;
inline QString gPathTesti;
inline QString gPathFogli;
inline QString gPathImpExp;
inline QString gPathDbDati;
inline QString gPathDbVisite;
inline QString gPathDbWork;
inline QString gPathDbIndici;

// ---- Company and database files ----
inline QString gFinanziaria;
inline QString gSuffissoSoc;
inline QString gTabMovimenti;
inline QString gNomeDbDati;
inline QString gNomeDbVisite;
inline QString gNomeDbIndici;
inline QString gNomeDbWork;

// ---- Program parameters (read once by LeggiParametri) ----
inline bool gMovPosizione = false;
inline vb::FixedString<1> gPercAss;
inline float gPercMax = 0;
inline vb::FixedString<1> gTipoStampa;
inline std::uint8_t gPreview = 0;
inline std::uint8_t gZoom = 0;
inline QString gCodLire;
inline QString gCodEuro;
inline QString gCodBase;
inline double gCambioLire = 0;
inline std::int16_t gDecimali = 0;
inline QString gFormatoImporto;
inline std::uint8_t gLenMinMandato = 0;
inline std::uint8_t gLenMaxMandato = 0;
inline QString gCauSaldoIniPiu;
inline QString gCauSaldoIniMeno;
inline QString gCauPlus;
inline QString gCauMinus;
inline QString gCauRateo;
inline QString gDataRendim;
inline std::int16_t gAnnoRendimento = 0;
inline QString gRasBank;
inline QString gVitaRiv;
inline std::array<QString, 16> gTipoEC;
inline bool gPlusMinusUnica = false;

// ---- Messages ----
inline QString gMessaggio;
inline std::int16_t gRisposta = 0;

// ---- Hand-over between screens ----
inline QString gCodMandato;
inline QString gCodProdotto;
inline std::int32_t gNumMovimento = 0;
inline std::int32_t gDataDal = 0;
inline std::int32_t gDataAl = 0;
inline vb::Date gDataIndice;
inline std::uint8_t gDatiModificati = 0;
inline std::int16_t gParametro = 0;
inline std::uint8_t gModoCambi = 0;
inline QString gTabMovTemp;
inline QString gFileReport;
inline QString gFormulaSelezione;
inline QString gChiaveLayout;
inline QString gNomeLayout;
inline bool gLayoutCambiato = false;
inline std::uint8_t gColonneFisse = 0;
inline std::int32_t gCodSquadra = 0;
inline QString gNomeSquadra;
inline QString gCodLocalita;
inline QString gCapLocalita;
inline QString gProvLocalita;
inline bool gClienteSalvato = false;
inline bool gDaGesCliC = false;
inline bool gCercaSuChiusi = false;
inline bool gDaMandato = false;
inline std::int16_t gRispostaConferma = 0;
inline std::int16_t gLenCodice = 0;
inline std::int16_t gLenDescrizione = 0;
inline bool gInRicerca = false;
inline QString gValorePrecedente;
inline bool gMarriage = false;
inline std::uint8_t gPesi = 0;
inline std::uint8_t gLenColDescrizione = 0;
inline std::uint8_t gSaldiIniOggi = 0;
inline std::int16_t gLordo = 0;
inline vb::FixedString<1> gNettoLordo;
inline QString gCodiceScelto;
inline QString gDescrizioneScelta;
inline QString gNomeTabella;
inline QString gCodiceTrovato;
inline QString gDescrizioneTrovata;
inline QString gSql;
inline double gValoreIndice = 0;
inline std::int32_t gDataCambio = 0;
inline std::int16_t gJobStampa = 0;
inline std::int16_t gNumFile = 0;

// ---- Date picker ----
inline vb::Date gDataScelta;
inline std::int16_t gTipoPeriodo = 0;
inline std::int16_t gAnnoPeriodo = 0;
inline std::int16_t gTipoPeriodoUltimo = 0;
inline bool gPeriodoCambiato = false;

// Month texts read by index (entry month - 1); nothing fills them.
inline std::array<QString, 14> gElencoTesti;

// ---- Colour dialog ----
inline std::array<std::uint8_t, 64> gColoriPersonali{};

} // namespace nivaro
