// The balance export into the adviser's workbook, run on the fake bridge: which cells the layout
// and the column setting fill, the sheet search, the template, and the copy that replaces the
// workbook only when the user says so.
#include "support/FakeSheetBridge.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "data/RecordLetto.h"
#include "platform/sheet/SheetBridge.h"
#include "statements/engine/CartellaSaldi.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace nivaro;
using testsupport::FakeSheetBridge;

namespace
{

// A file that cannot be opened gives "(assente)" rather than empty bytes, so a missing workbook
// can't be mistaken for an empty one when contents are compared.
QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(assente)");
}

// Layout: P1 on row 3, P2 on row 5, P9 (not held) on row 6; P1 and P2 held.
class CartellaSaldiTest : public ::testing::Test
{
  protected:
    // The workbook's contents are plain words, not a real spreadsheet: the fake bridge never
    // parses them, and a later comparison of bytes shows at once whether the file was replaced.
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("P1"));
        libro.prodotto(QStringLiteral("P2"));
        libro.db.dati().execute(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'BTP ' || Codice"));
        d.dati = libro.db.dati();
        d.file = cartella.write(QStringLiteral("Saldi.xls"), "originale");
        d.cartella = cartella.path();
        // Four two-digit column numbers, 0 meaning not written. The first pair places the
        // description, the second the current value, the other two further figures of the balance:
        // 26 in the second pair puts the value in column Z.
        d.colonne = QStringLiteral("00260000");
        d.nomeCliente = QStringLiteral("ROSSI MARIO");
        // The index in this list is the sheet row, so entry 0 is never a row and P1 at index 3
        // lands on row 3.
        d.prodottiRiga = {
            QString(),           QString(), QString(), QStringLiteral("P1"), QString(), QStringLiteral("P2"),
            QStringLiteral("P9")};
        // P2 comes before P1 here, against the layout's order, so a row gets the right figures
        // only if the balance is looked up by product code.
        d.saldi.prodotti = {{QStringLiteral("P2"), 550, 500, 480, 500},
                            {QStringLiteral("P1"), 1200, 1000, 990, 1000}};
        d.temp = cartella.path();
        // Questions and plain messages both come through here: the text is recorded and the next
        // queued answer is used up. With the queue empty the reply is OK, which suits a message
        // but does not answer yes to a question.
        d.chiedi = [this](const Avviso &a) {
            domande << a.testo;
            return risposte.isEmpty() ? vb::vbOK : risposte.takeFirst();
        };
    }
    // Cells of the first sheet as the latest job left them, in row and then column order. Before
    // any job there is no filled sheet to index, hence the guard.
    QStringList celle() const
    {
        return ponte.jobs.empty() ? QStringList() : FakeSheetBridge::dump(ponte.filled[0]);
    }

    testsupport::Libro libro;
    testsupport::TempDir cartella;
    FakeSheetBridge ponte;
    DatiCartella d;
    QStringList domande;
    // One Yes is queued by default, so a test that must leave the workbook alone has to queue No
    // before it exports.
    QList<int> risposte{vb::vbYes};
};

// The client's name goes on row 1 in the column of the second pair, the one for the value, and
// falls back to Z when that pair is 0. With "01260304" row 3 gets A from 01, Z from 26, C from 03
// and D from 04.
TEST_F(CartellaSaldiTest, TheColumnSettingChoosesTheCellsOfEachLayoutRow)
{
    struct Caso {
        const char *colonne;
        QStringList celle;
    };
    const std::vector<Caso> casi{
        // The defaults: the name in Z1, each layout row's value in Z, 0 for a product not held.
        {"00260000", {"Z1=ROSSI MARIO", "Z3=1200", "Z5=550", "Z6=0"}},
        {"01260304",
         {"Z1=ROSSI MARIO", "A3=BTP P1", "C3=1000", "D3=990", "Z3=1200", "A5=BTP P2", "C5=500", "D5=480",
          "Z5=550", "A6=", "C6=0", "D6=0", "Z6=0"}},
        // "0 " and letters count as 0: that item is not written; the name then goes to Z.
        {"0 AB03  ", {"Z1=ROSSI MARIO", "C3=1000", "C5=500", "C6=0"}},
        // A product on row 1 valued in the name's column replaces the name.
        {"00010000", {"A1=ROSSI MARIO", "A3=1200", "A5=550", "A6=0"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.colonne);
        d.colonne = QString::fromLatin1(c.colonne);
        // No keeps the workbook as it was, so each case starts from the same file. The queue has
        // to be refilled because the previous export consumed its answer.
        risposte = {vb::vbNo};
        EXPECT_TRUE(EsportaSaldiCartella(d));
        EXPECT_EQ(celle(), c.celle);
    }
    d.colonne = QStringLiteral("00010000");
    // P1 now stands on rows 1 and 3. The name and the value 1200 both aim at A1, and the expected
    // 1200 proves that product figures are written after the name or take precedence over it.
    d.prodottiRiga[1] = QStringLiteral("P1");
    risposte = {vb::vbNo};
    EsportaSaldiCartella(d);
    EXPECT_EQ(celle().value(0), "A1=1200");
    // A layout code with trailing blanks is another code: zeros.
    d.colonne = QStringLiteral("00260000");
    // Codes are compared exactly: "P1  " does not find the balance of P1, so the row counts as a
    // product not held. Its 0 also takes Z1 from the client's name, which is why a single cell
    // remains.
    d.prodottiRiga = {QString(), QStringLiteral("P1  ")};
    risposte = {vb::vbNo};
    EsportaSaldiCartella(d);
    EXPECT_EQ(celle(), (QStringList{"Z1=0"}));
}

TEST_F(CartellaSaldiTest, TheSheetIsFoundWithoutRegardToCaseAndAMissingOneStopsEverything)
{
    // The wanted sheet is deliberately the second one and spelled in capitals, so writing to the
    // first sheet by default would show.
    ponte.sheets = {{QStringLiteral("Grafici"), {}}, {QStringLiteral("SALDI"), {}}};
    const QByteArray prima = contenuto(d.file);
    d.foglio = QStringLiteral("saldi");
    risposte = {vb::vbNo};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    ASSERT_EQ(ponte.jobs.size(), 1u);
    // The job carries the name as the setting spells it, and the match with "SALDI" is made on the
    // bridge's side.
    EXPECT_EQ(ponte.jobs[0].sheet, "saldi");
    // Four cells are the name plus rows 3, 5 and 6; the first sheet has to stay empty.
    EXPECT_EQ(ponte.filled[1].cells.size(), 4u);
    EXPECT_TRUE(ponte.filled[0].cells.empty());

    // With the sheet missing the export returns false, and the message is the last text the user
    // sees. The answer queue is already empty, so the message gets OK.
    d.foglio = QStringLiteral("Conti");
    EXPECT_FALSE(EsportaSaldiCartella(d));
    EXPECT_EQ(domande.last(), "IL FOGLIO  'Conti'  NON ESISTE");
    EXPECT_EQ(contenuto(d.file), prima);
    // The folder listing also catches a working copy left behind, which a check of the workbook's
    // bytes alone would miss.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"Saldi.xls"});
}

// The return value tells whether the export ran, not whether the workbook was replaced: No gives
// true as well. The same fixture is exported three times, so the last job is read with back().
TEST_F(CartellaSaldiTest, YesPutsTheFilledCopyInTheWorkbooksPlaceAndNoLeavesItsBytes)
{
    const QByteArray prima = contenuto(d.file);
    risposte = {vb::vbNo};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    // Comparing the whole list proves that exactly one question was asked, and that it shows the
    // path with the platform's own separators.
    EXPECT_EQ(domande, QStringList{"SALVARE I SALDI NEL FILE\n" + QDir::toNativeSeparators(d.file) + "?"});
    EXPECT_EQ(contenuto(d.file), prima);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"Saldi.xls"});

    risposte = {vb::vbYes};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    // The fake bridge stores its sheets as text, a sheet name followed by its cells. Finding that
    // text under the workbook's name shows that the filled copy has taken its place.
    EXPECT_EQ(QString::fromUtf8(contenuto(d.file)), "[Foglio1]\nZ1=ROSSI MARIO\nZ3=1200\nZ5=550\nZ6=0\n");
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"Saldi.xls"});
    // The label's text is trimmed before use; the job stores into a copy, never the workbook.
    d.file = QStringLiteral("  ") + d.file + QStringLiteral(" ");
    risposte = {vb::vbNo};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    EXPECT_NE(ponte.jobs.back().storeTo, ponte.jobs.back().workbook);
    // The copy keeps the workbook's extension, so what is stored under it and later takes the
    // workbook's name is still called .xls.
    EXPECT_EQ(QFileInfo(ponte.jobs.back().storeTo).suffix(), "xls");
}

// Another operator saves the workbook, or opens it in his office, while the question waits: Yes
// replaces nothing, his file and lock stay, and the filled copy is kept beside them.
TEST_F(CartellaSaldiTest, AWorkbookChangedOrOpenedMeanwhileIsNotReplaced)
{
    struct Caso {
        const char *caso;
        bool salva, apre;
    };
    const Caso casi[] = {{"salvato", true, false}, {"aperto", false, true}, {"salvato e aperto", true, true}};
    // The lock's path comes from the same function the bridge code offers, so the test does not
    // repeat the naming rule and places the lock where it will be looked for.
    const QString blocco = sheet::lockFileOf(d.file);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.caso);
        // The previous case may have left the other operator's text in the workbook and a kept
        // copy beside it. Both are reset so that every case begins with "originale" and a free
        // name for the copy.
        cartella.write(QStringLiteral("Saldi.xls"), "originale");
        QFile::remove(cartella.file(QStringLiteral("Saldi.saldi.xls")));
        domande.clear();
        // The other operator acts inside the callback, that is after the sheets were filled and
        // before the Yes is returned. A check made only before the question would miss him. In the
        // "aperto" case the bytes do not change, so the lock alone must prevent the replacement.
        d.chiedi = [&](const Avviso &a) {
            domande << a.testo;
            if (a.testo.startsWith(QStringLiteral("SALVARE I SALDI"))) {
                if (c.salva) cartella.write(QStringLiteral("Saldi.xls"), "la sua modifica");
                if (c.apre)
                    cartella.write(QFileInfo(blocco).fileName(), ",ALTRO,pc2,14.12.2026 11:00,file:///x;");
                return int(vb::vbYes);
            }
            return int(vb::vbOK);
        };
        // Still true: the figures were saved, though under Saldi.saldi.xls instead of the
        // workbook's name.
        EXPECT_TRUE(EsportaSaldiCartella(d));
        EXPECT_EQ(contenuto(d.file), c.salva ? "la sua modifica" : "originale");
        EXPECT_EQ(QFileInfo::exists(blocco), c.apre);
        // First the save question, then the notice; without the second the user would believe that
        // his Yes had replaced the file.
        ASSERT_EQ(domande.size(), 2);
        EXPECT_EQ(domande[1], "IL FILE " + QDir::toNativeSeparators(d.file) +
                                  " È STATO MODIFICATO O APERTO DA UN ALTRO UTENTE: NON È STATO SOSTITUITO\n"
                                  "I SALDI SONO STATI SALVATI NEL FILE " +
                                  QDir::toNativeSeparators(cartella.file(QStringLiteral("Saldi.saldi.xls"))));
        EXPECT_EQ(QString::fromUtf8(contenuto(cartella.file(QStringLiteral("Saldi.saldi.xls")))),
                  "[Foglio1]\nZ1=ROSSI MARIO\nZ3=1200\nZ5=550\nZ6=0\n");
        // The next case must start without a lock, otherwise the workbook would already count as
        // opened before its question is asked.
        QFile::remove(blocco);
    }
}

// A workbook reached through a symbolic link: the real file gets the figures and keeps its
// permissions, and the link stays a link to it.
TEST_F(CartellaSaldiTest, AWorkbookReachedThroughALinkIsFilledWhereItIs)
{
    QDir().mkpath(cartella.file(QStringLiteral("reale")));
    const QString reale = cartella.write(QStringLiteral("reale/Saldi.xls"), "originale");
    // Qt on Unix reports the current user's rights next to the owner's, so both sets are listed or
    // the equality below would fail. Group read is there so that a copy created with owner-only
    // rights would be noticed.
    const QFileDevice::Permissions permessi = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(reale, permessi));
    d.file = cartella.file(QStringLiteral("Collegamento.xls"));
    ASSERT_TRUE(QFile::link(reale, d.file));
    risposte = {vb::vbYes};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    // Replacing the path as given would turn the link into an ordinary file and leave the real
    // workbook with its old figures. These checks cover both halves: the link is still a link, and
    // its target has the new contents.
    EXPECT_TRUE(QFileInfo(d.file).isSymLink());
    EXPECT_EQ(QFileInfo(d.file).symLinkTarget(), reale);
    EXPECT_EQ(QString::fromUtf8(contenuto(reale)), "[Foglio1]\nZ1=ROSSI MARIO\nZ3=1200\nZ5=550\nZ6=0\n");
    EXPECT_EQ(QFile::permissions(reale), permessi);
    EXPECT_EQ(QDir(cartella.file(QStringLiteral("reale"))).entryList(QDir::Files), QStringList{"Saldi.xls"});
    ASSERT_EQ(ponte.jobs.size(), 1u);
    // The working copy is made beside the real file and not beside the link, which keeps it on the
    // same file system as the workbook it replaces.
    EXPECT_EQ(QFileInfo(ponte.jobs[0].storeTo).absolutePath(), QFileInfo(reale).absolutePath());
}

TEST_F(CartellaSaldiTest, AMissingWorkbookIsMadeFromTheTemplateOrSaid)
{
    // With neither workbook nor template in the folder the export stops before the bridge is
    // called, so the message is the only text and no job exists.
    QFile::remove(d.file);
    EXPECT_FALSE(EsportaSaldiCartella(d));
    EXPECT_EQ(domande, QStringList{"File esterno inesistente"});
    EXPECT_TRUE(ponte.jobs.empty());

    domande.clear();
    cartella.write(QStringLiteral("XK000000.xls"), "modello");
    risposte = {vb::vbNo};
    EXPECT_TRUE(EsportaSaldiCartella(d));
    // The workbook is made from the template before the question is put, so after No it exists
    // with the template's own bytes and without the figures.
    EXPECT_EQ(contenuto(d.file), "modello");
    EXPECT_EQ(celle().value(0), "Z1=ROSSI MARIO");
    // The template is copied, not moved or filled, and can serve for the next workbook.
    EXPECT_EQ(contenuto(cartella.file(QStringLiteral("XK000000.xls"))), "modello");
}

// Each status has its own message and gives false. The single recorded text also proves that the
// save question is not asked once the bridge has failed.
TEST_F(CartellaSaldiTest, EveryFailureOfTheBridgeIsSaidAndLeavesTheWorkbook)
{
    struct Caso {
        sheet::SheetStatus stato;
        QString messaggio;
    };
    const QString file = QDir::toNativeSeparators(d.file);
    const std::vector<Caso> casi{
        {sheet::SheetStatus::SpreadsheetMissing, kMessaggioLibreOffice},
        {sheet::SheetStatus::InUse, "Il file " + file + " è in uso"},
        {sheet::SheetStatus::TimedOut,
         "LIBREOFFICE NON HA RISPOSTO IN TEMPO: IL LAVORO SUL FILE " + file + " È STATO INTERROTTO"},
        {sheet::SheetStatus::CannotOpen, "IMPOSSIBILE APRIRE IL FILE " + file},
        {sheet::SheetStatus::Failed, "ERRORE DI LIBREOFFICE SUL FILE " + file},
    };
    const QByteArray prima = contenuto(d.file);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        domande.clear();
        ponte.status = c.stato;
        EXPECT_FALSE(EsportaSaldiCartella(d));
        EXPECT_EQ(domande, QStringList{c.messaggio});
        EXPECT_EQ(contenuto(d.file), prima);
        EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"Saldi.xls"});
    }
    // The message names the package to install, so the user can act on it.
    EXPECT_TRUE(kMessaggioLibreOffice.contains("libreoffice-calc-nogui"));
}

} // namespace

namespace
{

// The yield workbook: the portfolio on "Portafoglio", the results on "Risultati" at C5 and C6.
class RendimentoCartellaTest : public CartellaSaldiTest
{
  protected:
    // The base fixture goes first because the layout and the balances are copied from it, and the
    // tables it fills are needed by the rows added here.
    void SetUp() override
    {
        CartellaSaldiTest::SetUp();
        r.dati = libro.db.dati();
        // Row 5 and column 3 count from 1, so the yield is read from C5 and the variance from the
        // row below, C6. The sheet name is in small letters while the workbook has "Risultati":
        // the match ignores case here too.
        r.rendimento = {cartella.write(QStringLiteral("Rendimento.xls"), "calcolo"),
                        QStringLiteral("risultati"), 5, 3};
        r.colonne = QStringLiteral("00260000");
        r.nomeCliente = QStringLiteral("ROSSI MARIO");
        r.cliente = 1;
        libro.cliente(1, r.nomeCliente);
        // The client's row is identified while it exists, so this has to follow the insertion
        // above. A later deletion can then be recognised when the result is stored.
        r.rigaCliente = IdentitaRiga(r.dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), 1);
        r.prodottiRiga = d.prodottiRiga;
        r.saldi = d.saldi;
        r.temp = cartella.path();
        ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
        risultati(FakeSheetBridge::number(6.254), FakeSheetBridge::number(12.5));
    }
    // Stands in for the workbook's formulas: the fake calls it when it recalculates, and it puts
    // the two results into the sheets. The sheet is a position from 0, 1 being "Risultati"; the
    // values are captured by copy because the hook runs after this method has returned.
    void risultati(sheet::CellValue rendimento, sheet::CellValue varianza, int foglio = 1)
    {
        ponte.recalculate = [=](std::vector<FakeSheetBridge::Sheet> &fogli) {
            fogli[size_t(foglio)].cells[{5, 3}] = rendimento;
            fogli[size_t(foglio)].cells[{6, 3}] = varianza;
        };
    }
    // The row as one text joined with "|". The brackets make a blank PpOut visible, and a null
    // PpAdeguaMin appears as nothing after the last bar.
    QStringList riga() const
    {
        return libro.righe(
            QStringLiteral("SELECT PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, "
                           "PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpData, "
                           "'[' || PpOut || ']', PpAdeguaMin FROM PersPortafoglio WHERE PpCliente = 1"));
    }
    DatiRendimento r;
};

TEST_F(RendimentoCartellaTest, TheFiguresAreRoundedAndStoredInTheWholePortfolioRow)
{
    // A client without the row gets one with zero limits.
    EsitoRendimento e = RendimentoDaCartella(r);
    EXPECT_EQ(e.messaggio, "");
    // 6.254 is stored as 6,25 and 12.5 stays as it is. The limits are 0 in the new row, while
    // PpAdeguaMin is left null.
    EXPECT_EQ(riga(), QStringList{"   z|0|0|0|0|6,25|12,5|0|0|0|[ ]|"});
    ASSERT_EQ(ponte.jobs.size(), 1u);
    const sheet::SheetJob &j = ponte.jobs[0];
    EXPECT_TRUE(j.recalculate);
    // An empty store path means that the workbook is only filled and recalculated in memory, never
    // saved.
    EXPECT_TRUE(j.storeTo.isEmpty());
    EXPECT_EQ(FakeSheetBridge::dump(ponte.filled[0]).value(0), "Z1=ROSSI MARIO");

    // A stored row changes in the two figures alone; "6,25" as text is a number.
    libro.db.dati().execute(
        QStringLiteral("UPDATE PersPortafoglio SET PpPercPrfMin = 1, PpPercVarSup = 9, PpData = 45000, "
                       "PpOut = 'S', PpAdeguaMin = 2"));
    risultati(FakeSheetBridge::text(QStringLiteral("6,25")), FakeSheetBridge::number(12.5));
    e = RendimentoDaCartella(r);
    EXPECT_EQ(e.messaggio, "");
    EXPECT_EQ(riga(), QStringList{"   z|1|0|0|0|6,25|12,5|0|9|45000|[S]|2"});
    // A blank result sheet setting reads the first sheet.
    r.rendimento.foglio = QStringLiteral("  ");
    // The results go on sheet 0 this time, with values that differ from those already stored, so
    // an outdated 6,25 could not pass for the new reading.
    risultati(FakeSheetBridge::number(1), FakeSheetBridge::number(2), 0);
    e = RendimentoDaCartella(r);
    EXPECT_EQ(e.messaggio, "");
    EXPECT_EQ(riga().value(0).section('|', 5, 6), "1|2");
    // The client deleted meanwhile (here by this program itself, so nobody else is named): nothing is
    // stored under his code.
    libro.db.dati().execute(QStringLiteral("DELETE FROM PersPortafoglio"));
    // The portfolio row was removed as well, so an empty result here means that none was created
    // again for a client who no longer exists.
    libro.db.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
    e = RendimentoDaCartella(r);
    EXPECT_EQ(e.messaggio, "IL CLIENTE 1 E' STATO CANCELLATO: RENDIMENTO E VARIANZA NON AGGIORNATI");
    EXPECT_EQ(riga(), QStringList{});
}

TEST_F(RendimentoCartellaTest, AMissingSheetOrANonNumericResultStoresNothing)
{
    // The stored 4 and 5 differ from every number the cases supply, so even a partial write of one
    // figure would change the row.
    libro.db.dati().execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercRendim, PpPercVarian) "
                       "VALUES (1, '   z', 4, 5)"));
    const QStringList prima = riga();
    struct Caso {
        const char *nome;
        QString foglio, risultati;
        sheet::CellValue rendimento, varianza;
        QString messaggio;
    };
    const sheet::CellValue vuota;
    // A blank portfolio sheet means the first one. The cell named in the message is worked out
    // from the result position: row 5, column 3 gives C5 for the yield and C6 for the variance.
    // One bad cell is enough to hold back both figures.
    const std::vector<Caso> casi{
        {"result sheet missing", "Portafoglio", "Conti", FakeSheetBridge::number(1),
         FakeSheetBridge::number(1), "IL FOGLIO  'Conti'  NON ESISTE"},
        {"portfolio sheet missing", "Clienti", "Risultati", FakeSheetBridge::number(1),
         FakeSheetBridge::number(1), "IL FOGLIO  'Clienti'  NON ESISTE"},
        {"blank yield", "", "Risultati", vuota, FakeSheetBridge::number(1),
         "NEL FOGLIO  'Risultati'  LA CELLA C5 NON CONTIENE UN NUMERO: RENDIMENTO E VARIANZA NON AGGIORNATI"},
        {"text variance", "", "Risultati", FakeSheetBridge::number(1),
         FakeSheetBridge::text(QStringLiteral("n.d.")),
         "NEL FOGLIO  'Risultati'  LA CELLA C6 NON CONTIENE UN NUMERO: RENDIMENTO E VARIANZA NON AGGIORNATI"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        r.foglio = c.foglio;
        r.rendimento.foglio = c.risultati;
        risultati(c.rendimento, c.varianza);
        EXPECT_EQ(RendimentoDaCartella(r).messaggio, c.messaggio);
        EXPECT_EQ(riga(), prima);
    }
    // A failure of the bridge itself reaches the caller through the same message field, and the
    // stored figures again stay.
    ponte.status = sheet::SheetStatus::SpreadsheetMissing;
    EXPECT_EQ(RendimentoDaCartella(r).messaggio, kMessaggioLibreOffice);
    EXPECT_EQ(riga(), prima);
}

// A portfolio sheet that gets none of the client's figures computes the yield of nothing: the
// result is refused with a message and the workbook is not even opened.
TEST_F(RendimentoCartellaTest, ASheetWithoutTheClientsFiguresIsRefused)
{
    libro.db.dati().execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercRendim, PpPercVarian) "
                       "VALUES (1, '   z', 4, 5)"));
    const QStringList prima = riga();
    struct Caso {
        const char *nome;
        QStringList prodottiRiga;
        QString colonne;
    };
    // P9 alone would fill the sheet with a single 0, an empty layout with nothing, and "01000000"
    // with descriptions but no amount. In all three the formulas would run without one of the
    // client's figures.
    const std::vector<Caso> casi{
        {"no product of the client in the layout", {QString(), QString(), QStringLiteral("P9")}, "00260000"},
        {"an empty layout", {}, "00260000"},
        {"no column for the figures", d.prodottiRiga, "01000000"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        r.prodottiRiga = c.prodottiRiga;
        r.colonne = c.colonne;
        const EsitoRendimento e = RendimentoDaCartella(r);
        // The beginning of the message depends on the cause, so only the common ending is
        // compared.
        EXPECT_TRUE(e.messaggio.endsWith("RENDIMENTO E VARIANZA NON AGGIORNATI"))
            << e.messaggio.toStdString();
        EXPECT_TRUE(ponte.jobs.empty());
        EXPECT_EQ(riga(), prima);
    }
}

} // namespace

namespace
{

// The adviser's yield workbook on the real LibreOffice: average and variance of the values the
// route writes into column Z, read back from the result sheet; the workbook itself stays as it was.
TEST_F(RendimentoCartellaTest, TheRealBridgeComputesThroughTheWorkbookAndLeavesItUnchanged)
{
    sheet::LibreOfficeSetup s;
    if (!QFileInfo(s.soffice).isExecutable() ||
        !QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/uno.py")))
        GTEST_SKIP()
            << "LibreOffice Calc or python3-uno is not installed (libreoffice-calc-nogui, python3-uno)";
    // The script is looked for one folder above the test program, so the build has to place it
    // there.
    s.script = QCoreApplication::applicationDirPath() + QStringLiteral("/../sheet_bridge.py");
    s.tempDir = cartella.path();
    s.timeoutMs = 300000; // a loaded machine starting its first office
    sheet::LibreOfficeBridge vero(s);
    sheet::SheetBridge *finto = sheet::replaceBridge(&vero);

    const QString file = cartella.file(QStringLiteral("Rendimento.xlsx"));
    lxw_workbook *wb = workbook_new(file.toUtf8().constData());
    workbook_add_worksheet(wb, "Portafoglio");
    lxw_worksheet *esiti = workbook_add_worksheet(wb, "Risultati");
    // The library counts rows and columns from 0, so 4 and 2 are C5, the cell that the fixture
    // calls row 5, column 3. It saves 0 as the result of a formula, so the expected figures appear
    // only if LibreOffice recalculates. Z4 stays empty and is ignored by both functions.
    worksheet_write_formula(esiti, 4, 2, "=AVERAGE(Portafoglio!Z3:Z6)", nullptr);
    worksheet_write_formula(esiti, 5, 2, "=VAR(Portafoglio!Z3:Z6)", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // The bytes are read after the workbook is closed, since only closing it writes the file to
    // disk.
    const QByteArray prima = contenuto(file);
    r.rendimento.file = file;

    const EsitoRendimento e = RendimentoDaCartella(r);
    sheet::replaceBridge(finto);
    EXPECT_EQ(e.messaggio, "");
    // Z3 1200, Z5 550, Z6 0 (P9 not held): average 583.33, sample variance 360833.33.
    EXPECT_DOUBLE_EQ(e.rendimento, 583.33);
    // The squared deviations of 1200, 550 and 0 from the average add up to about 721666.67;
    // divided by 2, one less than the three values, they give 360833.33.
    EXPECT_DOUBLE_EQ(e.varianza, 360833.33);
    EXPECT_EQ(riga(), QStringList{"   z|0|0|0|0|583,33|360833,33|0|0|0|[ ]|"});
    EXPECT_EQ(contenuto(file), prima);
}

} // namespace
