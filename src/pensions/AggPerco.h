#pragma once
// The investment paths of the pension funds, "GESTIONE PERCORSI DEI FONDI PENSIONE": one Percorsi
// code at a time, found by the code or a code it begins, browsed in code order, added and deleted.
#include "ui/EditorTabella.h"

#include "platform/dao/Recordset.h"

#include <array>

class QPushButton;

namespace nivaro
{

class AggPerco : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggPerco(QWidget *parent = nullptr);
    ~AggPerco() override;

    bool tabellaAperta() const { return m_rs.isOpen(); }

    std::array<QPushButton *, 4> Cmdv{};    // 0 "&USCITA", 1 "&CONFERMA", 2 "&ELIMINA", 3 "&ANNULLA"
    std::array<QPushButton *, 2> Muoviti{}; // 0 "&+  >", 1 "&-  <"

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;

  private:
    void costruisci();
    bool ApriPercorsi();
    void MostraPercorso();
    void codiceEntrato();
    void codiceLasciato();
    void tornaAlCodice();
    void muovi(int indice);
    void conferma();
    void elimina();

    dao::Recordset m_rs;
};

} // namespace nivaro
