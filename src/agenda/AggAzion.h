#pragma once
// The interventions catalogue "VARIAZIONE INTERVENTI SUI CLIENTI": one intervention at a time by the
// code typed (or its beginning), browsed in code order or picked with F4; its description and
// colour; save, delete (marking the clients' interventions and the appointments of the code) and
// cancel.
#include "agenda/engine/StatiAppuntamento.h"
#include "ui/EditorTabella.h"

#include "platform/dao/Recordset.h"

#include <array>
#include <cstdint>

class QPushButton;

namespace nivaro
{

class AggAzion : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggAzion(QWidget *parent = nullptr);
    ~AggAzion() override;

    bool tabellaAperta() const { return m_rs.isOpen(); }
    std::int64_t colore() const { return m_colore; }

    std::array<QPushButton *, 4> Cmdv{};    // 1 "&CONFERMA", 2 "&ELIMINA", 0 "&USCITA", 3 "&ANNULLA"
    std::array<QPushButton *, 2> Muoviti{}; // 0 "&+  >", 1 "&-  <"

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void apriColore() override;

  private:
    void costruisci();
    bool ApriCatalogoInterventi();
    void PulisciCampi();
    void MostraIntervento(const TipoIntervento &t);
    void RicercaIntervento();
    void codiceEntrato();
    void codiceLasciato();
    void muovi(int indice);
    void impostaColore(std::int64_t colore);
    void tornaAlCodice(bool tieniCodice);
    void conferma();
    void elimina();

    dao::Recordset m_rs;
    std::int64_t m_colore = 0;
};

} // namespace nivaro
