// A mandate's movement list open on the work table its opener handed over, with a screen behind it
// that works on a table of its own: that screen's activation, whenever it comes (a drop-down's
// pop-up closing activates the window behind the modal ones), leaves the list on its table. Its
// refills keep its rows and its balance, and a movement entered from it goes into its table.
#include "app/TuttiGliSchermi.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/Transitorio.h"
#include "movements/AggMovCl.h"
#include "movements/EleMovCl.h"
#include "platform/dao/Database.h"
#include "platform/grid/TextGrid.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

class TabellaDelloSchermoTest : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        libro.cliente(4, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("P1"));
        libro.indice(QStringLiteral("P1"), testsupport::D, 10);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), 4);
        // Eleven payments of 100 units at 10.
        for (int i = 0; i < 11; ++i)
            libro.versamento(QStringLiteral("M1"), testsupport::D + i, 1000, 100);
        preparaSchermi();
        QDir().mkpath(gPathWorkOper);
        gParametri = ParametriPredefiniti();
        gLordo = 0;
        gNettoLordo = QStringLiteral("N");
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
    }

    static long righe(const QString &tabella)
    {
        return gDbWork
            .firstRow(QStringLiteral("SELECT Count(*) FROM ") + tabella +
                      QStringLiteral(" WHERE MovMandato = 'M1'"))
            ->at(0)
            .toLong();
    }

    // A real payment of `importo` entered in the entry screen the list's "&NUOVO" opens.
    void entraPagamento(testsupport::ScriptedDialogs &box, EleMovCl &lista, const QString &importo)
    {
        box.onModal(QStringLiteral("AggMovCl"), [importo](QDialog &d) {
            auto &m = static_cast<AggMovCl &>(d);
            m.show();
            QApplication::processEvents();
            const vb::Date giorno(Oggi().day() - 3);
            const auto digita = [&m](int i, const QString &testo) {
                QLineEdit *b = m.Txt[std::size_t(i)];
                b->setFocus();
                QApplication::processEvents();
                b->selectAll();
                QTest::keyClicks(b, testo);
                if (b->hasFocus()) QTest::keyClick(b, Qt::Key_Tab);
                QApplication::processEvents();
            };
            digita(5, QStringLiteral("1"));
            digita(7, TestoGiorno(giorno));
            digita(8, TestoMese(giorno));
            digita(9, TestoAnno(giorno));
            digita(11, importo);
            m.CmdI[2]->click();
            QApplication::processEvents();
            return m.result();
        });
        box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
        lista.CmdR[2]->click();
        QApplication::processEvents();
    }
};

TEST_F(TabellaDelloSchermoTest, LAttivazioneDiUnoSchermoDietroNonCambiaLaTabellaDellElenco)
{
    struct Caso {
        Schermo dietro;
        const char *tabella; // the list's, handed over by its opener
        bool avviso = false; // the screen behind says at opening that it has nothing to show
    };
    const Caso casi[] = {
        {Schermo::CkPersCl, "MovCliente"},
        {Schermo::CopiaMan, "MovCliente"},
        {Schermo::MovxProd, "MovPersCli"},
        {Schermo::PersPort, "MovCliente", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.dietro).toStdString());
        const QString tabella = QString::fromLatin1(c.tabella);
        testsupport::ScriptedDialogs box;
        gCodCliente = 0;
        gParametro = 0;
        if (c.avviso) box.answer(forms::vbOK);
        std::unique_ptr<Schermata> dietro(Schermi().crea(c.dietro));
        dietro->show();
        QApplication::processEvents();
        const QStringList tabelle{QStringLiteral("MovCliente"), QStringLiteral("MovPersCli"),
                                  QStringLiteral("MovCkPersCli"), QStringLiteral("MovPersPort")};
        for (const QString &t : tabelle)
            gDbWork.execute(QStringLiteral("DELETE FROM ") + t);
        // The list's opener hands over its client, mandate and table, filled with the client's
        // movements.
        gCodCliente = 4;
        gCodMandato = QStringLiteral("M1");
        gCodProdotto = QStringLiteral("P1");
        gDataAl = std::int32_t(Oggi().day());
        gTabMovTemp = tabella;
        ASSERT_EQ(CreaTransitorio(1, 0, 0, gDataAl, MostraAvviso), 0);
        std::unique_ptr<EleMovCl> lista(static_cast<EleMovCl *>(Schermi().crea(Schermo::EleMovCl)));
        lista->show();
        QApplication::processEvents();
        // The eleven payments, and those the cases before entered.
        const long n = righe(tabella);
        ASSERT_GE(n, 11);
        ASSERT_EQ(lista->Grid1->Rows() - 1, n);

        entraPagamento(box, *lista, QStringLiteral("1000"));
        ASSERT_EQ(lista->Grid1->Rows() - 1, n + 1);
        const QString saldo = lista->Pannelli[2]->text();

        // As the mandate screen opened from the list left it: nothing saved since it opened.
        gDatiModificati = 0;
        QEvent attivazione(QEvent::WindowActivate);
        QApplication::sendEvent(dietro.get(), &attivazione);
        QApplication::processEvents();
        lista->RiempiElencoMovimenti();
        EXPECT_EQ(lista->Grid1->Rows() - 1, n + 1);
        EXPECT_EQ(lista->Pannelli[2]->text(), saldo);

        // A movement entered now goes into the list's table, and nowhere else.
        entraPagamento(box, *lista, QStringLiteral("500"));
        EXPECT_EQ(lista->Grid1->Rows() - 1, n + 2);
        for (const QString &t : tabelle)
            EXPECT_EQ(righe(t), t == tabella ? n + 2 : 0) << t.toStdString();
        EXPECT_EQ(box.pendingAnswers(), 0);
        lista.reset();
        dietro.reset();
    }
}

} // namespace
