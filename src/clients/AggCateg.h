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

    bool tabellaAperta() const { return m_rs.isOpen(); }
    std::int64_t colore() const { return m_colore; }

    QComboBox *cmbSvInd = nullptr;
    QComboBox *cmbBuoniCattivi = nullptr;
    std::array<QPushButton *, 3> Cmdv{}; // 1 "&CONFERMA", 2 "&ELIMINA", 0 "&USCITA"

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void apriColore() override;

  private:
    void costruisci();
    bool ApriCategorie();
    void PulisciCampi();
    void MostraCategoria();
    void codiceEntrato();
    void codiceLasciato();
    void tipoLasciato();
    void impostaColore(std::int64_t colore);
    void conferma();
    void elimina();

    dao::Recordset m_rs;
    int m_tipoIniziale = 0;
    std::int64_t m_colore = 0;
};

} // namespace nivaro
