// The client record's checks, save, print and visit plan: the rule of each box, duplicates and
// homonyms, the save in one transaction with its conversions, the client sheet, the months and
// their periodic appointments, and the buttons after the pairing and group screens.
#include "AmbienteScheda.h"
#include "Fotografia.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "clients/engine/ControlliCliente.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/CreazioneClienti.h"
#include "data/GlobaliDati.h"
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// The fixture seeds three clients and one activity code, then each test works at one of two
// levels. Some call the checks, the homonym search or SalvaCliente directly; others drive the real
// screen through schermo and txt() and read the result back from the table with campo() or
// righe(). The client record travels in globals such as gCodCliente and gCliRagsoc, so tests set,
// clear or reload them before a save. Dialog answers are queued before the action that raises the
// dialog.
class ConfermaClienteTest : public testclienti::AmbienteScheda
{
  protected:
    // The seed is chosen for the tests below. 42 and 44 share a name but not a squadra, which
    // gives the homonym cases two hits; 43 has an apostrophe in the name and holds a VAT number.
    // 44 must remain the highest code, because the tests expect the next new client to be 45.
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        apriPerLaScheda();
        cliente(42, "ROSSI MARIO", "RSSMRA70A01F205X", "");
        cliente(43, "D'ANGELO LUCA", "DNGLCU70A01F205X", "01234567890");
        cliente(44, "ROSSI MARIO", "", "", "7");
        esegui(
            QStringLiteral("INSERT INTO TabCliAttivita (Codice, Descrizione) VALUES ('PEN', 'PENSIONATO')"));
    }
    // Writes the row straight into the table, past the checks, so tests can also store values the
    // boxes would refuse. CliVisite gets 13 characters: one position per month, January first,
    // then a thirteenth that is not a month. Columns not listed, such as CliIndirizzo, stay null,
    // and some tests rely on that.
    void cliente(int codice, const char *nome, const char *cf, const char *piva, const char *squadra = " ")
    {
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCodiceFiscale, CliPartitaIva, "
                              "CliRagsocEstesa, CliVisite, CliEta) VALUES (?, ?, ?, ?, ?, ?, 49)"),
               {codice, QString::fromUtf8(nome), QString::fromLatin1(cf), QString::fromLatin1(piva),
                QString::fromLatin1(squadra), QString(12, ' ') + "S"});
    }
    // Returns markers instead of failing: "<nessuna riga>" when the code has no row and "<null>"
    // when the column is null. A test can so tell a client never stored from one stored without
    // that value.
    QString campo(std::int32_t codice, const QString &nome)
    {
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("SELECT * FROM Clienti WHERE CliCodice = ?"),
                                                  dao::RecordsetType::Snapshot, {dao::Value(codice)});
        if (rs.eof()) return QStringLiteral("<nessuna riga>");
        const vb::Variant v = rs.field(nome);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Appointments live in gDbVisite, not in the client database. A blank ApDelete marks a live
    // row and "S" a deleted one. The 1900 dates used later stand for the periodic appointment of a
    // month, other years for a dated visit.
    void appuntamento(int cliente, long data, const char *azione, const char *cancellato = " ")
    {
        gDbVisite.execute(
            QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) "
                           "VALUES (?, ?, ?, ?)"),
            {cliente, dao::Value(data), QString::fromLatin1(azione), QString::fromLatin1(cancellato)}, true);
    }
    // Every row of Clienti, whole.
    QStringList righe()
    {
        // Rows come ordered by code and nulls are spelled out, so two lists compare equal only
        // when the contents do. Each string must begin with CliCodice, the first column: a test
        // below filters the rows by the prefix "200|".
        QStringList out;
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("SELECT * FROM Clienti ORDER BY CliCodice"),
                                                  dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < rs.fieldCount(); ++i)
                r << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
            out << r.join(QLatin1Char('|'));
        }
        return out;
    }
};

// ---- The rules of the boxes, without a screen ----

struct CasoControllo {
    // Label printed when the case fails.
    const char *nome;
    // Boxes filled before the check, as index into SchedaCliente::txt and text. A date case needs
    // three of them, for example 14, 15 and 16 for day, month and year of birth.
    std::vector<std::pair<int, const char *>> caselle;
    // The one box whose rule is run. For an impossible date it is the year box, since that is
    // where the three parts are judged together.
    int casella;
    // Expected result: 0 when the box passes, otherwise the error number, which in this table
    // equals the box number.
    int errore;
};

TEST_F(ConfermaClienteTest, RegoleDelleCaselle)
{
    // Counts how often the check asks for duplicates. The lambda holds it by reference, so it must
    // outlive the calls that use servizi.
    int duplicatiChiesti = 0;
    ServiziControllo servizi;
    servizi.duplicati = [&](const QString &) {
        ++duplicatiChiesti;
        return 0;
    };
    // True means the name may be used: either there is no homonym or the user accepted him. False
    // later turns into kErroreOmonimo.
    servizi.omonimi = [](const QString &) { return true; };
    servizi.codice = [](const QString &tabella, const QString &codice) -> std::optional<QString> {
        if (tabella == "TabProvincie" && codice == "MI") return QStringLiteral("MILANO");
        if (tabella == "TabCliAttivita" && codice == "PEN") return QStringLiteral("PENSIONATO");
        return std::nullopt;
    };
    // Day and month boxes check only their own range, and empty passes: 32 fails on box 14, 13 on
    // box 15. Whether the day exists is decided on the year box, so 31/02/1970 gives 16 while
    // 28/02/1970 gives 0. A year without a day is refused too. The last visit (22 to 24) and the
    // effect date (34 to 36) follow the same pattern.
    const CasoControllo casi[] = {
        {"codice fiscale di 15", {{1, "RSSMRA70A01F205"}}, 1, 1},
        {"codice fiscale di 16", {{1, "RSSMRA70A01F205X"}}, 1, 0},
        {"partita IVA di 10", {{2, "0123456789"}}, 2, 2},
        {"nome vuoto", {{3, "  "}}, 3, 3},
        {"sesso Q", {{6, "Q"}}, 6, 6},
        {"sesso X", {{6, "X"}}, 6, 0},
        {"provincia sconosciuta", {{9, "ZZ"}}, 9, 9},
        {"provincia MI", {{9, "MI"}}, 9, 0},
        {"nazione I", {{10, "I"}}, 10, 10},
        {"nazione CH", {{10, "CH"}}, 10, 0},
        {"agevolazione IB", {{11, "IB"}}, 11, 0},
        {"agevolazione X", {{11, "X"}}, 11, 11},
        {"giorno 32", {{14, "32"}}, 14, 14},
        {"giorno -1", {{14, "-1"}}, 14, 14},
        {"giorno vuoto", {{14, ""}}, 14, 0},
        {"mese 13", {{15, "13"}}, 15, 15},
        {"mese vuoto", {{15, ""}}, 15, 0},
        {"31/02/1970", {{14, "31"}, {15, "02"}, {16, "1970"}}, 16, 16},
        {"28/02/1970", {{14, "28"}, {15, "02"}, {16, "1970"}}, 16, 0},
        {"anno senza giorno", {{16, "1970"}}, 16, 16},
        {"documento Z", {{18, "Z"}}, 18, 18},
        {"ultima visita 31/04", {{22, "31"}, {23, "4"}, {24, "2020"}}, 24, 24},
        {"mese visita 13", {{23, "13"}}, 23, 23},
        {"relazione sconosciuta", {{29, "XYZ"}}, 29, 29},
        {"riconoscimento sconosciuto", {{30, "XYZ"}}, 30, 30},
        {"referenze sconosciute", {{31, "XYZ"}}, 31, 31},
        {"attività PEN", {{32, "PEN"}}, 32, 0},
        {"data effetto 30/02", {{34, "30"}, {35, "2"}, {36, "2021"}}, 36, 36},
        {"data effetto giusta", {{34, "28"}, {35, "2"}, {36, "2021"}}, 36, 0},
    };
    for (const CasoControllo &c : casi) {
        // A fresh form for each case, so that a value from an earlier case cannot cause or hide an
        // error.
        SchedaCliente s;
        for (const auto &[i, testo] : c.caselle)
            s.txt[std::size_t(i)] = QString::fromUtf8(testo);
        EXPECT_EQ(ControllaCampo(c.casella, s, servizi), c.errore) << c.nome;
    }
    // The length fails before any list is looked up.
    EXPECT_EQ(duplicatiChiesti, 1);

    QString descrizione;
    SchedaCliente s;
    s.txt[32] = "PEN";
    // The optional fourth argument receives the description found for a code, so the caller need
    // not look it up a second time.
    EXPECT_EQ(ControllaCampo(32, s, servizi, &descrizione), 0);
    EXPECT_EQ(descrizione, "PENSIONATO");

    // Held by another client: error 1; the name refused after the question: 51.
    servizi.duplicati = [](const QString &) { return 1; };
    servizi.omonimi = [](const QString &) { return false; };
    s.txt[1] = "RSSMRA70A01F205X";
    s.txt[3] = "ROSSI MARIO";
    EXPECT_EQ(ControllaCampo(1, s, servizi), 1);
    EXPECT_EQ(ControllaCampo(3, s, servizi), kErroreOmonimo);
    // The whole form stops at its first wrong box; the homonym question is not asked again.
    EXPECT_EQ(ControllaScheda(s, servizi), 1);
    servizi.duplicati = [](const QString &) { return 0; };
    // The homonym service still answers false here, yet the form passes. That proves the
    // whole-form check leaves out the question already put when the name box was left.
    EXPECT_EQ(ControllaScheda(s, servizi), 0);
    s.txt[3].clear();
    s.txt[14] = "40";
    // Two boxes are wrong, the empty name (3) and day 40 (14). The boxes are taken in ascending
    // order, so the result is 3.
    EXPECT_EQ(ControllaScheda(s, servizi), 3);
}

// A birth date is a real day, never in the future.
TEST_F(ConfermaClienteTest, DataDiNascitaFinoAOggi)
{
    ServiziControllo servizi;
    // Today is passed in rather than read from the clock, which keeps the results of the table
    // below the same whenever the test runs.
    servizi.oggi = std::int32_t(testdati::giorno(14, 12, 2026));
    // Both limits are tested from each side: 14/12/2026 is today and passes, 15/12/2026 is
    // refused; 01/01/1900 passes, 31/12/1899 is refused. Three empty boxes mean no birth date and
    // are accepted.
    const struct {
        const char *giorno, *mese, *anno;
        int errore;
    } casi[] = {
        {"05", "06", "9999", 16}, {"15", "12", "2026", 16}, {"14", "12", "2026", 0}, {"05", "06", "1980", 0},
        {"31", "12", "1899", 16}, {"01", "01", "1900", 0},  {"", "", "", 0},
    };
    for (const auto &c : casi) {
        SchedaCliente s;
        s.txt[3] = "BIANCHI";
        s.txt[14] = c.giorno;
        s.txt[15] = c.mese;
        s.txt[16] = c.anno;
        EXPECT_EQ(ControllaCampo(16, s, servizi), c.errore) << c.giorno << '/' << c.mese << '/' << c.anno;
        EXPECT_EQ(ControllaScheda(s, servizi), c.errore) << c.giorno << '/' << c.mese << '/' << c.anno;
    }
    // A day or month typed without its year is no date: the save refuses it on the year box (the
    // box left empty passes its own check), instead of storing none over the client's date.
    const struct {
        // First box of a date; the month is the next box and the year the one after, so 22 stands
        // for 22, 23 and 24.
        int giorno;
        const char *g, *m;
        int errore;
    } iniziate[] = {
        {14, "05", "06", 16}, {22, "", "03", 24}, {34, "15", "", kErroreDataRischio}, {22, "", "", 0}};
    for (const auto &c : iniziate) {
        SchedaCliente s;
        s.txt[3] = "BIANCHI";
        s.txt[std::size_t(c.giorno)] = c.g;
        s.txt[std::size_t(c.giorno + 1)] = c.m;
        // The two checks differ on purpose. Alone, the empty year box passes, so a user can tab
        // through it; the whole form sees the day or month beside it and refuses. For 34 the form
        // reports kErroreDataRischio, not the box number 36.
        EXPECT_EQ(ControllaCampo(c.giorno + 2, s, servizi), 0) << c.giorno;
        EXPECT_EQ(ControllaScheda(s, servizi), c.errore) << c.giorno;
    }

    // On the screen: the year 9999 gets the year's message and nothing is stored.
    apriSchermo();
    scriviELascia(0, QString()); // new client 45
    txt(3)->setText(QStringLiteral("BIANCHI ANNA"));
    txt(14)->setText(QStringLiteral("05"));
    txt(15)->setText(QStringLiteral("06"));
    // Answers are used in the order queued, and boxes() keeps growing while the object lives. Here
    // it holds 1 entry after the year box is left and 2 after the click on confirm, because the
    // wrong date is refused a second time.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    scriviELascia(16, QStringLiteral("9999"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ANNO DI NASCITA ERRATO");
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(campo(45, "CliRagsoc"), "<nessuna riga>");
}

// The code box takes only codes a client can have (1 to 999999998), whatever way the text got
// there; a good code pasted creates the client under it, a name pasted with a NUL first is stored
// as the check saw it.
TEST_F(ConfermaClienteTest, CodiciImpossibiliENomiIncollati)
{
    apriSchermo();
    // The texts include exponents, a negative number, a decimal comma, a number too large and
    // 999999999, which is just one above the highest code allowed. Each must give one message and
    // leave the code box enabled and focused.
    for (const char *testo : {"1e99", "1d99", "-5", "99999999999", "999999999", "12,5"}) {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        scriviELascia(0, QString::fromLatin1(testo));
        ASSERT_EQ(box.boxes().size(), 1u) << testo;
        EXPECT_EQ(box.lastBox().prompt, "CODICE CLIENTE ERRATO") << testo;
        EXPECT_TRUE(txt(0)->isEnabled()) << testo;
        EXPECT_TRUE(txt(0)->hasFocus()) << testo;
        // The confirm button labelled "&INSERISCI" marks the screen as ready to insert a new
        // client; a refused code must not bring it there.
        EXPECT_FALSE(schermo->CmdI[0]->isVisible() && schermo->CmdI[0]->text() == "&INSERISCI") << testo;
    }
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice < 1 OR CliCodice > 999999998")),
        0);

    // Pasted letters never reach the box; a good code pasted is asked about and taken.
    for (const char *incollato : {"1e99", "-5", "123"}) {
        // The text is selected first, so an accepted paste replaces what the box holds. The
        // refused pastes raise one message each; "123" raises none, and the question about the
        // unknown code comes only when the box is left.
        txt(0)->setFocus();
        QApplication::processEvents();
        txt(0)->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(incollato));
        const bool buono = QString::fromLatin1(incollato) == "123";
        testsupport::ScriptedDialogs box;
        if (!buono) box.answer(forms::vbOK);
        QTest::keyClick(txt(0), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.boxes().size(), buono ? 0u : 1u) << incollato;
    }
    EXPECT_EQ(txt(0)->text(), "123");
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        // Leaving the box with Tab starts the lookup of 123. Events are processed before the
        // dialog is read, so that work posted by the focus change has run.
        QTest::keyClick(txt(0), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "CODICE  123  INESISTENTE: LO VUOI INSERIRE");
    }
    txt(3)->setFocus();
    QApplication::processEvents();
    // The paste carries a NUL and small letters, and the box is expected to hold "ANNA". The later
    // read of the table confirms that the stored name is this cleaned text and not the
    // clipboard's.
    QApplication::clipboard()->setText(QString(QChar(0)) + QStringLiteral("anna"));
    QTest::keyClick(txt(3), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txt(3)->text(), "ANNA");
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo(123, "CliRagsoc"), "ANNA");
}

// An error number is usually the number of its box, but the focus may go elsewhere. Date errors
// found on the year lead to the day, the start of the date: 16 goes to box 14, 24 to 22 and
// kErroreDataRischio to 34. kErroreOmonimo has no message because the user has just answered the
// homonym question.
TEST_F(ConfermaClienteTest, MessaggiECaselleDegliErrori)
{
    struct Caso {
        int errore;
        const char *messaggio;
        int casella;
    } casi[] = {
        {1, "CODICE FISCALE ERRATO O ESISTENTE", 1},
        {3, "INDICARE LA RAGIONE SOCIALE", 3},
        {kErroreOmonimo, "", 3},
        {16, "ANNO DI NASCITA ERRATO", 14},
        {23, "MESE ULTIMA VISITA  ERRATO", 23},
        {24, "ANNO ULTIMA VISITA  ERRATO", 22},
        {31, "CODICE ERRATO", 31},
        {kErroreDataRischio, "DATA EFFETTO PROFILO RISCHIO ERRATA", 34},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(MessaggioErrore(c.errore), QString::fromLatin1(c.messaggio)) << c.errore;
        EXPECT_EQ(CasellaErrore(c.errore), c.casella) << c.errore;
    }
}

TEST_F(ConfermaClienteTest, OmonimiConApostrofiLegati)
{
    // An apostrophe in a name would end a quoted SQL string early, so two of the names searched
    // contain one or more.
    cliente(45, "L'ARTE D'ORO", "", "", "12");
    // The field corrente is the client being edited, who is left out of the search; 0 leaves
    // nobody out. With several hits codice is the last one: "ROSSI MARIO" finds 42 and 44 and
    // gives 44 with 2 lines. Case and trailing blanks do not matter, as "rossi mario  " shows.
    struct Caso {
        const char *nome;
        std::int32_t corrente;
        std::int32_t codice;
        int righe;
    } casi[] = {
        {"D'ANGELO LUCA", 0, 43, 1},  {"L'ARTE D'ORO", 0, 45, 1}, {"ROSSI MARIO", 0, 44, 2},
        {"rossi mario  ", 44, 42, 1}, {"ROSSI MARIO", 42, 44, 1}, {"NESSUNO", 0, 0, 0},
    };
    for (const Caso &c : casi) {
        // The message starts with its heading even when nobody is found, as the NESSUNO case
        // shows. Callers must therefore test codice against 0 and not look for an empty message.
        const Omonimi o = CercaOmonimi(gDbDati, QString::fromLatin1(c.nome), c.corrente);
        EXPECT_EQ(o.codice, c.codice) << c.nome;
        EXPECT_EQ(o.messaggio.count("codice = "), c.righe) << c.nome;
        EXPECT_TRUE(o.messaggio.startsWith("CLIENTE GIA' ESISTENTE!")) << c.nome;
    }
    EXPECT_EQ(CercaOmonimi(gDbDati, QStringLiteral("ROSSI MARIO"), 0).messaggio,
              "CLIENTE GIA' ESISTENTE!\ncodice = 42 - squadra =  \ncodice = 44 - squadra = 7");
}

// ---- The save ----

TEST_F(ConfermaClienteTest, SalvataggioInUnaTransazione)
{
    // Both codes get a row in ClientiNew, one for the successful insert and one for the update
    // that first fails. The save has to remove that row in the same transaction that writes the
    // client.
    esegui(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (50)"));
    esegui(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (42)"));

    // A new client is stored closed, its ClientiNew row goes.
    SchedaCliente s;
    s.txt[0] = "50";
    s.txt[3] = "NUOVO CLIENTE";
    s.txt[20] = "1/2/99";
    // Moves the form into the global record. SalvaCliente receives only the database and the
    // expectations, so whatever it stores comes from those globals. The text "1/2/99" reaches the
    // table padded with blanks to ten characters.
    RecordDallaScheda(s, PianoVisite({}, true));
    EsitoSalvataggio e = SalvaCliente(gDbDati, {AttesaSalvataggio::CodiceNuovo, {}});
    EXPECT_TRUE(e.riuscito && e.nuovo);
    EXPECT_EQ(campo(50, "CliCategoria"), "ZZZZZ");
    EXPECT_EQ(campo(50, "CliEta"), "49");
    EXPECT_EQ(campo(50, "CliDocRilascIl"), "1/2/99    ");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ClientiNew WHERE CliCodice = 50")), 0);

    // A failing write rolls back and keeps ClientiNew.
    esegui(QStringLiteral("CREATE TRIGGER Rifiuta BEFORE UPDATE ON Clienti BEGIN SELECT RAISE(ABORT, "
                          "'disco pieno'); END"));
    // Loads 42 into the globals, while the next statement keeps the row as it stands in the table.
    // The save compares against that copy, so it has to be taken before another write touches the
    // row.
    LeggiCliente(42, MostraAvviso);
    const OpzioniSalvataggio letto{AttesaSalvataggio::Riga, LeggiRigaCliente(gDbDati, 42)};
    gCliRagsoc = QStringLiteral("CAMBIATO");
    // The trigger aborts the UPDATE. The name in the table and the ClientiNew row for 42 must both
    // survive, which shows that neither step is kept without the other.
    e = SalvaCliente(gDbDati, letto);
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.testo.contains("disco pieno")) << e.testo;
    EXPECT_EQ(campo(42, "CliRagsoc"), "ROSSI MARIO");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ClientiNew WHERE CliCodice = 42")), 1);
    esegui(QStringLiteral("DROP TRIGGER Rifiuta"));
    // The same expectation is used again. It still matches because the rollback left the row as it
    // was read.
    e = SalvaCliente(gDbDati, letto);
    EXPECT_TRUE(e.riuscito && !e.nuovo);
    EXPECT_EQ(campo(42, "CliRagsoc"), "CAMBIATO");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ClientiNew WHERE CliCodice = 42")), 0);
}

// What a save finds under the code against what the screen expects: another operator's row is
// never written over unseen.
TEST_F(ConfermaClienteTest, SalvataggioControllaLaRigaLetta)
{
    // The reference copy of client 42. The loop recreates the row for each case, then checks that
    // the new row has the same values as this one.
    const OpzioniSalvataggio letta42{AttesaSalvataggio::Riga, LeggiRigaCliente(gDbDati, 42)};
    ASSERT_TRUE(letta42.letta.has_value());
    // The three expectations react differently to a row met under the code. With Riga, the row
    // read must still be there unchanged. With CodiceNuovo, a typed code taken meanwhile is a
    // conflict. With CodiceLibero, the code was only proposed, so the save moves on: 45 is taken,
    // 46 is written, and no conflict is reported.
    const struct Caso {
        const char *caso;
        std::int32_t codice;
        OpzioniSalvataggio opzioni;
        const char *primaDi; // a statement another operator runs after the read
        ConflittoSalvataggio conflitto;
        std::int32_t scritto; // the code written, 0 for none
    } casi[] = {
        {"riga invariata", 42, letta42, nullptr, ConflittoSalvataggio::Nessuno, 42},
        {"riga cambiata", 42, letta42, "UPDATE Clienti SET CliIndirizzo = 'VIA B' WHERE CliCodice = 42",
         ConflittoSalvataggio::Cambiato, 0},
        {"riga cancellata", 42, letta42, "DELETE FROM Clienti WHERE CliCodice = 42",
         ConflittoSalvataggio::Cancellato, 0},
        // Deleted and created again under the code with the very same values: another client, and
        // the one read is gone: nothing is offered over the new one.
        {"riga rifatta uguale", 42, letta42,
         "CREATE TABLE Uguale AS SELECT * FROM Clienti WHERE CliCodice = 42; DELETE FROM Clienti WHERE "
         "CliCodice = 42; INSERT INTO Clienti SELECT * FROM Uguale; DROP TABLE Uguale",
         ConflittoSalvataggio::Cancellato, 0},
        {"codice digitato preso",
         60,
         {AttesaSalvataggio::CodiceNuovo, {}},
         "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (60, 'ALTRO')",
         ConflittoSalvataggio::CodiceUsato,
         0},
        {"codice libero preso",
         45,
         {AttesaSalvataggio::CodiceLibero, {}},
         "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (45, 'ALTRO')",
         ConflittoSalvataggio::Nessuno,
         46},
        {"codice libero ancora libero",
         45,
         {AttesaSalvataggio::CodiceLibero, {}},
         nullptr,
         ConflittoSalvataggio::Nessuno,
         45},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case starts from the same table: codes from 45 upward are removed and 42 is
        // rebuilt. 43 and 44 stay, which keeps 45 as the next free code.
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice >= 45"));
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 42"));
        cliente(42, "ROSSI MARIO", "RSSMRA70A01F205X", "");
        // The client as the screen reads him now: the same values, and this row's identity.
        OpzioniSalvataggio opzioni = c.opzioni;
        // The table's copy of the row cannot be used as it is, because 42 has just been inserted
        // again and may have a new identity. The row is read afresh, as a screen opened now would
        // do.
        if (opzioni.attesa == AttesaSalvataggio::Riga) {
            opzioni.letta = LeggiRigaCliente(gDbDati, 42);
            ASSERT_TRUE(opzioni.letta.has_value());
            ASSERT_EQ(opzioni.letta->size(), letta42.letta->size());
            // The last element is the row's identity and may differ after the new insert, so it is
            // left out; the other elements must match. The size check before it keeps the
            // comparison within both lists.
            ASSERT_TRUE(std::equal(opzioni.letta->begin(), opzioni.letta->end() - 1, letta42.letta->begin()));
        }
        const long long identitaPrima =
            conta(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM Clienti WHERE CliCodice = 42"));
        const QStringList prima = righe();
        // The other operator's statements run between the read and the save. They are split at ";
        // " and executed one by one, so a value in the table above must not contain that sequence.
        if (c.primaDi)
            for (const QString &sql : QString::fromLatin1(c.primaDi).split(QStringLiteral("; ")))
                esegui(sql);
        const QStringList dopoAltro = righe();
        // Empties the shared record, then fills in only the code and a recognisable name. If
        // "SCHEDA A" turns up in a row, this save wrote it.
        PulisciCliente();
        gCodCliente = c.codice;
        gCliRagsoc = QStringLiteral("SCHEDA A");
        const EsitoSalvataggio e = SalvaCliente(gDbDati, opzioni);
        // A conflict does not count as a failed save: riuscito stays true and conflitto tells what
        // was met. A caller that looks only at riuscito would believe the client was written.
        EXPECT_TRUE(e.riuscito) << e.testo.toStdString();
        EXPECT_EQ(e.conflitto, c.conflitto);
        if (c.scritto == 0) {
            EXPECT_EQ(righe(), dopoAltro); // nothing written
        } else {
            // The save puts the code really used back into gCodCliente. When 45 was taken this is
            // 46 and codicePrevisto is 45; when the code did not change, codicePrevisto is 0.
            EXPECT_EQ(gCodCliente, c.scritto);
            EXPECT_EQ(campo(c.scritto, "CliRagsoc"), "SCHEDA A");
            EXPECT_EQ(e.codicePrevisto, c.scritto == c.codice ? 0 : c.codice);
            if (c.primaDi) {
                EXPECT_EQ(campo(c.codice, "CliRagsoc"), "ALTRO");
            }
        }
        // First make sure that the other operator's statement really altered the row, in its
        // values or its identity; otherwise the conflict would prove nothing.
        if (c.conflitto == ConflittoSalvataggio::Cambiato) {
            // Confirmed against the row met, the save writes.
            EXPECT_TRUE(prima != dopoAltro ||
                        conta(QStringLiteral("SELECT MAX(rowid) FROM Clienti WHERE CliCodice = 42")) !=
                            identitaPrima);
            gCodCliente = c.codice;
            // The first save returned the row it met in e.attuale. Passing that as the new
            // expectation means the user has accepted overwriting exactly this row; a further
            // change in between would be a conflict again.
            const EsitoSalvataggio confermato = SalvaCliente(gDbDati, {AttesaSalvataggio::Riga, e.attuale});
            EXPECT_EQ(confermato.conflitto, ConflittoSalvataggio::Nessuno);
            EXPECT_EQ(campo(42, "CliRagsoc"), "SCHEDA A");
        }
    }
}

// Follows one new client from the refused confirmation to the stored row, then checks that the
// screen is empty again. The code appears in the box at once, but there is no row until a save
// succeeds.
TEST_F(ConfermaClienteTest, ConfermaDalloSchermo)
{
    apriSchermo();
    scriviELascia(0, QString()); // new client 45
    ASSERT_EQ(txt(0)->text(), "45");
    // Confirmed with the mouse and no name: refused, nothing stored.
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "INDICARE LA RAGIONE SOCIALE");
        EXPECT_TRUE(box.lastBox().title.endsWith(" -ERRORE N. 3")) << box.lastBox().title;
        EXPECT_TRUE(txt(3)->hasFocus());
    }
    EXPECT_EQ(campo(45, "CliRagsoc"), "<nessuna riga>");

    txt(3)->setText(QStringLiteral("BIANCHI ANNA"));
    txt(14)->setText(QStringLiteral("5"));
    txt(15)->setText(QStringLiteral("6"));
    txt(16)->setText(QStringLiteral("1980"));
    // January planned, the client stored first, his periodic appointment left alone.
    nessunBox->answer(forms::vbYes);
    nessunBox->onModal(QStringLiteral("InsAssis"), [](QDialog &) { return int(QDialog::Rejected); });
    // The month boxes follow the form's other boxes: month m is Txt[37 + m], so 38 is January. A
    // month of a client not yet stored first asks to store him, which is why the Yes was queued
    // before the click.
    QTest::mouseClick(schermo->Txt[38], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(nessunBox->lastBox().prompt, "IL CLIENTE NON E' ANCORA MEMORIZZATO: LO MEMORIZZO ORA?");
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo(45, "CliRagsoc"), "BIANCHI ANNA");
    EXPECT_EQ(campo(45, "CliCategoria"), "ZZZZZ"); // "Chiuso" was clear
    // The three boxes become one day number in the table, so the value is compared as a number and
    // not as a date text.
    EXPECT_EQ(campo(45, "CliNatoIl").toDouble(), testdati::giorno(5, 6, 1980));
    // January is the first position, giving an "S" followed by 12 blanks.
    EXPECT_EQ(campo(45, "CliVisite"), "S" + QString(12, ' '));
    EXPECT_EQ(campo(45, "CliEta"), "49");
    // Cleared for the next client.
    EXPECT_TRUE(gClienteSalvato);
    EXPECT_EQ(schermo->stato(), StatoCliente::Vuoto);
    EXPECT_EQ(txt(0)->text(), "0");
    EXPECT_EQ(txt(3)->text(), QString());
}

// The same failure as in the transaction test, seen from the screen. The user must keep what he
// typed and the chance to confirm again, so the new address stays in its box and the state remains
// Esistente, while the table keeps its null address and the ClientiNew row.
TEST_F(ConfermaClienteTest, ScritturaFallitaLasciaTuttoCom_era)
{
    esegui(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (42)"));
    esegui(QStringLiteral(
        "CREATE TRIGGER Rifiuta BEFORE UPDATE ON Clienti BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    // The current client is a global shared with the other screens. It is cleared so that the form
    // does not start from an earlier client; 42 is then called up by typing his code.
    gCodCliente = 0;
    apriSchermo();
    scriviELascia(0, QStringLiteral("42"));
    txt(5)->setText(QStringLiteral("VIA NUOVA"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("Errore in scrittura: operazione impossibile\n"));
    EXPECT_TRUE(box.lastBox().prompt.contains("disco pieno"));
    EXPECT_TRUE(txt(3)->hasFocus());
    EXPECT_EQ(txt(5)->text(), "VIA NUOVA");
    EXPECT_EQ(schermo->stato(), StatoCliente::Esistente);
    EXPECT_EQ(campo(42, "CliIndirizzo"), "<null>");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ClientiNew WHERE CliCodice = 42")), 1);
}

// What another program or an older version stored, which the boxes would refuse, never refuses
// the user's other change: the address changed, CONFERMA saves it and the stored value stays. A
// value the user types is checked as before.
TEST_F(ConfermaClienteTest, IValoriNonToccatiNonRifiutanoIlSalvataggio)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<const char *, const char *>> colonne; // stored as another program left them
    } casi[] = {
        {"tax code of 15", {{"CliCodiceFiscale", "RSSMRA70A01F20Z"}}},
        {"a company's 11 digits, its VAT number",
         {{"CliCodiceFiscale", "09876543210"}, {"CliPartitaIva", "09876543210"}}},
        {"another client's tax code", {{"CliCodiceFiscale", "RSSMRA70A01F205X"}}},
        {"another client's VAT number", {{"CliPartitaIva", "01234567890"}}},
        {"sex Q", {{"CliSesso", "Q"}}},
        {"no province of the table", {{"CliProvincia", "ZZ"}}},
        {"no activity of the table", {{"CliAttivita", "XYZ"}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 200"));
        cliente(200, "VERDI SRL", "", "");
        esegui(QStringLiteral("UPDATE Clienti SET CliIndirizzo = 'VIA ROMA 1' WHERE CliCodice = 200"));
        for (const auto &[colonna, valore] : c.colonne)
            esegui(
                QStringLiteral("UPDATE Clienti SET %1 = ? WHERE CliCodice = 200").arg(QLatin1String(colonna)),
                {QString::fromLatin1(valore)});
        // The pattern drops the row that starts with "200|" and keeps the others. Comparing this
        // list after the save shows that no other client was touched.
        const QStringList altri = righe().filter(QRegularExpression(QStringLiteral("^(?!200\\|)")));
        apriPerModificare(200);
        ASSERT_EQ(txt(5)->text(), "VIA ROMA 1");
        txt(5)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(txt(5), Qt::Key_End);
        QTest::keyClicks(txt(5), QStringLiteral(" BIS"));
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        // No message at all may appear, since the address is the only box changed and the odd
        // stored value was not typed by this user.
        EXPECT_TRUE(nessunBox->boxes().empty()) << nessunBox->lastBox().prompt;
        EXPECT_EQ(campo(200, "CliIndirizzo"), "VIA ROMA 1 BIS");
        for (const auto &[colonna, valore] : c.colonne)
            EXPECT_EQ(campo(200, QLatin1String(colonna)), QLatin1String(valore)) << colonna;
        EXPECT_EQ(campo(200, "CliRagsoc"), "VERDI SRL");
        EXPECT_EQ(righe().filter(QRegularExpression(QStringLiteral("^(?!200\\|)"))), altri);
        // Closes the screen before the next case deletes and recreates client 200, so that no open
        // form still shows the old row.
        schermo.reset();
    }

    // What the user types or changes is still checked: a box by itself, a date by any of its boxes.
    ServiziControllo servizi;
    // The service now reports another holder for whatever code it is asked about. A tax code that
    // is checked will therefore fail, even one of the right length.
    servizi.duplicati = [](const QString &) { return 1; };
    // The form as read holds three values the rules refuse: a tax code of 15 characters, sex Q and
    // the date 31/2/1970. It passes only when compared with itself.
    SchedaCliente letta;
    letta.txt[1] = QStringLiteral("RSSMRA70A01F20Z");
    letta.txt[3] = QStringLiteral("VERDI SRL");
    letta.txt[6] = QStringLiteral("Q");
    letta.txt[14] = QStringLiteral("31");
    letta.txt[15] = QStringLiteral("2");
    letta.txt[16] = QStringLiteral("1970");
    // Each case changes one box of the form read. Day 30 in place of 31 gives 30/2/1970 and error
    // 16, because changing one part brings the whole date back under the check; year 1971 does the
    // same. The full tax code fails as a duplicate, the shortened one by its length.
    const struct {
        int casella;
        const char *testo;
        int errore;
    } digitati[] = {
        {5, "VIA ROMA 1 BIS", 0},
        {1, "RSSMRA70A01F20", 1},
        {1, "RSSMRA70A01F205X", 1},
        {6, "X", 0},
        {14, "30", 16},
        {16, "1971", 16},
        {3, "", 3},
    };
    // The third argument is the form as it was read. Boxes equal to it are skipped; without it
    // they are all checked, and the first wrong one, box 1, is reported.
    EXPECT_EQ(ControllaScheda(letta, servizi, &letta), 0);
    EXPECT_EQ(ControllaScheda(letta, servizi), 1) << "a new client's boxes are all checked";
    for (const auto &d : digitati) {
        SchedaCliente s = letta;
        s.txt[std::size_t(d.casella)] = QString::fromLatin1(d.testo);
        EXPECT_EQ(ControllaScheda(s, servizi, &letta), d.errore) << d.casella << " " << d.testo;
    }
}

TEST_F(ConfermaClienteTest, CodiceFiscaleDiUnAltroCliente)
{
    nessunBox->onModal(QStringLiteral("EleCli"), [](QDialog &) { return int(QDialog::Rejected); });
    nessunBox->onModal(QStringLiteral("EleCli"), [](QDialog &) { return int(QDialog::Rejected); });
    apriSchermo(42);
    testsupport::ScriptedDialogs box;
    // When the code belongs to someone else, the list of the clients holding it opens before the
    // message. The handler only looks whether it has entries and closes it without a choice.
    box.onModal(QStringLiteral("EleCli"), [](QDialog &d) {
        EXPECT_TRUE(d.findChild<QListWidget *>()->count() >= 1);
        return int(QDialog::Rejected);
    });
    box.answer(forms::vbOK);
    // The client's own code passes; another client's comes back as stored.
    scriviELascia(1, QStringLiteral("RSSMRA70A01F205X"));
    EXPECT_TRUE(box.boxes().empty());
    scriviELascia(1, QStringLiteral("DNGLCU70A01F205X"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CODICE FISCALE ERRATO O ESISTENTE");
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(txt(1)->text(), "RSSMRA70A01F205X");
    EXPECT_TRUE(txt(1)->hasFocus());
    EXPECT_EQ(campo(42, "CliCodiceFiscale"), "RSSMRA70A01F205X");
    // Fifteen characters: at once, no list.
    box.answer(forms::vbOK);
    // The two refusals leave different text behind. A duplicate puts the stored code back, while a
    // code of the wrong length stays as typed so that it can be completed; it also opens no list,
    // so the count of modals remains 1.
    scriviELascia(1, QStringLiteral("RSSMRA70A01F205"));
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(txt(1)->text(), "RSSMRA70A01F205");
}

// A copy made for the fictitious copies of mandates and movements takes neither the tax code nor the
// VAT number of the real client: its record is left box by box with Tab, with no duplicate refused.
TEST_F(ConfermaClienteTest, ClienteCopiatoSenzaCodiciDelClienteVero)
{
    // 42 has only a tax code and 43 has a VAT number as well, so both columns are seen to be
    // emptied in the copy.
    for (const std::int32_t origine : {42, 43}) {
        SCOPED_TRACE(origine);
        // DuplicaCliente takes its source from this global and its arguments carry only the new
        // name and the answer to its questions. The code it returns must lie above 44, the last
        // one seeded.
        gCodCliente = origine;
        const std::int32_t copia = DuplicaCliente(QStringLiteral("COPIA %1").arg(origine),
                                                  [](const Avviso &) { return int(forms::vbYes); });
        ASSERT_GT(copia, 44);
        EXPECT_EQ(campo(copia, QStringLiteral("CliCodiceFiscale")).trimmed(), "");
        EXPECT_EQ(campo(copia, QStringLiteral("CliPartitaIva")).trimmed(), "");
        EXPECT_EQ(campo(copia, QStringLiteral("CliRagsoc")), QStringLiteral("COPIA %1").arg(origine));
        testsupport::ScriptedDialogs box;
        box.onModal(QStringLiteral("EleCli"), [](QDialog &) { return int(QDialog::Rejected); });
        apriSchermo(copia);
        // Tax code and VAT number are the two boxes with a duplicate check. If the copy had kept
        // either, leaving its box would open the EleCli list or a message and hold the focus
        // there.
        for (const int casella : {1, 2}) {
            txt(casella)->setFocus();
            QApplication::processEvents();
            QTest::keyClick(txt(casella), Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_FALSE(txt(casella)->hasFocus()) << casella;
        }
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_TRUE(box.modalsShown().empty());
        schermo.reset();
    }
}

TEST_F(ConfermaClienteTest, OmonimoRifiutatoEAccettato)
{
    apriSchermo();
    scriviELascia(0, QString());
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    // The box is entered while still empty, and that is the content it returns to after No.
    // Setting the name before the focus would change what there is to go back to.
    txt(3)->setFocus();
    QApplication::processEvents();
    txt(3)->setText(QStringLiteral("ROSSI MARIO"));
    QTest::keyClick(txt(3), Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().title, "Clienti omonimi");
    // The first button is the default here, whereas the question that deletes periodic visits
    // defaults to the second.
    EXPECT_EQ(box.lastBox().defaultButton, 1);
    EXPECT_EQ(box.lastBox().prompt.count("codice = "), 2);
    EXPECT_EQ(txt(3)->text(), QString()); // back to what it held
    EXPECT_TRUE(txt(3)->hasFocus());
    box.answer(forms::vbYes);
    // The same name is entered again after the refusal. The question must come back, and this time
    // Yes leaves the name in the box.
    txt(3)->setText(QStringLiteral("ROSSI MARIO"));
    QTest::keyClick(txt(3), Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
}

// A name pasted or typed with characters nobody sees is the name the user sees: a zero-width space,
// a no-break space or a direction override never lets a homonym through.
TEST_F(ConfermaClienteTest, OmonimoAncheConCaratteriInvisibili)
{
    apriSchermo();
    scriviELascia(0, QString());
    // Each text comes down to "ROSSI MARIO" by a different road: zero-width marks, soft hyphen and
    // direction marks are dropped, the no-break space becomes a plain one, small letters become
    // capitals. The homonym search then sees the same name as the user.
    const QString casi[] = {
        QStringLiteral("ROSSI MARIO\u200B"),
        QStringLiteral("ROSSI\u00A0MARIO"),
        QStringLiteral("\uFEFFROSSI MA\u00ADRIO\u202C"),
        QStringLiteral("rossi\u2060 mario"),
    };
    for (const QString &incollato : casi) {
        SCOPED_TRACE(incollato.toStdString());
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        txt(3)->setFocus();
        QApplication::processEvents();
        // The box is emptied so that the text compared is the result of this paste alone.
        txt(3)->clear();
        QApplication::clipboard()->setText(incollato);
        QTest::keyClick(txt(3), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(txt(3)->text(), QStringLiteral("ROSSI MARIO"));
        QTest::keyClick(txt(3), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().title, "Clienti omonimi");
    }
    // Typed: a no-break space is a blank, a zero-width space nothing.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    txt(3)->setFocus();
    QApplication::processEvents();
    txt(3)->clear();
    QTest::keyClicks(txt(3), QStringLiteral("ROSSI"));
    // The events are built by hand so that their text holds the exact character. The second one
    // carries "M" and a zero-width space together: the letter must stay and the mark must go. With
    // the keys before and after, the box reads "ROSSI MARIO".
    QKeyEvent spazio(QEvent::KeyPress, Qt::Key_nobreakspace, Qt::NoModifier, QStringLiteral("\u00A0"));
    QApplication::sendEvent(txt(3), &spazio);
    QKeyEvent largo(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("M\u200B"));
    QApplication::sendEvent(txt(3), &largo);
    QTest::keyClicks(txt(3), QStringLiteral("ARIO"));
    EXPECT_EQ(txt(3)->text(), QStringLiteral("ROSSI MARIO"));
    QTest::keyClick(txt(3), Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().title, "Clienti omonimi");
}

// A right-to-left override pasted into the name would print "ROSSI MARI" backwards: it is dropped
// and the client is stored as the box shows it.
TEST_F(ConfermaClienteTest, NomeIncollatoConInversioneDiDirezione)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    scriviELascia(0, QStringLiteral("123"));
    ASSERT_EQ(box.boxes().size(), 1u);
    txt(3)->setFocus();
    QApplication::processEvents();
    // The override only changes how the text is displayed, not the order of its letters. Once it
    // is dropped, "IRAM ISSOR" is what the box shows and what is stored; nothing turns it round
    // into the other name.
    QApplication::clipboard()->setText(QStringLiteral("\u202EIRAM ISSOR"));
    QTest::keyClick(txt(3), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txt(3)->text(), QStringLiteral("IRAM ISSOR"));
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo(123, "CliRagsoc"), "IRAM ISSOR");
}

// The search window stays alive, hidden, between one client and the next, and gDaGesCliC tells the
// form that it was started from there. The test follows that link through three endings: a new
// client ends it, a saved pick goes back to it, and a print leaves it alone.
TEST_F(ConfermaClienteTest, ContinuazioneDopoConfermaEStampa)
{
    // Saved from a search: a new client closes the search.
    nessunBox->onModal(QStringLiteral("ChkCli"), [](QDialog &d) {
        gCodCliente = 0;
        d.hide();
        return int(QDialog::Rejected);
    });
    apriSchermo();
    QTest::keyClick(txt(0), Qt::Key_F4);
    EXPECT_TRUE(gDaGesCliC);
    // The search ended without a pick, so the empty code starts a new client, 45. After his save
    // the flag is down and no ChkCli is left among the screen's children.
    scriviELascia(0, QString());
    txt(3)->setText(QStringLiteral("VERDI"));
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo(45, "CliRagsoc"), "VERDI");
    EXPECT_FALSE(gDaGesCliC);
    EXPECT_FALSE(gClienteSalvato);
    EXPECT_TRUE(schermo->findChildren<QDialog *>(QStringLiteral("ChkCli")).isEmpty());

    // A client taken from the search and saved: the search shows again and its pick is loaded.
    nessunBox->onModal(QStringLiteral("ChkCli"), [](QDialog &d) {
        gCodCliente = 42;
        LeggiCliente(42, MostraAvviso);
        d.hide();
        return int(QDialog::Accepted);
    });
    nessunBox->onModal(QStringLiteral("ChkCli"), [](QDialog &d) {
        EXPECT_TRUE(gClienteSalvato);
        gCodCliente = 43;
        d.hide();
        return int(QDialog::Accepted);
    });
    // The two handlers above are used in order: this key runs the first, which picks 42, and the
    // confirm below runs the second, which picks 43. The second also sees gClienteSalvato set, the
    // sign that it was reopened after a save.
    QTest::keyClick(txt(0), Qt::Key_F4);
    ASSERT_EQ(txt(3)->text(), "ROSSI MARIO");
    txt(5)->setText(QStringLiteral("VIA VERDI"));
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(campo(42, "CliIndirizzo"), "VIA VERDI");
    EXPECT_EQ(txt(0)->text(), "43");
    EXPECT_EQ(txt(3)->text(), "D'ANGELO LUCA");
    EXPECT_TRUE(gDaGesCliC);

    // After the print nothing follows: no search, the boxes stay as they were.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK); // whatever the print road says on a bare installation
    txt(5)->setText(QStringLiteral("NON CONFERMATO"));
    QTest::mouseClick(schermo->CmdI[4], Qt::LeftButton);
    QApplication::processEvents();
    for (const QString &m : box.modalsShown())
        EXPECT_NE(m, "nivaro::ChkCli");
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "GESTORE REPORT Cliente1.rpt INESISTENTE");
    EXPECT_EQ(txt(0)->text(), "43");
    // The row prepared for the report comes from the stored client: its address is null although
    // "NON CONFERMATO" is in the box. It has been written even though the report itself could not
    // be opened.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtClienti")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtClienti WHERE CliCodice = 43 AND CliIndirizzo "
                                   "IS NULL")),
              1);
}

// Prepares the print row by hand and renders the layout directly, so the texts are checked without
// the screen or a printer.
TEST_F(ConfermaClienteTest, SchedaStampataDiUnCliente)
{
    esegui(QStringLiteral("UPDATE Clienti SET CliIndirizzo = 'VIA ROMA 1', CliLocalita = 'MILANO', CliCap = "
                          "'20100', CliProvincia = 'MI', CliNatoIl = ?, CliDocumTipo = 'P', CliCategoria = "
                          "'ZZZZZ', CliVisite = 'S   S        ', CliEta = 63 WHERE CliCodice = 42"),
           {testdati::giorno(31, 12, 1970)});
    // Copies by column position, so PrtClienti must keep the same columns in the same order as
    // Clienti.
    esegui(QStringLiteral("INSERT INTO PrtClienti SELECT * FROM Clienti WHERE CliCodice = 42"));
    const report::PageModel m =
        report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Cliente1.json"), gDbWork, {});
    ASSERT_EQ(m.pages.size(), 1u);
    QStringList testi;
    for (const auto &t : m.pages.front().texts)
        testi << t.text;
    // Several texts are translations of stored codes: "P" prints as Patente, "ZZZZZ" as CHIUSO,
    // and an "S" in positions 1 and 5 of the plan as "GEN MAG". An empty date must print nothing;
    // 30/12/1899 would be day zero shown as if it were a date.
    for (const char *atteso :
         {"SCHEDA ANAGRAFICA CLIENTE", "42", "ROSSI MARIO", "RSSMRA70A01F205X", "VIA ROMA 1", "MILANO",
          "20100", "31/12/1970", "Patente", "CHIUSO", "63", "GEN MAG", "Pagina 1 di 1"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << testi.join('|').toStdString();
    // No date, no pairing: nothing printed for them.
    EXPECT_FALSE(testi.contains("30/12/1899"));
    // The PDF is written only when the variable names a folder, for looking at the page by eye.
    // The checks above do not depend on it.
    const QString cartella = qEnvironmentVariable("NIVARO_FOTO");
    if (!cartella.isEmpty()) report::writePdf(m, QDir(cartella).filePath(QStringLiteral("Cliente1.pdf")));
}

// ---- The visit plan ----

TEST_F(ConfermaClienteTest, PianoDelleVisite)
{
    // Four rows to separate the rules: two periodic ones for March and May in 1900, a dated visit
    // in May 2020, and a May 1900 row of another client. Only the first two may mark months for
    // client 42.
    appuntamento(42, vb::DateSerial(1900, 3, 1).day(), "TEL");
    appuntamento(42, vb::DateSerial(1900, 5, 1).day(), "VIS");
    appuntamento(42, vb::DateSerial(2020, 5, 15).day(), "VIS");
    appuntamento(7, vb::DateSerial(1900, 5, 1).day(), "VIS");
    // One action is live and one is marked deleted, so the combo box must offer a single entry,
    // TEL.
    gDbVisite.execute(
        QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (42, 'TEL', ' '), "
                       "(42, 'OLD', 'S')"),
        {}, true);
    // The stored plan holds February alone. The screen has to join it with the periodic
    // appointments, giving months 2, 3 and 5.
    esegui(QStringLiteral("UPDATE Clienti SET CliVisite = ' S           ' WHERE CliCodice = 42"));
    apriPerModificare(42);
    // February planned, March and May from their periodic appointments.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(schermo->mesePianificato(m), m == 2 || m == 3 || m == 5) << m;
    // The button beside a month shows the action of its periodic appointment. February is planned
    // without one, so its button has no text.
    EXPECT_EQ(schermo->cmdCau[3]->text(), "TEL");
    EXPECT_TRUE(schermo->cmdCau[3]->isVisible());
    EXPECT_EQ(schermo->cmdCau[2]->text(), QString());
    EXPECT_EQ(schermo->cmbAzioni->count(), 1);
    EXPECT_EQ(schermo->cmbAzioni->currentText(), "TEL");
    testclienti::fotografa(*schermo, QStringLiteral("GesCliC-piano"));

    // February has no appointment: it turns grey without a question.
    QTest::mouseClick(schermo->Txt[39], Qt::LeftButton);
    EXPECT_FALSE(schermo->mesePianificato(2));
    EXPECT_TRUE(nessunBox->boxes().empty());

    // May: the question names it; No keeps everything, Yes deletes only the client's 1900 row.
    testsupport::ScriptedDialogs box;
    // Two answers for two clicks on May. After No the month stays planned, and this is what lets
    // the second click ask again.
    box.answer(forms::vbNo);
    box.answer(forms::vbYes);
    QTest::mouseClick(schermo->Txt[42], Qt::LeftButton);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "ESISTONO DELLE VISITE PROGRAMMATE PER MAGGIO\nCANCELLO LE VISITE PERIODICHE DEL MESE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->mesePianificato(5));
    QTest::mouseClick(schermo->Txt[42], Qt::LeftButton);
    EXPECT_FALSE(schermo->mesePianificato(5));
    EXPECT_FALSE(schermo->cmdCau[5]->isVisible());
    // Reads the deletion flag of one appointment. Deleting only sets ApDelete to "S" and leaves
    // the row, so the query still finds it; the dates passed must exist, since an empty result is
    // not handled.
    const auto cancellati = [&](int cliente, long data) {
        dao::Recordset rs = gDbVisite.openRecordset(
            QStringLiteral("SELECT ApDelete FROM Appuntamenti WHERE ApCliente = ? AND ApData = ?"),
            dao::RecordsetType::Snapshot, {cliente, dao::Value(data)});
        return rs.field(0).toString();
    };
    EXPECT_EQ(cancellati(42, vb::DateSerial(1900, 5, 1).day()), "S");
    EXPECT_EQ(cancellati(42, vb::DateSerial(2020, 5, 15).day()), " ");
    EXPECT_EQ(cancellati(7, vb::DateSerial(1900, 5, 1).day()), " ");
    EXPECT_EQ(cancellati(42, vb::DateSerial(1900, 3, 1).day()), " ");
}

// The pairing and group screens hand their result back through the global record: 9 in
// gCliAbbinamento shows up in LabAbb, "12" in gCliRagsocEstesa in box 4. On return the buttons
// must fit the client's state, not simply be shown again.
TEST_F(ConfermaClienteTest, PulsantiDopoAbbinamentoEGruppo)
{
    nessunBox->onModal(QStringLiteral("Abbinamenti"), [](QDialog &) {
        EXPECT_EQ(gCliVisite.text(), QString(13, ' '));
        gCliAbbinamento = 9;
        return int(QDialog::Accepted);
    });
    nessunBox->onModal(QStringLiteral("GesTeam"), [](QDialog &) {
        gCliRagsocEstesa = QStringLiteral("12");
        return int(QDialog::Accepted);
    });
    // A new client is asked to be stored first: No opens nothing and leaves the new record's
    // buttons (no Elimina); Yes stores him, and after the pairing he is a stored client, with
    // Elimina.
    apriSchermo();
    scriviELascia(0, QString());
    scriviELascia(3, QStringLiteral("NUOVO CLIENTE"));
    ASSERT_EQ(schermo->stato(), StatoCliente::Nuovo);
    // No has to come first. After Yes the client is stored and the question is no longer due, so
    // the opposite order could not test the refusal.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Si" : "No");
        nessunBox->answer(si ? forms::vbYes : forms::vbNo);
        schermo->cmdAbbin->click();
        EXPECT_EQ(nessunBox->lastBox().prompt, "IL CLIENTE NON E' ANCORA MEMORIZZATO: LO MEMORIZZO ORA?");
        EXPECT_EQ(schermo->LabAbb->text(), si ? "9" : "0");
        // CmdI[2] is the delete button, which makes sense only for a stored client: hidden after
        // No, visible after Yes.
        EXPECT_EQ(schermo->CmdI[2]->isVisible(), si);
        EXPECT_TRUE(schermo->CmdI[0]->isVisible());
        EXPECT_TRUE(schermo->CmdI[3]->isVisible());
    }

    // Opened for a client: no Conferma or Annulla after the group either.
    apriSchermo(42);
    schermo->cmdTeam->click();
    EXPECT_EQ(txt(4)->text(), "12");
    EXPECT_FALSE(schermo->CmdI[0]->isVisible());
    EXPECT_FALSE(schermo->CmdI[3]->isVisible());
    EXPECT_TRUE(schermo->CmdI[2]->isVisible());
    EXPECT_TRUE(schermo->cmdAbbin->isVisible());
    // One pairing and one group screen in the whole test, which confirms that the refused question
    // opened nothing.
    EXPECT_EQ(nessunBox->modalsShown().size(), 2u);
}

} // namespace
