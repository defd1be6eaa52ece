#pragma once
// The appointment list's export: every row of the last build (closed ones included) in the grid's
// order, with every field or with the columns the grid shows.
#include "platform/dao/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace nivaro
{

struct ColonnaEsportata {
    QString titolo; // the grid's heading
    QString campo;  // the field of WprtAppunt
};

// The lines of the file, the heading first. `colonne` empty: every field of the table, each headed
// by its name without the first two letters, in upper case. Raises dao::Error.
QList<QStringList> RigheEsportazione(const dao::Database &work, const QString &clausolaOrdine,
                                     const std::vector<ColonnaEsportata> &colonne);

// The file: the temporary folder, "EXA", the layout's name, ".csv".
QString FileEsportazioneElenco(const QString &cartellaTemp, const QString &layout);
// A layout's name may become part of a file name: letters, digits, blanks, "_" and "-" only.
bool NomeLayoutPerFile(const QString &layout);

} // namespace nivaro
