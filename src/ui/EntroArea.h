#pragma once
class QWidget;

namespace nivaro
{

// A window that is not a screen (the print preview) kept wholly inside the area windows may use,
// its frame included, also once the window manager has framed it.
void EntroAreaLibera(QWidget &finestra);

} // namespace nivaro
