// The client record opened from the appointment list's "&DATI" is only read, yet a month clicked
// there writes the client's visit plan at once: back in the list, the list is built again and
// shows the month's periodic row, without "&AGGIORNA".
#include "agenda/EleAppun.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "app/TuttiGliSchermi.h"
#include "clients/GesCliC.h"
#include "clients/engine/SchedaCliente.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "ui/ApriElencoAppuntamenti.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Drives three nested modal screens from one test body and compares what the list holds before and
// after the innermost has closed. SetUp stores client 120 with a blank visit plan before the
// database is opened. The handlers run while ApriElencoAppuntamenti is on the stack and leave
// their findings in captured locals, which the test judges once the call returns. One helper
// counts the client's rows in the list's model, the other reads the plan from the database, so
// screen and storage are checked separately.
class PianoDaiDatiDellElencoTest : public testapp::SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliVisite) VALUES (120, "
                                  "'ROSSI MARIO', '             ')"));
        libro.tipoIntervento(QStringLiteral("RV"), QStringLiteral("REVISIONE"), 255);
        preparaSchermi();
        QDir().mkpath(gPathWorkOper);
        gParametri = ParametriPredefiniti();
        // Local to SetUp, so it is gone before the test body creates its own scripted dialogs.
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
    }

    // Compares trimmed cell text for an exact match, so padding doesn't matter; a client with
    // several rows counts once per row.
    static int righeDi(const EleAppun &s, const QString &nome)
    {
        int n = 0;
        for (int i = 0; i < s.modello()->rowCount(); ++i)
            if (s.modello()->testo(i, ModelloElencoAppuntamenti::NOMINATIVO).trimmed() == nome) ++n;
        return n;
    }
    static QString piano()
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT CliVisite FROM Clienti WHERE CliCodice = 120"));
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    }
};

TEST_F(PianoDaiDatiDellElencoTest, IlMesePianificatoSiVedeAlRitornoNellElenco)
{
    testsupport::ScriptedDialogs box;
    const int mese = 5;
    // -1 means the handler never ran: a real count is 0 or more, so the later check on righePrima
    // catches a list that didn't open.
    int righePrima = -1;
    int righeDopo = -1;
    bool solaLettura = false;
    box.onModal(QStringLiteral("EleAppun"), [&](QDialog &d) {
        auto &s = static_cast<EleAppun &>(d);
        testapp::attiva(s);
        // The periodic visits are listed.
        s.chkQuali[0]->setChecked(true);
        s.CmdR[1]->click();
        QApplication::processEvents();
        righePrima = righeDi(s, QStringLiteral("ROSSI MARIO"));
        // Registered before cmdAna is clicked, because the record opens and closes within that
        // click.
        box.onModal(QStringLiteral("GesCliC"), [&](QDialog &r) {
            auto &scheda = static_cast<GesCliC &>(r);
            testapp::attiva(scheda);
            solaLettura = scheda.lbSolaLettura->isVisible();
            // Shows the month starts unplanned, so the same check after the click proves the
            // click's effect.
            EXPECT_FALSE(scheda.mesePianificato(mese));
            // The month's reasons screen, left without a reason.
            box.onModal(QStringLiteral("InsAssis"), [](QDialog &) { return int(QDialog::Rejected); });
            // Month 5 is the box at kPrimoMese + 4.
            QTest::mouseClick(scheda.Txt[std::size_t(clienti::kPrimoMese + mese - 1)], Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(scheda.mesePianificato(mese));
            QTest::mouseClick(scheda.CmdI[1], Qt::LeftButton);
            QApplication::processEvents();
            return int(QDialog::Rejected);
        });
        s.cmdAna->click();
        QApplication::processEvents();
        // Counted without another click on CmdR[1], so a new row can only come from the list's own
        // rebuild.
        righeDopo = righeDi(s, QStringLiteral("ROSSI MARIO"));
        s.CmdR[0]->click();
        return 0;
    });
    gCodCliente = 120;
    QWidget chiamante;
    ApriElencoAppuntamenti(&chiamante);
    EXPECT_TRUE(solaLettura) << "the record opened from the list is only read";
    // The plan holds one character per month: month 5 is at offset 4.
    EXPECT_EQ(piano().mid(mese - 1, 1), QStringLiteral("S")) << piano().toStdString();
    ASSERT_GE(righePrima, 0);
    // Compared with the earlier count, so rows already listed for the client don't matter.
    EXPECT_EQ(righeDopo, righePrima + 1) << "the list shows the month planned as soon as the record closes";
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
