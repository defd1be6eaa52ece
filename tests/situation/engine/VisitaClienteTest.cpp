#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "data/RecordLetto.h"
#include "situation/engine/VisitaCliente.h"

#include "platform/dao/Workspace.h"
#include "support/AltroOperatore.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace nivaro;
using namespace testsituazione;

namespace
{

TEST(DataIndici, LatestPriceOnOrBeforeTheDateOrTheDateItself)
{
    LibroSituazione libro;
    const dao::Database dati = libro.db.dati();
    // No price at all: the date itself, whatever the setting.
    for (const char *opzione : {"", "S", "N"}) {
        const DataIndici r = CalcolaDataIndici(dati, D, QString::fromLatin1(opzione));
        EXPECT_EQ(r.dataIndici, D);
        EXPECT_EQ(r.dataUltimoIndice, D);
    }
    libro.indice(QStringLiteral("ORDINE"), 2, 1); // an ordering row is no price
    libro.indice(QStringLiteral("A"), D - 40, 1);
    libro.indice(QStringLiteral("B"), D - 10, 1);
    libro.indice(QStringLiteral("A"), D + 5, 1);
    libro.indice(QStringLiteral("A"), 109574, 1);
    EXPECT_EQ(CalcolaDataIndici(dati, D - 50, QString()).dataIndici, D - 50);
    DataIndici r = CalcolaDataIndici(dati, D, QString());
    EXPECT_EQ(r.dataIndici, D - 10);
    EXPECT_EQ(r.dataUltimoIndice, D - 10);
    r = CalcolaDataIndici(dati, D, QStringLiteral("N"));
    EXPECT_EQ(r.dataIndici, D);
    EXPECT_EQ(r.dataUltimoIndice, D - 10);
    EXPECT_EQ(CalcolaDataIndici(dati, D + 5, QString()).dataIndici, D + 5);
}

TEST(DataIndici, VisitDateFromTheThreeBoxes)
{
    EXPECT_EQ(DataVisitaDaCaselle(QStringLiteral("15"), QStringLiteral("03"), QStringLiteral("2023")), D);
    EXPECT_EQ(DataVisitaDaCaselle(QStringLiteral(" 15"), QStringLiteral("3 "), QStringLiteral("23")), D);
    EXPECT_EQ(DataVisitaDaCaselle(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2023")), 0);
    EXPECT_EQ(DataVisitaDaCaselle(QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("0000")), 0);
    EXPECT_EQ(DataVisitaDaCaselle(QString(), QString(), QString()), 0);
}

// Plus/minus 100 on 1000 invested and 2000 paid in.
TEST(PercentualeVisita, BaseBySettingAndThreshold)
{
    TotaliTir t;
    t.investito = 1000;
    t.versato = 2000;
    t.saldoFinale = 1100;
    struct Caso {
        const char *percAss;
        float percMax;
        double atteso;
    };
    for (const Caso &c : {Caso{"I", 50, 10}, Caso{"i", 50, 10}, Caso{"I", 10, 5}, Caso{"I", 9.99f, 5},
                          Caso{"V", 50, 5}, Caso{"", 50, 5}}) {
        SCOPED_TRACE(std::string(c.percAss) + " " + std::to_string(c.percMax));
        EXPECT_EQ(PercentualeVisita(t, QString::fromLatin1(c.percAss), c.percMax), c.atteso);
    }
    t.saldoFinale = 1000 - 1.0 / 3;
    t.versato = 1000;
    EXPECT_EQ(PercentualeVisita(t, QStringLiteral("V"), 50), -0.03);
    // An invested capital of 0 counts as below the threshold; both bases 0 give 0.
    t = TotaliTir();
    t.saldoFinale = 50;
    EXPECT_EQ(PercentualeVisita(t, QStringLiteral("I"), 50), 0);
    t.versato = 200;
    EXPECT_EQ(PercentualeVisita(t, QStringLiteral("V"), 50), 25);
}

class Visita : public ::testing::Test
{
  protected:
    Visita()
    {
        libro.db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliUltimaVisita) "
                                       "VALUES (1, 'ROSSI MARIO', 44000)"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.indice(QStringLiteral("FONDO"), D, 10);
        libro.indice(QStringLiteral("FONDO"), D + 365, 11);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.versamento(QStringLiteral("M1"), D, 1000, 100);
        libro.prelievo(QStringLiteral("M1"), D + 100, 100, 10);
        d.dati = libro.db.dati();
        d.visite = libro.db.visite();
        d.cliente = 1;
        d.rigaCliente =
            IdentitaRiga(libro.db.dati(), QStringLiteral("Clienti"), QStringLiteral("CliCodice"), 1);
        d.dataVisita = D + 365;
        d.saldoTotale = 990;
        d.dataSaldo = D + 360;
        d.tipoElenco = QStringLiteral("TUTTO");
        d.tir.parametri.percAss = QStringLiteral("V");
        d.tir.parametri.percMax = 50;
        d.tir.dati = libro.db.dati();
        d.tir.tabMovimenti = QStringLiteral("Movimenti");
        d.tir.codCliente = 1;
        d.tir.al = D + 365;
        d.tir.tipoElenco = QStringLiteral("TUTTO");
        d.tir.mostraChiusi = true;
        d.tir.oggi = D + 2000;
    }

    long long ultimaVisita()
    {
        return libro.conta(QStringLiteral("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 1"));
    }
    long long righe() { return libro.conta(QStringLiteral("SELECT Count(*) FROM VisiteN")); }

    LibroSituazione libro;
    DatiVisita d;
};

TEST_F(Visita, RecordsTheLastVisitAndTheFiguresOnce)
{
    EsitoVisita e = RegistraVisita(d);
    ASSERT_EQ(e.stato, EsitoVisita::Stato::Registrata) << e.messaggio;
    EXPECT_EQ(ultimaVisita(), D + 365);
    auto riga = libro.db.visite().firstRow(QStringLiteral(
        "SELECT VsSaldo, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsPercAss, VsPercTir, "
        "VsDataSaldo, VsTipoElenco, VsData FROM VisiteN WHERE VsCliente = 1"));
    ASSERT_TRUE(riga);
    // 1000 paid in, 100 taken out, 90 units worth 990 at the end.
    EXPECT_EQ((*riga)[0].toDouble(), 990);
    EXPECT_EQ((*riga)[1].toDouble(), 1000);
    EXPECT_EQ((*riga)[2].toDouble(), 100);
    EXPECT_EQ((*riga)[3].toDouble(), 0);
    EXPECT_EQ((*riga)[4].toDouble(), 0);
    EXPECT_EQ((*riga)[5].toDouble(), e.percAss);
    EXPECT_EQ((*riga)[6].toDouble(), e.tasso);
    EXPECT_NE(e.tasso, 0);
    EXPECT_EQ((*riga)[7].toDouble(), D + 360);
    EXPECT_EQ((*riga)[8].toString(), QStringLiteral("TUTTO"));
    EXPECT_EQ((*riga)[9].toDouble(), D + 365);

    // Again on the same date: the same row, the second figures.
    d.saldoTotale = 1234;
    ASSERT_EQ(RegistraVisita(d).stato, EsitoVisita::Stato::Registrata);
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT VsSaldo FROM VisiteN")), 1234);
}

TEST_F(Visita, NothingWithoutAValidDateOrAnExistingClient)
{
    d.dataVisita = 0;
    EXPECT_EQ(RegistraVisita(d).stato, EsitoVisita::Stato::DataNonValida);
    d.dataVisita = D + 365;
    d.cliente = 2;
    d.tir.codCliente = 2;
    const EsitoVisita e = RegistraVisita(d);
    EXPECT_EQ(e.stato, EsitoVisita::Stato::ClienteInesistente);
    EXPECT_EQ(e.messaggio, QStringLiteral("CLIENTE N. 2 INESISTENTE: LA VISITA NON E' STATA REGISTRATA"));
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(ultimaVisita(), 44000);
}

// The visit row is written after the client's: when it fails, the client's last visit goes back.
TEST_F(Visita, AFailedVisitRowLeavesBothFilesUnchanged)
{
    libro.db.esegui(QStringLiteral("CREATE TRIGGER visite.VisiteNBloccata BEFORE INSERT ON VisiteN "
                                   "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
    const EsitoVisita e = RegistraVisita(d);
    EXPECT_EQ(e.stato, EsitoVisita::Stato::Errore);
    EXPECT_TRUE(
        e.messaggio.startsWith(QStringLiteral("ERRORE NELLA REGISTRAZIONE DELLA VISITA DEL CLIENTE N. 1\n")))
        << e.messaggio;
    EXPECT_EQ(ultimaVisita(), 44000);
    EXPECT_EQ(righe(), 0);
    // The workspace is usable again afterwards.
    libro.db.esegui(QStringLiteral("DROP TRIGGER visite.VisiteNBloccata"));
    EXPECT_EQ(RegistraVisita(d).stato, EsitoVisita::Stato::Registrata);
    EXPECT_EQ(ultimaVisita(), D + 365);
}

// The figures were read before the other operator saved a movement: the registration writes nothing
// and says so; with the book's version read again it writes.
TEST_F(Visita, FigureDiPrimaDiUnAltroSalvataggioNonSiScrivono)
{
    auto altro = testsupport::AltroOperatoreSu(
        libro.db,
        {testsupport::ScriveSql(dao::Role::Dati, "INSERT INTO Movimenti (MovCodice, MovMandato, "
                                                 "MovCausale, MovData, MovQuote, MovImporto) VALUES "
                                                 "(9, 'M1', '001', 45010, 50, 500)")});
    libro.db.riapri();
    d.dati = d.tir.dati = libro.db.dati();
    d.visite = libro.db.visite();
    d.impronta = ImprontaCliente(d.dati, QStringLiteral("Movimenti"), 1);
    ASSERT_EQ(altro->esegui(0), QString());
    EsitoVisita e = RegistraVisita(d);
    EXPECT_EQ(e.stato, EsitoVisita::Stato::FigureSuperate) << e.messaggio;
    EXPECT_EQ(e.messaggio,
              QStringLiteral("I DATI DEL CLIENTE N. 1 SONO STATI MODIFICATI DA UN ALTRO UTENTE: LA "
                             "VISITA NON E' STATA REGISTRATA"));
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(ultimaVisita(), 44000);
    d.impronta = ImprontaCliente(d.dati, QStringLiteral("Movimenti"), 1);
    e = RegistraVisita(d);
    EXPECT_EQ(e.stato, EsitoVisita::Stato::Registrata);
    EXPECT_EQ(righe(), 1);
    // What the registration left is what the next one is compared with.
    EXPECT_EQ(e.impronta, ImprontaCliente(d.dati, QStringLiteral("Movimenti"), 1));
}

// What the other operator saves meanwhile concerns no data of this client: a price, another
// client's record and movement. The registration writes; a change to this client's record is
// refused, and his record made again under his code is the client gone.
TEST_F(Visita, SoloIDatiDelClienteFermanoLaRegistrazione)
{
    libro.db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'VERDI')"));
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 2);
    auto altro = testsupport::AltroOperatoreSu(
        libro.db,
        {testsupport::ScriveSql(dao::Role::Indici,
                                "INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES "
                                "('FONDO', 45100, 12)"),
         testsupport::ScriveSql(dao::Role::Dati,
                                "UPDATE Clienti SET CliRagsoc = 'VERDI LUIGI' WHERE CliCodice = 2"),
         testsupport::ScriveSql(dao::Role::Dati,
                                "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, "
                                "MovData, MovQuote, MovImporto) VALUES (9, 'M2', '001', 45010, 50, "
                                "500)"),
         testsupport::ScriveSql(dao::Role::Dati, "UPDATE Clienti SET CliNote = 'X' WHERE CliCodice = 1"),
         [](dao::Workspace &ws) {
             dao::Transaction t(ws);
             ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
             ws.dati().execute(
                 QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'NUOVO')"));
             t.commit();
         }});
    libro.db.riapri();
    d.dati = d.tir.dati = libro.db.dati();
    d.visite = libro.db.visite();
    for (int passo = 0; passo < 5; ++passo) {
        SCOPED_TRACE(passo);
        d.impronta = ImprontaCliente(d.dati, QStringLiteral("Movimenti"), 1);
        ASSERT_EQ(altro->esegui(passo), QString());
        const EsitoVisita::Stato atteso[] = {
            EsitoVisita::Stato::Registrata, EsitoVisita::Stato::Registrata, EsitoVisita::Stato::Registrata,
            EsitoVisita::Stato::FigureSuperate, EsitoVisita::Stato::ClienteInesistente};
        EXPECT_EQ(RegistraVisita(d).stato, atteso[passo]);
    }
}

// The other operator deletes the client while this one computes the visit's figures, his deletion
// committing while this one waits to write: the visit is not registered under a client who is gone.
TEST_F(Visita, UnClienteCancellatoMentreSiCalcolaNonHaLaVisita)
{
    libro.db.ammettiOrfani("the other operator deletes the client's row alone, so that the registration "
                           "meets a client that is gone");
    static std::optional<dao::Transaction> cancellazione; // in the other operator's process
    auto altro = testsupport::AltroOperatoreSu(
        libro.db, {[](dao::Workspace &ws) {
                       cancellazione.emplace(ws);
                       ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
                   },
                   [](dao::Workspace &) {
                       cancellazione->commit();
                       cancellazione.reset();
                   }});
    libro.db.riapri();
    d.dati = d.tir.dati = libro.db.dati();
    d.visite = libro.db.visite();
    ASSERT_EQ(altro->esegui(0), QString());
    QString esitoAltro;
    EsitoVisita e;
    {
        // This process reads the files from before the registration's first look at the client
        // until its write begins: the other operator's commit, sent now, cannot land before that
        // look, and lands before the write whichever of the two reaches the file first.
        dao::ReadScope lettura(libro.db.dati());
        ASSERT_TRUE(
            libro.db.dati().firstRow(QStringLiteral("SELECT CliCodice FROM Clienti WHERE CliCodice = 1")));
        std::thread conferma([&] { esitoAltro = altro->esegui(1); });
        e = RegistraVisita(d);
        conferma.join();
    }
    ASSERT_EQ(esitoAltro, QString());
    EXPECT_EQ(e.stato, EsitoVisita::Stato::ClienteInesistente) << e.messaggio;
    EXPECT_EQ(e.messaggio, QStringLiteral("CLIENTE N. 1 INESISTENTE: LA VISITA NON E' STATA REGISTRATA"));
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Clienti")), 0);
}

} // namespace
