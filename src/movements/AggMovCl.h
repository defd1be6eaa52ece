#pragma once
// The movement entry screen "GESTIONE MOVIMENTI": one movement of a mandate, real or simulated,
// opened from a mandate's movement list (gTabMovTemp is the list's work table, the archive of the
// simulated movements) or from the mandate detail (gDaMandato: real movements only). The boxes are
// bound to the movement form; the checks, figures and writes are the movement engine's.
#include "movements/engine/ControlliMovimento.h"
#include "movements/engine/ModuloMovimento.h"
#include "ui/Schermata.h"

#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class AggMovCl : public Schermata
{
    Q_OBJECT
  public:
    explicit AggMovCl(QWidget *parent = nullptr);
    ~AggMovCl() override;

    // False when the archive could not be opened: the screen closes as soon as it shows.
    bool archivioAperto() const { return m_archivioAperto; }
    int casellaCorrente() const { return m_corrente; }
    const movimenti::ModuloMovimento &modulo() const { return m_modulo; }

    std::array<QLineEdit *, 18> Txt{}; // 1-17; 0 unused
    QLineEdit *ValQuote = nullptr;
    QLineEdit *NumQuote = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LbCcli = nullptr;
    QLabel *MerDes = nullptr;
    QLabel *CauDes = nullptr;
    QLabel *ModDes = nullptr;
    QLabel *lbCmb = nullptr;
    QLabel *lbFee = nullptr;
    QLabel *LbTipo = nullptr;
    QLabel *Ltipo = nullptr;
    QListWidget *Lista = nullptr;
    QPushButton *cmdData = nullptr;
    QGroupBox *fraReali = nullptr;
    QGroupBox *fraSimulati = nullptr;
    // 0 "&USCITA", 1 "CONFERMA" simulated, 2 "CONFERMA " real, 3 "ELIMINA " simulated, 4 "ELIMINA" real
    std::array<QPushButton *, 5> CmdI{};

  protected:
    void showEvent(QShowEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    struct AlFuoco {
        QString data, prodotto;
    };

    void costruisci();
    bool ApriMovimentiSimulati();
    void ImpostaTipiCampo();
    void PulisciVideo();
    void CaricaMovimento();
    void leggi();
    void mostra();
    void scrivi(QLineEdit *box, const QString &testo);
    void entrato(int indice);
    void lasciato(int indice);
    void applicaFigure(const movimenti::Esito &esito);
    void vaiA(int indice);
    void RicercaCampo();
    void CercaIntestatari(bool mostraSempre);
    void mostraLista();
    void prendiRiga(int riga);
    void scegliData();
    void valQuoteLasciato();
    void numQuoteLasciato();
    void premuto(int indice);
    int CampoPrecedente(int da) const;
    int CampoSuccessivo(int da) const;
    bool casellaAttiva(int indice) const;

    movimenti::ModuloMovimento m_modulo;
    movimenti::ControlliMovimento m_controlli;
    std::array<AlFuoco, 18> m_alFuoco{};
    bool m_archivioAperto = false;
    bool m_occupato = false;
    bool m_listaCliccata = false;
    bool m_modificato = false;
    int m_corrente = 1;
    QString m_prefisso;
};

} // namespace nivaro
