#pragma once
// Process-wide values of the program: the settings of the run and the hand-over values
// through which screens pass work to each other (the caller sets them, shows the called screen
// modally and reads them back). Only the user-interface thread touches them.
#include "common/ParametriProgramma.h"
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
// TESTI and FOGLI as set (a "%" kept; a blank one its default, a blank FOGLI the TESTI setting),
// also when the start-up could not prepare the folder and left gPathTesti or gPathFogli blank.
inline QString gImpostazioneTesti;
inline QString gImpostazioneFogli;
// TEMP and IMPEXP the same way (a blank one its default folder).
inline QString gImpostazioneTemp;
inline QString gImpostazioneImpExp;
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

// ---- Program parameters: the fields of gParametri (read once by LeggiParametri) ----
inline bool &gMovPosizione = gParametri.movPosizione;
inline vb::FixedString<1> &gPercAss = gParametri.percAss;
inline float &gPercMax = gParametri.percMax;
inline vb::FixedString<1> &gTipoStampa = gParametri.tipoStampa;
inline std::uint8_t &gPreview = gParametri.preview;
inline std::uint8_t &gZoom = gParametri.zoom;
inline QString &gCodLire = gParametri.codLire;
inline QString &gCodEuro = gParametri.codEuro;
inline QString &gCodBase = gParametri.codBase;
inline double &gCambioLire = gParametri.cambioLire;
inline std::int16_t &gDecimali = gParametri.decimali;
inline QString &gFormatoImporto = gParametri.formatoImporto;
inline std::uint8_t &gLenMinMandato = gParametri.lenMinMandato;
inline std::uint8_t &gLenMaxMandato = gParametri.lenMaxMandato;
inline QString &gCauSaldoIniPiu = gParametri.cauSaldoIniPiu;
inline QString &gCauSaldoIniMeno = gParametri.cauSaldoIniMeno;
inline QString &gCauPlus = gParametri.cauPlus;
inline QString &gCauMinus = gParametri.cauMinus;
inline QString &gCauRateo = gParametri.cauRateo;
inline QString &gDataRendim = gParametri.dataRendim;
inline std::int16_t &gAnnoRendimento = gParametri.annoRendimento;
inline QString &gRasBank = gParametri.rasBank;
inline QString &gVitaRiv = gParametri.vitaRiv;
inline std::array<QString, 16> &gTipoEC = gParametri.tipoEC;
inline bool &gPlusMinusUnica = gParametri.plusMinusUnica;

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
// A lookup the user opened is running: the boxes beneath it check nothing meanwhile. Set only for
// the lookup's (or a command's) own run (ui's RicercaInCorso), never beyond it.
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
