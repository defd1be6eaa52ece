// The balance workbook named by client 123's code (XK000123.xls) is filled for ROSSI MARIO and the
// route asks "SALVARE I SALDI NEL FILE?"; while the question is up another copy of the program, a
// process of its own, edits ROSSI's record, or deletes him and gives his code to NUOVO (perhaps
// saving the workbook too). Yes writes ROSSI's figures only while his record is still under the
// code: after his deletion neither the workbook nor a kept copy beside it gets them, nothing is
// opened, and the user is told ROSSI was deleted.
#include "statements/AmbienteStampe.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/FakeSheetBridge.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "situation/SitCliente.h"
#include "statements/EsportazioneSaldi.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <string>

using namespace nivaro;

namespace saldidopoladomanda
{

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nessuno>");
}

struct Caso {
    const char *nome;
    bool cancella;      // the other copy deletes ROSSI and makes NUOVO under 123
    bool salvaWorkbook; // and saves the workbook meanwhile (NUOVO's figures)
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

testsupport::AltroOperatore::Passo fa(const QString &workbook, const Caso c)
{
    return [workbook, c](dao::Workspace &ws) {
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
        if (c.salvaWorkbook) {
            QFile f(workbook);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("DI NUOVO") != 8)
                throw vb::RuntimeError{75, workbook};
        }
    };
}

class SaldiDopoLaDomanda : public testestratti::AmbienteStampe, public ::testing::WithParamInterface<Caso>
{
  protected:
    void primaDiAprire() override
    {
        fx->ammettiOrfani("the other operator deletes client 123 alone and makes a new one under his code");
        workbook = cartella.file(QStringLiteral("testi/XK000123.xls"));
        altro = testsupport::AltroOperatoreSu(*fx, {fa(workbook, GetParam())});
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
        ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xls"));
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

    QString workbook;
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_P(SaldiDopoLaDomanda, SiScriveISaldiSoloPerLaRigaLetta)
{
    const Caso &c = GetParam();
    cartella.write(QStringLiteral("testi/XK000123.xls"), "DI ROSSI");
    testsupport::FakeLauncher lanciatore;
    testsupport::FakeSheetBridge ponte;
    testsupport::AzioneSulBox box;
    QString passo = QStringLiteral("<nessuna domanda>");
    box.azione = [&] { passo = altro->esegui(0); };
    box.answer(forms::vbYes);
    if (c.cancella) box.answer(forms::vbOK);
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(s.clienteSchermo().codice, 123);
    testapp::clicca(s.cmdEspSaldi);
    ASSERT_EQ(passo, QString());
    ASSERT_FALSE(box.boxes().empty());
    EXPECT_EQ(box.boxes()[0].prompt, "SALVARE I SALDI NEL FILE\n" + QDir::toNativeSeparators(workbook) + "?");
    const QStringList accanto = QDir(gPathTesti).entryList({QStringLiteral("XK000123*")}, QDir::Files);
    if (c.cancella) {
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[1].prompt,
                  QStringLiteral("IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
        EXPECT_EQ(leggi(workbook), c.salvaWorkbook ? QByteArray("DI NUOVO") : QByteArray("DI ROSSI"));
        EXPECT_EQ(accanto, QStringList{QStringLiteral("XK000123.xls")})
            << "ROSSI's figures kept under the code";
        EXPECT_TRUE(lanciatore.calls.empty()) << "a workbook under code 123 opened on ROSSI's screen";
    } else {
        EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
        EXPECT_TRUE(leggi(workbook).startsWith("[Foglio1]\nZ1=ROSSI MARIO")) << leggi(workbook).toStdString();
        EXPECT_EQ(lanciatore.calls.size(), 1u);
    }
    EXPECT_TRUE(QDir(gPathTesti).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden).isEmpty());
}

const Caso kCasi[] = {
    {"solo modificato", false, false},
    {"cancellato e rifatto", true, false},
    {"cancellato e rifatto con la cartella salvata", true, true},
};

INSTANTIATE_TEST_SUITE_P(Casi, SaldiDopoLaDomanda, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             std::string n = i.param.nome;
                             for (char &ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

} // namespace saldidopoladomanda
