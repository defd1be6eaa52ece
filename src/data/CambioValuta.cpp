#include "data/CambioValuta.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"

#include <optional>

namespace nivaro
{

namespace
{
constexpr int kGiriMassimi = 10000;

// A zero rate is no rate: it goes, in a transaction of its own (or as part of the caller's) that
// finds it still as read, since another operator may have given that day a rate meanwhile.
void togliCambioZero(const dao::Database &dati, const dao::Recordset &cambi)
{
    const dao::Value moneta = cambi.field(QStringLiteral("CmbMoneta"));
    const dao::Value data = cambi.field(QStringLiteral("CmbData"));
    const dao::Value valore = cambi.field(QStringLiteral("CmbValore"));
    dao::Transaction t(dati);
    dati.execute(
        // The statement compares the rate itself, and tells the guard over shared rows the row it
        // compared (platform/dao/Guardia.h).
        QStringLiteral("DELETE FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ? AND CmbValore IS ? AND "
                       "dao_riga_letta('TabCambi', rowid)"),
        {moneta, data, valore});
    t.commit();
}
} // namespace

Cambio CalcolaCambioValuta(const dao::Database &dati, const QString &moneta, double data,
                           const ImpostazioniCambio &impostazioni)
{
    Cambio c;
    const QString m = moneta.trimmed();
    if (m == QLatin1String("HEU")) return c;
    if (m.isEmpty() || moneta == impostazioni.codEuro) return c;
    if (m == impostazioni.codLire) {
        c.valore = impostazioni.cambioLire;
        return c;
    }

    // A cursor of its own: the rate is asked for while callers hold the shared scratch recordset.
    dao::Recordset cambi;
    std::optional<dao::Error> errore;
    const bool aperto = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA ARCHIVIO CAMBI"), [&] {
        try {
            cambi = dati.openRecordset(QStringLiteral("TabCambi"), dao::RecordsetType::Table);
            cambi.setIndex(QStringLiteral("primaria"));
        } catch (const dao::Error &e) {
            errore = e;
            throw;
        }
    });
    if (!aperto) throw *errore;

    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        c = Cambio();
        cambi.seek(QStringLiteral("<="), moneta, data);
        if (cambi.noMatch()) break;
        const bool stessaMoneta =
            cambi.field(QStringLiteral("CmbMoneta")).toString().compare(moneta, Qt::CaseInsensitive) == 0;
        const double dataRiga = campi::diretto(cambi.field(QStringLiteral("CmbData")));
        if (!stessaMoneta || dataRiga <= vb::kFirstDay) break;
        c.data = vb::Date(dataRiga).day();
        c.valore = campi::numero(cambi.field(QStringLiteral("CmbValore")));
        if (c.valore != 0) break;
        // Without the zero the lookup runs again: it meets the rate another operator gave the
        // day, if he did, or the one before.
        togliCambioZero(dati, cambi);
    }
    cambi.close();
    if (c.valore == 0) c = Cambio();
    return c;
}

double CambioValuta(const QString &moneta, double data)
{
    gDataCambio = static_cast<std::int32_t>(kNessunCambio);
    const Cambio c = CalcolaCambioValuta(gDbDati, moneta, data, CambioDi(gParametri));
    gDataCambio = static_cast<std::int32_t>(c.data);
    return c.valore;
}

} // namespace nivaro
