/*
 * Turns keys into moves around a ring of two boxes. The caller's PassoCampi holds the only state,
 * and TastoGiu updates it before answering VaiACampo, so the caller can focus the box it now
 * names.
 */
#include "common/PassoCampi.h"

namespace nivaro
{

namespace
{

constexpr int kInvio = 13, kSu = 38, kGiu = 40;

} // namespace

void CampoPrecedente(PassoCampi &passo)
{
    passo.CampoCorrente = passo.CampoCorrente == 1 ? std::int16_t(2) : std::int16_t(passo.CampoCorrente - 1);
}

void CampoSuccessivo(PassoCampi &passo)
{
    passo.CampoCorrente = passo.CampoCorrente == 2 ? std::int16_t(1) : std::int16_t(passo.CampoCorrente + 1);
}

void ControllaCampo(PassoCampi &, int, std::int16_t &parametro)
{
    parametro = 0;
}

void SegnalaErrore(PassoCampi &) {}

MossaCampo TastoGiu(PassoCampi &passo, int codiceTasto)
{
    if (codiceTasto == kInvio) {
        if (passo.CampoCorrente == 2) return MossaCampo::Colore;
        if (passo.CampoCorrente <= 0) return MossaCampo::Tab;
        codiceTasto = kGiu; // in box 1 Enter goes on as Down does
    }
    // With no current box (-1) the arrows do nothing, which also keeps the ring functions from
    // stepping outside 1 and 2.
    if (passo.CampoCorrente < 1 || (codiceTasto != kSu && codiceTasto != kGiu)) return MossaCampo::Nessuna;
    if (codiceTasto == kSu)
        CampoPrecedente(passo);
    else
        CampoSuccessivo(passo);
    return MossaCampo::VaiACampo;
}

bool AvanzaDopoTasto(const PassoCampi &passo, int lunghezzaPrima, int massimo)
{
    // With a maximum of 3, the focus moves on if the box held 2 characters before the key.
    return passo.CampoCorrente >= 1 && massimo > 0 && lunghezzaPrima == massimo - 1;
}

} // namespace nivaro
