// The two copy screens take the client typed after a copy the way they take the first one after
// opening: the code stays in its box, his name shows and his list fills, nothing asked. The copy
// made a client named after the source client, so that his name now begins two clients' names.
#include "AmbienteSchermiMandati.h"

#include "common/Formati.h"
#include "mandates/CopiaMan.h"
#include "mandates/CopiaMov.h"
#include "mandates/SchermiMandati.h"
#include "platform/grid/TextGrid.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

struct CasoCopia {
    const char *nome;
    Schermo schermo;
    int righeCliente5, righeCliente12;
    // Copies the client listed onto a new client named after him; the boxes it shows answered.
    std::function<void(SchermataCopia &, testsupport::ScriptedDialogs &)> copia;
};

void PrintTo(const CasoCopia &c, std::ostream *os)
{
    *os << c.nome;
}

class ClienteDopoCopiaTest : public AmbienteSchermiMandati, public ::testing::WithParamInterface<CasoCopia>
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        impostaCopie();
        gParametro = 0;
        gTipoPeriodo = kRangeDate;
        gTipoPeriodoUltimo = kRangeDate;
        gAnnoPeriodo = 2023;
        gDataDal = giorno(1, 1, 2023);
        gDataAl = giorno(31, 12, 2023);
        // Client 5 two mandates, client 12 one.
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
        registro.mandato(QStringLiteral("M7"), QStringLiteral("FONDO"), 12);
        registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 3000, 300);
        registro.versamento(QStringLiteral("M2"), giorno(1, 4, 2023), 1250, 1250);
        registro.versamento(QStringLiteral("M7"), giorno(1, 5, 2023), 500, 50);
        registro.indice(QStringLiteral("FONDO"), giorno(1, 1, 2023), 10);
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }

    // Client `codice` typed in box 1 and left with Tab: the screen shows him and lists `righe` rows.
    void esigeCliente(const QString &codice, const QString &nome, int righe)
    {
        SCOPED_TRACE(("client " + codice).toStdString());
        digitaIn(schermo->Txt[1], codice);
        EXPECT_EQ(schermo->Txt[1]->text().trimmed(), codice) << "the code stays in its box";
        EXPECT_EQ(schermo->Txt[2]->text().trimmed(), nome);
        EXPECT_TRUE(schermo->Grid1->isVisible()) << "the list shows";
        EXPECT_EQ(schermo->Grid1->Rows() - 1, righe);
        EXPECT_TRUE(schermo->pctNewCli->isVisible());
    }

    std::unique_ptr<SchermataCopia> schermo;
};

TEST_P(ClienteDopoCopiaTest, TheNextClientIsTakenAsTheFirstOne)
{
    const CasoCopia &c = GetParam();
    schermo.reset(static_cast<SchermataCopia *>(Schermi().crea(c.schermo)));
    mostra(*schermo);
    testsupport::ScriptedDialogs box;

    esigeCliente(QStringLiteral("5"), QStringLiteral("ROSSI MARIO"), c.righeCliente5);
    c.copia(*schermo, box);
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc LIKE 'ROSSI MARIO%'")), 2);
    const std::size_t dopoCopia = box.boxes().size();

    esigeCliente(QStringLiteral("5"), QStringLiteral("ROSSI MARIO"), c.righeCliente5);
    esigeCliente(QStringLiteral("12"), QStringLiteral("BIANCHI ANNA"), c.righeCliente12);
    EXPECT_EQ(box.boxes().size(), dopoCopia) << box.lastBox().prompt.toStdString();
}

const CasoCopia kCasi[] = {
    {"CopiaMan", Schermo::CopiaMan, 2, 1,
     [](SchermataCopia &s, testsupport::ScriptedDialogs &box) {
         auto &m = static_cast<CopiaMan &>(s);
         m.Option1[0]->click();
         m.Txt[8]->setText(QStringLiteral("X1"));
         box.answer(vb::vbYes);
         box.answer(vb::vbOK);
         m.cmdCopia->click();
         eventi();
         ASSERT_EQ(box.boxes().size(), 2u);
         EXPECT_EQ(box.lastBox().prompt, "Duplica regolarmente effettuata");
     }},
    {"CopiaMov", Schermo::CopiaMov, 2, 1,
     [](SchermataCopia &s, testsupport::ScriptedDialogs &box) {
         auto &m = static_cast<CopiaMov &>(s);
         box.answer(vb::vbYes);
         m.cmdCopia->click();
         eventi();
         ASSERT_EQ(box.boxes().size(), 1u);
         EXPECT_TRUE(m.MsgAspetta->text().startsWith(QStringLiteral("Creato nuovo Cliente")));
     }},
};

INSTANTIATE_TEST_SUITE_P(SchermiCopia, ClienteDopoCopiaTest, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<CasoCopia> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace
