/*
 * Checks how a screen code becomes a screen object and how a modal screen is run from opening to
 * destruction. Tests of creation alone use a registry of their own, while those of MostraModale
 * work through the shared one that Schermi() returns, so a factory put there has to be taken out
 * again before the test ends. The user is played by ScriptedDialogs, whose handler for a named
 * dialog looks at it while it is up and returns the code it closes with.
 */
#include "ui/RegistroSchermi.h"

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

TEST(RegistroSchermi, SenzaFabbricaApreIlSegnapostoConNomeETitolo)
{
    RegistroSchermi registro;
    // Made with no parent, so the test owns the placeholder and the smart pointer deletes it.
    std::unique_ptr<Schermata> s(registro.crea(Schermo::PersCliente));
    ASSERT_NE(dynamic_cast<SchermoSegnaposto *>(s.get()), nullptr);
    EXPECT_EQ(s->objectName(), QStringLiteral("PersCliente"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE"));
    // The user is told the screen is not there yet, under its caption.
    const auto *avviso = s->findChild<QLabel *>(QStringLiteral("lblNonDisponibile"));
    ASSERT_NE(avviso, nullptr);
    EXPECT_EQ(avviso->text(), QStringLiteral("Schermata non ancora realizzata in questa versione."));
    ASSERT_NE(s->bottoneUscita(), nullptr);
    EXPECT_EQ(s->bottoneUscita()->text(), QStringLiteral("&USCITA"));
    EXPECT_FALSE(registro.registrato(Schermo::PersCliente));
}

TEST(RegistroSchermi, LaFabbricaRegistrataSostituisceIlSegnapostoFinoAllaRimozione)
{
    RegistroSchermi registro;
    QWidget *genitoreVisto = nullptr;
    registro.registra(Schermo::CkPersCl, [&](QWidget *genitore) {
        genitoreVisto = genitore;
        return new Schermata(QStringLiteral("CkPersCl"), genitore);
    });
    ASSERT_TRUE(registro.registrato(Schermo::CkPersCl));
    QWidget genitore;
    // Here the parent owns the screen and deletes it at the end of the test, so the raw pointer
    // must not be deleted as well.
    Schermata *s = registro.crea(Schermo::CkPersCl, &genitore);
    EXPECT_EQ(dynamic_cast<SchermoSegnaposto *>(s), nullptr);
    EXPECT_EQ(genitoreVisto, &genitore);
    EXPECT_EQ(s->parent(), &genitore);

    // Registering an empty function removes the factory, and the next crea falls back to the
    // placeholder.
    registro.registra(Schermo::CkPersCl, {});
    EXPECT_FALSE(registro.registrato(Schermo::CkPersCl));
    std::unique_ptr<Schermata> segnaposto(registro.crea(Schermo::CkPersCl));
    EXPECT_NE(dynamic_cast<SchermoSegnaposto *>(segnaposto.get()), nullptr);
}

TEST(RegistroSchermi, MostraModalePreparaMostraSopraIlGenitoreEDistruggeLoSchermo)
{
    testsupport::ScriptedDialogs dialoghi;
    Schermi().registra(Schermo::EleVisit, [](QWidget *genitore) {
        auto *s = new Schermata(QStringLiteral("EleVisit"), genitore);
        s->setWindowTitle(QStringLiteral("nuovo"));
        return s;
    });
    QWidget genitore;
    // Turns null by itself when the dialog is destroyed, so it can be examined after MostraModale
    // has returned.
    QPointer<QDialog> mostrato;
    QString titoloMostrato;
    dialoghi.onModal(QStringLiteral("EleVisit"), [&](QDialog &d) {
        mostrato = &d;
        titoloMostrato = d.windowTitle();
        EXPECT_EQ(d.parent(), &genitore);
        return int(QDialog::Accepted);
    });
    // The last argument runs on the finished screen before it is shown: the factory sets "nuovo",
    // this replaces it, and the handler already sees "preparato".
    MostraModale(Schermo::EleVisit, &genitore,
                 [](Schermata &s) { s.setWindowTitle(QStringLiteral("preparato")); });
    Schermi().registra(Schermo::EleVisit, {});
    EXPECT_EQ(titoloMostrato, QStringLiteral("preparato"));
    // Gone when it closes, not left behind as the parent's child.
    EXPECT_TRUE(mostrato.isNull());
    EXPECT_TRUE(genitore.findChildren<QDialog *>().isEmpty());
    EXPECT_EQ(dialoghi.modalsShown().size(), 1u);
}

// A modal screen that closes leaving no control with the focus (as over a screen in the MDI area)
// gives it back to the control that had it, so that the caller's keys (F2) reach it again.
TEST(RegistroSchermi, MostraModaleRidaIlFuocoAlControlloCheLAveva)
{
    testsupport::ScriptedDialogs dialoghi;
    QWidget genitore;
    auto *campo = new QLineEdit(&genitore);
    genitore.show();
    genitore.activateWindow();
    campo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), campo);
    dialoghi.onModal(QStringLiteral("EleVisit"), [](QDialog &) {
        QApplication::focusWidget()->clearFocus();
        return int(QDialog::Rejected);
    });
    MostraModale(Schermo::EleVisit, &genitore);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // The focus is still nowhere when MostraModale returns; it comes back only once the pending
    // events are processed.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

TEST(RegistroSchermi, CodiciDegliSchermiIniziali)
{
    const Schermo attesi[] = {Schermo::CkPersCl, Schermo::PersCliente, Schermo::GesPerformance,
                              Schermo::PersClAu, Schermo::PersPort};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(SchermoIniziale(c), attesi[c]) << c;
    // Codes outside 0 to 4 give no value instead of some default screen.
    EXPECT_EQ(SchermoIniziale(-1), std::nullopt);
    EXPECT_EQ(SchermoIniziale(5), std::nullopt);
    EXPECT_EQ(SchermoIniziale(9), std::nullopt);
}

} // namespace
