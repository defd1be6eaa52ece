// The mandate-type editor without widgets: both arrow rings wrap, the range checks of Tipo and
// Colonna with their boxes, and the headings that read their default but never write it.
#include "common/CampiTipiMandato.h"

#include "common/Impostazioni.h"
#include "platform/shell/System.h"
#include "platform/vb/MsgBox.h"

#include "support/Installazione.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>

using namespace nivaro;

// The arrows move in one of two separate rings: fields 1 to 3 without the panel, fields 4 to 13
// with it. Each end leads to the other end of the same ring, so 13 going forward gives 4 and never
// 1.
TEST(CampiTipiMandato, GliAnelliGiranoAiDueCapi)
{
    struct Caso {
        bool pannello;
        int da;
        bool avanti;
        int a;
    };
    const Caso casi[] = {
        {false, 1, false, 3}, {false, 3, true, 1}, {false, 2, true, 3}, {false, 2, false, 1},
        {true, 4, false, 13}, {true, 13, true, 4}, {true, 7, true, 8},  {true, 7, false, 6},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.da) + (c.avanti ? " giu" : " su") + (c.pannello ? " pannello" : ""));
        // Braces refuse a narrowing conversion from int, hence the explicit 16-bit cast. The step
        // functions change CampoCorrente in place, so a new passo is built for every case.
        PassoTipiMandato passo{std::int16_t(c.da), c.pannello};
        if (c.avanti)
            CampoSuccessivo(passo);
        else
            CampoPrecedente(passo);
        EXPECT_EQ(passo.CampoCorrente, c.a);
    }
}

// ControllaCampo returns 0 or the number of the field that failed, and SegnalaErrore turns that
// number into the box to show. Field 2 accepts up to 5 and field 3 up to 10. Blank text passes,
// and field 1 is not limited: 99 gives 0.
TEST(CampiTipiMandato, TipoEColonnaFuoriScala)
{
    struct Caso {
        int indice;
        const char *testo;
        int errore;
    };
    // The text is compared as a number: "09" in field 2 is 9, above 5, and gives error 2.
    const Caso casi[] = {
        {2, "5", 0}, {2, "6", 2}, {2, "", 0},   {2, "  ", 0}, {3, "10", 0}, {3, "11", 3},
        {3, "0", 0}, {3, "", 0},  {1, "99", 0}, {2, "09", 2}, {3, "99", 3},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaCampo(c.indice, QString::fromLatin1(c.testo)), c.errore)
            << c.indice << " '" << c.testo << "'";

    const QString nome = shell::programName().toUpper();
    const Avviso tipo = SegnalaErrore(2);
    EXPECT_EQ(tipo.testo, "TIPO MANDATO ERRATO");
    EXPECT_EQ(tipo.titolo, nome + " -ERRORE N. 2");
    EXPECT_EQ(tipo.pulsanti, vb::vbCritical + vb::vbOKOnly);
    const Avviso colonna = SegnalaErrore(3);
    EXPECT_EQ(colonna.testo, "NUMERO DI COLONNA ERRATO (1-10)");
    EXPECT_EQ(colonna.titolo, nome + " -ERRORE N. 3");
    // A number without a message of its own gets the generic text.
    EXPECT_EQ(SegnalaErrore(7).testo, "ERRORE GENERICO");
}

TEST(CampiTipiMandato, IntestazioniPredefiniteMaiScritte)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    // The three situations of a heading are set up here: COLIMPO1 has no key, COLIMPO2 has a value
    // with blanks to trim, COLIMPO3 has a key with no value. The first and the third both fall
    // back to "IMPORTO" and the column number.
    const QString ini =
        inst.scrivi("prog/Nivaro.ini", "[GESMAPPATDBG]\r\nCOLIMPO2=  AZIONI  \r\nCOLIMPO3=\r\n");
    EXPECT_EQ(IntestazioneColonna(ini, 1), "IMPORTO 1");
    EXPECT_EQ(IntestazioneColonna(ini, 2), "AZIONI");
    EXPECT_EQ(IntestazioneColonna(ini, 3), "IMPORTO 3");
    EXPECT_EQ(IntestazioneColonna(ini, 10), "IMPORTO 10");
    EXPECT_EQ(LeggiIni(ini, "GESMAPPATDBG", "COLIMPO1"), "") << "the default is only shown";

    std::array<QString, 10> testi;
    for (int n = 1; n <= 10; ++n)
        testi[std::size_t(n - 1)] = QStringLiteral(" COL %1 ").arg(n);
    testi[1] = QStringLiteral("   "); // an emptied heading writes an empty value
    ASSERT_TRUE(ScriviIntestazioni(ini, testi));
    EXPECT_EQ(LeggiIni(ini, "GESMAPPATDBG", "COLIMPO1"), "COL 1");
    EXPECT_EQ(LeggiIni(ini, "GESMAPPATDBG", "COLIMPO10"), "COL 10");
    // The raw bytes are needed because LeggiIni gives an empty text both for a missing key and for
    // an empty one. Only the file shows that the emptied heading kept its key.
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray testo = file.readAll();
    EXPECT_TRUE(testo.contains("COLIMPO2=\r\n") || testo.contains("COLIMPO2=\n")) << testo.constData();
    EXPECT_EQ(IntestazioneColonna(ini, 2), "IMPORTO 2") << "read back as the default again";
}
