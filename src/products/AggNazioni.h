#pragma once
// The countries and currencies editor "GESTIONE DELLE NAZIONI": one TabNazioni row at a time, by
// the code typed, browsed in code order or picked with F4; its description, ISO and ISTAT codes,
// whether it belongs to the euro area and whether the exchange-rate screen lists it; save, delete
// and cancel.
#include "ui/EditorTabella.h"

#include "platform/dao/Recordset.h"

#include <array>

class QPushButton;

namespace nivaro
{

class AggNazioni : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggNazioni(QWidget *parent = nullptr);
    ~AggNazioni() override;

    bool tabellaAperta() const { return m_rs.isOpen(); }
    // The current box: -1 the code box, 1 to 5 the boxes below.
    int casellaCorrente() const { return m_corrente; }

    std::array<QLineEdit *, 6> Caselle{};   // 1 to 5: description, ISO, ISTAT, euro area, rates
    std::array<QPushButton *, 4> Cmdv{};    // 0 "&USCITA", 1 "&CONFERMA", 2 "&ELIMINA", 3 "&ANNULLA"
    std::array<QPushButton *, 2> Muoviti{}; // 0 "&+  >", 1 "&-  <"

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;

  private:
    void costruisci();
    bool ApriNazioni();
    void PulisciCampi();
    void MostraNazione();
    void RicercaNazione();
    void codiceEntrato();
    void codiceLasciato();
    void casellaEntrata(int indice);
    void casellaLasciata(int indice);
    // 0 when box 4 and 5 hold "S" or "N"; else the number of the first that does not.
    int ControllaCampo(int indice) const;
    void SegnalaErrore(int errore);
    void muovi(int indice);
    void tornaAlCodice(bool tieniCodice);
    void conferma();
    void elimina();

    dao::Recordset m_rs;
    int m_gesCmb = 0; // GesCmb of the row shown
    int m_corrente = -1;
};

} // namespace nivaro
