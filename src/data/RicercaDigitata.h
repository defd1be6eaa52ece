#pragma once
// A search text as the user types it into a list's search box, turned into a pattern bound to the
// query: the wildcards the user knows keep their meaning, every other character is itself. Every
// search that lists the values beginning with a typed text goes through here.
#include <QString>

namespace nivaro
{

// A GLOB pattern for the field put in upper case (`upper(campo) GLOB ?`): "*" any run of
// characters, "?" one, "#" one digit, "[...]" one of a set and "[!...]" one not in it; a "[" that
// closes no set and every other character ("%" and "_" included) match themselves, ASCII letters
// whatever their case. The pattern ends in "*" (the values beginning with the text); `contiene`
// adds "*" in front as well (the values holding it). A text whose pattern the database would refuse
// as too long raises dao::Error with kTestoRicercaComplesso.
QString ModelloRicercaDigitata(const QString &testo, bool contiene = false);

// The condition and its bound pattern for a typed search on one field.
struct CondizioneDigitata {
    QString sql;     // "upper(campo) GLOB ?"
    QString modello; // the value bound to it
};
CondizioneDigitata CondizioneRicercaDigitata(const QString &campo, const QString &testo,
                                             bool contiene = false);

// The program's own word for a typed pattern too long for the database.
inline const QString kTestoRicercaComplesso = QStringLiteral("TESTO DI RICERCA TROPPO COMPLESSO");

// The part of the text before its first wildcard: every value the pattern matches begins with it
// (ASCII letters whatever their case), so a key range on it can narrow the search first.
QString PrefissoFisso(const QString &testo);

} // namespace nivaro
