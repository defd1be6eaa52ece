#pragma once
// The locality search: finds localities by their first letters and hands the one taken back
// through gCodLocalita, gCapLocalita and gProvLocalita, which keep what they held when none is.
#include "platform/dao/Recordset.h"
#include "ui/Schermata.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class GesLocalita : public Schermata
{
    Q_OBJECT
  public:
    explicit GesLocalita(QWidget *parent = nullptr);
    ~GesLocalita() override;

    // False when LOCALITA could not be opened: the screen then closes as soon as it shows.
    bool caricata() const { return m_aperta; }

    // Refills the list from the search box.
    void PopolaLocalita();

    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{}; // "&CONFERMA", "&X SELEZIONA", "&USCITA"
    grid::TextGrid *Grid1 = nullptr;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void carica();
    void ApriLocalita();
    void LeggiRigaLocalita();
    void aggiornaSeleziona();
    bool righeLocalita() const;
    void casellaLasciata(QWidget *verso, Qt::FocusReason motivo);
    void conferma();
    void seleziona();
    void uscita();

    dao::Recordset m_tabella;
    bool m_aperta = false;
    bool m_caricamento = true;
    bool m_uscendo = false;
    bool m_modoLista = false;
};

} // namespace nivaro
