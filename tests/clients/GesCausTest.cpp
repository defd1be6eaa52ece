// The causals' picker and editor as its user drives it: the code completed to three digits, the
// tips on the action column, sorting from the headings, the sign and liquidation checks (also on
// a save by mouse), the edit panel with and without "&ELIMINA", the lists of the settings, a
// deletion of a causal in use, the export, and what the screen hands back.
#include "clients/GesCaus.h"
#include "Fotografia.h"
#include "clients/SchermiClienti.h"
#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/shell/System.h"
#include "reports/EsportaExcel.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nivaro;

namespace
{

// Works the causals' screen through its two panels, the search in Picture1 and the edit panel in
// Picture2, and checks the outcome in three places: the model behind the grid, the TabCausali row
// and the lists kept in the settings file. Unlike the category tests it inserts no causals, so the
// codes and descriptions expected here are those the environment's database already holds. The
// globals that describe the request are set before the screen is built, and answers to message
// boxes are queued before the click that raises them. Two tests open the screen through
// ApriTabellaCodici, to see what the opener gets back.
class GesCausTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // The settings go to a file in this test's temporary folder, so the lists a save writes do
        // not carry over from one test to another. The path is set before any screen is opened.
        gPathIniSvr = cartella.file(QStringLiteral("server.ini"));
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void apriSchermo(const QString &codice = {})
    {
        gCodiceScelto = codice;
        gDescrizioneScelta.clear();
        // The screen is told its table through this global, next to the code and description,
        // which are reset so that nothing from an earlier opening remains.
        gNomeTabella = QStringLiteral("TabCausali");
        schermo.reset(static_cast<GesCaus *>(Schermi().crea(Schermo::GesCaus)));
        // The table is loaded while the screen is being built, so whether it opened is known
        // before the screen is shown.
        ASSERT_TRUE(schermo->caricata());
        testapp::attiva(*schermo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
    }
    QTableView *vista() const { return schermo->TDBGrid1->splitView(0); }
    QString elenco() const
    {
        QStringList codici;
        for (int r = 0; r < schermo->modello()->rowCount(); ++r)
            codici << schermo->modello()->field(r, QStringLiteral("Codice")).toString();
        return codici.join(QLatin1Char('|'));
    }
    // Types into the code box and leaves it with Tab.
    void codice(const QString &testo)
    {
        schermo->CodTab->setFocus();
        QApplication::processEvents();
        schermo->CodTab->selectAll();
        testapp::premi(schermo->CodTab, Qt::Key_Backspace);
        testapp::digita(testo);
        // Tab matters here: the completion to three digits is checked after the box has been left,
        // "4" becoming "004".
        testapp::premi(schermo->CodTab, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void premiIntestazione(int colonna, Qt::MouseButton bottone)
    {
        QHeaderView *h = vista()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QMouseEvent giu(QEvent::MouseButtonPress, p, h->viewport()->mapToGlobal(p), bottone, bottone,
                        Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, p, h->viewport()->mapToGlobal(p), bottone, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &su);
    }
    // Reads the stored row straight from the database, so it shows what was saved and not what the
    // screen displays. A row that does not exist gives "<nessuna>", while an empty field inside an
    // existing row gives "NULL".
    QString riga(const QString &codice)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral(
                "SELECT Descrizione, Segno, Liquidazione, Tipo, Azione FROM TabCausali WHERE Codice = ?"),
            {codice});
        if (!r) return QStringLiteral("<nessuna>");
        QStringList v;
        for (const dao::Value &x : *r)
            v << (x.isNull() ? QStringLiteral("NULL") : x.toString());
        return v.join(QLatin1Char('|'));
    }
    // Reads one list of codes from the settings file. Each code in it is closed by a bar, as in
    // "004|077|".
    QString lista(const char *chiave) const
    {
        return LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QLatin1String(chiave));
    }
    // Declared before the screen, and so destroyed after it.
    testsupport::TempDir cartella;
    std::unique_ptr<GesCaus> schermo;
};

TEST_F(GesCausTest, CodiceATreCifreSuggerimentiEOrdine)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE CAUSALI");
    EXPECT_TRUE(schermo->istruzione().endsWith("ORDER BY TabCausali.Codice ASC")) << schermo->istruzione();
    // Left and right presses on "DESCRIZIONE".
    premiIntestazione(1, Qt::LeftButton);
    EXPECT_TRUE(schermo->istruzione().endsWith("ORDER BY TabCausali.Descrizione ASC"))
        << schermo->istruzione();
    // By description the codes come out of numeric order, which shows that the heading changed the
    // sort key and not just the direction.
    EXPECT_TRUE(elenco().startsWith("005|004|013|")) << elenco();
    premiIntestazione(1, Qt::RightButton);
    EXPECT_TRUE(elenco().startsWith("002|001|003|")) << elenco();
    testclienti::fotografa(*schermo, QStringLiteral("GesCaus"));
    premiIntestazione(0, Qt::LeftButton);

    codice(QStringLiteral("4"));
    EXPECT_EQ(schermo->CodTab->text(), "004");
    EXPECT_EQ(elenco(), "004");
    EXPECT_TRUE(schermo->cmdRt[0]->isVisible());
    EXPECT_EQ(schermo->cmdRt[1]->text(), "&GESTISCI");

    // Rows by their sign; the tip of the action column names the action.
    codice(QStringLiteral("S"));
    // Letters are not padded as digits are: "S" stays as typed and works as a prefix, listing both
    // opening balances.
    EXPECT_EQ(elenco(), "SI+|SI-");
    const grid::DataGridModel *m = schermo->modello();
    // Row 0 is SI+, in blue, and row 1 is SI-, in dark red.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 170));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(170, 0, 0));
    EXPECT_EQ(m->data(m->index(1, 5), Qt::ToolTipRole).toString(), "Saldo iniziale");
    // Only the action column gives a tip here: the description of the same row has none.
    EXPECT_TRUE(m->data(m->index(1, 1), Qt::ToolTipRole).toString().isEmpty());
    codice(QStringLiteral("007"));
    EXPECT_TRUE(m->data(m->index(0, 5), Qt::ToolTipRole).toString().isEmpty()) << "action 0";
}

TEST_F(GesCausTest, PannelloDiModificaControlliESalvataggio)
{
    // Written before the screen opens. With a code already in the list, the save further down
    // shows that 077 is added after it instead of replacing it.
    ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"), QStringLiteral("004|"));
    apriSchermo();
    codice(QStringLiteral("77"));
    ASSERT_EQ(schermo->CodTab->text(), "077");
    ASSERT_EQ(schermo->cmdRt[1]->text(), "&INSERISCI");
    schermo->cmdRt[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(schermo->Picture2->isVisible());
    EXPECT_EQ(schermo->Cod2->text(), "077");
    // A new causal starts with a blank sign, which is not accepted as it stands, and with "N" for
    // the liquidation. The sign is therefore the one box that must be filled before saving.
    EXPECT_EQ(schermo->Txt[2]->text(), " ");
    EXPECT_EQ(schermo->Txt[3]->text(), "N");
    // "&ELIMINA" stays hidden, as there is no stored row to delete yet.
    EXPECT_FALSE(schermo->CmdT[2]->isVisible());
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());
    testapp::digita(QStringLiteral("prova"));
    EXPECT_EQ(schermo->Txt[1]->text(), "PROVA");

    // A blank sign saved with the mouse: refused with the box's message, focus on the sign.
    testsupport::ScriptedDialogs box;
    // The answer is queued first, since the box opens and is answered inside the click.
    box.answer(forms::vbOK);
    QTest::mouseClick(schermo->CmdT[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "SEGNO ERRATO O ESISTENTE");
    EXPECT_EQ(box.lastBox().title, shell::productName().toUpper() + " -ERRORE N. 2");
    EXPECT_TRUE(schermo->Txt[2]->hasFocus());
    // The refusal stops the save before anything is written.
    EXPECT_EQ(riga(QStringLiteral("077")), "<nessuna>");

    // "x" left with Enter is refused; "N" is accepted and Enter goes on to the liquidation box.
    box.answer(forms::vbOK);
    schermo->Txt[2]->selectAll();
    testapp::digita(QStringLiteral("x"));
    testapp::premi(schermo->Txt[2], Qt::Key_Return);
    QApplication::processEvents();
    // The boxes are counted from the start of the test: the blank sign was the first, the "x" is
    // the second. The count stays at 2 from here on, which shows that the accepted sign and both
    // saves raise none.
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(schermo->Txt[2]->hasFocus());
    schermo->Txt[2]->selectAll();
    testapp::digita(QStringLiteral("N"));
    testapp::premi(schermo->Txt[2], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(schermo->Txt[3]->hasFocus());

    // A withdrawal with the total liquidation: stored and added to "Causali0".
    schermo->Combo1->setCurrentIndex(2);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the signal is sent by hand to let the screen react to the new type.
    emit schermo->Combo1->activated(2);
    ASSERT_TRUE(schermo->Combo2->isVisibleTo(schermo.get()));
    schermo->Combo2->setCurrentIndex(1);
    schermo->CmdT[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 2u);
    // Description, sign, liquidation, type and action, in the order riga() reads them: the type
    // "P" comes from entry 2 of Combo1, and the action 12 from entry 1 of Combo2.
    EXPECT_EQ(riga(QStringLiteral("077")), "PROVA|N|N|P|12");
    EXPECT_EQ(lista("Causali0"), "004|077|");
    EXPECT_TRUE(schermo->Picture1->isVisible());
    // After the save the search is back, narrowed to the causal just stored.
    EXPECT_EQ(elenco(), "077");

    // Opened again it shows its action from the list; moved to a transfer it keeps Azione 0 and the list.
    schermo->cmdRt[1]->click();
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CmdT[2]->isVisible());
    // The panel is filled again from the stored row, so type "P" and action 12 must lead back to
    // the same two entries.
    EXPECT_EQ(schermo->Combo1->currentText(), "P=PRELIEVO");
    EXPECT_EQ(schermo->Combo2->currentText(), "Liquidazione Totale");
    testclienti::fotografa(*schermo, QStringLiteral("GesCaus-modifica"));
    // Entry 0 is the transfer, type "T". It has no action to choose, so Combo2 disappears and the
    // action is stored as 0.
    schermo->Combo1->setCurrentIndex(0);
    emit schermo->Combo1->activated(0);
    EXPECT_FALSE(schermo->Combo2->isVisibleTo(schermo.get()));
    schermo->CmdT[0]->click();
    EXPECT_EQ(riga(QStringLiteral("077")), "PROVA|N|N|T|0");
    // Changing the type does not take the code out of the list it was added to.
    EXPECT_EQ(lista("Causali0"), "004|077|");
}

TEST_F(GesCausTest, GestisciSenzaEliminaEdEliminazioneDiUnaCausaleInUso)
{
    // One movement with causal 011 is enough to make it a causal in use. The product and the
    // mandate are there for the movement to refer to.
    testsupport::Registro registro{[] { return gDbWork; }};
    registro.prodotto(QStringLiteral("P1"), QStringLiteral("EUR"), QStringLiteral("AZ"));
    registro.mandato(QStringLiteral("M1"), QStringLiteral("P1"));
    registro.movimento(QStringLiteral("M1"), QStringLiteral("011"), testsupport::D, 100, 1);

    // Several rows listed: "&GESTISCI" opens the first without "&ELIMINA".
    apriSchermo();
    schermo->cmdRt[1]->click();
    QApplication::processEvents();
    // No code was typed, so the panel takes the first row of the list, 001.
    EXPECT_EQ(schermo->Cod2->text(), "001");
    EXPECT_FALSE(schermo->CmdT[2]->isVisible());
    // Leaves the panel without saving and returns to the search.
    schermo->CmdT[1]->click();
    QApplication::processEvents();
    EXPECT_TRUE(schermo->Picture1->isVisible());

    codice(QStringLiteral("11"));
    schermo->cmdRt[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(schermo->CmdT[2]->isVisible());
    testsupport::ScriptedDialogs box;
    // The answers are used in the order of the questions: yes to deleting the code, then no once
    // the screen says that a row uses it.
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    schermo->CmdT[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, "Elimino il codice 011 ?");
    EXPECT_EQ(box.lastBox().prompt, "Il codice 011 è usato da 1 righe: elimino comunque ?");
    // The second question has its second button as the default, not the first.
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(schermo->Picture2->isVisible());
    // A no to the second question leaves both the causal and the open panel as they were.
    EXPECT_NE(riga(QStringLiteral("011")), "<nessuna>");
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    schermo->CmdT[2]->click();
    EXPECT_EQ(riga(QStringLiteral("011")), "<nessuna>");
    // Only the causal is deleted: the movement stays and keeps the code 011.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '011'")), 1);
    // Back to the search: the deleted causal is no longer there to be saved again.
    EXPECT_TRUE(schermo->Picture1->isVisible());
    EXPECT_EQ(elenco(), "");
}

TEST_F(GesCausTest, CodiceRestituito)
{
    struct Caso {
        const char *nome;
        const char *digitato;
        // For the two buttons the number is also the index into cmdRt, 0 and 2, so these values
        // cannot be renumbered freely.
        int come; // 0 "&CONFERMA", 1 Enter on the grid, 2 "&USCITA"
        const char *codice, *descrizione;
    };
    // "SI" lists SI+ and SI- in that order, so the grid case, which picks row 1, must return SI-.
    // The last case types a complete code and still returns nothing, because leaving is not
    // choosing.
    const Caso casi[] = {
        {"conferma", "SI+", 0, "SI+", "SALDO INIZIALE"},
        {"riga della griglia", "SI", 1, "SI-", "SALDO INIZIALE NEGATIVO"},
        {"uscita con un codice scritto", "SI+", 2, "", ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs dialoghi;
        // Runs inside ApriTabellaCodici below, while the screen is open as a modal dialog. The
        // code is typed without leaving the box by Tab, so the list has to follow the typing
        // itself.
        dialoghi.onModal(QStringLiteral("nivaro::GesCaus"), [&c](QDialog &d) {
            auto &g = static_cast<GesCaus &>(d);
            testapp::attiva(g);
            g.CodTab->setFocus();
            QApplication::processEvents();
            testapp::digita(QString::fromLatin1(c.digitato));
            if (c.come == 1) {
                g.TDBGrid1->setCurrentCell(1, 0);
                g.TDBGrid1->splitView(0)->setFocus();
                QApplication::processEvents();
                testapp::premi(g.TDBGrid1->splitView(0), Qt::Key_Return);
            } else {
                g.cmdRt[std::size_t(c.come)]->click();
            }
            return d.result();
        });
        PassaggioTabella p;
        // The opener names the table here; the other tests set gNomeTabella directly.
        p.tabella = QStringLiteral("TabCausali");
        ApriTabellaCodici(p, nullptr, Schermo::GesCaus);
        EXPECT_TRUE(p.mostrata);
        EXPECT_EQ(p.codiceScelto, c.codice);
        EXPECT_EQ(p.descrizioneScelta, c.descrizione);
    }
}

TEST_F(GesCausTest, RicercaPerDescrizioneGrigliaVuotaEdEsportazione)
{
    testsupport::FakeLauncher lanciatore;
    testsupport::ScriptedDialogs box;
    apriSchermo();
    // Leaving the code box blank turns to the description search.
    codice(QString());
    ASSERT_TRUE(schermo->DescTab->isVisible());
    EXPECT_FALSE(schermo->CodTab->isVisible());
    EXPECT_TRUE(schermo->DescTab->hasFocus());
    testapp::digita(QStringLiteral("NESSUNA"));
    QApplication::processEvents();
    EXPECT_EQ(elenco(), "");
    // An empty grid does not keep the focus: it goes back to the search box in use, which is now
    // the description and no longer the code.
    vista()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(schermo->DescTab->hasFocus());

    // The selection makes "VERS" replace "NESSUNA" instead of being added after it.
    schermo->DescTab->selectAll();
    testapp::digita(QStringLiteral("VERS"));
    // Descending by code, so the file must begin with 003 and end with 001.
    premiIntestazione(0, Qt::RightButton);
    schermo->cmdExcel->click();
    QFile f(FileEsportazione(QStringLiteral("Causali")));
    EXPECT_TRUE(nellaProva(f));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe =
        QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and the three causals whose description matches "VERS".
    ASSERT_EQ(righe.size(), 4) << righe.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("COD;DESCRIZIONE;S;L;T;Az"))) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("003;VERSAMENTO AGGIUNTIVO;"))) << righe[1].toStdString();
    EXPECT_TRUE(righe[3].startsWith(QStringLiteral("001;"))) << righe[3].toStdString();
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(GesCausTest, TabellaCheNonSiApreNonMostraLoSchermo)
{
    // With the table renamed, the screen finds no TabCausali to open.
    esegui(QStringLiteral("ALTER TABLE TabCausali RENAME TO AltraCausali"));
    testsupport::ScriptedDialogs dialoghi;
    // Queued in advance for the error box that the failed opening raises.
    dialoghi.answer(forms::vbCancel);
    PassaggioTabella p;
    p.tabella = QStringLiteral("TabCausali");
    p.codice = QStringLiteral("004");
    ApriTabellaCodici(p, nullptr, Schermo::GesCaus);
    EXPECT_FALSE(p.mostrata);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA TabCausali"));
    // The screen was never run as a dialog: the error box is all the user sees.
    EXPECT_TRUE(dialoghi.modalsShown().empty());
    // The mode is back to 0 after the failure, so the next opening does not inherit it.
    EXPECT_EQ(gModoTabella, 0);
}

} // namespace
