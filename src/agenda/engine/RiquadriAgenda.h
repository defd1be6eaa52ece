#pragma once
// The planner's two side panes: the periodic visits of the shown month not yet taken in the shown
// year, and the open appointments (states of type "S" or "A") up to a limit day; the proposal a
// periodic row gives, and the closing of every open appointment listed.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "platform/dao/Database.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

enum RiquadroAgenda { RiquadroPeriodici = 0, RiquadroSospesi = 1 };

// The limit of the open appointments, as the pane's options are numbered.
enum LimiteSospesi { SospesiAdOggi = 0, SospesiAllaData = 1, SospesiTutti = 2 };
// The limit day of "Tutti": 16/07/3022.
inline constexpr long kGiornoTutti = 410000;
// The first day listed as open: the templates of 1900 stay out.
inline constexpr long kPrimoGiornoSospesi = 1000;

// The sort shared by the panes: the column pressed and the button's direction.
struct OrdineRiquadri {
    int colonna = 0;
    bool discendente = false;
};

// The columns of each pane, in grid order.
enum ColonnaPeriodici {
    PerData,
    PerNome,
    PerIntervento,
    PerNote,
    PerStato,
    PerCodice,
    PerColore,
    PerColonne
};
enum ColonnaSospesi {
    SosData,
    SosNome,
    SosIntervento,
    SosNote,
    SosStato,
    SosMotivo,
    SosCodice,
    SosColore,
    SosColonne
};

// A listed row: in the periodic pane the note is the intervention's description and the colour
// the intervention's, in the other the appointment's note and its state's colour.
struct RigaRiquadro {
    double data = 0;
    QString nome;
    QString azione;
    QString note;
    QString stato;
    QString causa;
    std::int32_t cliente = 0;
    long long identitaCliente = 0; // the client's row, read with his name
    long long identita = 0;        // the appointment's row
    qint64 colore = 0;

    ChiaveAppuntamento chiave() const { return {cliente, data, azione}; }
};

// The limit day of the open appointments: today, the shown day ("alla Data", when the boxes make
// a date, `mostrato` > 0) or the far day of "Tutti".
long GiornoLimiteSospesi(int scelta, long oggi, long mostrato);

// The live templates of `mese` (1-12) whose year mark is not `annoBreve`, with their client and
// intervention. Raises dao::Error.
std::vector<RigaRiquadro> LeggiPeriodici(const dao::Database &db, int mese, int annoBreve,
                                         const OrdineRiquadri &ordine);
// The live appointments from 26/09/1902 to the end of day `limite` whose state is of type "S" or
// "A", with their client. Raises dao::Error.
std::vector<RigaRiquadro> LeggiSospesi(const dao::Database &db, long limite, const OrdineRiquadri &ordine);

// The cells a row shows in pane `riquadro`.
std::vector<vb::Variant> CelleRiquadro(int riquadro, const RigaRiquadro &riga);

// The proposal a pressed periodic row holds: the template of `mese` for its client and
// intervention, state "A", reason "DA VISITE PERIODICHE", no alarm and no document, lasting as the
// template does; its client the row the pane read.
Appuntamento PropostaPeriodica(const RigaRiquadro &riga, int mese, int durata);

// The title of the periodic pane for a month (1-12).
QString TitoloPeriodici(int mese);

// Every listed appointment still stored takes the state "C", all in one transaction; those gone
// meanwhile are skipped. Nothing changes when it fails.
EsitoScrittura ChiudiTutti(ArchivioAppuntamenti &archivio, const std::vector<RigaRiquadro> &righe);

} // namespace nivaro
