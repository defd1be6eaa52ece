#pragma once
// The group picker "GESTIONE GUPPI DI CATEGORIE": searches the category groups by code or by
// description and hands the code box's text back through gCodiceScelto, on "&CONFERMA" and
// "&USCITA" alike. Loading sets gModoTabella to 99 when the table fails to open.
#include "clients/PickerCodici.h"

namespace nivaro
{

class GesGruppi : public PickerCodici
{
    Q_OBJECT
  public:
    explicit GesGruppi(QWidget *parent = nullptr);
};

} // namespace nivaro
