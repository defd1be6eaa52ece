// The balance CSV named by client 123's code (XK000123.csv) is made for ROSSI MARIO. Between the
// screen's check and the write another copy of the program, a process of its own, edits ROSSI's
// record, or deletes him and gives his code to NUOVO. The file gets ROSSI's figures only while his
// record is still under the code: after his deletion nothing is written or opened, and the user is
// told ROSSI was deleted.
#include "statements/AmbienteStampe.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "statements/EsportazioneSaldi.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <string>

using namespace nivaro;

namespace saldicsvallascrittura
{

struct Caso {
    const char *nome;
    bool cancella; // the other copy deletes ROSSI and makes NUOVO under 123
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

testsupport::AltroOperatore::Passo fa(const Caso c)
{
    return [c](dao::Workspace &ws) {
        dao::Transaction t(ws);
        if (c.cancella) {
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
            ws.dati().execute(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'NUOVO')"));
        } else {
            ws.dati().execute(
                QStringLiteral("UPDATE Clienti SET CliIndirizzo = 'VIA NUOVA 1' WHERE CliCodice = 123"));
        }
        t.commit();
    };
}

// The CSV route as the program runs it, the other copy's step first: what happens after the
// screen's own check.
class CsvDopoLAltro : public PercorsiEsportazione
{
  public:
    CsvDopoLAltro(testsupport::AltroOperatore &altro, QString &passo) : m_altro(altro), m_passo(passo) {}
    void EsportaSaldiXls(const ContestoEsportazione &) override {}
    void EsportaSaldiCsv(const ContestoEsportazione &c) override
    {
        m_passo = m_altro.esegui(0);
        ScriviFileSaldiCsv(c);
    }
    void CalcolaRendimentoMedio(const ContestoEsportazione &) override {}

  private:
    testsupport::AltroOperatore &m_altro;
    QString &m_passo;
};

class SaldiCsvAllaScrittura : public testestratti::AmbienteStampe, public ::testing::WithParamInterface<Caso>
{
  protected:
    void primaDiAprire() override
    {
        fx->ammettiOrfani("the other operator deletes client 123 alone and makes a new one under his code");
        altro = testsupport::AltroOperatoreSu(*fx, {fa(GetParam())});
    }
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gPathBase = cartella.file(QStringLiteral("base"));
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        QDir().mkpath(gPathTesti);
        RegistraSchermiEsportazioni();
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
        ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
        ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("RURIVEVFILE"), QStringLiteral(" "));
        const QString excel = cartella.write(QStringLiteral("excel"), "#!/bin/sh\n");
        ScriviIni(gPathIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), excel);
    }
    void TearDown() override
    {
        altro.reset();
        gPathBase.clear();
        gPathTesti.clear();
        AmbienteStampe::TearDown();
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_P(SaldiCsvAllaScrittura, IlFileHaISaldiSoloPerLaRigaLetta)
{
    const Caso &c = GetParam();
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    if (c.cancella) box.answer(forms::vbOK);
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(s.clienteSchermo().codice, 123);
    EsportazioneSaldi *e = EsportazioneSaldi::di(s);
    ASSERT_NE(e, nullptr);
    QString passo = QStringLiteral("<non eseguito>");
    e->impostaPercorsi(std::make_unique<CsvDopoLAltro>(*altro, passo));
    const QString file = QDir(gPathTesti).filePath(QStringLiteral("XK000123.csv"));
    testapp::clicca(s.cmdEspSaldi);
    ASSERT_EQ(passo, QString());
    if (c.cancella) {
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.boxes()[0].prompt,
                  QStringLiteral("IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
        EXPECT_FALSE(QFile::exists(file)) << "ROSSI's figures under the code NUOVO holds now";
        EXPECT_TRUE(lanciatore.calls.empty());
    } else {
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("Cliente;123;ROSSI MARIO;")) << file.toStdString();
        EXPECT_EQ(lanciatore.calls.size(), 1u);
    }
}

const Caso kCasi[] = {
    {"solo modificato", false},
    {"cancellato e rifatto", true},
};

INSTANTIATE_TEST_SUITE_P(Casi, SaldiCsvAllaScrittura, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             std::string n = i.param.nome;
                             for (char &ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

} // namespace saldicsvallascrittura
