/*
 * Adds the client screens to the shared registry and sets the hooks that client boxes call. Each
 * registry entry is a factory that builds its screen only when called with a parent widget. The
 * hooks work on the one ListaCli instance: a caller may leave a preferred client code, then ask
 * for a choice by name, which searches, opens the pop-up and returns what is in gCodCliente
 * afterwards.
 */
#include "clients/SchermiClienti.h"

#include "clients/AggCateg.h"
#include "clients/AggGruppi.h"
#include "clients/AggTpMan.h"
#include "clients/ChkCli.h"
#include "clients/CkDelCli.h"
#include "clients/GesCategorie.h"
#include "clients/GesCaus.h"
#include "clients/GesCliC.h"
#include "clients/GesGruppi.h"
#include "clients/GesLocalita.h"
#include "clients/GesTabel.h"
#include "clients/ListaCli.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/CaselleCliente.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <utility>

namespace nivaro
{

void RegistraSchermiClienti()
{
    Schermi().registra(Schermo::ListaClienti, [](QWidget *genitore) { return new ListaCli(genitore); });
    Schermi().registra(Schermo::ChkCli, [](QWidget *genitore) { return new ChkCli(genitore); });
    Schermi().registra(Schermo::GesTabel, [](QWidget *genitore) { return new GesTabel(genitore); });
    Schermi().registra(Schermo::AggCateg, [](QWidget *genitore) { return new AggCateg(genitore); });
    Schermi().registra(Schermo::AggTpMan, [](QWidget *genitore) { return new AggTpMan(genitore); });
    Schermi().registra(Schermo::GesCategorie, [](QWidget *genitore) { return new GesCategorie(genitore); });
    Schermi().registra(Schermo::GesCliC, [](QWidget *genitore) { return new GesCliC(genitore); });
    Schermi().registra(Schermo::GesCaus, [](QWidget *genitore) { return new GesCaus(genitore); });
    Schermi().registra(Schermo::CkDelCli, [](QWidget *genitore) { return new CkDelCli(genitore); });
    Schermi().registra(Schermo::AggGruppi, [](QWidget *genitore) { return new AggGruppi(genitore); });
    Schermi().registra(Schermo::GesGruppi, [](QWidget *genitore) { return new GesGruppi(genitore); });
    Schermi().registra(Schermo::GesLocalita, [](QWidget *genitore) { return new GesLocalita(genitore); });
    // Several clients for a typed name: the one client list pop-up of the run, under the box.
    static std::int32_t preferito = 0;
    // The lambdas need no capture: preferito is static, so it outlives this function and is shared
    // by the two hooks that use it.
    ServiziCliente().preferitoNellaLista = [](std::int32_t codice) { preferito = codice; };
    ServiziCliente().scegliDaLista = [](const QString &nome, QWidget *sotto) -> std::int32_t {
        // The preference serves this showing only.
        const std::int32_t riga = std::exchange(preferito, 0);
        ListaCli *lista = ListaCli::istanza();
        if (!lista || !sotto) return 0;
        QString cercato = nome;
        // Cleared before the search and the pop-up, so a code left by an earlier choice cannot
        // come back as the answer to this one.
        gCodCliente = 0;
        if (lista->CercaNomi(cercato) <= 0) return 0;
        // Here riga is a client code, not a row number: rigaDi looks it up in the list, so the
        // search has to fill the list first.
        lista->setPlRiga(lista->rigaDi(riga));
        ApriListaClienti(sotto->window(), sotto, 360);
        return gCodCliente;
    };
    ServiziCliente().chiusiNellaLista = [](bool ancheChiusi) {
        if (ListaCli *lista = ListaCli::istanza()) lista->Check1->setChecked(ancheChiusi);
    };
}

} // namespace nivaro
