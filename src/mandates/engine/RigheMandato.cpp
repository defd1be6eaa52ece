#include "mandates/engine/RigheMandato.h"

#include "data/CancellaMandati.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"

#include <utility>
#include <vector>

namespace nivaro
{

namespace
{

// The columns of the blank Mandati row, product and code aside, with the values it starts from.
std::vector<std::pair<QString, dao::Value>> RigaVuota()
{
    const dao::Value blank(QStringLiteral(" "));
    const dao::Value zero(0);
    std::vector<std::pair<QString, dao::Value>> campi = {{QStringLiteral("ManPiano"), QStringLiteral("00")},
                                                         {QStringLiteral("ManTipo"), QStringLiteral("0")}};
    for (const char *campo : {"ManScadenza", "ManScadenzaImp", "ManRata", "ManRataImp", "ManPeriodo",
                              "ManTipoPeriodo", "ManStato"})
        campi.emplace_back(QLatin1String(campo), zero);
    campi.emplace_back(QStringLiteral("ManISIN"), blank);
    for (const char *campo : {"ManEmissioneDat", "ManEmissioneImp", "ManAcquistoDat", "ManAcquistoImp",
                              "ManCedola", "ManCommissioni", "ManTassazione"})
        campi.emplace_back(QLatin1String(campo), zero);
    for (const char *campo : {"ManContraente", "ManAssicurato", "ManNote", "ManSito", "ManUId", "ManPassWd",
                              "ManFrazionamento", "ManPercorso", "ManDAS"})
        campi.emplace_back(QLatin1String(campo), blank);
    campi.emplace_back(QStringLiteral("ManMappa"), QStringLiteral("F"));
    return campi;
}

// The detail that read nothing was shown the bare row as the list wrote it: the row is read again
// only while it still holds that, the mandate open (its product is looked at after), and while it
// is the very row this process wrote (platform/dao/ScrittureProprie.h): a bare mandate another
// operator deleted and made again under the code holds the same values, and is another mandate.
bool AncoraVuoto(const dao::Database &dati, const QString &codice)
{
    QStringList colonne = {QStringLiteral("dao_riga_propria('Mandati', rowid)"), QStringLiteral("ManChiuso")};
    std::vector<dao::Value> mostrati = {dao::Value(1), dao::Value::null()};
    for (const auto &[colonna, valore] : RigaVuota()) {
        colonne << colonna;
        mostrati.push_back(valore);
    }
    return RigaComeMostrata(dati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {codice},
                            colonne, mostrati);
}

} // namespace

bool CreaMandatoVuoto(const dao::Database &dati, const QString &mandato, const QString &prodotto)
{
    const QString codice = mandato.trimmed();
    dao::Recordset rs = dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice);
    if (!rs.noMatch()) return false;

    rs.addNew();
    rs.setField(QStringLiteral("ManMandato"), codice);
    rs.setField(QStringLiteral("ManProdotto"), prodotto.trimmed().isEmpty() ? QStringLiteral(" ") : prodotto);
    for (const auto &[campo, valore] : RigaVuota())
        rs.setField(campo, valore);
    rs.update();
    rs.close();
    return true;
}

EsitoMandatoVuoto TogliMandatoVuoto(const dao::Database &dati, const QString &mandato,
                                    const RecordLetto &letto, const RecordLetto &intestatari)
{
    EsitoMandatoVuoto esito;
    const QString codice = mandato.trimmed();
    const auto conta = [&](const QString &sql) {
        const auto riga = dati.firstRow(sql, {codice});
        return riga ? (*riga)[0].toLong() : 0;
    };
    dao::Transaction t(dati);
    // A note or anything else another operator wrote on the row keeps it.
    if (letto.letto()) {
        const RecordLetto::Controllo controllo = letto.controlla(dati);
        if (controllo.stato == RecordLetto::Stato::Cancellato || !controllo.attuale.trovato()) return esito;
        if (controllo.stato == RecordLetto::Stato::Cambiato) {
            esito.cambiato = true;
            esito.proprio = controllo.proprio;
            return esito;
        }
    } else if (!AncoraVuoto(dati, codice)) {
        esito.cambiato = conta(QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManMandato = ?")) > 0;
        esito.proprio = dao::rigaPropria(
            dati, QStringLiteral("Mandati"),
            IdentitaRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice));
        return esito;
    }
    const auto prodotto =
        dati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {codice});
    if (!prodotto || !campi::testo((*prodotto)[0]).trimmed().isEmpty()) return esito;
    for (const QString &tabella : TabelleMovimenti())
        if (conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE MovMandato = ?").arg(tabella)) > 0)
            return esito;
    if (conta(QStringLiteral("SELECT Count(*) FROM Cedole WHERE CeMandato = ?")) > 0 ||
        conta(QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato = ?")) > 0 ||
        conta(QStringLiteral("SELECT Count(*) FROM Cointestatari WHERE CoMandato = ?")) > 1)
        return esito;
    // Its one holder row goes with it, as the detail read it (or as the list wrote it: with no
    // linked holder, the very row this process wrote).
    const bool intestatarioComeLetto =
        intestatari.letto()
            ? intestatari.controlla(dati).stato == RecordLetto::Stato::Invariato
            : conta(QStringLiteral("SELECT Count(*) FROM Cointestatari WHERE CoMandato = ?")) == 0 ||
                  RigaComeMostrata(dati, QStringLiteral("Cointestatari"), {QStringLiteral("CoMandato")},
                                   {codice},
                                   {QStringLiteral("dao_riga_propria('Cointestatari', rowid)"),
                                    QStringLiteral("IFNULL(CoIntestato, 0)")},
                                   {dao::Value(1), dao::Value(0)});
    if (!intestatarioComeLetto) {
        esito.cambiato = true;
        return esito;
    }
    CancellaMandati(dati, SceltaMandati::mandato(codice));
    t.commit();
    esito.tolto = true;
    return esito;
}

bool AggiungiIntestatario(const dao::Database &dati, const QString &mandato, std::int32_t cliente,
                          const dao::Value &coChiuso)
{
    const dao::Value codiceCliente(static_cast<long long>(cliente));
    dao::Recordset rs = dati.openRecordset(QStringLiteral("Cointestatari"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("ManCli"));
    rs.seek(QStringLiteral("="), mandato, codiceCliente);
    if (!rs.noMatch()) return false;
    rs.addNew();
    rs.setField(QStringLiteral("CoMandato"), mandato);
    rs.setField(QStringLiteral("CoCliente"), codiceCliente);
    rs.setField(QStringLiteral("CoIntestato"), dao::Value(0));
    if (!coChiuso.isNull()) rs.setField(QStringLiteral("CoChiuso"), coChiuso);
    rs.update();
    rs.close();
    return true;
}

} // namespace nivaro
