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

QString qualeCartella(const QString &nomi, const QString &cartella)
{
    return QStringLiteral("LA CARTELLA ") + nomi + QStringLiteral(": ") + QDir::toNativeSeparators(cartella) +
           QLatin1Char('\n');
}

const QString &finche()
{
    static const QString testo =
        QStringLiteral("NIENTE VI E' CREATO, APERTO O SCRITTO, E NESSUN CLIENTE E' CANCELLATO, FINCHE' NON "
                       "TORNA AL SUO POSTO LA CARTELLA CHE HA IL SEGNO");
    return testo;
}

void senzaSegno(const QString &nomi, const QString &cartella, const QString &segno);

// The book's mark in the folder, among those it holds for any folder (the same folder reached by
// another path, or from another machine); empty when there is none.
QString segnoDelLibroPresente(const QString &cartella, const std::vector<SegnoCartellaLibro> &libro)
{
    for (const SegnoCartellaLibro &s : libro)
        if (PresenzaSegno(cartella, s.segno) == shell::Presence::There) return s.segno;
    return {};
}

// The marks in the folder the book does not hold: another book's, each with the book its text
// names (empty when it cannot be read).
std::vector<std::pair<QString, QString>> segniAltrui(const QString &cartella,
                                                     const std::vector<SegnoCartellaLibro> &libro)
{
    std::vector<std::pair<QString, QString>> altrui;
    const QStringList nomi =
        QDir(cartella).entryList({QStringLiteral(".*.segno")}, QDir::Files | QDir::Hidden);
    for (const QString &nome : nomi) {
        if (!SegnoValido(nome) || PresenzaSegno(cartella, nome) != shell::Presence::There ||
            std::any_of(libro.begin(), libro.end(),
                        [&](const SegnoCartellaLibro &s) { return s.segno == nome; }))
            continue;
        QString archivio;
        QFile file(cartella + QLatin1Char('/') + nome);
        if (file.open(QIODevice::ReadOnly)) {
            const QString riga =
                QString::fromLocal8Bit(file.read(1024)).section(QLatin1Char('\n'), 0, 0).trimmed();
            const QString prima = QStringLiteral("dell'archivio ");
            if (const qsizetype da = riga.indexOf(prima); da >= 0)
                archivio = riga.mid(da + prima.size()).trimmed();
        }
        altrui.emplace_back(nome, archivio);
    }
    return altrui;
}

QString motivoAltrui(const std::vector<std::pair<QString, QString>> &altrui)
{
    QStringList quali;
    for (const auto &[segno, archivio] : altrui)
        quali << (archivio.isEmpty() ? segno : segno + QStringLiteral(", DELL'ARCHIVIO ") + archivio);
    return QStringLiteral("HA IL SEGNO DI UN ALTRO ARCHIVIO (") + quali.join(QStringLiteral("; ")) +
           QStringLiteral(
               "), NON QUELLO DI QUESTO: PUO' ESSERE LA CARTELLA DEI DOCUMENTI DI UN ALTRO ARCHIVIO");
}

QString motivoNonScrivibile(const QString &segno)
{
    return QStringLiteral("NON SI PUO' SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (") + segno +
           QStringLiteral(
               "), CHE LA FA RICONOSCERE: NON SI PUO' DIRE SE E' LA CARTELLA DEI SUOI DOCUMENTI (UNA "
               "CARTELLA IN CUI QUESTO UTENTE NON PUO' SCRIVERE?)");
}

// A folder holding another book's mark, used by this one for the first time: taken as the book's
// only on the user's word. Otherwise nothing is made, opened or written there until the next start.
bool presaComeSua(const QString &nomi, const QString &cartella,
                  const std::vector<std::pair<QString, QString>> &altrui)
{
    const QString motivo = motivoAltrui(altrui);
    const int risposta = MostraAvviso(
        {qualeCartella(nomi, cartella) + motivo +
             QStringLiteral("\nSE NON E' DI QUESTO ARCHIVIO, NIENTE VI E' CREATO, APERTO O SCRITTO, E NESSUN "
                            "CLIENTE E' CANCELLATO, FINO AL PROSSIMO AVVIO\nE' LA CARTELLA DEI DOCUMENTI DI "
                            "QUESTO ARCHIVIO?"),
         vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, titolo()});
    if (risposta == vb::vbYes) return true;
    RicordaCartellaIncerta(cartella, motivo);
    return false;
}

// A folder the book has not used yet: a mark of the book's it holds already is its mark; one
// holding another book's is asked about; otherwise a mark is written and recorded. One where the
// mark cannot be written is recorded all the same, as used by the book, and said: no later start
// could tell it from another folder at its path (a share down), so none takes it, nor this one.
void primoUso(const QString &nomi, const QString &cartella, const std::vector<SegnoCartellaLibro> &libro)
{
    QString segno = segnoDelLibroPresente(cartella, libro);
    // Other books' marks the user has taken the folder with.
    std::vector<std::pair<QString, QString>> accettati;
    if (segno.isEmpty()) {
        if (const auto altrui = segniAltrui(cartella, libro); !altrui.empty()) {
            // A copy of this book starting at once may have recorded its mark since this start read
            // the book's.
            const auto ora = segniDelLibro();
            if (ora) segno = segnoDelLibroPresente(cartella, *ora);
            const auto ancora = ora ? segniAltrui(cartella, *ora) : altrui;
            if (segno.isEmpty() && !ancora.empty()) {
                if (!presaComeSua(nomi, cartella, ancora)) return;
                accettati = ancora;
            }
        }
    }
    const bool nuovo = segno.isEmpty();
    bool scritto = !nuovo;
    if (nuovo) {
        segno = nuovoSegno();
        scritto = scriviSegno(cartella, segno);
    }
    QString registrato;
    if (vb::ResumeNext([&] { registrato = RegistraSegnoCartella(gDbDati, cartella, segno); })) {
        if (nuovo && scritto) QFile::remove(cartella + QLatin1Char('/') + segno);
        return;
    }
    // Another copy recorded the folder first: its mark is the book's.
    if (nuovo && scritto && registrato != segno) QFile::remove(cartella + QLatin1Char('/') + segno);
    RicordaSegnoCartella(cartella, registrato);
    if (nuovo && scritto && registrato == segno) {
        // Another book's first start at the same moment may have marked it after this one looked. A
        // mark naming this very book is a copy of it racing this one, whose mark goes as it sees ours.
        auto altrui = segniAltrui(cartella, segniDelLibro().value_or(libro));
        const QString questo = QDir::toNativeSeparators(gPathDbDati);
        std::erase_if(altrui, [&](const auto &voce) {
            return voce.second == questo || std::any_of(accettati.begin(), accettati.end(),
                                                        [&](const auto &a) { return a.first == voce.first; });
        });
        if (!altrui.empty() && !presaComeSua(nomi, cartella, altrui)) {
            // Not the book's on the user's word: its mark goes, and the next start asks again.
            QFile::remove(cartella + QLatin1Char('/') + segno);
            return;
        }
    }
    if (!scritto && registrato == segno) {
        const QString motivo = motivoNonScrivibile(segno);
        RicordaCartellaIncerta(cartella, motivo);
        MostraAvviso({qualeCartella(nomi, cartella) + motivo +
                          QStringLiteral("\nNIENTE VI E' CREATO, APERTO O SCRITTO, E NESSUN CLIENTE E' "
                                         "CANCELLATO, FINCHE' UN AVVIO DI UN UTENTE CHE PUO' SCRIVERE NELLA "
                                         "CARTELLA NON VI METTE IL SEGNO"),
                      vb::vbOKOnly + vb::vbExclamation, titolo()});
        return;
    }
    // That copy's folder at this path may not be this one: said and asked as at any start.
    if (PresenzaSegno(cartella) != shell::Presence::There) senzaSegno(nomi, cartella, registrato);
}

// A folder the book has used, found without the book's mark: said, and taken as the book's only on
// the user's word.
void senzaSegno(const QString &nomi, const QString &cartella, const QString &segno)
{
    const QString quale = qualeCartella(nomi, cartella);
    if (PresenzaSegno(cartella) == shell::Presence::Unknown) {
        MostraAvviso({quale + QStringLiteral("NON SI PUO' DIRE SE HA IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                          QStringLiteral("): ") + finche(),
                      vb::vbOKOnly + vb::vbExclamation, titolo()});
        return;
    }
    // Another book's mark there is named: the user answers knowing whose folder it may be.
    const auto altrui = segniAltrui(cartella, segniDelLibro().value_or(std::vector<SegnoCartellaLibro>{}));
    const int risposta = MostraAvviso(
        {quale + QStringLiteral("E' GIA' STATA USATA DA QUESTO ARCHIVIO, MA NON HA IL SUO SEGNO (") + segno +
             QStringLiteral("): ") +
             (altrui.empty()
                  ? QStringLiteral("PUO' NON ESSERE LA CARTELLA DEI SUOI DOCUMENTI (UNA CONDIVISIONE "
                                   "NON COLLEGATA?)")
                  : motivoAltrui(altrui)) +
             QStringLiteral("\nSE NON LO E', ") + finche() +
             QStringLiteral("\nE' LA CARTELLA DEI DOCUMENTI DI QUESTO ARCHIVIO?"),
         vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, titolo()});
    if (risposta != vb::vbYes) return;
    if (!scriviSegno(cartella, segno) && PresenzaSegno(cartella) != shell::Presence::There) {
        // The user's word was that it is the book's: the keys say why it is not taken, not that it
        // is another folder.
        RicordaCartellaIncerta(cartella, motivoNonScrivibile(segno));
        MostraAvviso({quale + QStringLiteral("IMPOSSIBILE SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                          QStringLiteral("): ") + finche(),
                      vb::vbOKOnly + vb::vbExclamation, titolo()});
    }
}

} // namespace

void RileggiSegniCartelle()
{
    if (const auto libro = segniDelLibro())
        for (const SegnoCartellaLibro &s : *libro)
            RicordaSegnoCartella(s.cartella, s.segno);
}

QString SegnoDiUnAltroArchivio(const QString &cartella)
{
    // A book that cannot be read holds none: any mark there is then taken for another book's.
    const std::vector<SegnoCartellaLibro> libro = segniDelLibro().value_or(std::vector<SegnoCartellaLibro>{});
    if (!segnoDelLibroPresente(cartella, libro).isEmpty()) return {};
    const auto altrui = segniAltrui(cartella, libro);
    return altrui.empty() ? QString() : motivoAltrui(altrui);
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
        RicordaCartellaIncerta(cartella, QString());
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
