/*
 * Counts the living guards, so nested ones keep the checks suspended until the last is destroyed.
 */
#include "ui/ControlliSospesi.h"

namespace nivaro
{

namespace
{
int g_sospensioni = 0;
}

SospendiControlliCampi::SospendiControlliCampi()
{
    ++g_sospensioni;
}

SospendiControlliCampi::~SospendiControlliCampi()
{
    --g_sospensioni;
}

bool ControlliCampiSospesi()
{
    return g_sospensioni > 0;
}

} // namespace nivaro
