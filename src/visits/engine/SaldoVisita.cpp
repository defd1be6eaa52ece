/*
 * Values what one client holds at a date. One query brings his movements sorted by mandate, and a
 * single pass adds up the units; when the mandate changes, the finished one is priced, rounded and
 * added to the balance. The pass relies on that sort, since a mandate split into two runs would be
 * priced and rounded twice. A vb::Error on the way becomes an Errore result with its message, so
 * the caller must look at the state before using the balance.
 */
#include "visits/engine/SaldoVisita.h"

#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"

namespace nivaro::visite
{

namespace
{

// A Null where the walk needs a text is the runtime's invalid use of Null.
QString TestoRichiesto(const dao::Value &v)
{
    if (v.isNull()) throw vb::RuntimeError{94, QStringLiteral("Invalid use of Null")};
    return v.toString();
}

} // namespace

SaldoVisita CalcolaSaldoCliente(const ParametriSaldoVisita &p)
{
    SaldoVisita esito;
    try {
        // A table name cannot be a bound parameter, so it goes into the SQL text, and only after
        // passing through this check.
        const QString t = TabellaMovimentiAmmessa(p.tabMovimenti);
        const QString intestatari =
            p.marriage
                ? QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? OR CoIntestato = ?")
                : QStringLiteral(
                      "SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1");
        // The holder rows only pick the mandates: a mandate reached through two of them is one.
        const QString sql =
            QStringLiteral(
                "SELECT m.MovMandato, m.MovQuote, c.Segno, c.Tipo, p.Codice, p.Moneta FROM %1 AS m "
                "INNER JOIN Mandati ON Mandati.ManMandato = m.MovMandato "
                "INNER JOIN TabProdotti AS p ON p.Codice = Mandati.ManProdotto "
                "INNER JOIN TabCausali AS c ON c.Codice = m.MovCausale "
                "WHERE m.MovData <= ? AND m.MovMandato IN (%2) ORDER BY m.MovMandato, m.MovData")
                .arg(t, intestatari);
        const dao::Value cliente(static_cast<long long>(p.cliente));
        // Values bind in the order of the question marks: the date stands before the holder
        // subquery, which takes the client once, or twice with marriage.
        dao::Params parametri{dao::Value(static_cast<long long>(p.data)), cliente};
        if (p.marriage) parametri.push_back(cliente);
        dao::Recordset rs = p.dati.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
        dao::Recordset indici;
        const ImpostazioniCambio cambi = CambioDi(p.parametri);

        QString mandato;
        bool aperto = false; // a mandate is being summed
        double quote = 0, indice = 0, cambio = 1;
        // Units are rounded before pricing: 10.1234 units at price 12.5 and rate 1.25 become
        // 10.123, worth 101.23.
        auto chiudiMandato = [&] {
            if (!aperto) return;
            const double q = vb::FormatRound(quote, 3);
            // Dividing doubles by zero would give an infinite or undefined value, not an error,
            // and spoil the sum.
            if (cambio == 0) throw vb::RuntimeError{11, QStringLiteral("Division by zero")};
            esito.saldo += vb::FormatRound(q * indice / cambio, 2);
        };
        for (; !rs.eof(); rs.moveNext()) {
            const QString codice = TestoRichiesto(rs.field(0)).trimmed();
            const QString segno = TestoRichiesto(rs.field(2)).left(1);
            const QString tipo = TestoRichiesto(rs.field(3));
            if (!aperto || codice.compare(mandato, Qt::CaseInsensitive) != 0) {
                // Must run before the lines below overwrite the price, the rate and the units of
                // the mandate just finished.
                chiudiMandato();
                const QString prodotto = campi::testo(rs.field(4)).trimmed();
                // Opened at the first mandate and reused for the rest; a client without movements
                // never opens it.
                if (!indici.isOpen())
                    indici = p.dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
                double euro = 0;
                indice = CalcolaValoreIndice(p.dati, indici, prodotto, p.data, p.parametri.decimali, euro);
                // Prices are in the product's currency; the balance is in euro.
                cambio =
                    CalcolaCambioValuta(p.dati, campi::testo(rs.field(5)).trimmed(), p.data, cambi).valore;
                mandato = codice;
                aperto = true;
                quote = 0;
            }
            const dao::Value q = rs.field(1);
            // The mandate is already open here, so one with only such rows is still priced and
            // adds zero.
            if (tipo.trimmed() == QLatin1String("R") || q.isNull()) continue;
            if (segno == QLatin1String("+"))
                quote += q.toDouble();
            else if (segno == QLatin1String("-"))
                quote -= q.toDouble();
        }
        // No change of code follows the last mandate, so it is closed here. Without movements this
        // does nothing and the balance is a calculated 0.
        chiudiMandato();
        rs.close();
    } catch (const vb::Error &e) {
        esito.stato = SaldoVisita::Stato::Errore;
        // Drops the sum of the mandates already closed, so no partial balance gets out.
        esito.saldo = 0;
        esito.messaggio = QStringLiteral("ERRORE IN CALCOLO SALDO CLIENTE") + QChar(10) +
                          QStringLiteral("Errore: ") + QString::number(e.number()) + QLatin1Char('-') +
                          e.text();
    }
    return esito;
}

} // namespace nivaro::visite
