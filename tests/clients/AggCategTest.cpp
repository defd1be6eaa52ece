// The category editor as its user drives it: the code box's exact and prefix finds, the type
// rule over the movements of both companies, the stepping between the two boxes, the colour,
// save (a refused write rolled back) and delete with its questions.
#include "clients/AggCateg.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <functional>

using namespace nivaro;

namespace
{

class AggCategTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        esegui(QStringLiteral("DELETE FROM TabCategorie"));
        categoria(QStringLiteral("AZIONARI"), QStringLiteral("S"));
        categoria(QStringLiteral("OBBLIG'NI"), QStringLiteral("N"));
        categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("N"));
        registro.prodotto(QStringLiteral("AZ1"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"));
        registro.prodotto(QStringLiteral("OB1"), QStringLiteral("EUR"), QStringLiteral("OBBLIG'NI"));
        registro.prodotto(QStringLiteral("VEC"), QStringLiteral("EUR"), QStringLiteral("CANCELLATA"));
        registro.mandato(QStringLiteral("M1"), QStringLiteral("AZ1"));
        registro.mandato(QStringLiteral("M2"), QStringLiteral("OB1"));
        registro.mandato(QStringLiteral("M3"), QStringLiteral("VEC"));
        // Movements in the other company's table only.
        testsupport::DettagliMovimento altra;
        altra.tabella = QStringLiteral("Movimenti_AZ");
        registro.versamento(QStringLiteral("M1"), testsupport::D, 1000, 10, altra);
        registro.versamento(QStringLiteral("M2"), testsupport::D, 1000, 10);
        registro.versamento(QStringLiteral("M3"), testsupport::D, 1000, 10);
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void categoria(const QString &codice, const QString &tipo)
    {
        esegui(QStringLiteral(
                   "INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES (?, '1', "
                   "?, '2', 255)"),
               {codice, tipo});
    }
    QString riga(const QString &codice)
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE Codice = ?"),
            {codice});
        if (!r) return QStringLiteral("<nessuna>");
        QStringList v;
        for (const dao::Value &x : *r)
            v << (x.isNull() ? QStringLiteral("NULL") : x.toString());
        return v.join(QLatin1Char('|'));
    }
    void apriSchermo(const QString &codice = {})
    {
        gCodiceScelto = codice;
        schermo.reset(static_cast<AggCateg *>(Schermi().crea(Schermo::AggCateg)));
        ASSERT_TRUE(schermo->tabellaAperta());
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    // Types a code and leaves the box with Tab.
    void codice(const QString &testo)
    {
        schermo->Cod1->setFocus();
        QApplication::processEvents();
        schermo->Cod1->selectAll();
        QTest::keyClicks(schermo->Cod1, testo);
        QTest::keyClick(schermo->Cod1, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Chooses a type and leaves the list.
    void tipo(int posizione)
    {
        schermo->cmbSvInd->setFocus();
        QApplication::processEvents();
        schermo->cmbSvInd->setCurrentIndex(posizione);
        schermo->Btxt[1]->setFocus();
        QApplication::processEvents();
    }
    testsupport::Registro registro{[] { return gDbWork; }};
    std::unique_ptr<AggCateg> schermo;
};

TEST_F(AggCategTest, CodiceEsattoOPrefisso)
{
    apriSchermo(QStringLiteral("LIQUIDITA"));
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE CATEGORIE DI PRODOTTI");
    EXPECT_FALSE(schermo->Cod1->isEnabled());
    EXPECT_EQ(schermo->cmbSvInd->currentText(), "N=No");
    EXPECT_EQ(schermo->Btxt[1]->text(), "1");
    EXPECT_EQ(schermo->colore(), 255);
    EXPECT_TRUE(schermo->Cmdv[2]->isVisible());

    struct Caso {
        const char *nome;
        int risposta; // to the insert question; 0 none expected
        const char *titolo;
    };
    const Caso casi[] = {{"No: the category it begins", forms::vbNo, "VARIAZIONE CATEGORIE DI PRODOTTI"},
                         {"Si: a new category", forms::vbYes, "INSERIMENTO CATEGORIE DI PRODOTTI"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo();
        EXPECT_EQ(schermo->windowTitle(), "GESTIONE CATEGORIE DI PRODOTTI");
        EXPECT_EQ(schermo->pannelli[2]->text(), " Record totali=3");
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        codice(QStringLiteral("az"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "CATEGORIA INESISTENTE: INSERISCI");
        EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + " -INSERIMENTO");
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_EQ(schermo->windowTitle(), c.titolo);
    }
    schermo->Cmdv[1]->click();
    EXPECT_EQ(riga(QStringLiteral("AZ")), "||0|0"); // no type, no class, no colour

    // Saved without a type, it reads "N=No"; a code nobody has begins insert mode without a question.
    apriSchermo(QStringLiteral("AZ"));
    EXPECT_EQ(schermo->cmbSvInd->currentText(), "N=No");
    apriSchermo();
    testsupport::ScriptedDialogs nessuna;
    codice(QStringLiteral("ZETA"));
    EXPECT_TRUE(nessuna.boxes().empty());
    EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO CATEGORIE DI PRODOTTI");
}

TEST_F(AggCategTest, RegolaDelTipo)
{
    struct Caso {
        const char *nome;
        QString codice;
        int scelta;
        bool rifiutata;
        const char *dopo;
    };
    const Caso casi[] = {
        {"S con movimenti dell'altra societa' a N", "AZIONARI", 1, true, "S=Si"},
        {"S a T", "AZIONARI", 2, true, "S=Si"},
        {"S a nessuna scelta", "AZIONARI", -1, true, "S=Si"},
        {"N a T senza domanda", "OBBLIG'NI", 2, false, "T=Titolo"},
        {"N a S con apostrofo nel codice", "OBBLIG'NI", 0, true, "N=No"},
        {"N senza movimenti a S", "LIQUIDITA", 0, false, "S=Si"},
        {"nuova con movimenti dei prodotti a N", "CANCELLATA", 1, true, "S=Si"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(c.codice);
        testsupport::ScriptedDialogs box;
        if (c.rifiutata) box.answer(forms::vbOK);
        tipo(c.scelta);
        ASSERT_EQ(box.boxes().size(), c.rifiutata ? 1u : 0u);
        if (c.rifiutata) {
            EXPECT_EQ(box.lastBox().prompt,
                      "ESISTONO MOVIMENTI CON QUESTA CATEGORIA\nVARIAZIONE IMPOSSIBILE");
            EXPECT_TRUE(schermo->cmbSvInd->hasFocus());
        }
        EXPECT_EQ(schermo->cmbSvInd->currentText(), c.dopo);
    }
}

TEST_F(AggCategTest, PassaggioTraICampiEColore)
{
    apriSchermo(QStringLiteral("LIQUIDITA"));
    // The arrows with the code box focused move nothing (the code box is disabled here: its
    // current field stays -1 until a box is entered).
    EXPECT_EQ(schermo->passo().CampoCorrente, -1);
    schermo->Btxt[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(schermo->passo().CampoCorrente, 1);
    QTest::keyClick(schermo->Btxt[1], Qt::Key_Return);
    EXPECT_TRUE(schermo->Btxt[2]->hasFocus());
    QTest::keyClick(schermo->Btxt[2], Qt::Key_Down);
    EXPECT_TRUE(schermo->Btxt[1]->hasFocus());
    QTest::keyClick(schermo->Btxt[1], Qt::Key_Up);
    EXPECT_TRUE(schermo->Btxt[2]->hasFocus());
    QTest::keyClick(schermo->Btxt[2], Qt::Key_Up);
    EXPECT_TRUE(schermo->Btxt[1]->hasFocus());

    // A character in the empty one-character box moves the focus on.
    schermo->Btxt[1]->clear();
    QTest::keyClick(schermo->Btxt[1], Qt::Key_X);
    QApplication::processEvents();
    EXPECT_EQ(schermo->Btxt[1]->text(), "X");
    EXPECT_FALSE(schermo->Btxt[1]->hasFocus());

    // Enter on the colour sample opens the colour dialog.
    schermo->Btxt[2]->setFocus();
    QApplication::processEvents();
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.onModal(QStringLiteral("QColorDialog"), [](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 128, 0));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(schermo->Btxt[2], Qt::Key_Return);
    EXPECT_EQ(schermo->colore(), 128 * 256);
    schermo->Cmdv[1]->click();
    EXPECT_EQ(riga(QStringLiteral("LIQUIDITA")), "X|N|2|32768");
}

// A list picked while the editor waits for the code is work: "&USCITA" or F2 ask about it (No
// keeps it), and so does the look-up of a stored category, which would show the stored values over
// it (No keeps the pick with the code box). A new category keeps the pick as work on it; a list
// picked on a shown category is asked about.
TEST_F(AggCategTest, UnaListaSceltaPrimaDelCodiceEUnLavoro)
{
    // The mouse wheel over a list picks from it without taking the focus from the code box.
    const auto scegli = [](QComboBox *lista, int voce) {
        const QPointF centro(lista->width() / 2.0, lista->height() / 2.0);
        while (lista->currentIndex() < voce) {
            const int prima = lista->currentIndex();
            QWheelEvent rotella(centro, lista->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(lista, &rotella);
            QApplication::processEvents();
            ASSERT_GT(lista->currentIndex(), prima) << "the wheel picks";
        }
    };
    const QString domanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    const struct {
        const char *nome;
        QString codice;   // the category shown at the opening; empty: none
        QString digitato; // the code typed after the pick; empty: none
        bool alCodice;    // the look-up asks (answered Yes)
        bool chiede;      // the way out asks (answered No)
    } casi[] = {
        {"nothing shown", {}, {}, false, true},
        {"a stored code typed after", {}, QStringLiteral("LIQUIDITA"), true, false},
        {"a new code typed after", {}, QStringLiteral("ZETA"), false, true},
        {"a category shown", QStringLiteral("LIQUIDITA"), {}, false, true},
    };
    const struct {
        const char *nome;
        std::function<void(AggCateg &)> esci;
    } vie[] = {
        {"USCITA", [](AggCateg &s) { QTest::mouseClick(s.Cmdv[0], Qt::LeftButton); }},
        {"F2", [](AggCateg &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie)
            for (int l = 0; l < 2; ++l) {
                SCOPED_TRACE(std::string(c.nome) + ", " + via.nome + (l == 0 ? ", type" : ", class"));
                apriSchermo(c.codice);
                testsupport::ScriptedDialogs box;
                QComboBox *lista = l == 0 ? schermo->cmbSvInd : schermo->cmbBuoniCattivi;
                scegli(lista, l == 0 ? 2 : 3);
                const int scelta = lista->currentIndex();
                if (c.alCodice) box.answer(forms::vbYes);
                if (!c.digitato.isEmpty()) codice(c.digitato);
                ASSERT_EQ(box.boxes().size(), c.alCodice ? 1u : 0u);
                if (c.alCodice) {
                    EXPECT_EQ(box.lastBox().prompt, domanda);
                }
                if (!c.digitato.isEmpty()) {
                    EXPECT_EQ(lista->currentIndex(), c.alCodice ? (l == 0 ? 1 : 2) : scelta)
                        << "the stored category shown, or the pick kept on the new one";
                }
                const std::size_t prima = box.boxes().size();
                if (c.chiede) box.answer(forms::vbNo);
                via.esci(*schermo);
                QApplication::processEvents();
                if (c.chiede) {
                    ASSERT_EQ(box.boxes().size(), prima + 1);
                    EXPECT_EQ(box.lastBox().prompt, domanda);
                    EXPECT_TRUE(schermo->isVisible());
                    EXPECT_EQ(lista->currentIndex(), scelta);
                } else {
                    EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
                    EXPECT_FALSE(schermo->isVisible());
                }
                schermo.reset();
            }

    // No at the look-up: the pick stays, the code box waits with the code, nothing is shown.
    apriSchermo();
    testsupport::ScriptedDialogs box;
    scegli(schermo->cmbBuoniCattivi, 3);
    box.answer(forms::vbNo);
    codice(QStringLiteral("LIQUIDITA"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, domanda);
    EXPECT_EQ(schermo->cmbBuoniCattivi->currentIndex(), 3);
    EXPECT_EQ(schermo->cmbSvInd->currentIndex(), -1);
    EXPECT_TRUE(schermo->Cod1->isEnabled());
    EXPECT_TRUE(schermo->Cod1->hasFocus());
    EXPECT_FALSE(schermo->Cmdv[1]->isVisible());
}

TEST_F(AggCategTest, UscitaEliminazioneESalvataggioRifiutato)
{
    // "&USCITA" from the empty code box, without the message.
    apriSchermo();
    {
        testsupport::ScriptedDialogs nessuna;
        QTest::mouseClick(schermo->Cmdv[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(nessuna.boxes().empty());
        EXPECT_FALSE(schermo->isVisible());
    }

    // No stays in change mode; Yes and Yes delete a category products still name.
    apriSchermo(QStringLiteral("AZIONARI"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    schermo->Cmdv[2]->click();
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(schermo->windowTitle(), "VARIAZIONE CATEGORIE DI PRODOTTI");
    EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DELLA CATEGORIA");
    EXPECT_EQ(box.lastBox().title, shell::programName().toUpper() + " -ELIMINAZIONE");
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "LA CATEGORIA È USATA DA 1 RIGHE: CANCELLO COMUNQUE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(riga(QStringLiteral("AZIONARI")), "<nessuna>");

    // A write the database refuses: reported, nothing written, no transaction left open.
    esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON TabCategorie BEGIN SELECT RAISE(ABORT, "
                          "'rifiutata'); END"));
    apriSchermo(QStringLiteral("LIQUIDITA"));
    schermo->cmbSvInd->setCurrentIndex(2);
    box.answer(forms::vbOK);
    schermo->Cmdv[1]->click();
    EXPECT_TRUE(box.lastBox().prompt.startsWith("IMPOSSIBILE SALVARE LA CATEGORIA LIQUIDITA"))
        << box.lastBox().prompt;
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(riga(QStringLiteral("LIQUIDITA")), "1|N|2|255");
    EXPECT_EQ(gWsDati->transactionDepth(), 0);
}

// The deletion the database refuses, with a total typed: "NON CANCELLO" and the screen closes as
// after any deletion, asking nothing more, the row as stored; and whatever leaves the code box
// blank, the save writes no row without a code.
TEST_F(AggCategTest, EliminazioneRifiutataChiudeESenzaCodiceNonSiSalva)
{
    esegui(QStringLiteral("CREATE TRIGGER nonsicancella BEFORE DELETE ON TabCategorie BEGIN SELECT "
                          "RAISE(ABORT, 'rifiutata'); END"));
    const auto senzaCodice = [] {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT COUNT(*) FROM TabCategorie WHERE TRIM(IFNULL(Codice, '')) = ''"));
        return r ? long((*r)[0].toLong()) : -1L;
    };
    apriSchermo(QStringLiteral("LIQUIDITA"));
    schermo->Btxt[1]->setFocus();
    QApplication::processEvents();
    schermo->Btxt[1]->selectAll();
    QTest::keyClicks(schermo->Btxt[1], QStringLiteral("7"));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(forms::vbOK);
        QTest::mouseClick(schermo->Cmdv[2], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
        EXPECT_EQ(box.lastBox().prompt, "NON CANCELLO LIQUIDITA");
        EXPECT_FALSE(schermo->isVisible());
    }
    EXPECT_EQ(riga(QStringLiteral("LIQUIDITA")), "1|N|2|255");
    EXPECT_EQ(senzaCodice(), 0);

    // The code box blanked under a category shown: its save says what is missing and writes nothing.
    apriSchermo(QStringLiteral("LIQUIDITA"));
    schermo->Cod1->setText(QStringLiteral(" "));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        QTest::mouseClick(schermo->Cmdv[1], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "INDICARE UNA CATEGORIA");
        EXPECT_TRUE(schermo->isVisible());
    }
    EXPECT_EQ(senzaCodice(), 0);
    EXPECT_EQ(riga(QStringLiteral("LIQUIDITA")), "1|N|2|255");
}

} // namespace
