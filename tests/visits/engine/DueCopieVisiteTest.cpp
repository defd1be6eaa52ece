// The visit log open in two copies of the program (or by two operators) on one visits file, as two
// processes: each log's work copy is its own, a commit writes only the days it changed, and a day
// the other changed meanwhile is not overwritten.
#include "data/AmbienteDati.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "visits/engine/CopiaVisite.h"

#include <memory>

using namespace nivaro;
using visite::CopiaVisite;
using visite::Visita;

namespace
{

Visita visita(std::int32_t data, double saldo)
{
    Visita v;
    v.data = data;
    v.saldo = saldo;
    return v;
}

// A client's stored visits as day:balance.
QStringList registrate(std::int32_t cliente)
{
    QStringList r;
    for (const Visita &v : visite::VisiteRegistrate(gDbVisite, cliente))
        r << QStringLiteral("%1:%2").arg(v.data).arg(v.saldo);
    return r;
}

class DueCopieVisiteTest : public testdati::AmbienteDati
{
};

TEST_F(DueCopieVisiteTest, NessunaVisitaPersaEIlGiornoCambiatoDaAltriResta)
{
    fx->riapri();
    fx->esegui(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (1, 40000, 1), "
                              "(1, 40010, 2), (1, 40020, 3), (2, 40005, 9)"));
    fx->esegui(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'), (2, 'VERDI')"));
    fx->chiudi();
    // The other copy: a log of client 2, then two of client 1.
    testsupport::AltroOperatore altra(
        [](dao::Workspace &) {
            testsupport::ScriptedDialogs nessunBox;
            if (!ApriDataBase(MostraAvviso)) throw dao::Error(0, QStringLiteral("apertura non riuscita"));
        },
        {
            [](dao::Workspace &) {
                static CopiaVisite c(gDbVisite, gDbWork, 2, 0);
                c.crea();
            },
            [](dao::Workspace &) {
                CopiaVisite c(gDbVisite, gDbWork, 1, 0);
                c.crea();
                c.conferma(visita(40030, 4));
            },
            [](dao::Workspace &) {
                CopiaVisite c(gDbVisite, gDbWork, 1, 0);
                c.crea();
                Visita v;
                if (c.apri(40010, v) != CopiaVisite::Apertura::Aperta)
                    throw dao::Error(0, QStringLiteral("?"));
                v.saldo = 99;
                c.conferma(v);
            },
        });
    apri();
    CopiaVisite log(gDbVisite, gDbWork, 1, 0);
    log.crea();
    ASSERT_EQ(altra.esegui(0), QString());
    // The other copy's log of client 2 leaves this one's copy and commit alone.
    EXPECT_EQ(log.righe().size(), 3U);
    log.conferma(visita(40050, 5));
    EXPECT_EQ(registrate(1), (QStringList{"40000:1", "40010:2", "40020:3", "40050:5"}));
    EXPECT_EQ(registrate(2), QStringList{"40005:9"});

    // A visit the other added to client 1 meanwhile stays, and this log shows it after its commit.
    ASSERT_EQ(altra.esegui(1), QString());
    log.conferma(visita(40060, 6));
    EXPECT_EQ(registrate(1), (QStringList{"40000:1", "40010:2", "40020:3", "40030:4", "40050:5", "40060:6"}));
    EXPECT_EQ(log.righe().size(), 6U);

    // The same day changed by both: the second commit writes nothing and says so.
    ASSERT_EQ(altra.esegui(2), QString());
    Visita v;
    ASSERT_EQ(log.apri(40010, v), CopiaVisite::Apertura::Aperta);
    v.saldo = 77;
    try {
        log.conferma(v);
        ADD_FAILURE() << "committed over the other's change";
    } catch (const visite::VisiteCambiate &e) {
        EXPECT_EQ(e.giorno, 40010);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("LA VISITA DEL 16/07/2009 E' STATA MODIFICATA DA UN "
                                                       "ALTRO UTENTE DOPO LA LETTURA")))
            << e.text().toStdString();
    }
    EXPECT_EQ(registrate(1),
              (QStringList{"40000:1", "40010:99", "40020:3", "40030:4", "40050:5", "40060:6"}));
    log.crea();
    EXPECT_EQ(log.righe().size(), 6U);
}

// The other operator runs one statement after another in one transaction.
testsupport::AltroOperatore::Passo scrive(std::vector<const char *> righe)
{
    return [righe](dao::Workspace &ws) {
        dao::Transaction t(ws);
        for (const char *sql : righe)
            ws.database(dao::Role::Dati).execute(QString::fromLatin1(sql));
        t.commit();
    };
}

// While the log is open, the other operator replaces client 1 by a new client given his code (a
// row of its own, not the old one), or changes the pair the log was opened on: the log's commit
// writes nothing under the new client, and moves the visits of no client it did not read as a
// partner still in the pair.
TEST_F(DueCopieVisiteTest, IlRegistroScriveSoloSulClienteEGliAbbinatiCheHaLetto)
{
    fx->riapri();
    fx->esegui(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'), (2, 'BIANCHI'), "
                       "(3, 'NERI'), (4, 'GIALLI')"));
    fx->esegui(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 4), (5, 2)"));
    fx->esegui(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (2, 40000, 2), "
                              "(3, 40000, 3), (4, 40000, 4)"));
    fx->chiudi();
    enum { Sostituisce1, CambiaAbbinato };
    testsupport::AltroOperatore altra(
        testsupport::FileDiUnAltroOperatore(*fx),
        {
            scrive({"DELETE FROM VisiteN WHERE VsCliente = 1", "DELETE FROM AbbVisite WHERE AbbCliente = 1",
                    "DELETE FROM Clienti WHERE CliCodice = 1",
                    "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'VERDI')"}),
            // Client 2 leaves the pair, and client 3 joins it.
            scrive({"DELETE FROM AbbVisite WHERE AbbCliente = 2",
                    "INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 3)"}),
        });
    apri();
    {
        CopiaVisite log(gDbVisite, gDbWork, 1, 0);
        log.crea();
        ASSERT_EQ(altra.esegui(Sostituisce1), QString());
        try {
            log.conferma(visita(40050, 5));
            ADD_FAILURE() << "a visit written under the new client";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.text(),
                      "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nNESSUNA MODIFICA SALVATA");
        }
        EXPECT_EQ(registrate(1), QStringList());
    }
    // Client 4's log, paired with client 2: the visit moved to another day.
    CopiaVisite log(gDbVisite, gDbWork, 4, 5);
    log.crea();
    ASSERT_EQ(altra.esegui(CambiaAbbinato), QString());
    Visita v;
    ASSERT_EQ(log.apri(40000, v), CopiaVisite::Apertura::Aperta);
    v.data = 40100;
    log.conferma(v);
    EXPECT_EQ(registrate(4), QStringList{"40100:4"});
    EXPECT_EQ(registrate(3), QStringList{"40000:3"});
    EXPECT_EQ(registrate(2), QStringList{"40000:2"});
}

// The same replacement of client 1 made by the user himself, through the client record, while his
// log is open: nothing is written under the new client, and nobody else is named.
TEST_F(DueCopieVisiteTest, IlClienteSostituitoDallUtenteStessoNonNominaAltri)
{
    apri();
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI')"));
    CopiaVisite log(gDbVisite, gDbWork, 1, 0);
    log.crea();
    {
        dao::Transaction t(gDbDati);
        gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti"));
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'VERDI')"));
        t.commit();
    }
    try {
        log.conferma(visita(40050, 5));
        ADD_FAILURE() << "a visit written under the new client";
    } catch (const dao::Error &e) {
        EXPECT_EQ(e.text(), "IL CLIENTE 1 E' STATO CANCELLATO\nNESSUNA MODIFICA SALVATA");
    }
    EXPECT_EQ(registrate(1), QStringList());
}

// A day of the log deleted and made again with the very figures it held, by the other operator or
// by the user himself through another copy of the log in this program: another visit, which this
// log's edit of the day does not write over; only the other operator's is said to be his.
TEST_F(DueCopieVisiteTest, UnGiornoRifattoConGliStessiValoriNonSiSovrascrive)
{
    fx->riapri();
    fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI')"));
    fx->esegui(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (1, 40000, 1), "
                              "(1, 40010, 2)"));
    fx->chiudi();
    const char *rifai[] = {
        "CREATE TEMP TABLE Rifatta AS SELECT * FROM VisiteN WHERE VsCliente = 1 AND VsData = 40010",
        "DELETE FROM VisiteN WHERE VsCliente = 1 AND VsData = 40010",
        "INSERT INTO VisiteN SELECT * FROM temp.Rifatta", "DROP TABLE temp.Rifatta"};
    testsupport::AltroOperatore altra(
        testsupport::FileDiUnAltroOperatore(*fx),
        {scrive(std::vector<const char *>(std::begin(rifai), std::end(rifai)))});
    apri();
    for (const bool proprio : {false, true}) {
        SCOPED_TRACE(proprio ? "the user's own" : "the other operator's");
        CopiaVisite log(gDbVisite, gDbWork, 1, 0);
        log.crea();
        if (proprio) {
            dao::Transaction t(gDbVisite);
            gDbVisite.execute(QStringLiteral("SELECT dao_riga_letta('VisiteN', rowid) FROM VisiteN"));
            gDbVisite.execute(QStringLiteral("SELECT dao_genitore_letto('Clienti', rowid, 'CliCodice', "
                                             "CliCodice) FROM Clienti WHERE CliCodice = 1"));
            for (const char *sql : rifai)
                gDbDati.execute(QString::fromLatin1(sql));
            t.commit();
        } else {
            ASSERT_EQ(altra.esegui(0), QString());
        }
        const QStringList prima = registrate(1);
        ASSERT_EQ(prima, (QStringList{"40000:1", "40010:2"}));
        Visita v;
        ASSERT_EQ(log.apri(40010, v), CopiaVisite::Apertura::Aperta);
        v.saldo = 77;
        try {
            log.conferma(v);
            ADD_FAILURE() << "committed over the visit made again";
        } catch (const visite::VisiteCambiate &e) {
            EXPECT_EQ(e.giorno, 40010);
            EXPECT_TRUE(
                e.text().startsWith(proprio ? QStringLiteral("LA VISITA DEL 16/07/2009 E' STATA MODIFICATA "
                                                             "DOPO LA LETTURA")
                                            : QStringLiteral("LA VISITA DEL 16/07/2009 E' STATA MODIFICATA "
                                                             "DA UN ALTRO UTENTE DOPO LA LETTURA")))
                << e.text().toStdString();
        }
        EXPECT_EQ(registrate(1), prima);
    }
}

} // namespace
