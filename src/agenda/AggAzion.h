#pragma once
// The interventions catalogue "VARIAZIONE INTERVENTI SUI CLIENTI": one intervention at a time by the
// code typed (or its beginning), browsed in code order or picked with F4; its description and
// colour; save, delete (marking the clients' interventions and the appointments of the code) and
// cancel.
#include "agenda/engine/StatiAppuntamento.h"
#include "ui/EditorTabella.h"

namespace nivaro
{

class AggAzion : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggAzion(QWidget *parent = nullptr);
    ~AggAzion() override;

  signals:
    // The code this user deleted, with every use of it: a list of them open under this screen
    // lets it go as the user's own change.
    void interventoEliminato(const QString &codice);

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void apriColore() override;
    void PulisciCampi() override;
    void muovi(int indice) override;
    void ricerca() override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;

  private:
    void MostraIntervento(const TipoIntervento &t);
};

} // namespace nivaro
