// Two operators on one book, as two processes: the maintenance screen's save after the other
// operator changed the movement asks before writing over his change, after he deleted it writes
// nothing and says so; the entry screen stores no movement under a mandate or client he deleted;
// both screens' deletion of a real movement he changed asks first, of one he deleted says so.
#include "common/Date.h"
#include "data/AmbienteDati.h"
#include "data/CancellaMandati.h"
#include "movements/AggMovCl.h"
#include "movements/GesMovim.h"
#include "movements/MascheraMovimento.h"
#include "movements/SchermiMovimenti.h"
#include "support/AltroOperatore.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace
{

// The other operator's steps.
enum Passo {
    Importo,
    CancellaMovimento,
    CancellaCliente,
    SoloCliente,
    ProdottoMandato,
    CancellaSoloMandato,
    CancellaFondo,
    ProdottoM2,
    NuovoMovimento1,
    SostituisceMandato,
    RifaM2,
    CancellaCausale2,
    CancellaM9,
    CancellaMarco,
    NessunPasso
};

class DueOperatoriMovimentoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                scrive("UPDATE Movimenti SET MovImporto = 1500, MovImportoMon = 1500, MovQuote = 75 "
                       "WHERE MovCodice = 1"),
                scrive("DELETE FROM Movimenti WHERE MovCodice = 1"),
                [](dao::Workspace &ws) {
                    CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M1")));
                },
                scrive("DELETE FROM Clienti WHERE CliCodice = 1"),
                scrive("UPDATE Mandati SET ManProdotto = 'FONDO2', ManPiano = '01' WHERE ManMandato = 'M1'"),
                scrive("DELETE FROM Mandati WHERE ManMandato = 'M1'"),
                scrive("DELETE FROM TabProdotti WHERE Codice = 'FONDO'"),
                scrive("UPDATE Mandati SET ManProdotto = 'FONDO2' WHERE ManMandato = 'M2'"),
                scrive("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                       "MovImporto, "
                       "MovImportoMon, MovIndice, MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                       "VALUES (1, 'M1', '001', 45000, 35, 700, 700, 20, 0, 0, 'EUR', 'I')"),
                // M1 deleted and made again: another product, another client.
                [](dao::Workspace &ws) {
                    CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M1")));
                    dao::Transaction t(ws);
                    for (const char *sql :
                         {"INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('PENS', 'PENSIONE')",
                          "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (40, 'VERDI')",
                          "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M1', 'PENS', "
                          "'00')",
                          "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 40, "
                          "40)"})
                        ws.dati().execute(QString::fromLatin1(sql));
                    t.commit();
                },
                // M2 deleted and made again, the same product, another client's.
                [](dao::Workspace &ws) {
                    CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M2")));
                    dao::Transaction t(ws);
                    for (const char *sql :
                         {"INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (40, 'VERDI')",
                          "INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M2', 'FONDO', "
                          "'00')",
                          "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M2', 40, "
                          "0)"})
                        ws.dati().execute(QString::fromLatin1(sql));
                    t.commit();
                },
                scrive("DELETE FROM TabCausali WHERE Codice = '002'"),
                [](dao::Workspace &ws) {
                    CancellaMandati(ws.dati(), SceltaMandati::mandato(QStringLiteral("M9")));
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM TabCambi WHERE CmbMoneta = 'DEM'"));
                    ws.dati().execute(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'DEM'"));
                    t.commit();
                },
            });
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        oggi = Oggi().day();
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.prodotto(QStringLiteral("FONDO"));
        registro.indice(QStringLiteral("FONDO"), oggi - 400, 10);
        registro.indice(QStringLiteral("FONDO"), oggi - 65, 20);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        registro.versamento(QStringLiteral("M1"), oggi - 60, 1000, 50);
        esegui(QStringLiteral(
            "UPDATE Movimenti SET MovImportoMon = 1000, MovMonetaImp = 'EUR', "
            "MovMonetaInd = 'EUR', MovIndiceMon = 20, MovIndiceCmb = 1, MovTipo = 'I', MovPerc2 = 0"));
        gTabMovTemp = QStringLiteral("MovCliente");
        gDataAl = static_cast<std::int32_t>(oggi);
        gDaMandato = false;
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        schermo.reset();
        altro.reset();
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    template <class S> S *apriSchermo(Schermo quale)
    {
        schermo.reset(Schermi().crea(quale));
        schermo->show();
        schermo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
        return static_cast<S *>(schermo.get());
    }
    // M2 typed over the mandate shown, and the list of the mandates it starts (M2, M20) left for
    // the causal's box without a pick, so that M2 is never read into the boxes; then a real
    // movement of `importo` three days ago.
    template <typename S> void digitaM2SenzaScelta(S *s, const QString &importo)
    {
        digita(s->Txt[2], QStringLiteral("M2"));
        auto *lista = s->template findChild<QWidget *>(QStringLiteral("Lista"));
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(lista->isVisible());
        QTest::mouseClick(s->Txt[5], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(lista->isVisible());
        digita(s->Txt[5], QStringLiteral("1"));
        ASSERT_EQ(s->Txt[2]->text().trimmed(), "M2");
        const vb::Date d(static_cast<double>(oggi - 3));
        digita(s->Txt[7], TestoGiorno(d));
        digita(s->Txt[8], TestoMese(d));
        digita(s->Txt[9], TestoAnno(d));
        digita(s->Txt[11], importo);
    }
    static void digita(QLineEdit *box, const QString &testo)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        if (box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QString movimento1()
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT MovImportoMon, MovQuote, MovPerc2 FROM Movimenti WHERE MovCodice = 1"));
        if (!r) return QStringLiteral("<nessuna riga>");
        return (*r)[0].toString() + QLatin1Char('|') + (*r)[1].toString() + QLatin1Char('|') +
               (*r)[2].toString();
    }

    // ManProdotto|ManPiano of M1.
    QString mandato()
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT ManProdotto, ManPiano FROM Mandati WHERE ManMandato = 'M1'"));
        return r ? (*r)[0].toString().trimmed() + QLatin1Char('|') + (*r)[1].toString().trimmed()
                 : QStringLiteral("<nessuna riga>");
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::AzioneSulBox box;
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<Schermata> schermo;
    long oggi = 0;
};

TEST_F(DueOperatoriMovimentoTest, LaManutenzioneSuUnMovimentoCambiatoChiedePrimaDiScriverci)
{
    gNumMovimento = 1;
    auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
    digita(s->Txt[17], QStringLiteral("50"));
    ASSERT_EQ(altro->esegui(Importo), QString());

    // Refused: his amount and units stay, nothing of this screen is written.
    box.answer(forms::vbNo);
    s->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL MOVIMENTO 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(movimento1(), "1500|75|0");
    EXPECT_TRUE(s->isVisible());

    // Confirmed: the screen's figures are written.
    box.answer(forms::vbYes);
    s->CmdI[0]->click();
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(movimento1(), "1000|50|50");
    EXPECT_FALSE(s->isVisible());
}

TEST_F(DueOperatoriMovimentoTest, LaManutenzioneDiUnMovimentoCancellatoNonLoRiporta)
{
    gNumMovimento = 1;
    auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
    digita(s->Txt[17], QStringLiteral("50"));
    ASSERT_EQ(altro->esegui(CancellaMovimento), QString());
    box.answer(forms::vbOK);
    s->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL MOVIMENTO 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(movimento1(), "<nessuna riga>");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
}

// The maintenance writes the mandate's product and payment mode back from its boxes: never over a
// mandate the other operator changed or deleted after the boxes were filled from it.
TEST_F(DueOperatoriMovimentoTest, LaManutenzioneNonRiscriveUnMandatoCambiatoOCancellato)
{
    const struct {
        Passo passo;
        const char *messaggio;
        const char *mandato; // ManProdotto|ManPiano after the refusal
    } casi[] = {
        {ProdottoMandato,
         "IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
         "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?",
         "FONDO2|01"},
        {CancellaSoloMandato, "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE",
         "<nessuna riga>"},
    };
    fx->ammettiOrfani("the other operator deletes M1's row alone, so that the maintenance's save meets a "
                      "mandate that is gone");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        gNumMovimento = 1;
        auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
        digita(s->Txt[17], QStringLiteral("50"));
        ASSERT_EQ(altro->esegui(c.passo), QString());
        const std::size_t prima = box.boxes().size();
        box.answer(forms::vbNo);
        s->CmdI[0]->click();
        QApplication::processEvents();
        EXPECT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(mandato(), c.mandato);
        EXPECT_EQ(movimento1(), "1000|50|0");
        if (c.passo == ProdottoMandato) {
            // Confirmed: the screen's product and payment mode are written over his.
            box.answer(forms::vbYes);
            s->CmdI[0]->click();
            QApplication::processEvents();
            EXPECT_EQ(box.boxes().size(), prima + 2);
            EXPECT_EQ(mandato(), "FONDO|00");
            EXPECT_EQ(movimento1(), "1000|50|50");
            EXPECT_FALSE(s->isVisible());
            esegui(QStringLiteral("UPDATE Movimenti SET MovPerc2 = 0"));
        }
        // The next case starts from the mandate as it was.
        esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = 'FONDO', ManPiano = '00'"));
    }
}

// M1 has no product; the maintenance gives it the one typed in its box, but not once the other
// operator deleted that product: nothing is written and the user is told.
TEST_F(DueOperatoriMovimentoTest, LaManutenzioneNonDaAlMandatoUnProdottoCancellato)
{
    esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = ' ' WHERE ManMandato = 'M1'"));
    fx->ammettiOrfani("the other operator deletes the product alone, leaving its prices");
    gNumMovimento = 1;
    auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
    digita(s->Txt[4], QStringLiteral("FONDO"));
    digita(s->Txt[17], QStringLiteral("50"));
    ASSERT_EQ(altro->esegui(CancellaFondo), QString());
    box.answer(forms::vbOK);
    s->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL PRODOTTO FONDO E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(mandato(), "|00");
    EXPECT_EQ(movimento1(), "1000|50|0");
    EXPECT_TRUE(s->isVisible());
}

// The same with a product code that never existed, put in the box and never looked up: it was not
// deleted by anyone, and the user is told it does not exist.
TEST_F(DueOperatoriMovimentoTest, UnProdottoMaiEsistitoEInesistenteNonCancellato)
{
    esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = ' ' WHERE ManMandato = 'M1'"));
    gNumMovimento = 1;
    auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
    digita(s->Txt[17], QStringLiteral("50"));
    s->Txt[4]->setText(QStringLiteral("NIENTE"));
    box.answer(forms::vbOK);
    s->CmdI[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "PRODOTTO NON CODIFICATO");
    EXPECT_EQ(mandato(), "|00");
    EXPECT_EQ(movimento1(), "1000|50|0");
}

// A new movement on the maintenance screen: M1 typed in box 2 fills the boxes from its row, then
// M2 is typed over it and the list of the mandates it starts (M2, M20) is left without a pick, so
// M2 is never read into the boxes. What the user saw of it is the product shown beside it (M1's):
// the save writes that product over M2 only while M2 still names it, and asks when the other
// operator gave it another one meanwhile. The M2 whose holders the list showed is that row: one
// the other operator deleted and made again, the same product, is another mandate.
TEST_F(DueOperatoriMovimentoTest, UnMandatoDigitatoSiRiscriveSoloColProdottoMostratoAccanto)
{
    registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
    registro.prodotto(QStringLiteral("FONDO2"));
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 1);
    registro.mandato(QStringLiteral("M20"), QStringLiteral("FONDO"), 1);
    const auto prodottoM2 = [this] {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = 'M2'"));
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    };
    const struct {
        const char *come;
        int altro;            // the other operator's step before the save (-1: none)
        const char *prodotto; // M2's product after the save (or its refusal)
        long long movimenti;  // M2's movements after it
        const char *avviso;
    } casi[] = {
        {"as shown", -1, "FONDO", 1, "MOVIMENTO INSERITO COL CODICE 2"},
        {"changed by the other operator", ProdottoM2, "FONDO2", 0,
         "IL MANDATO M2 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
         "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"made again by the other operator", RifaM2, "FONDO", 0,
         "IL MANDATO M2 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.come);
        gNumMovimento = 0;
        auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
        digita(s->Txt[1], QStringLiteral("0"));
        digita(s->Txt[2], QStringLiteral("M1"));
        ASSERT_EQ(s->Txt[4]->text().trimmed(), "FONDO");
        ASSERT_NO_FATAL_FAILURE(digitaM2SenzaScelta(s, QStringLiteral("400")));
        ASSERT_EQ(s->Txt[4]->text().trimmed(), "FONDO");
        if (c.altro >= 0) {
            ASSERT_EQ(altro->esegui(c.altro), QString());
        }
        const std::size_t prima = box.boxes().size();
        box.answer(c.altro == ProdottoM2 ? forms::vbNo : forms::vbOK);
        s->CmdI[0]->click();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.avviso);
        if (c.altro == ProdottoM2) {
            EXPECT_EQ(box.lastBox().defaultButton, 2);
        }
        EXPECT_EQ(prodottoM2(), c.prodotto);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")),
                  c.movimenti);
        if (c.altro == ProdottoM2) {
            // Confirmed: the screen's product is written over his.
            box.answer(forms::vbYes);
            box.answer(forms::vbOK);
            s->CmdI[0]->click();
            QApplication::processEvents();
            ASSERT_EQ(box.boxes().size(), prima + 3);
            EXPECT_EQ(box.lastBox().prompt, "MOVIMENTO INSERITO COL CODICE 2");
            EXPECT_EQ(prodottoM2(), "FONDO");
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 1);
        }
        // The next case starts from the book as it was.
        esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M2'"));
        esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = 'FONDO', ManPiano = '00'"));
    }
}

// The mandate gone with its client, or deleted and made again under its code (another product,
// another client): the movement typed on it is written under neither. The mandate deleted by the
// user himself through the mandate screens (`qui`) is refused alike, without naming anyone.
struct MandatoTolto {
    Passo passo;
    bool qui;
};

class InserimentoSottoMandatoTolto : public DueOperatoriMovimentoTest,
                                     public ::testing::WithParamInterface<MandatoTolto>
{
};

TEST_P(InserimentoSottoMandatoTolto, LInserimentoNonScriveSottoUnMandatoCancellato)
{
    gNumMovimento = 0;
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    gCodProdotto = QStringLiteral("FONDO");
    auto *s = apriSchermo<AggMovCl>(Schermo::AggMovCl);
    digita(s->Txt[5], QStringLiteral("1"));
    const vb::Date d(static_cast<double>(oggi - 3));
    digita(s->Txt[7], TestoGiorno(d));
    digita(s->Txt[8], TestoMese(d));
    digita(s->Txt[9], TestoAnno(d));
    digita(s->Txt[11], QStringLiteral("1000"));
    if (GetParam().qui)
        CancellaMandati(gDbDati, SceltaMandati::mandato(QStringLiteral("M1")));
    else
        ASSERT_EQ(altro->esegui(GetParam().passo), QString());

    box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
    box.answer(forms::vbOK);
    s->CmdI[2]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(box.lastBox().prompt,
              GetParam().qui ? "IL MANDATO M1 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"
                             : "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    // No movement waits under the code for the next mandate typed with it, nor lands under the
    // other operator's new one.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManProdotto <> 'PENS'")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);
}

INSTANTIATE_TEST_SUITE_P(Altro, InserimentoSottoMandatoTolto,
                         ::testing::Values(MandatoTolto{CancellaCliente, false},
                                           MandatoTolto{SostituisceMandato, false},
                                           MandatoTolto{CancellaCliente, true}));

// On the entry screen M2 is typed over M1 and the list of its holders left without a pick: the
// M2 the look-up met is the mandate the movement goes under, not one the other operator made
// again under its code meanwhile.
TEST_F(DueOperatoriMovimentoTest, LInserimentoNonScriveSottoUnMandatoDigitatoRifatto)
{
    registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 1);
    registro.mandato(QStringLiteral("M20"), QStringLiteral("FONDO"), 1);
    gNumMovimento = 0;
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    gCodProdotto = QStringLiteral("FONDO");
    auto *s = apriSchermo<AggMovCl>(Schermo::AggMovCl);
    ASSERT_NO_FATAL_FAILURE(digitaM2SenzaScelta(s, QStringLiteral("1000")));
    ASSERT_EQ(altro->esegui(RifaM2), QString());

    box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
    box.answer(forms::vbOK);
    const std::size_t prima = box.boxes().size();
    s->CmdI[2]->click();
    QApplication::processEvents();
    ASSERT_GT(box.boxes().size(), prima);
    EXPECT_EQ(box.lastBox().prompt,
              "IL MANDATO M2 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 0);
}

// The entry screen opened on an archived movement whose real row was gone: its real ELIMINA does
// not delete, unasked, the movement the other operator wrote meanwhile under the same code.
TEST_F(DueOperatoriMovimentoTest, LEliminazioneRealeNonPrendeUnMovimentoMaiMostrato)
{
    esegui(QStringLiteral("INSERT INTO MovCliente SELECT * FROM Movimenti WHERE MovCodice = 1"));
    esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice = 1"));
    gNumMovimento = 1;
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    gCodProdotto = QStringLiteral("FONDO");
    auto *s = apriSchermo<AggMovCl>(Schermo::AggMovCl);
    ASSERT_EQ(altro->esegui(NuovoMovimento1), QString());
    box.answer(forms::vbYes); // "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"
    box.answer(forms::vbNo);  // the mandate left without movements stays
    box.answer(forms::vbNo);
    s->CmdI[4]->click();
    QApplication::processEvents();
    EXPECT_EQ(conta(QStringLiteral("SELECT MovImporto FROM Movimenti WHERE MovCodice = 1")), 700);
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "IL MOVIMENTO 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                                    "CANCELLO COMUNQUE IL MOVIMENTO?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_TRUE(s->isVisible());
}

// The real movement's ELIMINA of both screens, after the other operator changed or deleted it.
struct CasoElimina {
    Schermo schermo;
    Passo passo;
    int risposta; // to the question after the change; 0 when none is asked
    const char *dopo;
    bool resta; // the screen stays open on the movement
};

class EliminaDopoUnAltro : public DueOperatoriMovimentoTest, public ::testing::WithParamInterface<CasoElimina>
{
};

TEST_P(EliminaDopoUnAltro, ChiedePrimaDiCancellareUnaModificaEDiceUnaCancellazione)
{
    const CasoElimina &c = GetParam();
    gNumMovimento = 1;
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    gCodProdotto = QStringLiteral("FONDO");
    const bool manutenzione = c.schermo == Schermo::GesMovim;
    QPushButton *elimina =
        manutenzione ? apriSchermo<GesMovim>(c.schermo)->CmdI[3] : apriSchermo<AggMovCl>(c.schermo)->CmdI[4];
    ASSERT_EQ(altro->esegui(c.passo), QString());
    box.answer(forms::vbYes); // "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO ..."
    if (c.passo == Importo) {
        box.answer(forms::vbNo); // the mandate left without movements stays
        box.answer(c.risposta);
    } else {
        box.answer(forms::vbOK);
    }
    elimina->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), c.passo == Importo ? 3u : 2u);
    EXPECT_EQ(box.lastBox().prompt,
              c.passo == Importo ? "IL MOVIMENTO 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                                   "CANCELLO COMUNQUE IL MOVIMENTO?"
                                 : "IL MOVIMENTO 1 E' STATO CANCELLATO DA UN ALTRO UTENTE");
    if (c.passo == Importo) {
        EXPECT_EQ(box.lastBox().defaultButton, 2);
    }
    EXPECT_EQ(movimento1(), c.dopo);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 1);
    EXPECT_EQ(schermo->isVisible(), c.resta);
}

INSTANTIATE_TEST_SUITE_P(
    DueOperatori, EliminaDopoUnAltro,
    ::testing::Values(CasoElimina{Schermo::GesMovim, Importo, forms::vbNo, "1500|75|0", true},
                      CasoElimina{Schermo::GesMovim, Importo, forms::vbYes, "<nessuna riga>", false},
                      CasoElimina{Schermo::GesMovim, CancellaMovimento, 0, "<nessuna riga>", false},
                      CasoElimina{Schermo::AggMovCl, Importo, forms::vbNo, "1500|75|0", true},
                      CasoElimina{Schermo::AggMovCl, Importo, forms::vbYes, "<nessuna riga>", false},
                      CasoElimina{Schermo::AggMovCl, CancellaMovimento, 0, "<nessuna riga>", false}));

// The same change made by the user himself through another screen of the program (the mandate's
// deletion or detail, the other movement screen) and by the other operator: the maintenance's save
// and deletion ask or stop alike, and only the other operator's change is said to be his.
struct CasoProprio {
    const char *nome;
    bool elimina; // ELIMINA, else CONFERMA after a figure typed
    Passo passo;
    bool qui; // the user's own change, else the other operator's
    std::vector<int> risposte;
    const char *messaggio;
};

class ChiHaCambiato : public DueOperatoriMovimentoTest, public ::testing::WithParamInterface<CasoProprio>
{
  protected:
    // The other operator's step `passo` (or one like it), made by this process.
    static void quiCome(Passo passo)
    {
        const auto scrive = [](const char *tabella, const char *sql) {
            dao::Transaction t(gDbDati);
            gDbDati.execute(
                QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1").arg(QLatin1String(tabella)));
            gDbDati.execute(QString::fromLatin1(sql));
            t.commit();
        };
        switch (passo) {
        case Importo:
            scrive("Movimenti", "UPDATE Movimenti SET MovImporto = 1500, MovImportoMon = 1500, MovQuote = 75 "
                                "WHERE MovCodice = 1");
            break;
        case CancellaMovimento:
            scrive("Movimenti", "DELETE FROM Movimenti WHERE MovCodice = 1");
            break;
        case CancellaCliente:
            CancellaMandati(gDbDati, SceltaMandati::mandato(QStringLiteral("M1")));
            break;
        case ProdottoMandato:
            // The payment mode only: the mandate detail would give it a product that exists, and a
            // mode the table holds (the write itself looks it up).
            gDbDati.execute(QStringLiteral(
                "INSERT OR IGNORE INTO TabModalita (Codice, Descrizione) VALUES ('01', 'RATE')"));
            scrive("Mandati", "UPDATE Mandati SET ManPiano = '01' WHERE ManMandato = 'M1'");
            break;
        default:
            FAIL() << "no own step " << passo;
        }
    }
};

TEST_P(ChiHaCambiato, LaManutenzioneNominaLAltroUtenteSoloPerLaSuaModifica)
{
    const CasoProprio &c = GetParam();
    gNumMovimento = 1;
    auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
    if (!c.elimina) digita(s->Txt[17], QStringLiteral("50"));
    if (c.qui)
        quiCome(c.passo);
    else
        ASSERT_EQ(altro->esegui(c.passo), QString());
    for (const int r : c.risposte)
        box.answer(r);
    s->CmdI[c.elimina ? 3 : 0]->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), c.risposte.size());
    EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
}

INSTANTIATE_TEST_SUITE_P(
    DueOperatori, ChiHaCambiato,
    ::testing::Values(
        CasoProprio{
            "own change, save",
            false,
            Importo,
            true,
            {forms::vbNo},
            "IL MOVIMENTO 1 E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        CasoProprio{"other's change, save",
                    false,
                    Importo,
                    false,
                    {forms::vbNo},
                    "IL MOVIMENTO 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        CasoProprio{"own mandate deletion, save",
                    false,
                    CancellaCliente,
                    true,
                    {forms::vbOK},
                    "IL MOVIMENTO 1 E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
        CasoProprio{"other's mandate deletion, save",
                    false,
                    CancellaCliente,
                    false,
                    {forms::vbOK},
                    "IL MOVIMENTO 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
        CasoProprio{
            "own mandate change, save",
            false,
            ProdottoMandato,
            true,
            {forms::vbNo},
            "IL MANDATO M1 E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        CasoProprio{"other's mandate change, save",
                    false,
                    ProdottoMandato,
                    false,
                    {forms::vbNo},
                    "IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                    "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        CasoProprio{"own change, deletion",
                    true,
                    Importo,
                    true,
                    {forms::vbYes, forms::vbNo, forms::vbNo},
                    "IL MOVIMENTO 1 E' STATO MODIFICATO DOPO LA LETTURA\nCANCELLO COMUNQUE IL MOVIMENTO?"},
        CasoProprio{"other's change, deletion",
                    true,
                    Importo,
                    false,
                    {forms::vbYes, forms::vbNo, forms::vbNo},
                    "IL MOVIMENTO 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                    "CANCELLO COMUNQUE IL MOVIMENTO?"},
        CasoProprio{"own deletion, deletion",
                    true,
                    CancellaMovimento,
                    true,
                    {forms::vbYes, forms::vbOK},
                    "IL MOVIMENTO 1 E' STATO CANCELLATO"},
        CasoProprio{"other's deletion, deletion",
                    true,
                    CancellaMovimento,
                    false,
                    {forms::vbYes, forms::vbOK},
                    "IL MOVIMENTO 1 E' STATO CANCELLATO DA UN ALTRO UTENTE"}),
    [](const ::testing::TestParamInfo<CasoProprio> &i) { return std::to_string(i.index); });

// A code typed in a box is stored only if it is there when the save writes: the causal the other
// operator deleted after the box's check took it, the product of the mandate the entry opened on
// that he deleted, or a mandate that never existed, is refused with the box's own message, nobody
// blamed, and nothing is written.
// A movement loaded through its code, a mandate typed over its own and found by its box (holder
// and product filled in), then deleted by the other operator: the save writes nothing, makes no
// mandate, and the movement stays on its mandate under its client. A mandate nobody made, put in the
// box past its check, the same, with the box's message.
TEST_F(DueOperatoriMovimentoTest, LaManutenzioneNonSpostaIlMovimentoSuUnMandatoCheNonCE)
{
    registro.mandato(QStringLiteral("M9"), QStringLiteral("FONDO"), 1);
    const struct {
        const char *mandato;
        bool digitato; // typed and checked; otherwise put in the box past its check
        Passo passo;
        const char *messaggio;
    } casi[] = {
        {"M9", true, CancellaM9,
         "IL MANDATO M9 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
        {"MNEW", false, NessunPasso, "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.mandato);
        gNumMovimento = 0;
        const std::size_t prima = box.boxes().size();
        auto *s = apriSchermo<GesMovim>(Schermo::GesMovim);
        digita(s->Txt[1], QStringLiteral("1"));
        ASSERT_EQ(s->Txt[2]->text().trimmed(), "M1");
        ASSERT_EQ(s->Txt[3]->text().trimmed(), "ROSSI MARIO");
        digita(s->Txt[11], QStringLiteral("100"));
        if (c.digitato) {
            digita(s->Txt[2], QString::fromLatin1(c.mandato));
            ASSERT_EQ(s->Txt[3]->text().trimmed(), "ROSSI MARIO");
        } else {
            s->Txt[2]->setText(QString::fromLatin1(c.mandato));
        }
        ASSERT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
        if (c.passo != NessunPasso) {
            ASSERT_EQ(altro->esegui(c.passo), QString());
        }
        box.answer(forms::vbOK);
        QTest::mouseClick(s->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(
            conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 1 AND MovMandato = 'M1' "
                                 "AND MovImportoMon = 1000")),
            1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato IN ('M9', 'MNEW')")),
                  0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1' AND "
                                       "CoCliente = 1")),
                  1);
        schermo.reset();
    }
}

struct CodiceTolto {
    const char *nome;
    Schermo schermo;
    Passo passo;         // the other operator's, after the boxes were typed
    const char *causale; // typed in box 5 (checked there)
    const char *mandato; // put in box 2 past its check; null: the mandate the screen opened on
    const char *messaggio;
    int fuoco;                   // the box the focus goes back to, when it is enabled
    int casella = 0;             // another box typed after the causal (0: none)
    const char *testo = nullptr; // what is typed there, checked there
    bool reale = true;           // an entry asks "CONFERMI IL MOVIMENTO REALE" before it is refused
    bool allaDomanda = false;    // the other operator acts while that question waits
};

class CodiceDigitatoTolto : public DueOperatoriMovimentoTest,
                            public ::testing::WithParamInterface<CodiceTolto>
{
};

TEST_P(CodiceDigitatoTolto, IlSalvataggioLoRifiutaColMessaggioDellaCasella)
{
    const CodiceTolto &c = GetParam();
    const bool manutenzione = c.schermo == Schermo::GesMovim;
    gNumMovimento = manutenzione ? 1 : 0;
    gCodMandato = QStringLiteral("M1");
    gCodCliente = 1;
    gCodProdotto = QStringLiteral("FONDO");
    const QString prima = movimento1() + QLatin1Char('|') + mandato();
    const long long movimenti = conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
    const long long mandati = conta(QStringLiteral("SELECT COUNT(*) FROM Mandati"));
    MascheraMovimento *s = nullptr;
    QPushButton *conferma = nullptr;
    if (manutenzione) {
        auto *g = apriSchermo<GesMovim>(c.schermo);
        s = g;
        conferma = g->CmdI[0];
    } else {
        auto *a = apriSchermo<AggMovCl>(c.schermo);
        s = a;
        conferma = a->CmdI[2];
    }
    digita(s->Txt[5], QString::fromLatin1(c.causale));
    ASSERT_EQ(box.boxes().size(), 0u) << box.lastBox().prompt.toStdString();
    if (!manutenzione) {
        const vb::Date d(static_cast<double>(oggi - 3));
        digita(s->Txt[7], TestoGiorno(d));
        digita(s->Txt[8], TestoMese(d));
        digita(s->Txt[9], TestoAnno(d));
        digita(s->Txt[11], QStringLiteral("1000"));
    } else {
        digita(s->Txt[17], QStringLiteral("50"));
    }
    if (c.casella) {
        ASSERT_TRUE(s->Txt[std::size_t(c.casella)]->isEnabled());
        digita(s->Txt[std::size_t(c.casella)], QString::fromLatin1(c.testo));
    }
    ASSERT_EQ(box.boxes().size(), 0u) << box.lastBox().prompt.toStdString();
    if (c.mandato) s->Txt[2]->setText(QString::fromLatin1(c.mandato));
    if (c.passo == CancellaFondo)
        fx->ammettiOrfani("the other operator deletes the product alone, leaving its prices");
    QString altroEsito;
    if (c.passo != NessunPasso && c.allaDomanda) {
        // Past every check of the save, while its last question waits: only the write's own
        // look-up stands between the deleted code and the book.
        box.prima = box.boxes().size();
        box.azione = [&] { altroEsito = altro->esegui(c.passo); };
    } else if (c.passo != NessunPasso) {
        ASSERT_EQ(altro->esegui(c.passo), QString());
    }

    // Refused first, asking nothing, when a check of the boxes refuses; a code deleted while the last
    // question waits is refused by the write's own look-up after it.
    const bool domanda = c.allaDomanda && !manutenzione && c.reale;
    if (domanda) box.answer(forms::vbYes); // "CONFERMI IL MOVIMENTO REALE"
    box.answer(forms::vbOK);
    const std::size_t domande = box.boxes().size();
    conferma->click();
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), domande + (domanda ? 2 : 1));
    EXPECT_EQ(altroEsito, QString());
    EXPECT_EQ(box.azione, nullptr) << "the other operator acted";
    EXPECT_EQ(box.lastBox().prompt, c.messaggio);
    EXPECT_TRUE(s->isVisible());
    if (s->Txt[std::size_t(c.fuoco)]->isEnabled()) {
        EXPECT_TRUE(s->Txt[std::size_t(c.fuoco)]->hasFocus());
    }
    EXPECT_EQ(movimento1() + QLatin1Char('|') + mandato(), prima);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), movimenti);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), mandati);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CodiceDigitatoTolto,
    ::testing::Values(CodiceTolto{"EntryCausal", Schermo::AggMovCl, CancellaCausale2, "2", nullptr,
                                  "CAUSALE NON CODIFICATA", 5},
                      CodiceTolto{"MaintenanceCausal", Schermo::GesMovim, CancellaCausale2, "2", nullptr,
                                  "CAUSALE NON CODIFICATA", 5},
                      CodiceTolto{"EntryProductDeleted", Schermo::AggMovCl, CancellaFondo, "2", nullptr,
                                  "PRODOTTO NON CODIFICATO", 4},
                      CodiceTolto{"EntryMandateNeverThere", Schermo::AggMovCl, NessunPasso, "2", "M99",
                                  "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2},
                      CodiceTolto{"MaintenanceMandateNeverThere", Schermo::GesMovim, NessunPasso, "2", "MNEW",
                                  "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2},
                      CodiceTolto{"MaintenanceMandateDeleted", Schermo::GesMovim, CancellaM9, "2", "M9",
                                  "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'", 2},
                      CodiceTolto{"EntryCurrency", Schermo::AggMovCl, CancellaMarco, "2", nullptr,
                                  "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO", 10, 10, "DEM", false},
                      CodiceTolto{"EntryCurrencyAtTheQuestion", Schermo::AggMovCl, CancellaMarco, "2",
                                  nullptr, "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO", 10, 10, "DEM", true,
                                  true},
                      CodiceTolto{"EntryCausalAtTheQuestion", Schermo::AggMovCl, CancellaCausale2, "2",
                                  nullptr, "CAUSALE NON CODIFICATA", 5, 0, nullptr, true, true},
                      CodiceTolto{"MaintenanceCurrency", Schermo::GesMovim, CancellaMarco, "2", nullptr,
                                  "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO", 10, 10, "DEM"},
                      CodiceTolto{"MaintenanceIndexCurrency", Schermo::GesMovim, CancellaMarco, "2", nullptr,
                                  "MONETA DELL'INDICE ERRATA O SENZA CAMBIO", 14, 14, "DEM"},
                      CodiceTolto{"EntryIndexCurrency", Schermo::AggMovCl, CancellaMarco, "2", nullptr,
                                  "MONETA DELL'INDICE ERRATA O SENZA CAMBIO", 14, 14, "DEM", false},
                      CodiceTolto{"EntryIndexCurrencyAtTheQuestion", Schermo::AggMovCl, CancellaMarco, "2",
                                  nullptr, "MONETA DELL'INDICE ERRATA O SENZA CAMBIO", 14, 14, "DEM", true,
                                  true}),
    [](const ::testing::TestParamInfo<CodiceTolto> &i) { return std::string(i.param.nome); });

} // namespace
