/*
 * Drives SalvaMandato against a small test book and checks what reaches the Mandati and MandatiPac
 * tables. Each test loads a form for a mandate code, changes boxes, plan rows or lists in memory,
 * saves it through the fixture, then reads the fields and plan rows back from the database. A form
 * carries the rows it was loaded from, and the save helper expects them still unchanged, so a form
 * must be loaded again after anything alters its mandate or plan. The tests cover the mandate type
 * settled from plan and coupons, refusals that must write nothing, failing writes that must be
 * undone, and plan kinds that vanish from or change in their table.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/ControlliMandato.h"
#include "mandates/engine/RigheMandato.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"

#include <functional>
#include <optional>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Fixture whose book starts with the product FONDO and the mandate M1 on it, held by client 1 and
// with no plan rows. Tests use M1 for a save over an existing row, and codes such as M9 for a save
// that has to create one.
class SalvaMandatoTest : public AmbienteMandati
{
  protected:
    SalvaMandatoTest()
    {
        libro.prodotto(QStringLiteral("FONDO"));
        CreaMandatoVuoto(dati(), QStringLiteral("M1"), QStringLiteral("FONDO"));
        AggiungiIntestatario(dati(), QStringLiteral("M1"), 1);
    }

    // The form as the detail screen loads it: its boxes and the rows it read, which its
    // confirmation compares before the save.
    ModuloMandato modulo(const QString &codice, const QString &tipo = QStringLiteral("F")) const
    {
        // The qualified name is needed: this method hides the base one, and an unqualified call
        // with the same arguments would call itself without end.
        ModuloMandato m = AmbienteMandati::modulo(codice, tipo);
        // For a code with no row, such as M9, this reading finds nothing; the helper below still
        // expects it to compare as unchanged as long as no such row appears.
        m.letto = RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                     {m.mandato});
        m.pianoLetto = RecordLetto::leggi(dati(), QStringLiteral("MandatiPac"),
                                          {QStringLiteral("PacMandato")}, {m.mandato});
        return m;
    }

    // As the confirmation calls it: inside its transaction, once the rows read are found unchanged.
    // The transaction is committed whatever the save says, so that a failed save must undo itself.
    EsitoSalvaMandato salva(ModuloMandato &m)
    {
        dao::Transaction t(dati());
        // These are EXPECT and not ASSERT because a fatal assertion returns void and would not
        // compile in a function that returns a result. A mismatch therefore marks the test failed,
        // but the save still runs.
        EXPECT_EQ(m.letto.controlla(dati()).stato, RecordLetto::Stato::Invariato);
        EXPECT_EQ(m.pianoLetto.controlla(dati()).stato, RecordLetto::Stato::Invariato);
        const EsitoSalvaMandato e = SalvaMandato(m, dati());
        t.commit();
        return e;
    }
};

// A new mandate given a product missing at the save: one the box looked up and found was deleted
// since (here by the user himself: nobody else is named), a code never found does not exist.
TEST_F(SalvaMandatoTest, UnProdottoMancanteECancellatoSoloSeTrovato)
{
    // ALTRO has to be in the book for the second case to look it up; that same case then deletes
    // it.
    libro.prodotto(QStringLiteral("ALTRO"));
    const struct {
        const char *prodotto;
        bool cercato;
        EsitoSalvaMandato::Stato stato;
        const char *messaggio;
    } casi[] = {
        {"NIENTE", false, EsitoSalvaMandato::Stato::ProdottoMancante, "PRODOTTO NON CODIFICATO"},
        {"ALTRO", true, EsitoSalvaMandato::Stato::Errore,
         "IL PRODOTTO ALTRO E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.prodotto);
        ModuloMandato m = modulo(QStringLiteral("M9"));
        m.txt(1) = QString::fromLatin1(c.prodotto);
        if (c.cercato) {
            ProdottoMandato p;
            // The lookup must come before the deletion. The product read into p is not used again:
            // the save receives just the form and the database, and from these it has to tell a
            // product that was found from one that was not.
            ASSERT_TRUE(LeggiProdotto(m, p, dati()));
            dao::Transaction t(dati());
            // Runs over the product rows in the same transaction as the deletion and ahead of it,
            // while ALTRO is still there to be passed to the function.
            dati().execute(QStringLiteral("SELECT dao_riga_letta('TabProdotti', rowid) FROM TabProdotti"));
            dati().execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'ALTRO'"));
            t.commit();
        }
        const EsitoSalvaMandato e = salva(m);
        EXPECT_EQ(e.stato, c.stato);
        EXPECT_EQ(e.messaggio, QString::fromLatin1(c.messaggio));
        // Both refusals, though they differ in state and message, must leave no M9 row behind.
        EXPECT_FALSE(dati().firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = 'M9'")));
    }
}

// The type chosen on the list, deleted since: a mandate that takes it now is refused as a mandate
// with no type, and nothing is written; one that already holds it keeps it and is saved.
TEST_F(SalvaMandatoTest, UnTipoCancellatoNonSiDaAUnMandato)
{
    // Both forms are loaded while type F is still in the table, so each has it selected when the
    // type is deleted further down.
    ModuloMandato nuovo = modulo(QStringLiteral("M9"));
    ModuloMandato vecchio = modulo(QStringLiteral("M1"));
    // This first save stores F in ManMappa, which makes M1 a mandate that already holds the type.
    // Without it, M1 would be in the same position as M9.
    ASSERT_EQ(salva(vecchio).stato, EsitoSalvaMandato::Stato::Salvato);
    ASSERT_EQ(campo(QStringLiteral("M1"), "ManMappa").trimmed(), "F");
    // Loaded again because the save above changed the row; the earlier reading would no longer
    // compare as unchanged.
    vecchio = modulo(QStringLiteral("M1"));
    dati().execute(QStringLiteral("DELETE FROM TabTipiMand WHERE Codice = 'F'"));

    const EsitoSalvaMandato e = salva(nuovo);
    EXPECT_EQ(e.stato, EsitoSalvaMandato::Stato::TipoMancante);
    EXPECT_EQ(e.messaggio, "Indicare il tipo del mandato");
    EXPECT_FALSE(dati().firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = 'M9'")));
    // The changed note shows that the second save really wrote, and did not just report success.
    vecchio.txt(32) = QStringLiteral("NOTA");
    EXPECT_EQ(salva(vecchio).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManNote").trimmed(), "NOTA");
}

// Uses panel rows 0, 1, 3 and 7, with gaps, so that a save that numbered plan rows in sequence
// would be caught. After the kind come the amount, the number of periods and their unit, then day,
// month and year of the start.
TEST_F(SalvaMandatoTest, PlanRowsKeepTheirPanelRow)
{
    ModuloMandato m = modulo(QStringLiteral("M1"));
    rigaPac(m, 0, QStringLiteral("MENSILE"), QStringLiteral("100"), QStringLiteral("1"), 2, "01", "02",
            "2024");
    rigaPac(m, 1, QStringLiteral("MENSILE"), QStringLiteral("50"), QStringLiteral("1"), 2, "01", "03",
            "2024");
    // The amount is typed with a dot for thousands and a comma for decimals: "1.250,50" is stored
    // as 1250.5 and comes back in the box as "1250,5", without the dot. Day and month are accepted
    // without a leading zero.
    rigaPac(m, 3, QStringLiteral("TRIMESTRALE"), QStringLiteral("1.250,50"), QStringLiteral("3"), 2, "1", "4",
            "2024");
    rigaPac(m, 7, QStringLiteral("MENSILE"), QStringLiteral("70"), QStringLiteral("2"), 3, "15", "05",
            "2024");
    ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
    ASSERT_EQ(piano("M1").size(), 4);

    // Row 1 set back to the blank kind is gone; the others keep their numbers.
    ModuloMandato m2 = modulo(QStringLiteral("M1"));
    // Only the kind is cleared. The amount and dates loaded for row 1 stay in their boxes, so the
    // blank kind alone is what removes the row.
    m2.tipoPac[1].indice = 0;
    ASSERT_EQ(salva(m2).stato, EsitoSalvaMandato::Stato::Salvato);
    // Each string is PacIndice:PacTipo:PacRata:PacPeriodo:PacTipoPer:PacData. "3:2:1250.5:3:2:..."
    // is panel row 3, kind 2 (TRIMESTRALE), amount 1250.5, period 3 of unit 2, and the start as a
    // day number.
    const QStringList atteso = {
        QStringLiteral("0:1:100:1:2:%1").arg(giorno(1, 2, 2024)),
        QStringLiteral("3:2:1250.5:3:2:%1").arg(giorno(1, 4, 2024)),
        QStringLiteral("7:1:70:2:3:%1").arg(giorno(15, 5, 2024)),
    };
    EXPECT_EQ(piano("M1"), atteso);

    // Row 7 comes back in row 7, with its kind, boxes and unit.
    ModuloMandato m3 = modulo(QStringLiteral("M1"));
    EXPECT_EQ(m3.tipoPac[7].testoSelezionato(), "MENSILE");
    EXPECT_EQ(m3.txt(ModuloMandato::casellaImporto(7)), "70");
    EXPECT_EQ(m3.txt(ModuloMandato::casellaPeriodo(7)), "2");
    EXPECT_EQ(m3.pac[7].indice, 3);
    EXPECT_EQ(m3.txt(ModuloMandato::casellaGiorno(7)), "15");
    // The month and year boxes directly follow the day box, hence the offsets 1 and 2.
    EXPECT_EQ(m3.txt(ModuloMandato::casellaGiorno(7) + 1), "05");
    EXPECT_EQ(m3.txt(ModuloMandato::casellaGiorno(7) + 2), "2024");
    EXPECT_EQ(m3.txt(ModuloMandato::casellaImporto(3)), "1250,5");
    EXPECT_EQ(m3.tipoPac[3].testoSelezionato(), "TRIMESTRALE");
    EXPECT_EQ(m3.tipoPac[1].indice, 0);
    // An unused row shows a single space in its box, not an empty string.
    EXPECT_EQ(m3.txt(ModuloMandato::casellaImporto(1)), " ");
}

// The type the save settles from the plan and the coupons, and where ManUId and ManNote come from.
TEST_F(SalvaMandatoTest, TypeFollowsPlanAndCoupons)
{
    // One way to fill the form, with the type, map letter, user id, note and plan rows expected
    // after the save.
    struct Caso {
        const char *nome;
        std::function<void(ModuloMandato &)> prepara;
        const char *tipo, *mappa, *uid, *note;
        QStringList piano;
    };
    const QString data = QString::number(giorno(1, 2, 2024));
    // A row counts as complete when it has a kind, an amount and a valid start date. The first two
    // cases each take away one of these and get type 0 instead of 3.
    const auto completa = [](ModuloMandato &m) {
        rigaPac(m, 2, QStringLiteral("MENSILE"), QStringLiteral("100"), QStringLiteral("1"), 2, "01", "02",
                "2024");
    };
    const Caso casi[] = {
        {"kind without amount",
         [](ModuloMandato &m) {
             // The blank amount does not stop the row from being written: it is stored with amount
             // 0, but the mandate stays type 0 with map F.
             rigaPac(m, 2, QStringLiteral("MENSILE"), QStringLiteral(" "), QStringLiteral("1"), 2, "01", "02",
                     "2024");
         },
         "0",
         "F",
         "UTENTE",
         "NOTE GENERALI",
         {QStringLiteral("2:1:0:1:2:") + data}},
        {"kind and amount without a valid start",
         [](ModuloMandato &m) {
             // 31 February is no date, so the start is stored as 0. The row is kept with its
             // amount of 100, yet it does not turn the mandate into a periodic plan.
             rigaPac(m, 2, QStringLiteral("MENSILE"), QStringLiteral("100"), QStringLiteral("1"), 2, "31",
                     "02", "2024");
         },
         "0",
         "F",
         "UTENTE",
         "NOTE GENERALI",
         {QStringLiteral("2:1:100:1:2:0")}},
        {"complete row",
         completa,
         "3",
         "R",
         "PAC",
         "NOTE DEL PIANO",
         {QStringLiteral("2:1:100:1:2:") + data}},
        {"complete row and coupons",
         [&](ModuloMandato &m) {
             // Coupons win over a complete plan: the type is 1 with map T, and user id and note
             // come from the general boxes, although the plan row is still saved.
             completa(m);
             m.creaCedoleVisibile = true;
         },
         "1",
         "T",
         "UTENTE",
         "NOTE GENERALI",
         {QStringLiteral("2:1:100:1:2:") + data}},
        {"coupons alone",
         [](ModuloMandato &m) { m.creaCedoleVisibile = true; },
         "1",
         "T",
         "UTENTE",
         "NOTE GENERALI",
         {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one book and one mandate, so the plan row of the previous case must go.
        // It must go before the form is loaded, or the form would hold a reading that no longer
        // matches the table.
        libro.db.esegui(QStringLiteral("DELETE FROM MandatiPac"));
        ModuloMandato m = modulo(QStringLiteral("M1"));
        // Both pairs of boxes are filled with different texts, so the stored value shows which
        // pair was used: 83 and 84 for a complete plan without coupons, 30 and 32 in the other
        // cases.
        m.txt(30) = QStringLiteral("UTENTE");
        m.txt(32) = QStringLiteral("NOTE GENERALI");
        m.txt(83) = QStringLiteral("PAC");
        m.txt(84) = QStringLiteral("NOTE DEL PIANO");
        c.prepara(m);
        ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
        EXPECT_EQ(campo("M1", "ManTipo"), c.tipo);
        EXPECT_EQ(campo("M1", "ManMappa"), c.mappa);
        EXPECT_EQ(campo("M1", "ManUId"), c.uid);
        EXPECT_EQ(campo("M1", "ManNote"), c.note);
        EXPECT_EQ(piano("M1"), c.piano);
    }
}

// Fills the boxes with valid, padded, malformed and missing values and checks the field each one
// ends up in. An unusable date or number is stored as 0 and does not stop the save.
TEST_F(SalvaMandatoTest, BoxesReachTheirFields)
{
    // Two values no box supplies, set before the form is loaded: the save must reset ManPiano to
    // "00" and leave ManFrazionamento alone.
    libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManPiano = '07', ManFrazionamento = 'SEMESTRALE'"));
    ModuloMandato m = modulo(QStringLiteral("M1"), QStringLiteral("Z"));
    // Product and ISIN lose their outer spaces on the way to the table, while the contracting
    // party in box 25 keeps them and is stored as " ROSSI ".
    m.txt(1) = QStringLiteral(" FONDO ");
    m.txt(4) = QStringLiteral(" IT0001 ");
    m.txt(5) = QStringLiteral("15"), m.txt(6) = QStringLiteral("3"), m.txt(7) = QStringLiteral("2021");
    m.txt(8) = QStringLiteral("1.250,00");
    m.txt(9) = QStringLiteral("6");
    m.periodo.indice = 2;
    m.txt(10) = QStringLiteral("31"), m.txt(11) = QStringLiteral("02"), m.txt(12) = QStringLiteral("2021");
    m.txt(13) = QStringLiteral("10000");
    m.txt(14) = QStringLiteral("2,5");
    m.txt(15) = QStringLiteral("12,5");
    // Day and month are given but the year is empty, so the whole date is stored as 0; the current
    // year is not assumed.
    m.txt(16) = QStringLiteral("01"), m.txt(17) = QStringLiteral("06"), m.txt(18) = QString();
    // Text that is not a number is stored as 0 in ManRataImp.
    m.txt(19) = QStringLiteral("abc");
    m.txt(20) = QStringLiteral("3");
    m.txt(21) = QStringLiteral("00"), m.txt(22) = QStringLiteral("00"), m.txt(23) = QStringLiteral("0000");
    m.txt(24) = QStringLiteral("100");
    m.txt(25) = QStringLiteral(" ROSSI ");
    m.txt(27) = QStringLiteral("BIANCHI");
    m.txt(29) = QStringLiteral("www.esempio.it");
    m.txt(31) = QStringLiteral("segreta");
    m.stato.indice = 4;
    // The list of paths is loaded but no path is chosen here, and ManPercorso ends up as a single
    // space.
    CaricaPercorsi(m, dati());
    m.chiuso = true;
    m.das = true;
    ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);

    EXPECT_EQ(campo("M1", "ManProdotto"), "FONDO");
    EXPECT_EQ(campo("M1", "ManISIN"), "IT0001");
    EXPECT_EQ(numero("M1", "ManEmissioneDat"), giorno(15, 3, 2021));
    EXPECT_EQ(numero("M1", "ManEmissioneImp"), 1250);
    EXPECT_EQ(numero("M1", "ManPeriodo"), 6);
    EXPECT_EQ(numero("M1", "ManTipoPeriodo"), 2);
    EXPECT_EQ(numero("M1", "ManAcquistoDat"), 0); // 31/02
    EXPECT_EQ(numero("M1", "ManAcquistoImp"), 10000);
    EXPECT_EQ(numero("M1", "ManCedola"), 2.5);
    EXPECT_EQ(numero("M1", "ManTassazione"), 12.5);
    EXPECT_EQ(numero("M1", "ManRata"), 0); // no year
    EXPECT_EQ(numero("M1", "ManRataImp"), 0);
    EXPECT_EQ(numero("M1", "ManCommissioni"), 3);
    EXPECT_EQ(numero("M1", "ManScadenza"), 0); // 00/00/0000
    EXPECT_EQ(numero("M1", "ManScadenzaImp"), 100);
    EXPECT_EQ(numero("M1", "ManStato"), 4);
    EXPECT_EQ(campo("M1", "ManContraente"), " ROSSI ");
    EXPECT_EQ(campo("M1", "ManAssicurato"), "BIANCHI");
    EXPECT_EQ(campo("M1", "ManSito"), "www.esempio.it");
    EXPECT_EQ(campo("M1", "ManPassWd"), "segreta");
    EXPECT_EQ(campo("M1", "ManPercorso"), " ");
    EXPECT_EQ(campo("M1", "ManTipo"), "0");
    EXPECT_EQ(campo("M1", "ManMappa"), "Z");
    EXPECT_EQ(campo("M1", "ManPiano"), "00");
    EXPECT_EQ(campo("M1", "ManFrazionamento"), "SEMESTRALE");
    EXPECT_EQ(campo("M1", "ManChiuso"), "S");
    EXPECT_EQ(campo("M1", "ManDAS"), "S");

    // Opened again, the detail reads the mandate as the save left it.
    m.letto =
        RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {m.mandato});
    m.pianoLetto =
        RecordLetto::leggi(dati(), QStringLiteral("MandatiPac"), {QStringLiteral("PacMandato")}, {m.mandato});
    // Clearing the two flags must write a space over the "S" of the first save; a save that wrote
    // only the flags that are set would leave the old value.
    m.chiuso = false;
    m.das = false;
    ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(campo("M1", "ManChiuso"), " ");
    EXPECT_EQ(campo("M1", "ManDAS"), " ");
    EXPECT_EQ(campo("M1", "ManPiano"), "00");
}

// No blank row is created beforehand, so the save has to insert the mandate itself. Type S is
// stored as ManTipo 5.
TEST_F(SalvaMandatoTest, SaveWithoutARowCreatesIt)
{
    ModuloMandato m = modulo(QStringLiteral("SENZARIGA"), QStringLiteral("S"));
    m.txt(1) = QStringLiteral("FONDO");
    ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(campo("SENZARIGA", "ManProdotto"), "FONDO");
    EXPECT_EQ(campo("SENZARIGA", "ManTipo"), "5");
    // Only the blank row writes it.
    EXPECT_EQ(campo("SENZARIGA", "ManFrazionamento"), "<null>");
}

// Each case ends with no usable type. The form also carries a changed product and a plan row, so
// that a write made before the refusal would show in the tables.
TEST_F(SalvaMandatoTest, BlankTypeIsRefusedBeforeAnyWrite)
{
    struct Caso {
        const char *nome;
        std::function<void(ModuloMandato &)> prepara;
    };
    const Caso casi[] = {
        {"blank item chosen", [](ModuloMandato &m) { m.tipoMand.indice = 0; }},
        {"no selection", [](ModuloMandato &m) { m.tipoMand.indice = -1; }},
        {"complete plan without a periodic-plan type",
         [](ModuloMandato &m) {
             // A complete plan row needs the type whose data is 3. With that entry taken off the
             // list, the save has nothing to switch to and must refuse, even though another type
             // is selected.
             std::erase_if(m.tipoMand.voci, [](const ComboModulo::Voce &v) { return v.dato == 3; });
             // The position is looked up again after the removal, because erasing an entry shifts
             // those behind it.
             m.tipoMand.indice = m.tipoMand.trovaDato(0);
             rigaPac(m, 0, QStringLiteral("MENSILE"), QStringLiteral("100"), QStringLiteral("1"), 2, "01",
                     "02", "2024");
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ModuloMandato m = modulo(QStringLiteral("M1"));
        m.txt(1) = QStringLiteral("ALTRO");
        // A row with a kind but no start date would still be stored by a successful save, so the
        // empty plan checked below shows that the refusal came before the plan was written.
        rigaPac(m, 5, QStringLiteral("MENSILE"), QStringLiteral("5"), QStringLiteral(" "), 0, " ", " ", " ");
        c.prepara(m);
        const EsitoSalvaMandato e = salva(m);
        EXPECT_EQ(e.stato, EsitoSalvaMandato::Stato::TipoMancante);
        EXPECT_EQ(e.messaggio, "Indicare il tipo del mandato");
        EXPECT_EQ(campo("M1", "ManProdotto"), "FONDO");
        EXPECT_EQ(campo("M1", "ManTipo"), "0");
        EXPECT_TRUE(piano("M1").isEmpty());
    }
}

// A failing write stops the save; the caller's rollback leaves both tables as they were.
TEST_F(SalvaMandatoTest, FailingWriteIsReportedAndRolledBack)
{
    // The product the failing save gives the mandate is in the book: only the write fails.
    libro.prodotto(QStringLiteral("ALTRO"));
    {
        // A first good save gives M1 a plan row 0 and the product FONDO, the state both failing
        // cases must leave intact.
        ModuloMandato m = modulo(QStringLiteral("M1"));
        rigaPac(m, 0, QStringLiteral("MENSILE"), QStringLiteral("10"), QStringLiteral("1"), 2, "01", "02",
                "2024");
        m.txt(1) = QStringLiteral("FONDO");
        ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
    }
    const QStringList pianoPrima = piano("M1");
    // Each trigger makes one kind of statement fail. In SQLite, RAISE(ABORT) undoes only the
    // statement that failed, not the earlier ones of the transaction, so changes already made by
    // the save have to be undone separately. TEMP keeps the trigger on this connection and out of
    // the stored schema.
    const struct {
        const char *nome, *trigger;
    } casi[] = {
        {"plan write",
         "CREATE TEMP TRIGGER guasto BEFORE INSERT ON MandatiPac BEGIN SELECT RAISE(ABORT, 'disco "
         "pieno'); END"},
        {"mandate write",
         "CREATE TEMP TRIGGER guasto BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'disco "
         "pieno'); END"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        libro.db.esegui(QString::fromLatin1(c.trigger));
        // The same form serves both passes below. The second pass finds its readings unchanged
        // only if the first failure left the rows as they were.
        ModuloMandato m = modulo(QStringLiteral("M1"));
        m.txt(1) = QStringLiteral("ALTRO");
        m.chiuso = true;
        m.tipoPac[0].indice = 0; // deletes row 0
        rigaPac(m, 4, QStringLiteral("MENSILE"), QStringLiteral("20"), QStringLiteral("1"), 2, "01", "02",
                "2024");
        // Rolled back by the caller, and by the save itself for a caller without a transaction.
        for (const bool transazione : {true, false}) {
            {
                // In the first pass this outer transaction encloses the one inside the helper and
                // is dropped without a commit at the closing brace, which is why the tables are
                // checked after it. In the second pass the helper's own commit is final, so any
                // leftover of a half-done save would remain.
                std::optional<dao::Transaction> t;
                if (transazione) t.emplace(dati());
                const EsitoSalvaMandato e = salva(m);
                EXPECT_EQ(e.stato, EsitoSalvaMandato::Stato::Errore);
                // The message opens with a fixed heading that names the mandate, and the
                // database's own error text follows it.
                EXPECT_TRUE(e.messaggio.startsWith(QStringLiteral("ERRORE NEL SALVATAGGIO DEL MANDATO M1\n")))
                    << e.messaggio.toStdString();
                EXPECT_TRUE(e.messaggio.contains(QStringLiteral("disco pieno"))) << e.messaggio.toStdString();
            }
            EXPECT_EQ(piano("M1"), pianoPrima) << transazione;
            EXPECT_EQ(campo("M1", "ManProdotto"), "FONDO") << transazione;
            EXPECT_EQ(campo("M1", "ManChiuso"), " ") << transazione;
        }
        // Both cases use the same trigger name, and the next one also needs its other writes to
        // succeed, so the trigger must go first.
        libro.db.esegui(QStringLiteral("DROP TRIGGER guasto"));
    }
}

TEST_F(SalvaMandatoTest, StoredKindMissingFromTheTableIsKept)
{
    // Written directly to the table because kind 9 has no entry in TabTipiPac, so it could not be
    // picked from the list.
    libro.db.esegui(
        QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata, PacPeriodo, "
                       "PacTipoPer, PacData) VALUES ('M1', 4, 9, 30, 1, 2, 0)"));
    ModuloMandato m = modulo(QStringLiteral("M1"));
    // With no description to show, the list displays the code itself as text and keeps 9 as its
    // data, so saving the untouched row writes 9 again.
    EXPECT_EQ(m.tipoPac[4].testoSelezionato(), "9");
    EXPECT_EQ(m.tipoPac[4].datoSelezionato(), 9);
    EXPECT_EQ(m.tipoPac[3].trovaDato(9), -1); // only its own row lists it
    // A stored start of 0 appears as blank boxes, and blank boxes are saved as 0 again, so the row
    // survives the round trip.
    EXPECT_EQ(m.txt(ModuloMandato::casellaGiorno(4)), " ");
    ASSERT_EQ(salva(m).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(piano("M1"), QStringList{QStringLiteral("4:9:30:1:2:0")});

    // Refilled after the kind editor it is still there; once the editor describes it, by name.
    RicaricaTipiPac(m, dati());
    EXPECT_EQ(m.tipoPac[4].datoSelezionato(), 9);
    libro.db.esegui(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (9, 'ANNUALE')"));
    RicaricaTipiPac(m, dati());
    EXPECT_EQ(m.tipoPac[4].testoSelezionato(), "ANNUALE");
    EXPECT_EQ(m.tipoPac[4].datoSelezionato(), 9);

    // Another kind picked by the user is what is saved.
    libro.db.esegui(QStringLiteral("DELETE FROM TabTipiPac WHERE Codice = 9"));
    // The new form loads row 4 with kind 9 undescribed again. Choosing TRIMESTRALE must replace it
    // with kind 2 and leave the amount, period and unit as stored.
    ModuloMandato m2 = modulo(QStringLiteral("M1"));
    SelezionaTipoPac(m2, 4, QStringLiteral("TRIMESTRALE"));
    ASSERT_EQ(salva(m2).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(piano("M1"), QStringList{QStringLiteral("4:2:30:1:2:0")});
}

TEST_F(SalvaMandatoTest, KindsAreSelectedAgainByDescriptionAfterTheEditor)
{
    ModuloMandato m = modulo(QStringLiteral("M1"));
    SelezionaTipoPac(m, 0, QStringLiteral("MENSILE"));
    // The trailing space does not prevent the match: the entry selected after the reload is
    // TRIMESTRALE.
    SelezionaTipoPac(m, 2, QStringLiteral("TRIMESTRALE "));
    // The editor renumbers a kind and adds one before the others.
    libro.db.esegui(QStringLiteral("DELETE FROM TabTipiPac"));
    // TRIMESTRALE moves from code 2 to 6 while MENSILE keeps 1. A selection kept by code or by
    // list position could be lost or land on another kind; the description is what carries it
    // over.
    libro.db.esegui(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (5, 'ANNUALE'), "
                                   "(6, 'TRIMESTRALE'), (1, 'MENSILE')"));
    RicaricaTipiPac(m, dati());
    EXPECT_EQ(m.tipoPac[0].testoSelezionato(), "MENSILE");
    EXPECT_EQ(m.tipoPac[2].testoSelezionato(), "TRIMESTRALE");
    EXPECT_EQ(m.tipoPac[2].datoSelezionato(), 6);
    EXPECT_EQ(m.tipoPac[1].indice, 0); // never chosen: the blank item
    // Four entries are the blank one plus the three kinds just inserted. The size is asserted so
    // that reading the first entry is valid.
    ASSERT_EQ(m.tipoPac[9].voci.size(), 4u);
    EXPECT_EQ(m.tipoPac[9].voci[0].testo, " ");

    // A kind the editor removed leaves its row without a selection.
    libro.db.esegui(QStringLiteral("DELETE FROM TabTipiPac WHERE Codice = 6"));
    RicaricaTipiPac(m, dati());
    // -1 means nothing is selected, which differs from 0, the blank entry. Unlike a kind loaded
    // from a stored plan row, one only picked in the form is not kept once its table entry is
    // gone.
    EXPECT_EQ(m.tipoPac[2].indice, -1);
}

} // namespace
