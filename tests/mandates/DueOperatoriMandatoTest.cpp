// Two operators on one book, as two processes: the mandate detail's save after the other operator
// changed the mandate asks before writing over his change, and after he deleted the mandate or its
// client writes nothing and says so.
#include "AmbienteSchermiMandati.h"
#include "data/CancellaMandati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "mandates/GesMand1.h"
#include "mandates/SchermiMandati.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

// The other operator's steps.
enum Passo {
    Contraente,
    CancellaMandato,
    CancellaCliente,
    InserisceM9,
    CancellaCliente40,
    CancellaMensile,
    NessunPasso
};

class DueOperatoriMandatoTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        // The other operator is forked before this process opens the files.
        testdati::AmbienteDati::SetUp();
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     testsupport::ScriveSql(dao::Role::Dati,
                                            "UPDATE Mandati SET ManContraente = 'CONTRAENTE DI B', "
                                            "ManISIN = 'IT000000000B' WHERE ManMandato = 'M1'"),
                     [](dao::Workspace &ws) {
                         gTabMovimenti = QStringLiteral("Movimenti");
                         CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M1")));
                     },
                     testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Clienti WHERE CliCodice = 5"),
                     testsupport::ScriveSql(
                         dao::Role::Dati,
                         "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, "
                         "ManChiuso, ManSito) VALUES ('M9', 'FONDO', '00', '0', ' ', 'SITO DI B')"),
                     testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Clienti WHERE CliCodice = 40"),
                     // The plan kinds' editor deletes a kind with the plan rows of that kind.
                     [](dao::Workspace &ws) {
                         dao::Transaction t(ws);
                         ws.dati().execute(QStringLiteral("DELETE FROM MandatiPac WHERE PacTipo = 1"));
                         ws.dati().execute(QStringLiteral("DELETE FROM TabTipiPac WHERE Codice = 1"));
                         t.commit();
                     },
                 });
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        apri();
        nivaro::ImpostaOrologio([] { return vb::DateSerial(2024, 6, 15); });
        registro.cliente(5, QStringLiteral("ROSSI MARIO"));
        // The client box 2 may name as the linked holder.
        registro.cliente(40, QStringLiteral("VERDI LUCA"));
        registro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                          QStringLiteral("3"));
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        esegui(QStringLiteral("UPDATE Mandati SET ManContraente = 'CONTRAENTE', ManSito = 'SITO' "
                              "WHERE ManMandato = 'M1'"));
        esegui(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'MENSILE'), "
                              "(2, 'TRIMESTRALE')"));
        RegistraSchermiMandati();
        gCodMandato = QStringLiteral("M1");
        LeggiTestataCliente(5);
        gDatiModificati = 0;
        schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
        mostra(*schermo);
        // This operator types a new site.
        schermo->casella(29)->setText(QStringLiteral("SITO DI A"));
    }
    void TearDown() override
    {
        schermo.reset();
        altro.reset();
        AmbienteSchermiMandati::TearDown();
    }

    QString campo(const char *nome)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = 'M1'").arg(QLatin1String(nome)));
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<GesMand1> schermo;
    testsupport::ScriptedDialogs box;
};

TEST_F(DueOperatoriMandatoTest, LaConfermaSuUnMandatoCambiatoChiedePrimaDiScriverci)
{
    ASSERT_EQ(altro->esegui(Contraente), QString());

    // Refused: his contractor and ISIN stay, nothing of this screen is written, the screen stays.
    box.answer(vb::vbNo);
    schermo->CmdI[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(campo("ManContraente"), "CONTRAENTE DI B");
    EXPECT_EQ(campo("ManISIN"), "IT000000000B");
    EXPECT_EQ(campo("ManSito"), "SITO");
    EXPECT_TRUE(schermo->isVisible());

    // Confirmed: the screen's boxes are written, and the screen closes.
    box.answer(vb::vbYes);
    schermo->CmdI[0]->click();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(campo("ManSito"), "SITO DI A");
    EXPECT_FALSE(schermo->isVisible());
}

// A new mandate's code the other operator inserted while the detail was open: the question says
// so, as the code editors do, and No keeps his row.
TEST_F(DueOperatoriMandatoTest, UnMandatoInseritoNelFrattempoLoDice)
{
    gCodMandato = QStringLiteral("M9");
    schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
    mostra(*schermo);
    schermo->casella(29)->setText(QStringLiteral("SITO DI A"));
    ASSERT_EQ(altro->esegui(InserisceM9), QString());

    box.answer(vb::vbNo);
    schermo->CmdI[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL MANDATO M9 E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\n"
                                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    const auto sito = gDbDati.firstRow(QStringLiteral("SELECT ManSito FROM Mandati WHERE ManMandato = 'M9'"));
    ASSERT_TRUE(sito);
    EXPECT_EQ((*sito)[0].toString(), "SITO DI B");
    EXPECT_TRUE(schermo->isVisible());
}

TEST_F(DueOperatoriMandatoTest, LaConfermaDopoLaCancellazioneNonRiportaNienteIndietro)
{
    fx->ammettiOrfani("the other operator deletes client 5's row alone, so that the mandate's save meets "
                      "a holder that is gone while the mandate is still there");
    const struct {
        Passo passo;
        const char *messaggio;
    } casi[] = {
        {CancellaMandato, "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
        {CancellaCliente, "IL CLIENTE 5 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        if (c.passo == CancellaCliente) {
            schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
            mostra(*schermo);
            schermo->casella(29)->setText(QStringLiteral("SITO DI A"));
        }
        ASSERT_EQ(altro->esegui(c.passo), QString());
        const QString mandati = QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'");
        const QString intestatari =
            QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1'");
        const long long primaMandati = conta(mandati), primaIntestatari = conta(intestatari);
        box.answer(vb::vbOK);
        schermo->CmdI[0]->click();
        ASSERT_FALSE(box.boxes().empty());
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_FALSE(schermo->isVisible());
        // Neither the mandate nor its holder row comes back; nothing is written.
        EXPECT_EQ(conta(mandati), primaMandati);
        EXPECT_EQ(conta(intestatari), primaIntestatari);
        EXPECT_NE(campo("ManSito"), "SITO DI A");
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 5")),
                  c.passo == CancellaCliente ? 0 : 1);
        if (c.passo == CancellaMandato) {
            // The client case starts from the mandate again.
            registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        }
    }
}

// The same changes made by the user himself through other screens of the program while the detail
// was open: the save asks or stops as after the other operator's, but names nobody.
TEST_F(DueOperatoriMandatoTest, LaConfermaNominaLAltroUtenteSoloPerLaSuaModifica)
{
    fx->ammettiOrfani("client 5's row is deleted alone, so that the mandate's save meets a holder that is "
                      "gone while the mandate is still there");
    const auto qui = [](const char *tabella, const char *sql) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(
            QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1").arg(QLatin1String(tabella)));
        // The product a new mandate names, found as its screen finds it.
        RigaEsiste(gDbDati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"), QStringLiteral("FONDO"),
                   IdentitaRiga(gDbDati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                                QStringLiteral("FONDO")));
        gDbDati.execute(QString::fromLatin1(sql));
        t.commit();
    };
    const struct {
        const char *mandato;
        std::function<void()> cambia;
        int risposta;
        const char *messaggio;
    } casi[] = {
        {"M1",
         [&] {
             qui("Mandati", "UPDATE Mandati SET ManContraente = 'CONTRAENTE DI A' WHERE ManMandato = 'M1'");
         },
         vb::vbNo,
         "IL MANDATO M1 E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"M9",
         [&] {
             qui("Mandati",
                 "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso, ManSito) "
                 "VALUES ('M9', 'FONDO', '00', '0', ' ', 'SITO')");
         },
         vb::vbNo, "IL MANDATO M9 E' STATO INSERITO NEL FRATTEMPO\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"M1", [] { CancellaMandati(gDbDati, SceltaMandati::mandato(QStringLiteral("M1"))); }, vb::vbOK,
         "IL MANDATO M1 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
        {"M1", [&] { qui("Clienti", "DELETE FROM Clienti WHERE CliCodice = 5"); }, vb::vbOK,
         "IL CLIENTE 5 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        if (!gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManMandato = 'M1'")))
            registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        gCodMandato = QString::fromLatin1(c.mandato);
        schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
        mostra(*schermo);
        schermo->casella(29)->setText(QStringLiteral("SITO DI A"));
        c.cambia();
        const std::size_t prima = box.boxes().size();
        box.answer(c.risposta);
        schermo->CmdI[0]->click();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_NE(campo("ManSito"), "SITO DI A");
    }
}

// The linked holder of box 2 is stored only if he is a client when the save writes: one the box's
// check showed and the other operator deleted since is told deleted by him; a code that never was
// a client, put in the box past its check, is refused with the box's own message. The screen stays
// on box 2 and no holder row is written.
TEST_F(DueOperatoriMandatoTest, UnMarriageTroppoTardiNonSiScrive)
{
    const struct {
        const char *codice;
        bool controllato; // typed and left with Tab (its check shows his name), or only put there
        Passo passo;
        const char *messaggio;
    } casi[] = {
        {"40", true, CancellaCliente40,
         "IL CLIENTE 40 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
        {"41", false, NessunPasso, "CODICE MARRIAGE INESISTENTE"},
    };
    const auto intestatari = [] {
        return gDbDati
            .firstRow(QStringLiteral("SELECT group_concat(CoCliente || ':' || CoIntestato) FROM "
                                     "Cointestatari WHERE CoMandato = 'M1'"))
            ->front()
            .toString();
    };
    const QString prima = intestatari();
    for (const auto &c : casi) {
        SCOPED_TRACE(c.codice);
        const std::size_t domande = box.boxes().size();
        // The box's look-up of a client makes him the current one: the detail opens on client 5.
        LeggiTestataCliente(5);
        schermo.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
        mostra(*schermo);
        schermo->casella(29)->setText(QStringLiteral("SITO DI A"));
        if (c.controllato)
            digitaIn(schermo->casella(2), QString::fromLatin1(c.codice));
        else
            schermo->casella(2)->setText(QString::fromLatin1(c.codice));
        ASSERT_EQ(box.boxes().size(), domande) << box.lastBox().prompt.toStdString();
        if (c.passo != NessunPasso) {
            ASSERT_EQ(altro->esegui(c.passo), QString());
        }

        // Said once: the focus back in box 2 does not bring the same message again.
        box.answer(vb::vbOK);
        schermo->CmdI[0]->click();
        eventi();
        ASSERT_EQ(box.boxes().size(), domande + 1);
        EXPECT_EQ(box.boxes()[domande].prompt, c.messaggio);
        EXPECT_TRUE(schermo->isVisible());
        EXPECT_TRUE(schermo->casella(2)->hasFocus());
        EXPECT_EQ(campo("ManSito"), "SITO");
        EXPECT_EQ(intestatari(), prima);
    }
}

// A plan row's kind is stored only if it is there as the save writes: one the other operator deleted
// the program's way (its plan rows, then the kind) while the detail was open refuses the save with
// nothing written and the screen staying; a kind still there is stored.
TEST_F(DueOperatoriMandatoTest, UnTipoDiPrelievoCancellatoNelFrattempoNonSiScrive)
{
    const struct {
        const char *tipo;
        const char *messaggio; // null: stored, the screen closes
        long long scritto;     // PacTipo of plan row 0 after the press; 0: no row
    } casi[] = {
        {"MENSILE", "TIPO DI PRELIEVO INESISTENTE", 0},
        {"TRIMESTRALE", nullptr, 2},
    };
    ASSERT_EQ(altro->esegui(CancellaMensile), QString());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipo);
        const int voce = schermo->cmbTipo[0]->findText(QString::fromLatin1(c.tipo));
        ASSERT_GE(voce, 0);
        schermo->cmbTipo[0]->setCurrentIndex(voce);
        const std::size_t domande = box.boxes().size();
        if (c.messaggio) box.answer(vb::vbOK);
        schermo->CmdI[0]->click();
        eventi();
        const auto piano = gDbDati.firstRow(
            QStringLiteral("SELECT PacTipo FROM MandatiPac WHERE PacMandato = 'M1' AND PacIndice = 0"));
        EXPECT_EQ(piano ? (*piano)[0].toLong() : 0, c.scritto);
        if (c.messaggio) {
            ASSERT_EQ(box.boxes().size(), domande + 1);
            EXPECT_EQ(box.lastBox().prompt, c.messaggio);
            EXPECT_TRUE(schermo->isVisible());
            EXPECT_EQ(campo("ManSito"), "SITO");
            // The screen keeps what the user chose, for him to change.
            EXPECT_EQ(schermo->cmbTipo[0]->currentText(), QString::fromLatin1(c.tipo));
        } else {
            EXPECT_EQ(box.boxes().size(), domande) << box.lastBox().prompt.toStdString();
            EXPECT_EQ(campo("ManSito"), "SITO DI A");
            EXPECT_FALSE(schermo->isVisible());
        }
    }
}

} // namespace
