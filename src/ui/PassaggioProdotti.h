#pragma once
// The hand-over to the product catalogue GesProd, for every screen that looks a product up or
// manages the catalogue. The catalogue's settings live for the whole run, as its one screen object
// did: a caller that leaves one unset gets what the previous caller left.
#include <QString>
#include <optional>

class QWidget;

namespace nivaro
{

// What the catalogue keeps from one opening to the next.
struct ImpostazioniProdotti {
    int azione = 0;       // 0 pick, 1 manage, 2 and 3 the same opened straight on codProd
    int ancheClose = 0;   // plAncheClose: 1 ticks "Chiusi"
    QString codProd;      // plCodProd: the code search box's text
    QString desProd;      // plDesProd: when not blank, the description search from it
    int modo = 0;         // "Gestione": 0 picking, 1 managing
    bool cambiato = true; // pgChange of the last opening
};
ImpostazioniProdotti &StatoGesProd();

struct PassaggioProdotti {
    // Set by the caller.
    int azione = 0;
    std::optional<int> ancheClose;
    std::optional<QString> codProd;
    std::optional<QString> desProd;
    // Read back when the catalogue has closed.
    bool cambiato = true;      // pgChange: the caller reloads its own lists when true
    QString codiceScelto;      // gCodiceScelto
    QString descrizioneScelta; // gDescrizioneScelta
};

// Sets the catalogue's settings, shows it modally over `chiamante` and reads back.
void ApriProdotti(PassaggioProdotti &passaggio, QWidget *chiamante);

} // namespace nivaro
