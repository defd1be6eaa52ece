// The demo installation as the program meets it at start-up: the settings found through the main
// INI file, the four databases opened and checked, a client read, prices and a return computed.
#include "app/AvvioIniziale.h"
#include "app/ImpostazioniAvvio.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/Transitorio.h"
#include "data/ValoreIndice.h"
#include "movements/GesMovim.h"
#include "movements/SchermiMovimenti.h"
#include "platform/shell/System.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "ui/Avvisi.h"
#include "ui/RegistroSchermi.h"
#include "valuation/TirCliente.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

class InstallazioneDemo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_xdgPrima = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        shell::setProgramFolder(dir.file("programma") + "/");
        shell::setProgramName("NivaroPP");
        // As the run command makes it: the demo data, the main INI file in the configuration folder.
        const auto percorsi = tools::percorsiInstallazione(dir.file("demo"), "DEMO");
        tools::creaInstallazioneCon(
            tools::cartellaSchemaPredefinita(), percorsi, dir.file("config/NivaroPP.ini"),
            [&](const tools::PercorsiInstallazione &p) { tools::caricaDemo(p, oggi); });
    }
    void TearDown() override
    {
        ChiudiDataBase();
        shell::setProgramFolder({});
        shell::setProgramName({});
        if (m_xdgPrima.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdgPrima);
    }

    testsupport::TempDir dir;
    const long oggi = long(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 11)));

  private:
    QByteArray m_xdgPrima;
};

TEST_F(InstallazioneDemo, SiApreEDaClientiPrezziERendimento)
{
    testsupport::ScriptedDialogs box; // any box here is a failure
    const EsitoAvvio avvio = InizializzaAvvio(QString(), 19200, 14400);
    ASSERT_FALSE(avvio.avvioFallito);
    // The main window's load steps that find the folders and read the parameters.
    gPosiz = LeggiIni(gPathIni, "BASE", "POSIZ").trimmed();
    LeggiPercorsiAvvio();
    LeggiParametriAvvio(vb::Date(oggi));
    EXPECT_EQ(gPathIni, dir.file("config/NivaroPP.ini"));
    EXPECT_EQ(gOperatore, "DEMO");

    ASSERT_TRUE(ApriDataBase(MostraAvviso));
    ASSERT_FALSE(RiconnettiTabelle(MostraAvviso)); // true would mean a table failed to resolve

    // The first client with a mandate, read as the screens read it.
    dao::Recordset rs = gDbWork.openRecordset("SELECT Min(CoCliente) AS Cliente FROM Cointestatari",
                                              dao::RecordsetType::Snapshot);
    const std::int32_t cliente = std::int32_t(rs.field("Cliente").toLong());
    rs.close();
    ASSERT_GT(cliente, 0);
    LeggiCliente(cliente, MostraAvviso);
    EXPECT_EQ(gCodCliente, cliente);
    EXPECT_FALSE(gNomeCliente.trimmed().isEmpty());

    // Every product of the demo has a price today.
    dao::Recordset prodotti =
        gDbDati.openRecordset("SELECT Codice FROM TabProdotti", dao::RecordsetType::Snapshot);
    int conPrezzo = 0;
    for (; !prodotti.eof(); prodotti.moveNext())
        if (ValoreIndice(prodotti.field("Codice").toString(), oggi) > 0) ++conPrezzo;
    EXPECT_EQ(conPrezzo, prodotti.recordCount());

    // The client's movements of the last three years reach the work table, and a return comes out.
    gTabMovTemp = "MovCliente";
    ASSERT_EQ(CreaTransitorio(1, 0, oggi - 3 * 365, oggi, MostraAvviso), 0);
    dao::Recordset copiati =
        gDbWork.openRecordset("SELECT Count(*) AS N FROM MovCliente", dao::RecordsetType::Snapshot);
    EXPECT_GT(copiati.field("N").toLong(), 0);
    copiati.close();
    std::int16_t tipo = 0;
    TirClienteMandati(std::int32_t(oggi - 3 * 365), std::int32_t(oggi), tipo, MostraAvviso);
    EXPECT_TRUE(gTirMovimentiTrovati);
    EXPECT_TRUE(box.boxes().empty());
}

// A movement in dollars confirmed unchanged in maintenance: the row stays as the demo stored it,
// to the last bit of its euro amount and index.
TEST_F(InstallazioneDemo, UnMovimentoInDollariConfermatoSenzaModificheRestaComEra)
{
    testsupport::ScriptedDialogs box; // any box here is a failure
    ASSERT_FALSE(InizializzaAvvio(QString(), 19200, 14400).avvioFallito);
    gPosiz = LeggiIni(gPathIni, "BASE", "POSIZ").trimmed();
    LeggiPercorsiAvvio();
    LeggiParametriAvvio(vb::Date(oggi));
    ASSERT_TRUE(ApriDataBase(MostraAvviso));
    RegistraSchermiMovimenti();
    // The boxes show and read numbers as the program's users write them.
    struct LocaleItaliano {
        LocaleItaliano() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
        ~LocaleItaliano() { QLocale::setDefault(QLocale::c()); }
    } locale;
    const QString riga = QStringLiteral(
        "SELECT "
        "printf('%s|%s|%s|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%s|%.17g|%.17g|%.17g|%.17g|%s|%s|%.17g', "
        "MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovImportoMon, MovSpese, "
        "MovCommissioni, MovMonetaImp, MovIndice, MovIndiceMon, MovIndiceCmb, MovPerc1, MovMonetaInd, "
        "MovTipo, "
        "MovPerc2) FROM Movimenti WHERE MovCodice = ?");
    // Dollar movements of the kinds the demo books, each the first of its causal.
    dao::Recordset rs = gDbDati.openRecordset(
        QStringLiteral("SELECT Min(MovCodice) AS Codice FROM Movimenti JOIN Cointestatari ON CoMandato = "
                       "MovMandato WHERE MovMonetaImp = 'USD' GROUP BY MovCausale ORDER BY 1"),
        dao::RecordsetType::Snapshot);
    std::vector<std::int32_t> codici;
    for (; !rs.eof(); rs.moveNext())
        codici.push_back(std::int32_t(rs.field(0).toLong()));
    rs.close();
    ASSERT_FALSE(codici.empty());
    for (const std::int32_t codice : codici) {
        SCOPED_TRACE(codice);
        const auto prima = gDbDati.firstRow(riga, {dao::Value(static_cast<long long>(codice))});
        ASSERT_TRUE(prima);
        const auto m = gDbDati.firstRow(
            QStringLiteral(
                "SELECT MovMandato, CoCliente, ManProdotto FROM Movimenti JOIN Cointestatari ON "
                "CoMandato = MovMandato JOIN Mandati ON ManMandato = MovMandato WHERE MovCodice = ?"),
            {dao::Value(static_cast<long long>(codice))});
        gNumMovimento = codice;
        gCodMandato = (*m)[0].toString().trimmed();
        gCodCliente = std::int32_t((*m)[1].toLong());
        gCodProdotto = (*m)[2].toString().trimmed();
        gTabMovTemp = QStringLiteral("MovCliente");
        gDaMandato = false;
        std::unique_ptr<GesMovim> g(static_cast<GesMovim *>(Schermi().crea(Schermo::GesMovim)));
        g->show();
        g->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
        QApplication::processEvents();
        QTest::mouseClick(g->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ((*gDbDati.firstRow(riga, {dao::Value(static_cast<long long>(codice))}))[0].toString(),
                  (*prima)[0].toString());
    }
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
