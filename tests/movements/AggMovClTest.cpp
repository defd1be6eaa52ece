// The movement entry screen as its user drives it, offscreen: what it shows for a new and an
// existing movement, the holders list, the box checks and the date questions, the keys, and what
// a save leaves in the databases and hands back to the screen that opened it.
#include "movements/AggMovCl.h"
#include "movements/GesMovim.h"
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
#include <QClipboard>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>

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

// The year typed, then the user goes on with a click into another box (or Tab): the question about
// the date comes up over it; Yes leaves the focus where the user went, No sends it back to the day.
TEST_F(AggMovClTest, AfterTheDateQuestionTheFocusIsWhereTheUserWent)
{
    apriSchermo(0);
    const vb::Date vecchia(static_cast<double>(oggi - 181));
    struct Caso {
        const char *nome;
        int verso; // the box clicked; 0: Tab
        int risposta;
        int fuoco;
    };
    const Caso casi[] = {
        {"click into the amount, Yes", 11, forms::vbYes, 11},
        {"click into the amount, No", 11, forms::vbNo, 7},
        {"click into the currency, Yes", 10, forms::vbYes, 10},
        {"Tab, Yes", 0, forms::vbYes, 10},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        digita(7, TestoGiorno(vecchia));
        digita(8, TestoMese(vecchia));
        txt(9)->setFocus();
        QApplication::processEvents();
        txt(9)->setText(TestoAnno(vecchia));
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        if (c.verso > 0)
            QTest::mouseClick(txt(c.verso), Qt::LeftButton);
        else
            QTest::keyClick(txt(9), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "DATA DI OLTRE 6 MESI: CONFERMI?");
        EXPECT_TRUE(txt(c.fuoco)->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
        // Put back, so that the next case's date is a change again.
        txt(9)->setText(QString());
    }
}

// A refused date typed again at speed, the boxes moving on by themselves as each fills: with the
// screen handling each key as it comes, or the keys all sent before it does. The boxes hold what was
// typed, nothing more is said of the refused date, and the new date's price is shown.
TEST_F(AggMovClTest, ADateTypedAgainAfterARefusalIsTheOneTyped)
{
    const vb::Date ieri(static_cast<double>(oggi - 1));
    const QString digitato = TestoGiorno(ieri) + TestoMese(ieri) + TestoAnno(ieri);
    for (const bool traITasti : {true, false}) {
        SCOPED_TRACE(traITasti ? "each key handled as it comes" : "every key sent first");
        apriSchermo(0);
        {
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbOK);
            data(long(vb::DateSerial(1900, 10, 1).day()));
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, "DATA MOVIMENTO ERRATA");
            ASSERT_TRUE(txt(7)->hasFocus());
        }
        testsupport::ScriptedDialogs box;
        for (const QChar c : digitato) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            if (traITasti) QApplication::processEvents();
        }
        QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
        EXPECT_EQ(txt(7)->text() + txt(8)->text() + txt(9)->text(), digitato);
        EXPECT_TRUE(txt(10)->hasFocus());
        EXPECT_EQ(schermo->ValQuote->text(), "10,00");
        schermo.reset();
    }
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

    // Leaving a box for "&USCITA" runs no check (only the question before the typed causal is
    // dropped); the exit hands back the code shown.
    txt(5)->setText(QStringLiteral("ZZZ"));
    box.answer(forms::vbYes);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gNumMovimento, 0);
    EXPECT_EQ(gDatiModificati, 0);
}

// The simulated save stores the codes typed as the real one does: a causal its box refuses, put in
// the box past its check, is refused with the box's message on its box, and the operator's archive
// gets nothing; a causal that is there is stored.
TEST_F(AggMovClTest, TheSimulatedSaveRefusesACodeItsBoxRefuses)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    digita(5, QStringLiteral("1"));
    data(oggi - 3);
    digita(11, QStringLiteral("1000"));
    ASSERT_TRUE(box.boxes().empty());
    txt(5)->setText(QStringLiteral("999"));
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "CAUSALE NON CODIFICATA");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(txt(5)->hasFocus());
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), "0");

    txt(5)->setText(QStringLiteral("001"));
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(campo(QStringLiteral("SELECT MovMandato, MovCausale FROM MovCliente")), "M1|001");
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

// The figures a movement is stored with, on both movement screens as the user drives them: a date
// changed (with or without a date question) brings the price and units of the new date; a code
// typed on a new movement never reaches another movement; hostile numbers are refused with nothing
// stored; and a movement confirmed unchanged is stored as it was, to the last bit.
using testdati::giorno;

namespace
{

enum class Quale { Inserimento, Manutenzione };

const char *nomeSchermo(Quale q)
{
    return q == Quale::Inserimento ? "entry" : "maintenance";
}

class FigureMovimentoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        ImpostaOrologio([] { return vb::DateSerial(2024, 12, 15); });
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.prodotto(QStringLiteral("FONDO"));
        // The price of each period: the movement's day, two days before, last spring, the year before
        // and a price already known for the day after tomorrow.
        registro.indice(QStringLiteral("FONDO"), giorno(1, 1, 2023), 8);
        registro.indice(QStringLiteral("FONDO"), giorno(1, 1, 2024), 10);
        registro.indice(QStringLiteral("FONDO"), giorno(2, 12, 2024), 16);
        registro.indice(QStringLiteral("FONDO"), giorno(4, 12, 2024), 20);
        registro.indice(QStringLiteral("FONDO"), giorno(17, 12, 2024), 25);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        registro.mandato(QStringLiteral("X5"), QStringLiteral("FONDO"), 2);
        // Movement 1: 1.000 euro on 04/12/2024 at 20, 50 units.
        registro.versamento(QStringLiteral("M1"), giorno(4, 12, 2024), 1000, 50);
        esegui(QStringLiteral("UPDATE Movimenti SET MovImportoMon = 1000, MovMonetaImp = 'EUR', "
                              "MovMonetaInd = 'EUR', MovIndiceMon = 20, MovIndice = 20, MovIndiceCmb = 1, "
                              "MovTipo = 'I', MovPerc1 = 0, MovPerc2 = 0"));
        gTabMovTemp = QStringLiteral("MovCliente");
        gDataAl = static_cast<std::int32_t>(giorno(15, 12, 2024));
        gDaMandato = false;
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        entrata.reset();
        manutenzione.reset();
        ImpostaOrologio({});
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    MascheraMovimento *schermo() const
    {
        return entrata ? static_cast<MascheraMovimento *>(entrata.get()) : manutenzione.get();
    }
    void attendi(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }
    void apriSu(Quale q, std::int32_t movimento, std::int32_t cliente = 1,
                const QString &mandato = QStringLiteral("M1"))
    {
        entrata.reset();
        manutenzione.reset();
        gNumMovimento = movimento;
        gCodMandato = mandato;
        gCodCliente = cliente;
        gCodProdotto = QStringLiteral("FONDO");
        if (q == Quale::Inserimento) {
            entrata.reset(static_cast<AggMovCl *>(Schermi().crea(Schermo::AggMovCl)));
            attendi(entrata.get());
        } else {
            manutenzione.reset(static_cast<GesMovim *>(Schermi().crea(Schermo::GesMovim)));
            attendi(manutenzione.get());
        }
    }
    QLineEdit *txt(int i) const { return schermo()->Txt[std::size_t(i)]; }
    // Into a box as the user types, then Tab.
    void digita(QLineEdit *box, const QString &testo)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        if (box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Typed (as far as the box's length lets it) or pasted with Ctrl+V over the box's whole text,
    // then Tab, unless a message already came (a full box moves on by itself).
    void inserisci(QLineEdit *box, const QString &testo, bool incollato,
                   const testsupport::ScriptedDialogs &d)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        if (incollato) {
            QApplication::clipboard()->setText(testo);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, testo.left(box->maxLength()));
        }
        QApplication::processEvents();
        if (d.boxes().empty() && box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A box entered and left with Tab, unchanged.
    void passa(int i)
    {
        txt(i)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(txt(i), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // "CONFERMA REALI" on the entry screen (its question answered Yes), "&CONFERMA" in maintenance.
    void conferma(testsupport::ScriptedDialogs &box)
    {
        if (entrata) {
            box.answer(forms::vbYes);
            QTest::mouseClick(entrata->CmdI[2], Qt::LeftButton);
        } else {
            QTest::mouseClick(manutenzione->CmdI[0], Qt::LeftButton);
        }
        QApplication::processEvents();
    }
    double numero(const QString &sql)
    {
        const auto r = gDbDati.firstRow(sql);
        return r && !(*r)[0].isNull() ? (*r)[0].toDouble() : std::nan("");
    }
    // The rows of a table as text, every number to the last bit.
    QStringList righe(const QString &sql)
    {
        QStringList r;
        dao::Recordset rs = gDbDati.openRecordset(sql, dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            r << rs.field(0).toString();
        rs.close();
        return r;
    }
    QStringList movimenti()
    {
        return righe(QStringLiteral(
            "SELECT "
            "printf('%s|%s|%s|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%s|%.17g|%.17g|%.17g|%.17g|%s|%s|%.17g', "
            "MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovImportoMon, MovSpese, "
            "MovCommissioni, MovMonetaImp, MovIndice, MovIndiceMon, MovIndiceCmb, MovPerc1, MovMonetaInd, "
            "MovTipo, "
            "MovPerc2) FROM Movimenti ORDER BY MovCodice"));
    }
    QStringList archivio()
    {
        return righe(QStringLiteral("SELECT printf('%s|%s|%.17g|%.17g|%s', MovCodice, MovMandato, MovQuote, "
                                    "MovImporto, MovTipo) FROM MovCliente ORDER BY MovCodice"));
    }
    // The movements as they stand, to compare with later, value for value.
    void fotografa() { m_prima = movimenti(); }
    long long cambiate() { return movimenti() == m_prima ? 0 : 1; }
    QStringList m_prima;

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs nessunBox;
    std::unique_ptr<AggMovCl> entrata;
    std::unique_ptr<GesMovim> manutenzione;
};

// A date changed on a loaded movement, through each of its boxes, with the date question answered
// either way: the price and units of the new date, on the screen and in the movements table.
TEST_F(FigureMovimentoTest, AChangedDateBringsThePriceOfTheNewDate)
{
    struct Caso {
        const char *nome;
        int casella;
        const char *testo;
        const char *domanda; // the title suffix of the date question; nullptr: none
        int risposta;
        double prezzo;
        double quote;
    };
    const Caso casi[] = {
        {"year back, more than six months, Yes", 9, "2023", " -DATA VECCHIA", forms::vbYes, 8, 125},
        {"year back, more than six months, No", 9, "2023", " -DATA VECCHIA", forms::vbNo, 8, 125},
        {"month back, more than six months, Yes", 8, "05", " -DATA VECCHIA", forms::vbYes, 10, 100},
        {"month back, more than six months, No", 8, "05", " -DATA VECCHIA", forms::vbNo, 10, 100},
        {"day forward, tomorrow or later, Yes", 7, "17", " -DATA FUTURA", forms::vbYes, 25, 40},
        {"day forward, tomorrow or later, No", 7, "17", " -DATA FUTURA", forms::vbNo, 25, 40},
        {"day back, no question", 7, "02", nullptr, 0, 16, 62.5},
    };
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(nomeSchermo(q)) + ": " + c.nome);
            esegui(QStringLiteral("UPDATE Movimenti SET MovData = ?, MovIndiceMon = 20, MovIndice = 20, "
                                  "MovQuote = 50, MovPerc2 = 0 WHERE MovCodice = 1"),
                   {dao::Value(static_cast<long long>(giorno(4, 12, 2024)))});
            // The entry screen would show the copy a previous case left in the list's extract.
            esegui(QStringLiteral("DELETE FROM MovCliente"));
            apriSu(q, 1);
            ASSERT_EQ(schermo()->ValQuote->text(), "20,00");
            testsupport::ScriptedDialogs box;
            if (c.domanda) box.answer(c.risposta);
            digita(txt(c.casella), QString::fromLatin1(c.testo));
            // On through the rest of the date, as the user goes.
            for (int i = c.casella + 1; i <= 9; ++i)
                passa(i);
            ASSERT_EQ(box.boxes().size(), c.domanda ? 1u : 0u);
            if (c.domanda) {
                EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + c.domanda);
            }
            EXPECT_EQ(schermo()->ValQuote->text(), vb::Format(c.prezzo, gParametri.formatoImporto));
            EXPECT_EQ(schermo()->NumQuote->text(), vb::CStr(c.quote));
            // Another box changed afterwards keeps the new date's price.
            digita(txt(17), QStringLiteral("1"));
            EXPECT_EQ(schermo()->ValQuote->text(), vb::Format(c.prezzo, gParametri.formatoImporto));

            conferma(box);
            EXPECT_FALSE(schermo()->isVisible());
            EXPECT_EQ(numero(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = 1")),
                      c.prezzo);
            EXPECT_EQ(numero(QStringLiteral("SELECT MovIndice FROM Movimenti WHERE MovCodice = 1")),
                      c.prezzo);
            EXPECT_EQ(numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1")), c.quote);
        }
    }
}

// Client 2's movement is number 2; the new movement of client 1 has "2" typed in its code box. A save
// is refused; a deletion, answered Yes, removes the movement shown, which a new one has not got: the
// screen closes and nothing is deleted.
TEST_F(FigureMovimentoTest, ACodeTypedOnANewMovementNeverReachesAnotherMovement)
{
    registro.versamento(QStringLiteral("X5"), giorno(1, 12, 2024), 700, 70);
    // The list's extract holds it too, for the simulated buttons.
    esegui(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovTipo) SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovTipo FROM Movimenti WHERE MovCodice = 2"));
    const QStringList archivioPrima = archivio();
    fotografa();
    struct Caso {
        const char *nome;
        int bottone; // AggMovCl::CmdI
        const char *messaggio;
    } const casi[] = {
        {"real save", 2, "CODICE 2 GIA' USATO DA UN ALTRO MOVIMENTO\nPER UN NUOVO MOVIMENTO LASCIARE 0"},
        {"simulated save", 1, "CODICE 2 GIA' USATO DA UN ALTRO MOVIMENTO\nPER UN NUOVO MOVIMENTO LASCIARE 0"},
        {"real deletion", 4, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"},
        {"simulated deletion", 3, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSu(Quale::Inserimento, 0);
        testsupport::ScriptedDialogs box;
        digita(txt(1), QStringLiteral("2"));
        digita(txt(5), QStringLiteral("1"));
        digita(txt(7), QStringLiteral("10"));
        digita(txt(8), QStringLiteral("12"));
        digita(txt(9), QStringLiteral("2024"));
        digita(txt(11), QStringLiteral("500"));
        ASSERT_TRUE(box.boxes().empty());
        const bool elimina = c.bottone >= 3;
        box.answer(elimina ? forms::vbYes : forms::vbOK);
        QTest::mouseClick(entrata->CmdI[std::size_t(c.bottone)], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(entrata->isVisible(), !elimina);
        if (!elimina) {
            EXPECT_TRUE(txt(1)->hasFocus());
        }
        EXPECT_EQ(cambiate(), 0);
        EXPECT_EQ(archivio(), archivioPrima);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 1);
    }

    // Left at 0, the same movement is a new one of its own.
    apriSu(Quale::Inserimento, 0);
    testsupport::ScriptedDialogs box;
    digita(txt(5), QStringLiteral("1"));
    digita(txt(7), QStringLiteral("10"));
    digita(txt(8), QStringLiteral("12"));
    digita(txt(9), QStringLiteral("2024"));
    digita(txt(11), QStringLiteral("500"));
    conferma(box);
    EXPECT_FALSE(entrata->isVisible());
    EXPECT_EQ(gNumMovimento, 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 3);
    EXPECT_EQ(movimenti().mid(0, 2), m_prima);
}

// The stored price 5,0046 shows as 5,00: confirmed untouched it stays 5,0046, and fees typed later
// work the units out from it, not from what the box shows.
TEST_F(FigureMovimentoTest, AnUnchangedMovementIsStoredAsItWas)
{
    esegui(QStringLiteral("UPDATE Movimenti SET MovIndiceMon = 5.0046, MovIndice = 5.0046, MovQuote = "
                          "64682.0325, MovImportoMon = 323720.567, MovImporto = 323720.567, MovSpese = "
                          "0.125, MovIndiceCmb = 1.2345678901234567, "
                          "MovPerc1 = 1.5, MovPerc2 = 100.0 / 3 WHERE MovCodice = 1"));
    esegui(QStringLiteral("UPDATE Movimenti SET MovMonetaInd = 'EUR', MovMonetaImp = 'EUR'"));
    const struct {
        const char *nome;
        Quale q;
        bool codiceDigitato; // the maintenance screen opened empty, the code typed in box 1
    } vie[] = {{"entry", Quale::Inserimento, false},
               {"maintenance", Quale::Manutenzione, false},
               {"maintenance, code typed", Quale::Manutenzione, true}};
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        fotografa();
        apriSu(via.q, via.codiceDigitato ? 0 : 1);
        testsupport::ScriptedDialogs box;
        if (via.codiceDigitato) digita(txt(1), QStringLiteral("1"));
        EXPECT_EQ(schermo()->ValQuote->text(), "5,00");
        // Through every box without changing anything.
        for (int i = 2; i <= 17; ++i)
            if (txt(i)->isEnabled()) passa(i);
        schermo()->NumQuote->setFocus();
        QApplication::processEvents();
        QTest::keyClick(schermo()->NumQuote, Qt::Key_Tab);
        QApplication::processEvents();
        conferma(box);
        // Opened empty, the maintenance screen stays open, cleared, for the next movement.
        ASSERT_EQ(schermo()->isVisible(), via.codiceDigitato);
        EXPECT_EQ(movimenti(), m_prima);
    }

    // Fees typed on a "+" causal: (323.720,567 - 100) / 5,0046 units.
    apriSu(Quale::Manutenzione, 1);
    testsupport::ScriptedDialogs box;
    digita(txt(12), QStringLiteral("100"));
    EXPECT_EQ(manutenzione->NumQuote->text(), vb::CStr(vb::FormatRound((323720.567 - 100) / 5.0046, 3)));
    conferma(box);
    EXPECT_EQ(numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1")),
              vb::FormatRound((323720.567 - 100) / 5.0046, 3));
    EXPECT_EQ(numero(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = 1")), 5.0046);
}

// The price box passed over unchanged leaves the units as they are, typed ones too; a price typed
// there works the units out from it.
TEST_F(FigureMovimentoTest, ThePriceBoxWorksTheUnitsOutOnlyWhenItChanges)
{
    struct Caso {
        const char *nome;
        const char *quote;  // typed into NumQuote first; nullptr: not touched
        const char *prezzo; // typed into ValQuote; nullptr: passed over
        double indice, quoteSalvate;
    } const casi[] = {
        {"units typed, price passed over", "77", nullptr, 20, 77},
        {"nothing typed, price passed over", nullptr, nullptr, 20, 50},
        {"a new price", nullptr, "25", 25, 40},
        {"units typed, then a new price", "77", "25", 25, 40},
    };
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(nomeSchermo(q)) + ": " + c.nome);
            esegui(QStringLiteral("UPDATE Movimenti SET MovQuote = 50, MovIndiceMon = 20, MovIndice = 20 "
                                  "WHERE MovCodice = 1"));
            // The entry screen shows the copy its real save left in the client's archive.
            gDbWork.execute(QStringLiteral("DELETE FROM MovCliente"));
            apriSu(q, 1);
            testsupport::ScriptedDialogs box;
            if (c.quote) digita(schermo()->NumQuote, QString::fromLatin1(c.quote));
            QLineEdit *prezzo = schermo()->ValQuote;
            prezzo->setFocus();
            QApplication::processEvents();
            if (c.prezzo) {
                prezzo->selectAll();
                QTest::keyClicks(prezzo, QString::fromLatin1(c.prezzo));
            }
            QTest::keyClick(prezzo, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(schermo()->NumQuote->text(), c.quote && !c.prezzo ? QString::fromLatin1(c.quote)
                                                   : c.prezzo           ? vb::CStr(c.quoteSalvate)
                                                                        : QStringLiteral("50,000"));
            conferma(box);
            ASSERT_FALSE(schermo()->isVisible());
            EXPECT_EQ(numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1")),
                      c.quoteSalvate);
            EXPECT_EQ(numero(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = 1")),
                      c.indice);
        }
    }
}

// Each number box with a value no movement can have, typed and pasted: the box's message when it is
// left, and a confirmation stores nothing.
TEST_F(FigureMovimentoTest, HostileNumbersAreRefusedAndNothingIsStored)
{
    struct Caso {
        const char *nome;
        int casella; // 18 ValQuote, 19 NumQuote
        const char *testo;
        const char *messaggio;
    } const casi[] = {
        {"fees past the amount", 12, "99999999999", "SPESE ERRATE O SUPERIORI ALL'IMPORTO"},
        {"fees beyond any sum", 12, "9999999999999", "SPESE ERRATE O SUPERIORI ALL'IMPORTO"},
        {"commissions past what is left", 13, "1000,5", "COMMISSIONI ERRATE O SUPERIORI ALL'IMPORTO"},
        {"a negative rate", 15, "-1,5", "CAMBIO DELL'INDICE ERRATO"},
        {"a rate beyond any currency", 15, "99999999", "CAMBIO DELL'INDICE ERRATO"},
        {"company share over 100", 16, "150", "PERCENTUALE ALLA DITTA ERRATA"},
        {"adviser share below 0", 17, "-5", "PERCENTUALE AL PROMOTORE ERRATA"},
        {"a price of nothing", 18, "0,0000000001", "VALORE DELL'INDICE ERRATO"},
        {"a negative price", 18, "-3", "VALORE DELL'INDICE ERRATO"},
        {"a price beyond any", 18, "9999999999", "VALORE DELL'INDICE ERRATO"},
        {"units beyond any", 19, "999999999999", "NUMERO DI QUOTE ERRATO"},
    };
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        for (bool incollato : {false, true}) {
            for (const Caso &c : casi) {
                SCOPED_TRACE(std::string(nomeSchermo(q)) + (incollato ? ", pasted: " : ", typed: ") + c.nome);
                fotografa();
                apriSu(q, 1);
                QLineEdit *b = c.casella == 18   ? schermo()->ValQuote
                               : c.casella == 19 ? schermo()->NumQuote
                                                 : txt(c.casella);
                testsupport::ScriptedDialogs box;
                box.answer(forms::vbOK);
                // A pasted text longer than the box is refused by the paste itself.
                const bool troppoLungo = incollato && int(std::strlen(c.testo)) > b->maxLength();
                inserisci(b, QString::fromLatin1(c.testo), incollato, box);
                ASSERT_EQ(box.boxes().size(), 1u) << b->text().toStdString();
                if (troppoLungo) {
                    EXPECT_EQ(box.lastBox().prompt,
                              QStringLiteral(
                                  "IL TESTO INCOLLATO E' PIU' LUNGO DI QUANTO LA CASELLA PUO' CONTENERE"));
                } else {
                    EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
                    EXPECT_EQ(box.lastBox().title, schermo()->titoloErrore(c.casella));
                }
                EXPECT_TRUE(b->hasFocus());
                EXPECT_EQ(cambiate(), 0);
                const double quote =
                    numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1"));
                EXPECT_TRUE(std::isfinite(quote) && std::fabs(quote) < 1e10);
            }
        }
    }
}

} // namespace

// What was typed is not dropped unseen: the exit and the window's close ask first, No the default,
// and No keeps the screen as typed; Yes leaves with nothing stored. A screen left as it opened asks
// nothing.
TEST_F(AggMovClTest, LeavingWithTypedWorkAsksFirst)
{
    apriSchermo(0);
    testsupport::ScriptedDialogs box;
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());

    apriSchermo(0);
    digita(5, QStringLiteral("1"));
    data(oggi - 3);
    digita(11, QStringLiteral("1000"));
    ASSERT_TRUE(box.boxes().empty());
    const std::function<void()> uscite[] = {
        [&] { QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton); },
        [&] { schermo->close(); },
    };
    for (const auto &esci : uscite) {
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbNo);
        esci();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_EQ(txt(11)->text(), "1.000");
    }
    box.answer(forms::vbYes);
    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), "0");
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), "0");
}

// What a box's check fills by itself (the zero of a costs box left blank) is the movement as opened:
// leaving asks nothing. The costs typed are asked about, even a zero.
TEST_F(AggMovClTest, WhatTheChecksFillIsNoWork)
{
    for (const char *digitato : {"", "0", "5"})
        for (const bool f2 : {false, true}) {
            SCOPED_TRACE(std::string("typed \"") + digitato + (f2 ? "\", F2" : "\", USCITA"));
            apriSchermo(0);
            testsupport::ScriptedDialogs box;
            QTest::mouseClick(txt(12), Qt::LeftButton);
            QApplication::processEvents();
            QTest::keyClicks(txt(12), QString::fromLatin1(digitato));
            QTest::keyClick(txt(12), Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_EQ(txt(12)->text(), *digitato ? digitato : "0");
            const bool chiede = *digitato != 0;
            if (chiede) box.answer(forms::vbNo);
            if (f2)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            else
                QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
            QApplication::processEvents();
            if (chiede) {
                ASSERT_EQ(box.boxes().size(), 1u);
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_TRUE(schermo->isVisible());
            } else {
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(schermo->isVisible());
            }
            schermo.reset();
        }
}

// A real movement that would take the mandate's units below zero says how many it holds and asks,
// No the default: No stores nothing and keeps the screen on the amount; Yes stores it. One within
// the holding asks nothing more than the confirmation.
TEST_F(AggMovClTest, AWithdrawalBeyondTheHoldingAsksFirst)
{
    registro.versamento(QStringLiteral("M1"), oggi - 10, 1000, 100);
    const struct {
        const char *importo;
        int risposta; // to the units question; 0: none comes
        bool scritto;
    } casi[] = {
        {"2000", forms::vbNo, false},
        {"2000", forms::vbYes, true},
        {"500", 0, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.importo);
        esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovCausale = '005'"));
        apriSchermo(0);
        testsupport::ScriptedDialogs box;
        digita(5, QStringLiteral("5"));
        data(oggi - 3);
        digita(11, QString::fromLatin1(c.importo));
        box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
        if (c.risposta) box.answer(c.risposta);
        if (!c.scritto) box.answer(forms::vbYes); // then leaving drops what was typed
        schermo->CmdI[2]->click();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), c.risposta ? 2u : 1u);
        if (c.risposta) {
            const forms::MessageBoxInfo &domanda = box.boxes()[1];
            EXPECT_EQ(domanda.prompt, "IL MANDATO M1 HA 100,000 QUOTE\nCON QUESTO MOVIMENTO SCENDEREBBE A "
                                      "-100,000 QUOTE\nCONFERMI IL MOVIMENTO?");
            EXPECT_EQ(domanda.defaultButton, 2);
        }
        EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '005'")),
                  c.scritto ? "1" : "0");
        EXPECT_EQ(schermo->isVisible(), !c.scritto);
        if (!c.scritto) {
            EXPECT_TRUE(txt(11)->hasFocus());
            schermo->close();
        }
        EXPECT_EQ(box.pendingAnswers(), 0);
    }
}

// A back-dated withdrawal counts against the units held on its own day and on every day after it,
// not against today's holding alone: the same question when any of those days falls below zero.
TEST_F(AggMovClTest, ABackDatedWithdrawalAsksWhenAnyDayFromItsDateFallsBelowZero)
{
    registro.versamento(QStringLiteral("M1"), oggi - 90, 1000, 100);
    registro.versamento(QStringLiteral("M1"), oggi - 10, 1000, 100);
    const struct {
        const char *nome;
        bool prelievoDopo; // a withdrawal of 80 units 30 days ago, already stored
        long giorno;
        const char *importo; // at 10 a unit
        const char *domanda; // the units question; nullptr: none comes
    } casi[] = {
        {"short on its own day", false, oggi - 50, "1500",
         "IL MANDATO M1 HA 100,000 QUOTE\nCON QUESTO MOVIMENTO SCENDEREBBE A -50,000 QUOTE\nCONFERMI IL "
         "MOVIMENTO?"},
        {"short on a later day", true, oggi - 50, "500",
         "IL MANDATO M1 HA 20,000 QUOTE\nCON QUESTO MOVIMENTO SCENDEREBBE A -30,000 QUOTE\nCONFERMI IL "
         "MOVIMENTO?"},
        {"never short", false, oggi - 50, "500", nullptr},
        {"after both payments", true, oggi - 5, "1200", nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovCausale = '005'"));
        if (c.prelievoDopo) registro.prelievo(QStringLiteral("M1"), oggi - 30, 800, 80);
        apriSchermo(0);
        testsupport::ScriptedDialogs box;
        digita(5, QStringLiteral("5"));
        data(c.giorno);
        digita(11, QString::fromLatin1(c.importo));
        box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
        if (c.domanda) box.answer(forms::vbNo);
        schermo->CmdI[2]->click();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), c.domanda ? 2u : 1u);
        if (c.domanda) {
            EXPECT_EQ(box.boxes()[1].prompt, QString::fromLatin1(c.domanda));
            EXPECT_EQ(box.boxes()[1].defaultButton, 2);
            // No stores nothing: only the stored withdrawal of the case remains.
            EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '005'")),
                      c.prelievoDopo ? "1" : "0");
            box.answer(forms::vbYes); // leaving drops what was typed
            schermo->close();
        } else {
            EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '005'")),
                      c.prelievoDopo ? "2" : "1");
        }
        EXPECT_EQ(box.pendingAnswers(), 0);
    }
}

// Another client's mandate typed into the maintenance's mandate box and never left: however the
// confirmation arrives (its access key while the exit is held down by the mouse or by Space, a
// click on it), the box is checked first, refuses, and nothing is stored.
TEST_F(FigureMovimentoTest, AMandateTypedAndNotLeftIsCheckedBeforeTheConfirmationStores)
{
    enum class Via { AccessoConUscitaTenuta, AccessoConSpazioSullUscita, Clic };
    const struct {
        const char *nome;
        Via via;
    } vie[] = {{"Alt+C with the exit held by the mouse", Via::AccessoConUscitaTenuta},
               {"Alt+C with Space held on the exit", Via::AccessoConSpazioSullUscita},
               {"a click on the confirmation", Via::Clic}};
    for (const auto &via : vie) {
        // Opened empty, movement 1 looked up by its code.
        apriSu(Quale::Manutenzione, 0);
        digita(txt(1), QStringLiteral("1"));
        ASSERT_FALSE(txt(1)->isEnabled()) << via.nome;
        fotografa();
        QLineEdit *mandato = txt(2);
        ASSERT_TRUE(mandato->isEnabled()) << via.nome;
        mandato->setFocus();
        QApplication::processEvents();
        mandato->selectAll();
        QTest::keyClicks(mandato, QStringLiteral("X5"));
        ASSERT_TRUE(mandato->hasFocus()) << via.nome;
        QPushButton *uscita = manutenzione->CmdI[1];
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        switch (via.via) {
        case Via::AccessoConUscitaTenuta:
            QTest::mousePress(uscita, Qt::LeftButton);
            QApplication::processEvents();
            QTest::keyClick(manutenzione->windowHandle(), Qt::Key_C, Qt::AltModifier);
            QApplication::processEvents();
            QTest::mouseRelease(uscita, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            break;
        case Via::AccessoConSpazioSullUscita:
            QTest::mousePress(uscita, Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseRelease(uscita, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            QApplication::processEvents();
            QTest::keyPress(uscita, Qt::Key_Space);
            QTest::keyClick(manutenzione->windowHandle(), Qt::Key_C, Qt::AltModifier);
            QApplication::processEvents();
            QTest::keyRelease(uscita, Qt::Key_Space);
            break;
        case Via::Clic:
            QTest::mouseClick(manutenzione->CmdI[0], Qt::LeftButton);
            break;
        }
        // An access key clicks as Qt animates it; a refused check leaves no button down.
        (void)QTest::qWaitFor([&] { return !manutenzione || !manutenzione->CmdI[0]->isDown(); });
        QApplication::processEvents();
        ASSERT_TRUE(manutenzione && manutenzione->isVisible()) << via.nome;
        ASSERT_EQ(box.boxes().size(), 1u) << via.nome;
        EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("MANDATO INESISTENTE!"))) << via.nome;
        EXPECT_EQ(QApplication::focusWidget(), mandato) << via.nome;
        EXPECT_EQ(movimenti(), m_prima) << via.nome;
    }
}
