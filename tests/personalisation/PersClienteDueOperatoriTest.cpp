// The personalisation screen shows client 123 ROSSI MARIO and opens the movements of a mandate;
// while they are up another copy of the program, a process of its own, edits ROSSI's record, deletes
// him, or deletes him and gives his code to VERDI. Back with a movement saved, the screen refills
// ROSSI's figures only while his record is still under the code: gone, it says so once and holds no
// client (never VERDI under ROSSI's figures).
#include "personalisation/AmbientePersCliente.h"
#include "personalisation/PersCliente.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Strings.h"
#include "support/AltroOperatore.h"
#include "support/BoxModali.h"
#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace nivaro;

namespace persclientedueoperatori
{

struct Caso {
    const char *nome;
    const char *sql; // what the other copy does while the movements are up
    const char *poi; // and then, or null
    bool andato;     // ROSSI's record is no longer under code 123 after it
};

// GoogleTest finds this by the namespace of Caso, so it has to stay beside the struct. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class PersClienteDueOperatori : public ::testing::TestWithParam<Caso>
{
  protected:
    // The book is written before the program opens the database, and the other copy's steps are
    // fixed here, although they run later from inside the test. The clock is stopped at noon of
    // one day so that periods do not depend on the day of the run.
    void SetUp() override
    {
        ImpostaOrologio([] { return vb::Date(vb::DateSerial(2026, 12, 12).serial() + 0.5); });
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        // Deleting the client leaves mandate M1 without its holder, which has to be declared as
        // expected here.
        fx->ammettiOrfani(
            "the other operator deletes client 123 alone, perhaps making a new one under his code");
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'ROSSI MARIO')"));
        fx->esegui(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta) "
                                  "VALUES ('0001', 'FONDO 0001', 'AZIONARI', 'A', 'EUR')"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 1, 10).serial(), 1000, 100,
                         {.indice = 10});
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2025, 6, 1).serial(), 12);
        std::vector<testsupport::AltroOperatore::Passo> passi{
            testsupport::ScriveSql(dao::Role::Dati, GetParam().sql)};
        // The second step exists in one case only, so the test must ask for step 1 under the same
        // condition.
        if (GetParam().poi) passi.push_back(testsupport::ScriveSql(dao::Role::Dati, GetParam().poi));
        altro = testsupport::AltroOperatoreSu(*fx, std::move(passi));
        testpers::ImpostaGlobaliPersCliente(cartella);
        // Catches a message raised while the database opens, which would otherwise leave the test
        // waiting on a box.
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    void TearDown() override
    {
        // The other process goes first, while the installation it works on still exists. The
        // program's shared tables and its database are closed next, and the installation is
        // removed after both.
        altro.reset();
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        ImpostaOrologio({});
    }

    // Members are built in this order and destroyed in reverse, so this one is there before the
    // others and outlives them.
    testsupport::IstantaneaGlobali istantanea;
    std::unique_ptr<testsupport::Installazione> fx;
    // The handle is looked up at each use: the fixture's until ApriDataBase has run, the program's
    // from then on.
    testsupport::Registro libro{[this] { return gDbDati.isValid() ? gDbDati : fx->work(); }};
    testsupport::TempDir cartella;
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_P(PersClienteDueOperatori, AlRitornoDaiMovimentiVaPerLaRigaAnalizzata)
{
    const Caso &c = GetParam();
    testsupport::ScriptedDialogs box;
    // If the movements never open, this text is still here and the later check on passo fails. An
    // empty string means the other copy's steps went through.
    QString passo = QStringLiteral("<movimenti non aperti>");
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        passo = altro->esegui(0);
        if (passo.isEmpty() && c.poi) passo = altro->esegui(1);
        // Tells the screen on its return that something was saved, which is what makes it fill the
        // figures again and look at the client's record.
        gDatiModificati = 1; // a movement saved there
        return 0;
    });
    PersCliente s;
    testapp::attiva(s);
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    s.Txt[1]->setText(QStringLiteral("123"));
    s.Txt[2]->setFocus();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(vb::Trim(s.Txt[2]->text()), QStringLiteral("ROSSI MARIO"));
    // Two rows at the top of the grid and then the one mandate, so M1 is in row 2, where the
    // double click is aimed.
    ASSERT_EQ(s.Grid1->Rows(), 3);
    // The identity of the record, kept apart from its code. After a delete and a new insert the
    // code 123 exists again, and this value is what still tells ROSSI from VERDI.
    const long long rossi = s.clienteSchermo().identita;
    ASSERT_GT(rossi, 0);

    // The answer is queued before the click, because the message comes up while the double click
    // is still being handled.
    if (c.andato) box.answer(forms::vbOK);
    const QRect cella = s.Grid1->cellRect(2, 1);
    ASSERT_FALSE(cella.isEmpty());
    const QPointF dove(cella.center());
    const QPointF globale = s.Grid1->viewport()->mapToGlobal(dove);
    QMouseEvent premuto(QEvent::MouseButtonPress, dove, globale, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, dove, globale, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // A press comes before the double click, as it does with a real mouse, so the grid has its
    // current cell when the window opens.
    QApplication::sendEvent(s.Grid1->viewport(), &premuto);
    QApplication::sendEvent(s.Grid1->viewport(), &doppio);
    ASSERT_EQ(passo, QString());

    if (c.andato) {
        // Exactly one message, also in the case where the code has been given to VERDI and a
        // search by code would find a record.
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt,
                  QStringLiteral("IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
        EXPECT_EQ(s.Txt[1]->text(), QString()) << "the screen still holds a client under code 123";
        EXPECT_EQ(s.Txt[2]->text(), QString());
        EXPECT_EQ(s.clienteSchermo().codice, 0);
        EXPECT_TRUE(s.Grid1->isHidden()) << "ROSSI's figures still shown";
    } else {
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        EXPECT_EQ(s.clienteSchermo().codice, 123);
        // An edited record keeps its identity, so the screen stays on ROSSI without a word.
        EXPECT_EQ(s.clienteSchermo().identita, rossi);
        EXPECT_EQ(s.Grid1->Rows(), 3);
        EXPECT_FALSE(s.Grid1->isHidden());
    }
}

const Caso kCasi[] = {
    {"solo modificato", "UPDATE Clienti SET CliIndirizzo = 'VIA NUOVA 1' WHERE CliCodice = 123", nullptr,
     false},
    {"cancellato", "DELETE FROM Clienti WHERE CliCodice = 123", nullptr, true},
    {"cancellato e rifatto", "DELETE FROM Clienti WHERE CliCodice = 123",
     "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'VERDI')", true},
};

INSTANTIATE_TEST_SUITE_P(Casi, PersClienteDueOperatori, ::testing::ValuesIn(kCasi),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             std::string n = i.param.nome;
                             // GoogleTest accepts only letters, digits and underscores in the name
                             // of a parameter case, so the spaces have to go.
                             for (char &ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

} // namespace persclientedueoperatori
