#pragma once
// The test installation with only its four databases, as the data and engine tests use it.
#include "support/Installazione.h"

namespace testsupport
{

class DbFixture : public Installazione
{
  public:
    DbFixture() : Installazione(OpzioniInstallazione::soloDatabase()) {}
};

} // namespace testsupport
