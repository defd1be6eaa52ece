// The pairing and group screens as the client record's user drives them, offscreen: what they
// show, clients added and removed with the keys, the button and the double click, what the
// operational file holds afterwards and what they hand back to the record.
#include "visits/Abbinamenti.h"
#include "visits/GesTeam.h"
#include "visits/SchermiVisite.h"

#include "data/AmbienteDati.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Twips.h"
#include "platform/vb/MsgBox.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

constexpr long kGenerico = 999999999;

class AbbinamentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        RegistraSchermiVisite();
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.cliente(3, QStringLiteral("VERDI LUCA"));
        registro.cliente(4, QStringLiteral("NERI PAOLO"));
        registro.cliente(kGenerico, QStringLiteral("CLIENTE GENERICO"));
        // The client record's current client.
        gCodCliente = 1;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        gCliVisite = QStringLiteral("S S S S S S  ");
        gCliOraVisita = QStringLiteral("10:30");
        gCliAbbinamento = 0;
        gCliRagsocEstesa = QStringLiteral("DETTO ROSSI");
        // The screens read the client's record afresh: the table holds what the record says.
        gDbDati.execute(
            QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = 'DETTO ROSSI', CliVisite = 'S S S S S "
                           "S  ', CliOraVisita = '10:30' WHERE CliCodice = 1"));
    }
    void TearDown() override
    {
        gCliNonMemorizzato = false;
        schermo.reset();
        AmbienteDati::TearDown();
    }

    void apriSchermo(Schermo quale)
    {
        schermo.reset(static_cast<SchermoAbbinati *>(Schermi().crea(quale)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    void scegli(long cliente)
    {
        schermo->Combo1->setFocus();
        QApplication::processEvents();
        schermo->Combo1->setCurrentIndex(schermo->Combo1->findData(int(cliente)));
        ASSERT_GE(schermo->Combo1->currentIndex(), 0);
    }
    void scegliMembro(long cliente)
    {
        schermo->List1->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < schermo->List1->count(); ++i)
            if (schermo->List1->item(i)->data(Qt::UserRole).toInt() == cliente)
                schermo->List1->setCurrentRow(i);
    }
    QList<int> membri() const
    {
        QList<int> r;
        for (int i = 0; i < schermo->List1->count(); ++i)
            r << schermo->List1->item(i)->data(Qt::UserRole).toInt();
        return r;
    }
    QString campo(const QString &sql, long cliente) const
    {
        const auto r = gDbDati.firstRow(sql, {dao::Value(static_cast<long long>(cliente))});
        return r ? (*r)[0].toString() : QStringLiteral("<nessuna>");
    }
    QString coppia(long cliente) const
    {
        return campo(QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = ?"), cliente) +
               '/' + campo(QStringLiteral("SELECT CliAbbinamento FROM Clienti WHERE CliCodice = ?"), cliente);
    }
    QString gruppo(long cliente) const
    {
        return campo(QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = ?"), cliente) + '/' +
               campo(QStringLiteral("SELECT CliRagsocEstesa FROM Clienti WHERE CliCodice = ?"), cliente);
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<SchermoAbbinati> schermo;
};

TEST_F(AbbinamentiTest, PairingAndUnpairingFromTheScreen)
{
    registro.abbinato(5, 2);
    registro.abbinato(5, 3);
    registro.abbinato(kGenerico, 4); // never looked at for a new number
    apriSchermo(Schermo::Abbinamenti);
    EXPECT_EQ(schermo->windowTitle(), "ABBINAMENTI PER LE VISITE");
    EXPECT_EQ(schermo->LbTitolo[0]->text() + '|' + schermo->LbTitolo[1]->text() + '|' +
                  schermo->LbTitolo[2]->text(),
              "1|ROSSI MARIO|6");
    EXPECT_EQ(schermo->Combo1->count(), 5);
    EXPECT_EQ(schermo->Combo1->itemText(0).size(), 74);
    EXPECT_EQ(schermo->List1->count(), 0);
    EXPECT_EQ(schermo->focusWidget(), schermo->Combo1);
    EXPECT_EQ(schermo->CmdI[1]->text(), "&ABBINA");
    // The width stays at its minimum.
    schermo->resize(schermo->width() + 200, schermo->height());
    QApplication::processEvents();
    EXPECT_EQ(schermo->width(), forms::twipsToPixels(9640, schermo.get()));

    // A client of another pair moves after Yes; the visit plan goes with him.
    box.answer(vb::vbYes);
    scegli(2);
    schermo->CmdI[1]->click();
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_EQ(box.lastBox().prompt, "CLIENTE GIA' ABBINATO (5)\nCONFERMI IL NUOVO ABBINAMENTO?");
    EXPECT_EQ(box.lastBox().title, "ABBINAMENTI VISITE");
    EXPECT_EQ(membri(), (QList<int>{1, 2}));
    EXPECT_EQ(schermo->List1->item(0)->text().size(), 81);
    EXPECT_EQ(coppia(1), "6/6");
    EXPECT_EQ(coppia(2), "6/6");
    EXPECT_EQ(coppia(3), "5/5");
    EXPECT_EQ(campo(QStringLiteral("SELECT CliVisite || CliOraVisita FROM Clienti WHERE CliCodice = ?"), 2),
              "S S S S S S  10:30");
    EXPECT_EQ(gCliAbbinamento, 6);

    // Enter on the generic client: its row's code is its item data, all nine digits of it.
    scegli(kGenerico);
    QTest::keyClick(schermo->Combo1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(coppia(kGenerico), "6/6");
    EXPECT_EQ(coppia(4), QString::number(kGenerico) + '/' + QString::number(kGenerico));

    // Delete in the list, after No and then Yes.
    scegliMembro(2);
    EXPECT_EQ(schermo->CmdI[1]->text(), "&DISABBINA");
    box.answer(vb::vbNo);
    QTest::keyClick(schermo->List1, Qt::Key_Delete);
    EXPECT_EQ(coppia(2), "6/6");
    box.answer(vb::vbYes);
    QTest::keyClick(schermo->List1, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 2?");
    EXPECT_EQ(coppia(2), "<nessuna>/0");
    EXPECT_EQ(gCliAbbinamento, 6);

    // The current client removes himself with a double click: the number stays on the screen.
    scegliMembro(1);
    box.answer(vb::vbYes);
    emit schermo->List1->itemDoubleClicked(schermo->List1->currentItem());
    EXPECT_EQ(coppia(1), "<nessuna>/0");
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_EQ(membri(), QList<int>{int(kGenerico)});
    EXPECT_EQ(schermo->LbTitolo[2]->text(), "6");
    EXPECT_EQ(box.pendingAnswers(), 0);
}

TEST_F(AbbinamentiTest, AFailingStepChangesNothingAndSaysSo)
{
    gDbDati.execute(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON AbbVisite WHEN NEW.AbbCliente = 1 "
                                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    apriSchermo(Schermo::Abbinamenti);
    box.answer(vb::vbOK);
    scegli(4);
    schermo->CmdI[1]->click();
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ABBINAMENTO NON RIUSCITO")))
        << box.lastBox().prompt;
    // Client 4's row, written before the current client's failed, went back too.
    EXPECT_EQ(coppia(4), "<nessuna>/");
    EXPECT_EQ(campo(QStringLiteral("SELECT IFNULL(CliVisite, '-') FROM Clienti WHERE CliCodice = ?"), 4),
              "-");
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_EQ(schermo->List1->count(), 0);
}

// The record's client still being typed (his code has no row yet): pairing him with another
// client writes nothing, for either of them, and says he is not stored yet, not that anybody
// deleted him.
TEST_F(AbbinamentiTest, UnClienteNonAncoraMemorizzatoNonVieneAbbinato)
{
    gCodCliente = 9;
    gCliRagsoc = QStringLiteral("NUOVO CLIENTE");
    gCliNonMemorizzato = true; // as the client record says of the client it is typing
    apriSchermo(Schermo::Abbinamenti);
    box.answer(vb::vbOK);
    scegli(4);
    schermo->CmdI[1]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1U);
    EXPECT_TRUE(box.lastBox().prompt.contains("IL CLIENTE 9 NON E' ANCORA MEMORIZZATO"))
        << box.lastBox().prompt;
    EXPECT_FALSE(box.lastBox().prompt.contains("CANCELLATO")) << box.lastBox().prompt;
    EXPECT_EQ(coppia(4), "<nessuna>/");
    EXPECT_EQ(coppia(9), "<nessuna>/<nessuna>");
    EXPECT_EQ(gCliAbbinamento, 0);
}

TEST_F(AbbinamentiTest, AnUnreadableTableLeavesAnEmptyScreen)
{
    gDbDati.execute(QStringLiteral("DROP TABLE AbbVisite"));
    box.answer(vb::vbRetry);
    box.answer(vb::vbCancel);
    apriSchermo(Schermo::Abbinamenti);
    ASSERT_EQ(box.boxes().size(), 2U);
    EXPECT_EQ(box.lastBox().title, "ERRORE IN APERTURA TABELLA ABBINAMENTI VISITE");
    EXPECT_EQ(schermo->Combo1->count(), 0);
    EXPECT_TRUE(schermo->LbTitolo[2]->text().isEmpty());
    schermo->CmdI[1]->click();
    schermo->CmdI[0]->click();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(box.boxes().size(), 2U);
}

// A client picked in the box and stored by the screen's own button is done with: "&USCITA" then
// asks nothing, on the pairing screen as on the group screen.
TEST_F(AbbinamentiTest, WhatTheButtonStoredIsNoWorkToConfirm)
{
    const struct {
        const char *nome;
        Schermo quale;
    } casi[] = {{"ABBINA", Schermo::Abbinamenti}, {"ASSOCIA", Schermo::GesTeam}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(c.quale);
        const int voce = schermo->Combo1->findData(3);
        ASSERT_GE(voce, 0);
        schermo->Combo1->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        schermo->Combo1->setCurrentIndex(voce);
        emit schermo->Combo1->activated(voce);
        QTest::mouseClick(schermo->CmdI[1], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(membri().contains(3));
        const std::size_t prima = box.boxes().size();
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), prima);
        EXPECT_FALSE(schermo->isVisible());
        schermo.reset();
    }
}

TEST_F(AbbinamentiTest, GroupsFromTheScreen)
{
    registro.membroSquadra(3, 2);
    registro.membroSquadra(3, 4);
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '3' WHERE CliCodice IN (2, 4)"));
    apriSchermo(Schermo::GesTeam);
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE DI GRUPPI");
    EXPECT_EQ(schermo->LbTitolo[2]->text(), "4");
    EXPECT_EQ(schermo->List1->count(), 0);
    EXPECT_EQ(schermo->CmdI[1]->text(), "&ASSOCIA");
    // Opening for a client in no group leaves his extended name alone.
    EXPECT_EQ(gCliRagsocEstesa.trimmed(), "DETTO ROSSI");

    // A client from a group of two: that group is dissolved, both are labelled.
    box.answer(vb::vbYes);
    scegli(2);
    schermo->CmdI[1]->click();
    EXPECT_EQ(box.lastBox().prompt, "CLIENTE GIA' CON LA SQUADRA (3)\nCONFERMI LA NUOVA ASSOCIAZIONE?");
    EXPECT_EQ(gruppo(1), "4/4");
    EXPECT_EQ(gruppo(2), "4/4");
    EXPECT_EQ(gruppo(4), "<nessuna>/ ");
    EXPECT_EQ(gCliRagsocEstesa.trimmed(), "4");
    // A client of no group joins without a question.
    scegli(3);
    QTest::keyClick(schermo->Combo1, Qt::Key_Return);
    EXPECT_EQ(membri(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(box.boxes().size(), 1U);

    // The current client leaves a group of three: the others keep their labels, his record's is blank.
    scegliMembro(1);
    box.answer(vb::vbYes);
    schermo->CmdI[1]->click();
    EXPECT_EQ(gruppo(1), "<nessuna>/ ");
    EXPECT_EQ(gruppo(2), "4/4");
    EXPECT_EQ(gruppo(3), "4/4");
    EXPECT_TRUE(gCliRagsocEstesa.trimmed().isEmpty());
    EXPECT_EQ(membri(), (QList<int>{2, 3}));
    // One of two leaves: the group is dissolved.
    scegliMembro(3);
    box.answer(vb::vbYes);
    QTest::keyClick(schermo->List1, Qt::Key_Delete);
    EXPECT_EQ(gruppo(2), "<nessuna>/ ");
    EXPECT_EQ(gruppo(3), "<nessuna>/ ");
    EXPECT_EQ(schermo->List1->count(), 0);
    EXPECT_EQ(box.pendingAnswers(), 0);
}

} // namespace

// The record's stored client deleted by another operator before the pairing or group screen read
// him: a client whose row was not found is told as deleted, never as not yet stored, and nothing
// is written for the client picked either.
TEST_F(AbbinamentiTest, UnClienteCancellatoPrimaDellaLetturaNonVieneDettoNonMemorizzato)
{
    const struct {
        const char *nome;
        Schermo quale;
        QString tabella;
    } casi[] = {{"ABBINA", Schermo::Abbinamenti, QStringLiteral("AbbVisite WHERE AbbCliente")},
                {"ASSOCIA", Schermo::GesTeam, QStringLiteral("Squadre WHERE Cliente")}};
    gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(c.quale);
        box.answer(vb::vbOK);
        const std::size_t prima = box.boxes().size();
        scegli(4);
        schermo->CmdI[1]->click();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_TRUE(box.lastBox().prompt.contains("IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE"))
            << box.lastBox().prompt;
        EXPECT_FALSE(box.lastBox().prompt.contains("MEMORIZZATO")) << box.lastBox().prompt;
        EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabella + QStringLiteral(" = ?"), 4),
                  "0");
        schermo.reset();
    }
}
