#pragma once
// A client's book in a few rows, on a fresh installation: products, mandates, movements, prices,
// exchange rates and coupons. Client 1 is the client under test.
#include "support/Installazione.h"

#include <QString>

namespace testsupport
{

// A date well inside the range of the stored data.
inline constexpr long D = 45000;

// What a movement carries besides its amount and units, and the table it goes to.
struct DettagliMovimento {
    double spese = 0;
    double commissioni = 0;
    QString tabella = QStringLiteral("Movimenti");
};

class Libro
{
  public:
    Libro();

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};

    void prodotto(const QString &codice, const QString &moneta = QStringLiteral("EUR"),
                  const QString &categoria = QStringLiteral("AZIONARI"),
                  const QString &rischio = QStringLiteral("5"));
    // A client in the register, living in Milan.
    void cliente(long codice, const QString &nome);
    void mandato(const QString &codice, const QString &prodotto, long cliente = 1, long coIntestato = 0);
    void mandatoCedola(const QString &codice, const QString &prodotto, double cedola, long periodo,
                       int tipoPeriodo, const QString &chiuso = QString());

    // The shipped causals serve: 001 payment (+V), 005 withdrawal (-P), 007/008 transfers (T),
    // 009/010 switches (S), 011 reinvestment (+R), 012/013 gains and losses (X), PM+ and PM-.
    // "ALT" is a "+" causal of another type.
    // A movement by its causal code, for the tests about the codes themselves. MovQuote Null when
    // quote is NaN.
    void movimento(const QString &mandato, const QString &causale, double data, double quote, double importo,
                   double spese = 0, double commissioni = 0,
                   const QString &tabella = QStringLiteral("Movimenti"));
    // The same in the adviser's words: e.g. a payment of `importo` on `data` that buys `quote`
    // units, a withdrawal that sells them.
    void versamento(const QString &mandato, double data, double importo, double quote,
                    const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("001"), mandato, data, importo, quote, d);
    }
    void versamentoSuccessivo(const QString &mandato, double data, double importo, double quote,
                              const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("002"), mandato, data, importo, quote, d);
    }
    void prelievo(const QString &mandato, double data, double importo, double quote,
                  const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("005"), mandato, data, importo, quote, d);
    }
    void trasferimentoEntrata(const QString &mandato, double data, double importo, double quote,
                              const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("007"), mandato, data, importo, quote, d);
    }
    void switchEntrata(const QString &mandato, double data, double importo, double quote,
                       const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("009"), mandato, data, importo, quote, d);
    }
    void switchUscita(const QString &mandato, double data, double importo, double quote,
                      const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("010"), mandato, data, importo, quote, d);
    }
    // A coupon reinvested in units.
    void reinvestimento(const QString &mandato, double data, double importo, double quote,
                        const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("011"), mandato, data, importo, quote, d);
    }
    void plusvalenza(const QString &mandato, double data, double importo, double quote,
                     const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("012"), mandato, data, importo, quote, d);
    }
    void minusvalenza(const QString &mandato, double data, double importo, double quote,
                      const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("013"), mandato, data, importo, quote, d);
    }
    // The gain and the loss of the period (PM+ and PM-).
    void plusDelPeriodo(const QString &mandato, double data, double importo, double quote,
                        const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("PM+"), mandato, data, importo, quote, d);
    }
    void minusDelPeriodo(const QString &mandato, double data, double importo, double quote,
                         const DettagliMovimento &d = {})
    {
        registra(QStringLiteral("PM-"), mandato, data, importo, quote, d);
    }
    void indice(const QString &prodotto, double data, double valore);
    void cambio(const QString &moneta, double data, double valore);
    void cedola(const QString &mandato, double data, int stato, double importo);
    void tipoElenco(const QString &codice, const QString &categoria);

    // The first column of the first row of a query, as a whole number (0 when there is none).
    long long conta(const QString &sql, const dao::Params &params = {}) const;

  private:
    void registra(const QString &causale, const QString &mandato, double data, double importo, double quote,
                  const DettagliMovimento &d)
    {
        movimento(mandato, causale, data, quote, importo, d.spese, d.commissioni, d.tabella);
    }

    long m_codice = 0;
};

} // namespace testsupport
