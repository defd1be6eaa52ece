#pragma once
// Two prints of the client situation's menu: the mandates with their products (or a liquidation
// request per mandate) on a report file the adviser picks, and the average-interest report.
#include <QObject>

namespace nivaro
{

class SitCliente;

class StampeMandati : public QObject
{
    Q_OBJECT
  public:
    explicit StampeMandati(SitCliente &schermo);

    // "&8) Stampa Mandati e prodotti".
    void Msc_PrtManProd_Click();
    // "&I) Interessi Medi".
    void Msc_IntMedi_Click();

  private:
    SitCliente &m_schermo;
};

// Adds both prints to every client situation built from now on.
void RegistraStampeMandati();

} // namespace nivaro
