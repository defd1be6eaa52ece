#include "agenda/engine/AppuntamentoCorrente.h"

#include "common/SubRoutines.h"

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
    // Only the state marked by this operator goes back, while the row still holds it; the rest
    // stays as stored.
    return archivio.ripristinaStato(corrente.dati.chiave(), corrente.dati.identita, kStatoInSpostamento,
                                    corrente.dati.stato.trimmed().isEmpty() ? QStringLiteral("A")
                                                                            : corrente.dati.stato);
}

EsitoScrittura ConfermaAppuntamento(ArchivioAppuntamenti &archivio,
                                    const std::optional<ChiaveAppuntamento> &originale, Appuntamento nuovo)
{
    const std::optional<Appuntamento> esistente = archivio.trova(nuovo.chiave());
    if (esistente) nuovo.anno = esistente->anno;
    const auto scrivi = [&] {
        return originale ? archivio.sposta(*originale, nuovo) : archivio.scrivi(nuovo);
    };
    // A live appointment at the key is written over keeping its year mark: only while it is the one
    // whose mark was taken.
    const bool altro = !originale || !StessaChiave(*originale, nuovo.chiave());
    if (esistente && !esistente->cancellatoS() && altro) return archivio.seComeLetto(*esistente, scrivi);
    return scrivi();
}

Appuntamento DaConfermare(const ModuloAppuntamento &modulo, const SceltePannello &scelte, double dataOra,
                          int annoTrattenuto)
{
    Appuntamento a;
    a.cliente = modulo.codiceCliente();
    a.data = dataOra;
    a.azione = ValoreTesto(vb::Variant(modulo.intervento.trimmed()));
    a.note = modulo.note.trimmed();
    const QString stato = scelte.stato.trimmed();
    a.stato = stato.isEmpty() ? QStringLiteral("A") : stato.left(1);
    a.causa = scelte.causa.trimmed();
    a.anno = annoTrattenuto;
    a.allarme = static_cast<float>(MinutiAllarme(scelte.quantitaAllarme, scelte.unitaAllarme));
    a.documento = scelte.documento.trimmed();
    a.durata = scelte.durata < 0 ? 0 : scelte.durata;
    return a;
}

} // namespace nivaro
