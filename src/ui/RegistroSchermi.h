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
    ChkCli,        // the client search (gCodCliente > 0 afterwards: a client was picked)
    GesTabel,      // a code table's picker (gNomeTabella; gCodiceScelto, gDescrizioneScelta back)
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

// Stands in for a screen whose subsystem is not built yet: the screen's name and caption and its
// exit button.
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
