/*
 * Reads one product from TabProdotti into a Prodotto, turns the detail's boxes into stored values,
 * and checks currency, risk class and percentage split. The functions keep no state between calls
 * and write nothing to the database. For the split check, TotaleRipartizione's result is meant to
 * go to ControllaRipartizione, which also accepts a missing total.
 */
#include "products/engine/Prodotto.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{

// ClasseProposta treats this position and those beyond it alike, while ControllaRipartizione asks
// for 100 at exactly this one.
constexpr int kPosizioneRipartita = 9;

} // namespace

QString FinanziariaDi(bool vovovu)
{
    return vovovu ? QStringLiteral("A") : QStringLiteral("R");
}

QString GruppoDaVoce(const QString &voce)
{
    return voce.isEmpty() ? QStringLiteral(" ") : voce.left(1);
}

QString MonetaDaTesto(const QString &testo, const ParametriProgramma &parametri)
{
    // Trimming serves only the blank test; text that is not blank goes back with its spaces.
    return testo.trimmed().isEmpty() ? parametri.codEuro : testo;
}

std::optional<Prodotto> LeggiProdotto(const dao::Database &dati, const QString &codice,
                                      float percSpesePredefinita)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("TabProdotti"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice.trimmed());
    if (rs.noMatch()) return std::nullopt;

    const auto testo = [&](const char *campo, const QString &predefinito = QString()) {
        return campi::testo(rs.field(QLatin1String(campo)), predefinito);
    };
    const auto numero = [&](const char *campo) { return campi::numero(rs.field(QLatin1String(campo))); };
    // The cast drops a time of day: 45000.75 becomes day 45000.
    const auto giorno = [&](const char *campo) {
        return static_cast<std::int32_t>(campi::numero(rs.field(QLatin1String(campo))));
    };
    Prodotto p;
    // Taken from the record, not from the argument, so the product carries the code as stored.
    p.codice = rs.field(QStringLiteral("Codice")).toString();
    p.descrizione = rs.field(QStringLiteral("Descrizione")).toString();
    p.finanziaria = rs.field(QStringLiteral("Finanziaria")).toString();
    p.categoria = rs.field(QStringLiteral("Categoria")).toString();
    p.gruppo = testo("Gruppo");
    p.moneta = testo("Moneta");
    p.isin = testo("ISIN");
    p.periodo = numero("Periodo");
    p.tipoPeriodo = static_cast<int>(numero("TipoPeriodo"));
    p.acqInvEff = static_cast<int>(numero("AcqInvEff"));
    p.buoniCattivi = testo("BuoniCattivi", QStringLiteral("0"));
    p.noIndici = static_cast<int>(numero("NoIndici"));
    p.emissioneDat = giorno("EmissioneDat");
    p.emissioneImp = numero("EmissioneImp");
    p.acquistoDat = giorno("AcquistoDat");
    p.acquistoImp = numero("AcquistoImp");
    p.scadenzaDat = giorno("ScadenzaDat");
    p.scadenzaImp = numero("ScadenzaImp");
    p.tasso = numero("Tasso");
    p.tassazione = numero("Tassazione");
    p.perc1 = numero("Perc1");
    p.perc2 = numero("Perc2");
    p.percSpese = vb::CSng(numero("PercSpese"));
    // Null also reads as 0, so a missing percentage gets the default too: with a default of 1.5,
    // both 0 and Null give 1.5.
    if (p.percSpese == 0) p.percSpese = percSpesePredefinita;
    p.perc3 = numero("Perc3");
    p.perc4 = numero("Perc4");
    rs.close();
    return p;
}

// `testo` is changed even when the check fails: the caller gets back the trimmed text, or the euro
// code for a blank box.
bool ValutaInesistente(const dao::Database &dati, QString &testo, const ParametriProgramma &parametri)
{
    testo = testo.trimmed();
    // A blank box becomes the euro code, which is then looked up like any typed code; only a typed
    // euro code is taken without looking.
    const bool vuoto = testo.isEmpty();
    if (vuoto) testo = parametri.codEuro;
    if (!vuoto && testo == parametri.codEuro) return false;
    return !dati.firstRow(QStringLiteral("SELECT Codice FROM TabNazioni WHERE Codice = ?"), {testo});
}

std::optional<int> ClasseProposta(const dao::Database &dati, const QString &categoria, int posizioneClasse)
{
    // Tested before the query, so a product already at the split class never has its class
    // replaced by the category's.
    if (posizioneClasse >= kPosizioneRipartita || categoria.trimmed().isEmpty()) return std::nullopt;
    const auto riga = dati.firstRow(QStringLiteral("SELECT BuoniCattivi FROM TabCategorie WHERE Codice = ?"),
                                    {categoria.trimmed()});
    if (!riga) return std::nullopt;
    bool ok = false;
    const int classe = campi::testo((*riga)[0]).trimmed().toInt(&ok);
    // A blank or non-numeric class proposes nothing; without this test it would pass as class 0.
    if (!ok) return std::nullopt;
    return classe;
}

std::optional<double> TotaleRipartizione(const dao::Database &dati, const QString &codice)
{
    // Sum alone would return a row even for a product without a split. The HAVING clause removes
    // it, which keeps "no split" apart from a split that adds up to 0.
    const auto riga = dati.firstRow(
        QStringLiteral(
            "SELECT Sum(MpPercentuale) FROM TabMultiPartner WHERE MpProdotto = ? HAVING Count(*) > 0"),
        {codice.trimmed()});
    if (!riga) return std::nullopt;
    return campi::numero((*riga)[0]);
}

QString ControllaRipartizione(int posizioneClasse, std::optional<double> totale)
{
    // Rounding comes before the exact comparisons: three shares of 33.333 add up to 99.999 and
    // pass as 100, while three of 33.33 give 99.99 and raise the question.
    const double t = vb::FormatRound(totale.value_or(0), 2);
    if (posizioneClasse == kPosizioneRipartita)
        return t == 100 ? QString() : QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 100%");
    return t == 0 ? QString() : QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 0%");
}

} // namespace nivaro
