// Two operators on one book, as two processes: the coupon panel of the mandate detail writes no
// coupon for a mandate the other operator deleted, and does not put a coupon he marked collected
// back to be paid without asking.
#include "AmbienteSchermiMandati.h"

#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "mandates/PannelloCedole.h"
#include "mandates/engine/Cedole.h"
#include "platform/forms/Twips.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"
#include "ui/CampoData.h"

#include <QPushButton>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

// The other operator's steps.
enum Passo { CancellaMandato, IncassaCedola };

class DueOperatoriCedoleTest : public AmbienteSchermiMandati
{
  protected:
    void primaDiAprire() override
    {
        const QString incassa =
            QStringLiteral(
                "UPDATE Cedole SET CeStato = 2, CeMovPlus = 888 WHERE CeMandato = 'T1' AND CeData = %1")
                .arg(giorno(29, 6, 2024));
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = 'T1'"));
                    ws.dati().execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'T1'"));
                    ws.dati().execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'T1'"));
                    t.commit();
                },
                [incassa](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(incassa);
                    t.commit();
                },
            });
    }
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        registro.mandato(QStringLiteral("T1"), QStringLiteral("FONDO"), 5);
        // A security paying 1000 every month from 31/01/2024 to 31/12/2024, as the detail holds it.
        modulo.mandato = QStringLiteral("T1");
        for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
            modulo.txt(i) = QStringLiteral(" ");
        const std::vector<std::pair<int, const char *>> caselle = {
            {9, "1"},   {10, "31"},   {11, "12"},   {12, "2023"}, {15, "12,5"}, {16, "31"},
            {17, "01"}, {18, "2024"}, {19, "1000"}, {21, "31"},   {22, "12"},   {23, "2024"}};
        for (const auto &[i, t] : caselle)
            modulo.txt(i) = QLatin1String(t);
        modulo.periodo.indice = 2;
        // The mandate as the detail read it when it opened.
        modulo.letto = RecordLetto::leggi(gDbDati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                          {modulo.mandato});
        ASSERT_TRUE(modulo.letto.trovato());

        schermata = std::make_unique<QWidget>();
        schermata->setObjectName(QStringLiteral("GesMand1"));
        schermata->resize(forms::twipsToPixels(11000), forms::twipsToPixels(7500));
        pannello = new PannelloCedole(schermata.get(), [this] { return modulo; });
        mostra(*schermata);
        pannello->inizia(QStringLiteral("T1"), vb::DateSerial(2024, 6, 15));
    }
    void TearDown() override
    {
        schermata.reset();
        altro.reset();
        AmbienteSchermiMandati::TearDown();
    }

    long long cedole(const QString &dove = QString())
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'T1'") + dove);
    }
    // The coupon of 29/06/2024: "state:movement".
    QString cedolaDiGiugno()
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT CeStato, CeMovPlus FROM Cedole WHERE CeMandato = 'T1' AND CeData = ?"),
            {dao::Value(static_cast<long long>(giorno(29, 6, 2024)))});
        return r ? QStringLiteral("%1:%2").arg((*r)[0].toLong()).arg((*r)[1].toLong())
                 : QStringLiteral("<nessuna>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    ModuloMandato modulo;
    std::unique_ptr<QWidget> schermata;
    PannelloCedole *pannello = nullptr;
};

// "Crea Cedole" and "&RIGENERA" for a mandate the other operator deleted after the detail read it:
// no coupon under its code, which the next mandate given it would inherit, and the user is told.
TEST_F(DueOperatoriCedoleTest, NessunaCedolaPerUnMandatoCancellato)
{
    const QString messaggio =
        QStringLiteral("IL MANDATO T1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    ASSERT_EQ(altro->eseguiInPausa(CancellaMandato), QString());
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    pannello->creaCedole();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, messaggio);
    EXPECT_EQ(cedole(), 0);

    box.answer(forms::vbOK);
    pannello->cmdCedole[0]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, messaggio);
    EXPECT_EQ(cedole(), 0);
}

// The other operator marks a coupon collected after the panel showed it: regenerating asks, No the
// default and nothing written on No; Yes regenerates.
TEST_F(DueOperatoriCedoleTest, UnaCedolaIncassataDaUnAltroNonTornaDaStaccareSenzaChiedere)
{
    testsupport::ScriptedDialogs box;
    pannello->creaCedole();
    ASSERT_EQ(cedole(), 12);
    ASSERT_EQ(cedolaDiGiugno(), "1:0");
    ASSERT_EQ(altro->eseguiInPausa(IncassaCedola), QString());

    box.answer(forms::vbNo);
    pannello->cmdCedole[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "LE CEDOLE DEL MANDATO T1 SONO STATE MODIFICATE DA UN ALTRO UTENTE DOPO LA "
              "LETTURA\nSALVO COMUNQUE LE CEDOLE RIGENERATE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(cedolaDiGiugno(), "2:888");
    EXPECT_EQ(cedole(), 12);
    EXPECT_EQ(gWsDati->transactionDepth(), 0);

    box.answer(forms::vbYes);
    pannello->creaCedole();
    pannello->cmdCedole[0]->click();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(cedolaDiGiugno(), "1:0");
    EXPECT_EQ(cedole(), 12);
}

} // namespace
