#pragma once
// The checks of the mandate detail's boxes as functions of the form: each gives the number of the
// error found (0 when the box passes) and where the focus goes; the messages and the box each error
// sends the focus back to; the product lookup, the instalment amount, and the stepping between the
// boxes 1 to 84.
#include "mandates/engine/ModuloMandato.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace nivaro
{

// The product of the form as the screen shows it.
struct ProdottoMandato {
    QString rischio;           // first character of BuoniCattivi; empty without a product
    QString descrizione;       // TxtDescrProd
    bool datiProdotto = false; // "Dati Prod." shown
};

// What a name search did for a box that holds a name (3, 25, 27): the client found or chosen fills
// the boxes itself.
struct EsitoNome {
    int trovati = 0;     // how many clients the name matched
    bool scelto = false; // one was taken (the only one, or picked from the list)
};

// The lookups a check needs from outside the form.
struct RicercheControlli {
    // The trimmed name of a client by code; nullopt when there is no such client.
    std::function<std::optional<QString>(std::int32_t codice)> nomeCliente;
    // The name search of a name box: it fills the boxes as the user would see them.
    std::function<EsitoNome(int casella, const QString &nome)> cercaNome;
};

struct StatoControlli {
    bool contoCorrente = false; // the current-account layout: box 25 holds the IBAN
    QString valorePrecedente;   // the box's text when it got the focus, trimmed
};

struct EsitoCampo {
    int errore = 0; // 0: passed
    int fuoco = 0;  // a box the focus goes to after a pass; 0 where the user moved it
};

// The check of box i (1 to 84). Box 1 reads the product and may copy its data into an empty mandate.
EsitoCampo ControllaCampo(ModuloMandato &m, int i, const StatoControlli &s, ProdottoMandato &prodotto,
                          const dao::Database &dati, const RicercheControlli &ricerche);

// The IBAN tests 91 to 96 of a current account's box 25; 0 when it passes.
int ControllaIban(const QString &testo);
// The number boxes kept to a sane range: the prices and amounts (8, 13, 19, 20, 24 and each plan
// row's amount) a sum of money from 0 to the largest the program takes; the interest and tax rates
// (14, 15) from 0 to 100. A blank box passes. The box's number, or 0 when it passes.
int ControllaNumeroMandato(const ModuloMandato &m, int casella);
// The first number box of the mandate out of its range (the plan rows only for a plan); 0 none.
// Of a mandate loaded, only the boxes typed or changed since count (ModuloMandato::caricate), in
// this and in PrimaDataErrata.
int PrimoNumeroErrato(const ModuloMandato &m);
// The first date the save would store that its three boxes do not form (31/02): the error of its
// year box; 0 when every one is a date or blank ("00/00/0000" too: no date). The plan rows count
// when their kind is set, as only those are stored.
int PrimaDataErrata(const ModuloMandato &m);

// The message of an error number, and the box that gets the focus back (a date error to its
// triple's day box, an IBAN error to box 25).
QString MessaggioErrore(int errore);
int CasellaErrore(int errore);

// The product of box 1: true when the box is blank or names a product; the description, the risk
// class and "Dati Prod." follow it, and a new product's data fill an empty mandate.
bool LeggiProdotto(ModuloMandato &m, ProdottoMandato &prodotto, const dao::Database &dati);

// Box 13 × box 14 ÷ 100 formatted "#,###,###,##0.00", or an empty text when not above 0.
QString CalcolaImportoRata(const ModuloMandato &m);

// The next or previous box of 1 to 84, in a ring, that can take the focus; the starting box when
// none other can.
int CampoSuccessivo(int i, const std::function<bool(int)> &puoFuoco);
int CampoPrecedente(int i, const std::function<bool(int)> &puoFuoco);

} // namespace nivaro
