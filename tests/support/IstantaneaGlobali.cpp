/*
 * Saving queues one restoring function per copyable value, and the destructor runs that queue
 * backwards, so the first saved is restored last.
 */
#include "support/IstantaneaGlobali.h"

#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "data/GlobaliDati.h"
#include "ui/GlobaliSchermo.h"

namespace testsupport
{

IstantaneaGlobali::IstantaneaGlobali()
{
    using namespace nivaro;
#include "ValoriGlobali.inc"
}

IstantaneaGlobali::~IstantaneaGlobali()
{
    for (auto it = m_ripristina.rbegin(); it != m_ripristina.rend(); ++it)
        (*it)();
}

} // namespace testsupport
