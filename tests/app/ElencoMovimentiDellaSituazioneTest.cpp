// The client situation's movement list and its entry screen: what is stored from there (a movement
// changed or added after the appointment list was opened from the situation and left, a price typed
// from the entry) shows in the list, and the situation shows the figures a situation opened afresh
// shows.
#include "app/TuttiGliSchermi.h"
#include "movements/AggMovCl.h"
#include "movements/EleMovCl.h"
#include "pensions/Pensioni.h"
#include "pensions/engine/GrigliaFondi.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/MsgBox.h"
#include "products/GesIndici.h"
#include "products/engine/RigheIndici.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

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

QString testoRiga(const grid::TextGrid &g, int r)
{
    QStringList celle;
    for (int c = 0; c < g.Cols(); ++c)
        celle << g.TextMatrix(r, c).trimmed();
    return celle.join(QLatin1Char('|'));
}

// Client 123 with one fund mandate, M1: 3.100 paid on 10/01/2024 for 310 units, priced 12 since
// 01/06/2024; today is 14/06/2024.
class ElencoMovimentiDellaSituazione : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        libro.cliente(123, QStringLiteral("ROSSI MARIO"));
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("0001"));
        // A fund with daily prices, placed on the price sheet.
        fx->esegui(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0 WHERE Codice = '0001'"));
        libro.indice(QStringLiteral("0001"), vb::kFirstDay, 1);
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 1, 10).serial(), 10);
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 1, 10).serial(), 3100, 310,
                         {.indice = 10});
        preparaSchermi();
        gParametri = ParametriPredefiniti();
        gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        gLenMaxMandato = 8;
        ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
    }
    void TearDown() override
    {
        s.reset();
        QLocale::setDefault(QLocale::c());
        ImpostaOrologio({});
        SchermiInstallati::TearDown();
    }

    // The situation of client 123 as another screen opens it, shown and activated.
    void apriSituazione(testsupport::ScriptedDialogs &box)
    {
        gTabMovTemp = QStringLiteral("MovCliente");
        gTipoPeriodoUltimo = kRangeDate;
        gTipoPeriodo = kRangeDate;
        gSaldiIniOggi = 0;
        gProvenienza = 0;
        gDatiModificati = 0;
        gCodCliente = 123;
        gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
        gDataAl = 0;
        box.onModal(QStringLiteral("EspMarry"), [](QDialog &) { return int(QDialog::Accepted); });
        s = std::make_unique<SitCliente>();
        s->resize(1280, 700);
        s->show();
        s->activateWindow();
        eventi();
        if (!s->stato().attivata) s->Attivazione();
        eventi();
    }
    int riga(const QString &mandato) const
    {
        const int col = s->posizioni().CercaColonna(1);
        for (int r = s->Grid1->FixedRows(); r < s->posizioni().risultato().rigaFinePosizioni; ++r)
            if (SeparaCodiceMandato(s->Grid1->TextMatrix(r, col)).mandato.trimmed() == mandato) return r;
        return -1;
    }
    // The situation's rows of its positions, as shown.
    QStringList righeSituazione() const
    {
        QStringList righe;
        for (int r = s->Grid1->FixedRows(); r < s->Grid1->Rows(); ++r)
            righe << testoRiga(*s->Grid1, r);
        return righe;
    }

    std::unique_ptr<SitCliente> s;
};

// Both ways to a stored movement from the list: the one listed changed to 3.200, and a new one of
// 1.200 on 20/05/2024, within the situation's period (it ends at the last price, 01/06/2024).
TEST_F(ElencoMovimentiDellaSituazione, TheListAndTheSituationShowWhatIsStored)
{
    struct Caso {
        const char *nome;
        bool nuovo;
        QStringList importi; // the list's amounts once the entry is confirmed
        std::size_t domande; // the confirmation, and for a movement not "Extra" the integration
    };
    const Caso casi[] = {{"changed", false, {QStringLiteral("3.200,00")}, 2},
                         {"added", true, {QStringLiteral("3.100,00"), QStringLiteral("1.200,00")}, 1}};
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        gDbDati.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M1'"));
        libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 1, 10).serial(), 3100, 310,
                         {.indice = 10});

        testsupport::ScriptedDialogs box;
        apriSituazione(box);
        ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
        ASSERT_GT(riga(QStringLiteral("M1")), 0);

        // F6, and the appointment list left by its "&USCITA".
        int appuntamenti = 0;
        box.onModal(QStringLiteral("EleAppun"), [&](QDialog &d) {
            ++appuntamenti;
            mostra(d);
            auto *uscita = d.findChild<QPushButton *>(QStringLiteral("CmdR_0"));
            EXPECT_TRUE(uscita);
            if (uscita) uscita->click();
            eventi();
            return d.result();
        });
        s->Grid1->setFocus();
        eventi();
        QTest::keyClick(s->Grid1, Qt::Key_F6);
        eventi();
        ASSERT_EQ(appuntamenti, 1);
        if (!s->isActiveWindow()) s->Attivazione();

        QStringList elencati;
        box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
            auto &a = static_cast<AggMovCl &>(d);
            mostra(a);
            if (caso.nuovo) {
                digita(a.Txt[5], QStringLiteral("1"));
                digita(a.Txt[7], QStringLiteral("20"));
                digita(a.Txt[8], QStringLiteral("05"));
                digita(a.Txt[9], QStringLiteral("2024"));
                digita(a.Txt[11], QStringLiteral("1200"));
            } else {
                digita(a.Txt[11], QStringLiteral("3200"));
            }
            box.answer(vb::vbYes);                 // the real movement confirmed
            if (!caso.nuovo) box.answer(vb::vbNo); // not kept at a data integration
            a.CmdI[2]->click();
            eventi();
            return a.result();
        });
        box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &d) {
            auto &l = static_cast<EleMovCl &>(d);
            mostra(l);
            if (caso.nuovo) {
                l.CmdR[2]->click();
            } else {
                l.Grid1->setRow(1);
                l.Grid1->setFocus();
                QTest::keyClick(l.Grid1, Qt::Key_Return);
            }
            eventi();
            for (int r = l.Grid1->FixedRows(); r < l.Grid1->Rows(); ++r)
                elencati << l.Grid1->TextMatrix(r, int(movimenti::ColonnaElenco::Importo)).trimmed();
            l.CmdR[0]->click();
            return l.result();
        });
        s->Grid1->setRow(riga(QStringLiteral("M1")));
        s->Grid1->setFocus();
        QTest::keyClick(s->Grid1, Qt::Key_Return);
        eventi();
        EXPECT_EQ(box.boxes().size(), caso.domande) << box.lastBox().prompt;
        EXPECT_EQ(elencati, caso.importi);
        const QStringList mostrate = righeSituazione();

        // A situation opened afresh values what is stored.
        s->close();
        s.reset();
        testsupport::ScriptedDialogs ancora;
        apriSituazione(ancora);
        EXPECT_EQ(mostrate, righeSituazione());
        s->close();
        s.reset();
    }
}

// A price typed from the entry, through its price box's sheet, and the entry left without a save:
// the list and the situation value the holding at that price.
TEST_F(ElencoMovimentiDellaSituazione, APriceTypedFromTheEntryIsValued)
{
    testsupport::ScriptedDialogs box;
    apriSituazione(box);
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
    ASSERT_GT(riga(QStringLiteral("M1")), 0);
    EXPECT_TRUE(testoRiga(*s->Grid1, riga(QStringLiteral("M1"))).contains(QStringLiteral("3.720,00")));

    box.onModal(QStringLiteral("GesIndici"), [&](QDialog &d) {
        auto &g = static_cast<GesIndici &>(d);
        mostra(g);
        int r = 0;
        for (int i = 1; i <= g.righe().righe(); ++i)
            if (g.righe().cella(i, kColCodice).trimmed() == QLatin1String("0001")) r = i;
        EXPECT_GT(r, 0);
        QTableView *vista = g.tdbgCambi->splitView(0);
        vista->setFocus(Qt::MouseFocusReason);
        g.tdbgCambi->setCurrentCell(r - 1, kColValore - 1);
        eventi();
        QTest::keyClick(vista, '1');
        for (QLineEdit *e : vista->findChildren<QLineEdit *>())
            if (e->isVisible()) e->setText(QStringLiteral("15"));
        EXPECT_TRUE(g.tdbgCambi->commitEdit());
        eventi();
        QTest::mouseClick(g.Cmdc[1], Qt::LeftButton); // "&CONFERMA"
        eventi();
        QTest::mouseClick(g.Cmdc[0], Qt::LeftButton); // "&USCITA"
        eventi();
        return d.result();
    });
    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
        auto &a = static_cast<AggMovCl &>(d);
        mostra(a);
        const QPointF p(4, 4);
        QMouseEvent dc(QEvent::MouseButtonDblClick, p, a.ValQuote->mapToGlobal(p), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a.ValQuote, &dc);
        eventi();
        a.CmdI[0]->click();
        eventi();
        return a.result();
    });
    QString valore;
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &d) {
        auto &l = static_cast<EleMovCl &>(d);
        mostra(l);
        l.Grid1->setRow(1);
        l.Grid1->setFocus();
        QTest::keyClick(l.Grid1, Qt::Key_Return);
        eventi();
        valore = l.Grid1->TextMatrix(1, int(movimenti::ColonnaElenco::ValoreAttuale)).trimmed();
        l.CmdR[0]->click();
        return l.result();
    });
    s->Grid1->setRow(riga(QStringLiteral("M1")));
    s->Grid1->setFocus();
    QTest::keyClick(s->Grid1, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
    ASSERT_EQ(box.modalsShown().size(), 3u);
    // 310 units at 15.
    EXPECT_EQ(valore, "4.650,00");
    EXPECT_TRUE(testoRiga(*s->Grid1, riga(QStringLiteral("M1"))).contains(QStringLiteral("4.650,00")))
        << testoRiga(*s->Grid1, riga(QStringLiteral("M1")));
}

// A second mandate with no movement yet has no row in the situation to open: its first movement is
// typed from another mandate's list, its code typed over the entry's "Mandato" box.
TEST_F(ElencoMovimentiDellaSituazione, ASecondMandateGetsItsFirstMovementFromTheEntrysMandateBox)
{
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0001"), 123);
    testsupport::ScriptedDialogs box;
    apriSituazione(box);
    ASSERT_GT(riga(QStringLiteral("M1")), 0);
    ASSERT_EQ(riga(QStringLiteral("M2")), -1);

    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
        auto &a = static_cast<AggMovCl &>(d);
        mostra(a);
        EXPECT_EQ(a.Txt[2]->text(), "M1");
        digita(a.Txt[2], QStringLiteral("M2"));
        EXPECT_EQ(a.Txt[2]->text(), "M2");
        EXPECT_EQ(a.Txt[3]->text().trimmed(), "ROSSI MARIO");
        EXPECT_EQ(a.Txt[4]->text(), "0001");
        digita(a.Txt[5], QStringLiteral("1"));
        digita(a.Txt[7], QStringLiteral("20"));
        digita(a.Txt[8], QStringLiteral("05"));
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
        EXPECT_EQ(l.LMandato->text(), "M1");
        l.CmdR[2]->click(); // "&NUOVO"
        eventi();
        l.CmdR[0]->click();
        return l.result();
    });
    s->Grid1->setRow(riga(QStringLiteral("M1")));
    s->Grid1->setFocus();
    QTest::keyClick(s->Grid1, Qt::Key_Return);
    eventi();
    EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
    const auto scritti =
        gDbDati.firstRow(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'"));
    ASSERT_TRUE(scritti);
    EXPECT_EQ((*scritti)[0].toString(), "1");
    // Its row is there, valued: 120 units at 12.
    const int r = riga(QStringLiteral("M2"));
    ASSERT_GT(r, 0);
    EXPECT_TRUE(testoRiga(*s->Grid1, r).contains(QStringLiteral("1.440,00"))) << testoRiga(*s->Grid1, r);
}

// The pension screen's movement list after its F6 and the appointment list left: a movement changed
// there is listed as stored.
TEST_F(ElencoMovimentiDellaSituazione, ThePensionScreensListShowsWhatIsStoredAfterTheAppointments)
{
    const QString otto = QStringLiteral("8");
    libro.categoria(QStringLiteral("PREV1"), otto);
    libro.prodotto(QStringLiteral("PF1"), QStringLiteral("EUR"), QStringLiteral("PREV1"), otto);
    libro.indice(QStringLiteral("PF1"), vb::kFirstDay, 1);
    libro.indice(QStringLiteral("PF1"), vb::DateSerial(2024, 1, 10).serial(), 10);
    libro.indice(QStringLiteral("PF1"), vb::DateSerial(2024, 6, 1).serial(), 12);
    libro.mandato(QStringLiteral("F1"), QStringLiteral("PF1"), 123);
    libro.versamento(QStringLiteral("F1"), vb::DateSerial(2024, 1, 10).serial(), 1000, 100, {.indice = 10});

    testsupport::ScriptedDialogs box;
    gCodCliente = 123;
    gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
    gDataAl = 0;
    gTipoPeriodo = 0;
    gProvenienza = 0;
    gDatiModificati = 0;
    gTabMovTemp = QStringLiteral("MovCliente");
    Pensioni p;
    p.resize(1280, 700);
    mostra(p);
    ASSERT_TRUE(p.stato().giaAttivato);
    int riga = 0;
    const auto &righe = p.stato().griglia.righe;
    for (std::size_t i = 0; i < righe.size(); ++i)
        if (righe[i].tipo == TipoRigaFondi::Mandato && righe[i].mandato.trimmed() == QLatin1String("F1"))
            riga = int(i) + 1;
    ASSERT_GT(riga, 0);

    // F6, and the appointment list left by its "&USCITA".
    box.onModal(QStringLiteral("EleAppun"), [&](QDialog &d) {
        mostra(d);
        if (auto *uscita = d.findChild<QPushButton *>(QStringLiteral("CmdR_0"))) uscita->click();
        eventi();
        return d.result();
    });
    p.Grid1->setFocus();
    eventi();
    QTest::keyClick(p.Grid1, Qt::Key_F6);
    eventi();
    ASSERT_EQ(box.modalsShown().size(), 1u);
    p.activateWindow();
    (void)QTest::qWaitForWindowActive(&p);
    eventi();

    box.onModal(QStringLiteral("AggMovCl"), [&](QDialog &d) {
        auto &a = static_cast<AggMovCl &>(d);
        mostra(a);
        digita(a.Txt[11], QStringLiteral("1100"));
        box.answer(vb::vbYes); // the real movement confirmed
        box.answer(vb::vbNo);  // not kept at a data integration
        a.CmdI[2]->click();
        eventi();
        return a.result();
    });
    QStringList elencati;
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &d) {
        auto &l = static_cast<EleMovCl &>(d);
        mostra(l);
        l.Grid1->setRow(1);
        l.Grid1->setFocus();
        QTest::keyClick(l.Grid1, Qt::Key_Return);
        eventi();
        for (int r = l.Grid1->FixedRows(); r < l.Grid1->Rows(); ++r)
            elencati << l.Grid1->TextMatrix(r, int(movimenti::ColonnaElenco::Importo)).trimmed();
        l.CmdR[0]->click();
        return l.result();
    });
    // A double click on the fund's position cell.
    p.Grid1->setTopRow(1);
    const QRect cella = p.Grid1->cellRect(riga, p.stato().layout.colPosiz);
    ASSERT_FALSE(cella.isEmpty());
    const QPointF punto(cella.center());
    const QPointF globale = p.Grid1->viewport()->mapToGlobal(punto);
    QMouseEvent premuto(QEvent::MouseButtonPress, punto, globale, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, punto, globale, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(p.Grid1->viewport(), &premuto);
    QApplication::sendEvent(p.Grid1->viewport(), &doppio);
    eventi();
    EXPECT_EQ(box.modalsShown().size(), 3u);
    EXPECT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt;
    EXPECT_EQ(elencati, QStringList{QStringLiteral("1.100,00")});
    p.close();
}

} // namespace
