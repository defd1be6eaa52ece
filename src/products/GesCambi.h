#pragma once
// The exchange-rate screen "Valute extraEURO: Gestione rapporti rispetto un EURO": the rate of each
// managed currency against one euro at the date of the boxes, typed and confirmed, the list
// ordered by dragging rows with Ctrl held, exported, and the currency editor behind "&MONETE". In
// mode 3 ("Ricerca valute generiche") it is the currency picker of the movement and product
// screens: Enter or a double click hands the row's code back in gCodiceScelto.
//
// Callers set gModoCambi (2 or 3), gParametro (above 0: read-only) and gDataIndice before
// showing it modally.
#include "data/RecordLetto.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "ui/Schermata.h"

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace nivaro
{

class GesCambi : public Schermata
{
    Q_OBJECT
  public:
    // The columns of the row array (1..6) and of the grid (0..5).
    enum Colonna { ColCod = 1, ColDescrizione, ColRapporto, ColN, ColVariazione, ColOriginale };

    explicit GesCambi(QWidget *parent = nullptr);
    ~GesCambi() override;

    int modo() const { return m_modo; }
    bool solaLettura() const { return m_solaLettura; }
    bool cambiAperti() const { return m_cambi.isOpen(); }
    // The day whose rates are on screen.
    long giornoVideo() const { return m_giorno; }
    const grid::VariantMatrix &righe() const { return m_righe; }
    // A cell of the row array as text (row 1..n).
    QString cella(int riga, Colonna colonna) const;
    int numeroRighe() const { return m_righe.rows(); }

    // What a row dragged over the grid may do, and the move when it is dropped: the target row,
    // or none (the header band, below the last row) meaning row 1.
    grid::DataGrid::DropAction trascina(const grid::DataGrid::DropInfo &info);

    std::array<QLineEdit *, 4> Txt{}; // 1 day, 2 month, 3 year
    QLabel *Label1_4 = nullptr;
    QToolButton *imgUp = nullptr;
    QToolButton *imgDown = nullptr;
    QPushButton *cmdData = nullptr;
    std::array<QPushButton *, 3> CmdRp{}; // 0 "&USCITA", 1 "&CONFERMA", 2 "&MONETE"
    QPushButton *CmdExcel = nullptr;
    QLabel *Label2 = nullptr; // the outline of a dragged row
    grid::DataGrid *tdbgCambi = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool modificheNonConfermate() override;
    // Enter goes by the date box entered last, whatever has the focus (a button after it too):
    // not once the grid has had the focus since, nor while the boxes are locked.
    bool invioDelloSchermo() const override;
    void impostaTasti();
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    bool ApriCambi();
    void ChiudiCambi();
    void PulisciVideo();
    void CaricaValute();
    void CaricaCambi();
    // Row i (from 1) as stored now: the rate in force on the screen's date and the day row read.
    void leggiRiga(int i);
    void SalvaOrdineValute();
    // Before a reload drops typed, unconfirmed rates: true when there are none or the user
    // abandons them.
    bool AbbandonaDigitati();
    void scriviCaselle(long giorno);
    void casellaLasciata(int box);
    void spostaGiorno(int verso);
    void scegliData();
    void conferma();
    void monete();
    // A save met currencies gone since the list was read: says so and takes their rows out.
    void valuteCancellate(const std::vector<std::size_t> &righe, bool propri);
    void scegli();
    grid::WriteCheck rapportoScritto(int riga, grid::RowValues &valori);

    int m_modo = 2;
    bool m_solaLettura = false;
    long m_giorno = 0;
    bool m_caricamento = false;
    // The date box entered last (1 day, 2 month, 3 year); 0 once the grid has taken the focus.
    int m_casella = 1;
    dao::Recordset m_cambi;
    grid::VariantMatrix m_righe;
    grid::ArrayGridModel *m_modello = nullptr;
    std::vector<bool> m_digitati;    // rows whose rate was typed and not confirmed
    std::vector<long long> m_valute; // each row's currency as listed (its TabNazioni row)
    // Each row's rate as read: the cell shows it rounded, and an untyped row is saved from it; with
    // the currency's row of the day, which the save expects to find.
    struct RapportoLetto {
        double valore = 0;
        RecordLetto riga;
    };
    std::vector<RapportoLetto> m_letti;
};

} // namespace nivaro
