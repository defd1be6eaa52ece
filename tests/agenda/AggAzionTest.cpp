// The interventions catalogue and its picker as their user drives them: the code box's prefix
// lookup and insert question, browsing, a new intervention without a colour, the delete with its
// usage questions and its marks, the picker's lists and what it hands back.
#include "agenda/AggAzion.h"
#include "agenda/GesAzioni.h"
#include "agenda/SchermiAgenda.h"
#include "clients/Fotografia.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class AggAzionTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        registro.tipoIntervento("AB", "DUE LETTERE");
        registro.tipoIntervento("ABC", "TERZO", 255);
        registro.tipoIntervento("ABD", "QUARTO");
        RegistraSchermiAgenda();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<AggAzion *>(Schermi().crea(Schermo::AggAzion)));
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
    // The deleted flags of a code's Azioni and Appuntamenti rows, and its catalogue rows.
    QString marche(const QString &codice)
    {
        QString a, p;
        for (dao::Cursor c = gDbVisite.openCursor("SELECT AzDelete FROM Azioni WHERE AzCodice = ?", {codice});
             !c.eof(); c.moveNext())
            a += c.field(0).toString();
        for (dao::Cursor c =
                 gDbVisite.openCursor("SELECT ApDelete FROM Appuntamenti WHERE ApAzione = ?", {codice});
             !c.eof(); c.moveNext())
            p += c.field(0).toString();
        return a + "/" + p + "/" +
               QString::number(conta("SELECT COUNT(*) FROM TabAzioni WHERE TbaCodice = ?", {codice}));
    }
    testsupport::Registro registro{[] { return gDbWork; }};
    std::unique_ptr<AggAzion> schermo;
};

TEST_F(AggAzionTest, PrefissoInserimentoENavigazione)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    EXPECT_EQ(schermo->pannelli[1]->text(), " F4=Ricerca");
    EXPECT_EQ(schermo->pannelli[2]->text(), " Record totali=3");
    EXPECT_TRUE(schermo->Muoviti[0]->isVisible());

    // "abc" typed in capitals; a prefix opens the first code that begins with it.
    codice("abc");
    EXPECT_EQ(schermo->Cod1->text(), "ABC");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE INTERVENTI SUI CLIENTI");
    EXPECT_EQ(schermo->Btxt[1]->text(), "TERZO");
    EXPECT_EQ(schermo->Btxt[2]->text(), "Colore dell'intervento");
    EXPECT_EQ(schermo->colore(), 255);
    EXPECT_FALSE(schermo->Muoviti[0]->isVisible());
    testclienti::fotografa(*schermo, "AggAzion");

    testsupport::ScriptedDialogs box;
    // Empty: the message, the focus stays.
    schermo->Cmdv[3]->click();
    box.answer(forms::vbOK);
    codice("");
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "INDICARE UN INTERVENTO");
    EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + " -CODICE");
    EXPECT_TRUE(schermo->Cod1->hasFocus());

    // No code begins with it: the question, No the default; Yes inserts, saved black.
    box.answer(forms::vbNo);
    codice("TEL");
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "INTERVENTO INESISTENTE: INSERISCI");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    box.answer(forms::vbYes);
    codice("TEL");
    EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO INTERVENTI SUI CLIENTI");
    EXPECT_FALSE(schermo->Cmdv[2]->isVisible());
    schermo->Btxt[1]->setText("TELEFONATA");
    schermo->Cmdv[1]->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabAzioni WHERE TbaCodice = 'TEL' AND TbaColore = 0 AND "
                    "TbaDescrizione = 'TELEFONATA'"),
              1);
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEGLI INTERVENTI SUI CLIENTI");

    // Browsing: previous on the first and next on the last change nothing.
    schermo->Cmdv[3]->click();
    QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "AB");
    QTest::mouseClick(schermo->Muoviti[1], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "AB");
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "TEL");
    EXPECT_EQ(schermo->Btxt[1]->text(), "TELEFONATA");
    EXPECT_EQ(box.boxes().size(), 3u);
}

TEST_F(AggAzionTest, EliminaConLeDomandeDUso)
{
    const auto azione = [&](long cliente, const QString &codice) {
        esegui("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ' ')",
               {dao::Value(static_cast<long long>(cliente)), codice});
    };
    azione(1, "ABC");
    azione(2, "ABC");
    azione(3, "ABC");
    esegui("UPDATE Azioni SET AzDelete = 'S' WHERE AzCliente = 3");
    azione(1, "AB");
    registro.appuntamento(1, 46000.5, "ABC");
    registro.appuntamento(2, 46001.5, "ABC");
    apriSchermo();
    testsupport::ScriptedDialogs box;

    // Three rows (one deleted) and two clients' appointments: three questions, No the default.
    codice("ABC");
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.boxes()[0].prompt, "CONFERMI LA CANCELLAZIONE DELL'INTERVENTO");
    EXPECT_EQ(box.boxes()[0].title, shell::programName().toUpper() + " -ELIMINAZIONE");
    EXPECT_EQ(box.boxes()[1].prompt, "Esistono 3 Clienti con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
    EXPECT_EQ(box.boxes()[1].title, "AZIONE ATTIVA");
    EXPECT_TRUE(box.boxes()[2].prompt.startsWith("Esistono  2  Clienti con Appuntamenti per questa Azione"));
    for (const auto &b : box.boxes())
        EXPECT_EQ(b.defaultButton, 2) << b.prompt;
    EXPECT_EQ(marche("ABC"), "  S/NN/1");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE INTERVENTI SUI CLIENTI");

    // Yes to all: every row of the code marked, the catalogue row gone.
    for (int i = 0; i < 3; ++i)
        box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    EXPECT_EQ(marche("ABC"), "SSS/SS/0");
    EXPECT_EQ(schermo->Cod1->text(), " ");

    // One Azioni row: "Esiste un Cliente "; a refused delete marks nothing.
    esegui("CREATE TRIGGER visite.guasto BEFORE DELETE ON TabAzioni BEGIN SELECT RAISE(ABORT, 'no'); END");
    codice("AB");
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 9u);
    EXPECT_EQ(box.boxes()[7].prompt, "Esiste un Cliente con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
    EXPECT_EQ(box.lastBox().prompt, "NON CANCELLO AB");
    EXPECT_EQ(marche("AB"), " //1");
    esegui("DROP TRIGGER visite.guasto");

    // Unused: only the first question.
    schermo->Cmdv[3]->click();
    codice("ABD");
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    EXPECT_EQ(box.boxes().size(), 10u);
    EXPECT_EQ(marche("ABD"), "//0");
}

TEST_F(AggAzionTest, IlSceltoreElencaERestituisceIlCodice)
{
    registro.tipoIntervento("A'%", "VIRGOLETTE \"E\" %");
    apriSchermo();
    testsupport::ScriptedDialogs dialoghi;
    // Opened with "AB": two lines, "&CONFERMA" hidden, "&USCITA" hands AB back.
    dialoghi.onModal("nivaro::GesAzioni", [](QDialog &d) {
        auto &g = static_cast<GesAzioni &>(d);
        testapp::attiva(g);
        EXPECT_EQ(g.windowTitle(), "GESTIONE DEGLI INTERVENTI SUI CLIENTI");
        EXPECT_EQ(g.CodTab->text(), "AB");
        EXPECT_EQ(g.Lista->count(), 3);
        EXPECT_EQ(g.Lista->item(0)->text(), "AB    - DUE LETTERE" + QString(14, ' '));
        EXPECT_FALSE(g.cmdRt[0]->isVisible());
        testclienti::fotografa(g, "GesAzioni");
        g.CodTab->end(false); // the text is selected on entry
        testapp::digita("C");
        EXPECT_EQ(g.Lista->count(), 1);
        EXPECT_TRUE(g.cmdRt[0]->isVisible());
        // Quotes and wildcards match themselves; trailing blanks only what has them.
        g.CodTab->selectAll();
        testapp::digita("A'");
        EXPECT_EQ(g.Lista->count(), 1);
        g.CodTab->setText("AB ");
        EXPECT_EQ(g.Lista->count(), 0);
        g.CodTab->setText("AB");
        g.cmdRt[2]->click();
        return d.result();
    });
    schermo->Cod1->setFocus();
    QApplication::processEvents();
    testapp::digita("AB");
    testapp::premi(schermo->Cod1, Qt::Key_F4);
    testapp::attiva(*schermo);
    EXPECT_EQ(schermo->Cod1->text(), "AB");

    // An empty code box left: description mode, emptied; the chosen line's code comes back.
    dialoghi.onModal("nivaro::GesAzioni", [](QDialog &d) {
        auto &g = static_cast<GesAzioni &>(d);
        testapp::attiva(g);
        g.CodTab->clear();
        testapp::premi(g.CodTab, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(g.DescTab->isVisible());
        EXPECT_FALSE(g.CodTab->isVisible());
        EXPECT_TRUE(g.DescTab->text().isEmpty());
        testapp::digita("VIRGOLETTE \"E\" %");
        EXPECT_EQ(g.Lista->count(), 1);
        g.Lista->setCurrentRow(0);
        g.cmdRt[2]->click();
        return d.result();
    });
    schermo->Cod1->setText("");
    testapp::premi(schermo->Cod1, Qt::Key_F4);
    EXPECT_EQ(schermo->Cod1->text(), "A'%");
}

TEST_F(AggAzionTest, IlSceltoreChiedeUnaVoltaOltre300Righe)
{
    esegui("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) SELECT 'M' || i, 'MOLTI' FROM n");
    gCodiceScelto = "M";
    gDescrizioneScelta.clear();
    std::unique_ptr<Schermata> picker(Schermi().crea(Schermo::GesAzioni));
    auto &g = static_cast<GesAzioni &>(*picker);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    testapp::attiva(g);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
    EXPECT_EQ(g.Lista->count(), 300);
    g.CodTab->setText("M1");
    EXPECT_EQ(g.Lista->count(), 111); // M1, M10-M19, M100-M199
    g.CodTab->clear();
    QApplication::processEvents();
    EXPECT_EQ(g.Lista->count(), 300);
    EXPECT_EQ(box.boxes().size(), 1u);
    g.cmdRt[2]->click();
}

} // namespace
