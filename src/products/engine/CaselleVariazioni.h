#pragma once
// The date boxes of the index variation screen without widgets: the check of the box being left,
// its message and the box that gets the focus back, the period they ask for, and when the screen
// skips the rebuild on becoming active again after a dialog it opened.
#include "products/engine/VariazioniIndici.h"

#include <QString>
#include <array>

namespace nivaro
{

class CaselleVariazioni
{
  public:
    // Txt(1) .. Txt(6): start day, month, year, then end day, month, year; index 0 is not used.
    std::array<QString, 7> txt;

    // The check of box 1 to 6 as it is left: 0 when it passes, else the error number (the box's
    // own index). The start date may not be after today nor before 12/04/1949; the end date may
    // be blank or any valid date, a future one too.
    int ControllaCasellaData(int box, long oggi) const;

    static QString MessaggioErrore(int errore);
    // The box the focus goes back to: the day box of a wrong whole date.
    static int CasellaDellErrore(int errore);

    // The period the boxes ask for, each end none when its three boxes form no date.
    RichiestaVariazioni richiesta(bool chiusi, bool valuta) const;

  private:
    std::optional<long> data(int primo) const;
};

// The dialogs the screen opens, each with its rule for the skip flag.
enum class ModaleVariazioni { Apertura, Data, Categorie, Valute, Prodotti, DoppioClicProdotto };

struct RegolaSalto {
    ModaleVariazioni modale;
    bool prima;       // the flag while the dialog is shown
    bool dalCatalogo; // afterwards it follows the catalogue's answer instead
};
const std::array<RegolaSalto, 6> &RegoleSalto();

// The skip flag once the dialog has returned; `pgChange` is the catalogue's answer (0: left with
// its own exit from the product card, the list is kept; -1: rebuild).
bool SaltoDopoModale(ModaleVariazioni modale, int pgChange = 0);
bool SaltoPrimaModale(ModaleVariazioni modale);

} // namespace nivaro
