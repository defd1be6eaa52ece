#pragma once
// The two INI files and the folders built from them. Every screen reads and writes its settings
// through LeggiIni/ScriviIni; start-up turns the folder blocks into the working folders
// (LeggiPercorsi, then LeggiParametri) and reads the program parameters once.
#include "common/Avviso.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace nivaro
{

// The key's value, trimmed and cut at a TAB or an inline " ;" comment; "" when the file or the
// key is missing (the caller applies its default).
QString LeggiIni(const QString &file, const QString &section, const QString &key);
// Writes the value (an empty text writes an empty value), then lets the screen repaint. A file that
// cannot be written (full disk, no rights) keeps what it held: gChiediScrittura is shown the path
// and the reason, and the answer is false.
bool ScriviIni(const QString &file, const QString &section, const QString &key, const QString &value);
// The write without a value: removes the key.
bool ScriviIni(const QString &file, const QString &section, const QString &key, std::nullopt_t);
// Settings written while one of these lives (and the placement a closing screen saves) reach each
// file in one rewrite when the outermost ends; a file that cannot be written is reported then, as
// ScriviIni reports it.
class ScritturaIniUnica
{
  public:
    ScritturaIniUnica() = default;
    ~ScritturaIniUnica();
    ScritturaIniUnica(const ScritturaIniUnica &) = delete;
    ScritturaIniUnica &operator=(const ScritturaIniUnica &) = delete;

  private:
    ini::Batch m_batch;
};
// Who is told of a settings write that failed; the application object sets the program's boxes.
inline Chiedi gChiediScrittura;

// A setting's number, read the same whatever the locale: one "." or one "," is the decimal point
// ("1936.27" and "1936,27" are both 1936,27), with no thousands separator; blanks around and a
// leading sign are allowed. Nothing when the text is blank or no finite number.
std::optional<double> LeggiNumeroIni(const QString &text);
// A setting read as a number (LeggiNumeroIni): blank or non-numeric reads 0, a text with two "/"
// its date serial (vb::RuntimeError 13 when it is no date).
double NumeroIni(const QString &text);

// A number as a whole number of type T, halves to even as the runtime assigns; nullopt when it
// does not fit (the caller decides what an out-of-range setting means).
template <typename T> std::optional<T> InteroInScala(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// A folder value of the main INI file, read with local separators.
QString LeggiCartellaIni(const QString &section, const QString &key);

// Reads the folder block "PATH" + gPosiz (searching another when it names no folder), the report
// folder, the operator and the active company. Needs gPathIni, gPosiz and gUtenteWindows. False,
// with nothing read, when no block names an existing folder (the start-up says so).
bool LeggiPercorsi();
Avviso AvvisoCartellaBase();
// The first block PATH, PATH1 ... PATH9 whose FILE names an existing folder: its number (0 for
// the block without a digit), recorded in gPosiz and in [BASE] POSIZ; -1 when none does.
std::int16_t CercaPosizione();
// The error raised by creating a folder, as the runtime numbers it.
struct ErroreCartella {
    int numero;
    QString testo;
};
// Creates one folder level (nothing when it is there); the parent must exist and the path be
// absolute. `creata`, when given, tells whether this call made it.
std::optional<ErroreCartella> CreaCartella(const QString &folder, bool *creata = nullptr);
// The box of a folder setting `name` that could not be made.
Avviso AvvisoCartella(const QString &name, const QString &folder, const ErroreCartella &errore);

// An operator code names folders: letters, digits and "_" only (blank is allowed).
bool CodiceOperatoreValido(const QString &codice);
// The box of a refused operator code: it names the setting that gives the code, in the INI file
// `ini`, and says that the program ends.
Avviso AvvisoOperatoreNonValido(const QString &codice, const QString &ini);

// The folder a folder setting gives operator `operatore`, with the separator: a "%" cuts the value
// just before it and adds his sub-folder. `base` receives the folder the "%" leaves (empty
// without one): the one under which every operator has his own.
QString CartellaDellOperatore(const QString &impostazione, const QString &operatore, QString *base = nullptr);

// The working folders the program makes, opens and writes its files in (a client's documents, the
// exports), each prepared by the start-up.
enum class CartellaLavoro { Temp, Testi, Fogli, ImpExp };
// The folder as the start-up prepared it, with its separator; empty when the start-up could not
// prepare it (out of reach then), or has not run, or when the folder at its path is not the one
// prepared or may not be entered or listed now: nothing may be made, opened or written in its
// place, least of all in the current folder or at the root that an empty folder would name.
QString CartellaPreparata(CartellaLavoro cartella);
// The box of a folder the start-up could not prepare, or that is out of reach since (not the
// folder prepared, or one that may not be entered or listed): its setting and the folder it names
// for this operator.
Avviso AvvisoCartellaNonPreparata(CartellaLavoro cartella);

// A folder the start-up prepared is known as the folder it is (device and inode), not by its path:
// another folder at that path since (the empty mount point a dropped share leaves) is not it.
enum class StatoCartellaAvvio { ComeAllAvvio, Cambiata, NonUsabile };
// Records the folder at `folder` as the one prepared there.
void RicordaCartellaAvvio(const QString &folder);
// The folder at `folder` now: the one recorded there, usable (entered and, with `elencare`,
// listed by this user); another folder or none; or the one recorded, out of this user's reach. A
// path never recorded (set other than by the start-up) records the folder found at the first
// question. A folder whose book's mark is known (RicordaSegnoCartella) is instead the one prepared
// exactly while the folder at its path holds that mark, whatever folder it is (a share back at its
// path after it dropped); a folder above a marked one (a "%" folder) is the one recorded there also
// when it was made again, while the marked one under it holds its mark.
StatoCartellaAvvio ComeAllAvvio(const QString &folder, bool elencare = true);

// A documents folder is known across starts and machines by a mark it holds: a small file whose
// name the book records for the folder's path. The start-up tells the marks the book holds; an
// empty `segno` forgets the folder's.
void RicordaSegnoCartella(const QString &folder, const QString &segno);
// The name of the mark the book holds for the folder's path; empty when none is known.
QString SegnoDellaCartella(const QString &folder);
// Whether `segno` names a mark file right in its folder: a hidden name ending in ".segno", with no
// separator. A name the book holds that is not one (a path leading elsewhere, "..") is never used.
bool SegnoValido(const QString &segno);
// Whether the folder at `folder` holds the book's mark, a file (not a folder or a link) by its name:
// there, not there (or no valid mark known), or it cannot tell (a folder that may not be entered, a
// share that does not answer).
shell::Presence PresenzaSegno(const QString &folder);
// The same for the mark named `segno`.
shell::Presence PresenzaSegno(const QString &folder, const QString &segno);
// A documents folder the start could neither take as the book's nor tell that it is not (another
// book's mark in it, or the book's mark could not be written there): until the next start, or until
// the mark the book holds for it is found there, nothing is made, opened or written there, and no
// deletion goes on. `motivo` says why, in the words of the
// folder's boxes; an empty one forgets the folder.
void RicordaCartellaIncerta(const QString &folder, const QString &motivo);
// Why the folder at `folder` is not taken as the book's for its mark: the start could not tell, or
// it lacks the mark the book holds for it; empty otherwise. What a key's box says after naming the
// folder, for a deletion to say too.
QString MotivoSegnoCartella(const QString &folder);

// The folder settings of the block as written ("" for a blank one), for the start-up to prepare.
struct ImpostazioniCartelle {
    QString save;
    QString temp;
    QString testi;
    QString fogli;
    QString impExp;
};

// What the settings read leaves to the start-up: the operator code it refused (gOperatore and the
// operator's paths are then blank, nothing else is read, and the start-up ends) and the folders to
// prepare.
struct EsitoParametri {
    bool operatoreValido = true;
    QString operatoreRifiutato;
    ImpostazioniCartelle cartelle;
};

// The operator's paths (after checking the operator code) and the program parameters of both INI
// files; it makes no folder and shows nothing. `oggi` gives the default reference year.
[[nodiscard]] EsitoParametri LeggiParametri(vb::Date oggi = vb::Today());
// The amount format for a number of decimals.
QString FormatoImporto(int decimali);

} // namespace nivaro
