/*
 * Turns the rows of WprtAppunt into lines of text for a file, and supplies that file's name and
 * the test a layout name must pass to be part of it. RigheEsportazione first settles the field
 * positions, the date flags and the headings, in three lists that run in parallel, and then reads
 * each record through them.
 */
#include "agenda/engine/EsportaElenco.h"

#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace nivaro
{

namespace
{

// Dates are held as plain numbers, so the field's name is what tells them from other numbers.
bool campoData(const QString &campo)
{
    return campo.compare(QLatin1String("PaData"), Qt::CaseInsensitive) == 0 ||
           campo.compare(QLatin1String("PaUltimaVisita"), Qt::CaseInsensitive) == 0;
}

// As the system writes a value as text: dates short, with the time when there is one; numbers with
// the decimal comma and no grouping; nothing for an empty value.
QString testo(const dao::Value &v, bool data)
{
    if (v.isNull() || v.isEmpty()) return {};
    if (data) {
        const double d = v.toDouble();
        // A date of 0 means none and is left blank.
        if (d == 0) return {};
        // A whole number is a day without a time: 45292 gives 01/01/2024, 45292.5 gives 01/01/2024
        // 12:00:00.
        return vb::Format(vb::Date(d), d == std::floor(d) ? QStringLiteral("dd/mm/yyyy")
                                                          : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    if (v.isNumber()) return vb::CStr(v.toDouble());
    return v.toString();
}

} // namespace

QList<QStringList> RigheEsportazione(const dao::Database &work, const QString &clausolaOrdine,
                                     const std::vector<ColonnaEsportata> &colonne)
{
    QList<QStringList> righe;
    // The clause is joined to the SQL as it stands, so it must be a complete ORDER BY or empty.
    dao::Recordset c = work.openRecordset(QStringLiteral("SELECT * FROM WprtAppunt ") + clausolaOrdine,
                                          dao::RecordsetType::Snapshot);
    // An empty table gives no lines, not even the heading.
    if (c.eof()) return righe;
    std::vector<int> posizioni;
    std::vector<bool> date;
    QStringList testata;
    if (colonne.empty()) {
        for (int i = 0; i < c.fieldCount(); ++i) {
            const QString nome = c.fieldInfo(i).name;
            // "PaRagsoc" is headed "RAGSOC".
            testata << nome.mid(2).toUpper();
            posizioni.push_back(i);
            date.push_back(campoData(nome));
        }
    } else {
        for (const ColonnaEsportata &col : colonne) {
            testata << col.titolo;
            // A field the table lacks keeps -1: its heading stays and its cells are blank, so the
            // columns after it do not shift.
            int trovato = -1;
            for (int i = 0; i < c.fieldCount(); ++i)
                if (c.fieldInfo(i).name.compare(col.campo, Qt::CaseInsensitive) == 0) trovato = i;
            posizioni.push_back(trovato);
            date.push_back(campoData(col.campo));
        }
    }
    righe << testata;
    for (; !c.eof(); c.moveNext()) {
        QStringList r;
        for (std::size_t k = 0; k < posizioni.size(); ++k)
            r << (posizioni[k] < 0 ? QString() : testo(c.field(posizioni[k]), date[k]));
        righe << r;
    }
    return righe;
}

QString FileEsportazioneElenco(const QString &cartellaTemp, const QString &layout)
{
    return cartellaTemp + QStringLiteral("EXA") + layout + QStringLiteral(".csv");
}

bool NomeLayoutPerFile(const QString &layout)
{
    // An empty name passes too.
    static const QRegularExpression ammessi(QStringLiteral("^[A-Za-z0-9 _-]*$"));
    return ammessi.match(layout).hasMatch();
}

} // namespace nivaro
