#pragma once
#include "Installazione.h"

#include <QtGlobal>

namespace nivaro::tools
{

// A book of sample data: code tables, products with daily prices and exchange rates, clients
// with single and co-held mandates, movements of every causal kind, coupons, visits and
// appointments. Everything follows from the options: the same options give the same files.
struct OpzioniLibro {
    int clienti = 8;
    quint64 seme = 1;
    qlonglong dataFine = 46022; // last day of prices and movements (day serial; 31/12/2025)
    int anni = 4;               // years of history before dataFine
    bool demo = false;          // named clients and a small fixed product list, every kind shown
    // The size of a generated book beyond its clients; the defaults keep earlier books as they were.
    int prodotti = -1;         // funds added to the base list; -1: one per 100 clients, at most 300
    int mandatiPerCliente = 0; // 0: one to four at random
    int anniPianoMensile = 0;  // > 0: every fund mandate also pays a monthly instalment that long
    // The agenda: visit plans of three months, their periodic templates, pairings of three clients
    // and a year of appointments (six a client) ending on dataFine.
    bool agenda = false;
    int visitePerCliente = 0; // > 0: up to that many visits per client over the whole history
};

// The heavy book: 2,000 clients with 10 mandates each (20,000), 1,000 products priced on every
// business day of eight years (about 2,000 days), funds paid into by monthly savings plans over
// four years: about a million movements; up to twenty visits per client.
OpzioniLibro opzioniLibroPesante(quint64 seme = 42);

struct RiepilogoLibro {
    long long clienti = 0;
    long long mandati = 0;
    long long movimenti = 0;
    long long prodotti = 0;
    long long prezzi = 0;
    long long cambi = 0;
    long long modelli = 0;      // periodic visit templates
    long long appuntamenti = 0; // appointments
};

// Writes the book into the operator's empty databases, in one transaction.
RiepilogoLibro generaLibro(const PercorsiInstallazione &percorsi, const OpzioniLibro &opzioni);

// The demo book: a few named clients over four years ending on `oggi`.
RiepilogoLibro caricaDemo(const PercorsiInstallazione &percorsi, long oggi);

// A large book for benchmarks: a new installation in `cartella` (operator "BENCH") holding
// `clienti` clients, deterministic from `seme`.
PercorsiInstallazione creaLibroGrande(const QString &cartellaSchema, const QString &cartella, int clienti,
                                      quint64 seme);
// The same with every option of the generator (demo is ignored).
PercorsiInstallazione creaLibroGrande(const QString &cartellaSchema, const QString &cartella,
                                      const OpzioniLibro &opzioni);

} // namespace nivaro::tools
