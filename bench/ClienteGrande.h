#pragma once
// The situation's large client (100 mandates, 10,000 movements, among 50 other clients with
// theirs), its book made once per process in a temporary installation opened as the program opens
// it, and the raw read of the rows the situation works on.
#include "ApriLibro.h"
#include "LetturaGrezza.h"
#include "platform/dao/Dao.h"
#include "situation/engine/MotoreSituazione.h"
#include "tools/lib/Installazione.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace bench
{

constexpr int kMandati = 100;
constexpr int kMovimentiPerMandato = 100;
constexpr int kAltriClienti = 50; // their movements share the table
constexpr std::int32_t kPrimoGiorno = 44000;
constexpr std::int32_t kUltimoGiorno = kPrimoGiorno + 3 * 365;

class ClienteGrande
{
  public:
    ClienteGrande()
    {
        m_percorsi = nivaro::tools::percorsiInstallazione(m_dir.path(), QStringLiteral("BENCH"));
        nivaro::tools::creaDatabaseOperatore(nivaro::tools::cartellaSchemaPredefinita(), m_percorsi);
        bench::apriComeProgramma(m_ws, m_percorsi, fileLavoro());
        const bench::LibroInPreparazione libro(m_ws);
        riempi();
    }

    nivaro::OpzioniSituazione opzioni()
    {
        nivaro::OpzioniSituazione o;
        o.dati = m_ws.dati();
        o.work = m_ws.work();
        o.workspace = &m_ws;
        o.cliente = 1;
        o.dataInizio = o.dataInizioCopia = kPrimoGiorno;
        o.dataFine = kUltimoGiorno;
        o.tipoEC = QStringLiteral("TUTTO");
        o.oggi = kUltimoGiorno + 10;
        o.lordo = true;
        o.tipoPeriodo = 1;
        // As the situation's screen runs it: the work table written after the figures.
        o.copiaRinviata = true;
        return o;
    }

    QString fileDati() const { return m_percorsi.dbDati(); }
    dao::Workspace &ws() { return m_ws; }
    // This copy's own work file, where the situation writes its extract.
    QString fileLavoro() const { return m_privato.filePath(QStringLiteral("WorkDV.mdb")); }

  private:
    void riempi()
    {
        const dao::Database d = m_ws.dati();
        dao::Transaction t(m_ws);
        const QStringList categorie{QStringLiteral("AZIONARI"), QStringLiteral("OBBLIGAZ"),
                                    QStringLiteral("LIQUIDITA")};
        for (int c = 0; c < categorie.size(); ++c)
            d.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES (?, ?, 'N')"),
                      {categorie[c], QString::number(c + 1)});
        for (int p = 0; p < 20; ++p) {
            const QString codice = QStringLiteral("P%1").arg(p);
            d.execute(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                               "BuoniCattivi) VALUES (?, ?, ?, ?, ?, '5')"),
                {codice, codice, categorie[p % 3], QString(QChar(u'A' + p % 4)),
                 p % 5 == 4 ? QStringLiteral("USD") : QStringLiteral("EUR")});
            for (std::int32_t g = kPrimoGiorno; g <= kUltimoGiorno; g += 30)
                d.execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                         "IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)"),
                          {codice, g, 10.0 + p + (g - kPrimoGiorno) / 365.0,
                           10.0 + p + (g - kPrimoGiorno) / 365.0});
        }
        d.execute(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)"),
            {kPrimoGiorno});
        const char *causali[] = {"001", "002", "005", "007", "008", "009", "010", "012", "013", "006"};
        long long codice = 0;
        for (int cliente = 1; cliente <= 1 + kAltriClienti; ++cliente) {
            const int mandati = cliente == 1 ? kMandati : 4;
            for (int m = 0; m < mandati; ++m) {
                const QString mandato = QStringLiteral("C%1M%2").arg(cliente).arg(m);
                d.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, "
                                         "ManChiuso) VALUES (?, ?, '00', '0', ' ')"),
                          {mandato, QStringLiteral("P%1").arg((m + cliente) % 20)});
                d.execute(
                    QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                   "VALUES (?, ?, 0, 'N')"),
                    {mandato, cliente});
                for (int k = 0; k < kMovimentiPerMandato; ++k) {
                    // The first movement pays in; the others move a little in and out.
                    const char *causale = k == 0 ? "001" : causali[(k * 7 + m) % 10];
                    const double quote = k == 0 ? 1000 : 1 + (k % 5);
                    d.execute(
                        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                       "MovQuote, MovImporto, MovSpese, MovCommissioni, MovMonetaImp, "
                                       "MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 'EUR', ' ')"),
                        {++codice, mandato, QString::fromLatin1(causale),
                         kPrimoGiorno + k * (kUltimoGiorno - kPrimoGiorno) / kMovimentiPerMandato, quote,
                         quote * 11, k % 3});
                }
            }
        }
        t.commit();
    }

    QTemporaryDir m_dir, m_privato;
    nivaro::tools::PercorsiInstallazione m_percorsi;
    dao::Workspace m_ws;
};

// The client's movements of the period (those of the mandates he holds), every column, read once
// straight from SQLite by `db` (a connection of its own on the operational file); the rows read.
inline long long leggiGrezzo(sqlite3_stmt *st)
{
    sqlite3_bind_int(st, 1, kPrimoGiorno);
    sqlite3_bind_int(st, 2, kUltimoGiorno);
    sqlite3_bind_int(st, 3, 1);
    LettiGrezzi letti;
    leggiTutto(st, letti);
    return letti.righe;
}

// The raw read's statement on its own read-only connection, without a lock around every call, as
// the program opens its own files.
class LetturaGrezzaCliente
{
  public:
    explicit LetturaGrezzaCliente(const QString &fileDati)
    {
        sqlite3_open_v2(fileDati.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_prepare_v2(
            m_db,
            "SELECT Movimenti.* FROM Movimenti INNER JOIN Cointestatari ON Cointestatari.CoMandato = "
            "Movimenti.MovMandato WHERE Movimenti.MovData BETWEEN ? AND ? AND "
            "Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1",
            -1, &m_st, nullptr);
    }
    ~LetturaGrezzaCliente()
    {
        sqlite3_finalize(m_st);
        sqlite3_close_v2(m_db);
    }
    LetturaGrezzaCliente(const LetturaGrezzaCliente &) = delete;
    LetturaGrezzaCliente &operator=(const LetturaGrezzaCliente &) = delete;
    long long leggi() { return leggiGrezzo(m_st); }

  private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
};

// The extract as SQLite alone makes it, on a connection of its own to the operational file with
// this copy's work file attached as the program keeps it (without disk syncs, its rollback journal
// in memory, freed pages left as they are): in one transaction the work table emptied and the
// client's movements copied in by the statements the extraction runs (the mandates he holds, then
// those where he is the linked holder); and the columns the valuation needs read back in their
// stored types. Nothing of the program runs around them.
class EstrattoGrezzoCliente
{
  public:
    EstrattoGrezzoCliente(const QString &fileDati, const QString &fileLavoro)
    {
        sqlite3_open_v2(fileDati.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_stmt *attacca = nullptr;
        sqlite3_prepare_v2(m_db, "ATTACH ? AS w", -1, &attacca, nullptr);
        const QByteArray lavoro = fileLavoro.toUtf8();
        sqlite3_bind_text(attacca, 1, lavoro.constData(), int(lavoro.size()), SQLITE_STATIC);
        sqlite3_step(attacca);
        sqlite3_finalize(attacca);
        // A journal on disk, made and removed at every commit, would cost this floor about half a
        // millisecond that the program does not spend.
        sqlite3_exec(m_db,
                     "PRAGMA w.synchronous=OFF; PRAGMA w.journal_mode=MEMORY; PRAGMA w.secure_delete=FAST",
                     nullptr, nullptr, nullptr);
        const std::string copia =
            "INSERT INTO w.MovCliente SELECT Movimenti.* FROM Movimenti INNER JOIN Mandati ON "
            "Movimenti.MovMandato = Mandati.ManMandato INNER JOIN Cointestatari ON "
            "Cointestatari.CoMandato = Movimenti.MovMandato WHERE Movimenti.MovData BETWEEN ? AND "
            "? AND Cointestatari.CoCliente = ? AND ";
        sqlite3_prepare_v2(m_db, (copia + "Cointestatari.CoIntestato < 1").c_str(), -1, &m_intestatario,
                           nullptr);
        sqlite3_prepare_v2(m_db, (copia + "Cointestatari.CoIntestato = ?").c_str(), -1, &m_collegato,
                           nullptr);
        sqlite3_prepare_v2(
            m_db,
            "SELECT MovMandato, MovCausale, MovData, MovCodice, MovImporto, MovQuote, MovSpese, "
            "MovCommissioni, MovTipo FROM w.MovCliente",
            -1, &m_rilettura, nullptr);
    }
    ~EstrattoGrezzoCliente()
    {
        for (sqlite3_stmt *st : {m_intestatario, m_collegato, m_rilettura})
            sqlite3_finalize(st);
        sqlite3_close_v2(m_db);
    }
    EstrattoGrezzoCliente(const EstrattoGrezzoCliente &) = delete;
    EstrattoGrezzoCliente &operator=(const EstrattoGrezzoCliente &) = delete;

    // The copy; the rows copied.
    long long copia()
    {
        long long righe = 0;
        sqlite3_exec(m_db, "BEGIN; DELETE FROM w.MovCliente", nullptr, nullptr, nullptr);
        for (sqlite3_stmt *st : {m_intestatario, m_collegato}) {
            sqlite3_bind_int(st, 1, kPrimoGiorno);
            sqlite3_bind_int(st, 2, kUltimoGiorno);
            sqlite3_bind_int(st, 3, 1);
            if (st == m_collegato) sqlite3_bind_int(st, 4, 1);
            if (sqlite3_step(st) == SQLITE_DONE) righe += sqlite3_changes64(m_db);
            sqlite3_reset(st);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return righe;
    }

    // The valuation's columns read back; the rows read.
    long long rileggi()
    {
        LettiGrezzi letti;
        leggiTutto(m_rilettura, letti);
        return letti.righe;
    }

  private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_intestatario = nullptr, *m_collegato = nullptr, *m_rilettura = nullptr;
};

} // namespace bench
