#pragma once
// The movement causals "GESTIONE CAUSALI": the causal picker of the lookups (gNomeTabella
// "TabCausali"; the code and description chosen come back in gCodiceScelto and
// gDescrizioneScelta) and their editor. The list searches by code or by description, sorts from
// its headings and draws each causal by its sign; the edit panel adds, changes and deletes a
// causal and keeps the causal-code lists of the shared settings up to date. Loading sets
// gModoTabella to 99 when the table fails to open: the screen is then not to be shown.
#include "ui/Schermata.h"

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

class GesCaus : public Schermata
{
    Q_OBJECT
  public:
    explicit GesCaus(QWidget *parent = nullptr);
    ~GesCaus() override;

    bool caricata() const { return m_caricata; }
    const grid::DataGridModel *modello() const { return m_modello; }
    // The statement behind the list now.
    QString istruzione() const;
    // The edit purpose: 1 manage the causal found, 2 insert the typed code, 0 neither.
    int scopo() const { return m_scopo; }

    QFrame *Picture1 = nullptr;
    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    QLabel *Ldesc = nullptr;
    QLineEdit *DescTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{};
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
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void carica();
    void FiltraCausali(const QString &testo, int modo);
    void OrdinaElenco();
    void AggiornaPulsanti();
    QLineEdit *casellaVisibile() const;
    int modoVisibile() const;
    void mostraRicerca(int modo);
    void codiceEntrato();
    void descrizioneEntrata();
    void ricercaLasciata(QLineEdit *box);
    void grigliaEntrata();
    void attivaRiga(int riga);
    void premiAlto(int indice);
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
    bool m_caricata = false;
    bool m_caricamento = true;
    bool m_premuto = false;
    bool m_modoGriglia = false;
    int m_campo = 0; // the edit box with the focus, 0 none
    int m_scopo = 0;
    int m_colonna = 0;
    bool m_crescente = true;
    QString m_filtroTesto;
    int m_filtroModo = 1;
    QString m_causali0;
    QString m_causali1;
};

} // namespace nivaro
