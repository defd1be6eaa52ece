#include "app/Servizi.h"

#include <cstdio>
#include <unistd.h>

namespace nivaro {

ServiziProgramma &Servizi()
{
    static ServiziProgramma servizi;
    return servizi;
}

void TerminaProcesso(int codice)
{
    if (Servizi().terminaProcesso) {
        Servizi().terminaProcesso(codice);
        return;
    }
    std::fflush(nullptr);
    ::_exit(codice);
}

}  // namespace nivaro
