#pragma once
// The category groups (TabGruppi) and their colours (ColoriGrp): the code the check's totals keep
// for themselves, the picker's search, and the save of a group with its colour in one transaction.
#include "clients/engine/RicercaTabella.h"
#include "platform/dao/Database.h"

#include <QString>
#include <optional>

namespace nivaro::clienti
{

// "Z" (in either case) is the key of the check's total rows: no group may take it.
bool CodiceGruppoRiservato(const QString &codice);
QString MessaggioGruppoRiservato(const QString &codice);

// The groups whose code (or description) begins with the text as typed, its wildcards ("B*",
// "?", "#", "[...]") with their meaning; quotes are plain characters.
Istruzione ComponiRicercaGruppi(const QString &testo, ModoRicerca modo);
// The picker's rows and query over TabGruppi.
FontePicker FonteGruppi();

// Adds or changes the group and, when `colore` is given, its ColoriGrp row, in one transaction; a
// refused write leaves both tables as they were and raises the dao::Error.
void SalvaGruppo(const dao::Database &db, const QString &codice, const QString &descrizione,
                 std::optional<long long> colore);

} // namespace nivaro::clienti
