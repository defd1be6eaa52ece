// The mandate-type editor as its user drives it: the default rows and the default type given to
// mandates at opening, the code box's find and insert question, the range checks of Tipo and
// Colonna (on leaving and again on a mouse save), browsing, delete with the mandates that still
// hold the code, the arrow rings, and the headings panel that writes the INI only on its confirm.
#include "clients/AggTpMan.h"
#include "Fotografia.h"
#include "clients/SchermiClienti.h"
#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

using namespace nivaro;

namespace
{

class AggTpManTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gDbDati.execute(QStringLiteral("DELETE FROM TabTipiMand"));
        gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManMappa) VALUES ('M1', NULL), "
                                       "('M2', ''), ('M3', 'T'), ('M4', 'T')"));
        gNomeTabella = QStringLiteral("TabTipiMand");
        gPathIni = fx->scrivi(QStringLiteral("prog/Nivaro.ini"), "[BASE]\r\nOPERATORE=op1\r\n");
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<AggTpMan *>(Schermi().crea(Schermo::AggTpMan)));
        ASSERT_TRUE(schermo->tabellaAperta());
        testapp::attiva(*schermo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    }
    // Types into the code box and leaves it with Enter.
    void codice(const QString &testo)
    {
        schermo->Cod1->setFocus();
        QApplication::processEvents();
        schermo->Cod1->selectAll();
        testapp::premi(schermo->Cod1, Qt::Key_Backspace);
        testapp::digita(testo);
        testapp::premi(schermo->Cod1, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Replaces the text of box i as typed.
    void scrivi(int i, const QString &testo)
    {
        QLineEdit *box = schermo->Txt[std::size_t(i)];
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        testapp::premi(box, Qt::Key_Backspace);
        testapp::digita(testo);
    }
    QString riga(const QString &codice)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT Descrizione, Tipo, Colonna FROM TabTipiMand WHERE Codice = ?"), {codice});
        if (!r) return QStringLiteral("-");
        return (*r)[0].toString() + QLatin1Char('|') + (*r)[1].toString() + QLatin1Char('|') +
               (*r)[2].toString();
    }
    QString mappa(const QString &mandato)
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT ManMappa FROM Mandati WHERE ManMandato = ?"), {mandato});
        return r && !(*r)[0].isNull() ? QLatin1Char('\'') + (*r)[0].toString() + QLatin1Char('\'')
                                      : QStringLiteral("Null");
    }
    QString titolo(const QString &suffisso) { return shell::programName().toUpper() + suffisso; }
    std::unique_ptr<AggTpMan> schermo;
};

TEST_F(AggTpManTest, AperturaRigheInizialiETipoAiMandati)
{
    apriSchermo();
    // The default rows, the legend of the headings and the Null types given "F"; leaving at once.
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI TIPI MANDATI");
    EXPECT_EQ(schermo->pannelli[2]->text(), " Record totali=8");
    EXPECT_EQ(schermo->pannelli[1]->text(), " F4=Ricerca");
    EXPECT_EQ(schermo->Label1[1]->text(), "1=IMPORTO 1");
    EXPECT_EQ(schermo->Label1[10]->text(), "10=IMPORTO 10");
    // Every legend reads whole ("4=CONTO CORRENTE") inside the form.
    for (const QLabel *l : schermo->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text();
        EXPECT_LE(l->mapTo(schermo.get(), QPoint(l->width(), 0)).x(), schermo->width()) << l->text();
    }
    EXPECT_FALSE(schermo->Cmdv[1]->isVisible());
    QTest::mouseClick(schermo->Cmdv[0], Qt::LeftButton);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(mappa(QStringLiteral("M1")), "'F'");
    EXPECT_EQ(mappa(QStringLiteral("M2")), "''") << "an empty type is the user's";
    EXPECT_EQ(mappa(QStringLiteral("M3")), "'T'");
    EXPECT_EQ(riga(QStringLiteral("F")), "FONDO|0|10");
    EXPECT_EQ(riga(QStringLiteral("X")), "RISORSE ESTERNE|0|3");
}

TEST_F(AggTpManTest, CodiceControlliSalvataggioENavigazione)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    // "f" shows "F" and its row.
    codice(QStringLiteral("f"));
    EXPECT_EQ(schermo->Cod1->text(), "F");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE TIPI MANDATI");
    EXPECT_EQ(schermo->Txt[1]->text(), "FONDO");
    EXPECT_EQ(schermo->Txt[2]->text(), "0");
    EXPECT_EQ(schermo->Txt[3]->text(), "10");
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());
    EXPECT_TRUE(box.boxes().empty());

    // Out-of-range class and column on leaving, with their numbers; column 0 passes.
    struct Caso {
        int indice;
        const char *testo;
        const char *messaggio;
        const char *suffisso;
    };
    const Caso casi[] = {{2, "6", "TIPO MANDATO ERRATO", " -ERRORE N. 2"},
                         {3, "11", "NUMERO DI COLONNA ERRATO (1-10)", " -ERRORE N. 3"},
                         {3, "0", nullptr, nullptr}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        const std::size_t prima = box.boxes().size();
        if (c.messaggio) box.answer(forms::vbOK);
        // Two digits fill the box and move on by themselves; one needs Tab.
        scrivi(c.indice, QString::fromLatin1(c.testo));
        if (std::strlen(c.testo) < 2) testapp::premi(schermo->Txt[std::size_t(c.indice)], Qt::Key_Tab);
        QApplication::processEvents();
        if (!c.messaggio) {
            EXPECT_EQ(box.boxes().size(), prima);
            continue;
        }
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(box.lastBox().title, titolo(QString::fromLatin1(c.suffisso)));
        EXPECT_EQ(box.lastBox().icon, vb::vbCritical);
        EXPECT_TRUE(schermo->Txt[std::size_t(c.indice)]->hasFocus());
        EXPECT_EQ(schermo->Txt[std::size_t(c.indice)]->text(), QString::fromLatin1(c.testo));
        scrivi(c.indice, QStringLiteral("1"));
    }

    // A mouse save straight from a Tipo of 9 is refused with the message and nothing is written.
    scrivi(2, QStringLiteral("9"));
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->Cmdv[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box.lastBox().prompt, "TIPO MANDATO ERRATO");
    EXPECT_TRUE(schermo->Txt[2]->hasFocus());
    EXPECT_EQ(riga(QStringLiteral("F")), "FONDO|0|10");

    // Blank class and column are stored as 0; the code stays and shows the row again.
    scrivi(2, QString());
    scrivi(3, QString());
    scrivi(1, QStringLiteral("fondi"));
    QTest::mouseClick(schermo->Cmdv[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(riga(QStringLiteral("F")), "FONDI|0|0");
    EXPECT_EQ(schermo->Cod1->text(), "F");
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI TIPI MANDATI");
    testapp::premi(schermo->Cod1, Qt::Key_Return);
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE TIPI MANDATI");
    EXPECT_EQ(schermo->Txt[1]->text(), "FONDI");

    // A blank code, then a new one: No goes back, Yes inserts.
    const std::size_t prima = box.boxes().size();
    QTest::mouseClick(schermo->Cmdv[3], Qt::LeftButton);
    box.answer(forms::vbOK);
    codice(QString());
    ASSERT_EQ(box.boxes().size(), prima + 1);
    EXPECT_EQ(box.lastBox().prompt, "INDICARE UN TIPO MANDATO");
    EXPECT_EQ(box.lastBox().title, titolo(QStringLiteral(" -CODICE")));
    box.answer(forms::vbNo);
    codice(QStringLiteral("q"));
    EXPECT_EQ(box.lastBox().prompt, "TIPO INESISTENTE: INSERISCI");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    box.answer(forms::vbYes);
    codice(QStringLiteral("q"));
    EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO TIPI MANDATI");
    EXPECT_FALSE(schermo->Cmdv[2]->isVisible());
    scrivi(1, QStringLiteral("QUOTE"));
    scrivi(2, QStringLiteral("5"));
    QTest::mouseClick(schermo->Cmdv[1], Qt::LeftButton);
    EXPECT_EQ(riga(QStringLiteral("Q")), "QUOTE|5|0");

    // Browsing: from a blank box "&-  <" changes nothing and "&+  >" shows the first; past the
    // last nothing changes.
    QTest::mouseClick(schermo->Cmdv[3], Qt::LeftButton);
    QTest::mouseClick(schermo->Muoviti[1], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), " ");
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI TIPI MANDATI");
    QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "C");
    EXPECT_EQ(schermo->Txt[1]->text(), "CONTI CORRENTE");
    QTest::mouseClick(schermo->Cmdv[3], Qt::LeftButton);
    schermo->Cod1->setText(QStringLiteral("Z"));
    QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "Z");
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI TIPI MANDATI");
    QTest::mouseClick(schermo->Muoviti[1], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "X");
    EXPECT_EQ(schermo->Txt[1]->text(), "RISORSE ESTERNE");
    EXPECT_TRUE(schermo->Muoviti[1]->isVisible());
    EXPECT_EQ(box.boxes().size(), prima + 3);
}

TEST_F(AggTpManTest, EliminazioneDiUnTipoUsato)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    codice(QStringLiteral("T"));
    // No keeps the row shown.
    box.answer(forms::vbNo);
    QTest::mouseClick(schermo->Cmdv[2], Qt::LeftButton);
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DEL TIPO");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(box.lastBox().title, titolo(QStringLiteral(" -ELIMINAZIONE")));
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE TIPI MANDATI");
    EXPECT_EQ(schermo->Txt[1]->text(), "TITOLI");
    // Yes, then the second question naming the two mandates; the mandates keep the code.
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    QTest::mouseClick(schermo->Cmdv[2], Qt::LeftButton);
    EXPECT_EQ(box.lastBox().prompt, "IL TIPO È USATO DA 2 MANDATI: CANCELLO COMUNQUE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(riga(QStringLiteral("T")), "-");
    EXPECT_EQ(mappa(QStringLiteral("M3")), "'T'");
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI TIPI MANDATI");
    EXPECT_EQ(schermo->pannelli[2]->text(), " Record totali=7");
}

TEST_F(AggTpManTest, AnelliDeiCampiEIntestazioni)
{
    apriSchermo();
    codice(QStringLiteral("F"));
    ASSERT_TRUE(schermo->Txt[1]->hasFocus());
    testapp::premi(schermo->Txt[1], Qt::Key_Up);
    EXPECT_TRUE(schermo->Txt[3]->hasFocus());
    testapp::premi(schermo->Txt[3], Qt::Key_Down);
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());

    // The panel reads the defaults without writing them; its "&USCITA" writes nothing.
    auto leggiIni = [] {
        QFile f(gPathIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray iniPrima = leggiIni();
    QTest::mouseClick(schermo->Command2, Qt::LeftButton);
    ASSERT_TRUE(schermo->Picture1->isVisible());
    EXPECT_EQ(schermo->Txt[4]->text(), "IMPORTO 1");
    EXPECT_TRUE(schermo->Txt[4]->hasFocus());
    testapp::premi(schermo->Txt[4], Qt::Key_Up);
    EXPECT_TRUE(schermo->Txt[13]->hasFocus());
    testclienti::fotografa(*schermo, QStringLiteral("AggTpMan"));
    scrivi(13, QStringLiteral("x"));
    {
        // F2 leaves the screen: the typed heading is asked about first, and No keeps it.
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        QTest::keyClick(schermo->Txt[13], Qt::Key_F2);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(schermo->Picture1->isVisible());
        EXPECT_EQ(schermo->Txt[13]->text(), "X");
    }
    {
        // The typed heading is let go when asked.
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        QTest::mouseClick(schermo->cmdTitoli[0], Qt::LeftButton);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    }
    EXPECT_FALSE(schermo->Picture1->isVisible());
    EXPECT_EQ(leggiIni(), iniPrima);

    // "&CONFERMA" writes the trimmed texts; an emptied heading shows only "n=" until reopened.
    QTest::mouseClick(schermo->Command2, Qt::LeftButton);
    scrivi(5, QStringLiteral("  "));
    scrivi(6, QStringLiteral("azioni "));
    QTest::mouseClick(schermo->cmdTitoli[1], Qt::LeftButton);
    EXPECT_FALSE(schermo->Picture1->isVisible());
    EXPECT_EQ(schermo->Label1[2]->text(), "2=");
    EXPECT_EQ(schermo->Label1[3]->text(), "3=AZIONI");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("GESMAPPATDBG"), QStringLiteral("COLIMPO3")), "AZIONI");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("GESMAPPATDBG"), QStringLiteral("COLIMPO1")), "IMPORTO 1");
    QTest::mouseClick(schermo->Cmdv[0], Qt::LeftButton);
    apriSchermo();
    EXPECT_EQ(schermo->Label1[2]->text(), "2=IMPORTO 2");
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("GESMAPPATDBG"), QStringLiteral("COLIMPO2")), "");
}

// "&TITOLI" pressed again over headings typed on its frame reads them again from the settings
// only when the user lets them go: No keeps what was typed, Yes reads the stored ones, which the
// frame's "&USCITA" then leaves without a question. Pressed again with nothing typed, it asks
// nothing.
TEST_F(AggTpManTest, TitoliPremutoDiNuovoChiedePrimaDiRileggere)
{
    const struct {
        const char *nome;
        bool digita;
        int risposta; // 0: no question expected
        const char *dopo;
    } casi[] = {
        {"typed, No", true, forms::vbNo, "X"},
        {"typed, Yes", true, forms::vbYes, "IMPORTO 10"},
        {"nothing typed", false, 0, "IMPORTO 10"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo();
        codice(QStringLiteral("F"));
        QTest::mouseClick(schermo->Command2, Qt::LeftButton);
        ASSERT_TRUE(schermo->Picture1->isVisible());
        ASSERT_EQ(schermo->Txt[13]->text(), "IMPORTO 10");
        if (c.digita) scrivi(13, QStringLiteral("x"));
        testsupport::ScriptedDialogs box;
        if (c.risposta) box.answer(c.risposta);
        QTest::mouseClick(schermo->Command2, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), c.risposta ? 1u : 0u) << "read again over the typed heading";
        if (c.risposta) {
            EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        }
        EXPECT_TRUE(schermo->Picture1->isVisible());
        EXPECT_EQ(schermo->Txt[13]->text(), QString::fromLatin1(c.dopo));
        // The frame's exit asks only about a heading still typed.
        const bool tenuto = c.risposta == forms::vbNo;
        if (tenuto) box.answer(forms::vbYes);
        QTest::mouseClick(schermo->cmdTitoli[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), (c.risposta ? 1u : 0u) + (tenuto ? 1u : 0u));
        EXPECT_FALSE(schermo->Picture1->isVisible());
        QTest::mouseClick(schermo->Cmdv[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(schermo->isVisible());
    }
}

} // namespace
