// Typed work on the client record and the code editors is never dropped without a question: the
// record's exit, F2 and the window's close, its refill after the interventions and appointments,
// the group editor's exit and browse, and the edit panels of the causals and of the code tables
// ask first, No the default; No keeps the screen and what was typed, Yes lets it go.
#include "AmbienteScheda.h"
#include "clients/AggCateg.h"
#include "clients/AggGruppi.h"
#include "clients/GesCaus.h"
#include "clients/GesTabel.h"
#include "clients/engine/SchedaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <iostream>
#include <tuple>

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
    // The group editor, shown, on group B: its code typed and entered.
    AggGruppi *apriGruppoB()
    {
        altro.reset(Schermi().crea(Schermo::AggGruppi));
        auto *g = static_cast<AggGruppi *>(altro.get());
        testapp::attiva(*g);
        g->Cod1->setFocus();
        QApplication::processEvents();
        g->Cod1->selectAll();
        testapp::digita(QStringLiteral("B"));
        testapp::premi(g->Cod1, Qt::Key_Return);
        QApplication::processEvents();
        return g;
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

// Back from the interventions or the appointments the record is not read again: the typed name
// stays in its box with nothing asked, and CONFERMA stores it.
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
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO' WHERE CliCodice = 42"));
        apriPerModificare(42);
        DigitaInFondo(txt(3), QStringLiteral(" LUIGI"));
        testsupport::ScriptedDialogs box;
        box.onModal(QString::fromLatin1(c.schermo), [](QDialog &) { return int(QDialog::Rejected); });
        QTest::mouseClick(schermo.get()->*c.bottone, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.modalsShown().size(), 1u);
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
        EXPECT_EQ(txt(3)->text().trimmed(), "ROSSI MARIO LUIGI");
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton); // "&CONFERMA"
        QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
        EXPECT_EQ(campo(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 42")),
                  "ROSSI MARIO LUIGI");
        schermo.reset();
    }
}

// The group editor: a description typed, then its exit (every way) or the browse to the next
// group asks; No keeps the group and the text.
TEST_F(DatiDigitatiClientiTest, LEditorDeiGruppiChiedePrimaDiLasciareLaDescrizione)
{
    const auto apriGruppo = [this] {
        AggGruppi *g = apriGruppoB();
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

// A row picked and its edit panel opened by the user's button ("&GESTISCI" on a typed code or on
// a row of the list, "&X RICERCA" from the list), nothing typed: the panel as the row filled it is
// the record as loaded, and its "&USCITA" (mouse or F2) goes back to the list asking nothing.
TEST_F(DatiDigitatiClientiTest, IlPannelloDiModificaAppenaApertoNonChiede)
{
    const auto causali = [this] { return static_cast<GesCaus *>(altro.get()); };
    const auto tabella = [this] { return static_cast<GesTabel *>(altro.get()); };
    const auto apriCausali = [&] {
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        gNomeTabella = QStringLiteral("TabCausali");
        altro.reset(Schermi().crea(Schermo::GesCaus));
        testapp::attiva(*altro);
    };
    const auto apriTabella = [&] {
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        gNomeTabella = QStringLiteral("TabProvincie");
        altro.reset(Schermi().crea(Schermo::GesTabel));
        testapp::attiva(*altro);
    };
    const auto codice = [](QLineEdit *box, const QString &testo) {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        testapp::digita(testo);
        QApplication::processEvents();
    };
    // The mouse on a point of the list, the focus first as the press gives it.
    const auto clicRiga = [](QAbstractItemView *vista, const QModelIndex &riga) {
        vista->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(riga).center());
        QApplication::processEvents();
    };
    const auto premi = [](QPushButton *b, const char *didascalia) {
        EXPECT_EQ(b->text(), QString::fromLatin1(didascalia));
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };
    const struct {
        const char *nome;
        std::function<void()> apri; // shows the row's edit panel
        std::function<QPushButton *()> uscita;
        std::function<QWidget *()> pannello;
        std::function<QLineEdit *()> codice; // the panel's code box
        const char *riga;
    } aperture[] = {
        {"causali, codice e GESTISCI",
         [&] {
             apriCausali();
             codice(causali()->CodTab, QStringLiteral("001"));
             testapp::premi(causali()->CodTab, Qt::Key_Tab);
             QApplication::processEvents();
             premi(causali()->cmdRt[1], "&GESTISCI");
         },
         [&] { return causali()->CmdT[1]; }, [&] { return causali()->Picture2; },
         [&] { return causali()->Cod2; }, "001"},
        {"causali, riga dell'elenco e GESTISCI",
         [&] {
             apriCausali();
             QTableView *v = causali()->TDBGrid1->splitView(0);
             clicRiga(v, v->model()->index(0, 0));
             premi(causali()->cmdRt[1], "&GESTISCI");
         },
         [&] { return causali()->CmdT[1]; }, [&] { return causali()->Picture2; },
         [&] { return causali()->Cod2; }, "001"},
        {"tabella, codice e GESTISCI",
         [&] {
             apriTabella();
             codice(tabella()->CodTab, QStringLiteral("MI"));
             premi(tabella()->cmdRt[1], "&GESTISCI");
         },
         [&] { return tabella()->CmdT[1]; }, [&] { return tabella()->Picture2; },
         [&] { return tabella()->Cod2; }, "MI"},
        {"tabella, riga dell'elenco e X RICERCA",
         [&] {
             apriTabella();
             QListWidget *l = tabella()->Lista;
             ASSERT_GT(l->count(), 0);
             clicRiga(l, l->model()->index(0, 0));
             premi(tabella()->cmdRt[1], "&X RICERCA");
         },
         [&] { return tabella()->CmdT[1]; }, [&] { return tabella()->Picture2; },
         [&] { return tabella()->Cod2; }, "MI"},
    };
    const Via vie[] = {
        kVie[0],
        {"F2",
         [](QDialog &s, QAbstractButton *, QWidget *) {
             QWidget *fuoco = QApplication::focusWidget();
             QTest::keyClick(fuoco && fuoco->window() == &s ? fuoco : &s, Qt::Key_F2);
         }},
    };
    for (const auto &a : aperture)
        for (const Via &via : vie) {
            SCOPED_TRACE(std::string(a.nome) + ", " + via.nome);
            a.apri();
            ASSERT_TRUE(a.pannello()->isVisible());
            EXPECT_EQ(a.codice()->text().trimmed(), QString::fromLatin1(a.riga));
            testsupport::ScriptedDialogs zitto;
            via.fai(*altro, a.uscita(), nullptr);
            QApplication::processEvents();
            EXPECT_TRUE(zitto.boxes().empty()) << "asked about a panel only opened";
            EXPECT_FALSE(a.pannello()->isVisible());
            EXPECT_TRUE(altro->isVisible());
            altro.reset();
        }
}

// What the program writes into a box because of the user's own pick is his work as much as what
// he types: the locality, post code and province taken through F4, the sex taken from its list
// through F4, a colour picked in the category or the group editor. Then "&USCITA" asks; No keeps
// the screen and the pick.
TEST_F(DatiDigitatiClientiTest, IlValoreSceltoDallUtenteChiedePrimaDiUscire)
{
    esegui(QStringLiteral("UPDATE Clienti SET CliCap = '20100', CliLocalita = 'MILANO', CliProvincia = 'MI', "
                          "CliSesso = 'F' WHERE CliCodice = 42"));
    esegui(QStringLiteral("DELETE FROM TabCategorie"));
    esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
                          "('LIQUIDITA', '1', 'N', '2', 255)"));
    Schermi().registra(Schermo::GesLocalita, [](QWidget *genitore) {
        gCodLocalita = QStringLiteral("ROMA");
        gCapLocalita = QStringLiteral("00100");
        gProvLocalita = QStringLiteral("RM");
        return new SchermoSegnaposto(Schermo::GesLocalita, genitore);
    });
    const std::unique_ptr<void, void (*)(void *)> ripristina(
        this, [](void *) { Schermi().registra(Schermo::GesLocalita, {}); });
    const auto colore = [](testsupport::ScriptedDialogs &box) {
        box.onModal(QStringLiteral("QColorDialog"), [](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 128, 0));
            return int(QDialog::Accepted);
        });
    };
    struct Caso {
        const char *nome;
        // Opens the screen and makes the pick; gives the screen, its exit, and what shows the pick.
        std::function<std::tuple<QDialog *, QAbstractButton *, std::function<QString()>>(
            testsupport::ScriptedDialogs &)>
            scegli;
        QString scelto;
    };
    const Caso casi[] = {
        {"locality through F4",
         [&](testsupport::ScriptedDialogs &box) {
             box.onModal(QStringLiteral("GesLocalita"), [](QDialog &) { return int(QDialog::Accepted); });
             apriPerModificare(42);
             txt(8)->setFocus();
             QApplication::processEvents();
             QTest::keyClick(txt(8), Qt::Key_F4);
             QApplication::processEvents();
             return std::make_tuple(static_cast<QDialog *>(schermo.get()),
                                    static_cast<QAbstractButton *>(schermo->CmdI[1]),
                                    std::function<QString()>([this] {
                                        return txt(7)->text() + QLatin1Char(' ') + txt(8)->text() +
                                               QLatin1Char(' ') + txt(9)->text();
                                    }));
         },
         QStringLiteral("00100 ROMA RM")},
        {"sex through F4",
         [&](testsupport::ScriptedDialogs &) {
             apriPerModificare(42);
             txt(6)->setFocus();
             QApplication::processEvents();
             QTest::keyClick(txt(6), Qt::Key_F4);
             QListWidget *lista = schermo->Lista[2];
             EXPECT_TRUE(lista->isVisible());
             QTest::keyClick(lista, Qt::Key_Down);
             QTest::keyClick(lista, Qt::Key_Return);
             QApplication::processEvents();
             return std::make_tuple(static_cast<QDialog *>(schermo.get()),
                                    static_cast<QAbstractButton *>(schermo->CmdI[1]),
                                    std::function<QString()>([this] { return txt(6)->text(); }));
         },
         QStringLiteral("M")},
        {"colour of a category",
         [&](testsupport::ScriptedDialogs &box) {
             colore(box);
             gCodiceScelto = QStringLiteral("LIQUIDITA");
             altro.reset(Schermi().crea(Schermo::AggCateg));
             auto *c = static_cast<AggCateg *>(altro.get());
             testapp::attiva(*c);
             c->Btxt[2]->setFocus();
             QApplication::processEvents();
             QTest::keyClick(c->Btxt[2], Qt::Key_Return);
             QApplication::processEvents();
             return std::make_tuple(static_cast<QDialog *>(c), static_cast<QAbstractButton *>(c->Cmdv[0]),
                                    std::function<QString()>([c] { return QString::number(c->colore()); }));
         },
         QString::number(128 * 256)},
        {"colour of a group",
         [&](testsupport::ScriptedDialogs &box) {
             colore(box);
             AggGruppi *g = apriGruppoB();
             g->Btxt[2]->setFocus();
             QApplication::processEvents();
             testapp::premi(g->Btxt[2], Qt::Key_Return);
             QApplication::processEvents();
             return std::make_tuple(static_cast<QDialog *>(g), static_cast<QAbstractButton *>(g->Cmdv[0]),
                                    std::function<QString()>([g] { return QString::number(g->colore()); }));
         },
         QString::number(128 * 256)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        const auto [s, uscita, scelta] = c.scegli(box);
        ASSERT_EQ(scelta(), c.scelto);
        box.answer(forms::vbNo);
        QTest::mouseClick(uscita, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u) << "the pick left without a question";
        EXPECT_EQ(box.lastBox().prompt, kDomanda);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(scelta(), c.scelto);
        box.answer(forms::vbYes);
        QTest::mouseClick(uscita, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s->isVisible());
        schermo.reset();
        altro.reset();
    }
}

// The visit plan is the colour of the month boxes: a month clicked into the plan (green) is work
// the record's "&CONFERMA" would store. Every way out asks, No the default: No keeps the screen
// and the month planned; Yes closes it and the stored plan is as it was.
TEST_F(DatiDigitatiClientiTest, IlMesePianificatoChiedePrimaDiUscire)
{
    const QString piano = campo(QStringLiteral("SELECT CliVisite FROM Clienti WHERE CliCodice = 42"));
    for (const Via &via : kVie) {
        SCOPED_TRACE(via.nome);
        apriPerModificare(42);
        int mese = 0;
        for (int m = 1; m <= 12 && mese == 0; ++m)
            if (!schermo->mesePianificato(m)) mese = m;
        ASSERT_GT(mese, 0);
        QLineEdit *box = txt(clienti::kPrimoMese + mese - 1);
        const auto esci = [&](int risposta) {
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            testsupport::ScriptedDialogs d;
            d.answer(risposta);
            via.fai(*schermo, schermo->CmdI[1], box);
            QApplication::processEvents();
            ASSERT_EQ(d.boxes().size(), 1u) << "the planned month left unasked";
            EXPECT_EQ(d.lastBox().prompt, kDomanda);
            EXPECT_EQ(d.lastBox().defaultButton, 2);
        };
        {
            testsupport::ScriptedDialogs d;
            d.onModal(QStringLiteral("InsAssis"), [](QDialog &) { return int(QDialog::Rejected); });
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            QTest::mouseClick(box, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(d.modalsShown().size(), 1u);
            ASSERT_TRUE(d.boxes().empty());
        }
        ASSERT_TRUE(schermo->mesePianificato(mese));
        esci(forms::vbNo);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(schermo->mesePianificato(mese));
        esci(forms::vbYes);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(campo(QStringLiteral("SELECT CliVisite FROM Clienti WHERE CliCodice = 42")), piano);
        schermo.reset();
    }
}

// The record opened for a given client cannot save from there: none of its boxes takes typing.
TEST_F(DatiDigitatiClientiTest, LaSchedaInSolaConsultazioneNonPrendeNullaDaNessunaCasella)
{
    esegui(QStringLiteral("UPDATE Clienti SET CliLocalita = 'MILANO' WHERE CliCodice = 42"));
    apriSchermo(42);
    ASSERT_TRUE(schermo->lbSolaLettura->isVisible());
    int provate = 0;
    for (QLineEdit *box : schermo->findChildren<QLineEdit *>()) {
        if (!box->isVisibleTo(schermo.get()) || !box->isEnabled() || box->isReadOnly()) continue;
        if (box->window() != schermo.get()) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        ++provate;
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QString prima = box->text();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("1A"));
        QApplication::processEvents();
        EXPECT_EQ(box->text(), prima) << "a box of the record took typing";
    }
    std::cout << "boxes that take focus on the record for reading: " << provate << '\n';
    testsupport::ScriptedDialogs zitto;
    QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(zitto.boxes().empty());
    EXPECT_FALSE(schermo->isVisible());
}

} // namespace
