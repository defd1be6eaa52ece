#include "check/engine/LeggiLimiti.h"

#include "check/engine/Arrotonda.h"
#include "data/LettoriCampi.h"

#include <cmath>

namespace nivaro::check
{

namespace
{

// Keys compare as the table's collation does: blind to the case of ASCII letters.
QString chiaveNormale(const QString &chiave)
{
    QString k = chiave;
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return k;
}

} // namespace

Limiti calcolaLimiti(const std::optional<LimitiMemorizzati> &riga, const ParametriLimiti &p)
{
    Limiti l;
    double rendimento = 0;
    double varianza = 0;
    double inf = 0;
    double sup = 0;
    if (riga) {
        l.prfMin = riga->prfMin;
        l.prfMax = riga->prfMax;
        l.alcMin = riga->alcMin;
        l.alcMax = riga->alcMax;
        l.adeguaMin = riga->adeguaMin;
        l.adeguaMax = riga->adeguaMax;
        rendimento = riga->rendimento;
        varianza = riga->varianza;
        inf = riga->varInf == 0 ? p.scostVarInf : riga->varInf;
        sup = riga->varSup == 0 ? p.scostVarSup : riga->varSup;
        if (p.conAdeguamento) {
            l.prfMin += l.adeguaMin;
            l.prfMax += l.adeguaMax;
        }
    }
    if (p.rendimentoReale) {
        const double giorni = std::abs(double(p.dataAl) - double(p.dataInizioRiga)) + 1;
        rendimento = rendimento * giorni / 365;
        varianza = varianza * std::sqrt(giorni / 365);
    }
    rendimento = due(rendimento);
    varianza = due(varianza);
    inf = due(inf);
    sup = due(sup);
    if (p.modoRendimento) {
        l.limiteMin = due(rendimento - (inf / 100 + 1) * varianza);
        l.limiteMax = due((sup / 100 + 1) * varianza + rendimento);
    } else {
        l.limiteMin = l.prfMin;
        l.limiteMax = l.prfMax;
    }
    if (p.scostamentoSaldo) {
        l.limiteMin = p.scostSaldoMin;
        l.limiteMax = p.scostSaldoMax;
    }
    if (!p.modoRendimento && l.alcMin == 0 && l.alcMax == 0) {
        l.alcMin = -99999;
        l.alcMax = 99999;
    }
    return l;
}

void LettoreLimiti::caricaCliente(std::int32_t cliente)
{
    m_cliente = cliente;
    m_righe.clear();
    dao::Recordset rs = m_dati.openRecordset(
        QStringLiteral(
            "SELECT PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim, "
            "PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, PpAdeguaMax FROM PersPortafoglio "
            "WHERE PpCliente = ?"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    for (; !rs.eof(); rs.moveNext()) {
        LimitiMemorizzati l;
        l.prfMin = campi::numero(rs.field(1));
        l.prfMax = campi::numero(rs.field(2));
        l.alcMin = campi::numero(rs.field(3));
        l.alcMax = campi::numero(rs.field(4));
        l.rendimento = campi::numero(rs.field(5));
        l.varianza = campi::numero(rs.field(6));
        l.varInf = campi::numero(rs.field(7));
        l.varSup = campi::numero(rs.field(8));
        l.adeguaMin = campi::numero(rs.field(9));
        l.adeguaMax = campi::numero(rs.field(10));
        m_righe.insert(chiaveNormale(campi::testo(rs.field(0))), l);
    }
}

std::optional<LimitiMemorizzati> LettoreLimiti::riga(const QString &chiave) const
{
    const auto it = m_righe.constFind(chiaveNormale(chiave));
    if (it == m_righe.constEnd()) return std::nullopt;
    return it.value();
}

} // namespace nivaro::check
