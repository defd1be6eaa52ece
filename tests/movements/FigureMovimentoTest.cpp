// The figures a movement is stored with, on both movement screens as the user drives them: a date
// changed (with or without a date question) brings the price and units of the new date; a code
// typed on a new movement never reaches another movement; hostile numbers are refused with nothing
// stored; and a movement confirmed unchanged is stored as it was, to the last bit.
#include "movements/AggMovCl.h"
#include "movements/GesMovim.h"
#include "movements/SchermiMovimenti.h"

#include "common/Date.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

using namespace nivaro;
using testdati::giorno;

namespace
{

enum class Quale { Inserimento, Manutenzione };

const char *nomeSchermo(Quale q)
{
    return q == Quale::Inserimento ? "entry" : "maintenance";
}

class FigureMovimentoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gParametri = ParametriPredefiniti();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        ImpostaOrologio([] { return vb::DateSerial(2024, 12, 15); });
        registro.cliente(1, QStringLiteral("ROSSI MARIO"));
        registro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        registro.categoria(QStringLiteral("AZIONARI"));
        registro.prodotto(QStringLiteral("FONDO"));
        // The price of each period: the movement's day, two days before, last spring, the year before
        // and a price already known for the day after tomorrow.
        registro.indice(QStringLiteral("FONDO"), giorno(1, 1, 2023), 8);
        registro.indice(QStringLiteral("FONDO"), giorno(1, 1, 2024), 10);
        registro.indice(QStringLiteral("FONDO"), giorno(2, 12, 2024), 16);
        registro.indice(QStringLiteral("FONDO"), giorno(4, 12, 2024), 20);
        registro.indice(QStringLiteral("FONDO"), giorno(17, 12, 2024), 25);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        registro.mandato(QStringLiteral("X5"), QStringLiteral("FONDO"), 2);
        // Movement 1: 1.000 euro on 04/12/2024 at 20, 50 units.
        registro.versamento(QStringLiteral("M1"), giorno(4, 12, 2024), 1000, 50);
        esegui(QStringLiteral("UPDATE Movimenti SET MovImportoMon = 1000, MovMonetaImp = 'EUR', "
                              "MovMonetaInd = 'EUR', MovIndiceMon = 20, MovIndice = 20, MovIndiceCmb = 1, "
                              "MovTipo = 'I', MovPerc1 = 0, MovPerc2 = 0"));
        gTabMovTemp = QStringLiteral("MovCliente");
        gDataAl = static_cast<std::int32_t>(giorno(15, 12, 2024));
        gDaMandato = false;
        gDatiModificati = 0;
        RegistraSchermiMovimenti();
    }
    void TearDown() override
    {
        entrata.reset();
        manutenzione.reset();
        ImpostaOrologio({});
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    MascheraMovimento *schermo() const
    {
        return entrata ? static_cast<MascheraMovimento *>(entrata.get()) : manutenzione.get();
    }
    void attendi(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }
    void apri(Quale q, std::int32_t movimento, std::int32_t cliente = 1,
              const QString &mandato = QStringLiteral("M1"))
    {
        entrata.reset();
        manutenzione.reset();
        gNumMovimento = movimento;
        gCodMandato = mandato;
        gCodCliente = cliente;
        gCodProdotto = QStringLiteral("FONDO");
        if (q == Quale::Inserimento) {
            entrata.reset(static_cast<AggMovCl *>(Schermi().crea(Schermo::AggMovCl)));
            attendi(entrata.get());
        } else {
            manutenzione.reset(static_cast<GesMovim *>(Schermi().crea(Schermo::GesMovim)));
            attendi(manutenzione.get());
        }
    }
    QLineEdit *txt(int i) const { return schermo()->Txt[std::size_t(i)]; }
    // Into a box as the user types, then Tab.
    void digita(QLineEdit *box, const QString &testo)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        if (box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Into a box with Ctrl+V over its whole text, then Tab.
    void incolla(QLineEdit *box, const QString &testo)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QApplication::clipboard()->setText(testo);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        if (box->hasFocus()) QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A box entered and left with Tab, unchanged.
    void passa(int i)
    {
        txt(i)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(txt(i), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // "CONFERMA REALI" on the entry screen (its question answered Yes), "&CONFERMA" in maintenance.
    void conferma(testsupport::ScriptedDialogs &box)
    {
        if (entrata) {
            box.answer(forms::vbYes);
            QTest::mouseClick(entrata->CmdI[2], Qt::LeftButton);
        } else {
            QTest::mouseClick(manutenzione->CmdI[0], Qt::LeftButton);
        }
        QApplication::processEvents();
    }
    double numero(const QString &sql)
    {
        const auto r = gDbDati.firstRow(sql);
        return r && !(*r)[0].isNull() ? (*r)[0].toDouble() : std::nan("");
    }
    // The movements as they stand, to compare with later, value for value.
    void fotografa()
    {
        esegui(QStringLiteral("DROP TABLE IF EXISTS temp.Prima"));
        esegui(QStringLiteral("CREATE TEMP TABLE Prima AS SELECT * FROM Movimenti"));
    }
    long long cambiate()
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM Movimenti EXCEPT SELECT * FROM "
                                    "temp.Prima)")) +
               conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM temp.Prima EXCEPT SELECT * FROM "
                                    "Movimenti)"));
    }

    testsupport::TempDir cartella;
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs nessunBox;
    std::unique_ptr<AggMovCl> entrata;
    std::unique_ptr<GesMovim> manutenzione;
};

// A date changed on a loaded movement, through each of its boxes, with the date question answered
// either way: the price and units of the new date, on the screen and in the movements table.
TEST_F(FigureMovimentoTest, AChangedDateBringsThePriceOfTheNewDate)
{
    struct Caso {
        const char *nome;
        int casella;
        const char *testo;
        const char *domanda; // the title suffix of the date question; nullptr: none
        int risposta;
        double prezzo;
        double quote;
    };
    const Caso casi[] = {
        {"year back, more than six months, Yes", 9, "2023", " -DATA VECCHIA", forms::vbYes, 8, 125},
        {"year back, more than six months, No", 9, "2023", " -DATA VECCHIA", forms::vbNo, 8, 125},
        {"month back, more than six months, Yes", 8, "05", " -DATA VECCHIA", forms::vbYes, 10, 100},
        {"month back, more than six months, No", 8, "05", " -DATA VECCHIA", forms::vbNo, 10, 100},
        {"day forward, tomorrow or later, Yes", 7, "17", " -DATA FUTURA", forms::vbYes, 25, 40},
        {"day forward, tomorrow or later, No", 7, "17", " -DATA FUTURA", forms::vbNo, 25, 40},
        {"day back, no question", 7, "02", nullptr, 0, 16, 62.5},
    };
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(nomeSchermo(q)) + ": " + c.nome);
            esegui(QStringLiteral("UPDATE Movimenti SET MovData = ?, MovIndiceMon = 20, MovIndice = 20, "
                                  "MovQuote = 50, MovPerc2 = 0 WHERE MovCodice = 1"),
                   {dao::Value(static_cast<long long>(giorno(4, 12, 2024)))});
            // The entry screen would show the copy a previous case left in the list's extract.
            esegui(QStringLiteral("DELETE FROM MovCliente"));
            apri(q, 1);
            ASSERT_EQ(schermo()->ValQuote->text(), "20,00");
            testsupport::ScriptedDialogs box;
            if (c.domanda) box.answer(c.risposta);
            digita(txt(c.casella), QString::fromLatin1(c.testo));
            // On through the rest of the date, as the user goes.
            for (int i = c.casella + 1; i <= 9; ++i)
                passa(i);
            ASSERT_EQ(box.boxes().size(), c.domanda ? 1u : 0u);
            if (c.domanda) EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + c.domanda);
            EXPECT_EQ(schermo()->ValQuote->text(), vb::Format(c.prezzo, gParametri.formatoImporto));
            EXPECT_EQ(schermo()->NumQuote->text(), vb::CStr(c.quote));
            // Another box changed afterwards keeps the new date's price.
            digita(txt(17), QStringLiteral("1"));
            EXPECT_EQ(schermo()->ValQuote->text(), vb::Format(c.prezzo, gParametri.formatoImporto));

            conferma(box);
            EXPECT_FALSE(schermo()->isVisible());
            EXPECT_EQ(numero(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = 1")),
                      c.prezzo);
            EXPECT_EQ(numero(QStringLiteral("SELECT MovIndice FROM Movimenti WHERE MovCodice = 1")),
                      c.prezzo);
            EXPECT_EQ(numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1")), c.quote);
        }
    }
}

// Client 2's movement is number 2; the new movement of client 1 has "2" typed in its code box.
TEST_F(FigureMovimentoTest, ACodeTypedOnANewMovementNeverReachesAnotherMovement)
{
    registro.versamento(QStringLiteral("X5"), giorno(1, 12, 2024), 700, 70);
    // The list's extract holds it too, for the simulated buttons.
    esegui(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovTipo) SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                          "MovImporto, MovTipo FROM Movimenti WHERE MovCodice = 2"));
    esegui(QStringLiteral("DROP TABLE IF EXISTS temp.PrimaArchivio"));
    esegui(QStringLiteral("CREATE TEMP TABLE PrimaArchivio AS SELECT * FROM MovCliente"));
    fotografa();
    struct Caso {
        const char *nome;
        int bottone; // AggMovCl::CmdI
        const char *messaggio;
    } const casi[] = {
        {"real save", 2, "CODICE 2 GIA' USATO DA UN ALTRO MOVIMENTO\nPER UN NUOVO MOVIMENTO LASCIARE 0"},
        {"simulated save", 1, "CODICE 2 GIA' USATO DA UN ALTRO MOVIMENTO\nPER UN NUOVO MOVIMENTO LASCIARE 0"},
        {"real deletion", 4, "IL MOVIMENTO 2 NON E' QUELLO MOSTRATO:\nNON VIENE CANCELLATO"},
        {"simulated deletion", 3, "IL MOVIMENTO 2 NON E' QUELLO MOSTRATO:\nNON VIENE CANCELLATO"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apri(Quale::Inserimento, 0);
        testsupport::ScriptedDialogs box;
        digita(txt(1), QStringLiteral("2"));
        digita(txt(5), QStringLiteral("1"));
        digita(txt(7), QStringLiteral("10"));
        digita(txt(8), QStringLiteral("12"));
        digita(txt(9), QStringLiteral("2024"));
        digita(txt(11), QStringLiteral("500"));
        ASSERT_TRUE(box.boxes().empty());
        box.answer(forms::vbOK);
        QTest::mouseClick(entrata->CmdI[std::size_t(c.bottone)], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QString::fromUtf8(c.messaggio));
        EXPECT_TRUE(entrata->isVisible());
        EXPECT_TRUE(txt(1)->hasFocus());
        EXPECT_EQ(cambiate(), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM MovCliente EXCEPT SELECT * FROM "
                                       "temp.PrimaArchivio)")),
                  0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 1);
    }

    // Left at 0, the same movement is a new one of its own.
    apri(Quale::Inserimento, 0);
    testsupport::ScriptedDialogs box;
    digita(txt(5), QStringLiteral("1"));
    digita(txt(7), QStringLiteral("10"));
    digita(txt(8), QStringLiteral("12"));
    digita(txt(9), QStringLiteral("2024"));
    digita(txt(11), QStringLiteral("500"));
    conferma(box);
    EXPECT_FALSE(entrata->isVisible());
    EXPECT_EQ(gNumMovimento, 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM temp.Prima EXCEPT SELECT * FROM "
                                   "Movimenti)")),
              0);
}

// The stored price 5,0046 shows as 5,00: confirmed untouched it stays 5,0046, and fees typed later
// work the units out from it, not from what the box shows.
TEST_F(FigureMovimentoTest, AnUnchangedMovementIsStoredAsItWas)
{
    esegui(QStringLiteral("UPDATE Movimenti SET MovIndiceMon = 5.0046, MovIndice = 5.0046, MovQuote = "
                          "64682.0325, MovImportoMon = 323720.567, MovImporto = 323720.567, MovSpese = "
                          "0.125, MovIndiceCmb = 1.23456789, "
                          "MovPerc1 = 1.5, MovPerc2 = 33.3333 WHERE MovCodice = 1"));
    esegui(QStringLiteral("UPDATE Movimenti SET MovMonetaInd = 'EUR', MovMonetaImp = 'EUR'"));
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        SCOPED_TRACE(nomeSchermo(q));
        fotografa();
        apri(q, 1);
        EXPECT_EQ(schermo()->ValQuote->text(), "5,00");
        testsupport::ScriptedDialogs box;
        // Through every box without changing anything.
        for (int i = 5; i <= 17; ++i)
            if (txt(i)->isEnabled()) passa(i);
        schermo()->NumQuote->setFocus();
        QApplication::processEvents();
        QTest::keyClick(schermo()->NumQuote, Qt::Key_Tab);
        QApplication::processEvents();
        conferma(box);
        ASSERT_FALSE(schermo()->isVisible());
        EXPECT_EQ(cambiate(), 0);
    }

    // Fees typed on a "+" causal: (323.720,567 - 100) / 5,0046 units.
    apri(Quale::Manutenzione, 1);
    testsupport::ScriptedDialogs box;
    digita(txt(12), QStringLiteral("100"));
    EXPECT_EQ(manutenzione->NumQuote->text(), vb::CStr(vb::FormatRound((323720.567 - 100) / 5.0046, 3)));
    conferma(box);
    EXPECT_EQ(numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1")),
              vb::FormatRound((323720.567 - 100) / 5.0046, 3));
    EXPECT_EQ(numero(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = 1")), 5.0046);
}

// Each number box with a value no movement can have, typed and pasted: the box's message when it is
// left, and a confirmation stores nothing.
TEST_F(FigureMovimentoTest, HostileNumbersAreRefusedAndNothingIsStored)
{
    struct Caso {
        const char *nome;
        int casella; // 18 ValQuote, 19 NumQuote
        const char *testo;
        const char *messaggio;
    } const casi[] = {
        {"fees past the amount", 12, "99999999999", "SPESE ERRATE O SUPERIORI ALL'IMPORTO"},
        {"fees beyond any sum", 12, "9999999999999", "SPESE ERRATE O SUPERIORI ALL'IMPORTO"},
        {"commissions past what is left", 13, "1000,5", "COMMISSIONI ERRATE O SUPERIORI ALL'IMPORTO"},
        {"a negative rate", 15, "-1,5", "CAMBIO DELL'INDICE ERRATO"},
        {"a rate beyond any currency", 15, "99999999", "CAMBIO DELL'INDICE ERRATO"},
        {"company share over 100", 16, "150", "PERCENTUALE ALLA DITTA ERRATA"},
        {"adviser share below 0", 17, "-5", "PERCENTUALE AL PROMOTORE ERRATA"},
        {"a price of nothing", 18, "0,0000000001", "VALORE DELL'INDICE ERRATO"},
        {"a negative price", 18, "-3", "VALORE DELL'INDICE ERRATO"},
        {"a price beyond any", 18, "9999999999", "VALORE DELL'INDICE ERRATO"},
        {"units beyond any", 19, "999999999999", "NUMERO DI QUOTE ERRATO"},
    };
    for (Quale q : {Quale::Inserimento, Quale::Manutenzione}) {
        for (bool incollato : {false, true}) {
            for (const Caso &c : casi) {
                SCOPED_TRACE(std::string(nomeSchermo(q)) + (incollato ? ", pasted: " : ", typed: ") + c.nome);
                fotografa();
                apri(q, 1);
                QLineEdit *b = c.casella == 18   ? schermo()->ValQuote
                               : c.casella == 19 ? schermo()->NumQuote
                                                 : txt(c.casella);
                testsupport::ScriptedDialogs box;
                box.answer(forms::vbOK);
                if (incollato)
                    incolla(b, QString::fromLatin1(c.testo));
                else
                    digita(b, QString::fromLatin1(c.testo));
                ASSERT_EQ(box.boxes().size(), 1u) << b->text().toStdString();
                EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
                EXPECT_EQ(box.lastBox().title, schermo()->titoloErrore(c.casella));
                EXPECT_TRUE(b->hasFocus());
                // The confirmation refuses it too.
                box.answer(forms::vbOK);
                box.answer(forms::vbOK);
                conferma(box);
                EXPECT_TRUE(schermo()->isVisible());
                EXPECT_EQ(cambiate(), 0);
                const double quote =
                    numero(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = 1"));
                EXPECT_TRUE(std::isfinite(quote) && std::fabs(quote) < 1e10);
            }
        }
    }
}

} // namespace
