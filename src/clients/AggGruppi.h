#pragma once
// The group editor "VARIAZIONE GRUPPI CATEGORIE": many groups per opening, each by the code typed,
// browsed in code order or picked with F4; its description and colour; save (the colour row with
// it while the colours table is open), delete and cancel.
#include "data/RecordLetto.h"
#include "ui/EditorTabella.h"

#include <cstdint>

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

  private:
    void leggiColore(const QString &codice);

    // The colour row as the editor showed it and the colour it showed: a save writes the colour
    // only when the user changed it, and only over the row as read.
    RecordLetto m_coloreLetto;
    std::int64_t m_coloreMostrato = 0;
    bool m_coloreNuovo = false; // the group is being inserted: its colour is written
};

} // namespace nivaro
