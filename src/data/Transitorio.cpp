#include "data/Transitorio.h"

#include "app/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <stdexcept>

namespace nivaro
{

namespace
{

bool inElenco(const QStringList &elenco, const QString &nome)
{
    return elenco.contains(nome, Qt::CaseInsensitive);
}

dao::Value numero(long v)
{
    return dao::Value(static_cast<long long>(v));
}

} // namespace

const QStringList &TabelleMovimentiLavoro()
{
    static const QStringList nomi = {"MovCliente", "MovCliBC",    "MovCliSaldo",  "MovMovBC",
                                     "MovPersCli", "MovPensione", "MovCkPersCli", "MovCliInd"};
    return nomi;
}

EsitoTransitorio CalcolaTransitorio(const dao::Database &work, const RichiestaTransitorio &r)
{
    // Table names reach the SQL text, so they come only from the fixed lists.
    if (!inElenco(TabelleMovimentiLavoro(), r.tabLavoro))
        throw dao::Error(dao::err::InvalidArgument,
                         QStringLiteral("Tabella di lavoro non prevista: ") + r.tabLavoro);
    if (!inElenco({QStringLiteral("Movimenti"), QStringLiteral("Movimenti_AZ")}, r.tabMovimenti))
        throw dao::Error(dao::err::InvalidArgument,
                         QStringLiteral("Tabella movimenti non prevista: ") + r.tabMovimenti);
    const QString &t = r.tabLavoro;
    const QString &m = r.tabMovimenti;

    EsitoTransitorio esito;
    if (r.svuota) {
        work.execute(QStringLiteral("DELETE FROM ") + t, {}, true);
        QCoreApplication::processEvents();
    }
    if (r.dal > r.al) return esito;

    const QString testa =
        QStringLiteral("INSERT INTO ") + t + QStringLiteral(" SELECT ") + m + QStringLiteral(".*");
    QString corpo;
    dao::Params p;
    if (TipoECTutto(r.tipoEC)) {
        corpo = testa + QStringLiteral(" FROM Cointestatari INNER JOIN (") + m +
                QStringLiteral(" INNER JOIN Mandati ON ") + m +
                QStringLiteral(".MovMandato = Mandati.ManMandato) ON Cointestatari.CoMandato = ") + m +
                QStringLiteral(".MovMandato WHERE ((") + m + QStringLiteral(".MovData BETWEEN ? AND ?)");
    } else {
        corpo = testa + QStringLiteral(" FROM Cointestatari INNER JOIN ((") + m +
                QStringLiteral(" INNER JOIN Mandati ON ") + m +
                QStringLiteral(
                    ".MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON Mandati.ManProdotto = "
                    "TabProdotti.Codice) ON Cointestatari.CoMandato = ") +
                m +
                QStringLiteral(
                    ".MovMandato WHERE ((TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE "
                    "Codice = ?)) AND (") +
                m + QStringLiteral(".MovData BETWEEN ? AND ?)");
        p.push_back(r.tipoEC);
    }
    p.push_back(numero(r.dal));
    p.push_back(numero(r.al));
    const bool squadra = r.squadra > 0;
    if (squadra) {
        corpo += QStringLiteral(" AND Cointestatari.CoMandato In (SELECT CoMandato FROM Cointestatari WHERE "
                                "(Cointestatari.CoCliente=?)"
                                " AND Cointestatari.CoMandato In (SELECT CoMandato FROM Cointestatari WHERE "
                                "(Cointestatari.CoCliente=?)))");
        p.push_back(numero(r.cliente));
        p.push_back(numero(r.squadra));
    }

    // The client's own holder rows.
    QString primo = corpo;
    dao::Params p1 = p;
    if (!squadra && !r.marriage) {
        primo += QStringLiteral(" AND (Cointestatari.CoCliente=? AND Cointestatari.CoIntestato < 1))");
        p1.push_back(numero(r.cliente));
    } else if (!squadra) {
        primo += QStringLiteral(" AND (Cointestatari.CoCliente=?))");
        p1.push_back(numero(r.cliente));
    } else if (!r.marriage) {
        primo += QStringLiteral(" AND (Cointestatari.CoIntestato < 1))");
    } else {
        primo += QStringLiteral(")");
    }
    // The mandates in which the client is the linked holder.
    const QString secondo = corpo + QStringLiteral(" AND (Cointestatari.CoIntestato=?))");
    dao::Params p2 = p;
    p2.push_back(numero(r.cliente));

    for (const auto &[sql, params] : {std::pair{primo, p1}, std::pair{secondo, p2}}) {
        const dao::InsertCount n = work.executeSkippingDuplicates(sql, params);
        esito.copiati += n.inserted;
        esito.saltati += n.skipped;
    }
    return esito;
}

int CreaTransitorio(int svuota, int marriage, long dal, long al, std::optional<int> tipoEC)
{
    QString e;
    if (tipoEC) {
        if (*tipoEC < 0 || *tipoEC >= static_cast<int>(gTipoEC.size()))
            throw std::out_of_range("CreaTransitorio: tipo di estratto conto fuori dai limiti");
        e = gTipoEC[static_cast<std::size_t>(*tipoEC)].trimmed();
    }
    RichiestaTransitorio r;
    r.tabLavoro = gTabMovTemp;
    r.tabMovimenti = gTabMovimenti;
    r.cliente = gCodCliente;
    r.squadra = gCodSquadra;
    r.svuota = svuota != 0;
    r.marriage = marriage != 0;
    r.dal = dal;
    r.al = al;
    r.tipoEC = e;
    try {
        CalcolaTransitorio(gDbWork, r);
        return 0;
    } catch (const dao::Error &) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabMovTemp,
                      forms::vbOKOnly);
        return 1;
    }
}

} // namespace nivaro
