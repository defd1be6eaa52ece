#pragma once
// The modal hand-overs of the client situation: one struct per screen it opens, its fields set
// before the show and read back after it, and the call that does both.
#include <QString>
#include <cstdint>

class QWidget;

namespace nivaro
{

// Copy of mandates by balance (modo 0) or by invested capital (1); the copy names its own work
// movement table, so the situation's goes back to "MovCliente" afterwards.
struct PassaggioCopiaMandati {
    int modo = 0; // in: gParametro
};
void ApriCopiaMandati(const PassaggioCopiaMandati &p, QWidget *chiamante);
void ApriCopiaMovimenti(QWidget *chiamante);

// The appointment list from today.
struct PassaggioAppuntamenti {
    std::int32_t dataDal = 0; // in: gDataDal (today)
    std::int32_t dataAl = 0;  // in: gDataAl (0: none)
};
void ApriAppuntamenti(const PassaggioAppuntamenti &p, QWidget *chiamante);

// Screens of one client: interventions, pension funds.
struct PassaggioCliente {
    std::int32_t cliente = 0; // in: gCodCliente
};
void ApriInterventi(const PassaggioCliente &p, QWidget *chiamante);
void ApriPensioni(const PassaggioCliente &p, QWidget *chiamante);

// The client record; it reports a save in gDatiModificati.
struct PassaggioGesCliC {
    std::int32_t cliente = 0; // in: gCodCliente
    int datiModificati = 0;   // out: gDatiModificati (left set for the next activation)
};
void ApriGesCliC(PassaggioGesCliC &p, QWidget *chiamante);

// The fee analysis: its list type (element 12) takes the situation's (element 0) for the call.
struct PassaggioEleMFee {
    QString tipoElenco;     // in: gTipoEC[12] while it is shown; put back afterwards
    bool giaAttivo = false; // out: it was already open (this situation was opened from it)
};
void ApriEleMFee(PassaggioEleMFee &p, QWidget *chiamante);

// The price-index variations: list type element 10 takes the situation's for the call.
struct PassaggioVarIndici {
    QString tipoElenco; // in: gTipoEC[10] while it is shown; put back afterwards
};
void ApriVarIndici(const PassaggioVarIndici &p, QWidget *chiamante);

// The list types of the situation's slot 0.
struct PassaggioTipoElenco {
    int elenco = 0;      // in: gParametro, the list slot
    bool scelto = false; // out: gParametro above 0, a list type was chosen (gTipoEC[0] holds it)
};
void ApriTipoElenco(PassaggioTipoElenco &p, QWidget *chiamante);

// The price indices of the securities (origin code 11).
struct PassaggioIndiciTitoli {
    int provenienza = 11; // in: gProvenienza
};
void ApriIndiciTitoli(const PassaggioIndiciTitoli &p, QWidget *chiamante);

// The visit log of a client, or the clients by last visit without one.
struct PassaggioVisite {
    std::int32_t cliente = 0;   // in: gCodCliente; 0: EleVisit
    bool visitaSalvata = false; // out: gParametro above 0
};
void ApriVisite(PassaggioVisite &p, QWidget *chiamante);

// The year-by-year situation on the situation's list type.
struct PassaggioSitAnnua {
    int tipoElenco = 0; // in: plLtipoElenco
};
void ApriSitAnnua(const PassaggioSitAnnua &p, QWidget *chiamante);

// The saved situations of the client.
struct PassaggioSituazioniSalvate {
    std::int32_t cliente = 0;             // in: gCodCliente (0: none)
    QString tipo = QStringLiteral("SxC"); // in: the kind of file
};
void ApriSituazioniSalvate(const PassaggioSituazioniSalvate &p, QWidget *chiamante);

} // namespace nivaro
