#pragma once
// The interventions picker "GESTIONE DEGLI INTERVENTI SUI CLIENTI": searches the catalogue by code
// or by description and hands a code back through gCodiceScelto, on "&CONFERMA" and "&USCITA"
// alike: the code box's text, or in a description search the code of the line chosen. When the
// catalogue cannot be opened it offers only "&USCITA".
#include "clients/engine/RicercaTabella.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class GesAzioni : public Schermata
{
    Q_OBJECT
  public:
    explicit GesAzioni(QWidget *parent = nullptr);
    ~GesAzioni() override;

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

    std::optional<clienti::ElencoTabella> m_elenco;
    bool m_caricamento = true;
    bool m_premuto = false;
    bool m_modoLista = false;
};

} // namespace nivaro
