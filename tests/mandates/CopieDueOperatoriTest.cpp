// Two operators, as two processes: between the moment a copy screen read a client, a mandate or a
// product and its "&DUPLICA" (or while its question is up), the other operator deletes the row and
// makes a new one under the same code. The copy meets the new row as the deletion it is: its
// message, nothing written under the row the other operator made.
#include "AmbienteSchermiMandati.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "mandates/CopiaMan.h"
#include "mandates/CopiaMov.h"
#include "mandates/SchermiMandati.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <ostream>

using namespace nivaro;
using namespace testmandati;

// Named apart: the files of this folder are compiled together.
namespace copiedueoperatori
{

enum class Copia { Mandati, Movimenti };

// What the user chose before "&DUPLICA": a new client, client 40 typed in the target's box, or
// (the movement copy) the list of M1 copied into M2 chosen from the target's list.
enum class Destinazione { NuovoCliente, Cliente40, MandatoM2 };

// Where the outcome is told: in a box, or on the movement copy's line.
enum class Dove { Riquadro, Riga };

struct Caso {
    const char *nome;
    Copia copia;
    Destinazione destinazione;
    const char *altro;  // the other operator's statements, in one transaction
    bool durante;       // made while the new client's question is up, not before "&DUPLICA"
    const char *atteso; // what the user reads
    Dove dove;
};

std::ostream &operator<<(std::ostream &os, const Caso &c)
{
    return os << c.nome;
}

const char *const kCliente5 =
    "DELETE FROM Clienti WHERE CliCodice = 5; INSERT INTO Clienti (CliCodice, CliRagsoc) "
    "VALUES (5, 'NUOVO')";
const char *const kCliente40 = "DELETE FROM Clienti WHERE CliCodice = 40; INSERT INTO Clienti (CliCodice, "
                               "CliRagsoc) VALUES (40, 'NUOVO')";
const char *const kFondo = "DELETE FROM TabProdotti WHERE Codice = 'FONDO'; INSERT INTO TabProdotti (Codice, "
                           "Descrizione, Moneta) VALUES ('FONDO', 'ALTRO FONDO', 'EUR')";
const char *const kM1 = "DELETE FROM Mandati WHERE ManMandato = 'M1'; INSERT INTO Mandati (ManMandato, "
                        "ManProdotto, ManPiano) VALUES ('M1', 'FONDO', '00')";
const char *const kM2 = "DELETE FROM Mandati WHERE ManMandato = 'M2'; INSERT INTO Mandati (ManMandato, "
                        "ManProdotto, ManPiano) VALUES ('M2', 'PENS', '00')";
const char *const kCancellato5 =
    "Duplica interrotta: Cliente: IL CLIENTE 5 E' STATO CANCELLATO DA UN ALTRO UTENTE";

const Caso kCasi[] = {
    {"mandate copy: the target client its box checked", Copia::Mandati, Destinazione::Cliente40, kCliente40,
     false, "CODICE NUOVO CLIENTE INESISTENTE", Dove::Riquadro},
    {"mandate copy: the source client a new client copies", Copia::Mandati, Destinazione::NuovoCliente,
     kCliente5, false, kCancellato5, Dove::Riquadro},
    {"mandate copy: the source client, during the question", Copia::Mandati, Destinazione::NuovoCliente,
     kCliente5, true, kCancellato5, Dove::Riquadro},
    {"mandate copy: the product of the list", Copia::Mandati, Destinazione::Cliente40, kFondo, false,
     "Non duplicato M1: PRODOTTO INESISTENTE", Dove::Riquadro},
    {"mandate copy: the mandate of the list", Copia::Mandati, Destinazione::Cliente40, kM1, false,
     "Non duplicato M1: MANDATO INESISTENTE", Dove::Riquadro},
    {"movement copy: the target client its box checked", Copia::Movimenti, Destinazione::Cliente40,
     kCliente40, false, "CODICE NUOVO CLIENTE INESISTENTE", Dove::Riquadro},
    {"movement copy: the target mandate of the list", Copia::Movimenti, Destinazione::MandatoM2, kM2, false,
     "MANDATO DI DESTINAZIONE INESISTENTE", Dove::Riquadro},
    {"movement copy: the product of the list", Copia::Movimenti, Destinazione::Cliente40, kFondo, false,
     "Non duplicato M1: PRODOTTO INESISTENTE", Dove::Riga},
    {"movement copy: the source client a new client copies", Copia::Movimenti, Destinazione::NuovoCliente,
     kCliente5, false, kCancellato5, Dove::Riga},
    {"movement copy: the source client, during the question", Copia::Movimenti, Destinazione::NuovoCliente,
     kCliente5, true, kCancellato5, Dove::Riga},
};

class CopieDueOperatoriTest : public AmbienteSchermiMandati, public ::testing::WithParamInterface<Caso>
{
  protected:
    void primaDiAprire() override
    {
        // The other operator is forked before this process opens the files.
        const QString sql = QString::fromLatin1(GetParam().altro);
        altro = testsupport::AltroOperatoreSu(*fx, {[sql](dao::Workspace &ws) {
            dao::Transaction t(ws);
            for (const QString &s : sql.split(QLatin1Char(';')))
                ws.dati().execute(s.trimmed());
            t.commit();
        }});
    }
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        impostaCopie();
        gTipoPeriodo = kRangeDate;
        gAnnoPeriodo = 2023;
        gTipoPeriodoUltimo = kRangeDate;
        gDataDal = giorno(1, 1, 2023);
        gDataAl = giorno(31, 12, 2023);
        // Client 5 holds M1 on FONDO, with units, and M2 on PENS, empty.
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
        registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 3000, 300);
        registro.indice(QStringLiteral("FONDO"), giorno(31, 12, 2023), 12.5);
        registro.indice(QStringLiteral("FONDO"), giorno(15, 6, 2024), 10);
        gCodCliente = 5;
        LeggiTestataCliente(5);
    }
    void TearDown() override
    {
        mandati.reset();
        movimenti.reset();
        altro.reset();
        AmbienteSchermiMandati::TearDown();
    }

    // The screen opened on client 5, its list read, the target chosen.
    void preparaCopia(const Caso &c)
    {
        if (c.copia == Copia::Mandati) {
            gParametro = 0;
            mandati.reset(static_cast<CopiaMan *>(Schermi().crea(Schermo::CopiaMan)));
            mostra(*mandati);
            ASSERT_EQ(mandati->righe().size(), 1u);
            mandati->Option1[0]->click();
            if (c.destinazione == Destinazione::Cliente40) digitaIn(mandati->Txt[6], QStringLiteral("40"));
            return;
        }
        movimenti.reset(static_cast<CopiaMov *>(Schermi().crea(Schermo::CopiaMov)));
        mostra(*movimenti);
        if (c.destinazione == Destinazione::MandatoM2) {
            movimenti->cmbMandati->setCurrentIndex(1);
            emit movimenti->cmbMandati->activated(1);
            eventi();
            movimenti->cmbNewMand->setCurrentIndex(1);
            ASSERT_EQ(movimenti->cmbNewMand->currentText().trimmed(), "M2");
        } else if (c.destinazione == Destinazione::Cliente40) {
            digitaIn(movimenti->Txt[9], QStringLiteral("40"));
        }
        ASSERT_EQ(movimenti->Pannello->text(), "Movimenti:  1");
    }

    QPushButton *duplica() const { return mandati ? mandati->cmdCopia : movimenti->cmdCopia; }

    // Every row a copy writes or names: the clients, the mandates with their holders, the movements.
    QStringList contenuto()
    {
        QStringList righe;
        for (const char *sql :
             {"SELECT 'clienti ' || COUNT(*) FROM Clienti",
              "SELECT ManMandato || ' ' || ManProdotto FROM Mandati ORDER BY 1",
              "SELECT CoMandato || ' ' || CoCliente FROM Cointestatari ORDER BY 1",
              "SELECT MovMandato || ' ' || MovTipo || ' ' || MovQuote FROM Movimenti ORDER BY MovCodice"}) {
            dao::Recordset rs = gDbDati.openRecordset(QString::fromLatin1(sql), dao::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                righe << rs.field(0).toString();
            rs.close();
        }
        return righe;
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<CopiaMan> mandati;
    std::unique_ptr<CopiaMov> movimenti;
};

TEST_P(CopieDueOperatoriTest, LaCopiaNonScriveSottoLaRigaFattaDiNuovo)
{
    const Caso &c = GetParam();
    preparaCopia(c);
    const QStringList prima = contenuto();

    testsupport::AzioneSulBox box;
    if (c.durante) {
        box.azione = [this] { EXPECT_EQ(altro->eseguiInPausa(0), QString()); };
        box.answer(vb::vbYes);
    } else {
        ASSERT_EQ(altro->eseguiInPausa(0), QString());
    }
    if (c.dove == Dove::Riquadro) box.answer(vb::vbOK);
    duplica()->click();
    eventi();

    const QString letto = c.dove == Dove::Riga  ? movimenti->MsgAspetta->text()
                          : box.boxes().empty() ? QString()
                                                : box.lastBox().prompt;
    EXPECT_TRUE(letto.contains(QLatin1String(c.atteso))) << letto.toStdString();
    EXPECT_EQ(contenuto(), prima) << "written under the row made again";
}

// Alone, each of the same copies writes.
TEST_P(CopieDueOperatoriTest, DaSoloLaStessaCopiaScrive)
{
    const Caso &c = GetParam();
    preparaCopia(c);
    const QStringList prima = contenuto();

    testsupport::ScriptedDialogs box;
    if (c.destinazione == Destinazione::NuovoCliente) box.answer(vb::vbYes);
    if (c.copia == Copia::Mandati) box.answer(vb::vbOK);
    duplica()->click();
    eventi();

    QStringList letto;
    for (const forms::MessageBoxInfo &b : box.boxes())
        letto << b.prompt;
    if (movimenti) letto << movimenti->MsgAspetta->text();
    EXPECT_FALSE(letto.join(QLatin1Char('\n')).contains(QLatin1String("INESISTENTE")))
        << letto.join(" | ").toStdString();
    EXPECT_FALSE(letto.join(QLatin1Char('\n')).contains(QLatin1String("interrotta")))
        << letto.join(" | ").toStdString();
    EXPECT_GT(contenuto().size(), prima.size());
}

INSTANTIATE_TEST_SUITE_P(RigheRifatte, CopieDueOperatoriTest, ::testing::ValuesIn(kCasi));

} // namespace copiedueoperatori
