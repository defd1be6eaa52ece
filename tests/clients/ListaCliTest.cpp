// The client list pop-up: the search as the grid and the current client show it, heading sort by
// button, the closed-client box, picking and leaving.
#include "clients/ListaCli.h"
#include "Fotografia.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

class ListaCliTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gCercaSuChiusi = false;
        cliente(1, "BIANCHI ANNA", "A", "VIA C", "ROMA", "EREDI");
        cliente(2, "BIANCHI BRUNO", "ZZZZZ", "VIA A", "TORINO");
        cliente(3, "BIANCHI CARLO", "B", "VIA B", "BARI");
        cliente(4, "VERDI LUCA", "A", "VIA D", "COMO");
        RegistraSchermiClienti();
        lista.reset(static_cast<ListaCli *>(Schermi().crea(Schermo::ListaClienti)));
    }
    void TearDown() override
    {
        lista.reset();
        AmbienteDati::TearDown();
    }
    // Each client gets a pairing number of his own, within the column's long even for the agenda's
    // placeholder code.
    void cliente(int codice, const char *ragsoc, const char *categoria, const char *indirizzo,
                 const char *localita, const char *estesa = "")
    {
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, "
                              "CliLocalita, CliCategoria, CliAbbinamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {codice, QString::fromUtf8(ragsoc), QString::fromUtf8(estesa), QString::fromUtf8(indirizzo),
                QString::fromUtf8(localita), QString::fromUtf8(categoria), codice % 1000000 * 100});
    }
    QStringList colonna(int c) const
    {
        QStringList l;
        for (int r = 1; r < lista->Grid1->Rows(); ++r)
            l << lista->Grid1->TextMatrix(r, c);
        return l;
    }
    void mostra()
    {
        lista->show();
        lista->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lista.get()));
    }
    void intestazione(int c, Qt::MouseButton tasto)
    {
        const QPoint p = lista->Grid1->cellRect(0, c).center();
        QTest::mousePress(lista->Grid1->viewport(), tasto, Qt::NoModifier, p);
        QTest::mouseRelease(lista->Grid1->viewport(), tasto, Qt::NoModifier, p);
    }
    std::unique_ptr<ListaCli> lista;
};

TEST_F(ListaCliTest, LaRicercaRiempieGrigliaEClienteCorrente)
{
    EXPECT_EQ(ListaCli::istanza(), lista.get());
    QString nome = QStringLiteral("BIANCHI >EREDI");
    EXPECT_EQ(lista->CercaNomi(nome), 2);
    EXPECT_EQ(nome, "BIANCHI");
    EXPECT_EQ(colonna(0), (QStringList{"        1", "        3"}));
    EXPECT_EQ(colonna(2), (QStringList{"VIA C", "VIA B"}));
    EXPECT_EQ(colonna(4), (QStringList{"EREDI", ""}));
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_EQ(gCliRagsoc, QStringLiteral("BIANCHI ANNA").leftJustified(35));
    EXPECT_EQ(gNomeCliente, "BIANCHI ANNA >EREDI");
    EXPECT_EQ(gCliAbbinamento, 100);

    gCercaSuChiusi = false;
    lista->Check1->click(); // ticked without searching
    EXPECT_EQ(lista->Grid1->Rows(), 3);
    EXPECT_EQ(lista->CercaNomi(nome), 3);
    EXPECT_EQ(colonna(5), (QStringList{"", "X", ""}));

    // Nothing found: the one blank row; the current client stays.
    QString nessuno = QStringLiteral("ZETA");
    EXPECT_EQ(lista->CercaNomi(nessuno), 0);
    EXPECT_EQ(lista->Grid1->Rows(), 2);
    EXPECT_EQ(gCodCliente, 1);
    QString vuoto = QStringLiteral("  ");
    EXPECT_EQ(lista->CercaNomi(vuoto), 0);
    EXPECT_EQ(lista->ultimoNome(), "ZETA");
}

TEST_F(ListaCliTest, IntestazioniOrdinanoPerPulsante)
{
    QString nome = QStringLiteral("BIANCHI");
    lista->Check1->setChecked(true);
    lista->CercaNomi(nome);
    mostra();
    intestazione(3, Qt::LeftButton); // Località ascending
    EXPECT_EQ(colonna(3), (QStringList{"BARI", "ROMA", "TORINO"}));
    intestazione(3, Qt::RightButton); // descending
    EXPECT_EQ(colonna(3), (QStringList{"TORINO", "ROMA", "BARI"}));
    intestazione(1, Qt::RightButton);
    EXPECT_EQ(colonna(0), (QStringList{"        3", "        2", "        1"}));
    // "Codice" does not sort now; the next search orders by name alone.
    intestazione(0, Qt::RightButton);
    EXPECT_EQ(colonna(0), (QStringList{"        3", "        2", "        1"}));
    EXPECT_EQ(lista->ordine().colonna, 0);
    lista->CercaNomi(nome);
    EXPECT_EQ(colonna(0), (QStringList{"        1", "        2", "        3"}));

    // Ticking or unticking "Anche chiusi" once shown searches again.
    lista->Check1->click();
    EXPECT_EQ(colonna(0), (QStringList{"        1", "        3"}));
    lista->hide();
}

// What a press on the grid sorts by: right of the last column the last one ("Ch", closed clients
// last, then by name), with either button; on a column border or below the heading, nothing.
TEST_F(ListaCliTest, LaPressioneOltreLUltimaColonnaOrdinaPerLUltima)
{
    QString nome = QStringLiteral("BIANCHI");
    lista->Check1->setChecked(true);
    lista->CercaNomi(nome);
    mostra();
    grid::TextGrid *g = lista->Grid1;
    g->resize(g->width() + 300, g->height());
    const int altezza = g->cellRect(0, 0).center().y();
    const struct {
        const char *caso;
        QPoint punto;
        Qt::MouseButton tasto;
        QStringList codici;
    } casi[] = {
        {"nome, sinistro",
         g->cellRect(0, 1).center(),
         Qt::LeftButton,
         {"        1", "        2", "        3"}},
        {"oltre l'ultima, sinistro",
         QPoint(g->cellRect(0, 5).right() + 40, altezza),
         Qt::LeftButton,
         {"        1", "        3", "        2"}},
        {"oltre l'ultima, destro",
         QPoint(g->cellRect(0, 5).right() + 40, altezza),
         Qt::RightButton,
         {"        2", "        3", "        1"}},
        {"bordo, destro",
         QPoint(g->cellRect(0, 2).right() - 1, altezza),
         Qt::RightButton,
         {"        2", "        3", "        1"}},
        {"sotto l'intestazione, destro",
         g->cellRect(1, 1).center(),
         Qt::RightButton,
         {"        2", "        3", "        1"}},
        {"nome, destro",
         g->cellRect(0, 1).center(),
         Qt::RightButton,
         {"        3", "        2", "        1"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        QTest::mousePress(g->viewport(), c.tasto, Qt::NoModifier, c.punto);
        QTest::mouseRelease(g->viewport(), c.tasto, Qt::NoModifier, c.punto);
        EXPECT_EQ(colonna(0), c.codici);
    }
    lista->hide();
}

TEST_F(ListaCliTest, SceltaEUscita)
{
    QString nome = QStringLiteral("BIANCHI");
    lista->CercaNomi(nome);
    lista->setPlRiga(2);
    mostra();
    testclienti::fotografa(*lista, QStringLiteral("ListaCli"));
    EXPECT_EQ(lista->Grid1->Row(), 2);
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(vb::Trim(gCliLocalita.text()), "BARI");

    // Leaving clears the choice.
    lista->setPlRiga(0);
    mostra();
    lista->Command1->click();
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gNomeCliente, "");

    // The blank row of an empty search picks nothing and the window stays.
    QString nessuno = QStringLiteral("ZETA");
    lista->CercaNomi(nessuno);
    mostra();
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(gCodCliente, 0);
    lista->Command1->click();

    // The agenda's placeholder code is taken without reading it.
    cliente(kClienteSegnaposto, "BIANCHI SEGNAPOSTO", "A", "", "");
    lista->CercaNomi(nome);
    mostra();
    lista->Grid1->setRow(3);
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    EXPECT_EQ(gCodCliente, kClienteSegnaposto);
    EXPECT_EQ(gNomeCliente, "");
}

// "Anche chiusi" only widens the search: leaving by "&USCITA" or F2 asks nothing, then and at
// every later showing of the list.
TEST_F(ListaCliTest, AncheChiusiNonELavoroDaConfermare)
{
    testsupport::ScriptedDialogs box;
    QString nome = QStringLiteral("BIANCHI");
    lista->CercaNomi(nome);
    mostra();
    QTest::mouseClick(lista->Check1, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(lista->Check1->isChecked());
    QTest::mouseClick(lista->Command1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(lista->isVisible()) << "\"&USCITA\" after \"Anche chiusi\"";
    mostra();
    QTest::keyClick(lista->Grid1, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(lista->isVisible()) << "F2 at the next showing";
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(ListaCliTest, ApriListaSottoLaCasella)
{
    testsupport::ScriptedDialogs box;
    QWidget form;
    form.setGeometry(100, 100, 600, 400);
    QLineEdit casella(&form);
    casella.setGeometry(10, 50, 200, 20);
    form.show();
    QString nome = QStringLiteral("BIANCHI");
    lista->CercaNomi(nome);
    box.onModal(QStringLiteral("ListaClienti"), [](QDialog &d) {
        auto &l = static_cast<ListaCli &>(d);
        l.Grid1->setRow(2);
        l.Grid1->activated(2, 0);
        return int(l.result());
    });
    ApriListaClienti(&form, &casella, 360);
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(lista->plPosX(),
              long(std::lround(forms::pixelsToTwips(form.frameGeometry().left(), &form))) + 60);
    EXPECT_GT(lista->plPosY(), 0);
}

// Sixty rows on a narrow screen: sized for 34 rows and one more, and moved up when it would run
// past the bottom.
TEST_F(ListaCliTest, DimensionaPerLoSchermo)
{
    for (int i = 0; i < 60; ++i)
        cliente(100 + i, QStringLiteral("ROSSI %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "A",
                "", "");
    gLarghezzaSchermo = 12000;
    gAltezzaSchermo = 15000;
    QString nome = QStringLiteral("ROSSI");
    ASSERT_EQ(lista->CercaNomi(nome), 60);
    lista->setPlPosX(11000);
    lista->setPlPosY(6000);
    lista->DimensionaLista();
    const double riga = lista->Grid1->RowHeight(1);
    const double griglia = (riga + 15) * 34 + 50 + riga + 20;
    EXPECT_NEAR(forms::pixelsToTwips(lista->Grid1->height(), lista.get()), griglia, 15);
    const double bottone = forms::pixelsToTwips(lista->Command1->height(), lista.get());
    EXPECT_NEAR(lista->plPosY(), 15000 - (griglia + bottone + 20) - 210, 20);
    // Left + width past the screen: moved left.
    EXPECT_NEAR(forms::pixelsToTwips(lista->x(), lista.get()), 12000 - 11980 - 30, 15);
}

} // namespace
