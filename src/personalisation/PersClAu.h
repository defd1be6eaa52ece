#pragma once
// The automatic personalisation of every client above a minimum balance: the screen that asks
// for the minimum, runs the engine with its progress and shows the summary.
#include "platform/dao/Dao.h"
#include "ui/Schermata.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nivaro
{

class PersClAu : public Schermata
{
    Q_OBJECT
  public:
    PersClAu(dao::Database dati, dao::Database work, bool modoRendimento, QWidget *genitore = nullptr);

    QLineEdit *saldo() const { return TxtSaldo; }
    QCheckBox *aggiorna() const { return chkAgg; }
    QPushButton *bottone(int i) const { return Command1[std::size_t(i)]; }
    QLabel *etichetta(int i) const { return Label1[std::size_t(i)]; }
    QLabel *clienteInCorso() const { return Lbelab[1]; }
    bool inCorso() const { return m_inCorso; }

  protected:
    // Enter is Tab, whatever has the focus: it presses no focused button.
    bool invioDelloSchermo() const override { return true; }

  private:
    void ElaboraClienti();
    void Command1_Click(int indice);
    void LeggiSaldo();

    dao::Database m_dati;
    dao::Database m_work;
    bool m_modoRendimento;
    double mSaldoMinimo = 0;
    bool mUscita = false;
    bool m_inCorso = false;
    bool m_fermare = false;

    std::array<QLabel *, 4> Label1{};
    QLineEdit *TxtSaldo = nullptr;
    QCheckBox *chkAgg = nullptr;
    std::array<QLabel *, 2> Lbelab{};
    QLabel *lbAttendi = nullptr;
    std::array<QPushButton *, 2> Command1{};
};

} // namespace nivaro
