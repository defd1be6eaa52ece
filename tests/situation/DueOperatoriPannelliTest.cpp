// Two operators on one book, as two processes: the situation's notes, current-account number and
// manual-price panels, and the mandate pop-up's DAS and closing, write over the other operator's change only
// when the user says so, asked with nothing held, and write nothing for a mandate he deleted.
#include "SituazioneDelCliente.h"
#include "support/AlProssimoBox.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "situation/PannelliMandato.h"
#include "situation/PosizioniCliente.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

// The other operator's steps.
enum Passo { NoteM1, DasM1, CancellaM1, NumeroM3, PrezzoManuale, CancellaPrezzoManuale, ChiudiM1 };

// Client 123 with a fund (M1, notes), a bond (M2: a security with a price) and a current
// account (M3).
class DueOperatoriPannelliTest : public testsituazione::SituazioneDelCliente
{
  protected:
    void primaDiAprire() override
    {
        const auto dati = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        const auto indici = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Indici, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     dati("UPDATE Mandati SET ManNote = 'nota di B' WHERE ManMandato = 'M1'"),
                     dati("UPDATE Mandati SET ManDAS = 'S' WHERE ManMandato = 'M1'"),
                     dati("DELETE FROM Mandati WHERE ManMandato = 'M1'"),
                     dati("UPDATE Mandati SET ManContraente = '999' WHERE ManMandato = 'M3'"),
                     indici("INSERT INTO Indici (IndProdotto, IndData, IndMoneta, IndValoreMon, IndValore) "
                            "VALUES ('0002', 109574, 'EUR', 77, 77)"),
                     indici("DELETE FROM Indici WHERE IndProdotto = '0002' AND IndData = 109574"),
                     dati("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'M1'"),
                 });
    }
    void SetUp() override
    {
        SituazioneDelCliente::SetUp();
        gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES "
                                       "('AZIONARI', '1', 'N', '3'), ('OBBLIGAZ', '1', 'T', '3'), "
                                       "('LIQUIDITA', '2', 'N', '3')"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                           "BuoniCattivi) VALUES ('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', "
                           "'3'), ('0002', 'BTP 2030', 'OBBLIGAZ', 'A', 'EUR', '3'), "
                           "('0003', 'CONTO DEPOSITO', 'LIQUIDITA', 'B', 'EUR', '3')"));
        gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManNote, "
                                       "ManContraente, ManChiuso) VALUES "
                                       "('M1', '0001', '0', 'da rivedere', 'ROSSI MARIO', ' '), "
                                       "('M2', '0002', '0', NULL, NULL, ' '), "
                                       "('M3', '0003', '4', NULL, '123', ' ')"));
        gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                       "('M1', 123, 0), ('M2', 123, 0), ('M3', 123, 0)"));
        const double inizio = vb::DateSerial(2024, 1, 10).serial();
        libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
        libro.versamento(QStringLiteral("M2"), inizio, 2000, 50, {.indice = 40});
        libro.versamento(QStringLiteral("M3"), inizio, 3000, 3000, {.indice = 1});
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 45);
        box = std::make_unique<testsupport::ScriptedDialogs>();
        apri(*box);
        ASSERT_TRUE(box->boxes().empty()) << box->lastBox().prompt;
    }
    void TearDown() override
    {
        s.reset();
        box.reset();
        altro.reset();
        SituazioneDelCliente::TearDown();
    }

    int riga(const QString &mandato) const
    {
        const int col = s->posizioni().CercaColonna(1);
        for (int r = 1; r < s->Grid1->Rows(); ++r)
            if (SeparaCodiceMandato(s->Grid1->TextMatrix(r, col)).mandato.trimmed() == mandato) return r;
        return -1;
    }
    // The right button on the mandate's cell (or its description cell), the pop-up left.
    void premi(const QString &mandato, Qt::MouseButton tasto, bool descrizione = false)
    {
        const int r = riga(mandato);
        ASSERT_GT(r, 0) << mandato;
        const QRect c = s->Grid1->cellRect(r, 0);
        const BordiColonne &b = s->posizioni().bordi();
        const double x = descrizione ? b.xInizioDescrizione + 60 : b.xInizioMandato + 60;
        s->Grid1_MouseDown(tasto, x, forms::pixelsToTwips(c.center().y(), s.get()));
        s->Mp_popup->hide();
    }
    PannelloNote *apriNote(const QString &mandato)
    {
        premi(mandato, Qt::RightButton);
        s->Mp_note->trigger();
        return s->findChild<PannelloNote *>(QStringLiteral("pctNoteMand"));
    }
    QString campo(const char *mandato, const char *nome) const
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QString::fromLatin1(nome)),
            {QString::fromLatin1(mandato)});
        if (!r) return QStringLiteral("<nessuna riga>");
        return (*r)[0].isNull() ? QStringLiteral("<null>") : (*r)[0].toString();
    }
    QString prezzoManuale() const
    {
        const auto r = gDbDati.firstRow(QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = "
                                                       "'0002' AND IndData = 109574"));
        return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuna riga>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<testsupport::ScriptedDialogs> box;
};

// "&CONFERMA" and "&ELIMINA" of the notes after the other operator changed the notes: asked, No
// the default; No keeps his notes and the panel, Yes writes.
TEST_F(DueOperatoriPannelliTest, LeNoteCambiateDaUnAltroSiScrivonoSoloSeLUtenteLoDice)
{
    const QString domanda =
        QStringLiteral("IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n");
    const struct {
        const char *nome;
        int bottone;               // 0 CONFERMA, 3 ELIMINA
        std::vector<int> risposte; // the deletion's own question first
        const char *ultimaDomanda;
        const char *note; // stored after the answer
        bool aperto;
    } casi[] = {
        {"conferma, no", 0, {forms::vbNo}, "SALVO COMUNQUE LE NOTE?", "nota di B", true},
        {"conferma, si", 0, {forms::vbYes}, "SALVO COMUNQUE LE NOTE?", "nota di A", false},
        {"elimina, no", 3, {forms::vbYes, forms::vbNo}, "CANCELLO COMUNQUE LE NOTE?", "nota di B", true},
        {"elimina, si", 3, {forms::vbYes, forms::vbYes}, "CANCELLO COMUNQUE LE NOTE?", " ", false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // This case's answers: one left unused fails this case instead of answering the next.
        testsupport::ScriptedDialogs risposte;
        gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManNote = 'da rivedere' WHERE ManMandato = 'M1'"));
        PannelloNote *n = apriNote(QStringLiteral("M1"));
        ASSERT_TRUE(n && n->isVisible());
        ASSERT_EQ(n->txtNoteMand->toPlainText(), "da rivedere");
        n->txtNoteMand->setPlainText(QStringLiteral("nota di A"));
        // The other operator writes while the panel is open, and while this one reads the first
        // question: nothing of this process holds the file meanwhile.
        if (c.bottone == 3) {
            testsupport::AlProssimoBox durante([&] { EXPECT_EQ(altro->eseguiInPausa(NoteM1), QString()); });
            for (int r : c.risposte)
                risposte.answer(r);
            n->cmdNoteMand[3]->click();
        } else {
            ASSERT_EQ(altro->eseguiInPausa(NoteM1), QString());
            for (int r : c.risposte)
                risposte.answer(r);
            n->cmdNoteMand[0]->click();
        }
        EXPECT_EQ(risposte.lastBox().prompt, domanda + QLatin1String(c.ultimaDomanda));
        EXPECT_EQ(risposte.lastBox().defaultButton, 2);
        EXPECT_EQ(campo("M1", "ManNote"), c.note);
        EXPECT_EQ(n->isVisible(), c.aperto);
        if (n->isVisible()) n->cmdNoteMand[2]->click();
    }
}

// "&RIPRISTINA" after the other operator changed the notes shows his notes as they are stored:
// that is the panel's record loaded again, so F2 then closes it unasked, writing nothing.
TEST_F(DueOperatoriPannelliTest, IlRipristinoMostraLeNoteDellAltroELUscitaNonChiede)
{
    PannelloNote *n = apriNote(QStringLiteral("M1"));
    ASSERT_TRUE(n && n->isVisible());
    n->txtNoteMand->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    n->txtNoteMand->moveCursor(QTextCursor::End);
    QTest::keyClicks(n->txtNoteMand, QStringLiteral(" OGGI"));
    ASSERT_EQ(n->txtNoteMand->toPlainText(), "da rivedere OGGI");
    ASSERT_EQ(altro->eseguiInPausa(NoteM1), QString());
    QTest::mouseClick(n->cmdNoteMand[1], Qt::LeftButton);
    EXPECT_EQ(n->txtNoteMand->toPlainText(), "nota di B");
    QTest::keyClick(n->txtNoteMand, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(box->boxes().empty()) << box->lastBox().prompt.toStdString();
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(campo("M1", "ManNote"), "nota di B");
}

// Another field of the mandate changed meanwhile asks nothing: the panel writes the notes alone.
// The mandate deleted meanwhile gets nothing back, and the user is told.
TEST_F(DueOperatoriPannelliTest, LeNoteNonRiportanoIndietroUnMandatoCancellato)
{
    fx->ammettiOrfani("the other operator deletes M1's row alone, so that the panel's save meets a mandate "
                      "that is gone");
    PannelloNote *n = apriNote(QStringLiteral("M1"));
    ASSERT_TRUE(n);
    n->txtNoteMand->setPlainText(QStringLiteral("nota di A"));
    ASSERT_EQ(altro->eseguiInPausa(DasM1), QString());
    n->cmdNoteMand[0]->click();
    EXPECT_TRUE(box->boxes().empty());
    EXPECT_EQ(campo("M1", "ManNote"), "nota di A");
    EXPECT_EQ(campo("M1", "ManDAS"), "S");

    n = apriNote(QStringLiteral("M1"));
    n->txtNoteMand->setPlainText(QStringLiteral("altra nota di A"));
    ASSERT_EQ(altro->eseguiInPausa(CancellaM1), QString());
    box->answer(forms::vbOK);
    n->cmdNoteMand[0]->click();
    ASSERT_EQ(box->boxes().size(), 1u);
    EXPECT_EQ(box->lastBox().prompt,
              "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(campo("M1", "ManNote"), "<nessuna riga>");
}

// The current-account number the other operator changed is written over only on Yes; No keeps
// the panel open with the number typed.
TEST_F(DueOperatoriPannelliTest, IlNumeroCCCambiatoDaUnAltroSiScriveSoloSeLUtenteLoDice)
{
    premi(QStringLiteral("M3"), Qt::RightButton);
    s->Mp_NumeroCC->trigger();
    auto *p = s->findChild<PannelloNumero *>(QStringLiteral("pctNumeCC"));
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->Text2->text(), "123");
    p->Text2->setText(QStringLiteral("456"));
    ASSERT_EQ(altro->eseguiInPausa(NumeroM3), QString());

    box->answer(forms::vbNo);
    p->cmdNumeCC[0]->click();
    ASSERT_EQ(box->boxes().size(), 1u);
    EXPECT_EQ(box->lastBox().prompt, "IL MANDATO M3 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                                     "SALVO COMUNQUE IL NUMERO DI C/C?");
    EXPECT_EQ(box->lastBox().defaultButton, 2);
    EXPECT_EQ(campo("M3", "ManContraente"), "999");
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->Text2->text(), "456");

    box->answer(forms::vbYes);
    p->cmdNumeCC[0]->click();
    EXPECT_EQ(box->boxes().size(), 2u);
    EXPECT_EQ(campo("M3", "ManContraente"), "456");
    EXPECT_FALSE(p->isVisible());
}

// The manual price the other operator set, or deleted, after the panel read the price: his is
// written over only on Yes, and a deleted one is not written back.
TEST_F(DueOperatoriPannelliTest, IlPrezzoManualeDiUnAltroNonSiScriveSenzaChiedere)
{
    const auto apriPrezzo = [&] {
        premi(QStringLiteral("M2"), Qt::LeftButton, true);
        s->Grid1_MouseUp(Qt::LeftButton, 0, 0);
        s->Grid1_DblClick();
        auto *p = s->findChild<PannelloNumero *>(QStringLiteral("pctNumeCC"));
        EXPECT_TRUE(p && p->isVisible() && p->perPrezzo());
        return p;
    };
    PannelloNumero *p = apriPrezzo();
    ASSERT_TRUE(p);
    p->Text2->setText(QStringLiteral("50"));
    ASSERT_EQ(altro->eseguiInPausa(PrezzoManuale), QString());
    box->answer(forms::vbNo);
    p->cmdNumeCC[0]->click();
    ASSERT_EQ(box->boxes().size(), 1u);
    EXPECT_EQ(box->lastBox().prompt,
              "IL PREZZO DEL TITOLO 0002 E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\n"
              "SALVO COMUNQUE IL PREZZO?");
    EXPECT_EQ(box->lastBox().defaultButton, 2);
    EXPECT_EQ(prezzoManuale(), "77");
    EXPECT_TRUE(p->isVisible());

    box->answer(forms::vbYes);
    p->cmdNumeCC[0]->click();
    EXPECT_EQ(prezzoManuale(), "50");
    EXPECT_FALSE(p->isVisible());

    // Opened on his price, which he then deletes.
    p = apriPrezzo();
    ASSERT_TRUE(p);
    p->Text2->setText(QStringLiteral("60"));
    ASSERT_EQ(altro->eseguiInPausa(CancellaPrezzoManuale), QString());
    box->answer(forms::vbOK);
    p->cmdNumeCC[0]->click();
    ASSERT_EQ(box->boxes().size(), 3u);
    EXPECT_EQ(box->lastBox().prompt,
              "IL PREZZO DEL TITOLO 0002 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(prezzoManuale(), "<nessuna riga>");
    EXPECT_FALSE(p->isVisible());
}

// The pop-up's DAS and closing after the other operator changed that flag: asked, No the default;
// No writes nothing and puts the DAS mark back as it was, Yes writes.
TEST_F(DueOperatoriPannelliTest, DasEChiusuraCambiatiDaUnAltroSiScrivonoSoloSeLUtenteLoDice)
{
    const struct {
        const char *nome;
        Passo passo;
        QAction *SitCliente::*voce;
        int risposta;
        const char *domanda;
        const char *campo;
        const char *valore; // stored after the answer
    } casi[] = {
        {"das, no", DasM1, &SitCliente::Mp_Das, forms::vbNo, "SALVO COMUNQUE IL DAS?", "ManDAS", "S"},
        {"das, si", DasM1, &SitCliente::Mp_Das, forms::vbYes, "SALVO COMUNQUE IL DAS?", "ManDAS", "S"},
        {"chiusura, no", ChiudiM1, &SitCliente::Mp_Close, forms::vbNo, "CHIUDO COMUNQUE IL MANDATO?",
         "ManChiuso", "S"},
        {"chiusura, si", ChiudiM1, &SitCliente::Mp_Close, forms::vbYes, "CHIUDO COMUNQUE IL MANDATO?",
         "ManChiuso", "S"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gDbDati.execute(
            QStringLiteral("UPDATE Mandati SET ManDAS = ' ', ManChiuso = ' ', ManNote = 'da rivedere' "
                           "WHERE ManMandato = 'M1'"));
        const std::size_t prima = box->boxes().size();
        premi(QStringLiteral("M1"), Qt::RightButton);
        ASSERT_FALSE(s->Mp_Das->isChecked());
        // He writes the flag, and another field, between the pop-up's reading and the choice.
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        ASSERT_EQ(altro->eseguiInPausa(NoteM1), QString());
        box->answer(c.risposta);
        (s.get()->*c.voce)->trigger();
        ASSERT_EQ(box->boxes().size(), prima + 1);
        EXPECT_EQ(box->lastBox().prompt,
                  QStringLiteral("IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n") +
                      QLatin1String(c.domanda));
        EXPECT_EQ(box->lastBox().defaultButton, 2);
        EXPECT_EQ(campo("M1", c.campo), c.valore);
        EXPECT_EQ(campo("M1", "ManNote"), "nota di B");
        if (c.voce == &SitCliente::Mp_Das) {
            EXPECT_EQ(s->Mp_Das->isChecked(), c.risposta == forms::vbYes);
        }
    }
}

// The mandate the other operator deleted after the pop-up read it gets neither flag back: the
// user is told, and the row stays deleted.
TEST_F(DueOperatoriPannelliTest, DasEChiusuraNonRiportanoIndietroUnMandatoCancellato)
{
    fx->ammettiOrfani("M1's row alone is deleted, so that the pop-up's writes meet a mandate that is gone");
    for (QAction *SitCliente::*voce : {&SitCliente::Mp_Das, &SitCliente::Mp_Close}) {
        SCOPED_TRACE(voce == &SitCliente::Mp_Das ? "das" : "chiusura");
        gDbDati.execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M1'"));
        gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManNote, "
                                       "ManContraente, ManChiuso) VALUES "
                                       "('M1', '0001', '0', 'da rivedere', 'ROSSI MARIO', ' ')"));
        const std::size_t prima = box->boxes().size();
        premi(QStringLiteral("M1"), Qt::RightButton);
        ASSERT_EQ(altro->eseguiInPausa(CancellaM1), QString());
        box->answer(forms::vbOK);
        (s.get()->*voce)->trigger();
        ASSERT_EQ(box->boxes().size(), prima + 1);
        EXPECT_EQ(box->lastBox().prompt,
                  "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(campo("M1", "ManMandato"), "<nessuna riga>");
    }
}

} // namespace
