// The situation of client 123 ROSSI MARIO asks whether to make his missing sheet or card; while the
// question is up another copy of the program, a process of its own, makes the file: after deleting
// ROSSI and giving his code to NUOVO (the file then NUOVO's), or for ROSSI himself. Yes never
// empties that file: NUOVO's is neither touched nor opened, and the user is told ROSSI was deleted;
// ROSSI's is opened as the other copy filled it.
#include "statements/AmbienteStampe.h"
#include "support/AltroOperatore.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "data/GlobaliDati.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "statements/ComandiSituazione.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <memory>
#include <ostream>
#include <string>

using namespace nivaro;

namespace documentonelfrattempo
{

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nessuno>");
}

// The other copy's step: writes `testo` into `file`, after giving code 123 to NUOVO when `cancella`.
testsupport::AltroOperatore::Passo fa(const QString &file, const QByteArray &testo, bool cancella)
{
    return [file, testo, cancella](dao::Workspace &ws) {
        if (cancella) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
            ws.dati().execute(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'NUOVO')"));
            t.commit();
        }
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(testo) != testo.size())
            throw vb::RuntimeError{75, file};
    };
}

struct Caso {
    const char *nome;
    bool scheda;   // the card key, else the sheet key
    bool cancella; // the other copy deletes ROSSI and makes NUOVO first
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class DocumentoCreatoNelFrattempo : public testestratti::AmbienteStampe,
                                    public ::testing::WithParamInterface<Caso>
{
  protected:
    void primaDiAprire() override
    {
        fx->ammettiOrfani("the other operator deletes client 123 alone and makes a new one under his code");
        const Caso &c = GetParam();
        file = c.scheda ? cartella.file(QStringLiteral("testi/SK000123.txt"))
                        : cartella.file(QStringLiteral("fogli/XK000123.xls"));
        altro =
            testsupport::AltroOperatoreSu(*fx, {fa(file, c.cancella ? "DI NUOVO" : "DI ROSSI", c.cancella)});
    }
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
        QDir().mkpath(gPathTesti);
        QDir().mkpath(gPathFogli);
        RegistraComandiSituazione();
    }
    void TearDown() override
    {
        altro.reset();
        gPathTesti.clear();
        gPathFogli.clear();
        AmbienteStampe::TearDown();
    }

    QString file;
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_P(DocumentoCreatoNelFrattempo, SiNonSvuotaIlFileFattoDallAltraCopia)
{
    const Caso &c = GetParam();
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(vb::Trim(s.Txt[2]->text()), QStringLiteral("ROSSI MARIO"));
    testsupport::FakeLauncher launcher;
    testsupport::AzioneSulBox box;
    QString passo = QStringLiteral("<nessuna domanda>");
    box.azione = [&] { passo = altro->esegui(0); };
    box.answer(forms::vbYes);
    if (c.cancella) box.answer(forms::vbOK);
    (c.scheda ? s.Msc_scheda : s.MuSchXls)->trigger();
    ASSERT_EQ(passo, QString());
    ASSERT_FALSE(box.boxes().empty());
    EXPECT_EQ(box.boxes()[0].prompt, c.scheda
                                         ? QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?")
                                         : QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    if (c.cancella) {
        EXPECT_EQ(leggi(file), QByteArray("DI NUOVO")) << "the next client's file emptied";
        EXPECT_TRUE(launcher.calls.empty()) << "the next client's file opened on ROSSI's screen";
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[1].prompt,
                  QStringLiteral("IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
    } else {
        EXPECT_EQ(leggi(file), QByteArray("DI ROSSI")) << "his file emptied";
        EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(QFileInfo(launcher.calls[0].program).fileName(), QFileInfo(file).fileName());
    }
}

const Caso kCasi[] = {
    {"foglio del nuovo cliente", false, true},
    {"foglio suo", false, false},
    {"scheda del nuovo cliente", true, true},
    {"scheda sua", true, false},
};

INSTANTIATE_TEST_SUITE_P(Casi, DocumentoCreatoNelFrattempo, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             std::string n = i.param.nome;
                             for (char &ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

} // namespace documentonelfrattempo
