#include "movements/engine/ScritturaMovimento.h"

#include "common/DaAltri.h"
#include "common/SubRoutines.h"
#include "data/CancellaMandati.h"
#include "data/CodiciDigitati.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "movements/engine/ControlliMovimento.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace nivaro::movimenti
{

namespace
{

const int kDomanda = vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton1;

QString titolo(const QString &suffisso)
{
    return shell::programName().toUpper() + suffisso;
}

QString testoData(const ModuloMovimento &m)
{
    return m.txt[7] + QLatin1Char('/') + m.txt[8] + QLatin1Char('/') + m.txt[9];
}

long giornoMovimento(const ModuloMovimento &m)
{
    return vb::CDate(testoData(m)).day();
}

dao::Value intero(long long v)
{
    return dao::Value(v);
}

// The next code of a table, or an error when the table could not be read (the user gave up).
std::int32_t nuovoCodice(long codice, const QString &tabella)
{
    if (codice <= 0)
        throw dao::Error(dao::err::CantOpenFile,
                         QStringLiteral("Nuovo codice non disponibile nella tabella ") + tabella);
    return static_cast<std::int32_t>(codice);
}

dao::Recordset apriSuCodice(const dao::Database &db, const QString &tabella, std::int32_t codice)
{
    dao::Recordset rs = db.openRecordset(tabella, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), intero(codice));
    return rs;
}

} // namespace

std::optional<Mancanza> ControllaPresenza(const ModuloMovimento &m)
{
    const int ok = vb::vbOKOnly + vb::vbExclamation;
    const struct {
        int casella;
        const char *testo;
    } obbligatori[] = {
        {2, "INDICARE IL MANDATO "},
        {3, "INDICARE IL CLIENTE"},
        {4, "INDICARE IL PRODOTTO"},
        {5, "INDICARE LA CAUSALE"},
    };
    for (const auto &o : obbligatori)
        if (m.txt[o.casella].trimmed().isEmpty())
            return Mancanza{
                Avviso{QString::fromLatin1(o.testo), ok, titolo(QStringLiteral(" -DATI ASSENTI"))},
                o.casella};
    if (!vb::IsDate(testoData(m)))
        return Mancanza{
            Avviso{QStringLiteral("DATA MOVIMENTO ERRATA"), ok, titolo(QStringLiteral(" -DATI ERRATI"))}, 7};
    return std::nullopt;
}

Movimento MovimentoDaModulo(const ModuloMovimento &m)
{
    const QString euro = m.parametri().codEuro;
    auto monetaOEuro = [&](const QString &t) { return t.trimmed().isEmpty() ? euro : t.trimmed(); };
    Movimento r;
    r.mandato = m.txt[2].trimmed();
    r.causale = m.txt[5].trimmed();
    r.data = static_cast<double>(giornoMovimento(m));
    r.quote = m.quote;
    r.monetaImp = monetaOEuro(m.txt[10]);
    r.importoMon = m.NumeroCasella(11, ValoreDouble(m.txt[11].trimmed()));
    r.spese = m.NumeroCasella(12, ValoreDouble(m.txt[12].trimmed()));
    r.commissioni = m.NumeroCasella(13, ValoreDouble(m.txt[13].trimmed()));
    r.monetaInd = monetaOEuro(m.txt[14]);
    r.indiceMon = vb::IsNumeric(m.valQuote) ? m.Indice() : 0;
    // A blank, non-numeric or "0" rate means no rate typed: 1. Another text worth zero stores 0, and
    // the index then takes the rate table's rate.
    const vb::Variant cambio = ValoreNumerico(m.txt[15]);
    const bool senzaCambio =
        cambio.isText() ? cambio.toString().trimmed() == QLatin1String("0") : cambio.toDouble() == 0;
    r.indiceCmb = senzaCambio ? 1 : m.NumeroCasella(15, TestoInDouble(m.txt[15].trimmed()));
    r.importo = CalcolaMovImporto(*r.monetaImp, *r.importoMon, *r.data, euro, m.cambio());
    r.indice =
        CalcolaMovIndice(m.categoriaS(), *r.monetaInd, *r.indiceMon, *r.indiceCmb, *r.data, euro, m.cambio());
    r.perc1 = m.NumeroCasella(16, ValoreDouble(m.txt[16].trimmed()));
    r.perc2 = m.NumeroCasella(17, ValoreDouble(m.txt[17].trimmed()));
    return r;
}

QString TipoRealeInserimento(bool extra, bool nuovaRiga)
{
    if (!extra) return tipo::kOrdinario;
    return nuovaRiga ? tipo::kExtra : tipo::kVariato;
}

QString TipoArchivio(bool copiaReale, bool extra, bool nuovaRiga, const QString &tipoPrecedente)
{
    if (copiaReale) return TipoRealeInserimento(extra, nuovaRiga);
    if (tipoPrecedente == tipo::kSaldoIniziale) return tipo::kSaldoIniziale; // an opening position stays one
    return nuovaRiga ? tipo::kSimulato : tipo::kSimulatoVariato;
}

QString TipoRealeManutenzione(bool extra, bool nuovo, const QString &tipoCaricato)
{
    if (!extra) return tipoCaricato == tipo::kConservato ? tipo::kConservato : tipo::kOrdinario;
    if (nuovo || tipoCaricato == tipo::kExtra) return tipo::kExtra;
    return tipo::kVariato;
}

std::optional<vb::Date> PassoPeriodo(vb::Date data, long periodo, int tipoPeriodo)
{
    if (periodo <= 0) return std::nullopt;
    switch (tipoPeriodo) {
    case 1:
        return vb::DateAdd(vb::Interval::Day, static_cast<double>(periodo), data);
    case 2:
        return vb::DateAdd(vb::Interval::Month, static_cast<double>(periodo), data);
    case 3:
        return vb::DateAdd(vb::Interval::Year, static_cast<double>(periodo), data);
    default:
        return std::nullopt;
    }
}

bool RicostruisciCedole(const dao::Database &dati, const QString &tabellaMovimenti, const QString &mandato,
                        CedoleMandato &c, double importo, long data)
{
    if (c.acquistoDat > 0) return false;
    if (c.periodo == 0 || c.tipoPeriodo == 0) return false;
    const vb::Date giorno(static_cast<double>(data));
    if (c.tipoPeriodo >= 1 && c.tipoPeriodo <= 3) {
        const vb::Interval unita = c.tipoPeriodo == 1   ? vb::Interval::Day
                                   : c.tipoPeriodo == 2 ? vb::Interval::Month
                                                        : vb::Interval::Year;
        c.rata = vb::DateAdd(unita, static_cast<double>(c.periodo), giorno).day();
    } else {
        c.rata = static_cast<double>(data);
    }

    const QString tabella = TabellaMovimentiAmmessa(tabellaMovimenti);
    const auto primo = dati.firstRow(
        QStringLiteral("SELECT Min(MovData) FROM %1 WHERE MovMandato = ?").arg(tabella), {mandato});
    if (primo && !(*primo)[0].isNull()) {
        c.acquistoDat = static_cast<double>(vb::Date((*primo)[0].toDouble()).day());
        // The amount is this movement's, also when an earlier movement gave the purchase date.
        if (c.acquistoDat == static_cast<double>(data)) c.acquistoImp = importo;
    }

    if (c.cedola == 0 || c.scadenza == 0) return true;
    // Coupon dates must move forward: no schedule for a period or a type that would not.
    if (!PassoPeriodo(giorno, c.periodo, c.tipoPeriodo) || c.acquistoDat <= 0) return true;

    const double importoCedola = vb::FormatRound(c.cedola * importo / 100, 2);
    // The schedule is replaced whole: the statement reads again each coupon it takes.
    dati.execute(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = ? AND dao_riga_letta('Cedole', rowid)"),
                 {mandato});
    // Each date steps from the previous one, a clamped month end included, as stored schedules did.
    for (vb::Date d(c.acquistoDat); d.day() <= c.scadenza; d = *PassoPeriodo(d, c.periodo, c.tipoPeriodo))
        dati.execute(
            QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, 1)"),
            {mandato, intero(d.day()), importoCedola});
    return true;
}

ScritturaMovimento::ScritturaMovimento(ModuloMovimento &modulo, ArchiviMovimenti archivi,
                                       ContestoScrittura contesto, Chiedi chiedi)
    : m_modulo(modulo), m_archivi(std::move(archivi)), m_contesto(std::move(contesto)),
      m_chiedi(std::move(chiedi))
{
    m_archivi.movimenti = TabellaMovimentiAmmessa(m_archivi.movimenti);
    if (!m_archivi.archivio.isEmpty()) m_archivi.archivio = TabellaLavoroAmmessa(m_archivi.archivio);
}

bool ScritturaMovimento::chiedi(const QString &testo, const QString &suffisso) const
{
    return Risposta(m_chiedi, Avviso{testo, kDomanda, titolo(suffisso)}) == vb::vbYes;
}

std::int32_t ScritturaMovimento::codiceDaModulo() const
{
    const QString testo = m_modulo.txt[1].trimmed();
    if (!vb::IsNumeric(testo)) return 0;
    return vb::WholeOrZero<std::int32_t>(vb::CDbl(ValoreNumerico(testo)));
}

bool ScritturaMovimento::secondoMovimento(std::int32_t escluso) const
{
    const QString prodotto = m_modulo.txt[4].trimmed() + QLatin1Char('|');
    if (!m_modulo.parametri().vitaRiv.contains(prodotto)) return true;
    // The movement being saved is no second movement of its own day.
    const bool altro =
        m_archivi.dati
            .firstRow(QStringLiteral("SELECT MovCodice FROM %1 WHERE MovMandato = ? AND MovData = ? "
                                     "AND MovCodice <> ?")
                          .arg(m_archivi.movimenti),
                      {m_modulo.txt[2].trimmed(), intero(giornoMovimento(m_modulo)), intero(escluso)})
            .has_value();
    return !altro || chiedi(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"),
                            QStringLiteral(" -DATI ERRATI"));
}

bool ScritturaMovimento::quoteSufficienti(std::int32_t escluso) const
{
    const auto segno = [](const QString &s) {
        const QString t = s.trimmed();
        return t == QLatin1String("-") ? -1.0 : (t == QLatin1String("+") ? 1.0 : 0.0);
    };
    const double variazione = segno(m_modulo.segnoCausale) * m_modulo.quote;
    if (variazione >= 0) return true;
    const QString mandato = m_modulo.txt[2].trimmed();
    const long giorno = giornoMovimento(m_modulo);
    // The mandate's other real movements, day by day with each causal's sign: a back-dated movement
    // must leave units on its own day and on every day after it, not only in today's holding.
    dao::Recordset rs = m_archivi.dati.openRecordset(
        QStringLiteral("SELECT M.MovData, Sum(M.MovQuote * (CASE Trim(C.Segno) WHEN '-' THEN -1 WHEN '+' "
                       "THEN 1 ELSE 0 END)) FROM %1 AS M LEFT JOIN TabCausali AS C ON C.Codice = "
                       "M.MovCausale WHERE M.MovMandato = ? AND M.MovCodice <> ? GROUP BY M.MovData ORDER "
                       "BY M.MovData")
            .arg(m_archivi.movimenti),
        dao::RecordsetType::Snapshot, {mandato, intero(escluso)});
    // The day from the movement's date on where the holding with it is lowest: the holding then
    // without it, and with it.
    double saldo = 0;
    double possedute = 0;
    bool letto = false;
    const auto alGiorno = [&] {
        const double qui = campi::arrotonda(saldo, 3);
        if (!letto || qui < possedute) possedute = qui;
        letto = true;
    };
    for (; !rs.eof(); rs.moveNext()) {
        const double data = campi::numero(rs.field(0));
        if (data > giorno && !letto) alGiorno(); // the movement's own day, before the later ones
        saldo += campi::numero(rs.field(1));
        if (data >= giorno) alGiorno();
    }
    rs.close();
    if (!letto) alGiorno();
    const double dopo = campi::arrotonda(possedute + variazione, 3);
    if (dopo >= 0) return true;
    const QString formato = QStringLiteral("#,###,###,##0.000");
    return Risposta(m_chiedi, Avviso{QStringLiteral("IL MANDATO ") + mandato + QStringLiteral(" HA ") +
                                         vb::Format(possedute, formato) + QStringLiteral(" QUOTE") +
                                         QChar(10) + QStringLiteral("CON QUESTO MOVIMENTO SCENDEREBBE A ") +
                                         vb::Format(dopo, formato) + QStringLiteral(" QUOTE") + QChar(10) +
                                         QStringLiteral("CONFERMI IL MOVIMENTO?"),
                                     vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                     titolo(QStringLiteral(" -DATI ERRATI"))}) == vb::vbYes;
}

bool ScritturaMovimento::chiediExtra()
{
    if (m_modulo.categoriaS() || m_modulo.extra) return false;
    if (chiedi(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"),
               QStringLiteral(" -MOVIMENTO EXTRA")))
        m_modulo.extra = true;
    return true;
}

void ScritturaMovimento::riapriCliente() const
{
    if (m_contesto.codCliente <= 0) return;
    // Only the category is written, whatever it holds: the statement reads the client again itself.
    m_archivi.dati.execute(QStringLiteral("UPDATE Clienti SET CliCategoria = '' WHERE CliCodice = ? AND "
                                          "dao_riga_letta('Clienti', rowid)"),
                           {intero(m_contesto.codCliente)});
}

std::int32_t ScritturaMovimento::scriviArchivio(bool copiaReale, std::int32_t codice)
{
    dao::Recordset rs = apriSuCodice(m_archivi.work, m_archivi.archivio, codice);
    bool nuovaRiga = false;
    QString precedente = tipo::kOrdinario;
    if (rs.noMatch()) {
        if (!copiaReale)
            codice =
                nuovoCodice(CalcolaNuovoNumeroLavoro(m_archivi.work, m_archivi.archivio), m_archivi.archivio);
        rs.addNew();
        rs.setField(QStringLiteral("MovCodice"), intero(codice));
        nuovaRiga = true;
    } else {
        precedente = ValoreTesto(rs.field(QStringLiteral("MovTipo")));
        nuovaRiga = precedente == tipo::kSimulato;
        rs.edit();
    }
    Movimento mov = MovimentoDaModulo(m_modulo);
    mov.tipo = TipoArchivio(copiaReale, m_modulo.extra, nuovaRiga, precedente);
    ScriviCampiMovimento(rs, mov);
    rs.update();
    rs.close();
    return codice;
}

bool ScritturaMovimento::esisteReale(std::int32_t codice) const
{
    return m_archivi.dati
        .firstRow(QStringLiteral("SELECT MovCodice FROM %1 WHERE MovCodice = ?").arg(m_archivi.movimenti),
                  {intero(codice)})
        .has_value();
}

std::optional<EsitoScrittura> ScritturaMovimento::codiceEstraneo(std::int32_t codice, const dao::Database &db,
                                                                 const QString &tabella) const
{
    if (!m_modulo.soloCodiceCaricato || codice <= 0 || codice == m_modulo.numMovimento) return std::nullopt;
    if (!db.firstRow(QStringLiteral("SELECT MovCodice FROM %1 WHERE MovCodice = ?").arg(tabella),
                     {intero(codice)}))
        return std::nullopt;
    EsitoScrittura esito;
    esito.codice = codice;
    esito.fuoco = 1;
    const QString numero = QString::number(codice);
    esito.avviso =
        Avviso{QStringLiteral("CODICE ") + numero +
                   QStringLiteral(" GIA' USATO DA UN ALTRO MOVIMENTO\nPER UN NUOVO MOVIMENTO LASCIARE 0"),
               vb::vbOKOnly + vb::vbExclamation, titolo(QStringLiteral(" -DATI ERRATI"))};
    return esito;
}

bool ScritturaMovimento::altriMovimenti(const QString &mandato, std::int32_t codice) const
{
    for (const QString &tabella : TabelleMovimenti()) {
        const bool attiva = tabella.compare(m_archivi.movimenti, Qt::CaseInsensitive) == 0;
        const QString sql = QStringLiteral("SELECT MovCodice FROM %1 WHERE MovMandato = ?").arg(tabella) +
                            (attiva ? QStringLiteral(" AND MovCodice <> ?") : QString());
        dao::Params params{mandato};
        if (attiva) params.emplace_back(intero(codice));
        if (m_archivi.dati.firstRow(sql, params)) return true;
    }
    return false;
}

std::optional<QString> ScritturaMovimento::mandatoDaCancellare(std::int32_t codice) const
{
    const QString &tabella = m_archivi.movimenti;
    const auto riga = m_archivi.dati.firstRow(
        QStringLiteral("SELECT MovMandato FROM %1 WHERE MovCodice = ?").arg(tabella), {intero(codice)});
    if (!riga) return std::nullopt;
    // The mandate offered for deletion is the deleted movement's own, once no other movement is left
    // in any company's table: the other company's movements hang on the same mandate.
    const QString mandato = campi::testo((*riga)[0]).trimmed();
    if (altriMovimenti(mandato, codice)) return std::nullopt;
    if (!chiedi(QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  ") +
                    mandato,
                QStringLiteral(" -ELIMINAZIONE")))
        return std::nullopt;
    return mandato;
}

void ScritturaMovimento::cancellaMandato(const QString &mandato) const
{
    // Another operator may have given the mandate a movement since the question, in either company.
    if (altriMovimenti(mandato, 0)) return;
    // The mandate goes with everything that names it, as every mandate deletion: nothing is left to a
    // new mandate under the code. Each statement reads again, in the deletion's transaction, the rows
    // it takes.
    CancellaMandati(m_archivi.dati, SceltaMandati::mandato(mandato));
}

void ScritturaMovimento::eliminaReale(std::int32_t codice, const std::optional<QString> &mandato) const
{
    m_archivi.dati.execute(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(m_archivi.movimenti),
                           {intero(codice)});
    if (mandato) cancellaMandato(*mandato);
}

RecordLetto::Controllo ScritturaMovimento::eliminaComeLetto(std::int32_t codice,
                                                            const std::optional<QString> &mandato,
                                                            bool conArchivio)
{
    RecordLetto letto = m_modulo.letto;
    for (;;) {
        RecordLetto::Controllo controllo;
        {
            // The real movement, its mandate left without movements and the archive row go together.
            dao::Transaction transazione(m_archivi.dati);
            // A form that read no real row was shown none: a row met now under the code was
            // written meanwhile (another operator's new movement) and is not deleted unasked.
            if (!letto.letto())
                letto = RecordLetto::mancante(m_archivi.movimenti, {QStringLiteral("MovCodice")},
                                              {intero(codice)});
            controllo = letto.controlla(m_archivi.dati);
            if (controllo.stato != RecordLetto::Stato::Cambiato) {
                // Gone already: only this operator's own archive copy is left to delete.
                if (controllo.stato == RecordLetto::Stato::Invariato) eliminaReale(codice, mandato);
                if (conArchivio) cancellaArchivio(codice);
                transazione.commit();
                return controllo;
            }
        }
        // Asked with nothing held.
        if (Risposta(m_chiedi,
                     Avviso{QStringLiteral("IL MOVIMENTO ") + QString::number(codice) +
                                QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(controllo.proprio) +
                                QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                                QStringLiteral("CANCELLO COMUNQUE IL MOVIMENTO?"),
                            vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                            titolo(QStringLiteral(" -ATTENZIONE"))}) != vb::vbYes)
            return controllo;
        letto = controllo.attuale;
    }
}

std::optional<Avviso> ScritturaMovimento::giaCancellato(std::int32_t codice, bool proprio)
{
    return Avviso{QStringLiteral("IL MOVIMENTO ") + QString::number(codice) +
                      QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(proprio),
                  vb::vbOKOnly + vb::vbExclamation, TitoloErrore()};
}

void ScritturaMovimento::scriviMandato(double importo, long data) const
{
    const QString mandato = m_modulo.txt[2].trimmed();
    const QString prodotto = m_modulo.txt[4].trimmed();
    const QString piano =
        m_modulo.txt[6].trimmed().isEmpty() ? QStringLiteral("00") : m_modulo.txt[6].trimmed();
    const auto riga = m_archivi.dati.firstRow(
        QStringLiteral("SELECT ManTipo, ManAcquistoDat, ManAcquistoImp, ManRata, ManPeriodo, ManTipoPeriodo, "
                       "ManCedola, ManScadenza FROM Mandati WHERE ManMandato = ?"),
        {mandato});
    // Found in this very transaction before the movement was written.
    if (!riga) return;
    const auto &r = *riga;
    CedoleMandato c;
    c.acquistoDat = campi::numero(r[1]);
    if (!r[2].isNull()) c.acquistoImp = campi::numero(r[2]);
    c.rata = campi::numero(r[3]);
    c.periodo = vb::CInt(campi::numero(r[4]));
    c.tipoPeriodo = vb::WholeOrZero<int>(campi::numero(r[5]));
    c.cedola = campi::numero(r[6]);
    c.scadenza = campi::numero(r[7]);
    const bool ricostruite =
        ValoreTesto(r[0]) != QLatin1String("4") &&
        RicostruisciCedole(m_archivi.dati, m_archivi.movimenti, mandato, c, importo, data);
    if (!ricostruite) {
        m_archivi.dati.execute(
            QStringLiteral("UPDATE Mandati SET ManProdotto = ?, ManPiano = ? WHERE ManMandato = ?"),
            {prodotto, piano, mandato});
        return;
    }
    const dao::Value importoAcquisto = c.acquistoImp ? dao::Value(*c.acquistoImp) : dao::Value::null();
    m_archivi.dati.execute(QStringLiteral("UPDATE Mandati SET ManProdotto = ?, ManPiano = ?, ManRata = ?, "
                                          "ManAcquistoDat = ?, ManAcquistoImp = ? WHERE ManMandato = ?"),
                           {prodotto, piano, intero(static_cast<long long>(c.rata)),
                            intero(static_cast<long long>(c.acquistoDat)), importoAcquisto, mandato});
}

std::optional<EsitoScrittura> ScritturaMovimento::esitoMancanza() const
{
    EsitoScrittura esito;
    if (const auto manca = ControllaPresenza(m_modulo)) {
        esito.avviso = manca->avviso;
        esito.fuoco = manca->fuoco;
        return esito;
    }
    if (!m_contesto.limiti) return std::nullopt;
    const int errore = ControlliConferma(m_modulo, *m_contesto.limiti);
    if (errore == 0) return std::nullopt;
    esito.avviso = Avviso{MessaggioErrore(errore), vb::vbOKOnly + vb::vbExclamation,
                          titolo(QStringLiteral(" -DATI ERRATI"))};
    esito.fuoco = errore == 9 ? 7 : errore;
    return esito;
}

std::int32_t ScritturaMovimento::aggiungiReale(dao::Recordset &rs) const
{
    const std::int32_t codice =
        nuovoCodice(CalcolaNuovoNumero(m_archivi.dati, m_archivi.movimenti,
                                       QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'")),
                    m_archivi.movimenti);
    rs.addNew();
    rs.setField(QStringLiteral("MovCodice"), intero(codice));
    return codice;
}

void ScritturaMovimento::cancellaArchivio(std::int32_t codice) const
{
    m_archivi.work.execute(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(m_archivi.archivio),
                           {intero(codice)});
}

EsitoScrittura ScritturaMovimento::chiudi(EsitoScrittura esito, std::int32_t codice) const
{
    m_modulo.txt[1] = QString::number(codice);
    esito.codice = codice;
    esito.passo = Passo::Chiudi;
    return esito;
}

bool ScritturaMovimento::Verifica::invariato() const
{
    return cancellato.isEmpty() && messaggio.isEmpty() && movimento.stato == RecordLetto::Stato::Invariato &&
           mandato.stato == RecordLetto::Stato::Invariato;
}

namespace
{

// A mandate typed in box 2 and never read into the boxes (its holders' list left without a pick):
// all the user saw of it is the product shown beside it, on the row its holders were looked up on
// (`identita`; 0 when they were not, or the code had no row: then nothing of a row was seen, and
// the product alone is compared). The row counts as read only while it still names that product;
// one that names another is met as changed since the reading, and the save asks. Another row made
// under the code since the look-up is not the one seen: the mandate seen was deleted.
RecordLetto::Controllo MandatoComeMostrato(const dao::Database &dati, const QString &mandato,
                                           const QString &prodotto, long long identita)
{
    RecordLetto::Controllo c;
    // The row as met: what an overwrite the user confirms is compared against next time.
    c.attuale =
        RecordLetto::leggi(dati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {mandato});
    // None: the mandate the user typed was looked up and is gone since (none was never found).
    if (!c.attuale.trovato()) {
        c.stato = RecordLetto::Stato::Cancellato;
        c.proprio = identita > 0 && dao::rigaPropria(dati, QStringLiteral("Mandati"), identita);
        return c;
    }
    QStringList colonne{QStringLiteral("IFNULL(TRIM(ManProdotto), '')")};
    std::vector<dao::Value> mostrati{dao::Value(prodotto)};
    if (identita > 0) {
        if (c.attuale.identita() != identita) {
            // The row typed is gone, another made under its code: the user's own deletion maybe.
            c.stato = RecordLetto::Stato::Cancellato;
            c.proprio = dao::rigaPropria(dati, QStringLiteral("Mandati"), identita);
            return c;
        }
        colonne << QStringLiteral("rowid");
        mostrati.push_back(dao::Value(identita));
    }
    if (!RigaComeMostrata(dati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {mandato}, colonne,
                          mostrati))
        c.stato = RecordLetto::Stato::Cambiato;
    return c;
}

} // namespace

namespace
{

// Whether the box's product was found when it was looked up: one missing now was then deleted.
bool ProdottoTrovato(const ModuloMovimento &m, const QString &prodotto)
{
    return m.identitaProdotto > 0 && m.prodottoLetto.compare(prodotto, Qt::CaseInsensitive) == 0;
}

// The mandate of box 2 as the screen read it (into the boxes, or when its holders were looked up),
// not any mandate given its code since: its identity, 0 when the screen never found it.
long long IdentitaMandato(const ModuloMovimento &m)
{
    const QString mandato = m.txt[2].trimmed();
    if (m.mandatoLetto.trovato() && m.codiceMandatoLetto.compare(mandato, Qt::CaseInsensitive) == 0)
        return m.mandatoLetto.identita();
    if (m.mandatoDigitato.trovato() && m.codiceMandatoDigitato.compare(mandato, Qt::CaseInsensitive) == 0)
        return m.mandatoDigitato.identita();
    return 0;
}

} // namespace

std::optional<CodiceAssente> ScritturaMovimento::codiceAssente(int *casella) const
{
    // A mandate is made only on the mandate screens: one never there is not created under the
    // movement, by the entry or the maintenance. The product is the one the mandate is written with.
    const QString mandato = m_modulo.txt[2].trimmed();
    const QString prodotto = m_modulo.txt[4].trimmed();
    const bool mandatoLetto = m_modulo.mandatoLetto.trovato() &&
                              m_modulo.codiceMandatoLetto.compare(mandato, Qt::CaseInsensitive) == 0;
    // A code the screen never found there is refused as its box refuses it; one it read and is
    // gone now was deleted (`cancellato`). A code the movement or its mandate held when read is not
    // looked up: a causal deleted since never refuses the user's other changes.
    const dao::Value nessuno = dao::Value::null();
    const auto delMandato = [&](const char *colonna) {
        return mandatoLetto ? m_modulo.mandatoLetto.valore(QLatin1String(colonna)) : nessuno;
    };
    std::vector<CodiceDaControllare> codici;
    std::vector<int> caselle;
    codici.push_back({"Movimenti.MovMandato", dao::Value(mandato), nessuno, IdentitaMandato(m_modulo)});
    caselle.push_back(2);
    // The product is the parent the mandate is written under: looked up whatever the mandate held,
    // as it must be there for the movement to be written at all.
    codici.push_back({"Mandati.ManProdotto", dao::Value(mandato.isEmpty() ? QString() : prodotto), nessuno,
                      ProdottoTrovato(m_modulo, prodotto) ? m_modulo.identitaProdotto : 0});
    caselle.push_back(4);
    codici.push_back({"Movimenti.MovCausale", dao::Value(m_modulo.txt[5].trimmed()),
                      m_modulo.letto.valore(QStringLiteral("MovCausale"))});
    caselle.push_back(5);
    // The modality written back to the mandate as it stands in its box.
    codici.push_back({"Mandati.ManPiano",
                      dao::Value(mandato.isEmpty() ? QString() : m_modulo.txt[6].trimmed()),
                      delMandato("ManPiano")});
    caselle.push_back(6);
    // The amount's currency: the euro and the lira are taken without looking, as the box takes them.
    const QString monetaImporto = m_modulo.txt[10].trimmed();
    codici.push_back({"Movimenti.MovMonetaImp",
                      dao::Value(monetaImporto == m_modulo.parametri().codEuro ||
                                         monetaImporto == m_modulo.parametri().codLire
                                     ? QString()
                                     : monetaImporto),
                      m_modulo.letto.valore(QStringLiteral("MovMonetaImp"))});
    caselle.push_back(10);
    // The index currency, taken with the price or typed: the euro and the lira as the box takes them.
    const QString monetaIndice = m_modulo.txt[14].trimmed();
    codici.push_back({"Movimenti.MovMonetaInd",
                      dao::Value(monetaIndice == m_modulo.parametri().codEuro ||
                                         monetaIndice == m_modulo.parametri().codLire
                                     ? QString()
                                     : monetaIndice),
                      m_modulo.letto.valore(QStringLiteral("MovMonetaInd"))});
    caselle.push_back(14);
    auto assente = CodiceMancante(m_archivi.dati, codici);
    if (assente && casella) *casella = caselle[std::size_t(assente->posizione)];
    return assente;
}

std::optional<EsitoScrittura> ScritturaMovimento::codiceRifiutato() const
{
    // Before any question: nothing is asked about a movement whose codes its boxes refuse. The
    // save's transaction looks them up again.
    int casella = 0;
    const std::optional<CodiceAssente> assente = codiceAssente(&casella);
    if (!assente || assente->cancellato) return std::nullopt;
    EsitoScrittura esito;
    esito.codice = codiceDaModulo();
    esito.avviso = Avviso{assente->messaggio, vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
    esito.fuoco = casella;
    return esito;
}

ScritturaMovimento::Verifica ScritturaMovimento::cancellatoDaAltri(bool inserimento) const
{
    Verifica v;
    const dao::Database &dati = m_archivi.dati;
    const QString mandato = m_modulo.txt[2].trimmed();
    const QString prodotto = m_modulo.txt[4].trimmed();
    const long long identitaMandato = IdentitaMandato(m_modulo);
    int casella = 0;
    if (const auto assente = codiceAssente(&casella); assente && !assente->cancellato) {
        v.messaggio = assente->messaggio;
        v.casella = casella;
        return v;
    }
    if (!mandato.isEmpty() && !prodotto.isEmpty() &&
        !RigaEsistePerCodice(dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"), prodotto,
                             "MovimentoProdotto")) {
        v.cancellato = QStringLiteral("IL PRODOTTO ") + prodotto;
        v.inesistente = !ProdottoTrovato(m_modulo, prodotto);
        v.cancellatoQui = !v.inesistente &&
                          dao::rigaPropria(dati, QStringLiteral("TabProdotti"), m_modulo.identitaProdotto);
        return v;
    }
    // The mandate the movement is written under, as the screen found it: the entry's first, the
    // maintenance's once its movement is known to be there (a movement deleted with its mandate is
    // told as the movement's deletion).
    const auto mandatoSparito = [&] {
        if (mandato.isEmpty() ||
            (identitaMandato > 0
                 ? RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), mandato,
                              identitaMandato)
                 : RigaEsistePerCodice(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), mandato,
                                       "MovimentoMandatoDigitato")))
            return false;
        v.cancellato = QStringLiteral("IL MANDATO ") + mandato;
        v.cancellatoQui =
            identitaMandato > 0 && dao::rigaPropria(dati, QStringLiteral("Mandati"), identitaMandato);
        return true;
    };
    if (inserimento && mandatoSparito()) return v;
    v.movimento = m_modulo.letto.controlla(dati);
    if (v.movimento.stato == RecordLetto::Stato::Cancellato) {
        v.cancellato = QStringLiteral("IL MOVIMENTO ") + QString::number(codiceDaModulo());
        v.cancellatoQui = v.movimento.proprio;
        return v;
    }
    if (!inserimento && mandatoSparito()) return v;
    if (!inserimento) {
        // Maintenance writes the mandate's product and payment mode back: over the row they were
        // read from, or (a mandate typed since) over a row that still names the product shown.
        const bool letto = m_modulo.codiceMandatoLetto == mandato;
        const long long identitaDigitato =
            m_modulo.codiceMandatoDigitato == mandato ? m_modulo.mandatoDigitato.identita() : 0;
        v.mandato = letto ? m_modulo.mandatoLetto.controlla(dati)
                          : MandatoComeMostrato(dati, mandato, prodotto, identitaDigitato);
        if (v.mandato.stato == RecordLetto::Stato::Cancellato) {
            v.cancellato = QStringLiteral("IL MANDATO ") + mandato;
            v.cancellatoQui = v.mandato.proprio;
        }
        if (!letto && v.mandato.stato == RecordLetto::Stato::Cambiato) {
            // Only a row changed since the mandate was typed, and not by this process, is another
            // operator's doing; without that row as typed nobody is blamed.
            bool altri = false;
            if (m_modulo.codiceMandatoDigitato == mandato) {
                const RecordLetto::Controllo digitato = m_modulo.mandatoDigitato.controlla(dati);
                altri = digitato.stato != RecordLetto::Stato::Invariato && !digitato.proprio;
            }
            v.altroProdotto = !altri;
        }
    }
    return v;
}

bool ScritturaMovimento::sovrascrivi(const Verifica &v, EsitoScrittura &esito)
{
    esito.passo = Passo::Resta;
    esito.fuoco = 0;
    if (!v.messaggio.isEmpty()) {
        esito.avviso = Avviso{v.messaggio, vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
        esito.fuoco = v.casella;
        return false;
    }
    if (!v.cancellato.isEmpty()) {
        esito.avviso = Avviso{
            v.cancellato +
                (v.inesistente ? QStringLiteral(" INESISTENTE")
                               : QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(v.cancellatoQui)) +
                QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
            vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
        return false;
    }
    const bool movimento = v.movimento.stato != RecordLetto::Stato::Invariato;
    const QString cosa = movimento ? QStringLiteral("IL MOVIMENTO ") + QString::number(codiceDaModulo())
                                   : QStringLiteral("IL MANDATO ") + m_modulo.txt[2].trimmed();
    const QString perche = !movimento && v.altroProdotto
                               ? QStringLiteral(" NON E' DEL PRODOTTO ") + m_modulo.txt[4].trimmed()
                               : QStringLiteral(" E' STATO MODIFICATO") +
                                     DaUnAltroUtente(movimento ? v.movimento.proprio : v.mandato.proprio) +
                                     QStringLiteral(" DOPO LA LETTURA");
    if (Risposta(m_chiedi,
                 Avviso{cosa + perche + QChar(10) + QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                        vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                        titolo(QStringLiteral(" -ATTENZIONE"))}) != vb::vbYes)
        return false;
    if (movimento) m_modulo.letto = v.movimento.attuale;
    if (v.mandato.attuale.letto()) {
        m_modulo.mandatoLetto = v.mandato.attuale;
        m_modulo.codiceMandatoLetto = m_modulo.txt[2].trimmed();
    }
    return true;
}

EsitoScrittura ScritturaMovimento::dopoManutenzione(EsitoScrittura esito) const
{
    if (m_contesto.apertoSuMovimento) {
        esito.modificato = true;
        esito.passo = Passo::Chiudi;
    } else {
        esito.passo = Passo::Pulisci;
        esito.fuoco = 1;
    }
    return esito;
}

EsitoScrittura ScritturaMovimento::errore(const vb::Error &e, EsitoScrittura esito) const
{
    esito.passo = Passo::Resta;
    esito.fuoco = 0;
    esito.avviso = Avviso{e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
    return esito;
}

EsitoScrittura ScritturaMovimento::Uscita() const
{
    EsitoScrittura esito;
    esito.codice = codiceDaModulo();
    esito.passo = Passo::Chiudi;
    return esito;
}

EsitoScrittura ScritturaMovimento::ConfermaReali()
{
    if (auto manca = esitoMancanza()) return *manca;
    EsitoScrittura esito;
    std::int32_t codice = codiceDaModulo();
    esito.codice = codice;
    try {
        if (auto estraneo = codiceEstraneo(codice, m_archivi.dati, m_archivi.movimenti)) return *estraneo;
        if (auto rifiutato = codiceRifiutato()) return *rifiutato;
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    const bool copiaReale = CodiceReale(codice);
    if (!chiedi(copiaReale ? QStringLiteral("CONFERMI IL MOVIMENTO REALE")
                           : QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"),
                QStringLiteral(" -MOV. REALE"))) {
        esito.fuoco = 5;
        return esito;
    }
    // The questions come before the transaction: a box left open must not hold the files' write lock.
    try {
        if (!quoteSufficienti(codice)) {
            esito.fuoco = 11;
            return esito;
        }
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    esito.modificato = true;
    try {
        if (!esisteReale(codice) && !secondoMovimento(codice)) {
            esito.fuoco = 7;
            return esito;
        }
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    chiediExtra();
    for (;;) {
        Verifica verifica;
        try {
            // The movement, the client reopened and the archive copy are written together or not at all.
            dao::Transaction transazione(m_archivi.dati);
            verifica = cancellatoDaAltri(true);
            if (verifica.invariato()) {
                scriviReale(codice, copiaReale);
                transazione.commit();
                break;
            }
        } catch (const vb::Error &e) {
            return errore(e, esito);
        }
        if (!sovrascrivi(verifica, esito)) return esito;
    }
    return chiudi(esito, codice);
}

void ScritturaMovimento::scriviReale(std::int32_t &codice, bool copiaReale)
{
    dao::Recordset rs = apriSuCodice(m_archivi.dati, m_archivi.movimenti, codice);
    bool nuovaRiga = false;
    if (rs.noMatch()) {
        codice = aggiungiReale(rs);
        nuovaRiga = true;
    } else {
        rs.edit();
        nuovaRiga = m_modulo.tipoCaricato && *m_modulo.tipoCaricato == tipo::kExtra;
    }
    Movimento mov = MovimentoDaModulo(m_modulo);
    mov.tipo = TipoRealeInserimento(m_modulo.extra, nuovaRiga);
    ScriviCampiMovimento(rs, mov);
    rs.update();
    rs.close();
    riapriCliente();

    const QString elenchi = m_modulo.parametri().vitaRiv + m_modulo.parametri().rasBank;
    const bool inElenco =
        !elenchi.isEmpty() && (m_contesto.codProdotto.isEmpty() || elenchi.contains(m_contesto.codProdotto));
    if (copiaReale && (giornoMovimento(m_modulo) <= m_contesto.dataAl || inElenco))
        scriviArchivio(true, codice);
}

EsitoScrittura ScritturaMovimento::ConfermaSimulati()
{
    if (auto manca = esitoMancanza()) return *manca;
    EsitoScrittura esito;
    std::int32_t codice = codiceDaModulo();
    esito.codice = codice;
    try {
        if (auto estraneo = codiceEstraneo(codice, m_archivi.work, m_archivi.archivio)) return *estraneo;
        // The operator's copy takes the codes typed as the real save does: none its box refuses.
        if (auto rifiutato = codiceRifiutato()) return *rifiutato;
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    esito.modificato = true;
    try {
        // Only the operator's own archive changes: the shared files stay unlocked.
        dao::Transaction transazione(m_archivi.work, dao::workOnly);
        codice = scriviArchivio(false, codice);
        transazione.commit();
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    return chiudi(esito, codice);
}

EsitoScrittura ScritturaMovimento::EliminaSimulati()
{
    return eliminaInserimento(false);
}

EsitoScrittura ScritturaMovimento::EliminaReali()
{
    return eliminaInserimento(true);
}

EsitoScrittura ScritturaMovimento::eliminaInserimento(bool reale)
{
    EsitoScrittura esito;
    // The movement shown is the one deleted, whatever its code box holds: a new movement has no
    // row yet, so the deletion removes nothing and the screen closes.
    esito.codice = m_modulo.soloCodiceCaricato ? m_modulo.numMovimento : codiceDaModulo();
    // The opening screen refreshes even when the deletion is refused.
    esito.modificato = true;
    if (!chiedi(reale ? QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE")
                      : QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"),
                QStringLiteral(" -ELIMINAZIONE")))
        return esito;
    try {
        if (!reale) {
            // Only the operator's own archive changes: the shared files stay unlocked.
            dao::Transaction transazione(m_archivi.work, dao::workOnly);
            cancellaArchivio(esito.codice);
            transazione.commit();
        } else {
            const std::optional<QString> mandato = mandatoDaCancellare(esito.codice);
            const RecordLetto::Controllo c = eliminaComeLetto(esito.codice, mandato, true);
            if (c.stato == RecordLetto::Stato::Cambiato) return esito;
            if (c.stato == RecordLetto::Stato::Cancellato)
                esito.avviso = giaCancellato(esito.codice, c.proprio);
        }
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    esito.passo = Passo::Chiudi;
    return esito;
}

EsitoScrittura ScritturaMovimento::Conferma()
{
    if (auto manca = esitoMancanza()) return *manca;
    EsitoScrittura esito;
    const std::int32_t codice = codiceDaModulo();
    esito.codice = m_modulo.numMovimento;
    try {
        if (auto estraneo = codiceEstraneo(codice, m_archivi.dati, m_archivi.movimenti)) {
            estraneo->codice = m_modulo.numMovimento;
            return *estraneo;
        }
        if (auto rifiutato = codiceRifiutato()) {
            rifiutato->codice = m_modulo.numMovimento;
            return *rifiutato;
        }
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    try {
        if (!quoteSufficienti(codice)) {
            esito.fuoco = 11;
            return esito;
        }
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    if (!secondoMovimento(codice)) {
        esito.fuoco = 7;
        return esito;
    }
    chiediExtra();
    const double importo = m_modulo.NumeroCasella(11, ValoreDouble(m_modulo.txt[11].trimmed()));
    const long data = giornoMovimento(m_modulo);
    std::int32_t scritto = codice;
    bool nuovo = false;
    for (;;) {
        Verifica verifica;
        try {
            // The movement, its mandate row with the coupons and the client reopened: one transaction.
            dao::Transaction transazione(m_archivi.dati);
            verifica = cancellatoDaAltri(false);
            if (verifica.invariato()) {
                nuovo = scriviManutenzione(codice, scritto, importo, data);
                // The form keeps the movement as this save left it: a later save compares with it.
                m_modulo.letto = RecordLetto::leggi(m_archivi.dati, m_archivi.movimenti,
                                                    {QStringLiteral("MovCodice")}, {intero(scritto)});
                transazione.commit();
                break;
            }
        } catch (const vb::Error &e) {
            return errore(e, esito);
        }
        if (!sovrascrivi(verifica, esito)) return esito;
    }
    m_modulo.txt[1] = QString::number(scritto);
    m_modulo.modoRiga = nuovo ? 1 : 2;
    if (nuovo && !m_contesto.apertoSuMovimento)
        esito.avviso = Avviso{QStringLiteral("MOVIMENTO INSERITO COL CODICE ") + QString::number(scritto),
                              vb::vbOKOnly, QString()};
    return dopoManutenzione(esito);
}

bool ScritturaMovimento::scriviManutenzione(std::int32_t codice, std::int32_t &scritto, double importo,
                                            long data)
{
    // The mandate was found in this transaction (cancellatoDaAltri): the movement hangs on it.
    Movimento mov = MovimentoDaModulo(m_modulo);
    dao::Recordset rs = apriSuCodice(m_archivi.dati, m_archivi.movimenti, codice);
    const bool nuovo = rs.noMatch();
    if (nuovo) {
        scritto = aggiungiReale(rs);
    } else {
        rs.edit();
    }
    mov.tipo = TipoRealeManutenzione(m_modulo.extra, nuovo, m_modulo.tipoCaricato.value_or(QString()));
    ScriviCampiMovimento(rs, mov);
    rs.update();
    rs.close();
    scriviMandato(importo, data);
    riapriCliente();
    return nuovo;
}

EsitoScrittura ScritturaMovimento::Elimina()
{
    EsitoScrittura esito;
    esito.codice = m_modulo.numMovimento;
    if (!chiedi(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO"), QStringLiteral(" -ELIMINAZIONE")))
        return esito;
    try {
        const std::int32_t codice = codiceDaModulo();
        const std::optional<QString> mandato = mandatoDaCancellare(codice);
        const RecordLetto::Controllo c = eliminaComeLetto(codice, mandato, false);
        if (c.stato == RecordLetto::Stato::Cambiato) return esito;
        if (c.stato == RecordLetto::Stato::Cancellato) esito.avviso = giaCancellato(codice, c.proprio);
    } catch (const vb::Error &e) {
        return errore(e, esito);
    }
    return dopoManutenzione(esito);
}

} // namespace nivaro::movimenti
