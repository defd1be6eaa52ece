/*
 * Answers calls from maps and a function the test fills in, and writes all of them but NomeCliente
 * into chiamate, as the method's name and arguments, before the answer is worked out. A key the
 * test left out gets a fixed default, so a test sets only what it cares about. Besides that
 * record, the one thing carried between calls is the client last passed to ValutaCliente, which
 * decides the name NomeCliente gives. Nothing here clears the record, so a test that reuses the
 * object must do so itself.
 */
#pragma once
// A client situation screen for the statements' tests: it records every call, in order, and gives
// the answers the test sets.
#include "statements/engine/ServiziSituazione.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace testsupport
{

class ServiziSituazioneFinti : public nivaro::ServiziSituazione
{
  public:
    // "PulisciVideo", "ValutaCliente 123 45000 45100", "TirSubtotale AZ| |0", ...
    QStringList chiamate;

    // The answers: by client for ValutaCliente (true when missing), by code for the rest.
    std::map<std::int32_t, bool> valutati;
    // Works the answer out from the arguments; left empty, TirSubtotale returns a default-built
    // result.
    std::function<nivaro::TirSubtotaleEsito(const QString &, const QString &, int)> tir;
    std::map<QString, QString> prodottiTipoEC; // missing: the code itself
    std::map<QString, nivaro::IdMandato> utenti;
    std::map<QString, QString> primiMovimenti; // missing: " "
    std::map<QString, QString> gruppi;         // missing: ""
    std::map<int, int> colonne;                // missing: 0
    std::map<std::int32_t, QString> nomi;      // the record's name of the client last valued

    void PulisciVideo() override { chiamate << QStringLiteral("PulisciVideo"); }
    // The client is remembered whatever the answer, so even after false NomeCliente gives this
    // client's name.
    bool ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al) override
    {
        chiamate << QStringLiteral("ValutaCliente %1 %2 %3").arg(cliente).arg(dal).arg(al);
        m_cliente = cliente;
        const auto it = valutati.find(cliente);
        return it == valutati.end() || it->second;
    }
    void MostraCliente(std::int32_t cliente) override
    {
        chiamate << QStringLiteral("MostraCliente %1").arg(cliente);
    }
    // Leaves no entry in chiamate. An unknown client gets an empty name, which operator[] also
    // adds to nomi.
    QString NomeCliente() override { return nomi[m_cliente]; }
    void MostraVisita(std::int32_t data) override { chiamate << QStringLiteral("MostraVisita %1").arg(data); }
    void RegistraVisita() override { chiamate << QStringLiteral("RegistraVisita"); }
    nivaro::TirSubtotaleEsito TirSubtotale(const QString &codice, const QString &gruppo, int tipo) override
    {
        chiamate << QStringLiteral("TirSubtotale %1|%2|%3").arg(codice, gruppo).arg(tipo);
        // tir runs after the call is recorded, so it can find its own entry last in chiamate.
        return tir ? tir(codice, gruppo, tipo) : nivaro::TirSubtotaleEsito{};
    }
    QString FiltraProdottoTipoEC(const QString &prodotto) override
    {
        chiamate << QStringLiteral("FiltraProdottoTipoEC ") + prodotto;
        const auto it = prodottiTipoEC.find(prodotto);
        // An entry holding an empty string is returned as it is; only a missing key gives prodotto
        // back.
        return it == prodottiTipoEC.end() ? prodotto : it->second;
    }
    nivaro::IdMandato LeggiUtenteMandato(const QString &mandato) override
    {
        chiamate << QStringLiteral("LeggiUtenteMandato ") + mandato;
        const auto it = utenti.find(mandato);
        return it == utenti.end() ? nivaro::IdMandato{} : it->second;
    }
    QString DataPrimoMovimento(const QString &mandato) override
    {
        chiamate << QStringLiteral("DataPrimoMovimento ") + mandato;
        const auto it = primiMovimenti.find(mandato);
        return it == primiMovimenti.end() ? QStringLiteral(" ") : it->second;
    }
    QString DescrizioneGruppo(const QString &gruppo) override
    {
        chiamate << QStringLiteral("DescrizioneGruppo ") + gruppo;
        const auto it = gruppi.find(gruppo);
        return it == gruppi.end() ? QString() : it->second;
    }
    int CercaColonna(int codice) override
    {
        chiamate << QStringLiteral("CercaColonna %1").arg(codice);
        const auto it = colonne.find(codice);
        return it == colonne.end() ? 0 : it->second;
    }

  private:
    // Stays 0 until the first ValutaCliente, so NomeCliente before that looks up key 0.
    std::int32_t m_cliente = 0;
};

} // namespace testsupport
