#pragma once
// What the appointment list keeps in section APPUNTAMENTI of the main INI file (row colours,
// visible columns, the layout and the order of each mode) and the order and filter of its rows.
#include "platform/dao/Database.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace nivaro
{

inline const QString kSezioneAppuntamenti = QStringLiteral("APPUNTAMENTI");
// The columns the user may show or hide (0-16); the order may also take 17 (Tp).
inline constexpr int kColonneVisibili = 17;
inline constexpr int kUltimaColonnaOrdine = 17;

struct ImpostazioniElenco {
    // Periodic visits, paired clients, appointments, closed rows: decimal colour numbers.
    std::array<QString, 4> colori;
    QString colonne;                        // one "0"/"1" per column 0-16
    QString quali = QStringLiteral("0111"); // the four ticks of the filter panel
    QString layout;                         // the current named layout; empty for none
    int ordine = 0;                         // the column the rows are ordered by
};

// "CLI" for a list of one client, "ALL" for all clients: the suffix of the layout and order keys.
QString PrefissoIni(bool unCliente);
// Reads the section of `fileIni`; blank keys take their defaults. An order outside 0-17 reads 0.
ImpostazioniElenco LeggiImpostazioniElenco(const QString &fileIni, const QString &prefisso);

// "ORDER BY" and the fields for a column: the primary field takes the direction, the further
// fields are ascending. A column outside 0-17 orders as PRG.
QString ClausolaOrdine(int colonna, bool ascendente);
// The rows of the last build the grid shows, closed ones only when asked.
QString TestoElenco(bool ancheDefiniti);

// A named layout of TabEspApp: the visible columns and the ticks saved together.
struct LayoutElenco {
    QString codice;
    QString colonne; // 17 digits
    QString quali;   // 4 digits
};

// Every saved layout in name order; nothing when the table cannot be read (the list then works
// without named layouts).
std::optional<std::vector<LayoutElenco>> LeggiLayoutElenco(const dao::Database &dati);
// Edits the layout of that name, or adds it. Raises dao::Error.
void SalvaLayoutElenco(const dao::Database &dati, const LayoutElenco &layout);
// Raises dao::Error.
void CancellaLayoutElenco(const dao::Database &dati, const QString &codice);

} // namespace nivaro
