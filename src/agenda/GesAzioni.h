#pragma once
// The interventions picker "GESTIONE DEGLI INTERVENTI SUI CLIENTI": searches the catalogue by code
// or by description and hands a code back through gCodiceScelto, on "&CONFERMA" and "&USCITA"
// alike: the code box's text, or in a description search the code of the line chosen. When the
// catalogue cannot be opened it offers only "&USCITA".
#include "clients/PickerCodici.h"

namespace nivaro
{

class GesAzioni : public PickerCodici
{
    Q_OBJECT
  public:
    explicit GesAzioni(QWidget *parent = nullptr);
};

} // namespace nivaro
