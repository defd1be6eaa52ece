#include "data/ClienteCorrente.h"

#include "app/Globali.h"
#include "app/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"

#include <optional>

namespace nivaro
{

namespace
{

QString testo(const dao::Recordset &rs, const char *campo)
{
    return ValoreTesto(rs.field(QLatin1String(campo)));
}

double numero(const dao::Recordset &rs, const char *campo)
{
    return ValoreNumerico(rs.field(QLatin1String(campo))).toDouble();
}

// A number that must fit a field of the record: out of range is an error, as the old runtime's
// overflow was.
long long intero(double v, long long minimo, long long massimo)
{
    const long long n = vb::CLng(v);
    if (n < minimo || n > massimo) throw vb::RuntimeError{6, QStringLiteral("Overflow")};
    return n;
}

// The whole record read from the current row, assigned only once every column has been read.
void copiaRiga(const dao::Recordset &rs)
{
    const auto codice = static_cast<std::int32_t>(intero(numero(rs, "CliCodice"), INT32_MIN, INT32_MAX));
    const vb::FixedString<35> ragsoc = testo(rs, "CliRagsoc");
    const vb::FixedString<35> estesa = testo(rs, "CliRagsocEstesa");
    const vb::FixedString<35> indirizzo = testo(rs, "CliIndirizzo");
    const vb::FixedString<35> localita = testo(rs, "CliLocalita");
    const vb::FixedString<5> cap = testo(rs, "CliCap");
    const vb::FixedString<3> provincia = testo(rs, "CliProvincia");
    const vb::FixedString<3> nazione = testo(rs, "CliNazione");
    const vb::FixedString<14> telefono = testo(rs, "CliTelefono");
    const vb::FixedString<15> telefono1 = testo(rs, "CliTelefono1");
    const vb::FixedString<15> telefono2 = testo(rs, "CliTelefono2");
    const vb::FixedString<15> telefono3 = testo(rs, "CliTelefono3");
    const vb::FixedString<11> partitaIva = testo(rs, "CliPartitaIva");
    const vb::FixedString<16> codiceFiscale = testo(rs, "CliCodiceFiscale");
    const vb::FixedString<5> categoria = testo(rs, "CliCategoria");
    const vb::FixedString<5> agevolazione = testo(rs, "CliAgevolazione");
    const vb::FixedString<1> sesso = testo(rs, "CliSesso");
    const vb::FixedString<35> natoA = testo(rs, "CliNatoA");
    const vb::Date natoIl(numero(rs, "CliNatoIl"));
    const vb::FixedString<1> documTipo = testo(rs, "CliDocumTipo");
    const vb::FixedString<20> documento = testo(rs, "CliDocumento");
    const vb::FixedString<35> docRilascA = testo(rs, "CliDocRilascA");
    const vb::FixedString<10> docRilascIl = testo(rs, "CliDocRilascIl");
    const vb::FixedString<30> contoCo = testo(rs, "CliContoCo");
    const vb::FixedString<13> visite = testo(rs, "CliVisite");
    const auto abbinamento =
        static_cast<std::int32_t>(intero(numero(rs, "CliAbbinamento"), INT32_MIN, INT32_MAX));
    const dao::Value uv = rs.field(QStringLiteral("CliUltimaVisita"));
    const auto ultimaVisita = static_cast<std::int32_t>(
        uv.isNull() || uv.isEmpty() ? 0 : intero(uv.toDouble(), INT32_MIN, INT32_MAX));
    const vb::FixedString<5> oraVisita = testo(rs, "CliOraVisita");
    const QString note = testo(rs, "CliNote");
    const auto eta = static_cast<std::uint8_t>(intero(numero(rs, "CliEta"), 0, 255));
    const vb::FixedString<1> rischio = testo(rs, "CliRischio");
    const vb::Date rischioData(numero(rs, "CliRischioData"));
    const vb::FixedString<3> relazione = testo(rs, "CliRelazione");
    const vb::FixedString<3> riconosci = testo(rs, "CliRiconosci");
    const vb::FixedString<3> referenze = testo(rs, "CliReferenze");
    const vb::FixedString<3> attivita = testo(rs, "CliAttivita");

    gCodCliente = codice;
    gCliRagsoc = ragsoc;
    gCliRagsocEstesa = estesa;
    gNomeCliente = NomeVisualizzato(ragsoc, estesa);
    gCliIndirizzo = indirizzo;
    gCliLocalita = localita;
    gCliCap = cap;
    gCliProvincia = provincia;
    gCliNazione = nazione;
    gCliTelefono = telefono;
    gCliTelefono1 = telefono1;
    gCliTelefono2 = telefono2;
    gCliTelefono3 = telefono3;
    gCliPartitaIva = partitaIva;
    gCliCodiceFiscale = codiceFiscale;
    gCliCategoria = categoria;
    gCliAgevolazione = agevolazione;
    gCliSesso = sesso;
    gCliNatoA = natoA;
    gCliNatoIl = natoIl;
    gCliDocumTipo = documTipo;
    gCliDocumento = documento;
    gCliDocRilascA = docRilascA;
    gCliDocRilascIl = docRilascIl;
    gCliContoCo = contoCo;
    gCliVisite = visite;
    gCliAbbinamento = abbinamento;
    gCliUltimaVisita = ultimaVisita;
    gCliOraVisita = oraVisita;
    gCliNote = note;
    gCliEta = eta;
    gCliRischio = rischio;
    gCliRischioData = rischioData;
    gCliRelazione = relazione;
    gCliRiconosci = riconosci;
    gCliReferenze = referenze;
    gCliAttivita = attivita;
}

void leggiSu(dao::Recordset &rs, long codice)
{
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(codice)));
    if (rs.noMatch()) {
        PulisciCliente();
        return;
    }
    copiaRiga(rs);
    const long ultima = CalcolaDataUltimaVisita(gDbVisite, gCodCliente, 0);
    if (ultima != gCliUltimaVisita) {
        rs.edit();
        rs.setField(QStringLiteral("CliUltimaVisita"), dao::Value(static_cast<long long>(ultima)));
        rs.update();
        gCliUltimaVisita = static_cast<std::int32_t>(ultima);
    }
}

// The columns of a new client, from the current-client record.
void scriviColonne(dao::Recordset &rs, long codice, const QString &ragsoc)
{
    auto t = [&](const char *campo, const QString &v) { rs.setField(QLatin1String(campo), v); };
    rs.setField(QStringLiteral("CliCodice"), dao::Value(static_cast<long long>(codice)));
    t("CliRagsoc", ragsoc.trimmed());
    t("CliRagsocEstesa", gCliRagsocEstesa.trimmed());
    t("CliIndirizzo", gCliIndirizzo.trimmed());
    t("CliLocalita", gCliLocalita.trimmed());
    t("CliCap", gCliCap.text());
    t("CliProvincia", gCliProvincia.text());
    t("CliNazione", gCliNazione.text());
    t("CliTelefono", gCliTelefono.trimmed());
    t("CliTelefono1", gCliTelefono1.trimmed());
    t("CliTelefono2", gCliTelefono2.trimmed());
    t("CliTelefono3", gCliTelefono3.trimmed());
    t("CliPartitaIva", gCliPartitaIva.trimmed());
    t("CliCodiceFiscale", gCliCodiceFiscale.trimmed());
    t("CliAgevolazione", gCliAgevolazione.trimmed());
    t("CliSesso", gCliSesso.trimmed());
    t("CliNatoA", gCliNatoA.trimmed());
    rs.setField(QStringLiteral("CliNatoIl"), dao::Value(gCliNatoIl.serial()));
    t("CliDocumTipo", gCliDocumTipo.trimmed());
    t("CliDocumento", gCliDocumento.trimmed());
    t("CliDocRilascA", gCliDocRilascA.trimmed());
    t("CliDocRilascIl", gCliDocRilascIl.trimmed());
    t("CliContoCo", gCliContoCo.trimmed());
    t("CliVisite", gCliVisite.text());
    t("CliOraVisita", gCliOraVisita.trimmed());
    t("CliCategoria", gCliCategoria.trimmed());
    t("CliNote", gCliNote.trimmed());
    rs.setField(QStringLiteral("CliEta"), dao::Value(static_cast<int>(gCliEta)));
    t("CliRischio", gCliRischio.text());
    rs.setField(QStringLiteral("CliRischioData"), dao::Value(gCliRischioData.serial()));
    t("CliRelazione", gCliRelazione.trimmed());
    t("CliRiconosci", gCliRiconosci.trimmed());
    t("CliReferenze", gCliReferenze.trimmed());
    t("CliAttivita", gCliAttivita.trimmed());
}

long prossimoCodice(dao::Recordset &rs, long tetto)
{
    rs.seek(QStringLiteral("<"), dao::Value(static_cast<long long>(tetto)));
    return rs.noMatch() ? 1 : static_cast<long>(rs.field(QStringLiteral("CliCodice")).toLong()) + 1;
}

void erroreScrittura(const QString &testo, int numero, const QString &descrizione)
{
    gMessaggio = testo + QChar(10) + descrizione;
    gRisposta = static_cast<std::int16_t>(forms::MsgBox(
        gMessaggio, forms::vbCritical + forms::vbOKOnly,
        shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(numero)));
}

// Runs the write in one transaction of the operational workspace; on any failure shows the
// message, rolls back and returns false.
bool scriviInTransazione(const QString &messaggio, const std::function<void()> &scrivi)
{
    try {
        if (!gWsDati) throw dao::Error(dao::err::InvalidArgument, QStringLiteral("Database non aperto"));
        dao::Transaction tr(*gWsDati);
        scrivi();
        tr.commit();
        return true;
    } catch (const dao::Error &e) {
        erroreScrittura(messaggio, e.number(), e.text());
    } catch (const vb::RuntimeError &e) {
        erroreScrittura(messaggio, e.number, e.text);
    }
    return false;
}

} // namespace

QString NomeVisualizzato(const QString &ragsoc, const QString &ragsocEstesa)
{
    const QString estesa = ragsocEstesa.trimmed();
    return estesa.isEmpty() ? ragsoc.trimmed() : ragsoc.trimmed() + QStringLiteral(" >") + estesa;
}

void PulisciCliente()
{
    gCodCliente = 0;
    gCliRagsoc = QString();
    gCliRagsocEstesa = QString();
    gCliIndirizzo = QString();
    gCliLocalita = QString();
    gCliCap = QString();
    gCliProvincia = QString();
    gCliNazione = QString();
    gCliPartitaIva = QString();
    gCliCodiceFiscale = QString();
    gCliCategoria = QString();
    gCliAgevolazione = QString();
    gCliSesso = QString();
    gCliTelefono = QString();
    gCliNatoA = QString();
    gCliNatoIl = vb::Date();
    gCliDocumTipo = QString();
    gCliDocumento = QString();
    gCliDocRilascA = QString();
    gCliDocRilascIl = QString();
    gCliContoCo = QString();
    gCliAbbinamento = 0;
    gCliVisite = QString();
    gCliUltimaVisita = 0;
    gCliOraVisita = QStringLiteral("0");
    gNomeCliente.clear();
    gCliTelefono1 = QString();
    gCliTelefono2 = QString();
    gCliTelefono3 = QString();
    gCliNote.clear();
    gCliEta = 0;
    gCliRischio = QString();
    gCliRischioData = vb::Date();
    gCliRelazione = QString();
    gCliRiconosci = QString();
    gCliReferenze = QString();
    gCliAttivita = QString();
}

void LeggiCliente(long codice)
{
    try {
        if (gApertoClienti && gRsClienti.isOpen()) {
            leggiSu(gRsClienti, codice);
        } else {
            dao::Recordset rs;
            std::optional<dao::Error> errore;
            const bool aperto = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'CLIENTI'"), [&] {
                try {
                    rs = gDbDati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
                } catch (const dao::Error &e) {
                    errore = e;
                    throw;
                }
            });
            if (!aperto) throw *errore;
            leggiSu(rs, codice);
            rs.close();
        }
    } catch (const dao::Error &) {
        PulisciCliente();
        forms::MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), forms::vbOKOnly);
    } catch (const vb::RuntimeError &) {
        PulisciCliente();
        forms::MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), forms::vbOKOnly);
    }
}

void LeggiTestataCliente(long codice)
{
    gCodCliente = 0;
    gCliRagsoc = QStringLiteral("???");
    gCliRagsocEstesa = QString();
    gNomeCliente.clear();

    dao::Recordset rs;
    if (!ApriConRiprova(QStringLiteral("ERRORE IN APERTURA ARCHIVIO CLIENTI"), [&] {
            rs = gDbDati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        }))
        return;
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(codice)));
    if (!rs.noMatch()) {
        gCodCliente = static_cast<std::int32_t>(vb::CLng(numero(rs, "CliCodice")));
        gCliRagsoc = testo(rs, "CliRagsoc");
        gCliRagsocEstesa = testo(rs, "CliRagsocEstesa");
        gNomeCliente = NomeVisualizzato(gCliRagsoc, gCliRagsocEstesa);
        gCliAbbinamento = static_cast<std::int32_t>(vb::CLng(numero(rs, "CliAbbinamento")));
    }
    rs.close();
}

long DuplicaCliente(const QString &nome)
{
    long esistente = 0;
    {
        // Trailing blanks of a padded name do not count.
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral(
                "SELECT CliCodice, CliRagsoc FROM Clienti WHERE RTRIM(CliRagsoc) = RTRIM(?) COLLATE NOCASE"),
            dao::RecordsetType::Snapshot, {nome});
        if (!rs.eof()) esistente = static_cast<long>(rs.field(0).toLong());
    }
    if (esistente > 0) {
        gRisposta = static_cast<std::int16_t>(forms::MsgBox(
            QStringLiteral("Il cliente ") + nome.trimmed() + QStringLiteral(" esiste già") + QChar(10) +
                QStringLiteral("Ne creo un'altro?"),
            forms::vbYesNoCancel + forms::vbQuestion, QStringLiteral("CREAZIONE CLIENTE POTENZIALE")));
        if (gRisposta == forms::vbCancel) return 0;
        if (gRisposta == forms::vbNo) return esistente;
    }

    LeggiCliente(gCodCliente);
    long nuovo = 0;
    const bool ok = scriviInTransazione(QStringLiteral("Errore in scrittura: Cliente non Duplicato"), [&] {
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        nuovo = prossimoCodice(rs, kTettoDuplica);
        rs.addNew();
        scriviColonne(rs, nuovo, nome);
        rs.update();
        rs.close();
    });
    return ok ? nuovo : 0;
}

long GeneraCliente(long codice)
{
    long usato = codice;
    const bool ok = scriviInTransazione(QStringLiteral("Errore in scrittura: Cliente non generato"), [&] {
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        if (codice != 0) {
            rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(codice)));
            if (!rs.noMatch()) return;
        } else {
            usato = prossimoCodice(rs, kTettoGenera);
        }
        rs.addNew();
        scriviColonne(rs, usato, gCliRagsoc.text());
        rs.update();
        rs.close();
    });
    return ok ? usato : codice;
}

} // namespace nivaro
