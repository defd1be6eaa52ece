// Two operators on one book, as two processes: the product detail's save after the other operator
// changed the product asks before writing over his change, and after he deleted it writes nothing
// and says so; so do the split grid's rows. The product's deletion deletes only what its question
// counted.
#include "AmbienteProdotti.h"
#include "platform/grid/DataGrid.h"
#include "products/ModelloRipartizione.h"
#include "products/engine/ScritturaProdotti.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include <QFile>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace nivaro
{
namespace
{

enum Passo {
    Descrizione,
    Cancellazione,
    CambiaAzionari,
    CancellaLiquidita,
    MandatoEMovimento,
    CancellaSplit,
    RifaSplit,
    InserisceNuovo,
    CancellaCategoria,
    CancellaValuta,
    CancellaObbligaz
};

using testsupport::AzioneSulBox;

class DueOperatoriProdottoTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        // The other operator is forked before this process opens the files.
        testdati::AmbienteDati::SetUp();
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                testsupport::ScriveSql(dao::Role::Dati,
                                       "UPDATE TabProdotti SET Descrizione = 'FONDO ALFA DI B', "
                                       "ISIN = 'IT000000000B' WHERE Codice = 'ABC'"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabProdotti WHERE Codice = 'ABC'"),
                testsupport::ScriveSql(dao::Role::Dati,
                                       "UPDATE TabMultiPartner SET MpPercentuale = MpPercentuale + 10 "
                                       "WHERE MpCategoria = 'AZIONARI'"),
                testsupport::ScriveSql(dao::Role::Dati,
                                       "DELETE FROM TabMultiPartner WHERE MpCategoria = 'LIQUIDITA'"),
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M2', 'ABC')"));
                    ws.dati().execute(QStringLiteral(
                        "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, "
                        "MovQuote) VALUES (7, 'M1', '001', 46000, 1000, 10)"));
                    t.commit();
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = 'SPLIT'"));
                    ws.dati().execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'SPLIT'"));
                    t.commit();
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = 'SPLIT'"));
                    ws.dati().execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'SPLIT'"));
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Moneta) "
                                       "VALUES ('SPLIT', 'ALTRO FONDO DI B', 'MISTO', 'EUR')"));
                    t.commit();
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Moneta) "
                                       "VALUES ('NUOVO', 'FONDO NUOVO DI B', 'MISTO', 'EUR')"));
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) "
                                       "VALUES ('NUOVO', 'AZIONARI', 100)"));
                    t.commit();
                },
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabCategorie WHERE Codice = 'AZIONARI'"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabNazioni WHERE Codice = 'ZZZ'"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabCategorie WHERE Codice = 'OBBLIGAZ'"),
            });
        apri();
        gFinanziaria = QStringLiteral("VOZ");
        StatoGesProd() = {};
        esegui(QStringLiteral("DELETE FROM TabCategorie"));
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('AZIONARI', 'N', '5', 255)"));
        prodotto("ABC", "FONDO ALFA", "AZIONARI", 0, "A");
        esegui(QStringLiteral("UPDATE TabProdotti SET ISIN = 'IT000000000A' WHERE Codice = 'ABC'"));
        // A split product: 60% AZIONARI, 30% LIQUIDITA.
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('LIQUIDITA', 'S', '1', 0), ('MISTO', 'N', '9', 0)"));
        prodotto("SPLIT", "FONDO RIPARTITO", "MISTO", 0, "R");
        esegui(QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '9' WHERE Codice = 'SPLIT'"));
        esegui(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES "
                              "('SPLIT', 'AZIONARI', 60), ('SPLIT', 'LIQUIDITA', 30)"));
        RegistraSchermiProdotti();
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteProdotti::TearDown();
    }

    // Opens the detail of ABC, as the price grids do; `guida` drives it.
    void apriABC(const std::function<void(GesProd &)> &guida) { apriDettaglio(QStringLiteral("ABC"), guida); }
    void apriDettaglio(const QString &codice, const std::function<void(GesProd &)> &guida)
    {
        PassaggioProdotti p;
        p.azione = 3;
        p.codProd = codice;
        apriCatalogo(p, [&](GesProd &g) {
            ASSERT_TRUE(g.inDettaglio());
            guida(g);
            esci(g);
        });
    }
    QString campo(const char *nome)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM TabProdotti WHERE Codice = 'ABC'").arg(QLatin1String(nome)));
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    }

    static QString percentuale(const char *categoria)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpCategoria = ?"),
            {QString::fromLatin1(categoria)});
        return r ? QString::number((*r)[0].toDouble()) : QStringLiteral("<nessuna riga>");
    }
    // A cell of the split grid typed and committed; false when the grid refused it.
    static bool scriviCella(ModelloRipartizione *m, int riga, int colonna, const QString &testo)
    {
        const bool ok = m->setData(m->index(riga, colonna), testo, Qt::EditRole);
        QApplication::processEvents();
        return ok;
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriProdottoTest, LaConfermaSuUnProdottoCambiatoChiedePrimaDiScriverci)
{
    apriABC([&](GesProd &g) {
        ASSERT_EQ(altro->esegui(Descrizione), QString());
        // Even a save with nothing typed would put the old description and ISIN back.
        dialoghi.answer(vb::vbNo);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL PRODOTTO ABC E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                  "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
        EXPECT_EQ(campo("Descrizione"), "FONDO ALFA DI B");
        EXPECT_EQ(campo("ISIN"), "IT000000000B");
        EXPECT_TRUE(g.inDettaglio());

        // Confirmed: the detail's data are written.
        dialoghi.answer(vb::vbYes);
        premi(g.CmdT[0]);
        EXPECT_EQ(dialoghi.boxes().size(), 2u);
        EXPECT_EQ(campo("ISIN"), "IT000000000A");
    });
}

TEST_F(DueOperatoriProdottoTest, LaConfermaDiUnProdottoCancellatoNonLoRiporta)
{
    apriABC([&](GesProd &g) {
        ASSERT_EQ(altro->esegui(Cancellazione), QString());
        dialoghi.answer(vb::vbOK);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL PRODOTTO ABC E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(campo("Descrizione"), "<nessuna riga>");
    });
}

// The category and the currency are stored only when they are there as the save writes them: one
// the user chose and the other operator deleted after the box's check refuses the save, with the
// box's own message. The category the product held when read is his: deleted since, it refuses none
// of the user's other changes.
TEST_F(DueOperatoriProdottoTest, UnCodiceTabellaCancellatoDopoIlControlloNonSiScrive)
{
    esegui(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES "
                          "('ZZZ', 'VALUTA DI PROVA', 'N', 0)"));
    esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                          "('OBBLIGAZ', 'N', '2', 0)"));
    struct Caso {
        const char *nome;
        Passo passo;
        const char *valuta;    // typed in its box and checked there, before the other operator's step
        const char *categoria; // chosen on its list and checked there, likewise
        const char *messaggio; // null: stored
    };
    // The refused ones first: the held category's deletion is not undone.
    for (const Caso &c : {Caso{"currency", CancellaValuta, "ZZZ", nullptr, "VALUTA INESISTENTE"},
                          Caso{"category", CancellaObbligaz, nullptr, "OBBLIGAZ", "CATEGORIA INESISTENTE"},
                          Caso{"category held", CancellaCategoria, nullptr, nullptr, nullptr}}) {
        SCOPED_TRACE(c.nome);
        const QString prima =
            campo("Categoria") + QLatin1Char('|') + campo("Moneta") + QLatin1Char('|') + campo("Descrizione");
        const std::size_t mostrati = dialoghi.boxes().size();
        apriABC([&](GesProd &g) {
            g.Des2->setText(QStringLiteral("FONDO ALFA CAMBIATO"));
            if (c.valuta) {
                g.Txt[TxtValuta]->setText(QString::fromLatin1(c.valuta));
                g.Txt[TxtValuta]->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                g.Txt[TxtIsin]->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            if (c.categoria) {
                g.cmbCateg->setCurrentIndex(g.cmbCateg->findText(QString::fromLatin1(c.categoria)));
                g.cmbCateg->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                g.Des2->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            ASSERT_EQ(dialoghi.boxes().size(), mostrati) << dialoghi.lastBox().prompt.toStdString();
            ASSERT_EQ(altro->esegui(c.passo), QString());
            if (c.messaggio) dialoghi.answer(vb::vbOK);
            premi(g.CmdT[0]);
            if (!c.messaggio) {
                EXPECT_EQ(dialoghi.boxes().size(), mostrati) << dialoghi.lastBox().prompt.toStdString();
                EXPECT_EQ(campo("Categoria") + QLatin1Char('|') + campo("Descrizione"),
                          "AZIONARI|FONDO ALFA CAMBIATO");
                return;
            }
            ASSERT_EQ(dialoghi.boxes().size(), mostrati + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, c.messaggio);
            EXPECT_TRUE(g.inDettaglio());
            EXPECT_EQ(campo("Categoria") + QLatin1Char('|') + campo("Moneta") + QLatin1Char('|') +
                          campo("Descrizione"),
                      prima);
        });
    }
}

// A split row typed over or deleted after the other operator changed it asks first (No the
// default, the grid then showing his row); one he deleted is not written back.
TEST_F(DueOperatoriProdottoTest, LaRipartizioneNonScriveSopraLaRigaDiUnAltro)
{
    using C = ModelloRipartizione;
    const QString cambiata =
        QStringLiteral("LA RIPARTIZIONE AZIONARI E' STATA MODIFICATA DA UN ALTRO UTENTE DOPO LA LETTURA\n");
    apriDettaglio(QStringLiteral("SPLIT"), [&](GesProd &g) {
        ModelloRipartizione *m = g.Data1;
        ASSERT_EQ(m->righe(), 2);
        ASSERT_EQ(m->value(0, C::ColCategoria).toString(), "AZIONARI");

        ASSERT_EQ(altro->eseguiInPausa(CambiaAzionari), QString());
        dialoghi.answer(vb::vbNo);
        EXPECT_FALSE(scriviCella(m, 0, C::ColPercentuale, QStringLiteral("65")));
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt, cambiata + "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
        EXPECT_EQ(percentuale("AZIONARI"), "70");
        EXPECT_EQ(m->value(0, C::ColPercentuale).toDouble(), 70);
        EXPECT_EQ(g.lbTot->text(), "100,00");

        // Yes writes the typed share over his.
        ASSERT_EQ(altro->eseguiInPausa(CambiaAzionari), QString());
        dialoghi.answer(vb::vbYes);
        EXPECT_TRUE(scriviCella(m, 0, C::ColPercentuale, QStringLiteral("65")));
        EXPECT_EQ(dialoghi.boxes().size(), 2u);
        EXPECT_EQ(percentuale("AZIONARI"), "65");

        // Deleting the row he changed asks too.
        ASSERT_EQ(altro->eseguiInPausa(CambiaAzionari), QString());
        dialoghi.answer(vb::vbNo);
        EXPECT_FALSE(m->elimina(0));
        ASSERT_EQ(dialoghi.boxes().size(), 3u);
        EXPECT_EQ(dialoghi.lastBox().prompt, cambiata + "CANCELLO COMUNQUE?");
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
        EXPECT_EQ(percentuale("AZIONARI"), "75");
        QApplication::processEvents();
        EXPECT_EQ(m->value(0, C::ColPercentuale).toDouble(), 75);

        // A row he deleted is not written back, and leaves the grid.
        ASSERT_EQ(altro->eseguiInPausa(CancellaLiquidita), QString());
        dialoghi.answer(vb::vbOK);
        EXPECT_FALSE(scriviCella(m, 1, C::ColPercentuale, QStringLiteral("25")));
        ASSERT_EQ(dialoghi.boxes().size(), 4u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "LA RIPARTIZIONE LIQUIDITA E' STATA CANCELLATA DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(percentuale("LIQUIDITA"), "<nessuna riga>");
        EXPECT_EQ(m->righe(), 1);
        EXPECT_EQ(g.lbTot->text(), "75,00");
    });
}

// A split row's category the other operator deletes after the grid's check, on a new row or typed
// over a stored one: refused with the category's own message, nothing written.
TEST_F(DueOperatoriProdottoTest, UnaCategoriaDellaRipartizioneCancellataDopoIlControlloNonSiScrive)
{
    using C = ModelloRipartizione;
    for (const int riga : {2, 0}) {
        SCOPED_TRACE(riga);
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('OBBLIGAZ', 'N', '3', 0)"));
        const std::size_t prima = dialoghi.boxes().size();
        apriDettaglio(QStringLiteral("SPLIT"), [&](GesProd &g) {
            ModelloRipartizione *m = g.Data1;
            ASSERT_EQ(m->righe(), 2);
            ASSERT_EQ(altro->eseguiInPausa(CancellaObbligaz), QString());
            dialoghi.answer(vb::vbOK);
            EXPECT_FALSE(scriviCella(m, riga, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, "CATEGORIA INESISTENTE");
            EXPECT_EQ(
                conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpCategoria = 'OBBLIGAZ'")),
                0);
            EXPECT_EQ(percentuale("AZIONARI"), "60");
        });
    }
}

// The other operator deletes the product while its split grid is open, or deletes it and makes
// another product under its code: a share typed on the new row is refused with a message and
// writes nothing, so no split row names a product that is gone or goes to the other one.
TEST_F(DueOperatoriProdottoTest, UnaRipartizioneNuovaNonSiScriveSottoUnProdottoCancellato)
{
    using C = ModelloRipartizione;
    esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                          "('OBBLIGAZ', 'N', '3', 0)"));
    for (const Passo passo : {CancellaSplit, RifaSplit}) {
        SCOPED_TRACE(passo);
        if (passo == RifaSplit) {
            // The product as the first case found it, under a new row of its own.
            esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'SPLIT'"));
            prodotto("SPLIT", "FONDO RIPARTITO", "MISTO", 0, "R");
            esegui(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) "
                                  "VALUES ('SPLIT', 'AZIONARI', 60), ('SPLIT', 'LIQUIDITA', 30)"));
        }
        const std::size_t prima = dialoghi.boxes().size();
        apriDettaglio(QStringLiteral("SPLIT"), [&](GesProd &g) {
            ModelloRipartizione *m = g.Data1;
            ASSERT_EQ(m->righe(), 2);
            ASSERT_EQ(altro->eseguiInPausa(passo), QString());
            dialoghi.answer(vb::vbOK);
            EXPECT_FALSE(scriviCella(m, 2, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt,
                      "IL PRODOTTO SPLIT E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
            EXPECT_EQ(
                conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = 'SPLIT'")), 0);
        });
    }
}

// A new split product whose code the other operator stores meanwhile, with a split of his own:
// written anyway, the product keeps the split the detail showed, not his rows added to it.
TEST_F(DueOperatoriProdottoTest, UnProdottoNuovoScrittoSopraQuelloDiUnAltroTieneLaRipartizioneMostrata)
{
    using C = ModelloRipartizione;
    PassaggioProdotti p;
    p.azione = 1;
    apriCatalogo(p, [&](GesProd &g) {
        scrivi(g.CodTab, QStringLiteral("NUOVO"));
        premi(g.cmdRt[1]);
        ASSERT_TRUE(g.inDettaglio());
        QTest::keyClicks(g.Des2, QStringLiteral("FONDO NUOVO"));
        g.cmbCateg->setCurrentIndex(g.cmbCateg->findText(QStringLiteral("MISTO")));
        g.cmbCateg->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        g.Des2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ModelloRipartizione *m = g.Data1;
        ASSERT_TRUE(scriviCella(m, 0, C::ColCategoria, QStringLiteral("LIQUIDITA")));
        ASSERT_EQ(m->righe(), 1);
        ASSERT_EQ(g.lbTot->text(), "100,00");

        ASSERT_EQ(altro->eseguiInPausa(InserisceNuovo), QString());
        dialoghi.answer(vb::vbYes);
        premi(g.CmdT[0]);
        ASSERT_EQ(dialoghi.boxes().size(), 1u);
        EXPECT_EQ(dialoghi.lastBox().prompt,
                  "IL PRODOTTO NUOVO E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                  "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_FALSE(g.inDettaglio());
        esci(g);
    });
    std::map<QString, double> ripartizione;
    dao::Recordset rs = gDbDati.openRecordset(
        QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'NUOVO'"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        ripartizione[rs.field(0).toString().trimmed()] = rs.field(1).toDouble();
    rs.close();
    EXPECT_EQ(ripartizione, (std::map<QString, double>{{QStringLiteral("LIQUIDITA"), 100.0}}));
    const auto r =
        gDbDati.firstRow(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = 'NUOVO'"));
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[0].toString().trimmed(), "FONDO NUOVO");
}

// The same changes made by the user himself through another screen of the program while the detail
// was open (the product deleted with its mandate by the mandate detail, a row written by another
// route): the detail asks or refuses as after the other operator's, but names nobody.
TEST_F(DueOperatoriProdottoTest, IlDettaglioNominaLAltroUtenteSoloPerLaSuaModifica)
{
    using C = ModelloRipartizione;
    esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                          "('OBBLIGAZ', 'N', '3', 0)"));
    const auto scrive = [](const char *tabella, const char *sql) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(
            QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1").arg(QLatin1String(tabella)));
        gDbDati.execute(QString::fromLatin1(sql));
        t.commit();
    };
    const auto cancellaProdotto = [](const char *codice) {
        dao::Recordset indici = gDbIndici.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
        ASSERT_TRUE(CancellaProdotto(gDbDati, indici, QString::fromLatin1(codice), std::nullopt, 0).trovato);
    };
    const struct {
        const char *prodotto;
        std::function<void()> cambia;
        int risposta;
        std::function<void(GesProd &)> scrivi;
        const char *messaggio;
    } casi[] = {
        {"ABC",
         [&] {
             scrive("TabProdotti",
                    "UPDATE TabProdotti SET Descrizione = 'FONDO ALFA 2' WHERE Codice = 'ABC'");
         },
         vb::vbNo, [&](GesProd &g) { premi(g.CmdT[0]); },
         "IL PRODOTTO ABC E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"SPLIT",
         [&] {
             scrive("TabMultiPartner",
                    "UPDATE TabMultiPartner SET MpPercentuale = 70 WHERE MpCategoria = 'AZIONARI'");
         },
         vb::vbNo,
         [](GesProd &g) { EXPECT_FALSE(scriviCella(g.Data1, 0, C::ColPercentuale, QStringLiteral("65"))); },
         "LA RIPARTIZIONE AZIONARI E' STATA MODIFICATA DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA "
         "SCHEDA?"},
        {"SPLIT",
         [&] { scrive("TabMultiPartner", "DELETE FROM TabMultiPartner WHERE MpCategoria = 'LIQUIDITA'"); },
         vb::vbOK,
         [](GesProd &g) { EXPECT_FALSE(scriviCella(g.Data1, 1, C::ColPercentuale, QStringLiteral("25"))); },
         "LA RIPARTIZIONE LIQUIDITA E' STATA CANCELLATA\nMODIFICHE NON SALVATE"},
        {"ABC", [&] { cancellaProdotto("ABC"); }, vb::vbOK, [&](GesProd &g) { premi(g.CmdT[0]); },
         "IL PRODOTTO ABC E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
        {"SPLIT", [&] { cancellaProdotto("SPLIT"); }, vb::vbOK,
         [](GesProd &g) {
             EXPECT_FALSE(scriviCella(g.Data1, 1, C::ColCategoria, QStringLiteral("OBBLIGAZ")));
         },
         "IL PRODOTTO SPLIT E' STATO CANCELLATO\nMODIFICHE NON SALVATE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        apriDettaglio(QString::fromLatin1(c.prodotto), [&](GesProd &g) {
            c.cambia();
            const std::size_t prima = dialoghi.boxes().size();
            dialoghi.answer(c.risposta);
            c.scrivi(g);
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromLatin1(c.messaggio));
        });
    }
}

// ELIMINA of a product: the question counted one mandate and no movement; the other operator gives
// the product a mandate and M1 a movement while it waits.
TEST_F(DueOperatoriProdottoTest, LEliminazioneNonCancellaCioCheLaDomandaNonHaContato)
{
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'ABC')"));
    const auto conta = [&](const char *sql) { return this->conta(QString::fromLatin1(sql)); };
    const struct {
        Passo passo;
        int risposta; // to the box after the deletion's
        const char *ultimo;
        long long prodotti, mandati, movimenti;
    } casi[] = {
        {MandatoEMovimento, vb::vbNo,
         "I MANDATI DEL PRODOTTO ABC SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO "
         "LA LETTURA\nCONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  E DEI LORO "
         "MOVIMENTI?\n(MANDATI 2; MOVIMENTI: Movimenti 1, Movimenti_AZ 0)",
         1, 2, 1},
        {Cancellazione, vb::vbOK, "IL PRODOTTO ABC E' STATO CANCELLATO DA UN ALTRO UTENTE", 0, 1, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.passo);
        esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M2'"));
        esegui(QStringLiteral("DELETE FROM Movimenti"));
        apriABC([&](GesProd &g) {
            AzioneSulBox box;
            box.prima = 1; // while the question about the mandates waits
            box.azione = [&] { EXPECT_EQ(altro->esegui(c.passo), QString()); };
            box.answer(vb::vbYes);
            box.answer(vb::vbYes);
            box.answer(c.risposta);
            premi(g.CmdT[2]);
            ASSERT_EQ(box.boxes().size(), 3u);
            EXPECT_TRUE(box.boxes()[1].prompt.endsWith("(MANDATI 1; MOVIMENTI: Movimenti 0, Movimenti_AZ 0)"))
                << box.boxes()[1].prompt.toStdString();
            EXPECT_EQ(box.lastBox().prompt, c.ultimo);
        });
        EXPECT_EQ(conta("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ABC'"), c.prodotti);
        EXPECT_EQ(conta("SELECT Count(*) FROM Mandati"), c.mandati);
        EXPECT_EQ(conta("SELECT Count(*) FROM Movimenti"), c.movimenti);
    }

    // Asked again, Yes deletes what the question now counts.
    prodotto("ABC", "FONDO ALFA", "AZIONARI", 0, "A");
    apriABC([&](GesProd &g) {
        AzioneSulBox box;
        box.prima = 1;
        box.azione = [&] { EXPECT_EQ(altro->esegui(MandatoEMovimento), QString()); };
        for (int i = 0; i < 3; ++i)
            box.answer(vb::vbYes);
        premi(g.CmdT[2]);
        EXPECT_EQ(box.boxes().size(), 3u);
    });
    EXPECT_EQ(conta("SELECT Count(*) FROM TabProdotti WHERE Codice = 'ABC'"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Mandati"), 0);
    EXPECT_EQ(conta("SELECT Count(*) FROM Movimenti"), 0);
}

} // namespace
} // namespace nivaro
