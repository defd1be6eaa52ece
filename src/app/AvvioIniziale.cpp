/*
 * Carries out the first steps of start-up, leaving most results in the shared g... variables.
 * InizializzaAvvio calls the other functions in an order that matters: gPathIni must be set before
 * any setting is read, and gFinanziaria before ImpostaNomiDatabase, which uses it as the section
 * name. A missing main INI file does not stop the sequence; it is reported through avvioFallito.
 */
#include "app/AvvioIniziale.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/NomiSistema.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace nivaro
{

namespace
{

// A numeric field of the command line; blank, non-numeric or too large reads 0.
template <typename T> T campoNumerico(const QString &field)
{
    // value_or covers a number outside the range of T, the catch a conversion that raises an
    // error.
    try {
        return InteroInScala<T>(NumeroIni(field)).value_or(T(0));
    } catch (const vb::RuntimeError &) {
        return T(0);
    }
}

// Clamping first keeps the cast from wrapping: 40000 becomes 32767 and -5 becomes 0.
std::int16_t twips(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, 0, int(std::numeric_limits<std::int16_t>::max())));
}

} // namespace

QString RigaComandoDaArgomenti(const QStringList &arguments)
{
    QString riga = arguments.mid(1).join(QLatin1Char(' '));
    riga.remove(QLatin1Char('"'));
    return riga;
}

// "mario|2|300|150|77" sets operator "MARIO", left 300, top 150 and client 77, and returns 2. With
// "mario" alone the operator stays blank. gLeftMdi and gTopMdi are not reset here, so they keep
// their values when their fields are absent.
std::int16_t LeggiRigaComando(const QString &rigaComando)
{
    gDiagnostica = false;
    gOperatore.clear();
    gCodClienteCmd = 0;
    std::int16_t schermo = kSchermoMenu;

    const QStringList campi = rigaComando.split(QLatin1Char('|'));
    if (campi.size() < 2) return schermo;
    gOperatore = vb::UCase(campi[0]);
    // Val reads the leading number and gives 0 for text without one, so "mario|" returns 0, not
    // the menu code.
    schermo = InteroInScala<std::int16_t>(vb::Val(campi[1])).value_or(kSchermoFuoriScala);
    if (campi.size() > 2) gLeftMdi = campoNumerico<std::int16_t>(campi[2]);
    if (campi.size() > 3) gTopMdi = campoNumerico<std::int16_t>(campi[3]);
    if (campi.size() > 4) gCodClienteCmd = campoNumerico<std::int32_t>(campi[4]);
    return schermo;
}

void ImpostaValoriSchermo(int larghezzaTwips, int altezzaTwips)
{
    gLarghezzaSchermo = twips(larghezzaTwips + 120);
    gAltezzaSchermo = twips(altezzaTwips + 120);
    gLarghezzaMdi = twips(larghezzaTwips);
    gAltezzaMdi = twips(altezzaTwips);
    // Only the width decides: 28800 by 16200 gives a 12120 by 9120 main window, while the screen
    // values stay 28920 by 16320. At 11000 by 8000 the size is kept.
    if (gLarghezzaMdi > 13000) {
        gLarghezzaMdi = 12120;
        gAltezzaMdi = 9120;
    }
}

FileIniPrincipale CercaFileIni()
{
    const QString nomi[] = {shell::programName(), shell::productName()};
    const QString cartelle[] = {shell::programFolder(), CartellaWindows()};
    FileIniPrincipale esito;
    // Folders form the outer loop, so either name beside the program wins over both in the second
    // folder. Folder and name are joined directly, so each folder must end with its separator.
    for (const QString &cartella : cartelle) {
        for (const QString &nome : nomi) {
            esito.percorso = cartella + nome + QStringLiteral(".ini");
            if (QFileInfo(esito.percorso).isFile()) {
                esito.trovato = true;
                return esito;
            }
        }
    }
    return esito;
}

void ImpostaProfilo(std::uint8_t profilo)
{
    switch (profilo) {
    case 1:
        gFinanziaria = QStringLiteral("VOZ");
        break;
    case 2:
        gFinanziaria = QStringLiteral("RUD");
        break;
    default:
        gFinanziaria = QStringLiteral("RAS");
    }
}

void ImpostaNomiDatabase()
{
    gNomeDbDati = QStringLiteral("DezuVU.mdb");
    gNomeDbVisite = QStringLiteral("VisiteDV.mdb");
    gNomeDbIndici = QStringLiteral("IndiciDV.mdb");
    gNomeDbWork = QStringLiteral("WorkDV.mdb");
    const struct {
        QString *nome;
        const char *chiave;
        const char *prefisso;
    } voci[] = {{&gNomeDbDati, "DATI", "Dati"},
                {&gNomeDbVisite, "VISITE", "Visite"},
                {&gNomeDbIndici, "INDICI", "Indici"}};
    // A blank value or "0" keeps the default above; DATI=2024 gives "Dati2024.mdb". gNomeDbWork
    // has no key and stays fixed.
    for (const auto &v : voci) {
        const QString valore = vb::Trim(LeggiIni(gPathIni, gFinanziaria, QString::fromLatin1(v.chiave)));
        if (!valore.isEmpty() && valore != QLatin1String("0"))
            *v.nome = QString::fromLatin1(v.prefisso) + valore + QStringLiteral(".mdb");
    }
}

EsitoAvvio InizializzaAvvio(const QString &rigaComando, int larghezzaSchermoTwips, int altezzaSchermoTwips)
{
    EsitoAvvio esito;
    esito.rigaComando = rigaComando;
    esito.rigaComando.remove(QLatin1Char('"'));
    esito.schermoIniziale = LeggiRigaComando(esito.rigaComando);
    // Must follow LeggiRigaComando, which resets gDiagnostica. A code too large for its width
    // comes back as 32767, so it does not count as negative.
    if (esito.schermoIniziale < 0) {
        gDiagnostica = true;
        esito.schermoIniziale = kSchermoMenu;
    }

    ImpostaValoriSchermo(larghezzaSchermoTwips, altezzaSchermoTwips);

    const FileIniPrincipale ini = CercaFileIni();
    // Set even when no file was found; the reads below then use the last candidate path.
    gPathIni = ini.percorso;
    if (!ini.trovato) {
        gMessaggio = QStringLiteral("File di configurazione inesistente");
        gRisposta = static_cast<std::int16_t>(forms::MsgBox(gMessaggio, forms::vbCritical + forms::vbOKOnly,
                                                            QStringLiteral("NIVARO - ERRORE")));
        esito.avvioFallito = true;
    }
    if (gDiagnostica) forms::MsgBox(QStringLiteral("file INI>") + gPathIni + QStringLiteral("< "));

    gPathIniSvr = shell::localPath(LeggiIni(gPathIni, QStringLiteral("PATH"), QStringLiteral("Fileini")));
    // Without a usable secondary file, both paths name the main one.
    if (gPathIniSvr.isEmpty() || !QFileInfo(gPathIniSvr).isFile()) gPathIniSvr = gPathIni;
    if (gDiagnostica) forms::MsgBox(QStringLiteral("file INIsvr>") + gPathIniSvr + QStringLiteral("< "));

    // A setting that is no number leaves the first profile.
    std::uint8_t profilo = 0;
    // An error inside leaves profilo at 0, and so does a value such as 300 that does not fit; both
    // select "RAS".
    vb::ResumeNext([&] {
        profilo = InteroInScala<std::uint8_t>(NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"),
                                                                 QStringLiteral("Finanziaria"))))
                      .value_or(0);
    });
    ImpostaProfilo(profilo);
    ImpostaNomiDatabase();
    return esito;
}

} // namespace nivaro
