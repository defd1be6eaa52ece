#pragma once
// The code-table picker and editor "GESTIONE <table>": searches the table named by gNomeTabella
// by code or by description (clients/RicercaCodici.h), hands the chosen code and description back
// through gCodiceScelto and gDescrizioneScelta, and adds, changes and deletes rows in its edit
// panel. Loading sets gModoTabella to 99 when the table fails to open: the screen is then not to
// be shown (ApriTabellaCodici, ui/PassaggioTabella.h).
#include "clients/RicercaCodici.h"
#include "data/RecordLetto.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nivaro
{

class GesTabel : public ListaCodici
{
    Q_OBJECT
  public:
    explicit GesTabel(QWidget *parent = nullptr);
    ~GesTabel() override;

    QFrame *Picture1 = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Cod2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Des2 = nullptr;
    std::array<QPushButton *, 3> CmdT{};

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void done(int risultato) override;
    void CaricaLista(const QString &testo, clienti::ModoRicerca modo) override;
    void primaRicerca() override {}
    void premi(int indice) override;

  private:
    void costruisci();
    void carica();
    void tornaARicerca();
    void conferma();
    void elimina();
    // The shared code-table recordset on the row of Cod2's code; false when the table did not open.
    bool apriSuCodice(bool &trovato);

    QString m_colonnaCodice; // the table's first field
    RecordLetto m_letto;     // the row the edit panel shows, or its code read as missing
};

} // namespace nivaro
