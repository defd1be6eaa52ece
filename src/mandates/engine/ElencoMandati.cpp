/*
 * Reads holder rows joined to their mandates, lays them out as fixed-width text, and links a
 * client to a mandate as holder. The two searches return plain rows, and the text functions build
 * the heading and the lines from them without touching the database. Heading and lines share one
 * width calculation, so they line up only when called with the same maximum code length. The
 * linking is the path that writes: it reads the mandate and its holders, asks its question, and
 * then opens a transaction in which it checks that what it read still holds.
 */
#include "mandates/engine/ElencoMandati.h"

#include "common/DaAltri.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/RicercaDigitata.h"
#include "data/RigaCliente.h"
#include "mandates/engine/RigheMandato.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

namespace
{

// Cuts or pads to exactly the width. The width is clamped first because QString::left returns the
// whole string for a negative count.
QString Colonna(const QString &t, int larghezza)
{
    return t.left(std::max(0, larghezza)).leftJustified(std::max(0, larghezza), QLatin1Char(' '));
}

// A number wider than the column is not cut: it pushes the rest of the line to the right, so no
// digit is lost.
QString Destra(long long n, int larghezza)
{
    return QString::number(n).rightJustified(larghezza, QLatin1Char(' '));
}

QString Spazi(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}

QString Nome(const dao::Value &v)
{
    return v.isNull() ? QStringLiteral("???") : campi::testo(v).trimmed();
}

} // namespace

std::vector<RigaMandato> CercaMandati(const dao::Database &dati, const FiltroMandati &f)
{
    std::vector<RigaMandato> righe;
    // vuoto() tests the same three conditions as the blocks below, so past this line at least one
    // of them is added and the WHERE has something after it.
    if (f.vuoto()) return righe;
    // Each condition is added together with its values, since the placeholders are bound by
    // position.
    QStringList condizioni;
    dao::Params params;
    if (!f.prefisso.trimmed().isEmpty()) {
        const CondizioneDigitata codice =
            CondizioneRicercaDigitata(QStringLiteral("co.CoMandato"), f.prefisso.trimmed());
        condizioni << codice.sql;
        params.push_back(codice.modello);
    }
    if (f.cliente > 0) {
        // The client's own rows and those where he is the real holder.
        condizioni << QStringLiteral("(co.CoCliente = ? OR co.CoIntestato = ?)");
        params.push_back(dao::Value(static_cast<long long>(f.cliente)));
        params.push_back(dao::Value(static_cast<long long>(f.cliente)));
    }
    if (!f.tipo.trimmed().isEmpty()) {
        condizioni << QStringLiteral("m.ManMappa = ?");
        params.push_back(f.tipo.trimmed().left(1));
    }
    // One result per holder row, so a mandate with two matching holders comes twice. The INNER
    // JOIN drops holder rows without a mandate; the LEFT JOINs keep those whose client is gone. No
    // order is requested.
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT co.CoMandato, co.CoCliente, co.CoIntestato, m.ManProdotto, m.ManScadenza, "
                       "c1.CliRagsoc, c2.CliRagsoc FROM Cointestatari co "
                       "INNER JOIN Mandati m ON co.CoMandato = m.ManMandato "
                       "LEFT JOIN Clienti c1 ON c1.CliCodice = co.CoCliente "
                       "LEFT JOIN Clienti c2 ON c2.CliCodice = co.CoIntestato WHERE ") +
            condizioni.join(QStringLiteral(" AND ")),
        dao::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        RigaMandato r;
        r.mandato = campi::testo(rs.field(0));
        r.cliente = static_cast<std::int32_t>(campi::numero(rs.field(1)));
        r.intestato = static_cast<std::int32_t>(campi::numero(rs.field(2)));
        r.prodotto = campi::testo(rs.field(3));
        r.scadenza = static_cast<std::int32_t>(campi::numero(rs.field(4)));
        r.nome = Nome(rs.field(5));
        if (r.intestato >= 1) r.nomeIntestato = Nome(rs.field(6));
        righe.push_back(std::move(r));
    }
    rs.close();
    return righe;
}

// The subquery picks the mandates with more than one holder row, and the loop folds their rows
// into one entry per mandate. Rows A/5, A/9, B/2, B/7 give two entries of two holders each.
std::vector<RigaCointestati> MandatiCointestati(const dao::Database &dati)
{
    std::vector<RigaCointestati> righe;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT co.CoMandato, co.CoCliente, c.CliRagsoc FROM Cointestatari co "
                       "LEFT JOIN Clienti c ON c.CliCodice = co.CoCliente WHERE co.CoMandato IN "
                       "(SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING Count(*) > 1) "
                       "ORDER BY co.CoMandato, co.CoCliente"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString mandato = campi::testo(rs.field(0));
        // Looks only at the last entry, so it needs the rows of a mandate next to each other, as
        // the ORDER BY gives them. The second sort key puts the highest client code last, which is
        // what ultimo() returns.
        if (righe.empty() || righe.back().mandato.compare(mandato, Qt::CaseInsensitive) != 0)
            righe.push_back({mandato, {}});
        righe.back().intestatari.emplace_back(static_cast<std::int32_t>(campi::numero(rs.field(1))),
                                              Nome(rs.field(2)));
    }
    rs.close();
    return righe;
}

// The three widths add up to 63 whatever the code length, so the columns after them keep their
// place. For 9: 51 / 2 = 25.5 rounds to 26, and 63 - 26 - 9 leaves 28. For 11: 24.5 rounds to 24,
// which leaves 28 again.
ColonneElenco ColonneMandati(int l)
{
    ColonneElenco c;
    c.mandato = l;
    c.nome = static_cast<int>(std::nearbyint((60.0 - l) / 2)); // the default rounding: halves to even
    c.reale = 63 - c.nome - l;
    return c;
}

QString TitoloElencoMandati(int l)
{
    // Each pad is the column's width plus one blank, less the heading's own letters: for a length
    // of 9, 7 letters and 3 blanks cover the code and the blank after it. From 6 to 20 the heading
    // is 87 characters long.
    const ColonneElenco c = ColonneMandati(l);
    // Lengths outside the usual 6 to 20 leave no negative padding.
    return QStringLiteral("MANDATO") + Spazi(c.mandato - 6) + QStringLiteral("CODICE ") +
           QStringLiteral("NOMINATIVO CLIENTE") + Spazi(c.nome - 17) +
           QStringLiteral("REALE INTEST. (Marriage)") + Spazi(c.reale - 23) +
           QStringLiteral("PROD  SCADENZA");
}

QString TestoRigaMandato(const RigaMandato &r, int l)
{
    const ColonneElenco c = ColonneMandati(l);
    // A mandate without expiry gets 8 blanks, the length of dd/mm/yy, so the line keeps its
    // length.
    const QString scadenza =
        r.scadenza > 0 ? vb::Format(vb::Date(static_cast<double>(r.scadenza)), QStringLiteral("dd/mm/yy"))
                       : Spazi(8);
    return Colonna(r.mandato, c.mandato) + QLatin1Char(' ') + Destra(r.cliente, 7) + QLatin1Char(' ') +
           Colonna(r.nome, c.nome) + Colonna(r.intestato >= 1 ? r.nomeIntestato : QString(), c.reale) +
           QLatin1Char(' ') + Colonna(r.prodotto, 5) + QLatin1Char(' ') + scadenza;
}

QString TestoRigaCointestati(const RigaCointestati &r, int l)
{
    QString t = r.mandato.left(l) + QLatin1Char(' ');
    for (std::size_t i = 0; i < r.intestatari.size(); ++i) {
        if (i > 0) t += QStringLiteral("; ");
        t += Destra(r.intestatari[i].first, 7) + QLatin1Char(' ') + Colonna(r.intestatari[i].second, 20);
    }
    return t;
}

QString ControllaCodiceMandato(const QString &codice, int minimo, int massimo)
{
    const int n = static_cast<int>(codice.trimmed().size());
    // An empty code passes, and both limits are allowed: with 6 to 9, codes of 6 and 9 characters
    // pass and one of 5 gets the message.
    if (n == 0 || (n >= minimo && n <= massimo)) return QString();
    return QStringLiteral("MANDATO FORMALMENTE RERRATO") + QChar(10) +
           QStringLiteral("minimo %1 e massimo %2 caratteri").arg(minimo).arg(massimo);
}

EsitoCollegamento CollegaIntestatario(const dao::Database &dati, const QString &mandato, std::int32_t cliente,
                                      long long identitaCliente, int l, const Chiedi &chiedi)
{
    EsitoCollegamento e;
    // The code cut to the maximum length, as the holder row keeps it: the mandate's row and its holder
    // row name the same mandate.
    const QString codice = l > 0 ? mandato.trimmed().left(l) : mandato.trimmed();
    const dao::Value chi(static_cast<long long>(cliente));
    try {
        // The mandate and the holders the question is about.
        long long identitaMandato =
            IdentitaRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice);
        const RecordLetto intestatari = RecordLetto::leggi(dati, QStringLiteral("Cointestatari"),
                                                           {QStringLiteral("CoMandato")}, {codice});
        const auto primo = dati.firstRow(
            QStringLiteral(
                "SELECT CoCliente FROM Cointestatari WHERE CoMandato = ? ORDER BY CoCliente LIMIT 1"),
            {codice});
        // The lowest client code stands for the holders: there is no question for a mandate
        // without holders or when that code is the client's own. A client who is already a holder
        // is still asked about if a lower code comes first.
        if (primo && (*primo)[0].toLong() != cliente &&
            Risposta(chiedi, Avviso{QStringLiteral("Confermi la cointestazione indicata"),
                                    vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                    QStringLiteral("COINTESTATO")}) != vb::vbYes) {
            e.annullato = true;
            return e;
        }
        // Opened after the answer, so this transaction does not stay open while the user decides.
        dao::Transaction t(dati);
        if (!RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), chi, identitaCliente)) {
            e.rifiuto =
                MessaggioClienteCancellato(dati, static_cast<std::int32_t>(cliente), identitaCliente) +
                QChar(10) + QStringLiteral("MODIFICHE NON SALVATE");
            return e;
        }
        // The holders and the mandate were read at the click, with only the question since.
        if (const RecordLetto::Controllo k = intestatari.controlla(dati);
            k.stato != RecordLetto::Stato::Invariato) {
            e.rifiuto = QStringLiteral("I COINTESTATARI DEL MANDATO ") + codice +
                        QStringLiteral(" SONO STATI MODIFICATI") + DaUnAltroUtente(k.proprio) +
                        QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                        QStringLiteral("MODIFICHE NON SALVATE");
            return e;
        }
        // `identita`: the row whose own write by this process would make the change the user's.
        const auto mandatoCambiato = [&](const char *come, long long identita) {
            e.rifiuto = QStringLiteral("IL MANDATO ") + codice + QLatin1String(come) +
                        DaUnAltroUtente(dao::rigaPropria(dati, QStringLiteral("Mandati"), identita)) +
                        QChar(10) + QStringLiteral("MODIFICHE NON SALVATE");
            return e;
        };
        // A mandate read is the row the question read; a code that had none gets its row now, and
        // one another operator wrote meanwhile is not taken for it.
        if (identitaMandato > 0) {
            if (!RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice,
                            identitaMandato))
                return mandatoCambiato(" E' STATO CANCELLATO", identitaMandato);
        } else {
            // A false return is read as a row already under the code, although none was found
            // before the question; its identity is looked up for the message.
            if (!CreaMandatoVuoto(dati, codice))
                return mandatoCambiato(
                    " E' STATO INSERITO NEL FRATTEMPO",
                    IdentitaRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice));
            e.nuovoMandato = true;
            identitaMandato =
                IdentitaRiga(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice);
        }
        // When the pair is already there nothing is added, and the link still ends without error.
        if (!dati.firstRow(
                QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                {codice, chi})) {
            // The holder row hangs on the mandate found or written just above.
            (void)RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice,
                             identitaMandato);
            AggiungiIntestatario(dati, codice, cliente);
        }
        t.commit();
    } catch (const vb::Error &err) {
        // The flag may be set already when a later step fails; the blank row was not committed, so
        // the flag is taken back.
        e.nuovoMandato = false;
        e.errore = QString::number(err.number()) + QStringLiteral(": ") + err.text();
    }
    return e;
}

} // namespace nivaro
