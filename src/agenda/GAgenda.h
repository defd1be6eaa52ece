#pragma once
// The planner "Gestione degli Appuntamenti ai Clienti": the appointments of one day over its
// half-hour slots or of one week with a column per weekday, the moves from day to day (the date
// boxes, "&OGGI", the scroll bar around the base date, the remembered dates), the week-end box and
// the export of the grid shown. It holds the appointment table open for its whole life.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "platform/grid/ArrayGridModel.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace grid
{
class DataGrid;
}

namespace nivaro
{

class CampoData;
class PannelloFlottante;

class GAgenda : public Schermata
{
    Q_OBJECT
  public:
    explicit GAgenda(QWidget *parent = nullptr);
    ~GAgenda() override;

    bool tabellaAperta() const { return m_archivio.aperto(); }
    ArchivioAppuntamenti &archivio() { return m_archivio; }

    // The day the date boxes show; today when they form no date.
    long giornoMostrato() const;
    bool vistaSettimana() const;
    long inizioSettimana() const { return m_inizioSettimana; }
    const grid::VariantMatrix &matriceGiorno() const { return m_giorno; }
    const grid::VariantMatrix &matriceSettimana() const { return m_settimana; }

    // Rebuilds the grid shown for the day of the date boxes.
    void AggiornaAgenda();

    CampoData *dataMostrata = nullptr; // Txt(1) to Txt(3) and ">"
    QLabel *Label1 = nullptr;
    QPushButton *cmdOggi = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QComboBox *cmbDate = nullptr;
    QPushButton *cmdWekDay = nullptr;
    QCheckBox *chkWeekEnd = nullptr;
    QComboBox *cmbOre = nullptr;
    QPushButton *cmdExcel = nullptr;
    std::array<QPushButton *, 1> cmdBase{}; // 0 "&USCITA"
    grid::DataGrid *tdbgAgenda = nullptr;
    grid::DataGrid *tdbgWeek = nullptr;
    QLabel *lbModo = nullptr;
    QLabel *lbCut = nullptr;
    PannelloFlottante *pctGest = nullptr;
    std::array<QPushButton *, 2> cmdCli{}; // 0 "&CONFERMA", 1 "&USCITA"
    QComboBox *cmbStato = nullptr;
    QComboBox *cbDurata = nullptr;
    QComboBox *cmbAllarm = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void costruisciGriglie();
    void caricaListe();
    void ImpostaGiorno(long giorno);
    void CostruisciGiorno();
    void CostruisciSettimana();
    void IntestaSettimana();
    void DimensionaSettimana();
    void cambiaVista();
    void oggi();
    void scorri(int valore);
    void dataScelta(int indice);
    bool cancellaDataMemorizzata();
    void weekEnd();
    void esporta();
    void scegliData();
    void dataLasciata(QLineEdit *casella);

    ArchivioAppuntamenti m_archivio;
    grid::VariantMatrix m_giorno;
    grid::VariantMatrix m_settimana;
    std::vector<RigaCelle> m_celle; // the slot table behind the week grid
    grid::ArrayGridModel *m_modelloGiorno = nullptr;
    grid::ArrayGridModel *m_modelloSettimana = nullptr;
    long m_inizioSettimana = 0;
    bool m_inCaricamento = false;
    std::int16_t m_tipoPeriodoSalvato = 0;
    std::int32_t m_codClienteSalvato = 0;
};

} // namespace nivaro
