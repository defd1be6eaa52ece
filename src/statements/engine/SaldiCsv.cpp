/*
 * Builds the lines of the balances export from a situation already calculated: client, totals,
 * period, products, then a table of yearly results by category. Scrittore adds the lines in that
 * order and the layout depends on it, because the category table is placed by line count. Products
 * are written in two passes that share a private copy of the balances: first in the order of the
 * situation's rows, then those still left. Fields are matched to the headings by position alone,
 * so the headings and the product rows must change together.
 */
#include "statements/engine/SaldiCsv.h"

#include "data/LettoriCampi.h"
#include "data/RicercheBrevi.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RicercheValutazione.h"

#include <algorithm>

namespace nivaro
{

namespace
{

// Used for the amounts of the product rows; the indices follow the format in the settings instead.
const QString kImporto = QStringLiteral("#,###,###,##0.00");
constexpr int kPrimoAnno = 1990;

QString importo(double v)
{
    return vb::Format(v, kImporto);
}

QString data(std::int32_t giorno)
{
    return vb::Format(vb::Date(giorno), QStringLiteral("dd/mm/yyyy"));
}

// Our own ";" texts (totals, indices, segments) taken apart into fields.
QStringList campi(const QString &testo)
{
    return testo.split(QLatin1Char(';'));
}

// The other holders of the client's mandates, one field.
QString altriIntestatari(const DatiSaldiCsv &d)
{
    // The inner query finds the client's mandates and the outer one everyone who holds them, the
    // client too, who is therefore skipped in the loop. The names are joined by commas to stay in
    // one field.
    dao::Recordset rs = d.contesto.dati.openRecordset(
        QStringLiteral("SELECT DISTINCT CoCliente, CliRagsoc FROM Cointestatari INNER JOIN Clienti ON "
                       "Cointestatari.CoCliente = Clienti.CliCodice WHERE Cointestatari.CoMandato IN "
                       "(SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?) ORDER BY CoCliente"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(d.contesto.cliente))});
    QStringList nomi;
    for (; !rs.eof(); rs.moveNext())
        if (long(campi::numero(rs.field(0))) != d.contesto.cliente)
            nomi << vb::Trim(campi::testo(rs.field(1)));
    rs.close();
    return nomi.join(QStringLiteral(", "));
}

QStringList interventi(const DatiSaldiCsv &d)
{
    // Each description becomes a field of its own, so the length of the client line varies. Only
    // rows whose AzDelete is a blank are taken.
    dao::Recordset rs = d.visite.openRecordset(
        QStringLiteral("SELECT TbaDescrizione FROM Azioni INNER JOIN TabAzioni ON Azioni.AzCodice = "
                       "TabAzioni.TbaCodice WHERE AzCliente = ? AND AzDelete = ' '"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(d.contesto.cliente))});
    QStringList t;
    for (; !rs.eof(); rs.moveNext())
        t << campi::testo(rs.field(0), QString());
    rs.close();
    return t;
}

QString rigaTotali(const DatiSaldiCsv &d)
{
    // The first summary starts from a fixed early day; the others follow, one for each valid date
    // in espSaldiDate.
    QString t = RiepilogoSaldiDal(d.contesto, QStringLiteral("01/01/1900")).testo();
    QString resto = d.espSaldiDate;
    // Only texts followed by "|" count: what follows the last one is not read.
    for (qsizetype barra = resto.indexOf(QLatin1Char('|')); barra >= 0;
         barra = resto.indexOf(QLatin1Char('|'))) {
        const QString dal = vb::Trim(resto.left(barra));
        resto = resto.mid(barra + 1);
        // A text that is not a date is dropped without stopping the others. The separator added
        // below leaves a blank field between two summaries once the line is split.
        if (!vb::IsDate(dal)) continue;
        t += QStringLiteral("; ;") + dal + QStringLiteral(": ") + RiepilogoSaldiDal(d.contesto, dal).testo();
    }
    return t;
}

// Used for a single run: scrivi consumes the copied balances and fills the lines. The data is held
// by reference and has to outlive the object, and its situation must be set.
class Scrittore
{
  public:
    explicit Scrittore(const DatiSaldiCsv &d) : m_d(d), m_saldi(d.saldi) {}

    sheet::CountedLines scrivi()
    {
        const StatoSituazione &sit = *m_d.situazione;
        // A group's figures name the group, with no client's code.
        m_righe.add(QStringList{QStringLiteral("Cliente"),
                                m_d.contesto.cliente > 0 ? QString::number(m_d.contesto.cliente) : QString(),
                                m_d.nomeCliente, altriIntestatari(m_d)} +
                    interventi(m_d) + QStringList{QString()});
        m_righe.add(campi(rigaTotali(m_d)));
        m_righe.add({QStringLiteral("dal"), data(sit.mDataDal), QStringLiteral("al"), data(sit.mDataAl)});
        m_righe.add(campi(IntestazioneSaldiCsv()));

        // The first five entries, 0 to 4, are not exported. The same index r picks the product and
        // its PAC, RID and transfer amounts, so these lists have to stay aligned.
        for (int r = 5; r < sit.mProdottiRiga.size(); ++r) {
            const QString codice = sit.mProdottiRiga[r];
            if (vb::Trim(codice).isEmpty()) {
                m_righe.add({});
                continue;
            }
            const int k = posizione(codice);
            // No balance is found either because the product has none or because an earlier row
            // has already used it. The row then holds the description, seven zeros and the two
            // indices, which fills the first ten columns.
            if (k < 0) {
                m_righe.add(QStringList{CalcolaDescrizioneProdotto(m_d.contesto.dati, codice)} +
                            campi(QStringLiteral("0;0;0;0;0;0;0") + IndiciInizioFine(m_d.contesto, codice)));
                continue;
            }
            // A list shorter than the product rows counts as 0 instead of being read past its end.
            const auto importoRiga = [&](const std::vector<double> &v) {
                return importo(std::size_t(r) < v.size() ? v[std::size_t(r)] : 0);
            };
            rigaProdotto(k, CalcolaDescrizioneProdotto(m_d.contesto.dati, codice),
                         {importoRiga(sit.mPacRiga), importoRiga(sit.mRidRiga), importoRiga(sit.mTrasfRiga)});
            // Has to come after rigaProdotto, which still needs the code to look up indices and
            // mandates.
            m_saldi.prodotti[std::size_t(k)].codice.clear();
        }
        m_righe.addEmpty();
        // Second pass, for balances the rows above did not use. The three automatic amounts are
        // left empty but keep their columns.
        for (const RigaSaldi &riga : m_d.righe)
            if (const int k = posizione(riga.prodotto); k >= 0)
                rigaProdotto(k, riga.descrizione, {QString(), QString(), QString()});

        // Must come before the category heading, so that the table's place follows the situation's
        // category row and not just the number of products written.
        m_righe.padEmptyTo(sit.mRigaCategorie - 2);
        QStringList anni{QStringLiteral("Categorie")};
        for (int a = kPrimoAnno; a <= m_d.annoCorrente; ++a)
            anni << QString::number(a);
        m_righe.add(anni << QString());
        // A category missing from the situation is not calculated: it gets 0 for every year and NC
        // in the last column, whose heading is empty. The others get one result per calendar year,
        // 1 January to 31 December.
        for (const QString &categoria : sit.mCategorieExpo) {
            const bool inGriglia =
                std::any_of(sit.mCategorieSituazione.begin(), sit.mCategorieSituazione.end(),
                            [&](const SubtotaleCategoria &s) { return s.categoria == categoria; });
            QStringList riga{categoria};
            for (int a = kPrimoAnno; a <= m_d.annoCorrente; ++a)
                riga << (inGriglia ? RendimentoCategoria(m_d.contesto, categoria,
                                                         std::int32_t(vb::DateSerial(a, 1, 1).day()),
                                                         std::int32_t(vb::DateSerial(a, 12, 31).day()))
                                         .testo
                                   : QStringLiteral("0"));
            riga << (inGriglia ? QString() : QStringLiteral("NC"));
            m_righe.add(riga);
        }
        return m_righe;
    }

  private:
    int posizione(const QString &codice) const
    {
        for (std::size_t k = 0; k < m_saldi.prodotti.size(); ++k)
            if (m_saldi.prodotti[k].codice == codice) return int(k);
        return -1;
    }

    // Builds 34 fields in the order of IntestazioneSaldiCsv: 5 for the balance, 3 automatic
    // amounts, 2 indices, 21 for three mandates, then a blank, the paid-in amount and the initial
    // weight. The caller must pass exactly three automatic texts or the later columns shift.
    void rigaProdotto(int k, const QString &descrizione, const QStringList &automatici)
    {
        const SaldoProdotto &p = m_saldi.prodotti[std::size_t(k)];
        const double totale = m_d.situazione->mSaldoTotale;
        const double totaleIni = m_saldi.totSaldoIni;
        // The weight is a share of the situation's total: 250 out of 1000 gives 25. The initial
        // weight further down uses the total of the initial balances, and either total at 0 gives
        // a weight of 0.
        QStringList riga{descrizione,
                         totale == 0 ? QStringLiteral("0")
                                     : vb::CStr(vb::FormatRound(p.saldo / totale * 100, 2)),
                         importo(p.saldo), importo(p.saldoIni), importo(p.investito)};
        riga += automatici;
        // The text starts with a separator, so splitting it yields an empty first field, which is
        // dropped here.
        riga += campi(IndiciInizioFine(m_d.contesto, p.codice)).mid(1);
        riga += campi(DatiMandatiProdotto(m_d.contesto, p.codice)).mid(1, 21);
        riga << QString() << importo(p.versato)
             << importo(totaleIni == 0 ? 0 : vb::FormatRound(p.saldoIni / totaleIni * 100, 2));
        m_righe.add(riga);
    }

    const DatiSaldiCsv &m_d;
    SaldiProdotti m_saldi; // a product shown on a row is blanked so no later row finds it
    sheet::CountedLines m_righe;
};

} // namespace

QString IntestazioneSaldiCsv()
{
    return QStringLiteral(
        "Prodotto;Peso;Saldo;Saldo iniz.;Inv. eff.;  PAC;  RID;Trasf.per.;Indice iniz.;Indice fine;"
        "GG giac.1;% annua 1;C.Medio 1;Inv.Eff.In.;Mandato 1;Apert.1;Indice In.1;"
        "GG giac.2;% annua 2;C.Medio 2;;Mandato 2;Apert.2;Indice In.2;"
        "GG giac.3;% annua 3;C.Medio 3;;Mandato 3;Apert.3;Indice In.3;;Versato;Peso Iniz.");
}

// An index of exactly 1 is written as an empty field. The leading separator lets the text be
// appended straight after other fields.
QString IndiciInizioFine(const ContestoSaldi &c, const QString &prodotto)
{
    RicercheValutazione r(c.dati, c.parametri.decimali, CambioDi(c.parametri));
    const auto testo = [&](std::int32_t giorno) {
        const double indice = r.indice(prodotto, giorno);
        return indice == 1 ? QString() : vb::Format(indice, c.parametri.formatoImporto);
    };
    return QLatin1Char(';') + testo(c.dataDal) + QLatin1Char(';') + testo(c.dataAl);
}

sheet::CountedLines ScriviSaldiCsv(const DatiSaldiCsv &d)
{
    return Scrittore(d).scrivi();
}

} // namespace nivaro
