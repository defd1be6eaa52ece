/*
 * Runs the client statement end to end against test databases and checks what lands in the print
 * work tables, in the message boxes and in the texts of the preview. The fixture seeds the
 * movements, copies layouts into a report folder and collects each text of the preview it
 * intercepts. A test then shows and activates a client form, builds a request from its situation
 * and prints, either by calling StampaEstrattoConto directly or through StampeSitCliente. Paths,
 * client code and display mode travel in globals, so the data and the layout must be in place
 * before the form is activated and the print starts.
 */
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"
#include "support/ServiziSituazioneFinti.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Error.h"
#include "situation/SitCliente.h"
#include "statements/EstrattoConto.h"
#include "statements/PannelloStampe.h"
#include "statements/StampeSitCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 valued from 01/01/2024 with a payment and a withdrawal on M1; the movement detail's
// layout in the report folder, the preview's texts caught.
class EstrattoContoTest : public testestratti::AmbienteStampe
{
  protected:
    // The base SetUp comes first because the database, the book of movements and the folder used
    // below belong to it. A fatal assertion here makes GoogleTest skip the test body, so no test
    // prints without its layout.
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gDbDati.execute(
            QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO UNO' WHERE Codice = '0001'"));
        libro.prelievo(QStringLiteral("M1"), giorno(2024, 3, 5), 100, 8, {.indice = 12.5});
        gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManContraente = 'ROSSI' WHERE ManMandato = 'M1'"));
        // The path keeps its trailing slash because file names are appended to it directly. The
        // subfolder lies under it, so the one mkpath creates both levels, and it must run before
        // the copy.
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(gPathReportOper);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/sitxclid.json"),
                                gPathReport + QStringLiteral("sitxclid.rpt")));
        gTipoStampa = QStringLiteral("V");
        // The handler stands in for the user: it copies the texts while the dialog is still alive,
        // then accepts it so that the modal print returns. The cast relies on the name it is
        // registered under.
        box.onModal(QStringLiteral("PreviewWindow"), [this](QDialog &d) {
            for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
                for (const auto &t : pagina.texts)
                    testi << t.text;
            return int(QDialog::Accepted);
        });
    }
    // The globals are emptied before the base cleans up, so that a later test does not inherit a
    // path into this test's folder.
    void TearDown() override
    {
        gPathReport.clear();
        gPathReportOper.clear();
        AmbienteStampe::TearDown();
    }

    // Brings the form to the state a user would print from. Showing it and running the events may
    // already activate it, so Attivazione is called only if that has not happened; this also lets
    // a test call the helper again on the same form. The situation is read last, once activation
    // has filled it. The request is for the movement detail unless the caller changes it.
    RichiestaEstratto richiesta(SitCliente &s, int tipoMovStampa)
    {
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
        RichiestaEstratto r;
        r.sit = s.situazione();
        r.opzioni.dettaglioMovimenti = true;
        r.opzioni.tipoMovStampa = tipoMovStampa;
        r.testa.valuta.codBase = QStringLiteral("EUR");
        return r;
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL; callers pass
    // literals. COUNT(*) gives one row even for an empty table, so the field is read without an
    // end check.
    long long conta(const char *tabella)
    {
        dao::Recordset rs =
            gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabella),
                                  dao::RecordsetType::Snapshot);
        return rs.field(0).toLong();
    }

    testsupport::ScriptedDialogs box;
    testsupport::ServiziSituazioneFinti servizi;
    // Texts in page order, then in their order within the page, so front() is the first text of
    // the first page. Empty means that no preview was caught.
    QStringList testi;
};

TEST_F(EstrattoContoTest, TheMovementDetailIsStagedAndPrinted)
{
    SitCliente s;
    RichiestaEstratto r = richiesta(s, 0);
    r.sit.visitaInSospeso = true;
    // Cleared so that finding 123 afterwards proves the print sets the client itself.
    gCodCliente = 0;
    EXPECT_EQ(StampaEstrattoConto(r, servizi, &s), EsitoEstratto::Stampato);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(servizi.chiamate, QStringList{QStringLiteral("RegistraVisita")}) << "the pending visit, once";
    EXPECT_EQ(gCodCliente, 123);
    EXPECT_EQ(conta("PrtTesta"), 1);
    EXPECT_EQ(conta("PrtPiede"), 1);
    // One row per movement: the payment and the withdrawal.
    EXPECT_EQ(conta("PrtCorpo"), 2);
    EXPECT_EQ(conta("QMandati"), 1);

    ASSERT_FALSE(testi.isEmpty()) << "no preview";
    EXPECT_EQ(testi.front(), QStringLiteral("DETTAGLIO DEI MOVIMENTI"));
    // Each entry must equal a whole printed text, not a part of one. The running figures follow
    // from the two movements: 1.000,00 less 100,00 leaves 900,00, and 100 units less 8 leave
    // 92,000.
    for (const char *atteso :
         {"ROSSI MARIO", "01/01/2024", "14/06/2024", "M1", "FONDO UNO", "10/01/24", "05/03/24", "1.000,00",
          "-100,00", "-8,000", "900,00", "92,000", "Totale mandato"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << testi.join(QLatin1Char('|')).toStdString();
}

// The first form lives only inside the inner block, so it has been activated and destroyed before
// the switch to the opening from the check. The second form must still print both movements.
TEST_F(EstrattoContoTest, OpenedFromTheCheckTheDetailReadsTheChecksCopy)
{
    {
        SitCliente estrazione;
        richiesta(estrazione, 0);
    }
    testsituazione::ComeApertaDalControllo();
    SitCliente s;
    richiesta(s, 0);
    // The movement type is left at its default, which has to let through payments and withdrawals
    // alike for the two rows expected below.
    OpzioniEstratto o;
    o.dettaglioMovimenti = true;
    StampeSitCliente(s).StampaEstrattoConto(o);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(conta("PrtCorpo"), 2);
    for (const char *atteso : {"10/01/24", "05/03/24", "-100,00"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << testi.join(QLatin1Char('|')).toStdString();
}

// Heading and footer rows are written before the movements are found to be missing, so those
// tables hold one row each while the body stays empty. The answer to the message is queued before
// the call, because the box opens inside it.
TEST_F(EstrattoContoTest, NothingForTheTypeSaysSoAfterTheHeadingAndFooter)
{
    SitCliente s;
    RichiestaEstratto r = richiesta(s, 3); // reinvestments: none
    box.answer(forms::vbOK);
    EXPECT_EQ(StampaEstrattoConto(r, servizi, &s), EsitoEstratto::NessunMovimento);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"));
    EXPECT_EQ(conta("PrtTesta"), 1);
    EXPECT_EQ(conta("PrtPiede"), 1);
    EXPECT_EQ(conta("PrtCorpo"), 0);
    EXPECT_TRUE(testi.isEmpty()) << "nothing printed";
}

TEST_F(EstrattoContoTest, AGridWithOnlyItsTotalRowPrintsNothingAndSaysNothing)
{
    SitCliente s;
    RichiestaEstratto r = richiesta(s, 0);
    // One row beyond the fixed ones is the total alone, with no mandate to print. The pending
    // visit set next shows that this case returns before the visit is registered.
    r.sit.griglia.righe = r.sit.griglia.righeFisse + 1;
    r.sit.visitaInSospeso = true;
    EXPECT_EQ(StampaEstrattoConto(r, servizi, &s), EsitoEstratto::NienteDaStampare);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(servizi.chiamate.isEmpty());
    EXPECT_TRUE(testi.isEmpty());
}

// The name comes from the Moduli row of the layout key, or from the key itself when there is none.
// "Ini" is added when the first movement precedes the start of the period: 02/05/2023 against
// 01/01/2024 gives SitxcliIni.rpt, while a movement on 01/01/2024 itself gives Sitxcli.rpt. The
// extension comes out in lower case even when the row says .Rpt. In the detail case neither the
// row nor the earlier movement changes the name.
TEST_F(EstrattoContoTest, TheReportFileOfTheStatement)
{
    StatoSituazione sit;
    sit.mDataDal = giorno(2024, 1, 1);
    gChiaveLayout = QStringLiteral("Sitxcli");
    struct Caso {
        const char *modulo; // the Moduli row of Sitxcli, none when null
        std::int32_t primo; // the first movement
        bool dettaglio;
        const char *file;
    };
    const std::vector<Caso> casi{
        {nullptr, giorno(2023, 5, 2), false, "SitxcliIni.rpt"},
        {nullptr, giorno(2024, 1, 1), false, "Sitxcli.rpt"},
        {"EstrCli.Rpt", giorno(2023, 5, 2), false, "EstrCliIni.rpt"},
        {"EstrCli.Rpt", giorno(2024, 2, 1), false, "EstrCli.rpt"},
        {"EstrCli.Rpt", giorno(2023, 5, 2), true, "sitxclid.rpt"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.file);
        // Emptied on each pass, so a case without a row really finds none and the others find just
        // their own.
        gDbDati.execute(QStringLiteral("DELETE FROM Moduli"));
        if (c.modulo)
            gDbDati.execute(QStringLiteral("INSERT INTO Moduli (MdKey, MdFile) VALUES ('Sitxcli', ?)"),
                            {dao::Value(QString::fromLatin1(c.modulo))});
        sit.mPrimoMovimento = c.primo;
        EXPECT_EQ(FileReportEstratto(sit, c.dettaglio), QString::fromLatin1(c.file));
    }
}

} // namespace

namespace
{

TEST_F(EstrattoContoTest, TheStatementPerMandateFromThePanelsPrint)
{
    // The payment of 2023 precedes the period, so the print asks for the Ini layout, which SetUp
    // does not copy.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxcliIni.json"),
                            gPathReport + QStringLiteral("SitxcliIni.rpt")));
    // A payment before the period: the statement opens with a balance.
    libro.versamento(QStringLiteral("M1"), giorno(2023, 6, 1), 500, 50, {.indice = 10});
    SitCliente s;
    RichiestaEstratto r = richiesta(s, 0);
    StampeSitCliente stampe(s);
    OpzioniEstratto o;
    o.percAssoluta = true;
    o.stampaNote = true;
    stampe.StampaEstrattoConto(o);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // One row per mandate here: M1 has three movements by now and still fills a single line.
    EXPECT_EQ(conta("PrtCorpo"), 1);
    ASSERT_FALSE(testi.isEmpty()) << "no preview";
    EXPECT_EQ(testi.front(), QStringLiteral("ESTRATTO CONTO PER MANDATO"));
    for (const char *atteso : {"ROSSI MARIO", "01/01/2024", "M1", "FONDO UNO", "AZIONARI",
                               "Saldo iniziale al", "Note", "% ASS.", "T O T A L I"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << testi.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(testi.contains(QStringLiteral("% TIR"))) << "the rate column only when asked";
}

} // namespace

namespace
{

// The callback after the print throws in both passes, but the detail never calls it. Per mandate,
// the error's text is shown in a box and the result is still Stampato, since the pages had already
// gone out.
TEST_F(EstrattoContoTest, AFailureAfterThePrintIsShownAndOnlyTheStatementPerMandateHasOne)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Sitxcli.json"),
                            gPathReport + QStringLiteral("Sitxcli.rpt")));
    SitCliente s;
    for (const bool dettaglio : {true, false}) {
        SCOPED_TRACE(dettaglio ? "detail" : "per mandate");
        RichiestaEstratto r = richiesta(s, 0);
        r.opzioni.dettaglioMovimenti = dettaglio;
        // Replaces the body of the statement with a single row for M1 and returns 1 to match it,
        // so the outcome does not depend on the real calculation.
        r.corpoMandati = [](TemporaneiStampa &t, const StatoSituazione &) {
            t[QStringLiteral("PrtCorpo")].addNew();
            t[QStringLiteral("PrtCorpo")].setField(QStringLiteral("CCampo2"),
                                                   dao::Value(QStringLiteral("M1")));
            t[QStringLiteral("PrtCorpo")].update();
            return 1L;
        };
        int dopo = 0;
        r.dopoEstratto = [&] {
            // Counted before the throw, so the call is seen even though it never returns normally.
            ++dopo;
            throw vb::Error(3078, QStringLiteral("Tabella BuoniCattivi non trovata."));
        };
        // The detail pass has used the preview handler of SetUp, so this pass registers its own,
        // along with the answer to the error box.
        if (!dettaglio) {
            box.answer(forms::vbOK);
            box.onModal(QStringLiteral("PreviewWindow"), [](QDialog &) { return int(QDialog::Accepted); });
        }
        EXPECT_EQ(StampaEstrattoConto(r, servizi, &s), EsitoEstratto::Stampato);
        EXPECT_EQ(dopo, dettaglio ? 0 : 1);
        EXPECT_EQ(box.boxes().size(), dettaglio ? 0u : 1u);
    }
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("Tabella BuoniCattivi non trovata."));
}

} // namespace

namespace
{

TEST_F(EstrattoContoTest, TheStatementPerMandateRefreshesTheRiskClassesOfTheClientAlone)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Sitxcli.json"),
                            gPathReport + QStringLiteral("Sitxcli.rpt")));
    RegistraStampeSituazione();
    // Client 123 is in group 4 with client 124, whose mandate the refresh must leave out.
    libro.mandato(QStringLiteral("M9"), QStringLiteral("0001"), 124);
    // If this mandate were let in, its 50 units at 12 would add 600 and the balance would read
    // 1704 instead of 1104.
    libro.versamento(QStringLiteral("M9"), giorno(2024, 2, 1), 500, 50, {.indice = 10});
    libro.membroSquadra(4, 123);
    libro.membroSquadra(4, 124);
    SitCliente s;
    richiesta(s, 0);
    PannelloStampe *pannello = PannelloStampe::di(s);
    ASSERT_NE(pannello, nullptr);
    // Ticked beforehand so that finding it clear at the end shows the print changed it.
    pannello->chkSiTot->setChecked(true);
    StampeSitCliente stampe(s);
    stampe.StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // 92 units at 12.
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT ClaCodici, ClaSaldo5, ClaPeso3, ClaFlg3 FROM BuoniCattivi"),
        dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(rs.field(1).toDouble(), 1104);
    // The only row carries the whole balance, hence 100.
    EXPECT_DOUBLE_EQ(rs.field(2).toDouble(), 100);
    EXPECT_EQ(rs.field(3).toString(), QStringLiteral("A"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof()) << "one row";
    rs.close();
    // The boxes are numbered from 1, so the loop does not start at zero.
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(pannello->chkPar[i]->isChecked()) << i;
    EXPECT_FALSE(pannello->chkSiTot->isChecked()) << "no first amount typed";
    // After the refresh the globals must name the client's movement table and the client, not the
    // group or its other member.
    EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
    EXPECT_EQ(gCodCliente, 123);
}

} // namespace
