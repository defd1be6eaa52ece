/*
 * Checks the date boxes of the product screen and prepares the rows and the file name of its
 * detail print. The date check gives back an error number, which a separate function turns into
 * the message to show. For the print, the movements of a mandate are first read from the database
 * and then turned into numbered rows with signed amounts. The functions share no state, so the
 * caller carries the results from one to the next.
 */
#include "analyses/engine/StampaMovimentiProdotto.h"

#include "data/TabelleMovimento.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

ErroreCampoProdotto ControllaDataProdotto(int n, const std::array<QString, 8> &testi)
{
    // Number 0 in the empty result means no error; boxes outside the dates get it too.
    if (n < 2 || n > 7) return {};
    // Boxes 2 to 4 are the from-date, 5 to 7 the to-date: day, month, year.
    const int primo = n <= 4 ? 2 : 5;
    // For box 6, primo is 5 and posizione is 1, which makes it a month.
    const int posizione = n - primo;
    const auto testo = [&](int i) { return testi[std::size_t(i)].trimmed(); };
    bool errato = false;
    if (posizione == 0) {
        // Only a rough limit: blank, 0 and 31 pass and 32 fails. Whether the day exists in its
        // month is left to the check on the year box.
        errato = vb::Val(testo(n)) >= 32;
    } else if (posizione == 1) {
        errato = vb::Val(testo(n)) > 12;
    } else {
        const QString data =
            (testo(primo) + QLatin1Char('/') + testo(primo + 1) + QLatin1Char('/') + testo(primo + 2))
                .trimmed();
        // Three blank boxes join into "//", which is accepted as no date.
        errato = data != QStringLiteral("//") && !vb::IsDate(data);
    }
    if (!errato) return {};
    // A wrong date sends the focus back to its day box.
    return {n, posizione == 2 ? primo : n};
}

QString MessaggioCampoProdotto(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("PRODOTTO NON CODIFICATO");
    case 2:
        return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 3:
        return QStringLiteral("MESE INIZIALE ERRATO");
    case 4:
        return QStringLiteral("DATA INIZIALE ERRATA");
    case 5:
        return QStringLiteral("GIORNO FINALE ERRATO");
    case 6:
        return QStringLiteral("MESE FINALE ERRATO");
    case 7:
        return QStringLiteral("DATA FINALE ERRATA");
    default:
        return {};
    }
}

QString FileStampaMovimentiProdotto(const QString &fileModulo, bool soloTotali)
{
    QString file = fileModulo;
    // The upper-case copy serves only the search; the name keeps its own case. "Mov.Rpt" with
    // totals gives "MovT.rpt", and a name without the extension is simply extended.
    const qsizetype punto = file.toUpper().indexOf(QStringLiteral(".RPT"));
    if (punto >= 0) file.truncate(punto);
    if (soloTotali) file += QLatin1Char('T');
    return file + QStringLiteral(".rpt");
}

std::vector<RigaDettaglio> RigheDettaglio(std::int32_t cliente, const QString &nome, const QString &mandato,
                                          const std::vector<MovimentoDettaglio> &movimenti, bool lordo)
{
    std::vector<RigaDettaglio> righe;
    int numero = 0;
    for (const MovimentoDettaglio &m : movimenti) {
        RigaDettaglio r;
        r.numero = ++numero;
        r.cliente = cliente;
        r.nome = nome;
        r.causale = m.causale;
        const bool piu = m.segno == QStringLiteral("+");
        // The letter P hides the direction, which then shows only in the sign of the amount. A
        // type X movement with neither sign gets "-" instead.
        if (m.tipo == QStringLiteral("X") && (piu || m.segno == QStringLiteral("-")))
            r.segno = QStringLiteral("P");
        else
            r.segno = piu ? QStringLiteral("+") : QStringLiteral("-");
        // An amount of 1000 with 10 of fees and 5 of commissions gives 985 net or 1000 gross, and
        // -985 or -1000 when the sign is not "+".
        const double importo = lordo ? m.importo : m.importo - (m.spese + m.commissioni);
        r.importo = piu ? importo : -importo;
        r.mandato = mandato;
        r.data = vb::Format(vb::Date(m.data), QStringLiteral("dd/mm/yy"));
        r.descrizione = m.descrizione;
        r.spese = m.spese;
        r.commissioni = m.commissioni;
        righe.push_back(r);
    }
    return righe;
}

std::vector<MovimentoDettaglio> LeggiMovimentiDettaglio(const dao::Database &dati,
                                                        const QString &tabMovimenti, const QString &mandato,
                                                        std::int32_t dal, std::int32_t al)
{
    const QString t = TabellaMovimentiAmmessa(tabMovimenti);
    // The inner join leaves out movements whose causal is not in TabCausali. The table name has to
    // be joined into the text, while mandate and dates are bound.
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT MovData, MovCausale, MovImporto, MovSpese, MovCommissioni, Descrizione, Tipo, "
                       "Segno FROM ") +
            t + QStringLiteral(" INNER JOIN TabCausali ON ") + t +
            QStringLiteral(".MovCausale = TabCausali.Codice WHERE ") + t +
            QStringLiteral(".MovMandato = ? AND ") + t +
            QStringLiteral(".MovData BETWEEN ? AND ? ORDER BY ") + t + QStringLiteral(".rowid"),
        dao::RecordsetType::Snapshot, {mandato, dal, al});
    // Null and empty figures become 0, so the net amount can be computed without further tests.
    const auto numero = [&](int i) {
        const vb::Variant v = rs.field(i);
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    };
    std::vector<MovimentoDettaglio> movimenti;
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoDettaglio m;
        m.data = numero(0);
        m.causale = rs.field(1).toString();
        m.importo = numero(2);
        m.spese = numero(3);
        m.commissioni = numero(4);
        m.descrizione = rs.field(5).toString();
        // Type and sign are trimmed because RigheDettaglio compares whole strings: "+ " would
        // otherwise be taken for a minus.
        m.tipo = rs.field(6).toString().trimmed();
        m.segno = rs.field(7).toString().trimmed();
        movimenti.push_back(m);
    }
    return movimenti;
}

} // namespace nivaro
