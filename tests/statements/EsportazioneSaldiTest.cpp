#include "statements/AmbienteStampe.h"
#include "statements/ComandiSituazione.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/FakeSheetBridge.h"
#include "support/GruppoSituazione.h"
#include "support/QStringPrinter.h"
#include "ui/FileCliente.h"

#include "clients/engine/CancellaCliente.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/RecordLetto.h"
#include "data/TabelleLimiti.h"
#include "situation/SitCliente.h"
#include "statements/EsportazioneSaldi.h"
#include "statements/StampeSitCliente.h"
#include "statements/engine/CartellaSaldi.h"
#include "statements/engine/SaldiProdotti.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace nivaro;

namespace
{

// The routes record what reached them.
class PercorsiRegistrati : public PercorsiEsportazione
{
  public:
    PercorsiRegistrati(QStringList &chiamate, std::vector<SaldoProdotto> &saldi)
        : m_chiamate(chiamate), m_saldi(saldi)
    {
    }
    void EsportaSaldiXls(const ContestoEsportazione &c) override { registra(QStringLiteral("XLS"), c); }
    void EsportaSaldiCsv(const ContestoEsportazione &c) override { registra(QStringLiteral("CSV"), c); }
    void CalcolaRendimentoMedio(const ContestoEsportazione &c) override
    {
        registra(QStringLiteral("RDM"), c);
    }
    QStringList *segmenti = nullptr; // when set, the mandate segments of product 0001 go there

  private:
    void registra(const QString &rotta, const ContestoEsportazione &c)
    {
        m_chiamate << QStringLiteral("%1 %2 %3 righe%4")
                          .arg(rotta, QFileInfo(c.file).fileName())
                          .arg(c.righe.size())
                          .arg(c.automatico ? QStringLiteral(" auto") : QString());
        m_saldi = c.saldi.prodotti;
        if (segmenti) *segmenti << DatiMandatiProdotto(c.contestoSaldi, QStringLiteral("0001"));
    }
    QStringList &m_chiamate;
    std::vector<SaldoProdotto> &m_saldi;
};

// The statements' client 123 with M1 and a second mandate M2 on product 0002 (50 units at 11),
// client 124 with M3 (70 units of 0001); the balance exports turned on.
class EsportazioneSaldiTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gPathBase = cartella.file(QStringLiteral("base"));
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        // Made, as the start-up makes them.
        QDir().mkpath(gPathBase);
        QDir().mkpath(gPathTesti);
        gInRicerca = false;
        RegistraSchermiEsportazioni();
        // The situation's grid export and client sheet, as the program installs them.
        RegistraComandiSituazione();
        libro.prodotto(QStringLiteral("0002"));
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 123);
        libro.mandato(QStringLiteral("M3"), QStringLiteral("0001"), 124);
        libro.versamento(QStringLiteral("M2"), vb::DateSerial(2024, 2, 10).serial(), 500, 50, {.indice = 10});
        libro.versamento(QStringLiteral("M3"), vb::DateSerial(2024, 2, 10).serial(), 700, 70, {.indice = 10});
        libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 11);
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
    }
    void TearDown() override
    {
        gPathBase.clear();
        gPathTesti.clear();
        AmbienteStampe::TearDown();
    }
    static void ini(const QString &sezione, const QString &chiave, const QString &valore)
    {
        ScriviIni(gPathIni, sezione, chiave, valore);
    }
    static QString esp(const QString &chiave)
    {
        return LeggiIni(gPathIni, QStringLiteral("ESPSALDI"), chiave);
    }
    // Shows the screen, runs its first activation and puts the recording routes in.
    EsportazioneSaldi &apri(SitCliente &s)
    {
        testestratti::MostraSituazione(s);
        EsportazioneSaldi *e = EsportazioneSaldi::di(s);
        e->impostaPercorsi(std::make_unique<PercorsiRegistrati>(chiamate, saldi));
        return *e;
    }
    static void lascia(SitCliente &s, int box, const QString &testo)
    {
        s.Txt[std::size_t(box)]->setFocus();
        QApplication::processEvents();
        s.Txt[std::size_t(box)]->setText(testo);
        s.chkVisita->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The balance CSV written into the folder "uscita", opened with the spreadsheet program `excel`
    // and the charts workbook, no yield file.
    QString uscitaCsv()
    {
        const QString uscita = cartella.file(QStringLiteral("uscita"));
        QDir().mkpath(uscita);
        excel = cartella.write(QStringLiteral("excel"), "#!/bin/sh\n");
        ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), excel);
        ini(QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), uscita);
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldXls"), QStringLiteral("/fogli/Grafici.xls"));
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("RURIVEVFILE"), QStringLiteral(" "));
        return uscita;
    }
    // The lines of the CSV file written; false when it cannot be read.
    static bool leggiCsv(const QString &file, QStringList &righe)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        righe = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        return true;
    }
    void rendimentoPronto()
    {
        const QString foglio = cartella.write(QStringLiteral("Rendimento.xlsx"), "x");
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmP"), foglio);
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmY"), QStringLiteral("5"));
        ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmX"), QStringLiteral("3"));
    }
    QStringList chiamate;
    std::vector<SaldoProdotto> saldi;
    QString excel;
};

TEST_F(EsportazioneSaldiTest, TheMenuShowsThePanelWithTheSettingsFileAndTheCsvOption)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    ASSERT_TRUE(s.situazione().mValutato);
    ASSERT_TRUE(s.MuEspSaldi->isVisible());
    EXPECT_TRUE(s.pctExcel->isHidden());
    EXPECT_EQ(esp(QStringLiteral("EXT")), QStringLiteral("csv")); // the load selected the CSV option

    s.MuEspSaldi->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(s.pctExcel->isVisible());
    EXPECT_FALSE(s.Txt[3]->isEnabled()); // the main area waits for the panel
    EXPECT_EQ(e.lbFilxls->text(), gPathBase + QStringLiteral("/Saldi.csv"));
    EXPECT_TRUE(e.optTipo[1]->isChecked());
    EXPECT_FALSE(e.optTipo[0]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), e.CmdExcel[1]);
    if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
        s.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/pctExcel.png"));

    // The options write the extension at once and rename the file.
    testapp::clicca(e.optTipo[0]);
    EXPECT_EQ(esp(QStringLiteral("EXT")), QStringLiteral("xls"));
    EXPECT_EQ(e.lbFilxls->text(), gPathBase + QStringLiteral("/Saldi.xls"));
    testapp::clicca(e.optTipo[1]);
    EXPECT_EQ(esp(QStringLiteral("EXT")), QStringLiteral("csv"));

    testapp::clicca(e.CmdExcel[0]);
    EXPECT_TRUE(s.pctExcel->isHidden());
    EXPECT_TRUE(s.Txt[3]->isEnabled());
    EXPECT_TRUE(chiamate.isEmpty());
    EXPECT_TRUE(box.boxes().empty());
}

// An option is stored the moment it is clicked: the panel then closes by its "&USCITA" or F2 with
// nothing asked, whichever option was left chosen.
TEST_F(EsportazioneSaldiTest, AnOptionIsStoredAtOnceAndThePanelClosesWithoutAQuestion)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    const struct {
        const char *nome;
        std::vector<int> opzioni;
        const char *estensione;
    } casi[] = {
        {"XLS", {0}, "xls"},
        {"XLS, then CSV", {0, 1}, "csv"},
        {"CSV as it was", {1}, "csv"},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"USCITA", [&] { QTest::mouseClick(e.CmdExcel[0], Qt::LeftButton); }},
        {"F2", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
            s.MuEspSaldi->trigger();
            QApplication::processEvents();
            ASSERT_TRUE(s.pctExcel->isVisible());
            for (int o : c.opzioni)
                QTest::mouseClick(e.optTipo[std::size_t(o)], Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(esp(QStringLiteral("EXT")), QString::fromLatin1(c.estensione));
            via.esci();
            QApplication::processEvents();
            EXPECT_TRUE(s.pctExcel->isHidden());
            EXPECT_TRUE(s.isVisible());
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        }
    EXPECT_TRUE(chiamate.isEmpty());
}

TEST_F(EsportazioneSaldiTest, TheFileNamedAfterTheClientFollowsTheClientAndAnUpperCaseXlsPicksTheWorkbook)
{
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), QStringLiteral("/altrove/"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("FILE"), QStringLiteral("Mio"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("XLS"));
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    s.MuEspSaldi->trigger();
    EXPECT_TRUE(e.optTipo[0]->isChecked());
    EXPECT_EQ(e.lbFilxls->text(), cartella.file(QStringLiteral("testi")) + QStringLiteral("/XK000123.xls"));
    testapp::clicca(e.CmdExcel[1]);
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("XLS XK000123.xls 2 righe")});
    EXPECT_TRUE(s.pctExcel->isHidden());

    // Another client on the screen: reading the settings again names his own file, whatever the
    // label showed; a current client another step left counts for nothing.
    s.ValutaCliente(124, testestratti::giorno(2024, 1, 1), testestratti::giorno(2024, 6, 14));
    gCodCliente = 123;
    s.MuEspSaldi->trigger();
    EXPECT_EQ(QFileInfo(e.lbFilxls->text()).fileName(), QStringLiteral("XK000124.xls"));
    EXPECT_TRUE(box.boxes().empty());
}

// The balance workbook a client's deletion keeps aside is the one of any extension the routes write:
// the one set now, and those written while another was set.
TEST_F(EsportazioneSaldiTest, TheClientsDocumentsNameTheBalanceWorkbookOfEitherExtension)
{
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
    for (const char *estensione : {"XLS", "csv", "xlsx", "ods"}) {
        ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QString::fromLatin1(estensione));
        const QStringList documenti = DocumentiCliente(123);
        for (const char *nome : {"XK000123.xls", "XK000123.csv", "XK000123.xlsx", "XK000123.ods"})
            EXPECT_TRUE(documenti.contains(cartella.file(QStringLiteral("testi/")) + QLatin1String(nome)))
                << estensione << " " << nome << " " << documenti.join(QLatin1Char(' ')).toStdString();
    }
}

// The copies the workbook route keeps beside a workbook it could not replace are the client's
// documents too: his deletion moves them aside with him, and the next client given the code never
// meets them.
TEST_F(EsportazioneSaldiTest, TheKeptCopiesOfTheBalancesGoAsideWithTheDeletedClient)
{
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xls"));
    QDir().mkpath(cartella.file(QStringLiteral("testi")));
    const QStringList tenute = {cartella.write(QStringLiteral("testi/XK000123.saldi.xls"), "SALDI"),
                                cartella.write(QStringLiteral("testi/XK000123.saldi2.xlsx"), "SALDI")};
    const QString altrui = cartella.write(QStringLiteral("testi/XK000124.saldi.xls"), "ALTRO");
    const long long rossi = IdentitaCliente(gDbDati, 123);
    DocumentiInCancellazione documenti(123, rossi);
    QStringList nominati;
    for (const auto &[da, a] : documenti.spostamenti())
        nominati << da;
    for (const QString &f : tenute)
        EXPECT_TRUE(nominati.contains(f)) << f.toStdString() << " " << nominati.join(' ').toStdString();
    ASSERT_EQ(documenti.segna(), QString());
    ASSERT_TRUE(clienti::CancellaCliente(gDbDati, 123).riuscita);
    EXPECT_EQ(documenti.sposta(), QStringList());
    const QString messe = cartella.file(QStringLiteral("testi/ClientiCancellati/"));
    for (const QString &f : tenute)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(messe + QStringLiteral("XK000123.saldi_%1.xls").arg(rossi)));
    EXPECT_TRUE(QFileInfo::exists(messe + QStringLiteral("XK000123.saldi2_%1.xlsx").arg(rossi)));
    EXPECT_TRUE(QFileInfo::exists(altrui));
}

// A document of a client deleted under code 123 that could not be moved aside keeps its folder from
// the client given the code after him: the balance workbook named by the code is not written there,
// neither over his nor beside it (to be moved aside later as his); in another folder it is written.
TEST_F(EsportazioneSaldiTest, AFolderStillHoldingADeletedClientsDocumentGetsNoWorkbookOfTheNextClient)
{
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
    gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
    for (const char *c : {"testi", "fogli"})
        QDir().mkpath(cartella.file(QString::fromLatin1(c)));
    // ROSSI held code 123 before the client now under it: his record is gone.
    const auto rossi = static_cast<long long>(
        gDbDati.firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = 123"))
            .value()[0]
            .toDouble());
    gDbDati.execute(QStringLiteral(
        "UPDATE Clienti SET rowid = (SELECT MAX(rowid) + 1 FROM Clienti) WHERE CliCodice = 123"));
    const QString workbook = cartella.file(QStringLiteral("testi/XK000123.csv"));
    const auto contenuto = [](const QString &f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<nessuno>");
    };
    const struct {
        const char *cartella;
        const char *nome;
        bool scritto;
    } casi[] = {
        {"testi", "XK000123.csv", false}, {"testi", "SK000123.txt", false}, {"fogli", "XK000123.xls", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString dove = cartella.file(QString::fromLatin1(c.cartella));
        const QString suo = cartella.write(
            QString::fromLatin1(c.cartella) + QLatin1Char('/') + QLatin1String(c.nome), "ROSSI");
        // The place it goes is taken: his document stays, marked.
        const QFileInfo i(suo);
        QDir().mkpath(dove + QStringLiteral("/ClientiCancellati/") + i.completeBaseName() + QLatin1Char('_') +
                      QString::number(rossi) + QLatin1Char('.') + i.suffix());
        cartella.write(QString::fromLatin1(c.cartella) +
                           QStringLiteral("/ClientiCancellati/000123_%1_altro.cancellazione").arg(rossi),
                       "");
        testsupport::FakeLauncher lanciatore;
        testsupport::ScriptedDialogs box;
        if (!c.scritto) box.answer(forms::vbOK);
        {
            SitCliente s;
            testestratti::MostraSituazione(s);
            testapp::clicca(s.cmdEspSaldi);
        }
        EXPECT_EQ(contenuto(suo), "ROSSI");
        if (c.scritto) {
            EXPECT_TRUE(contenuto(workbook).startsWith("Cliente;123;ROSSI MARIO;"));
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_EQ(lanciatore.calls.size(), 1u);
        } else {
            EXPECT_EQ(box.boxes().size(), 1u);
            EXPECT_TRUE(box.lastBox().prompt.startsWith(
                QStringLiteral("I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE 123 NON SONO ANCORA")))
                << box.lastBox().prompt.toStdString();
            EXPECT_EQ(contenuto(workbook), c.nome == QLatin1String("XK000123.csv") ? "ROSSI" : "<nessuno>");
            EXPECT_TRUE(lanciatore.calls.empty());
        }
        QFile::remove(suo);
        QFile::remove(workbook);
        QDir(dove + QStringLiteral("/ClientiCancellati")).removeRecursively();
    }
    gPathFogli.clear();
}

TEST_F(EsportazioneSaldiTest, TheChooserWritesFolderNameAndExtensionAndCancelChangesNothing)
{
    struct Caso {
        QString scelto; // "" cancels
        QString file, estensione, etichetta;
    };
    const QString dati = cartella.file(QStringLiteral("dati"));
    QDir().mkpath(dati);
    const std::vector<Caso> casi{
        {dati + QStringLiteral("/Saldi.csv"), QStringLiteral("Saldi"), QStringLiteral("csv"),
         dati + QStringLiteral("/Saldi.csv")},
        {dati + QStringLiteral("/Conti.xlsx"), QStringLiteral("Conti"), QStringLiteral("xlsx"),
         dati + QStringLiteral("/Conti.xlsx")},
        // A name typed without extension takes the one of the settings, as the dialog adds it.
        {dati + QStringLiteral("/SaldiMarzo"), QStringLiteral("SaldiMarzo"), QStringLiteral("xlsx"),
         dati + QStringLiteral("/SaldiMarzo.xlsx")},
        {dati + QStringLiteral("/Saldi.txt"), QStringLiteral("Saldi"), QStringLiteral("txt"),
         dati + QStringLiteral("/Saldi.txt")},
        {QString(), QStringLiteral("Saldi"), QStringLiteral("txt"), dati + QStringLiteral("/Saldi.txt")},
    };
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    s.MuEspSaldi->trigger();
    QString titolo, iniziale;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.scelto.toStdString());
        box.onModal(QStringLiteral("CmmDlg"), [&](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            titolo = f.windowTitle();
            iniziale = f.selectedFiles().value(0);
            if (c.scelto.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(c.scelto);
            return int(QDialog::Accepted);
        });
        testapp::clicca(e.lbFilxls);
        EXPECT_EQ(titolo, QStringLiteral("FILE SU CUI ESPORTARE I SALDI"));
        EXPECT_EQ(e.lbFilxls->text(), c.etichetta);
        EXPECT_EQ(esp(QStringLiteral("PATH")), dati);
        EXPECT_EQ(esp(QStringLiteral("FILE")), c.file);
        EXPECT_EQ(esp(QStringLiteral("EXT")), c.estensione);
    }
    // The dialog opened on the file of the settings.
    EXPECT_EQ(QFileInfo(iniziale).fileName(), QStringLiteral("Saldi.txt"));

    // A text file names no route: the export says so and closes the panel.
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[1]);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ESTENSIONE 'txt' NON GESTITA: SCEGLIERE XLS O CSV"));
    EXPECT_TRUE(s.pctExcel->isHidden());
    EXPECT_TRUE(chiamate.isEmpty());
}

TEST_F(EsportazioneSaldiTest, TheDispatcherSendsEachExtensionToItsRoute)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    const std::vector<std::pair<QString, QString>> casi{
        {QStringLiteral("xls"), QStringLiteral("XLS")}, {QStringLiteral("xlsx"), QStringLiteral("XLS")},
        {QStringLiteral("ods"), QStringLiteral("XLS")}, {QStringLiteral("CSV"), QStringLiteral("CSV")},
        {QStringLiteral("Rdm"), QStringLiteral("RDM")},
    };
    for (const auto &[estensione, rotta] : casi) {
        chiamate.clear();
        s.MuEspSaldi->trigger();
        e.EsportaSaldi(estensione);
        EXPECT_EQ(chiamate.size(), 1) << estensione;
        EXPECT_TRUE(chiamate.value(0).startsWith(rotta + QStringLiteral(" Saldi.csv 2 righe"))) << estensione;
        EXPECT_TRUE(s.pctExcel->isHidden()) << estensione;
    }
    chiamate.clear();
    box.answer(forms::vbOK);
    e.EsportaSaldi(QStringLiteral("txt"));
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ESTENSIONE 'txt' NON GESTITA: SCEGLIERE XLS O CSV"));
    EXPECT_TRUE(chiamate.isEmpty());

    // The main button exports at once, without the panel.
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
    testapp::clicca(s.cmdEspSaldi);
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("CSV Saldi.csv 2 righe")});
    EXPECT_TRUE(s.pctExcel->isHidden());
    // The route gets the per-product figures: 100 units at 12 and 50 at 11, paid in at the start.
    ASSERT_EQ(saldi.size(), 2u);
    std::sort(saldi.begin(), saldi.end(), [](const auto &a, const auto &b) { return a.codice < b.codice; });
    EXPECT_EQ(saldi[0].codice, QStringLiteral("0001"));
    EXPECT_DOUBLE_EQ(saldi[0].saldo, 1200);
    EXPECT_DOUBLE_EQ(saldi[1].saldo, 550);
    EXPECT_DOUBLE_EQ(saldi[0].versato, 1000);
}

TEST_F(EsportazioneSaldiTest, OpenedFromTheCheckTheMandateSegmentsReadTheChecksCopy)
{
    testsupport::ScriptedDialogs box;
    {
        SitCliente estrazione;
        apri(estrazione);
    }
    testsituazione::ComeApertaDalControllo();
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    QStringList segmenti;
    auto percorsi = std::make_unique<PercorsiRegistrati>(chiamate, saldi);
    percorsi->segmenti = &segmenti;
    e.impostaPercorsi(std::move(percorsi));
    s.MuEspSaldi->trigger();
    e.EsportaSaldi(QStringLiteral("CSV"));
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(segmenti.size(), 1);
    EXPECT_TRUE(segmenti[0].contains(QStringLiteral(";M1;10/01/24;"))) << segmenti[0].toStdString();
}

TEST_F(EsportazioneSaldiTest, NothingValuedOrAnUnreadableValuationIsSaidAndClosesThePanel)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    gDbWork.execute(QStringLiteral("DELETE FROM MovimentiFinti"));
    s.MuEspSaldi->trigger();
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[1]);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUN SALDO DA ESPORTARE"));
    EXPECT_TRUE(s.pctExcel->isHidden());

    gDbWork.execute(QStringLiteral("ALTER TABLE MovimentiFinti RENAME TO MovimentiFintiAltrove"));

    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovimentiFinti RENAME TO MovimentiFintiAltroveStato"),
                    {}, false);
    s.MuEspSaldi->trigger();
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[1]);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("Errore "))) << box.lastBox().prompt;
    EXPECT_TRUE(s.pctExcel->isHidden());
    EXPECT_TRUE(s.Txt[3]->isEnabled());
    gDbWork.execute(QStringLiteral("ALTER TABLE MovimentiFintiAltrove RENAME TO MovimentiFinti"));
    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovimentiFintiAltroveStato RENAME TO MovimentiFinti"),
                    {}, false);
    EXPECT_TRUE(chiamate.isEmpty());
}

TEST_F(EsportazioneSaldiTest, TheYieldButtonChecksTheWorkbookThenRunsTheYieldRoute)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    s.MuEspSaldi->trigger();
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[3]);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio"));
    EXPECT_TRUE(chiamate.isEmpty());

    rendimentoPronto();
    testapp::clicca(e.CmdExcel[3]);
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("RDM Saldi.csv 2 righe")});
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(s.pctExcel->isHidden());
}

TEST_F(EsportazioneSaldiTest, ANewlyTypedClientRunsTheYieldOnceAfterItsValuation)
{
    gCodCliente = 0;
    rendimentoPronto();
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    EXPECT_TRUE(chiamate.isEmpty());
    lascia(s, 1, QStringLiteral("123"));
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("RDM Saldi.csv 2 righe auto")});

    // The same client confirmed again is no new client.
    lascia(s, 1, QStringLiteral("123"));
    EXPECT_EQ(chiamate.size(), 1);
    lascia(s, 1, QStringLiteral("124"));
    EXPECT_EQ(chiamate.size(), 2);
    EXPECT_EQ(chiamate.value(1), QStringLiteral("RDM Saldi.csv 1 righe auto"));

    // Without a workbook the automatic run says nothing; without the exports it does not run.
    ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldRmP"), QString());
    lascia(s, 1, QStringLiteral("123"));
    EXPECT_EQ(chiamate.size(), 2);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(EsportazioneSaldi::di(s)->rendimentoAutomatico());
}

TEST_F(EsportazioneSaldiTest, WithoutTheExportsANewClientRunsNothing)
{
    ini(QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("N"));
    gCodCliente = 0;
    rendimentoPronto();
    testsupport::ScriptedDialogs box;
    SitCliente s;
    apri(s);
    lascia(s, 1, QStringLiteral("123"));
    EXPECT_TRUE(s.situazione().mValutato);
    EXPECT_FALSE(s.cmdEspSaldi->isVisible());
    EXPECT_TRUE(chiamate.isEmpty());
}

TEST_F(EsportazioneSaldiTest, ParametersOpenTheLayoutScreenThenThePanelReadsTheSettingsAgain)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    s.MuEspSaldi->trigger();
    box.onModal(QStringLiteral("ProdExpo"), [](QDialog &) {
        ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("FILE"), QStringLiteral("Nuovo"));
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldiG"), QStringLiteral("15"));
        return int(QDialog::Accepted);
    });
    testapp::clicca(e.CmdExcel[2]);
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_TRUE(s.pctExcel->isVisible());
    EXPECT_EQ(e.lbFilxls->text(), gPathBase + QStringLiteral("/Nuovo.csv"));
    EXPECT_EQ(e.impostazioni().giorni, 15);
}

TEST_F(EsportazioneSaldiTest, TheCsvRouteWritesTheFileAndOpensItWithTheTwoWorkbooks)
{
    const QString uscita = uscitaCsv();
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    const QString file = uscita + QStringLiteral("/Saldi.csv");

    testapp::clicca(s.cmdEspSaldi);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray testo = f.readAll();
    f.close();
    EXPECT_TRUE(testo.startsWith("Cliente;123;ROSSI MARIO;;\r\n")) << testo.left(80).toStdString();
    // The weekly series closes the file, its heading on line 600; the rows kept free before it
    // and before the categories hold nothing, not even a blank.
    const QList<QByteArray> linee = testo.split('\n');
    EXPECT_EQ(linee.value(599), QByteArray("DATA;SALDO;MOVIMENTATO\r"));
    qsizetype categorie = -1;
    int vuote = 0;
    for (qsizetype n = 0; n < linee.size(); ++n) {
        if (linee[n].startsWith("Categorie;")) categorie = n;
        if (linee[n] == "\r") ++vuote;
        ASSERT_NE(linee[n], QByteArray(" \r")) << "line " << n + 1 << " holds one blank";
    }
    EXPECT_GT(vuote, 500);
    // The category block still begins on the sheet row its table names, near row 400.
    EXPECT_GE(categorie, 397);
    EXPECT_LT(categorie, 410);
    EXPECT_TRUE(box.boxes().empty());
    ASSERT_EQ(lanciatore.calls.size(), 1u);
    EXPECT_EQ(lanciatore.calls[0].program, excel);
    EXPECT_EQ(lanciatore.calls[0].arguments, (QStringList{file, QStringLiteral("/fogli/Grafici.xls")}));

    // A spreadsheet holding the file open: told, the file kept, nothing started.
    const QString blocco = cartella.write(QStringLiteral("uscita/.~lock.Saldi.csv#"), "x");
    box.answer(forms::vbOK);
    testapp::clicca(s.cmdEspSaldi);
    EXPECT_TRUE(
        box.lastBox().prompt.startsWith(QStringLiteral("Il file ") + file + QStringLiteral(" è in uso\n")));
    EXPECT_EQ(lanciatore.calls.size(), 1u);
    QFile::remove(blocco);

    // The weekly series failing without a reference series: told with its context, nothing started.
    gDbWork.execute(QStringLiteral("ALTER TABLE MovWeek RENAME TO MovWeekAltrove"));
    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovWeek RENAME TO MovWeekAltroveStato"), {}, false);
    box.answer(forms::vbOK);
    testapp::clicca(s.cmdEspSaldi);
    EXPECT_TRUE(
        box.lastBox().prompt.startsWith(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MOVWEEK")))
        << box.lastBox().prompt.toStdString();
    EXPECT_EQ(lanciatore.calls.size(), 1u);
    gDbWork.execute(QStringLiteral("ALTER TABLE MovWeekAltrove RENAME TO MovWeek"));
    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovWeekAltroveStato RENAME TO MovWeek"), {}, false);

    // A folder that is not there: told, nothing started.
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), cartella.file(QStringLiteral("manca")));
    box.answer(forms::vbOK);
    testapp::clicca(s.cmdEspSaldi);
    EXPECT_EQ(box.boxes().size(), 3u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral(" è in uso\n70: ")));
    EXPECT_EQ(lanciatore.calls.size(), 1u);
    EXPECT_TRUE(s.pctExcel->isHidden());
}

// The totals line stands over the product lines it sums: with a reinvestment (R), gains and losses
// (X) and a switch, the balance since 01/01/1900 is the sum of the lines' balances.
TEST_F(EsportazioneSaldiTest, TheCsvTotalIsTheSumOfItsProductLines)
{
    const double d = vb::DateSerial(2024, 3, 1).serial();
    libro.reinvestimento(QStringLiteral("M1"), d, 60, 5);
    libro.plusvalenza(QStringLiteral("M1"), d + 5, 36, 3);
    libro.minusvalenza(QStringLiteral("M2"), d + 10, 22, 2);
    libro.switchUscita(QStringLiteral("M1"), d + 20, 120, 10);
    libro.switchEntrata(QStringLiteral("M2"), d + 20, 120, 11);
    const QString uscita = uscitaCsv();
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);

    testapp::clicca(s.cmdEspSaldi);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    QStringList righe;
    ASSERT_TRUE(leggiCsv(uscita + QStringLiteral("/Saldi.csv"), righe));
    const auto importo = [](const QString &t) {
        return QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    const QStringList totali = righe.value(1).split(QLatin1Char(';'));
    ASSERT_EQ(totali.value(0), QStringLiteral("Saldo Totale"));
    double somma = 0;
    QStringList prodotti;
    for (int n = 4; n < righe.size() && !righe[n].startsWith(QStringLiteral("Categorie;")); ++n) {
        // Product lines have 34 columns; blank and zero lines are not products held.
        const QStringList c = righe[n].split(QLatin1Char(';'));
        if (c.size() < 34) continue;
        prodotti << c[0];
        somma += importo(c[2]);
    }
    EXPECT_EQ(prodotti.size(), 2) << righe.mid(0, 10).join(QLatin1Char('|')).toStdString();
    // M1: 100 - 10 units and 3 of gain at 12; M2: 50 + 11 units at 11, 2 of loss.
    EXPECT_NEAR(somma, 90 * 12 + 36 + 61 * 11 - 22, 0.005);
    EXPECT_NEAR(importo(totali.value(2)), somma, 0.005);
}

// A bond between two coupons on a new installation: the coupon accrued to the end date is in the
// situation's balance (which the statement's heading and the pies' total show), in the statement's
// row of the bond and in the balance CSV, its product line and its total alike.
TEST_F(EsportazioneSaldiTest, TheAccruedCouponIsInTheBalanceEverywhere)
{
    libro.prodotto(QStringLiteral("BTP1"));
    libro.mandatoCedola(QStringLiteral("MC"), QStringLiteral("BTP1"), 36, 6, 2); // 36 every 6 months
    gDbDati.execute(QStringLiteral("UPDATE Cointestatari SET CoCliente = 123 WHERE CoMandato = 'MC'"));
    libro.versamento(QStringLiteral("MC"), vb::DateSerial(2024, 1, 10).serial(), 1000, 10, {.indice = 100});
    libro.indice(QStringLiteral("BTP1"), vb::DateSerial(2024, 1, 2).serial(), 100);
    // 90 days of 180 since the last coupon on the end date, 14/06/2024: 18 accrued.
    libro.cedola(QStringLiteral("MC"), vb::DateSerial(2024, 3, 16).serial(), 3, 36);
    const QString uscita = uscitaCsv();
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

    const auto finti = gDbWork.firstRow(
        QStringLiteral("SELECT FinQuote, FinRNetto FROM MovimentiFinti WHERE FinMandato = 'MC'"));
    ASSERT_TRUE(finti);
    EXPECT_DOUBLE_EQ((*finti)[0].toDouble(), 10);
    EXPECT_NEAR((*finti)[1].toDouble(), 18, 1e-9);
    // M1 1.200 and M2 550 of the fixture, and the bond's 1.000 with its 18 accrued.
    EXPECT_NEAR(s.situazione().mSaldoTotale, 1200 + 550 + 1018, 0.005);

    // The statement per mandate, as its report reads it while the preview shows it.
    preparaReportEstratto();
    QList<QStringList> stampe;
    double saldoTesta = 0, saldoBond = 0;
    testestratti::CatturaAnteprime(box, stampe, 1, [&] {
        if (const auto t = gDbWork.firstRow(QStringLiteral("SELECT TNumero4 FROM PrtTesta")))
            saldoTesta = (*t)[0].toDouble();
        if (const auto c =
                gDbWork.firstRow(QStringLiteral("SELECT CNumero4 FROM PrtCorpo WHERE CCampo2 = 'MC'")))
            saldoBond = (*c)[0].toDouble();
    });
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 1);
    EXPECT_NEAR(saldoTesta, 2768, 0.005);
    EXPECT_NEAR(saldoBond, 1018, 0.005);

    testapp::clicca(s.cmdEspSaldi);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    QStringList righe;
    ASSERT_TRUE(leggiCsv(uscita + QStringLiteral("/Saldi.csv"), righe));
    EXPECT_TRUE(righe.value(1).startsWith(QStringLiteral("Saldo Totale;;2.768,00;")))
        << righe.value(1).toStdString();
    const QStringList bond = righe.filter(QRegularExpression(QStringLiteral("^[^;]*;[^;]*;1\\.018,00;")));
    EXPECT_EQ(bond.size(), 1) << righe.mid(0, 10).join(QLatin1Char('|')).toStdString();

    // Closed, the screen takes its accrued coupon back out of the movements it valued: a situation
    // opened again on that same extract (as the check hands over its own) counts the coupon once,
    // in its own copy, never in the check's table.
    s.close();
    QApplication::processEvents();
    EXPECT_EQ(
        (*gDbWork.firstRow(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCausale = 'RTT'")))[0]
            .toLong(),
        0);
    testsituazione::ComeApertaDalControllo();
    const QString rateo = QStringLiteral("SELECT COUNT(*) FROM MovCkPersCli WHERE MovCausale = 'RTT'");
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        SitCliente ancora;
        testestratti::MostraSituazione(ancora);
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        EXPECT_NEAR(ancora.situazione().mSaldoTotale, 2768, 0.005);
        EXPECT_EQ((*gDbWork.firstRow(rateo))[0].toLong(), 0);
        EXPECT_EQ(
            (*gDbWork.firstRow(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCausale = 'RTT'")))[0]
                .toLong(),
            1);
        ancora.close();
        QApplication::processEvents();
        EXPECT_EQ((*gDbWork.firstRow(rateo))[0].toLong(), 0);
    }
}

} // namespace

TEST_F(EsportazioneSaldiTest, TheWorkbookRouteFillsACopyAndOpensTheWorkbookKeptOrReplaced)
{
    const QString uscita = cartella.file(QStringLiteral("uscita"));
    QDir().mkpath(uscita);
    const QString excel = cartella.write(QStringLiteral("excel"), "#!/bin/sh\n");
    const QString file = cartella.write(QStringLiteral("uscita/Saldi.xls"), "originale");
    ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), excel);
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), uscita);
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xls"));
    testsupport::FakeLauncher lanciatore;
    testsupport::FakeSheetBridge ponte;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    EsportazioneSaldi &e = *EsportazioneSaldi::di(s);

    for (int risposta : {vb::vbNo, vb::vbYes}) {
        s.MuEspSaldi->trigger();
        box.answer(risposta);
        testapp::clicca(e.CmdExcel[1]);
        ASSERT_FALSE(box.boxes().empty());
        EXPECT_EQ(box.lastBox().prompt, "SALVARE I SALDI NEL FILE\n" + QDir::toNativeSeparators(file) + "?");
        EXPECT_EQ(box.lastBox().defaultButton, 1);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray letto = f.readAll();
        if (risposta == vb::vbNo)
            EXPECT_EQ(letto, "originale");
        else
            EXPECT_TRUE(letto.startsWith("[Foglio1]\nZ1=ROSSI MARIO")) << letto.toStdString();
        EXPECT_TRUE(s.pctExcel->isHidden());
    }
    EXPECT_EQ(QDir(uscita).entryList(QDir::Files), QStringList{"Saldi.xls"});
    ASSERT_EQ(lanciatore.calls.size(), 2u);
    EXPECT_EQ(lanciatore.calls[1].program, excel);
    EXPECT_EQ(lanciatore.calls[1].arguments, QStringList{file});

    // Without LibreOffice: the message, nothing opened.
    ponte.status = sheet::SheetStatus::SpreadsheetMissing;
    box.answer(forms::vbOK);
    testapp::clicca(s.cmdEspSaldi);
    EXPECT_EQ(box.lastBox().prompt, kMessaggioLibreOffice);
    EXPECT_EQ(lanciatore.calls.size(), 2u);
}

// Without the prepared TEMP the workbook's temporary copies (his name and balances) would go to the
// system's temporary folder: the export names the folder out of reach and fills nothing.
TEST_F(EsportazioneSaldiTest, WithoutThePreparedTempTheWorkbookIsNotFilled)
{
    const QString uscita = cartella.file(QStringLiteral("uscita"));
    QDir().mkpath(uscita);
    const QString file = cartella.write(QStringLiteral("uscita/Saldi.xls"), "originale");
    ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"),
        cartella.write(QStringLiteral("excel"), "#!/bin/sh\n"));
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), uscita);
    ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xls"));
    testsupport::FakeLauncher lanciatore;
    testsupport::FakeSheetBridge ponte;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    EsportazioneSaldi &e = *EsportazioneSaldi::di(s);
    gPathTemp.clear();
    s.MuEspSaldi->trigger();
    box.answer(vb::vbOK);
    testapp::clicca(e.CmdExcel[1]);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("CARTELLA TEMP NON RAGGIUNGIBILE: ")))
        << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(ponte.jobs.empty());
    EXPECT_TRUE(lanciatore.calls.empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "originale");
}

TEST_F(EsportazioneSaldiTest, TheYieldIsStoredAndTheAutomaticRunTellsAFailureOncePerOpening)
{
    gCodCliente = 0;
    rendimentoPronto();
    gDbDati.execute(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 6, 26)"));
    testsupport::FakeSheetBridge ponte;
    ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
    ponte.recalculate = [](std::vector<testsupport::FakeSheetBridge::Sheet> &fogli) {
        fogli[0].cells[{5, 3}] = testsupport::FakeSheetBridge::number(6.254);
        fogli[0].cells[{6, 3}] = testsupport::FakeSheetBridge::text(QStringLiteral("12,5"));
    };
    testsupport::ScriptedDialogs box;
    {
        SitCliente s;
        testestratti::MostraSituazione(s);
        lascia(s, 1, QStringLiteral("123"));
        ASSERT_EQ(ponte.jobs.size(), 1u);
        EXPECT_TRUE(ponte.jobs[0].recalculate);
        EXPECT_TRUE(ponte.jobs[0].storeTo.isEmpty());
        EXPECT_TRUE(box.boxes().empty());
        const auto riga =
            gDbDati.firstRow(QStringLiteral("SELECT PpPercRendim, PpPercVarian FROM PersPortafoglio WHERE "
                                            "PpCliente = 123 AND PpMandato = ?"),
                             {personalizzazione::kChiaveTotale});
        ASSERT_TRUE(riga.has_value());
        EXPECT_DOUBLE_EQ((*riga)[0].toDouble(), 6.25);
        EXPECT_DOUBLE_EQ((*riga)[1].toDouble(), 12.5);

        // Without LibreOffice the automatic runs say so once; the button every time.
        ponte.status = sheet::SheetStatus::SpreadsheetMissing;
        box.answer(forms::vbOK);
        lascia(s, 1, QStringLiteral("124"));
        lascia(s, 1, QStringLiteral("123"));
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, kMessaggioLibreOffice);
        EsportazioneSaldi &e = *EsportazioneSaldi::di(s);
        s.MuEspSaldi->trigger();
        box.answer(forms::vbOK);
        testapp::clicca(e.CmdExcel[3]);
        EXPECT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(ponte.jobs.size(), 4u);
    }
    // A new opening of the screen tells it again.
    gCodCliente = 0;
    SitCliente s;
    testestratti::MostraSituazione(s);
    box.answer(forms::vbOK);
    lascia(s, 1, QStringLiteral("124"));
    EXPECT_EQ(box.boxes().size(), 3u);
}

// A product added to the layout (PARAMETRI, then its update) while the situation is open reaches
// the yield's sheet at once; a layout without the client's products gives no yield at all.
TEST_F(EsportazioneSaldiTest, TheYieldFillsTheSheetByTheLayoutAsItIsWhenItRuns)
{
    rendimentoPronto();
    testsupport::FakeSheetBridge ponte;
    ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
    ponte.recalculate = [](std::vector<testsupport::FakeSheetBridge::Sheet> &fogli) {
        fogli[0].cells[{5, 3}] = testsupport::FakeSheetBridge::number(7.5);
        fogli[0].cells[{6, 3}] = testsupport::FakeSheetBridge::number(2);
    };
    testsupport::ScriptedDialogs box;
    const auto rendimento = [] {
        const auto riga =
            gDbDati.firstRow(QStringLiteral("SELECT PpPercRendim, PpPercVarian FROM PersPortafoglio WHERE "
                                            "PpCliente = 123 AND PpMandato = ?"),
                             {personalizzazione::kChiaveTotale});
        return riga ? QStringLiteral("%1|%2").arg((*riga)[0].toDouble()).arg((*riga)[1].toDouble())
                    : QString();
    };
    SitCliente s;
    testestratti::MostraSituazione(s);
    EsportazioneSaldi &e = *EsportazioneSaldi::di(s);

    // The layout as the situation opened holds none of the client's products: refused, nothing stored.
    s.MuEspSaldi->trigger();
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[3]);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.endsWith("RENDIMENTO E VARIANZA NON AGGIORNATI"))
        << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(ponte.jobs.empty());
    EXPECT_EQ(rendimento(), QString());

    gDbDati.execute(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0002', 7, 26)"));
    s.MuEspSaldi->trigger();
    testapp::clicca(e.CmdExcel[3]);
    EXPECT_EQ(box.boxes().size(), 1u);
    ASSERT_EQ(ponte.jobs.size(), 1u);
    EXPECT_TRUE(testsupport::FakeSheetBridge::dump(ponte.filled[0]).contains(QStringLiteral("Z7=550")))
        << testsupport::FakeSheetBridge::dump(ponte.filled[0]).join(' ').toStdString();
    EXPECT_EQ(rendimento(), QStringLiteral("7.5|2"));
}

// Alt+E is in the button "&ESPORTA" and the menu "&Esporta", Alt+U in "&USCITA" and "&Uscita":
// each press selects the next of the two, round again, and nothing acts until Enter. Enter on the
// menu "&Esporta" opens the panel, exporting nothing; with the panel open its exit alone has Alt+U,
// which closes it; the situation then leaves by Alt+U twice and Space (Enter is the situation's
// own key there, which moves on whatever has the focus).
TEST_F(EsportazioneSaldiTest, AltEAndAltUSelectAndEnterActs)
{
    testsupport::ScriptedDialogs box;
    SitCliente s;
    EsportazioneSaldi &e = apri(s);
    ASSERT_TRUE(s.cmdEspSaldi->isVisible());
    ASSERT_TRUE(s.MuEspSaldi->isVisible());
    s.activateWindow();
    QApplication::processEvents();
    auto *barra = s.findChild<QMenuBar *>();
    ASSERT_NE(barra, nullptr);

    QTest::keyClick(s.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_EQ(barra->activeAction(), s.MuEspSaldi);
    EXPECT_FALSE(s.pctExcel->isVisible());
    QTest::keyClick(s.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdEspSaldi);
    EXPECT_FALSE(s.pctExcel->isVisible());
    QTest::keyClick(s.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_EQ(barra->activeAction(), s.MuEspSaldi);
    EXPECT_TRUE(chiamate.isEmpty());
    QWidget *fuoco = QApplication::focusWidget();
    QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(&s), Qt::Key_Return);
    QTest::qWait(250);
    EXPECT_TRUE(s.pctExcel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), e.CmdExcel[1]);
    EXPECT_TRUE(chiamate.isEmpty());

    QTest::keyClick(s.windowHandle(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(250);
    EXPECT_TRUE(s.pctExcel->isHidden());
    EXPECT_TRUE(s.isVisible());

    QTest::keyClick(s.windowHandle(), Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(s.windowHandle(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_TRUE(s.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), s.CmdRp);
    QTest::keyClick(s.CmdRp, Qt::Key_Space);
    QTest::qWait(250);
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(chiamate.isEmpty());
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

namespace
{

// The product lines' balances of a balance CSV, summed, and its total.
struct SommeCsv {
    double righe = 0;
    double totale = -1;
};
SommeCsv sommeCsv(const QStringList &righe)
{
    const auto importo = [](const QString &t) {
        return QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    SommeCsv s;
    const QStringList totali = righe.value(1).split(QLatin1Char(';'));
    if (totali.value(0) == QLatin1String("Saldo Totale")) s.totale = importo(totali.value(2));
    for (int n = 4; n < righe.size() && !righe[n].startsWith(QStringLiteral("Categorie;")); ++n) {
        const QStringList c = righe[n].split(QLatin1Char(';'));
        if (c.size() >= 34) s.righe += importo(c[2]);
    }
    return s;
}

// The group view of 123 and 124 (group 4): every export is the group's. The balance CSV names the
// group with no member's code, co-holder or intervention, and its total is the group's, its lines'
// sum; the grid export bears no member's code, "&Foglio" opens no member's sheet, and the yield is
// stored in no member's limits.
TEST_F(EsportazioneSaldiTest, TheGroupViewsExportsAreTheGroups)
{
    libro.membroSquadra(4, 123);
    libro.membroSquadra(4, 124);
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '4' WHERE CliCodice IN (123, 124)"));
    gDbVisite.execute(QStringLiteral(
        "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('A1', 'TELEFONARE', 255)"));
    gDbVisite.execute(
        QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (123, 'A1', ' '), "
                       "(124, 'A1', ' ')"));
    gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
    QDir().mkpath(gPathFogli);
    cartella.write(QStringLiteral("fogli/XK000123.xls"), "\n");
    cartella.write(QStringLiteral("fogli/XK000124.xls"), "\n");
    const QString uscita = uscitaCsv();
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    testsupport::ScegliGruppo(box, s);
    ASSERT_TRUE(s.situazione().vistaGruppo);
    ASSERT_EQ(s.Txt[2]->text(), QStringLiteral("GRUPPO 4"));
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

    testapp::clicca(s.cmdEspSaldi);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    QStringList righe;
    ASSERT_TRUE(leggiCsv(uscita + QStringLiteral("/Saldi.csv"), righe));
    EXPECT_EQ(righe.value(0), QStringLiteral("Cliente;;GRUPPO 4;;"));
    const SommeCsv somme = sommeCsv(righe);
    // M1 100 units and M3 70 units of 0001 at 12, M2 50 units of 0002 at 11.
    EXPECT_NEAR(somme.righe, 170 * 12 + 50 * 11, 0.005);
    EXPECT_NEAR(somme.totale, somme.righe, 0.005) << righe.value(1).toStdString();
    EXPECT_TRUE(righe.value(1).contains(QStringLiteral(";Versato;2.200,00;")))
        << righe.value(1).toStdString();

    // The grid export and the client sheet.
    const std::size_t chiamate = lanciatore.calls.size();
    s.Msc_Stampa[8]->trigger();
    ASSERT_EQ(lanciatore.calls.size(), chiamate + 1);
    EXPECT_EQ(QFileInfo(lanciatore.calls.back().arguments.value(0)).fileName(), QStringLiteral("expsxc.csv"));
    s.MuSchXls->trigger();
    EXPECT_EQ(lanciatore.calls.size(), chiamate + 1) << "a group has no client sheet";
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

    // The yield: refused, nothing stored for a member.
    rendimentoPronto();
    gDbDati.execute(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 6, 26)"));
    testsupport::FakeSheetBridge ponte;
    ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
    EsportazioneSaldi &e = *EsportazioneSaldi::di(s);
    s.MuEspSaldi->trigger();
    box.answer(forms::vbOK);
    testapp::clicca(e.CmdExcel[3]);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.endsWith(QStringLiteral("NON AGGIORNATI")))
        << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(ponte.jobs.empty());
    EXPECT_FALSE(gDbDati
                     .firstRow(QStringLiteral("SELECT PpCliente FROM PersPortafoglio WHERE PpMandato = ?"),
                               {personalizzazione::kChiaveTotale})
                     .has_value());
    gPathFogli.clear();
}

// A co-holder chosen under "squadra": his own record goes with his figures (risk class, group,
// menus), and the exports then name him, not the client shown before.
TEST_F(EsportazioneSaldiTest, AChosenCoHolderIsReadBeforeHisFiguresAndTheExportsNameHim)
{
    // 123 and 124 hold M3 together; 124 is in group 7 with a risk class, 123 in no group.
    gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                   "('M3', 123, 0)"));
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '7', CliRischio = 'A', "
                                   "CliRischioData = ? WHERE CliCodice = 124"),
                    {dao::Value(static_cast<long long>(vb::DateSerial(2024, 3, 1).day()))});
    libro.membroSquadra(7, 124);
    rendimentoPronto();
    gDbDati.execute(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 6, 26)"));
    const QString uscita = uscitaCsv();
    testsupport::FakeLauncher lanciatore;
    testsupport::FakeSheetBridge ponte;
    ponte.sheets = {{QStringLiteral("Portafoglio"), {}}, {QStringLiteral("Risultati"), {}}};
    ponte.recalculate = [](std::vector<testsupport::FakeSheetBridge::Sheet> &fogli) {
        fogli[0].cells[{5, 3}] = testsupport::FakeSheetBridge::number(4);
        fogli[0].cells[{6, 3}] = testsupport::FakeSheetBridge::number(1);
    };
    testsupport::ScriptedDialogs box;
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(s.lbTeam->text(), QString());
    ASSERT_FALSE(s.windowTitle().contains(QStringLiteral("Risc.=")));
    s.cmdSquad->click();
    QListWidgetItem *riga = s.ListSquad->findItems(QStringLiteral("   124"), Qt::MatchStartsWith).value(0);
    ASSERT_TRUE(riga);
    emit s.ListSquad->itemClicked(riga);
    ASSERT_EQ(s.Txt[1]->text(), QStringLiteral("124"));
    EXPECT_TRUE(s.windowTitle().contains(QStringLiteral(" | Risc.= A - 01/03/24")))
        << s.windowTitle().toStdString();
    EXPECT_EQ(s.lbTeam->text(), QStringLiteral("7"));
    EXPECT_TRUE(s.Msc_team->isVisible());
    EXPECT_EQ(s.situazione().mPrimoMovimento, std::int32_t(vb::DateSerial(2024, 2, 10).day()))
        << "his first movement, not the first client's";

    testapp::clicca(s.cmdEspSaldi);
    QStringList righe;
    ASSERT_TRUE(leggiCsv(uscita + QStringLiteral("/Saldi.csv"), righe));
    EXPECT_EQ(righe.value(0), QStringLiteral("Cliente;124;ROSSI PAOLA;ROSSI MARIO;"));
    EsportazioneSaldi &e = *EsportazioneSaldi::di(s);
    s.MuEspSaldi->trigger();
    testapp::clicca(e.CmdExcel[3]);
    ASSERT_EQ(ponte.jobs.size(), 1u);
    EXPECT_TRUE(
        testsupport::FakeSheetBridge::dump(ponte.filled[0]).contains(QStringLiteral("Z1=ROSSI PAOLA")))
        << testsupport::FakeSheetBridge::dump(ponte.filled[0]).join(' ').toStdString();
    EXPECT_TRUE(
        gDbDati
            .firstRow(QStringLiteral("SELECT PpCliente FROM PersPortafoglio WHERE PpCliente = 124 AND "
                                     "PpMandato = ?"),
                      {personalizzazione::kChiaveTotale})
            .has_value());
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace

namespace
{

// What the start-up could not prepare, or cannot tell, among the folders of client 123's documents
// (TESTI and FOGLI set with "%"): nothing (the control), FOGLI or TESTI on a share that was down at
// the start (the setting left unset), or another operator, OP2, whose book is a link this machine
// cannot follow while his folders hold ROSSI's sheet and card.
enum class Guasto { Nessuno, FogliGiu, TestiGiu, LibroIgnoto };

struct CasoCartelle {
    const char *nome;
    Guasto guasto;
};

void PrintTo(const CasoCartelle &c, std::ostream *os)
{
    *os << c.nome;
}

class CartelleDocumentiTest : public EsportazioneSaldiTest, public ::testing::WithParamInterface<CasoCartelle>
{
  protected:
    void SetUp() override
    {
        EsportazioneSaldiTest::SetUp();
        c = cartella.file(QStringLiteral("d")) + QLatin1Char('/');
        prima = QDir::currentPath();
        programma = c + QStringLiteral("prog");
        ASSERT_TRUE(QDir().mkpath(programma));
        shell::setProgramFolder(programma);
        shell::setProgramName(QStringLiteral("NivaroPP"));
        // Where the program stands: a path built from an unset folder would land here.
        QDir::setCurrent(programma);
        radiceOccupata = QFileInfo::exists(QStringLiteral("/XK000123.csv"));
        gPathBase = fx->pathBase();
        gImpostazioneTesti = c + QStringLiteral("testi/%");
        gImpostazioneFogli = c + QStringLiteral("fogli/%");
        gPathTesti = c + QStringLiteral("testi/PROVA/");
        gPathFogli = c + QStringLiteral("fogli/PROVA/");
        for (const QString &f : {gPathTesti, gPathFogli})
            ASSERT_TRUE(QDir().mkpath(f));
        switch (GetParam().guasto) {
        case Guasto::Nessuno:
            break;
        case Guasto::FogliGiu:
            gImpostazioneFogli = c + QStringLiteral("share/fogli/%");
            gPathFogli.clear();
            break;
        case Guasto::TestiGiu:
            gImpostazioneTesti = c + QStringLiteral("share/testi/%");
            gPathTesti.clear();
            break;
        case Guasto::LibroIgnoto:
            ASSERT_TRUE(QDir().mkpath(gPathBase + QStringLiteral("OP2")));
            ASSERT_TRUE(QFile::link(QStringLiteral("/nessuna-unita/OP2/") + QFileInfo(gPathDbDati).fileName(),
                                    gPathBase + QStringLiteral("OP2/") + QFileInfo(gPathDbDati).fileName()));
            for (const char *f : {"testi/OP2/SK000123.txt", "fogli/OP2/XK000123.xls"})
                suoiDiOp2 << cartella.write(QStringLiteral("d/") + QLatin1String(f), "ROSSI");
            break;
        }
        ini(QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
        ini(QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
    }
    void TearDown() override
    {
        QDir::setCurrent(prima);
        shell::setProgramFolder(QString());
        shell::setProgramName(QString());
        if (!radiceOccupata) QFile::remove(QStringLiteral("/XK000123.csv"));
        EsportazioneSaldiTest::TearDown();
    }
    static ClienteSchermo comeLetto()
    {
        ClienteSchermo cliente;
        cliente.codice = 123;
        cliente.identita = IdentitaCliente(gDbDati, 123);
        return cliente;
    }
    // What the user is told of a folder the start-up could not prepare, as set for this operator.
    static QString fuoriPortata(const char *nome, const QString &impostazione)
    {
        return QStringLiteral("CARTELLA ") + QLatin1String(nome) + QStringLiteral(" NON RAGGIUNGIBILE: ") +
               QDir::toNativeSeparators(CartellaDellOperatore(impostazione, gOperatore));
    }
    static QByteArray contenuto(const QString &f)
    {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<nessuno>");
    }

    QString c, prima, programma;
    QStringList suoiDiOp2;
    bool radiceOccupata = false;
};

// The sheet key, the card key and the balance export for client 123, each creation accepted, then
// his deletion and the next client 123's keys: a folder the start-up could not prepare is named and
// nothing is made, opened or written in its place; a folder that cannot be told stops the deletion.
// At the end nothing is outside the configured folders.
TEST_P(CartelleDocumentiTest, UnDocumentoDelClienteSoloInUnaCartellaPreparata)
{
    const Guasto guasto = GetParam().guasto;
    const QString fogliGiu = fuoriPortata("FOGLI", gImpostazioneFogli);
    const QString testiGiu = fuoriPortata("TESTI", gImpostazioneTesti);
    const auto percorso = [](const QString &cartella, const char *nome) {
        return cartella.isEmpty() ? QString() : cartella + QLatin1String(nome);
    };
    const struct Tasto {
        const char *cosa;
        bool giu;
        QString avviso, file, domanda;
        std::function<void()> premi;
    } tasti[] = {
        {"foglio", guasto == Guasto::FogliGiu, fogliGiu, percorso(gPathFogli, "XK000123.xls"),
         QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"),
         [] { ApriFoglioCliente(comeLetto(), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); }},
        {"scheda", guasto == Guasto::TestiGiu, testiGiu, percorso(gPathTesti, "SK000123.txt"),
         QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"), [] { ApriSchedaCliente(comeLetto()); }},
        {"saldi", guasto == Guasto::TestiGiu, testiGiu, percorso(gPathTesti, "XK000123.csv"), QString(),
         [] {
             SitCliente s;
             testestratti::MostraSituazione(s);
             testapp::clicca(s.cmdEspSaldi);
         }},
    };
    for (const Tasto &t : tasti) {
        SCOPED_TRACE(t.cosa);
        testsupport::FakeLauncher lanciatore;
        testsupport::ScriptedDialogs box;
        if (t.giu || !t.domanda.isEmpty()) box.answer(t.giu ? forms::vbOK : forms::vbYes);
        t.premi();
        if (t.giu) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_TRUE(box.lastBox().prompt.startsWith(t.avviso + QLatin1Char('\n')))
                << box.lastBox().prompt.toStdString();
            EXPECT_TRUE(lanciatore.calls.empty()) << lanciatore.calls.front().program.toStdString();
            continue;
        }
        QStringList testi;
        for (const auto &b : box.boxes())
            testi << b.prompt;
        EXPECT_EQ(testi, t.domanda.isEmpty() ? QStringList() : QStringList{t.domanda});
        EXPECT_TRUE(QFileInfo(t.file).isFile()) << t.file.toStdString();
        EXPECT_EQ(lanciatore.calls.size(), 1u);
    }
    {
        // The export panel names the file it would write: none while his folder is out of reach,
        // never one at the root.
        SitCliente s;
        testestratti::MostraSituazione(s);
        s.MuEspSaldi->trigger();
        EXPECT_EQ(s.findChild<QLabel *>(QStringLiteral("lbFilxls"))->text(), tasti[2].file);
    }

    const long long rossi = IdentitaCliente(gDbDati, 123);
    {
        DocumentiInCancellazione documenti(123, rossi);
        (void)documenti.spostamenti();
        const QString perche = documenti.segna();
        switch (guasto) {
        case Guasto::Nessuno:
            ASSERT_EQ(perche, QString());
            ASSERT_TRUE(clienti::CancellaCliente(gDbDati, 123).riuscita);
            EXPECT_EQ(documenti.sposta(), QStringList());
            break;
        case Guasto::FogliGiu:
        case Guasto::TestiGiu: {
            // His folder as set for this operator, and the "%" folder above every operator's.
            const QString impostazione = guasto == Guasto::FogliGiu ? gImpostazioneFogli : gImpostazioneTesti;
            QString sopra;
            const QString sua = CartellaDellOperatore(impostazione, gOperatore, &sopra);
            EXPECT_EQ(perche, QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") +
                                  QDir::toNativeSeparators(sua) + QStringLiteral(", ") +
                                  QDir::toNativeSeparators(sopra));
            break;
        }
        case Guasto::LibroIgnoto:
            EXPECT_TRUE(perche.startsWith(QStringLiteral("CARTELLA DI UN OPERATORE DI CUI NON SI PUO' DIRE")))
                << perche.toStdString();
            for (const char *f : {"testi/OP2/", "fogli/OP2/"})
                EXPECT_TRUE(perche.contains(QDir::toNativeSeparators(c + QLatin1String(f))))
                    << f << " " << perche.toStdString();
            break;
        }
    }
    if (guasto == Guasto::Nessuno) {
        // The next client given code 123 opens nothing of ROSSI's: each document is offered anew.
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'NUOVO')"));
        testsupport::FakeLauncher lanciatore;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        box.answer(forms::vbNo);
        tasti[0].premi();
        tasti[1].premi();
        EXPECT_TRUE(lanciatore.calls.empty());
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[0].prompt, tasti[0].domanda);
        EXPECT_EQ(box.boxes()[1].prompt, tasti[1].domanda);
    } else {
        EXPECT_EQ(IdentitaCliente(gDbDati, 123), rossi);
    }
    for (const QString &f : suoiDiOp2)
        EXPECT_EQ(contenuto(f), "ROSSI") << f.toStdString();
    EXPECT_EQ(QDir(programma).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    if (!radiceOccupata) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/XK000123.csv")));
    }
}

INSTANTIATE_TEST_SUITE_P(Guasti, CartelleDocumentiTest,
                         ::testing::Values(CasoCartelle{"Preparate", Guasto::Nessuno},
                                           CasoCartelle{"FogliGiuAllAvvio", Guasto::FogliGiu},
                                           CasoCartelle{"TestiGiuAllAvvio", Guasto::TestiGiu},
                                           CasoCartelle{"LibroDiUnOperatoreIgnoto", Guasto::LibroIgnoto}),
                         [](const ::testing::TestParamInfo<CasoCartelle> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace
