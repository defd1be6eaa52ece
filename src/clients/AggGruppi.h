#pragma once
// The group editor "VARIAZIONE GRUPPI CATEGORIE": many groups per opening, each by the code typed,
// browsed in code order or picked with F4; its description and colour; save (the colour row with
// it while the colours table is open), delete and cancel.
#include "ui/EditorTabella.h"

namespace nivaro
{

class AggGruppi : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggGruppi(QWidget *parent = nullptr);
    ~AggGruppi() override;

  protected:
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void apriColore() override;
    void PulisciCampi() override;
    void MostraRiga() override;
    void ricerca() override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;
};

} // namespace nivaro
