#pragma once
// The movement causals "GESTIONE CAUSALI": the causal picker of the lookups (gNomeTabella
// "TabCausali"; the code and description chosen come back in gCodiceScelto and
// gDescrizioneScelta) and their editor. The list searches by code or by description
// (clients/RicercaCodici.h), sorts from its headings and draws each causal by its sign; the edit panel adds,
// changes and deletes a causal and keeps the causal-code lists of the shared settings up to date. Loading
// sets gModoTabella to 99 when the table fails to open: the screen is then not to be shown.
#include "clients/RicercaCodici.h"
#include "data/RecordLetto.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class GesCaus : public RicercaCodici
{
    Q_OBJECT
  public:
    explicit GesCaus(QWidget *parent = nullptr);
    ~GesCaus() override;

    const grid::DataGridModel *modello() const { return m_modello; }
    // The statement behind the list now.
    QString istruzione() const;

    QFrame *Picture1 = nullptr;
    QPushButton *cmdExcel = nullptr;
    grid::DataGrid *TDBGrid1 = nullptr;
    QFrame *Picture2 = nullptr;
    QLineEdit *Cod2 = nullptr;
    std::array<QLineEdit *, 4> Txt{}; // 1 description, 2 sign, 3 liquidation
    QComboBox *Combo1 = nullptr;
    QLabel *lbAzione = nullptr;
    QComboBox *Combo2 = nullptr;
    std::array<QPushButton *, 3> CmdT{}; // 0 "&CONFERMA", 1 "&USCITA", 2 "&ELIMINA"

  protected:
    void tastoInvio() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    void cerca(QLineEdit *box) override;
    int righeLista() const override;
    void ricercaEntrata(QLineEdit *box) override;
    // A numeric code left is completed to three digits.
    void casellaLasciata(QLineEdit *box) override;
    void listaLasciata(QWidget *) override { m_modoLista = false; }
    void premi(int indice) override;

  private:
    void costruisci();
    void impostaTasti();
    // To the next (avanti) or the previous of the three boxes.
    void anello(bool avanti);
    void carica();
    void FiltraCausali(const QString &testo, int modo);
    void OrdinaElenco();
    void AggiornaPulsanti();
    void attivaRiga(int riga);
    void tornaAllaRicerca();
    void campoEntrato(int indice);
    void campoLasciato(int indice);
    bool SegnalaErrore(int numero);
    void tipoLasciato();
    void conferma();
    void elimina();
    void intestazionePremuta(const QPoint &punto, Qt::MouseButton bottone);
    void disponi();

    grid::DataGridModel *m_modello = nullptr;
    int m_campo = 0; // the edit box with the focus, 0 none
    int m_colonna = 0;
    bool m_crescente = true;
    QString m_filtroTesto;
    int m_filtroModo = 1;
    QString m_causali0;
    QString m_causali1;
    RecordLetto m_letto; // the causal the edit panel shows, or its code read as missing
};

} // namespace nivaro
