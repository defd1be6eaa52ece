#pragma once
#include "app/Schermata.h"

namespace nivaro {

class Startup;

// The five start screens' names and captions, by code 0 to 4.
QString NomeSchermoIniziale(int codice);
QString TitoloSchermoIniziale(int codice);

// Stands in for a start screen until its own subsystem provides it: an MDI child with the
// screen's name and caption and its exit button, closing as the start screen does (the program
// ends; screens 1 to 3 show the main window's menus again first).
class SchermoIniziale : public Schermata {
    Q_OBJECT
public:
    SchermoIniziale(int codice, Startup &principale);
    int codice() const { return m_codice; }

protected:
    void done(int risultato) override;

private:
    int m_codice;
    Startup &m_principale;
    bool m_senzaCliente;
};

// The default factory of the start-screen dispatch.
Schermata *CreaSchermoIniziale(int codice, Startup &principale);

}  // namespace nivaro
