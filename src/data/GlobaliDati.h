#pragma once
// Process-wide values of database access: the current-client record and the open flags of the
// shared recordsets. Fixed-width texts always hold their width (padded with blanks, cut when
// longer); readers trim them where they need the bare text.
#include "platform/vb/Date.h"
#include "platform/vb/FixedString.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// ---- Current client (a copy of one row of Clienti plus its display name) ----
inline std::int32_t gCodCliente = 0;
// The identity (rowid) of the row the record was read from, 0 with no client: whatever way a screen
// took the client (code, name, list, pick, another screen's hand-over), the read that showed him
// gives it, so a write under him goes only under that row.
inline long long gCliIdentita = 0;
// Set by the client record while a screen it opens works on its client still being typed (no row
// yet), so that screen tells him as not stored rather than deleted.
inline bool gCliNonMemorizzato = false;
inline vb::FixedString<35> gCliRagsoc;
inline vb::FixedString<35> gCliRagsocEstesa;
inline vb::FixedString<35> gCliIndirizzo;
inline vb::FixedString<35> gCliLocalita;
inline vb::FixedString<5> gCliCap;
inline vb::FixedString<3> gCliProvincia;
inline vb::FixedString<3> gCliNazione;
inline vb::FixedString<11> gCliPartitaIva;
inline vb::FixedString<16> gCliCodiceFiscale;
inline vb::FixedString<5> gCliCategoria;
inline vb::FixedString<5> gCliAgevolazione;
inline vb::FixedString<1> gCliSesso;
inline vb::FixedString<14> gCliTelefono;
inline vb::FixedString<35> gCliNatoA;
inline vb::Date gCliNatoIl;
inline vb::FixedString<1> gCliDocumTipo;
inline vb::FixedString<20> gCliDocumento;
inline vb::FixedString<35> gCliDocRilascA;
inline vb::FixedString<10> gCliDocRilascIl;
inline vb::FixedString<30> gCliContoCo;
inline std::int32_t gCliAbbinamento = 0;
inline vb::FixedString<13> gCliVisite;
inline std::int32_t gCliUltimaVisita = 0;
inline vb::FixedString<5> gCliOraVisita;
inline QString gNomeCliente;
inline vb::FixedString<15> gCliTelefono1;
inline vb::FixedString<15> gCliTelefono2;
inline vb::FixedString<15> gCliTelefono3;
inline QString gCliNote;
inline std::uint8_t gCliEta = 0;
inline vb::FixedString<1> gCliRischio;
inline vb::Date gCliRischioData;
inline vb::FixedString<3> gCliRelazione;
inline vb::FixedString<3> gCliRiconosci;
inline vb::FixedString<3> gCliReferenze;
inline vb::FixedString<3> gCliAttivita;

// Connect text given to every data binding; never assigned, so the default connection.
inline QString gConnect;

// ---- Open flags of the databases and shared recordsets ----
inline bool gApertoClienti = false;
inline bool gApertoCointestatari = false;
inline bool gApertoDbDati = false;
inline bool gApertoDbWork = false;
inline bool gApertoIndici = false;
inline bool gApertoLayout = false;
inline bool gApertoMovimenti = false;
inline bool gApertoMandati = false;
inline bool gApertoProdotti = false;
inline bool gApertoSql = false;
inline bool gApertoColoriGrp = false;
inline bool gApertoSquadre = false;
inline bool gApertoScratch = false;
inline bool gApertoColori = false;
inline std::uint8_t gModoTabella = 0;

// The workspace, database and recordset objects themselves (gWsDati, gDbDati, gRsClienti, ...)
// are held beside the code that opens them, with the database layer's types.

} // namespace nivaro
