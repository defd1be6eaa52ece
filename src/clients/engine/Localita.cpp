#include "clients/engine/Localita.h"

#include "data/LettoriCampi.h"
#include "data/RicercaDigitata.h"
#include "platform/vb/Strings.h"

#include <QStringDecoder>
#include <algorithm>

namespace nivaro::clienti
{

namespace
{

// A text cell as the list shows it: Null, blank or starting with a NUL character as one blank,
// then padded with blanks or cut to the width.
QString cellaALarghezza(const dao::Cursor &righe, const dao::Cursor::Cell &cella, int i, int larghezza)
{
    if (cella.storage != dao::Cursor::Storage::Text) {
        QString testo = campi::testo(righe.field(i), QStringLiteral(" "));
        testo.resize(larghezza, QLatin1Char(' '));
        return testo;
    }
    const QByteArrayView t = cella.text;
    const bool vuoto = std::all_of(t.begin(), t.end(), [](char c) { return c == ' '; }) || t.front() == '\0';
    // Decoded straight into a text wide enough for both the bytes and the padding.
    QString testo(std::max<qsizetype>(larghezza, t.size()), Qt::Uninitialized);
    QChar *const inizio = testo.data();
    QChar *fine = inizio;
    if (vuoto)
        *fine++ = QLatin1Char(' ');
    else
        fine = QStringDecoder(QStringDecoder::Utf8).appendToBuffer(inizio, t);
    if (fine < inizio + larghezza) std::fill(fine, inizio + larghezza, QLatin1Char(' '));
    testo.truncate(larghezza);
    return testo;
}

// Above every character a name can continue with: the open end of the prefix's key range.
const QString &limiteSuperiore()
{
    static const QString limite = QString::fromUcs4(U"\U0010FFFF");
    return limite;
}

} // namespace

Istruzione ComponiRicercaLocalita(const QString &testo)
{
    // The pattern keeps the typed wildcards; the key range on the text before the first of them
    // keeps the search on the index.
    const QString prefisso = PrefissoFisso(testo);
    Istruzione i{
        QStringLiteral("SELECT LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso FROM LOCALITA "
                       "WHERE "),
        {}};
    if (!prefisso.isEmpty()) {
        i.sql += QStringLiteral("LocLocalita >= ? AND LocLocalita < ? AND ");
        i.params = {prefisso, prefisso + limiteSuperiore()};
    }
    const CondizioneDigitata c = CondizioneRicercaDigitata(QStringLiteral("LocLocalita"), testo);
    i.sql += c.sql + QStringLiteral(" ORDER BY LocLocalita, LocCAP LIMIT ?");
    i.params.push_back(dao::Value(c.modello));
    i.params.push_back(dao::Value(kMaxLocalita));
    return i;
}

std::optional<std::vector<QStringList>> ElencoLocalita(const dao::Database &db, const QString &testo)
{
    if (vb::Trim(testo).size() < 2) return std::nullopt;
    const Istruzione istruzione = ComponiRicercaLocalita(testo);
    // Read straight off the statement, each cell decoded once into its padded text: the list is
    // redone at every keystroke, and copying the rows first cost more than the query.
    dao::Cursor righe = db.openCursor(istruzione.sql, istruzione.params);
    std::array<dao::Cursor::Cell, kLarghezzeLocalita.size()> celle;
    std::vector<QStringList> elenco;
    elenco.reserve(kMaxLocalita);
    for (; !righe.eof() && int(elenco.size()) < kMaxLocalita; righe.moveNext()) {
        righe.cells(0, celle);
        QStringList colonne;
        colonne.reserve(qsizetype(celle.size()));
        for (std::size_t i = 0; i < celle.size(); ++i)
            colonne << cellaALarghezza(righe, celle[i], int(i), kLarghezzeLocalita[i]);
        elenco.push_back(std::move(colonne));
    }
    return elenco;
}

std::optional<Localita> CercaLocalita(dao::Recordset &tabella, const QString &nome, const QString &cap)
{
    QString chiaveCap = vb::Trim(cap);
    if (chiaveCap.isEmpty()) chiaveCap = QStringLiteral(" ");
    tabella.seek(QStringLiteral("="), vb::Trim(nome), chiaveCap);
    if (tabella.noMatch()) return std::nullopt;
    return Localita{tabella.field(QStringLiteral("LocLocalita")).toString(),
                    tabella.field(QStringLiteral("LocCAP")).toString(),
                    tabella.field(QStringLiteral("LocProvincia")).toString()};
}

} // namespace nivaro::clienti
