#pragma once
// While a guard lives, leaving an entry box runs no check, and a check already due does not run (a
// screen showing a field's error, or putting the focus back on the field at fault, must not set
// off the check of the field it leaves).

namespace nivaro
{

class SospendiControlliCampi
{
  public:
    SospendiControlliCampi();
    ~SospendiControlliCampi();
    SospendiControlliCampi(const SospendiControlliCampi &) = delete;
    SospendiControlliCampi &operator=(const SospendiControlliCampi &) = delete;
};
bool ControlliCampiSospesi();

} // namespace nivaro
