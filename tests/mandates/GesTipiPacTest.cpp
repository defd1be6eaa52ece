// The periodic-payment kinds as their user edits them, offscreen: typing in the grid (a new kind on
// the blank row, the key filters, a duplicate code refused), deleting with and without plan rows
// that use the kind, the placement the opener gives, and the export.
#include "AmbienteSchermiMandati.h"

#include "mandates/GesTipiPac.h"
#include "mandates/SchermiMandati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "reports/EsportaExcel.h"
#include "support/AltroOperatore.h"
#include "support/CartellaSorgenti.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/RegistroSchermi.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>
#include <utility>

using namespace nivaro;
using namespace testmandati;

namespace
{

class GesTipiPacTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        esegui(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'MENSILE'), "
                              "(2, 'TRIMESTRALE'), (3, 'ANNUALE')"));
        // Two mandates pay by kind 2, one by kind 3.
        esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata) VALUES "
                              "('M1', 1, 2, 100), ('M2', 1, 2, 50), ('M2', 2, 3, 10)"));
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }
    void apriSchermo(long plLeft = 0, long plTop = 0)
    {
        schermo.reset(static_cast<GesTipiPac *>(Schermi().crea(Schermo::GesTipiPac)));
        schermo->impostaPosizione(plLeft, plTop);
        mostra(*schermo);
    }
    long quanti(const QString &sql) { return conta(sql); }
    QTableView *vista() const { return schermo->TDBGrid1->splitView(0); }
    void elimina(int riga)
    {
        vista()->setFocus();
        schermo->TDBGrid1->setCurrentCell(riga, 1);
        QTest::keyClick(vista(), Qt::Key_Delete);
        eventi();
    }
    // Types into a cell as the user does: the first key opens the editor.
    QLineEdit *digitaCella(int riga, int col, const QString &tasti)
    {
        vista()->setFocus();
        schermo->TDBGrid1->setCurrentCell(riga, col);
        eventi();
        QTest::keyClick(vista(), tasti[0].toLatin1());
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : vista()->findChildren<QLineEdit *>())
            if (e->isVisible()) editor = e;
        if (editor) QTest::keyClicks(editor, tasti.mid(1));
        eventi();
        return editor;
    }

    testsupport::TempDir cartella;
    testsupport::ScriptedDialogs box;
    std::unique_ptr<GesTipiPac> schermo;
};

TEST_F(GesTipiPacTest, DeletingAKindAsksOnlyWhenPlanRowsUseIt)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "TIPI PAC");
    ASSERT_TRUE(schermo->tabellaAperta());
    EXPECT_EQ(schermo->DataTpPac->rowCount(), 4); // three kinds and the blank row
    EXPECT_EQ(gDatiModificati, 0);

    // Unused: no question.
    elimina(0);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 1")), 0);

    // Used: No, and the default answer (Enter) No as well, keep the kind and its plan rows.
    for (int risposta : {vb::vbNo, vb::vbNo}) {
        box.answer(risposta);
        elimina(0);
        ASSERT_FALSE(box.boxes().empty());
        const auto &domanda = box.lastBox();
        EXPECT_EQ(domanda.title, "TIPO UTILIZZATO");
        EXPECT_EQ(
            domanda.prompt,
            "TIPOLOGIA CON PRELIEVI PERIODICI  'TRIMESTRALE'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?");
        EXPECT_EQ(domanda.defaultButton, 2);
        EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 2")), 1);
        EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 2")), 2);
    }
    // Yes: every client's plan rows of the kind and the kind; the other kinds' rows stay.
    box.answer(vb::vbYes);
    elimina(0);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 2")), 0);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 2")), 0);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac")), 1);
    EXPECT_EQ(schermo->DataTpPac->rowCount(), 2);
    EXPECT_EQ(schermo->DataTpPac->data(schermo->DataTpPac->index(0, 1)).toString(), "ANNUALE");
    EXPECT_EQ(box.pendingAnswers(), 0);
}

TEST_F(GesTipiPacTest, TypingNewKindsInTheGrid)
{
    apriSchermo();
    const int nuova = schermo->DataTpPac->rowCount() - 1;
    // Digits only, two at most; the code adds the row.
    QLineEdit *editor = digitaCella(nuova, 0, QStringLiteral("4x56"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "45");
    ASSERT_TRUE(schermo->TDBGrid1->commitEdit());
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 45")), 1);
    // Eighteen characters at most, typed or pasted.
    editor = digitaCella(nuova, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKLMNOPQR");
    editor->selectAll();
    editor->insert(QString(30, QLatin1Char('Z')));
    EXPECT_EQ(editor->text(), QString(18, QLatin1Char('Z')));
    ASSERT_TRUE(schermo->TDBGrid1->commitEdit());
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Descrizione = 'ZZZZZZZZZZZZZZZZZZ'")), 1);

    // A code that exists already: the database's error as the screen words it, nothing added.
    box.answer(vb::vbOK);
    digitaCella(schermo->DataTpPac->rowCount() - 1, 0, QStringLiteral("1"));
    EXPECT_FALSE(schermo->TDBGrid1->commitEdit());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE: ")));
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac")), 4);
}

// The grid stores a row as the user leaves it: a kind typed and written so, then "&USCITA", leaves
// nothing unsaved and asks nothing.
TEST_F(GesTipiPacTest, ARowWrittenByLeavingItIsNoWorkToConfirm)
{
    apriSchermo();
    QLineEdit *editor = digitaCella(0, 1, QStringLiteral("BIMESTRALE"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Down);
    eventi();
    ASSERT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 1 AND Descrizione = "
                                    "'BIMESTRALE'")),
              1);
    QTest::mouseClick(schermo->Command1[0], Qt::LeftButton);
    eventi();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
}

// A kind being typed in its cell is the user's work whichever way he leaves: every way out stores
// it as leaving the row does and goes without a question (the close box and the program's end as
// the exit's click and F2).
TEST_F(GesTipiPacTest, ACellBeingTypedIsStoredByEveryWayOut)
{
    const struct {
        const char *nome;
        std::function<bool(GesTipiPac &, QLineEdit *)> esci; // true: the program may end
    } vie[] = {
        {"exit clicked",
         [](GesTipiPac &s, QLineEdit *) {
             QTest::mouseClick(s.Command1[0], Qt::LeftButton);
             return false;
         }},
        {"F2",
         [](GesTipiPac &, QLineEdit *editor) {
             QTest::keyClick(editor, Qt::Key_F2);
             return false;
         }},
        {"close box",
         [](GesTipiPac &s, QLineEdit *) {
             testapp::chiudiFinestra(s);
             return false;
         }},
        {"program's end", [](GesTipiPac &, QLineEdit *) { return Schermata::lasciaModificheAperte(); }},
    };
    int n = 0;
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        const QString testo = QStringLiteral("BIMESTRALE%1").arg(++n);
        apriSchermo();
        QLineEdit *editor = digitaCella(0, 1, testo);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(schermo->TDBGrid1->isEditing());
        bool fine = false;
        {
            // No box at all: one would fail the test (and be answered Cancel).
            testsupport::ScriptedDialogs nessuna;
            fine = via.esci(*schermo, editor);
            eventi();
        }
        EXPECT_EQ(
            quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 1 AND Descrizione = '") +
                   testo + QStringLiteral("'")),
            1);
        EXPECT_TRUE(fine || !schermo->isVisible());
        schermo.reset();
    }
}

// A kind the table refuses (a name typed on the new row with no code) keeps the screen by every
// way out: the refusal said once, the name left in its cell to be corrected, nothing stored; Esc
// then lets the name go and the exit leaves.
TEST_F(GesTipiPacTest, ARefusedKindKeepsTheScreenAndItsTextByEveryWayOut)
{
    const struct {
        const char *nome;
        std::function<bool(GesTipiPac &, QLineEdit *)> esci; // true: the program may end
    } vie[] = {
        {"F2",
         [](GesTipiPac &, QLineEdit *editor) {
             QTest::keyClick(editor, Qt::Key_F2);
             return false;
         }},
        {"exit clicked",
         [](GesTipiPac &s, QLineEdit *) {
             QTest::mouseClick(s.Command1[0], Qt::LeftButton);
             return false;
         }},
        {"Alt+U",
         [](GesTipiPac &s, QLineEdit *) {
             QTest::keyClick(s.windowHandle(), Qt::Key_U, Qt::AltModifier);
             return false;
         }},
        {"close box",
         [](GesTipiPac &s, QLineEdit *) {
             testapp::chiudiFinestra(s);
             return false;
         }},
        {"program's end", [](GesTipiPac &, QLineEdit *) { return Schermata::lasciaModificheAperte(); }},
    };
    const long prima = quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac"));
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        apriSchermo();
        testapp::attiva(*schermo);
        QLineEdit *editor = digitaCella(schermo->DataTpPac->rowCount() - 1, 1, QStringLiteral("NUOVO TIPO"));
        ASSERT_NE(editor, nullptr);
        bool fine = false;
        {
            testsupport::ScriptedDialogs rifiuto;
            rifiuto.answer(vb::vbOK);
            fine = via.esci(*schermo, editor);
            eventi();
            ASSERT_EQ(rifiuto.boxes().size(), 1u);
            EXPECT_TRUE(rifiuto.lastBox().prompt.startsWith(QStringLiteral("ERRORE: ")))
                << rifiuto.lastBox().prompt.toStdString();
        }
        EXPECT_FALSE(fine);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(schermo->TDBGrid1->isEditing());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), "NUOVO TIPO");
        EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac")), prima);
        // Esc lets the name go; the exit then leaves with nothing asked.
        {
            testsupport::ScriptedDialogs nessuna;
            QTest::keyClick(editor, Qt::Key_Escape);
            eventi();
            EXPECT_FALSE(schermo->TDBGrid1->isEditing());
            QTest::mouseClick(schermo->Command1[0], Qt::LeftButton);
            eventi();
        }
        EXPECT_FALSE(schermo->isVisible());
        schermo.reset();
    }
}

TEST_F(GesTipiPacTest, PlacedByTheOpenerAndExported)
{
    gLarghezzaSchermo = 15000;
    apriSchermo(14000, 1000);
    EXPECT_EQ(schermo->PlLeft(), 15000 - 4300 - 120);
    EXPECT_EQ(schermo->x(), forms::twipsToPixels(15000 - 4300 - 120, schermo.get()));
    fotografa(*schermo, QStringLiteral("GesTipiPac"));
    schermo->accept();
    apriSchermo(2000, 1000);
    EXPECT_EQ(schermo->PlLeft(), 2000);

    gPathTemp = cartella.path() + QLatin1Char('/');
    testsupport::FakeLauncher avvio;
    schermo->cmdExcel->click();
    eventi();
    QFile f(FileEsportazione(QStringLiteral("TipiPAC")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile atteso(QStringLiteral(NIVARO_SOURCE_DIR "/tests/mandates/golden/TipiPAC.csv"));
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), atteso.readAll());
    gLarghezzaSchermo = 0;
    gPathTemp.clear();
}

TEST_F(GesTipiPacTest, ATableThatDoesNotOpenClosesTheScreen)
{
    esegui(QStringLiteral("ALTER TABLE TabTipiPac RENAME TO TabTipiPacVecchia"));
    box.answer(vb::vbOK);
    schermo.reset(static_cast<GesTipiPac *>(Schermi().crea(Schermo::GesTipiPac)));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE IN APERTURA TABELLA 'TIPI PAC'");
    schermo->show();
    eventi();
    EXPECT_FALSE(schermo->isVisible());
}

enum PassoTipi { CambiaDue, CancellaTre, CambiaUno, PianoSulTipoUno };

// Another operator, as a process of his own, on the kinds.
class DueOperatoriTipiPacTest : public GesTipiPacTest
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {scrive("UPDATE TabTipiPac SET Descrizione = Descrizione || '+' WHERE Codice = 2"),
                  scrive("DELETE FROM TabTipiPac WHERE Codice = 3"),
                  scrive("UPDATE TabTipiPac SET Descrizione = 'MENSILE B' WHERE Codice = 1"),
                  scrive("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata) VALUES ('M3', 1, "
                         "1, 20)")});
    }
    void TearDown() override
    {
        schermo.reset();
        altro.reset();
        GesTipiPacTest::TearDown();
    }
    QString descrizione(int codice)
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT Descrizione FROM TabTipiPac WHERE Codice = ?"), {codice});
        return r ? (*r)[0].toString() : QStringLiteral("<nessuna>");
    }
    // A description typed over and committed; false when the grid refused it.
    bool scriviDescrizione(int riga, const QString &testo)
    {
        if (!digitaCella(riga, 1, testo)) return false;
        const bool scritto = schermo->TDBGrid1->commitEdit();
        eventi();
        return scritto;
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// A kind the other operator changed since the grid read it is written over or deleted only when the
// user says so (No the default, the grid then showing his row); one he deleted is not written back.
TEST_F(DueOperatoriTipiPacTest, UnTipoCambiatoOCancellatoDaUnAltro)
{
    fx->ammettiOrfani("the other operator deletes kind 3 by hand, without its plan rows, so that the "
                      "editor meets a kind gone under its grid");
    apriSchermo();
    const QString cambiato = QStringLiteral(" E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n");

    ASSERT_EQ(altro->eseguiInPausa(CambiaDue), QString());
    box.answer(vb::vbNo);
    EXPECT_FALSE(scriviDescrizione(1, QStringLiteral("SEMESTRALE")));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL TIPO PAC 2" + cambiato + "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(descrizione(2), "TRIMESTRALE+");
    EXPECT_EQ(schermo->DataTpPac->value(1, 1).toString(), "TRIMESTRALE+");

    // Yes writes the typed description over his.
    ASSERT_EQ(altro->eseguiInPausa(CambiaDue), QString());
    box.answer(vb::vbYes);
    EXPECT_TRUE(scriviDescrizione(1, QStringLiteral("SEMESTRALE")));
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(descrizione(2), "SEMESTRALE");

    ASSERT_EQ(altro->eseguiInPausa(CancellaTre), QString());
    box.answer(vb::vbOK);
    EXPECT_FALSE(scriviDescrizione(2, QStringLiteral("BIENNALE")));
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL TIPO PAC 3 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(descrizione(3), "<nessuna>");
    EXPECT_EQ(schermo->DataTpPac->rowCount(), 3);

    // Deleting an unused kind he changed asks first.
    ASSERT_EQ(altro->eseguiInPausa(CambiaUno), QString());
    box.answer(vb::vbNo);
    elimina(0);
    ASSERT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(box.lastBox().prompt, "IL TIPO PAC 1" + cambiato + "CANCELLO COMUNQUE?");
    EXPECT_EQ(descrizione(1), "MENSILE B");

    // A used kind he changed is not deleted with its plan rows.
    ASSERT_EQ(altro->eseguiInPausa(CambiaDue), QString());
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    elimina(1);
    ASSERT_EQ(box.boxes().size(), 6u);
    EXPECT_EQ(box.lastBox().prompt, "IL TIPO PAC 2" + cambiato + "NON CANCELLATO");
    EXPECT_EQ(descrizione(2), "SEMESTRALE+");
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 2")), 2);
}

// Message boxes that let the other operator act while one of them is up, before it is answered.
class BoxConAltro : public testsupport::ScriptedDialogs
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        if (mentre) std::exchange(mentre, {})();
        return ScriptedDialogs::messageBox(info);
    }
    std::function<void()> mentre;
};

// A kind unused when its deletion began goes only if it is still unused when it goes: plan rows the
// other operator gave it meanwhile (here while the user confirms deleting the kind he changed) ask
// the "in use" question again, and No keeps both.
TEST_F(DueOperatoriTipiPacTest, UnTipoUsatoNelFrattempoNonVaSenzaChiedere)
{
    apriSchermo();
    ASSERT_EQ(altro->eseguiInPausa(CambiaUno), QString());
    BoxConAltro domande;
    domande.mentre = [this] { ASSERT_EQ(altro->esegui(PianoSulTipoUno), QString()); };
    domande.answer(vb::vbYes);
    domande.answer(vb::vbNo);
    elimina(0);
    ASSERT_EQ(domande.boxes().size(), 2u);
    EXPECT_EQ(domande.boxes()[0].prompt,
              "IL TIPO PAC 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nCANCELLO COMUNQUE?");
    EXPECT_EQ(domande.lastBox().title, "TIPO UTILIZZATO");
    EXPECT_TRUE(domande.lastBox().prompt.endsWith("CANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?"))
        << domande.lastBox().prompt.toStdString();
    EXPECT_EQ(descrizione(1), "MENSILE B");
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 1")), 1);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo NOT IN "
                                    "(SELECT Codice FROM TabTipiPac)")),
              0)
        << "no plan row points at a kind that is gone";

    // Yes to the question: the kind and its plan rows go together.
    domande.answer(vb::vbYes);
    elimina(0);
    EXPECT_EQ(descrizione(1), "<nessuna>");
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacTipo = 1")), 0);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM MandatiPac")), 3);
}

} // namespace
