#pragma once
// The one way the shell and the screens open another screen: each subsystem registers a factory
// for its screens when the program starts; a screen with no factory yet opens as a placeholder
// with its name and caption, so callers never wait for it to be built.
#include "ui/Schermata.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace nivaro
{

// Every screen another part opens. The first five are the start screens, in the order of their
// start codes 0 to 4.
enum class Schermo {
    CkPersCl,
    PersCliente,
    GesPerformance,
    PersClAu,
    PersPort,
    ListaClienti,  // the client list pop-up, loaded hidden at start-up
    GesTipEC,      // list types (modal, list number in gParametro)
    GesColon,      // column layouts (modal, list key in gChiaveLayout)
    frmPRT,        // the print settings
    EleMovCl,      // a mandate's movements (gCodCliente, gCodMandato)
    EleCMProdotto, // a product's average cost (gCodProdotto)
    SitCliente,    // the client situation (PassaggioSitCliente)
    SitAnnua,      // the client's year-by-year situation
    SitCliSt,      // the saved situations viewer
    ChkCli,        // the client search (gCodiceScelto; picked client in gCodCliente)
    CopiaMan,      // copy of mandates onto a fictitious client (gParametro 0 balance, 1 invested)
    CopiaMov,      // copy of movements onto a fictitious client
    EleAppun,      // the appointment list (gDataDal, gDataAl)
    InsAzion,      // a client's interventions (gCodCliente)
    GesCliC,       // the client record (gCodCliente; gDatiModificati 1 when saved)
    EleMFee,       // management fees (gTipoEC element 12, gFormChiamante)
    Pensioni,      // the client's pension funds (gCodCliente)
    VarIndici,     // price-index variations (gTipoEC element 10)
    GesIndici,     // price indices (gProvenienza 11: the securities' indices)
    GesVisit,      // a client's visit log (gCodCliente; gParametro above 0 when a visit was saved)
    EleVisit,      // the clients by last visit
    GesTabel,      // a code table's picker (gNomeTabella; gCodiceScelto, gDescrizioneScelta back)
    AggCateg,      // the category editor (gCodiceScelto: the code to edit, empty to type one)
    GesCategorie,  // the category list (ApriTabellaCodici: gCodiceScelto in and back)
    GesLocalita,   // the locality search (gCodLocalita in; gCodLocalita, gCapLocalita, gProvLocalita back)
    GesCaus,       // the causals' picker and editor (ApriTabellaCodici on "TabCausali")
    AggGruppi,     // the category-group editor
    GesGruppi,     // the group picker (gNomeTabella "TabGruppi"; gCodiceScelto in and back)
    AggMovCl,      // a movement of a mandate (gNumMovimento, gCodMandato, gCodCliente, gTabMovTemp)
    GesMovim,      // any movement by its code (gNumMovimento; gDatiModificati 1 when saved)
    ChkMov,        // the movement search (gNumMovimento back)
    GesProd,       // the product catalogue (as a picker: gCodiceScelto back)
    GesCambi,      // exchange rates (gModoCambi 3: a currency picker, gCodiceScelto back)
    InsAssis,      // a client's periodic appointments of a month (gCodCliente, month in gParametro)
    Abbinamenti,   // pairing clients for a visit (gCliVisite, gCliOraVisita; gCliAbbinamento back)
    GesTeam,       // the client's group (gCliRagsocEstesa back)
    CkDelCli,      // the review before a client is deleted (gParametro 0: delete)
    frmNivaro,     // the about box
    GesMand,       // the mandates and holders (gCodCliente, gCodMandato)
    GesMand1,      // a mandate's detail (gCodMandato, gCodCliente; gDatiModificati 1 when changed)
    AggTpMan,      // the mandate types (gNomeTabella "TabTipiMand")
    GesTipiPac,    // the periodic-payment kinds
    AggPerco,      // the pension funds' routes
    AggCoint,      // moving mandates between two clients (gDataDal, gDataAl: their codes)
    ProdExpo,      // the balance exports' layout: products and categories by sheet row, settings
    MovxProd,      // the holders of a product (ApriMovxProd: product and to-date)
    AggAzion,      // the interventions catalogue
    GesAzioni,     // the interventions picker (gCodiceScelto in and back)
    GAgenda,       // the planner (gDataDal the day, gCodCliente the client)
    AggNazioni,    // the countries and currencies editor
    NewMovim,      // a client's movements between two visits (gCodCliente, gDataDal, gDataAl)
};

// The start screen of a start code 0 to 4; nullopt for any other code.
std::optional<Schermo> SchermoIniziale(int codice);

// The screen's name (its object name and the INI section of its placement) and caption.
QString NomeSchermo(Schermo schermo);
QString TitoloSchermo(Schermo schermo);

using FabbricaSchermo = std::function<Schermata *(QWidget *genitore)>;

class RegistroSchermi
{
  public:
    // An empty factory removes the registration.
    void registra(Schermo schermo, FabbricaSchermo fabbrica);
    bool registrato(Schermo schermo) const;
    // A new instance of the screen: the registered one, else the placeholder.
    Schermata *crea(Schermo schermo, QWidget *genitore = nullptr) const;

  private:
    std::map<Schermo, FabbricaSchermo> m_fabbriche;
};

RegistroSchermi &Schermi();

// Opens the screen modally over genitore and destroys it when it closes; prepara, if given, sets the
// new screen up before it shows.
void MostraModale(Schermo schermo, QWidget *genitore, const std::function<void(Schermata &)> &prepara = {});
// After a modal screen closed: the control that had the focus before (else the opener) gets it back.
void RestituisciFuoco(QWidget *fuocoPrima, QWidget *genitore);

// Stands in for a screen whose subsystem is not built yet: the screen's name and caption, a line
// under the caption that says so, and its exit button.
inline const QString kTestoSegnaposto = QStringLiteral("Schermata non ancora realizzata in questa versione.");
class SchermoSegnaposto : public Schermata
{
    Q_OBJECT
  public:
    explicit SchermoSegnaposto(Schermo schermo, QWidget *genitore = nullptr);
    Schermo schermo() const { return m_schermo; }

  private:
    Schermo m_schermo;
};

} // namespace nivaro
