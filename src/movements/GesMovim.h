#pragma once
// The movement maintenance screen "GESTIONE MOVIMENTI": any movement of the active movements table
// by its code (0 for a new one), its mandate typed or found through the holders, or through the
// client's name and mandates. Opened on a movement (gNumMovimento above 0), it closes after a save or
// a deletion and tells its caller (gDatiModificati 1); opened empty, it clears after each.
#include "movements/MascheraMovimento.h"

#include <array>

namespace nivaro
{

class GesMovim : public MascheraMovimento
{
    Q_OBJECT
  public:
    explicit GesMovim(QWidget *parent = nullptr);
    ~GesMovim() override;

    bool apertoSuMovimento() const { return m_apertoSuMovimento; }

    // 0 "&CONFERMA", 1 "&USCITA", 2 "&ANNULLA", 3 "&ELIMINA"
    std::array<QPushButton *, 4> CmdI{};

  protected:
    void showEvent(QShowEvent *evento) override;
    bool ricalcolaAllUscita(int indice) const override;
    int larghezzaCodiceLista() const override { return 9; }
    void dopoControllo(int indice, const movimenti::EsitoControllo &esito) override;
    bool ricercaPropria(int indice) override;

  private:
    void costruisci();
    void PulisciVideo();
    // The check of box 1 on the code it shows; `segnala` shows an unknown code's error.
    void caricaCodice(bool segnala);
    void premuto(int indice);

    bool m_apertoSuMovimento = false;
};

} // namespace nivaro
