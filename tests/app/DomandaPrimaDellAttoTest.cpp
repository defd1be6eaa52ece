// A box whose check asks a question and, either answer, keeps the typed date and sends the focus
// on (as an old date's confirmation does), typed and never left; then a control acted on by each
// route. The answer decides for every route alike: the question comes once, and the act happens
// once or, where the answer keeps the press, not at all, but never on one route and not another.
#include "platform/forms/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "ui/CampoTesto.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

using namespace nivaro;

namespace domanda_prima_dell_atto
{

class Scheda : public Schermata
{
  public:
    Scheda() : Schermata(QStringLiteral("SchedaDomanda"))
    {
        impostaPiazzamento(Piazzamento::Libera);
        resize(400, 300);
        data = new QLineEdit(this);
        importo = new QLineEdit(this);
        conferma = new QPushButton(QStringLiteral("&CONFERMA"), this);
        uscita = new QPushButton(QStringLiteral("&USCITA"), this);
        data->setGeometry(10, 10, 100, 24);
        importo->setGeometry(10, 40, 100, 24);
        conferma->setGeometry(10, 80, 100, 28);
        uscita->setGeometry(10, 120, 100, 28);
        data->setText(QStringLiteral("2024"));
        CampoTesto::applica(data, Filtro::Cifre)->impostaControlloUscita([this] {
            if (data->text().trimmed().toInt() >= 2024) return;
            ++domande;
            const int r = forms::MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), forms::vbYesNo);
            // Either answer keeps the date: Yes goes on to the amount, No back to the date's start.
            importo->setFocus(Qt::OtherFocusReason);
            (void)r;
        });
        CampoTesto::applica(importo, Filtro::Cifre);
        connect(conferma, &QPushButton::clicked, this, [this] { ++atti; });
    }
    QLineEdit *data = nullptr;
    QLineEdit *importo = nullptr;
    QPushButton *conferma = nullptr;
    QPushButton *uscita = nullptr;
    int atti = 0;
    int domande = 0;
};

enum class Via { ClicRapido, ClicTenuto, Spazio, Invio, Accesso, AccessoConUscitaTenuta };

void Gira()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void Agisci(Scheda &s, Via via)
{
    QPushButton *b = s.conferma;
    const QPoint centro = b->rect().center();
    switch (via) {
    case Via::ClicRapido:
        QTest::mouseClick(b, Qt::LeftButton, {}, centro);
        break;
    case Via::ClicTenuto:
        QTest::mousePress(b, Qt::LeftButton, {}, centro);
        Gira();
        QTest::mouseRelease(b, Qt::LeftButton, {}, centro);
        break;
    case Via::Spazio:
        // The keys go where the focus is, as the keyboard's do: a check run as Tab left the box
        // may have sent it on.
        b->setFocus(Qt::TabFocusReason);
        QTest::keyPress(s.windowHandle(), Qt::Key_Space);
        QTest::keyRelease(s.windowHandle(), Qt::Key_Space);
        break;
    case Via::Invio:
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.windowHandle(), Qt::Key_Return);
        break;
    case Via::Accesso:
    case Via::AccessoConUscitaTenuta: {
        const bool tenuta = via == Via::AccessoConUscitaTenuta;
        if (tenuta) {
            QTest::mousePress(s.uscita, Qt::LeftButton, {}, s.uscita->rect().center());
            Gira();
        }
        QTest::keyClick(s.windowHandle(), Qt::Key_C, Qt::AltModifier);
        Gira();
        if (tenuta) QTest::mouseRelease(s.uscita, Qt::LeftButton, {}, QPoint(-20, -20));
        break;
    }
    }
    (void)QTest::qWaitFor([&] { return !b->isDown(); });
    Gira();
}

TEST(DomandaPrimaDellAtto, LaRispostaDecideAlloStessoModoPerOgniVia)
{
    const std::pair<Via, const char *> vie[] = {
        {Via::ClicRapido, "quick click"}, {Via::ClicTenuto, "held click"},
        {Via::Spazio, "Space"},           {Via::Invio, "Enter"},
        {Via::Accesso, "access key"},     {Via::AccessoConUscitaTenuta, "access key, exit held"}};
    for (const int risposta : {forms::vbYes, forms::vbNo}) {
        std::map<int, std::string> esiti;
        for (const auto &[via, nome] : vie) {
            const std::string caso = std::string(nome) + (risposta == forms::vbYes ? ", Yes" : ", No");
            SCOPED_TRACE(caso);
            testsupport::ScriptedDialogs dialoghi;
            dialoghi.answer(risposta);
            {
                Scheda s;
                s.show();
                QApplication::setActiveWindow(&s);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
                s.data->setFocus(Qt::MouseFocusReason);
                Gira();
                s.data->selectAll();
                QTest::keyClicks(s.data, QStringLiteral("2020"));
                Agisci(s, via);
                EXPECT_EQ(s.domande, 1);
                EXPECT_EQ(dialoghi.pendingAnswers(), 0);
                EXPECT_LE(s.atti, 1) << "acted twice";
                esiti[s.atti] += caso + "; ";
                s.hide();
            }
            Gira();
        }
        EXPECT_EQ(esiti.size(), 1u) << "acted: " << esiti[1] << "\nnot acted: " << esiti[0];
    }
}

} // namespace domanda_prima_dell_atto
