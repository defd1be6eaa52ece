#pragma once
// A small book for the limit tables: products with prices, mandates with their holders,
// movements, clients and default limits, on a database built from the schema.
#include "support/Installazione.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace testlimiti
{

inline constexpr int kOggi = 45000;

class Libro
{
  public:
    Libro();
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};

    void prodotto(const QString &codice, const QString &gruppo, double prezzo,
                  const QString &categoria = QStringLiteral("AZ"));
    // Holders: client code and CoIntestato (0 his own name).
    void mandato(const QString &mandato, const QString &prodotto,
                 std::initializer_list<std::pair<int, int>> intestatari);
    void movimento(const QString &mandato, const QString &causale, double quote,
                   const QString &tabella = QStringLiteral("Movimenti"));
    void cliente(int codice);
    void difetti(const QString &prodotto, std::initializer_list<double> otto);
    void riga(int cliente, const QString &chiave, std::initializer_list<QVariant> valori,
              const QVariant &data = {});

    // A Performance or PersPortafoglio row as text, for comparing whole tables.
    QStringList tabella(const QString &sql) const;

  private:
    int m_movimento = 0;
};

} // namespace testlimiti
