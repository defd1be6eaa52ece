#pragma once
// The first half of start-up, before the main window loads: the command line, the screen values,
// the two INI files, the company profile and the database file names.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nivaro
{

// Start-screen codes of the command line.
inline constexpr std::int16_t kSchermoMenu = 9;
// A code too large for its width: any other code, so the program ends.
inline constexpr std::int16_t kSchermoFuoriScala = 32767;

// The command line as one text (the arguments after the program, joined by blanks) with every
// double quote removed.
QString RigaComandoDaArgomenti(const QStringList &arguments);

// Parses "operator|screen|left|top|client": sets gOperatore, gLeftMdi, gTopMdi and
// gCodClienteCmd and returns the start-screen code (9 when the line has fewer than two fields).
// A number too large for its width reads 0, or for the start screen kSchermoFuoriScala.
std::int16_t LeggiRigaComando(const QString &rigaComando);

// Screen width and height in twips.
void ImpostaValoriSchermo(int larghezzaTwips, int altezzaTwips);

// The main INI file: beside the program, then in the configuration folder; under the executable's
// name, then the product name. The last candidate when none exists.
struct FileIniPrincipale {
    QString percorso;
    bool trovato = false;
};
FileIniPrincipale CercaFileIni();

// 1 "VOZ", 2 "RUD", any other "RAS".
void ImpostaProfilo(std::uint8_t profilo);
// gNomeDbDati, gNomeDbVisite, gNomeDbIndici and gNomeDbWork from the profile's section.
void ImpostaNomiDatabase();

// What the main window keeps of its initialisation.
struct EsitoAvvio {
    QString rigaComando;
    std::int16_t schermoIniziale = kSchermoMenu;
    bool avvioFallito = false; // no main INI file
};
// The whole initialisation in order: command line (a negative start screen turns on the
// diagnostic mode and reads 9), screen values, main and secondary INI files, profile, database
// names. Shows "File di configurazione inesistente" when no main INI file exists.
EsitoAvvio InizializzaAvvio(const QString &rigaComando, int larghezzaSchermoTwips, int altezzaSchermoTwips);

} // namespace nivaro
