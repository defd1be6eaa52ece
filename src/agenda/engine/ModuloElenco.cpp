/*
 * Checks the numbered boxes of the appointment list's panel and saves the panel as an appointment.
 * controlla judges one box at a time and may fill others: a client found by code or name is kept
 * in clienteScelto and identitaCliente, and verificato records the texts he was found under.
 * SalvaPannelloElenco fills in blank times, runs the checks from box 9 to box 18 on that shared
 * state and builds the record. It then writes it in one of three ways, depending on the row the
 * panel was opened on: generated from a periodic template, rewritten in place, or moved to a new
 * key.
 */
#include "agenda/engine/ModuloElenco.h"

#include "platform/vb/Date.h"
#include "platform/vb/MsgBox.h"

namespace nivaro
{

namespace
{

// The leading number of a box of digits; 0 when it holds none.
double Valore(const QString &testo)
{
    // Digits are read up to the first other character: "12a" gives 12, while "-5" and a blank box
    // both give 0, so a caller cannot tell a blank from a zero.
    const QString t = testo.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return n ? t.left(n).toDouble() : 0;
}

bool DataValida(const QString &g, const QString &m, const QString &a)
{
    return vb::IsDate(g.trimmed() + QLatin1Char('/') + m.trimmed() + QLatin1Char('/') + a.trimmed());
}

// What a write keeps of the row it replaces: alarm, document and duration are not on the panel.
void Conserva(Appuntamento &a, const std::optional<Appuntamento> &da)
{
    if (!da) return;
    a.allarme = da->allarme;
    a.documento = da->documento;
    a.durata = da->durata;
}

} // namespace

std::optional<long> ModuloElenco::giornoPannello() const
{
    if (!DataValida(txt[11], txt[12], txt[13])) return std::nullopt;
    return vb::CDate(txt[11].trimmed() + QLatin1Char('/') + txt[12].trimmed() + QLatin1Char('/') +
                     txt[13].trimmed())
        .day();
}

// To be called once boxes 9 and 10 both hold the client found, so that the next check sees them as
// unchanged and does not search again.
void ModuloElenco::verificato()
{
    codiceVerificato = txt[9];
    nomeVerificato = txt[10];
}

bool ModuloElenco::nonCambiata(int campo) const
{
    if (!caricate || campo < 11 || campo > 18) return false;
    // A date counts as a whole: with box 12 changed from 02 to 03, boxes 11 and 13 count as
    // changed too and are checked again.
    const int primo = campo <= 13 ? 11 : campo, ultimo = campo <= 13 ? 13 : campo;
    for (int i = primo; i <= ultimo; ++i)
        if (txt[std::size_t(i)].trimmed() != (*caricate)[std::size_t(i)].trimmed()) return false;
    return true;
}

int ModuloElenco::controlla(int campo, const QString &precedente, const RicercheElenco &ricerche)
{
    // The intervention is still looked up for its note and colour; only its absence is forgiven.
    if (campo != 16 && nonCambiata(campo)) return 0;
    switch (campo) {
    case 1:
    case 4:
    case 11:
        // Only the upper limit is tested here: 31/02 gets past the day and month boxes and is
        // stopped at the year box, which tests the three together.
        return Valore(txt[std::size_t(campo)]) > 31 ? campo : 0;
    case 2:
    case 5:
    case 12:
        return Valore(txt[std::size_t(campo)]) > 12 ? campo : 0;
    case 3:
    case 6:
    case 13: {
        const auto c = std::size_t(campo);
        if (!DataValida(txt[c - 2], txt[c - 1], txt[c])) return campo;
        // The year 1900 marks the periodic visits: an appointment there would read as one.
        return campo == 13 && !GiornoAppuntamento(*giornoPannello()) ? kErroreAnnoAppuntamento : 0;
    }
    case 9: {
        const QString codice = txt[9].trimmed();
        // An unchanged code, or one that reads as 0, is left to the check of box 10, where a blank
        // client becomes the generic one.
        if (codice == precedente.trimmed() || Valore(codice) <= 0) return 0;
        const std::optional<ClienteTrovato> c = ricerche.cliente(static_cast<std::int32_t>(Valore(codice)));
        if (!c) return 9;
        clienteScelto = c->codice;
        identitaCliente = c->identita;
        // Writing the name here and recording it as verified keeps the following check of box 10
        // from searching by name and perhaps asking the user to choose among namesakes.
        txt[10] = c->nome.trimmed();
        verificato();
        return 0;
    }
    case 10: {
        const QString nome = txt[10].trimmed();
        if (nome.isEmpty()) {
            // A code without a name passes; only when both boxes are blank is the generic client
            // called up.
            if (!txt[9].trimmed().isEmpty()) return 0;
            const ClienteTrovato g = ricerche.clienteGenerico();
            clienteScelto = kClienteGenerico;
            identitaCliente = g.identita;
            txt[9] = QString::number(kClienteGenerico);
            txt[10] = g.nome.trimmed();
            verificato();
            return 0;
        }
        if (nome == precedente.trimmed()) return 0;
        // The client the code names, under this very name, is that client.
        if (const double codice = Valore(txt[9]); codice >= 1 && codice <= 2147483647.0)
            if (const std::optional<ClienteTrovato> c = ricerche.cliente(static_cast<std::int32_t>(codice));
                c && c->nome.trimmed() == nome) {
                clienteScelto = c->codice;
                identitaCliente = c->identita;
                verificato();
                return 0;
            }
        const std::vector<ClienteTrovato> trovati = ricerche.clientiPerNome(nome);
        if (trovati.empty()) return 10;
        // A single match is taken at once; with several the user chooses, and may choose nobody.
        const std::optional<ClienteTrovato> scelto =
            trovati.size() == 1 ? std::optional(trovati.front()) : ricerche.scegliCliente(trovati);
        if (!scelto || scelto->codice < 1) {
            // A list left without a choice names no client: no appointment goes under client 0.
            txt[9].clear();
            clienteScelto = 0;
            identitaCliente = 0;
            return 10;
        }
        clienteScelto = scelto->codice;
        identitaCliente = scelto->identita;
        txt[9] = QString::number(scelto->codice);
        txt[10] = scelto->nome.trimmed();
        verificato();
        return 0;
    }
    case 14:
        // An hour out of range would otherwise give no moment and move the appointment to today.
        return Valore(txt[14]) > 23 ? 14 : 0;
    case 16: {
        // Cleared first, so that a blank, "." or unknown code does not keep the colour of the
        // intervention before it.
        coloreNote = 0;
        const QString codice = txt[16].trimmed();
        if (codice.isEmpty() || codice == QLatin1String(".")) return 0;
        const std::optional<InterventoTrovato> t = ricerche.intervento(codice);
        if (!t) {
            // A stored code that the catalogue lacks passes with its note kept; a newly typed one
            // blanks the note and is an error.
            if (nonCambiata(16)) return 0;
            txt[17] = QStringLiteral(" ");
            return 16;
        }
        txt[17] = t->descrizione.trimmed();
        coloreNote = t->colore;
        return 0;
    }
    default:
        return 0;
    }
}

QString MessaggioErroreElenco(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 2:
        return QStringLiteral("MESE INIZIALE ERRATO");
    case 3:
        return QStringLiteral("DATA INIZIALE ERRATA");
    case 4:
        return QStringLiteral("GIORNO FINALE ERRATO");
    case 5:
        return QStringLiteral("MESE FINALE ERRATO");
    case 6:
        return QStringLiteral("DATA FINALE ERRATA");
    case 9:
        return QStringLiteral("CODICE CLIENTE INESISTENTE");
    case 10:
        return QStringLiteral("CLIENTE NON CODIFICATO o CHIUSO");
    case 11:
        return QStringLiteral("GIORNO APPUNTAMENTO ERRATO");
    case 12:
        return QStringLiteral("MESE APPUNTAMENTO ERRATO");
    case 13:
        return QStringLiteral("DATA APPUNTAMENTO ERRATA");
    case 14:
        return QStringLiteral("ORA APPUNTAMENTO ERRATA");
    case kErroreAnnoAppuntamento:
        return QStringLiteral(
            "ANNO APPUNTAMENTO ERRATO: DAL 1901 AL 2199\n(IL 1900 E' DELLE VISITE PERIODICHE)");
    case 16:
        return QStringLiteral("AZIONE NON CODIFICATA");
    default:
        return {};
    }
}

int CampoErroreElenco(int numero)
{
    // The year error needs its own number because 13 already means a wrong date, which sends the
    // focus to the day: 3, 6 and 13 give boxes 1, 4 and 11, while 19 gives box 13.
    if (numero == kErroreAnnoAppuntamento) return 13;
    return numero == 3 || numero == 6 || numero == 13 ? numero - 2 : numero;
}

ChiaveAppuntamento ChiaveOrigine(const RigaOrigine &origine)
{
    if (origine.origine == QLatin1String("S")) return {origine.cliente, origine.data, origine.azione};
    // Only the year changes and the time is dropped: a periodic row at 1 March 2024 gives the key
    // of 1 March 1900.
    const vb::Date d(origine.data);
    return {origine.cliente, static_cast<double>(vb::DateSerial(1900, vb::Month(d), vb::Day(d)).day()),
            origine.azione};
}

RisultatoSalvataggio SalvaPannelloElenco(ModuloElenco &modulo, const RigaOrigine &origine,
                                         ArchivioAppuntamenti &archivio, const RicercheElenco &ricerche,
                                         const Chiedi &chiedi)
{
    RisultatoSalvataggio r;
    if (modulo.clienteScelto <= 0) {
        r.esito = EsitoSalvataggio::SenzaCliente;
        return r;
    }
    // The defaults go in before the time is read below, where a blank hour would count as 0 and
    // book the appointment at midnight.
    if (modulo.txt[14].trimmed().isEmpty()) modulo.txt[14] = QStringLiteral("08");
    if (modulo.txt[15].trimmed().isEmpty()) modulo.txt[15] = QStringLiteral("00");
    for (int campo = 9; campo <= 18; ++campo) {
        // Read afresh on each turn, because the check of box 9 may renew nomeVerificato. If the
        // user types a new code, box 9 fills in the name and box 10 then finds it already
        // verified; if he changes only the name, box 9 passes and box 10 searches.
        const QString precedente = campo == 9    ? modulo.codiceVerificato
                                   : campo == 10 ? modulo.nomeVerificato
                                                 : modulo.txt[std::size_t(campo)];
        const int numero = modulo.controlla(campo, precedente, ricerche);
        if (!numero) continue;
        const int box = CampoErroreElenco(numero);
        if (modulo.clienteBloccato && (box == 9 || box == 10)) continue;
        r.esito = EsitoSalvataggio::Errore;
        r.numero = numero;
        r.campo = box;
        return r;
    }
    // Box 10 can reset the client to 0 and, when it is locked, its error has been skipped above,
    // so the client is tested again before a record is built.
    if (modulo.clienteScelto <= 0) {
        r.esito = EsitoSalvataggio::SenzaCliente;
        return r;
    }

    Appuntamento a;
    a.cliente = modulo.clienteScelto;
    a.identitaCliente = modulo.identitaCliente;
    // The date is unwrapped without a test: the loop lets boxes 11-13 through only when they form
    // a date or are still as loaded, so the texts put in caricate must form one.
    a.data = DataOraAppuntamento(*modulo.giornoPannello(), int(Valore(modulo.txt[14])),
                                 int(Valore(modulo.txt[15])));
    a.azione = modulo.txt[16].trimmed().isEmpty() ? QStringLiteral(".") : modulo.txt[16].trimmed();
    const QString stato = modulo.stato.trimmed();
    a.stato = stato.isEmpty() ? QStringLiteral("A") : stato.left(1);
    a.note = modulo.txt[17].trimmed();
    a.causa = modulo.txt[18].trimmed();
    a.anno = 0;

    const ChiaveAppuntamento vecchia = ChiaveOrigine(origine);
    // The appointment at the new key the user agreed to replace: replaced only while still so.
    std::optional<Appuntamento> sostituito;
    // Only an appointment that changes key is asked about. Saved in place it would find itself,
    // and a row marked deleted at the new key is overwritten without a question.
    if (origine.origine == QLatin1String("S") && !StessaChiave(vecchia, a.chiave())) {
        const std::optional<Appuntamento> esistente = archivio.trova(a.chiave());
        if (esistente && !esistente->cancellatoS()) {
            const int risposta = Risposta(
                chiedi, {QStringLiteral("ESISTE GIA' UN APPUNTAMENTO DEL CLIENTE CON LA STESSA "
                                        "DATA, ORA E AZIONE\nCONFERMI LA SOSTITUZIONE ?"),
                         vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, QStringLiteral("VARIAZIONE")});
            if (risposta != vb::vbYes) {
                r.esito = EsitoSalvataggio::Rinunciato;
                return r;
            }
            sostituito = esistente;
        }
    }
    // The write is kept as a callable so that the archive can run it under its own comparison with
    // what was read. It looks the rows up again when it runs instead of relying on those found
    // before the question.
    const auto scrivi = [&]() -> EsitoScrittura {
        Appuntamento da = a;
        const std::optional<Appuntamento> esistente = archivio.trova(da.chiave());
        // From a periodic row a new appointment is written and the template at the old key marked
        // with the appointment's year. Nothing is moved, so what is not on the panel can come only
        // from a row already at the new key.
        if (origine.origine != QLatin1String("S")) {
            Conserva(da, esistente);
            return archivio.scriviEMarcaAnno(da, {vecchia, origine.modello, origine.identitaCliente},
                                             AnnoBreve(vb::Year(vb::Date(da.data))));
        }
        if (StessaChiave(vecchia, da.chiave())) {
            Conserva(da, esistente);
            // The row keeps its year mark: a visit generated from a periodic template gives the
            // template back when it is deleted only while it carries it.
            da.anno = AnnoBreve(vb::Year(vb::Date(da.data)));
            return archivio.scrivi(da);
        }
        // In a move the alarm, document and duration follow the appointment from its old row; the
        // row at the new key supplies them only when the old one is gone, and then there is a
        // plain write in place of a move.
        const std::optional<Appuntamento> daSpostare = archivio.trova(vecchia);
        Conserva(da, daSpostare ? daSpostare : esistente);
        const auto sposta = [&] { return daSpostare ? archivio.sposta(vecchia, da) : archivio.scrivi(da); };
        return sostituito ? archivio.seComeLetto(*sostituito, sposta) : sposta();
    };
    r.scrittura = origine.letto ? archivio.seComeLettoOConfermato(*origine.letto, scrivi, chiedi) : scrivi();
    // A change the user was asked about and declined; one found in a template is told.
    if (r.scrittura.conflitto == Conflitto::Cambiato && origine.letto) {
        r.esito = EsitoSalvataggio::Rinunciato;
        return r;
    }
    // The result starts as Salvato, so a write that succeeds needs no assignment here.
    if (!r.scrittura) r.esito = EsitoSalvataggio::Fallito;
    return r;
}

} // namespace nivaro
