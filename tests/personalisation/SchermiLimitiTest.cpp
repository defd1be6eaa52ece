// The defaults screen and the automatic personalisation driven as a user would: what the grid
// shows, what the buttons leave in the tables and the INI file, and the boxes.
#include "LibroLimiti.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "personalisation/GesPerformance.h"
#include "personalisation/PersClAu.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace nivaro;
using testlimiti::Libro;

namespace
{

class SchermiLimiti : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_ini = gPathIni;
        gPathIni = libro.db.dir.write(QStringLiteral("Nivaro.ini"), "[PARAMETRI]\nvarmin=2\nvarmax=3\n");
        libro.prodotto(QStringLiteral("P1"), QStringLiteral("A"), 10);
        libro.prodotto(QStringLiteral("P2"), QStringLiteral("B"), 5);
        libro.prodotto(QStringLiteral("P3"), QStringLiteral("B"), 5);
        libro.prodotto(QStringLiteral("S1"), QStringLiteral("C"), 1, QStringLiteral("SS"));
        libro.difetti(QStringLiteral("P1"), {-5, 15, 10, 40, 6, 3, 20, 30});
    }
    void TearDown() override { gPathIni = m_ini; }

    QStringList performance() const
    {
        return libro.tabella(QStringLiteral("SELECT * FROM Performance ORDER BY PfCodice"));
    }
    static QStringList colonna(const GesPerformance &s, int c)
    {
        QStringList v;
        for (int r = 0; r < s.modello()->rowCount(); ++r)
            v << s.modello()->index(r, c).data().toString();
        return v;
    }
    static void scrivi(GesPerformance &s, int riga, int col, const QString &testo)
    {
        ASSERT_TRUE(s.modello()->setData(s.modello()->index(riga, col), testo, Qt::EditRole));
    }

    Libro libro;
    testsupport::ScriptedDialogs dialoghi;
    QString m_ini;
};

TEST_F(SchermiLimiti, GesPerformanceAggiungeIMancantiEMostraLeColonneDelModo)
{
    for (const bool rendimento : {false, true}) {
        GesPerformance s(libro.db.dati(), rendimento);
        EXPECT_TRUE(dialoghi.boxes().empty());
        // Every product gets its row; products of type "S" categories never show.
        EXPECT_EQ(performance().size(), 4);
        EXPECT_EQ(colonna(s, 0), (QStringList{"P1", "P2", "P3"}));
        QStringList titoli;
        for (int c = 0; c < 8; ++c)
            titoli << s.griglia()->columnCaption(c);
        const QStringList attesi =
            rendimento
                ? QStringList{"COD.", "DESCRIZIONE", "G", "CATEGORIA", "RENDIM", "VARIAN", "INF.", "SUP."}
                : QStringList{"COD.", "DESCRIZIONE", "G", "CATEGORIA", "LOSE", "EARN", "Min", "MAX"};
        EXPECT_EQ(titoli, attesi);
        EXPECT_EQ(colonna(s, 4).first(), rendimento ? QStringLiteral("6") : QStringLiteral("-5"));
        EXPECT_EQ(s.pannelloScostamento()->isHidden(), !rendimento);
        EXPECT_EQ(s.titolo(0)->isHidden(), rendimento);
        EXPECT_EQ(s.titolo(1)->text(),
                  rendimento ? QStringLiteral("SCOSTAMENTO") : QStringLiteral("ALLOCATION"));
        if (rendimento) {
            EXPECT_EQ(s.scostamento(1)->text(), QStringLiteral("2"));
        }
    }
}

TEST_F(SchermiLimiti, GesPerformanceMostraLaCategoriaInteraEStaNellaFinestra)
{
    GesPerformance s(libro.db.dati(), false);
    const QFontMetrics m(s.griglia()->font());
    EXPECT_GE(forms::twipsToPixels(s.griglia()->columnWidth(3), s.griglia()),
              m.horizontalAdvance(QStringLiteral("OBBLIGAZIONARI")) + 6);
    long totale = 0;
    for (int c = 0; c < 8; ++c)
        totale += s.griglia()->columnWidth(c);
    // The window is 10460 twips wide; room is left for the frame and the vertical scroll bar.
    EXPECT_LE(totale, 10460 - 400);
}

// Longer names widen their columns instead of being cut, also after a reload by a heading click.
TEST_F(SchermiLimiti, GesPerformanceMostraINomiLunghiInteri)
{
    libro.db.esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo) VALUES (?, 'N')"),
                    {QStringLiteral("LIQUIDITA' E MONETARI")});
    libro.prodotto(QStringLiteral("P4"), QStringLiteral("L"), 1, QStringLiteral("LIQUIDITA' E MONETARI"));
    libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = ? WHERE Codice = 'P4'"),
                    {QStringLiteral("FONDO LIQUIDITA' AREA EURO A BREVE TERMINE")});
    GesPerformance s(libro.db.dati(), false);
    const QFontMetrics m(s.griglia()->font());
    const auto intera = [&](int c, const QString &testo) {
        EXPECT_GE(forms::twipsToPixels(s.griglia()->columnWidth(c), s.griglia()), m.horizontalAdvance(testo))
            << testo.toStdString();
    };
    intera(1, QStringLiteral("FONDO LIQUIDITA' AREA EURO A BREVE TERMINE"));
    intera(3, QStringLiteral("LIQUIDITA' E MONETARI"));
    EXPECT_EQ(s.griglia()->columnWidth(2), 300) << "the other columns keep their widths";
    emit s.griglia()->headerClicked(1, Qt::LeftButton);
    intera(3, QStringLiteral("LIQUIDITA' E MONETARI"));
}

TEST_F(SchermiLimiti, RipristinaEUscitaRestituisconoLaTabellaDiApertura)
{
    auto s = std::make_unique<GesPerformance>(libro.db.dati(), false);
    const QStringList apertura = performance();
    scrivi(*s, 0, 4, QStringLiteral("-7"));
    scrivi(*s, 1, 7, QStringLiteral("55"));
    EXPECT_NE(performance(), apertura);
    s->bottone(2)->click();
    EXPECT_EQ(performance(), apertura);
    EXPECT_EQ(colonna(*s, 4).first(), QStringLiteral("-5"));

    scrivi(*s, 2, 5, QStringLiteral("12"));
    s->bottone(0)->click();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(performance(), apertura);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// A limit typed in the grid and written by moving on, then "&USCITA": the question comes before
// the table is put back. No keeps the screen and the table as typed, and "&CONFERMA" then stores
// what the screen shows; Yes puts the table back and closes.
TEST_F(SchermiLimiti, UscitaChiedePrimaDiRipristinareENoNonRipristinaNulla)
{
    const QString domanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    const auto limite = [&] {
        return libro.tabella(QStringLiteral("SELECT PfPrfMin FROM Performance WHERE PfCodice = 'P1'"));
    };
    for (const bool abbandona : {true, false}) {
        SCOPED_TRACE(abbandona ? "Yes" : "No");
        auto s = std::make_unique<GesPerformance>(libro.db.dati(), false);
        s->show();
        QApplication::processEvents();
        QTableView *vista = s->griglia()->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        vista->setCurrentIndex(s->modello()->index(0, 4));
        QTest::keyClick(vista, '-');
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && vista->isAncestorOf(editor));
        QTest::keyClick(editor, '7');
        QTest::keyClick(editor, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(limite(), QStringList{"-7"}) << "leaving the cell writes it";
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(abbandona ? forms::vbYes : forms::vbNo);
        QTest::mouseClick(s->bottone(0), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, domanda);
        if (abbandona) {
            EXPECT_FALSE(s->isVisible());
            EXPECT_EQ(limite(), QStringList{"-5"});
            continue;
        }
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(limite(), QStringList{"-7"}) << "No restores nothing";
        EXPECT_EQ(colonna(*s, 4).first(), QStringLiteral("-7"));
        QTest::mouseClick(s->bottone(1), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(limite(), QStringList{"-7"}) << "\"&CONFERMA\" keeps what the screen shows";
        EXPECT_EQ(dialoghi.boxes().size(), prima + 1);
    }
}

// Another operator, as a process of his own, saves limits while the editor is open: the editor's
// restore puts back only its own values he has not written over, leaving takes nothing of his, and
// the grid shows his values once the screen is active again.
TEST_F(SchermiLimiti, RipristinoEUscitaLascianoIValoriDellAltroOperatore)
{
    libro.db.chiudi();
    auto apriAltro = testsupport::FileDiUnAltroOperatore(libro.db);
    const auto scrive = [](const char *sql) {
        return [sql](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QString::fromLatin1(sql));
            t.commit();
        };
    };
    testsupport::AltroOperatore altro(std::move(apriAltro),
                                      {scrive("UPDATE Performance SET PfPrfMin = -9 WHERE PfCodice = 'P1'"),
                                       scrive("UPDATE Performance SET PfAlcMax = 77 WHERE PfCodice = 'P2'"),
                                       scrive("UPDATE Performance SET PfAlcMin = 33 WHERE PfCodice = 'P3'")});
    libro.db.riapri();

    auto s = std::make_unique<GesPerformance>(libro.db.dati(), false);
    s->show();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    scrivi(*s, 0, 4, QStringLiteral("-7"));
    scrivi(*s, 1, 5, QStringLiteral("12"));
    ASSERT_EQ(altro.esegui(0), QString());
    ASSERT_EQ(altro.esegui(1), QString());

    // His values show once the editor is active again.
    QWidget altrove;
    altrove.show();
    altrove.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altrove));
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    EXPECT_EQ(colonna(*s, 4).first(), QStringLiteral("-9"));
    EXPECT_EQ(colonna(*s, 7)[1], QStringLiteral("77"));

    dialoghi.answer(forms::vbOK);
    s->bottone(2)->click();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(
        dialoghi.lastBox().prompt,
        QStringLiteral("1 VALORI MODIFICATI NEL FRATTEMPO DA UN ALTRO UTENTE NON SONO STATI RIPRISTINATI"));
    EXPECT_EQ(performance(), (QStringList{"P1|-9|15|10|40|6|3|20|30", "P2|0|0|0|77|0|0|0|0",
                                          "P3|0|0|0|0|0|0|0|0", "S1|0|0|0|0|0|0|0|0"}));
    EXPECT_EQ(colonna(*s, 4).first(), QStringLiteral("-9"));

    // Leaving with nothing changed since writes nothing: his later value stays.
    ASSERT_EQ(altro.esegui(2), QString());
    s->bottone(0)->click();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(performance()[2], QStringLiteral("P3|0|0|33|0|0|0|0|0"));
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
}

// The editor wrote P2's limit; another operator then deleted P2's row and made it again: the new row
// is not the one copied at opening, and "&RIPRISTINA" puts nothing onto it, whatever it holds.
TEST_F(SchermiLimiti, IlRipristinoNonScriveSullaRigaRifattaDaUnAltro)
{
    // P2's row deleted and made again, in one transaction of the other operator.
    const auto rifai = [](const char *valori) {
        return [valori](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Performance WHERE PfCodice = 'P2'"));
            ws.dati().execute(
                QStringLiteral("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, "
                               "PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup) VALUES ('P2', %1)")
                    .arg(QString::fromLatin1(valori)));
            t.commit();
        };
    };
    const struct {
        const char *nome;
        const char *rifatta; // the new row's values, after P2
        const char *attesa;
    } casi[] = {
        {"the value the editor wrote", "0, 12, 0, 0, 0, 0, 0, 0", "P2|0|12|0|0|0|0|0|0"},
        {"other values", "0, 4, 0, 0, 0, 0, 0, 0", "P2|0|4|0|0|0|0|0|0"},
    };
    libro.db.chiudi();
    testsupport::AltroOperatore altro(testsupport::FileDiUnAltroOperatore(libro.db),
                                      {rifai(casi[0].rifatta), rifai(casi[1].rifatta)});
    libro.db.riapri();
    for (int i = 0; i < 2; ++i) {
        const auto &c = casi[i];
        SCOPED_TRACE(c.nome);
        libro.db.esegui(QStringLiteral("UPDATE Performance SET PfPrfMax = 0 WHERE PfCodice = 'P2'"));
        GesPerformance s(libro.db.dati(), false);
        ASSERT_EQ(colonna(s, 0).mid(0, 2), (QStringList{"P1", "P2"}));
        ASSERT_TRUE(s.modello()->setData(s.modello()->index(1, 5), QStringLiteral("12"), Qt::EditRole));
        ASSERT_EQ(performance()[1], QStringLiteral("P2|0|12|0|0|0|0|0|0"));
        ASSERT_EQ(altro.eseguiInPausa(i), QString());

        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(forms::vbOK);
        s.bottone(2)->click();
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(
            dialoghi.lastBox().prompt,
            "1 VALORI DI PRODOTTI CANCELLATI NEL FRATTEMPO DA UN ALTRO UTENTE NON SONO STATI RIPRISTINATI");
        EXPECT_EQ(performance()[1], QString::fromLatin1(c.attesa));
        EXPECT_EQ(performance()[0], QStringLiteral("P1|-5|15|10|40|6|3|20|30"));
    }
}

// A product's limits another operator changed since the grid read them are written over only when
// the user says so (No the default); a product he deleted is not written back.
TEST_F(SchermiLimiti, UnProdottoCambiatoOCancellatoDaUnAltroNonSiScriveSenzaChiedere)
{
    libro.db.chiudi();
    testsupport::AltroOperatore altro(
        testsupport::FileDiUnAltroOperatore(libro.db),
        {testsupport::ScriveSql(dao::Role::Dati,
                                "UPDATE Performance SET PfPrfMin = -9 WHERE PfCodice = 'P1'"),
         testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Performance WHERE PfCodice = 'P2'")});
    libro.db.riapri();
    GesPerformance s(libro.db.dati(), false);
    ASSERT_EQ(colonna(s, 0).mid(0, 2), (QStringList{"P1", "P2"}));

    ASSERT_EQ(altro.eseguiInPausa(0), QString());
    dialoghi.answer(forms::vbNo);
    EXPECT_FALSE(s.modello()->setData(s.modello()->index(0, 5), QStringLiteral("12"), Qt::EditRole));
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt,
              "IL PRODOTTO P1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
              "SALVO COMUNQUE I LIMITI DI QUESTO PRODOTTO?");
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(performance().first(), QStringLiteral("P1|-9|15|10|40|6|3|20|30"));

    ASSERT_EQ(altro.eseguiInPausa(1), QString());
    dialoghi.answer(forms::vbOK);
    EXPECT_FALSE(s.modello()->setData(s.modello()->index(1, 5), QStringLiteral("12"), Qt::EditRole));
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.lastBox().prompt,
              "IL PRODOTTO P2 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(performance().size(), 3);
}

// The same after the user himself changed or deleted the product through another screen since the
// grid read it: asked or refused all the same, naming nobody else.
TEST_F(SchermiLimiti, UnProdottoCambiatoOCancellatoDallUtenteStessoNonNominaAltri)
{
    const struct {
        const char *nome;
        const char *sql; // the user's own write, committed by this process
        int riga;
        int risposta;
        const char *messaggio;
    } casi[] = {
        {"cambiato", "UPDATE Performance SET PfPrfMin = -9 WHERE PfCodice = 'P1'", 0, forms::vbNo,
         "IL PRODOTTO P1 E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I LIMITI DI QUESTO PRODOTTO?"},
        {"cancellato", "DELETE FROM Performance WHERE PfCodice = 'P2'", 1, forms::vbOK,
         "IL PRODOTTO P2 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        GesPerformance s(libro.db.dati(), false);
        ASSERT_EQ(colonna(s, 0).mid(0, 2), (QStringList{"P1", "P2"}));
        const std::size_t prima = dialoghi.boxes().size();
        libro.db.esegui(QString::fromLatin1(c.sql));
        dialoghi.answer(c.risposta);
        EXPECT_FALSE(s.modello()->setData(s.modello()->index(c.riga, 5), QStringLiteral("12"), Qt::EditRole));
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.messaggio));
    }
    EXPECT_EQ(performance().first(), QStringLiteral("P1|-9|15|10|40|6|3|20|30"));
    EXPECT_EQ(performance().size(), 3);
}

TEST_F(SchermiLimiti, UnaCopiaFallitaBloccaIlRipristino)
{
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON BkPerformance BEGIN SELECT RAISE(ABORT, "
                       "'disco pieno'); END"));
    dialoghi.answer(forms::vbOK);
    dialoghi.answer(forms::vbOK);
    GesPerformance s(libro.db.dati(), false);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith(QStringLiteral("COPIA DI SICUREZZA NON RIUSCITA")));
    scrivi(s, 0, 4, QStringLiteral("-7"));
    const QStringList modificata = performance();
    s.bottone(2)->click();
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.lastBox().prompt,
              QStringLiteral("COPIA DI SICUREZZA NON DISPONIBILE: RIPRISTINO NON ESEGUITO"));
    EXPECT_EQ(dialoghi.lastBox().icon, forms::vbCritical);
    EXPECT_EQ(performance(), modificata);
    EXPECT_FALSE(performance().isEmpty());
}

TEST_F(SchermiLimiti, OrdinamentoDallaTestata)
{
    libro.difetti(QStringLiteral("P3"), {0, 0, 0, 0, 9, 0, 0, 0});
    const struct {
        bool rendimento;
        int colonna;
        Qt::MouseButton bottone;
        QStringList codici;
    } casi[] = {
        {false, 4, Qt::RightButton, {"P2", "P3", "P1"}}, // equal values by code, ascending
        {false, 4, Qt::LeftButton, {"P1", "P2", "P3"}},
        {true, 4, Qt::RightButton, {"P3", "P1", "P2"}},
        {false, 0, Qt::RightButton, {"P3", "P2", "P1"}},
        {false, 9, Qt::RightButton, {"P1", "P2", "P3"}}, // outside the columns: order kept
    };
    for (const auto &c : casi) {
        GesPerformance s(libro.db.dati(), c.rendimento);
        s.Ordina(c.colonna, c.bottone);
        EXPECT_EQ(colonna(s, 0), c.codici) << c.colonna << " " << c.rendimento;
    }
}

TEST_F(SchermiLimiti, ConfermaScriveGliScostamentiSoloInModo1)
{
    {
        GesPerformance s(libro.db.dati(), false);
        s.bottone(1)->click();
        EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmin")),
                  QStringLiteral("2"));
    }
    GesPerformance s(libro.db.dati(), true);
    scrivi(s, 0, 4, QStringLiteral("8"));
    s.scostamento(1)->setText(QStringLiteral("1,5"));
    s.scostamento(2)->setText(QStringLiteral("ab"));
    s.bottone(1)->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmin")),
              QStringLiteral("1,5"));
    EXPECT_EQ(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmax")), QStringLiteral("0"));
    // The changes made in the grid stay.
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT PfRendim FROM Performance WHERE PfCodice = 'P1'")),
              QStringList{"8"});
}

// The deviations the check's panel stored with a point show with the decimal comma the box types,
// and a confirm that leaves them alone stores them again as they were, never as 0.
TEST_F(SchermiLimiti, GliScostamentiLettiSiRiconfermanoComeErano)
{
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmin"), QStringLiteral("1.5"));
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmax"), QStringLiteral("-0.75"));
    GesPerformance s(libro.db.dati(), true);
    EXPECT_EQ(s.scostamento(1)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(s.scostamento(2)->text(), QStringLiteral("-0,75"));
    s.bottone(1)->click();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmin"))),
                     1.5);
    EXPECT_DOUBLE_EQ(NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("varmax"))),
                     -0.75);
}

// Off the grid Enter and the down arrow are Tab, the up arrow Shift+Tab, whatever has the focus:
// Enter on a focused button presses nothing, and the arrows leave a box and a button alike.
TEST_F(SchermiLimiti, FuoriDallaGrigliaInvioEGiuSonoTabESuTornaIndietro)
{
    GesPerformance s(libro.db.dati(), true);
    s.show();
    s.activateWindow();
    QApplication::processEvents();
    QPushButton *conferma = s.bottone(1);
    QLineEdit *minimo = s.scostamento(1);
    QLineEdit *massimo = s.scostamento(2);
    const struct {
        QWidget *da;
        Qt::Key tasto;
    } casi[] = {{conferma, Qt::Key_Return}, {conferma, Qt::Key_Down}, {conferma, Qt::Key_Up},
                {minimo, Qt::Key_Return},   {minimo, Qt::Key_Down},   {massimo, Qt::Key_Up}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.da->objectName().toStdString() + " " + std::to_string(int(c.tasto)));
        c.da->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.da);
        QWidget *atteso = c.tasto == Qt::Key_Up ? c.da->previousInFocusChain() : c.da->nextInFocusChain();
        while (atteso != c.da && !(atteso->isVisible() && atteso->isEnabled() &&
                                   (atteso->focusPolicy() & Qt::TabFocus) && atteso->window() == &s))
            atteso = c.tasto == Qt::Key_Up ? atteso->previousInFocusChain() : atteso->nextInFocusChain();
        QTest::keyClick(c.da, c.tasto);
        QApplication::processEvents();
        EXPECT_TRUE(s.isVisible()) << "the key pressed the button";
        EXPECT_EQ(QApplication::focusWidget(), atteso);
    }
    s.reject();
}

// A limit the grid refuses, still in its cell as "&CONFERMA" is pressed: the refusal is said once,
// and the screen stays with nothing written (neither the limit nor the deviations).
TEST_F(SchermiLimiti, ConfermaSiFermaSuUnLimiteRifiutato)
{
    GesPerformance s(libro.db.dati(), false);
    s.show();
    QApplication::processEvents();
    const QStringList prima = performance();
    QTableView *vista = s.griglia()->splitView(0);
    vista->setFocus();
    vista->setCurrentIndex(s.modello()->index(0, 4));
    for (const QChar c : QStringLiteral("1-2")) {
        QWidget *dove = vista->findChild<QLineEdit *>();
        QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(dove ? dove : static_cast<QWidget *>(vista), &premuto);
    }
    auto *editor = vista->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), QStringLiteral("1-2"));
    dialoghi.answer(forms::vbOK);
    s.bottone(1)->click();
    QApplication::processEvents();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(s.isVisible());
    EXPECT_NE(s.result(), QDialog::Accepted);
    EXPECT_EQ(performance(), prima);
}

TEST_F(SchermiLimiti, LeCelleDeiLimitiPrendonoSoloCifreSeparatoreESegno)
{
    // The program runs in Italian: "." typed is the decimal comma.
    struct Italiano {
        Italiano() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
        ~Italiano() { QLocale::setDefault(QLocale::c()); }
    } italiano;
    const std::unique_ptr<void, void (*)(void *)> ripristina(
        &libro, [](void *) { QLocale::setDefault(QLocale::c()); });
    GesPerformance s(libro.db.dati(), false);
    s.show();
    QApplication::processEvents();
    QTableView *vista = s.griglia()->splitView(0);
    const auto batti = [](QWidget *w, QChar c) {
        QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &premuto);
    };
    const struct {
        int colonna;
        const char *tasti;
        const char *salvato; // as the table gives it back
        const char *campo;
    } casi[] = {
        {4, "-2.5x", "-2,5", "PfPrfMin"}, // letters never reach the cell; "." is the decimal comma
        {5, "a7", "7", "PfPrfMax"},       // the key that opens the editor is filtered too
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tasti);
        vista->setFocus();
        vista->setCurrentIndex(s.modello()->index(0, c.colonna));
        const QString tasti = QString::fromLatin1(c.tasti);
        batti(vista, tasti[0]);
        auto *editor = vista->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        for (int i = 1; i < tasti.size(); ++i)
            batti(editor, tasti[i]);
        ASSERT_TRUE(s.griglia()->commitEdit());
        EXPECT_EQ(libro.tabella(QStringLiteral("SELECT %1 FROM Performance WHERE PfCodice = 'P1'")
                                    .arg(QString::fromLatin1(c.campo))),
                  QStringList{QString::fromLatin1(c.salvato)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class PersClAuSchermo : public SchermiLimiti
{
  protected:
    void SetUp() override
    {
        SchermiLimiti::SetUp();
        // The run counts every holder row of the book's own movements whatever the screens are
        // set to: no marriage, another company active.
        m_marriage = gMarriage;
        gMarriage = false;
        gTabMovimenti = QStringLiteral("Movimenti_AZ");
        gCodEuro = QStringLiteral("EUR");
        gDecimali = 2;
        for (int c = 1; c <= 3; ++c)
            libro.cliente(c);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), {{1, 0}});
        libro.movimento(QStringLiteral("M1"), QStringLiteral("VER"), 100);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P2"), {{2, 0}, {3, 2}});
        libro.movimento(QStringLiteral("M2"), QStringLiteral("VER"), 10);
        // A client personalised earlier, and a stale entry in the check's list.
        libro.riga(3, QStringLiteral("   z"), {1, 2});
        libro.db.esegui(
            QStringLiteral("INSERT INTO CliCkPersCli (CliCodice, CliRagsoc) VALUES (99, 'VECCHIO')"));
    }
    void TearDown() override
    {
        gMarriage = m_marriage;
        gTabMovimenti = QStringLiteral("Movimenti");
        SchermiLimiti::TearDown();
    }
    QStringList elenco() const
    {
        QStringList v;
        dao::Recordset rs = libro.db.work().openRecordset(
            QStringLiteral("SELECT CliCodice FROM CliCkPersCli ORDER BY CliCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            v << rs.field(0).toString();
        return v;
    }
    bool m_marriage = false;
};

TEST_F(PersClAuSchermo, MinimoZeroChiedeConfermaENoLasciaAperto)
{
    PersClAu s(libro.db.dati(), libro.db.work(), false);
    dialoghi.answer(forms::vbNo);
    s.bottone(0)->click();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, QStringLiteral("Per tutti i clienti?"));
    EXPECT_EQ(dialoghi.lastBox().title, QStringLiteral("Personalizzazione"));
    EXPECT_EQ(dialoghi.lastBox().icon, forms::vbQuestion);
    EXPECT_EQ(s.result(), 0);
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT PpMandato FROM PersPortafoglio")), QStringList{"   z"});
    EXPECT_TRUE(s.aggiorna()->isHidden());
    EXPECT_TRUE(s.etichetta(0)->text().endsWith(QStringLiteral("\"Imposta Performance\"")));
}

TEST_F(PersClAuSchermo, ElaboraPersonalizzaERifaLElencoDelControlloDopo)
{
    PersClAu s(libro.db.dati(), libro.db.work(), true);
    EXPECT_FALSE(s.aggiorna()->isHidden());
    s.saldo()->setText(QStringLiteral("40"));
    dialoghi.answer(forms::vbOK);
    s.bottone(0)->click();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().title, QStringLiteral("Fine Personalizzazione"));
    EXPECT_EQ(dialoghi.lastBox().prompt,
              QStringLiteral("Elaborati 3 Clienti\nNuovi Mandati personalizzati = 3"));
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT PpCliente || PpMandato FROM PersPortafoglio ORDER BY 1")),
              (QStringList{"1M1", "2M2", "3   z", "3M2"}));
    // M2 held by 2 and, through a linked holder row, by 3: a row for each. Newly personalised
    // clients are in the check's list; the stale entry is gone.
    EXPECT_EQ(elenco(), (QStringList{"1", "2", "3"}));
}

// The progress line shows as soon as the scan starts, whether or not a client then qualifies.
TEST_F(PersClAuSchermo, IlProgressoSiVedeDallInizioDellaScansione)
{
    PersClAu s(libro.db.dati(), libro.db.work(), false);
    const auto etichetta = [&s](const char *nome) {
        return s.findChild<QLabel *>(QString::fromLatin1(nome));
    };
    ASSERT_TRUE(etichetta("Lbelab0"));
    EXPECT_TRUE(etichetta("Lbelab0")->isHidden());
    EXPECT_EQ(etichetta("Lbelab0")->text(), QStringLiteral("Elaboro Cliente"));
    s.saldo()->setText(QStringLiteral("99999999"));
    dialoghi.answer(forms::vbOK);
    s.bottone(0)->click();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, QStringLiteral("Personalizzato nessun Cliente"));
    EXPECT_FALSE(etichetta("Lbelab0")->isHidden());
    EXPECT_FALSE(etichetta("Lbelab1")->isHidden());
    EXPECT_TRUE(etichetta("lbAttendi")->isHidden());
}

} // namespace
