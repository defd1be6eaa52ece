/*
 * Checks the client and date boxes one at a time and turns them into a client code and a period.
 * ControllaCampo returns an error number, which MessaggioErrore and CampoErrore turn into a text
 * and a box to focus. The code and name boxes fill each other through the FonteClienti callbacks
 * and leave their result in codCliente, which ImpostaDataIniziale later depends on. LeggiPeriodo
 * puts a default in place of a date it cannot read and rewrites the boxes to match.
 */
#include "ui/CampiControllo.h"

#include "clients/engine/RicercaAnagrafiche.h"
#include "clients/engine/RicercaNomi.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Periodi.h"

#include <cmath>

namespace nivaro
{

namespace
{

// 01/01/1900: the start when the start boxes hold no date.
constexpr std::int32_t kInizioTempi = 2;

QString dueCifre(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> TestataCliente(std::int32_t codice)
{
    // The lookup reports through gCodCliente: zero or less afterwards means no client, and
    // gCliRagsoc is read only otherwise.
    LeggiTestataCliente(codice);
    if (gCodCliente <= 0) return std::nullopt;
    return gCliRagsoc.text();
}

std::vector<ClienteCercato> ClientiConPrefisso(const dao::Database &dati, const QString &nome,
                                               bool soloAperti)
{
    QString sql =
        QStringLiteral("SELECT CliCodice, CliRagsoc FROM Clienti WHERE CliRagsoc LIKE ? ESCAPE '\\'");
    dao::Params params{dao::Value(clienti::ModelloPrefisso(vb::Trim(nome)))};
    if (soloAperti) {
        // The NULL test keeps clients without a category: in SQL, NULL <> value is not true, so
        // the comparison alone would drop them.
        sql += QStringLiteral(" AND (CliCategoria IS NULL OR CliCategoria <> ?)");
        params.push_back(dao::Value(clienti::kCategoriaChiuso));
    }
    sql += QStringLiteral(" ORDER BY CliRagsoc, CliCodice");
    std::vector<ClienteCercato> trovati;
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext())
        trovati.push_back({std::int32_t(rs.field(0).toLong()), vb::RTrim(rs.field(1).toString())});
    rs.close();
    return trovati;
}

std::optional<std::int32_t> CampiControllo::DataDiCampi(const QString &giorno, const QString &mese,
                                                        const QString &anno)
{
    return GiornoDiTripla({giorno, mese, anno});
}

int CampiControllo::ControllaCampo(int indice, const FonteClienti &fonte)
{
    nomeSenzaScelta = false;
    switch (indice) {
    case 1: {
        // Cleared before any test, so a blank or unknown code leaves no client current.
        codCliente = 0;
        const QString testo = vb::Trim(txt[1]);
        if (testo.isEmpty()) return 0;
        const double valore = vb::Val(testo);
        std::optional<QString> nome;
        // The range is tested on the double, because casting a value beyond 32 bits would be
        // undefined. A typed 0 fails here and ends as error 1.
        if (valore >= 1 && valore <= 2147483647.0)
            nome = fonte.leggiCodice(static_cast<std::int32_t>(valore));
        if (!nome) return 1;
        codCliente = static_cast<std::int32_t>(valore);
        txt[2] = vb::RTrim(*nome);
        return 0;
    }
    case 2: {
        // Kept aside before the reset, since the search below must still recognise the client who
        // was current.
        const std::int32_t corrente = codCliente;
        codCliente = 0;
        const QString testo = vb::Trim(txt[2]);
        // Only a search that finds nobody is the name's error; a blank name names no client.
        if (testo.isEmpty()) return 0;
        const std::vector<ClienteCercato> trovati = fonte.cercaNomi(testo);
        if (trovati.empty()) return 2;
        std::int32_t scelto = 0;
        QString nome;
        // The current client under his own name stays: his namesakes are not offered instead.
        for (const ClienteCercato &c : trovati)
            if (corrente > 0 && c.codice == corrente && vb::Trim(c.ragsoc) == testo) {
                scelto = c.codice;
                nome = c.ragsoc;
            }
        // Without a match on the current client, a single result is taken at once; the pick list
        // is asked only when there are several.
        if (scelto == 0 && trovati.size() == 1) {
            scelto = trovati.front().codice;
            nome = trovati.front().ragsoc;
        } else if (scelto == 0 && fonte.scegli) {
            scelto = fonte.scegli(trovati);
            for (const ClienteCercato &c : trovati)
                if (c.codice == scelto) nome = c.ragsoc;
        }
        if (scelto > 0) {
            codCliente = scelto;
            txt[1] = QString::number(scelto);
            txt[2] = vb::RTrim(nome);
        } else {
            // The old code goes, so that box 1 does not name a client while codCliente is 0. The
            // typed name stays for another try.
            txt[1].clear();
            nomeSenzaScelta = true;
        }
        return 0;
    }
    case 3:
    case 4:
    case 6:
    case 7: {
        const bool giorno = indice == 3 || indice == 6;
        // Read as a whole number; anything outside a day or a month (pasted values beyond a
        // byte, negatives) is the box's own error rather than an overflow.
        const double valore = std::nearbyint(vb::Val(vb::Trim(txt[static_cast<std::size_t>(indice)])));
        // Rounding comes first: in box 3, 31.4 becomes 31 and passes, while 31.6 becomes 32 and
        // returns 3. Zero passes too; whether the three boxes form a date is checked on the year
        // box.
        if (valore < 0 || valore > (giorno ? 31 : 12)) return indice;
        return 0;
    }
    case 5:
    case 8: {
        // Index of the day box of the same date: the year in box 5 belongs with 3 and 4, the one
        // in box 8 with 6 and 7.
        const std::size_t g = indice == 5 ? 3 : 6;
        // A wholly blank date is no error, because LeggiPeriodo has a default for it.
        if (vb::Trim(txt[g]).isEmpty() && vb::Trim(txt[g + 1]).isEmpty() && vb::Trim(txt[g + 2]).isEmpty())
            return 0;
        return DataDiCampi(txt[g], txt[g + 1], txt[g + 2]) ? 0 : indice;
    }
    default:
        return 0;
    }
}

QString CampiControllo::MessaggioErrore(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("CODICE CLIENTE INESISTENTE");
    case 2:
        return QStringLiteral("CLIENTE NON CODIFICATO");
    case 3:
        return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 4:
        return QStringLiteral("MESE INIZIALE ERRATO");
    case 5:
        return QStringLiteral("DATA INIZIALE ERRATA");
    case 6:
        return QStringLiteral("GIORNO FINALE ERRATO");
    case 7:
        return QStringLiteral("MESE FINALE ERRATO");
    case 8:
        return QStringLiteral("DATA FINALE ERRATA");
    default:
        return QString();
    }
}

int CampiControllo::CampoErrore(int numero)
{
    if (numero == 5) return 3;
    if (numero == 8) return 6;
    return numero;
}

PeriodoLetto CampiControllo::LeggiPeriodo(std::int32_t oggi)
{
    PeriodoLetto p;
    if (const auto dal = DataDiCampi(txt[3], txt[4], txt[5])) {
        p.dal = *dal;
    } else {
        p.dal = kInizioTempi;
        // A lone space still counts as blank in ControllaCampo, which trims before testing.
        txt[3] = txt[4] = txt[5] = QStringLiteral(" ");
    }
    if (const auto al = DataDiCampi(txt[6], txt[7], txt[8])) {
        p.al = *al;
    } else {
        p.al = oggi;
        const vb::Date d(oggi);
        txt[6] = dueCifre(vb::Day(d));
        txt[7] = dueCifre(vb::Month(d));
        txt[8] = QString::number(vb::Year(d));
    }
    return p;
}

bool CampiControllo::ImpostaDataIniziale(int tipoPeriodo, const std::optional<std::int32_t> &primoMovimento)
{
    // Needs codCliente as left by an earlier check; on refusal the boxes stay untouched.
    if (codCliente <= 0 || tipoPeriodo > 0 || !primoMovimento) return false;
    const vb::Date d(*primoMovimento);
    txt[3] = dueCifre(vb::Day(d));
    txt[4] = dueCifre(vb::Month(d));
    txt[5] = QStringLiteral("%1").arg(vb::Year(d), 4, 10, QLatin1Char('0'));
    return true;
}

int CampiControllo::SpostaCampo(int corrente, int verso, const std::array<bool, kCampi + 1> &abilitati)
{
    int campo = corrente;
    // At most kCampi steps, so the search ends even with every box disabled. From 8 with verso 1,
    // 9 wraps to 1; the eighth step lands on the starting box, which is returned if it alone is
    // enabled.
    for (int tentativi = 1; tentativi <= kCampi; ++tentativi) {
        campo += verso;
        if (campo > kCampi) campo = 1;
        if (campo < 1) campo = kCampi;
        if (abilitati[static_cast<std::size_t>(campo)]) return campo;
    }
    return 0;
}

} // namespace nivaro
