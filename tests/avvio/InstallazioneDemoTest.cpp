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
#include "platform/shell/System.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"
#include "ui/Avvisi.h"
#include "valuation/TirCliente.h"

#include <QDate>
#include <gtest/gtest.h>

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

} // namespace
