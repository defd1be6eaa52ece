/*
 * Builds the dated flows of a group or of a whole portfolio and has the shared solver find their
 * rate. Both walks go through the rows once, keeping the units and invested capital of the mandate
 * in hand and closing it when the next one starts, so rows of one mandate must be adjacent. A
 * closing adds the value still held as a negative flow and sets the sign handed to the solver. The
 * solve itself passes through a store in RicercheControllo, keyed by the exact bytes of its input.
 */
#include "check/engine/TirControllo.h"

#include "check/engine/Arrotonda.h"

#include <cmath>

namespace nivaro::check
{

// Folds only A-Z, then compares code unit by code unit; when one text is the start of the other
// the shorter comes first, so "AB" against "abc" gives -1.
int confrontaTesto(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace
{

// The invested capital that seeds the solver: payments and transfers in, less transfers out and
// withdrawals; "X" counts as a payment or a withdrawal, any sign but "+" as "-".
struct Investito {
    double entrate = 0;
    double uscite = 0; // transfers out, negative
    double prelievi = 0;

    void aggiungi(const MovimentoControllo &m, const Importi &importi)
    {
        const QString &t = m.tipo;
        const bool trasf = codiceBreve(t, u'S') || codiceBreve(t, u'T');
        if (codiceBreve(m.segno, u'+')) {
            if (codiceBreve(t, u'V') || codiceBreve(t, u'X') || trasf) entrate += importi.flusso(m);
        } else if (codiceBreve(t, u'P') || codiceBreve(t, u'X')) {
            prelievi += importi.prelievo(m);
        } else if (trasf) {
            uscite -= importi.flusso(m);
        }
    }
    // `uscite` is already negative, so it is added: 1000 in, -200 transferred out and 100
    // withdrawn give 700.
    double valore() const { return entrate + uscite - prelievi; }
};

} // namespace

OpzioniTir opzioniTirControllo()
{
    return OpzioniTir::controllo();
}

namespace
{

// Keeps the whole solve beside the rate, so that the caller can store it and a later hit passes
// through the same switch.
TassoControllo daSoluzione(const RisultatoTir &soluzione)
{
    TassoControllo t;
    t.soluzione = soluzione;
    switch (t.soluzione.esito) {
    case EsitoTir::Risolto:
        t.tasso = t.soluzione.tasso;
        break;
    case EsitoTir::NessunFlusso:
    case EsitoTir::UnSoloSegno:
        t.tasso = 0;
        break;
    case EsitoTir::NonConvergente:
    case EsitoTir::NessunTassoValido:
        break;
    }
    return t;
}

} // namespace

TassoControllo CalcolaTir(const ListaFlussi &flussi, int segno)
{
    return daSoluzione(risolviTir(flussi.importiUsati(), flussi.giorniUsati(), segno, opzioniTirControllo()));
}

TassoControllo CalcolaTir(const ListaFlussi &flussi, int segno, RicercheControllo &ricerche)
{
    // The solve depends on the flows, their days and the sign alone, bit for bit.
    const std::span<const double> importi = flussi.importiUsati();
    const std::span<const double> giorni = flussi.giorniUsati();
    QByteArray chiave;
    // With an 8-byte double and a 4-byte int, two amounts and two days make a key of 16 + 16 + 4 =
    // 36 bytes.
    chiave.reserve(qsizetype((importi.size() + giorni.size()) * sizeof(double) + sizeof(segno)));
    chiave.append(reinterpret_cast<const char *>(importi.data()), qsizetype(importi.size_bytes()));
    chiave.append(reinterpret_cast<const char *>(giorni.data()), qsizetype(giorni.size_bytes()));
    chiave.append(reinterpret_cast<const char *>(&segno), qsizetype(sizeof(segno)));
    if (const RisultatoTir *nota = ricerche.tassoNoto(chiave)) return daSoluzione(*nota);
    TassoControllo t = CalcolaTir(flussi, segno);
    // Failed solves are stored too, so the same hopeless flows are not tried twice.
    ricerche.ricordaTasso(chiave, t.soluzione);
    return t;
}

std::optional<double> TassoGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo,
                                  const ModoGruppo &modo, std::int32_t dataAl, RicercheControllo &ricerche)
{
    ListaFlussi flussi;
    int segno = 0;
    const MovimentoControllo *primo = nullptr; // first row of the mandate in hand
    double quote = 0;
    Investito investito;
    auto chiudi = [&] {
        if (!primo) return;
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta,
                                                  modo.comeControllo ? quote : tre(quote), dataAl);
        if (tre(quote) > 0) {
            // Overwritten at each closing with units left: the solver gets the sign of the last
            // such mandate, so row order matters.
            segno = segnoDi(valore - investito.valore());
            flussi.aggiungi(-valore, double(dataAl) - giorno(primo->data) + 1);
        }
    };
    for (const MovimentoControllo &m : estratto) {
        if (!stessoTesto(m.gruppo, gruppo)) continue;
        if (!primo || !stessoTesto(m.mandato, primo->mandato)) {
            chiudi();
            primo = &m;
            quote = 0;
            investito = {};
        }
        const bool piu = codiceBreve(m.segno, u'+');
        const bool meno = codiceBreve(m.segno, u'-');
        if (piu)
            quote += m.quote;
        else if (meno)
            quote -= m.quote;
        // Each mandate restarts at day 1 on its own first row, whatever the calendar date, so
        // flows of different mandates share one scale.
        const double g = giorno(m.data) - giorno(primo->data) + 1;
        if (conFlusso(m.tipo) && (piu || meno || !modo.comeControllo))
            flussi.aggiungi(piu ? modo.importi.flusso(m) : -modo.importi.flusso(m), g);
        investito.aggiungi(m, modo.importi);
    }
    if (!primo) return 0.0;
    // The loop closes a mandate only on meeting the next one, so the last is closed here.
    chiudi();
    return CalcolaTir(flussi, segno, ricerche).tasso;
}

std::optional<double> TassoPortafoglio(std::span<const MovimentoControllo> movimenti, const Importi &importi,
                                       std::int32_t dataDal, std::int32_t dataAl, RicercheControllo &ricerche)
{
    ListaFlussi flussi;
    int segno = 0;
    const MovimentoControllo *primo = nullptr;
    double quote = 0;
    double quotePrima = 0;
    std::int32_t primoGiorno = 0;
    Investito investito;
    auto apertura = [&] {
        // Does nothing when no units were held before the period. Clearing `quotePrima` at the end
        // makes a second call harmless, so both the first movement of the period and the closing
        // may call it.
        if (tre(quotePrima) <= 0) return;
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta, quotePrima, dataDal - 1);
        segno = segnoDi(valore);
        primoGiorno = dataDal;
        flussi.aggiungi(valore, 1);
        quotePrima = 0;
    };
    auto chiudi = [&] {
        if (!primo) return;
        // A mandate with no movement inside the period gets its opening flow only here.
        apertura();
        const double q = tre(quote);
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta, q, dataAl);
        if (q > 0) {
            segno = segnoDi(valore - investito.valore());
            // `primoGiorno` is set whenever units are left: by the opening if they were held
            // before the period, else by the first movement inside it.
            flussi.aggiungi(-valore, double(dataAl) - primoGiorno + 1);
        }
    };
    for (const MovimentoControllo &m : movimenti) {
        if (!primo || !stessoTesto(m.mandato, primo->mandato)) {
            chiudi();
            primo = &m;
            quote = 0;
            quotePrima = 0;
            primoGiorno = 0;
            investito = {};
        }
        if (codiceBreve(m.segno, u'+'))
            quote += m.quote;
        else if (codiceBreve(m.segno, u'-'))
            quote -= m.quote;
        if (m.data < dataDal) {
            // Earlier movements only build up the units: 10 and 5 bought and 3 sold before the
            // start leave 12 to open with, and no flow of their own.
            quotePrima = quote;
            continue;
        }
        apertura();
        // With nothing held at the start, day 1 is the mandate's first movement in the period
        // rather than `dataDal`.
        if (primoGiorno == 0) primoGiorno = giorno(m.data);
        const double g = giorno(m.data) - primoGiorno + 1;
        if (conFlusso(m.tipo))
            flussi.aggiungi(codiceBreve(m.segno, u'+') ? importi.flusso(m) : -importi.flusso(m), g);
        investito.aggiungi(m, importi);
    }
    if (!primo) return 0.0;
    chiudi();
    return CalcolaTir(flussi, segno, ricerche).tasso;
}

double TirGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo, bool netto,
                 std::int32_t dataAl, RicercheControllo &ricerche)
{
    const ModoGruppo modo{.importi = {.netto = netto}, .comeControllo = true};
    return TassoGruppo(estratto, gruppo, modo, dataAl, ricerche).value_or(0);
}

double TirCliente(std::span<const MovimentoControllo> movimenti, bool netto, std::int32_t dataDal,
                  std::int32_t dataAl, RicercheControllo &ricerche)
{
    // value_or turns a failed solve into 0, so a caller cannot tell it from a true rate of 0.
    return TassoPortafoglio(movimenti, {.netto = netto}, dataDal, dataAl, ricerche).value_or(0);
}

} // namespace nivaro::check
