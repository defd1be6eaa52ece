#include "app/ImpostazioniAvvio.h"

#include "common/Globali.h"
#include "platform/shell/System.h"
#include "ui/Avvisi.h"

namespace nivaro
{

namespace
{

const QString kSep = QStringLiteral("/");

void creaOAvvisa(const QString &name, const QString &folder)
{
    if (auto e = CreaCartella(folder)) MostraAvviso(AvvisoCartella(name, folder, *e));
}

} // namespace

void LeggiPercorsiAvvio()
{
    if (!LeggiPercorsi()) gRisposta = static_cast<std::int16_t>(MostraAvviso(AvvisoCartellaBase()));
}

void LeggiParametriAvvio(vb::Date oggi)
{
    const EsitoParametri esito = LeggiParametri(oggi);
    if (!esito.operatoreValido)
        gRisposta =
            static_cast<std::int16_t>(MostraAvviso(AvvisoOperatoreNonValido(esito.operatoreRifiutato)));
    PreparaCartelle(esito.cartelle);
}

QString PreparaCartella(const QString &name, const QString &folder)
{
    QString cartella = shell::localPath(folder);
    const qsizetype percento = cartella.indexOf(QLatin1Char('%'));
    if (percento >= 0) cartella.truncate(percento);
    cartella = shell::withSeparator(cartella);
    if (auto e = CreaCartella(cartella)) {
        MostraAvviso(AvvisoCartella(name, cartella, *e));
        return QString();
    }
    if (percento >= 0) {
        cartella += gOperatore + kSep;
        if (auto e = CreaCartella(cartella)) {
            MostraAvviso(AvvisoCartella(name, cartella, *e));
            return QString();
        }
    }
    return cartella;
}

void PreparaCartelle(const ImpostazioniCartelle &c)
{
    gPathSave = c.save.isEmpty() ? gPathBase + QStringLiteral("save/") : c.save;
    gPathSave = shell::withSeparator(gPathSave);
    creaOAvvisa(QStringLiteral("SAVE"), gPathSave);
    gPathSave += gOperatore + kSep;
    creaOAvvisa(QStringLiteral("SAVE"), gPathSave);

    gPathTemp = PreparaCartella(QStringLiteral("TEMP"),
                                c.temp.isEmpty() ? gPathBase + QStringLiteral("temp/") : c.temp);
    gPathTesti = PreparaCartella(QStringLiteral("TESTI"), c.testi.isEmpty() ? gPathBase : c.testi);
    gPathFogli = PreparaCartella(QStringLiteral("FOGLI"), c.fogli.isEmpty() ? gPathTesti : c.fogli);
    gPathImpExp = PreparaCartella(QStringLiteral("IMPEXP"), c.impExp.isEmpty() ? gPathTemp : c.impExp);
}

} // namespace nivaro
