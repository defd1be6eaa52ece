// The exit held down while an act's access key comes: held by the mouse, or pressed and let go off
// with Space then held on it. The act still waits for the check of the box being typed (never left),
// on the screens where the held exit once let the key act on a value the box refuses: the box's
// message comes, the act is not done and nothing reaches the book.
#include "app/AttiSulLibro.h"
#include "app/CaselleLasciate.h"
#include "app/ContenutoDelLibro.h"
#include "app/SchermiSulLibro.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Recordset.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace nivaro;

namespace uscita_tenuta
{

using testapp::Digita;

using Risposte = testapp::RisposteConCalendario;
using Contenuto = testapp::ContenutoLibro;
using testapp::ContenutoDelLibro;

enum class Via { MouseSullUscita, SpazioSullUscita };

const char *NomeVia(Via v)
{
    return v == Via::MouseSullUscita ? "the access key with the mouse held on the exit"
                                     : "the exit pressed and let go off, Space held on it, the access key";
}

// Until an access key's animated click has come (every button let up).
void Assesta(const QPointer<Schermata> &s)
{
    (void)QTest::qWaitFor([&] {
        if (!s) return true;
        for (QAbstractButton *b : s->findChildren<QAbstractButton *>())
            if (b->isDown()) return false;
        return true;
    });
    QApplication::processEvents();
}

void Premi(const QPointer<Schermata> &s, const QString &atto, Via via)
{
    const QKeySequence tasto = QKeySequence::mnemonic(atto);
    const QPointer<QAbstractButton> uscita = s->bottoneUscita();
    ASSERT_TRUE(uscita);
    QTest::mousePress(uscita, Qt::LeftButton);
    QApplication::processEvents();
    if (via == Via::SpazioSullUscita) {
        QTest::mouseRelease(uscita, Qt::LeftButton, {}, QPoint(-20, -20));
        QApplication::processEvents();
        if (uscita) QTest::keyPress(uscita, Qt::Key_Space);
    }
    if (s) QTest::keyClick(s->windowHandle(), Qt::Key(tasto[0].key()), Qt::AltModifier);
    QApplication::processEvents();
    if (uscita) {
        if (via == Via::MouseSullUscita)
            QTest::mouseRelease(uscita, Qt::LeftButton, {}, QPoint(-20, -20));
        else
            QTest::keyRelease(uscita, Qt::Key_Space);
    }
    Assesta(s);
}

struct Caso {
    Schermo schermo;
    // A box typed and left by Tab before the case (the record to work on); none when null.
    const char *primaCasella;
    const char *primaValore;
    // The box typed and never left, and the value its check refuses.
    const char *casella;
    const char *valore;
    // The caption of the control whose access key comes.
    const char *atto;
};

class UscitaTenutaTest : public testapp::SchermiSulLibro
{
  protected:
    void libroInPiu() override
    {
        libro.cliente(201, QStringLiteral("BIANCHI ANNA"));
        libro.mandato(QStringLiteral("M201"), QStringLiteral("P1"), 201);
    }
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [](Schermo) { gNumMovimento = 0; };
    }
    // The screen opened, the first box typed and left; null when it did not stay open.
    Record apriCaso(const Caso &c)
    {
        Record r = apriRecord(c.schermo, -1);
        if (!r.s || !c.primaCasella) return r;
        auto *box = r.s->findChild<QLineEdit *>(QLatin1String(c.primaCasella));
        if (box && Digita(box, QLatin1String(c.primaValore))) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        return r;
    }
    QAbstractButton *bottone(const Record &r, const QString &testo)
    {
        for (QAbstractButton *b : r.s->findChildren<QAbstractButton *>())
            if (b->window() == r.s.data() && b->isVisible() && b->text() == testo) return b;
        return nullptr;
    }
};

TEST_F(UscitaTenutaTest, LaLetteraConLUscitaTenutaAttendeIlControlloDellaCasellaDigitata)
{
    const Caso casi[] = {
        {Schermo::GesMovim, "Txt1", "1", "Txt14", "99", "&CONFERMA"},
        {Schermo::GesMand, nullptr, nullptr, "Txt2", "999", "&MOD. INTESTAT."},
        {Schermo::GesMand1, nullptr, nullptr, "Txt2", "999", "&TIPI"},
        {Schermo::VarIndici, nullptr, nullptr, "Txt1", "0", "&ESEGUI"},
        {Schermo::GesCambi, nullptr, nullptr, "Txt1", "0", "&CONFERMA"},
        {Schermo::GesIndici, nullptr, nullptr, "Txt1", "0", "&ORDINA"},
        {Schermo::AggCoint, nullptr, nullptr, "Txt1", "999", "&CONFERMA"},
    };
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    for (const Caso &c : casi) {
        const std::string luogo =
            NomeSchermo(c.schermo).toStdString() + " " + c.casella + " \"" + c.valore + "\", " + c.atto;
        // What the box says of the value as Tab leaves it.
        QStringList messaggio;
        {
            Risposte risposte;
            Record r = apriCaso(c);
            ASSERT_TRUE(r.s) << luogo;
            auto *box = r.s->findChild<QLineEdit *>(QLatin1String(c.casella));
            ASSERT_TRUE(Digita(box, QLatin1String(c.valore))) << luogo;
            risposte.messaggi.clear();
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            messaggio = risposte.messaggi;
            risposte.procedi = true;
            chiudi(r, aperte);
        }
        ASSERT_FALSE(messaggio.isEmpty()) << luogo << ": the box takes the value";
        for (const Via via : {Via::MouseSullUscita, Via::SpazioSullUscita}) {
            SCOPED_TRACE(luogo + ", " + NomeVia(via));
            Risposte risposte;
            Record r = apriCaso(c);
            ASSERT_TRUE(r.s);
            auto *box = r.s->findChild<QLineEdit *>(QLatin1String(c.casella));
            QAbstractButton *b = bottone(r, QLatin1String(c.atto));
            ASSERT_TRUE(b && testapp::Usabile(b));
            ASSERT_TRUE(Digita(box, QLatin1String(c.valore)));
            risposte.messaggi.clear();
            const Contenuto prima = ContenutoDelLibro();
            Premi(r.s, QLatin1String(c.atto), via);
            EXPECT_EQ(risposte.messaggi, messaggio);
            EXPECT_EQ(risposte.finestre, QStringList{});
            EXPECT_TRUE(r.s && r.s->isVisible()) << "the screen closed";
            EXPECT_EQ(QApplication::focusWidget(), box) << "the box refused lost the focus";
            EXPECT_TRUE(ContenutoDelLibro() == prima) << "the book was written";
            risposte.procedi = true;
            chiudi(r, aperte);
        }
    }
}

// A control that acts unchecked (the price indices' export panel), reached by its access key while
// the exit is held by the mouse: it opens, and the refused day's message does not follow it once the
// exit is let go off.
TEST_F(UscitaTenutaTest, UnControlloSenzaControlloConLUscitaTenutaNonPortaIlMessaggioDopo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    for (const Via via : {Via::MouseSullUscita, Via::SpazioSullUscita}) {
        SCOPED_TRACE(NomeVia(via));
        Risposte risposte;
        Record r = apriRecord(Schermo::GesIndici, -1);
        ASSERT_TRUE(r.s);
        auto *box = r.s->findChild<QLineEdit *>(QStringLiteral("Txt1"));
        auto *pannello = r.s->findChild<QWidget *>(QStringLiteral("pctExport"));
        ASSERT_TRUE(pannello && Digita(box, QStringLiteral("0")));
        Premi(r.s, QStringLiteral("&ESPORTA"), via);
        EXPECT_EQ(risposte.messaggi, QStringList{});
        EXPECT_TRUE(pannello->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("0"));
        risposte.procedi = true;
        chiudi(r, aperte);
    }
}

} // namespace uscita_tenuta
