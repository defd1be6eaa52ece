#pragma once
// "GESTIONE MANDATI ED INTESTATARI": the mandates and their holders found by code prefix, client
// or type, or those held by several clients; linking a holder to a mandate (a new mandate gets its
// blank row and its detail), opening a mandate's detail, and moving mandates between two clients.
#include "ui/Schermata.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace nivaro
{

class GesMand : public Schermata
{
    Q_OBJECT
  public:
    // The keys a row of the list carries.
    static constexpr int kRuoloMandato = Qt::UserRole;
    static constexpr int kRuoloCliente = Qt::UserRole + 1;
    static constexpr int kRuoloUltimo = Qt::UserRole + 2; // the co-held list's last holder

    explicit GesMand(QWidget *parent = nullptr);
    ~GesMand() override;

    std::array<QLineEdit *, 4> Txt{}; // 1 code, 2 client code, 3 client name
    QComboBox *cmbTipoMand = nullptr;
    QCheckBox *Check1 = nullptr;
    std::array<QPushButton *, 4>
        cmdRt{}; // 0 "&GESTISCI"/"&INSERISCI", 1 "&USCITA", 2 "&MOD. INTESTAT.", 3 "&CONFERMA"
    QLabel *lbTit = nullptr;
    QListWidget *Lista = nullptr;
    QFrame *Picture1 = nullptr; // the hint over the code column
    QLabel *lbHelp = nullptr;

    // Fills the normal list from the three filters.
    void CaricaLista();
    // What a child screen's closing does: the code handed back in gCodMandato goes into the code box.
    void riattiva();
    // plCliente (set before the show, read at the first show): with no mandate code handed over,
    // the client boxes open on that client and his mandates are listed.

  protected:
    // Boxes 2 and 3 name the client whose mandates are listed and whom an action links or opens.
    QLineEdit *casellaCodice() const override { return Txt[2]; }
    QLineEdit *casellaNome() const override { return Txt[3]; }
    bool analizzaClienteCasella() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void costruisci();
    // Enter, the arrows and F4 of the text boxes, in the key table.
    void impostaTasti();
    // The text box (1 to 3) that has the focus; 0: none.
    int casellaColFuoco() const;
    void caricaCointestati();
    void entrato(int i);
    void lasciato(int i);
    void codiceDigitato();
    void ricercaCampo(int i);
    void scegliRiga(QListWidgetItem *item);
    void listaLasciata();
    void mostraAzioni(const QString &didascalia);
    void nascondiAzioni();
    void primoPasso();
    void gestisci();
    void collega();
    void modificaIntestatari();
    void impostaSenzaDigitare(int i, const QString &testo);
    void clienteIniziale(std::int32_t cliente);
    // The client boxes as they stand are the list's client; his row as shown is kept.
    void fissaCliente();

    bool m_perCliente = false;
    // The client the boxes last showed, and his row's identity (0: none), which the link writes under.
    std::int32_t m_clienteMostrato = 0;
    long long m_identitaCliente = 0;
    bool m_saltaControllo = false;
    bool m_soppressione = false;
    bool m_listaAttiva = false;
    bool m_mostrato = false;
    bool m_rifiutato = false; // the last box check refused the box
    int m_corrente = 1;
};

} // namespace nivaro
