// The mandate list as its user drives it: the filters, the code box's check, linking holders to new
// and held mandates, the co-held list handed to the holder move, and a name of several clients.
#include "AmbienteSchermiMandati.h"

#include "clients/ListaCli.h"
#include "clients/SchermiClienti.h"
#include "mandates/GesMand.h"
#include "mandates/GesMand1.h"
#include "mandates/SchermiMandati.h"
#include "mandates/engine/ElencoMandati.h"
#include "support/Eventi.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

class GesMandTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiClienti();
        RegistraSchermiMandati();
        lista.reset(static_cast<ListaCli *>(Schermi().crea(Schermo::ListaClienti)));
        registro.cliente(7, QStringLiteral("NERI PAOLO"));
        registro.cliente(8, QStringLiteral("ROSSI LUIGI"));
        registro.mandato(QStringLiteral("AB0000001"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("AB0000002"), QStringLiteral("FONDO"), 40, 12);
        registro.mandato(QStringLiteral("AC0000001"), QStringLiteral("FONDO"), 12);
        registro.mandato(QStringLiteral("TI0000001"), QStringLiteral("FONDO"), 40);
        esegui(QStringLiteral("UPDATE Mandati SET ManMappa = 'F'"));
        esegui(QStringLiteral("UPDATE Mandati SET ManMappa = 'T' WHERE ManMandato = 'TI0000001'"));
        gLenMinMandato = 9;
        gLenMaxMandato = 9;
        gCodMandato.clear();
    }
    void TearDown() override
    {
        schermo.reset();
        lista.reset();
        AmbienteSchermiMandati::TearDown();
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<GesMand *>(Schermi().crea(Schermo::GesMand)));
        mostra(*schermo);
    }
    // Types into a box and leaves it with Tab.
    void digita(int i, const QString &testo)
    {
        QLineEdit *box = schermo->Txt[static_cast<std::size_t>(i)];
        box->setFocus();
        eventi();
        box->selectAll();
        QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
        eventi();
    }
    QStringList righe() const
    {
        QStringList t;
        for (int i = 0; i < schermo->Lista->count(); ++i)
            t << schermo->Lista->item(i)->text();
        return t;
    }
    QStringList codici() const
    {
        QStringList t;
        for (int i = 0; i < schermo->Lista->count(); ++i)
            t << schermo->Lista->item(i)->data(GesMand::kRuoloMandato).toString() + QLatin1Char('/') +
                     schermo->Lista->item(i)->data(GesMand::kRuoloCliente).toString();
        return t;
    }

    std::unique_ptr<ListaCli> lista;
    std::unique_ptr<GesMand> schermo;
};

TEST_F(GesMandTest, FiltersFillTheList)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE MANDATI ED INTESTATARI");
    EXPECT_EQ(schermo->lbTit->text(), TitoloElencoMandati(9));
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_FALSE(schermo->cmdRt[0]->isVisible());
    EXPECT_FALSE(schermo->cmdRt[3]->isVisible());

    schermo->Txt[1]->setFocus();
    QTest::keyClicks(schermo->Txt[1], QStringLiteral("a"));
    EXPECT_TRUE(righe().isEmpty());
    QTest::keyClicks(schermo->Txt[1], QStringLiteral("b"));
    EXPECT_EQ(codici(), (QStringList{"AB0000001/5", "AB0000002/40"}));
    EXPECT_TRUE(righe().at(1).startsWith(QStringLiteral("AB0000002      40 VERDI LUCA")));
    fotografa(*schermo, QStringLiteral("gesmand_elenco"));

    // Client 12: his own rows and the one he really holds, his name under the real holder.
    schermo->Txt[1]->clear();
    digita(2, QStringLiteral("12"));
    EXPECT_EQ(schermo->Txt[3]->text(), "BIANCHI ANNA");
    EXPECT_EQ(codici(), (QStringList{"AB0000002/40", "AC0000001/12"}));
    EXPECT_EQ(righe().at(0).mid(9 + 1 + 7 + 1 + 26, 12), "BIANCHI ANNA");

    // The type alone.
    schermo->Txt[2]->clear();
    schermo->Txt[3]->clear();
    schermo->cmbTipoMand->setCurrentIndex(
        schermo->cmbTipoMand->findText(QStringLiteral("T"), Qt::MatchStartsWith));
    emit schermo->cmbTipoMand->activated(schermo->cmbTipoMand->currentIndex());
    EXPECT_EQ(codici(), QStringList{"TI0000001/40"});

    // A row picked fills the boxes and offers its detail.
    schermo->Lista->setCurrentRow(0);
    emit schermo->Lista->itemClicked(schermo->Lista->item(0));
    EXPECT_EQ(schermo->Txt[1]->text(), "TI0000001");
    EXPECT_EQ(schermo->Txt[2]->text(), "40");
    EXPECT_EQ(schermo->Txt[3]->text().trimmed(), "VERDI LUCA");
    EXPECT_EQ(schermo->cmdRt[0]->text(), "&GESTISCI");
    EXPECT_TRUE(schermo->cmdRt[0]->isVisible());
}

// A row pressed while the client box still holds a client typed and never left: the box's check
// runs first and fills the list anew for that client under the pointer. The press picks the row
// the user pressed wherever it now shows, or nothing when it is gone, never the row now under the
// pointer; a client the check refuses takes the press with its message.
TEST_F(GesMandTest, ARowPressedAfterATypedClientPicksThatRowOrNone)
{
    // The type's list: AB0000001/5, AB0000002/40 (held for 12), AC0000001/12; client 12's list:
    // AB0000002/40, AC0000001/12.
    const struct {
        const char *cliente;
        int riga;
        bool tenuto;
        const char *mandato;   // the boxes after the press
        const char *scelto;    // the client box after the press
        const char *messaggio; // the check's, if any
    } casi[] = {
        {"12", 0, false, "", "12", ""},
        {"12", 0, true, "", "12", ""},
        {"12", 1, false, "AB0000002", "40", ""},
        {"12", 2, false, "AC0000001", "12", ""},
        {"12", 2, true, "AC0000001", "12", ""},
        {"99", 2, false, "", "99", "CODICE CLIENTE INESISTENTE"},
        {"99", 0, true, "", "99", "CODICE CLIENTE INESISTENTE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.cliente << " row " << c.riga << (c.tenuto ? " held" : " quick"));
        gCodMandato.clear();
        apriSchermo();
        testsupport::ScriptedDialogs box;
        if (*c.messaggio) box.answer(vb::vbOK);
        schermo->cmbTipoMand->setCurrentIndex(
            schermo->cmbTipoMand->findText(QStringLiteral("F"), Qt::MatchStartsWith));
        emit schermo->cmbTipoMand->activated(schermo->cmbTipoMand->currentIndex());
        ASSERT_EQ(codici(), (QStringList{"AB0000001/5", "AB0000002/40", "AC0000001/12"}));
        schermo->Txt[2]->setFocus();
        eventi();
        QTest::keyClicks(schermo->Txt[2], QLatin1String(c.cliente));

        QWidget *vista = schermo->Lista->viewport();
        const QPoint punto = schermo->Lista->visualItemRect(schermo->Lista->item(c.riga)).center();
        QTest::mousePress(vista, Qt::LeftButton, {}, punto);
        if (c.tenuto) eventi();
        QTest::mouseRelease(vista, Qt::LeftButton, {}, punto);
        eventi();

        EXPECT_EQ(schermo->Txt[1]->text().trimmed(), c.mandato);
        EXPECT_EQ(schermo->Txt[2]->text().trimmed(), c.scelto);
        EXPECT_EQ(schermo->cmdRt[0]->isVisible(), *c.mandato != 0);
        if (*c.messaggio) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, c.messaggio);
            EXPECT_TRUE(schermo->Txt[2]->hasFocus());
            EXPECT_EQ(codici().size(), 3);
        } else {
            EXPECT_TRUE(box.boxes().empty());
            if (!*c.mandato) {
                EXPECT_EQ(codici(), (QStringList{"AB0000002/40", "AC0000001/12"}));
            }
        }
    }
}

TEST_F(GesMandTest, CodeLengthAndUnknownClient)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    digita(1, QStringLiteral("AB000000"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "MANDATO FORMALMENTE RERRATO\nminimo 9 e massimo 9 caratteri");
    EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. 1")));
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());

    box.answer(vb::vbOK);
    schermo->Txt[1]->clear();
    digita(2, QStringLiteral("99"));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "CODICE CLIENTE INESISTENTE");
    EXPECT_TRUE(schermo->Txt[2]->hasFocus());
}

TEST_F(GesMandTest, LinkingANewMandateOpensItsDetailOnce)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    int dettagli = 0;
    box.onModal(QStringLiteral("GesMand1"), [this, &dettagli, &box](QDialog &d) {
        ++dettagli;
        EXPECT_EQ(gCodMandato, "NU0000001");
        EXPECT_EQ(gCodCliente, 7);
        // The list wrote the bare mandate and its holder before the detail opened.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU0000001' "
                                       "AND CoCliente = 7 AND CoIntestato = 0")),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001' AND "
                                       "ManMappa = 'F'")),
                  1);
        box.answer(vb::vbYes); // left before it is confirmed
        d.accept();
        return int(QDialog::Accepted);
    });
    schermo->Txt[1]->setFocus();
    QTest::keyClicks(schermo->Txt[1], QStringLiteral("NU0000001"));
    digita(2, QStringLiteral("7"));
    EXPECT_EQ(schermo->Txt[3]->text(), "NERI PAOLO");
    EXPECT_TRUE(schermo->cmdRt[0]->isVisible());
    EXPECT_EQ(schermo->cmdRt[0]->text(), "&INSERISCI");
    QTest::mouseClick(schermo->cmdRt[0], Qt::LeftButton);
    eventi();
    EXPECT_EQ(dettagli, 1);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL MANDATO NU0000001 NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?");
    // Abandoned, the new mandate goes with its holder row.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU0000001'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001'")), 0);
    EXPECT_TRUE(schermo->Txt[2]->text().isEmpty());
    EXPECT_TRUE(schermo->Txt[3]->text().isEmpty());
    EXPECT_EQ(codici(), QStringList{});
    EXPECT_TRUE(schermo->Txt[2]->hasFocus());
}

// A mandate just created from the list and left with nothing typed: leaving removes it with its
// holder row, and the question says so rather than speaking of typed data. No keeps the detail;
// Yes removes the mandate.
TEST_F(GesMandTest, LeavingANewMandateSaysItIsRemoved)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    const QString domanda =
        QStringLiteral("IL MANDATO NU0000001 NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?");
    box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
        auto &dettaglio = static_cast<GesMand1 &>(d);
        mostra(dettaglio);
        box.answer(vb::vbNo);
        QTest::mouseClick(dettaglio.CmdI[1], Qt::LeftButton);
        eventi();
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, domanda);
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(dettaglio.isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001'")), 1);
        box.answer(vb::vbYes);
        QTest::mouseClick(dettaglio.CmdI[1], Qt::LeftButton);
        eventi();
        EXPECT_EQ(box.boxes().size(), 2u) << "asked once";
        EXPECT_FALSE(dettaglio.isVisible());
        return dettaglio.result();
    });
    schermo->Txt[1]->setFocus();
    QTest::keyClicks(schermo->Txt[1], QStringLiteral("NU0000001"));
    digita(2, QStringLiteral("7"));
    ASSERT_EQ(schermo->cmdRt[0]->text(), "&INSERISCI");
    QTest::mouseClick(schermo->cmdRt[0], Qt::LeftButton);
    eventi();
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU0000001'")), 0);
}

// A mandate just created from the list and left, unconfirmed, by the program's end or by the
// window's close: No keeps the detail and the mandate; Yes takes the bare mandate and its holder
// row out of the book, as the detail's own exit does, and the detail then closes unasked.
TEST_F(GesMandTest, ANewMandateLeftByAnyWayOutLeavesNoBareRow)
{
    apriSchermo();
    const QString fine = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    const QString uscita =
        QStringLiteral("IL MANDATO NU0000001 NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?");
    const auto mandati = [this] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001'")) +
               conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU0000001'"));
    };
    const struct {
        const char *nome;
        const QString &domanda;
        // Leaves the detail; false when the detail says it stays.
        std::function<bool(GesMand1 &)> lascia;
    } vie[] = {
        {"fine del programma", fine, [](GesMand1 &) { return Schermata::lasciaModificheAperte(); }},
        {"chiusura della finestra", uscita,
         [](GesMand1 &d) {
             testapp::chiudiFinestra(d);
             eventi();
             return !d.isVisible();
         }},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        testsupport::ScriptedDialogs box;
        box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
            auto &dettaglio = static_cast<GesMand1 &>(d);
            mostra(dettaglio);
            EXPECT_EQ(mandati(), 2);
            box.answer(vb::vbNo);
            EXPECT_FALSE(via.lascia(dettaglio));
            EXPECT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, via.domanda);
            EXPECT_EQ(box.lastBox().defaultButton, 2);
            EXPECT_TRUE(dettaglio.isVisible());
            EXPECT_EQ(mandati(), 2);
            box.answer(vb::vbYes);
            EXPECT_TRUE(via.lascia(dettaglio));
            EXPECT_EQ(box.boxes().size(), 2u);
            EXPECT_EQ(box.lastBox().prompt, via.domanda);
            EXPECT_EQ(mandati(), 0) << "the bare mandate stayed in the book";
            // The program's end then closes the detail: nothing is asked again.
            dettaglio.reject();
            eventi();
            EXPECT_EQ(box.boxes().size(), 2u);
            EXPECT_FALSE(dettaglio.isVisible());
            return dettaglio.result();
        });
        schermo->Txt[1]->setFocus();
        schermo->Txt[1]->selectAll();
        QTest::keyClicks(schermo->Txt[1], QStringLiteral("NU0000001"));
        digita(2, QStringLiteral("7"));
        ASSERT_EQ(schermo->cmdRt[0]->text(), "&INSERISCI");
        QTest::mouseClick(schermo->cmdRt[0], Qt::LeftButton);
        eventi();
        EXPECT_EQ(box.modalsShown().size(), 1u);
        EXPECT_EQ(mandati(), 0);
    }
}

TEST_F(GesMandTest, SecondHolderIsAskedFor)
{
    apriSchermo();
    for (const int risposta : {int(vb::vbNo), int(vb::vbYes)}) {
        SCOPED_TRACE(risposta);
        testsupport::ScriptedDialogs box;
        box.answer(risposta);
        schermo->Txt[1]->setText(QStringLiteral("AC0000001"));
        digita(2, QStringLiteral("7"));
        ASSERT_EQ(schermo->cmdRt[0]->text(), "&INSERISCI");
        QTest::mouseClick(schermo->cmdRt[3], Qt::LeftButton);
        eventi();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "Confermi la cointestazione indicata");
        EXPECT_EQ(box.lastBox().title, "COINTESTATO");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(box.modalsShown().empty());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'AC0000001'")),
                  risposta == vb::vbYes ? 2 : 1);
    }
}

TEST_F(GesMandTest, CoHeldListHandsThePairToTheHolderMove)
{
    esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                          "('AB0000001', 12, 0), ('AB0000001', 40, 0)"));
    apriSchermo();
    schermo->Check1->click();
    ASSERT_EQ(schermo->Lista->count(), 1);
    EXPECT_TRUE(schermo->Lista->item(0)->text().startsWith(QStringLiteral("AB0000001       5 ROSSI MARIO")));
    fotografa(*schermo, QStringLiteral("gesmand_cointestati"));
    schermo->Lista->setCurrentRow(0);
    testsupport::ScriptedDialogs box;
    std::pair<int, int> coppia;
    box.onModal(QStringLiteral("AggCoint"), [&coppia](QDialog &) {
        coppia = {gDataDal, gDataAl};
        return int(QDialog::Accepted);
    });
    schermo->cmdRt[2]->click();
    EXPECT_EQ(coppia, std::make_pair(5, 40));
    EXPECT_EQ(gDataDal, 0);
    EXPECT_EQ(gDataAl, 0);

    // Unticked: the list and the boxes empty; the move then gets no pair.
    schermo->Check1->click();
    EXPECT_EQ(schermo->Lista->count(), 0);
    EXPECT_EQ(schermo->Txt[1]->text().trimmed(), "");
    box.onModal(QStringLiteral("AggCoint"), [&coppia](QDialog &) {
        coppia = {gDataDal, gDataAl};
        return int(QDialog::Accepted);
    });
    schermo->cmdRt[2]->click();
    EXPECT_EQ(coppia, std::make_pair(0, 0));
}

TEST_F(GesMandTest, NameOfSeveralClientsOpensTheListLeavingItClearsTheCode)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("nivaro::ListaCli"), [](QDialog &d) {
        static_cast<ListaCli &>(d).Command1->click();
        return int(QDialog::Rejected);
    });
    schermo->Txt[2]->setText(QStringLiteral("5"));
    digita(3, QStringLiteral("ROSSI"));
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(schermo->Txt[2]->text().isEmpty());
    EXPECT_TRUE(schermo->Txt[3]->hasFocus());
}

// The type list is sorted whatever order the table keeps; the code box takes the current mandate
// again whenever a screen opened from here closes: the holder move and the client search too.
TEST_F(GesMandTest, SortedTypesAndTheCodeBackAfterEveryScreenOpenedHere)
{
    esegui(QStringLiteral(
        "INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('A', 'AZIONI', 1, 1)"));
    apriSchermo();
    QStringList voci;
    for (int i = 0; i < schermo->cmbTipoMand->count(); ++i)
        voci << schermo->cmbTipoMand->itemText(i);
    ASSERT_GE(voci.size(), 3);
    EXPECT_EQ(voci.front(), "");
    EXPECT_TRUE(voci.at(1).startsWith(QStringLiteral("A-"))) << voci.join(QLatin1Char('|')).toStdString();
    for (int i = 2; i < voci.size(); ++i)
        EXPECT_LE(voci.at(i - 1).at(0), voci.at(i).at(0)) << voci.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(schermo->cmbTipoMand->currentIndex(), 0);

    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("AggCoint"), [](QDialog &) {
        gCodMandato = QStringLiteral("AC0000001");
        return int(QDialog::Accepted);
    });
    schermo->cmdRt[2]->click();
    eventi();
    EXPECT_EQ(schermo->Txt[1]->text(), "AC0000001");

    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodMandato = QStringLiteral("TI0000001");
        gCodCliente = 40;
        return int(QDialog::Accepted);
    });
    schermo->Txt[2]->setFocus();
    eventi();
    QTest::keyClick(schermo->Txt[2], Qt::Key_F4);
    eventi();
    EXPECT_EQ(schermo->Txt[3]->text(), "VERDI LUCA");
    EXPECT_EQ(schermo->Txt[1]->text(), "TI0000001");
}

} // namespace

// The detail of a mandate just linked, left before it is confirmed, asks first, No the default: No
// keeps the detail open for its product, and confirmed it leaves without a word; Yes takes back the
// blank mandate the list wrote, unless another operator gave it something meanwhile.
TEST_F(GesMandTest, LeavingANewMandatesDetailUnconfirmedAsksFirst)
{
    apriSchermo();
    testsupport::ScriptedDialogs box;
    const auto domanda = [](const char *codice) {
        return QStringLiteral("IL MANDATO %1 NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?")
            .arg(QLatin1String(codice));
    };
    box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
        auto &dettaglio = static_cast<GesMand1 &>(d);
        mostra(dettaglio);
        box.answer(vb::vbNo);
        dettaglio.CmdI[1]->click();
        eventi();
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, domanda("NU0000001"));
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_TRUE(dettaglio.isVisible());
        dettaglio.cmdProdotto->click();
        eventi();
        digitaIn(dettaglio.casella(1), QStringLiteral("FONDO"));
        dettaglio.CmdI[0]->click();
        eventi();
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_FALSE(dettaglio.isVisible());
        return dettaglio.result();
    });
    box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
        auto &dettaglio = static_cast<GesMand1 &>(d);
        mostra(dettaglio);
        box.answer(vb::vbYes);
        dettaglio.CmdI[1]->click();
        eventi();
        EXPECT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.lastBox().prompt, domanda("NU0000002"));
        EXPECT_FALSE(dettaglio.isVisible());
        return dettaglio.result();
    });
    for (const char *codice : {"NU0000001", "NU0000002"}) {
        schermo->Txt[1]->setFocus();
        schermo->Txt[1]->selectAll();
        QTest::keyClicks(schermo->Txt[1], QString::fromLatin1(codice));
        digita(2, QStringLiteral("7"));
        ASSERT_EQ(schermo->cmdRt[0]->text(), "&INSERISCI");
        QTest::mouseClick(schermo->cmdRt[0], Qt::LeftButton);
        eventi();
    }
    EXPECT_EQ(box.modalsShown().size(), 2u);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001' AND "
                                   "ManProdotto = 'FONDO'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000002'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU0000002'")), 0);
}
