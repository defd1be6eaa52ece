/*
 * Checks that the situation screen, asked through the ServiziSituazione interface, gives the
 * statements the same figures it holds itself. The fixture fixes the clock and enters two clients,
 * one with a product in USD. The test opens the screen on client 123 and asks for columns,
 * descriptions, dates and rates of return; ValutaCliente then loads client 124 into the same
 * screen object, so what is asked after it concerns 124. The order of the calls therefore matters.
 */
#include "situation/AmbienteSituazione.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "platform/grid/TextGrid.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "statements/ServiziSitCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QLineEdit>

using namespace nivaro;

namespace
{

class ServiziSitClienteTest : public testsituazione::AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        gTabMovTemp = QStringLiteral("MovCliente");
        gTipoPeriodoUltimo = kRangeDate;
        gTipoPeriodo = kRangeDate;
        gSaldiIniOggi = 0;
        gDatiModificati = 0;
        // The clock stands still at the end date of the period, so the result doesn't depend on
        // the day the test is run.
        ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        RegistraSchermiSituazione();
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"), QStringLiteral("USD"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'FONDI')"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 124);
        // 1000 is paid for 100 units at index 10; with the index of 12 entered below they are
        // worth 1200.
        libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 1, 10).serial(), 1000, 100,
                         {.indice = 10});
        libro.versamento(QStringLiteral("M2"), vb::DateSerial(2024, 2, 10).serial(), 500, 50, {.indice = 10});
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        // This index is in USD, so client 124 can't be valued without the exchange rate entered
        // next.
        libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 11, QStringLiteral("USD"));
        libro.cambio(QStringLiteral("USD"), vb::DateSerial(2024, 5, 31).serial(), 1.1);
        gCodCliente = 123;
        gProvenienza = 10;
        gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
        gDataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    }
    void TearDown() override
    {
        // The clock and the path are globals that outlive the test, so both are put back before
        // the base class tears down.
        ImpostaOrologio({});
        gPathIniSvr.clear();
        AmbienteSituazione::TearDown();
    }
    // Showing the window may already have run the activation through the event loop; it is called
    // by hand only when it hasn't, so that it doesn't run twice.
    static void apri(SitCliente &s)
    {
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
    }
};

TEST_F(ServiziSitClienteTest, TheScreenAnswersWhatTheStatementsAsk)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    // Stops here if nothing was valued, since the figures compared below would mean nothing.
    ASSERT_TRUE(s.situazione().mValutato);
    ServiziSitCliente servizi(s);
    ServiziSituazione &v = servizi;

    EXPECT_EQ(v.CercaColonna(10), s.posizioni().CercaColonna(10));
    EXPECT_GT(v.CercaColonna(10), 0);
    EXPECT_EQ(v.DescrizioneGruppo(QStringLiteral("A")), QStringLiteral("FONDI"));
    // An unknown group gives an empty string, while an unknown mandate below gives a single blank:
    // one isEmpty() test doesn't cover both.
    EXPECT_EQ(v.DescrizioneGruppo(QStringLiteral("Z")), QString());
    EXPECT_EQ(v.DataPrimoMovimento(QStringLiteral("M1")), QStringLiteral("10/01/24"));
    EXPECT_EQ(v.DataPrimoMovimento(QStringLiteral("NESSUNO")), QStringLiteral(" "));
    EXPECT_EQ(v.LeggiUtenteMandato(QStringLiteral("M1")).identificativo, QStringLiteral(" "));
    EXPECT_EQ(v.FiltraProdottoTipoEC(QStringLiteral("0001")), QStringLiteral("0001"));
    // The portfolio's rate is the total row's.
    const TirSubtotaleEsito tir = v.TirSubtotale(QString(), QString(), 3);
    EXPECT_NEAR(tir.tir, s.situazione().mTirTotale, 0.005);
    EXPECT_TRUE(tir.cambiUsati.empty());
    // With no exchange rate used the list is empty and the date holds 99999, so the date means
    // something only when the list has entries.
    EXPECT_EQ(tir.dataCambiUsati, 99999);

    // Another client for another period, as the group statements load each member.
    const std::int32_t dal = std::int32_t(vb::DateSerial(2024, 2, 1).day());
    const std::int32_t al = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    EXPECT_TRUE(v.ValutaCliente(124, dal, al));
    EXPECT_EQ(s.situazione().cliente, 124);
    EXPECT_EQ(s.situazione().nomeCliente.trimmed(), QStringLiteral("ROSSI PAOLA"));
    EXPECT_EQ(s.situazione().mDataDal, dal);
    EXPECT_EQ(s.situazione().mCategorieSituazione.size(), 1u);
    const TirSubtotaleEsito estero = v.TirSubtotale(QStringLiteral("AZIONARI"), QString(), 0);
    ASSERT_EQ(estero.cambiUsati.size(), 1u);
    EXPECT_EQ(estero.cambiUsati[0].moneta, QStringLiteral("USD"));
    // The date is the exchange rate's own, 31/05/2024, not the index's 01/06 nor the period's end
    // on 14/06.
    EXPECT_EQ(estero.dataCambiUsati, std::int32_t(vb::DateSerial(2024, 5, 31).day()));
    EXPECT_FALSE(v.ValutaCliente(200, dal, al)) << "a client with no mandate has nothing valued";

    v.PulisciVideo();
    EXPECT_TRUE(s.Txt[1]->text().trimmed().isEmpty());
    EXPECT_TRUE(s.Txt[3]->text().isEmpty());
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
