#pragma once
// Controls that Tab reaches but that a full box moving on by itself, or Enter, passes over: the
// date button after a year, which Enter would otherwise press. ProssimoCampo (ui/CampoTesto.h)
// honours the mark.
class QWidget;

namespace nivaro
{

void SegnaSoloTab(QWidget *controllo);
bool SoloTab(const QWidget *controllo);

} // namespace nivaro
