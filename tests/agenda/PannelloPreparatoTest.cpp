// What the program fills in on an appointment panel the user has not changed is the appointment
// as prepared, so the panel's exit leaves it unasked: the generic client a new appointment gets
// when its client boxes are left empty (on the planner and on the appointment list), what a
// refused save fills in. A client or a reason the user types is his work, and the exit asks, No
// keeping the panel and the work.
#include "agenda/AmbienteAgenda.h"
#include "agenda/EleAppun.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "platform/dao/Cursor.h"
#include "platform/grid/DataGrid.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"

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

constexpr const char *kDomandaDigitati = "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?";

// What the user does on the prepared panel, the client box he leaves it with, and whether the
// panel's exit then asks.
struct CasoCliente {
    const char *nome;
    std::function<void()> fai;
    const char *codice;
    bool domanda;
};

void Tab()
{
    testapp::premi(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

long long Conta(const dao::Database &db, const QString &sql)
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
    return rs.eof() ? 0 : rs.field(0).toLong();
}

// The panel's exit pressed with the mouse: when it is to ask, No first (the panel and its client
// stay), then Yes; else it closes the panel unasked. The screen stays either way.
void EsciDalPannello(testsupport::ScriptedDialogs &box, PannelloFlottante &pannello, QLineEdit &codice,
                     bool domanda)
{
    const std::size_t prima = box.boxes().size();
    const QString cliente = codice.text();
    if (domanda) box.answer(forms::vbNo);
    QTest::mouseClick(pannello.uscita(), Qt::LeftButton);
    QApplication::processEvents();
    if (domanda) {
        ASSERT_EQ(box.boxes().size(), prima + 1) << "the client typed left unasked";
        EXPECT_EQ(box.lastBox().prompt, kDomandaDigitati);
        EXPECT_TRUE(pannello.isVisible());
        EXPECT_EQ(codice.text(), cliente);
        box.answer(forms::vbYes);
        QTest::mouseClick(pannello.uscita(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), prima + 2);
    } else {
        EXPECT_EQ(box.boxes().size(), prima)
            << "asked with nothing typed: " << box.lastBox().prompt.toStdString();
    }
    EXPECT_FALSE(pannello.isVisible());
    EXPECT_TRUE(pannello.window()->isVisible());
}

class PannelloPreparatoAgendaTest : public testagenda::AmbienteAgenda
{
  protected:
    void SetUp() override
    {
        AmbienteAgenda::SetUp();
        libro.cliente(120, "ROSSI MARIO");
        gTipoPeriodo = 3;
    }
    // A free half hour of the week double-clicked: the panel prepared for a new appointment.
    void nuovo()
    {
        QTableView *v = schermo->tdbgWeek->splitView(schermo->tdbgWeek->splitCount() - 1);
        const QPoint centro = v->visualRect(v->model()->index(2, 3)).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            QMouseEvent e(tipo, centro, v->viewport()->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(v->viewport(), &e);
        }
        QApplication::processEvents();
    }
};

TEST_F(PannelloPreparatoAgendaTest, IlClienteGenericoEDelPannelloPreparato)
{
    const CasoCliente casi[] = {
        {"Tab dal codice vuoto", [] { Tab(); }, "999999999", false},
        {"AVVISA", [this] { QTest::mouseClick(schermo->cmdAvvisa, Qt::LeftButton); }, "999999999", false},
        {"codice digitato",
         [] {
             testapp::digita("120");
             Tab();
         },
         "120", true},
        {"nota dopo il cliente generico",
         [this] {
             Tab();
             testapp::clicca(schermo->Txt[9]);
             testapp::digita("X");
         },
         "999999999", true},
    };
    apriSchermo();
    for (const CasoCliente &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovo();
        ASSERT_TRUE(schermo->pctGest->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), schermo->Txt[6]);
        c.fai();
        EXPECT_EQ(schermo->Txt[6]->text(), c.codice);
        if (QLatin1String(c.codice) == QLatin1String("999999999")) {
            EXPECT_EQ(Conta(gDbDati, "SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999"), 1);
        }
        EsciDalPannello(dialoghi, *schermo->pctGest, *schermo->Txt[6], c.domanda);
    }
    EXPECT_EQ(Conta(gDbVisite, "SELECT COUNT(*) FROM Appuntamenti"), 0);
}

class PannelloPreparatoElencoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gPathIni = cartella.file("NivaroPP.ini");
        ImpostaOrologio([] { return vb::Date(double(testdati::giorno(11, 12, 2026))); });
        RegistraSchermiAgenda();
        libro.cliente(120, "ROSSI MARIO");
        gCodCliente = 0;
        s.reset(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
        testapp::attiva(*s);
        s->CmdR[1]->click();
    }
    void TearDown() override
    {
        s->reject();
        s.reset();
        ImpostaOrologio({});
        AmbienteDati::TearDown();
    }

    // The list's row double-clicked on its date, after a click, as the hand does.
    void doppioClicData(int riga)
    {
        const int col = ModelloElencoAppuntamenti::DATA;
        QTableView *v = s->TDBGrid1->splitView(0);
        for (int i = s->TDBGrid1->splitCount() - 1; i >= 0; --i)
            if (!s->TDBGrid1->splitView(i)->isColumnHidden(col)) v = s->TDBGrid1->splitView(i);
        const QModelIndex indice = s->modello()->index(riga, col);
        v->scrollTo(indice);
        const QPoint p = v->visualRect(indice).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    testsupport::TempDir cartella;
    testsupport::Registro libro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<EleAppun> s;
};

TEST_F(PannelloPreparatoElencoTest, IlClienteGenericoEDelPannelloPreparato)
{
    const CasoCliente casi[] = {
        {"codice e nome lasciati vuoti",
         [] {
             Tab();
             Tab();
         },
         "999999999", false},
        {"codice digitato",
         [] {
             testapp::digita("120");
             Tab();
         },
         "120", true},
        {"motivo dopo il cliente generico",
         [this] {
             Tab();
             Tab();
             testapp::clicca(s->Txt[18]);
             testapp::digita("X");
         },
         "999999999", true},
    };
    for (const CasoCliente &c : casi) {
        SCOPED_TRACE(c.nome);
        s->Mu_new->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s->pctGest->isVisible());
        ASSERT_EQ(s->lbGesApp->text(), "INSERIMENTO DI UN NUOVO APPUNTAMENTO");
        ASSERT_EQ(QApplication::focusWidget(), s->Txt[9]);
        c.fai();
        EXPECT_EQ(s->Txt[9]->text(), c.codice);
        if (QLatin1String(c.codice) == QLatin1String("999999999")) {
            EXPECT_EQ(Conta(gDbDati, "SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999"), 1);
        }
        EsciDalPannello(box, *s->pctGest, *s->Txt[9], c.domanda);
    }
    EXPECT_EQ(Conta(gDbVisite, "SELECT COUNT(*) FROM Appuntamenti"), 0);
}

// An appointment whose intervention left the catalogue, opened from its row: its save refused,
// the panel blanks the note it found no intervention for. With nothing typed that is the
// appointment as prepared and the exit leaves unasked; a reason typed first is work, and it asks.
TEST_F(PannelloPreparatoElencoTest, UnSalvataggioRifiutatoLasciaLavoroSoloQuelloDigitato)
{
    libro.appuntamento(120, testdati::giorno(15, 12, 2026) + 0.5, "ZZ", "A", "RICHIAMARE");
    s->CmdR[1]->click();
    QApplication::processEvents();
    ASSERT_EQ(s->modello()->rowCount(), 1);
    const auto memorizzato = [] {
        dao::Cursor c = gDbVisite.openCursor("SELECT ApAzione, ApNote, ApCausa FROM Appuntamenti");
        return c.eof() ? QString()
                       : c.field(0).toString().trimmed() + '|' + c.field(1).toString().trimmed() + '|' +
                             c.field(2).toString().trimmed();
    };
    // The intervention stored by another program, which the catalogue does not hold, left as it
    // is: it refuses no save, and stays.
    const CasoCliente salvati[] = {
        {"niente digitato", [] {}, "ZZ|RICHIAMARE|", false},
        {"motivo digitato",
         [this] {
             testapp::clicca(s->Txt[18]);
             testapp::digita("X");
         },
         "ZZ|RICHIAMARE|X", false},
    };
    for (const CasoCliente &c : salvati) {
        SCOPED_TRACE(c.nome);
        doppioClicData(0);
        ASSERT_TRUE(s->pctGest->isVisible());
        ASSERT_EQ(s->lbGesApp->text(), "VARIAZIONE DELL'APPUNTAMENTO");
        ASSERT_EQ(s->Txt[17]->text(), "RICHIAMARE");
        c.fai();
        const std::size_t prima = box.boxes().size();
        QTest::mouseClick(s->cmdCli[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
        EXPECT_FALSE(s->pctGest->isVisible());
        EXPECT_EQ(memorizzato(), QString::fromLatin1(c.codice));
        ASSERT_EQ(s->modello()->rowCount(), 1);
    }

    // An intervention the user types that the catalogue does not hold is refused, and is his work.
    doppioClicData(0);
    ASSERT_TRUE(s->pctGest->isVisible());
    testapp::clicca(s->Txt[16]);
    s->Txt[16]->selectAll();
    testapp::digita("ZY");
    const std::size_t prima = box.boxes().size();
    box.answer(forms::vbOK);
    QTest::mouseClick(s->cmdCli[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), prima + 1);
    EXPECT_EQ(box.lastBox().prompt, "AZIONE NON CODIFICATA");
    EXPECT_EQ(s->Txt[17]->text().trimmed(), "");
    EsciDalPannello(box, *s->pctGest, *s->Txt[9], true);
    EXPECT_EQ(memorizzato(), "ZZ|RICHIAMARE|X");
    EXPECT_EQ(Conta(gDbVisite, "SELECT COUNT(*) FROM Appuntamenti"), 1);
}

} // namespace
