#include "common/Impostazioni.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "platform/forms/Dialogs.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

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

// The error raised by creating a folder, as the runtime numbers it.
struct ErroreCartella {
    int numero;
    QString testo;
};

// Creates one level; the parent must exist.
std::optional<ErroreCartella> creaCartella(const QString &folder)
{
    if (QDir::isRelativePath(folder))
        return ErroreCartella{76, QStringLiteral("Impossibile trovare il percorso")};
    if (QFileInfo(folder).isDir()) return std::nullopt;
    const QString clean = QDir::cleanPath(folder);
    if (!QFileInfo(QFileInfo(clean).absolutePath()).isDir())
        return ErroreCartella{76, QStringLiteral("Impossibile trovare il percorso")};
    if (!QDir().mkdir(clean)) return ErroreCartella{75, QStringLiteral("Errore di accesso al percorso/file")};
    return std::nullopt;
}

void mostraErroreCartella(const QString &name, const QString &folder, const ErroreCartella &e)
{
    forms::MsgBox(QStringLiteral("ERRORE ") + name + QLatin1Char('\n') + folder + QLatin1Char('\n') +
                  QString::number(e.numero) + QLatin1Char('-') + e.testo);
}

// Runs one reading step; a step that fails keeps what the value already holds.
// A setting that cannot be read keeps the value it had.
template <typename F> void passo(F &&f)
{
    vb::ResumeNext(std::forward<F>(f));
}

QString primoCarattere(const QString &value)
{
    return value.isEmpty() ? QStringLiteral(" ") : value.left(1);
}

} // namespace

QString LeggiIni(const QString &file, const QString &section, const QString &key)
{
    return ini::readString(file, section, key);
}

void ScriviIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    ini::writeString(file, section, key, value);
    QCoreApplication::processEvents();
}

void ScriviIni(const QString &file, const QString &section, const QString &key, std::nullopt_t)
{
    ini::removeKey(file, section, key);
    QCoreApplication::processEvents();
}

double NumeroIni(const QString &text) { return ValoreNumerico(vb::Variant(text)).toDouble(); }

QString LeggiCartellaIni(const QString &section, const QString &key)
{
    return shell::localPath(LeggiIni(gPathIni, section, key));
}

std::int16_t CercaPosizione()
{
    for (int n = 0; n <= 9; ++n) {
        const QString suffix = n == 0 ? QString() : QString::number(n);
        const QString folder = LeggiCartellaIni(QStringLiteral("PATH") + suffix, QStringLiteral("FILE"));
        if (folder.isEmpty() || !esisteCartella(folder)) continue;
        gPosiz = suffix;
        ScriviIni(gPathIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"), suffix);
        return static_cast<std::int16_t>(n);
    }
    return -1;
}

void LeggiPercorsi()
{
    const QString file = LeggiCartellaIni(QStringLiteral("PATH") + gPosiz, QStringLiteral("FILE"));
    int posizione = static_cast<int>(vb::Val(gPosiz));
    if (file.isEmpty() || !esisteCartella(file)) posizione = CercaPosizione();
    if (posizione < 0) {
        gRisposta = static_cast<std::int16_t>(
            forms::MsgBox(QStringLiteral("CARTELLA BASE DI NIVARO INESISTENTE"), forms::vbCritical,
                          shell::programName().toUpper() + QStringLiteral(" -ERRORE")));
        return;
    }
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
    if (gPathReport.isEmpty()) gPathReport = gPathBase;
    gPathReport = shell::withSeparator(gPathReport);

    gValoreIni = vb::Trim(LeggiIni(gPathIni, QStringLiteral("BASE"), QStringLiteral("OPERATORE")));
    if (gValoreIni.isEmpty()) gValoreIni = gUtenteWindows;
    gOperatore = vb::UCase(vb::Trim(gValoreIni));

    gSuffissoSoc = vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV")));
    gTabMovimenti = QStringLiteral("Movimenti") + gSuffissoSoc;
}

QString PreparaCartella(const QString &name, const QString &folder)
{
    QString cartella = shell::localPath(folder);
    const qsizetype percento = cartella.indexOf(QLatin1Char('%'));
    if (percento >= 0) cartella.truncate(percento);
    cartella = shell::withSeparator(cartella);
    if (auto e = creaCartella(cartella)) {
        mostraErroreCartella(name, cartella, *e);
        return QString();
    }
    if (percento >= 0) {
        cartella += gOperatore + kSep;
        if (auto e = creaCartella(cartella)) {
            mostraErroreCartella(name, cartella, *e);
            return QString();
        }
    }
    return cartella;
}

QString FormatoImporto(int decimali)
{
    if (decimali < 1) return QStringLiteral("###,###,##0");
    return QStringLiteral("#,###,###,##0.") + QString(decimali, QLatin1Char('0'));
}

bool CodiceOperatoreValido(const QString &codice)
{
    return std::all_of(codice.begin(), codice.end(),
                       [](QChar c) { return c.isLetter() || c.isDigit() || c == QLatin1Char('_'); });
}

void LeggiParametri(vb::Date oggi)
{
    const QString &main = gPathIni;
    const QString &svr = gPathIniSvr;
    const QString parametri = QStringLiteral("PARAMETRI");

    // The operator names folders: a code that could climb out of them is not used.
    if (!CodiceOperatoreValido(gOperatore)) {
        gRisposta = static_cast<std::int16_t>(
            forms::MsgBox(QStringLiteral("CODICE OPERATORE NON VALIDO: ") + gOperatore + QLatin1Char('\n') +
                              QStringLiteral("Il codice operatore può contenere solo lettere, cifre e \"_\""),
                          forms::vbCritical, shell::programName().toUpper() + QStringLiteral(" -ERRORE")));
        gOperatore.clear();
    }

    // Folders: the operator's paths, then SAVE, TEMP, TESTI, FOGLI and IMPEXP in this order.
    gPathDbDati = gPathBase + gOperatore + kSep + gNomeDbDati;
    gPathDbVisite = gPathBase + gOperatore + kSep + gNomeDbVisite;
    gPathWorkOper = gPathWork + gOperatore + kSep;
    gPathDbWork = gPathWorkOper + gNomeDbWork;
    if (!vb::Trim(gOperatore).isEmpty()) gPathReportOper = gPathReport + gOperatore + kSep;

    gPathSave = LeggiCartellaIni(gSezPath, QStringLiteral("SAVE"));
    if (gPathSave.isEmpty()) gPathSave = gPathBase + QStringLiteral("save/");
    gPathSave = shell::withSeparator(gPathSave);
    if (auto e = creaCartella(gPathSave)) mostraErroreCartella(QStringLiteral("SAVE"), gPathSave, *e);
    gPathSave += gOperatore + kSep;
    if (auto e = creaCartella(gPathSave)) mostraErroreCartella(QStringLiteral("SAVE"), gPathSave, *e);

    QString valore = LeggiCartellaIni(gSezPath, QStringLiteral("TEMP"));
    gPathTemp = PreparaCartella(QStringLiteral("TEMP"),
                                valore.isEmpty() ? gPathBase + QStringLiteral("temp/") : valore);
    valore = LeggiCartellaIni(gSezPath, QStringLiteral("TESTI"));
    gPathTesti = PreparaCartella(QStringLiteral("TESTI"), valore.isEmpty() ? gPathBase : valore);
    valore = LeggiCartellaIni(gSezPath, QStringLiteral("FOGLI"));
    gPathFogli = PreparaCartella(QStringLiteral("FOGLI"), valore.isEmpty() ? gPathTesti : valore);
    valore = LeggiCartellaIni(gSezPath, QStringLiteral("IMPEXP"));
    gPathImpExp = PreparaCartella(QStringLiteral("IMPEXP"), valore.isEmpty() ? gPathTemp : valore);

    // Parameters, in their order; a value that cannot be read keeps its default.
    gMovPosizione = vb::UCase(LeggiIni(svr, parametri, QStringLiteral("cmmovpos"))) == QLatin1String("S");

    gPercAss = primoCarattere(LeggiIni(svr, parametri, QStringLiteral("PercAss")));
    if (gPercAss != "V") gPercAss = "I";

    gPercMax = 95;
    passo([&] {
        const float v = vb::CSng(NumeroIni(LeggiIni(svr, parametri, QStringLiteral("PercMax"))));
        if (v != 0) gPercMax = v;
    });

    const QString stampa = QStringLiteral("STAMPA");
    gTipoStampa = primoCarattere(LeggiIni(main, stampa, QStringLiteral("TIPO")));
    if (gTipoStampa != "V" && gTipoStampa != "D" && gTipoStampa != "P") gTipoStampa = "V";
    gPreview = 0;
    passo([&] {
        gPreview = InteroInScala<std::uint8_t>(NumeroIni(LeggiIni(main, stampa, QStringLiteral("PREVIEW"))))
                       .value_or(0);
    });
    gZoom = 0;
    passo([&] {
        gZoom = InteroInScala<std::uint8_t>(NumeroIni(LeggiIni(main, stampa, QStringLiteral("ZOOM"))))
                    .value_or(0);
    });

    const QString euro = QStringLiteral("EURO");
    auto testo = [](const QString &value, const QString &fallback) {
        return value.isEmpty() ? fallback : value;
    };
    gCodLire = testo(LeggiIni(main, euro, QStringLiteral("CODLIT")), QStringLiteral("LIT"));
    gCodEuro = testo(LeggiIni(main, euro, QStringLiteral("CODEUR")), QStringLiteral("EUR"));
    gCambioLire = 1936.27;
    passo([&] {
        const QString v = LeggiIni(main, euro, QStringLiteral("LIRE"));
        if (!v.isEmpty() && vb::IsNumeric(v)) gCambioLire = vb::CDbl(vb::Variant(v));
    });
    gCodBase = testo(LeggiIni(main, euro, QStringLiteral("CODBASE")), gCodEuro);

    gDecimali = 2;
    passo([&] {
        const QString v = LeggiIni(main, parametri, QStringLiteral("DECIMALI"));
        if (!v.isEmpty() && vb::IsNumeric(v))
            gDecimali = InteroInScala<std::int16_t>(vb::CDbl(vb::Variant(v))).value_or(2);
    });
    gFormatoImporto = FormatoImporto(gDecimali);

    gLenMinMandato = 0;
    gLenMaxMandato = 0;
    const QString mandato = LeggiIni(svr, parametri, QStringLiteral("MANDATO"));
    const qsizetype trattino = mandato.indexOf(QLatin1Char('-'));
    if (!mandato.isEmpty() && trattino >= 0) {
        if (auto v = InteroInScala<std::uint8_t>(vb::Val(mandato.left(trattino)))) gLenMinMandato = *v;
        if (auto v = InteroInScala<std::uint8_t>(vb::Val(mandato.mid(trattino + 1)))) gLenMaxMandato = *v;
    }
    if (gLenMinMandato == 0) gLenMinMandato = 9;
    if (gLenMaxMandato == 0) gLenMaxMandato = 9;

    gCauSaldoIniPiu = testo(LeggiIni(svr, parametri, QStringLiteral("SaldoIni+")), QStringLiteral("SI+"));
    gCauSaldoIniMeno = testo(LeggiIni(svr, parametri, QStringLiteral("SaldoIni-")), QStringLiteral("SI-"));
    gCauPlus = testo(LeggiIni(svr, parametri, QStringLiteral("CauPlus")), QStringLiteral("PM+"));
    gCauMinus = testo(LeggiIni(svr, parametri, QStringLiteral("CauMinus")), QStringLiteral("PM-"));
    gCauRateo = testo(LeggiIni(svr, parametri, QStringLiteral("CauRateo")), QStringLiteral("RTT"));

    gDataRendim = testo(LeggiIni(main, parametri, QStringLiteral("datarendim")), QStringLiteral(" "));

    gAnnoRendimento = static_cast<std::int16_t>(vb::Year(oggi) - 1);
    passo([&] {
        const QString v = LeggiIni(main, parametri, QStringLiteral("AnnoSolare"));
        if (vb::IsNumeric(v))
            if (auto anno = InteroInScala<std::int16_t>(vb::CDbl(vb::Variant(v)))) gAnnoRendimento = *anno;
    });

    gRasBank = LeggiIni(svr, parametri, QStringLiteral("rasbank"));
    gVitaRiv = LeggiIni(svr, parametri, QStringLiteral("vitariv"));

    for (int i = 0; i < int(gTipoEC.size()); ++i)
        gTipoEC[i] = testo(LeggiIni(main, parametri, QStringLiteral("TIPOEC") + QString::number(i)),
                           QStringLiteral("TUTTO"));

    gPlusMinusUnica = false;
    passo([&] {
        gPlusMinusUnica = NumeroIni(LeggiIni(main, parametri, QStringLiteral("PlusMinusUnica"))) != 0;
    });
}

} // namespace nivaro
