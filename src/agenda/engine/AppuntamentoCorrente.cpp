#include "agenda/engine/AppuntamentoCorrente.h"

namespace nivaro
{

AppuntamentoCorrente Trattieni(const Appuntamento &registrato, const QString &oraRiga, qint64 colore,
                               int riga)
{
    AppuntamentoCorrente c;
    c.dati = registrato;
    c.ora = oraRiga;
    c.colore = colore;
    c.riga = riga;
    return c;
}

EsitoScrittura RiscriviAppuntamento(ArchivioAppuntamenti &archivio, const AppuntamentoCorrente &corrente)
{
    if (corrente.vuoto()) return {};
    const std::optional<Appuntamento> registrato = archivio.trova(corrente.dati.chiave());
    if (!registrato || registrato->stato != kStatoInSpostamento) return {};
    Appuntamento ripristinato = *registrato;
    ripristinato.stato = corrente.dati.stato.trimmed().isEmpty() ? QStringLiteral("A") : corrente.dati.stato;
    return archivio.scrivi(ripristinato);
}

EsitoScrittura ConfermaAppuntamento(ArchivioAppuntamenti &archivio,
                                    const std::optional<ChiaveAppuntamento> &originale, Appuntamento nuovo)
{
    if (const std::optional<Appuntamento> esistente = archivio.trova(nuovo.chiave()))
        nuovo.anno = esistente->anno;
    if (!originale) return archivio.scrivi(nuovo);
    return archivio.sposta(*originale, nuovo);
}

} // namespace nivaro
