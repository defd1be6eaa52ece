// The check of a code box: the look-up runs under the hourglass, whatever it finds, and the
// hourglass is gone once the answer is back.
#include "ui/ControlloCodice.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Hourglass.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QTimer>

using namespace nivaro;

namespace
{

class ControlloCodiceTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('VER', 'VERSAMENTO', '+')");
        apri();
    }
};

TEST_F(ControlloCodiceTest, LaClessidraCopreLaRicerca)
{
    const struct {
        const char *nome;
        const char *tabella;
        const char *codice;
        int obbligatorio;
        bool errato;
    } casi[] = {
        {"codice vuoto obbligatorio", "TabCausali", " ", 1, true},
        {"codice trovato", "TabCausali", "VER", 1, false},
        {"codice sconosciuto", "TabCausali", "XYZ", 0, true},
        {"tabella che non si apre", "TabNonCe", "A", 0, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gNomeTabella = QString::fromLatin1(c.tabella);
        gCodiceScelto = QString::fromLatin1(c.codice);
        testsupport::ScriptedDialogs box;
        if (gNomeTabella == QStringLiteral("TabNonCe")) box.answer(forms::vbCancel);
        // Events run while the hourglass goes on: what the user sees during the look-up.
        bool durante = false;
        QTimer::singleShot(0, [&] { durante = forms::hourglassShown(); });
        EXPECT_EQ(ControllaCodice(c.obbligatorio), c.errato);
        const bool dopo = forms::hourglassShown();
        QApplication::processEvents(); // a look-up that let no event run: the timer fires now
        EXPECT_TRUE(durante);
        EXPECT_FALSE(dopo);
        EXPECT_EQ(box.pendingAnswers(), 0);
    }
}

} // namespace
