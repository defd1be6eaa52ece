/*
 * Moves a product between its stored record and the texts of a form, and checks those texts.
 * TestiDaProdotto fills the boxes and ProdottoDaModulo reads them back. The date work goes through
 * the kDate table, whose base is the day box, with month, year and price in the three boxes after
 * it. ControllaCampo checks a single box and PrimaDataErrata repeats the whole-date check on the
 * three dates. That second pass matters because ProdottoDaModulo turns an unreadable date into 0,
 * the same value as no date.
 */
#include "products/engine/DettaglioProdotto.h"

#include "common/Date.h"
#include "common/SubRoutines.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

namespace
{

QString numero(double v)
{
    return vb::CStr(v);
}

double daTesto(const QString &t)
{
    return TestoInDouble(vb::Variant(t));
}

// Reads the three boxes from base on as one day number. The result is 0 when they form no date,
// and erroreData relies on that to tell a bad date from a good one.
std::int32_t giornoDi(const TestiDettaglio &txt, int base)
{
    return GiornoDaTripla(txt[std::size_t(base)], txt[std::size_t(base + 1)], txt[std::size_t(base + 2)]);
}

// The date boxes' checks: day, month, then the whole date checked on the year box.
struct ControlloData {
    int base;
    const char *nome; // "EMISSIONE", ...
};
const ControlloData kDate[] = {
    {TxtEmissione, "EMISSIONE"}, {TxtAcquisto, "ACQUISTO"}, {TxtScadenza, "SCADENZA"}};

// The whole date, checked on the year box: the error sends the focus to the day box.
std::optional<ErroreCampo> erroreData(const ControlloData &d, const TestiDettaglio &txt)
{
    // Each part is trimmed before joining, so three blank boxes give exactly "//" and pass as no
    // date. Boxes holding 31, 2 and 2024 give "31/2/2024", which has no day number and is refused.
    const QString data = vb::Trim(txt[std::size_t(d.base)]) + QLatin1Char('/') +
                         vb::Trim(txt[std::size_t(d.base + 1)]) + QLatin1Char('/') +
                         vb::Trim(txt[std::size_t(d.base + 2)]);
    // "00/00/0000" and empty boxes say there is no date.
    if (data == QLatin1String("00/00/0000") || data == QLatin1String("//") || giornoDi(txt, d.base) != 0)
        return std::nullopt;
    // The error carries the year box's number but sends the focus to the day box: for the emission
    // date, number 5 and focus on 3.
    return ErroreCampo{d.base + 2,
                       QStringLiteral("DATA ") + QLatin1String(d.nome) + QStringLiteral(" ERRATA"), d.base};
}

} // namespace

TestiDettaglio TestiDaProdotto(const Prodotto &p)
{
    TestiDettaglio t;
    t[TxtValuta] = p.moneta;
    t[TxtIsin] = p.isin;
    const std::int32_t date[3] = {p.emissioneDat, p.acquistoDat, p.scadenzaDat};
    const double prezzi[3] = {p.emissioneImp, p.acquistoImp, p.scadenzaImp};
    for (int i = 0; i < 3; ++i) {
        const std::size_t base = std::size_t(kDate[i].base);
        // Day number 0 means no date, so its three boxes keep the empty text they were created
        // with. The price box below is filled in either case.
        if (date[i] != 0) {
            const vb::Date d(date[i]);
            t[base] = TestoGiorno(d);
            t[base + 1] = TestoMese(d);
            t[base + 2] = TestoAnno(d);
        }
        t[base + 3] = numero(prezzi[i]);
    }
    t[TxtPeriodo] = numero(p.periodo);
    t[TxtTasso] = numero(p.tasso);
    t[TxtTassazione] = numero(p.tassazione);
    t[TxtPerc1] = numero(p.perc1);
    t[TxtPerc2] = numero(p.perc2);
    t[TxtPerc3] = numero(p.perc3);
    t[TxtPerc4] = numero(p.perc4);
    t[TxtPercSpese] = numero(double(p.percSpese));
    return t;
}

Prodotto ProdottoDaModulo(const ModuloProdotto &m)
{
    Prodotto p;
    const TestiDettaglio &t = m.txt;
    p.codice = m.codice;
    p.descrizione = m.descrizione;
    p.finanziaria = FinanziariaDi(m.vovovu);
    p.categoria = m.categoria;
    p.gruppo = GruppoDaVoce(m.gruppo);
    p.moneta = t[TxtValuta];
    p.isin = t[TxtIsin];
    // Val takes the leading number and ignores what follows, so "6 mesi" is read as 6.
    // ControllaPeriodo reads the box the same way, so check and record agree.
    p.periodo = vb::Val(t[TxtPeriodo]);
    p.tipoPeriodo = m.tipoPeriodo;
    p.acqInvEff = m.invEff;
    p.buoniCattivi = QString::number(m.classe);
    p.noIndici = m.indici;
    // A date that cannot be read ends up as 0 here without any error, so PrimaDataErrata has to be
    // asked beforehand if the user is to hear of it.
    p.emissioneDat = giornoDi(t, TxtEmissione);
    p.emissioneImp = daTesto(t[TxtEmissione + 3]);
    p.acquistoDat = giornoDi(t, TxtAcquisto);
    p.acquistoImp = daTesto(t[TxtAcquisto + 3]);
    p.scadenzaDat = giornoDi(t, TxtScadenza);
    p.scadenzaImp = daTesto(t[TxtScadenza + 3]);
    p.tasso = daTesto(t[TxtTasso]);
    p.tassazione = daTesto(t[TxtTassazione]);
    p.perc1 = daTesto(t[TxtPerc1]);
    p.perc2 = daTesto(t[TxtPerc2]);
    p.perc3 = daTesto(t[TxtPerc3]);
    p.perc4 = daTesto(t[TxtPerc4]);
    p.percSpese = vb::CSng(daTesto(t[TxtPercSpese]));
    return p;
}

std::optional<ErroreCampo> ControllaCampo(int campo, TestiDettaglio &txt, const dao::Database &dati,
                                          const ParametriProgramma &parametri)
{
    // Element 0 is unused and the array ends at kCampiDettaglio, so a number outside 1 to 22 is
    // turned away before it can index the array.
    if (campo < 1 || campo > kCampiDettaglio) return std::nullopt;
    QString &testo = txt[std::size_t(campo)];
    // testo refers to the array element itself, so the trimmed text stays in the form even for a
    // box that has no check.
    testo = vb::Trim(testo);
    if (campo == TxtValuta) {
        if (ValutaInesistente(dati, testo, parametri))
            return ErroreCampo{TxtValuta, QStringLiteral("VALUTA INESISTENTE"), TxtValuta};
        return std::nullopt;
    }
    for (const ControlloData &d : kDate) {
        const QString nome = QLatin1String(d.nome);
        // Only the upper bound is tested while the date is still incomplete. A day of 32 is
        // refused at once, but 31 in a 30-day month or a day of 0 waits for the year box.
        if (campo == d.base && vb::Val(testo) > 31)
            return ErroreCampo{campo, QStringLiteral("GIORNO ") + nome + QStringLiteral(" ERRATO"), campo};
        if (campo == d.base + 1 && vb::Val(testo) > 12)
            return ErroreCampo{campo, QStringLiteral("MESE ") + nome + QStringLiteral(" ERRATO"), campo};
        if (campo == d.base + 2) return erroreData(d, txt);
    }
    return std::nullopt;
}

std::optional<ErroreCampo> PrimaDataErrata(const TestiDettaglio &txt)
{
    for (const ControlloData &d : kDate)
        if (auto errore = erroreData(d, txt)) return errore;
    return std::nullopt;
}

// A blank period reads as 0, so blank boxes with no unit chosen pass. A position of 0 or below
// counts as no unit.
std::optional<ErroreCampo> ControllaPeriodo(const QString &periodo, int posizioneUnita, const QString &unita)
{
    const double n = vb::Val(periodo);
    if (posizioneUnita > 0 && n == 0)
        return ErroreCampo{9, QStringLiteral("Indicare quanti ") + vb::Trim(unita), TxtPeriodo, false};
    if (posizioneUnita <= 0 && n > 0)
        return ErroreCampo{9, QStringLiteral("Indicare il tipo periodo"), 0, false};
    return std::nullopt;
}

QString CalcolaFee(const QString &v, const QString &w)
{
    const float a = vb::CSng(daTesto(v));
    const float b = vb::CSng(daTesto(w));
    // With v = 2 and w = 50 the fee is 50 x 2 / 100 = 1. With w at 0, blank or negative, v is
    // shown unchanged.
    const float fee = b > 0 ? b * a / 100.0f : a;
    return vb::Format(double(fee), QStringLiteral("#0.000"));
}

} // namespace nivaro
