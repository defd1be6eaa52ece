#pragma once
// The countries and currencies editor "GESTIONE DELLE NAZIONI": one TabNazioni row at a time, by
// the code typed, browsed in code order or picked with F4; its description, ISO and ISTAT codes,
// whether it belongs to the euro area and whether the exchange-rate screen lists it; save, delete
// and cancel.
#include "ui/EditorTabella.h"

#include <array>

namespace nivaro
{

class AggNazioni : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggNazioni(QWidget *parent = nullptr);
    ~AggNazioni() override;

    // The current box: -1 the code box, 1 to 5 the boxes below.
    int casellaCorrente() const { return m_corrente; }

    std::array<QLineEdit *, 6> Caselle{}; // 1 to 5: description, ISO, ISTAT, euro area, rates

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void impostaTasti();
    void PulisciCampi() override;
    void MostraRiga() override;
    void ricerca() override;
    void codiceEntrato() override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;

  private:
    void costruisci();
    bool ApriNazioni();
    void casellaEntrata(int indice);
    void casellaLasciata(int indice);
    // 0 when box 4 and 5 hold "S" or "N"; else the number of the first that does not.
    int ControllaCampo(int indice) const;
    void SegnalaErrore(int errore);

    int m_gesCmb = 0; // GesCmb of the row shown
    int m_corrente = -1;
};

} // namespace nivaro
