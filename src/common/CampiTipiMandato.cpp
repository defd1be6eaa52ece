/*
 * Moves the current box number round one of two rings, checks the typed numbers and keeps the ten
 * column headings in an INI section. The number ControllaCampo returns is the one SegnalaErrore
 * turns into a message. Reading and writing the headings both build their keys with chiave, so the
 * two stay in step.
 */
#include "common/CampiTipiMandato.h"

#include "common/Impostazioni.h"
#include "platform/vb/MsgBox.h"

namespace nivaro
{

namespace
{

// Part of the stored format, like the key prefix below: with either changed, headings already
// saved would no longer be found.
const QString kSezione = QStringLiteral("GESMAPPATDBG");

QString chiave(int colonna)
{
    return QStringLiteral("COLIMPO") + QString::number(colonna);
}

// First and last box of the ring the current box belongs to.
std::pair<int, int> anello(const PassoTipiMandato &passo)
{
    // The panel flag alone picks the ring, whatever the current box is.
    return passo.pannello ? std::pair{4, 13} : std::pair{1, 3};
}

// A box's text as a whole number: blank and non-numeric texts count as 0.
long long valore(const QString &testo)
{
    bool ok = false;
    const double v = testo.trimmed().toDouble(&ok);
    // The cast drops decimals, so "5.9" counts as 5 and passes the Tipo limit.
    return ok ? static_cast<long long>(v) : 0;
}

} // namespace

void CampoPrecedente(PassoTipiMandato &passo)
{
    const auto [primo, ultimo] = anello(passo);
    // Box 1 goes back to 3, or 4 to 13 with the panel shown.
    passo.CampoCorrente = std::int16_t(passo.CampoCorrente <= primo ? ultimo : passo.CampoCorrente - 1);
}

void CampoSuccessivo(PassoTipiMandato &passo)
{
    const auto [primo, ultimo] = anello(passo);
    passo.CampoCorrente = std::int16_t(passo.CampoCorrente >= ultimo ? primo : passo.CampoCorrente + 1);
}

std::int16_t ControllaCampo(int indice, const QString &testo)
{
    if (indice == 2 && valore(testo) > 5) return 2;
    if (indice == 3 && valore(testo) > 10) return 3;
    return 0;
}

Avviso SegnalaErrore(int numero)
{
    QString testo = QStringLiteral("ERRORE GENERICO");
    if (numero == 2) testo = QStringLiteral("TIPO MANDATO ERRATO");
    if (numero == 3) testo = QStringLiteral("NUMERO DI COLONNA ERRATO (1-10)");
    return {testo, vb::vbCritical + vb::vbOKOnly,
            shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(numero)};
}

QString IntestazioneColonna(const QString &fileIni, int colonna)
{
    const QString letto = LeggiIni(fileIni, kSezione, chiave(colonna)).trimmed();
    return letto.isEmpty() ? QStringLiteral("IMPORTO ") + QString::number(colonna) : letto;
}

bool ScriviIntestazioni(const QString &fileIni, const std::array<QString, 10> &testi)
{
    // Stops at the first failure; the headings written before it stay in the file.
    for (int n = 1; n <= 10; ++n)
        if (!ScriviIni(fileIni, kSezione, chiave(n), testi[std::size_t(n - 1)].trimmed())) return false;
    return true;
}

} // namespace nivaro
