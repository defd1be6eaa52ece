// A client with no mandate gets his first mandate and movement from his own situation, as the
// adviser does it: the movement list opened on no mandate, the mandate list on the client, the
// mandate detail, the entry screen, and the situation valuing the new position.
#include "SituazioneDelCliente.h"
#include "support/QStringPrinter.h"

#include "mandates/GesMand.h"
#include "mandates/GesMand1.h"
#include "mandates/SchermiMandati.h"
#include "movements/AggMovCl.h"
#include "movements/EleMovCl.h"
#include "movements/SchermiMovimenti.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/MsgBox.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

void eventi()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Shows a modal screen the way the program does, active, so the keys reach it.
void mostra(QDialog &d)
{
    d.show();
    d.activateWindow();
    (void)QTest::qWaitForWindowActive(&d);
    eventi();
}

void doppioClic(QWidget *w)
{
    const QPointF p(4, 4);
    QMouseEvent dc(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &dc);
    eventi();
}

// Types into a box and leaves it with Tab (unless the box, full, moved on by itself).
void digita(QLineEdit *box, const QString &testo)
{
    box->setFocus();
    eventi();
    box->selectAll();
    QTest::keyClicks(box, testo);
    if (box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
    eventi();
}

class PrimoMandato : public testsituazione::SituazioneDelCliente
{
  protected:
    void SetUp() override
    {
        SituazioneDelCliente::SetUp();
        gLenMinMandato = 2;
        RegistraSchermiMovimenti();
        RegistraSchermiMandati();
        gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES "
                                       "('AZIONARI', '1', 'N', '3')"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                           "BuoniCattivi) VALUES ('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', '3')"));
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 10).serial(), 13);
    }

    // The grid row whose text holds `testo`, or -1.
    int riga(const QString &testo) const
    {
        for (int r = s->Grid1->FixedRows(); r < s->Grid1->Rows(); ++r)
            for (int c = 0; c < s->Grid1->Cols(); ++c)
                if (s->Grid1->TextMatrix(r, c).contains(testo)) return r;
        return -1;
    }
    QString testoRiga(int r) const
    {
        QStringList celle;
        for (int c = 0; c < s->Grid1->Cols(); ++c)
            celle << s->Grid1->TextMatrix(r, c).trimmed();
        return celle.join(QLatin1Char('|'));
    }
};

TEST_F(PrimoMandato, FromAnEmptySituationToAValuedFirstMovement)
{
    testsupport::ScriptedDialogs box;
    apri(box);
    eventi();
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
    ASSERT_EQ(s->posizioni().risultato().rigaFinePosizioni, s->Grid1->FixedRows()) << "no position yet";
    // The empty grid shows under its header: the user has something to double-click.
    EXPECT_TRUE(s->Grid1->isVisible());
    EXPECT_EQ(s->Grid1->Rows(), s->Grid1->FixedRows());

    bool dettaglio = false, inserimento = false;
    box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
        dettaglio = true;
        auto &m = static_cast<GesMand1 &>(d);
        mostra(m);
        EXPECT_EQ(gCodMandato, "NU01");
        EXPECT_EQ(gCodCliente, 123);
        // "Prodotto" opens the product box of a new mandate.
        m.cmdProdotto->click();
        eventi();
        EXPECT_TRUE(m.casella(1)->isEnabled());
        digita(m.casella(1), QStringLiteral("0001"));
        EXPECT_EQ(m.TxtDescrProd->text(), "FONDO EUROPA");
        QTest::mouseClick(m.CmdI[0], Qt::LeftButton);
        eventi();
        return m.result();
    });
    box.onModal(QStringLiteral("GesMand"), [&](QDialog &d) {
        auto &g = static_cast<GesMand &>(d);
        mostra(g);
        // Opened on the list's client, the code of the new mandate left to type.
        EXPECT_EQ(g.Txt[2]->text(), "123");
        EXPECT_EQ(g.Txt[3]->text().trimmed(), "ROSSI MARIO");
        EXPECT_EQ(g.Lista->count(), 0);
        EXPECT_TRUE(g.Txt[1]->hasFocus());
        QTest::keyClicks(g.Txt[1], QStringLiteral("NU01"));
        QTest::keyClick(g.Txt[1], Qt::Key_Return);
        eventi();
        EXPECT_EQ(g.cmdRt[0]->text(), "&INSERISCI");
        EXPECT_TRUE(g.cmdRt[0]->hasFocus());
        QTest::keyClick(g.cmdRt[0], Qt::Key_Return);
        eventi();
        EXPECT_EQ(g.Lista->count(), 1);
        g.cmdRt[1]->click();
        return g.result();
    });
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
        inserimento = true;
        auto &a = static_cast<AggMovCl &>(d);
        mostra(a);
        EXPECT_EQ(a.Txt[2]->text(), "NU01");
        EXPECT_EQ(a.Txt[3]->text().trimmed(), "ROSSI MARIO");
        EXPECT_EQ(a.Txt[4]->text(), "0001");
        digita(a.Txt[5], QStringLiteral("1"));
        digita(a.Txt[7], QStringLiteral("03"));
        digita(a.Txt[8], QStringLiteral("06"));
        digita(a.Txt[9], QStringLiteral("2024"));
        digita(a.Txt[11], QStringLiteral("1200"));
        box.answer(vb::vbYes); // "CONFERMI IL MOVIMENTO REALE"
        a.CmdI[2]->click();
        eventi();
        return a.result();
    });
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &d) {
        auto &l = static_cast<EleMovCl &>(d);
        mostra(l);
        EXPECT_EQ(l.LMandato->text(), "");
        EXPECT_EQ(l.LNome->text(), "ROSSI MARIO");
        doppioClic(l.LMandato);
        // The mandate just made is the list's.
        EXPECT_EQ(l.LMandato->text(), "NU01");
        EXPECT_EQ(l.lbMerce->text(), "0001");
        l.CmdR[2]->click();
        eventi();
        EXPECT_EQ(l.Grid1->TextMatrix(1, 1).trimmed(), "1");
        l.CmdR[0]->click();
        return l.result();
    });

    doppioClic(s->Grid1->viewport());
    EXPECT_TRUE(dettaglio);
    EXPECT_TRUE(inserimento);
    EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
    EXPECT_EQ(gDbDati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = 'NU01'"))
                  .value_or(std::vector<dao::Value>{dao::Value(QStringLiteral("<none>"))})[0]
                  .toString(),
              "0001");

    // The situation has rebuilt itself: the new mandate valued at the last price, 100 units at 13.
    const int r = riga(QStringLiteral("NU01"));
    ASSERT_GT(r, 0);
    EXPECT_LT(r, s->posizioni().risultato().rigaFinePosizioni);
    EXPECT_TRUE(testoRiga(r).contains(QStringLiteral("1.300")) ||
                testoRiga(r).contains(QStringLiteral("1300")))
        << testoRiga(r);
}

// The mandate list makes the mandate and its holder row at "&INSERISCI"; its detail left with
// "&USCITA" and the question answered Yes takes them back, and the movement list stays on no
// mandate.
TEST_F(PrimoMandato, ANewMandateAbandonedInItsDetailIsNotTaken)
{
    testsupport::ScriptedDialogs box;
    apri(box);
    eventi();
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
    box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
        auto &m = static_cast<GesMand1 &>(d);
        mostra(m);
        // Leaving a new mandate's detail unconfirmed asks first.
        box.answer(vb::vbYes);
        QTest::mouseClick(m.CmdI[1], Qt::LeftButton);
        eventi();
        return m.result();
    });
    box.onModal(QStringLiteral("GesMand"), [&](QDialog &d) {
        auto &g = static_cast<GesMand &>(d);
        mostra(g);
        QTest::keyClicks(g.Txt[1], QStringLiteral("NU01"));
        QTest::keyClick(g.Txt[1], Qt::Key_Return);
        eventi();
        EXPECT_EQ(g.cmdRt[0]->text(), "&INSERISCI");
        QTest::keyClick(g.cmdRt[0], Qt::Key_Return);
        eventi();
        g.cmdRt[1]->click();
        return g.result();
    });
    QString mandato, prodotto;
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &d) {
        auto &l = static_cast<EleMovCl &>(d);
        mostra(l);
        doppioClic(l.LMandato);
        mandato = l.LMandato->text();
        prodotto = l.lbMerce->text();
        l.CmdR[0]->click();
        return l.result();
    });
    doppioClic(s->Grid1->viewport());
    ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
    EXPECT_EQ(box.lastBox().prompt,
              "IL MANDATO NU01 NON E' STATO CONFERMATO: USCENDO SI CANCELLA. LO ABBANDONI?");
    EXPECT_FALSE(gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = 'NU01'")));
    EXPECT_FALSE(gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = 'NU01'")));
    EXPECT_EQ(mandato, "");
    EXPECT_EQ(prodotto, "");
}

// A situation with positions keeps its double click for a row's mandate: on no row nothing opens.
TEST_F(PrimoMandato, ASituationWithPositionsOpensNoEmptyList)
{
    gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManChiuso) VALUES "
                                   "('M1', '0001', '0', ' ')"));
    gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                   "('M1', 123, 0)"));
    libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 2, 1).serial(), 1000, 100, {.indice = 10});
    testsupport::ScriptedDialogs box;
    apri(box);
    eventi();
    ASSERT_GT(s->posizioni().risultato().rigaFinePosizioni, s->Grid1->FixedRows());
    s->Grid1->setRow(s->Grid1->Rows() - 1);
    doppioClic(s->Grid1->viewport());
    EXPECT_TRUE(box.modalsShown().empty());
}

} // namespace
