#pragma once
// Copies of a client's mandates or movements onto a fictitious client: an existing client or a new
// one made as a copy of the source client, new mandates coded after their source, and their
// movements. The screens build what the user reads from the outcome.
#include "common/Avviso.h"
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

// A new client's name from the source name and the suffix, padded to 35. The mandate copy
// shortens the name to keep the suffix whole; the movement copy joins them and cuts at 35.
enum class RegolaNomeCopia { Accorcia, Taglia };
QString NomeClienteCopia(const QString &nome, const QString &suffisso, RegolaNomeCopia regola);

// The registration date of a copy from its three boxes: today when they make no valid date.
long DataRegistrazioneCopia(const QString &giorno, const QString &mese, const QString &anno, long oggi);
// The suffix of a new client's name left blank: the date as "ddmmyy".
QString SuffissoCopia(long giorno);

// The code of a copy of `mandato`: the code followed by the first of "A"-"Z", "a"-"z" that Mandati
// lacks. Keys ignore case, so "a" is taken once "A" is. Empty when none is free or when the code
// would not fit ManMandato.
QString CodiceCopia(const dao::Database &dati, const QString &mandato);

// Who receives the copy. A new client is named after the source client as Clienti holds it.
struct ClienteCopia {
    std::int32_t origine = 0;      // the source client
    std::int32_t destinazione = 0; // an existing client; 0 makes a new one
    QString suffisso;              // of the new client's name
    // The rows the screen read under those codes (IdentitaRiga): the source client when its list
    // was made, the target when its box was checked. The copy writes under, or copies, those rows
    // only; another row under the code is the other operator's. 0: the screen read none, and the
    // copy takes the row its own first look-up finds, before anything is asked.
    long long identitaOrigine = 0;
    long long identitaDestinazione = 0;
};

// A row of the mandate list: the figure in euro, the units and the index (in its currency) as the
// list gives them, and the rate that turned the index into euro.
struct RigaCopiaMandato {
    QString mandato;
    QString prodotto;
    double importo = 0;
    double quote = 0;
    double indice = 0;
    QString monetaIndice;
    bool senzaIndice = false; // the product keeps no index: units are the amount, index 1
    double cambio = 1;        // units of the index currency for one euro
    // The mandate's and the product's rows as the list read them: only those are copied from and
    // written under.
    long long identitaMandato = 0;
    long long identitaProdotto = 0;
};

// A listed movement, with the product of its mandate. Null fields stay Null in the copy.
struct MovimentoDaCopiare {
    QString mandato;
    QString prodotto;
    dao::Value data, causale, importo, indice, quote, spese, commissioni;
    dao::Value monetaImp, importoMon, monetaInd, indiceMon, indiceCmb;
    // The product's row as the list showed it with the mandate: a new mandate is written under
    // that row only.
    long long identitaProdotto = 0;
};

// The mandate a movement copy writes into, as typed or chosen, and its row as the screen's list
// read it. 0: the screen read none (a code typed), and the copy takes the row its own first
// look-up finds, before anything is asked.
struct MandatoDestinazione {
    MandatoDestinazione(const QString &c = {}, long long i = 0) : codice(c), identita(i) {}
    QString codice;
    long long identita = 0;
};

enum class StatoCopia {
    Fatta,      // every row was handled (some may have been skipped)
    Rinunciata, // the user said No or cancelled the new client: nothing written
    Rifiutata,  // the target client or mandate does not exist, or is not the row the screen read:
                // nothing written
    Interrotta  // a write failed: the mandate copy rolled back whole, the movement copy that mandate
};

struct MandatoCopiato {
    QString origine;
    QString copia; // the new code, or the target mandate
    long movimenti = 0;
};

struct MandatoSaltato {
    QString origine;
    QString motivo;
};

struct EsitoCopia {
    StatoCopia stato = StatoCopia::Fatta;
    std::int32_t cliente = 0; // the client that received the copy
    QString nomeCliente;      // a new client's name, padded to 35
    std::vector<MandatoCopiato> copiati;
    std::vector<MandatoSaltato> saltati;
    long movimenti = 0;
    QString errore; // why it was refused or stopped
};

// Copies each row as a new mandate of the target (every field of the source mandate, the site
// password blank), its holder row and one opening payment on `data` of the row's figures rounded as
// the list shows them: the amount in euro, the index in its currency with the row's rate, so the
// copy is worth what it cost on the day. The new client and every mandate are one transaction: a
// failed write leaves nothing of the copy. `tabellaMovimenti` names the movements table in use. A
// new client is asked for first (title "NUOVO CLIENTE"), before anything is locked; gCodCliente is
// the source client while it is made. A row whose mandate or product is no longer the one the list
// read is skipped and named; a source client or a target that is no longer the one the screen read
// stops the copy, nothing of it written.
EsitoCopia CopiaMandati(const dao::Database &dati, const ParametriProgramma &parametri,
                        const QString &tabellaMovimenti, const ClienteCopia &cliente,
                        const std::vector<RigaCopiaMandato> &righe, long data, const Chiedi &chiedi);

// How the movement copy commits: the whole copy at once (a copy broken off leaves nothing of
// itself), or each movement on its own.
enum class CommitCopia { Tutta, PerMovimento };

// Writes the movements again, with new codes and MovTipo "I": into `mandatoDestinazione` when it is
// given (no mandate made; the client stays the source client unless a target is given), otherwise
// into a new blank mandate of the target per source mandate, in the order given. A new client is
// asked for first, before anything is locked, and written with the copy.
EsitoCopia CopiaMovimenti(const dao::Database &dati, const QString &tabellaMovimenti,
                          const ClienteCopia &cliente, const std::vector<MovimentoDaCopiare> &movimenti,
                          const MandatoDestinazione &mandatoDestinazione, const Chiedi &chiedi,
                          CommitCopia commit = CommitCopia::Tutta);

} // namespace nivaro
