/*
 * Lays the appointments of a period out as the rows of a day or of a week, on a scale of half
 * hours. LeggiVociAgenda reads the entries in time order, and CostruisciGiorno and
 * CostruisciSettimana repeat each one over the slots it lasts and fill the free slots with blank
 * rows. Client names come through a function with its own cache, so a client is looked up once
 * however many rows he takes. The rest gives the hours, durations and titles around the grids and
 * the text form of stored dates.
 */
#include "agenda/engine/GrigliaAgenda.h"

#include "common/SubRoutines.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

namespace nivaro
{

namespace
{

// Times are compared as text throughout. This works because they are written as two digits, colon,
// two digits, so "09:30" sorts before "10:00"; a time such as "9:30" would break the order.
const QString kPrimaOra = QStringLiteral("08:00");
const QString kUltimaOra = QStringLiteral("23:00"); // the fill stops before it
const QString kFineGiorno = QStringLiteral("24:00");

QString Spazio()
{
    return QStringLiteral(" ");
}

// A free slot: client 0 and colour 0, with a blank in the other cells until the caller numbers the
// row.
RigaGiorno RigaVuota(const QString &ora)
{
    RigaGiorno r;
    r.fill(vb::Variant(Spazio()));
    r[GioOra] = ora;
    r[GioCliente] = 0;
    r[GioColore] = 0;
    return r;
}

QString TestoNonVuoto(const QString &testo)
{
    return testo.trimmed().isEmpty() ? Spazio() : testo;
}

} // namespace

QString OraSuccessiva(const QString &ora)
{
    // Blank and midnight lead to the first hour of the day. Other times move on by 30 minutes and
    // keep odd ones: "09:30" is 570 + 30 = 600, so "10:00", and "10:15" gives "10:45". There is no
    // wrap at midnight: "23:30" gives "24:00" and then "24:30", which the loops below use to stop.
    const QString t = ora.trimmed();
    if (t.isEmpty() || t == QLatin1String("00:00")) return kPrimaOra;
    int minuti = t.left(2).toInt() * 60 + t.mid(3, 2).toInt() + 30;
    return QStringLiteral("%1:%2")
        .arg(minuti / 60, 2, 10, QLatin1Char('0'))
        .arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

QString OraDi(double data)
{
    // The store keeps whole minutes; rounding keeps 10:00 from reading as 09:59.
    const long minuti = std::lround((data - std::floor(data)) * 1440.0);
    return QStringLiteral("%1:%2")
        .arg(minuti / 60, 2, 10, QLatin1Char('0'))
        .arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

// The day `al` is not read: a single day g is asked for as g, g + 1. An appointment whose state is
// not in tabStatiApp is left out by the join.
std::vector<VoceAgenda> LeggiVociAgenda(const dao::Database &db, long dal, long al)
{
    std::vector<VoceAgenda> voci;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Appuntamenti.*, tabStatiApp.Colore FROM Appuntamenti INNER JOIN tabStatiApp "
                       "ON Appuntamenti.ApStato = tabStatiApp.Codice WHERE ApDelete < 'S' AND ApData >= ? "
                       "AND ApData < ? ORDER BY ApData, ApCliente, ApAzione"),
        dao::RecordsetType::Snapshot, {static_cast<double>(dal), static_cast<double>(al)});
    for (; !rs.eof(); rs.moveNext()) {
        VoceAgenda v;
        v.appuntamento = LeggiAppuntamento(rs);
        const dao::Value colore = rs.field(QStringLiteral("Colore"));
        v.coloreStato = colore.isNull() ? 0 : std::llround(ValoreNumerico(colore).toDouble());
        voci.push_back(std::move(v));
    }
    rs.close();
    return voci;
}

NomeClienteFn NomiClienti(const dao::Database &db)
{
    auto cache = std::make_shared<QHash<std::int32_t, QString>>();
    return [db, cache](std::int32_t cliente) {
        auto it = cache->constFind(cliente);
        if (it != cache->constEnd()) return *it;
        QString nome = QStringLiteral("???");
        dao::Cursor c =
            db.openCursor(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"), {cliente});
        if (!c.eof()) nome = ValoreTesto(c.field(0));
        cache->insert(cliente, nome);
        return nome;
    };
}

// Expects the entries of one day in time order: the day part of the date is not looked at, and the
// free slots are filled forward from one entry to the next.
std::vector<RigaGiorno> CostruisciGiorno(const std::vector<VoceAgenda> &voci, const NomeClienteFn &nome)
{
    std::vector<RigaGiorno> righe;
    const auto aggiungi = [&righe](RigaGiorno r) {
        r[GioPrg] = QString::number(static_cast<qint64>(righe.size()) + 1);
        righe.push_back(std::move(r));
    };
    QString corrente = kPrimaOra;
    for (const VoceAgenda &v : voci) {
        const Appuntamento &a = v.appuntamento;
        const QString t = OraDi(a.data);
        // Fills the gap before the entry. With one at 09:15 it adds 08:00, 08:30 and 09:00. When
        // the entry before runs past this one's start nothing is added, and the time is set back
        // to t below, so overlapping entries each get their own rows.
        while (corrente < t) {
            aggiungi(RigaVuota(corrente));
            corrente = OraSuccessiva(corrente);
        }
        RigaGiorno base;
        base[GioAllarme] =
            a.allarme > 0 ? QStringLiteral("!! ") + vb::Format(static_cast<double>(a.allarme)) : QString();
        base[GioNome] = nome(a.cliente).trimmed();
        base[GioIntervento] = TestoNonVuoto(a.azione);
        base[GioNote] = TestoNonVuoto(a.note);
        base[GioStato] = TestoNonVuoto(a.stato);
        base[GioMotivo] = TestoNonVuoto(a.causa);
        base[GioCliente] = static_cast<double>(a.cliente);
        base[GioColore] = QString::number(v.coloreStato);
        corrente = t;
        // durata counts the slots after the first: 2 at 10:00 gives rows at 10:00, 10:30 and
        // 11:00. A negative value still gives one row.
        for (int i = 0; i <= std::max(0, a.durata); ++i) {
            RigaGiorno r = base;
            r[GioOra] = corrente;
            // The first row carries the document; the following ones carry "=" and the start time,
            // here "=10:00", which ties them to it.
            r[GioDocumento] = i == 0 ? TestoNonVuoto(a.documento) : QStringLiteral("=") + t;
            aggiungi(std::move(r));
            corrente = OraSuccessiva(corrente);
            // Text past "24:00" ends the entry: one that starts at 23:30 gets at most the rows
            // 23:30 and 24:00.
            if (corrente > kFineGiorno) break;
        }
    }
    // A day without entries gets 30 free rows, 08:00 to 22:30.
    for (; corrente < kUltimaOra; corrente = OraSuccessiva(corrente))
        aggiungi(RigaVuota(corrente));
    return righe;
}

Settimana CostruisciSettimana(long inizio, const std::vector<VoceAgenda> &voci, const NomeClienteFn &nome)
{
    std::vector<RigaCelle> celle;
    // The reference points into celle and is lost when another row is added, so each one is used
    // up before the next call.
    const auto nuovaRiga = [&celle](const QString &ora) -> RigaCelle & {
        RigaCelle r;
        r[0] = ora;
        celle.push_back(std::move(r));
        return celle.back();
    };
    for (const VoceAgenda &v : voci) {
        const Appuntamento &a = v.appuntamento;
        const QString t = OraDi(a.data);
        // Days count from 0 at `inizio`; entries outside the seven days are skipped, as they would
        // index beyond the row.
        const long g = vb::WholeOrZero<long>(std::floor(a.data)) - inizio;
        if (g < 0 || g > 6) continue;
        // Six cells a day: day 2 starts from base 12.
        const int base = static_cast<int>(g) * 6;
        QString corrente = t;
        for (int j = 0; j <= std::max(0, a.durata); ++j) {
            // A row is shared by the days and taken by one entry a day. Two entries on Tuesday at
            // 10:00 make two 10:00 rows, and one on Wednesday at 10:00 goes into the first of
            // them, as its Wednesday client is still 0.
            auto it = std::find_if(celle.begin(), celle.end(), [&](const RigaCelle &r) {
                return r[0] == corrente && ValoreNumerico(r[base + CelCliente]).toDouble() == 0;
            });
            RigaCelle &r = it != celle.end() ? *it : nuovaRiga(corrente);
            r[base + CelCliente] = QString::number(a.cliente);
            r[base + CelIntervento] = TestoNonVuoto(a.azione);
            r[base + CelStato] = TestoNonVuoto(a.stato);
            r[base + CelColore] = QString::number(v.coloreStato);
            r[base + CelNote] = TestoNonVuoto(a.note);
            r[base + CelDocumento] = j == 0 ? TestoNonVuoto(a.documento) : QStringLiteral("=") + t;
            corrente = OraSuccessiva(corrente);
            if (corrente > kFineGiorno) break;
        }
    }
    // Done after the entries, so a free row is added just for the half hours that no entry has
    // taken on any day.
    for (QString ora = kPrimaOra; ora < kUltimaOra; ora = OraSuccessiva(ora)) {
        if (std::none_of(celle.begin(), celle.end(), [&](const RigaCelle &r) { return r[0] == ora; }))
            nuovaRiga(ora);
    }
    // Stable, so rows of one time keep the order they were filled in.
    std::stable_sort(celle.begin(), celle.end(),
                     [](const RigaCelle &x, const RigaCelle &y) { return x[0] < y[0]; });

    Settimana s;
    s.righe.reserve(celle.size());
    for (std::size_t l = 0; l < celle.size(); ++l) {
        const RigaCelle &c = celle[l];
        RigaSettimana r;
        r[0] = c[0];
        for (int giorno = 1; giorno <= 7; ++giorno) {
            const int base = (giorno - 1) * 6;
            const auto cliente =
                vb::WholeOrZero<std::int32_t>(ValoreNumerico(c[base + CelCliente]).toDouble());
            // The generic client stands for people without a record, so the note is shown in place
            // of a name that would say nothing.
            if (cliente == kClienteGenerico)
                r[giorno] = c[base + CelNote];
            else if (cliente > 0)
                r[giorno] = nome(cliente);
            else
                r[giorno] = Spazio();
        }
        r[8] = QString::number(static_cast<qint64>(l) + 1);
        s.righe.push_back(std::move(r));
    }
    // Moved once the loop has finished reading it. righe and celle have the same order and length,
    // so row number n in cell 8 finds its details at celle[n - 1].
    s.celle = std::move(celle);
    return s;
}

long InizioSettimana(long giorno)
{
    // With Monday as the first day Weekday runs from 1 to 7: a Wednesday is 3 and goes back two
    // days, a Monday stays, a Sunday goes back six.
    return giorno - (vb::Weekday(vb::Date(static_cast<double>(giorno)), vb::vbMonday) - 1);
}

QString TitoloGiornoSettimana(long giorno)
{
    const vb::Date d(static_cast<double>(giorno));
    return vb::Format(d, QStringLiteral("dddd")).toUpper() + QStringLiteral("  ") +
           vb::Format(d, QStringLiteral("dd")) + QLatin1Char('.') + vb::Format(d, QStringLiteral("mm"));
}

QStringList OreAgenda()
{
    QStringList ore;
    // Takes in 23:00, where the grids stop before it: 31 times in all.
    for (QString ora = kPrimaOra; ora <= kUltimaOra; ora = OraSuccessiva(ora))
        ore << ora;
    return ore;
}

QStringList DurateAgenda()
{
    QStringList durate;
    // Sixteen steps of half an hour, from 0.5 to 8.0.
    for (int mezze = 1; mezze <= 16; ++mezze)
        durate << vb::Format(mezze / 2.0, QStringLiteral("0.0"));
    return durate;
}

QString OraDiOggi(int ore, int minuti)
{
    return QStringLiteral("%1:%2")
        .arg(ore, 2, 10, QLatin1Char('0'))
        .arg(minuti > 14 ? QStringLiteral("30") : QStringLiteral("00"));
}

int IndiceOra(const QStringList &ore, const QString &ora)
{
    for (int i = 0; i < ore.size(); ++i) {
        const QString &o = ore[i];
        // The middle character is not compared, so "10.30" finds "10:30".
        if (o.size() == 5 && ora.size() == 5 && o.left(2) == ora.left(2) && o.right(2) == ora.right(2))
            return i;
    }
    // A time not in the list gives the first entry, so the caller cannot tell this from a match at
    // 0.
    return 0;
}

QStringList LeggiDateMemorizzate(const QString &valore)
{
    // Each stored date ends with "|", so the split leaves one piece too many: "a|b|" gives a, b
    // and an empty text. There is at least one piece even for an empty value, which removeLast
    // needs.
    QStringList date = valore.split(QLatin1Char('|'));
    date.removeLast(); // the text after the last "|"
    return date;
}

QString ScriviDateMemorizzate(const QStringList &voci)
{
    QString valore;
    for (const QString &v : voci) {
        // Blank entries and those that are no date are dropped; the rest are written trimmed, each
        // with the closing "|" that LeggiDateMemorizzate relies on.
        if (!v.trimmed().isEmpty() && vb::IsDate(v.trimmed())) valore += v.trimmed() + QLatin1Char('|');
    }
    return valore;
}

} // namespace nivaro
