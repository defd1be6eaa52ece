// Up and Down on a focused button, on the screens whose arrows go by the box entered last whatever
// has the focus: the focus goes to the box before or after that one, which is left and checked as
// the arrow leaves it from inside; where no box is current the arrows move nothing.
#include "agenda/EleAppun.h"
#include "app/ConsegneDellApertura.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "support/Eventi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nivaro;

namespace frecce
{

using testapp::Risposte;

// One state of a screen, the button the focus goes to, and where each arrow then sends the focus.
struct Caso {
    Schermo schermo;
    const char *nome;
    std::function<void(Schermo)> apertura;    // the opener's hand-over; none: the defaults
    std::function<void(Schermata &)> prepara; // the user's steps before the button
    const char *bottone;
    const char *su;               // where Up sends the focus
    const char *giu;              // where Down sends it
    const char *errore = nullptr; // the message the box entered last shows as the arrow leaves it
};

void Entra(Schermata &s, const char *nome)
{
    auto *w = s.findChild<QWidget *>(QString::fromLatin1(nome));
    ASSERT_TRUE(w) << nome;
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w) << nome;
}

// The box `nome` entered and its text replaced, as a paste does, without leaving it.
void Incolla(Schermata &s, const char *nome, const char *testo)
{
    Entra(s, nome);
    s.findChild<QLineEdit *>(QString::fromLatin1(nome))->setText(QString::fromLatin1(testo));
}

// The screens shown modally meanwhile, by name.
class RisposteEFinestre : public Risposte
{
  public:
    QStringList finestre;
    int showModal(QDialog &finestra) override
    {
        finestre << finestra.objectName();
        return Risposte::showModal(finestra);
    }
};

std::string Fuoco()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string("(none)");
}

// The focus put on the screen's button `nome` as the user puts it there without pressing it: the
// mouse pressed on it and let go off it (the box it leaves is not checked).
QAbstractButton *SulBottone(Schermata &s, const char *nome, Risposte &risposte)
{
    auto *bottone = s.findChild<QAbstractButton *>(QString::fromLatin1(nome));
    EXPECT_TRUE(bottone && bottone->isVisible()) << nome;
    if (!bottone) return nullptr;
    const qsizetype prima = risposte.messaggi.size();
    QTest::mousePress(bottone, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(bottone, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QApplication::processEvents();
    EXPECT_EQ(Fuoco(), nome);
    EXPECT_EQ(risposte.messaggi.size(), prima) << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
    return bottone;
}

class FrecceDelloSchermoTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [this](Schermo quale) {
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
            if (quale == Schermo::GesMovim) gNumMovimento = 0;
            if (apertura) apertura(quale);
        };
    }
    std::function<void(Schermo)> apertura;
};

TEST_F(FrecceDelloSchermoTest, SuEGiuSulBottoneDalloSchermoInOgniStato)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    using testapp::Investito, testapp::PeriodoCopia, testapp::SenzaCliente;
    const auto dateLibere = [](Schermo) { gTipoPeriodo = kRangeDate; };
    const auto liberoDateLibere = [](Schermo) {
        gCodCliente = 0;
        gTipoPeriodoUltimo = kRangeDate;
    };
    const auto entra = [](const char *nome) { return [nome](Schermata &s) { Entra(s, nome); }; };
    const auto nuovoAppuntamento = [](const char *nome) {
        return [nome](Schermata &s) {
            static_cast<EleAppun &>(s).Mu_new->trigger();
            Entra(s, nome);
        };
    };
    const auto nuovaVisita = [](const char *nome) {
        return [nome](Schermata &s) {
            s.findChild<QAbstractButton *>(QStringLiteral("cmdCli_4"))->click();
            QApplication::processEvents();
            Entra(s, nome);
        };
    };
    const std::vector<Caso> casi = {
        // The movement search: by the box entered last, wrapping and past the hidden box 5.
        {Schermo::ChkMov, "the mandate box entered as it opens, \"&?\"", {}, {}, "CmdR2", "Txt11", "Txt2"},
        {Schermo::ChkMov,
         "the start day entered last, \"&USCITA\"",
         {},
         entra("Txt6"),
         "CmdR0",
         "Txt4",
         "Txt7"},
        // The movement copy: by the box entered last; with the mandate list entered last, nothing.
        {Schermo::CopiaMov, "the target's code entered last, \"&USCITA\"", PeriodoCopia, entra("Txt9"),
         "CmdRp", "Txt11", "Txt10"},
        {Schermo::CopiaMov, "an unknown target's code entered last, \"&USCITA\"", PeriodoCopia,
         [](Schermata &s) { Incolla(s, "Txt9", "999"); }, "CmdRp", "Txt9", "Txt9",
         "CODICE NUOVO CLIENTE INESISTENTE"},
        {Schermo::CopiaMov, "the mandate list entered last, \"&USCITA\"", PeriodoCopia, entra("cmbMandati"),
         "CmdRp", nullptr, nullptr},
        // The mandate copy: by the box entered last; the net/gross box makes none current.
        {Schermo::CopiaMan, "the end month entered last, \"&USCITA\"", PeriodoCopia, entra("Txt4"), "CmdRp",
         "Txt3", "Txt5"},
        {Schermo::CopiaMan, "a wrong end month entered last, \"&USCITA\"", PeriodoCopia,
         [](Schermata &s) { Incolla(s, "Txt4", "13"); }, "CmdRp", "Txt4", "Txt4", "MESE INIZIALE ERRATO"},
        {Schermo::CopiaMan, "invested, the net/gross box entered last, \"&DUPLICA\"", Investito,
         entra("Combo1"), "cmdCopia", nullptr, nullptr},
        // The limits editor: by the box entered last, past the locked ones.
        {Schermo::PersPort,
         "handed over, free dates, the start day entered as it opens, \"&USCITA\"",
         dateLibere,
         {},
         "Command1_0",
         "Txt8",
         "Txt4"},
        {Schermo::PersPort, "free, free dates, the start day entered last, the start date's \">\"",
         liberoDateLibere, entra("Txt3"), "cmdData0", "Txt2", "Txt4"},
        {Schermo::PersPort, "free, free dates, day 32 pasted, \"&USCITA\"", liberoDateLibere,
         [](Schermata &s) { Incolla(s, "Txt3", "32"); }, "Command1_0", "Txt3", "Txt3",
         "GIORNO INIZIALE ERRATO"},
        // The client holdings: by the box entered last.
        {Schermo::PersCliente, "the start year entered last, \"&USCITA\"",
         [](Schermo quale) {
             if (quale == Schermo::PersCliente) gTipoPeriodoUltimo = kRangeDate;
         },
         entra("Txt5"), "CmdRp0", "Txt4", "Txt6"},
        // The appointment list: by the box entered last, on the screen and on its entry panel.
        {Schermo::EleAppun,
         "the first day's month entered last, \"&USCITA\"",
         {},
         entra("Txt_2"),
         "CmdR_0",
         "Txt_1",
         "Txt_3"},
        {Schermo::EleAppun,
         "a new appointment, the note entered last, \"&CONFERMA\"",
         {},
         nuovoAppuntamento("Txt_17"),
         "cmdCli_1",
         "Txt_16",
         "Txt_18"},
        // The movement entry and maintenance: by the box entered last, wrapping.
        {Schermo::AggMovCl,
         "the expenses entered last, \"&CONFERMA \"",
         {},
         entra("Txt12"),
         "CmdI2",
         "Txt11",
         "Txt13"},
        {Schermo::GesMovim,
         "empty, the movement code entered last, \"&CONFERMA\"",
         {},
         {},
         "CmdI0",
         "Txt17",
         "Txt2"},
        // The client search: by the box entered last, through the months.
        {Schermo::ChkCli, "box 1 entered as it opens, \"&USCITA\"", {}, {}, "CmdR0", "Btxt24", "Btxt2"},
        {Schermo::ChkCli,
         "\"Nome\" entered last, \"&ESEGUI\"",
         {},
         entra("Btxt3"),
         "CmdR2",
         "Btxt2",
         "Btxt4"},
        // The year-by-year situation and the saved situations: to the other client box; with the
        // net/gross choice current, nothing.
        {Schermo::SitAnnua, "no client, the code box entered last, \"&USCITA\"", SenzaCliente, entra("Txt1"),
         "CmdRp0", "Txt2", "Txt2"},
        {Schermo::SitCliSt, "no client, the name box entered last, \"&FILES\"", SenzaCliente, entra("Txt2"),
         "CmdFile", "Txt1", "Txt1"},
        // The visit log's entry panel: by the box entered last.
        {Schermo::GesVisit,
         "a new visit, its year entered last, \"&CONFERMA\"",
         {},
         nuovaVisita("Txt_3"),
         "cmdCli_2",
         "Txt_2",
         "Txt_4"},
        {Schermo::GesVisit,
         "a new visit, a wrong month entered last, \"&CONFERMA\"",
         {},
         [nuovaVisita](Schermata &s) {
             nuovaVisita("Txt_2")(s);
             Incolla(s, "Txt_2", "13");
         },
         "cmdCli_2",
         "Txt_2",
         "Txt_2",
         "MESE VISITA ERRATO"},
    };
    for (const Caso &c : casi) {
        for (const auto &[tasto, atteso] : {std::pair{Qt::Key_Up, c.su}, std::pair{Qt::Key_Down, c.giu}}) {
            SCOPED_TRACE(NomeSchermo(c.schermo).toStdString() + ", " + c.nome +
                         (tasto == Qt::Key_Up ? ", Up" : ", Down"));
            apertura = c.apertura;
            Risposte risposte;
            Record r = apriRecord(c.schermo, -1);
            ASSERT_TRUE(r.s);
            if (c.prepara) c.prepara(*r.s);
            const qsizetype prima = risposte.messaggi.size();
            QAbstractButton *bottone = nullptr;
            ASSERT_NO_FATAL_FAILURE(bottone = SulBottone(*r.s, c.bottone, risposte));
            ASSERT_TRUE(bottone);
            QSignalSpy clic(bottone, &QAbstractButton::clicked);
            QTest::keyClick(bottone, tasto);
            QApplication::processEvents();
            ASSERT_TRUE(r.s && r.s->isVisible()) << "the screen closed";
            EXPECT_EQ(clic.count(), 0) << "the arrow pressed the button";
            if (atteso)
                EXPECT_EQ(Fuoco(), atteso);
            else
                EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << Fuoco();
            const QStringList dopo = risposte.messaggi.mid(prima);
            EXPECT_EQ(dopo, c.errore ? QStringList{QString::fromLatin1(c.errore)} : QStringList{});
            risposte.procedi = true;
            chiudi(r, aperte);
            apertura = {};
        }
    }
}

// F4 and Home on a focused button, where they go by the box entered last: the lookup of that box
// runs, Home goes to the first box.
TEST_F(FrecceDelloSchermoTest, F4EHomeSulBottoneDallaCasellaEntrataPerUltima)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    struct CasoTasto {
        Schermo schermo;
        const char *nome;
        std::function<void(Schermo)> apertura;
        const char *casella;
        const char *bottone;
        std::function<void(RisposteEFinestre &)> esito;
        Qt::Key tasto = Qt::Key_F4;
        std::function<void(Schermata &)> prima = {}; // the user's steps before the box
    };
    const auto fuocoSu = [](const char *nome) {
        return [nome](RisposteEFinestre &r) {
            EXPECT_EQ(Fuoco(), nome);
            EXPECT_EQ(r.messaggi, QStringList{});
        };
    };
    const std::vector<CasoTasto> casi = {
        {Schermo::CopiaMov, "no client, the code box entered last, \"&USCITA\"", testapp::SenzaCliente,
         "Txt1", "CmdRp",
         [](RisposteEFinestre &r) { EXPECT_EQ(r.finestre, QStringList{QStringLiteral("ChkCli")}); }},
        {Schermo::CopiaMan, "no client, the code box entered last, \"&USCITA\"", testapp::SenzaCliente,
         "Txt1", "CmdRp",
         [](RisposteEFinestre &r) { EXPECT_EQ(r.finestre, QStringList{QStringLiteral("ChkCli")}); }},
        // The target's code has no lookup: F4 opens nothing, and goes from the box left unchecked
        // by the press as from inside it, so the focus is back in the box.
        {Schermo::CopiaMov, "the target's code entered last, \"&USCITA\"", testapp::PeriodoCopia, "Txt9",
         "CmdRp",
         [](RisposteEFinestre &r) {
             EXPECT_EQ(r.finestre, QStringList{});
             EXPECT_EQ(Fuoco(), "Txt9");
         }},
        {Schermo::ChkCli,
         "the nation entered last, \"&ESEGUI\"",
         {},
         "Btxt6",
         "CmdR2",
         [](RisposteEFinestre &) { EXPECT_EQ(Fuoco(), "Lista1"); }},
        {Schermo::ChkCli,
         "Home, \"Nome\" entered last, \"&ESEGUI\"",
         {},
         "Btxt3",
         "CmdR2",
         fuocoSu("Btxt1"),
         Qt::Key_Home},
        {Schermo::GesVisit,
         "Home, a new visit, its year entered last, \"&CONFERMA\"",
         {},
         "Txt_3",
         "cmdCli_2",
         fuocoSu("Txt_1"),
         Qt::Key_Home,
         [](Schermata &s) {
             s.findChild<QAbstractButton *>(QStringLiteral("cmdCli_4"))->click();
             QApplication::processEvents();
         }},
    };
    for (const CasoTasto &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.schermo).toStdString() + ", " + c.nome);
        apertura = c.apertura;
        RisposteEFinestre risposte;
        Record r = apriRecord(c.schermo, -1);
        ASSERT_TRUE(r.s);
        if (c.prima) c.prima(*r.s);
        Entra(*r.s, c.casella);
        QAbstractButton *bottone = nullptr;
        ASSERT_NO_FATAL_FAILURE(bottone = SulBottone(*r.s, c.bottone, risposte));
        ASSERT_TRUE(bottone);
        QSignalSpy clic(bottone, &QAbstractButton::clicked);
        QTest::keyClick(bottone, c.tasto);
        QApplication::processEvents();
        ASSERT_TRUE(r.s && r.s->isVisible()) << "the screen closed";
        EXPECT_EQ(clic.count(), 0);
        c.esito(risposte);
        risposte.procedi = true;
        chiudi(r, aperte);
        apertura = {};
    }
}

} // namespace frecce
