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
#include "support/IstantaneaGlobali.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "ui/Avvisi.h"
#include "ui/RegistroSchermi.h"
#include "valuation/TirCliente.h"

#include <QApplication>
#include <QDate>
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

// Movements in dollars confirmed unchanged in maintenance: each row stays as the demo stored it,
// to the last bit of its euro amount and index.
TEST_F(InstallazioneDemo, UnMovimentoInDollariConfermatoSenzaModificheRestaComEra)
{
    testsupport::IstantaneaGlobali globali;
    testsupport::ScriptedDialogs box;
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
        "printf('%s|%s|%s|%.17g|%.17g|%s|%.17g|%.17g|%.17g|%s|%.17g|%.17g|%.17g|%.17g|%s|%.17g|%.17g', "
        "MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon, MovSpese, "
        "MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo, MovPerc1, "
        "MovPerc2) FROM Movimenti WHERE MovCodice = ?");
    // Dollar movements of the kinds the demo books, each the first of its causal, with their client,
    // product and category type.
    struct Caso {
        std::int32_t codice, cliente;
        QString mandato, prodotto;
        bool senzaIndice;
    };
    std::vector<Caso> casi;
    dao::Recordset rs = gDbDati.openRecordset(
        QStringLiteral("SELECT MovCodice, Min(CoCliente), MovMandato, ManProdotto, TabCategorie.Tipo FROM "
                       "Movimenti JOIN "
                       "Cointestatari ON CoMandato = MovMandato JOIN Mandati ON ManMandato = MovMandato JOIN "
                       "TabProdotti "
                       "ON TabProdotti.Codice = ManProdotto JOIN TabCategorie ON TabCategorie.Codice = "
                       "TabProdotti.Categoria WHERE MovCodice IN (SELECT Min(MovCodice) FROM Movimenti WHERE "
                       "MovMonetaImp = 'USD' GROUP BY MovCausale) GROUP BY MovCodice ORDER BY MovCodice"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        casi.push_back({std::int32_t(rs.field(0).toLong()), std::int32_t(rs.field(1).toLong()),
                        rs.field(2).toString().trimmed(), rs.field(3).toString().trimmed(),
                        rs.field(4).toString().trimmed() == QLatin1String("S")});
    rs.close();
    ASSERT_GE(casi.size(), 3u);
    int daNonCancellare = 0;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        const dao::Value codice(static_cast<long long>(c.codice));
        const auto prima = gDbDati.firstRow(riga, {codice});
        ASSERT_TRUE(prima);
        gNumMovimento = c.codice;
        gCodMandato = c.mandato;
        gCodCliente = c.cliente;
        gCodProdotto = c.prodotto;
        gTabMovTemp = QStringLiteral("MovCliente");
        gDaMandato = false;
        std::unique_ptr<GesMovim> g(static_cast<GesMovim *>(Schermi().crea(Schermo::GesMovim)));
        g->show();
        g->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
        QApplication::processEvents();
        // The movement stays an ordinary one.
        if (!c.senzaIndice) {
            box.answer(forms::vbNo);
            ++daNonCancellare;
        }
        QTest::mouseClick(g->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(g->isVisible());
        EXPECT_EQ((*gDbDati.firstRow(riga, {codice}))[0].toString(), (*prima)[0].toString());
    }
    ASSERT_GT(daNonCancellare, 0);
    ASSERT_EQ(box.boxes().size(), std::size_t(daNonCancellare));
    for (const forms::MessageBoxInfo &b : box.boxes())
        EXPECT_EQ(b.prompt, QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"));
}

} // namespace
