/*
 * Moves the focus between the code and name boxes and registers the keys that do so, each with a
 * condition that asks corrente when it is run.
 */
#include "situation/DueCaselleCliente.h"

#include "ui/CampoTesto.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QLineEdit>
#include <QString>
#include <utility>

namespace nivaro
{

void CasellaClienteVicina(const std::array<QLineEdit *, 3> &txt, int da)
{
    // With two boxes, previous and next are the same one, so Up and Down can share this function.
    QLineEdit *altra = txt[da == 1 ? 2 : 1];
    if (altra->isEnabled())
        altra->setFocus();
    else if (txt[std::size_t(da)]->isEnabled())
        txt[std::size_t(da)]->setFocus();
}

void TastiDueCaselleCliente(TastiDelloSchermo &tasti, QWidget *schermo, const std::array<QLineEdit *, 3> &txt,
                            std::function<int()> corrente)
{
    // The lambdas may be run after this function has returned, so they capture by value;
    // references to its parameters would dangle.
    const auto casella = [corrente](int n) { return [corrente, n] { return corrente() == n; }; };
    const auto inCasella = [corrente] { return corrente() != 0; };
    tasti.aggiungi(kTastoInvio, QStringLiteral("la casella del nome"), casella(2),
                   [schermo, txt] { ProssimoCampoDalFuoco(schermo, txt[2]); });
    tasti.aggiungi(kTastoInvio, QStringLiteral("la casella del codice"), casella(1),
                   [txt] { CasellaClienteVicina(txt, 1); });
    tasti.aggiungi(kTastoF4, QStringLiteral("una casella del cliente"), inCasella, [txt, corrente] {
        // inCasella has ruled out 0 as an index here; a box for which di gives null ignores F4.
        if (CampoTesto *campo = CampoTesto::di(txt[std::size_t(corrente())])) campo->apriRicerca();
    });
    for (const int tasto : {kTastoSu, kTastoGiu})
        tasti.aggiungi(tasto, QStringLiteral("una casella del cliente"), inCasella,
                       [txt, corrente] { CasellaClienteVicina(txt, corrente()); });
}

} // namespace nivaro
