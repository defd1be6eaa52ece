#pragma once
// The visit log of one client "GESTIONE DELLE VISITE AI CLIENTI": the visits as stored (absolute
// view, the work copy) or as changes since the visit before (relative view), an entry panel to add
// a visit or to correct, move or delete one opened from the grid, the commit to the visits file,
// the print, the export and the movements between two visits. Opened with gCodCliente; hands back
// gParametro 1 when the visits changed and gCliUltimaVisita at each commit.
#include "platform/vb/Error.h"
#include "ui/Schermata.h"
#include "visits/CampiVisita.h"
#include "visits/engine/VisteVisite.h"

#include <array>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace grid
{
class DataGrid;
class DataGridModel;
class TextGrid;
} // namespace grid

namespace nivaro
{

namespace visite
{
class CopiaVisite;
}

class GesVisit : public Schermata
{
    Q_OBJECT
  public:
    explicit GesVisit(QWidget *parent = nullptr);
    ~GesVisit() override;

    QLabel *Label2 = nullptr;
    QLabel *LbCod = nullptr;
    QLabel *LbCliente = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    grid::DataGrid *TDBGrid1 = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    QFrame *pctModifica = nullptr;
    std::array<QLineEdit *, visite::kCaselleVisita + 1> Txt{}; // 1 to 13
    QPushButton *cmdData = nullptr;
    QPushButton *cmdDataSld = nullptr;
    QPushButton *Command1 = nullptr; // "&ESCI" of the panel
    // "&USCITA", "&RIPRISTINA", "&CONFERMA", "&STAMPA", "&INSERISCI" / "&ELIMINA".
    std::array<QPushButton *, 5> cmdCli{};
    QPushButton *CmdExcel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *Panel1 = nullptr;
    QLabel *Panel2 = nullptr;

    const grid::DataGridModel *Data1() const { return m_data1; }
    bool visiteModificate() const { return m_visiteModificate; }

    // The relative view rebuilt from the stored visits.
    void CaricaRelativi();
    // A double click on a row of the absolute view: the visit into the panel.
    void apriVisita(int riga);
    // A double click on a row of the relative view: the movements of the interval.
    void apriMovimenti(int riga);

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool event(QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void costruisciPannello();
    void carica();
    void premuto(int indice);
    void conferma();
    void stampa();
    void ripristina();
    void rilettura(const vb::Error &e);
    void nuovaVisita();
    void statoNavigazione();
    void statoInserimento(bool aperta);
    void RileggiVisite();
    void scriviCasella(int indice, const QString &testo);
    void svuotaCaselle();
    visite::TestiVisita testi() const;
    void entrato(int indice);
    void lasciato(int indice);
    void segnalaErrore(int numero);
    void vaiA(int indice);
    void impostaTasti();
    int casellaDiPartenza() const;
    void scegliData(int primo);
    void disponi();
    void suggerimento(QObject *oggetto);

    std::unique_ptr<visite::CopiaVisite> m_copia;
    grid::DataGridModel *m_data1 = nullptr;
    std::vector<visite::RigaRelativa> m_relativi;
    std::int32_t m_cliente = 0;      // the client of the log (0 when the code names none)
    std::int32_t m_codiceLetto = 0;  // the code the caller handed over
    std::int16_t m_tipoPeriodo = 0;  // gTipoPeriodo when the screen loaded
    bool m_visiteModificate = false; // VisiteModificate
    bool m_inCaricamento = false;    // InCaricamento
    int m_campoCorrente = 0;         // CampoCorrente
};

} // namespace nivaro
