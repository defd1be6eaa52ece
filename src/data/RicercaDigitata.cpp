#include "data/RicercaDigitata.h"

#include "platform/dao/Error.h"

namespace nivaro
{

namespace
{

// The database refuses a LIKE or GLOB pattern longer than this many bytes (SQLite's default
// limit), with a text of its own.
constexpr qsizetype kLunghezzaMassimaModello = 50000;

} // namespace

QString ModelloRicercaDigitata(const QString &testo, bool contiene)
{
    // GLOB compares with case, so the pattern and the field are both put in upper case, ASCII
    // letters only, as LIKE ignores case for them alone.
    const auto maiuscola = [](QChar c) {
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
    };
    QString modello = contiene ? QStringLiteral("*") : QString();
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            modello += c;
        } else if (c == QLatin1Char('#')) {
            modello += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[') && testo.indexOf(QLatin1Char(']'), i + 1) > i) {
            // One of a set, "!" first for none of it; inside it every character stands for itself.
            const qsizetype fine = testo.indexOf(QLatin1Char(']'), i + 1);
            QString insieme = testo.mid(i + 1, fine - i - 1);
            i = fine;
            const bool negato = insieme.startsWith(QLatin1Char('!'));
            if (negato) insieme.remove(0, 1);
            if (insieme.isEmpty()) {
                if (negato) modello += QStringLiteral("[!]"); // "[!]" is the "!" itself
                continue;
            }
            if (!negato && insieme == QStringLiteral("^")) {
                modello += QLatin1Char('^'); // outside a set GLOB takes it as itself
                continue;
            }
            // A leading "^" would negate the set in GLOB: it goes to the end.
            if (insieme.startsWith(QLatin1Char('^')) && insieme.size() > 1) insieme = insieme.mid(1) + u'^';
            QString set;
            for (const QChar x : insieme)
                set += maiuscola(x);
            modello += (negato ? QStringLiteral("[^") : QStringLiteral("[")) + set + QLatin1Char(']');
        } else if (c == QLatin1Char('[')) {
            modello += QStringLiteral("[[]"); // a "[" that closes no set is itself
        } else {
            modello += maiuscola(c);
        }
    }
    modello += QLatin1Char('*');
    if (modello.toUtf8().size() > kLunghezzaMassimaModello)
        throw dao::Error(dao::err::InvalidArgument, kTestoRicercaComplesso);
    return modello;
}

CondizioneDigitata CondizioneRicercaDigitata(const QString &campo, const QString &testo, bool contiene)
{
    return {QStringLiteral("upper(") + campo + QStringLiteral(") GLOB ?"),
            ModelloRicercaDigitata(testo, contiene)};
}

QString PrefissoFisso(const QString &testo)
{
    qsizetype n = 0;
    while (n < testo.size() && testo[n] != QLatin1Char('*') && testo[n] != QLatin1Char('?') &&
           testo[n] != QLatin1Char('#') && testo[n] != QLatin1Char('['))
        ++n;
    return testo.left(n);
}

} // namespace nivaro
