/*
 * Gathers the movements of one client or of a whole group into MovMovBC, turns them into six
 * amounts per risk class and stages the rows to print. StampaDifferenziale drives the run: the
 * table is emptied once, each client's rows are added to those of the clients before, and the walk
 * starts only when every client is in. Classi reads the table in mandate order, sums one mandate
 * at a time and splits the sums over the classes, and Metti derives the printed figures from them.
 * A vb::Error raised on the way comes back as an outcome with a message.
 */
#include "statements/engine/Differenziale.h"

#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Dao.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "statements/engine/BuoniCattivi.h"
#include "statements/engine/MovimentiLavoro.h"
#include "statements/engine/RegoleEstratto.h"
#include "valuation/SaldoCliente.h"

#include <optional>
#include <vector>

namespace nivaro
{

namespace
{

const QString kTabella = QStringLiteral("MovMovBC");

// Metti rounds each figure with this before using it in the next one, so that the printed figures
// add up among themselves to the cent.
double centesimi(double valore)
{
    return vb::FormatRound(valore, 2);
}

// The group number wins over the client: when it is not 0, r.cliente plays no part in the choice.
std::vector<std::int32_t> Clienti(const RichiestaDifferenziale &r)
{
    if (r.gruppo == 0) return {r.cliente};
    return MembriGruppo(r.dati, r.gruppo);
}

// The period's movements and the opening positions of one client; "" when done, else the message.
QString CopiaCliente(const RichiestaDifferenziale &r, std::int32_t cliente)
{
    // Must be read before the copy: ScartaSaldiDoppi gets it below to tell this client's new rows
    // from those of the members gathered earlier.
    const long long ultimoPrima = UltimoCodiceLavoro(r.work, kTabella);
    RichiestaMovimentiLavoro m;
    m.dati = r.dati;
    m.work = r.work;
    m.tabella = kTabella;
    m.tabMovimenti = r.tabMovimenti;
    m.cliente = cliente;
    m.marriage = r.marriage;
    m.dal = r.dal;
    m.al = r.al;
    m.tipoEC = r.tipoEC;
    // The rows of the members pile up in one table, which StampaDifferenziale has emptied before
    // the first of them; emptying it again here would lose the earlier members.
    m.svuota = false;
    m.saldiIniziali = true;
    m.tipoEstrattoSaldi = r.tipoEC;
    m.saldiDal = r.dal;
    m.saldiAl = r.al;
    m.oggi = r.oggi;
    m.parametri = r.parametri;
    const EsitoMovimentiLavoro e = CreaMovimentiLavoro(m);
    if (!e.riuscito()) return e.messaggio;
    // A mandate co-held with a member already gathered keeps its first opening position.
    ScartaSaldiDoppi(r.work, kTabella, ultimoPrima);
    return QString();
}

// The class amounts of MovMovBC; `righe` tells whether any classed movement was there.
std::array<MovimentiClasse, 10> Classi(const RichiestaDifferenziale &r, const ValutazioneClassi &v,
                                       bool &righe)
{
    // The movement code in the order keeps a movement's holder copies next to each other.
    dao::Cursor rs = r.work.openCursor(
        QStringLiteral(
            "SELECT TabProdotti.Codice, TabProdotti.BuoniCattivi, TabProdotti.Moneta, TabCausali.Segno, "
            "TabCausali.Tipo, %1.MovCodice, %1.MovMandato, %1.MovImporto, %1.MovSpese, "
            "%1.MovCommissioni, %1.MovQuote, %1.MovCausale, %1.MovDataBc FROM %1 "
            "INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale "
            "INNER JOIN Cointestatari ON Cointestatari.CoMandato = %1.MovMandato "
            "INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato "
            "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
            "INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
            "WHERE TabProdotti.BuoniCattivi > '0' "
            "ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice")
            .arg(kTabella));
    // Ten places let the class digit serve as the index; Metti prints places 1 to 9.
    std::array<MovimentiClasse, 10> classi{};
    MovimentiClasse corrente;
    double quote = 0;
    QString mandato, prodotto, moneta;
    int classe = 0;
    std::optional<long long> codicePrima;
    // Values the mandate just walked, splits its six amounts over the classes and clears the sums
    // for the next one. It reads prodotto, classe and moneta by reference, so it must run while
    // they still describe the mandate being closed.
    auto chiudiMandato = [&] {
        // The closing balance comes from the units, not from the amounts: 100 units at an index of
        // 12.5 give 1250. For a currency other than the euro the rate divides, so a rate of 1.25
        // makes that 1000; a rate of 0 or less leaves the balance undivided.
        double saldo = quote * v.indice(prodotto, v.dataFine);
        if (moneta != v.codEuro) {
            const double cambio = v.cambio(moneta, v.dataFine);
            if (cambio > 0) saldo /= cambio;
        }
        corrente.saldo = centesimi(saldo);
        const std::array<double MovimentiClasse::*, 6> importi{
            &MovimentiClasse::saldo,     &MovimentiClasse::iniziale,     &MovimentiClasse::versato,
            &MovimentiClasse::prelevato, &MovimentiClasse::trasfEntrata, &MovimentiClasse::trasfUscita};
        // One mandate may feed several classes, and several mandates the same class, hence the +=
        // into the same field of the class that RipartisciClasse names.
        for (const auto campo : importi)
            RipartisciClasse(v, prodotto, classe, corrente.*campo,
                             [&](int c, double x) { classi[std::size_t(c)].*campo += x; });
        corrente = MovimentiClasse{};
        quote = 0;
    };
    // Taken before the walk, because the cursor stands at its end afterwards whether or not it
    // held rows.
    righe = !rs.eof();
    for (; !rs.eof(); rs.moveNext()) {
        const long long codice = static_cast<long long>(campi::numero(rs.field(5)));
        // The join on Cointestatari returns a movement once per holder: with three holders,
        // movement 812 comes three times and counts once. Without this check the units and the
        // flows of co-held mandates would be multiplied.
        if (codicePrima && *codicePrima == codice) continue;
        codicePrima = codice;
        const QString questo = campi::testo(rs.field(6));
        // A new mandate closes the previous one before the lines below overwrite its product,
        // class and currency.
        if (!mandato.isEmpty() && mandato != questo) chiudiMandato();
        mandato = questo;
        prodotto = campi::testo(rs.field(0));
        classe = vb::ValOrZero<int>(campi::testo(rs.field(1)).left(1));
        moneta = campi::testo(rs.field(2));
        const QString segno = campi::testo(rs.field(3));
        const QString tipo = campi::testo(rs.field(4)).trimmed();
        const double importo = campi::numero(rs.field(7));
        const double costi = campi::numero(rs.field(8)) + campi::numero(rs.field(9));
        // For products in lire the amount itself stands as the number of units, so their balance
        // is the amount times the index.
        const double unita = moneta == r.parametri.codLire ? importo : campi::numero(rs.field(10));
        const QString causale = campi::testo(rs.field(11));
        const double dataBc = campi::numero(rs.field(12));
        // With the net choice an amount of 1000 with 20 of costs flows as 980. The opening amount
        // below takes importo instead, so it stays 1000 under either choice.
        const double flusso = r.netto ? importo - costi : importo;
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        // The units change with every signed movement, even when its type falls in no amount
        // column. A "+" movement is an opening one by its causal or by a MovDataBc from 1 up to
        // and including r.dal; this test comes first, so such a movement never counts as paid in
        // or transferred too.
        if (segno == QLatin1String("+")) {
            quote += unita;
            if (causale == r.parametri.cauSaldoIniPiu || (dataBc > 0 && dataBc <= r.dal))
                corrente.iniziale += importo;
            else if (tipo == QLatin1String("V"))
                corrente.versato += flusso;
            else if (trasferimento)
                corrente.trasfEntrata += flusso;
        } else if (segno == QLatin1String("-")) {
            // Only the units are lowered here: withdrawals and outgoing transfers are summed with
            // their stored sign, and Metti subtracts them.
            quote -= unita;
            if (tipo == QLatin1String("P"))
                corrente.prelevato += flusso;
            else if (trasferimento)
                corrente.trasfUscita += flusso;
        }
    }
    // The last mandate has no following row to close it. With no rows at all mandato is still
    // empty and nothing is split.
    if (!mandato.isEmpty()) chiudiMandato();
    rs.close();
    return classi;
}

// Replaces the heading and footer rows in one transaction, so that an error midway does not leave
// a new heading beside an old footer.
void Metti(const RichiestaDifferenziale &r, const EsitoDifferenziale &e)
{
    const RegolaPercentuale regola = RegolaPercentualeDi(r.parametri);
    dao::Transaction tx(r.work, dao::workOnly);
    r.work.execute(QStringLiteral("DELETE FROM PrtPiede"), {}, true);
    r.work.execute(QStringLiteral("DELETE FROM PrtTesta"), {}, true);
    dao::Recordset testa = r.work.openRecordset(QStringLiteral("PrtTesta"), dao::RecordsetType::Table);
    testa.addNew();
    // QStringList::value gives an empty string past the end, so a heading list shorter than
    // sixteen entries fills the remaining fields with blanks.
    for (int i = 0; i < 16; ++i)
        testa.setField(QStringLiteral("TCampo%1").arg(i + 1), r.testa.value(i).trimmed());
    testa.update();
    testa.close();
    dao::Recordset piede = r.work.openRecordset(QStringLiteral("PrtPiede"), dao::RecordsetType::Table);
    piede.addNew();
    piede.setField(QStringLiteral("PCampo1"), e.clienti);
    piede.setField(QStringLiteral("PCampo4"),
                   vb::Format(vb::Date(double(r.dal)), QStringLiteral("dd/mm/yyyy")));
    piede.setField(QStringLiteral("PCampo5"),
                   vb::Format(vb::Date(double(r.al)), QStringLiteral("dd/mm/yyyy")));
    // Each class takes four numbers in a row and one text: class 2 fills PNumero5 to PNumero8 and
    // PCampo7, class 9 fills PNumero33 to PNumero36 and PCampo14.
    for (int n = 1; n <= 9; ++n) {
        const MovimentiClasse &c = e.classi[std::size_t(n)];
        // With an opening of 1000, 500 paid in, 200 withdrawn and 100 transferred in, the
        // movements are 400 and the invested sum 1400; a balance of 1500 then gives a result of
        // 100.
        const double iniziale = centesimi(c.iniziale);
        const double movimenti = centesimi(c.versato - c.prelevato + c.trasfEntrata - c.trasfUscita);
        const double investito = centesimi(iniziale + movimenti);
        const double saldo = centesimi(c.saldo);
        const double risultato = centesimi(saldo - investito);
        piede.setField(QStringLiteral("PNumero%1").arg(4 * n - 3), iniziale);
        piede.setField(QStringLiteral("PNumero%1").arg(4 * n - 2), movimenti);
        piede.setField(QStringLiteral("PNumero%1").arg(4 * n - 1), risultato);
        piede.setField(QStringLiteral("PNumero%1").arg(4 * n), saldo);
        const std::optional<double> percentuale =
            PercentualeClassePeriodo(risultato, investito, iniziale, regola);
        // A class without a percentage gets a blank text, not a zero.
        piede.setField(QStringLiteral("PCampo%1").arg(n + 5),
                       percentuale ? TestoPercentuale(*percentuale) : QString());
    }
    piede.update();
    piede.close();
    tx.commit();
}

} // namespace

// Builds one INSERT ... SELECT whose placeholders are filled by position: the two dates, the
// products, then the client. A change to the SQL text must keep params in the same order.
long long AggiungiMovimentiSuccessivi(const RichiestaDifferenziale &r, const QString &tabella,
                                      std::int32_t cliente)
{
    dao::Params prodotti;
    // The two lists are joined with nothing between them, so the first must end with "|": "12|34"
    // followed by "56|" would read as 12 and 3456.
    QString elenco = r.parametri.vitaRiv + r.parametri.rasBank;
    // An item counts only when a "|" ends it.
    for (qsizetype fine = elenco.indexOf(QLatin1Char('|')); fine >= 0;
         fine = elenco.indexOf(QLatin1Char('|'))) {
        const QString voce = elenco.left(fine).trimmed();
        elenco = elenco.mid(fine + 1);
        const QString filtrato = r.filtraProdotto ? r.filtraProdotto(voce) : voce;
        // A product for which the filter answers blank is dropped; the others are brought to four
        // digits, so 12 is looked up as 0012.
        if (!filtrato.trimmed().isEmpty()) prodotti.emplace_back(ZeriSinistra(filtrato, 4));
    }
    // Without products the IN list would be empty, which is no valid SQL.
    if (prodotti.empty()) return 0;
    // Table names cannot be bound as parameters, so both pass through these checks before they
    // enter the SQL text.
    const QString t = TabellaLavoroAmmessa(tabella);
    const QString m = TabellaMovimentiAmmessa(r.tabMovimenti);
    QString sql =
        QStringLiteral("INSERT INTO %1 SELECT %2.* FROM %2 INNER JOIN Mandati ON Mandati.ManMandato = "
                       "%2.MovMandato INNER JOIN Cointestatari ON Mandati.ManMandato = "
                       "Cointestatari.CoMandato INNER JOIN TabProdotti ON Mandati.ManProdotto = "
                       "TabProdotti.Codice WHERE %2.MovData BETWEEN ? AND ? AND TabProdotti.Codice IN (")
            .arg(t, m);
    dao::Params params{dao::Value(static_cast<long long>(r.al) + 1),
                       dao::Value(static_cast<long long>(r.al) + 30)};
    for (std::size_t i = 0; i < prodotti.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    params.insert(params.end(), prodotti.begin(), prodotti.end());
    params.emplace_back(static_cast<long long>(cliente));
    // The marriage form has two placeholders for the client, so the client is added to params
    // twice; the other form has one.
    if (r.marriage) {
        sql += QStringLiteral(") AND (Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?)");
        params.emplace_back(static_cast<long long>(cliente));
    } else {
        sql += QStringLiteral(") AND Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1");
    }
    // A mandate co-held by two members of a group brings the same movement once for each of them,
    // so duplicates are expected here and must not stop the run.
    return r.work.executeSkippingDuplicates(sql, params).inserted;
}

EsitoDifferenziale StampaDifferenziale(const RichiestaDifferenziale &r)
{
    // The outcome starts as Stampa and is changed only where the run ends otherwise.
    EsitoDifferenziale e;
    try {
        // Kept in a try of its own so that a failed emptying has its own outcome and message,
        // apart from the later errors.
        r.work.execute(QStringLiteral("DELETE FROM ") + kTabella, {}, true);
    } catch (const vb::Error &) {
        e.fine = EsitoDifferenziale::Fine::Pulizia;
        e.messaggio = QStringLiteral("ERRORE PULIZIA DELLA TABELLA 'MOVMOVBC'");
        return e;
    }
    auto errore = [&](const vb::Error &err) {
        e.fine = EsitoDifferenziale::Fine::Aggiornamento;
        e.messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: %1-%2")
                          .arg(err.number())
                          .arg(err.text());
        e.titolo = shell::programName().toUpper() + QStringLiteral(" -ERRORE");
        return e;
    };
    try {
        for (const std::int32_t cliente : Clienti(r)) {
            const QString messaggio = CopiaCliente(r, cliente);
            // The first member that fails ends the run: nothing is staged, and e.clienti holds the
            // members completed before.
            if (!messaggio.isEmpty()) {
                e.fine = EsitoDifferenziale::Fine::Membro;
                e.messaggio = messaggio;
                return e;
            }
            AggiungiMovimentiSuccessivi(r, kTabella, cliente);
            e.clienti += (e.clienti.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(cliente);
        }
    } catch (const vb::Error &err) {
        return errore(err);
    }
    // Declared outside the try because ValutazioneDati may open it for the valuation that Classi
    // uses: it has to stay open during the walk and be closed on both the normal and the error
    // path.
    std::optional<dao::Recordset> indici;
    try {
        const ValutazioneClassi v = ValutazioneDati(r.dati, r.al, r.parametri, r.indice, r.cambio, indici);
        bool righe = false;
        e.classi = Classi(r, v, righe);
        // Without classed movements PrtTesta and PrtPiede are left untouched.
        if (!righe)
            e.fine = EsitoDifferenziale::Fine::NessunMovimento;
        else
            Metti(r, e);
    } catch (const vb::Error &err) {
        if (indici) indici->close();
        return errore(err);
    }
    if (indici) indici->close();
    return e;
}

} // namespace nivaro
