#pragma once
// The client record screen on a fresh installation: the installation opened as the program opens
// it, the record's process-wide values at rest, the clients' screens registered, and the screen
// driven as the user drives it. A box nobody expected fails the test instead of waiting for a click.
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/GlobaliDati.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace testclienti
{

class AmbienteScheda : public testdati::AmbienteDati
{
  protected:
    // Opens the installation (whatever is to happen before, such as another process starting, is
    // done by then) and readies the record screen.
    void apriPerLaScheda()
    {
        apri();
        nessunBox = std::make_unique<testsupport::ScriptedDialogs>();
        nivaro::gDaGesCliC = false;
        nivaro::gClienteSalvato = false;
        nivaro::gParametro = 0;
        nivaro::gInRicerca = false;
        nivaro::RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        nessunBox.reset();
        AmbienteDati::TearDown();
    }

    // The record opened as its callers open it, on `codice` (0: no client), shown and active.
    void apriSchermo(std::int32_t codice = 0)
    {
        nivaro::gCodCliente = codice;
        schermo.reset(static_cast<nivaro::GesCliC *>(nivaro::Schermi().crea(nivaro::Schermo::GesCliC)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    // The record opened without a client and `codice` typed in its code box: the boxes take
    // changes and CONFERMA saves them (opened for a given client they only show it).
    void apriPerModificare(std::int32_t codice)
    {
        apriSchermo();
        scriviELascia(0, QString::number(codice));
    }
    QLineEdit *txt(int i) const { return schermo->Txt[std::size_t(i)]; }
    // Focus to the box, its text replaced, then Tab: the box is left as the user leaves it.
    void scriviELascia(int casella, const QString &testo)
    {
        txt(casella)->setFocus();
        QApplication::processEvents();
        txt(casella)->setText(testo);
        QTest::keyClick(txt(casella), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<testsupport::ScriptedDialogs> nessunBox;
    std::unique_ptr<nivaro::GesCliC> schermo;
};

} // namespace testclienti
