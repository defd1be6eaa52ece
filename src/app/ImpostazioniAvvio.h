#pragma once
// The settings step of start-up: the folder block, the operator and the parameters read, then the
// boxes of what was missing and the working folders made.
#include "common/Impostazioni.h"

namespace nivaro
{

// LeggiPercorsi; says "CARTELLA BASE DI NIVARO INESISTENTE" when no block names a folder.
void LeggiPercorsiAvvio();

// LeggiParametri, then the folders prepared; false, with nothing prepared, when the operator code
// was refused (said in a box): the start-up then ends.
bool LeggiParametriAvvio(vb::Date oggi = vb::Today());

// Makes SAVE (and the operator's sub-folder in it), TEMP, TESTI, FOGLI and IMPEXP in this order and
// sets gPathSave ... gPathImpExp. A blank FOGLI takes the prepared TESTI, a blank IMPEXP the
// prepared TEMP. Each folder that cannot be made is said under its setting's name; the setting is
// then blank (SAVE keeps its path) and start-up goes on.
void PreparaCartelle(const ImpostazioniCartelle &cartelle);

// One folder setting: a "%" cuts the value and adds the operator's sub-folder; the separator is
// added and missing folders are made one level at a time. "" after an error, said with `name`.
QString PreparaCartella(const QString &name, const QString &folder);

// A refused start-up takes back the folders PreparaCartelle made: each one it created itself, the
// deepest first, while it is still empty. A folder that was there before, or holds anything, stays.
void TogliCartelleAvvio();

} // namespace nivaro
