// The group editor and its picker as their user drives them: the code box's find and insert
// question, browsing in code order, the colour row written with the group (or not, without the
// colours table), save and delete with their questions, the code kept for the totals, F4 and what
// the picker lists and hands back.
#include "clients/AggGruppi.h"
#include "Fotografia.h"
#include "clients/GesGruppi.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class AggGruppiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        esegui(QStringLiteral("DELETE FROM TabGruppi"));
        esegui(QStringLiteral("DELETE FROM ColoriGrp"));
        for (const char *r : {"B|BILANCIATI", "C|CASSA", "D|DERIVATI"})
            gruppo(QString::fromLatin1(r));
        esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('B', 255)"));
        registro.prodotto(QStringLiteral("P1"), QStringLiteral("EUR"), QStringLiteral("AZ"));
        esegui(QStringLiteral("UPDATE TabProdotti SET Gruppo = 'C'"));
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void gruppo(const QString &riga)
    {
        const QStringList v = riga.split(QLatin1Char('|'));
        esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
               {v[0], v[1]});
    }
    QString righe(const QString &codice)
    {
        const auto g = gDbDati.firstRow(
            QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = ?"), {codice});
        const auto c =
            gDbDati.firstRow(QStringLiteral("SELECT ColRgb FROM ColoriGrp WHERE ColGrp = ?"), {codice});
        return (g ? QLatin1Char('\'') + g->front().toString() + QLatin1Char('\'') : QStringLiteral("-")) +
               QLatin1Char('/') + (c ? c->front().toString() : QStringLiteral("-"));
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<AggGruppi *>(Schermi().crea(Schermo::AggGruppi)));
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
    testsupport::Registro registro{[] { return gDbWork; }};
    std::unique_ptr<AggGruppi> schermo;
};

TEST_F(AggGruppiTest, CodiceInserimentoSalvataggioENavigazione)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DEI GRUPPI CATEGORIE");
    EXPECT_EQ(schermo->pannelli[1]->text(), " F4=Ricerca");
    EXPECT_EQ(schermo->pannelli[2]->text(), " Record totali=3");
    EXPECT_TRUE(schermo->Muoviti[0]->isVisible());

    // "b" becomes "B" and Enter looks it up.
    codice(QStringLiteral("b"));
    EXPECT_EQ(schermo->Cod1->text(), "B");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE GRUPPI CATEGORIE");
    EXPECT_EQ(schermo->Btxt[1]->text(), "BILANCIATI");
    EXPECT_EQ(schermo->colore(), 255);
    EXPECT_TRUE(schermo->Btxt[1]->hasFocus());
    testclienti::fotografa(*schermo, QStringLiteral("AggGruppi"));

    // A new code: the question, No back in the code box, Yes inserts; saved without a description.
    testsupport::ScriptedDialogs box;
    schermo->Cmdv[3]->click(); // "&ANNULLA"
    box.answer(forms::vbNo);
    codice(QStringLiteral("N"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "GRUPPO INESISTENTE: INSERISCI");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    box.answer(forms::vbYes);
    codice(QStringLiteral("N"));
    EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO GRUPPI CATEGORIE");
    schermo->Cmdv[1]->click();
    EXPECT_EQ(righe(QStringLiteral("N")), "' '/0");
    // The code stays; leaving it shows the same group.
    EXPECT_EQ(schermo->Cod1->text(), "N");
    EXPECT_TRUE(schermo->Cod1->isEnabled());
    testapp::premi(schermo->Cod1, Qt::Key_Return);
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE GRUPPI CATEGORIE");

    // Browsing: from a blank box "&+  >" shows the smallest; "&-  <" there changes nothing.
    schermo->Cmdv[3]->click();
    EXPECT_EQ(schermo->Cod1->text(), " ");
    QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "B");
    EXPECT_EQ(schermo->Btxt[1]->text(), "BILANCIATI");
    QTest::mouseClick(schermo->Muoviti[1], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "B");
    QTest::mouseClick(schermo->Muoviti[0], Qt::LeftButton);
    EXPECT_EQ(schermo->Cod1->text(), "C");
    EXPECT_EQ(box.boxes().size(), 2u);

    // The totals' code is refused with its reason.
    schermo->Cmdv[3]->click();
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    codice(QStringLiteral("z"));
    ASSERT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(box.lastBox().prompt, "GRUPPO Z: CODICE RISERVATO AL TOTALE, GRUPPO NON INSERITO");
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    EXPECT_EQ(righe(QStringLiteral("Z")), "-/-");
}

TEST_F(AggGruppiTest, EliminazioneColoreERicreazione)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    // A group in use: the second question names the products; No keeps it.
    codice(QStringLiteral("C"));
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, "CONFERMI LA CANCELLAZIONE DEL GRUPPO");
    EXPECT_EQ(box.boxes()[0].title, shell::programName().toUpper() + " -ELIMINAZIONE");
    EXPECT_EQ(box.lastBox().prompt, "IL GRUPPO È USATO DA 1 PRODOTTI: CANCELLO COMUNQUE?");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE GRUPPI CATEGORIE");
    EXPECT_EQ(righe(QStringLiteral("C")), "'CASSA'/-");

    // B deleted: its colour row and the clients' limits for B go with it (C's stay); created again,
    // B starts black.
    esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin) VALUES "
                          "(1, '   B', 1), (2, '   B', 2), (1, '   C', 3)"));
    schermo->Cmdv[3]->click();
    codice(QStringLiteral("B"));
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    EXPECT_EQ(righe(QStringLiteral("B")), "-/-");
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = '   B'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = '   C'")), 1);
    EXPECT_EQ(schermo->Cod1->text(), " ");
    box.answer(forms::vbYes);
    codice(QStringLiteral("B"));
    schermo->Cmdv[1]->click();
    EXPECT_EQ(righe(QStringLiteral("B")), "' '/0");

    // A colour chosen with Enter on the sample; F4 with the description entered last opens nothing.
    codice(QStringLiteral("D"));
    schermo->Btxt[2]->setFocus();
    QApplication::processEvents();
    box.onModal(QStringLiteral("QColorDialog"), [](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 128, 0));
        return int(QDialog::Accepted);
    });
    testapp::premi(schermo->Btxt[2], Qt::Key_Return);
    EXPECT_EQ(schermo->colore(), 128 * 256);
    schermo->Btxt[1]->setFocus();
    QApplication::processEvents();
    testapp::premi(schermo->Btxt[1], Qt::Key_F4);
    EXPECT_EQ(box.modalsShown().size(), 1u);

    // A colour write the database refuses: reported, neither table changes.
    esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON ColoriGrp BEGIN SELECT RAISE(ABORT, "
                          "'rifiutata'); END"));
    schermo->Btxt[1]->setText(QStringLiteral("DERIVATI NUOVI"));
    box.answer(forms::vbOK);
    schermo->Cmdv[1]->click();
    EXPECT_TRUE(box.lastBox().prompt.startsWith("IMPOSSIBILE SALVARE IL GRUPPO D")) << box.lastBox().prompt;
    EXPECT_EQ(righe(QStringLiteral("D")), "'DERIVATI'/-");
    EXPECT_EQ(gWsDati->transactionDepth(), 0);
}

// A group deleted over the products that carry it keeps its colour and the clients' limits for
// it: the check still builds its rows from those products. A group "Z" left in the file takes its
// colour with it but no limits row: its key is the whole portfolio's ("   z", in either case).
TEST_F(AggGruppiTest, LaCancellazioneTieneCioCheIProdottiPortanoAncora)
{
    esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('C', 65280)"));
    gruppo(QStringLiteral("Z|VECCHIO ZETA"));
    esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin) VALUES "
                          "(1, '   C', 1), (2, '   C', 2), (1, '   z', 3), (2, '   z', 4), (3, '   Z', 5)"));
    const auto limiti = [this](const char *chiave) {
        return conta(
            QStringLiteral("SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = '%1' COLLATE BINARY")
                .arg(QLatin1String(chiave)));
    };
    apriSchermo();
    testsupport::ScriptedDialogs box;
    codice(QStringLiteral("C"));
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "IL GRUPPO È USATO DA 1 PRODOTTI: CANCELLO COMUNQUE?");
    EXPECT_EQ(righe(QStringLiteral("C")), "-/65280");
    EXPECT_EQ(limiti("   C"), 2);

    codice(QStringLiteral("Z"));
    ASSERT_EQ(schermo->windowTitle(), "VARIAZIONE GRUPPI CATEGORIE");
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    EXPECT_EQ(righe(QStringLiteral("Z")), "-/-");
    EXPECT_EQ(limiti("   z"), 2) << "the whole portfolio's limits stay";
    EXPECT_EQ(limiti("   Z"), 1) << "read as client 3's whole portfolio";
    EXPECT_EQ(box.boxes().size(), 3u);
}

TEST_F(AggGruppiTest, SenzaTabellaDeiColori)
{
    esegui(QStringLiteral("ALTER TABLE ColoriGrp RENAME TO AltriColori"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    apriSchermo();
    ASSERT_EQ(box.boxes().size(), 1u); // the opener's message
    codice(QStringLiteral("C"));
    QTest::mouseClick(schermo->Btxt[2], Qt::LeftButton);
    EXPECT_TRUE(box.modalsShown().empty());
    schermo->Btxt[1]->setText(QStringLiteral("CONTANTI"));
    schermo->Cmdv[1]->click();
    EXPECT_EQ(gDbDati.firstRow(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = 'C'"))
                  ->front()
                  .toString(),
              "CONTANTI");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AltriColori")), 1);
}

TEST_F(AggGruppiTest, IlPickerElencaERestituisceIlCodice)
{
    gruppo(QStringLiteral("E|EUR'O \"X\""));
    apriSchermo();
    testsupport::ScriptedDialogs dialoghi;
    // "B" lists one row; an empty box all; "&USCITA" with "Y" typed hands "Y" back.
    dialoghi.onModal(QStringLiteral("nivaro::GesGruppi"), [](QDialog &d) {
        auto &g = static_cast<GesGruppi &>(d);
        testapp::attiva(g);
        EXPECT_EQ(g.windowTitle(), "GESTIONE GUPPI DI CATEGORIE");
        EXPECT_EQ(g.Lista->count(), 4);
        testapp::digita(QStringLiteral("b"));
        EXPECT_EQ(g.CodTab->text(), "B");
        EXPECT_EQ(g.Lista->count(), 1);
        EXPECT_EQ(g.Lista->item(0)->text(), QStringLiteral("B - BILANCIATI") + QString(30, QLatin1Char(' ')));
        EXPECT_TRUE(g.cmdRt[0]->isVisible());
        testclienti::fotografa(g, QStringLiteral("GesGruppi"));
        g.CodTab->selectAll();
        testapp::digita(QStringLiteral("'"));
        EXPECT_EQ(g.Lista->count(), 0);
        g.CodTab->selectAll();
        testapp::digita(QStringLiteral("Y"));
        g.cmdRt[2]->click();
        return d.result();
    });
    dialoghi.answer(forms::vbNo);
    schermo->Cod1->setFocus();
    QApplication::processEvents();
    testapp::premi(schermo->Cod1, Qt::Key_F4);
    testapp::attiva(*schermo); // back from the picker
    EXPECT_EQ(schermo->Cod1->text(), "Y");
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    testapp::premi(schermo->Cod1, Qt::Key_Return);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "GRUPPO INESISTENTE: INSERISCI");

    // In the description search "&CONFERMA" with one row listed hands back its code.
    dialoghi.onModal(QStringLiteral("nivaro::GesGruppi"), [](QDialog &d) {
        auto &g = static_cast<GesGruppi &>(d);
        testapp::attiva(g);
        g.CodTab->clear();
        testapp::premi(g.CodTab, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(g.DescTab->hasFocus());
        testapp::digita(QStringLiteral("EUR'O \""));
        EXPECT_EQ(g.Lista->count(), 1);
        g.cmdRt[0]->click();
        return d.result();
    });
    schermo->Cod1->setText(QString());
    testapp::premi(schermo->Cod1, Qt::Key_F4);
    EXPECT_EQ(schermo->Cod1->text(), "E");
}

TEST_F(AggGruppiTest, IlPickerChiedeUnaVoltaOltre300Righe)
{
    esegui(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) SELECT char(19968 + i), 'MOLTI' FROM n"));
    gNomeTabella = QStringLiteral("TabGruppi");
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    std::unique_ptr<Schermata> picker(Schermi().crea(Schermo::GesGruppi));
    auto &g = static_cast<GesGruppi &>(*picker);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    testapp::attiva(g);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
    EXPECT_EQ(g.Lista->count(), 300);
    g.CodTab->clear();
    QApplication::processEvents();
    EXPECT_EQ(g.Lista->count(), 300);
    EXPECT_EQ(box.boxes().size(), 1u);
    g.cmdRt[2]->click();
}

} // namespace
