#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

// Version as one number: major * 10000 + minor * 100 + revision.
long NumeroVersione(int major, int minor, int revision);
// "2.5.10" -> 20510; nullopt when the text is not three numeric parts.
std::optional<long> NumeroVersione(const QString &testo);
// 20503 -> "02.05.03".
QString TestoVersione(long numero);

// The line a version page holds for a program: NAME=version#page#...</P>
struct RigaProgramma {
    QString versione;
    QString pagina;
};
std::optional<RigaProgramma> RigaDelProgramma(const QString &testoPagina, const QString &nomeProgramma);
// The news lines NAME:date#text#text#text...</P>, in page order; each has at least four fields.
std::vector<QStringList> RigheNovita(const QString &testoPagina, const QString &nomeProgramma);

// One fetch of a page: the text, or an error number (0 = none) with its description.
struct RispostaWeb {
    QString testo;
    int errore = 0;
    QString descrizione;
};
// Synchronous GET that bypasses every cache and gives up after the wait (milliseconds).
RispostaWeb LeggiPaginaWeb(const QUrl &indirizzo, int attesaMs);
using LettorePagine = std::function<RispostaWeb(const QUrl &)>;

// Downloads into the file (written whole or not at all). With soloHttps, any other scheme is
// refused before anything is sent. False on refusal, error or when the wait runs out.
bool ScaricaUrl(const QUrl &indirizzo, const QString &file, int attesaMs, bool soloHttps = true);

// SHA-256 of a file as lower-case hex; empty when it cannot be read.
QString ImprontaSha256(const QString &file);
// The file matches the configured checksum (hex, case and blanks ignored); an empty checksum
// never matches.
bool ImprontaCorrisponde(const QString &file, const QString &attesa);

struct VoceAggiornamento {
    QString testo;
    QString indirizzo;
};

// What the check needs, read by the caller from the program and its INI file.
struct DatiVerifica {
    QString nomeFile;  // executable name without extension, as it is
    long versione = 0; // own version number
    QString server;    // update server address, without scheme
    QString schema = QStringLiteral("http");
    QString serverIni;   // key VELTA of section AGGIORNA
    QString percorsoIni; // key AGGIORNAMENTI of section AGGIORNA
    QString operatore;
    // Value of a key of section AGGIORNAMENTI.
    std::function<QString(const QString &chiave)> valoreNovita;
};

struct EsitoVerifica {
    enum class Stato { Aggiornato, Nuovo, Errore };
    Stato stato = Stato::Aggiornato;
    QString versioneAttuale;             // "02.05.03"
    QString versioneNuova;               // as the page writes it; blank without a program line
    QString pagina;                      // the program's page on the server
    QString errore;                      // description of the failed fetch
    QString serverFallback;              // server of the fallback page, blank when it was not needed
    std::vector<VoceAggiornamento> voci; // at most 10
};

inline constexpr int kMaxVociAggiornamento = 10;

EsitoVerifica VerificaVersione(const DatiVerifica &dati, const LettorePagine &leggi);

} // namespace nivaro
