// Typed work on the client record and the code editors is never dropped without a question: the
// record's exit, F2 and the window's close, its refill after the interventions and appointments,
// the group editor's exit and browse, and the edit panels of the causals and of the code tables
// ask first, No the default; No keeps the screen and what was typed, Yes lets it go.
#include "AmbienteScheda.h"
#include "clients/AggGruppi.h"
#include "clients/GesCaus.h"
#include "clients/GesTabel.h"
#include "platform/forms/Dialogs.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"
#include "ui/GlobaliSchermo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

const QString kDomanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

// Types at the end of the box as the user does: the focus by a click, the keys.
void DigitaInFondo(QLineEdit *box, const QString &testo)
{
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    box->end(false);
    QTest::keyClicks(box, testo);
}

// The ways the user leaves a screen.
struct Via {
    const char *nome;
    std::function<void(QDialog &, QAbstractButton *uscita, QWidget *casella)> fai;
};
const Via kVie[] = {
    {"clic su USCITA",
     [](QDialog &, QAbstractButton *u, QWidget *) { QTest::mouseClick(u, Qt::LeftButton); }},
    {"F2", [](QDialog &, QAbstractButton *, QWidget *casella) { QTest::keyClick(casella, Qt::Key_F2); }},
    {"chiusura della finestra", [](QDialog &s, QAbstractButton *, QWidget *) { testapp::chiudiFinestra(s); }},
};

class DatiDigitatiClientiTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        apriPerLaScheda();
        gPathIniSvr = fx->scrivi(QStringLiteral("svr/Nivaro.ini"), "[PARAMETRI]\r\n");
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliEta) VALUES "
                              "(42, 'ROSSI MARIO', 'VIA ROMA 1', 49)"));
        esegui(QStringLiteral("DELETE FROM TabGruppi"));
        esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('B', 'BILANCIATI')"));
        esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('C', 'CASSA')"));
        esegui(QStringLiteral("DELETE FROM TabProvincie"));
        esegui(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('MI', 'MILANO')"));
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteScheda::TearDown();
    }
    QString campo(const QString &sql)
    {
        const auto r = gDbDati.firstRow(sql);
        return r ? r->front().toString() : QStringLiteral("<nessuna>");
    }
    // Leaves by `via` answering No: the question, once, and the screen as it was.
    void lasciaConNo(QDialog &s, QAbstractButton *uscita, const Via &via, QWidget *pannello, QLineEdit *box,
                     const QString &digitato)
    {
        testsupport::ScriptedDialogs box1;
        box1.answer(forms::vbNo);
        via.fai(s, uscita, box);
        QApplication::processEvents();
        ASSERT_EQ(box1.boxes().size(), 1u);
        EXPECT_EQ(box1.lastBox().prompt, kDomanda);
        EXPECT_EQ(box1.lastBox().defaultButton, 2);
        EXPECT_TRUE(s.isVisible());
        if (pannello) {
            EXPECT_TRUE(pannello->isVisible());
        }
        EXPECT_EQ(box->text(), digitato);
    }
    std::unique_ptr<Schermata> altro;
};

// The record in change mode: a typed name goes by no way out without the question; after Yes the
// screen closes and nothing was stored.
TEST_F(DatiDigitatiClientiTest, LaSchedaInVariazioneChiedePrimaDiUscire)
{
    for (const Via &via : kVie) {
        SCOPED_TRACE(via.nome);
        apriPerModificare(42);
        ASSERT_EQ(txt(3)->text().trimmed(), "ROSSI MARIO");
        DigitaInFondo(txt(3), QStringLiteral(" LUIGI"));
        lasciaConNo(*schermo, schermo->CmdI[1], via, nullptr, txt(3), QStringLiteral("ROSSI MARIO LUIGI"));
        testsupport::ScriptedDialogs si;
        si.answer(forms::vbYes);
        via.fai(*schermo, schermo->CmdI[1], txt(3));
        QApplication::processEvents();
        EXPECT_EQ(si.boxes().size(), 1u);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 42")), "ROSSI MARIO");
        schermo.reset();
    }
    // Nothing typed: nothing asked.
    apriPerModificare(42);
    testsupport::ScriptedDialogs zitto;
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(zitto.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
}

// Back from the interventions or the appointments the record is shown again from the book: over
// a typed name only after the question. No keeps the name, and CONFERMA stores it; Yes shows the
// stored one.
TEST_F(DatiDigitatiClientiTest, InterventiEAppuntamentiNonRiempionoSopraIlDigitato)
{
    const struct {
        const char *nome;
        const char *schermo;
        QPushButton *GesCliC::*bottone;
    } casi[] = {
        {"interventi", "InsAzion", &GesCliC::cmdAzione},
        {"appuntamenti", "EleAppun", &GesCliC::cmdAppuntamenti},
    };
    for (const auto &c : casi)
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (abbandona ? " Si" : " No"));
            esegui(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO' WHERE CliCodice = 42"));
            apriPerModificare(42);
            DigitaInFondo(txt(3), QStringLiteral(" LUIGI"));
            testsupport::ScriptedDialogs box;
            box.onModal(QString::fromLatin1(c.schermo), [](QDialog &) { return int(QDialog::Rejected); });
            box.answer(abbandona ? forms::vbYes : forms::vbNo);
            QTest::mouseClick(schermo.get()->*c.bottone, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(box.modalsShown().size(), 1u);
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, kDomanda);
            EXPECT_EQ(txt(3)->text().trimmed(), abbandona ? "ROSSI MARIO" : "ROSSI MARIO LUIGI");
            QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton); // "&CONFERMA"
            QApplication::processEvents();
            EXPECT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(campo(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 42")),
                      abbandona ? "ROSSI MARIO" : "ROSSI MARIO LUIGI");
            schermo.reset();
        }
}

// The group editor: a description typed, then its exit (every way) or the browse to the next
// group asks; No keeps the group and the text.
TEST_F(DatiDigitatiClientiTest, LEditorDeiGruppiChiedePrimaDiLasciareLaDescrizione)
{
    const auto apriGruppo = [this] {
        altro.reset(Schermi().crea(Schermo::AggGruppi));
        auto *g = static_cast<AggGruppi *>(altro.get());
        testapp::attiva(*g);
        g->Cod1->setFocus();
        QApplication::processEvents();
        g->Cod1->selectAll();
        testapp::digita(QStringLiteral("B"));
        testapp::premi(g->Cod1, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->Btxt[1]->text().trimmed(), "BILANCIATI");
        DigitaInFondo(g->Btxt[1], QStringLiteral(" X"));
        return g;
    };
    for (const Via &via : kVie) {
        SCOPED_TRACE(via.nome);
        AggGruppi *g = apriGruppo();
        lasciaConNo(*g, g->Cmdv[0], via, nullptr, g->Btxt[1], g->Btxt[1]->text());
        EXPECT_TRUE(g->Btxt[1]->text().endsWith(" X"));
        EXPECT_TRUE(g->tabellaAperta());
    }
    // The next group over the typed text: asked, No stays on this one.
    AggGruppi *g = apriGruppo();
    const QString digitato = g->Btxt[1]->text();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    QTest::mouseClick(g->Muoviti[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, kDomanda);
    EXPECT_EQ(g->Cod1->text().trimmed(), "B");
    EXPECT_EQ(g->Btxt[1]->text(), digitato);
    EXPECT_EQ(campo(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = 'B'")),
              "BILANCIATI");
}

// The causals' and the code tables' edit panels: text added to the description, their "&USCITA"
// (mouse or F2) asks before going back to the list; No keeps the panel and the text; Yes goes back
// and stores nothing.
TEST_F(DatiDigitatiClientiTest, IPannelliDiModificaDeiCodiciChiedonoPrimaDiTornareAllElenco)
{
    struct Editor {
        const char *nome;
        std::function<void()> apri; // shows the code's edit panel
        std::function<QLineEdit *()> descrizione;
        std::function<QPushButton *()> uscita;
        std::function<QWidget *()> pannello;
        QString riga;
    };
    const auto causali = [this] { return static_cast<GesCaus *>(altro.get()); };
    const auto tabella = [this] { return static_cast<GesTabel *>(altro.get()); };
    const auto codice = [](QLineEdit *box, const QString &testo) {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        testapp::digita(testo);
        QApplication::processEvents();
    };
    const Editor editori[] = {
        {"causali",
         [&] {
             gCodiceScelto.clear();
             gDescrizioneScelta.clear();
             gNomeTabella = QStringLiteral("TabCausali");
             altro.reset(Schermi().crea(Schermo::GesCaus));
             testapp::attiva(*altro);
             codice(causali()->CodTab, QStringLiteral("001"));
             testapp::premi(causali()->CodTab, Qt::Key_Tab);
             QApplication::processEvents();
             QTest::mouseClick(causali()->cmdRt[1], Qt::LeftButton); // "&GESTISCI"
             QApplication::processEvents();
         },
         [&] { return causali()->Txt[1]; }, [&] { return causali()->CmdT[1]; },
         [&] { return causali()->Picture2; },
         QStringLiteral("SELECT Descrizione FROM TabCausali WHERE Codice = '001'")},
        {"tabella dei codici",
         [&] {
             gCodiceScelto.clear();
             gDescrizioneScelta.clear();
             gNomeTabella = QStringLiteral("TabProvincie");
             altro.reset(Schermi().crea(Schermo::GesTabel));
             testapp::attiva(*altro);
             codice(tabella()->CodTab, QStringLiteral("MI"));
             QTest::mouseClick(tabella()->cmdRt[1], Qt::LeftButton); // "&GESTISCI"
             QApplication::processEvents();
         },
         [&] { return tabella()->Des2; }, [&] { return tabella()->CmdT[1]; },
         [&] { return tabella()->Picture2; },
         QStringLiteral("SELECT Descrizione FROM TabProvincie WHERE Codice = 'MI'")},
    };
    for (const Editor &e : editori)
        for (const Via &via : {kVie[0], kVie[1]}) {
            SCOPED_TRACE(std::string(e.nome) + " " + via.nome);
            e.apri();
            ASSERT_TRUE(e.pannello()->isVisible());
            const QString memorizzata = campo(e.riga);
            DigitaInFondo(e.descrizione(), QStringLiteral("Z"));
            const QString digitato = e.descrizione()->text();
            lasciaConNo(*altro, e.uscita(), via, e.pannello(), e.descrizione(), digitato);
            testsupport::ScriptedDialogs si;
            si.answer(forms::vbYes);
            via.fai(*altro, e.uscita(), e.descrizione());
            QApplication::processEvents();
            EXPECT_EQ(si.boxes().size(), 1u);
            EXPECT_FALSE(e.pannello()->isVisible());
            EXPECT_TRUE(altro->isVisible());
            EXPECT_EQ(campo(e.riga), memorizzata);
            altro.reset();
        }
}

} // namespace
