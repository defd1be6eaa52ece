#pragma once
// The management fees and the commission on expenses of a period, for the current client or for
// every client: a sortable list over PrtCorpo with its totals, a print and an export; without a
// current client a row opens the situation of its client.
#include "ui/Schermata.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class CampoData;

class EleMFee : public Schermata
{
    Q_OBJECT
  public:
    explicit EleMFee(QWidget *genitore = nullptr);
    ~EleMFee() override;

    // The list built again from the boxes and the choices; a failure shows its message and keeps the
    // list that was there.
    void CaricaElencoFee();
    // The display sorted by the chosen column and direction.
    void OrdinaElencoFee();
    // The header click: the left button sorts ascending, any other descending; an unchanged sort
    // does nothing.
    void ClickIntestazione(int colonna, Qt::MouseButton bottone);
    void StampaElencoFee();
    void EsportaFoglio();
    void TipoElenco();
    // A row of another client (only without a current client): the situation on that client.
    void SituazioneRiga(int riga);
    // The ">" button of the from-date (0) or the to-date (1).
    void ScegliData(int lato);

    // What the last build and the current sort are.
    const QString &queryVisualizzazione() const { return m_query; }
    const QString &ordinamento() const { return m_ordinamento; }
    int righeElenco() const;

    QLabel *lbDal = nullptr;
    QLabel *lbAl = nullptr;
    CampoData *Dal = nullptr;
    CampoData *Al = nullptr;
    std::array<QLineEdit *, 7> Txt{}; // 1-3 the from-date, 4-6 the to-date
    QPushButton *cmdAggiorna = nullptr;
    QPushButton *cmdUscita = nullptr;
    QPushButton *cmdTipoElenco = nullptr;
    QPushButton *cmdStampa = nullptr;
    QToolButton *cmdExcel = nullptr;
    QCheckBox *Chiusi = nullptr;
    QCheckBox *PerProdotto = nullptr;
    QCheckBox *EsponiMandati = nullptr;
    QWidget *pctTotali = nullptr;
    // 0 value, 1 fee-1 %, 2 fee 1, 3 commission, 4 fee-2 %, 5 fee 2.
    std::array<QLabel *, 6> lbTotale{};
    grid::DataGrid *TDBGrid1 = nullptr;
    grid::DataGridModel *modello() const { return m_modello; }

  protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void carica();
    void impostaTasti();
    void impostaTitolo();
    void larghezzeColonne(int moltiplicatoreMandato);
    void disponi();
    void apriVisualizzazione(const QString &sql);
    void mostraTotali(double valore, double fee1, double commissione, double fee2);

    grid::DataGridModel *m_modello = nullptr;
    bool m_inCaricamento = false;
    bool m_senzaCliente = false;
    QString m_nomeCliente; // of the client the list is for, read when it opens
    bool m_inCostruzione = false;
    // A failed build's message box gives the focus back: that activation builds nothing.
    bool m_saltaAttivazione = false;
    int m_casellaData = 0;
    float m_percCommissioni = 0;
    QString m_ordinamento;
    QString m_query;
    int m_direzione = 1;
    int m_colonna = 0;
    int m_direzioneApplicata = 0;
    int m_colonnaApplicata = 0;
};

} // namespace nivaro
