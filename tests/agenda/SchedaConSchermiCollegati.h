#pragma once
// The client record with the agenda's screens it opens registered, and the steps a user takes on
// them: a new client typed, a screen's "VISITA" taken and confirmed, a screen left by its exit, and
// what the files hold for a client afterwards.
#include "agenda/ListaInterventi.h"
#include "agenda/SchermiAgenda.h"
#include "clients/AmbienteScheda.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Dao.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/Libro.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <memory>

namespace testclienti
{

class SchedaConSchermiCollegati : public AmbienteScheda
{
  public:
    static QString domandaMemorizzo()
    {
        return QStringLiteral("IL CLIENTE NON E' ANCORA MEMORIZZATO: LO MEMORIZZO ORA?");
    }
    static QString domandaAbbandoni()
    {
        return QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    }

  protected:
    void TearDown() override
    {
        schermo.reset();
        nessunBox.reset();
        altro.reset();
        AmbienteScheda::TearDown();
    }

    // Client 42 with no month planned.
    void nessunMese()
    {
        esegui(QStringLiteral("UPDATE Clienti SET CliVisite = ? WHERE CliCodice = 42"),
               {QString(12, QLatin1Char(' ')) + QLatin1Char('S')});
    }

    // The new record: the next free code taken, a name typed.
    std::int32_t nuovoCliente(const QString &nome)
    {
        apriSchermo();
        scriviELascia(0, QString());
        const std::int32_t codice = txt(0)->text().toInt();
        EXPECT_GT(codice, 0);
        EXPECT_EQ(schermo->windowTitle(), "INSERIMENTO ANAGRAFICHE");
        if (!nome.isEmpty()) {
            // Typed as the user types: the record counts it as work.
            txt(3)->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(txt(3), nome);
            QTest::keyClick(txt(3), Qt::Key_Tab);
            QApplication::processEvents();
        }
        return codice;
    }

    // The interventions' or the reasons' screen as the user works it: "VISITA" taken from the
    // catalogue by a double click, then its own "&CONFERMA".
    static int aggiungiVisitaEConferma(QDialog &d)
    {
        auto &s = static_cast<nivaro::ListaInterventi &>(d);
        if (!aggiungiVisita(s)) return QDialog::Rejected;
        QTest::mouseClick(s.cmdCli[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s.isVisible()) << "the screen did not write and close";
        return s.result();
    }

    static bool aggiungiVisita(nivaro::ListaInterventi &s)
    {
        testapp::attiva(s);
        int riga = -1;
        for (int i = 0; i < s.Data2->rowCount(); ++i)
            if (s.Data2->value(i, 0).toString().trimmed() == "VIS") riga = i;
        EXPECT_GE(riga, 0);
        if (riga < 0) return false;
        QTableView *v = s.TDBGrid2->splitView(0);
        const QPoint p = v->visualRect(s.Data2->index(riga, 1)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
        return true;
    }

    // A screen left by its own "&USCITA".
    static int esceConUscita(QDialog &d)
    {
        testapp::attiva(d);
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == "&USCITA" && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                break;
            }
        EXPECT_FALSE(d.isVisible());
        return d.result();
    }

    long long righeClienti(std::int32_t codice)
    {
        return nivaro::gDbDati
            .firstRow(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ?"),
                      {dao::Value(static_cast<long long>(codice))})
            ->at(0)
            .toLong();
    }
    // The client's live January reasons and live interventions, as "code".
    QString motiviGennaio(std::int32_t codice)
    {
        return codici(QStringLiteral("SELECT ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData = 2 "
                                     "AND ApDelete < 'S' ORDER BY ApAzione"),
                      codice);
    }
    QString interventi(std::int32_t codice)
    {
        return codici(QStringLiteral("SELECT AzCodice FROM Azioni WHERE AzCliente = ? AND AzDelete = ' ' "
                                     "ORDER BY AzCodice"),
                      codice);
    }
    // The first column of `sql`'s rows on `db` (the visits file), for client `codice`, joined by
    // blanks.
    QString codici(const QString &sql, std::int32_t codice, const dao::Database &db = nivaro::gDbVisite)
    {
        QStringList r;
        for (dao::Cursor c = db.openCursor(sql, {dao::Value(static_cast<long long>(codice))}); !c.eof();
             c.moveNext())
            r << c.field(0).toString().trimmed();
        return r.join(' ');
    }
    // A column of the client's row, or "<nessuna riga>".
    QString colonnaSalvata(const QString &colonna, std::int32_t codice)
    {
        const auto r = nivaro::gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(colonna),
            {dao::Value(static_cast<long long>(codice))});
        return r ? (*r)[0].toString().trimmed() : QStringLiteral("<nessuna riga>");
    }
    QString nomeSalvato(std::int32_t codice) { return colonnaSalvata(QStringLiteral("CliRagsoc"), codice); }

    testsupport::Registro libro{[] { return nivaro::gDbWork; }};
    // Another operator, when a test starts one before the installation opens.
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

} // namespace testclienti
