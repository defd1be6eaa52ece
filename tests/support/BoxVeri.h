#pragma once
// In a test process nobody sits at the screen: a box or modal dialog that no ScriptedDialogs
// answers fails the test and is cancelled at once instead of waiting for a user. The tests' main
// installs that answer; a test that answers the program's real boxes itself (keys or clicks on the
// box shown) asks for them with a BoxVeri.
#include "platform/forms/Dialogs.h"

namespace testsupport
{

// Makes every box that nothing else answers fail the running test.
void rifiutaBoxSenzaRisposta();

// The program's real boxes for its lifetime.
class BoxVeri
{
  public:
    BoxVeri() : m_previous(forms::setDialogService(nullptr)) {}
    ~BoxVeri() { forms::setDialogService(m_previous); }
    BoxVeri(const BoxVeri &) = delete;
    BoxVeri &operator=(const BoxVeri &) = delete;

  private:
    forms::DialogService *m_previous;
};

} // namespace testsupport
