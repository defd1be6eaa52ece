// The demo's securities valued on one day by the client situation, the check and the fee list:
// the position (units at the day's price) is one figure in all three, and the situation's balance
// adds the coupon accrued to that day, which only the situation values.
#include "analyses/engine/ElencoFee.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "data/CambioValuta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "situation/engine/GrigliaSituazione.h"
#include "situation/engine/MotoreSituazione.h"
#include "support/InstallazioneDemo.h"
#include "support/TempDir.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace nivaro;

namespace
{

const std::int32_t kOggi = std::int32_t(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 11)));

double dueDecimali(double v)
{
    return std::round(v * 100) / 100;
}

class CifreTitoliDemo : public ::testing::Test
{
  protected:
    CifreTitoliDemo() { testsupport::ApriInstallazioneDemo(ws, dir.file("demo"), kOggi); }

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

// Each demo group valued as the situation shows it: the coupon accrued is money in cents, so that
// the statement's heading (the valuation's total), the grid's TOTALI and its rows agree to the cent.
TEST_F(CifreTitoliDemo, IlSaldoDelGruppoEInCentesimiInTestataRigheEGriglia)
{
    std::vector<std::int32_t> gruppi;
    {
        dao::Recordset rs =
            ws.dati().openRecordset(QStringLiteral("SELECT DISTINCT Squadra FROM Squadre ORDER BY Squadra"),
                                    dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            gruppi.push_back(std::int32_t(rs.field(0).toLong()));
        rs.close();
    }
    ASSERT_FALSE(gruppi.empty());
    int conValoreX = 0;
    for (const std::int32_t gruppo : gruppi) {
        SCOPED_TRACE(gruppo);
        const auto primo =
            ws.dati().firstRow(QStringLiteral("SELECT Min(Cliente) FROM Squadre WHERE Squadra = ?"),
                               {dao::Value(static_cast<long long>(gruppo))});
        OpzioniSituazione o;
        o.dati = ws.dati();
        o.work = ws.work();
        o.workspace = &ws;
        o.cliente = std::int32_t((*primo)[0].toLong());
        o.gruppo = gruppo;
        o.dataInizio = o.dataInizioCopia = check::kPrimoGiorno;
        o.dataFine = kOggi;
        o.tipoEC = QStringLiteral("TUTTI");
        o.oggi = kOggi;
        MotoreSituazione situazione(o);
        ASSERT_TRUE(situazione.EstraiMovimentiGruppo());
        ASSERT_EQ(situazione.ValutaMandati().fine, EsitoValutazione::Fine::Completa);

        dao::Recordset rs = ws.work().openRecordset(QStringLiteral("SELECT FinRNetto FROM MovimentiFinti"),
                                                    dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const double x = rs.field(0).toDouble();
            EXPECT_EQ(x, dueDecimali(x)) << "the X value in cents";
            conValoreX += x != 0;
        }
        rs.close();

        OpzioniGriglia g;
        g.dati = ws.dati();
        g.work = ws.work();
        g.cliente = o.cliente;
        g.dataFine = kOggi;
        g.saldoTotale = situazione.totaleSaldi();
        const RisultatoGriglia griglia = RiempiGriglia(g);
        double righe = 0;
        std::optional<double> totali;
        for (const RigaGriglia &r : griglia.righe) {
            if (r.tipo == TipoRigaGriglia::Mandato && r.celle[10].valore) righe += *r.celle[10].valore;
            if (r.tipo == TipoRigaGriglia::TotaleGenerale) totali = r.celle[10].valore;
        }
        ASSERT_TRUE(totali);
        EXPECT_NEAR(*totali, situazione.totaleSaldi(), 1e-6) << "the grid's TOTALI and the heading";
        EXPECT_NEAR(righe, situazione.totaleSaldi(), 1e-6) << "the rows and the heading";
    }
    EXPECT_GT(conValoreX, 0);
}

} // namespace
