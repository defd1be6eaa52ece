#pragma once
#include "platform/vb/Date.h"

#include <QDialog>
#include <array>
#include <optional>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace nivaro
{

// The date picker "CALENDARIO". The caller sets gDataScelta (and for a period gTipoPeriodo,
// gAnnoPeriodo), calls mostra(), and reads back gDataScelta (negative: cancelled with F2),
// gTipoPeriodo, gAnnoPeriodo and gPeriodoCambiato. Controls carry the names the screens know
// (Calendar1, Option1_0 … Option1_6, Combo1, cmbDate, cmdData, TDataRend, cmdDataPP, Cmd_esci,
// Cmd_oggi, MsgData, Orario).
class Datario : public QDialog
{
    Q_OBJECT
  public:
    // The plain picker used by the dialog itself: no period frame, no INI writes.
    static constexpr int kModoSemplice = -55;

    explicit Datario(QWidget *parent = nullptr);
    ~Datario() override;

    // The instance that lives for the whole run, so Modo and DataEnd carry over.
    static Datario &istanza();

    void setModo(int modo) { m_modo = modo; }
    void setDataEnd(vb::Date data) { m_dataEnd = data; }

    // Loads the dialog from the process-wide values and shows it modally.
    int mostra();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void costruisci();
    void carica();
    void aggiorna();
    void conferma();
    void oggi();
    void annulla();
    void opzioneCliccata(int indice);
    void annoCliccato(int indice);
    void testoDateModificato(const QString &testo);
    void aggiungiData();
    void scegliDataRendim();
    bool dataRendValida(bool avvisa);
    void salvaDate();
    void scriviParametro(const QString &chiave, const QString &valore);
    void battito();
    void paginaCambiata(int anno, int mese);
    bool semplice() const { return m_modo == kModoSemplice; }
    // Shows the private plain picker preset on a date; nullopt when cancelled.
    std::optional<vb::Date> sceltaSemplice(vb::Date iniziale);

    int m_modo = 0;
    vb::Date m_dataEnd;
    int m_giornoRicordato = 1;
    bool m_caricamento = false;
    bool m_chiusura = false;
    bool m_aperto = false;
    bool m_impostaCalendario = false;
    int m_ultimaData = -1;
    Datario *m_semplice = nullptr;

    QCalendarWidget *m_calendario = nullptr;
    QLabel *m_msgData = nullptr;
    QLabel *m_orario = nullptr;
    QTimer *m_timer = nullptr;
    QPushButton *m_esci = nullptr;
    QPushButton *m_oggi = nullptr;
    QGroupBox *m_periodo = nullptr;
    std::array<QRadioButton *, 7> m_opzioni{};
    QComboBox *m_anni = nullptr;
    QComboBox *m_date = nullptr;
    QPushButton *m_cmdData = nullptr;
    QLineEdit *m_dataRend = nullptr;
    QPushButton *m_cmdDataPP = nullptr;
};

// A date as the picker writes remembered and personalisation dates: "dd/mm/yy".
QString TestoDataBreve(vb::Date data);

} // namespace nivaro
