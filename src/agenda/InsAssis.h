#pragma once
// "GESTIONE DELLE VISITE PERIODICHE AI CLIENTI": the current client's reasons for the periodic visit
// of one month (handed in gParametro), added from the catalogue and removed with the grid's Delete;
// "&CONFERMA" writes them as the month's templates.
#include "agenda/ListaInterventi.h"
#include "agenda/engine/ListaAzioni.h"

namespace nivaro
{

class InsAssis : public ListaInterventi
{
    Q_OBJECT
  public:
    explicit InsAssis(QWidget *parent = nullptr);

    int mese() const { return m_mese; }
    QLabel *LbMese = nullptr;

  protected:
    EsitoScrittura scrivi() override;
    void listaCambiata() override;

  private:
    int m_mese = 0;
    long m_cliente = 0;
};

} // namespace nivaro
