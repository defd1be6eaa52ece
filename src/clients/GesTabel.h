#pragma once
// The code-table picker and editor "GESTIONE <table>": searches the table named by gNomeTabella
// by code or by description, hands the chosen code and description back through gCodiceScelto
// and gDescrizioneScelta, and adds, changes and deletes rows in its edit panel. Loading sets
// gModoTabella to 99 when the table fails to open: the screen is then not to be shown
// (ApriTabellaCodici, ui/PassaggioTabella.h).
#include "clients/engine/RicercaTabella.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class GesTabel : public Schermata
{
    Q_OBJECT
  public:
    explicit GesTabel(QWidget *parent = nullptr);
    ~GesTabel() override;

    // False when the table failed to open at load.
    bool caricata() const { return m_elenco.has_value(); }
    clienti::ModoRicerca modo() const;
    // 1 manage the row found, 2 insert the typed code, 0 neither.
    int scopo() const { return m_scopo; }

    QFrame *Picture1 = nullptr;
    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    QLabel *Ldesc = nullptr;
    QLineEdit *DescTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{};
    QListWidget *Lista = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Cod2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Des2 = nullptr;
    std::array<QPushButton *, 3> CmdT{};

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void carica();
    void CaricaLista(const QString &testo, clienti::ModoRicerca modo);
    void AggiornaPulsanti();
    void cerca(QLineEdit *box);
    QLineEdit *casellaVisibile() const;
    void mostraRicerca(clienti::ModoRicerca modo);
    void casellaEntrata(QLineEdit *box);
    void casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo);
    void listaEntrata();
    void prendiRiga();
    void premiAlto(int indice);
    void tornaARicerca();
    void conferma();
    void elimina();
    // The shared code-table recordset on the row of Cod2's code; false when the table did not open.
    bool apriSuCodice(bool &trovato);

    std::optional<clienti::ElencoTabella> m_elenco;
    bool m_caricamento = true;
    bool m_premuto = false;
    bool m_modoLista = false;
    int m_scopo = 0;
};

} // namespace nivaro
