#pragma once
// The movements the movement copy lists and then copies: a client's movements of a period, of the
// mandates he holds in his own right, all of them or one, by product group, mandate and date.
#include "mandates/engine/CopiaFittizia.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

// What a list was made of; the copy reads the same movements again with it.
struct CriteriCopiaMovimenti {
    std::int32_t cliente = 0;
    long dal = 0;
    long al = 0;
    QString mandato; // blank: every mandate
    QString tabMovimenti;
};

// A row of the list: only what it shows, so that a long list stays small.
struct MovimentoElencato {
    QString mandato;
    QString prodotto;
    QString gruppo;
    QString descrizione;
    double importo = 0;
    double quote = 0;
    double indice = 0;
    long long identitaProdotto = 0; // the product's row read with the mandate
};

// The product's row a listed mandate showed with it.
struct ProdottoElencato {
    QString mandato;
    long long identita = 0;
};
std::vector<ProdottoElencato> ProdottiElencati(const std::vector<MovimentoElencato> &righe);

// Each movement to copy takes the product's row its mandate showed in the list: a new mandate is
// written under that row only. A mandate the list did not show takes none, and is not copied.
void ProdottiComeElencati(std::vector<MovimentoDaCopiare> &movimenti,
                          const std::vector<ProdottoElencato> &elencati);

std::vector<MovimentoElencato> ElencoCopiaMovimenti(const dao::Database &dati,
                                                    const CriteriCopiaMovimenti &c);

// The same movements, in the same order, whole as the copy writes them.
std::vector<MovimentoDaCopiare> MovimentiDaCopiare(const dao::Database &dati, const CriteriCopiaMovimenti &c);

struct MandatoCliente {
    QString mandato;
    QString prodotto;
    long long identita = 0; // the mandate's row read
};

// The mandates of the client's holder rows, by code.
std::vector<MandatoCliente> MandatiCliente(const dao::Database &dati, std::int32_t cliente);

} // namespace nivaro
