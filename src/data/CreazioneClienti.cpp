#include "data/CreazioneClienti.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Dao.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <optional>

namespace nivaro
{

namespace
{

const QString kClienti = QStringLiteral("Clienti");

struct Fallimento {
    int numero = 0;
    QString testo;
};

// Runs the steps of one write; the error that stopped them, if any.
template <class Passi> std::optional<Fallimento> prova(Passi passi)
{
    try {
        passi();
        return std::nullopt;
    } catch (const vb::Error &e) {
        return Fallimento{e.number(), e.text()};
    }
}

dao::Workspace &workspaceDati()
{
    if (!gWsDati) throw dao::Error(dao::err::CantOpenDatabase, QStringLiteral("Archivio dati non aperto"));
    return *gWsDati;
}

dao::Recordset apriClienti()
{
    dao::Recordset rs = gDbDati.openRecordset(kClienti, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    return rs;
}

// The highest code below the ceiling plus 1; 1 when there is none.
std::int32_t prossimoCodice(dao::Recordset &rs, std::int32_t tetto)
{
    rs.seek(QStringLiteral("<"), dao::Value(tetto));
    if (rs.noMatch()) return 1;
    return static_cast<std::int32_t>(vb::CLng(rs.field(QStringLiteral("CliCodice")))) + 1;
}

// A copy under another name is a different person to the register: it takes no tax code and no VAT
// number, which belong to the real client alone and would be refused as duplicates when edited.
enum class Codici { Copiati, Vuoti };

// How a free text left empty is stored: empty, or one blank as the client record stores it (a copy
// under another name is a client the user then sees and edits beside the others).
enum class TestiVuoti { Vuoti, UnBianco };

// A new row from the current-client record. Codes, fixed-layout fields (postal code, province,
// country, visit plan, risk) keep their width; the free texts are stored trimmed. Pairing and last
// visit stay at the table's defaults.
void aggiungiRiga(dao::Recordset &rs, std::int32_t codice, const QString &ragsoc,
                  Codici codici = Codici::Copiati, TestiVuoti vuoti = TestiVuoti::Vuoti)
{
    auto metti = [&rs](const char *campo, const dao::Value &v) { rs.setField(QLatin1String(campo), v); };
    auto pulito = [vuoti](const QString &s) {
        const QString t = vb::Trim(s);
        return dao::Value(t.isEmpty() && vuoti == TestiVuoti::UnBianco ? QStringLiteral(" ") : t);
    };
    rs.addNew();
    metti("CliCodice", dao::Value(codice));
    metti("CliRagsoc", pulito(ragsoc));
    metti("CliRagsocEstesa", pulito(gCliRagsocEstesa));
    metti("CliIndirizzo", pulito(gCliIndirizzo));
    metti("CliLocalita", pulito(gCliLocalita));
    metti("CliCap", dao::Value(gCliCap.text()));
    metti("CliProvincia", dao::Value(gCliProvincia.text()));
    metti("CliNazione", dao::Value(gCliNazione.text()));
    metti("CliTelefono", pulito(gCliTelefono));
    metti("CliTelefono1", pulito(gCliTelefono1));
    metti("CliTelefono2", pulito(gCliTelefono2));
    metti("CliTelefono3", pulito(gCliTelefono3));
    const bool copiati = codici == Codici::Copiati;
    metti("CliPartitaIva", pulito(copiati ? gCliPartitaIva.text() : QString()));
    metti("CliCodiceFiscale", pulito(copiati ? gCliCodiceFiscale.text() : QString()));
    metti("CliAgevolazione", pulito(gCliAgevolazione));
    metti("CliSesso", pulito(gCliSesso));
    metti("CliNatoA", pulito(gCliNatoA));
    metti("CliNatoIl", dao::Value(gCliNatoIl));
    metti("CliDocumTipo", pulito(gCliDocumTipo));
    metti("CliDocumento", pulito(gCliDocumento));
    metti("CliDocRilascA", pulito(gCliDocRilascA));
    metti("CliDocRilascIl", pulito(gCliDocRilascIl));
    metti("CliContoCo", pulito(gCliContoCo));
    metti("CliVisite", dao::Value(gCliVisite.text()));
    metti("CliOraVisita", pulito(gCliOraVisita));
    metti("CliCategoria", pulito(gCliCategoria));
    metti("CliNote", pulito(gCliNote));
    metti("CliEta", dao::Value(static_cast<int>(gCliEta)));
    metti("CliRischio", dao::Value(gCliRischio.text()));
    metti("CliRischioData", dao::Value(gCliRischioData));
    metti("CliRelazione", pulito(gCliRelazione));
    metti("CliRiconosci", pulito(gCliRiconosci));
    metti("CliReferenze", pulito(gCliReferenze));
    metti("CliAttivita", pulito(gCliAttivita));
    rs.update();
}

void segnalaFallimento(const QString &intestazione, const Fallimento &f, const Chiedi &chiedi)
{
    gMessaggio = intestazione + QChar(10) + f.testo;
    gRisposta = static_cast<std::int16_t>(Risposta(
        chiedi,
        {gMessaggio, vb::vbCritical + vb::vbOKOnly,
         shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(f.numero)}));
}

// Ignores trailing blanks and case: the names are stored trimmed, the caller may pass a padded one.
std::int32_t clienteDiNome(const QString &nome)
{
    dao::Recordset rs = gDbDati.openRecordset(
        QStringLiteral(
            "SELECT CliCodice, CliRagsoc FROM Clienti WHERE RTRIM(CliRagsoc) = RTRIM(?) COLLATE NOCASE"),
        dao::RecordsetType::Snapshot, {dao::Value(nome)});
    const std::int32_t codice =
        rs.eof() ? 0
                 : static_cast<std::int32_t>(vb::CLng(ValoreNumerico(rs.field(QStringLiteral("CliCodice")))));
    rs.close();
    return codice;
}

const QString kNonDuplicato = QStringLiteral("Errore in scrittura: Cliente non Duplicato");

} // namespace

std::int32_t PreparaDuplicaCliente(const QString &nome, const Chiedi &chiedi)
{
    std::int32_t esistente = 0;
    if (auto f = prova([&] { esistente = clienteDiNome(nome); })) {
        segnalaFallimento(kNonDuplicato, *f, chiedi);
        return 0;
    }
    if (esistente > 0) {
        gRisposta = static_cast<std::int16_t>(
            Risposta(chiedi, {QStringLiteral("Il cliente ") + vb::Trim(nome) + QStringLiteral(" esiste già") +
                                  QChar(10) + QStringLiteral("Ne creo un'altro?"),
                              vb::vbYesNoCancel + vb::vbQuestion + vb::vbDefaultButton1,
                              QStringLiteral("CREAZIONE CLIENTE POTENZIALE")}));
        if (gRisposta == vb::vbCancel) return 0;
        if (gRisposta == vb::vbNo) return esistente;
    }

    // A copy must come from the stored row; a read that failed has shown its box already.
    if (!LeggiClienteRiuscito(gCodCliente, chiedi)) return 0;
    return kDuplicaDaScrivere;
}

std::int32_t ScriviDuplicaCliente(const QString &nome)
{
    dao::Recordset rs = apriClienti();
    // The code is taken under the write lock: another operator's new client cannot take it too.
    dao::Transaction transazione(workspaceDati());
    const std::int32_t nuovo = prossimoCodice(rs, kTettoDuplicati);
    aggiungiRiga(rs, nuovo, nome, Codici::Vuoti, TestiVuoti::UnBianco);
    rs.close();
    transazione.commit();
    return nuovo;
}

std::int32_t DuplicaCliente(const QString &nome, const Chiedi &chiedi)
{
    const std::int32_t pronto = PreparaDuplicaCliente(nome, chiedi);
    if (pronto != kDuplicaDaScrivere) return pronto;
    std::int32_t nuovo = 0;
    if (auto fallimento = prova([&] { nuovo = ScriviDuplicaCliente(nome); })) {
        segnalaFallimento(kNonDuplicato, *fallimento, chiedi);
        return 0;
    }
    return nuovo;
}

std::int32_t GeneraCliente(std::int32_t codice, const Chiedi &chiedi)
{
    std::int32_t usato = codice;
    const auto fallimento = prova([&] {
        dao::Recordset rs = apriClienti();
        dao::Transaction transazione(workspaceDati());
        bool aggiungi = true;
        if (codice != 0) {
            rs.seek(QStringLiteral("="), dao::Value(codice));
            aggiungi = rs.noMatch();
        } else {
            usato = prossimoCodice(rs, kTettoGenerati);
        }
        if (aggiungi) aggiungiRiga(rs, usato, gCliRagsoc);
        rs.close();
        transazione.commit();
    });
    if (fallimento) {
        segnalaFallimento(QStringLiteral("Errore in scrittura: Cliente non generato"), *fallimento, chiedi);
        return codice;
    }
    return usato;
}

} // namespace nivaro
