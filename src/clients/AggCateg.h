#pragma once
// The category editor "VARIAZIONE CATEGORIE": one category per opening, by the code handed in
// gCodiceScelto or typed; its total class, pricing type, risk class and colour; save and delete.
// A type change to or from "S" is refused while movements of the category's products exist.
#include "ui/EditorTabella.h"

#include "platform/dao/Recordset.h"

#include <array>
#include <cstdint>

class QComboBox;
class QPushButton;

namespace nivaro
{

class AggCateg : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggCateg(QWidget *parent = nullptr);
    ~AggCateg() override;

    QComboBox *cmbSvInd = nullptr;
    QComboBox *cmbBuoniCattivi = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void apriColore() override;
    void PulisciCampi() override;
    void MostraRiga() override;
    void codiceEntrato() override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;
    void esci() override;

  private:
    void costruisci();
    void tipoLasciato();

    int m_tipoIniziale = 0;
};

} // namespace nivaro
