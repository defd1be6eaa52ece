/*
 * Carries out the planner's operations on a held appointment and keeps the sorted list of
 * remembered days. The state changes look the stored row up by the held key and alter only its
 * state, so its other fields stay as stored. Deleting and pasting also work out which periodic
 * template is involved, using the year mark and whether the date is a template's, and hand the
 * archive everything in one call.
 */
#include "agenda/engine/OperazioniAgenda.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

ChiaveAppuntamento ModelloDi(const Appuntamento &a)
{
    return {a.cliente, static_cast<double>(SerialeModello(vb::Month(vb::Date(std::floor(a.data))))),
            a.azione};
}

EsitoScrittura EliminaAppuntamento(ArchivioAppuntamenti &archivio, const ChiaveAppuntamento &chiave,
                                   bool *generato)
{
    if (generato) *generato = false;
    const std::optional<Appuntamento> registrato = archivio.trova(chiave);
    if (!registrato) return {};
    std::optional<ChiaveAppuntamento> modello;
    // A year mark alone is not enough, since templates carry one too: deleting a template itself
    // must not send a second key to be reset.
    if (registrato->anno != 0 && !EModello(registrato->data)) modello = ModelloDi(*registrato);
    const EsitoScrittura esito = archivio.cancellaEAzzera(chiave, modello);
    // Set only after the write succeeded, so a failed deletion never reports a template given
    // back.
    if (esito && generato) *generato = modello.has_value();
    return esito;
}

bool SegnaInSpostamento(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, EsitoScrittura *esito)
{
    std::optional<Appuntamento> registrato = archivio.trova(tenuto.chiave());
    if (!registrato) return false;
    registrato->stato = kStatoInSpostamento;
    const EsitoScrittura e = archivio.scrivi(*registrato);
    if (esito) *esito = e;
    return bool(e);
}

EsitoScrittura Incolla(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, int modo,
                       double destinazione, const RecordLetto &modelloPreso)
{
    Appuntamento nuovo = tenuto;
    nuovo.data = destinazione;
    // The held copy may carry the "#" of a pending move, which must not be written at the
    // destination as a real state.
    if (nuovo.stato.trimmed().isEmpty() || nuovo.stato == kStatoInSpostamento)
        nuovo.stato = QStringLiteral("A");
    std::optional<ChiaveAppuntamento> sorgente;
    if (modo == IncollaSposta) sorgente = tenuto.chiave();
    std::optional<ModelloLetto> modello;
    // A held row dated as a template is a periodic visit being taken; copying an ordinary
    // appointment marks no template, even when its year mark is not 0.
    if (modo == IncollaCopia && tenuto.anno != 0 && EModello(tenuto.data))
        modello = ModelloLetto{tenuto.chiave(), modelloPreso, tenuto.identitaCliente};
    return archivio.incolla(sorgente, nuovo, modello, tenuto.anno);
}

bool CambiaStato(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, const QString &stato,
                 EsitoScrittura *esito)
{
    // The comparison is with the held state, not the stored one. A false result can also mean that
    // the row is gone or the write failed; `esito` is filled only when a write was tried.
    if (stato.trimmed() == tenuto.stato.trimmed()) return false;
    std::optional<Appuntamento> registrato = archivio.trova(tenuto.chiave());
    if (!registrato) return false;
    registrato->stato = stato.trimmed();
    const EsitoScrittura e = archivio.scrivi(*registrato);
    if (esito) *esito = e;
    return bool(e);
}

int MemorizzaData(QStringList &voci, const QString &data)
{
    const long giorno = vb::CDate(data).day();
    // Entry 0 is the blank one and is skipped. Days are compared as serials and the entries must
    // be in ascending order: with 01/03 and 10/03 at 1 and 2, 05/03 is inserted at 2 and 10/03
    // moves to 3.
    for (int i = 1; i < voci.size(); ++i) {
        if (!vb::IsDate(voci[i].trimmed())) continue;
        const long voce = vb::CDate(voci[i].trimmed()).day();
        if (voce == giorno) return i;
        if (voce > giorno) {
            voci.insert(i, data);
            return i;
        }
    }
    // An empty list gets its blank entry first, otherwise the date would land at 0, where the loop
    // does not look.
    if (voci.isEmpty()) voci << QStringLiteral(" ");
    voci << data;
    return int(voci.size()) - 1;
}

QString TestoTaglio(double data, const QString &nome, const QString &note)
{
    return vb::Format(vb::Date(data), QStringLiteral("dd/mm/yy hh:nn")) + QStringLiteral(" - ") +
           nome.trimmed() + QStringLiteral(" - ") + note;
}

} // namespace nivaro
