/*
 * Checks the boxes of an appointment and turns error numbers into messages and focus targets.
 * valida runs controlla over the boxes in order and stops at the first number other than 0, so the
 * boxes after it are neither checked nor filled. The checks also write: the client and
 * intervention cases change codice, nome, note and coloreNote from what the look-ups return. Box 6
 * comes before box 7, so the name check works on the name the code has just supplied.
 */
#include "agenda/engine/ControlliAppuntamento.h"

#include "agenda/engine/ArchivioAppuntamenti.h"
#include "platform/vb/Date.h"

namespace nivaro
{

namespace
{

// Blank or non-numeric text counts as 0, so "abc" as a day passes the upper bound of box 1 and is
// left to the date check of box 3.
double Valore(const QString &testo)
{
    bool ok = false;
    const double v = testo.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

std::int32_t ModuloAppuntamento::codiceCliente() const
{
    return static_cast<std::int32_t>(Valore(codice));
}

int ModuloAppuntamento::controlla(int campo, const RicercheAppuntamento &ricerche)
{
    switch (campo) {
    case 1:
        return Valore(giorno) > 31 ? 1 : 0;
    case 2:
        return Valore(mese) > 12 ? 2 : 0;
    case 3:
        return vb::IsDate(giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') +
                          anno.trimmed())
                   ? 0
                   : 3;
    case 6: {
        if (codice.trimmed().isEmpty()) return 0;
        // A code that is not a number above 0 is error 6 without any look-up.
        const std::optional<ClienteTrovato> c =
            codiceCliente() > 0 ? ricerche.cliente(codiceCliente()) : std::nullopt;
        if (!c) return 6;
        nome = c->nome.trimmed();
        return 0;
    }
    case 7: {
        const QString n = nome.trimmed();
        if (n.isEmpty() || n == QLatin1String("???")) {
            // A typed code stays; the generic client goes in just when both boxes are without a
            // client.
            if (codice.trimmed().isEmpty()) codice = QString::number(kClienteGenerico);
            return 0;
        }
        // The client the code names, under this very name, is that client: his namesakes are not
        // offered instead of him.
        if (codiceCliente() > 0)
            if (const std::optional<ClienteTrovato> c = ricerche.cliente(codiceCliente());
                c && c->nome.trimmed() == n)
                return 0;
        const std::vector<ClienteTrovato> trovati = ricerche.clientiPerNome(n);
        if (trovati.empty()) return 7;
        std::optional<ClienteTrovato> scelto;
        if (trovati.size() == 1)
            scelto = trovati.front();
        else
            scelto = ricerche.scegliCliente(trovati);
        if (!scelto || scelto->codice < 1) {
            // With no pick the old code goes, or it would stand beside a name it does not belong
            // to.
            codice.clear();
            return 7;
        }
        codice = QString::number(scelto->codice);
        nome = scelto->nome.trimmed();
        return 0;
    }
    case 8: {
        // Reset first, so a blank or unknown code does not keep the colour of the previous
        // intervention.
        coloreNote = 0;
        const QString c = intervento.trimmed();
        if (c.isEmpty() || c == QLatin1String(".")) return 0;
        const std::optional<InterventoTrovato> t = ricerche.intervento(c);
        if (!t) {
            note = QStringLiteral(" ");
            return 8;
        }
        note = t->descrizione.trimmed();
        coloreNote = t->colore;
        return 0;
    }
    default:
        return 0;
    }
}

ModuloAppuntamento::Errore ModuloAppuntamento::valida(const RicercheAppuntamento &ricerche)
{
    // Boxes 4, 5 and 9 to 11 have no case in controlla and answer 0.
    for (int campo = 1; campo <= 11; ++campo) {
        if (const int numero = controlla(campo, ricerche)) return {CampoDiErrore(numero), numero};
    }
    return {};
}

QString MessaggioErroreAppuntamento(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("GIORNO ERRATO");
    case 2:
        return QStringLiteral("MESE ERRATO");
    case 3:
        return QStringLiteral("DATA VISITA ERRATA");
    case 6:
        return QStringLiteral("CODICE CLIENTE INESISTENTE");
    case 7:
        return QStringLiteral("CLIENTE NON CODIFICATO");
    case 8:
        return QStringLiteral("AZIONE NON CODIFICATA");
    case kErroreAnnoAgenda:
        return QStringLiteral("ANNO ERRATO: DAL 1901 AL 2199\n(IL 1900 E' DELLE VISITE PERIODICHE)");
    default:
        return {};
    }
}

int CampoDiErrore(int numero)
{
    // Error 3 concerns three boxes and goes to the first of them; the other numbers are box
    // numbers already.
    return numero == 3 ? 1 : numero;
}

} // namespace nivaro
