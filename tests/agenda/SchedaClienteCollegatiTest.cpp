// The client record's month boxes and "&INTERVENTI" with the screens they open run for real: a new
// client is stored first when the user says so (and only then do his month's reasons or his
// interventions get rows), a stored one goes straight on; back from a linked screen the record
// reads nothing back, and dropped typing leaves it as it was before.
#include "agenda/SchedaConSchermiCollegati.h"
#include "platform/forms/Dialogs.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

const QString kMemorizzo = testclienti::SchedaConSchermiCollegati::domandaMemorizzo();
const QString kAbbandoni = testclienti::SchedaConSchermiCollegati::domandaAbbandoni();

class SchedaClienteCollegatiTest : public testclienti::SchedaConSchermiCollegati
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        apriPerLaScheda();
        RegistraSchermiAgenda();
        libro.tipoIntervento("VIS", "VISITA", 255);
        libro.cliente(42, QStringLiteral("ROSSI MARIO"));
        nessunMese();
    }

    // A grey month (`mese`) or "&INTERVENTI" on a client not stored, Yes to storing him, and the
    // save refused with `perche`: nothing opens and the month stays grey.
    void memorizzazioneRifiutata(bool mese, const QString &perche)
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(forms::vbOK);
        QTest::mouseClick(mese ? static_cast<QWidget *>(txt(clienti::kPrimoMese)) : schermo->cmdAzione,
                          Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[0].prompt, kMemorizzo);
        EXPECT_EQ(box.boxes()[1].prompt, perche);
        EXPECT_TRUE(box.modalsShown().empty());
        EXPECT_FALSE(schermo->mesePianificato(1));
    }
};

// {new client, stored client typed into the record, record opened for a client} x {a grey month
// and its reasons, "&INTERVENTI"} x {Yes, No to storing first}: only a new client is asked; Yes
// stores him with the record's own save and the step then writes as for a stored client; No
// writes nothing, and the month stays grey. The new client's row and his rows stand together or
// not at all.
TEST_F(SchedaClienteCollegatiTest, MeseEInterventiDiUnClienteNonAncoraMemorizzato)
{
    enum class Scheda { Nuova, Digitata, Aperta };
    enum class Passo { Mese, Interventi };
    for (const Scheda scheda : {Scheda::Nuova, Scheda::Digitata, Scheda::Aperta})
        for (const Passo passo : {Passo::Mese, Passo::Interventi})
            for (const bool si : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "scheda " << int(scheda) << " passo " << int(passo) << (si ? " Si" : " No"));
                esegui(QStringLiteral("DELETE FROM Azioni"));
                esegui(QStringLiteral("DELETE FROM Appuntamenti"));
                esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice <> 42"));
                nessunMese();
                std::int32_t codice = 42;
                if (scheda == Scheda::Nuova)
                    codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
                else if (scheda == Scheda::Digitata)
                    apriPerModificare(42);
                else
                    apriSchermo(42);
                ASSERT_FALSE(schermo->mesePianificato(1));
                const bool chiede = scheda == Scheda::Nuova;
                const bool scrive = !chiede || si;
                testsupport::ScriptedDialogs box;
                if (chiede) box.answer(si ? forms::vbYes : forms::vbNo);
                if (scrive)
                    box.onModal(passo == Passo::Mese ? QStringLiteral("InsAssis")
                                                     : QStringLiteral("InsAzion"),
                                &aggiungiVisitaEConferma);
                if (passo == Passo::Mese)
                    QTest::mouseClick(txt(clienti::kPrimoMese), Qt::LeftButton);
                else
                    QTest::mouseClick(schermo->cmdAzione, Qt::LeftButton);
                QApplication::processEvents();

                ASSERT_EQ(box.boxes().size(), chiede ? 1u : 0u);
                if (chiede) {
                    EXPECT_EQ(box.lastBox().prompt, kMemorizzo);
                    EXPECT_EQ(box.lastBox().defaultButton, 2);
                }
                EXPECT_EQ(box.modalsShown().size(), scrive ? 1u : 0u);
                const QString attesi = scrive ? "VIS" : "";
                EXPECT_EQ(passo == Passo::Mese ? motiviGennaio(codice) : interventi(codice), attesi);
                EXPECT_EQ(schermo->mesePianificato(1), passo == Passo::Mese && scrive);
                if (scheda == Scheda::Nuova) {
                    // Stored together with his rows, or neither.
                    EXPECT_EQ(righeClienti(codice), scrive ? 1 : 0);
                    EXPECT_EQ(txt(3)->text().trimmed(), "NUOVO CLIENTE");
                    EXPECT_EQ(txt(0)->text(), QString::number(codice));
                    if (si) {
                        // Now a stored client being shown: his month is in his row.
                        EXPECT_EQ(nomeSalvato(codice), "NUOVO CLIENTE");
                        EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE ANAGRAFICHE");
                        EXPECT_EQ(schermo->CmdI[0]->text(), "&CONFERMA");
                        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Esistente);
                        if (passo == Passo::Mese) {
                            const auto piano = gDbDati.firstRow(
                                QStringLiteral("SELECT CliVisite FROM Clienti WHERE CliCodice = ?"),
                                {dao::Value(static_cast<long long>(codice))});
                            ASSERT_TRUE(piano);
                            EXPECT_EQ((*piano)[0].toString().left(1), "S");
                        }
                    } else {
                        EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO ANAGRAFICHE");
                        EXPECT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
                    }
                } else {
                    EXPECT_EQ(nomeSalvato(42), "ROSSI MARIO");
                    EXPECT_EQ(txt(3)->text().trimmed(), "ROSSI MARIO");
                }
                schermo.reset();
            }
}

// A save refused on the way (no name) stores nothing and leaves the month grey and the screens
// unopened.
TEST_F(SchedaClienteCollegatiTest, SalvataggioRifiutatoNonFaNulla)
{
    for (const bool mese : {true, false}) {
        SCOPED_TRACE(mese ? "mese" : "interventi");
        const std::int32_t codice = nuovoCliente(QString());
        memorizzazioneRifiutata(mese, QStringLiteral("INDICARE LA RAGIONE SOCIALE"));
        EXPECT_EQ(righeClienti(codice), 0);
        EXPECT_EQ(motiviGennaio(codice) + interventi(codice), "");
        EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO ANAGRAFICHE");
        schermo.reset();
    }
}

// "A&PPUNTAMENTI" over a new client's typed name, No to storing him first: no list opens, and
// nothing else is asked; the record stays the new client typed (no "???", no change of state),
// and its save stores him.
TEST_F(SchedaClienteCollegatiTest, RitornoDaUnoSchermoCollegatoNonRileggeUnClienteNonMemorizzato)
{
    {
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice <> 42"));
        const std::int32_t codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
        {
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbNo);
            QTest::mouseClick(schermo->cmdAppuntamenti, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, kMemorizzo);
            EXPECT_TRUE(box.modalsShown().empty());
        }
        EXPECT_EQ(txt(0)->text(), QString::number(codice));
        EXPECT_EQ(txt(3)->text().trimmed(), "NUOVO CLIENTE");
        EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO ANAGRAFICHE");
        EXPECT_EQ(schermo->CmdI[0]->text(), "&INSERISCI");
        EXPECT_EQ(righeClienti(codice), 0);
        testsupport::ScriptedDialogs box;
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
        EXPECT_EQ(nomeSalvato(codice), "NUOVO CLIENTE");
        schermo.reset();
    }
    // "&INTERVENTI" on the new record asks to store him first: No opens nothing and keeps the
    // typed record as it is; Yes stores him, and back from the screen left by its "&USCITA" the
    // record shows him as stored, with nothing to ask.
    for (const bool memorizza : {false, true}) {
        SCOPED_TRACE(memorizza ? "interventi, memorizzato" : "interventi, non memorizzato");
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice <> 42"));
        const std::int32_t codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
        testsupport::ScriptedDialogs box;
        box.answer(memorizza ? forms::vbYes : forms::vbNo);
        if (memorizza) box.onModal(QStringLiteral("InsAzion"), &esceConUscita);
        QTest::mouseClick(schermo->cmdAzione, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, kMemorizzo);
        EXPECT_EQ(box.modalsShown().size(), memorizza ? 1u : 0u);
        EXPECT_EQ(txt(3)->text().trimmed(), "NUOVO CLIENTE");
        EXPECT_EQ(schermo->windowTitle(), memorizza ? "VARIAZIONE ANAGRAFICHE" : "INSERIMENTO ANAGRAFICHE");
        EXPECT_EQ(nomeSalvato(codice), memorizza ? "NUOVO CLIENTE" : "<nessuna riga>");
        EXPECT_EQ(interventi(codice), "");
        schermo.reset();
    }
}

// Stored first, the record goes on as on a stored client: the month clicked again asks about its
// visits, another month and the interventions open straight away, and the record's own save and
// deletion meet the row just written as theirs, with nothing to ask about another operator.
TEST_F(SchedaClienteCollegatiTest, DopoLaMemorizzazioneLaSchedaProsegueSulClienteMemorizzato)
{
    // Then: the record worked on, deleted at once, or the reasons screen was left by its own exit
    // (the user said to store him, and he is, with the month he planned, and no appointment).
    enum class Poi { Prosegue, Elimina, MotiviAbbandonati };
    for (const Poi poi : {Poi::Prosegue, Poi::Elimina, Poi::MotiviAbbandonati}) {
        SCOPED_TRACE(int(poi));
        esegui(QStringLiteral("DELETE FROM Azioni"));
        esegui(QStringLiteral("DELETE FROM Appuntamenti"));
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice <> 42"));
        const std::int32_t codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
        {
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbYes);
            box.onModal(QStringLiteral("InsAssis"),
                        poi == Poi::MotiviAbbandonati ? &esceConUscita : &aggiungiVisitaEConferma);
            QTest::mouseClick(txt(clienti::kPrimoMese), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.modalsShown().size(), 1u);
            EXPECT_EQ(nomeSalvato(codice), "NUOVO CLIENTE");
            EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE ANAGRAFICHE");
            ASSERT_EQ(motiviGennaio(codice), poi == Poi::MotiviAbbandonati ? "" : "VIS");
        }
        if (poi == Poi::MotiviAbbandonati) {
            EXPECT_TRUE(schermo->mesePianificato(1));
            schermo.reset();
            continue;
        }
        if (poi == Poi::Elimina) {
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbYes);
            QTest::mouseClick(schermo->CmdI[2], Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_GE(box.boxes().size(), 1u);
            EXPECT_TRUE(box.boxes()[0].prompt.startsWith("CONFERMI LA CANCELLAZIONE DEL CLIENTE " +
                                                         QString::number(codice)))
                << box.boxes()[0].prompt;
            EXPECT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
            EXPECT_EQ(righeClienti(codice), 0);
            schermo.reset();
            continue;
        }
        {
            // The month again: its visits are asked about, as for any stored client.
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbNo);
            QTest::mouseClick(txt(clienti::kPrimoMese), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_TRUE(box.lastBox().prompt.startsWith("ESISTONO DELLE VISITE PROGRAMMATE PER"))
                << box.lastBox().prompt;
            EXPECT_TRUE(schermo->mesePianificato(1));
        }
        {
            // Another month and the interventions: no storing asked; the month planned is the
            // record's own work, kept with nothing to ask after the interventions' screen.
            testsupport::ScriptedDialogs box;
            box.onModal(QStringLiteral("InsAssis"), &aggiungiVisitaEConferma);
            box.onModal(QStringLiteral("InsAzion"), &aggiungiVisitaEConferma);
            QTest::mouseClick(txt(clienti::kPrimoMese + 1), Qt::LeftButton);
            QApplication::processEvents();
            QTest::mouseClick(schermo->cmdAzione, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
            EXPECT_EQ(box.modalsShown().size(), 2u);
            EXPECT_EQ(interventi(codice), "VIS");
            EXPECT_TRUE(schermo->mesePianificato(2));
        }
        {
            // His own save: the row just written is the one read, nobody else's change to ask about.
            testsupport::ScriptedDialogs box;
            txt(5)->setText(QStringLiteral("VIA NUOVA"));
            QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
            const auto r = gDbDati.firstRow(
                QStringLiteral("SELECT CliIndirizzo, CliVisite FROM Clienti WHERE CliCodice = ?"),
                {dao::Value(static_cast<long long>(codice))});
            ASSERT_TRUE(r);
            EXPECT_EQ((*r)[0].toString().trimmed(), "VIA NUOVA");
            EXPECT_EQ((*r)[1].toString().left(2), "SS");
            EXPECT_EQ(righeClienti(codice), 1);
        }
        schermo.reset();
    }
}

// The record opened for a client whose row another operator deleted before it opened: his month
// and his interventions are refused as a deleted client's, never as a client not yet stored, and
// nothing is written under his code.
TEST_F(SchedaClienteCollegatiTest, SchedaApertaPerUnClienteCancellatoNelFrattempo)
{
    for (const bool mese : {true, false}) {
        SCOPED_TRACE(mese ? "mese" : "interventi");
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 42"));
        apriSchermo(42);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        QTest::mouseClick(mese ? static_cast<QWidget *>(txt(clienti::kPrimoMese)) : schermo->cmdAzione,
                          Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "IL CLIENTE 42 E' STATO CANCELLATO DA UN ALTRO UTENTE");
        EXPECT_TRUE(box.modalsShown().empty());
        EXPECT_FALSE(schermo->mesePianificato(1));
        EXPECT_EQ(righeClienti(42) + righeClienti(0), 0);
        EXPECT_EQ(motiviGennaio(42) + interventi(42) + motiviGennaio(0) + interventi(0), "");
        schermo.reset();
        libro.cliente(42, QStringLiteral("ROSSI MARIO"));
        nessunMese();
    }
}

// The window closed (as at the program's end) over a new client typed and kept when he was not
// stored for a linked screen: asked first; No keeps him typed and unstored, Yes closes with nothing stored.
// Stored first, it closes with nothing to ask and the client stays.
TEST_F(SchedaClienteCollegatiTest, ChiusuraDopoUnoSchermoCollegato)
{
    for (const bool memorizzato : {false, true}) {
        SCOPED_TRACE(memorizzato ? "memorizzato" : "digitato");
        esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice <> 42"));
        const std::int32_t codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
        if (memorizzato) {
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbYes);
            box.onModal(QStringLiteral("InsAzion"), &esceConUscita);
            QTest::mouseClick(schermo->cmdAzione, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
        } else {
            // No to storing him first: nothing opens, and the typed client stays.
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbNo);
            QTest::mouseClick(schermo->cmdAppuntamenti, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_TRUE(box.modalsShown().empty());
        }
        testsupport::ScriptedDialogs box;
        if (!memorizzato) {
            box.answer(forms::vbNo);
            testapp::chiudiFinestra(*schermo);
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, kAbbandoni);
            EXPECT_TRUE(schermo->isVisible());
            EXPECT_EQ(txt(3)->text().trimmed(), "NUOVO CLIENTE");
            box.answer(forms::vbYes);
        }
        testapp::chiudiFinestra(*schermo);
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), memorizzato ? 0u : 2u);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(nomeSalvato(codice), memorizzato ? "NUOVO CLIENTE" : "<nessuna riga>");
        EXPECT_EQ(righeClienti(0), 0);
        schermo.reset();
    }
}

// Another operator, as a process of his own, takes the code the new record shows (or the code
// typed for it) while the user is still typing.
class SchedaClienteDueOperatoriTest : public SchedaClienteCollegatiTest
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliVisite) VALUES (42, "
                                  "'ROSSI MARIO', ?)"),
                   {QString(12, QLatin1Char(' ')) + QLatin1Char('S')});
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {testsupport::ScriveSql(dao::Role::Dati,
                                    "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (43, 'CLIENTE B')"),
             testsupport::ScriveSql(dao::Role::Dati,
                                    "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (20, 'CLIENTE B')")});
        apriPerLaScheda();
        RegistraSchermiAgenda();
        libro.tipoIntervento("VIS", "VISITA", 255);
    }
};

// The next free code taken meanwhile: the client is stored under the next one, as "&INSERISCI"
// does, and the month's reasons are written for him there, not under the other operator's
// client. A code typed for him and taken meanwhile refuses the save: nothing opens or is written,
// and the month stays grey.
TEST_F(SchedaClienteDueOperatoriTest, CodicePresoDaUnAltroOperatorePrimaDellaMemorizzazione)
{
    const std::int32_t codice = nuovoCliente(QStringLiteral("NUOVO CLIENTE"));
    ASSERT_EQ(codice, 43);
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(forms::vbOK);
        box.onModal(QStringLiteral("InsAssis"), &aggiungiVisitaEConferma);
        QTest::mouseClick(txt(clienti::kPrimoMese), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[1].prompt, "IL CODICE 43 E' STATO USATO NEL FRATTEMPO DA UN ALTRO UTENTE\n"
                                         "IL CLIENTE E' STATO INSERITO CON IL CODICE 44");
        EXPECT_EQ(box.modalsShown().size(), 1u);
    }
    EXPECT_EQ(nomeSalvato(43), "CLIENTE B");
    EXPECT_EQ(nomeSalvato(44), "NUOVO CLIENTE");
    EXPECT_EQ(motiviGennaio(43), "");
    EXPECT_EQ(motiviGennaio(44), "VIS");
    EXPECT_EQ(txt(0)->text(), "44");
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE ANAGRAFICHE");
    schermo.reset();

    apriSchermo();
    nessunBox->answer(forms::vbYes); // "CODICE  20  INESISTENTE: LO VUOI INSERIRE"
    scriviELascia(0, QStringLiteral("20"));
    ASSERT_EQ(txt(0)->text(), "20");
    txt(3)->setText(QStringLiteral("CLIENTE A"));
    ASSERT_EQ(altro->eseguiInPausa(1), QString());
    for (const bool mese : {true, false}) {
        SCOPED_TRACE(mese ? "mese" : "interventi");
        memorizzazioneRifiutata(
            mese, QStringLiteral(
                      "IL CODICE 20 E' STATO USATO NEL FRATTEMPO DA UN ALTRO UTENTE\nCLIENTE NON INSERITO"));
        EXPECT_EQ(nomeSalvato(20), "CLIENTE B");
        EXPECT_EQ(motiviGennaio(20) + interventi(20), "");
        EXPECT_EQ(txt(3)->text(), "CLIENTE A");
    }
}

} // namespace
