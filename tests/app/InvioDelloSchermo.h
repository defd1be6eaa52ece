#pragma once
// The screens whose own keys give Enter a use whatever has the focus: on to the next box (as Down
// or as Tab, by the box entered last), the list's row in the list mode, the colour dialog from the
// colour sample. Enter presses no focused button there. On every other screen Enter on a focused
// button is its click as the screen opens; the clients by last visit take Enter themselves only
// once a date box was entered, their layout panel shown or not (their states are in the sweep's own
// table). The limits editor, as the sweep opens it (a client handed over, a preset period), has no
// box open to typing and leaves Enter to the button; its states with a box open are in that table too.
#include "ui/RegistroSchermi.h"

#include <QString>
#include <algorithm>
#include <iterator>

namespace testapp
{

inline constexpr nivaro::Schermo kInvioDelloSchermo[] = {
    nivaro::Schermo::GesCliC,        // a month box toggled, then on as Down; as Tab from December
    nivaro::Schermo::GesTabel,       // the list's row in the list mode, else as Tab
    nivaro::Schermo::GesCaus,        // the grid's row in the grid mode, Down in boxes 1-2, else Tab
    nivaro::Schermo::GesLocalita,    // as "&CONFERMA" in the list mode, else as Tab
    nivaro::Schermo::AggTpMan,       // as Tab from the code box, as Down from the other boxes
    nivaro::Schermo::AggCateg,       // Tab, Down or the colour dialog, by the box entered last
    nivaro::Schermo::GesCategorie,   // the editor on the grid's row from the grid, else as Tab
    nivaro::Schermo::AggGruppi,      // as the category editor
    nivaro::Schermo::GesGruppi,      // the list's row in the list mode, else as Tab
    nivaro::Schermo::AggAzion,       // as the category editor
    nivaro::Schermo::GesAzioni,      // the list's row in the list mode, else as Tab
    nivaro::Schermo::AggNazioni,     // as Tab from the code box and the last box, else as Down
    nivaro::Schermo::AggPerco,       // on to the next control
    nivaro::Schermo::frmPRT,         // on to the next control
    nivaro::Schermo::EleMFee,        // to the next date box, as Down
    nivaro::Schermo::SitCliente,     // a Tab, Down in the boxes, the grid's row; not with the two below
    nivaro::Schermo::GesPerformance, // as Tab, the next cell in the grid
    nivaro::Schermo::PersClAu,       // as Tab
    nivaro::Schermo::Pensioni,       // Down by the box entered last, or Tab; not with the print choices
    nivaro::Schermo::EleCMProdotto,  // by the field entered last: as Tab, or to the next field
    nivaro::Schermo::MovxProd,       // as Tab from any control while a box was entered last
    nivaro::Schermo::ChkCli,         // the grid's row, else on from the box entered last as Down
    nivaro::Schermo::CkPersCl,       // as Down from the box current until a grid has the focus
    nivaro::Schermo::EleAppun,       // as Down from the box entered last, as Tab from the reason
    nivaro::Schermo::SitAnnua,       // as Tab, or to the other client box from the code box
    // The movement entry, the movement maintenance and the movement search: by the box entered last.
    nivaro::Schermo::AggMovCl, // the holders' row from the list, as Tab after box 17, else as Down
    nivaro::Schermo::GesMovim, // the same
    nivaro::Schermo::ChkMov,   // the grid's line in the grid mode, as Tab after the end year, else Down
    // The two copies: as Down from the box entered last, as Tab after the last one; the movement
    // copy not with its mandate list entered last. (The visit log takes Enter only while its entry
    // panel is shown: its states are in the sweep's own table.)
    nivaro::Schermo::CopiaMan, nivaro::Schermo::CopiaMov,
    // The product catalogue, the exchange rates and the client holdings.
    nivaro::Schermo::GesProd,     // the list's row from the list, Down in the detail's boxes, else as Tab
    nivaro::Schermo::GesCambi,    // by the date box entered last, until the grid has had the focus
    nivaro::Schermo::PersCliente, // by the box entered last: as Down, as Tab after the last one
};

// The panels of those screens that leave Enter to the focused button while they are shown.
struct PannelloSenzaInvio {
    nivaro::Schermo schermo;
    const char *pannello;
};
inline constexpr PannelloSenzaInvio kPannelliSenzaInvio[] = {
    {nivaro::Schermo::SitCliente, "pctStampe"},
    {nivaro::Schermo::SitCliente, "pctNoteMand"},
    {nivaro::Schermo::Pensioni, "Picture1"},
    {nivaro::Schermo::EleAppun, "pctColonne"},
};

// The screen, with the panel `pannello` shown (none: the screen as it opens), uses Enter itself.
inline bool InvioDelloSchermo(nivaro::Schermo schermo, const QString &pannello = {})
{
    for (const PannelloSenzaInvio &p : kPannelliSenzaInvio)
        if (p.schermo == schermo && pannello == QLatin1String(p.pannello)) return false;
    return std::find(std::begin(kInvioDelloSchermo), std::end(kInvioDelloSchermo), schermo) !=
           std::end(kInvioDelloSchermo);
}

} // namespace testapp
