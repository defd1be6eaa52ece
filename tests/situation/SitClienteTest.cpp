#include "AmbienteSituazione.h"

#include "common/Impostazioni.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "situation/CampiSituazione.h"
#include "situation/CercaClienti.h"
#include "situation/EspMarry.h"
#include "situation/SitAnnua.h"
#include "situation/SitCliente.h"
#include "support/FakeLauncher.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>

using namespace nivaro;
using namespace testsituazione;

namespace
{

class SitClienteTest : public AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        gOperatore = QStringLiteral("DEMO");
        gSuffissoSoc.clear();
        gTabMovimenti = QStringLiteral("Movimenti");
        gTabMovTemp = QStringLiteral("MovCliente");
        // A free range: the period boxes take typing.
        gTipoPeriodoUltimo = kRangeDate;
        gTipoPeriodo = kRangeDate;
        gSaldiIniOggi = 0;
        gProvenienza = 70;
        gDataDal = 0;
        gDataAl = 0;
        gDatiModificati = 0;
        gInRicerca = false;
        ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        RegistraSchermiSituazione();
    }
    void TearDown() override
    {
        ImpostaOrologio({});
        gPathIniSvr.clear();
        AmbienteSituazione::TearDown();
    }

    // The three rebuild steps record their numbers instead of working.
    void registra(SitCliente &s)
    {
        passi.clear();
        s.passi().primoMovimento = [this] { passi += QLatin1Char('1'); };
        s.passi().estrazione = [this] { passi += QLatin1Char('2'); };
        s.passi().valutazione = [this] { passi += QLatin1Char('3'); };
    }

    // Shows the screen and runs its first activation.
    static void apri(SitCliente &s)
    {
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata || s.stato().titoloBase.isEmpty()) s.Attivazione();
        QApplication::processEvents();
    }

    // Types the text into a box and leaves it for the "chiusi" box.
    static void lascia(SitCliente &s, int box, const QString &testo)
    {
        s.Txt[std::size_t(box)]->setFocus();
        QApplication::processEvents();
        s.Txt[std::size_t(box)]->setText(testo);
        s.chkVisita->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QString passi;
};

struct CasoErrore {
    const char *nome;
    std::map<int, QString> prima; // boxes filled before
    int box;
    QString testo;
    int errore; // 0: accepted
    int fuoco;  // the box that gets the focus back
};

TEST_F(SitClienteTest, LeaveCheckErrorsNameTheBoxAndSendTheFocusToItsDay)
{
    const std::vector<CasoErrore> casi{
        {"unknown code", {}, 1, QStringLiteral("999"), 1, 1},
        {"unknown name", {}, 2, QStringLiteral("VERDI"), 2, 2},
        {"start day", {}, 3, QStringLiteral("32"), 3, 3},
        {"start month", {}, 4, QStringLiteral("13"), 4, 3},
        {"start date",
         {{3, QStringLiteral("31")}, {4, QStringLiteral("02")}},
         5,
         QStringLiteral("2024"),
         5,
         3},
        {"end day", {}, 6, QStringLiteral("40"), 6, 6},
        {"end month", {}, 7, QStringLiteral("13"), 7, 6},
        {"end date", {{6, QStringLiteral("29")}, {7, QStringLiteral("02")}}, 8, QStringLiteral("2023"), 8, 6},
        {"visit day", {}, 9, QStringLiteral("32"), 9, 9},
        {"visit month", {}, 10, QStringLiteral("13"), 10, 9},
        {"visit date empty", {{9, QString()}, {10, QString()}}, 11, QString(), 11, 9},
        {"empty start date", {{3, QString()}, {4, QString()}}, 5, QString(), 0, 0},
        {"no client", {}, 1, QStringLiteral("0"), 0, 0},
    };
    for (const CasoErrore &c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = 0;
        gParametro = 0;
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        for (const auto &[b, t] : c.prima)
            s.Txt[std::size_t(b)]->setText(t);
        if (c.errore) box.answer(forms::vbOK);
        lascia(s, c.box, c.testo);
        if (c.errore == 0) {
            EXPECT_TRUE(box.boxes().empty());
            continue;
        }
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, CampiSituazione::MessaggioErrore(c.errore));
        EXPECT_EQ(box.lastBox().title, s.titoloErrore(c.errore));
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_TRUE(s.Txt[std::size_t(c.fuoco)]->hasFocus());
        EXPECT_EQ(s.Txt[std::size_t(c.fuoco)]->text(), QStringLiteral(" "));
        EXPECT_EQ(s.stato().campoCorrente, c.fuoco);
        EXPECT_EQ(passi, QString());
    }
}

TEST_F(SitClienteTest, CodeAndNameFindTheClientAndRebuild)
{
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    EXPECT_EQ(s.windowTitle().left(12), QStringLiteral("SIT. MANDATI"));
    EXPECT_TRUE(s.Txt[1]->isEnabled());

    lascia(s, 1, QStringLiteral("200"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(gCodCliente, 200);
    EXPECT_EQ(passi, QStringLiteral("123"));
    EXPECT_TRUE(s.stato().clienteCambiato);

    // Several matches and no pick: the code box is emptied and nothing is rebuilt.
    passi.clear();
    SceltaClienteDaLista() = [](const std::vector<ClienteTrovato> &trovati, QWidget *) {
        EXPECT_EQ(trovati.size(), 2u);
        return std::int32_t(0);
    };
    lascia(s, 2, QStringLiteral("ROSSI"));
    EXPECT_EQ(s.Txt[1]->text(), QString());
    EXPECT_TRUE(box.boxes().empty());

    // One picked.
    SceltaClienteDaLista() = [](const std::vector<ClienteTrovato> &, QWidget *) { return std::int32_t(124); };
    lascia(s, 2, QStringLiteral("ROSSI P"));
    SceltaClienteDaLista() = {};
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("124"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI PAOLA"));
    EXPECT_EQ(passi.right(3), QStringLiteral("123"));
}

struct CasoPassi {
    const char *nome;
    std::int32_t cliente;
    std::function<void(SitCliente &)> azione;
    QString attesi;
};

TEST_F(SitClienteTest, EachTriggerRunsItsSteps)
{
    const std::vector<CasoPassi> casi{
        {"marriage", 123, [](SitCliente &s) { s.chkMarry->click(); }, QStringLiteral("123")},
        {"marriage without client", 0, [](SitCliente &s) { s.chkMarry->click(); }, QString()},
        {"closed positions", 123, [](SitCliente &s) { s.CheckClose->click(); }, QStringLiteral("3")},
        {"closed positions without client", 0, [](SitCliente &s) { s.CheckClose->click(); }, QString()},
        {"gross", 123,
         [](SitCliente &s) {
             s.Combo1->setCurrentIndex(1);
             emit s.Combo1->activated(1);
         },
         QStringLiteral("3")},
        {"net again", 123,
         [](SitCliente &s) {
             s.Combo1->setCurrentIndex(0);
             emit s.Combo1->activated(0);
         },
         QString()},
        {"opening balances", 123, [](SitCliente &s) { s.cmdSaldiIniOggi->click(); }, QStringLiteral("23")},
        {"company", 123, [](SitCliente &s) { s.cmVovovu->click(); }, QStringLiteral("123")},
        {"start date typed", 123,
         [](SitCliente &s) {
             s.Txt[3]->setText(QStringLiteral("01"));
             s.Txt[4]->setText(QStringLiteral("01"));
             lascia(s, 5, QStringLiteral("2020"));
         },
         QStringLiteral("23")},
        {"same start date typed", 123, [](SitCliente &s) { lascia(s, 5, s.Txt[5]->text()); }, QString()},
        {"saved data reported", 123,
         [](SitCliente &s) {
             gDatiModificati = 1;
             s.Attivazione();
         },
         QStringLiteral("13")},
    };
    for (const CasoPassi &c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = c.cliente;
        gMarriage = false;
        gMostraChiusi = 0;
        gSuffissoSoc.clear();
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo"), QStringLiteral("N"));
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        passi.clear();
        c.azione(s);
        EXPECT_EQ(passi, c.attesi);
        EXPECT_TRUE(box.boxes().empty());
    }
}

TEST_F(SitClienteTest, FirstActivationExtractsOnlyBelowOrigin50)
{
    struct Caso {
        int provenienza;
        QString attesi;
        QString tabella;
    };
    for (const Caso &c : {Caso{10, QStringLiteral("123"), QStringLiteral("MovCliente")},
                          Caso{70, QStringLiteral("3"), QStringLiteral("MovPersCli")}}) {
        SCOPED_TRACE(c.provenienza);
        gCodCliente = 123;
        gProvenienza = std::uint8_t(c.provenienza);
        gTabMovTemp = QStringLiteral("MovPersCli");
        testsupport::ScriptedDialogs box;
        SitCliente s;
        registra(s);
        apri(s);
        EXPECT_EQ(passi, c.attesi);
        EXPECT_EQ(gTabMovTemp, c.tabella);
        EXPECT_FALSE(s.Txt[1]->isEnabled());
        EXPECT_FALSE(s.Txt[2]->isEnabled());
        EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_TRUE(s.windowTitle().startsWith(QStringLiteral("SIT.MANDATI  (da altra funzione)")));
        EXPECT_TRUE(s.windowTitle().contains(QStringLiteral("| Tipo: TUTTI")));
    }
}

TEST_F(SitClienteTest, CompanySwitchWritesTheSuffixAndSetsTheButton)
{
    gCodCliente = 123;
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliAgevolazione = 'A' WHERE CliCodice = 123"));
    testsupport::ScriptedDialogs box;
    SitCliente s;
    registra(s);
    apri(s);
    EXPECT_FALSE(s.cmVovovu->isHidden());
    EXPECT_EQ(s.cmVovovu->text(), QStringLiteral("VOVOVU"));
    s.cmVovovu->click();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")),
              QStringLiteral("_AZ"));
    EXPECT_EQ(gTabMovimenti, QStringLiteral("Movimenti_AZ"));
    EXPECT_EQ(s.cmVovovu->text(), QStringLiteral("DOVAVID"));
    s.cmVovovu->click();
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")), QString());
    EXPECT_EQ(gTabMovimenti, QStringLiteral("Movimenti"));
    EXPECT_EQ(passi.right(6), QStringLiteral("123123"));
}

} // namespace
