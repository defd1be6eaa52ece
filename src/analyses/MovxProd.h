#pragma once
// The holders of one product in a period: each mandate's value at the start and at the end and its
// fees and commissions, sortable and markable, printed as totals or as the marked mandates'
// movements, exported, and opening a row's situation or mandate movements.
#include "analyses/engine/MovimentiProdotto.h"
#include "ui/Schermata.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class MovxProd : public Schermata
{
    Q_OBJECT
    Q_PROPERTY(QString plCodice MEMBER plCodice)
    Q_PROPERTY(int plData2 MEMBER plData2)
  public:
    explicit MovxProd(QWidget *genitore = nullptr);
    ~MovxProd() override;

    // Handed over before the screen shows: the product, and the to-date when above 0.
    QString plCodice;
    int plData2 = 0;

    void EstraiMovimentiProdotto();
    void OrdinaElencoProdotto();
    void ClickIntestazione(int colonna, Qt::MouseButton bottone);
    void Segna(int opzione); // 0 every row, 1 none
    void Inverti();
    void DoppioClick(int riga);
    void StampaMovimentiProdotto();
    void EsportaFoglio();
    // Before the list goes out (printed, exported): the boxes checked; a list extracted for another
    // product than the box shows is emptied. False when a box refused.
    bool elencoDelleCaselle();
    void ScegliData(int lato);

    std::int32_t periodoDal() const { return m_periodo.dal; }
    std::int32_t periodoAl() const { return m_periodo.al; }
    const QString &codiceProdotto() const { return m_codiceProdotto; }
    double indiceAttuale() const { return m_indiceAttuale; }
    const QString &ordineElenco() const { return m_ordineElenco; }
    grid::DataGridModel *modello() const { return m_modello; }

    std::array<QLineEdit *, 8> Txt{}; // 1 product, 2-4 from-date, 5-7 to-date
    std::array<QPushButton *, 2> cmdData{};
    std::array<QLabel *, 5> etichette{}; // the captions of the boxes and the two figures
    QLabel *DesMer = nullptr;
    QLabel *lbIndAtt = nullptr;
    QLabel *lbCambio = nullptr;
    std::array<QRadioButton *, 3> Option1{};
    QPushButton *cmdInverti = nullptr;
    QCheckBox *CheckClose = nullptr;
    std::array<QPushButton *, 3> CmdRp{}; // 0 "&USCITA", 1 "&STAMPA", 2 "&ESTRAI"
    QToolButton *CmdExcel = nullptr;
    QLabel *MsgAspetta = nullptr;
    grid::DataGrid *TDBGrid1 = nullptr;
    // The print panel.
    QWidget *FramePrt = nullptr;
    std::array<QRadioButton *, 2> optPrtMov{};
    QComboBox *Combo1 = nullptr;
    std::array<QPushButton *, 2> cmdPRT{};

  protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    // Enter moves on as Tab while a box was entered last (the net/gross list not current),
    // whatever has the focus: a focused button is not pressed by it then.
    void impostaTasti();
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void carica();
    void LeggiPeriodo();
    void LeggiCambi();
    void ControllaCampo(int n, bool mostraErrore = true);
    void RicercaProdotto();
    void spostaCampo(int verso);
    bool segnaRiga(const QString &segno);
    void aggiornaGriglia();
    void nettoLordoScelto();

    grid::DataGridModel *m_modello = nullptr;
    bool m_caricata = false;
    bool m_inCaricamento = false;
    int m_campoCorrente = 1;
    int m_colonnaOrdine = 1;
    int m_versoOrdine = 1;
    int m_colonnaOrdinata = 0;
    int m_versoOrdinato = 1;
    QString m_selezioneElenco;
    QString m_ordineElenco;
    PeriodoProdotto m_periodo;
    QString m_codiceProdotto;
    // The product the list in the work table was extracted for (nothing: none yet).
    struct {
        QString codice;
    } m_elenco;
    QString m_valutaProdotto;
    double m_indiceAttuale = 0;
    CambiProdotto m_cambi;
    QString m_causaliChiusura;
    QChar m_letteraNettoLordo = QLatin1Char('N');
    // What the opener had: the load clears them, the closing gives them back.
    std::int32_t m_clienteChiamante = 0;
    std::int32_t m_dataAlChiamante = 0;
};

} // namespace nivaro
