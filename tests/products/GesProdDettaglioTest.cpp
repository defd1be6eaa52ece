// The product detail as its user drives it: a new product saved, the checks of its boxes and of
// the period, the currency filled in, the deletion with its two questions, the duplication with
// its split and placement, the split's save check, and the split grid's rows.
#include "AmbienteProdotti.h"
#include "common/Globali.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/grid/DataGrid.h"
#include "products/GesCambi.h"
#include "products/ModelloRipartizione.h"
#include "ui/Schermata.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <string>

using namespace nivaro;

namespace
{

class Dettaglio : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('MISTO', 'N', '9', 0), ('OBBLIGAZ', 'N', '3', 0)"));
        prodotto("SPLIT", "FONDO RIPARTITO", "MISTO", 0, "R");
        esegui(
            QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '9', Gruppo = ' ' WHERE Codice = 'SPLIT'"));
    }

    // Opens the detail of a product straight away, as the price grids do.
    PassaggioProdotti apriProdotto(const QString &codice, const std::function<void(GesProd &)> &guida)
    {
        PassaggioProdotti p;
        p.azione = 3;
        p.codProd = codice;
        return apriCatalogo(p, [&](GesProd &g) {
            ASSERT_TRUE(g.inDettaglio());
            guida(g);
        });
    }

    // The detail of `codice` from the catalogue: the exact code lists the product and its copies,
    // and its row is picked.
    void dalCatalogo(GesProd &g, const QString &codice)
    {
        scrivi(g.CodTab, codice);
        QTableView *vista = g.TDBGrid2->splitView(0);
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {},
                           vista->visualRect(g.dataProd->index(0, 0)).center());
        QApplication::processEvents();
    }

    void ripartizione(const QString &prodotto, const QString &categoria, double percentuale)
    {
        esegui(QStringLiteral(
                   "INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES (?, ?, ?)"),
               {prodotto, categoria, percentuale});
    }

    std::vector<dao::Value> riga(const QString &sql, const dao::Params &params = {})
    {
        const auto r = gDbDati.firstRow(sql, params);
        return r ? *r : std::vector<dao::Value>{};
    }

    static void lascia(QWidget *da, QWidget *verso)
    {
        da->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    static void scegli(QComboBox *lista, const QString &testo)
    {
        lista->setCurrentIndex(lista->findText(testo));
    }

    // The cell editor open on the split, shown or not with its window.
    static QWidget *EditorAperto(const QTableView *v)
    {
        for (QObject *o : v->viewport()->children())
            if (auto *w = qobject_cast<QLineEdit *>(o); w && !w->isHidden()) return w;
        return nullptr;
    }

    static bool scriviCella(ModelloRipartizione *m, int r, int c, const QString &testo)
    {
        const bool ok = m->setData(m->index(r, c), testo, Qt::EditRole);
        QApplication::processEvents();
        return ok;
    }
};

TEST_F(Dettaglio, TheFirstNewProductSavedWithCodeDescriptionAndCategoryOnly)
{
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        scrivi(g.CodTab, QStringLiteral("NUOVO"));
        ASSERT_EQ(pulsanti(g), "&INSERISCI &USCITA");
        premi(g.cmdRt[1]);
        ASSERT_TRUE(g.inDettaglio());
        EXPECT_EQ(g.Cod2->text(), "NUOVO");
        EXPECT_TRUE(g.CmdT[0]->isVisible());
        EXPECT_FALSE(g.CmdT[2]->isVisible());
        EXPECT_FALSE(g.CmdT[3]->isVisible());
        QTest::keyClicks(g.Des2, QStringLiteral("FONDO NUOVO"));
        scegli(g.cmbCateg, QStringLiteral("OBBLIGAZ"));
        lascia(g.cmbCateg, g.Des2);
        EXPECT_EQ(g.cmbBuoniCattivi->currentIndex(), 3) << "the category proposes its class";
        premi(g.CmdT[0]);
        EXPECT_FALSE(g.inDettaglio());
        EXPECT_EQ(codici(g).size(), 5);
        premi(g.cmdRt[2]);
    });
    EXPECT_TRUE(dialoghi.boxes().empty());
    const auto r =
        riga(QStringLiteral("SELECT Descrizione, Finanziaria, Gruppo, Moneta, EmissioneDat, AcquistoDat, "
                            "ScadenzaDat, Perc1, TipoPeriodo, AcqInvEff, BuoniCattivi, NoIndici, Categoria "
                            "FROM TabProdotti WHERE Codice = 'NUOVO'"));
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[0].toString(), "FONDO NUOVO");
    EXPECT_EQ(r[1].toString(), "R");
    EXPECT_EQ(r[2].toString(), " ");
    EXPECT_EQ(r[3].toString(), "EUR");
    for (int i = 4; i <= 9; ++i)
        EXPECT_EQ(r[std::size_t(i)].toDouble(), 0) << i;
    EXPECT_EQ(r[10].toString(), "3");
    EXPECT_EQ(r[11].toDouble(), 0);
    EXPECT_EQ(r[12].toString(), "OBBLIGAZ");
    const auto ordine =
        riga(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = 'NUOVO' AND IndData = 2"));
    ASSERT_EQ(ordine.size(), 1u);
    EXPECT_EQ(ordine[0].toDouble(), 999999999);
}

TEST_F(Dettaglio, APeriodWithoutItsUnitIsNotSaved)
{
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        g.Txt[TxtPeriodo]->setText(QStringLiteral("6"));
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "Indicare il tipo periodo");
        EXPECT_EQ(dialoghi.lastBox().icon, 0);
        EXPECT_TRUE(g.inDettaglio());
        EXPECT_TRUE(g.Combo3->hasFocus());
        premi(g.CmdT[1]);
    });
    EXPECT_TRUE(riga(QStringLiteral("SELECT Periodo FROM TabProdotti WHERE Codice = 'ZED'"))[0].isNull());
}

// A product stored with a period and no unit, by another program: untouched, it refuses none of
// the user's other changes and stays as stored.
TEST_F(Dettaglio, AStoredPeriodWithoutUnitLeftAsItIsIsNoReasonToRefuseTheSave)
{
    esegui(QStringLiteral("UPDATE TabProdotti SET Periodo = 6, TipoPeriodo = 0 WHERE Codice = 'ZED'"));
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        EXPECT_EQ(g.Txt[TxtPeriodo]->text().trimmed(), "6");
        g.Des2->setText(QStringLiteral("FONDO ZED BIS"));
        premi(g.CmdT[0]);
        EXPECT_TRUE(dialoghi.boxes().empty())
            << (dialoghi.boxes().empty() ? QString() : dialoghi.lastBox().prompt);
    });
    const auto r = riga(
        QStringLiteral("SELECT Periodo, TipoPeriodo, Descrizione FROM TabProdotti WHERE Codice = 'ZED'"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].toLong(), 6);
    EXPECT_EQ(r[1].toLong(), 0);
    EXPECT_EQ(r[2].toString(), "FONDO ZED BIS");
}

// A product stored with a period and no unit, the period then changed: after the refused save the
// unit list opens, by the mouse and by the keys, and the unit chosen there lets it be saved.
TEST_F(Dettaglio, TheUnitListOpensForAStoredPeriodWithoutUnit)
{
    esegui(QStringLiteral("UPDATE TabProdotti SET Periodo = 6, TipoPeriodo = 0 WHERE Codice = 'ZED'"));
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        EXPECT_EQ(g.Txt[TxtPeriodo]->text().trimmed(), "6");
        g.Txt[TxtPeriodo]->setText(QStringLiteral("7"));
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        ASSERT_TRUE(g.Combo3->hasFocus());

        QTest::mouseClick(g.Combo3, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(g.Combo3->view()->isVisible()) << "by the mouse";
        EXPECT_EQ(dialoghi.boxes().size(), 1u) << "opening the list is no leaving of the box";
        g.Combo3->hidePopup();
        QApplication::processEvents();
        EXPECT_TRUE(g.Combo3->hasFocus());
        QTest::keyClick(g.Combo3, Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(g.Combo3->view()->isVisible()) << "by the keys";
        g.Combo3->hidePopup();
        QApplication::processEvents();

        scegli(g.Combo3, QStringLiteral("mesi"));
        premi(g.CmdT[0]);
        EXPECT_EQ(dialoghi.boxes().size(), 1u);
    });
    const auto r = riga(QStringLiteral("SELECT Periodo, TipoPeriodo FROM TabProdotti WHERE Codice = 'ZED'"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].toLong(), 7);
    EXPECT_EQ(r[1].toLong(), 2);
}

TEST_F(Dettaglio, AWrongIssueDateSendsTheFocusToItsDayAndTheMouseExitIgnoresIt)
{
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        g.Txt[3]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        dialoghi.answer(vb::vbOK);
        QTest::keyClicks(g.Txt[3], QStringLiteral("31"));
        QTest::keyClicks(g.Txt[4], QStringLiteral("02"));
        QTest::keyClicks(g.Txt[5], QStringLiteral("2024"));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "DATA EMISSIONE ERRATA");
        EXPECT_TRUE(dialoghi.lastBox().title.endsWith("-ERRORE N. 5"))
            << dialoghi.lastBox().title.toStdString();
        EXPECT_TRUE(g.Txt[3]->hasFocus());
        // Saving stops while the error stands: the save says it again, on the day, and stores nothing.
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 2u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "DATA EMISSIONE ERRATA");
        EXPECT_TRUE(g.inDettaglio());
        EXPECT_TRUE(g.Txt[3]->hasFocus());
        dialoghi.answer(vb::vbYes);
        QTest::mouseClick(g.CmdT[1], Qt::LeftButton);
        QApplication::processEvents();
    });
    ASSERT_EQ(dialoghi.boxes().size(), 3u) << "the mouse exit checks nothing";
    EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_TRUE(riga(QStringLiteral("SELECT EmissioneDat FROM TabProdotti WHERE Codice = 'ZED'"))[0].isNull())
        << "the product was written";
}

// A new product with no category and a split class whose split is not whole: the save says the
// category is missing, before it asks about the split, and stores nothing.
TEST_F(Dettaglio, TheMissingCategoryIsSaidBeforeTheSplitIsAskedAbout)
{
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        scrivi(g.CodTab, QStringLiteral("NUOVO"));
        premi(g.cmdRt[1]);
        ASSERT_TRUE(g.inDettaglio());
        QTest::keyClicks(g.Des2, QStringLiteral("FONDO NUOVO"));
        g.cmbBuoniCattivi->setCurrentIndex(9);
        ASSERT_LE(g.cmbCateg->currentIndex(), 0);
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "INDICARE LA CATEGORIA DI APPARTENENZA");
        EXPECT_TRUE(g.inDettaglio());
        dialoghi.answer(vb::vbYes);
        esci(g);
    });
    EXPECT_TRUE(riga(QStringLiteral("SELECT Codice FROM TabProdotti WHERE Codice = 'NUOVO'")).empty());
}

// A date put in its boxes and never checked (the boxes left for "&CONFERMA" by the mouse) is
// checked by the save: one that is no date is refused with its box's message on its day box and the
// stored date stays; blank boxes still mean no date.
TEST_F(Dettaglio, TheSaveRefusesADateThatIsNone)
{
    const long scadenza = vb::DateSerial(2030, 6, 30).day();
    const struct {
        const char *g, *m, *a;
        const char *messaggio; // nullptr: saved
        long salvata;
    } casi[] = {
        {"31", "02", "2025", "DATA SCADENZA ERRATA", scadenza},
        {"15", "", "", "DATA SCADENZA ERRATA", scadenza},
        {"", "", "", nullptr, 0},
        {"28", "02", "2025", nullptr, vb::DateSerial(2025, 2, 28).day()},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.g) + '/' + c.m + '/' + c.a);
        esegui(QStringLiteral("UPDATE TabProdotti SET ScadenzaDat = ? WHERE Codice = 'ZED'"),
               {dao::Value(static_cast<long long>(scadenza))});
        const std::size_t prima = dialoghi.boxes().size();
        apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
            g.Txt[TxtScadenza]->setText(QString::fromLatin1(c.g));
            g.Txt[TxtScadenza + 1]->setText(QString::fromLatin1(c.m));
            g.Txt[TxtScadenza + 2]->setText(QString::fromLatin1(c.a));
            if (c.messaggio) dialoghi.answer(vb::vbOK);
            premi(g.CmdT[0]);
            if (c.messaggio) {
                ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
                EXPECT_EQ(dialoghi.lastBox().prompt, c.messaggio);
                EXPECT_TRUE(g.inDettaglio());
                EXPECT_TRUE(g.Txt[TxtScadenza]->hasFocus());
                esci(g);
            }
        });
        EXPECT_EQ(
            riga(QStringLiteral("SELECT ScadenzaDat FROM TabProdotti WHERE Codice = 'ZED'"))[0].toDouble(),
            double(c.salvata));
    }
}

TEST_F(Dettaglio, ABlankCurrencyIsFilledWithTheEuroCode)
{
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        g.Txt[TxtValuta]->clear();
        lascia(g.Txt[TxtValuta], g.Txt[TxtIsin]);
        EXPECT_EQ(g.Txt[TxtValuta]->text(), "EUR");
        dialoghi.answer(vb::vbOK);
        g.Txt[TxtValuta]->setText(QStringLiteral("XYZ"));
        lascia(g.Txt[TxtValuta], g.Txt[TxtIsin]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "VALUTA INESISTENTE");
        EXPECT_TRUE(g.Txt[TxtValuta]->hasFocus());
        g.Txt[TxtValuta]->setText(QStringLiteral("USD"));
        lascia(g.Txt[TxtValuta], g.Txt[TxtIsin]);
        premi(g.CmdT[0]);
    });
    EXPECT_EQ(riga(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = 'ZED'"))[0].toString(),
              "USD");
}

TEST_F(Dettaglio, DeletionAsksTwiceAndNoIsTheSecondQuestionsDefault)
{
    testsupport::Registro libro([] { return gDbDati; });
    libro.cliente(1, QStringLiteral("ROSSI"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("ABCD"));
    libro.mandato(QStringLiteral("M2"), QStringLiteral("ABCD"));
    libro.versamento(QStringLiteral("M1"), testsupport::D, 1000, 10);
    testsupport::DettagliMovimento az;
    az.tabella = QStringLiteral("Movimenti_AZ");
    libro.versamento(QStringLiteral("M2"), testsupport::D, 500, 5, az);
    ripartizione(QStringLiteral("ABCD"), QStringLiteral("AZIONARI"), 100);
    esegui(
        QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES ('ABCD', 2, 999999999)"));
    const auto conta = [&](const char *sql) { return this->conta(QString::fromLatin1(sql)); };

    // Yes, then No: nothing is deleted.
    dialoghi.answer(vb::vbYes);
    dialoghi.answer(vb::vbNo);
    apriProdotto(QStringLiteral("ABCD"), [&](GesProd &g) {
        EXPECT_TRUE(g.CmdT[2]->isVisible());
        premi(g.CmdT[2]);
    });
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    const forms::MessageBoxInfo &prima = dialoghi.boxes()[0];
    EXPECT_EQ(prima.prompt, "ELIMINO IL CODICE ABCD ?");
    EXPECT_EQ(prima.title, "ELIMINAZIONE RECORD");
    EXPECT_EQ(prima.defaultButton, 2);
    const forms::MessageBoxInfo &seconda = dialoghi.boxes()[1];
    EXPECT_TRUE(
        seconda.prompt.startsWith("CONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  E DEI LORO MOVIMENTI?"));
    EXPECT_TRUE(seconda.prompt.contains("MANDATI 2")) << seconda.prompt.toStdString();
    EXPECT_TRUE(seconda.prompt.contains("Movimenti 1")) << seconda.prompt.toStdString();
    EXPECT_TRUE(seconda.prompt.contains("Movimenti_AZ 1")) << seconda.prompt.toStdString();
    EXPECT_TRUE(seconda.title.endsWith(" -CANCELLAZIONE"));
    EXPECT_EQ(seconda.defaultButton, 2);
    EXPECT_EQ(conta("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ABCD'"), 1);
    EXPECT_EQ(conta("SELECT Count(*) FROM Mandati WHERE ManProdotto = 'ABCD'"), 2);
    EXPECT_EQ(conta("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'ABCD'"), 1);
    EXPECT_EQ(conta("SELECT Count(*) FROM Indici WHERE IndProdotto = 'ABCD'"), 1);

    // Yes and Yes: the product goes with its mandates, their movements in both tables, its split
    // and its order row.
    dialoghi.answer(vb::vbYes);
    dialoghi.answer(vb::vbYes);
    apriProdotto(QStringLiteral("ABCD"), [&](GesProd &g) { premi(g.CmdT[2]); });
    EXPECT_EQ(conta("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ABCD'"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Mandati WHERE ManProdotto = 'ABCD'"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Movimenti"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Movimenti_AZ"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'ABCD'"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Indici WHERE IndProdotto = 'ABCD'"), 0);
}

TEST_F(Dettaglio, DuplicationCopiesDataAndSplitAndPlacesEachNewCode)
{
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
    esegui(QStringLiteral("UPDATE TabProdotti SET ISIN = 'IT0001234567', Perc1 = 2 WHERE Codice = 'SPLIT'"));
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        for (const QString &nuovo :
             {QStringLiteral("SPL1"), QStringLiteral("SPL2"), QStringLiteral("SPLUNGO")}) {
            dalCatalogo(g, QStringLiteral("SPLIT"));
            ASSERT_TRUE(g.inDettaglio());
            ASSERT_EQ(g.Cod2->text(), "SPLIT");
            EXPECT_EQ(g.lbTot->text(), "100,00");
            premi(g.CmdT[3]);
            ASSERT_TRUE(g.TxtNC->isVisible());
            EXPECT_TRUE(g.TxtNC->hasFocus());
            g.TxtNC->setText(nuovo);
            lascia(g.TxtNC, g.Des2);
            EXPECT_EQ(g.Cod2->text(), nuovo);
            if (nuovo == QStringLiteral("SPLUNGO")) dialoghi.answer(vb::vbOK);
            premi(g.CmdT[0]);
            EXPECT_FALSE(g.inDettaglio());
        }
        premi(g.cmdRt[2]);
    });
    // The third code does not fit the placement table: it is saved and the user is told.
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("PRODOTTO NON COLLOCATO"))
        << dialoghi.lastBox().prompt.toStdString();
    for (const char *codice : {"SPL1", "SPL2", "SPLUNGO"}) {
        const auto r =
            riga(QStringLiteral("SELECT Descrizione, ISIN, Perc1, BuoniCattivi, Categoria FROM TabProdotti "
                                "WHERE Codice = ?"),
                 {QString::fromLatin1(codice)});
        ASSERT_EQ(r.size(), 5u) << codice;
        EXPECT_EQ(r[0].toString(), "FONDO RIPARTITO");
        EXPECT_EQ(r[1].toString(), "IT0001234567");
        EXPECT_EQ(r[2].toDouble(), 2);
        EXPECT_EQ(r[3].toString(), "9");
        EXPECT_EQ(r[4].toString(), "MISTO");
        EXPECT_EQ(conta(QStringLiteral("SELECT Sum(MpPercentuale) FROM TabMultiPartner WHERE MpProdotto = ?"),
                        {QString::fromLatin1(codice)}),
                  100);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT Riga FROM TabProdExpo WHERE Codice = 'SPL1'")), 201);
    EXPECT_EQ(conta(QStringLiteral("SELECT Riga FROM TabProdExpo WHERE Codice = 'SPL2'")), 202);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdExpo WHERE Riga > 202")), 0);
}

// During a duplication the split shown is the duplicate's: a shown row changed and a row typed for
// the new code stay in the grid, as a new product's do, and the duplicate's save stores them; the
// product duplicated keeps its split as stored.
TEST_F(Dettaglio, TheSplitTypedDuringADuplicationIsStoredWithTheDuplicate)
{
    using C = ModelloRipartizione;
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
    const auto quote = [&](const char *prodotto) {
        std::map<QString, double> q;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner WHERE MpProdotto = ?"),
            dao::RecordsetType::Snapshot, {QString::fromLatin1(prodotto)});
        for (; !rs.eof(); rs.moveNext())
            q[rs.field(0).toString()] = rs.field(1).toDouble();
        return q;
    };
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        dalCatalogo(g, QStringLiteral("SPLIT"));
        ASSERT_TRUE(g.inDettaglio());
        premi(g.CmdT[3]);
        g.TxtNC->setText(QStringLiteral("DUP2"));
        lascia(g.TxtNC, g.Des2);
        ASSERT_EQ(g.Cod2->text(), "DUP2");
        ModelloRipartizione *m = g.Data1;
        ASSERT_EQ(m->righe(), 2);
        EXPECT_EQ(m->index(0, C::ColProdotto).data().toString(), "DUP2");
        EXPECT_TRUE(scriviCella(m, 1, C::ColPercentuale, QStringLiteral("30")));
        EXPECT_TRUE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
        EXPECT_EQ(m->righe(), 3);
        EXPECT_EQ(g.lbTot->text(), "100,00");
        EXPECT_TRUE(quote("DUP2").empty()) << "nothing hangs on a product not stored";
        premi(g.CmdT[0]);
        EXPECT_FALSE(g.inDettaglio());
        premi(g.cmdRt[2]);
    });
    EXPECT_TRUE(dialoghi.boxes().empty()) << dialoghi.lastBox().prompt;
    const std::map<QString, double> duplicato{{"AZIONARI", 60}, {"LIQUIDITA", 30}, {"OBBLIGAZ", 10}};
    EXPECT_EQ(quote("DUP2"), duplicato);
    const std::map<QString, double> originale{{"AZIONARI", 60}, {"LIQUIDITA", 40}};
    EXPECT_EQ(quote("SPLIT"), originale);
}

// A category repeated in the split is refused at once with the key's message, whether the product
// is stored, new or a duplicate (its rows kept by the grid until the save), a new row or a row whose
// category is changed: the total stays as it was, the save asks nothing, and the split stored is the
// one the grid shows.
TEST_F(Dettaglio, ARepeatedSplitCategoryIsRefusedAtOnceForEveryProduct)
{
    using C = ModelloRipartizione;
    const QString chiave =
        QStringLiteral("Impossibile apportare le modifiche: si creerebbero valori duplicati "
                       "nell'indice o nella chiave primaria (TabMultiPartner.MpProdotto, "
                       "TabMultiPartner.MpCategoria)");
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
    const auto quote = [&](const QString &prodotto) {
        std::map<QString, double> q;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner WHERE MpProdotto = ?"),
            dao::RecordsetType::Snapshot, {prodotto});
        for (; !rs.eof(); rs.moveNext())
            q[rs.field(0).toString()] = rs.field(1).toDouble();
        return q;
    };
    enum class Come { Memorizzato, Nuovo, Duplicato };
    const struct {
        Come come;
        const char *codice;
    } casi[] = {{Come::Memorizzato, "SPLIT"}, {Come::Nuovo, "NUOVO"}, {Come::Duplicato, "DUP2"}};
    const std::map<QString, double> atteso{{"AZIONARI", 60}, {"LIQUIDITA", 40}};
    for (const auto &c : casi) {
        const QString codice = QString::fromLatin1(c.codice);
        SCOPED_TRACE(c.codice);
        PassaggioProdotti p;
        p.azione = 1;
        apriCatalogo(p, [&](GesProd &g) {
            ModelloRipartizione *m = g.Data1;
            if (c.come == Come::Nuovo) {
                scrivi(g.CodTab, codice);
                premi(g.cmdRt[1]);
                ASSERT_TRUE(g.inDettaglio());
                QTest::keyClicks(g.Des2, QStringLiteral("FONDO NUOVO"));
                scegli(g.cmbCateg, QStringLiteral("MISTO"));
                lascia(g.cmbCateg, g.Des2);
                ASSERT_TRUE(scriviCella(m, 0, C::ColCategoria, QStringLiteral("AZIONARI")));
                ASSERT_TRUE(scriviCella(m, 0, C::ColPercentuale, QStringLiteral("60")));
                ASSERT_TRUE(scriviCella(m, 1, C::ColCategoria, QStringLiteral("LIQUIDITA")));
            } else {
                dalCatalogo(g, QStringLiteral("SPLIT"));
                ASSERT_TRUE(g.inDettaglio());
                if (c.come == Come::Duplicato) {
                    premi(g.CmdT[3]);
                    g.TxtNC->setText(codice);
                    lascia(g.TxtNC, g.Des2);
                }
            }
            ASSERT_EQ(g.Cod2->text(), codice);
            ASSERT_EQ(m->righe(), 2);
            ASSERT_EQ(g.lbTot->text(), "100,00");
            // A new row, and a row changed to another row's category.
            const struct {
                int riga;
                const char *categoria;
            } righe[] = {{2, "AZIONARI"}, {1, "AZIONARI"}};
            for (const auto &r : righe) {
                SCOPED_TRACE(r.categoria);
                const std::size_t prima = dialoghi.boxes().size();
                dialoghi.answer(vb::vbOK);
                EXPECT_FALSE(scriviCella(m, r.riga, C::ColCategoria, QString::fromLatin1(r.categoria)));
                ASSERT_EQ(dialoghi.boxes().size(), prima + 1) << "refused at once";
                EXPECT_EQ(dialoghi.lastBox().prompt, chiave);
                EXPECT_EQ(m->righe(), 2);
                EXPECT_EQ(m->index(1, C::ColCategoria).data().toString(), "LIQUIDITA");
                EXPECT_EQ(g.lbTot->text(), "100,00");
            }
            const std::size_t prima = dialoghi.boxes().size();
            premi(g.CmdT[0]);
            EXPECT_EQ(dialoghi.boxes().size(), prima) << dialoghi.lastBox().prompt.toStdString();
            EXPECT_FALSE(g.inDettaglio());
            premi(g.cmdRt[2]);
        });
        EXPECT_EQ(quote(codice), atteso);
    }
    EXPECT_EQ(quote(QStringLiteral("SPLIT")), atteso);
}

TEST_F(Dettaglio, TheSaveChecksTheSplitTotal)
{
    struct Caso {
        const char *nome;
        const char *classe; // the product's risk class
        std::vector<double> righe;
        const char *totale;  // as shown
        const char *domanda; // empty: none
        int risposta;
        bool salvato;
    };
    const Caso casi[] = {
        {"split of 60 and 40", "9", {60, 40}, "100,00", "", 0, true},
        {"split of 60, confirmed", "9", {60}, "60,00", "PERCENTUALE RIPARTIZIONE NON = 100%", vb::vbOK, true},
        {"split of 60, cancelled",
         "9",
         {60},
         "60,00",
         "PERCENTUALE RIPARTIZIONE NON = 100%",
         vb::vbCancel,
         false},
        {"class 3 with a row of 100",
         "3",
         {100},
         "100,00",
         "PERCENTUALE RIPARTIZIONE NON = 0%",
         vb::vbOK,
         true},
        {"no rows", "3", {}, "", "", 0, true},
    };
    for (const Caso &c : casi) {
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        esegui(QStringLiteral(
                   "UPDATE TabProdotti SET BuoniCattivi = ?, Descrizione = 'PRIMA' WHERE Codice = 'SPLIT'"),
               {QString::fromLatin1(c.classe)});
        const char *categorie[] = {"AZIONARI", "LIQUIDITA"};
        for (size_t i = 0; i < c.righe.size(); ++i)
            ripartizione(QStringLiteral("SPLIT"), QString::fromLatin1(categorie[i]), c.righe[i]);
        const size_t prima = dialoghi.boxes().size();
        if (*c.domanda) dialoghi.answer(c.risposta);
        apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
            EXPECT_EQ(g.lbTot->text(), QString::fromLatin1(c.totale)) << c.nome;
            g.Des2->setText(QStringLiteral("DOPO"));
            premi(g.CmdT[0]);
            if (g.isVisible()) premi(g.CmdT[1]);
        });
        EXPECT_EQ(dialoghi.boxes().size() - prima, *c.domanda ? 1u : 0u) << c.nome;
        if (*c.domanda) {
            EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.domanda)) << c.nome;
            EXPECT_EQ(dialoghi.lastBox().title, "RIPARTIZIONE ERRATA") << c.nome;
        }
        EXPECT_EQ(
            riga(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = 'SPLIT'"))[0].toString(),
            c.salvato ? "DOPO" : "PRIMA")
            << c.nome;
    }
}

// A percentage typed on the empty row before its category is refused for the category, and stays:
// the row shows it, and the category typed next stores it instead of the share missing to 100. Any
// other product, or the row stored, starts afresh.
TEST_F(Dettaglio, APercentageTypedBeforeTheCategoryStays)
{
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
        ModelloRipartizione *m = g.Data1;
        using C = ModelloRipartizione;
        ASSERT_EQ(m->rowCount(), 2);
        dialoghi.answer(vb::vbOK);
        EXPECT_FALSE(scriviCella(m, 1, C::ColPercentuale, QStringLiteral("3,5")));
        EXPECT_EQ(dialoghi.lastBox().prompt, "CATEGORIA INESISTENTE");
        EXPECT_EQ(m->index(1, C::ColPercentuale).data().toString(), "3,5");
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")), 1);
        EXPECT_TRUE(scriviCella(m, 1, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
        EXPECT_EQ(riga(QStringLiteral(
                      "SELECT MpPercentuale FROM TabMultiPartner WHERE MpCategoria = 'OBBLIGAZ'"))[0]
                      .toDouble(),
                  3.5);
        EXPECT_EQ(g.lbTot->text(), "63,50");
        // The new empty row holds nothing: a category typed there gets the share missing.
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_TRUE(m->index(2, C::ColPercentuale).data().toString().isEmpty());
        EXPECT_TRUE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("LIQUIDITA")));
        EXPECT_EQ(riga(QStringLiteral(
                      "SELECT MpPercentuale FROM TabMultiPartner WHERE MpCategoria = 'LIQUIDITA'"))[0]
                      .toDouble(),
                  36.5);
        premi(g.CmdT[1]);
    });
}

TEST_F(Dettaglio, SplitGridRows)
{
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 30);
    apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
        ModelloRipartizione *m = g.Data1;
        using C = ModelloRipartizione;
        ASSERT_EQ(m->rowCount(), 3) << "two rows and the new one";
        EXPECT_EQ(g.lbTot->text(), "90,00");
        // The drop-down list leaves out the split categories.
        EXPECT_EQ(m->column(C::ColCategoria).choices, (QStringList{"AZIONARI", "LIQUIDITA", "OBBLIGAZ"}));

        // A category outside the category list is refused and nothing is stored.
        dialoghi.answer(vb::vbOK);
        EXPECT_FALSE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("INVENTATA")));
        EXPECT_EQ(dialoghi.lastBox().prompt, "CATEGORIA INESISTENTE");
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")), 2);

        // A new row, whatever its "PROD" shows, is stored under the product with the share missing.
        scriviCella(m, 2, C::ColProdotto, QStringLiteral("ALTRO"));
        EXPECT_TRUE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
        EXPECT_EQ(
            conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'SPLIT' AND "
                                 "MpCategoria = 'OBBLIGAZ'")),
            10);
        EXPECT_EQ(g.lbTot->text(), "100,00");

        // A category of the split class is not offered, but typed it is a category all the same.
        EXPECT_TRUE(scriviCella(m, 0, C::ColCategoria, QStringLiteral("MISTO")));
        // A changed row keeps its percentage, and a typed one is stored as typed.
        EXPECT_EQ(
            conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpCategoria = 'MISTO'")),
            60);
        EXPECT_TRUE(scriviCella(m, 1, C::ColPercentuale, QStringLiteral("25")));
        EXPECT_EQ(conta(QStringLiteral(
                      "SELECT MpPercentuale FROM TabMultiPartner WHERE MpCategoria = 'LIQUIDITA'")),
                  25);
        EXPECT_EQ(g.lbTot->text(), "95,00");

        // Delete removes rows; with the last one gone the total is empty.
        QTableView *vista = g.TDBGrid1->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            g.TDBGrid1->setCurrentCell(0, C::ColCategoria);
            QTest::keyClick(vista, Qt::Key_Delete);
            QApplication::processEvents();
        }
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_EQ(g.lbTot->text(), "");
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")), 0);
        premi(g.CmdT[1]);
    });
}

// A new product's split typed before its first save: the rows are kept by the grid, its total
// shown, and the save stores them with the product; leaving without saving asks first.
TEST_F(Dettaglio, TheSplitOfANewProductIsStoredWithIt)
{
    using C = ModelloRipartizione;
    const auto nuovo = [&](const std::function<void(GesProd &)> &poi) {
        PassaggioProdotti p;
        p.azione = 1;
        apriCatalogo(p, [&](GesProd &g) {
            scrivi(g.CodTab, QStringLiteral("NUOVO"));
            premi(g.cmdRt[1]);
            ASSERT_TRUE(g.inDettaglio());
            QTest::keyClicks(g.Des2, QStringLiteral("FONDO NUOVO"));
            scegli(g.cmbCateg, QStringLiteral("MISTO"));
            lascia(g.cmbCateg, g.Des2);
            ModelloRipartizione *m = g.Data1;
            ASSERT_EQ(m->rowCount(), 1) << "the blank row";
            EXPECT_TRUE(scriviCella(m, 0, C::ColCategoria, QStringLiteral("AZIONARI")));
            EXPECT_EQ(g.lbTot->text(), "100,00");
            EXPECT_TRUE(scriviCella(m, 0, C::ColPercentuale, QStringLiteral("60")));
            EXPECT_TRUE(scriviCella(m, 1, C::ColCategoria, QStringLiteral("LIQUIDITA")));
            EXPECT_TRUE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
            ASSERT_EQ(m->righe(), 3);
            EXPECT_TRUE(m->elimina(2));
            EXPECT_EQ(g.lbTot->text(), "100,00");
            EXPECT_EQ(
                conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'NUOVO'")), 0)
                << "nothing hangs on a product not stored";
            poi(g);
        });
    };
    const QString righe = QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'NUOVO'");

    // Left without saving: asked, Yes lets the rows go with the product.
    dialoghi.answer(vb::vbYes);
    nuovo([&](GesProd &g) {
        premi(g.CmdT[1]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        esci(g);
    });
    EXPECT_EQ(conta(righe), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = 'NUOVO'")), 0);

    // Saved: the total is 100, no question, and the rows are stored under the product.
    nuovo([&](GesProd &g) {
        premi(g.CmdT[0]);
        EXPECT_FALSE(g.inDettaglio());
        premi(g.cmdRt[2]);
    });
    EXPECT_EQ(dialoghi.boxes().size(), 1u) << dialoghi.lastBox().prompt;
    EXPECT_EQ(conta(righe), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'NUOVO' AND "
                                   "MpCategoria = 'AZIONARI'")),
              60);
    EXPECT_EQ(conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'NUOVO' AND "
                                   "MpCategoria = 'LIQUIDITA'")),
              40);
    EXPECT_EQ(
        riga(QStringLiteral("SELECT BuoniCattivi FROM TabProdotti WHERE Codice = 'NUOVO'"))[0].toString(),
        "9");
}

// The split grid driven as the user does, through its view and the cell's editor: "%" typed over
// a row's share is stored whether the editor is left by Enter, Tab or a click elsewhere; a double
// click opens the editor; a category typed on the blank line stores a new row.
TEST_F(Dettaglio, SplitGridStoresWhatIsTypedInItsEditor)
{
    using C = ModelloRipartizione;
    const auto centro = [](QTableView *v, int r, int c) {
        return v->visualRect(v->model()->index(r, c)).center();
    };
    const auto percentuale = [&](const char *categoria) {
        return conta(
            QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'SPLIT' AND "
                           "MpCategoria = ?"),
            {QString::fromLatin1(categoria)});
    };
    enum class Apre { Tasto, DoppioClic };
    enum class Lascia { Invio, Tab, ClicAltrove };
    const struct {
        const char *nome;
        Apre apre;
        Lascia lascia;
    } casi[] = {
        {"typed, Enter", Apre::Tasto, Lascia::Invio},
        {"typed, Tab", Apre::Tasto, Lascia::Tab},
        {"typed, click on another box", Apre::Tasto, Lascia::ClicAltrove},
        {"double click, Enter", Apre::DoppioClic, Lascia::Invio},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
        apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
            QTableView *vista = g.TDBGrid1->splitView(0);
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro(vista, 1, C::ColPercentuale));
            QApplication::processEvents();
            if (c.apre == Apre::Tasto) {
                QTest::keyClick(vista, '3');
            } else {
                QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {},
                                   centro(vista, 1, C::ColPercentuale));
                QApplication::processEvents();
                ASSERT_TRUE(g.TDBGrid1->isEditing()) << "a double click opens the cell's editor";
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                editor->selectAll();
                QTest::keyClick(editor, '3');
            }
            QApplication::processEvents();
            ASSERT_TRUE(g.TDBGrid1->isEditing()) << "the editor stays open while typing";
            QWidget *editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && vista->isAncestorOf(editor));
            QTest::keyClick(editor, '5');
            switch (c.lascia) {
            case Lascia::Invio:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case Lascia::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                break;
            case Lascia::ClicAltrove:
                QTest::mouseClick(g.Des2, Qt::LeftButton);
                break;
            }
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(percentuale("LIQUIDITA"), 35);
            EXPECT_EQ(g.lbTot->text(), "95,00");
            EXPECT_EQ(g.Data1->index(1, C::ColPercentuale).data().toString(), "35");
            if (g.TDBGrid1->isEditing()) g.TDBGrid1->commitEdit();
            premi(g.CmdT[1]);
        });
    }

    // The blank line: a category typed there and Enter stores the row with the share still missing.
    esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
    ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
    apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
        QTableView *vista = g.TDBGrid1->splitView(0);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro(vista, 1, C::ColCategoria));
        QApplication::processEvents();
        QTest::keyClick(vista, 'O');
        QApplication::processEvents();
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && vista->isAncestorOf(editor)) << "the editor stays open while typing";
        QTest::keyClicks(editor, QStringLiteral("BBLIGAZ"));
        QTest::keyClick(editor, Qt::Key_Return);

        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(percentuale("OBBLIGAZ"), 40);
        EXPECT_EQ(g.Data1->righe(), 2);
        EXPECT_EQ(g.lbTot->text(), "100,00");
        if (g.TDBGrid1->isEditing()) g.TDBGrid1->commitEdit();
        premi(g.CmdT[1]);
    });
}

// A share typed with the decimal key, on the keypad or as the point, is the share typed: 3.5 is
// stored as 3.5, not 35; 1.25 not 125, over 100.
TEST_F(Dettaglio, ASplitShareTypedWithTheDecimalKeyIsStoredAsTyped)
{
    using C = ModelloRipartizione;
    const struct {
        const char *testo;
        bool tastierino;
        double atteso;
        const char *totale;
    } casi[] = {
        {"3.5", true, 3.5, "63,50"},  {"1.25", true, 1.25, "61,25"},  {"12.5", true, 12.5, "72,50"},
        {"3.5", false, 3.5, "63,50"}, {"1.25", false, 1.25, "61,25"}, {"3,5", false, 3.5, "63,50"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.testo) + (c.tastierino ? " on the keypad" : ""));
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
        apriProdotto(QStringLiteral("SPLIT"), [&](GesProd &g) {
            QTableView *vista = g.TDBGrid1->splitView(0);
            vista->setFocus(Qt::MouseFocusReason);
            vista->setCurrentIndex(g.Data1->index(1, C::ColPercentuale));
            QApplication::processEvents();
            testapp::digitaNumero(QString::fromLatin1(c.testo), c.tastierino);
            QWidget *editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && vista->isAncestorOf(editor));
            testapp::premi(editor, Qt::Key_Return);
            QApplication::processEvents();
            QApplication::processEvents();
            const std::vector<dao::Value> quota = riga(
                QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'SPLIT' AND "
                               "MpCategoria = 'LIQUIDITA'"));
            ASSERT_EQ(quota.size(), 1u);
            EXPECT_DOUBLE_EQ(quota[0].toDouble(), c.atteso);
            EXPECT_EQ(g.lbTot->text(), QString::fromLatin1(c.totale));
            if (g.TDBGrid1->isEditing()) g.TDBGrid1->commitEdit();
            premi(g.CmdT[1]);
        });
    }
}

// How the user leaves the detail or the screen with a split cell being typed.
enum class ViaRipartizione { Mouse, F2, Lettera, Chiusura, ChiusuraRidotta, FineNascosta };

// The share of the split's second row clicked and `tasto` typed into it: its editor, open.
void QuotaInModifica(GesProd &g, char tasto, QWidget *&editor)
{
    QTableView *vista = g.TDBGrid1->splitView(0);
    const QModelIndex quota = vista->model()->index(1, ModelloRipartizione::ColPercentuale);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(quota).center());
    QApplication::processEvents();
    QTest::keyClick(vista, tasto);
    QApplication::processEvents();
    editor = QApplication::focusWidget();
    ASSERT_TRUE(g.TDBGrid1->isEditing());
    ASSERT_TRUE(editor && vista->isAncestorOf(editor));
}

const char *NomeVia(ViaRipartizione via)
{
    switch (via) {
    case ViaRipartizione::Mouse:
        return "mouse on USCITA";
    case ViaRipartizione::F2:
        return "F2";
    case ViaRipartizione::Lettera:
        return "Alt+U";
    case ViaRipartizione::Chiusura:
        return "close box";
    case ViaRipartizione::ChiusuraRidotta:
        return "close box, minimised";
    case ViaRipartizione::FineNascosta:
        return "hidden, the program's end";
    }
    return "";
}

// Leaves by `via`; true when the program's end was allowed.
bool EsciDallaRipartizione(GesProd &g, QWidget *editor, ViaRipartizione via)
{
    bool fine = false;
    switch (via) {
    case ViaRipartizione::Mouse:
        QTest::mouseClick(g.CmdT[1], Qt::LeftButton);
        break;
    case ViaRipartizione::F2:
        QTest::keyClick(editor, Qt::Key_F2);
        break;
    case ViaRipartizione::Lettera:
        QTest::keyClick(g.windowHandle(), Qt::Key_U, Qt::AltModifier);
        // The letter's click comes once the button shown pressed is let go.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !g.CmdT[1]->isDown(); }, 5000));
        break;
    case ViaRipartizione::ChiusuraRidotta:
        g.showMinimized();
        QApplication::processEvents();
        [[fallthrough]];
    case ViaRipartizione::Chiusura:
        testapp::chiudiFinestra(g);
        break;
    case ViaRipartizione::FineNascosta:
        g.hide();
        QApplication::processEvents();
        fine = Schermata::lasciaModificheAperte();
        break;
    }
    QApplication::processEvents();
    QApplication::processEvents();
    return fine;
}

constexpr ViaRipartizione kVieRipartizione[] = {
    ViaRipartizione::Mouse,           ViaRipartizione::F2,
    ViaRipartizione::Lettera,         ViaRipartizione::Chiusura,
    ViaRipartizione::ChiusuraRidotta, ViaRipartizione::FineNascosta,
};

// A share still being typed in the split grid's editor is the user's work whichever way he leaves:
// stored as leaving its row stores it, with no question, by the detail's exit (mouse, F2, its
// letter) as by the window's close box and the program's end.
TEST_F(Dettaglio, ASplitShareBeingTypedIsStoredWhicheverWayTheDetailIsLeft)
{
    for (const ViaRipartizione via : kVieRipartizione) {
        SCOPED_TRACE(NomeVia(via));
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
        PassaggioProdotti gestione;
        gestione.azione = 1;
        apriCatalogo(gestione, [&](GesProd &g) {
            scrivi(g.CodTab, QStringLiteral("SPLIT"));
            premi(g.cmdRt[1]);
            ASSERT_TRUE(g.inDettaglio());
            QWidget *editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(QuotaInModifica(g, '3', editor));
            QTest::keyClick(editor, '5');
            const bool fine = EsciDallaRipartizione(g, editor, via);
            EXPECT_EQ(conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = "
                                           "'SPLIT' AND MpCategoria = 'LIQUIDITA'")),
                      35);
            EXPECT_TRUE(dialoghi.boxes().empty()) << dialoghi.lastBox().prompt.toStdString();
            EXPECT_FALSE(g.TDBGrid1->isEditing());
            if (via == ViaRipartizione::FineNascosta) {
                EXPECT_TRUE(fine) << "the program's end was held";
            } else if (via == ViaRipartizione::Chiusura || via == ViaRipartizione::ChiusuraRidotta) {
                EXPECT_TRUE(g.chiusa()) << "the screen stayed";
            } else {
                EXPECT_FALSE(g.inDettaglio()) << "the detail stayed";
            }
            if (!g.isVisible() && !g.chiusa()) testapp::attiva(g);
            if (!g.chiusa()) esci(g);
        });
    }
}

// The open cell is no different from a row left: a new split row with no category, typed and then
// left by any way out, meets the detail's own check ("CATEGORIA INESISTENTE"), is not stored, and the
// detail stays for the correction.
TEST_F(Dettaglio, ASplitRowStillOpenIsCheckedAsARowLeftWhicheverWayOut)
{
    for (const ViaRipartizione via : kVieRipartizione) {
        SCOPED_TRACE(NomeVia(via));
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 2);
        PassaggioProdotti gestione;
        gestione.azione = 1;
        apriCatalogo(gestione, [&](GesProd &g) {
            scrivi(g.CodTab, QStringLiteral("SPLIT"));
            premi(g.cmdRt[1]);
            ASSERT_TRUE(g.inDettaglio());
            QWidget *editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(QuotaInModifica(g, '4', editor));
            QTest::keyClick(editor, '0');
            const size_t prima = dialoghi.boxes().size();
            dialoghi.answer(vb::vbOK);
            const bool fine = EsciDallaRipartizione(g, editor, via);
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, "CATEGORIA INESISTENTE");
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabMultiPartner")), 1);
            EXPECT_FALSE(fine) << "the program ended over the refused row";
            EXPECT_FALSE(g.chiusa());
            // The mouse's press goes with the message the user answers, which a scripted answer
            // does not take: only there may the click still come after it.
            if (via != ViaRipartizione::Mouse) {
                EXPECT_TRUE(g.inDettaglio()) << "the detail went";
            }
            if (!g.isVisible()) {
                if (g.isMinimized()) g.showNormal();
                testapp::attiva(g);
            }
            esci(g);
        });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabMultiPartner")), 1);
    }
}

// The save is one more way the open split row is left: a new row with no category, typed and then
// "&CONFERMA" pressed by its letter (the focus stays in the cell) or clicked (the press that takes
// the focus from the cell) meets "CATEGORIA INESISTENTE", and the product is not saved over the
// refused row; the detail stays with the row for the correction.
TEST_F(Dettaglio, TheSaveOverASplitRowRefusedSavesNothing)
{
    const struct {
        const char *nome;
        std::function<void(GesProd &)> conferma;
    } vie[] = {
        {"Alt+C", [](GesProd &g) { QTest::keyClick(g.windowHandle(), Qt::Key_C, Qt::AltModifier); }},
        {"click", [](GesProd &g) { QTest::mouseClick(g.CmdT[0], Qt::LeftButton); }},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'PRIMA' WHERE Codice = 'SPLIT'"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 100);
        PassaggioProdotti gestione;
        gestione.azione = 1;
        apriCatalogo(gestione, [&](GesProd &g) {
            scrivi(g.CodTab, QStringLiteral("SPLIT"));
            premi(g.cmdRt[1]);
            ASSERT_TRUE(g.inDettaglio());
            g.Des2->setText(QStringLiteral("DOPO"));
            QWidget *editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(QuotaInModifica(g, '4', editor));
            const size_t prima = dialoghi.boxes().size();
            dialoghi.answer(vb::vbOK);
            via.conferma(g);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !g.CmdT[0]->isDown(); }, 5000));
            QApplication::processEvents();
            ASSERT_GE(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.boxes()[prima].prompt, "CATEGORIA INESISTENTE");
            EXPECT_EQ(dialoghi.boxes().size(), prima + 1) << dialoghi.lastBox().prompt.toStdString();
            EXPECT_EQ(riga(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = 'SPLIT'"))[0]
                          .toString(),
                      "PRIMA");
            EXPECT_TRUE(g.inDettaglio()) << "the detail went";
            if (g.TDBGrid1->isEditing()) g.TDBGrid1->cancelEdit();
            esci(g);
        });
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabMultiPartner")), 1);
    }
}

// A description typed, then a share typed in the split's cell and the detail left by "&USCITA",
// clicked or by its letter: the way out stores the share, and asks about the description it does
// not store. No keeps the detail with the description.
TEST_F(Dettaglio, TheShareTheExitStoresLeavesTheTypedDescriptionAsked)
{
    for (const bool lettera : {false, true}) {
        SCOPED_TRACE(lettera ? "Alt+U" : "click");
        esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("AZIONARI"), 60);
        ripartizione(QStringLiteral("SPLIT"), QStringLiteral("LIQUIDITA"), 40);
        PassaggioProdotti gestione;
        gestione.azione = 1;
        apriCatalogo(gestione, [&](GesProd &g) {
            scrivi(g.CodTab, QStringLiteral("SPLIT"));
            premi(g.cmdRt[1]);
            ASSERT_TRUE(g.inDettaglio());
            scrivi(g.Des2, QStringLiteral("FONDO RINOMINATO"));
            QWidget *editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(QuotaInModifica(g, '3', editor));
            QTest::keyClick(editor, '0');
            QApplication::processEvents();
            const size_t prima = dialoghi.boxes().size();
            dialoghi.answer(forms::vbNo);
            if (lettera) {
                QTest::keyClick(g.windowHandle(), Qt::Key_U, Qt::AltModifier);
                // The letter's click comes once the button shown pressed is let go.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !g.CmdT[1]->isDown(); }, 5000));
            } else
                testapp::clicca(g.CmdT[1]);
            QApplication::processEvents();
            EXPECT_EQ(conta(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = "
                                           "'SPLIT' AND MpCategoria = 'LIQUIDITA'")),
                      30);
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1) << "the description left unasked";
            EXPECT_EQ(dialoghi.lastBox().prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
            EXPECT_TRUE(g.isVisible() && g.inDettaglio());
            EXPECT_EQ(g.Des2->text(), "FONDO RINOMINATO");
            dialoghi.answer(forms::vbYes);
            esci(g);
        });
        EXPECT_EQ(
            conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Descrizione = 'FONDO RINOMINATO'")),
            0);
    }
}

// The first date set with its ">" button is the user's work: "&USCITA" of the detail asks; No
// keeps the detail and the date.
TEST_F(Dettaglio, ADatePickedWithItsButtonIsAskedAboutOnLeaving)
{
    dialoghi.onModal(QStringLiteral("Datario"), [&](QDialog &) {
        gDataScelta = vb::DateSerial(2024, 3, 7);
        return int(QDialog::Accepted);
    });
    apriProdotto(QStringLiteral("ABCD"), [&](GesProd &g) {
        premi(g.cmdData[0]);
        const QString data = g.Txt[3]->text() + "/" + g.Txt[4]->text() + "/" + g.Txt[5]->text();
        ASSERT_EQ(data, "07/03/2024");
        dialoghi.answer(vb::vbNo);
        premi(g.CmdT[1]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u) << "the picked date left without a question";
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_TRUE(g.inDettaglio());
        EXPECT_EQ(g.Txt[3]->text() + "/" + g.Txt[4]->text() + "/" + g.Txt[5]->text(), data);
        dialoghi.answer(vb::vbYes);
        premi(g.CmdT[1]);
        EXPECT_FALSE(g.isVisible() && g.inDettaglio());
        esci(g);
    });
}

TEST_F(Dettaglio, FeeLabelsFollowTheBoxes)
{
    apriProdotto(QStringLiteral("ABCD"), [&](GesProd &g) {
        EXPECT_EQ(g.lbFee[0]->text(), "0,750");
        g.Txt[TxtPerc2]->setText(QStringLiteral("0"));
        EXPECT_EQ(g.lbFee[0]->text(), "1,500");
        EXPECT_EQ(g.lbFee[1]->text(), "0,000");
        premi(g.CmdT[1]);
    });
}

TEST_F(Dettaglio, ASaveOrADeletionTheDatabaseRefusesKeepsTheDetailAsTyped)
{
    struct Caso {
        const char *nome;
        const char *trigger;
        int bottone; // CmdT index
        std::vector<int> risposte;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"save", "BEFORE UPDATE ON TabProdotti", 0, {vb::vbOK}, "IMPOSSIBILE SALVARE IL PRODOTTO ABCD"},
        {"deletion",
         "BEFORE DELETE ON TabProdotti",
         2,
         {vb::vbYes, vb::vbYes, vb::vbOK},
         "ERRORE IN CANCELLAZIONE: non cancello"},
    };
    testsupport::Registro libro([] { return gDbDati; });
    libro.mandato(QStringLiteral("M1"), QStringLiteral("ABCD"));
    for (const Caso &c : casi) {
        esegui(QStringLiteral("CREATE TRIGGER Blocca ") + QString::fromLatin1(c.trigger) +
               QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"));
        for (int r : c.risposte)
            dialoghi.answer(r);
        apriProdotto(QStringLiteral("ABCD"), [&](GesProd &g) {
            g.Des2->setText(QStringLiteral("NUOVA DESCRIZIONE"));
            premi(g.CmdT[std::size_t(c.bottone)]);
            EXPECT_TRUE(g.inDettaglio()) << c.nome;
            EXPECT_EQ(g.Des2->text(), "NUOVA DESCRIZIONE") << c.nome;
            premi(g.CmdT[1]);
        });
        EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith(QString::fromLatin1(c.messaggio))) << c.nome;
        EXPECT_TRUE(dialoghi.lastBox().prompt.contains("archivio bloccato")) << c.nome;
        EXPECT_EQ(
            riga(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = 'ABCD'"))[0].toString(),
            "FONDO BETA")
            << c.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManProdotto = 'ABCD'")), 1)
            << c.nome;
        esegui(QStringLiteral("DROP TRIGGER Blocca"));
    }
}

TEST_F(Dettaglio, CurrencyLookup)
{
    esegui(QStringLiteral("UPDATE TabProdotti SET ScadenzaDat = 47000 WHERE Codice = 'ZED'"));
    dialoghi.onModal(QStringLiteral("GesCambi"), [](QDialog &d) {
        EXPECT_EQ(gModoCambi, 3);
        // The screen takes gParametro as it loads.
        auto *cambi = qobject_cast<GesCambi *>(&d);
        EXPECT_TRUE(cambi && cambi->solaLettura()) << "the picker opens read-only";
        EXPECT_EQ(gDataIndice.serial(), 47000);
        gCodiceScelto = QStringLiteral("CHF");
        return int(QDialog::Accepted);
    });
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        g.Txt[TxtValuta]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(g.Txt[TxtValuta], Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_EQ(g.Txt[TxtValuta]->text(), "CHF");
        EXPECT_EQ(gParametro, 0);
        premi(g.CmdT[0]);
    });
    EXPECT_EQ(dialoghi.modalsShown().size(), 2u);
    EXPECT_EQ(riga(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = 'ZED'"))[0].toString(),
              "CHF");
}

} // namespace

namespace
{

// The detail's exit pressed and let go off it does nothing, and leaves nothing behind: the next
// box left is checked as ever.
TEST_F(Dettaglio, TheExitLetGoOffItLeavesTheNextBoxChecked)
{
    apriProdotto(QStringLiteral("ZED"), [&](GesProd &g) {
        g.Txt[5]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::mousePress(g.CmdT[1], Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(g.CmdT[1], Qt::LeftButton, {}, QPoint(-20, -20));
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(g.inDettaglio());
        ASSERT_TRUE(dialoghi.boxes().empty()) << dialoghi.lastBox().prompt.toStdString();

        g.Txt[3]->setText(QStringLiteral("31"));
        g.Txt[4]->setText(QStringLiteral("02"));
        g.Txt[5]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        dialoghi.answer(vb::vbOK);
        QTest::keyClicks(g.Txt[5], QStringLiteral("2024"));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, "DATA EMISSIONE ERRATA");
        EXPECT_TRUE(g.Txt[3]->hasFocus());
        dialoghi.answer(vb::vbYes);
        QTest::mouseClick(g.CmdT[1], Qt::LeftButton);
        QApplication::processEvents();
    });
}

} // namespace
