// Two operators, as two processes: after the situation loaded client 123, the other operator deletes
// him and gives his code to a new client. What the situation writes for its client (the visit, the
// portfolio's yield) goes to no record made again under the code: the client is said gone, nothing
// is written.
#include "statements/AmbienteStampe.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/FakeSheetBridge.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "statements/ComandiSituazione.h"
#include "statements/EsportazioneSaldi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace nivaro;

namespace
{

// Plays one scenario for each row of kCasi: the fixture readies the second operator and a fake
// spreadsheet, the test shows client 123, lets the second operator swap him, then runs the row's
// action on the screen still open. The swap has to come after the screen is filled, or there would
// be no old client for it to hold. Two things decide the outcome: the exact text of the last box,
// and scritto(), which must read the same before and after the action. The forward declaration is
// needed because Caso names the fixture, while the fixture takes Caso as its parameter.
class DueOperatoriClienteRifatto;

// A write of the situation for its client: what it needs set, then the user's action.
struct Caso {
    const char *nome;
    // Gets the fixture for helpers such as rendimentoPronto(), which is why those are public; the
    // box is passed so that an answer can be queued before the prompt appears.
    std::function<void(DueOperatoriClienteRifatto &f, SitCliente &s, testsupport::ScriptedDialogs &box)>
        scrittura;
    // Compared whole with the last box's prompt, line breaks included, and read as Latin-1.
    const char *messaggio;
};

// GoogleTest finds this by argument lookup and shows the case's name in place of the struct's raw
// bytes.
void PrintTo(const Caso &caso, std::ostream *os)
{
    *os << caso.nome;
}

class DueOperatoriClienteRifatto : public testestratti::AmbienteStampe,
                                   public ::testing::WithParamInterface<Caso>
{
  protected:
    void primaDiAprire() override
    {
        fx->ammettiOrfani("the other operator deletes client 123 alone and makes a new one under his code, "
                          "to show that what the situation writes for its client does not reach him");
        // Only registered here, as step 0; it runs when the test calls eseguiInPausa(0). Delete
        // and insert share one transaction, so code 123 is never seen vacant between them.
        altro = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                             "(123, 'NUOVO')"));
            t.commit();
        }});
    }
    void SetUp() override
    {
        // The base set-up comes first: the lines below use its folder, settings file and database.
        AmbienteStampe::SetUp();
        gPathBase = cartella.file(QStringLiteral("base"));
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        RegistraSchermiEsportazioni();
        RegistraComandiSituazione();
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
        // Places product 0001, which client 123 holds, in the layout. With none of his products
        // there the yield is refused for that reason, and the changed client would not be what the
        // case tests.
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 6, 26)"));
        ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
        // Row 5, column 3 is the cell rendimentoPronto() names for the yield, and the row below it
        // gives the variance. With real figures ready, a yield wrongly stored would show up in
        // scritto().
        ponte.recalculate = [](std::vector<testsupport::FakeSheetBridge::Sheet> &fogli) {
            fogli[0].cells[{5, 3}] = testsupport::FakeSheetBridge::number(6.25);
            fogli[0].cells[{6, 3}] = testsupport::FakeSheetBridge::number(12.5);
        };
    }
    void TearDown() override
    {
        // Released before the base tear-down, since it was built on the base's fx.
        altro.reset();
        gPathBase.clear();
        gPathTesti.clear();
        AmbienteStampe::TearDown();
    }

  public:
    // What a write for client 123 could leave: his last visit, his visit rows, his yield.
    static QStringList scritto()
    {
        // The literal first columns tell which table a stray row came from. An untouched new
        // client gives the single entry "NUOVO|0", as the two other queries find no rows and add
        // nothing.
        return righe(gDbDati,
                     "SELECT CliRagsoc, IFNULL(CliUltimaVisita, 0) FROM Clienti WHERE CliCodice = 123") +
               righe(gDbVisite, "SELECT 'visita', VsData FROM VisiteN WHERE VsCliente = 123") +
               righe(gDbDati, "SELECT 'rendimento', PpPercRendim FROM PersPortafoglio WHERE PpCliente = 123");
    }
    // Gives one string per row with its fields joined by a bar, so NUOVO and 0 become "NUOVO|0";
    // no rows give an empty list.
    static QStringList righe(const dao::Database &db, const char *sql)
    {
        QStringList r;
        for (dao::Cursor c = db.openCursor(QLatin1String(sql), {}); !c.eof(); c.moveNext()) {
            QStringList campi;
            for (int i = 0; i < c.fieldCount(); ++i)
                campi << c.field(i).toString();
            r << campi.join(QLatin1Char('|'));
        }
        return r;
    }
    // The yield's workbook, its result sheet and cell.
    void rendimentoPronto()
    {
        const QString foglio = cartella.write(QStringLiteral("Rendimento.xlsx"), "x");
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmP"), foglio);
        // Y is the row and X the column; they must agree with the cells filled by the
        // recalculation in SetUp().
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmY"), QStringLiteral("5"));
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmX"), QStringLiteral("3"));
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    testsupport::FakeSheetBridge ponte;
};

TEST_P(DueOperatoriClienteRifatto, NienteVaAlClienteFattoDiNuovoSottoIlCodice)
{
    const Caso &caso = GetParam();
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    // Proves the screen holds the old client before the swap.
    ASSERT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    s.Txt[9]->setText(QStringLiteral("14"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    // Proves the swap took place and left no visit or yield, so the same comparison at the end can
    // only fail through the action.
    ASSERT_EQ(scritto(), QStringList{QStringLiteral("NUOVO|0")});

    caso.scrittura(*this, s, box);
    // With no box shown this compares an empty text, so a silent action fails here instead of
    // asking for a last box that does not exist.
    EXPECT_EQ(box.boxes().empty() ? QString() : box.lastBox().prompt, QString::fromLatin1(caso.messaggio));
    EXPECT_EQ(scritto(), QStringList{QStringLiteral("NUOVO|0")}) << "written for the client made again";
}

const Caso kCasi[] = {
    {"visita",
     [](DueOperatoriClienteRifatto &, SitCliente &s, testsupport::ScriptedDialogs &box) {
         box.answer(forms::vbOK);
         s.Msc_Visita->trigger();
         // Lets events still queued by the menu action run before the test looks at the box.
         QApplication::processEvents();
     },
     "IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
    {"rendimento",
     [](DueOperatoriClienteRifatto &f, SitCliente &s, testsupport::ScriptedDialogs &box) {
         // Set before the menu opens the panel, which reads the settings again at that moment.
         f.rendimentoPronto();
         s.MuEspSaldi->trigger();
         box.answer(forms::vbOK);
         // Pressed by the program, past the screen's gate: the yield's own write checks the row.
         EsportazioneSaldi::di(s)->CmdExcel[3]->click();
     },
     "IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE: RENDIMENTO E VARIANZA NON AGGIORNATI"},
    // The screens opened for the client by his code would read the new client under it.
    {"fondi_pensione",
     [](DueOperatoriClienteRifatto &, SitCliente &s, testsupport::ScriptedDialogs &box) {
         box.answer(forms::vbOK);
         s.Msc_Pensione->trigger();
     },
     "IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
    {"situazioni_memorizzate",
     [](DueOperatoriClienteRifatto &, SitCliente &s, testsupport::ScriptedDialogs &box) {
         box.answer(forms::vbOK);
         s.Msc_Call->trigger();
     },
     "IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
    {"situazione",
     [](DueOperatoriClienteRifatto &, SitCliente &s, testsupport::ScriptedDialogs &box) {
         ComandiSituazione &comandi = *ComandiSituazione::di(s);
         comandi.Text1->setText(QStringLiteral("PROVA"));
         box.answer(forms::vbOK);
         // Past the screen's gate: the store itself checks the row as it writes.
         EXPECT_TRUE(comandi.MemorizzaSituazione());
         // The call above returns true even when the store is refused, so the proof is that no SxC
         // file is in the operator's work folder, together with the message.
         EXPECT_EQ(QDir(gPathWorkOper).entryList({QStringLiteral("SxC*")}, QDir::Files), QStringList())
             << "a situation stored under code 123 for whoever holds it now";
     },
     "IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE\nSITUAZIONE NON MEMORIZZATA"},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scritture, DueOperatoriClienteRifatto, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

} // namespace
