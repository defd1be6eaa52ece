#pragma once
// The appointment record (table Appuntamenti of the visits file): appointments and the periodic
// visit templates of the clients, one row per client, moment and intervention. Rows are deleted by
// a mark and revived by the next write of their key.
#include "common/Avviso.h"
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro
{

// The client of the appointments that concern no particular client.
inline constexpr std::int32_t kClienteGenerico = 999999999;

// ApData of a day at hours:minutes, rounded to the whole minute.
double DataOraAppuntamento(long giorno, int ore, int minuti);
// A moment rounded to the whole minute: the key holds a double, so every write and every seek
// goes through here and a seek finds what a write stored, however the moment was computed.
double ArrotondaMinuto(double data);

// Periodic templates are dated the 1st of their month in 1900: 2 (January) ... 336 (December).
long SerialeModello(int mese);
long FineMeseModello(int mese); // the last day of that month in 1900
int MeseModello(double data);   // the month of a template's date
bool EModello(double data);     // a date within 1900
// A day an appointment may fall on: after the templates' year 1900 and within the book's dates
// (up to 31/12/2199).
bool GiornoAppuntamento(long giorno);
// ApAnno: the last two digits of a year (26 for 2026).
int AnnoBreve(int anno);

struct ChiaveAppuntamento {
    std::int32_t cliente = 0;
    double data = 0;
    QString azione;
};

struct Appuntamento {
    std::int32_t cliente = 0;
    double data = 0; // day serial with the time as fraction
    QString azione;  // intervention code
    QString note;
    QString stato; // one letter of tabStatiApp
    QString causa;
    QString cancellato = QStringLiteral("N"); // ApDelete as read; every write stores "N"
    int anno = 0;                             // ApAnno
    float allarme = 0;                        // minutes before the start; 0 none
    QString documento;
    int durata = 0; // half-hour slots after the first
    // The client's row as the screen showed it (0: none known): a new row is written only under it,
    // not under another client given the code since, and never with 0. Not stored.
    long long identitaCliente = 0;
    // The row read (its rowid; 0: not known): a row made under the key since, after a deletion, is
    // another appointment whatever it holds. Not stored.
    long long identita = 0;

    ChiaveAppuntamento chiave() const { return {cliente, data, azione}; }
    bool cancellatoS() const { return cancellato == QLatin1String("S"); }
};

// How the row of a key stands, when a write comes, against that row as the screen read it.
enum class Conflitto {
    Nessuno,   // as read
    Cambiato,  // another operator changed it since
    Cancellato // another operator deleted it since (or marked it deleted)
};

// The number of a write refused because a code typed in the panel (its intervention) is not in the
// book when the row is written: its text is the box's own message.
inline constexpr int kCodiceNonCodificato = 30001;

// What a write did: nothing was changed when it failed, and the database's own text says why, or
// `conflitto` says which change of another operator stopped it.
struct EsitoScrittura {
    bool riuscita = true;
    int numero = 0;
    QString testo;
    Conflitto conflitto = Conflitto::Nessuno;
    // The change met is this process's own (the user's, through another screen): no other
    // operator's.
    bool proprio = false;
    explicit operator bool() const { return riuscita; }
};

bool StessaChiave(const ChiaveAppuntamento &a, const ChiaveAppuntamento &b);
// Whether two reads of one row hold the same values.
bool StessoAppuntamento(const Appuntamento &a, const Appuntamento &b);
// The box that tells the user another operator's change stopped a write (`proprio`: the user's own
// change, which names no one); `seguito` is its second line (what happens now).
Avviso AvvisoConflitto(Conflitto conflitto, const QString &seguito, int pulsanti, bool proprio = false);

// The intervention of an appointment that has none ("." or blank).
bool SenzaIntervento(const QString &azione);

// A periodic template as the screen read it when the user took it: the visit generated from it is
// written, and the template marked with its year, only while the template is still so (another
// operator may have generated the month's visit, or deleted the reason, meanwhile).
struct ModelloLetto {
    ChiaveAppuntamento chiave;
    RecordLetto letto;
    // The template's client as the screen showed him with it, by his row: the visit goes under
    // that row only.
    long long identitaCliente = 0;
};

// A table recordset on Appuntamenti by its key, held for a screen's lifetime.
class ArchivioAppuntamenti
{
  public:
    // Opens the table; on failure asks "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'" with the error
    // (Retry / Cancel) through `chiedi`. False after Cancel.
    bool apri(const dao::Database &visite, const Chiedi &chiedi);
    bool aperto() const { return m_rs.isOpen(); }
    void chiudi();

    // The row of a key, deleted or not (see cancellatoS()), with its identity.
    std::optional<Appuntamento> trova(const ChiaveAppuntamento &chiave);
    // Seeks the key: adds the row when missing, else edits it; every field written, ApDelete "N".
    EsitoScrittura scrivi(const Appuntamento &a);
    // ApDelete "S" on the row of the key; nothing when there is none.
    EsitoScrittura cancella(const ChiaveAppuntamento &chiave);
    // Removes the row of `da` and writes `a` (every field), all or nothing. `da` equal to the key
    // of `a` rewrites that row.
    EsitoScrittura sposta(const ChiaveAppuntamento &da, const Appuntamento &a);
    // The rows of a template's key as they are now, for ModelloLetto (its client's identity is the
    // one the caller's screen showed).
    ModelloLetto leggiModello(const ChiaveAppuntamento &chiave) const;
    // Whether the row of the key stands as this process itself last wrote it (a deletion mark
    // included): a change met on it is the user's own.
    bool cambioProprio(const ChiaveAppuntamento &chiave) const;
    // Writes `a` (every field) and sets ApAnno := `anno` on the row of `modello` when there is
    // one, all or nothing.
    EsitoScrittura scriviEMarcaAnno(const Appuntamento &a, const ModelloLetto &modello, int anno);
    // Removes the row of `da` when given, writes `a` (every field) and, when `modello` is given,
    // sets ApAnno := `anno` on its row when there is one: all or nothing. A template no longer as
    // read writes nothing, and `conflitto` says what was found.
    EsitoScrittura incolla(const std::optional<ChiaveAppuntamento> &da, const Appuntamento &a,
                           const std::optional<ModelloLetto> &modello, int anno);
    // ApDelete "S" on the row of `chiave` and, when given, ApAnno 0 on the row of `modello`: all or
    // nothing; nothing when `chiave` has no row.
    EsitoScrittura cancellaEAzzera(const ChiaveAppuntamento &chiave,
                                   const std::optional<ChiaveAppuntamento> &modello);
    // ApStato := `stato` on the row of each key still live in the state read with it, all or
    // nothing.
    struct StatoLetto {
        ChiaveAppuntamento chiave;
        QString stato;
        long long identita = 0; // the row shown (0: not known)
    };
    EsitoScrittura impostaStato(const std::vector<StatoLetto> &righe, const QString &stato);

    // Runs `scrittura` only when the row of `letto`'s key still holds `letto`, in one transaction
    // with it under the file's write lock: a change or a deletion another operator made since the
    // screen read the row is never written over unseen. Otherwise nothing is written and
    // `conflitto` says what was found.
    EsitoScrittura seComeLetto(const Appuntamento &letto, const std::function<EsitoScrittura()> &scrittura);
    // Gives the row of `chiave` back its state `stato` while it still holds the held state `tenuto`
    // this operator marked it with, and is the row `identita` (when known, above 0); nothing else of
    // the row is written, whoever changed it.
    EsitoScrittura ripristinaStato(const ChiaveAppuntamento &chiave, long long identita,
                                   const QString &tenuto, const QString &stato);
    // The same for a form the user filled: a change found is written over when `chiedi` answers
    // Yes to "… SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?" (No the default), and is left in
    // `conflitto`, nothing written, otherwise. The Yes holds for the row as it was asked about: a
    // change since is asked again, a deletion since writes nothing.
    EsitoScrittura seComeLettoOConfermato(const Appuntamento &letto,
                                          const std::function<EsitoScrittura()> &scrittura,
                                          const Chiedi &chiedi);

  private:
    // seComeLetto against `atteso`, leaving in `trovato` the row found by the check.
    EsitoScrittura seComeAtteso(const Appuntamento &atteso, const std::function<EsitoScrittura()> &scrittura,
                                std::optional<Appuntamento> *trovato);
    bool cerca(const ChiaveAppuntamento &chiave);
    // Inside the write's transaction: how the template stands against the row read.
    Conflitto conflittoModello(const ModelloLetto &modello, bool &proprio);
    // `tenuta`: the intervention the row moved held, which is not looked up again.
    void scriviRiga(const Appuntamento &a, const QString &tenuta = QString());
    // Inside the write's transaction: the row of the key read again (and so known to the guard
    // over shared rows as read), and whether it is there deleted.
    std::optional<Appuntamento> rileggi(const ChiaveAppuntamento &chiave);
    bool segnaCancellata(const ChiaveAppuntamento &chiave);
    // Whether the row of the key still carries `anno` (ApAnno), read in the transaction.
    bool segnaAnno(const ChiaveAppuntamento &chiave, int anno);
    void impostaAnno(const ChiaveAppuntamento &chiave, int anno);
    EsitoScrittura inTransazione(const std::function<void()> &passi);
    dao::Database m_db;
    dao::Recordset m_rs;
};

// The record of the current row of a recordset or cursor over Appuntamenti; its identity when the
// query gives the rowid as IdAppuntamento.
Appuntamento LeggiAppuntamento(const dao::Recordset &rs);
// A field of an appointment query's current row: Null as blank, or as 0.
QString TestoAppuntamento(const dao::Recordset &rs, const char *campo);
double NumeroAppuntamento(const dao::Recordset &rs, const char *campo);

} // namespace nivaro
