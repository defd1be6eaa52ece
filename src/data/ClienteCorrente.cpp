/*
 * Fills and clears the global record of the current client. A full read seeks the code in the
 * clients' table, copies the row through small converters, then brings the stored last visit up to
 * date; a vb::Error on the way ends in a cleared record and a message. The header read goes
 * through the shared scratch recordset instead, copies a few fields and passes errors on to its
 * caller. Both overwrite the same globals, so a caller that still needs the previous client must
 * set it aside first.
 */
#include "data/ClienteCorrente.h"

#include "common/SubRoutines.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace nivaro
{

namespace
{

const QString kPrimaria = QStringLiteral("primaria");

// No default is passed, so a Null or blank column comes back as one blank, not as an empty text:
// trim before testing for emptiness.
QString testo(const dao::Recordset &rs, const char *campo)
{
    return ValoreTesto(rs.field(QLatin1String(campo)));
}

vb::Variant numero(const dao::Recordset &rs, const char *campo)
{
    return ValoreNumerico(rs.field(QLatin1String(campo)));
}

std::int32_t lungo(const vb::Variant &v)
{
    return static_cast<std::int32_t>(vb::CLng(v));
}

// Rounds before checking the range, halves going to the even neighbour in the default rounding
// mode: 254.5 becomes 254 and passes, 255.5 becomes 256 and raises error 6. The negated test also
// rejects NaN.
std::uint8_t byte(const vb::Variant &v)
{
    const double r = std::nearbyint(vb::CDbl(v));
    if (!(r >= 0 && r <= 255)) throw vb::RuntimeError{6, QStringLiteral("Overflow")};
    return static_cast<std::uint8_t>(r);
}

vb::Date data(const vb::Variant &v)
{
    return vb::Date(vb::CDbl(v));
}

// Copies the row in the order the record is filled; a value that cannot be taken throws.
void copiaRiga(const dao::Recordset &rs)
{
    gCodCliente = lungo(numero(rs, "CliCodice"));
    gCliIdentita = rs.bookmark();
    gCliRagsoc = testo(rs, "CliRagsoc");
    gCliRagsocEstesa = testo(rs, "CliRagsocEstesa");
    gNomeCliente = NomeCliente(gCliRagsoc, gCliRagsocEstesa);
    gCliIndirizzo = testo(rs, "CliIndirizzo");
    gCliLocalita = testo(rs, "CliLocalita");
    gCliCap = testo(rs, "CliCap");
    gCliProvincia = testo(rs, "CliProvincia");
    gCliNazione = testo(rs, "CliNazione");
    gCliTelefono = testo(rs, "CliTelefono");
    gCliTelefono1 = testo(rs, "CliTelefono1");
    gCliTelefono2 = testo(rs, "CliTelefono2");
    gCliTelefono3 = testo(rs, "CliTelefono3");
    gCliPartitaIva = testo(rs, "CliPartitaIva");
    gCliCodiceFiscale = testo(rs, "CliCodiceFiscale");
    gCliCategoria = testo(rs, "CliCategoria");
    gCliAgevolazione = testo(rs, "CliAgevolazione");
    gCliSesso = testo(rs, "CliSesso");
    gCliNatoA = testo(rs, "CliNatoA");
    gCliNatoIl = data(numero(rs, "CliNatoIl"));
    gCliDocumTipo = testo(rs, "CliDocumTipo");
    gCliDocumento = testo(rs, "CliDocumento");
    gCliDocRilascA = testo(rs, "CliDocRilascA");
    gCliDocRilascIl = testo(rs, "CliDocRilascIl");
    gCliContoCo = testo(rs, "CliContoCo");
    gCliVisite = testo(rs, "CliVisite");
    gCliAbbinamento = lungo(numero(rs, "CliAbbinamento"));
    // Only Null becomes 0 here; other values go straight to the conversion, without the handling
    // of blanks and date texts that ValoreNumerico gives the other numbers.
    const vb::Variant ultima = rs.field(QStringLiteral("CliUltimaVisita"));
    gCliUltimaVisita = ultima.isNull() ? 0 : lungo(ultima);
    gCliOraVisita = testo(rs, "CliOraVisita");
    gCliNote = testo(rs, "CliNote");
    gCliEta = byte(numero(rs, "CliEta"));
    gCliRischio = testo(rs, "CliRischio");
    gCliRischioData = data(numero(rs, "CliRischioData"));
    gCliRelazione = testo(rs, "CliRelazione");
    gCliRiconosci = testo(rs, "CliRiconosci");
    gCliReferenze = testo(rs, "CliReferenze");
    gCliAttivita = testo(rs, "CliAttivita");
}

// Resets the code, the row identity and the names only; the other fields keep their values unless
// PulisciCliente has run before.
void intestazioneSconosciuta()
{
    gCodCliente = 0;
    gCliIdentita = 0;
    gCliRagsoc = QStringLiteral("???");
    gCliRagsocEstesa = QString();
    gNomeCliente.clear();
}

} // namespace

// "Alfa " with " Beta " gives "Alfa >Beta"; with a blank extended name it gives "Alfa".
QString NomeCliente(const QString &ragsoc, const QString &ragsocEstesa)
{
    const QString estesa = vb::Trim(ragsocEstesa);
    return estesa.isEmpty() ? vb::Trim(ragsoc) : vb::Trim(ragsoc) + QStringLiteral(" >") + estesa;
}

// A field added to copiaRiga must be cleared here too, or the previous client's value would
// survive a missing row or a failed read.
void PulisciCliente()
{
    gCodCliente = 0;
    gCliIdentita = 0;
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

namespace
{

// The read of LeggiClienteRiuscito; with `identita` above 0 only that row counts as the client.
bool leggiCliente(std::int32_t codice, long long identita, const Chiedi &chiedi, bool *trovato)
{
    // Remembers whether the table was already open, so that a caller's open table is left open at
    // the end.
    const bool apertoPrima = gApertoClienti;
    if (!apertoPrima) ApriClienti();
    // An opener takes a level even when it fails, so its closer runs in either case.
    const bool apertoQui = !apertoPrima;

    bool riuscito = true;
    try {
        if (!gApertoClienti)
            throw dao::Error(dao::err::CantOpenFile, QStringLiteral("Archivio 'CLIENTI' non aperto"));
        gRsClienti.setIndex(kPrimaria);
        gRsClienti.seek(QStringLiteral("="), dao::Value(codice));
        // An identity of 0 accepts whichever row has the code. Neither a missing row nor a
        // different identity is an error: the record is cleared and the read still counts as
        // successful.
        if (gRsClienti.noMatch() || (identita > 0 && gRsClienti.bookmark() != identita)) {
            PulisciCliente();
        } else {
            *trovato = true;
            copiaRiga(gRsClienti);
            const long ultima = DataUltimaVisita(0);
            // The row is written only when the computed day differs from the stored one, so most
            // of the work of a read stays free of updates when nothing changed.
            if (ultima != gCliUltimaVisita) {
                gRsClienti.edit();
                gRsClienti.setField(QStringLiteral("CliUltimaVisita"), dao::Value(ultima));
                gRsClienti.update();
                gCliUltimaVisita = static_cast<std::int32_t>(ultima);
            }
        }
    } catch (const vb::Error &) {
        riuscito = false;
    }

    if (!riuscito) {
        // Half a row copied over the previous client would be a record of nobody.
        if (gRsClienti.isOpen() && gRsClienti.editMode() != dao::EditMode::None) gRsClienti.cancelUpdate();
        PulisciCliente();
        Risposta(chiedi, {QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), vb::vbOKOnly, {}});
    }
    if (apertoQui) ChiudiClienti();
    return riuscito;
}

} // namespace

bool LeggiClienteRiuscito(std::int32_t codice, const Chiedi &chiedi)
{
    bool trovato = false;
    return leggiCliente(codice, 0, chiedi, &trovato);
}

bool LeggiClienteDellaRiga(std::int32_t codice, long long identita, const Chiedi &chiedi)
{
    bool trovato = false;
    // leggiCliente must run first, since it sets trovato. Its own result is true for a missing row
    // as well, hence the second condition.
    return leggiCliente(codice, identita, chiedi, &trovato) && trovato;
}

void LeggiCliente(std::int32_t codice, const Chiedi &chiedi)
{
    LeggiClienteRiuscito(codice, chiedi);
}

// On a hit only the header fields change, and the address, documents and other details stay as
// they were. The shared scratch recordset is closed and replaced on the way out, so a caller
// cannot keep using it across this call.
void LeggiTestataCliente(std::int32_t codice)
{
    intestazioneSconosciuta();
    ApriScratch(QStringLiteral("Clienti"), QStringLiteral("CLIENTI"));
    if (!gApertoScratch) {
        PulisciCliente();
        intestazioneSconosciuta();
        return;
    }
    auto chiudi = [] {
        gRsScratch.close();
        gRsScratch = dao::Recordset();
        gApertoScratch = false;
    };
    try {
        gRsScratch.setIndex(kPrimaria);
        gRsScratch.seek(QStringLiteral("="), dao::Value(codice));
        if (gRsScratch.noMatch()) {
            PulisciCliente();
            intestazioneSconosciuta();
        } else {
            gCodCliente = lungo(numero(gRsScratch, "CliCodice"));
            gCliIdentita = gRsScratch.bookmark();
            gCliRagsoc = testo(gRsScratch, "CliRagsoc");
            gCliRagsocEstesa = testo(gRsScratch, "CliRagsocEstesa");
            gNomeCliente = NomeCliente(gCliRagsoc, gCliRagsocEstesa);
            const vb::Variant abbinamento = gRsScratch.field(QStringLiteral("CliAbbinamento"));
            gCliAbbinamento = abbinamento.isNull() ? 0 : lungo(abbinamento);
        }
    } catch (...) {
        PulisciCliente();
        intestazioneSconosciuta();
        chiudi();
        throw;
    }
    chiudi();
}

QString RileggiTestataCliente(std::int32_t codice)
{
    if (codice < 1) return {};
    LeggiTestataCliente(codice);
    const bool trovato = gCodCliente == codice;
    gCodCliente = codice;
    return trovato ? vb::RTrim(gCliRagsoc.text()) : QString();
}

} // namespace nivaro
