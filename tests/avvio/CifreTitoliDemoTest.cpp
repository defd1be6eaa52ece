// The demo's securities valued on one day by the client situation, the check and the fee list:
// the position (units at the day's price) is one figure in all three, and the situation's balance
// adds the coupon accrued to that day, which only the situation values.
#include "analyses/engine/ElencoFee.h"
#include "app/AvvioIniziale.h"
#include "app/ImpostazioniAvvio.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/CambioValuta.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/shell/System.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "situation/engine/GrigliaSituazione.h"
#include "situation/engine/MotoreSituazione.h"
#include "statements/StampeSitCliente.h"
#include "support/GruppoSituazione.h"
#include "support/InstallazioneDemo.h"
#include "support/IstantaneaGlobali.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Avvisi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace nivaro;

namespace
{

// The demo is made for the day: on this one it shows an accrued coupon and a half cent.
const std::int32_t kOggi = std::int32_t(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 14)));

double dueDecimali(double v)
{
    return std::round(v * 100) / 100;
}

class CifreTitoliDemo : public ::testing::Test
{
  protected:
    // As the run command makes it: the demo data, the main INI file in the configuration folder.
    CifreTitoliDemo() : m_xdgPrima(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        shell::setProgramFolder(dir.file("programma") + "/");
        shell::setProgramName("NivaroPP");
        testsupport::ApriInstallazioneDemo(ws, dir.file("demo"), kOggi, dir.file("config/NivaroPP.ini"));
    }
    ~CifreTitoliDemo() override
    {
        shell::setProgramFolder({});
        shell::setProgramName({});
        if (m_xdgPrima.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdgPrima);
    }

    // The open security mandates with their holder.
    std::vector<std::pair<std::int32_t, QString>> titoli()
    {
        std::vector<std::pair<std::int32_t, QString>> t;
        dao::Recordset rs = ws.dati().openRecordset(
            QStringLiteral("SELECT CoCliente, ManMandato FROM Mandati JOIN Cointestatari ON CoMandato = "
                           "ManMandato WHERE ManTipo = '1' AND Trim(ManChiuso) = '' ORDER BY CoCliente, "
                           "ManMandato"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            t.emplace_back(std::int32_t(rs.field(0).toLong()), rs.field(1).toString().trimmed());
        rs.close();
        return t;
    }

    testsupport::TempDir dir;
    dao::Workspace ws;

  private:
    QByteArray m_xdgPrima;
};

TEST_F(CifreTitoliDemo, LaPosizioneEUnaSolaCifraEIlRateoStaNelSaldoDellaSituazione)
{
    const std::vector<std::pair<std::int32_t, QString>> mandati = titoli();
    ASSERT_FALSE(mandati.empty());
    const ParametriProgramma parametri = ParametriPredefiniti();
    RicercheValutazione ricerche(ws.dati(), parametri.decimali, CambioDi(parametri));
    int conRateo = 0;
    for (const auto &[cliente, mandato] : mandati) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(cliente).arg(mandato).toStdString());

        // The client situation, from the first movement to today.
        OpzioniSituazione o;
        o.dati = ws.dati();
        o.work = ws.work();
        o.workspace = &ws;
        o.cliente = cliente;
        o.dataInizio = o.dataInizioCopia = check::kPrimoGiorno;
        o.dataFine = kOggi;
        o.tipoEC = QStringLiteral("TUTTI");
        o.oggi = kOggi;
        MotoreSituazione situazione(o);
        ASSERT_TRUE(situazione.EstraiMovimentiCliente());
        ASSERT_EQ(situazione.ValutaMandati().fine, EsitoValutazione::Fine::Completa);
        const auto fin = ws.work().firstRow(
            QStringLiteral(
                "SELECT FinQuote, FinRNetto, FinProdottoCod FROM MovimentiFinti WHERE FinMandato = ?"),
            {mandato});
        ASSERT_TRUE(fin);
        const double prezzo = ricerche.indice((*fin)[2].toString(), kOggi);
        const double posizione = dueDecimali((*fin)[0].toDouble() * prezzo);
        const double rateo = calcolaRateoCedola(ws.dati(), mandato, o.dataInizio, kOggi, 1);
        // The accrued coupon is booked as units to three decimals, valued at the day's price.
        EXPECT_NEAR((*fin)[1].toDouble(), rateo, prezzo * 0.0005 + 1e-9) << "the situation's X value";
        conRateo += rateo > 0;

        // The check of the same client.
        check::OpzioniControllo oc;
        oc.oggi = kOggi;
        check::ControlloPersonalizzazione controllo(ws, oc);
        const check::RisultatoAnalisi a =
            controllo.AnalizzaCliente(cliente, QString(), check::kPrimoGiorno, kOggi);
        const auto riga = std::find_if(a.righe.begin(), a.righe.end(), [&](const check::RigaLavoro &r) {
            return r.mandato.trimmed() == mandato;
        });
        ASSERT_NE(riga, a.righe.end());
        EXPECT_NEAR(riga->saldo, posizione, 0.005);

        // The fee list of the client, mandate by mandate.
        RichiestaFee f;
        f.dati = ws.dati();
        f.work = ws.work();
        f.al = kOggi;
        f.raggruppamento = RaggruppamentoFee::PerMandato;
        f.cliente = cliente;
        f.oggi = kOggi;
        ASSERT_TRUE(CaricaElencoFee(f).riuscito);
        const auto fee = ws.work().firstRow(
            QStringLiteral("SELECT CNumero3 FROM PrtCorpo WHERE Trim(CCampo2) = ?"), {mandato});
        ASSERT_TRUE(fee);
        EXPECT_NEAR((*fee)[0].toDouble(), posizione, 0.005);
    }
    // The demo shows an accrued coupon: its securities lie between two coupons today.
    EXPECT_GT(conRateo, 0);
}

// Each demo group as its user sees it: the situation opened on the group's first member, "&GRUPPO"
// in the members' list, and the statement printed over the group's figures. The statement's heading
// (its total), its rows and the grid's TOTALI and rows agree to the cent. On this day the demo's
// cash account (a euro product without prices) holds units to three decimals, half a cent off what
// was paid in, which its row shows.
TEST_F(CifreTitoliDemo, IlSaldoDelGruppoEInCentesimiInTestataRigheEGriglia)
{
    std::vector<std::int32_t> primi;
    {
        dao::Recordset rs = ws.dati().openRecordset(
            QStringLiteral("SELECT Min(Cliente) FROM Squadre GROUP BY Squadra ORDER BY Squadra"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            primi.push_back(std::int32_t(rs.field(0).toLong()));
        rs.close();
    }
    ASSERT_FALSE(primi.empty());

    // The program started on the installation as the run command makes it.
    testsupport::IstantaneaGlobali globali;
    testsupport::ScriptedDialogs box;
    ASSERT_FALSE(InizializzaAvvio(QString(), 19200, 14400).avvioFallito);
    gPosiz = LeggiIni(gPathIni, "BASE", "POSIZ").trimmed();
    LeggiPercorsiAvvio();
    LeggiParametriAvvio(vb::Date(double(kOggi)));
    ASSERT_TRUE(ApriDataBase(MostraAvviso));
    ImpostaOrologio([] { return vb::Date(double(kOggi)); });
    RegistraSchermiSituazione();
    gTipoStampa = QStringLiteral("V");

    auto centesimi = [](double v) { return std::llround(v * 100); };
    int mezziCentesimi = 0;
    for (const std::int32_t primo : primi) {
        SCOPED_TRACE(primo);
        gCodCliente = primo;
        gProvenienza = 0;
        gDataDal = gDataAl = 0;
        gTabMovTemp = QStringLiteral("MovCliente");
        SitCliente s;
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
        testsupport::ScegliGruppo(box, s);
        ASSERT_TRUE(s.situazione().vistaGruppo);
        ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

        long long righeGriglia = 0;
        std::optional<long long> totali;
        for (const RigaGriglia &r : s.posizioni().risultato().righe) {
            if (r.tipo == TipoRigaGriglia::Mandato && r.celle[10].valore)
                righeGriglia += centesimi(*r.celle[10].valore);
            if (r.tipo == TipoRigaGriglia::TotaleGenerale && r.celle[10].valore)
                totali = centesimi(*r.celle[10].valore);
        }
        ASSERT_TRUE(totali);
        mezziCentesimi +=
            gDbWork
                .firstRow(QStringLiteral("SELECT Count(*) FROM MovimentiFinti WHERE FinIndice = 1 "
                                         "AND Abs(FinQuote - FinEffett) > 0.001"))
                ->at(0)
                .toLong() > 0;

        // The heading and the rows as the report reads them while the statement is shown.
        std::optional<long long> testa;
        long long righeEstratto = 0;
        box.onModal(QStringLiteral("PreviewWindow"), [&](QDialog &) {
            if (const auto t = gDbWork.firstRow(QStringLiteral("SELECT TNumero4 FROM PrtTesta")))
                testa = centesimi((*t)[0].toDouble());
            dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT CNumero4 FROM PrtCorpo"),
                                                      dao::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                righeEstratto += centesimi(rs.field(0).toDouble());
            rs.close();
            return int(QDialog::Accepted);
        });
        // The statement by category follows, its report being in the installation's folder.
        box.onModal(QStringLiteral("PreviewWindow"), [](QDialog &) { return int(QDialog::Accepted); });
        StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        ASSERT_TRUE(testa) << "no statement shown";
        EXPECT_EQ(*testa, righeEstratto) << "the statement's heading and its rows";
        EXPECT_EQ(*testa, *totali) << "the statement's heading and the grid's TOTALI";
        EXPECT_EQ(righeGriglia, *totali) << "the grid's rows and its TOTALI";
    }
    // The day shows the fault it guards against: a group holds units half a cent off their paid-in.
    EXPECT_GT(mezziCentesimi, 0);
    ChiudiDataBase();
    ImpostaOrologio({});
}

} // namespace
