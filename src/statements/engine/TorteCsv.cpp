/*
 * Builds the pies file as a fixed sequence of blocks: nine opening lines with client, totals,
 * period and category heading, then the categories, then the grid rows. The middle block is padded
 * to a set line so that the grid starts at the same place whatever the number of categories.
 * Everything comes from the situation and captions passed in, and the lines are returned to the
 * caller.
 */
#include "statements/engine/TorteCsv.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace nivaro
{

namespace
{

constexpr int kUltimaRigaCategorie = 30;

QString importo(double v)
{
    return vb::Format(v, QStringLiteral("#,###,###,##0.00"));
}

QString data(std::int32_t giorno)
{
    return vb::Format(vb::Date(giorno), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

// The dash is searched in the whole text but the cut is made on the first 23 characters:
// "ABC-Fondo" gives "Fondo", and a dash at character 30 gives an empty text. Spaces after the dash
// are kept.
QString ProdottoTorte(const QString &testo)
{
    const QString primi = vb::Left(testo, 23);
    const int trattino = vb::InStr(testo, QStringLiteral("-"));
    return trattino == 0 ? primi : vb::Mid(primi, trattino + 1);
}

sheet::CountedLines RigheTorteCsv(const DatiTorteCsv &d)
{
    // The situation is dereferenced at once, so the caller must have set it.
    const StatoSituazione &s = *d.situazione;
    const TotaliGenerali &t = s.totali;
    const double trasfPiu = s.lordo ? t.trasfPiuLordo : t.trasfPiuNetto;
    const double trasfMeno = s.lordo ? t.trasfMenoLordo : t.trasfMenoNetto;
    sheet::CountedLines righe;
    righe.add(
        {QStringLiteral("  Cliente    "), QStringLiteral("  %1   ").arg(d.cliente), vb::Trim(d.nomeCliente)});
    righe.add({QStringLiteral("Saldo Totale"), importo(s.mSaldoTotale)});
    righe.add({QStringLiteral("VERSATO"), importo(s.lordo ? t.versatoLordo : t.versatoNetto)});
    righe.add({QStringLiteral("PRELEVATO "), importo(t.prelevato)});
    righe.add({QStringLiteral("TRASFERITO + "), importo(trasfPiu)});
    righe.add({QStringLiteral("TRASFERITO - "), importo(trasfMeno)});
    // The two amounts are added with the signs they carry, not subtracted.
    righe.add({QStringLiteral("TRASFERITO TOT."), importo(trasfPiu + trasfMeno)});
    righe.add(
        {QStringLiteral("           dal "), data(s.mDataDal), QStringLiteral("   al "), data(s.mDataAl)});
    righe.add({QStringLiteral("Categoria"), QStringLiteral("colore"), QStringLiteral("%")});

    // Each category takes the share of the pie label that shows it: the labels of the second pie
    // and beyond are not numbered as the categories are. A category no label shows has no share.
    for (const SubtotaleCategoria &c : s.mCategorieSituazione) {
        const auto etichetta = std::find_if(s.torte.begin(), s.torte.end(), [&](const EtichettaTorta &e) {
            return e.categoria == c.categoria;
        });
        // value() gives an empty text when the label's position is beyond the captions, so a short
        // list leaves the share blank.
        righe.add({c.categoria, QString(),
                   etichetta == s.torte.end() ? QString() : d.quote.value(qsizetype(etichetta->posizione))});
    }
    righe.padTo(kUltimaRigaCategorie);

    const GrigliaCelle &g = s.griglia;
    // Row 0 is skipped, and so are rows with a blank first column.
    for (int r = 1; r < g.righe; ++r) {
        if (vb::Trim(g.testo(r, 0)).isEmpty()) continue;
        QStringList campi{ProdottoTorte(g.testo(r, d.colonnaProdotto))};
        // The separator ends the block before it is added itself, so neither it nor the rows below
        // are written.
        if (campi.front().startsWith(QStringLiteral("==="))) break;
        campi << g.testo(r, d.colonnaSaldo);
        // The scrolling columns follow in full, so the product or balance column appears a second
        // time when it is one of them.
        for (int c = g.colonneFisse; c < g.colonne; ++c)
            campi << g.testo(r, c);
        campi << QString(); // every field is followed by ";"
        righe.add(campi);
    }
    return righe;
}

} // namespace nivaro
