#include "DaoFixture.h"

#include "platform/dao/Guardia.h"

#include <gtest/gtest.h>

namespace
{

// Clients guarded, appointments hanging on a client by ApCliente.
class Guardia : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        dati().execute(QStringLiteral(
            "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI'), (12, 'BIANCHI')"));
        accendi();
    }

  public:
    void accendi()
    {
        dao::impostaGuardia(ws, {{QStringLiteral("Clienti"), QStringLiteral("Appuntamenti")},
                                 {{QStringLiteral("Appuntamenti"), QStringLiteral("ApCliente"),
                                   QStringLiteral("Clienti"), QStringLiteral("CliCodice")}}});
    }
    dao::Database dati() const { return ws.dati(); }
    // Reads the client again as a save does, by his code.
    void leggi(long cliente) const
    {
        dati().firstRow(
            QStringLiteral("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti WHERE CliCodice = ?"),
            {dao::Value(cliente)});
    }
    // Finds a row by its key alone, the find declared as `dichiarazione` (none: not declared).
    void trova(const QString &tabella, const QString &colonna, const dao::Value &v,
               const QString &dichiarazione = QStringLiteral("Prova")) const
    {
        dati().firstRow(QStringLiteral("SELECT dao_chiave_letta(?, ?, ?, ?)"),
                        {dao::Value(tabella), dao::Value(colonna), v, dao::Value(dichiarazione)});
    }
    // Finds the client as the screen loaded him: his key and his identity.
    void ritrova(long cliente, long long identita) const
    {
        dati().firstRow(QStringLiteral("SELECT dao_genitore_letto('Clienti', rowid, 'CliCodice', CliCodice) "
                                       "FROM Clienti WHERE CliCodice = ? AND rowid = ?"),
                        {dao::Value(cliente), dao::Value(identita)});
    }
    long long identita(long cliente) const
    {
        return dati()
            .firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = ?"), {dao::Value(cliente)})
            ->front()
            .toLong();
    }
    QString nome(long cliente) const
    {
        const auto r = dati().firstRow(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"),
                                       {dao::Value(cliente)});
        return r ? r->front().toString() : QStringLiteral("<cancellato>");
    }
    long long appuntamenti() const
    {
        return dati().firstRow(QStringLiteral("SELECT count(*) FROM Appuntamenti"))->front().toLong();
    }
    // Runs `lavoro` in one transaction and commits; the error number raised, 0 when none.
    int inTransazione(const std::function<void()> &lavoro)
    {
        return errorOf([&] {
            dao::Transaction t(ws);
            lavoro();
            t.commit();
        });
    }
};

// Each route by which a statement reaches a row: unchecked, it is refused and nothing of its
// transaction is written; the client 12 row, checked, changes.
TEST_F(Guardia, UnaRigaNonRilettaNonSiScriveDaNessunaVia)
{
    struct Caso {
        const char *via;
        std::function<void(Guardia &)> scrivi;
    };
    const std::vector<Caso> casi = {
        {"update",
         [](Guardia &f) {
             f.dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'X' WHERE CliCodice = 5"));
         }},
        {"update minuscolo con sotto-query",
         [](Guardia &f) {
             f.dati().execute(QStringLiteral("update or ignore \"Clienti\" set CliRagsoc = 'X' where "
                                             "CliCodice in (select 5 from Clienti)"));
         }},
        {"delete",
         [](Guardia &f) { f.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5")); }},
        {"replace",
         [](Guardia &f) {
             f.dati().execute(
                 QStringLiteral("INSERT OR REPLACE INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'X')"));
         }},
        {"recordset",
         [](Guardia &f) {
             dao::Recordset rs = f.dati().openRecordset(
                 QStringLiteral("SELECT * FROM Clienti WHERE CliCodice = 5"), dao::RecordsetType::Dynaset);
             rs.edit();
             rs.setField(QStringLiteral("CliRagsoc"), dao::Value(QStringLiteral("X")));
             rs.update();
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.via);
        int numero = 0;
        QString testo;
        try {
            dao::Transaction t(ws);
            leggi(12);
            dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'NUOVO' WHERE CliCodice = 12"));
            c.scrivi(*this);
            t.commit();
        } catch (const dao::Error &e) {
            numero = e.number();
            testo = e.text();
        }
        EXPECT_EQ(numero, dao::err::UncheckedWrite);
        EXPECT_TRUE(testo.contains(QStringLiteral("Clienti con CliCodice = 5"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QStringLiteral("SQLITE"), Qt::CaseInsensitive));
        EXPECT_EQ(nome(5), QStringLiteral("ROSSI"));
        EXPECT_EQ(nome(12), QStringLiteral("BIANCHI")); // the checked write went with the rest
        EXPECT_EQ(ws.transactionDepth(), 0);
    }
    // The refusal ended with its transaction: the next one writes what it checked.
    EXPECT_EQ(inTransazione([&] {
                  leggi(5);
                  dati().execute(
                      QStringLiteral("UPDATE Clienti SET CliRagsoc = 'VERDI' WHERE CliCodice = 5"));
              }),
              0);
    EXPECT_EQ(nome(5), QStringLiteral("VERDI"));
}

// Caught by a handler that goes on, a refused write can still not be committed.
TEST_F(Guardia, UnaTransazioneConUnaScritturaRifiutataNonSiConferma)
{
    dao::Transaction t(ws);
    EXPECT_EQ(errorOf([&] { dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5")); }),
              dao::err::UncheckedWrite);
    EXPECT_EQ(errorOf([&] { t.commit(); }), dao::err::UncheckedWrite);
    t.rollback();
    EXPECT_EQ(nome(5), QStringLiteral("ROSSI"));
    // An inner level that is undone takes its refused write with it.
    EXPECT_EQ(inTransazione([&] {
                  {
                      dao::Transaction interna(ws);
                      EXPECT_EQ(errorOf([&] {
                                    dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5"));
                                }),
                                dao::err::UncheckedWrite);
                  }
                  dati().execute(
                      QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'NERI')"));
              }),
              0);
    EXPECT_EQ(nome(5), QStringLiteral("ROSSI"));
    EXPECT_EQ(nome(7), QStringLiteral("NERI"));
}

TEST_F(Guardia, UnaRigaFigliaSiInserisceSoloSottoUnGenitoreRitrovato)
{
    struct Caso {
        const char *come;
        std::function<void(Guardia &)> controlla;
        QVariant cliente;
        int errore;
    };
    const auto inserisci = [this](const QVariant &cliente) {
        dati().execute(
            QStringLiteral("INSERT INTO Appuntamenti (ApCodice, ApCliente, ApData) VALUES (1, ?, 45000)"),
            {cliente.isNull() ? dao::Value() : dao::Value(cliente.toLongLong())});
    };
    const std::vector<Caso> casi = {
        {"nulla ritrovato", [](Guardia &) {}, 5, dao::err::UncheckedWrite},
        {"un altro cliente",
         [](Guardia &f) { f.trova(QStringLiteral("Clienti"), QStringLiteral("CliCodice"), dao::Value(12L)); },
         5, dao::err::UncheckedWrite},
        {"la chiave, come testo",
         [](Guardia &f) {
             f.trova(QStringLiteral("clienti"), QStringLiteral("clicodice"), dao::Value(QStringLiteral("5")));
         },
         5, 0},
        {"la chiave sola, senza dichiarazione",
         [](Guardia &f) {
             f.trova(QStringLiteral("Clienti"), QStringLiteral("CliCodice"), dao::Value(5L), {});
         },
         5, dao::err::UncheckedWrite},
        {"il genitore ritrovato con la sua identita'", [](Guardia &f) { f.ritrova(5, f.identita(5)); }, 5, 0},
        {"un'altra identita' sotto il codice", [](Guardia &f) { f.ritrova(5, f.identita(5) + 100); }, 5,
         dao::err::UncheckedWrite},
        // Met by its values, the row may be one made again under the code: nothing hangs on it.
        {"la riga riletta per codice", [](Guardia &f) { f.leggi(5); }, 5, dao::err::UncheckedWrite},
        {"la riga riletta con la sua identita'",
         [](Guardia &f) {
             f.leggi(5);
             f.ritrova(5, f.identita(5));
         },
         5, 0},
        {"il genitore inserito dalla transazione",
         [](Guardia &f) {
             f.dati().execute(
                 QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (40, 'GIALLI')"));
         },
         40, 0},
        {"nessun genitore", [](Guardia &) {}, QVariant(), 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.come);
        dati().execute(QStringLiteral("DELETE FROM Appuntamenti"));
        dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 40"));
        QString testo;
        int numero = 0;
        try {
            dao::Transaction t(ws);
            c.controlla(*this);
            inserisci(c.cliente);
            t.commit();
        } catch (const dao::Error &e) {
            numero = e.number();
            testo = e.text();
        }
        EXPECT_EQ(numero, c.errore) << testo.toStdString();
        EXPECT_EQ(appuntamenti(), c.errore ? 0 : 1);
        if (c.errore) {
            EXPECT_TRUE(testo.contains(QStringLiteral("clienti con clicodice = 5"), Qt::CaseInsensitive))
                << testo.toStdString();
        }
    }
}

// A read names no key: a statement that compared values only would let rows hang on whatever row
// now holds them. Naming one is an error, and nothing of the transaction is written.
TEST_F(Guardia, UnaRiletturaNonNominaChiavi)
{
    const int errore = inTransazione([this] {
        dati().firstRow(QStringLiteral("SELECT dao_riga_letta('Clienti', rowid, 'CliCodice', CliCodice) FROM "
                                       "Clienti WHERE CliCodice = 5"));
        dati().execute(
            QStringLiteral("INSERT INTO Appuntamenti (ApCodice, ApCliente, ApData) VALUES (1, 5, 45000)"));
    });
    EXPECT_NE(errore, 0);
    EXPECT_EQ(appuntamenti(), 0);
}

// A row the transaction inserted is its own: it may change or delete it after.
TEST_F(Guardia, LaRigaInseritaDallaTransazioneSiPuoRiscrivere)
{
    EXPECT_EQ(
        inTransazione([&] {
            dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'NERI')"));
            dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'NERO' WHERE CliCodice = 7"));
            dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (8, 'BLU')"));
            dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 8"));
        }),
        0);
    EXPECT_EQ(nome(7), QStringLiteral("NERO"));
    EXPECT_EQ(nome(8), QStringLiteral("<cancellato>"));
    // What one transaction checked or inserted is not the next one's.
    EXPECT_EQ(
        inTransazione([&] { dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 7")); }),
        dao::err::UncheckedWrite);
}

// A declared write passes while it lasts; the rows it writes under a parent still need the parent
// found.
TEST_F(Guardia, UnaScritturaDichiarataPassaSoloFinCheDura)
{
    EXPECT_EQ(inTransazione([&] {
                  const dao::ScritturaDichiarata lavoro("RinominaTutti");
                  dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = CliRagsoc || '!'"));
                  ritrova(5, identita(5));
                  dati().execute(
                      QStringLiteral("INSERT INTO Appuntamenti (ApCodice, ApCliente) VALUES (1, 5)"));
              }),
              0);
    EXPECT_EQ(nome(5), QStringLiteral("ROSSI!"));
    EXPECT_EQ(appuntamenti(), 1);
    EXPECT_EQ(inTransazione([&] {
                  const dao::ScritturaDichiarata lavoro("RinominaTutti");
                  dati().execute(
                      QStringLiteral("INSERT INTO Appuntamenti (ApCodice, ApCliente) VALUES (2, 99)"));
              }),
              dao::err::UncheckedWrite);
    EXPECT_EQ(appuntamenti(), 1);
    EXPECT_EQ(inTransazione([&] {
                  {
                      const dao::ScritturaDichiarata lavoro("RinominaTutti");
                  }
                  dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'X'"));
              }),
              dao::err::UncheckedWrite);
    EXPECT_EQ(nome(5), QStringLiteral("ROSSI!"));
}

// Emptying a whole watched table is watched like any other deletion, however long its statement
// was kept; emptying a table the guard does not name, in the same transaction, is not.
TEST_F(Guardia, SvuotareUnaTabellaGuardataERifiutatoComunqueSiaStatoPreparato)
{
    const QString svuota = QStringLiteral("DELETE FROM Clienti");
    for (const bool primaDellaGuardia : {false, true}) {
        SCOPED_TRACE(primaDellaGuardia ? "istruzione usata prima della guardia" : "guardia gia' accesa");
        if (primaDellaGuardia) {
            // Run once without the guard and kept by the layer for the next time.
            dao::impostaGuardia(ws, {});
            dati().execute(svuota);
            dati().execute(QStringLiteral(
                "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI'), (12, 'BIANCHI')"));
            accendi();
        }
        EXPECT_EQ(inTransazione([&] {
                      ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('a')"));
                      ws.work().execute(QStringLiteral("DELETE FROM PrtCorpo"));
                      ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('b')"));
                      dati().execute(svuota);
                  }),
                  dao::err::UncheckedWrite);
        EXPECT_EQ(nome(5), QStringLiteral("ROSSI"));
        EXPECT_EQ(nome(12), QStringLiteral("BIANCHI"));
        EXPECT_EQ(count(QStringLiteral("PrtCorpo")), 0);
    }
}

// Outside a transaction, and on tables it does not name, the guard lets writes be.
TEST_F(Guardia, FuoriDaUnaTransazioneEFuoriDalleSueTabelleNonGuarda)
{
    EXPECT_EQ(errorOf([&] {
                  dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'X' WHERE CliCodice = 5"));
              }),
              0);
    EXPECT_EQ(nome(5), QStringLiteral("X"));
    EXPECT_EQ(inTransazione([&] {
                  ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('a')"));
                  ws.work().execute(QStringLiteral("UPDATE PrtCorpo SET CCampo1 = 'b'"));
                  ws.work().execute(QStringLiteral("DELETE FROM PrtCorpo"));
              }),
              0);
    dao::impostaGuardia(ws, {});
    EXPECT_FALSE(dao::guardiaAttiva(ws));
    EXPECT_EQ(
        inTransazione([&] { dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5")); }), 0);
}

} // namespace
