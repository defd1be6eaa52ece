#pragma once
// A fresh book with the mandate forms the detail screen would hold, and reads of the rows saved.
#include "ModuloAperto.h"
#include "mandates/engine/ModuloMandato.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"

#include <gtest/gtest.h>
#include <limits>

namespace testmandati
{

inline long giorno(int g, int m, int a)
{
    return vb::DateSerial(a, m, g).day();
}

class AmbienteMandati : public ::testing::Test
{
  protected:
    AmbienteMandati()
    {
        libro.db.esegui(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'MENSILE'), "
                                       "(2, ' TRIMESTRALE ')"));
    }

    dao::Database dati() const { return libro.db.dati(); }

    // The form of a mandate as the detail screen opens it: the type list of the table (a blank
    // item with data -1 first), the kinds and routes loaded, the stored plan rows in place.
    nivaro::ModuloMandato modulo(const QString &codice, const QString &tipo = QStringLiteral("F")) const
    {
        return ModuloAperto(codice, dati(), tipo);
    }

    // Plan row r: kind by description, amount, interval, unit index, start day/month/year.
    static void rigaPac(nivaro::ModuloMandato &m, int r, const QString &tipo, const QString &importo,
                        const QString &periodo, int unita, const QString &g, const QString &mm,
                        const QString &a)
    {
        nivaro::SelezionaTipoPac(m, r, tipo);
        m.txt(nivaro::ModuloMandato::casellaImporto(r)) = importo;
        m.txt(nivaro::ModuloMandato::casellaPeriodo(r)) = periodo;
        m.pac[static_cast<std::size_t>(r)].indice = unita;
        const int d = nivaro::ModuloMandato::casellaGiorno(r);
        m.txt(d) = g;
        m.txt(d + 1) = mm;
        m.txt(d + 2) = a;
    }

    // A field of the mandate's row as text; "<null>" for Null, "<none>" without a row.
    QString campo(const QString &mandato, const char *nome) const
    {
        const auto r = dati().firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QLatin1String(nome)),
            {mandato});
        if (!r) return QStringLiteral("<none>");
        return (*r)[0].isNull() ? QStringLiteral("<null>") : (*r)[0].toString();
    }
    // A number field of the mandate's row; NaN for Null or without a row.
    double numero(const QString &mandato, const char *nome) const
    {
        const auto r = dati().firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QLatin1String(nome)),
            {mandato});
        return r && !(*r)[0].isNull() ? (*r)[0].toDouble() : std::numeric_limits<double>::quiet_NaN();
    }
    // The stored plan rows of the mandate, "index:kind:amount:interval:unit:date" each.
    QStringList piano(const QString &mandato) const
    {
        QStringList righe;
        dao::Recordset rs = dati().openRecordset(
            QStringLiteral(
                "SELECT PacIndice, PacTipo, PacRata, PacPeriodo, PacTipoPer, PacData FROM MandatiPac "
                "WHERE PacMandato = ? ORDER BY PacIndice"),
            dao::RecordsetType::Snapshot, {mandato});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < 6; ++i)
                c << QString::number(rs.field(i).toDouble());
            righe << c.join(QLatin1Char(':'));
        }
        rs.close();
        return righe;
    }

    testsupport::Libro libro;
};

} // namespace testmandati
