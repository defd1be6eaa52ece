/*
 * Reads and writes the INI settings, derives the program's paths from them and guards the working
 * folders against being swapped or lost during a run. LeggiPercorsi finds the installation and the
 * operator, and LeggiParametri then builds the operator's paths and loads the parameters, so they
 * run in that order. Three maps keyed by cleaned path remember each folder's identity, its mark
 * and any doubt about it. CartellaPreparata consults them whenever a folder is asked for, and
 * AvvisoCartellaNonPreparata words the reason when it gives none.
 */
#include "common/Impostazioni.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "common/SubRoutines.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace nivaro
{

namespace
{

const QString kSep = QStringLiteral("/");

// A relative value would be taken from the program's folder, where no setting means to point.
bool esisteCartella(const QString &path)
{
    return !path.trimmed().isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

// Runs one reading step; a step that fails keeps what the value already holds.
// A setting that cannot be read keeps the value it had.
template <typename F> void passo(F &&f)
{
    vb::ResumeNext(std::forward<F>(f));
}

} // namespace

QString LeggiIni(const QString &file, const QString &section, const QString &key)
{
    // No file (the settings' defaults) holds no value: nothing to open.
    if (file.isEmpty()) return {};
    return ini::readString(file, section, key);
}

namespace
{
// Common end of the INI writes: a failure is shown to the user and the result passed back
// unchanged. Pending events are processed either way, so other handlers of the interface can run
// before a write returns to its caller.
bool esitoScrittura(bool scritto, const QString &file, const QString &motivo)
{
    if (!scritto) Risposta(gChiediScrittura, AvvisoScritturaFallita(file, motivo));
    QCoreApplication::processEvents();
    return scritto;
}
} // namespace

bool ScriviIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    // No settings file named (a screen opened without an installation): nothing to write, nothing
    // to report.
    if (file.isEmpty()) return false;
    QString motivo;
    const bool scritto = ini::writeString(file, section, key, value, &motivo);
    return esitoScrittura(scritto, file, motivo);
}

// The nullopt overload takes the key out of the section, which differs from storing an empty value
// under it.
bool ScriviIni(const QString &file, const QString &section, const QString &key, std::nullopt_t)
{
    QString motivo;
    const bool scritto = ini::removeKey(file, section, key, &motivo);
    return esitoScrittura(scritto, file, motivo);
}

// Closes the batch when the object goes out of scope and reports the failures it hands back, one
// message for each entry. Code that must know the outcome cannot get it from here, as a destructor
// returns nothing.
ScritturaIniUnica::~ScritturaIniUnica()
{
    for (const auto &fallita : m_batch.finish())
        esitoScrittura(false, fallita.file, fallita.reason);
}

// Accepts comma or point as the decimal sign: "1936,27" gives 1936.27. A thousands separator is
// not understood, so "1.936,27" ends up with two points and gives nullopt, as does blank text.
std::optional<double> LeggiNumeroIni(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1) return std::nullopt;
    // Digits, one point and a leading sign only: no exponent, "inf" or hexadecimal in a setting.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool segno = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!segno && c != QLatin1Char('.') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    // The C locale keeps the point as decimal sign whatever the system's regional settings. Text
    // that passed the loop without a digit, such as "-" or ".", is refused here through ok.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Text with at least two slashes, the shape of a day/month/year date, goes to ValoreNumerico. With
// a single slash it is no plain number either, so "1/2" gives 0, like other unreadable text.
double NumeroIni(const QString &text)
{
    const qsizetype barra = text.indexOf(QLatin1Char('/'));
    if (barra >= 0 && text.indexOf(QLatin1Char('/'), barra + 1) >= 0)
        return ValoreNumerico(vb::Variant(text)).toDouble();
    return LeggiNumeroIni(text).value_or(0);
}

QString LeggiCartellaIni(const QString &section, const QString &key)
{
    return shell::localPath(LeggiIni(gPathIni, section, key));
}

// Makes one level only: the parent must already exist, so a mistyped or disconnected path does not
// grow a whole tree. An existing folder counts as success with creata false; creata is true only
// when this call made the folder.
std::optional<ErroreCartella> CreaCartella(const QString &folder, bool *creata)
{
    if (creata) *creata = false;
    // An empty path is relative too, so it is refused here.
    if (QDir::isRelativePath(folder))
        return ErroreCartella{76, QStringLiteral("Impossibile trovare il percorso")};
    if (QFileInfo(folder).isDir()) return std::nullopt;
    // Cleaning drops the final separator; without that the parent of "/a/b/" would come out as
    // "/a/b", the very folder still to be made.
    const QString clean = QDir::cleanPath(folder);
    if (!QFileInfo(QFileInfo(clean).absolutePath()).isDir())
        return ErroreCartella{76, QStringLiteral("Impossibile trovare il percorso")};
    if (!QDir().mkdir(clean)) return ErroreCartella{75, QStringLiteral("Errore di accesso al percorso/file")};
    if (creata) *creata = true;
    return std::nullopt;
}

Avviso AvvisoCartella(const QString &name, const QString &folder, const ErroreCartella &errore)
{
    return {QStringLiteral("ERRORE ") + name + QLatin1Char('\n') + folder + QLatin1Char('\n') +
                QString::number(errore.numero) + QLatin1Char('-') + errore.testo,
            vb::vbOKOnly,
            {}};
}

namespace
{

// Ties a working folder to its globals. Pointers are kept, not copies, so the table can be built
// once and still show what the start-up puts in the globals later.
struct VoceCartellaLavoro {
    CartellaLavoro cartella;
    const char *nome; // the setting's name
    const QString *preparata;
    const QString *impostazione;
};

// The search result is used without testing for the end of the table, so a value added to
// CartellaLavoro needs its row here before it is passed in.
const VoceCartellaLavoro &voceCartella(CartellaLavoro cartella)
{
    static const VoceCartellaLavoro voci[] = {
        {CartellaLavoro::Temp, "TEMP", &gPathTemp, &gImpostazioneTemp},
        {CartellaLavoro::Testi, "TESTI", &gPathTesti, &gImpostazioneTesti},
        {CartellaLavoro::Fogli, "FOGLI", &gPathFogli, &gImpostazioneFogli},
        {CartellaLavoro::ImpExp, "IMPEXP", &gPathImpExp, &gImpostazioneImpExp},
    };
    return *std::find_if(std::begin(voci), std::end(voci),
                         [cartella](const VoceCartellaLavoro &v) { return v.cartella == cartella; });
}

} // namespace

namespace
{

// Identity of each folder as last accepted, by cleaned path. A static inside the function is built
// at first use, so it does not depend on the order in which globals are initialised.
std::map<QString, shell::FolderId> &cartelleRicordate()
{
    static std::map<QString, shell::FolderId> cartelle;
    return cartelle;
}

// The book's marks, by the folder's path.
std::map<QString, QString> &segniRicordati()
{
    static std::map<QString, QString> segni;
    return segni;
}

// One spelling for the keys of all three maps: "/a/b/" and "/a/b" must meet the same entry, or a
// remembered mark or identity would be missed.
QString chiaveCartella(const QString &folder)
{
    return QDir::cleanPath(shell::localPath(folder));
}

// The folders the start could not tell, with why.
std::map<QString, QString> &cartelleIncerte()
{
    static std::map<QString, QString> incerte;
    return incerte;
}

// Why the folder is in doubt, or empty when it is not. The entry stays in the map even when the
// mark clears the doubt, so the doubt returns if the mark disappears again.
QString motivoIncerta(const QString &folder)
{
    const auto i = cartelleIncerte().find(chiaveCartella(folder));
    if (i == cartelleIncerte().end()) return {};
    // The book's mark written there since (by a user who may write there) makes it the book's.
    if (!SegnoDellaCartella(folder).isEmpty() && PresenzaSegno(folder) == shell::Presence::There) return {};
    return i->second;
}

// The prepared folder's path as set; empty when it was not prepared.
QString preparataComeImpostata(CartellaLavoro cartella)
{
    const QString &preparata = *voceCartella(cartella).preparata;
    // Only a folder the start-up made sure of: an empty or relative one names wherever the program
    // happens to stand.
    if (vb::Trim(preparata).isEmpty() || !QDir::isAbsolutePath(shell::localPath(preparata))) return {};
    return shell::withSeparator(preparata);
}

} // namespace

// When the identity cannot be read, the old one is dropped instead of kept. ComeAllAvvio then
// finds no entry and takes the first folder it can identify at that path, unless a mark is
// remembered for it.
void RicordaCartellaAvvio(const QString &folder)
{
    if (const auto id = shell::folderId(shell::localPath(folder)))
        cartelleRicordate()[chiaveCartella(folder)] = *id;
    else
        cartelleRicordate().erase(chiaveCartella(folder));
}

namespace
{

// Whether a marked folder right under `chiave` holds its mark: the folder above it is the same one.
bool segnataSottoPresente(const QString &chiave)
{
    // Direct children only: for "/a" a mark held in "/a/b" counts, one in "/a/b/c" does not.
    for (const auto &[cartella, segno] : segniRicordati())
        if (QFileInfo(cartella).path() == chiave && PresenzaSegno(cartella) == shell::Presence::There)
            return true;
    return false;
}

} // namespace

// Tells whether the path still leads to the folder accepted earlier. A remembered mark decides
// alone; without one the identities are compared, and a path never seen before is accepted as it
// stands. Being the right folder is not enough: it must also pass the usability test at the end.
// The call can update the remembered identity, so it is not a pure query.
StatoCartellaAvvio ComeAllAvvio(const QString &folder, bool elencare)
{
    const QString locale = shell::localPath(folder);
    const QString chiave = chiaveCartella(folder);
    const auto ora = shell::folderId(locale);
    auto &ricordate = cartelleRicordate();
    if (!SegnoDellaCartella(folder).isEmpty()) {
        // The book's folder is the one holding its mark, whatever folder it is now.
        switch (PresenzaSegno(folder)) {
        case shell::Presence::There:
            // The mark outranks the identity, so a folder reconnected under a new identity is
            // accepted and its new identity remembered.
            if (ora) ricordate[chiave] = *ora;
            break;
        case shell::Presence::NotThere:
            return StatoCartellaAvvio::Cambiata;
        case shell::Presence::Unknown:
            // The mark could not be checked. If the folder itself can still be identified the
            // trouble is one of access; if not, the folder counts as changed.
            return ora ? StatoCartellaAvvio::NonUsabile : StatoCartellaAvvio::Cambiata;
        }
    } else if (const auto r = ricordate.find(chiave); r == ricordate.end()) {
        if (!ora) return StatoCartellaAvvio::Cambiata;
        // First sight of this path: the folder found now becomes the reference for later calls.
        ricordate[chiave] = *ora;
    } else if (!ora || !(*ora == r->second)) {
        // A different identity is forgiven only when a marked folder directly below still holds
        // its mark, which shows that the same tree is back.
        if (!ora || !segnataSottoPresente(chiave)) return StatoCartellaAvvio::Cambiata;
        // Remembering the new identity lets the next call match at once, without looking for marks
        // below.
        r->second = *ora;
    }
    return shell::folderUsable(locale, elencare) ? StatoCartellaAvvio::ComeAllAvvio
                                                 : StatoCartellaAvvio::NonUsabile;
}

// An empty mark forgets the folder's mark, and ComeAllAvvio then goes back to comparing
// identities.
void RicordaSegnoCartella(const QString &folder, const QString &segno)
{
    if (segno.isEmpty())
        segniRicordati().erase(chiaveCartella(folder));
    else
        segniRicordati()[chiaveCartella(folder)] = segno;
}

QString SegnoDellaCartella(const QString &folder)
{
    const auto s = segniRicordati().find(chiaveCartella(folder));
    return s == segniRicordati().end() ? QString() : s->second;
}

bool SegnoValido(const QString &segno)
{
    // The name must be a dot, at least one character and ".segno": ".a.segno" has 8 characters and
    // passes, while "..segno" has 7 and fails. Without separators it can only name an entry
    // directly inside the folder.
    return segno.size() > 7 && segno.size() <= 64 && segno.startsWith(QLatin1Char('.')) &&
           segno.endsWith(QLatin1String(".segno")) && !segno.contains(QLatin1Char('/')) &&
           !segno.contains(QLatin1Char('\\')) && !segno.contains(QChar(0));
}

// An empty reason removes the doubt.
void RicordaCartellaIncerta(const QString &folder, const QString &motivo)
{
    if (motivo.isEmpty())
        cartelleIncerte().erase(chiaveCartella(folder));
    else
        cartelleIncerte()[chiaveCartella(folder)] = motivo;
}

// A doubt recorded for the folder comes before a missing mark. Only a mark known to be absent
// gives a reason: when its presence cannot be told the answer is empty, so an empty answer does
// not prove the mark is there.
QString MotivoSegnoCartella(const QString &folder)
{
    if (folder.isEmpty()) return {};
    if (QString motivo = motivoIncerta(folder); !motivo.isEmpty()) return motivo;
    const QString segno = SegnoDellaCartella(folder);
    if (segno.isEmpty() || PresenzaSegno(folder) != shell::Presence::NotThere) return {};
    return QStringLiteral("NON HA IL SEGNO DI QUESTO ARCHIVIO (") + segno +
           QStringLiteral("): NON E' LA CARTELLA DEI SUOI DOCUMENTI (UNA CONDIVISIONE NON COLLEGATA?)");
}

shell::Presence PresenzaSegno(const QString &folder)
{
    return PresenzaSegno(folder, SegnoDellaCartella(folder));
}

shell::Presence PresenzaSegno(const QString &folder, const QString &segno)
{
    // A folder with no remembered mark also answers NotThere, so callers that must tell "no mark
    // expected" from "mark missing" look at SegnoDellaCartella first.
    if (folder.isEmpty() || !SegnoValido(segno)) return shell::Presence::NotThere;
    const QString percorso = chiaveCartella(folder) + kSep + segno;
    const shell::Presence presenza = shell::presence(percorso);
    // Unknown is passed on as it is, because ComeAllAvvio treats a mark it cannot check
    // differently from one that is absent.
    if (presenza != shell::Presence::There) return presenza;
    // The mark is a small file of the folder's own: a folder or a link by its name is not it.
    const QFileInfo info(percorso);
    return !info.isSymLink() && info.isFile() ? shell::Presence::There : shell::Presence::NotThere;
}

// The folder is checked again at each call, since a share can drop while the program runs. An
// empty result means the folder must not be used now; callers should ask again instead of keeping
// the path.
QString CartellaPreparata(CartellaLavoro cartella)
{
    const QString preparata = preparataComeImpostata(cartella);
    if (preparata.isEmpty() || !motivoIncerta(preparata).isEmpty() ||
        ComeAllAvvio(preparata) != StatoCartellaAvvio::ComeAllAvvio)
        return {};
    return preparata;
}

// Meant for use after CartellaPreparata came back empty: it assumes something is wrong, and a
// healthy folder would still get one of the last two reasons. The causes are tried from the most
// specific to the most general.
Avviso AvvisoCartellaNonPreparata(CartellaLavoro cartella)
{
    const VoceCartellaLavoro &v = voceCartella(cartella);
    const QString impostazione = *v.impostazione;
    const QString preparata = preparataComeImpostata(cartella);
    // Shows the prepared path if there is one, else the path the setting leads to for this
    // operator, so the user sees which folder to look for.
    const QString dove = !preparata.isEmpty() ? QDir::toNativeSeparators(preparata)
                         : vb::Trim(impostazione).isEmpty()
                             ? QStringLiteral("(NON INDICATA)")
                             : QDir::toNativeSeparators(CartellaDellOperatore(impostazione, gOperatore));
    // This reason stands when the start-up prepared no folder; the branches below all require a
    // prepared one.
    QString perche =
        QStringLiteral("NON LO ERA ALL'AVVIO DEL PROGRAMMA: NIENTE VI E' CREATO, APERTO O SCRITTO "
                       "FINO AL PROSSIMO AVVIO CON LA CARTELLA RAGGIUNGIBILE");
    // Each says what brings the folder back: only what will.
    if (const QString incerta = motivoIncerta(preparata); !preparata.isEmpty() && !incerta.isEmpty()) {
        perche =
            incerta + QStringLiteral("\nNIENTE VI E' CREATO, APERTO O SCRITTO FINO AL PROSSIMO AVVIO CHE "
                                     "LA PRENDE COME SUA");
    } else if (!preparata.isEmpty() && ComeAllAvvio(preparata) == StatoCartellaAvvio::NonUsabile) {
        perche = QStringLiteral("NON SI PUO' APRIRE O ELENCARE: NIENTE VI E' CREATO, APERTO O SCRITTO "
                                "FINCHE' NON TORNA RAGGIUNGIBILE");
    } else if (const QString segno = SegnoDellaCartella(preparata);
               !preparata.isEmpty() && !segno.isEmpty()) {
        // The unusable case is already taken above, so a remembered mark is enough to choose this
        // text.
        perche = QStringLiteral("NON HA IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                 QStringLiteral("): NON E' LA CARTELLA DEI SUOI DOCUMENTI (UNA CONDIVISIONE NON COLLEGATA?)\n"
                                "NIENTE VI E' CREATO, APERTO O SCRITTO FINCHE' NON TORNA AL SUO POSTO LA "
                                "CARTELLA CHE HA IL SEGNO, O FINO AL PROSSIMO AVVIO, CHE CHIEDE SE PRENDERE "
                                "COME SUA LA CARTELLA SENZA SEGNO");
    } else if (!preparata.isEmpty()) {
        perche = QStringLiteral("NON E' PIU' LA CARTELLA PREPARATA ALL'AVVIO DEL PROGRAMMA (UNA CONDIVISIONE "
                                "NON PIU' COLLEGATA?)\nNIENTE VI E' CREATO, APERTO O SCRITTO FINCHE' NON "
                                "TORNA AL SUO POSTO LA CARTELLA PREPARATA, O FINO AL PROSSIMO AVVIO");
    }
    return {QStringLiteral("CARTELLA ") + QLatin1String(v.nome) + QStringLiteral(" NON RAGGIUNGIBILE: ") +
                dove + QLatin1Char('\n') + perche,
            vb::vbOKOnly + vb::vbExclamation, QString()};
}

Avviso AvvisoCartellaBase()
{
    return {QStringLiteral("CARTELLA BASE DI NIVARO INESISTENTE"), vb::vbCritical, TitoloErrore()};
}

Avviso AvvisoOperatoreNonValido(const QString &codice, const QString &ini)
{
    return {QStringLiteral("CODICE OPERATORE NON VALIDO: ") + codice + QLatin1Char('\n') +
                QStringLiteral("Il codice operatore può contenere solo lettere, cifre e \"_\"") +
                QLatin1Char('\n') +
                QStringLiteral("Indicarlo nella voce OPERATORE della sezione [BASE] di ") +
                QDir::toNativeSeparators(ini) + QLatin1Char('\n') + QStringLiteral("Il programma termina."),
            vb::vbCritical, TitoloErrore()};
}

// Tries the sections PATH, PATH1 up to PATH9 and takes the first whose FILE names an existing
// absolute folder. The winning suffix goes to gPosiz and to the settings, so the next start can
// begin from it. With no match it returns -1 and leaves gPosiz alone.
std::int16_t CercaPosizione()
{
    for (int n = 0; n <= 9; ++n) {
        // Position 0 is the section with no digit, "PATH", not "PATH0".
        const QString suffix = n == 0 ? QString() : QString::number(n);
        const QString folder = LeggiCartellaIni(QStringLiteral("PATH") + suffix, QStringLiteral("FILE"));
        if (folder.isEmpty() || !esisteCartella(folder)) continue;
        gPosiz = suffix;
        ScriviIni(gPathIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"), suffix);
        return static_cast<std::int16_t>(n);
    }
    return -1;
}

// Needs gPathIni, gPosiz and gUtenteWindows set beforehand. On false no path has been assigned,
// and the globals keep what they held.
bool LeggiPercorsi()
{
    const QString file = LeggiCartellaIni(QStringLiteral("PATH") + gPosiz, QStringLiteral("FILE"));
    int posizione = vb::ValOrZero<int>(gPosiz);
    // The search runs only when the current position leads nowhere, so a valid choice is not
    // replaced by a lower-numbered one.
    if (file.isEmpty() || !esisteCartella(file)) posizione = CercaPosizione();
    if (posizione < 0) return false;
    // Built after the search, which may have changed gPosiz; the reads below and those in
    // LeggiParametri use this section.
    gSezPath = QStringLiteral("PATH") + gPosiz;

    // The root of the program's drive stands where the old defaults took "C:\".
    const QString radice = QDir::rootPath();
    gPathBase = LeggiCartellaIni(gSezPath, QStringLiteral("FILE"));
    if (gPathBase.isEmpty()) gPathBase = radice + QStringLiteral("Selmara");
    gPathBase = shell::withSeparator(gPathBase);
    gPathWork = LeggiCartellaIni(gSezPath, QStringLiteral("WORK"));
    if (gPathWork.isEmpty()) gPathWork = radice;
    gPathWork = shell::withSeparator(gPathWork);
    gPathReport = LeggiCartellaIni(QStringLiteral("REPORT") + gPosiz, QStringLiteral("MODULI"));
    // Without a folder of their own the reports are looked for in the base folder, which must
    // therefore be settled first.
    if (gPathReport.isEmpty()) gPathReport = gPathBase;
    gPathReport = shell::withSeparator(gPathReport);

    gValoreIni = vb::Trim(LeggiIni(gPathIni, QStringLiteral("BASE"), QStringLiteral("OPERATORE")));
    if (gValoreIni.isEmpty()) gValoreIni = gUtenteWindows;
    // Upper case gives one spelling of the code to the folder names built from it.
    gOperatore = vb::UCase(vb::Trim(gValoreIni));

    gSuffissoSoc = vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")));
    // Must follow the same naming as CambiaDitta, or the table in use after a restart would differ
    // from the one chosen.
    gTabMovimenti = QStringLiteral("Movimenti") + gSuffissoSoc;
    return true;
}

// A "%" stands for the operator's own folder and cuts off whatever follows it: "/dati/testi/%"
// with operator OP1 gives "/dati/testi/OP1/" and base "/dati/testi/". Without "%" the folder is
// shared, the operator is ignored and base comes back empty.
QString CartellaDellOperatore(const QString &impostazione, const QString &operatore, QString *base)
{
    QString cartella = shell::localPath(impostazione);
    const qsizetype percento = cartella.indexOf(QLatin1Char('%'));
    if (percento >= 0) cartella.truncate(percento);
    cartella = shell::withSeparator(cartella);
    if (base) *base = percento >= 0 ? cartella : QString();
    return percento >= 0 ? cartella + operatore + kSep : cartella;
}

// 2 decimals give "#,###,###,##0.00"; zero or a negative count gives the mask without a decimal
// part.
QString FormatoImporto(int decimali)
{
    if (decimali < 1) return QStringLiteral("###,###,##0");
    return QStringLiteral("#,###,###,##0.") + QString(decimali, QLatin1Char('0'));
}

// Dots and separators are refused, so a code cannot climb out of the folder it is appended to.
// Accented letters pass, and so does an empty code, because all_of holds for an empty range.
bool CodiceOperatoreValido(const QString &codice)
{
    return std::all_of(codice.begin(), codice.end(),
                       [](QChar c) { return c.isLetter() || c.isDigit() || c == QLatin1Char('_'); });
}

// Runs after LeggiPercorsi, whose folders, section and operator it combines with the database
// names. The folder settings are only collected in the result; nothing is created here.
EsitoParametri LeggiParametri(vb::Date oggi)
{
    EsitoParametri esito;

    // The operator names folders: with a code that could name another place no file is opened,
    // neither his nor the base folder's own.
    if (!CodiceOperatoreValido(gOperatore)) {
        esito.operatoreValido = false;
        // The refused code is saved before the global is cleared, so the caller can still name it
        // in a message.
        esito.operatoreRifiutato = gOperatore;
        gOperatore.clear();
        // Clearing the paths keeps values from an earlier call from being opened after a refusal.
        // The parameters are not read in this case and keep their present values.
        for (QString *p : {&gPathDbDati, &gPathDbVisite, &gPathWorkOper, &gPathDbWork, &gPathReportOper})
            p->clear();
        return esito;
    }

    gPathDbDati = gPathBase + gOperatore + kSep + gNomeDbDati;
    gPathDbVisite = gPathBase + gOperatore + kSep + gNomeDbVisite;
    gPathWorkOper = gPathWork + gOperatore + kSep;
    gPathDbWork = gPathWorkOper + gNomeDbWork;
    // With a blank operator the reports path keeps its previous value instead of being rebuilt.
    if (!vb::Trim(gOperatore).isEmpty()) gPathReportOper = gPathReport + gOperatore + kSep;

    ImpostazioniCartelle &c = esito.cartelle;
    // A "%" is not resolved at this point; CartellaDellOperatore does that from the setting.
    c.save = LeggiCartellaIni(gSezPath, QStringLiteral("SAVE"));
    c.temp = LeggiCartellaIni(gSezPath, QStringLiteral("TEMP"));
    c.testi = LeggiCartellaIni(gSezPath, QStringLiteral("TESTI"));
    c.fogli = LeggiCartellaIni(gSezPath, QStringLiteral("FOGLI"));
    c.impExp = LeggiCartellaIni(gSezPath, QStringLiteral("IMPEXP"));

    // The parameters, read once into one value; the process-wide names are its fields.
    gParametri = LeggiParametriProgramma(gPathIni, gPathIniSvr, oggi);
    return esito;
}

} // namespace nivaro
