/*
 * Reads one mandate from the table Mandati, saves single fields of it, and prepares the texts and
 * choices the situation screen shows for it. The four saves go through scriviComeLetto, which runs
 * scriviMandato inside the check against the field as read, so the caller must first obtain that
 * field with LeggiCampoMandato. The state and identifier readings repeat a failed pass through
 * conRiprova and report a final failure as text in their result. LeggiCampoMandato and the coupon
 * functions catch nothing, so their errors reach the caller. The pop-up, details and liquidation
 * functions work on their arguments alone.
 */
#include "situation/engine/AzioniMandato.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "valuation/RateoCedola.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nivaro
{

namespace
{

QString testoErrore(const QString &messaggio, const vb::Error &e)
{
    return messaggio + QChar(10) + QString::number(e.number()) + QStringLiteral(": ") + e.text();
}

// Seek works on a table-type recordset with a current index, so both are set here before the
// callers search by code.
dao::Recordset apriMandati(const dao::Database &dati)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    return rs;
}

// Writes one field of the mandate found by its key; the row's closed flag comes back with it.
EsitoMandato scriviMandato(const dao::Database &dati, const QString &mandato, const QString &campo,
                           const QString &valore)
{
    EsitoMandato esito;
    const QString codice = mandato.trimmed();
    try {
        dao::Recordset rs = apriMandati(dati);
        rs.seek(QStringLiteral("="), codice);
        // Leaves riuscito false with a message, which makes scriviComeLetto abandon its
        // transaction.
        if (rs.noMatch()) {
            esito.errore = QStringLiteral("MANDATO '") + codice + QStringLiteral("' INESISTENTE");
            return esito;
        }
        rs.edit();
        rs.setField(campo, valore);
        rs.update();
        // Read after the update, so that a change of ManChiuso itself reports the new state.
        esito.chiuso = !campi::testo(rs.field(QStringLiteral("ManChiuso"))).trimmed().isEmpty();
        rs.close();
        // Set last: an error in any step above, closing included, leaves the result unsuccessful.
        esito.riuscito = true;
    } catch (const vb::Error &e) {
        esito.errore = testoErrore(
            QStringLiteral("ERRORE IN AGGIORNAMENTO DEL MANDATO '") + codice + QStringLiteral("'"), e);
    }
    return esito;
}

// scriviMandato while the field is as `letto` holds it, in one transaction with the check.
EsitoMandato scriviComeLetto(const dao::Database &dati, const QString &mandato, const QString &campo,
                             const QString &valore, RecordLetto &letto, const QString &domanda,
                             const Chiedi &chiedi)
{
    // When the check ends without running the write, riuscito stays false and errore empty;
    // comeLetto is then what tells the caller why.
    EsitoMandato esito;
    const QString codice = mandato.trimmed();
    const ScritturaComeLetta s{QStringLiteral("IL MANDATO ") + codice, domanda,
                               QStringLiteral("MODIFICHE NON SALVATE")};
    try {
        esito.comeLetto = ScriviComeLetto(
            dati, letto, s,
            [&] {
                // Replaces the whole result, which is why comeLetto is assigned from the return
                // value, after the write has run.
                esito = scriviMandato(dati, codice, campo, valore);
                // Nothing of a failed write is kept.
                if (!esito.riuscito) throw vb::Error(0, QString());
            },
            chiedi);
    } catch (const vb::Error &e) {
        // A message from scriviMandato is kept, since the error thrown after it carries no text.
        // An empty one means that the check or the transaction itself failed.
        if (esito.errore.isEmpty())
            esito.errore = testoErrore(
                QStringLiteral("ERRORE IN AGGIORNAMENTO DEL MANDATO '") + codice + QStringLiteral("'"), e);
        // The write may have succeeded before the error came, so its success must be withdrawn.
        esito.riuscito = false;
    }
    return esito;
}

// Runs a reading step, again after a failure, at most `tentativi` times in all; a field missing
// from the table is not cured by reading again and reaches the caller at once.
void conRiprova(int tentativi, const std::function<void()> &passo)
{
    for (int giro = 1;; ++giro) {
        try {
            passo();
            return;
        } catch (const vb::Error &e) {
            // With 3 attempts the first two failures are swallowed and the third is thrown on; 0
            // or a negative number counts as one attempt. The step starts from its beginning each
            // time, so it must bear being repeated.
            if (e.number() == dao::err::ItemNotFound || giro >= std::max(tentativi, 1)) throw;
        }
    }
}

} // namespace

// Later tests override earlier ones, so their order is the precedence. With both flags set, type 4
// and a number give "c"; the same mandate with a blank number gives "*".
QString SegnoTipoMandato(bool pac, bool das, int tipo, const QString &contraente)
{
    QString segno = QStringLiteral(" ");
    if (pac) segno = QStringLiteral("p");
    if (das) segno = QStringLiteral("d");
    if (pac && das) segno = QStringLiteral("*");
    if ((tipo == 1 || tipo == 4) && !contraente.trimmed().isEmpty()) segno = QStringLiteral("c");
    return segno;
}

// A code "12 " with the marks "=", "c" and "X" gives "12=cX".
QString CellaMandato(const QString &mandato, const SegniMandato &segni)
{
    return mandato.trimmed() + segni.note + segni.tipo + segni.chiuso;
}

// Works in two stages: the row of Mandati, with retries, then the periodic payments, which the
// type mark also needs. If the first stage fails, the second is skipped and the type and closed
// marks are not worked out. A mandate that is not found does go through the second stage; chiuso
// keeps its default true, so it gets the "X" and "&DAS" is hidden.
StatoMandato LeggiStatoMandato(const dao::Database &dati, const QString &mandato, int tentativi)
{
    StatoMandato s;
    const QString codice = mandato.trimmed();
    try {
        conRiprova(tentativi, [&] {
            dao::Recordset rs = apriMandati(dati);
            rs.seek(QStringLiteral("="), codice);
            // Leaves the reading step alone, not the function: the periodic payments are still
            // looked up.
            if (rs.noMatch()) return;
            // Set before the fields are read, so it can be true even when errore is filled.
            s.trovato = true;
            s.note = campi::testo(rs.field(QStringLiteral("ManNote")), QStringLiteral(" "));
            if (!s.note.trimmed().isEmpty()) s.segni.note = QStringLiteral("=");
            s.das = !campi::testo(rs.field(QStringLiteral("ManDAS"))).trimmed().isEmpty();
            s.tipo = static_cast<int>(campi::numero(rs.field(QStringLiteral("ManTipo"))));
            s.contraente = campi::testo(rs.field(QStringLiteral("ManContraente"))).trimmed();
            s.chiuso = !campi::testo(rs.field(QStringLiteral("ManChiuso"))).trimmed().isEmpty();
            rs.close();
        });
    } catch (const vb::Error &e) {
        // For a missing field errore stays empty and no message is due. The fields read after the
        // missing one keep their defaults, among them chiuso as true.
        s.dasVisibile = false;
        if (e.number() != dao::err::ItemNotFound)
            s.errore = testoErrore(
                QStringLiteral("ERRORE IN LETTURA DEL MANDATO '") + codice + QStringLiteral("'"), e);
        return s;
    }

    try {
        // Asks only whether a row exists; the code is passed as a parameter, and a failure is not
        // retried.
        s.pac =
            dati.firstRow(QStringLiteral("SELECT PacMandato FROM MandatiPac WHERE PacMandato = ?"), {codice})
                .has_value();
    } catch (const vb::Error &) {
        s.pac = false; // without the periodic-payments table no mandate has them
    }
    s.segni.tipo = SegnoTipoMandato(s.pac, s.das, s.tipo, s.contraente);
    if (s.chiuso) s.segni.chiuso = QStringLiteral("X");
    s.segni.das = s.das;
    s.segni.pac = s.pac;
    s.dasVisibile = !s.chiuso;
    return s;
}

// campo enters the SQL text as it stands, so it must be the name of a field of Mandati, and the
// same one the save will write: "ManNote" for SalvaNoteMandato, for example.
RecordLetto LeggiCampoMandato(const dao::Database &dati, const QString &mandato, const QString &campo)
{
    // The row narrowed to its key and the one field: another field changed meanwhile is no
    // conflict for a save that writes this one alone.
    return RecordLetto::leggi(
        dati, QStringLiteral("(SELECT ManMandato, ") + campo + QStringLiteral(" FROM Mandati)"),
        {QStringLiteral("ManMandato")}, {mandato.trimmed()});
}

// Only a text of length zero is replaced by the blank; one made of several blanks is stored as
// typed, and LeggiStatoMandato gives neither the notes mark.
EsitoMandato SalvaNoteMandato(const dao::Database &dati, const QString &mandato, const QString &note,
                              RecordLetto &letto, const QString &domanda, const Chiedi &chiedi)
{
    return scriviComeLetto(dati, mandato, QStringLiteral("ManNote"),
                           note.isEmpty() ? QStringLiteral(" ") : note, letto, domanda, chiedi);
}

// Returns 0 also when the field is absent or is not a text field, so the caller has to take 0 as
// no known limit, not as a width.
int LarghezzaNumeroCC(const dao::Database &dati)
{
    try {
        for (const dao::FieldInfo &f : dati.fields(QStringLiteral("Mandati")))
            if (f.name.compare(QLatin1String("ManContraente"), Qt::CaseInsensitive) == 0)
                return f.type == dao::FieldType::Text ? f.size : 0;
    } catch (const dao::Error &) {
        // Not readable: the box keeps no limit of its own and the save says what is wrong.
    }
    return 0;
}

// An empty number is passed on as an empty text, without the substitute blank used for the notes;
// SegnoTipoMandato then no longer gives the "c".
EsitoMandato SalvaNumeroCC(const dao::Database &dati, const QString &mandato, const QString &numero,
                           RecordLetto &letto, const Chiedi &chiedi)
{
    return scriviComeLetto(dati, mandato, QStringLiteral("ManContraente"), numero.trimmed(), letto,
                           QStringLiteral("SALVO COMUNQUE IL NUMERO DI C/C?"), chiedi);
}

// The readings take any non-blank content of ManDAS as set, so clearing the flag has to write a
// blank.
EsitoMandato ImpostaDasMandato(const dao::Database &dati, const QString &mandato, bool das,
                               RecordLetto &letto, const Chiedi &chiedi)
{
    return scriviComeLetto(dati, mandato, QStringLiteral("ManDAS"),
                           das ? QStringLiteral("S") : QStringLiteral(" "), letto,
                           QStringLiteral("SALVO COMUNQUE IL DAS?"), chiedi);
}

// On success chiuso in the result comes from the row after the write, not from the argument.
EsitoMandato ImpostaChiusoMandato(const dao::Database &dati, const QString &mandato, bool chiuso,
                                  RecordLetto &letto, const Chiedi &chiedi)
{
    return scriviComeLetto(dati, mandato, QStringLiteral("ManChiuso"),
                           chiuso ? QStringLiteral("S") : QStringLiteral(" "), letto,
                           chiuso ? QStringLiteral("CHIUDO COMUNQUE IL MANDATO?")
                                  : QStringLiteral("RIAPRO COMUNQUE IL MANDATO?"),
                           chiedi);
}

IdMandato LeggiUIdMandato(const dao::Database &dati, const QString &mandato, int tentativi)
{
    IdMandato r;
    const QString codice = mandato.trimmed();
    try {
        conRiprova(tentativi, [&] {
            // Each attempt starts from defaults, so nothing read by a failed attempt is mixed into
            // the next one.
            r = IdMandato();
            dao::Recordset rs = apriMandati(dati);
            rs.seek(QStringLiteral("="), codice);
            // An unknown mandate returns the defaults with no error, just as a missing ManUId
            // field does; the caller cannot tell the two apart.
            if (rs.noMatch()) return;
            r.identificativo = campi::testo(rs.field(QStringLiteral("ManUId")), QStringLiteral(" "));
            if (!campi::testo(rs.field(QStringLiteral("ManDAS"))).trimmed().isEmpty()) r.das = 1;
            rs.close();
        });
    } catch (const vb::Error &e) {
        if (e.number() != dao::err::ItemNotFound)
            r.errore = testoErrore(
                QStringLiteral("ERRORE IN LETTURA DEL MANDATO '") + codice + QStringLiteral("'"), e);
    }
    return r;
}

VociPopup PreparaPopup(int tipo, bool chiuso, const QString &prodotto, const QString &vitaRiv,
                       const QString &rasBank)
{
    VociPopup v;
    // Types 1 and 4 offer the current-account number in place of DAS, whether the mandate is open
    // or closed.
    if (tipo == 4 || tipo == 1) {
        v.das = false;
        v.numeroCC = true;
        v.didascalia0 = QStringLiteral("mand. C/C");
        v.didascalia1 = QStringLiteral("Varie/IBAN");
    } else {
        v.das = !chiuso;
        v.didascalia0 = QStringLiteral("Contraente");
        v.didascalia1 = QStringLiteral("Assicurato");
    }
    // Whole codes of the two lists: a code that only ends another one is not in them.
    const QString p = prodotto.trimmed();
    // A blank product must not be compared, because it would match an empty piece of the lists.
    if (!p.isEmpty()) {
        // The lists are joined before the split and the piece after the last bar is ignored, so
        // each code needs its closing bar, the last one of vitaRiv included. "10|20|" and "30|"
        // give 10, 20, 30 and an empty piece that is skipped; product "0" matches none of them.
        const QStringList voci = (vitaRiv + rasBank).split(u'|');
        for (qsizetype i = 0; i + 1 < voci.size(); ++i)
            if (voci[i].trimmed() == p) v.liquidazione = true;
    }
    v.chiudi = chiuso ? QStringLiteral("&Apri il mandato") : QStringLiteral("&Chiudi il mandato");
    return v;
}

DettagliMandato PreparaDettagli(const QString &contraente, const QString &assicurato, bool das, bool pac,
                                const QString &note, const QString &cedola)
{
    DettagliMandato d;
    d.contraente = contraente.trimmed().isEmpty() ? QStringLiteral(" ") : contraente;
    d.assicurato = assicurato.trimmed().isEmpty() ? QStringLiteral(" ") : assicurato;
    if (das) d.extra = QStringLiteral("DAS ");
    if (pac) d.extra += QStringLiteral("PAC");
    d.note = note;
    d.cedola = cedola;
    const bool conNote = !note.trimmed().isEmpty();
    const bool conCedola = !cedola.trimmed().isEmpty();
    // Each line shown adds 210 twips to the base: 520 with neither, 730 with one, 940 with both.
    d.altezza = conNote && conCedola ? 940 : (conNote || conCedola ? 730 : 520);
    d.cedolaSulleNote = conCedola && !conNote;
    return d;
}

// A coupon falling on the end date itself counts, and the ascending order makes the first row the
// nearest one. With no row, date and amount stay 0, which TestoCedola relies on.
Cedola ProssimaCedola(const dao::Database &dati, const QString &mandato, std::int32_t dataFine)
{
    Cedola c;
    const auto riga =
        dati.firstRow(QStringLiteral("SELECT CeData, CeImporto FROM Cedole WHERE CeMandato = ? AND "
                                     "CeData >= ? AND CeStato = 1 ORDER BY CeData ASC"),
                      {mandato.trimmed(), dao::Value(static_cast<long long>(dataFine))});
    if (riga) {
        // Dates are day serials; the floor drops a time of day stored with them.
        c.data = static_cast<std::int32_t>(std::floor(campi::numero((*riga)[0])));
        c.importo = campi::numero((*riga)[1]);
    }
    return c;
}

QString TestoCedola(const dao::Database &dati, const QString &prodotto, const QString &mandato,
                    std::int32_t dataInizio, std::int32_t dataFine)
{
    if (prodotto.trimmed().isEmpty()) return QString();
    const Cedola c = ProssimaCedola(dati, mandato, dataFine);
    // The product is positive only with both a date and an amount above zero, so one test covers a
    // coupon not found and one without an amount. It comes before the accrual, which is then not
    // calculated for nothing.
    if (!(c.data * c.importo > 0)) return QString();
    const double rateo = calcolaRateoCedola(dati, mandato.trimmed(), dataInizio, dataFine, 1);
    return QStringLiteral("Rateo:  ") + vb::Format(rateo, QStringLiteral("#0.00")) +
           QStringLiteral("   Prossima cedola:  ") +
           vb::Format(vb::Date(c.data), QStringLiteral("dd/mm/yy")) + QStringLiteral("   importo:  ") +
           vb::Format(c.importo, QStringLiteral("#0.00"));
}

// "015|020" gives "015"; "|020" and a blank setting both give "004".
QString CausaleLiquidazione(const QString &causali0)
{
    const QString causale = causali0.trimmed().section(u'|', 0, 0).trimmed();
    return causale.isEmpty() ? QStringLiteral("004") : causale;
}

// The texts go in as given, neither trimmed nor formatted, so the date and the balance must arrive
// ready to show.
QString ConfermaLiquidazione(const QString &mandato, const QString &data, const QString &causale,
                             const QString &saldo)
{
    return QStringLiteral("saldo: ") + mandato + QStringLiteral(" il>") + data + QStringLiteral(" ") +
           causale + QStringLiteral(" ") + saldo;
}

} // namespace nivaro
