// The movement entry screen as its user drives it, offscreen: what it shows for a new and an
// existing movement, the holders list, the box checks and the date questions, the keys, and what
// a save leaves in the databases and hands back to the screen that opened it.
#include "movements/AggMovCl.h"
#include "movements/SchermiMovimenti.h"

#include "common/Date.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class AggMovClTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // The program's own locale: the decimal boxes type a comma.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        oggi = Oggi().day();
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.prodotto(QStringLiteral("FONDO"));
        registro.prodotto(QStringLiteral("USAFONDO"), QStringLiteral("USD"));
        registro.indice(QStringLiteral("FONDO"), oggi - 400, 10);
        registro.cambio(QStringLiteral("USD"), oggi - 400, 1.25);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        registro.mandato(QStringLiteral("M10"), QStringLiteral("USAFONDO"), 2);
        registro.mandato(QStringLiteral("X5"), QStringLiteral("FONDO"), 2);
        gTabMovTemp = QStringLiteral("MovCliente");
        gDataAl = static_cast<std::int32_t>(oggi);
        gDaMandato = false;
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        schermo.reset();
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    void apriSchermo(std::int32_t movimento, const QString &mandato = QStringLiteral("M1"),
                     std::int32_t cliente = 1, const QString &prodotto = QStringLiteral("FONDO"))
    {
        gNumMovimento = movimento;
        gCodMandato = mandato;
        gCodCliente = cliente;
        gCodProdotto = prodotto;
        schermo.reset(static_cast<AggMovCl *>(Schermi().crea(Schermo::AggMovCl)));
        schermo->show();
        if (!schermo->archivioAperto()) return;
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()) || !schermo->archivioAperto());
        QApplication::processEvents();
    }
    QLineEdit *txt(int i) const { return schermo->Txt[std::size_t(i)]; }
    // Types into a box and leaves it with Tab.
    // Types into a box and leaves it with Tab (unless the box, full, moved on by itself).
    void digita(int i, const QString &testo)
    {
        txt(i)->setFocus();
        QApplication::processEvents();
        txt(i)->selectAll();
        QTest::keyClicks(txt(i), testo);
        if (txt(i)->hasFocus()) QTest::keyClick(txt(i), Qt::Key_Tab);
        QApplication::processEvents();
    }
    void data(long giorno)
    {
        const vb::Date d(static_cast<double>(giorno));
        digita(7, TestoGiorno(d));
        digita(8, TestoMese(d));
        digita(9, TestoAnno(d));
    }
    QString campo(const QString &sql, const dao::Params &params = {})
    {
        const auto r = gDbDati.firstRow(sql, params);
        if (!r) return QStringLiteral("<nessuna>");
        QStringList v;
        for (const dao::Value &x : *r)
            v << (x.isNull() ? QStringLiteral("NULL") : x.toString());
        return v.join(QLatin1Char('|'));
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    // A box no test expects fails the test instead of waiting for an answer.
    testsupport::ScriptedDialogs nessunBox;
    std::unique_ptr<AggMovCl> schermo;
    long oggi = 0;
};

TEST_F(AggMovClTest, NewMovementFromTheList)
{
    apriSchermo(0);
    EXPECT_EQ(schermo->windowTitle(), "MOVIMENTI SIMULATI - INSERIMENTO");
    EXPECT_EQ(txt(1)->text(), "0");
    EXPECT_EQ(txt(2)->text(), "M1");
    EXPECT_EQ(txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->LbCcli->text(), "1");
    EXPECT_EQ(txt(4)->text(), "FONDO");
    EXPECT_EQ(schermo->MerDes->text(), "FONDO");
    EXPECT_EQ(txt(7)->text() + txt(8)->text() + txt(9)->text(), "");
    EXPECT_TRUE(schermo->Check1->isChecked());
    EXPECT_TRUE(txt(1)->isEnabled());
    EXPECT_TRUE(txt(2)->isEnabled());
    EXPECT_FALSE(txt(4)->isEnabled());
    EXPECT_FALSE(schermo->Ltipo->isVisible());
    EXPECT_TRUE(schermo->fraSimulati->isVisible());
    EXPECT_EQ(txt(10)->text(), "EUR");
    EXPECT_EQ(txt(14)->text(), "EUR");
    EXPECT_EQ(schermo->width(), forms::twipsToPixels(6870, schermo.get()));

    // Up from box 1 wraps to box 17, Down from 17 back to 1.
    txt(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(txt(1), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(txt(17)->hasFocus());
    QTest::keyClick(txt(17), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(txt(1)->hasFocus());
}

// Movement 1 has Null currencies and index rate and a Null index in its currency.
TEST_F(AggMovClTest, ExistingMovementFromTheMandateDetail)
{
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImportoMon, MovImporto, "
        "MovIndice, MovTipo, MovPerc1, MovPerc2) VALUES (1, 'M1', '001', ?, 50.5, 505, 505, 10, 'I', 2, 50)");
    for (const char *tabella : {"Movimenti", "MovCliente"})
        esegui(insert.arg(QString::fromLatin1(tabella)), {dao::Value(static_cast<long long>(oggi - 10))});
    gDaMandato = true;
    apriSchermo(1);
    EXPECT_EQ(schermo->windowTitle(), "MOVIMENTI REALI - VARIAZIONE");
    EXPECT_FALSE(schermo->fraSimulati->isVisible());
    EXPECT_FALSE(txt(1)->isEnabled());
    EXPECT_FALSE(txt(2)->isEnabled());
    EXPECT_EQ(txt(5)->text(), "001");
    EXPECT_EQ(schermo->CauDes->text(), "VERSAMENTO INIZIALE");
    EXPECT_EQ(txt(10)->text(), "EUR");
    EXPECT_EQ(txt(14)->text(), "EUR");
    EXPECT_EQ(txt(15)->text(), "1");
    EXPECT_EQ(txt(11)->text(), "505");
    EXPECT_EQ(schermo->ValQuote->text(), "10,00");
    EXPECT_EQ(schermo->NumQuote->text(), "50,500");
    EXPECT_TRUE(schermo->Check1->isChecked());
    EXPECT_TRUE(schermo->Ltipo->isVisible());
    EXPECT_EQ(schermo->Ltipo->text(), "I");
    EXPECT_EQ(schermo->lbCmb->text(), "( 1 )");
    EXPECT_EQ(schermo->lbFee->text(), "%   =  1,000 %");

    // A code that is in neither table keeps the new movement's caption, code shown and locked.
    apriSchermo(77);
    EXPECT_EQ(schermo->windowTitle(), "MOVIMENTI REALI - INSERIMENTO");
    EXPECT_EQ(txt(1)->text(), "77");
    EXPECT_FALSE(txt(1)->isEnabled());
}

// The list's extract lacks a real movement saved since: the screen shows the real one, and its
// deletion deletes what was shown.
TEST_F(AggMovClTest, RealMovementMissingFromTheArchive)
{
    registro.versamento(QStringLiteral("X5"), oggi - 5, 700, 70);
    apriSchermo(1, QStringLiteral("X5"), 2);
    EXPECT_EQ(schermo->windowTitle(), "MOVIMENTI SIMULATI - VARIAZIONE");
    EXPECT_EQ(txt(7)->text() + "/" + txt(8)->text() + "/" + txt(9)->text(),
              vb::Format(vb::Date(static_cast<double>(oggi - 5)), QStringLiteral("dd/mm/yyyy")));
    EXPECT_EQ(txt(5)->text(), "001");
    EXPECT_EQ(schermo->NumQuote->text(), "70,000");

    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes); // deletion
    box.answer(forms::vbNo);  // the mandate stays
    schermo->CmdI[4]->click();
    QApplication::processEvents();
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), "0");
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(gDatiModificati, 1);
}

TEST_F(AggMovClTest, MandateBoxAndHoldersList)
{
    apriSchermo(0, QString(), 0, QString());
    // A causal already typed: leaving its box is no error.
    txt(5)->setText(QStringLiteral("001"));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        digita(2, QStringLiteral("Z"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'");
        EXPECT_EQ(box.lastBox().title, schermo->titoloErrore(2));
        EXPECT_TRUE(txt(2)->hasFocus());
        EXPECT_EQ(gParametro, 0); // the focus is back on the box
    }
    {
        // Two mandates: the list opens; leaving it without a pick takes nothing.
        testsupport::ScriptedDialogs box;
        digita(2, QStringLiteral("M"));
        ASSERT_TRUE(schermo->Lista->isVisible());
        ASSERT_EQ(schermo->Lista->count(), 2);
        EXPECT_TRUE(schermo->Lista->item(1)->text().startsWith("M10"));
        schermo->Check1->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(schermo->Lista->isVisible());
        EXPECT_EQ(txt(2)->text(), "M");
        EXPECT_TRUE(box.boxes().empty());
    }
    {
        // A double click on a row picks it.
        testsupport::ScriptedDialogs box;
        digita(2, QStringLiteral("M"));
        ASSERT_TRUE(schermo->Lista->isVisible());
        QListWidget *lista = schermo->Lista;
        const QRect r = lista->visualItemRect(lista->item(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(txt(2)->text(), "M10");
        EXPECT_EQ(txt(3)->text(), "BIANCHI ANNA");
        EXPECT_EQ(txt(4)->text(), "USAFONDO");
        EXPECT_EQ(txt(14)->text(), "USD");
        EXPECT_EQ(gCodCliente, 2);
        EXPECT_TRUE(box.boxes().empty());
    }
    {
        // One mandate of the client now current: client and product without the list.
        testsupport::ScriptedDialogs box;
        digita(2, QStringLiteral("X"));
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_FALSE(schermo->Lista->isVisible());
        EXPECT_EQ(txt(2)->text(), "X5");
        EXPECT_EQ(txt(3)->text(), "BIANCHI ANNA");
        EXPECT_EQ(schermo->LbCcli->text(), "2");
        EXPECT_EQ(txt(4)->text(), "FONDO");
        EXPECT_EQ(gCodMandato, "X5");
    }
}

TEST_F(AggMovClTest, DateQuestionsMoveTheFocus)
{
    apriSchermo(0);
    struct Caso {
        const char *nome;
        long giorno;
        int risposta; // 0: no question
        const char *titolo;
        int fuoco;
    };
    const Caso casi[] = {
        {"tomorrow, confirmed", oggi + 1, forms::vbYes, " -DATA FUTURA", 10},
        {"tomorrow, refused", oggi + 1, forms::vbNo, " -DATA FUTURA", 7},
        {"181 days back", oggi - 181, forms::vbYes, " -DATA VECCHIA", 10},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        data(c.giorno);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + c.titolo);
        EXPECT_TRUE(txt(c.fuoco)->hasFocus());
    }
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    data(oggi + 4);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "DATA MOVIMENTO ERRATA");
    EXPECT_EQ(box.lastBox().title, schermo->titoloErrore(9));
    EXPECT_TRUE(txt(7)->hasFocus());
}

// Amount and date give the units; units typed by hand stay as typed and are what the save stores.
TEST_F(AggMovClTest, UnitsComputedOrTypedAndTheRealSave)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(5, QStringLiteral("1"));
    EXPECT_EQ(txt(5)->text(), "001");
    data(oggi - 3);
    digita(11, QStringLiteral("1000"));
    EXPECT_EQ(txt(11)->text(), "1.000");
    EXPECT_EQ(schermo->ValQuote->text(), "10,00");
    EXPECT_EQ(schermo->NumQuote->text(), "100");
    schermo->NumQuote->setFocus();
    QApplication::processEvents();
    schermo->NumQuote->selectAll();
    QTest::keyClicks(schermo->NumQuote, QStringLiteral("99,5"));
    txt(16)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(schermo->NumQuote->text(), "99,5");
    EXPECT_TRUE(box.boxes().empty());

    box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
    schermo->CmdI[2]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI IL MOVIMENTO REALE");
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(schermo->result(), QDialog::Accepted);
    EXPECT_EQ(gNumMovimento, 1);
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT MovMandato, MovCausale, MovQuote, MovImportoMon, MovTipo FROM "
                                   "Movimenti WHERE MovCodice = 1")),
              "M1|001|99,5|1000|I");
    // The copy in the list's extract, under the real code.
    EXPECT_EQ(
        campo(QStringLiteral("SELECT MovMandato, MovQuote, MovTipo FROM MovCliente WHERE MovCodice = 1")),
        "M1|99,5|I");
}

// Real and simulated confirm and delete, and the exit, each answer a key of their own.
TEST_F(AggMovClTest, EveryButtonHasAnAccessKeyOfItsOwn)
{
    apriSchermo(0);
    QList<QKeySequence> tasti;
    for (QPushButton *b : schermo->CmdI) {
        const QKeySequence tasto = QKeySequence::mnemonic(b->text());
        EXPECT_FALSE(tasto.isEmpty()) << b->text().toStdString();
        EXPECT_FALSE(tasti.contains(tasto)) << b->text().toStdString();
        tasti << tasto;
    }
}

TEST_F(AggMovClTest, PresenceChecksKeepTheScreenOpen)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    schermo->CmdI[1]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "INDICARE LA CAUSALE");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(txt(5)->hasFocus());
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), "0");

    // Leaving a box for "&USCITA" runs no check; the exit hands back the code shown.
    txt(5)->setText(QStringLiteral("ZZZ"));
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gNumMovimento, 0);
    EXPECT_EQ(gDatiModificati, 0);
}

TEST_F(AggMovClTest, ArchiveThatCannotBeOpenedClosesTheScreen)
{
    esegui(QStringLiteral("DROP TABLE MovCliente"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbRetry);
    box.answer(forms::vbCancel);
    apriSchermo(0);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().title, "ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI");
    EXPECT_FALSE(schermo->archivioAperto());
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
}

// A copy mandate is one character longer than the typing limit: it shows whole.
TEST_F(AggMovClTest, LongMandateShownWhole)
{
    const QString lungo = QString(gLenMaxMandato + 1, QLatin1Char('K'));
    registro.mandato(lungo, QStringLiteral("FONDO"), 1);
    apriSchermo(0, lungo);
    EXPECT_EQ(txt(2)->text(), lungo);
}

} // namespace
