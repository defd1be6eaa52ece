#include "ui/SegniCartelleDocumenti.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/SegniCartelle.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro
{

namespace
{

QString chiave(const QString &cartella)
{
    return QDir::cleanPath(shell::localPath(cartella));
}

std::optional<std::vector<SegnoCartellaLibro>> segniDelLibro()
{
    std::optional<std::vector<SegnoCartellaLibro>> segni;
    (void)vb::ResumeNext([&] { segni = SegniCartelleLibro(gDbDati); });
    return segni;
}

// A hidden file, named for this folder alone: another book's mark is never taken for this one's.
QString nuovoSegno()
{
    return QLatin1Char('.') + shell::productName() + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::Id128).left(16) + QStringLiteral(".segno");
}

// Writes the mark into the folder, only where there is none by that name.
bool scriviSegno(const QString &cartella, const QString &segno)
{
    if (!SegnoValido(segno)) return false;
    QFile file(cartella + QLatin1Char('/') + segno);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    const QByteArray testo = QStringLiteral("Cartella dei documenti dei clienti dell'archivio %1\r\n")
                                 .arg(QDir::toNativeSeparators(gPathDbDati))
                                 .toLocal8Bit();
    const bool scritto = file.write(testo) == testo.size() && file.flush();
    file.close();
    if (!scritto) file.remove();
    return scritto;
}

QString titolo()
{
    return shell::programName().toUpper() + QStringLiteral(" -CARTELLA DEI DOCUMENTI");
}

void senzaSegno(const QString &nomi, const QString &cartella, const QString &segno);

// A folder the book has not used yet: a mark of the book's it holds already (the same folder
// reached by another path, or from another machine) is its mark; otherwise one is written and
// recorded. A folder that cannot be marked stays known only as the folder the start prepared.
void primoUso(const QString &nomi, const QString &cartella, const std::vector<SegnoCartellaLibro> &libro)
{
    QString segno;
    for (const SegnoCartellaLibro &s : libro)
        if (PresenzaSegno(cartella, s.segno) == shell::Presence::There) {
            segno = s.segno;
            break;
        }
    const bool nuovo = segno.isEmpty();
    if (nuovo) {
        segno = nuovoSegno();
        if (!scriviSegno(cartella, segno)) return;
    }
    QString registrato;
    if (vb::ResumeNext([&] { registrato = RegistraSegnoCartella(gDbDati, cartella, segno); })) {
        if (nuovo) QFile::remove(cartella + QLatin1Char('/') + segno);
        return;
    }
    // Another copy recorded the folder first: its mark is the book's.
    if (nuovo && registrato != segno) QFile::remove(cartella + QLatin1Char('/') + segno);
    RicordaSegnoCartella(cartella, registrato);
    // That copy's folder at this path may not be this one: said and asked as at any start.
    if (PresenzaSegno(cartella) != shell::Presence::There) senzaSegno(nomi, cartella, registrato);
}

// A folder the book has used, found without the book's mark: said, and taken as the book's only on
// the user's word.
void senzaSegno(const QString &nomi, const QString &cartella, const QString &segno)
{
    const QString quale = QStringLiteral("LA CARTELLA ") + nomi + QStringLiteral(": ") +
                          QDir::toNativeSeparators(cartella) + QLatin1Char('\n');
    const QString finche = QStringLiteral("NIENTE VI E' CREATO, APERTO O SCRITTO, E NESSUN CLIENTE E' "
                                          "CANCELLATO, FINCHE' NON TORNA AL SUO POSTO LA CARTELLA CHE HA "
                                          "IL SEGNO");
    if (PresenzaSegno(cartella) == shell::Presence::Unknown) {
        MostraAvviso({quale + QStringLiteral("NON SI PUO' DIRE SE HA IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                          QStringLiteral("): ") + finche,
                      vb::vbOKOnly + vb::vbExclamation, titolo()});
        return;
    }
    const int risposta = MostraAvviso(
        {quale + QStringLiteral("E' GIA' STATA USATA DA QUESTO ARCHIVIO, MA NON HA IL SUO SEGNO (") + segno +
             QStringLiteral("): PUO' NON ESSERE LA CARTELLA DEI SUOI DOCUMENTI (UNA CONDIVISIONE NON "
                            "COLLEGATA?)\nSE NON LO E', ") +
             finche + QStringLiteral("\nE' LA CARTELLA DEI DOCUMENTI DI QUESTO ARCHIVIO?"),
         vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, titolo()});
    if (risposta != vb::vbYes) return;
    if (!scriviSegno(cartella, segno) && PresenzaSegno(cartella) != shell::Presence::There)
        MostraAvviso({quale + QStringLiteral("IMPOSSIBILE SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                          QStringLiteral("): ") + finche,
                      vb::vbOKOnly + vb::vbExclamation, titolo()});
}

} // namespace

void RileggiSegniCartelle()
{
    if (const auto libro = segniDelLibro())
        for (const SegnoCartellaLibro &s : *libro)
            RicordaSegnoCartella(s.cartella, s.segno);
}

void SegnaCartelleDocumenti()
{
    const auto libro = segniDelLibro();
    if (!libro) return;
    for (const SegnoCartellaLibro &s : *libro)
        RicordaSegnoCartella(s.cartella, s.segno);
    // The cards' and the sheets' folder, once each (the sheets go with the cards by default).
    std::vector<std::pair<QString, QString>> cartelle;
    for (const auto &[percorso, nome] :
         {std::pair{gPathTesti, QStringLiteral("TESTI")}, std::pair{gPathFogli, QStringLiteral("FOGLI")}}) {
        if (vb::Trim(percorso).isEmpty() || !QDir::isAbsolutePath(shell::localPath(percorso))) continue;
        const QString c = chiave(percorso);
        const auto stessa =
            std::find_if(cartelle.begin(), cartelle.end(), [&](const auto &voce) { return voce.first == c; });
        if (stessa == cartelle.end())
            cartelle.emplace_back(c, nome);
        else
            stessa->second += QStringLiteral(" E ") + nome;
    }
    for (const auto &[cartella, nomi] : cartelle) {
        // One the start could not take (out of reach) is said as it is: nothing to mark there.
        if (!shell::folderUsable(cartella)) continue;
        const QString segno = SegnoDellaCartella(cartella);
        if (segno.isEmpty())
            primoUso(nomi, cartella, *libro);
        else if (PresenzaSegno(cartella) != shell::Presence::There)
            senzaSegno(nomi, cartella, segno);
    }
}

} // namespace nivaro
