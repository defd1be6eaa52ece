#pragma once
// A small book for the limit tables: products with prices, mandates with their holders,
// movements, clients and default limits, on a database built from the schema.
#include "data/RecordLetto.h"
#include "data/TabelleLimiti.h"
#include "platform/dao/Workspace.h"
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

// The client's limits written as the limits editor's save writes them: in one transaction that
// finds the client and his mandates as the editor read them (read with `letti` when it showed
// them) and his rows as `letti` holds. False, with nothing written, when any is not so. Raises
// dao::Error as the write does.
inline bool
ScriviComeLEditore(const dao::Database &dati, int cliente, const nivaro::RecordLetto &letti,
                   const std::vector<std::pair<QString, nivaro::personalizzazione::LimitiMemorizzati>> &righe,
                   int oggi)
{
    const auto genitori = nivaro::personalizzazione::LeggiGenitoriLimiti(dati, cliente);
    dao::Transaction t(dati);
    if (letti.controlla(dati).stato != nivaro::RecordLetto::Stato::Invariato ||
        nivaro::personalizzazione::ScriviLimitiCliente(dati, cliente, righe, oggi, genitori))
        return false;
    t.commit();
    return true;
}

} // namespace testlimiti
