#pragma once
// Mandate types (TabTipiMand) and risk classes (TabBuoCat): combo fills and default rows.
#include "platform/dao/Dao.h"

class QComboBox;

namespace nivaro
{

// Item 0 is empty with data -1; then "<code>-<description in 20> <Tipo> <Colonna>" with the
// type's Tipo as item data. An empty table first gets the default rows.
void CaricaTipiMandato(QComboBox &combo, const dao::Database &dati);
void CaricaTipiMandato(QComboBox &combo);
// One item per class, "<code>-<description>" (25 characters at most); no empty item.
void CaricaBuoniCattivi(QComboBox &combo, const dao::Database &dati);
void CaricaBuoniCattivi(QComboBox &combo);

// Add the default rows to an empty table; a table with rows, or one that cannot be opened, is
// left alone without a message.
void CreaTipiMandato(const dao::Database &dati);
void CreaTipiMandato();
void CreaBuoniCattivi(const dao::Database &dati);
void CreaBuoniCattivi();

} // namespace nivaro
