#pragma once
// "GESTIONE DEGLI INTERVENTI SUI CLIENTI": the current client's planned interventions, added from
// the catalogue and removed with "&ELIMINA" or the grid's Delete; "&CONFERMA" replaces the client's
// live interventions with the list.
#include "agenda/ListaInterventi.h"
#include "agenda/engine/ListaAzioni.h"

namespace nivaro
{

class InsAzion : public ListaInterventi
{
    Q_OBJECT
  public:
    explicit InsAzion(QWidget *parent = nullptr);

    QLabel *LbCod = nullptr;
    QLabel *LbNome = nullptr;
    QPushButton *cmdDelete = nullptr; // "&ELIMINA"

  protected:
    EsitoScrittura scrivi() override;

  private:
    void elimina();

    long m_cliente = 0; // the client whose list was read
};

} // namespace nivaro
