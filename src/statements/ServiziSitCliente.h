#pragma once
// The client situation screen as the statements ask of it: each call forwards to the screen's own
// routines and its situation engine.
#include "statements/engine/ServiziSituazione.h"

namespace nivaro
{

class SitCliente;

class ServiziSitCliente : public ServiziSituazione
{
  public:
    explicit ServiziSitCliente(SitCliente &schermo) : m_schermo(schermo) {}

    void PulisciVideo() override;
    bool ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al) override;
    void MostraCliente(std::int32_t cliente) override;
    QString NomeCliente() override;
    void MostraVisita(std::int32_t data) override;
    void RegistraVisita() override;
    TirSubtotaleEsito TirSubtotale(const QString &codice, const QString &gruppo, int tipo) override;
    QString FiltraProdottoTipoEC(const QString &prodotto) override;
    IdMandato LeggiUtenteMandato(const QString &mandato) override;
    QString DataPrimoMovimento(const QString &mandato) override;
    QString DescrizioneGruppo(const QString &gruppo) override;
    int CercaColonna(int codice) override;

  private:
    SitCliente &m_schermo;
};

} // namespace nivaro
