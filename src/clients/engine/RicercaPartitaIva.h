#pragma once
// The search of clients by VAT number or tax code behind the duplicate check of the client record:
// one fixed-width line per client found, for the pick list.
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro::clienti
{

// Past this many clients that are not the current one the user is asked whether to list them all.
constexpr int kLimiteElencoLungo = 200;

// One line of the pick list: the code right-aligned to 6, "-", the number as stored, "-", then the
// name (30), address (20), town (30) and province (2), padded or cut, separated by blanks.
QString RigaPartitaIva(std::int32_t codice, const QString &numero, const QString &ragsoc,
                       const QString &indirizzo, const QString &localita, const QString &provincia);

// The text searched: trimmed, and when it holds a blank, up to and including the first one.
QString TestoPartitaIva(const QString &testo);

struct EsitoPartitaIva {
    QStringList righe;
    std::vector<std::int32_t> codici; // one per line
    int conta = 0;                    // clients found other than the current one
    bool perPartitaIva = false;       // searched the VAT number (else the tax code)
    bool riuscita = true;
    QString errore;
};

// Numbers search CliPartitaIva (equal at 11 characters, else as a prefix), other texts
// CliCodiceFiscale (equal from 16, else as a prefix). `chiediTutto` is asked once, when the
// count passes the limit: false stops the list there. `codiceCorrente` is the stored client the
// record holds, not counted (0 for a record whose client is not stored yet).
EsitoPartitaIva CercaPartitaIva(const dao::Database &db, const QString &testo, std::int32_t codiceCorrente,
                                const std::function<bool()> &chiediTutto);

} // namespace nivaro::clienti
