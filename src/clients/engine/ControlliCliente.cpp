/*
 * Checks the boxes of a client record and stores the record as a row of Clienti. One switch holds
 * the rule of every checked box: ControllaCampo applies it to a single box, ControllaScheda to the
 * boxes that differ from the stored row. A screen reads the row with LeggiRigaCliente when it
 * shows the client and hands that copy back to SalvaCliente, which reads the row again inside its
 * transaction and compares the two before it writes. The save takes its values from the global
 * client record, and gCodCliente names the row and may change during a save.
 */
#include "clients/engine/ControlliCliente.h"

#include "common/Date.h"
#include "common/SubRoutines.h"
#include "data/CodiciDigitati.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/RiferimentiCodici.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace nivaro::clienti
{

namespace
{

// Boxes are read through here so that checks and comparisons ignore blanks around the text; `i`
// must be a valid index of `txt`.
QString casella(const SchedaCliente &s, int i)
{
    return vb::Trim(s.txt[std::size_t(i)]);
}

// The text is the code part of an entry of the box's pick list.
bool inLista(const QString &testo, int lista, int lunghezza)
{
    // The code part is cut to `lunghezza` and then trimmed, so a code shorter than that width
    // still matches. The comparison is case-sensitive.
    for (const QString &voce : VociLista(lista))
        if (!voce.isEmpty() && vb::Trim(voce.left(lunghezza)) == testo) return true;
    return false;
}

// Zero is within the range, so an empty day or month passes, Val giving 0 for it; with a maximum
// of 12, "13" fails.
bool fuoriIntervallo(const QString &testo, int massimo)
{
    const double v = vb::Val(testo);
    return v < 0 || v > massimo;
}

// `prima` is the day's box, with month and year in the next two. Without a year there is no date
// to judge and the check passes; ControllaScheda catches the half-typed one. A day number of 0
// stands for an impossible date.
int data(const SchedaCliente &s, int prima, int errore)
{
    if (casella(s, prima + 2).isEmpty()) return 0;
    return GiornoDaTripla(casella(s, prima), casella(s, prima + 1), casella(s, prima + 2)) == 0 ? errore : 0;
}

// A birth date is a real date from 1900 up to today.
int nascita(const SchedaCliente &s, std::int32_t oggi)
{
    if (casella(s, 16).isEmpty()) return 0;
    const std::int32_t giorno = GiornoDaTripla(casella(s, 14), casella(s, 15), casella(s, 16));
    // Dates too early and dates after today share error 16, which CasellaErrore sends to the day
    // box, 14.
    if (giorno < vb::kFirstDay || (oggi > 0 && giorno > oggi)) return 16;
    return 0;
}

// Returns the box's own number as the error, except for a refused namesake. `omonimi` false leaves
// out the question about the name. A service not set skips its step in boxes 1, 2, 3 and 9, while
// boxes 29 to 32 then refuse a code that is typed.
int controlla(int b, const SchedaCliente &s, const ServiziControllo &servizi, bool omonimi,
              QString *descrizione)
{
    const QString t = casella(s, b);
    switch (b) {
    case 1:
    case 2:
        if (t.isEmpty()) return 0;
        // Box 1 needs at least 16 characters and box 2 at least 11. A shorter text fails before
        // the duplicates service is called, so the user gets no list for an unfinished code.
        if (t.size() < (b == 1 ? 16 : 11)) return b;
        return servizi.duplicati && servizi.duplicati(t) > 0 ? b : 0;
    case 3:
        if (t.isEmpty()) return 3;
        return omonimi && servizi.omonimi && !servizi.omonimi(t) ? kErroreOmonimo : 0;
    case 6:
        // The last argument is the width of the code in the list's entries: 1 here and for box 18,
        // 3 for box 10, 2 for box 11.
        return !t.isEmpty() && !inLista(t, 2, 1) ? 6 : 0;
    case 9:
        return !t.isEmpty() && servizi.codice && !servizi.codice(QStringLiteral("TabProvincie"), t) ? 9 : 0;
    case 10:
        return !t.isEmpty() && !inLista(t, 1, 3) ? 10 : 0;
    case 11:
        return !t.isEmpty() && !inLista(t, 3, 2) ? 11 : 0;
    case 14:
    case 22:
        // The limit is 31 whatever the month: 31 in box 22 with 2 in box 23 passes both boxes, and
        // the date as a whole is refused at box 24.
        return fuoriIntervallo(t, 31) ? b : 0;
    case 15:
    case 23:
        return fuoriIntervallo(t, 12) ? b : 0;
    case 16:
        return nascita(s, servizi.oggi);
    case 24:
        return data(s, b - 2, b);
    case 18:
        return !t.isEmpty() && !inLista(t, 0, 1) ? 18 : 0;
    case 29:
    case 30:
    case 31:
    case 32: {
        if (t.isEmpty()) return 0;
        // Boxes 29 to 32 map to positions 0 to 3 of kTabelleCliente, so the order of that table
        // must follow the boxes.
        const std::optional<QString> d =
            servizi.codice ? servizi.codice(kTabelleCliente[std::size_t(b - 29)], t) : std::nullopt;
        // A code whose description is blank counts as not found. `descrizione` is written before
        // the result is known, so an unknown code clears it; an empty box returned earlier and
        // leaves it as it was.
        const QString trovata = d ? vb::Trim(*d) : QString();
        if (descrizione) *descrizione = trovata;
        return trovata.isEmpty() ? b : 0;
    }
    case kErroreDataRischio:
        return data(s, 34, kErroreDataRischio);
    default:
        return 0;
    }
}

} // namespace

int ControllaCampo(int b, const SchedaCliente &scheda, const ServiziControllo &servizi, QString *descrizione)
{
    return controlla(b, scheda, servizi, true, descrizione);
}

namespace
{

// The boxes a check reads: a date's three together.
std::vector<int> caselleDelControllo(int b)
{
    // A change to the day must bring back the year's check: going from 28 to 31 can make the date
    // impossible though the year box was not touched.
    switch (b) {
    case 14:
    case 15:
    case 16:
        return {14, 15, 16};
    case 22:
    case 23:
    case 24:
        return {22, 23, 24};
    case kErroreDataRischio:
        return {34, 35, 36};
    default:
        return {b};
    }
}

} // namespace

bool CasellaCambiata(int b, const SchedaCliente &scheda, const SchedaCliente *letta)
{
    if (!letta) return true;
    const std::vector<int> caselle = caselleDelControllo(b);
    // Both sides are trimmed, so blanks added around a value are no change.
    return std::any_of(caselle.cbegin(), caselle.cend(),
                       [&](int i) { return casella(scheda, i) != casella(*letta, i); });
}

int ControllaScheda(const SchedaCliente &scheda, const ServiziControllo &servizi, const SchedaCliente *letta)
{
    // The order decides which error the user sees first. Day and month come before their year, so
    // a month of 13 is reported on its own box before the whole date is judged.
    for (int b : {1, 2, 3, 6, 9, 10, 11, 14, 15, 16, 18, 22, 23, 24, 29, 30, 31, 32, kErroreDataRischio}) {
        if (!CasellaCambiata(b, scheda, letta)) continue;
        if (const int e = controlla(b, scheda, servizi, false, nullptr)) return e;
        // A date begun and left without its year is none: the save says so on the year box rather
        // than store no date over the one the client had.
        if (b == 16 || b == 24 || b == kErroreDataRischio) {
            // First of the date's three boxes. With 5 in box 22 and box 24 empty the check above
            // passes, since no year means no date, and the save is refused here with 24.
            const int giorno = b == kErroreDataRischio ? 34 : b - 2;
            if (casella(scheda, giorno + 2).isEmpty() &&
                (!casella(scheda, giorno).isEmpty() || !casella(scheda, giorno + 1).isEmpty()))
                return b;
        }
    }
    return 0;
}

QString MessaggioErrore(int errore)
{
    switch (errore) {
    case 1:
        return QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE");
    case 2:
        return QStringLiteral("PARTITA IVA ERRATA O ESISTENTE");
    case 3:
        return QStringLiteral("INDICARE LA RAGIONE SOCIALE");
    case 6:
        return QStringLiteral("SESSO ERRATO O NON INDICATO");
    case 9:
        return QStringLiteral("PROVINCIA ERRATA");
    case 10:
        return QStringLiteral("NAZIONALITA' INESISTENTE");
    case 11:
        return QStringLiteral("AGEVOLAZIONE INESISTENTE");
    case 14:
        return QStringLiteral("GIORNO DI NASCITA ERRATO");
    case 15:
        return QStringLiteral("MESE DI NASCITA ERRATO");
    case 16:
        return QStringLiteral("ANNO DI NASCITA ERRATO");
    case 18:
        return QStringLiteral("TIPO DOCUMENTO ERRATO");
    case 22:
        return QStringLiteral("GIORNO ULTIMA VISITA ERRATO");
    case 23:
        return QStringLiteral("MESE ULTIMA VISITA  ERRATO");
    case 24:
        return QStringLiteral("ANNO ULTIMA VISITA  ERRATO");
    case 29:
    case 30:
    case 31:
    case 32:
        return QStringLiteral("CODICE ERRATO");
    case kErroreDataRischio:
        return QStringLiteral("DATA EFFETTO PROFILO RISCHIO ERRATA");
    default:
        return QString();
    }
}

// Date errors found at the year go back to the first box of the date, as any of the three may be
// wrong. The refused namesake is not a box number and needs its own case; the others already are
// the box.
int CasellaErrore(int errore)
{
    switch (errore) {
    case kErroreOmonimo:
        return 3;
    case 16:
        return 14;
    case 24:
        return 22;
    case kErroreDataRischio:
        return 34;
    default:
        return errore;
    }
}

Omonimi CercaOmonimi(const dao::Database &dati, const QString &nome, std::int32_t codiceCorrente)
{
    Omonimi o;
    // The heading is there even when nobody is found, so a caller must look at `codici` or
    // `codice`, not at whether the message is empty.
    o.messaggio = QStringLiteral("CLIENTE GIA' ESISTENTE!");
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT CliCodice, CliRagSoc, CliRagSocEstesa FROM Clienti WHERE (CliRagSoc = ?)"),
        dao::RecordsetType::Snapshot, {dao::Value(vb::Trim(nome))});
    for (; !rs.eof(); rs.moveNext()) {
        const auto codice =
            static_cast<std::int32_t>(vb::CLng(ValoreNumerico(rs.field(QStringLiteral("CliCodice")))));
        // Without this a stored client would be reported as his own namesake.
        if (codice == codiceCorrente) continue;
        o.messaggio += QChar(10) + QStringLiteral("codice = ") + QString::number(codice) +
                       QStringLiteral(" - squadra = ") +
                       ValoreTesto(rs.field(QStringLiteral("CliRagSocEstesa")));
        o.codice = codice;
        o.codici.push_back(codice);
    }
    rs.close();
    return o;
}

RigaCliente LeggiRigaCliente(const dao::Database &dati, std::int32_t codice)
{
    // The first column tells the guard over shared rows that the save's transaction read the row
    // again (platform/dao/Guardia.h); what is compared is the rest, the row's identity last: a
    // client deleted and created again under the code is another row, whatever it holds. The save
    // writes nothing under the client: his code is not told as a parent found.
    std::optional<std::vector<dao::Value>> riga = dati.firstRow(
        QStringLiteral("SELECT dao_riga_letta('Clienti', rowid), *, rowid FROM Clienti WHERE CliCodice = ?"),
        {dao::Value(codice)});
    if (!riga) return std::nullopt;
    // With the marker gone, position i of the row is column i of `dati.fields`, which ValoreLetto
    // and AggiornaRigaLetta rely on.
    riga->erase(riga->begin());
    return riga;
}

void AggiornaRigaLetta(const dao::Database &dati, std::int32_t codice, RigaCliente &letta,
                       const QStringList &colonne)
{
    if (!letta) return;
    const RigaCliente ora = LeggiRigaCliente(dati, codice);
    // When the row is gone or has another number of columns the copy stays as read, so the save
    // still meets the difference.
    if (!ora || ora->size() != letta->size()) return;
    const std::vector<dao::FieldInfo> campi = dati.fields(QStringLiteral("Clienti"));
    // The loop ends with the table's columns and so never reaches the rowid at the end: a client
    // created again under the code keeps showing as another row.
    for (std::size_t i = 0; i < campi.size() && i < ora->size(); ++i)
        if (colonne.contains(campi[i].name, Qt::CaseInsensitive)) (*letta)[i] = (*ora)[i];
}

// Finds the column by name, ignoring case; a name not in the table gives Null too.
dao::Value ValoreLetto(const dao::Database &dati, const RigaCliente &letta, const QString &colonna)
{
    if (!letta) return dao::Value::null();
    const std::vector<dao::FieldInfo> campi = dati.fields(QStringLiteral("Clienti"));
    for (std::size_t i = 0; i < campi.size() && i < letta->size(); ++i)
        if (campi[i].name.compare(colonna, Qt::CaseInsensitive) == 0) return (*letta)[i];
    return dao::Value::null();
}

bool CodiceTenutoDallaRiga(const dao::Database &dati, const RigaCliente &letta, const QString &tabella,
                           const QString &codice)
{
    if (!letta) return false;
    // One matching column is enough: the reference must lie in Clienti, its code must belong to
    // `tabella`, and the row read must have held `codice` there.
    for (const RiferimentoCodice &r : RiferimentiCodici())
        if (QLatin1String(r.tabella) == QLatin1String("Clienti") &&
            tabella.compare(QLatin1String(ProprietarioDi(r.codice).tabella), Qt::CaseInsensitive) == 0 &&
            CodiceGiaTenuto(dao::Value(codice), ValoreLetto(dati, letta, QLatin1String(r.colonna))))
            return true;
    return false;
}

// Relies on LeggiRigaCliente leaving the rowid as the last value.
long long IdentitaRigaLetta(const RigaCliente &riga)
{
    return riga && !riga->empty() ? static_cast<long long>(riga->back().toDouble()) : 0LL;
}

ConflittoSalvataggio ConflittoRigaLetta(const RigaCliente &letta, const RigaCliente &ora)
{
    // A row there when none was read (the screen could not read it) is asked about as changed.
    if (!letta) return ora ? ConflittoSalvataggio::Cambiato : ConflittoSalvataggio::Nessuno;
    switch (
        StatoRigaLetta(IdentitaRigaLetta(letta), IdentitaRigaLetta(ora), ora && StessaRiga(*ora, *letta))) {
    case RecordLetto::Stato::Invariato:
        return ConflittoSalvataggio::Nessuno;
    case RecordLetto::Stato::Cambiato:
        return ConflittoSalvataggio::Cambiato;
    case RecordLetto::Stato::Cancellato:
        break;
    }
    return ConflittoSalvataggio::Cancellato;
}

bool CambioProprioCliente(const dao::Database &dati, const RigaCliente &letta, const RigaCliente &ora)
{
    const auto propria = [&dati](long long id) {
        return id > 0 && dao::rigaPropria(dati, QStringLiteral("Clienti"), id);
    };
    const long long prima = IdentitaRigaLetta(letta), dopo = IdentitaRigaLetta(ora);
    if (prima == 0 && dopo == 0) return false;
    // Both ends must be explained by this process. If row 7 was read and row 9 is there now, both
    // must be its own writes; if the rowid is still 7, or the row is gone, 7 alone decides.
    return (prima == 0 || propria(prima)) && (dopo == 0 || dopo == prima || propria(dopo));
}

EsitoSalvataggio SalvaCliente(const dao::Database &dati, const OpzioniSalvataggio &opzioni)
{
    EsitoSalvataggio esito;
    // Kept because a taken free code moves gCodCliente; the later exits that write nothing put it
    // back, so the screen stays on the code it showed.
    const std::int32_t codicePrima = gCodCliente;
    try {
        // Takes the write lock first: the check below and the write see the same row.
        dao::Transaction tx(dati);
        const RigaCliente ora = LeggiRigaCliente(dati, gCodCliente);
        switch (opzioni.attesa) {
        case AttesaSalvataggio::CodiceLibero:
            if (ora) {
                const std::optional<std::int32_t> altro = ProssimoCodiceCliente(dati);
                if (!altro)
                    throw vb::RuntimeError{3022, QStringLiteral("NON CI SONO PIU' CODICI LIBERI PER UN NUOVO "
                                                                "CLIENTE")};
                esito.codicePrevisto = gCodCliente;
                // Set without a conflict: it tells the caller whether the code was taken by this
                // process itself.
                esito.proprio = CambioProprioCliente(dati, std::nullopt, ora);
                gCodCliente = *altro;
            }
            break;
        case AttesaSalvataggio::CodiceNuovo:
            if (ora) esito.conflitto = ConflittoSalvataggio::CodiceUsato;
            break;
        case AttesaSalvataggio::Riga:
            esito.conflitto = ConflittoRigaLetta(opzioni.letta, ora);
            if (esito.conflitto == ConflittoSalvataggio::Cambiato) esito.attuale = ora;
            break;
        }
        // A deletion is the user's own when the row read went by his own hand, whoever made the next.
        if (esito.conflitto != ConflittoSalvataggio::Nessuno)
            esito.proprio = CambioProprioCliente(
                dati, opzioni.letta,
                esito.conflitto == ConflittoSalvataggio::Cancellato ? RigaCliente() : ora);
        // gCodCliente needs no restoring here: the one case that moves it sets no conflict.
        // `riuscito` stays true, as it does for namesakes and missing codes, so a caller must look
        // at those fields too.
        if (esito.conflitto != ConflittoSalvataggio::Nessuno) return esito;
        // A namesake another operator stored since the name box asked: asked again, nothing held.
        if (opzioni.omonimi &&
            opzioni.omonimi->nome.compare(vb::Trim(gCliRagsoc.text()), Qt::CaseInsensitive) == 0) {
            Omonimi o = CercaOmonimi(dati, gCliRagsoc.text(),
                                     opzioni.attesa == AttesaSalvataggio::Riga ? gCodCliente : 0);
            const auto &visti = opzioni.omonimi->codici;
            // Asks again just for a namesake not accepted before: with 12 accepted, finding 12 and
            // 40 asks, while finding none goes on.
            if (std::any_of(o.codici.begin(), o.codici.end(), [&](std::int32_t codice) {
                    return std::find(visti.begin(), visti.end(), codice) == visti.end();
                })) {
                gCodCliente = codicePrima;
                esito = {};
                esito.omonimi = std::move(o);
                return esito;
            }
        }
        // The codes typed or changed in the boxes, as they are stored: another operator may have
        // deleted one since its box was checked. A code the row held when read stays, deleted or not.
        const auto letto = [&](const char *colonna) {
            return ValoreLetto(dati, opzioni.letta, QLatin1String(colonna));
        };
        // Must keep the order of the list passed below: `posizione` 0 is the province, box 9, and
        // 2 is CliRiconosci, box 30.
        static constexpr int kCaselleCodici[] = {9, 29, 30, 31, 32};
        if (const auto assente = CodiceMancante(
                dati,
                {{"Clienti.CliProvincia", dao::Value(vb::Trim(gCliProvincia.text())), letto("CliProvincia")},
                 {"Clienti.CliRelazione", dao::Value(vb::Trim(gCliRelazione.text())), letto("CliRelazione")},
                 {"Clienti.CliRiconosci", dao::Value(vb::Trim(gCliRiconosci.text())), letto("CliRiconosci")},
                 {"Clienti.CliReferenze", dao::Value(vb::Trim(gCliReferenze.text())), letto("CliReferenze")},
                 {"Clienti.CliAttivita", dao::Value(vb::Trim(gCliAttivita.text())), letto("CliAttivita")}})) {
            gCodCliente = codicePrima;
            esito = {};
            esito.errore = kCaselleCodici[assente->posizione];
            return esito;
        }
        dao::Recordset rs = dati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), dao::Value(gCodCliente));
        if (rs.noMatch()) {
            rs.addNew();
            rs.setField(QStringLiteral("CliCodice"), dao::Value(gCodCliente));
            // A client created here stays out of the client lists until it has a movement.
            gCliCategoria = QStringLiteral("ZZZZZ");
            esito.nuovo = true;
        } else {
            rs.edit();
        }
        // Has to follow the branch above, which sets the category that a new row is stored with.
        ScriviRigaCliente(rs);
        rs.update();
        rs.close();
        // Read before the commit: no other operator's change can stand in it.
        esito.scritta = LeggiRigaCliente(dati, gCodCliente);
        tx.commit();
    } catch (const vb::Error &e) {
        gCodCliente = codicePrima;
        esito = {};
        esito.riuscito = false;
        esito.numero = e.number();
        esito.testo = e.text();
        return esito;
    }
    // Uses gCodCliente as the save left it, so for a client moved to another code it is the new
    // code's row that goes.
    dati.execute(QStringLiteral("DELETE FROM ClientiNew WHERE CliCodice = ?"), {dao::Value(gCodCliente)},
                 false);
    return esito;
}

} // namespace nivaro::clienti
