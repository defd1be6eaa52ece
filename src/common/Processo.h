#pragma once
#include <functional>

namespace nivaro
{

// Ends the process at once: flush and exit without unwinding, as the end of the old program did;
// nothing runs after it.
void TerminaProcesso(int codice = 0);

// Replaces the end of the process (tests record it instead); an empty one restores the real end.
// Returns the previous one.
using FineProcesso = std::function<void(int codice)>;
FineProcesso ImpostaFineProcesso(FineProcesso fine);

} // namespace nivaro
