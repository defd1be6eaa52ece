// Two copies of the program on one operator's installation, as two processes: this one and
// copia_programma. Each opens the check, analyses its own client and opens his situation with F11;
// the second does so while the first's situation is shown. Then each prints the statement and the
// movement detail to PDF: each copy's prints are headed with its own client and list his mandates
// only, every one of them.
#include "CopiaProgramma.h"
#include "common/Processo.h"
#include "data/DataBase.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "tools/lib/Installazione.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Client 1 holds three funds, client 2 a policy, each paid into once and valued later.
struct Mandato {
    const char *codice, *prodotto;
    long cliente;
};
constexpr Mandato kMandati[] = {
    {"ROS001", "FONDOA", 1}, {"ROS002", "FONDOB", 1}, {"ROS003", "FONDOC", 1}, {"BIA001", "POLIZZA", 2}};

void scriviLibro(const tools::PercorsiInstallazione &p)
{
    dao::Workspace ws;
    ws.open(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Work, p.dbWork());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    dao::Transaction t(ws);
    testsupport::Registro libro{[&ws] { return ws.dati(); }};
    ws.dati().execute(
        QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')"));
    libro.categoria(QStringLiteral("AZIONARI"));
    libro.cliente(1, QStringLiteral("ROSSI MARIO"));
    libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
    for (const Mandato &m : kMandati) {
        libro.prodotto(QString::fromLatin1(m.prodotto));
        libro.indice(QString::fromLatin1(m.prodotto), testsupport::D, 10);
        libro.indice(QString::fromLatin1(m.prodotto), testsupport::D + 600, 12);
        libro.mandato(QString::fromLatin1(m.codice), QString::fromLatin1(m.prodotto), m.cliente);
        libro.versamento(QString::fromLatin1(m.codice), testsupport::D, 1000, 100);
    }
    // Both are personalised on their whole portfolio, so the check analyses them.
    for (long cliente : {1L, 2L})
        ws.dati().execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                         "PpPercPrfMax) VALUES (?, '   z', -2, 5)"),
                          {dao::Value(static_cast<long long>(cliente))});
    t.commit();
}

// Reads the other copy's output up to the line `attesa`; false when it ended or hung first.
bool attendiRiga(QProcess &copia, const QByteArray &attesa, QByteArray &letto)
{
    for (;;) {
        while (copia.canReadLine()) {
            const QByteArray riga = copia.readLine();
            letto += riga;
            if (riga.trimmed() == attesa) return true;
        }
        // Generous: it only ends a copy that hangs.
        if (!copia.waitForReadyRead(300000)) return false;
    }
}

class DueCopieTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_xdgPrima = qgetenv("XDG_CONFIG_HOME");
        m_cartellaPrima = QDir::currentPath();
        qputenv("XDG_CONFIG_HOME", dir.file(QStringLiteral("config")).toUtf8());
        shell::setProgramFolder(dir.file(QStringLiteral("programma")) + QLatin1Char('/'));
        shell::setProgramName(QStringLiteral("NivaroPP"));
        tools::creaInstallazioneCon(tools::cartellaSchemaPredefinita(),
                                    tools::percorsiInstallazione(dir.file(QStringLiteral("libro")), "PROVA"),
                                    dir.file(QStringLiteral("config/NivaroPP.ini")), scriviLibro);
    }
    void TearDown() override
    {
        shell::setProgramFolder({});
        shell::setProgramName({});
        QDir::setCurrent(m_cartellaPrima);
        if (m_xdgPrima.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdgPrima);
    }

    testsupport::TempDir dir;

  private:
    QByteArray m_xdgPrima;
    QString m_cartellaPrima;
};

// What a print holds and lacks, its text with runs of spaces as one.
struct Atteso {
    QString pdf;
    QStringList contiene, manca;
};
void controllaStampa(const Atteso &a)
{
    SCOPED_TRACE(a.pdf.toStdString());
    const QString testo = testavvio::TestoPdf(a.pdf).simplified();
    ASSERT_FALSE(testo.isEmpty()) << "no text (is pdftotext there?)";
    for (const QString &t : a.contiene)
        EXPECT_TRUE(testo.contains(t)) << t << " missing in\n" << testo;
    for (const QString &t : a.manca)
        EXPECT_FALSE(testo.contains(t)) << t << " found in\n" << testo;
}

TEST_F(DueCopieTest, OgniCopiaStampaSoloIlSuoCliente)
{
    const QString estrattoA = dir.file(QStringLiteral("A-estratto.pdf"));
    const QString dettaglioA = dir.file(QStringLiteral("A-dettaglio.pdf"));
    const QString estrattoB = dir.file(QStringLiteral("B-estratto.pdf"));
    const QString dettaglioB = dir.file(QStringLiteral("B-dettaglio.pdf"));
    QProcess seconda;
    QByteArray uscitaB;
    bool secondaPronta = false;
    int esitoB = -1;
    QStringList stampatiA;
    QStringList listaA;

    // This process outlives its copy's end.
    std::vector<int> usciteA;
    FineProcesso finePrima = ImpostaFineProcesso([&](int codice) { usciteA.push_back(codice); });
    const QStringList inattesiA = testavvio::CopiaProgramma(1, [&](const testavvio::Stampa &stampa) {
        // With this copy's situation of client 1 shown, the second copy goes as far as its own
        // situation of client 2.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        seconda.setProcessEnvironment(ambiente);
        seconda.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        seconda.start(QStringLiteral(NIVARO_COPIA_PROGRAMMA), {QStringLiteral("2")});
        secondaPronta = attendiRiga(seconda, "PRONTO", uscitaB);
        if (!secondaPronta) return;
        // This copy prints first, then the second.
        stampatiA << stampa(testavvio::EstrattoPerMandato, estrattoA);
        stampatiA << stampa(testavvio::DettaglioMovimenti, dettaglioA);
        seconda.write((estrattoB + QLatin1Char('\t') + dettaglioB + QLatin1Char('\n')).toUtf8());
        attendiRiga(seconda, "FINE", uscitaB);
        if (seconda.waitForFinished(300000) && seconda.exitStatus() == QProcess::NormalExit)
            esitoB = seconda.exitCode();
        // The check's list this copy shows holds what the second analysed.
        for (dao::Cursor c = gDbWork.openCursor(
                 QStringLiteral("SELECT CliCodice, CliCheck FROM CliCkPersCli ORDER BY CliCodice"));
             !c.eof(); c.moveNext())
            listaA << c.field(0).toString() + QLatin1Char(':') + c.field(1).toString();
    });
    ImpostaFineProcesso(std::move(finePrima));
    EXPECT_EQ(inattesiA, QStringList());
    EXPECT_FALSE(usciteA.empty()) << "the first copy was ended";
    ASSERT_TRUE(secondaPronta) << uscitaB.toStdString();
    EXPECT_EQ(esitoB, 0) << uscitaB.toStdString();
    EXPECT_FALSE(uscitaB.contains("INATTESO")) << uscitaB.toStdString();
    // Each copy's end let the work file go: the second copy's own copy of it went with it.
    const QString cartellaLavoro =
        tools::percorsiInstallazione(dir.file(QStringLiteral("libro")), "PROVA").pathWork + "PROVA";
    EXPECT_EQ(QDir(cartellaLavoro).entryList(QDir::Files), QStringList{QStringLiteral("WorkDV.mdb")});
    EXPECT_FALSE(QFileInfo::exists(cartellaLavoro + QStringLiteral("/.WorkDV.copie")));
    EXPECT_EQ(listaA, (QStringList{"1:C", "2:C"}));

    EXPECT_EQ(stampatiA, (QStringList{estrattoA, testavvio::ProssimoPdf(estrattoA, 2), dettaglioA}));

    // The statement per mandate, headed by the client, lists every mandate of his and no other,
    // with his totals; the statement by category that follows it counts his figures; the movement
    // detail lists the movements of his mandates.
    const QStringList mandatiA{"ROS001", "ROS002", "ROS003"}, mandatiB{"BIA001"};
    const Atteso attesi[] = {
        {estrattoA, QStringList{"1 ROSSI MARIO"} << mandatiA << "3.000,00 3.600,00",
         QStringList{"BIANCHI"} << mandatiB},
        {testavvio::ProssimoPdf(estrattoA, 2),
         {"Clienti: 1 ", "TOTALE PORTAFOGLIO 3.000,00"},
         {"1.000,00 0,00"}},
        {dettaglioA, QStringList{"1 ROSSI MARIO"} << mandatiA, QStringList{"BIANCHI"} << mandatiB},
        {estrattoB, QStringList{"2 BIANCHI ANNA"} << mandatiB << "1.000,00 1.200,00",
         QStringList{"ROSSI", "3.000,00"} << mandatiA},
        {testavvio::ProssimoPdf(estrattoB, 2), {"Clienti: 2 ", "TOTALE PORTAFOGLIO 1.000,00"}, {"3.000,00"}},
        {dettaglioB, QStringList{"2 BIANCHI ANNA"} << mandatiB, QStringList{"ROSSI"} << mandatiA},
    };
    for (const Atteso &a : attesi)
        controllaStampa(a);
    // Nothing else was printed.
    EXPECT_FALSE(QFileInfo::exists(testavvio::ProssimoPdf(dettaglioB, 2)));
    EXPECT_FALSE(QFileInfo::exists(testavvio::ProssimoPdf(estrattoB, 3)));
}

} // namespace
