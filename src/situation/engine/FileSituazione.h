#pragma once
// Saved situations: the ";"-terminated, cp1252, CRLF text files in which the client situation
// ("SxC") and the pension funds ("SfP") keep a snapshot of their grid, their names, and the
// listing, reading and deletion the viewer does. The one place that writes and reads the format.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

enum class TipoSituazione { Cliente, FondiPensione };

// "SxC" or "SfP".
QString PrefissoSituazione(TipoSituazione tipo);
std::optional<TipoSituazione> TipoDaPrefisso(const QString &prefisso);
// Shown instead of writing a grid with no more than one row below its fixed rows.
QString MessaggioNienteDaMemorizzare(TipoSituazione tipo);

inline constexpr int kMaxColonneSituazione = 255;
inline constexpr int kMaxNomeBreve = 7;
// Said when a character is typed into a full name box: the name goes whole into the file's name.
QString MessaggioNomeBreveCompleto();

// The fields of the heading line, in file order.
enum CampoTestata {
    kTestataCodice,
    kTestataNome,
    kTestataDal,
    kTestataAl,
    kTestataVisita, // empty in a pension-fund file
    kTestataMarriage,
    kTestataChiusi,
    kTestataNettoLordo,
    kCampiTestata
};

struct SituazioneSalvata {
    QString titolo;
    std::array<QString, kCampiTestata> testata;
    int colonne = 0;
    int colonneFisse = 0;
    std::vector<int> larghezze; // twips, one per column
    // The grid's alignment code of every non-fixed column; a pension-fund file has none.
    std::optional<std::vector<int>> allineamenti;
    // The client's record (rowid) the situation is of, written after the heading's eight fields;
    // 0 names none (a file written before files named it).
    long long identita = 0;
    // Row 0 is the header; each row the texts of its first columns, the others being empty.
    std::vector<std::vector<QString>> righe;
    // The text of a cell; "" beyond what its row holds.
    QString cella(std::size_t riga, int colonna) const;
};

// The short name as it goes into a file name: trimmed, upper case, at most seven characters out
// of letters, digits, "_" and "-" (so it can never leave the folder); nullopt for anything else.
// An empty short name is valid.
std::optional<QString> NomeBreveValido(const QString &nomeBreve);

// The client code as file names carry it: six digits, zero-padded; a longer code whole.
QString CodiceInNomeFile(std::int32_t codCliente);

// "<prefix><code><yymmdd><short name>.csv"; nullopt when the short name is not valid.
std::optional<QString> NomeFileSituazione(TipoSituazione tipo, std::int32_t codCliente, std::int32_t dataFine,
                                          const QString &nomeBreve);

// The file's bytes: line 1 the title, line 2 the heading, line 3 the geometry, line 4 the
// alignments when present, then the rows. A ";" inside a text becomes "," and a line break a
// blank, so that every text keeps its field; control characters are dropped. `nonScrivibili`
// (when given) counts the characters code page 1252 has no place for, written as "?".
QByteArray CodificaSituazione(const SituazioneSalvata &s, int *nonScrivibili = nullptr);

// A field as it is written: ";" and line breaks replaced, control characters dropped, and a text
// a spreadsheet would run as a formula (or read as quoted) behind an apostrophe, as the other
// exports write it; so is a text that would read back as one of those.
QString TestoCampo(const QString &testo);
// A field as it was before TestoCampo protected it; any other text as it is, so files written
// without the protection read as they always did.
QString TestoLetto(const QString &campo);

enum class EsitoFileSituazione { Scritto, NienteDaMemorizzare, NomeNonValido, ErroreScrittura };

struct RisultatoScrittura {
    EsitoFileSituazione esito = EsitoFileSituazione::Scritto;
    QString percorso;
    QString errore;        // the system's reason of a write failure
    int nonScrivibili = 0; // characters written as "?": the caller says so once the file is written
};

// Writes the situation into the folder under its name, replacing a file of the same name. The
// file is written whole or not at all: a failure leaves any previous file as it was.
RisultatoScrittura ScriviSituazione(const QString &cartella, TipoSituazione tipo, std::int32_t codCliente,
                                    std::int32_t dataFine, const QString &nomeBreve,
                                    const SituazioneSalvata &s);

// The next field of a line: the text before the first ";", removed from the line with its ";".
// A line without ";" gives "" and stays as it was.
QString EstraiCampo(QString &riga);

struct LetturaSituazione {
    SituazioneSalvata situazione;
    // False when the file stops following the format: what was read up to there stays.
    bool completa = false;
    bool titoloLetto = false;
    bool testataLetta = false;
    bool geometriaLetta = false;
    // More cells than kMaxCelleSituazione: no row is kept.
    bool troppeCelle = false;
};

// The rows times the columns a file may give the viewer's grid: far above any situation.
inline constexpr std::int64_t kMaxCelleSituazione = 200000;

// Reads the bytes of a saved file the way the viewer does: a missing field reads empty, extra
// fields are ignored, numbers by their leading digits, blank lines skipped.
LetturaSituazione DecodificaSituazione(const QByteArray &dati);

// Far above any situation a grid can give: a larger file is not read.
inline constexpr qint64 kMaxByteSituazione = 4 * 1024 * 1024;

struct FileSituazioneLetto {
    bool aperto = false;
    bool troppoGrande = false; // larger than kMaxByteSituazione or kMaxCelleSituazione: no row read
    LetturaSituazione lettura;
};

// Reads a saved file as the viewer shows it.
FileSituazioneLetto LeggiFileSituazione(const QString &percorso);
// The viewer's message for a file too large to be a saved situation.
QString MessaggioTroppoGrande(const QString &percorso);

// The horizontal alignment of a column stored with the grid's own code: 0-2 left, 3-5 centre,
// 6-8 right, 9 general (left); any other code right. The result is a grid code (1, 4 or 7).
int AllineamentoSalvato(int codice);

struct VoceSituazione {
    QString voce;      // "dd/mm/yy - NAME" as the list shows it
    QString nomeBreve; // trimmed
    QString data;      // "dd/mm/yy"
    QString percorso;  // the file as it is on disk
};

// The client's saved files of one kind in the folder, newest first (names in descending order,
// compared without regard to case). Only names made of the prefix, the client's code, a valid
// yymmdd date, a short name and ".csv" count. A name that reads as well for a client whose code
// is one digit longer or shorter (123456 and 1234567) is the client's only when its heading does
// not name the other client.
std::vector<VoceSituazione> ElencaSituazioni(const QString &cartella, TipoSituazione tipo,
                                             std::int32_t codCliente);

// The client a list is for: his record (rowid) and his name, and the highest record the book had
// when it began to name records (an older file can only be of a client at or under it).
struct ClienteSituazioni {
    long long identita = 0;
    QString nome;
    long long ultimaAnteriore = 0;
};
// The same, of this client only: a file naming a client's record is listed only for that record
// (the code may have been a deleted client's); an older file, naming none, is the client's that is
// under its code when it is first listed, if he was in the book before files named records, and is
// marked with his record from then on; for a client made since, only the name it was saved under
// may make it his.
std::vector<VoceSituazione> ElencaSituazioni(const QString &cartella, TipoSituazione tipo,
                                             std::int32_t codCliente, const ClienteSituazioni &cliente);

// The list entry of a file name; nullopt when the name is not one of the client's saved files.
std::optional<VoceSituazione> VoceDaNomeFile(const QString &nomeFile, TipoSituazione tipo,
                                             std::int32_t codCliente);

// The deletion's confirmation text.
QString DomandaEliminazione(const VoceSituazione &voce);

} // namespace nivaro
