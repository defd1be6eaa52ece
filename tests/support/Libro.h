#pragma once
// A client's book in a few rows: products, mandates, movements in the adviser's words, prices,
// exchange rates and coupons.
#include "support/Installazione.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <limits>

namespace testsupport
{

// A date well inside the range of the stored data.
inline constexpr long D = 45000;

// What a movement carries besides its amount and units, and the table it goes to.
struct DettagliMovimento {
    double spese = 0;
    double commissioni = 0;
    double indice = std::numeric_limits<double>::quiet_NaN(); // MovIndice, Null when NaN
    double perc1 = std::numeric_limits<double>::quiet_NaN();  // MovPerc1, Null when NaN
    double perc2 = std::numeric_limits<double>::quiet_NaN();  // MovPerc2, Null when NaN
    QString tabella = QStringLiteral("Movimenti");
};

// The rows of a book written through one database handle: a test installation's, or the
// program's own once it has opened the databases.
class Registro
{
  public:
    // The handle is asked for at each row, so a reopened database is followed.
    explicit Registro(std::function<dao::Database()> database) : m_database(std::move(database)) {}

    void prodotto(const QString &codice, const QString &moneta = QStringLiteral("EUR"),
                  const QString &categoria = QStringLiteral("AZIONARI"),
                  const QString &rischio = QStringLiteral("5"));
    // A client in the register, living in Milan.
    void cliente(long codice, const QString &nome);
    void mandato(const QString &codice, const QString &prodotto, long cliente = 1, long coIntestato = 0);
    // A member of a client group.
    void membroSquadra(long squadra, long cliente);
    // A member of a pair of clients visited together (AbbVisite and the client's CliAbbinamento).
    void abbinato(long abbinamento, long cliente);
    // A visit in the client's visit log; transfers 0, no list type.
    void visita(long cliente, double data, double saldo, double dataSaldo = 0, double versato = 0,
                double prelevato = 0, double percAss = 0, double percTir = 0);
    // One more holder of a mandate: `cliente`, linked to the holder `coIntestato` (0 for none).
    void cointestatario(const QString &mandato, long cliente, long coIntestato = 0);
    // The fee percentages of a product: fee 1 from (perc1, perc2), fee 2 from (perc3, perc4), the
    // share of the commissions paid; NaN leaves a field Null.
    void feeProdotto(const QString &prodotto, double perc1, double perc2, double perc3, double perc4,
                     double percSpese);
    void mandatoCedola(const QString &codice, const QString &prodotto, double cedola, long periodo,
                       int tipoPeriodo, const QString &chiuso = QString());

    // A movement by its causal code, for the tests about the codes themselves. The shipped causals
    // serve: 001 payment (+V), 005 withdrawal (-P), 007/008 transfers (T), 009/010 switches (S),
    // 011 reinvestment (+R), 012/013 gains and losses (X), PM+ and PM-. MovQuote Null when quote
    // is NaN. Movements are numbered 1, 2, ... in the order written.
    void movimento(const QString &mandato, const QString &causale, double data, double importo, double quote,
                   const DettagliMovimento &d = {});
    // The same in the adviser's words: e.g. a payment of `importo` on `data` that buys `quote`
    // units, a withdrawal that sells them.
    void versamento(const QString &mandato, double data, double importo, double quote,
                    const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("001"), data, importo, quote, d);
    }
    void versamentoSuccessivo(const QString &mandato, double data, double importo, double quote,
                              const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("002"), data, importo, quote, d);
    }
    void prelievo(const QString &mandato, double data, double importo, double quote,
                  const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("005"), data, importo, quote, d);
    }
    void trasferimentoEntrata(const QString &mandato, double data, double importo, double quote,
                              const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("007"), data, importo, quote, d);
    }
    void switchEntrata(const QString &mandato, double data, double importo, double quote,
                       const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("009"), data, importo, quote, d);
    }
    void switchUscita(const QString &mandato, double data, double importo, double quote,
                      const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("010"), data, importo, quote, d);
    }
    // A coupon reinvested in units.
    void reinvestimento(const QString &mandato, double data, double importo, double quote,
                        const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("011"), data, importo, quote, d);
    }
    void plusvalenza(const QString &mandato, double data, double importo, double quote,
                     const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("012"), data, importo, quote, d);
    }
    void minusvalenza(const QString &mandato, double data, double importo, double quote,
                      const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("013"), data, importo, quote, d);
    }
    // The gain and the loss of the period (PM+ and PM-).
    void plusDelPeriodo(const QString &mandato, double data, double importo, double quote,
                        const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("PM+"), data, importo, quote, d);
    }
    void minusDelPeriodo(const QString &mandato, double data, double importo, double quote,
                         const DettagliMovimento &d = {})
    {
        movimento(mandato, QStringLiteral("PM-"), data, importo, quote, d);
    }
    // A price of one unit in `moneta` (IndValore holds the same number).
    void indice(const QString &prodotto, double data, double valore,
                const QString &moneta = QStringLiteral("EUR"));
    void cambio(const QString &moneta, double data, double valore);
    void cedola(const QString &mandato, double data, int stato, double importo);
    void tipoElenco(const QString &codice, const QString &categoria);
    // A category of products: its type ("T" securities, "S" valued at 1, "N" others) and the risk
    // class it proposes.
    // `totale` is its total class.
    void categoria(const QString &codice, const QString &tipo = QStringLiteral("N"),
                   const QString &rischio = QStringLiteral("5"), const QString &totale = QStringLiteral("1"));
    // A share of a product counted in a category.
    void ripartizione(const QString &prodotto, const QString &categoria, double percentuale);
    // An entry of the other program's register (Distinte04) and a causal of it with its sign.
    void distinta04(long cliente, double data, const QString &causale, double importo,
                    const QString &moneta = QStringLiteral("EUR"));
    void causaleDistinta(const QString &codice, const QString &segno);
    // A row of a mandate's payment plan: `importo` every month from `data`.
    void rataPiano(const QString &mandato, int indice, double importo, double data);

    // The agenda: the months (1-12) in which a client is due a periodic visit, an intervention type
    // with its colour, a client's periodic template of a month for an intervention (ApAnno the year
    // mark), an appointment at a moment (day + time as fraction), and a pairing for joint visits.
    void visiteNeiMesi(long cliente, std::initializer_list<int> mesi);
    void tipoIntervento(const QString &codice, const QString &descrizione, long long colore = 0);
    void modelloVisita(long cliente, int mese, const QString &intervento, int anno = 0);
    void appuntamento(long cliente, double data, const QString &intervento,
                      const QString &stato = QStringLiteral("A"), const QString &note = QStringLiteral(" "));
    void abbinamento(long numero, long cliente);

  protected:
    void esegui(const QString &sql, const dao::Params &params = {}) const;

  private:
    std::function<dao::Database()> m_database;
    long m_codice = 0;
};

// A client's book on a fresh installation of its own. Client 1 is the client under test; "ALT" is
// a "+" causal of another type.
class Libro : public Registro
{
  public:
    Libro();

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};

    // The first column of the first row of a query, as a whole number (0 when there is none).
    long long conta(const QString &sql, const dao::Params &params = {}) const;
    // The rows of a query, each one's fields as the runtime prints them (decimal comma), joined by "|".
    QStringList righe(const QString &sql, const dao::Params &params = {}) const;
};

} // namespace testsupport
