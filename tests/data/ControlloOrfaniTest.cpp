// The check every test installation runs when it closes: a row of any of the four files that names
// a client, mandate, product or group deleted while the test ran is reported, whatever table holds
// it; a row of a work table, or one a deletion leaves on purpose, is not.
#include "support/ControlloOrfani.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace
{

// Each case stores rows that name a code, takes the code away, closes the installation and
// compares the lines RigheOrfane returns. A line gives the table, the column, the kind of code and
// then the row's values: with mandate M1 deleted, its pension row is reported as FondiPensione
// (FpMandato), then M1, 5.
TEST(ControlloOrfani, TrovaLeRigheDiUnCodiceTolto)
{
    // What counts is the state at the end. Changing client 41 to 42 removes 41, while a mandate
    // deleted and inserted again is not missing. A group lives on while a product carries it: Q is
    // not reported while P1 has it, but is once P1 moves to R. The limits stored under a
    // blank-padded z belong to the whole portfolio, so deleting group Z does not orphan them,
    // whereas those under Q are orphaned.
    const struct {
        const char *caso;
        const char *righe;  // rows that name the code, then the code's own row
        const char *tolto;  // what goes
        // Only the start is compared, so a line may go on with further column values.
        const char *attesa; // the start of the one line reported, empty for none
    } casi[] = {
        {"pensione di un mandato",
         "INSERT INTO Mandati (ManMandato) VALUES ('M1'); INSERT INTO FondiPensione (FpMandato, FpImporto1) "
         "VALUES ('M1', 5)",
         "DELETE FROM Mandati", "FondiPensione (FpMandato) di un mandato che non c'e' piu': M1, 5"},
        {"elenco del controllo",
         "INSERT INTO Clienti (CliCodice) VALUES (41); INSERT INTO CliCkPersCli (CliCodice, CliRagsoc) "
         "VALUES "
         "(41, 'ROSSI MARIO')",
         "DELETE FROM Clienti", "CliCkPersCli (CliCodice) di un cliente che non c'e' piu': 41, ROSSI MARIO"},
        {"cliente rinominato",
         "INSERT INTO Clienti (CliCodice) VALUES (41); INSERT INTO ClientiMM (CliCodice) VALUES (41)",
         "UPDATE Clienti SET CliCodice = 42", "ClientiMM (CliCodice) di un cliente che non c'e' piu': 41"},
        {"limiti di un prodotto",
         "INSERT INTO TabProdotti (Codice) VALUES ('P1'); INSERT INTO Performance (PfCodice, PfPrfMin) "
         "VALUES "
         "('P1', 3)",
         "DELETE FROM TabProdotti", "Performance (PfCodice) di un prodotto che non c'e' piu': P1, 3"},
        {"limiti di un gruppo",
         "INSERT INTO TabGruppi (GrpCodice) VALUES ('Q'); INSERT INTO PersPortafoglio (PpCliente, PpMandato) "
         "VALUES (1, '   Q')",
         "DELETE FROM TabGruppi WHERE GrpCodice = 'Q'",
         "PersPortafoglio (PpMandato) di un gruppo che non c'e' piu': 1,    Q"},
        {"colore di un gruppo",
         "INSERT INTO TabGruppi (GrpCodice) VALUES ('Q'); INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES "
         "('Q', 9)",
         "DELETE FROM TabGruppi WHERE GrpCodice = 'Q'",
         "ColoriGrp (ColGrp) di un gruppo che non c'e' piu': Q, 9"},
        {"gruppo tolto ma ancora portato da un prodotto",
         "INSERT INTO TabGruppi (GrpCodice) VALUES ('Q'); INSERT INTO TabProdotti (Codice, Gruppo) VALUES "
         "('P1', 'Q'); INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('Q', 9); INSERT INTO PersPortafoglio "
         "(PpCliente, PpMandato) VALUES (1, '   Q')",
         "DELETE FROM TabGruppi WHERE GrpCodice = 'Q'", ""},
        {"gruppo tolto lasciato dall'ultimo prodotto",
         "INSERT INTO TabGruppi (GrpCodice) VALUES ('Q'); INSERT INTO TabProdotti (Codice, Gruppo) VALUES "
         "('P1', 'Q'); INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('Q', 9)",
         "DELETE FROM TabGruppi WHERE GrpCodice = 'Q'; UPDATE TabProdotti SET Gruppo = 'R'",
         "ColoriGrp (ColGrp) di un gruppo che non c'e' piu': Q, 9"},
        {"limiti del portafoglio intero dopo un gruppo Z",
         "INSERT INTO TabGruppi (GrpCodice) VALUES ('Z'); INSERT INTO PersPortafoglio (PpCliente, PpMandato) "
         "VALUES (1, '   z')",
         "DELETE FROM TabGruppi WHERE GrpCodice = 'Z'", ""},
        {"tabella di lavoro",
         "INSERT INTO Mandati (ManMandato) VALUES ('M1'); INSERT INTO WCedole (CeMandato) VALUES ('M1')",
         "DELETE FROM Mandati", ""},
        {"prezzi condivisi",
         "INSERT INTO TabProdotti (Codice) VALUES ('P1'); INSERT INTO Indici (IndProdotto, IndData) VALUES "
         "('P1', 45000)",
         "DELETE FROM TabProdotti", ""},
        {"codice ridato",
         "INSERT INTO Mandati (ManMandato) VALUES ('M1'); INSERT INTO FondiPensione (FpMandato) VALUES "
         "('M1')",
         "DELETE FROM Mandati; INSERT INTO Mandati (ManMandato) VALUES ('M1')", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        // A new installation for each case, because the cases reuse codes such as M1, P1 and Q and
        // count every line reported.
        testsupport::Installazione fx{testsupport::OpzioniInstallazione::soloDatabase()};
        const auto esegui = [&](const char *testo) {
            // Statements run one at a time, cut at a semicolon followed by a blank. A case must
            // separate them exactly so, and no value may contain that pair.
            for (const QString &sql : QString::fromLatin1(testo).split(QStringLiteral("; ")))
                fx.esegui(sql);
        };
        // The rows go in while the code still exists; without a code to take away there would be
        // no removal to detect.
        esegui(c.righe);
        esegui(c.tolto);
        // Closed before the check, which gets the paths of the four files rather than the open
        // connection.
        fx.chiudi();
        const QStringList orfane =
            testsupport::RigheOrfane(fx.pathDati(), fx.pathVisite(), fx.pathWork(), fx.pathIndici());
        if (*c.attesa) {
            // Stops the test when the count is wrong, since the next line reads the first element
            // and an empty list has none.
            ASSERT_EQ(orfane.size(), 1) << orfane.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(orfane[0].startsWith(QString::fromLatin1(c.attesa))) << orfane[0].toStdString();
            // These rows are left behind deliberately, so the installation is told to accept them.
            // The other branch gives no such leave, and the installation's own check stays in
            // force there.
            fx.ammettiOrfani("the rows this check must find");
        } else {
            // Comparing with an empty list, rather than testing its size, lets a failure show the
            // lines that were wrongly reported.
            EXPECT_EQ(orfane, QStringList());
        }
    }
}

} // namespace
