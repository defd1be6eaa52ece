#pragma once
// The client situation's print panel: its statement and risk-class layouts, the menu items that
// open it, the keys and checks of its boxes, and the confirm that hands the work to the prints.
#include "statements/engine/FormStampe.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nivaro
{

class PannelloFlottante;
class SitCliente;

// What the confirm hands its work to. A print that fails raises vb::Error; the panel shows it.
class StampeSituazione
{
  public:
    virtual ~StampeSituazione() = default;
    // The statement of the client shown (or of the group shown as one).
    virtual void StampaEstrattoConto(const OpzioniEstratto &opzioni) = 0;
    // One statement per member of the group (tipoStampa 1) or per paired client (2).
    virtual void StampaEstrattiGruppo(const OpzioniEstratto &opzioni) = 0;
    // The risk classes computed with their print.
    virtual void StampaBuoniCattivi(const OpzioniBuoniCattivi &opzioni) = 0;
    // How each risk class moved from `dal` to `al` (day numbers).
    virtual void StampaDifferenziale(const OpzioniBuoniCattivi &opzioni, std::int32_t dal,
                                     std::int32_t al) = 0;
};

class PannelloStampe : public QObject
{
    Q_OBJECT
  public:
    // Builds the panel on the screen's pctStampe and answers menu items 1 to 7.
    explicit PannelloStampe(SitCliente &schermo);
    ~PannelloStampe() override;

    static PannelloStampe *di(SitCliente &schermo);
    void impostaStampe(std::unique_ptr<StampeSituazione> stampe);
    const FormStampe &form() const { return m_form; }

    // 0 the statement layout, 1 the risk classes'.
    void PreparaPannelloStampe(int layout);
    // What a risk-class computation changed: the three groups ticked, the two total ticks cleared.
    void ApplicaBuoniCattivi(bool spuntaGruppi, bool azzeraTotali);

    // The menu items "&1)" to "&7)".
    void Msc_ECCliente_Click();
    void Msc_ECAbbin_Click();
    void Msc_ECTeam_Click();
    void Msc_DMCliente_Click();
    void Msc_DMAbbin_Click();
    void Msc_DMTeam_Click();
    void Msc_PrtBuoniCattivi_Click();

    void PrtSI_Click();
    void PrtNO_Click();
    void cmdUltVis_Click(int k);

    QLabel *lbStampe = nullptr;
    QFrame *FrmStampe = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    std::array<QCheckBox *, 4> chkPar{}; // 1 to 3
    QPushButton *PrtSI = nullptr;
    QPushButton *PrtNO = nullptr;
    QFrame *Frame2 = nullptr;
    QFrame *Frame1 = nullptr;
    QCheckBox *chkBCPir = nullptr;
    QCheckBox *chkSiTot = nullptr;
    QCheckBox *chk2Tot = nullptr;
    QCheckBox *chk04 = nullptr;
    QCheckBox *chkMovBC = nullptr;
    std::array<QPushButton *, 2> cmdUltVis{};
    std::array<QLineEdit *, FormStampe::kBox> Btxt{};
    std::array<QLabel *, 5> lbTit2T{};

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void collegaMenu();
    void apriEstratto(const QString &titolo, int tipoStampa);
    void apriDettaglio(const QString &titolo, int tipoStampa);
    void impostaCaselleEstratto();
    void Option1_Click();
    void Btxt_LostFocus(int indice);
    void leggiForm();
    void scriviTitoli();
    void mostraErrore(const std::exception &e);
    PannelloFlottante &pannello() const;

    SitCliente &m_schermo;
    FormStampe m_form;
    std::unique_ptr<StampeSituazione> m_stampe;
};

// Adds the print panel to every client situation built from now on.
void RegistraStampeSituazione();

} // namespace nivaro
