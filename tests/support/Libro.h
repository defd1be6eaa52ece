#pragma once
// A client's book in a few rows, on a fresh installation: products, mandates, movements, prices,
// exchange rates and coupons. Client 1 is the client under test.
#include "support/Installazione.h"

#include <QString>

namespace testsupport
{

// A date well inside the range of the stored data.
inline constexpr long D = 45000;

class Libro
{
  public:
    Libro();

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};

    // The shipped causals serve: 001 payment (+V), 005 withdrawal (-P), 007/008 transfers (T),
    // 009/010 switches (S), 011 reinvestment (+R), 012/013 gains and losses (X), PM+ and PM-.
    // "ALT" is a "+" causal of another type.
    void prodotto(const QString &codice, const QString &moneta = QStringLiteral("EUR"),
                  const QString &categoria = QStringLiteral("AZIONARI"),
                  const QString &rischio = QStringLiteral("5"));
    void mandato(const QString &codice, const QString &prodotto, long cliente = 1, long coIntestato = 0);
    void mandatoCedola(const QString &codice, const QString &prodotto, double cedola, long periodo,
                       int tipoPeriodo, const QString &chiuso = QString());
    // MovQuote Null when quote is NaN.
    void movimento(const QString &mandato, const QString &causale, double data, double quote, double importo,
                   double spese = 0, double commissioni = 0,
                   const QString &tabella = QStringLiteral("Movimenti"));
    // The same in the adviser's words: a payment of `importo` on `data` that buys `quote` units
    // (causal 001), a withdrawal that sells them (005).
    void versamento(const QString &mandato, double data, double importo, double quote)
    {
        movimento(mandato, QStringLiteral("001"), data, quote, importo);
    }
    void prelievo(const QString &mandato, double data, double importo, double quote)
    {
        movimento(mandato, QStringLiteral("005"), data, quote, importo);
    }
    void indice(const QString &prodotto, double data, double valore);
    void cambio(const QString &moneta, double data, double valore);
    void cedola(const QString &mandato, double data, int stato, double importo);
    void tipoElenco(const QString &codice, const QString &categoria);

    // The first column of the first row of a query, as a whole number (0 when there is none).
    long long conta(const QString &sql, const dao::Params &params = {}) const;

  private:
    long m_codice = 0;
};

} // namespace testsupport
