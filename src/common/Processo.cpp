/*
 * Ends the process through a replaceable handler; with one set, TerminaProcesso returns to its
 * caller if the handler does.
 */
#include "common/Processo.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace nivaro
{

namespace
{

FineProcesso &fineProcesso()
{
    static FineProcesso fine;
    return fine;
}

} // namespace

FineProcesso ImpostaFineProcesso(FineProcesso fine)
{
    return std::exchange(fineProcesso(), std::move(fine));
}

void TerminaProcesso(int codice)
{
    if (fineProcesso()) {
        fineProcesso()(codice);
        return;
    }
    // _exit doesn't flush the C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(codice);
}

} // namespace nivaro
