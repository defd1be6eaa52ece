#pragma once
// The body of the code pickers that search one table by code or by description: one search box at
// a time, the list following every keystroke, the long-list question once per opening, the
// buttons by the number of lines, an empty box left for the other search, and the code handed back
// through gCodiceScelto on "&CONFERMA" and "&USCITA" alike. A picker names its table, widths and
// how it opens and closes the table.
#include "clients/engine/RicercaTabella.h"
#include "platform/dao/Database.h"
#include "ui/Schermata.h"

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

struct DefinizionePicker {
    QString nome;   // the screen's name
    QString titolo; // its caption
    QString tabella;
    int lenCodice = 1;
    long larghezzaCodice = 360; // twips
    // Opens the table; false when it failed. Sets the declared size of the description.
    std::function<bool(int &dimDescrizione)> apri;
    std::function<void()> chiudi;
    std::function<dao::Database()> database;
    clienti::FontePicker fonte;
    // When the table fails to open: closes at once, or stays with "&USCITA" only.
    bool chiudiSenzaTabella = true;
    // A description search hands back the code of the line chosen (or of the only line) on either
    // button; otherwise only "&CONFERMA" with one line listed does.
    bool codiceDellaRigaScelta = false;
};

class PickerCodici : public Schermata
{
    Q_OBJECT
  public:
    PickerCodici(DefinizionePicker definizione, QWidget *parent = nullptr);
    ~PickerCodici() override;

    bool caricata() const { return m_elenco.has_value(); }

    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    QLabel *Ldesc = nullptr;
    QLineEdit *DescTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{};
    QListWidget *Lista = nullptr;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void carica();
    void CaricaLista(const QString &testo, clienti::ModoRicerca modo);
    void AggiornaPulsanti();
    QLineEdit *casellaVisibile() const;
    clienti::ModoRicerca modo() const;
    void casellaEntrata(QLineEdit *box);
    void casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo);
    void prendiRiga();
    void premi(int indice);

    DefinizionePicker m_def;
    std::optional<clienti::ElencoTabella> m_elenco;
    bool m_caricamento = true;
    bool m_premuto = false;
    bool m_modoLista = false;
};

} // namespace nivaro
