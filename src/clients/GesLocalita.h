#pragma once
// The locality search: finds localities by their first letters (clients/RicercaCodici.h, by code
// only) and hands the one taken back through gCodLocalita, gCapLocalita and gProvLocalita, which
// keep what they held when none is.
#include "clients/RicercaCodici.h"
#include "platform/dao/Recordset.h"

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class GesLocalita : public RicercaCodici
{
    Q_OBJECT
  public:
    explicit GesLocalita(QWidget *parent = nullptr);
    ~GesLocalita() override;

    // Refills the list from the search box.
    void PopolaLocalita();

    // cmdRt: "&CONFERMA", "&X SELEZIONA", "&USCITA"; caricata(): false when LOCALITA could not be
    // opened, and the screen then closes as soon as it shows.
    grid::TextGrid *Grid1 = nullptr;

  protected:
    void done(int risultato) override;
    void cerca(QLineEdit *box) override;
    int righeLista() const override;
    void casellaLasciata(QLineEdit *box) override;
    void primaRicerca() override;
    void prendiRiga() override { conferma(); }
    void premi(int indice) override;
    // Only "&USCITA" pressed skips taking the first locality as the box is left.
    void bottonePremuto(QObject *bottone) override;

  private:
    void carica();
    void ApriLocalita();
    void LeggiRigaLocalita();
    void aggiornaSeleziona();
    void conferma();
    void seleziona();
    void uscita();

    dao::Recordset m_tabella;
};

} // namespace nivaro
