#pragma once
// The figures of the balance exports: per product the value at the end date, the initial balance,
// the invested capital and the paid-in amount; the mandate segments of a product; the result of a
// category over a period and the client's totals from a date. Everything is rebuilt from the
// movements and returned: no process-wide total is written.
#include "common/Avviso.h"
#include "common/ParametriProgramma.h"
#include "data/FiltroCliente.h"
#include "platform/dao/Database.h"
#include "statements/engine/ImpostazioniEsportazione.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

class RicercheValutazione;

// The client and the period of the situation the export runs on.
struct ContestoSaldi {
    dao::Database dati;
    dao::Database work;
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabMovCliente = QStringLiteral("MovCliente"); // the situation's copy of the movements
    std::int32_t cliente = 0;                             // 0 in the group view
    // The group view's members, whose mandates count together; empty for one client.
    std::vector<std::int32_t> membri;
    std::int32_t dataDal = 0;
    std::int32_t dataAl = 0;           // the valuation date
    double primoMovimento = 0;         // the client's first movement date
    std::int32_t ultimaDataPrezzi = 0; // the latest price date the results may reach
    bool marriage = false;             // co-held mandates count as the client's own
    bool mostraChiusi = false;         // "chiusi": mandates sold out count too
    bool lordo = false;                // gross figures
    QString tipoEC;                    // the situation's statement type
    int saldiIniOggi = 0;
    std::int32_t oggi = 0;
    ParametriProgramma parametri = ParametriPredefiniti();
    Chiedi chiedi; // the boxes of a failure
};

struct SaldoProdotto {
    QString codice;
    double saldo = 0;     // value at the end date plus the plus/minus
    double saldoIni = 0;  // initial balance
    double investito = 0; // invested capital
    double versato = 0;   // payments and incoming transfers
};

struct SaldiProdotti {
    std::vector<SaldoProdotto> prodotti; // in the order of the grouped rows
    double totSaldoIni = 0;
};

// The mandates of the export's client, or in the group view those of any member, as `colonna`
// names them: a movement counts once however many members hold its mandate.
Condizione MandatiDi(const ContestoSaldi &c, Intestazione intestazione, const QString &colonna);

// The per-product figures of the grouped valuation rows.
SaldiProdotti CaricaSaldiProdotti(const ContestoSaldi &c, const std::vector<RigaSaldi> &righe);
// A value in the product's currency in euro at the valuation date; unchanged without a rate.
double InEuro(const ContestoSaldi &c, RicercheValutazione &r, double v, const QString &moneta);
// The value of the units the client's movements of the first movement date bring to the product,
// in euro at the valuation date.
double ValorePrimoGiorno(const ContestoSaldi &c, const QString &prodotto);
double ValorePrimoGiorno(const ContestoSaldi &c, const QString &prodotto, RicercheValutazione &ricerche);
// ";" and three segments of seven fields of the product's first three qualifying mandates.
QString DatiMandatiProdotto(const ContestoSaldi &c, const QString &prodotto);
// The average unit cost of a mandate before the end date, "#0.000".
QString CostoMedioMandato(const ContestoSaldi &c, const QString &mandato);
// The client's invested capital in a product before the end date, "#0.00".
QString InvestitoProdotto(const ContestoSaldi &c, const QString &prodotto);

// The result of a category over a period and the totals it came from.
struct RendimentoCategoriaEsito {
    QString testo = QStringLiteral("0"); // "#,###,###,##0.00", or "0"
    double saldo = 0;
    double investito = 0;
    double versato = 0;
};
RendimentoCategoriaEsito RendimentoCategoria(const ContestoSaldi &c, const QString &categoria,
                                             std::int32_t dal, std::int32_t al);

// The client's balance at the end date and the flows since a date.
struct RiepilogoSaldi {
    double saldo = 0;
    double versato = 0;
    double prelevato = 0;
    double trasfEntrata = 0;
    double trasfUscita = 0; // negative
    QString testo() const;
};
// Refills `tabella` (a statements' work table) with the client's movements from `dal` (written as
// the user wrote it, "01/01/1900" meaning the whole history) to the end date and sums them.
RiepilogoSaldi RiepilogoSaldiDal(const ContestoSaldi &c, const QString &dal,
                                 const QString &tabella = QStringLiteral("MovCliSaldo"));

} // namespace nivaro
