#include "app/ImpostazioniAvvio.h"

#include "common/Globali.h"
#include "platform/shell/System.h"
#include "ui/Avvisi.h"

#include <QDir>
#include <QStringList>
#include <optional>

namespace nivaro
{

namespace
{

const QString kSep = QStringLiteral("/");

// The folders this start-up made, in the order it made them.
QStringList &cartelleCreate()
{
    static QStringList cartelle;
    return cartelle;
}

std::optional<ErroreCartella> crea(const QString &folder)
{
    bool creata = false;
    auto e = CreaCartella(folder, &creata);
    if (creata) cartelleCreate().append(QDir::cleanPath(folder));
    return e;
}

void creaOAvvisa(const QString &name, const QString &folder)
{
    if (auto e = crea(folder)) MostraAvviso(AvvisoCartella(name, folder, *e));
}

} // namespace

void LeggiPercorsiAvvio()
{
    if (!LeggiPercorsi()) gRisposta = static_cast<std::int16_t>(MostraAvviso(AvvisoCartellaBase()));
}

bool LeggiParametriAvvio(vb::Date oggi)
{
    const EsitoParametri esito = LeggiParametri(oggi);
    if (!esito.operatoreValido) {
        gRisposta = static_cast<std::int16_t>(
            MostraAvviso(AvvisoOperatoreNonValido(esito.operatoreRifiutato, gPathIni)));
        return false;
    }
    PreparaCartelle(esito.cartelle);
    return true;
}

QString PreparaCartella(const QString &name, const QString &folder)
{
    QString base;
    const QString cartella = CartellaDellOperatore(folder, gOperatore, &base);
    QStringList livelli{cartella};
    if (folder.contains(QLatin1Char('%'))) livelli.prepend(base);
    for (const QString &livello : livelli) {
        auto e = crea(livello);
        // A folder there that this user may not enter (or, his own, list) cannot tell what it holds:
        // nothing is made, opened or written in it.
        RicordaCartellaAvvio(livello);
        if (!e && ComeAllAvvio(livello, livello == cartella) != StatoCartellaAvvio::ComeAllAvvio)
            e = ErroreCartella{75, QStringLiteral("Errore di accesso al percorso/file")};
        if (e) {
            MostraAvviso(AvvisoCartella(name, livello, *e));
            return QString();
        }
    }
    return cartella;
}

void TogliCartelleAvvio()
{
    QStringList &cartelle = cartelleCreate();
    // rmdir removes an empty folder only: one that received a file meanwhile stays.
    for (auto it = cartelle.crbegin(); it != cartelle.crend(); ++it)
        QDir().rmdir(*it);
    cartelle.clear();
}

void PreparaCartelle(const ImpostazioniCartelle &c)
{
    cartelleCreate().clear();
    // The operators of the book are the entries of the base folder: known as the folder it is now.
    RicordaCartellaAvvio(gPathBase);
    gPathSave = c.save.isEmpty() ? gPathBase + QStringLiteral("save/") : c.save;
    gPathSave = shell::withSeparator(gPathSave);
    creaOAvvisa(QStringLiteral("SAVE"), gPathSave);
    gPathSave += gOperatore + kSep;
    creaOAvvisa(QStringLiteral("SAVE"), gPathSave);

    // Kept as set, for the folders of every operator and for a folder that could not be prepared.
    gImpostazioneTemp = c.temp.isEmpty() ? gPathBase + QStringLiteral("temp/") : c.temp;
    gImpostazioneImpExp = c.impExp.isEmpty() ? gImpostazioneTemp : c.impExp;
    gImpostazioneTesti = c.testi.isEmpty() ? gPathBase : c.testi;
    gImpostazioneFogli = c.fogli.isEmpty() ? gImpostazioneTesti : c.fogli;
    gPathTemp = PreparaCartella(QStringLiteral("TEMP"), gImpostazioneTemp);
    gPathTesti = PreparaCartella(QStringLiteral("TESTI"), gImpostazioneTesti);
    // A blank one takes the folder prepared before it; when that one could not be prepared, it is
    // tried and named as that one is set, never as an empty folder.
    const auto oLaPreparata = [](const QString &impostazione, const QString &preparata,
                                 const QString &daCui) {
        return impostazione.isEmpty() && !preparata.isEmpty() ? preparata : daCui;
    };
    gPathFogli =
        PreparaCartella(QStringLiteral("FOGLI"), oLaPreparata(c.fogli, gPathTesti, gImpostazioneFogli));
    gPathImpExp =
        PreparaCartella(QStringLiteral("IMPEXP"), oLaPreparata(c.impExp, gPathTemp, gImpostazioneImpExp));
}

} // namespace nivaro
