#pragma once
// The balance exports' settings, read from the main INI file, the split of a chosen export file,
// the checks of the average-yield workbook and the valuation rows grouped by product that every
// export route reads.
#include "platform/dao/Database.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

struct ImpostazioniEsportazione {
    QString nomeCliente;                          // NOMEXCLI: "1" names the file after the client
    QString cartella;                             // mEspCartella, without a final separator
    QString file = QStringLiteral("Saldi");       // mEspFile, without extension
    QString estensione = QStringLiteral("csv");   // mEspEstensione: the route
    int giorni = 40;                              // mEspGiorni
    QString colonne = QStringLiteral("00260000"); // mEspColonne: four two-digit columns
    QString foglio;                               // mEspFoglio

    // The file the exports write: folder, separator, name, dot and extension; empty for a file
    // named after the client with no folder to put it in.
    QString percorso() const;
};

// Where the base and texts folders are and who the current client is.
struct CartelleEsportazione {
    QString base;  // gPathBase
    QString testi; // the texts folder as the start-up prepared it
    std::int32_t cliente = 0;
};

// Reads the settings from `ini` (sections ESPSALDI and PARAMETRI), applying each key's default.
ImpostazioniEsportazione LeggiParametriEsportazione(const QString &ini, const CartelleEsportazione &cartelle);

// The four column boxes of a column setting: the setting cut or padded to eight characters,
// "00260000" when blank, two characters a box.
std::array<QString, 4> CaselleColonne(const QString &colonne);
// The column setting of four boxes, each as its number in two digits (an empty box "00").
QString ColonneDaCaselle(const std::array<QString, 4> &caselle);
// Field 1 to 4 of a column setting: its two characters read as a number (blanks skipped, a letter
// ends it), 0 when no digit comes first; 0 means the item is not written.
int CampoColonne(const QString &colonne, int campo);

// A chosen export file taken apart: folder, name up to its last dot, what follows that dot.
struct FileScelto {
    QString cartella;
    QString file;
    QString estensione;
};
FileScelto DividiFileScelto(const QString &percorso);
// Writes the chosen file's parts to PATH, FILE and EXT.
void ScriviFileScelto(const QString &ini, const FileScelto &scelta);

// The route of an extension: "XLS" for the workbooks (xls, xlsx, ods), "CSV", "RDM"; "" for any
// other.
QString RottaEsportazione(const QString &estensione);

// The average-yield workbook and the cell of its result (EspSaldRm keys).
struct ParametriRendimento {
    QString file;
    QString foglio;
    int riga = 0;
    int colonna = 0;
};
ParametriRendimento LeggiParametriRendimento(const QString &ini);

// The message that stops "&CALCOLA REND.", in the order the checks run; nullopt when the route may
// run. A blank workbook stops silently when the run is the automatic one (an empty message).
std::optional<QString> ControllaRendimento(const ParametriRendimento &p, bool automatico);

// One product of the valuation rows, as the exports group them.
struct RigaSaldi {
    QString prodotto = {}; // FinProdottoCod
    QString moneta = {};   // FinMoneta
    double quote = 0;      // SumQuote
    double plusMinus = 0;  // SumPlusMin
    double saldoIni = 0;   // SumSaldIni
    double invEff = 0;     // SumInvEff
    QString descrizione = {};
    double versato = 0;    // SumVers
    double trasferito = 0; // SumTrasf
};
// The valuation rows of MovimentiFinti summed per product, gross or net; raises dao::Error when the
// tables cannot be read.
std::vector<RigaSaldi> LeggiRigheSaldi(const dao::Database &work, bool lordo);

} // namespace nivaro
