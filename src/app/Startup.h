#pragma once
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace nivaro
{

class Schermata;

// The MDI main window: the second half of the start-up (its load), the start-screen dispatch at
// each activation, the minimum size, and the menus that open the start screens when the program
// runs without one. The start screens, opened through the screen registry, are its MDI children.
class Startup : public QMainWindow
{
    Q_OBJECT
  public:
    // The outcome of the initialisation: start-screen code, failure flag, command line.
    Startup(std::int16_t schermoIniziale, bool avvioFallito, const QString &rigaComando,
            QWidget *parent = nullptr);
    ~Startup() override;

    // The load: false when the process was ended (no INI file, operational database not open).
    bool Carica() { return CaricaFinestra() && CaricaDati(); }
    // Its two halves: the window and its settings, then the files. The program shows the window
    // between them; until the files are open and checked, its menus and its activation do nothing.
    bool CaricaFinestra();
    bool CaricaDati();
    // The start-screen dispatch (also the items of "&Funzioni").
    void Mu_PersPort_Click(int indice);
    void Mu_end_Click();
    void Mu_Perf_Click();
    void Mu_Rend_Click();
    void Mu_hlpexe_Click();

    // The three menus that a start screen hides and some start screens show again.
    void MostraMenu(bool visibili);

    std::int16_t schermoIniziale() const { return mSchermoIniziale; }
    QMdiArea *area() const { return m_area; }
    // The open start screen of a code, if any.
    Schermata *schermoAperto(int codice) const;

    QAction *Mu_end = nullptr;
    QMenu *Mu_Base = nullptr;
    std::array<QAction *, 5> Mu_PersPort{};
    QMenu *Mu_tipo = nullptr;
    QAction *Mu_Rend = nullptr;
    QAction *Mu_Perf = nullptr;
    QMenu *Mu_help = nullptr;
    QAction *Mu_hlpexe = nullptr;
    QAction *Mu_newexe = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *aspetta = nullptr;

  protected:
    bool event(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

  private:
    void Attivazione();
    void BloccaDimensioni(bool blocca);
    void ImpostaTwips(long left, long top, long width, long height);
    // The client list pop-up, loaded hidden once; every start screen finds it there.
    void CaricaListaClienti();
    void ApplicaSfondo();
    void ImpostaModo(std::uint8_t modo);
    // A start screen closed: screens 1 to 3 show the menus again; the program ends unless screen 4
    // was opened from the menu with a client chosen.
    void SchermoInizialeChiuso(int codice, bool senzaCliente);

    QMdiArea *m_area = nullptr;
    QString mRigaComando;
    std::int16_t mSchermoIniziale = 9;
    bool mAvvioFallito = false;
    bool mBloccaDimensioni = false;
    bool m_daAltroProgramma = false; // the program lost the activation to another program
    bool m_attivata = false;
    bool m_datiAperti = false;
    bool m_attivazioneSospesa = false; // activated while the files were opening
    QString m_sfondoNonApplicabile;    // said once the files are open, where the box always came
    bool m_scriviEsponi = false;       // the situation's menu setting, blank, is written then
    std::array<QPointer<Schermata>, 5> m_schermi{};
    QPointer<Schermata> m_listaClienti;
};

} // namespace nivaro
