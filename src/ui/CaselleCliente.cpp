/*
 * Turns a code, a name or a pick from the search screen into the current client, which lives in
 * globals such as gCodCliente. The three lookups zero gCodCliente first, and a code still above
 * zero after the read is their proof that a client was found; only then are the boxes filled. When
 * a name has several matches, the choice goes through the callbacks held by ServiziCliente, which
 * have to be registered beforehand.
 */
#include "ui/CaselleCliente.h"

#include "clients/engine/RicercaNomi.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>
#include <optional>

namespace nivaro
{

namespace
{

void leggi(std::int32_t codice, const OpzioniCliente &opzioni)
{
    if (opzioni.intero)
        LeggiCliente(codice, MostraAvviso);
    else
        LeggiTestataCliente(codice);
}

// Writes from the globals, so it must follow a successful read. A null box is skipped:
// ClienteDaCodice passes null for the code box, whose text the user has just typed.
void riempi(QLineEdit *codice, QLineEdit *nome)
{
    if (codice) codice->setText(QString::number(gCodCliente));
    if (nome) nome->setText(vb::RTrim(gCliRagsoc.text()));
}

} // namespace

ServiziClienti &ServiziCliente()
{
    static ServiziClienti servizi;
    return servizi;
}

void PreferisciNellaLista(const QLineEdit *codice)
{
    if (!ServiziCliente().preferitoNellaLista) return;
    const QString testo = codice ? vb::Trim(codice->text()) : QString();
    const double v = vb::IsNumeric(testo) ? vb::Val(testo) : 0;
    // The range is tested on the double, because casting one that does not fit 32 bits is
    // undefined. 3000000000 is passed on as 0, like a text that is no number: no preferred client.
    ServiziCliente().preferitoNellaLista(v >= 1 && v <= 2147483647.0 ? std::int32_t(v) : 0);
}

EsitoCliente ClienteDaCodice(const QString &testo, QLineEdit *nome, const OpzioniCliente &opzioni)
{
    // Cleared before the checks, so an empty or non-numeric text also leaves no current client
    // instead of the previous one.
    gCodCliente = 0;
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return EsitoCliente::Nessuno;
    if (!vb::IsNumeric(t)) return EsitoCliente::NonTrovato;
    const double valore = vb::Val(t);
    // A code outside the 32 bits of a client code names nobody.
    if (valore < 1 || valore > 2147483647.0) return EsitoCliente::NonTrovato;
    leggi(std::int32_t(valore), opzioni);
    if (gCodCliente == 0) return EsitoCliente::NonTrovato;
    riempi(nullptr, nome);
    return EsitoCliente::Preso;
}

EsitoCliente ClienteDaNome(const QString &testo, QLineEdit *codice, QLineEdit *nome,
                           const OpzioniCliente &opzioni, int *trovati)
{
    gCodCliente = 0;
    if (trovati) *trovati = 0;
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return EsitoCliente::Nessuno;
    ClessidraOn();
    const clienti::EsitoRicercaNomi esito = clienti::CercaNomi(gDbDati, t, opzioni.ancheChiusi, {});
    ClessidraOff();
    if (!esito.riuscita) {
        forms::MsgBox(QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore, forms::vbCritical,
                      QStringLiteral("Elenco Clienti"));
        return EsitoCliente::Fallito;
    }
    if (trovati) *trovati = int(esito.clienti.size());
    if (esito.clienti.empty()) return EsitoCliente::NonTrovato;
    // Stays 0 when several names match and no list is registered, which ends in NonScelto below.
    // One match is taken without asking.
    std::int32_t scelto = 0;
    if (esito.clienti.size() == 1) {
        scelto = esito.clienti.front().codice;
    } else if (ServiziCliente().scegliDaLista) {
        // The closed-clients setting and the preferred row are handed over before scegliDaLista
        // runs, since they prepare the list it shows.
        gCercaSuChiusi = false;
        if (ServiziCliente().chiusiNellaLista) ServiziCliente().chiusiNellaLista(opzioni.ancheChiusi);
        PreferisciNellaLista(codice);
        scelto = ServiziCliente().scegliDaLista(t, nome);
    }
    if (scelto <= 0) {
        gCodCliente = 0;
        if (codice) codice->clear();
        return EsitoCliente::NonScelto;
    }
    leggi(scelto, opzioni);
    if (gCodCliente == 0) return EsitoCliente::NonTrovato; // gone meanwhile
    riempi(codice, nome);
    return EsitoCliente::Preso;
}

EsitoCliente ClienteDaRicerca(QWidget *chiamante, QLineEdit *codice, QLineEdit *nome,
                              const OpzioniCliente &opzioni)
{
    // Held in an optional so that it can end as soon as the modal screen returns, before the
    // client is read again, and not at the end of the function.
    std::optional<RicercaInCorso> inCorso(std::in_place);
    gCodiceScelto = codice ? vb::Trim(codice->text()) : QString();
    gDescrizioneScelta.clear();
    // Kept because the next line wipes it. With client 120 current and nothing picked, 120's
    // heading is read back, yet the result is Nessuno and the boxes are not rewritten.
    const std::int32_t corrente = gCodCliente;
    gCodCliente = 0;
    MostraModale(Schermo::ChkCli, chiamante);
    inCorso.reset();
    if (gCodCliente <= 0) {
        // Nothing picked: the client the screen shows stays the current one.
        gCodCliente = 0;
        if (corrente > 0) LeggiTestataCliente(corrente);
        return EsitoCliente::Nessuno;
    }
    // The search read the whole record; a caller that keeps only the heading reads that.
    if (!opzioni.intero) LeggiTestataCliente(gCodCliente);
    if (gCodCliente <= 0) return EsitoCliente::Nessuno;
    riempi(codice, nome);
    return EsitoCliente::Preso;
}

// The stored search keeps the caller and both boxes as plain pointers, so they must live as long
// as the field can start it; the options are copied in.
void CollegaRicercaCliente(QWidget *chiamante, QLineEdit *codice, QLineEdit *nome, std::function<void()> dopo,
                           const OpzioniCliente &opzioni)
{
    CampoTesto *campo = CampoTesto::applica(codice);
    campo->impostaRicerca([chiamante, codice, nome, dopo = std::move(dopo), opzioni] {
        if (ClienteDaRicerca(chiamante, codice, nome, opzioni) == EsitoCliente::Preso && dopo) dopo();
    });
}

} // namespace nivaro
