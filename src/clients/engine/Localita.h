#pragma once
// The locality search: the prefix query over LOCALITA, the rows of its list and the key lookup
// of a row taken from it.
#include "clients/engine/RicercaAnagrafiche.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace nivaro::clienti
{

// At most this many localities are listed; the rest are not mentioned.
constexpr int kMaxLocalita = 99;
// Name, postal code, region, province, telephone prefix: the list's widths in characters.
constexpr std::array<int, 5> kLarghezzeLocalita{50, 5, 3, 2, 5};

struct Localita {
    QString nome;      // LocLocalita as stored
    QString cap;       // LocCAP as stored (one blank when there is none)
    QString provincia; // LocProvincia as stored
};

// The query of the list: the names the text matches as the start of a name, its wildcards ("RO*",
// "R?MA", "#", "[...]") with their meaning and the text before the first of them as a range on the
// key index, by name.
Istruzione ComponiRicercaLocalita(const QString &testo);

// The rows of the list for the text as typed (untrimmed: a leading blank must be matched), the
// first kMaxLocalita by name, each as its five columns padded or cut to their widths (Null and
// blank as one blank). Without a value when the text has fewer than two characters once trimmed:
// the list then stays as it was.
std::optional<std::vector<QStringList>> ElencoLocalita(const dao::Database &db, const QString &testo);

// Looks up the row the list's name and postal-code columns stand for on the open LOCALITA table
// (index "primaria"). A postal code that is blank once trimmed is looked up as one blank, as such
// rows are stored.
std::optional<Localita> CercaLocalita(dao::Recordset &tabella, const QString &nome, const QString &cap);

} // namespace nivaro::clienti
