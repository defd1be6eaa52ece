#pragma once
// The investment paths of the pension funds, "GESTIONE PERCORSI DEI FONDI PENSIONE": one Percorsi
// code at a time, found by the code or a code it begins, browsed in code order, added and deleted.
#include "ui/EditorTabella.h"

namespace nivaro
{

class AggPerco : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggPerco(QWidget *parent = nullptr);
    ~AggPerco() override;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void MostraRiga() override;
    void muovi(int indice) override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;

  private:
    void costruisci();
    bool ApriPercorsi();
};

} // namespace nivaro
