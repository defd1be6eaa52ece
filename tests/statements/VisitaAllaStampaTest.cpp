// The visit box ticked or unticked after the valuation: the statement and the risk-class print
// record the visit, and stamp the reported movements, by what the box shows when they run.
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"
#include "ui/GlobaliSchermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 valued up to 14/06/2024, with a later payment on 20/06/2024 of a revaluing product
// (the one movement a risk-class print with the visit stamps); the statement's and both risk-class
// layouts in the common report folder, each preview accepted.
class VisitaAllaStampaTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        libro.versamento(QStringLiteral("M1"), giorno(2024, 6, 20), 60, 5, {.indice = 12});
        gVitaRiv = QStringLiteral("0001|");
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(gPathReportOper);
        for (const char *nome : {"Sitxcli", "BuonCatt", "Piramide"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/%1.json").arg(QLatin1String(nome)),
                            gPathReport + QStringLiteral("%1.rpt").arg(QLatin1String(nome))));
        gTipoStampa = QStringLiteral("V");
        s = std::make_unique<SitCliente>();
        s->show();
        QApplication::processEvents();
        if (!s->stato().attivata) s->Attivazione();
        QApplication::processEvents();
        // The visit of 10/06/2024 typed in the last-visit boxes.
        s->Txt[9]->setText(QStringLiteral("10"));
        s->Txt[10]->setText(QStringLiteral("06"));
        s->Txt[11]->setText(QStringLiteral("2024"));
        s->ControllaCampo(9);
    }
    void TearDown() override
    {
        s.reset();
        gPathReport.clear();
        gPathReportOper.clear();
        gVitaRiv.clear();
        AmbienteStampe::TearDown();
    }

    enum class Stampa { Estratto, BuoniCattivi };
    void stampa(Stampa quale)
    {
        stampe.clear();
        testestratti::CatturaAnteprime(box, stampe, quale == Stampa::Estratto ? 1 : 2);
        if (quale == Stampa::Estratto)
            StampeSitCliente(*s).StampaEstrattoConto(OpzioniEstratto{});
        else
            StampeSitCliente(*s).StampaBuoniCattivi(OpzioniBuoniCattivi{});
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        EXPECT_FALSE(stampe.isEmpty());
    }
    long long visite() const
    {
        return gDbVisite.firstRow(QStringLiteral("SELECT Count(*) FROM VisiteN WHERE VsCliente = 123"))
            ->at(0)
            .toLong();
    }
    long long ultimaVisita() const
    {
        return gDbDati
            .firstRow(
                QStringLiteral("SELECT Coalesce(CliUltimaVisita, 0) FROM Clienti WHERE CliCodice = 123"))
            ->at(0)
            .toLong();
    }
    long long marcati() const
    {
        return gDbDati.firstRow(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovDataBc > 0"))
            ->at(0)
            .toLong();
    }

    testsupport::ScriptedDialogs box;
    QList<QStringList> stampe;
    std::unique_ptr<SitCliente> s;
};

TEST_F(VisitaAllaStampaTest, ThePrintsFollowTheBoxAsItIsWhenTheyRun)
{
    const struct {
        const char *nome;
        Stampa stampa;
        bool rivaluta; // a valuation between ticking and unticking
    } casi[] = {
        {"statement", Stampa::Estratto, false},
        {"statement, re-valued while ticked", Stampa::Estratto, true},
        {"risk classes", Stampa::BuoniCattivi, false},
        {"risk classes, re-valued while ticked", Stampa::BuoniCattivi, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbVisite.execute(QStringLiteral("DELETE FROM VisiteN"));
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = 0"));
        gDbDati.execute(QStringLiteral("UPDATE Movimenti SET MovDataBc = 0"));

        // Ticked, then unticked: no visit, no stamp.
        s->chkVisita->click();
        ASSERT_TRUE(s->chkVisita->isChecked());
        if (c.rivaluta) s->passi().valutazione();
        s->chkVisita->click();
        ASSERT_FALSE(s->chkVisita->isChecked());
        EXPECT_FALSE(s->Txt[9]->font().bold());
        stampa(c.stampa);
        EXPECT_EQ(visite(), 0);
        EXPECT_EQ(ultimaVisita(), 0);
        EXPECT_EQ(marcati(), 0);

        // Ticked after the valuation, nothing re-valued: the visit is recorded.
        s->chkVisita->click();
        stampa(c.stampa);
        EXPECT_EQ(visite(), 1);
        EXPECT_EQ(ultimaVisita(), giorno(2024, 6, 10));
        // Only the risk-class print stamps the movements it reported.
        EXPECT_EQ(marcati(), c.stampa == Stampa::BuoniCattivi ? 1 : 0);
        s->chkVisita->click();
    }
}

} // namespace
