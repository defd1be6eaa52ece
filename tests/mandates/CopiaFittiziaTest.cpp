// Copies onto a fictitious client over the program's own databases: the new client's name and the
// question about it, the copy codes, the mandate copy with its opening movement and the movement
// copy, with what each writes, skips and refuses.
#include "AmbienteSchermiMandati.h"

#include "common/Formati.h"
#include "data/ClienteCorrente.h"
#include "data/RecordLetto.h"
#include "mandates/engine/CopiaFittizia.h"
#include "mandates/engine/ElencoCopiaMandati.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"

#include <algorithm>
#include <deque>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Runs the copy engine directly, with no screen in between, and compares what it reports with what
// the tables then hold. A test fills the databases through registro, queues its replies in
// risposte and calls the engine with chiedi() as the way to ask. It then checks the EsitoCopia
// returned, the questions gathered in domande and the rows that righe() and quanti() read back.
// The tests on mandates build their rows with riga(); those on movements use the derived fixture,
// which adds source movements and reads them with elenco().
class CopiaFittiziaTest : public AmbienteSchermiMandati
{
  protected:
    // The base class goes first, because it opens the databases and registers clients 5, 12 and
    // 40, which the tests use by code. The two globals belong to the process, so they are set
    // again for each test; with gCodCliente at 0, finding 5 there after a copy shows that the copy
    // set it.
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        gCodCliente = 0;
        gFormatoImporto = kFormatoImportoEuro;
    }

    // Answers the questions in turn and records them; with no answer left it says Cancel.
    Chiedi chiedi()
    {
        // The callback holds this, so it must not outlive the fixture. It reads risposte at the
        // moment of asking, so a test has to queue its replies before calling the engine. A
        // question beyond those expected is still recorded, then answered with Cancel, so it shows
        // both in the size of domande and in the outcome. The cast gives both returns of the
        // lambda the same type.
        return [this](const Avviso &a) {
            domande.push_back(a);
            if (risposte.empty()) return static_cast<int>(vb::vbCancel);
            const int r = risposte.front();
            risposte.pop_front();
            return r;
        };
    }

    // Turns each row into one string with its fields joined by "|", so a whole result compares
    // with a literal list. Null comes out as <null> and a blank field as a space, which keeps the
    // two apart in the expectations; decimals are expected with a comma, as in 12,5.
    QStringList righe(const QString &sql, const dao::Params &params = {})
    {
        // A query that finds nothing leaves this empty, which is what the checks against
        // QStringList{} rely on.
        QStringList out;
        dao::Recordset rs = gDbDati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i)
                c << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
            out << c.join(QLatin1Char('|'));
        }
        rs.close();
        return out;
    }
    // The table name is joined into the SQL as it stands, since a name cannot be a bound
    // parameter; pass only fixed names.
    long long quanti(const QString &tabella)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabella);
    }
    long long clienti() { return quanti(QStringLiteral("Clienti")); }

    // A row of the list, with the mandate's and the product's rows as the list reads them.
    static RigaCopiaMandato riga(const QString &mandato, double importo, double quote, double indice,
                                 bool senzaIndice = false)
    {
        // The values go in by position, so they must follow the order of the fields of
        // RigaCopiaMandato; the 1 after senzaIndice is the exchange rate. The two identities are
        // read from the database here, so the mandate has to be registered before riga() is called
        // for it. The product is FONDO for every row.
        return {mandato,
                QStringLiteral("FONDO"),
                importo,
                quote,
                indice,
                QStringLiteral("EUR"),
                senzaIndice,
                1,
                IdentitaRiga(gDbDati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), mandato),
                IdentitaRiga(gDbDati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                             QStringLiteral("FONDO"))};
    }
    // Source client 5 and destination 0, which asks the engine to make a new client; a destination
    // other than 0 names an existing one.
    ClienteCopia nuovoDa5(const QString &suffisso = QStringLiteral("SIM")) const { return {5, 0, suffisso}; }
    EsitoCopia copiaMandati(const ClienteCopia &c, const std::vector<RigaCopiaMandato> &r)
    {
        // The registration date is fixed at 01/03/2024, the date the tests then expect in MovData.
        return CopiaMandati(gDbDati, gParametri, QStringLiteral("Movimenti"), c, r, giorno(1, 3, 2024),
                            chiedi());
    }

    // Replies still to be given, taken from the front. A test that copies more than once must fill
    // it again before each copy that asks.
    std::deque<int> risposte;
    // Questions in the order asked. It keeps growing through a test, so a loop that counts them
    // has to clear it at each turn.
    std::vector<Avviso> domande;
};

// Checks the helper functions alone, with values passed in and no rows written. Today is an
// argument too, so the results do not depend on the clock.
TEST_F(CopiaFittiziaTest, NewClientNameDateAndSuffix)
{
    // 26 letters and 9 digits make 35 characters, the full width of the name, so not even the
    // separating space fits. The 34-character variant leaves room for that space and nothing more.
    const QString nome35 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789");
    const QString nome34 = nome35.left(34);
    // The two rules differ only when name, space and suffix pass 35 characters. Accorcia shortens
    // the name to save the suffix: with the 6 characters of 010324 the name keeps 35 - 1 - 6 = 28.
    // Taglia joins everything and cuts at 35: 34 characters, a space and XY make 37, so XY is lost
    // and the space remains.
    const struct {
        const char *caso;
        QString nome, suffisso;
        RegolaNomeCopia regola;
        QString atteso; // before padding
    } casi[] = {
        {"short name, movement copy", QStringLiteral(" ALFA "), QStringLiteral(" X "),
         RegolaNomeCopia::Taglia, QStringLiteral("ALFA X")},
        {"short name, mandate copy", QStringLiteral("ALFA"), QStringLiteral("X"), RegolaNomeCopia::Accorcia,
         QStringLiteral("ALFA X")},
        {"35 characters keep the suffix", nome35, QStringLiteral("X"), RegolaNomeCopia::Accorcia,
         nome35.left(33) + QStringLiteral(" X")},
        {"35 characters lose the suffix", nome35, QStringLiteral("X"), RegolaNomeCopia::Taglia, nome35},
        {"34 characters lose the suffix", nome34, QStringLiteral("XY"), RegolaNomeCopia::Taglia,
         nome34 + QLatin1Char(' ')},
        {"long suffix shortens more", nome35, QStringLiteral("010324"), RegolaNomeCopia::Accorcia,
         nome35.left(28) + QStringLiteral(" 010324")},
    };
    for (const auto &c : casi) {
        const QString n = NomeClienteCopia(c.nome, c.suffisso, c.regola);
        // The result is padded to the full 35 characters, so the expected text is padded in the
        // same way before comparing.
        EXPECT_EQ(n, c.atteso.leftJustified(35, QLatin1Char(' '))) << c.caso;
        EXPECT_EQ(n.size(), 35) << c.caso;
    }

    const long oggi = giorno(15, 6, 2024);
    EXPECT_EQ(
        DataRegistrazioneCopia(QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("2024"), oggi),
        giorno(1, 3, 2024));
    // 31 February does not exist: the date falls back to today and does not roll over into March.
    // Empty boxes, below, fall back in the same way.
    EXPECT_EQ(
        DataRegistrazioneCopia(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2024"), oggi),
        oggi);
    EXPECT_EQ(DataRegistrazioneCopia(QString(), QString(), QString(), oggi), oggi);
    // Day, month and two-digit year, six characters in all: 15/06/2024 gives 150624.
    EXPECT_EQ(SuffissoCopia(oggi), QStringLiteral("150624"));
}

// A copy's code is the source code plus one letter, the first from A that no mandate has. With no
// letter left, or no room for one, the result is an empty string, which callers must treat as "no
// code".
TEST_F(CopiaFittiziaTest, CopyCodeTakesTheFirstFreeLetter)
{
    registro.mandato(QStringLiteral("FA123"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("FA123A"), QStringLiteral("FONDO"), 5);
    EXPECT_EQ(CodiceCopia(gDbDati, QStringLiteral("FA123")), QStringLiteral("FA123B"));
    // The trailing space is dropped before the letter is added; otherwise the code would be "FA124
    // A".
    EXPECT_EQ(CodiceCopia(gDbDati, QStringLiteral("FA124 ")), QStringLiteral("FA124A"));

    // A is already taken above, so B to Z completes the alphabet.
    for (char l = 'B'; l <= 'Z'; ++l)
        registro.mandato(QStringLiteral("FA123") + QLatin1Char(l), QStringLiteral("FONDO"), 5);
    // Keys ignore case: with "A"-"Z" taken, "a"-"z" are taken too.
    EXPECT_EQ(CodiceCopia(gDbDati, QStringLiteral("FA123")), QString());
    // A code that fills ManMandato has no room for the letter.
    EXPECT_EQ(CodiceCopia(gDbDati, QString(21, QLatin1Char('M'))), QString());
    // The longest source that can still be copied: 20 characters and the letter make 21, the full
    // width.
    EXPECT_EQ(CodiceCopia(gDbDati, QString(20, QLatin1Char('M'))), QString(20, QLatin1Char('M')) + 'A');
}

// Follows one copy through all the tables it writes: the client, the mandates, their holders and
// the opening movements.
TEST_F(CopiaFittiziaTest, MandateCopyOntoANewClient)
{
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 5);
    // This payment takes movement code 1, so the copies' movements start from 2; the last query
    // leaves it out with MovCodice > 1.
    registro.versamento(QStringLiteral("M1"), giorno(1, 1, 2020), 1000, 10);
    // Every text field carries an apostrophe; the site password stays with the real client.
    esegui(
        QStringLiteral("UPDATE Mandati SET ManContraente = ?, ManAssicurato = ?, ManNote = ?, ManSito = ?, "
                       "ManUId = 'UTENTE', ManPassWd = 'SEGRETA', ManISIN = 'IT0001', ManRata = 12, "
                       "ManCedola = 2.5, ManMappa = 'F' WHERE ManMandato = 'M1'"),
        {QStringLiteral("D'ANGELO"), QStringLiteral("L'ASSICURATO"), QStringLiteral("nota d'esempio"),
         QStringLiteral("www.l'sito.it")});
    gCodBase = QStringLiteral("LIT"); // the lire display writes euro all the same
    // One Yes is enough: nobody is called ROSSI MARIO SIM yet, so the second question, about a
    // client of the same name, does not come up.
    risposte = {vb::vbYes};

    // Three cases in one list: a row with its index, where 300 units at 12.5 make 3750; a row
    // without an index, marked by the last argument; and a row with a blank mandate. The last one
    // is passed over without a trace: two copies are reported, and nothing among the skipped.
    const EsitoCopia e = copiaMandati(nuovoDa5(), {riga(QStringLiteral("M1"), 3750, 300, 12.5),
                                                   riga(QStringLiteral("M2"), 1234.5678, 0, 1, true),
                                                   riga(QStringLiteral(" "), 1, 1, 1)});

    ASSERT_EQ(e.stato, StatoCopia::Fatta) << e.errore.toStdString();
    ASSERT_EQ(domande.size(), 1u);
    // The question shows the name already padded: ROSSI MARIO SIM has 15 characters, so 20 spaces
    // follow.
    EXPECT_EQ(domande[0].testo, QStringLiteral("Creo il nuovo Cliente ROSSI MARIO SIM") + QString(20, ' '));
    EXPECT_EQ(domande[0].titolo, QStringLiteral("NUOVO CLIENTE"));
    EXPECT_EQ(domande[0].pulsanti, vb::vbQuestion + vb::vbYesNo);
    EXPECT_EQ(gCodCliente, 5); // the current client while the new one was made
    // 40 is the highest code registered by the base fixture, so a greater one can only be a client
    // made by the copy.
    ASSERT_GT(e.cliente, 40);
    EXPECT_EQ(righe(QStringLiteral("SELECT CliRagsoc, CliLocalita FROM Clienti WHERE CliCodice = ?"),
                    {dao::Value(static_cast<long long>(e.cliente))}),
              QStringList{QStringLiteral("ROSSI MARIO SIM|MILANO")});
    ASSERT_EQ(e.copiati.size(), 2u);
    EXPECT_EQ(e.copiati[0].copia, QStringLiteral("M1A"));
    EXPECT_EQ(e.copiati[1].copia, QStringLiteral("M2A"));
    EXPECT_TRUE(e.saltati.empty());
    EXPECT_EQ(e.movimenti, 2);

    // Source and copy are read side by side, so a difference shows at once: the codes differ, and
    // the password is SEGRETA in M1 but a blank in M1A, while ManUId is carried over. The
    // apostrophes must arrive as they were stored.
    EXPECT_EQ(
        righe(QStringLiteral("SELECT ManMandato, ManProdotto, ManContraente, ManAssicurato, ManNote, "
                             "ManSito, ManUId, ManPassWd, ManISIN, ManRata, ManCedola, ManMappa FROM "
                             "Mandati WHERE ManMandato LIKE 'M1%' ORDER BY ManMandato")),
        (QStringList{QStringLiteral("M1|FONDO|D'ANGELO|L'ASSICURATO|nota d'esempio|www.l'sito.it|UTENTE|"
                                    "SEGRETA|IT0001|12|2,5|F"),
                     QStringLiteral("M1A|FONDO|D'ANGELO|L'ASSICURATO|nota d'esempio|www.l'sito.it|UTENTE| "
                                    "|IT0001|12|2,5|F")}));
    const dao::Value nuovo(static_cast<long long>(e.cliente));
    // The holders' rows for the new client: one for each copied mandate, with CoIntestato 0 and
    // CoChiuso blank.
    EXPECT_EQ(
        righe(QStringLiteral("SELECT CoMandato, CoIntestato, CoChiuso FROM Cointestatari WHERE CoCliente "
                             "= ? ORDER BY CoMandato"),
              {nuovo}),
        (QStringList{QStringLiteral("M1A|0| "), QStringLiteral("M2A|0| ")}));
    // Consecutive codes after the highest; the "--" row brings in its amount as units at index 1.
    EXPECT_EQ(
        righe(QStringLiteral("SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, "
                             "MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, "
                             "MovIndiceCmb, MovImporto, MovIndice, MovTipo FROM Movimenti WHERE MovCodice "
                             "> 1 ORDER BY MovCodice")),
        (QStringList{
            QStringLiteral("2|M1A|001|%1|300|EUR|3750|0|0|EUR|12,5|1|3750|12,5|I").arg(giorno(1, 3, 2024)),
            QStringLiteral("3|M2A|001|%1|1234,57|EUR|1234,57|0|0|EUR|1|1|1234,57|1|I")
                .arg(giorno(1, 3, 2024))}));
}

// A mandate co-held with client 12, whose header another screen read last: the record holds client
// 12's name under client 5's code. The new client is client 5 as Clienti holds it, without the tax
// code and VAT number that would make it a duplicate of the real client.
TEST_F(CopiaFittiziaTest, NewClientIsTheSourceAsStoredWithoutItsTaxCodes)
{
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    registro.cointestatario(QStringLiteral("M1"), 12);
    esegui(QStringLiteral("UPDATE Clienti SET CliTelefono = '02 123456', CliCodiceFiscale = "
                          "'RSSMRA70A01F205X', CliPartitaIva = '01234567890' WHERE CliCodice = 5"));
    // The order of these two lines builds the mismatch: client 12's header is read, then the
    // current code is set to 5. A copy that took its data from the record in memory would put the
    // wrong name in the question checked below.
    LeggiTestataCliente(12);
    gCodCliente = 5;
    risposte = {vb::vbYes};

    const EsitoCopia e =
        copiaMandati({5, 0, QStringLiteral("CPY")}, {riga(QStringLiteral("M1"), 100, 10, 10)});

    ASSERT_EQ(e.stato, StatoCopia::Fatta) << e.errore.toStdString();
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0].testo,
              QStringLiteral("Creo il nuovo Cliente ") + QStringLiteral("ROSSI MARIO CPY").leftJustified(35));
    // The telephone was written straight into the table by the UPDATE above, so finding it in the
    // new client shows that the source row was read from there. The two tax fields come out blank,
    // not Null.
    EXPECT_EQ(righe(QStringLiteral("SELECT CliRagsoc, CliIndirizzo, CliTelefono, CliCodiceFiscale, "
                                   "CliPartitaIva FROM Clienti WHERE CliCodice = ?"),
                    {dao::Value(static_cast<long long>(e.cliente))}),
              QStringList{QStringLiteral("ROSSI MARIO CPY|VIA ROMA 1|02 123456| | ")});
    EXPECT_EQ(righe(QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?"),
                    {dao::Value(static_cast<long long>(e.cliente))}),
              QStringList{QStringLiteral("M1A")});
}

// Mandates priced in dollars and in lire, listed and copied in both modes: the opening movement is
// in euro at the rate of the index's day with the currency and rate in their fields, so the copy is
// worth, that day, what it cost.
TEST_F(CopiaFittiziaTest, ForeignCurrencyMandatesAreCopiedInEuroAtTheDaysRate)
{
    const QString lire = gParametri.codLire;
    registro.prodotto(QStringLiteral("FUSD"), QStringLiteral("USD"));
    registro.prodotto(QStringLiteral("FLIT"), lire);
    registro.mandato(QStringLiteral("MU"), QStringLiteral("FUSD"), 5);
    registro.mandato(QStringLiteral("ML"), QStringLiteral("FLIT"), 5);
    registro.versamento(QStringLiteral("MU"), giorno(1, 2, 2023), 10000, 100);
    registro.versamento(QStringLiteral("ML"), giorno(1, 2, 2023), 5000, 1000);
    const long fine = giorno(31, 12, 2023);
    const long registrazione = giorno(14, 6, 2024);
    // Each product has an index on two days, because the two modes value at different dates: the
    // balance at the end of the period, the invested amount at the registration date. Different
    // figures on the two days show a mode that picks the wrong one.
    registro.indice(QStringLiteral("FUSD"), fine, 99.87, QStringLiteral("USD"));
    registro.indice(QStringLiteral("FUSD"), registrazione, 105, QStringLiteral("USD"));
    registro.cambio(QStringLiteral("USD"), fine, 1.0129);
    registro.cambio(QStringLiteral("USD"), registrazione, 1.08);
    // No exchange rate is registered for the lira; the cases below expect the fixed 1936.27 lire
    // to the euro, so 19362.7 lire are 10 euro and 38725.4 are 20.
    registro.indice(QStringLiteral("FLIT"), fine, 19362.7, lire);
    registro.indice(QStringLiteral("FLIT"), registrazione, 38725.4, lire);
    // Set before the loop, because the list's options take gParametri at each turn.
    gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
    gParametri.cauSaldoIniMeno = ParametriPredefiniti().cauSaldoIniMeno;

    // Balance keeps the units and derives the amount: 100 units at 99.87 dollars and a rate of
    // 1.0129 give about 9859.81 euro. Invested keeps the amount and derives the units: 5000 euro
    // at 38725.4 lire, that is 20 euro a unit, give 250 units.
    const struct {
        const char *caso;
        bool investito;
        const char *mandato;
        double importo, quote, indice, cambio;
    } casi[] = {
        {"dollars, balance", false, "MU", 100 * 99.87 / 1.0129, 100, 99.87, 1.0129},
        {"lire, balance", false, "ML", 10000, 1000, 19362.7, 1936.27},
        {"dollars, invested", true, "MU", 10000, 10000 * 1.08 / 105, 105, 1.08},
        {"lire, invested", true, "ML", 5000, 5000 * 1936.27 / 38725.4, 38725.4, 1936.27},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        // Removes the copy made in the previous turn. Otherwise MUA would still be taken, the next
        // copy would become MUB, and the query on the code ending in A would read the old
        // movement.
        esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato LIKE '%A'"));
        esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato LIKE '%A'"));
        esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato LIKE '%A'"));
        // The list is made as for client 5, first by extracting the movements and then by
        // calculating from them. Both steps receive the same options, so that they work on the
        // same dates and the same mode.
        OpzioniElencoCopia o;
        o.cliente = 5;
        o.fine = fine;
        o.registrazione = registrazione;
        o.investito = c.investito;
        o.oggi = registrazione;
        o.tabMovimenti = QStringLiteral("Movimenti");
        o.parametri = gParametri;
        EstraiMovimentiCopia(gDbDati, gDbWork, o);
        const ElencoCopia elenco = CalcolaElencoCopia(gDbDati, gDbWork, o);
        const auto r = std::find_if(elenco.righe.begin(), elenco.righe.end(),
                                    [&](const RigaElencoCopia &x) { return x.mandato == c.mandato; });
        // Must stop the test here: r is dereferenced just below, and end() points to no row.
        ASSERT_NE(r, elenco.righe.end());
        EXPECT_NEAR(r->importo, c.importo, 1e-6);
        EXPECT_NEAR(r->quote, c.quote, 1e-6);
        EXPECT_DOUBLE_EQ(r->indice, c.indice);
        EXPECT_DOUBLE_EQ(r->cambio, c.cambio);

        // The listed figures go into the copy unrounded, with the rate in the field that riga()
        // leaves at 1. Client 40 exists, so nothing is asked and no reply is queued. The currency
        // is passed blank, yet the movement is expected in EUR.
        const EsitoCopia e =
            copiaMandati({5, 40, QString()},
                         {{r->mandato, r->prodotto, r->importo, r->quote, r->indice, QStringLiteral(" "),
                           false, r->cambio, r->identitaMandato, r->identitaProdotto}});
        ASSERT_EQ(e.stato, StatoCopia::Fatta) << e.errore.toStdString();
        dao::Recordset m = gDbDati.openRecordset(
            QStringLiteral(
                "SELECT MovImporto, MovImportoMon, MovMonetaImp, MovQuote, MovIndice, MovIndiceMon, "
                "MovIndiceCmb FROM Movimenti WHERE MovMandato = ?"),
            dao::RecordsetType::Snapshot, {QString::fromLatin1(c.mandato) + QLatin1Char('A')});
        ASSERT_FALSE(m.eof());
        const double importo = m.field(0).toDouble();
        const double quote = m.field(3).toDouble();
        // The amount is rounded to cents on writing, and the same euro figure goes into both
        // amount fields, even for a product priced in another currency.
        EXPECT_DOUBLE_EQ(importo, vb::FormatRound(c.importo, 2));
        EXPECT_DOUBLE_EQ(m.field(1).toDouble(), importo);
        EXPECT_EQ(m.field(2).toString(), QStringLiteral("EUR"));
        EXPECT_DOUBLE_EQ(m.field(5).toDouble(), c.indice);
        EXPECT_DOUBLE_EQ(m.field(6).toDouble(), c.cambio);
        // The index in euro is the listed one divided by the rate: 99.87 / 1.0129 is about 98.598.
        // The original index and its rate stay in the two fields checked above.
        EXPECT_NEAR(m.field(4).toDouble(), c.indice / c.cambio, 1e-9);
        // Valued at the copy's own index and rate: no plus or minus beyond the units' rounding.
        EXPECT_NEAR(quote * c.indice / c.cambio, importo, c.investito ? 0.0005 * c.indice / c.cambio : 0.005);
        m.close();
    }
}

// A row that cannot be copied is set aside with its reason while the others go on, and the outcome
// is still Fatta. A caller therefore has to look at saltati as well as at the state.
TEST_F(CopiaFittiziaTest, MandateCopyRoundsAsTheListShowsAndSkipsWhatItCannotCopy)
{
    registro.mandato(QStringLiteral("FA123"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("ZERO"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("OK1"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("ORFANO"), QStringLiteral("FONDO"), 5);
    // Every letter after FA123 is taken, here by mandates of client 40: the search for a free code
    // looks at all mandates, not just those of the client being copied.
    for (char l = 'A'; l <= 'Z'; ++l)
        registro.mandato(QStringLiteral("FA123") + QLatin1Char(l), QStringLiteral("FONDO"), 40);
    const long long mandatiPrima = quanti(QStringLiteral("Mandati"));

    // The list showed this mandate under a product another operator has deleted since.
    RigaCopiaMandato orfano = riga(QStringLiteral("ORFANO"), 100, 1, 100);
    // Changed after riga() has read the identities, so the product's code leads nowhere while the
    // identity beside it is still that of FONDO.
    orfano.prodotto = QStringLiteral("SPARITO");

    // An existing target: no question, no new client.
    const EsitoCopia e =
        copiaMandati({5, 12, QString()},
                     {riga(QStringLiteral("FA123"), 100, 1, 100), riga(QStringLiteral("ZERO"), 100, 1, 0.001),
                      orfano, riga(QStringLiteral("OK1"), 1570.004, 1.23456, 9.8765)});

    ASSERT_EQ(e.stato, StatoCopia::Fatta);
    EXPECT_TRUE(domande.empty());
    EXPECT_EQ(e.cliente, 12);
    // The skipped rows come in list order. ZERO has an index of 0.001, which is not zero as passed
    // but becomes 0.00 with two decimals, and is refused as null.
    ASSERT_EQ(e.saltati.size(), 3u);
    EXPECT_EQ(e.saltati[0].origine, QStringLiteral("FA123"));
    EXPECT_EQ(e.saltati[0].motivo, QStringLiteral("NESSUN CODICE LIBERO PER LA COPIA"));
    EXPECT_EQ(e.saltati[1].origine, QStringLiteral("ZERO"));
    EXPECT_EQ(e.saltati[1].motivo, QStringLiteral("INDICE NULLO"));
    EXPECT_EQ(e.saltati[2].origine, QStringLiteral("ORFANO"));
    EXPECT_EQ(e.saltati[2].motivo, QStringLiteral("PRODOTTO INESISTENTE"));
    // Just one mandate more than before: the skipped rows leave no half-made copy behind.
    EXPECT_EQ(quanti(QStringLiteral("Mandati")), mandatiPrima + 1);
    EXPECT_EQ(righe(QStringLiteral("SELECT CoMandato, CoCliente FROM Cointestatari WHERE CoCliente = 12")),
              QStringList{QStringLiteral("OK1A|12")});
    // No movement was registered in this test, so the whole table is the copy's work. Amount and
    // index have two decimals and units three: 1570.004 becomes 1570, 1.23456 becomes 1.235 and
    // 9.8765 becomes 9.88.
    EXPECT_EQ(righe(QStringLiteral("SELECT MovMandato, MovImporto, MovQuote, MovIndice FROM Movimenti")),
              QStringList{QStringLiteral("OK1A|1570|1,235|9,88")});
}

// Declined and refused copies are told apart by their state, Rinunciata or Rifiutata, and in both
// cases the tables stay as they were.
TEST_F(CopiaFittiziaTest, NothingWrittenWhenRefusedOrDeclined)
{
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    // Bears exactly the name the new client would receive, so a Yes to the first question leads to
    // a second one about this client.
    registro.cliente(41, QStringLiteral("ROSSI MARIO SIM"));
    const long long clientiPrima = clienti();
    // The last column counts the questions asked. A destination that does not exist is found out
    // before any question, hence 0.
    const struct {
        const char *caso;
        ClienteCopia cliente;
        std::deque<int> risposte;
        StatoCopia stato;
        int domande;
    } casi[] = {
        {"No to the question", nuovoDa5(), {vb::vbNo}, StatoCopia::Rinunciata, 1},
        {"Cancel about the client of the same name",
         nuovoDa5(),
         {vb::vbYes, vb::vbCancel},
         StatoCopia::Rinunciata,
         2},
        {"a target code with no client", {5, 999, QString()}, {}, StatoCopia::Rifiutata, 0},
    };
    for (const auto &c : casi) {
        // Both lists live in the fixture, so what the previous case left in them would spoil this
        // count and these replies.
        domande.clear();
        risposte = c.risposte;
        const EsitoCopia e = copiaMandati(c.cliente, {riga(QStringLiteral("M1"), 10, 1, 10)});
        EXPECT_EQ(e.stato, c.stato) << c.caso;
        EXPECT_EQ(static_cast<int>(domande.size()), c.domande) << c.caso;
        EXPECT_EQ(clienti(), clientiPrima) << c.caso;
        // The one mandate is the source M1 itself, registered above.
        EXPECT_EQ(quanti(QStringLiteral("Mandati")), 1) << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 0) << c.caso;

        // The first copy has used up the replies, so here the first question gets Cancel, and that
        // too ends in Rinunciata. The row stops before its last field, the product's identity that
        // elenco() fills, which is left at its default.
        const EsitoCopia m = CopiaMovimenti(gDbDati, QStringLiteral("Movimenti"), c.cliente,
                                            {{QStringLiteral("M1"), QStringLiteral("FONDO"), 45000.0, "001",
                                              1.0, 1.0, 1.0, 0.0, 0.0, "EUR", 1.0, "EUR", 1.0, 1.0}},
                                            QString(), chiedi());
        EXPECT_EQ(m.stato, c.stato) << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Mandati")), 1) << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 0) << c.caso;
    }
    // Yes then No about the client of the same name: that client receives the copy.
    domande.clear();
    risposte = {vb::vbYes, vb::vbNo};
    const EsitoCopia e = copiaMandati(nuovoDa5(), {riga(QStringLiteral("M1"), 10, 1, 10)});
    EXPECT_EQ(e.stato, StatoCopia::Fatta);
    // The copy goes to the existing client 41, and the number of clients does not change.
    EXPECT_EQ(e.cliente, 41);
    EXPECT_EQ(clienti(), clientiPrima);
}

// The source client the list was made of, deleted and his code given to a new client by the user
// himself through another screen: the copy stops, and names nobody else.
TEST_F(CopiaFittiziaTest, TheUsersOwnDeletionOfTheSourceNamesNoOtherOperator)
{
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    ClienteCopia c = nuovoDa5();
    // Must be read before the deletion below: it ties the copy to the row the list was made from,
    // not just to code 5.
    c.identitaOrigine = IdentitaCliente(gDbDati, 5);
    {
        // The deletion and the new client under the same code are committed together. Afterwards a
        // search for code 5 finds NUOVO, so the code alone cannot show that the client has
        // changed.
        dao::Transaction t(gDbDati);
        gDbDati.execute(
            QStringLiteral("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti WHERE CliCodice = 5"));
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5"));
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
        t.commit();
    }
    const long long clientiPrima = clienti();
    // Both possible questions are answered Yes, so a reply cannot be what stops the copy.
    risposte = {vb::vbYes, vb::vbYes};
    QString messaggio;
    // The refusal may arrive in the outcome or as a dao::Error; the test accepts both ways and
    // fixes only the text.
    try {
        messaggio = copiaMandati(c, {riga(QStringLiteral("M1"), 10, 1, 10)}).errore;
    } catch (const dao::Error &e) {
        messaggio = e.text();
    }
    EXPECT_EQ(messaggio, QStringLiteral("Cliente: IL CLIENTE 5 E' STATO CANCELLATO"));
    EXPECT_EQ(clienti(), clientiPrima);
    EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 0);
}

// The copy of mandates is a single unit: when the second mandate fails, the first, already
// written, goes too, and so does a client made for the occasion.
TEST_F(CopiaFittiziaTest, AFailedWriteRollsBackTheWholeCopy)
{
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 5);
    // The trigger fires on the code of the copy, M2A, so M1A and its movement have been written by
    // the time the error comes.
    esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE INSERT ON Movimenti WHEN NEW.MovMandato = 'M2A' "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const long long clientiPrima = clienti();

    struct Caso {
        const char *caso;
        ClienteCopia cliente;
        std::vector<int> risposte;
    };
    const Caso casi[] = {{"cliente esistente", {5, 40, QString()}, {}},
                         {"cliente nuovo", nuovoDa5(), {vb::vbYes}}};
    for (const Caso &c : casi) {
        // Copied element by element, since the case holds a vector and the fixture a deque.
        risposte.assign(c.risposte.begin(), c.risposte.end());
        const EsitoCopia e = copiaMandati(
            c.cliente, {riga(QStringLiteral("M1"), 10, 1, 10), riga(QStringLiteral("M2"), 10, 1, 10)});

        EXPECT_EQ(e.stato, StatoCopia::Interrotta) << c.caso;
        EXPECT_TRUE(e.errore.startsWith(QStringLiteral("Mandato M2: "))) << c.caso << e.errore.toStdString();
        EXPECT_TRUE(e.errore.contains(QStringLiteral("disco pieno"))) << c.caso << e.errore.toStdString();
        EXPECT_TRUE(e.copiati.empty()) << c.caso;
        // After the rollback the client is again the destination that was asked for: 40 in the
        // first case and 0 in the second, not the code of a client that no longer exists.
        EXPECT_EQ(e.cliente, c.cliente.destinazione) << c.caso;
        EXPECT_EQ(righe(QStringLiteral("SELECT ManMandato FROM Mandati WHERE ManMandato LIKE '%A'")),
                  QStringList{})
            << c.caso;
        EXPECT_EQ(righe(QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = 40")),
                  QStringList{})
            << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 0) << c.caso;
        // In the second case this shows that the new client, made before the mandates, has been
        // taken back as well.
        EXPECT_EQ(clienti(), clientiPrima) << c.caso;
    }
}

// Adds three source movements to the base fixture: codes 1 and 2 on mandate 123, code 3 on mandate
// 456. The queries below tell sources from copies by this border at 3, so a movement added to
// SetUp means changing them and the codes named in the triggers.
class CopiaMovimentiTest : public CopiaFittiziaTest
{
  protected:
    void SetUp() override
    {
        CopiaFittiziaTest::SetUp();
        registro.prodotto(QStringLiteral("OBBL"));
        registro.mandato(QStringLiteral("123"), QStringLiteral("FONDO"), 5);
        // Takes the letter A for another client, so a copy of 123 becomes 123B while that of 456
        // becomes 456A.
        registro.mandato(QStringLiteral("123A"), QStringLiteral("FONDO"), 12);
        registro.mandato(QStringLiteral("456"), QStringLiteral("OBBL"), 5);
        // Marks the source mandates, so that a copy which carried these fields over would not look
        // blank.
        esegui(QStringLiteral("UPDATE Mandati SET ManContraente = 'X', ManPassWd = 'P'"));
        registro.versamento(QStringLiteral("123"), giorno(1, 1, 2023), 1000, 10, {5, 2, 100});
        registro.prelievo(QStringLiteral("123"), giorno(1, 2, 2023), 200, 2, {1, 0, 100});
        registro.versamento(QStringLiteral("456"), giorno(1, 3, 2023), 500, 50, {0, 0, 10});
        // Makes the currency fields differ from the euro ones, so values recalculated or taken
        // from the wrong column would show in the comparison.
        esegui(QStringLiteral("UPDATE Movimenti SET MovMonetaInd = 'USD', MovIndiceMon = MovIndice * 1.1, "
                              "MovIndiceCmb = 1.1, MovImportoMon = MovImporto * 1.1"));
    }
    // The listed movements, as the list reads them.
    std::vector<MovimentoDaCopiare> elenco(const QString &mandato = QString())
    {
        // Without an argument it lists the movements of all mandates, with one only its own. The
        // order by mandate and then by date decides the order of the copies' codes: 123 takes 4
        // and 5, 456 takes 6. A second call also sees movements copied in the meantime.
        std::vector<MovimentoDaCopiare> v;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral(
                "SELECT m.*, p.Codice, p.rowid AS RigaProdotto FROM Movimenti m INNER JOIN Mandati ma ON "
                "ma.ManMandato = "
                "m.MovMandato INNER JOIN TabProdotti p ON p.Codice = ma.ManProdotto WHERE "
                "m.MovCodice < 100 AND (? = '' OR m.MovMandato = ?) ORDER BY m.MovMandato, m.MovData"),
            dao::RecordsetType::Snapshot, {mandato, mandato});
        for (; !rs.eof(); rs.moveNext()) {
            auto f = [&rs](const char *n) { return rs.field(QLatin1String(n)); };
            // Filled by position, in the order of the fields of MovimentoDaCopiare. The last value
            // is the rowid of the product, its identity at the time of the list.
            v.push_back({f("MovMandato").toString(), f("Codice").toString(), f("MovData"), f("MovCausale"),
                         f("MovImporto"), f("MovIndice"), f("MovQuote"), f("MovSpese"), f("MovCommissioni"),
                         f("MovMonetaImp"), f("MovImportoMon"), f("MovMonetaInd"), f("MovIndiceMon"),
                         f("MovIndiceCmb"), static_cast<long long>(f("RigaProdotto").toDouble())});
        }
        rs.close();
        return v;
    }
    // The movements after the source ones, without their codes' order lost.
    QStringList copiati()
    {
        // The order of the columns matters to the comparison with sorgenti(): code and mandate,
        // seven values, MovTipo, five currency values and MovPerc1.
        return righe(
            QStringLiteral("SELECT MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, "
                           "MovQuote, MovSpese, MovCommissioni, MovTipo, MovMonetaImp, MovImportoMon, "
                           "MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovPerc1 FROM Movimenti WHERE "
                           "MovCodice > 3 ORDER BY MovCodice"));
    }
    QStringList sorgenti()
    {
        // The same twelve values as in copiati(), without the columns where a copy differs from
        // its source: the first seven and the last five line up with the two groups there.
        return righe(
            QStringLiteral("SELECT MovData, MovCausale, MovImporto, MovIndice, MovQuote, MovSpese, "
                           "MovCommissioni, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, "
                           "MovIndiceCmb FROM Movimenti WHERE MovCodice <= 3 ORDER BY MovCodice"));
    }
    EsitoCopia copia(const ClienteCopia &c, const std::vector<MovimentoDaCopiare> &m,
                     const QString &dest = {})
    {
        // With no destination mandate, each source mandate gets a new one; with a destination, all
        // the movements listed go into that one.
        return CopiaMovimenti(gDbDati, QStringLiteral("Movimenti"), c, m, dest, chiedi());
    }
};

// Unlike the copy of mandates, this one makes new mandates that keep the product but not the
// source's other data, while the movements are copied value by value.
TEST_F(CopiaMovimentiTest, EverySourceMandateGetsABlankCopyOfTheNewClient)
{
    risposte = {vb::vbYes};
    const EsitoCopia e = copia({5, 0, QStringLiteral("X")}, elenco());

    ASSERT_EQ(e.stato, StatoCopia::Fatta) << e.errore.toStdString();
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande[0].testo, QStringLiteral("Creo il nuovo Cliente ROSSI MARIO X") + QString(22, ' '));
    EXPECT_EQ(e.movimenti, 3);
    ASSERT_EQ(e.copiati.size(), 2u);
    EXPECT_EQ(e.copiati[0].copia, QStringLiteral("123B"));
    EXPECT_EQ(e.copiati[0].movimenti, 2);
    EXPECT_EQ(e.copiati[1].copia, QStringLiteral("456A"));
    // Reads every column, so a field carried over from the source would show: the X and the P set
    // on the sources are absent here, and only code and product have been filled from them.
    EXPECT_EQ(
        righe(QStringLiteral("SELECT * FROM Mandati WHERE ManMandato IN ('123B', '456A') ORDER BY 1")),
        (QStringList{
            QStringLiteral("123B|FONDO|00|0|0|0|0|0|0|0|0| |0|0|0|0|0|0|0| | | | | | | | | |F|<null>"),
            QStringLiteral("456A|OBBL|00|0|0|0|0|0|0|0|0| |0|0|0|0|0|0|0| | | | | | | | | |F|<null>")}));
    EXPECT_EQ(
        righe(QStringLiteral("SELECT CoMandato, CoIntestato, CoChiuso FROM Cointestatari WHERE CoCliente "
                             "= ? ORDER BY CoMandato"),
              {dao::Value(static_cast<long long>(e.cliente))}),
        (QStringList{QStringLiteral("123B|0| "), QStringLiteral("456A|0| ")}));
    // Every written value of the source, a new code, MovTipo "I"; what the copy does not write is Null.
    const QStringList fonte = sorgenti();
    const QStringList fatti = copiati();
    ASSERT_EQ(fatti.size(), 3);
    const char *mandati[] = {"123B", "123B", "456A"};
    // Compares each copy with its source by position: columns 2 to 8 with the first seven of the
    // source, 10 to 14 with the last five. Codes go on from 4 without gaps.
    for (int i = 0; i < 3; ++i) {
        const QStringList c = fatti[i].split(QLatin1Char('|'));
        const QStringList s = fonte[i].split(QLatin1Char('|'));
        EXPECT_EQ(c[0], QString::number(4 + i));
        EXPECT_EQ(c[1], QLatin1String(mandati[i]));
        EXPECT_EQ(c.mid(2, 7), s.mid(0, 7)) << i;
        EXPECT_EQ(c[9], QStringLiteral("I"));
        EXPECT_EQ(c.mid(10, 5), s.mid(7, 5)) << i;
        EXPECT_EQ(c[15], QStringLiteral("<null>"));
    }
}

// With a destination mandate no mandate and no holder is created and nothing is asked; only
// movements are added.
TEST_F(CopiaMovimentiTest, IntoATargetMandate)
{
    const long long mandati = quanti(QStringLiteral("Mandati")),
                    intestatari = quanti(QStringLiteral("Cointestatari"));
    // The code typed in lower case finds the mandate, and the copy is reported and written with
    // the spelling stored, 123A. A client of 0 with a destination mandate does not make a new
    // client: the outcome gives the source client, 5.
    const struct {
        const char *caso;
        QString destinazione, scritto;
        std::int32_t cliente;
    } casi[] = {
        {"another mandate, typed in lower case", QStringLiteral("123a"), QStringLiteral("123A"), 12},
        // Copying into the source mandate itself writes its movements a second time.
        {"the source mandate itself", QStringLiteral("456"), QStringLiteral("456"), 0},
    };
    long scritti = 0;
    for (const auto &c : casi) {
        // The list is read again at each turn but still holds one movement, because the first case
        // writes to 123A and leaves 456 as it was.
        const EsitoCopia e = copia({5, c.cliente, QString()}, elenco(QStringLiteral("456")), c.destinazione);
        ASSERT_EQ(e.stato, StatoCopia::Fatta) << c.caso;
        EXPECT_TRUE(domande.empty()) << c.caso;
        EXPECT_EQ(e.cliente, c.cliente == 0 ? 5 : c.cliente) << c.caso;
        ASSERT_EQ(e.copiati.size(), 1u) << c.caso;
        EXPECT_EQ(e.copiati[0].copia, c.scritto) << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Mandati")), mandati) << c.caso;
        EXPECT_EQ(quanti(QStringLiteral("Cointestatari")), intestatari) << c.caso;
        scritti += e.movimenti;
        // The rows are ordered by code, so the last is the one just written; section 1 is its
        // mandate.
        EXPECT_EQ(copiati().last().section(QLatin1Char('|'), 1, 1), c.scritto) << c.caso;
    }
    EXPECT_EQ(scritti, 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = '456'")), 2);

    // A target no mandate has is refused before anything is asked or written.
    const EsitoCopia e = copia({5, 0, QString()}, elenco(QStringLiteral("456")), QStringLiteral("NO"));
    EXPECT_EQ(e.stato, StatoCopia::Rifiutata);
    EXPECT_EQ(e.errore, QStringLiteral("MANDATO DI DESTINAZIONE INESISTENTE"));
    // The three source movements and the two written by the cases above: the refused copy has
    // added none.
    EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 5);
}

// Both movements of 123 are left out under a single entry in saltati, and the copy goes on with
// 456.
TEST_F(CopiaMovimentiTest, ASourceWithoutAFreeCodeIsSkippedWhole)
{
    // A is taken in SetUp, so B to Z leaves 123 without a free letter.
    for (char l = 'B'; l <= 'Z'; ++l)
        registro.mandato(QStringLiteral("123") + QLatin1Char(l), QStringLiteral("FONDO"), 40);
    const EsitoCopia e = copia({5, 40, QString()}, elenco());
    ASSERT_EQ(e.stato, StatoCopia::Fatta);
    ASSERT_EQ(e.saltati.size(), 1u);
    EXPECT_EQ(e.saltati[0].origine, QStringLiteral("123"));
    ASSERT_EQ(e.copiati.size(), 1u);
    EXPECT_EQ(e.copiati[0].copia, QStringLiteral("456A"));
    EXPECT_EQ(righe(QStringLiteral("SELECT MovMandato FROM Movimenti WHERE MovCodice > 3")),
              QStringList{QStringLiteral("456A")});
}

// Compares the two ways of committing on the same error: by default the whole copy is undone, with
// PerMovimento what came before the error stays.
TEST_F(CopiaMovimentiTest, AFailedMovementRollsBackItsWholeMandate)
{
    // The second movement of the first mandate fails.
    esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE INSERT ON Movimenti WHEN NEW.MovCodice = 5 "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const EsitoCopia e = copia({5, 40, QString()}, elenco());
    EXPECT_EQ(e.stato, StatoCopia::Interrotta);
    EXPECT_TRUE(e.errore.startsWith(QStringLiteral("Mandato 123: "))) << e.errore.toStdString();
    // The first movement and mandate 123B had been written before the error, so the lists and the
    // count must be emptied, not left at the point reached.
    EXPECT_TRUE(e.copiati.empty());
    EXPECT_EQ(e.movimenti, 0);
    EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = '123B'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 40")), 0);

    // Committing each movement keeps the first one and its mandate.
    const EsitoCopia p = CopiaMovimenti(gDbDati, QStringLiteral("Movimenti"), {5, 40, QString()}, elenco(),
                                        QString(), chiedi(), CommitCopia::PerMovimento);
    // The trigger is still there, and the rollback has freed code 4: the first movement takes it
    // again and the second fails at 5 as before. This time the outcome counts the one that was
    // committed.
    EXPECT_EQ(p.stato, StatoCopia::Interrotta);
    EXPECT_EQ(p.movimenti, 1);
    EXPECT_EQ(righe(QStringLiteral("SELECT MovMandato FROM Movimenti WHERE MovCodice > 3")),
              QStringList{QStringLiteral("123B")});
}

// A failure in a later mandate takes back the mandates already copied: the copy is whole or absent.
TEST_F(CopiaMovimentiTest, AFailureInALaterMandateLeavesNothingOfTheCopy)
{
    // The first movement of the second mandate fails.
    esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE INSERT ON Movimenti WHEN NEW.MovCodice = 6 "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    // 123B has received both its movements, codes 4 and 5, when 6, the first of 456A, fails.
    const EsitoCopia e = copia({5, 40, QString()}, elenco());
    EXPECT_EQ(e.stato, StatoCopia::Interrotta);
    EXPECT_TRUE(e.errore.startsWith(QStringLiteral("Mandato 456: "))) << e.errore.toStdString();
    EXPECT_TRUE(e.copiati.empty());
    EXPECT_EQ(e.movimenti, 0);
    EXPECT_EQ(quanti(QStringLiteral("Movimenti")), 3);
    // 123B was complete, but without PerMovimento it is not committed on its own, so it disappears
    // together with 456A.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato IN ('123B', '456A')")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 40")), 0);
}

} // namespace
