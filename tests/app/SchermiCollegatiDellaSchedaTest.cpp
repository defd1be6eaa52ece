// Every screen the client record opens, run for real over three clients: a new one still being
// typed, a stored one typed into the record (his address changed, not yet confirmed), and a stored
// one whose row another operator deleted while the record showed him. Only the new client is asked
// to be stored first; the screen then writes for him as for any stored client, and back from it
// the record keeps what was typed with nothing to ask.
#include "agenda/EleAppun.h"
#include "agenda/SchedaConSchermiCollegati.h"
#include "platform/forms/Dialogs.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "visits/GesVisit.h"
#include "visits/SchermiVisite.h"
#include "visits/SchermoAbbinati.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <vector>

using namespace nivaro;

namespace
{

constexpr std::int32_t kSocio = 7; // the client paired or grouped with the record's

// The texts a screen shows: its title, its labels and its boxes.
QStringList testiMostrati(const QWidget &w)
{
    QStringList r{w.windowTitle()};
    for (const QLabel *l : w.findChildren<QLabel *>())
        if (l->isVisibleTo(&w)) r << l->text();
    for (const QLineEdit *e : w.findChildren<QLineEdit *>())
        if (e->isVisibleTo(&w)) r << e->text();
    return r;
}

// The pairing or group screen: the partner picked, then the action button.
int abbinaSocio(QDialog &d, QStringList &mostrati)
{
    auto &s = static_cast<SchermoAbbinati &>(d);
    testapp::attiva(s);
    mostrati << testiMostrati(s);
    s.Combo1->setFocus();
    QApplication::processEvents();
    s.Combo1->setCurrentIndex(s.Combo1->findData(int(kSocio)));
    EXPECT_GE(s.Combo1->currentIndex(), 0);
    s.CmdI[1]->click();
    QApplication::processEvents();
    return QDialog::Rejected;
}

// The visits screen: "&INSERISCI", today's visit as proposed, its "&CONFERMA".
int inserisciVisita(QDialog &d, QStringList &mostrati)
{
    auto &s = static_cast<GesVisit &>(d);
    testapp::attiva(s);
    s.cmdCli[4]->click();
    QApplication::processEvents();
    EXPECT_TRUE(s.pctModifica->isVisible());
    mostrati << testiMostrati(s);
    s.cmdCli[2]->click();
    QApplication::processEvents();
    EXPECT_FALSE(s.pctModifica->isVisible()) << "the visit was not written";
    return QDialog::Rejected;
}

// The appointment list: "&Nuovo", the intervention typed, the panel's "&CONFERMA".
int nuovoAppuntamento(QDialog &d, QStringList &mostrati)
{
    auto &s = static_cast<EleAppun &>(d);
    testapp::attiva(s);
    s.Mu_new->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(s.pctGest->isVisible());
    mostrati << testiMostrati(*s.pctGest);
    s.Txt[16]->setText(QStringLiteral("VIS"));
    s.cmdCli[1]->click();
    QApplication::processEvents();
    EXPECT_FALSE(s.pctGest->isVisible()) << "the appointment was not written";
    return QDialog::Rejected;
}

class SchermiCollegatiDellaSchedaTest : public testclienti::SchedaConSchermiCollegati
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        altro = testsupport::AltroOperatoreSu(
            *fx, {testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Clienti WHERE CliCodice = 42")});
        apriPerLaScheda();
        RegistraSchermiAgenda();
        RegistraSchermiVisite();
        libro.tipoIntervento("VIS", "VISITA", 255);
    }
};

TEST_F(SchermiCollegatiDellaSchedaTest, UnClienteNonMemorizzatoEUnoCancellatoSuOgniSchermoCollegato)
{
    enum class Scheda { Nuova, Digitata, Cancellata };
    // The interventions' and the month's reasons' screen: "VISITA" added and confirmed.
    const auto elencoInterventi = [](QDialog &d, QStringList &mostrati) {
        mostrati << testiMostrati(d);
        return aggiungiVisitaEConferma(d);
    };
    using Scritto = std::function<QString(std::int32_t)>;
    const struct Collegato {
        const char *nome;
        QString schermo;                          // the screen opened, by its name
        std::function<QWidget *(GesCliC &)> dove; // what the user presses on the record
        // What he does there, and what the screen showed him as he did it.
        std::function<int(QDialog &, QStringList &)> lavoro;
        Scritto scritto; // what that wrote for the client
        QString atteso;
        bool nominato; // the screen names the client
    } collegati[] = {
        {"appuntamenti", QStringLiteral("EleAppun"), [](GesCliC &g) { return g.cmdAppuntamenti; },
         &nuovoAppuntamento,
         [this](std::int32_t c) {
             return codici(QStringLiteral("SELECT ApAzione FROM Appuntamenti WHERE ApCliente = ? AND "
                                          "ApData > 400 AND ApDelete < 'S'"),
                           c);
         },
         QStringLiteral("VIS"), true},
        {"visite", QStringLiteral("GesVisit"), [](GesCliC &g) { return g.cmdVisite; }, &inserisciVisita,
         [this](std::int32_t c) {
             return codici(QStringLiteral("SELECT 'VISITA' FROM VisiteN WHERE VsCliente = ?"), c);
         },
         QStringLiteral("VISITA"), true},
        {"abbinamento", QStringLiteral("Abbinamenti"), [](GesCliC &g) { return g.cmdAbbin; }, &abbinaSocio,
         [this](std::int32_t c) {
             return codici(QStringLiteral("SELECT 'ABBINATO' FROM AbbVisite WHERE AbbCliente = ?"), c,
                           gDbDati);
         },
         QStringLiteral("ABBINATO"), true},
        {"gruppo", QStringLiteral("GesTeam"), [](GesCliC &g) { return g.cmdTeam; }, &abbinaSocio,
         [this](std::int32_t c) {
             return codici(QStringLiteral("SELECT 'GRUPPO' FROM Squadre WHERE Cliente = ?"), c, gDbDati);
         },
         QStringLiteral("GRUPPO"), true},
        {"interventi", QStringLiteral("InsAzion"), [](GesCliC &g) { return g.cmdAzione; }, elencoInterventi,
         [this](std::int32_t c) { return interventi(c); }, QStringLiteral("VIS"), true},
        {"mese", QStringLiteral("InsAssis"),
         [](GesCliC &g) { return g.Txt[std::size_t(clienti::kPrimoMese)]; }, elencoInterventi,
         [this](std::int32_t c) { return motiviGennaio(c); }, QStringLiteral("VIS"), false},
    };
    for (const Scheda scheda : {Scheda::Nuova, Scheda::Digitata, Scheda::Cancellata})
        for (const Collegato &collegato : collegati)
            for (const bool si : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "scheda " << int(scheda) << ", " << collegato.nome << (si ? ", Si" : ", No"));
                for (const char *tabella : {"Azioni", "Appuntamenti", "VisiteN"})
                    esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
                esegui(QStringLiteral("DELETE FROM AbbVisite"));
                esegui(QStringLiteral("DELETE FROM Squadre"));
                esegui(QStringLiteral("DELETE FROM Clienti"));
                libro.cliente(42, QStringLiteral("ROSSI MARIO"));
                libro.cliente(kSocio, QStringLiteral("BIANCHI ANNA"));
                nessunMese();
                std::int32_t codice = 42;
                QString nome = QStringLiteral("ROSSI MARIO");
                if (scheda == Scheda::Nuova) {
                    nome = QStringLiteral("NUOVO CLIENTE");
                    codice = nuovoCliente(nome);
                } else {
                    apriPerModificare(42);
                    txt(5)->setFocus(Qt::MouseFocusReason);
                    QApplication::processEvents();
                    txt(5)->selectAll();
                    QTest::keyClicks(txt(5), QStringLiteral("VIA NUOVA"));
                    QApplication::processEvents();
                }
                if (scheda == Scheda::Cancellata) {
                    ASSERT_EQ(altro->eseguiInPausa(0), QString());
                }

                const bool chiede = scheda == Scheda::Nuova;
                const bool scrive = scheda == Scheda::Digitata || (chiede && si);
                testsupport::ScriptedDialogs box;
                if (chiede) box.answer(si ? forms::vbYes : forms::vbNo);
                if (scheda == Scheda::Cancellata) box.answer(forms::vbOK);
                QStringList mostrati;
                box.onModal(collegato.schermo, [&](QDialog &d) {
                    const int esito = collegato.lavoro(d, mostrati);
                    if (d.isVisible()) esceConUscita(d);
                    return esito;
                });
                QTest::mouseClick(collegato.dove(*schermo), Qt::LeftButton);
                QApplication::processEvents();

                QStringList domande;
                for (const auto &b : box.boxes())
                    domande << b.prompt;
                QStringList attese;
                if (chiede) attese << domandaMemorizzo();
                if (scheda == Scheda::Cancellata)
                    attese << QStringLiteral("IL CLIENTE 42 E' STATO CANCELLATO DA UN ALTRO UTENTE");
                EXPECT_EQ(domande, attese);
                EXPECT_EQ(box.modalsShown().size(), scrive ? 1u : 0u);
                EXPECT_FALSE(mostrati.join('|').contains(QStringLiteral("???"))) << mostrati.join('|');
                if (scrive && collegato.nominato) {
                    EXPECT_TRUE(mostrati.join('|').contains(nome)) << mostrati.join('|');
                }

                // The client and what the screen wrote for him stand together or not at all.
                EXPECT_EQ(collegato.scritto(codice), scrive ? collegato.atteso : QString());
                EXPECT_EQ(righeClienti(codice), scheda == Scheda::Cancellata || (chiede && !si) ? 0 : 1);
                EXPECT_EQ(schermo->mesePianificato(1), QString(collegato.nome) == "mese" && scrive);

                // Back on the record: what was typed is still there, and its save stores it.
                EXPECT_EQ(txt(3)->text().trimmed(), nome);
                if (scheda != Scheda::Nuova) {
                    EXPECT_EQ(txt(5)->text().trimmed(), "VIA NUOVA");
                }
                if (scheda == Scheda::Digitata) {
                    testsupport::ScriptedDialogs conferma;
                    QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
                    QApplication::processEvents();
                    EXPECT_TRUE(conferma.boxes().empty()) << conferma.lastBox().prompt;
                    EXPECT_EQ(colonnaSalvata(QStringLiteral("CliIndirizzo"), 42), "VIA NUOVA");
                    EXPECT_EQ(collegato.scritto(codice), collegato.atteso);
                }
                schermo.reset();
            }
}

// The reasons' or the interventions' screen open when another operator deletes the record's
// client: its refusal names what it holds and says the client is gone once; nothing is written,
// and the month is shown as stored, grey.
TEST_F(SchermiCollegatiDellaSchedaTest, RifiutoDiUnoSchermoPerUnClienteCancellatoMentreEAperto)
{
    // The reasons' list still holds the reason added, which its exit asks about; the
    // interventions' list is read again after the refusal.
    const struct {
        const char *schermo;
        const char *voci;
        bool resta;
    } casi[] = {{"InsAssis", "Motivi", true}, {"InsAzion", "Interventi", false}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.schermo);
        libro.cliente(42, QStringLiteral("ROSSI MARIO"));
        nessunMese();
        apriPerModificare(42);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        if (caso.resta) box.answer(forms::vbYes);
        box.onModal(QString::fromLatin1(caso.schermo), [&](QDialog &d) {
            EXPECT_EQ(altro->eseguiInPausa(0), QString());
            auto &s = static_cast<ListaInterventi &>(d);
            if (aggiungiVisita(s)) QTest::mouseClick(s.cmdCli[1], Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(s.isVisible());
            return esceConUscita(d);
        });
        const bool mese = QLatin1String(caso.schermo) == QLatin1String("InsAssis");
        QTest::mouseClick(mese ? static_cast<QWidget *>(txt(clienti::kPrimoMese)) : schermo->cmdAzione,
                          Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), caso.resta ? 2u : 1u);
        if (caso.resta) {
            EXPECT_EQ(box.lastBox().prompt, domandaAbbandoni());
        }
        EXPECT_EQ(box.boxes()[0].prompt, QString::fromLatin1(caso.voci) +
                                             " non registrati: IL CLIENTE 42 E' STATO CANCELLATO DA UN "
                                             "ALTRO UTENTE\nNESSUNA MODIFICA SALVATA");
        EXPECT_FALSE(schermo->mesePianificato(1));
        EXPECT_EQ(motiviGennaio(42) + interventi(42), "");
        schermo.reset();
    }
}

// A new client's name typed and a grey month pressed at once: one question at a time, the box
// left first (the namesake question), then the month's, with the month grey under both. Yes to
// both stores him and the month turns green with its reason, and nothing is asked again when the
// focus moves on; a No leaves the client unstored and the month grey. A right press is no click.
TEST_F(SchermiCollegatiDellaSchedaTest, UnMeseDiUnClienteNuovoUnaDomandaAllaVolta)
{
    // Every box shown notes whether January was green under it.
    struct MeseSottoLeDomande : testsupport::ScriptedDialogs {
        std::function<bool()> verde;
        std::vector<bool> verdi;
        int messageBox(const forms::MessageBoxInfo &info) override
        {
            verdi.push_back(verde());
            return ScriptedDialogs::messageBox(info);
        }
    };
    const QString omonimi = QStringLiteral("Clienti omonimi");
    const struct {
        const char *nome;
        Qt::MouseButton tasto;
        std::vector<int> risposte; // to the namesake question, then to storing him
        QStringList titoli;        // of the questions asked, in order
        bool memorizzato;
        const char *nomeRimasto;
        const char *poi; // what moving on to another box says, if anything
    } casi[] = {
        {"omonimo Si, memorizzo Si",
         Qt::LeftButton,
         {forms::vbYes, forms::vbYes},
         {omonimi, QString()},
         true,
         "ROSSI MARIO",
         nullptr},
        {"omonimo Si, memorizzo No",
         Qt::LeftButton,
         {forms::vbYes, forms::vbNo},
         {omonimi, QString()},
         false,
         "ROSSI MARIO",
         nullptr},
        {"omonimo No", Qt::LeftButton, {forms::vbNo}, {omonimi}, false, "", "INDICARE LA RAGIONE SOCIALE"},
        {"tasto destro", Qt::RightButton, {forms::vbYes}, {omonimi}, false, "ROSSI MARIO", nullptr},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        esegui(QStringLiteral("DELETE FROM Appuntamenti"));
        esegui(QStringLiteral("DELETE FROM Clienti"));
        libro.cliente(42, QStringLiteral("ROSSI MARIO"));
        const std::int32_t codice = nuovoCliente(QString());
        txt(3)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(txt(3), QStringLiteral("ROSSI MARIO"));
        MeseSottoLeDomande box;
        box.verde = [&] { return schermo->mesePianificato(1); };
        for (const int r : caso.risposte)
            box.answer(r);
        if (caso.memorizzato) box.onModal(QStringLiteral("InsAssis"), &aggiungiVisitaEConferma);
        QTest::mouseClick(txt(clienti::kPrimoMese), caso.tasto);
        QApplication::processEvents();
        QApplication::processEvents();
        QStringList titoli;
        for (const auto &b : box.boxes())
            titoli << (b.title == omonimi ? b.title : QString());
        EXPECT_EQ(titoli, caso.titoli);
        if (box.boxes().size() == 2u) {
            EXPECT_EQ(box.boxes()[1].prompt, domandaMemorizzo());
        }
        EXPECT_EQ(box.verdi, std::vector<bool>(caso.titoli.size(), false));
        EXPECT_EQ(schermo->mesePianificato(1), caso.memorizzato);
        EXPECT_EQ(righeClienti(codice), caso.memorizzato ? 1 : 0);
        EXPECT_EQ(motiviGennaio(codice), caso.memorizzato ? "VIS" : "");
        if (caso.memorizzato) {
            EXPECT_EQ(colonnaSalvata(QStringLiteral("CliVisite"), codice).left(1), "S");
        }
        EXPECT_EQ(txt(3)->text().trimmed(), QLatin1String(caso.nomeRimasto));
        // On to another box: a name answered for is not asked about again (one put back empty
        // is refused as empty).
        const std::size_t prima = box.boxes().size();
        if (caso.poi) box.answer(forms::vbOK);
        txt(5)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        const std::size_t chieste = box.boxes().size();
        ASSERT_EQ(chieste, prima + (caso.poi ? 1u : 0u)) << box.lastBox().prompt;
        if (caso.poi) {
            EXPECT_EQ(box.lastBox().prompt, QLatin1String(caso.poi));
        }
        // Closed: stored with his month, nothing is left to ask about; not stored, his typed name is.
        const bool abbandona = !caso.memorizzato && *caso.nomeRimasto;
        if (abbandona) box.answer(forms::vbYes);
        testapp::chiudiFinestra(*schermo);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), chieste + (abbandona ? 1u : 0u)) << box.lastBox().prompt;
        if (abbandona) {
            EXPECT_EQ(box.lastBox().prompt, domandaAbbandoni());
        }
        EXPECT_FALSE(schermo->isVisible());
        schermo.reset();
    }
}

} // namespace
