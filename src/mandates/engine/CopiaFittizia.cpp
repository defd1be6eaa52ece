#include "mandates/engine/CopiaFittizia.h"

#include "common/Date.h"
#include "common/Globali.h"
#include "data/CreazioneClienti.h"
#include "data/GlobaliDati.h"
#include "data/NumeroMovimento.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"

#include <optional>

namespace nivaro
{

namespace
{

constexpr int kLunghezzaNome = 35;

dao::Value Numero(std::int32_t n)
{
    return dao::Value(static_cast<long long>(n));
}

bool Esiste(const dao::Database &dati, const QString &sql, const dao::Value &chiave)
{
    return dati.firstRow(sql, {chiave}).has_value();
}

bool MandatoEsiste(const dao::Database &dati, const QString &mandato)
{
    return Esiste(dati, QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = ?"), mandato);
}

// The source client read (`identita`) is gone: by the user's own hand, through another screen, or
// another operator's.
QString ClienteCancellato(const dao::Database &dati, std::int32_t cliente, long long identita)
{
    return MessaggioClienteCancellato(dati, cliente, identita);
}

// The client row `identita` under its code: 0 finds none.
bool ClienteLetto(const dao::Database &dati, std::int32_t cliente, long long identita)
{
    return RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), Numero(cliente),
                      identita);
}

// The row the copy writes under, found again in the copy's transaction as the screen or the copy's
// first look-up read it: another operator may have deleted it since, or made another under its code.
void RichiediRiga(const dao::Database &dati, const QString &tabella, const QString &colonna,
                  const dao::Value &valore, long long identita, const QString &messaggio)
{
    if (!RigaEsiste(dati, tabella, colonna, valore, identita))
        throw dao::Error(dao::err::RecordDeleted, messaggio);
}

void RichiediCliente(const dao::Database &dati, std::int32_t cliente, long long identita)
{
    RichiediRiga(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), Numero(cliente), identita,
                 QStringLiteral("CLIENTE DI DESTINAZIONE INESISTENTE"));
}

void RichiediMandato(const dao::Database &dati, const QString &mandato, long long identita)
{
    RichiediRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), mandato, identita,
                 QStringLiteral("MANDATO DI DESTINAZIONE INESISTENTE"));
}

// The new client copies the source client as read: one another operator made under its code since
// is not copied.
void RichiediOrigine(const dao::Database &dati, std::int32_t cliente, long long identita)
{
    if (!ClienteLetto(dati, cliente, identita))
        throw dao::Error(dao::err::RecordDeleted, ClienteCancellato(dati, cliente, identita));
}

int DecimaliFormato(const QString &formato)
{
    const int punto = formato.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : static_cast<int>(formato.size() - punto - 1);
}

// The client rows the copy goes by, as the screen or the copy's first look-up read them.
struct RigheCliente {
    long long destinazione = 0; // the client that receives the copy, once known
    long long origine = 0;      // the source client a new client copies
};

// The target of the copy; false when it stops there (the outcome says why). Given `daScrivere`, a
// new client is only asked for: the flag says that the caller writes it (ScriviDuplicaCliente),
// in its own transaction. A source client the screen read and no longer there stops the copy before
// anything is asked (dao::Error).
bool ScegliCliente(const dao::Database &dati, const ClienteCopia &c, RegolaNomeCopia regola,
                   bool restaOrigine, const Chiedi &chiedi, EsitoCopia &e, RigheCliente &righe,
                   bool *daScrivere = nullptr)
{
    if (c.destinazione != 0) {
        // A target the screen did not look up is taken as found here.
        righe.destinazione =
            c.identitaDestinazione > 0 ? c.identitaDestinazione : IdentitaCliente(dati, c.destinazione);
        if (!ClienteLetto(dati, c.destinazione, righe.destinazione)) {
            e.stato = StatoCopia::Rifiutata;
            e.errore = QStringLiteral("CLIENTE DI DESTINAZIONE INESISTENTE");
            return false;
        }
        e.cliente = c.destinazione;
        return true;
    }
    if (restaOrigine) {
        e.cliente = c.origine;
        return true;
    }
    // The name as stored, never what the current-client record holds of another client.
    const auto nome = dati.firstRow(
        QStringLiteral("SELECT CliRagsoc, rowid FROM Clienti WHERE CliCodice = ?"), {Numero(c.origine)});
    if (!nome) {
        if (c.identitaOrigine > 0)
            throw dao::Error(dao::err::RecordDeleted, ClienteCancellato(dati, c.origine, c.identitaOrigine));
        e.stato = StatoCopia::Rifiutata;
        e.errore = QStringLiteral("CODICE CLIENTE INESISTENTE");
        return false;
    }
    righe.origine = static_cast<long long>((*nome)[1].toDouble());
    if (c.identitaOrigine > 0 && righe.origine != c.identitaOrigine)
        throw dao::Error(dao::err::RecordDeleted, ClienteCancellato(dati, c.origine, c.identitaOrigine));
    e.nomeCliente = NomeClienteCopia((*nome)[0].toString(), c.suffisso, regola);
    const int risposta = Risposta(chiedi, {QStringLiteral("Creo il nuovo Cliente ") + e.nomeCliente,
                                           vb::vbQuestion + vb::vbYesNo, QStringLiteral("NUOVO CLIENTE")});
    if (risposta != vb::vbYes) {
        e.stato = StatoCopia::Rinunciata;
        return false;
    }
    // The new client copies the current one.
    gCodCliente = c.origine;
    if (daScrivere) {
        const std::int32_t pronto = PreparaDuplicaCliente(e.nomeCliente, chiedi);
        *daScrivere = pronto == kDuplicaDaScrivere;
        e.cliente = *daScrivere ? 0 : pronto;
        if (*daScrivere) return true;
    } else {
        e.cliente = DuplicaCliente(e.nomeCliente, chiedi);
    }
    if (e.cliente == 0) {
        e.stato = StatoCopia::Rinunciata;
        return false;
    }
    // The client of the new client's name the user chose, as found just now.
    righe.destinazione = IdentitaCliente(dati, e.cliente);
    return true;
}

// The new client, written in the copy's transaction from the source client read, which must still
// be the row the copy read: its identity is then the one the copy writes under.
void ScriviNuovoCliente(const dao::Database &dati, const ClienteCopia &c, EsitoCopia &e, RigheCliente &righe)
{
    RichiediOrigine(dati, c.origine, righe.origine);
    gCodCliente = c.origine;
    e.cliente = ScriviDuplicaCliente(e.nomeCliente);
    righe.destinazione = IdentitaCliente(dati, e.cliente);
}

// The next movement code, read once per transaction (which holds the write lock) and counted on.
class NumeriMovimento
{
  public:
    NumeriMovimento(const dao::Database &dati, const QString &tabella) : m_dati(dati), m_tabella(tabella) {}
    void rileggi() { m_prossimo = 0; }
    long prossimo()
    {
        if (m_prossimo == 0) {
            m_prossimo = CalcolaNuovoNumero(m_dati, m_tabella,
                                            QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"));
            if (m_prossimo == 0)
                throw dao::Error(dao::err::CantOpenDatabase,
                                 QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"));
        }
        return m_prossimo++;
    }

  private:
    const dao::Database &m_dati;
    QString m_tabella;
    long m_prossimo = 0;
};

void AggiungiIntestatario(const dao::Database &dati, const QString &mandato, std::int32_t cliente)
{
    if (dati.firstRow(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                      {mandato, Numero(cliente)}))
        return;
    dati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                "VALUES (?, ?, 0, ' ')"),
                 {mandato, Numero(cliente)});
}

// Every field of the source row, whatever their number and order, but the code, the product and
// the site password: a fictitious client does not get the real client's. Only the row `identita`
// the list read is copied: false when it is gone.
bool CopiaRigaMandato(const dao::Database &dati, const QString &origine, long long identita,
                      const QString &copia, const QString &prodotto)
{
    QStringList campi, valori;
    for (const dao::FieldInfo &f : dati.fields(QStringLiteral("Mandati"))) {
        const QString nome = f.name;
        campi << QLatin1Char('"') + nome + QLatin1Char('"');
        if (nome.compare(QLatin1String("ManMandato"), Qt::CaseInsensitive) == 0 ||
            nome.compare(QLatin1String("ManProdotto"), Qt::CaseInsensitive) == 0)
            valori << QStringLiteral("?");
        else if (nome.compare(QLatin1String("ManPassWd"), Qt::CaseInsensitive) == 0)
            valori << QStringLiteral("' '");
        else
            valori << QLatin1Char('"') + nome + QLatin1Char('"');
    }
    // The two bound values follow the order of their fields in the table.
    dao::Params params;
    for (const dao::FieldInfo &f : dati.fields(QStringLiteral("Mandati"))) {
        if (f.name.compare(QLatin1String("ManMandato"), Qt::CaseInsensitive) == 0) params.push_back(copia);
        if (f.name.compare(QLatin1String("ManProdotto"), Qt::CaseInsensitive) == 0)
            params.push_back(prodotto);
    }
    params.push_back(origine);
    params.push_back(dao::Value(identita));
    return dati.execute(QStringLiteral("INSERT INTO Mandati (") + campi.join(QStringLiteral(", ")) +
                            QStringLiteral(") SELECT ") + valori.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM Mandati WHERE ManMandato = ? AND rowid = ?"),
                        params) > 0;
}

void ScriviMandatoVuoto(const dao::Database &dati, const QString &copia, const QString &prodotto)
{
    dati.execute(
        QStringLiteral(
            "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManScadenza, "
            "ManScadenzaImp, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManISIN, "
            "ManEmissioneDat, ManEmissioneImp, ManAcquistoDat, ManAcquistoImp, ManCedola, "
            "ManCommissioni, ManTassazione, ManContraente, ManAssicurato, ManNote, ManSito, ManUId, "
            "ManPassWd, ManFrazionamento, ManPercorso, ManDAS, ManMappa) VALUES (?, ?, '00', '0', 0, "
            "0, 0, 0, 0, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', "
            "' ', 'F')"),
        {copia, prodotto});
}

// Only names from the program's fixed list reach SQL text.
QString InsertMovimento(const QString &tabella)
{
    ControllaNomeTabella(tabella);
    return QStringLiteral("INSERT INTO ") + tabella +
           QStringLiteral(
               " (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote, "
               "MovSpese, MovCommissioni, MovTipo, MovMonetaImp, MovImportoMon, MovMonetaInd, "
               "MovIndiceMon, MovIndiceCmb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'I', ?, ?, ?, ?, ?)");
}

} // namespace

QString NomeClienteCopia(const QString &nome, const QString &suffisso, RegolaNomeCopia regola)
{
    const QString s = suffisso.trimmed();
    QString n = nome.trimmed().left(kLunghezzaNome);
    if (regola == RegolaNomeCopia::Accorcia) {
        const int spazio = std::max(0, kLunghezzaNome - 1 - static_cast<int>(s.size()));
        if (n.size() > spazio) n = n.left(spazio);
    }
    return (n + QLatin1Char(' ') + s).left(kLunghezzaNome).leftJustified(kLunghezzaNome, QLatin1Char(' '));
}

long DataRegistrazioneCopia(const QString &giorno, const QString &mese, const QString &anno, long oggi)
{
    const std::int32_t d = GiornoDaTripla(giorno, mese, anno);
    return d != 0 ? d : oggi;
}

QString SuffissoCopia(long giorno)
{
    return vb::Format(vb::Variant::date(static_cast<double>(giorno)), QStringLiteral("ddmmyy"));
}

QString CodiceCopia(const dao::Database &dati, const QString &mandato)
{
    const QString base = mandato.trimmed();
    int larghezza = 0;
    for (const dao::FieldInfo &f : dati.fields(QStringLiteral("Mandati")))
        if (f.name.compare(QLatin1String("ManMandato"), Qt::CaseInsensitive) == 0) larghezza = f.size;
    if (larghezza > 0 && base.size() + 1 > larghezza) return {};
    for (const char *lettere : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"})
        for (const char *l = lettere; *l != '\0'; ++l) {
            const QString candidato = base + QLatin1Char(*l);
            if (!MandatoEsiste(dati, candidato)) return candidato;
        }
    return {};
}

EsitoCopia CopiaMandati(const dao::Database &dati, const ParametriProgramma &parametri,
                        const QString &tabellaMovimenti, const ClienteCopia &cliente,
                        const std::vector<RigaCopiaMandato> &righe, long data, const Chiedi &chiedi)
{
    EsitoCopia e;
    QString corrente;
    bool nuovoCliente = false;
    RigheCliente letti;
    try {
        if (!ScegliCliente(dati, cliente, RegolaNomeCopia::Accorcia, false, chiedi, e, letti, &nuovoCliente))
            return e;
        // The new client and every mandate commit together: a copy broken off by a failed write or
        // by the end of the program leaves nothing of itself.
        dao::Transaction tutto(dati);
        if (nuovoCliente) ScriviNuovoCliente(dati, cliente, e, letti);
        const QString insert = InsertMovimento(tabellaMovimenti);
        const int decimaliIndice = DecimaliFormato(parametri.formatoImporto);
        NumeriMovimento numeri(dati, tabellaMovimenti);
        for (const RigaCopiaMandato &r : righe) {
            corrente = r.mandato.trimmed();
            if (corrente.isEmpty()) continue;
            // The figures as the list shows them.
            const double importo = vb::FormatRound(r.importo, 2);
            const double quote = r.senzaIndice ? importo : vb::FormatRound(r.quote, 3);
            const double indice = r.senzaIndice ? 1.0 : vb::FormatRound(r.indice, decimaliIndice);
            const double cambio = r.senzaIndice || r.cambio <= 0 ? 1.0 : r.cambio;
            if (indice == 0) {
                e.saltati.push_back({corrente, QStringLiteral("INDICE NULLO")});
                continue;
            }
            dao::Transaction t(dati);
            const QString copia = CodiceCopia(dati, corrente);
            if (copia.isEmpty()) {
                e.saltati.push_back({corrente, QStringLiteral("NESSUN CODICE LIBERO PER LA COPIA")});
                continue;
            }
            if (!RigaEsiste(dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                            r.prodotto.trimmed(), r.identitaProdotto)) {
                e.saltati.push_back({corrente, QStringLiteral("PRODOTTO INESISTENTE")});
                continue;
            }
            if (!CopiaRigaMandato(dati, corrente, r.identitaMandato, copia, r.prodotto.trimmed())) {
                e.saltati.push_back({corrente, QStringLiteral("MANDATO INESISTENTE")});
                continue;
            }
            RichiediCliente(dati, e.cliente, letti.destinazione);
            AggiungiIntestatario(dati, copia, e.cliente);
            numeri.rileggi();
            const QString monetaIndice = r.monetaIndice.isEmpty() ? QStringLiteral(" ") : r.monetaIndice;
            dati.execute(insert, {dao::Value(static_cast<long long>(numeri.prossimo())), copia,
                                  dao::Value(static_cast<double>(data)), QStringLiteral("001"), importo,
                                  indice / cambio, quote, 0.0, 0.0, parametri.codEuro, importo, monetaIndice,
                                  indice, cambio});
            t.commit();
            e.copiati.push_back({corrente, copia, 1});
            ++e.movimenti;
        }
        tutto.commit();
    } catch (const vb::Error &err) {
        e.stato = StatoCopia::Interrotta;
        e.errore = (corrente.isEmpty() ? QStringLiteral("Cliente") : QStringLiteral("Mandato ") + corrente) +
                   QStringLiteral(": ") + err.text();
        // Rolled back whole: nothing was copied, and a new client was not made.
        e.copiati.clear();
        e.saltati.clear();
        e.movimenti = 0;
        if (nuovoCliente) e.cliente = 0;
    }
    return e;
}

EsitoCopia CopiaMovimenti(const dao::Database &dati, const QString &tabellaMovimenti,
                          const ClienteCopia &cliente, const std::vector<MovimentoDaCopiare> &movimenti,
                          const MandatoDestinazione &mandatoDestinazione, const Chiedi &chiedi,
                          CommitCopia commit)
{
    EsitoCopia e;
    QString destinazione = mandatoDestinazione.codice.trimmed();
    long long identitaDestinazione = mandatoDestinazione.identita;
    QString corrente;
    bool nuovoCliente = false;
    RigheCliente letti;
    // The client made and every mandate and movement of the copy commit together.
    std::optional<dao::Transaction> tutto;
    try {
        // A target that does not exist, or is not the row the screen's list read, is refused before
        // anything is asked or written; one typed (never read) is taken as found here, and one typed
        // in another case is written as stored.
        if (!destinazione.isEmpty()) {
            QString sql = QStringLiteral("SELECT ManMandato, rowid FROM Mandati WHERE ManMandato = ?");
            dao::Params parametri{destinazione};
            if (identitaDestinazione > 0) {
                sql += QStringLiteral(" AND rowid = ?");
                parametri.push_back(dao::Value(identitaDestinazione));
            }
            const auto r = dati.firstRow(sql, parametri);
            if (!r) {
                e.stato = StatoCopia::Rifiutata;
                e.errore = QStringLiteral("MANDATO DI DESTINAZIONE INESISTENTE");
                return e;
            }
            destinazione = (*r)[0].toString();
            identitaDestinazione = static_cast<long long>((*r)[1].toDouble());
        }
        if (!ScegliCliente(dati, cliente, RegolaNomeCopia::Taglia, !destinazione.isEmpty(), chiedi, e, letti,
                           &nuovoCliente))
            return e;
        if (commit == CommitCopia::Tutta) tutto.emplace(dati);
        if (nuovoCliente) {
            // Alone, the client commits by itself, with the check of its source.
            std::optional<dao::Transaction> proprio;
            if (!tutto) proprio.emplace(dati);
            ScriviNuovoCliente(dati, cliente, e, letti);
            if (proprio) proprio->commit();
        }
        const QString insert = InsertMovimento(tabellaMovimenti);
        NumeriMovimento numeri(dati, tabellaMovimenti);
        std::size_t i = 0;
        while (i < movimenti.size()) {
            corrente = movimenti[i].mandato.trimmed();
            std::size_t fine = i;
            while (fine < movimenti.size() && movimenti[fine].mandato.trimmed() == corrente)
                ++fine;
            std::optional<dao::Transaction> t(std::in_place, dati);
            QString copia = destinazione;
            long long identitaCopia = identitaDestinazione;
            if (copia.isEmpty()) {
                copia = CodiceCopia(dati, corrente);
                if (copia.isEmpty()) {
                    e.saltati.push_back({corrente, QStringLiteral("NESSUN CODICE LIBERO PER LA COPIA")});
                    i = fine;
                    continue;
                }
                if (!RigaEsiste(dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                                movimenti[i].prodotto.trimmed(), movimenti[i].identitaProdotto)) {
                    e.saltati.push_back({corrente, QStringLiteral("PRODOTTO INESISTENTE")});
                    i = fine;
                    continue;
                }
                ScriviMandatoVuoto(dati, copia, movimenti[i].prodotto.trimmed());
                // Written just now, under this transaction's lock: the row is this copy's own.
                identitaCopia =
                    IdentitaRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), copia);
                RichiediCliente(dati, e.cliente, letti.destinazione);
                AggiungiIntestatario(dati, copia, e.cliente);
            } else {
                RichiediMandato(dati, copia, identitaCopia);
            }
            numeri.rileggi();
            MandatoCopiato fatto{corrente, copia, static_cast<long>(fine - i)};
            for (; i < fine; ++i) {
                if (!t) {
                    t.emplace(dati);
                    numeri.rileggi();
                    RichiediMandato(dati, copia, identitaCopia);
                }
                const MovimentoDaCopiare &m = movimenti[i];
                dati.execute(insert, {dao::Value(static_cast<long long>(numeri.prossimo())), copia, m.data,
                                      m.causale, m.importo, m.indice, m.quote, m.spese, m.commissioni,
                                      m.monetaImp, m.importoMon, m.monetaInd, m.indiceMon, m.indiceCmb});
                if (commit == CommitCopia::PerMovimento) {
                    t->commit();
                    t.reset();
                    ++e.movimenti;
                }
            }
            if (t) {
                t->commit();
                e.movimenti += fatto.movimenti;
            }
            e.copiati.push_back(fatto);
        }
        if (tutto) tutto->commit();
    } catch (const vb::Error &err) {
        e.stato = StatoCopia::Interrotta;
        e.errore = (corrente.isEmpty() ? QStringLiteral("Cliente") : QStringLiteral("Mandato ") + corrente) +
                   QStringLiteral(": ") + err.text();
        if (tutto) {
            // Rolled back whole: nothing was copied, and a new client was not made.
            tutto.reset();
            e.copiati.clear();
            e.saltati.clear();
            e.movimenti = 0;
            if (nuovoCliente) e.cliente = 0;
        }
    }
    return e;
}

} // namespace nivaro
