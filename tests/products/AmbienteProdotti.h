#pragma once
// A small catalogue on a fresh installation, and the catalogue screen opened as its callers open
// it, driven while it shows; what the price screens' history panel shows.
#include "../data/AmbienteDati.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "products/GesProd.h"
#include "products/ModelloProdotti.h"
#include "products/PannelloStoria.h"
#include "products/SchermiProdotti.h"
#include "ui/PassaggioProdotti.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace nivaro
{

class AmbienteProdotti : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        primaDiAprire();
        apri();
        gFinanziaria = QStringLiteral("VOZ");
        StatoGesProd() = {};
        esegui(QStringLiteral("DELETE FROM TabCategorie"));
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                              "('AZIONARI', 'N', '5', 255), ('LIQUIDITA', 'S', '1', 0)"));
        prodotto("ABC", "FONDO ALFA", "AZIONARI", 0, "A");
        prodotto("ABCD", "FONDO BETA", "LIQUIDITA", 0, "R");
        prodotto("CHIUSO1", "FONDO CHIUSO", "AZIONARI", 2, "R");
        prodotto("ZED", "ZETA ORO", "LIQUIDITA", 1, "");
        RegistraSchermiProdotti();
    }
    // Runs before this process opens the files: another operator is forked here.
    virtual void primaDiAprire() {}
    void TearDown() override
    {
        StatoGesProd() = {};
        AmbienteDati::TearDown();
    }

    void prodotto(const QString &codice, const QString &descrizione, const QString &categoria, int noIndici,
                  const QString &finanziaria)
    {
        esegui(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, Finanziaria, "
                           "Moneta, Perc1, Perc2) VALUES (?, ?, ?, ?, ?, 'EUR', 1.5, 50)"),
            {codice, descrizione, categoria, noIndici,
             finanziaria.isEmpty() ? dao::Value::null() : dao::Value(finanziaria)});
    }

    // Opens the catalogue as a caller does; `guida` drives it while it shows.
    PassaggioProdotti apriCatalogo(PassaggioProdotti p, const std::function<void(GesProd &)> &guida)
    {
        guidaCatalogo(guida);
        ApriProdotti(p, nullptr);
        return p;
    }

    // The catalogue's next opening, by whichever screen opens it, is driven by `guida` while it shows.
    void guidaCatalogo(std::function<void(GesProd &)> guida)
    {
        dialoghi.onModal(QStringLiteral("nivaro::GesProd"), [guida = std::move(guida)](QDialog &d) {
            auto &g = static_cast<GesProd &>(d);
            g.show();
            g.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&g));
            QApplication::processEvents();
            guida(g);
            QApplication::processEvents();
            if (g.isVisible()) {
                ADD_FAILURE() << "the catalogue did not close";
                g.reject();
            }
            return d.result();
        });
    }

    static void scrivi(QLineEdit *box, const QString &testo)
    {
        if (!box->hasFocus()) {
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        }
        box->selectAll();
        if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }

    // The catalogue's list searched for `codice` and its first row double-clicked: the detail opens.
    static void apriDettaglio(GesProd &g, const QString &codice)
    {
        scrivi(g.CodTab, codice);
        QTableView *vista = g.TDBGrid2->splitView(0);
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {},
                           vista->visualRect(g.dataProd->index(0, 0)).center());
        QApplication::processEvents();
    }

    static QStringList codici(const GesProd &g)
    {
        QStringList c;
        for (int r = 0; r < g.dataProd->rowCount(); ++r)
            c << g.dataProd->codice(r);
        return c;
    }

    static QString pulsanti(const GesProd &g)
    {
        QString p;
        for (QPushButton *b : g.cmdRt)
            if (b->isVisible()) p += b->text() + " ";
        return p.trimmed();
    }

    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    static void esci(GesProd &g)
    {
        if (g.isVisible() && g.inDettaglio()) premi(g.CmdT[1]);
        if (g.isVisible()) premi(g.cmdRt[2]);
    }

    // What the history panel's grid shows, row by row: its visible cells joined by blanks.
    static QStringList righeStoria(const PannelloStoria &p)
    {
        QStringList righe;
        p.modello()->fetchAll();
        for (int r = 0; r < p.modello()->rowCount(); ++r) {
            QStringList celle;
            for (int c = 0; c < p.TDBGrid1->columnCount(); ++c)
                if (p.TDBGrid1->columnVisible(c)) celle << p.modello()->index(r, c).data().toString();
            righe << celle.join(QLatin1Char(' '));
        }
        return righe;
    }

    // A press with a button on the history grid's heading over a column.
    static void intestazioneStoria(PannelloStoria &p, int c, Qt::MouseButton b)
    {
        QHeaderView *h = p.TDBGrid1->splitView(0)->horizontalHeader();
        QTest::mouseClick(h->viewport(), b, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        QApplication::processEvents();
    }

    testsupport::ScriptedDialogs dialoghi;
};

} // namespace nivaro
