#pragma once
#include "app/Aggiornamenti.h"

#include <QDialog>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace nivaro
{

// The update server: version pages, the updater download and the program's web page.
inline constexpr char kServerAggiornamenti[] = "www.velta.example";
inline constexpr char kFileAggiornatore[] = "VeltaSWAgg.exe";

// "NUOVA VERSIONE": the check runs when the window loads; the user may then open the program's
// page, download a listed item, or download and start the updater (only when its SHA-256 matches
// the checksum configured in the INI file).
class Aggiorna : public QDialog
{
    Q_OBJECT
  public:
    struct Opzioni {
        DatiVerifica dati;
        LettorePagine leggi;
        QString cartellaProgramma; // ends with "/"
        QString impronta;          // expected SHA-256 of the updater (key SHA256 of AGGIORNA)
        QString schemaScaricamento = QStringLiteral("https");
        bool soloHttps = true; // the updater is downloaded over HTTPS only
        int attesaMs = 30000;
        std::function<void()> fineProgramma;
    };

    // The options read from the program and its INI file.
    static Opzioni OpzioniPredefinite();

    explicit Aggiorna(Opzioni opzioni, QWidget *parent = nullptr);

    // The load: performs the check and lays out the window.
    void carica();
    const EsitoVerifica &esito() const { return m_esito; }

    void vaiAlSito();
    void aggiorna();
    void scaricaVoce(int indice); // double click on a listed item (1-based)

  protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void coloraVoci(int rossa);

    Opzioni m_opzioni;
    EsitoVerifica m_esito;
    QString m_nome; // EXENAME
    QLabel *m_exe = nullptr;
    QLabel *m_versione[2] = {};
    QFrame *m_pannello[4] = {};
    QLabel *m_messErr = nullptr;
    QPushButton *m_sito = nullptr;
    QPushButton *m_aggiorna = nullptr;
    std::vector<QLabel *> m_voci; // lbAgg(1..10)
};

// The address of a listed item handed to the browser; "indirizzo errato" unless it is http.
void ScaricaFile(const QString &indirizzo);

// From the main window's menu and the program box: runs the check in the window, showing the
// search in the active screen's caption meanwhile.
void VerificaAggiornamenti(QWidget *da = nullptr);

} // namespace nivaro
