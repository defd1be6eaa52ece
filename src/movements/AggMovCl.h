#pragma once
// The movement entry screen "GESTIONE MOVIMENTI": one movement of a mandate, real or simulated,
// opened from a mandate's movement list (gTabMovTemp is the list's work table, the archive of the
// simulated movements) or from the mandate detail (gDaMandato: real movements only). The boxes are
// bound to the movement form; the checks, figures and writes are the movement engine's.
#include "movements/MascheraMovimento.h"

#include <array>

class QGroupBox;

namespace nivaro
{

class AggMovCl : public MascheraMovimento
{
    Q_OBJECT
  public:
    explicit AggMovCl(QWidget *parent = nullptr);
    ~AggMovCl() override;

    // False when the archive could not be opened: the screen closes as soon as it shows.
    bool archivioAperto() const { return m_archivioAperto; }

    QGroupBox *fraReali = nullptr;
    QGroupBox *fraSimulati = nullptr;
    // 0 "&USCITA", 1 "CONFERMA" simulated, 2 "CONFERMA " real, 3 "ELIMINA " simulated, 4 "ELIMINA" real
    std::array<QPushButton *, 5> CmdI{};

  protected:
    void showEvent(QShowEvent *evento) override;
    bool ricalcolaAllUscita(int indice) const override;
    int larghezzaCodiceLista() const override { return 6; }

  private:
    void costruisci();
    bool ApriMovimentiSimulati();
    void CaricaMovimento();
    void premuto(int indice);

    bool m_archivioAperto = false;
    QString m_tabella; // the list's work table, as handed over when the screen opened
    bool m_modificato = false;
    QString m_prefisso;
};

} // namespace nivaro
