#include "ui/FileCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/SegniCartelleDocumenti.h"
#include "ui/SubFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace nivaro
{

namespace
{

const QString kApplicativi = QStringLiteral("APPLICATIVI");

QString SeiCifre(long codice)
{
    return QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
}

QString ProgrammaSchede()
{
    const QString schede = LeggiIni(gPathIni, kApplicativi, QStringLiteral("Schede"));
    return vb::Trim(schede).isEmpty() ? LeggiIni(gPathIni, kApplicativi, QStringLiteral("Editor")) : schede;
}

// The client is still the row the screen read (his code holds that identity now); false after
// telling the user, or without a client.
bool clienteComeLetto(const ClienteSchermo &cliente)
{
    if (cliente.codice <= 0) return false;
    QString messaggio;
    if (cliente.identita <= 0) {
        // Whose the documents under his code are cannot be told without the row the screen read.
        forms::MsgBox(QStringLiteral("LA RIGA DEL CLIENTE ") + QString::number(cliente.codice) +
                          QStringLiteral(" NON E' NOTA A QUESTO SCHERMO (L'ARCHIVIO NON RISPONDEVA QUANDO "
                                         "LO HA MOSTRATO): I SUOI DOCUMENTI SI APRONO DOPO AVERLO "
                                         "SCELTO DI NUOVO"),
                      forms::vbExclamation);
        return false;
    }
    try {
        if (ClienteAncoraLetto(gDbDati, cliente.codice, cliente.identita)) return true;
        messaggio = MessaggioClienteCancellato(gDbDati, cliente.codice, cliente.identita);
    } catch (const vb::Error &e) {
        messaggio = e.text();
    }
    forms::MsgBox(messaggio, forms::vbExclamation);
    return false;
}

enum class Creazione { Creato, GiaPresente, NonCreato };

// Makes the document with its one line, only if it is not there: one another copy made meanwhile
// is left as it is.
Creazione creaNuovo(const QString &percorso, const QByteArray &riga)
{
    const QString locale = shell::localPath(percorso);
    for (;;) {
        QFile file(locale);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.write(riga + "\r\n");
            file.close();
            return Creazione::Creato;
        }
        const QFileInfo info(locale);
        if (info.exists() || info.isSymLink()) return Creazione::GiaPresente;
        const int errore = QFileInfo(info.absolutePath()).isDir() ? kErrAccesso : kErrPercorso;
        if (MessaggioErroreFile(errore, percorso) != 0) return Creazione::NonCreato;
    }
}

// Creates the client's document with its one line after the user agreed; false when refused, or
// when the client is no longer the row read once the user answered or once the file is made (a
// file this made for him then goes again).
bool CreaSeRichiesto(const ClienteSchermo &cliente, CartellaLavoro cartella, const QString &percorso,
                     const QString &messaggio, const QString &titolo, const QByteArray &riga)
{
    gMessaggio = messaggio;
    gRisposta = static_cast<std::int16_t>(forms::MsgBox(gMessaggio, forms::vbYesNo + forms::vbQuestion,
                                                        shell::programName().toUpper() + titolo));
    const auto rifiutato = [] {
        CambiaCartella(shell::programFolder());
        return false;
    };
    if (gRisposta != forms::vbYes) return rifiutato();
    // The folder may have gone out of reach while the question was up: said, and nothing made.
    if (CartellaPronta(cartella).isEmpty()) return rifiutato();
    // While the question was up another copy may have deleted him, and made the next client's
    // document under the code, or left a deleted client's documents to be moved.
    if (!DocumentoDisponibile(cliente, percorso)) return rifiutato();
    const Creazione fatto = creaNuovo(percorso, riga);
    if (fatto == Creazione::NonCreato) return rifiutato();
    // A deletion committed while the file was made: the file is not his to keep under the code.
    if (!clienteComeLetto(cliente)) {
        if (fatto == Creazione::Creato) QFile::remove(shell::localPath(percorso));
        return rifiutato();
    }
    return true;
}

// Whether the client's document is there: a link is only when it leads to a file. Nothing when it
// cannot be told (a link that cannot be followed, a folder on the way refused), after telling the
// user which document is out of reach: nothing is then opened or made in its place.
std::optional<bool> documentoPresente(const QString &percorso)
{
    const QString locale = shell::localPath(percorso);
    const shell::Presence presenza = shell::presence(locale);
    if (presenza == shell::Presence::NotThere) return false;
    const QFileInfo info(locale);
    if (presenza == shell::Presence::There && (!info.isSymLink() || info.exists())) return true;
    QString testo = QDir::toNativeSeparators(locale);
    if (info.isSymLink()) testo += QStringLiteral(" -> ") + QDir::toNativeSeparators(info.symLinkTarget());
    forms::MsgBox(QStringLiteral("DOCUMENTO NON RAGGIUNGIBILE: ") + testo, forms::vbExclamation);
    return std::nullopt;
}

// The client sheet's name in a sheets folder: "XK", the code in six digits, ".xls".
QString NomeFoglioCliente(long codCliente)
{
    return QStringLiteral("XK") + SeiCifre(codCliente) + QStringLiteral(".xls");
}

} // namespace

QString CartellaPronta(CartellaLavoro cartella)
{
    const QString pronta = CartellaPreparata(cartella);
    if (pronta.isEmpty()) MostraAvviso(AvvisoCartellaNonPreparata(cartella));
    return pronta;
}

QString PercorsoFoglioCliente(long codCliente)
{
    const QString fogli = CartellaPreparata(CartellaLavoro::Fogli);
    return fogli.isEmpty() ? QString() : fogli + NomeFoglioCliente(codCliente);
}

SchedaCliente NomeSchedaCliente(long codCliente, const QString &programma)
{
    const QString maiuscolo = programma.toUpper();
    SchedaCliente s;
    QString estensione;
    if (maiuscolo.contains(QLatin1String("EXCEL"))) {
        s.tipo = QStringLiteral("EXCEL");
        estensione = QStringLiteral(".xls");
    } else if (maiuscolo.contains(QLatin1String("WORD"))) {
        s.tipo = QStringLiteral("WORD");
        estensione = QStringLiteral(".doc");
    } else {
        s.tipo = QStringLiteral("TESTO");
        estensione = QStringLiteral(".txt");
    }
    s.nome = QStringLiteral("SK") + SeiCifre(codCliente) + estensione;
    return s;
}

void ApriFoglioCliente(const ClienteSchermo &cliente, const QString &inesistente)
{
    if (cliente.codice <= 0) return;
    const QString fogli = CartellaPronta(CartellaLavoro::Fogli);
    if (fogli.isEmpty()) return;
    const QString percorso = fogli + NomeFoglioCliente(cliente.codice);
    if (!DocumentoDisponibile(cliente, percorso)) return;
    const std::optional<bool> presente = documentoPresente(percorso);
    if (!presente) return;
    const bool esiste = *presente;
    if (!esiste && !CreaSeRichiesto(cliente, CartellaLavoro::Fogli, percorso,
                                    inesistente + QStringLiteral("\nLO VUOI CREARE?"),
                                    QStringLiteral(" -FOGLIO CLIENTE"), QByteArray()))
        return;
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, percorso, QStringList(),
                       esiste ? FileDaAprire::Esistente : FileDaAprire::Scritto);
}

void ApriSchedaCliente(const ClienteSchermo &cliente)
{
    if (cliente.codice < 1) return;
    const QString programma = ProgrammaSchede();
    const SchedaCliente scheda = NomeSchedaCliente(cliente.codice, programma);
    const QString testi = CartellaPronta(CartellaLavoro::Testi);
    if (testi.isEmpty()) return;
    const QString percorso = testi + scheda.nome;
    if (!DocumentoDisponibile(cliente, percorso)) return;
    CambiaCartella(testi);
    // The card program is handed the bare name: only from the texts folder itself (a share that
    // dropped since the start-up would leave the program's own folder current).
    if (!shell::sameFile(QDir::currentPath(), testi)) {
        CambiaCartella(shell::programFolder());
        forms::MsgBox(QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") +
                          QDir::toNativeSeparators(testi),
                      forms::vbExclamation);
        return;
    }
    const std::optional<bool> presente = documentoPresente(percorso);
    if (!presente) {
        CambiaCartella(shell::programFolder());
        return;
    }
    const bool esiste = *presente;
    if (!esiste && !CreaSeRichiesto(cliente, CartellaLavoro::Testi, percorso,
                                    QStringLiteral("SCHEDA ") + scheda.tipo +
                                        QStringLiteral(" INESISTENTE\nLA VUOI CREARE?"),
                                    QStringLiteral(" -SCHEDA CLIENTE"), QByteArray(" ")))
        return;
    QString tipo = QStringLiteral("Schede");
    ApriConApplicativo(tipo, scheda.nome, QStringList(),
                       esiste ? FileDaAprire::Esistente : FileDaAprire::Scritto);
    CambiaCartella(shell::programFolder());
}

namespace
{

std::map<QString, FileDelClienteCancellato> &elenchiFileCliente()
{
    static std::map<QString, FileDelClienteCancellato> elenchi;
    return elenchi;
}

std::map<QString, FileDelCliente> &elenchiDocumentiCliente()
{
    static std::map<QString, FileDelCliente> elenchi;
    return elenchi;
}

const QString kEstensioneSegno = QStringLiteral(".cancellazione");

// A file that is there (a link too, whatever it points to).
bool cePresente(const QString &percorso)
{
    const QFileInfo info(percorso);
    return info.isSymLink() || info.isFile();
}

QString cartellaCancellati(const QString &cartella)
{
    return cartella + QLatin1Char('/') + QLatin1String(kCartellaClientiCancellati);
}

// The folder a document is in, the same however it is reached (a link to a folder is that folder):
// one folder is marked and resolved once.
QString cartellaDi(const QString &percorso)
{
    const QString cartella =
        QFileInfo(QDir::cleanPath(QFileInfo(percorso).absoluteFilePath())).absolutePath();
    const QString vera = QFileInfo(cartella).canonicalFilePath();
    return vera.isEmpty() ? cartella : vera;
}

// Where a folder's marks and kept documents go: its "ClientiCancellati" as it really is. Two
// documents' folders whose "ClientiCancellati" is one folder (a link) share one place, one mark.
QString postoSegni(const QString &cartella)
{
    const QString posto = cartellaCancellati(cartella);
    const QFileInfo info(posto);
    const QString vero = info.canonicalFilePath();
    if (!vero.isEmpty() || !info.isSymLink()) return vero.isEmpty() ? posto : vero;
    // A link to a folder not made yet names that folder all the same: the first mark makes it, and
    // the other documents' folder linked to it must not meet it as a second place.
    const QFileInfo meta(info.symLinkTarget());
    const QString sopra = QFileInfo(meta.absolutePath()).canonicalFilePath();
    return sopra.isEmpty() ? QDir::cleanPath(meta.absoluteFilePath())
                           : sopra + QLatin1Char('/') + meta.fileName();
}

struct Posto {
    QStringList cartelle;  // the documents' folders whose marks go there
    QStringList documenti; // the documents in them
};

// Whether a place of marks can be listed: it is there, or it is not made yet (the plain
// "ClientiCancellati" of one of its documents' folders, a folder that is there, is missing; or none
// of its documents' folders is there), or neither: reached only through a link that leads nowhere
// (a share away), or not readable. What a place that cannot be listed holds cannot be told: never
// read as no marks.
enum class StatoPosto { Presente, NonFatto, Irraggiungibile };

StatoPosto statoPosto(const QString &posto, const QStringList &cartelle)
{
    const QFileInfo info(posto);
    if (info.isDir()) return shell::folderUsable(posto) ? StatoPosto::Presente : StatoPosto::Irraggiungibile;
    // A documents' folder that is not there holds nothing to use, nor anything to make: only those
    // that are there count.
    bool raggiunta = false;
    for (const QString &cartella : cartelle) {
        if (!QFileInfo(cartella).isDir()) continue;
        raggiunta = true;
        const QFileInfo voce(cartellaCancellati(cartella));
        if (!voce.isSymLink() && !voce.isDir()) return StatoPosto::NonFatto;
    }
    return raggiunta ? StatoPosto::Irraggiungibile : StatoPosto::NonFatto;
}

// The "ClientiCancellati" of the folders as the user set them (a link: with where it leads), for
// the messages of a place that cannot be listed.
QStringList vociDelPosto(const QStringList &cartelle)
{
    QStringList voci;
    for (const QString &cartella : cartelle) {
        const QFileInfo voce(cartellaCancellati(cartella));
        QString testo = QDir::toNativeSeparators(voce.filePath());
        if (voce.isSymLink())
            testo += QStringLiteral(" -> ") + QDir::toNativeSeparators(voce.symLinkTarget());
        voci << testo;
    }
    return voci;
}

const QString &kPostoIrraggiungibile()
{
    static const QString testo = QStringLiteral("CARTELLA ") +
                                 QString::fromLatin1(kCartellaClientiCancellati).toUpper() +
                                 QStringLiteral(" NON RAGGIUNGIBILE");
    return testo;
}

// The places of the marks of the client's documents (configured, absolute folders), each with
// its folders and documents.
std::map<QString, Posto> documentiPerPosto(long codice)
{
    std::map<QString, Posto> posti;
    for (const QString &percorso : DocumentiCliente(codice)) {
        const QString cartella = cartellaDi(percorso);
        Posto &p = posti[postoSegni(cartella)];
        if (!p.cartelle.contains(cartella)) p.cartelle << cartella;
        p.documenti << QFileInfo(percorso).absoluteFilePath();
    }
    return posti;
}

struct Segno {
    QString file;
    long long identita = 0;
};

// The marks left under the code in a place of marks, oldest client first. A mark's name is the
// code, "_", the client's identity and, after another "_", its writer's own name. Nothing when the
// place cannot be listed.
std::optional<std::vector<Segno>> segniDi(const QString &posto, const QStringList &cartelle, long codice)
{
    std::vector<Segno> segni;
    const StatoPosto stato = statoPosto(posto, cartelle);
    if (stato == StatoPosto::Irraggiungibile) return std::nullopt;
    if (stato == StatoPosto::NonFatto) return segni;
    const QDir dir(posto);
    const QString prefisso = SeiCifre(codice) + QLatin1Char('_');
    // A listing that fails is never one without marks.
    const std::optional<QStringList> nomi = shell::listFolder(posto);
    if (!nomi) return std::nullopt;
    for (const QString &nome : *nomi) {
        if (!nome.startsWith(prefisso) || !nome.endsWith(kEstensioneSegno) ||
            nome.size() <= prefisso.size() + kEstensioneSegno.size() ||
            !QFileInfo(dir.filePath(nome)).isFile())
            continue;
        const QString resto =
            nome.mid(prefisso.size(), nome.size() - prefisso.size() - kEstensioneSegno.size());
        const qsizetype fine = resto.indexOf(QLatin1Char('_'));
        const QString cifre = fine < 0 ? resto : resto.left(fine);
        bool ok = !cifre.isEmpty() && std::all_of(cifre.begin(), cifre.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        const long long identita = ok ? cifre.toLongLong(&ok) : 0;
        if (ok && identita > 0) segni.push_back({dir.filePath(nome), identita});
    }
    std::stable_sort(segni.begin(), segni.end(),
                     [](const Segno &a, const Segno &b) { return a.identita < b.identita; });
    return segni;
}

// A document's path as it really is, its folder reached however it is.
QString reale(const QString &percorso)
{
    return cartellaDi(percorso) + QLatin1Char('/') + QFileInfo(percorso).fileName();
}

// The documents there are, each with the name it is kept under as client `identita`'s: the first
// free one, a name taken by a document before it in the list counting as taken (two documents
// whose "ClientiCancellati" is one folder may be promised one name). The one computation for the
// deletion's question and for the move; a document reached twice (a folder linked to another) once.
std::vector<std::pair<QString, QString>> destinazioni(const QStringList &documenti, long long identita)
{
    std::vector<std::pair<QString, QString>> elenco;
    QStringList visti, presi; // real paths of the documents, and of the names given
    for (const QString &percorso : documenti) {
        if (!cePresente(percorso) || visti.contains(reale(percorso))) continue;
        visti << reale(percorso);
        const QFileInfo m(DocumentoCancellato(percorso, identita));
        const QString posto = postoSegni(cartellaDi(percorso)) + QLatin1Char('/');
        QString meta = m.absoluteFilePath();
        // Met again for the same client (a move that stopped half way): nothing is written over.
        for (int n = 2; cePresente(meta) || presi.contains(posto + QFileInfo(meta).fileName()); ++n)
            meta = m.absolutePath() + QLatin1Char('/') + m.completeBaseName() + QLatin1Char('_') +
                   QString::number(n) + (m.suffix().isEmpty() ? QString() : QLatin1Char('.') + m.suffix());
        presi << posto + QFileInfo(meta).fileName();
        elenco.emplace_back(percorso, meta);
    }
    return elenco;
}

// Moves the document to `meta`, its place in "ClientiCancellati". Returns why it is still under the
// code, in the user's words; empty once it is no longer there.
// `metaDi` gives where another of the client's documents, named by its real path, is kept (empty
// for a file that is not one of them).
QString spostaDocumento(const QString &percorso, const QString &meta,
                        const std::function<QString(const QString &)> &metaDi)
{
    if (!cePresente(percorso)) return {};
    // Its program would write it back under the code when it saves. A lock a program left when it
    // stopped says the same: the user is told which file it is.
    if (const QString blocco = shell::officeLockFound(percorso); !blocco.isEmpty())
        return QStringLiteral(
                   "APERTO IN UN PROGRAMMA: VA CHIUSO; SE NESSUN PROGRAMMA LO HA APERTO, IL FILE ") +
               QDir::toNativeSeparators(blocco) +
               QStringLiteral(" E' RIMASTO DA UN PROGRAMMA INTERROTTO E VA CANCELLATO");
    const QString cartella = QFileInfo(meta).absolutePath();
    // Made one level only, in a folder that is there: never through a link that leads nowhere.
    const QFileInfo dove(cartella);
    if (!dove.isDir() && (dove.isSymLink() || !QDir().mkdir(cartella)) && !QFileInfo(cartella).isDir())
        return dove.isSymLink()
                   ? kPostoIrraggiungibile() + QStringLiteral(": ") +
                         vociDelPosto({QFileInfo(percorso).absolutePath()}).join(QString())
                   : QStringLiteral("IMPOSSIBILE CREARE LA CARTELLA ") + QDir::toNativeSeparators(cartella);
    if (QFileInfo(meta).isDir())
        return QStringLiteral("IL NOME ") + QDir::toNativeSeparators(meta) +
               QStringLiteral(" E' PRESO DA UNA CARTELLA");
    // A link written relative to its folder would lead elsewhere from "ClientiCancellati": it goes
    // there leading where it led, and the one under the code is removed once it is. Both folders as
    // they really are: either may be a link to a folder elsewhere (a share), and a relative link
    // is followed from where it really is.
    // One leading to another of his documents, written relative or not, leads to where that one is
    // kept: under the code it would show the next client's.
    const QString testo = shell::linkText(percorso);
    const bool relativo = !testo.isEmpty() && QDir::isRelativePath(testo);
    const QString suo = testo.isEmpty()
                            ? QString()
                            : metaDi(reale(relativo ? cartellaDi(percorso) + QLatin1Char('/') + testo
                                                    : QDir::cleanPath(testo)));
    if (relativo || !suo.isEmpty()) {
        const QString bersaglio =
            !suo.isEmpty() ? suo : QDir::cleanPath(cartellaDi(percorso) + QLatin1Char('/') + testo);
        const QString vera = QFileInfo(cartella).canonicalFilePath();
        if (!QFile::link(relativo ? QDir(vera.isEmpty() ? cartella : vera).relativeFilePath(bersaglio)
                                  : bersaglio,
                         meta))
            return QStringLiteral("IMPOSSIBILE SPOSTARLO IN ") + QDir::toNativeSeparators(meta);
        if (QFile::remove(percorso)) return {};
        QFile::remove(meta);
        return QStringLiteral("IMPOSSIBILE TOGLIERLO DALLA SUA CARTELLA");
    }
    QFile file(percorso);
    if (file.rename(meta)) return {};
    return QStringLiteral("IMPOSSIBILE SPOSTARLO IN ") + QDir::toNativeSeparators(meta) +
           QStringLiteral(": ") + file.errorString();
}

// A document still under the code as the messages name it: where it is, and why.
QString fermo(const QString &percorso, const QString &perche)
{
    return QDir::toNativeSeparators(percorso) + QStringLiteral(" (") + perche + QLatin1Char(')');
}

// How a mark stands against the book: its client's documents are to be moved aside, or the mark
// is let be (its client is the one under the code now, or it names one who never held the code),
// or the book cannot say (it cannot be read now).
enum class StatoSegno { DaSpostare, Lasciato, Ignoto };

struct Libro {
    long long identitaOra = 0; // the client under the code now (0: none)
    long long massima = 0;     // the highest identity a client was ever given
    bool letto = false;
};

Libro leggiLibro(long codice)
{
    Libro l;
    (void)vb::ResumeNext([&] {
        l.identitaOra = IdentitaCliente(gDbDati, std::int32_t(codice));
        if (const auto r = gDbDati.firstRow(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Clienti")))
            l.massima = static_cast<long long>((*r)[0].toDouble());
        // The highest identity a deletion freed is kept beside the table.
        if (gDbDati.tableExists(QStringLiteral("IdentitaRighe")))
            if (const auto r = gDbDati.firstRow(QStringLiteral(
                    "SELECT COALESCE(Massimo, 0) FROM IdentitaRighe WHERE Tabella = 'Clienti'")))
                l.massima = std::max(l.massima, static_cast<long long>((*r)[0].toDouble()));
        l.letto = true;
    });
    return l;
}

// Whether the client's record `identita` is still in the book (rowids are never given twice);
// nothing when the book cannot be read.
std::optional<bool> clienteEsiste(long long identita)
{
    std::optional<bool> esiste;
    (void)vb::ResumeNext([&] {
        esiste =
            gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Clienti WHERE rowid = ?"), {dao::Value(identita)})
                .has_value();
    });
    return esiste;
}

StatoSegno statoSegno(const Libro &libro, long long identita)
{
    // A book that cannot be read moves nothing, and gives nothing to the client under the code.
    if (!libro.letto) return StatoSegno::Ignoto;
    if (identita == libro.identitaOra || identita > libro.massima) return StatoSegno::Lasciato;
    // The client under the code now held it before this identity was given: it never held it.
    if (libro.identitaOra > 0 && libro.identitaOra < identita) return StatoSegno::Lasciato;
    // A record still there (under another code: a mark that is not of this code's deletion).
    const std::optional<bool> esiste = clienteEsiste(identita);
    if (!esiste) return StatoSegno::Ignoto;
    return *esiste ? StatoSegno::Lasciato : StatoSegno::DaSpostare;
}

// Resolves the marks of the code in one folder, oldest client first: the documents there are the
// oldest deleted client's whose mark is left, and they are moved aside as his; once none is left
// under the code, every mark naming him goes (the move they ask for is done). Returns the
// documents still there of a deleted client (their move failed), or his marks that could not be
// removed, or while the book or the place cannot be read those a mark may stand over: they stop
// the folder.
QStringList risolviPosto(const QString &posto, const Posto &p, long codice, const Libro &libro,
                         const QStringList &tutti, std::map<QString, QString> &mete)
{
    const QStringList &documenti = p.documenti;
    const std::optional<std::vector<Segno>> letti = segniDi(posto, p.cartelle, codice);
    if (!letti) {
        // Whose the documents are cannot be told while the place is away: none is used, none made.
        QStringList rimasti;
        for (const QString &percorso : documenti)
            if (cePresente(percorso)) rimasti << fermo(percorso, kPostoIrraggiungibile());
        if (rimasti.isEmpty())
            for (const QString &voce : vociDelPosto(p.cartelle))
                rimasti << voce + QStringLiteral(" (") + kPostoIrraggiungibile() + QLatin1Char(')');
        return rimasti;
    }
    const std::vector<Segno> &segni = *letti;
    for (const Segno &segno : segni) {
        if (!QFileInfo::exists(segno.file)) continue; // gone with an earlier mark of his
        const StatoSegno stato = statoSegno(libro, segno.identita);
        QStringList rimasti;
        if (stato == StatoSegno::Ignoto) {
            // Whose the documents are cannot be told now: none is used, none made, meanwhile.
            const QString perche = QStringLiteral("ARCHIVIO DEI CLIENTI NON LEGGIBILE");
            for (const QString &percorso : documenti)
                if (cePresente(percorso)) rimasti << fermo(percorso, perche);
            return rimasti.isEmpty() ? QStringList{fermo(segno.file, perche)} : rimasti;
        }
        if (stato != StatoSegno::DaSpostare) continue;
        const auto elenco = destinazioni(documenti, segno.identita);
        for (const auto &[percorso, meta] : elenco)
            mete[reale(percorso)] = meta;
        // Another of his documents in a place not resolved yet goes where it will be kept. One whose
        // place holds no mark of his any more went aside before (what is under the code there now is
        // the next client's): it is where it was kept.
        const auto metaDi = [&](const QString &vero) -> QString {
            if (const auto m = mete.find(vero); m != mete.end()) return m->second;
            for (const QString &d : tutti) {
                if (reale(d) != vero) continue;
                const QString cartella = cartellaDi(d);
                const auto suoi = segniDi(postoSegni(cartella), {cartella}, codice);
                const bool ancoraSuo = !suoi || std::any_of(suoi->begin(), suoi->end(), [&](const Segno &s) {
                    return s.identita == segno.identita && QFileInfo::exists(s.file);
                });
                if (ancoraSuo)
                    for (const auto &[da, a] : destinazioni({d}, segno.identita))
                        return a;
                return QFileInfo(DocumentoCancellato(d, segno.identita)).absoluteFilePath();
            }
            return {};
        };
        for (const auto &[percorso, meta] : elenco) {
            // Moved only while a mark of his is there: another copy that resolved it first moved
            // his documents, and what is under the code now is the next client's.
            if (!std::any_of(segni.begin(), segni.end(), [&](const Segno &s) {
                    return s.identita == segno.identita && QFileInfo::exists(s.file);
                }))
                continue;
            if (const QString perche = spostaDocumento(percorso, meta, metaDi); !perche.isEmpty())
                rimasti << fermo(percorso, perche);
        }
        if (!rimasti.isEmpty()) return rimasti;
        // A mark left behind would move the next client's documents aside as his: while one cannot
        // go, the folder stays his.
        for (const Segno &s : segni)
            if (s.identita == segno.identita && !QFile::remove(s.file) && QFileInfo::exists(s.file))
                rimasti << fermo(s.file, QStringLiteral("SEGNO DI UNA CANCELLAZIONE NON RIMOVIBILE"));
        if (!rimasti.isEmpty()) return rimasti;
    }
    return {};
}

// Resolves the marks of the code in every place of its documents' marks; returns, per place, the
// documents a deleted client still has in its folders.
std::map<QString, QStringList> risolvi(long codice)
{
    std::map<QString, QStringList> fermi;
    if (codice < 1) return fermi;
    const auto posti = documentiPerPosto(codice);
    bool segnato = false;
    for (const auto &[posto, p] : posti) {
        const auto segni = segniDi(posto, p.cartelle, codice);
        segnato = segnato || !segni || !segni->empty();
    }
    if (!segnato) return fermi;
    const Libro libro = leggiLibro(codice);
    QStringList tutti;
    for (const auto &[posto, p] : posti)
        tutti << p.documenti;
    std::map<QString, QString> mete;
    for (const auto &[posto, p] : posti)
        if (QStringList rimasti = risolviPosto(posto, p, codice, libro, tutti, mete); !rimasti.isEmpty())
            fermi[posto] = rimasti;
    return fermi;
}

// The documents of a deleted client still under the code in the folder of `percorso` after the
// marks are resolved (their move failed), each with why.
QStringList documentiDiUnCancellato(long codCliente, const QString &percorso)
{
    const auto fermi = risolvi(codCliente);
    const auto c = fermi.find(postoSegni(cartellaDi(percorso)));
    return c == fermi.end() ? QStringList() : c->second;
}

// The operators of the base folder's sub-folders (this one too), by what their book is: this one
// (the book under its name, as one file), or one that cannot be told (a link this machine cannot
// follow, a folder it may not enter), each with the entry as it is seen. Another file is another
// book: its documents are its own.
struct OperatoriDelLibro {
    QStringList questo;
    std::vector<std::pair<QString, QString>> ignoti;
    QString nonElencata; // the base folder, when its operators cannot be listed
};

OperatoriDelLibro operatoriDelLibro()
{
    OperatoriDelLibro operatori;
    if (gPathDbDati.isEmpty() || gPathBase.isEmpty()) return operatori;
    const QString libro = QFileInfo(gPathDbDati).fileName();
    // A base folder that cannot be listed (or is not the one the start-up found) is never one
    // without other operators: whose folders hold this book's documents cannot be told.
    std::optional<QStringList> nomi;
    if (ComeAllAvvio(gPathBase) == StatoCartellaAvvio::ComeAllAvvio) nomi = shell::listFolder(gPathBase);
    if (!nomi) {
        operatori.nonElencata = QDir::toNativeSeparators(gPathBase);
        return operatori;
    }
    nomi->sort();
    // A sub-folder that is a link leading nowhere is listed too: what it holds cannot be told.
    for (const QString &nome : *nomi) {
        if (!CodiceOperatoreValido(nome)) continue;
        const QString voce = shell::withSeparator(gPathBase) + nome + QLatin1Char('/') + libro;
        const std::optional<bool> stesso = shell::sameFileKnown(voce, gPathDbDati);
        if (!stesso) {
            const QFileInfo info(voce);
            QString come = QDir::toNativeSeparators(voce);
            if (info.isSymLink())
                come += QStringLiteral(" -> ") + QDir::toNativeSeparators(info.symLinkTarget());
            operatori.ignoti.emplace_back(nome, come);
        } else if (*stesso) {
            operatori.questo << nome;
        }
    }
    return operatori;
}

// The folders a folder setting gives the operators of this book: this operator's as the start-up
// prepared it, and with a "%" each other operator's own sub-folder that is there and can be
// entered and listed. Those that are there but cannot be told (a folder this user may not enter or
// list, a link leading nowhere, a "%" folder that is not the one the start-up prepared) go to
// `ignote`: what they hold is never taken for nothing.
QStringList cartelleDegliOperatori(const QString &impostazione, const QString &preparata,
                                   const QStringList &operatori, QStringList *ignote = nullptr)
{
    QStringList cartelle;
    const auto pulita = [](const QString &cartella) {
        return shell::withSeparator(QDir::cleanPath(cartella));
    };
    const auto aggiungi = [&](QStringList &dove, const QString &cartella) {
        if (!dove.contains(pulita(cartella))) dove << pulita(cartella);
    };
    if (!preparata.isEmpty()) aggiungi(cartelle, preparata);
    QString base;
    (void)CartellaDellOperatore(impostazione, QString(), &base);
    if (base.isEmpty() || operatori.isEmpty()) return cartelle;
    QStringList nonNote;
    // This operator's own folder is only the one the start-up prepared.
    const QString propria = pulita(CartellaDellOperatore(impostazione, gOperatore));
    if (ComeAllAvvio(base, false) != StatoCartellaAvvio::ComeAllAvvio) {
        aggiungi(nonNote, base);
    } else {
        for (const QString &operatore : operatori) {
            const QString cartella = CartellaDellOperatore(impostazione, operatore);
            if (pulita(cartella) == propria) continue;
            switch (shell::presence(QDir::cleanPath(cartella))) {
            case shell::Presence::NotThere:
                break;
            case shell::Presence::There:
                // One the book has used is his only while it holds the book's mark; one it has
                // not, only while it holds no other book's.
                if (shell::folderUsable(cartella) &&
                    (SegnoDellaCartella(cartella).isEmpty()
                         ? SegnoDiUnAltroArchivio(cartella).isEmpty()
                         : PresenzaSegno(cartella) == shell::Presence::There)) {
                    aggiungi(cartelle, cartella);
                    break;
                }
                [[fallthrough]];
            case shell::Presence::Unknown:
                aggiungi(nonNote, cartella);
                break;
            }
        }
    }
    if (ignote)
        for (const QString &c : nonNote)
            aggiungi(*ignote, c);
    return cartelle;
}

// The folders of the client's documents for this book: his sheets' and his cards', and those that
// are there but whose content cannot be told, with the base folder whose operators cannot be listed.
struct CartelleDocumenti {
    QStringList fogli;
    QStringList testi;
    QStringList ignote;
    QString baseNonElencata;
};

// Whether a folder setting gives every operator a folder of his own ("%"): only then are the other
// operators, the base folder's entries, asked about.
bool cartelleDegliOperatoriInUso()
{
    return gImpostazioneTesti.contains(QLatin1Char('%')) || gImpostazioneFogli.contains(QLatin1Char('%'));
}

CartelleDocumenti cartelleDocumenti()
{
    CartelleDocumenti c;
    const OperatoriDelLibro operatori =
        cartelleDegliOperatoriInUso() ? operatoriDelLibro() : OperatoriDelLibro{};
    c.baseNonElencata = operatori.nonElencata;
    c.fogli = cartelleDegliOperatori(gImpostazioneFogli, CartellaPreparata(CartellaLavoro::Fogli),
                                     operatori.questo, &c.ignote);
    c.testi = cartelleDegliOperatori(gImpostazioneTesti, CartellaPreparata(CartellaLavoro::Testi),
                                     operatori.questo, &c.ignote);
    return c;
}

// A name of this deletion's own for its marks: the process and a number no other deletion has.
QString nomeProprio()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

void RegistraFileDelCliente(const QString &nome, FileDelClienteCancellato elenco)
{
    elenchiFileCliente()[nome] = std::move(elenco);
}

void RegistraDocumentiDelCliente(const QString &nome, FileDelCliente elenco)
{
    elenchiDocumentiCliente()[nome] = std::move(elenco);
}

QStringList TogliFileCliente(long codCliente, long long identita, const QString &nome)
{
    QStringList rimasti;
    if (codCliente < 1 || identita < 1) return rimasti;
    QStringList file;
    for (const auto &[chi, elenco] : elenchiFileCliente())
        if (elenco) file << elenco(codCliente, identita, nome);
    for (const QString &percorso : file) {
        const QFileInfo info(percorso);
        // An unset folder would name the current one: nothing is removed there.
        if (!info.isAbsolute() || !cePresente(percorso)) continue;
        if (!QFile::remove(percorso)) rimasti << QDir::toNativeSeparators(percorso);
    }
    return rimasti;
}

namespace
{

// The names a client's documents have in the sheets' folders `fogli` and the cards' folders `testi`
// (each with its separator): absolute, each once.
QStringList documentiNelleCartelle(long codCliente, const QStringList &fogli,
                                   const QStringList &cartelleTesti)
{
    QStringList file;
    for (const QString &cartella : fogli)
        file << cartella + NomeFoglioCliente(codCliente);
    for (const QString &testi : cartelleTesti) {
        for (const char *programma : {"EXCEL", "WORD", ""})
            file << testi + NomeSchedaCliente(codCliente, QString::fromLatin1(programma)).nome;
        for (const auto &[nome, elenco] : elenchiDocumentiCliente())
            if (elenco) file << elenco(codCliente, testi);
    }
    QStringList documenti;
    for (const QString &percorso : file) {
        const QFileInfo info(percorso);
        // An unset folder would name the current one: nothing is taken from there.
        if (!info.isAbsolute()) continue;
        const QString pulito = QDir::cleanPath(info.absoluteFilePath());
        if (!documenti.contains(pulito)) documenti << pulito;
    }
    return documenti;
}

} // namespace

QStringList DocumentiCliente(long codCliente)
{
    if (codCliente < 1) return {};
    const CartelleDocumenti cartelle = cartelleDocumenti();
    return documentiNelleCartelle(codCliente, cartelle.fogli, cartelle.testi);
}

QString DocumentoCancellato(const QString &percorso, long long identita)
{
    const QFileInfo info(percorso);
    return cartellaCancellati(info.absolutePath()) + QLatin1Char('/') + info.completeBaseName() +
           QLatin1Char('_') + QString::number(identita) +
           (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
}

DocumentiInCancellazione::DocumentiInCancellazione(long codCliente, long long identita)
    : m_codice(codCliente), m_identita(identita), m_proprio(nomeProprio())
{
}

DocumentiInCancellazione::~DocumentiInCancellazione()
{
    if (m_fatta) return;
    for (const QString &segno : m_segni)
        QFile::remove(segno);
}

std::vector<std::pair<QString, QString>> DocumentiInCancellazione::spostamenti()
{
    std::vector<std::pair<QString, QString>> s;
    m_escluse.clear();
    if (m_codice < 1 || m_identita < 1) return s;
    // Older marks first: what a deleted client left is his, never this client's.
    for (const auto &[cartella, fermi] : risolvi(m_codice))
        m_escluse << cartella;
    long long ora = -1;
    (void)vb::ResumeNext([&] { ora = IdentitaCliente(gDbDati, std::int32_t(m_codice)); });
    // Another client under the code now: nothing there is the client read.
    if (ora != m_identita) return s;
    QStringList documenti;
    for (const QString &percorso : DocumentiCliente(m_codice))
        if (!m_escluse.contains(postoSegni(cartellaDi(percorso)))) documenti << percorso;
    return destinazioni(documenti, m_identita);
}

namespace
{

// Why no deletion of the code may go on, whatever it writes: the folders that may hold his
// documents but whose content cannot be told (what they hold could neither be named nor moved, and
// the next client given the code would meet it). `raggiunti` receives the places of marks of his
// documents' folders that can be told.
QStringList ostacoliCancellazione(long codice, std::map<QString, Posto> *raggiunti)
{
    QStringList irraggiungibili, senzaPosto, fissi, altrui, senzaSegno;
    // Other operators' folders marked since the start are known by their marks too.
    RileggiSegniCartelle();
    // One not taken for its mark says why, as its keys do.
    QStringList senzaIlSegno;
    const auto nota = [&](const QString &cartella) {
        const QString n = QDir::toNativeSeparators(cartella);
        QString motivo = MotivoSegnoCartella(cartella);
        if (motivo.isEmpty() && SegnoDellaCartella(cartella).isEmpty())
            motivo = SegnoDiUnAltroArchivio(cartella);
        if (!motivo.isEmpty()) {
            const QString voce = QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") +
                                 QDir::toNativeSeparators(QDir::cleanPath(cartella)) + QLatin1Char('\n') +
                                 motivo;
            if (!senzaIlSegno.contains(voce)) senzaIlSegno << voce;
        } else if (!irraggiungibili.contains(n)) {
            irraggiungibili << n;
        }
    };
    // A folder the start-up could not prepare (a share down then), or that is not the one prepared
    // (a share dropped since) or this user may not list, may hold his documents all the same.
    for (const auto &[impostazione, percorso, cartella] :
         {std::tuple{gImpostazioneTesti, gPathTesti, CartellaLavoro::Testi},
          std::tuple{gImpostazioneFogli, gPathFogli, CartellaLavoro::Fogli}}) {
        if (!CartellaPreparata(cartella).isEmpty()) continue;
        if (!vb::Trim(percorso).isEmpty())
            nota(QDir::cleanPath(shell::localPath(percorso)));
        else if (!vb::Trim(impostazione).isEmpty())
            nota(impostazione.contains(QLatin1Char('%')) ? CartellaDellOperatore(impostazione, gOperatore)
                                                         : impostazione);
    }
    const CartelleDocumenti cartelle = cartelleDocumenti();
    for (const QString &cartella : cartelle.ignote)
        nota(cartella);
    // An operator's folder whose book cannot be told may hold this book's client's documents: one
    // that cannot be listed, or that holds something under his code. One that can be listed and holds
    // nothing of his cannot hold his documents, whatever its book.
    QStringList ignote;
    const std::vector<std::pair<QString, QString>> operatoriIgnoti =
        cartelleDegliOperatoriInUso() ? operatoriDelLibro().ignoti
                                      : std::vector<std::pair<QString, QString>>{};
    for (const auto &[operatore, voce] : operatoriIgnoti) {
        QStringList sue;
        const auto aggiungi = [&sue](const QString &cartella) {
            if (!sue.contains(QDir::toNativeSeparators(cartella))) sue << QDir::toNativeSeparators(cartella);
        };
        for (const auto &[impostazione, fogli] :
             {std::pair{gImpostazioneTesti, false}, std::pair{gImpostazioneFogli, true}}) {
            QStringList nonNote;
            for (const QString &cartella :
                 cartelleDegliOperatori(impostazione, QString(), {operatore}, &nonNote)) {
                const QStringList suoi = fogli ? documentiNelleCartelle(codice, {cartella}, {})
                                               : documentiNelleCartelle(codice, {}, {cartella});
                if (std::any_of(suoi.begin(), suoi.end(), [](const QString &d) {
                        return shell::presence(d) != shell::Presence::NotThere;
                    }))
                    aggiungi(cartella);
            }
            for (const QString &cartella : nonNote)
                aggiungi(cartella);
        }
        if (!sue.isEmpty())
            ignote << sue.join(QStringLiteral(", ")) + QStringLiteral(" (ARCHIVIO ") + voce +
                          QLatin1Char(')');
    }
    for (const auto &[posto, p] : documentiPerPosto(codice)) {
        // A folder that cannot be reached (a share dropped), or a document in it whose presence
        // cannot be told (a link that cannot be followed), may hold his documents.
        bool raggiunte = true;
        for (const QString &cartella : p.cartelle)
            if (!shell::folderUsable(cartella)) {
                nota(cartella);
                raggiunte = false;
            }
        for (const QString &documento : p.documenti)
            if (shell::presence(documento) == shell::Presence::Unknown) {
                nota(documento);
                raggiunte = false;
            }
        if (!raggiunte) continue;
        // A document there in a folder this user may read but not write could be marked, never
        // moved: the code would stay blocked by a deletion already made.
        // One this user may not take out of a folder he may write (another user's, in a shared folder
        // with the sticky bit) neither.
        for (const QString &documento : p.documenti) {
            if (shell::presence(documento) != shell::Presence::There) continue;
            const QString cartella = QDir::toNativeSeparators(QFileInfo(documento).absolutePath());
            if (!QFileInfo(QFileInfo(documento).absolutePath()).isWritable()) {
                if (!fissi.contains(cartella)) fissi << cartella;
            } else if (!shell::entryMovable(documento) &&
                       !altrui.contains(QDir::toNativeSeparators(documento))) {
                altrui << QDir::toNativeSeparators(documento);
            }
        }
        // A "ClientiCancellati" that leads nowhere (a share away) would hide his mark from the next
        // use, and nothing is made in its place on this side.
        const StatoPosto stato = statoPosto(posto, p.cartelle);
        if (stato == StatoPosto::Irraggiungibile) {
            senzaPosto << vociDelPosto(p.cartelle);
            continue;
        }
        // Where his mark cannot be written (a file in the place of "ClientiCancellati", one this
        // user may not write) the deletion would stop at the mark: it is known now.
        const bool segnabile =
            stato == StatoPosto::Presente
                ? QFileInfo(posto).isWritable()
                : std::any_of(p.cartelle.begin(), p.cartelle.end(), [](const QString &cartella) {
                      const QFileInfo voce(cartellaCancellati(cartella));
                      return !voce.isSymLink() && !voce.exists() && QFileInfo(cartella).isWritable();
                  });
        if (!segnabile && std::any_of(p.documenti.begin(), p.documenti.end(), [](const QString &d) {
                return shell::presence(d) != shell::Presence::NotThere;
            }))
            for (const QString &cartella : p.cartelle)
                if (!senzaSegno.contains(QDir::toNativeSeparators(cartella)))
                    senzaSegno << QDir::toNativeSeparators(cartella);
        if (raggiunti) (*raggiunti)[posto] = p;
    }
    QStringList perche;
    if (!cartelle.baseNonElencata.isEmpty())
        perche << QStringLiteral("CARTELLA BASE NON RAGGIUNGIBILE: ") + cartelle.baseNonElencata +
                      QStringLiteral(" (NON SI PUO' DIRE QUALI OPERATORI LAVORANO SU QUESTO ARCHIVIO)");
    if (!irraggiungibili.isEmpty())
        perche << QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") +
                      irraggiungibili.join(QStringLiteral(", "));
    perche << senzaIlSegno;
    if (!ignote.isEmpty())
        perche << QStringLiteral("CARTELLA DI UN OPERATORE DI CUI NON SI PUO' DIRE SE TIENE DOCUMENTI DI "
                                 "QUESTO ARCHIVIO: ") +
                      ignote.join(QStringLiteral(", "));
    if (!senzaPosto.isEmpty())
        perche << kPostoIrraggiungibile() + QStringLiteral(": ") + senzaPosto.join(QStringLiteral(", "));
    if (!senzaSegno.isEmpty())
        perche << QStringLiteral("IMPOSSIBILE SCRIVERE NELLA CARTELLA ") +
                      QString::fromLatin1(kCartellaClientiCancellati).toUpper() + QStringLiteral(" DI ") +
                      senzaSegno.join(QStringLiteral(", "));
    if (!fissi.isEmpty())
        perche << QStringLiteral("CARTELLA DEI DOCUMENTI IN CUI NON SI PUO' SCRIVERE (I SUOI DOCUMENTI NON "
                                 "POTREBBERO ESSERE SPOSTATI): ") +
                      fissi.join(QStringLiteral(", "));
    if (!altrui.isEmpty())
        perche << QStringLiteral(
                      "DOCUMENTO DI UN ALTRO UTENTE IN UNA CARTELLA CONDIVISA, CHE QUESTO UTENTE NON "
                      "PUO' SPOSTARE: ") +
                      altrui.join(QStringLiteral(", "));
    return perche;
}

} // namespace

QString DocumentiInCancellazione::impedimenti()
{
    if (m_codice < 1 || m_identita < 1) return {};
    return ostacoliCancellazione(m_codice, nullptr).join(QChar(10));
}

QString DocumentiInCancellazione::segna(long long trovata)
{
    if (m_codice < 1 || m_identita < 1) return {};
    if (trovata != m_identita) return QStringLiteral("CLIENTE ") + QString::number(trovata);
    // Looked at again: a place freed since the question may hold a document of his by now.
    m_escluse.clear();
    for (const auto &[posto, fermi] : risolvi(m_codice))
        m_escluse << posto;
    std::map<QString, Posto> posti;
    QStringList perche = ostacoliCancellazione(m_codice, &posti);
    // Nothing is marked while a folder cannot be told: the deletion does not go on.
    if (!perche.isEmpty()) return perche.join(QChar(10));
    QStringList falliti;
    for (const auto &[posto, p] : posti) {
        if (m_escluse.contains(posto)) continue;
        const StatoPosto stato = statoPosto(posto, p.cartelle);
        // Not made yet: made one level only, as a documents' folder's own "ClientiCancellati".
        if (stato == StatoPosto::NonFatto)
            for (const QString &cartella : p.cartelle)
                if (const QFileInfo voce(cartellaCancellati(cartella)); !voce.isSymLink() && !voce.exists())
                    if (QDir().mkdir(voce.filePath())) break;
        const QString segno = posto + QLatin1Char('/') + SeiCifre(m_codice) + QLatin1Char('_') +
                              QString::number(m_identita) + QLatin1Char('_') + m_proprio + kEstensioneSegno;
        QFile file(segno);
        const bool scritto = statoPosto(posto, p.cartelle) == StatoPosto::Presente &&
                             file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (scritto) {
            file.close();
            m_segni << segno;
        } else if (std::any_of(p.documenti.begin(), p.documenti.end(), [](const QString &d) {
                       return shell::presence(d) != shell::Presence::NotThere;
                   })) {
            for (const QString &cartella : p.cartelle)
                falliti << QDir::toNativeSeparators(cartella);
        }
    }
    if (!falliti.isEmpty())
        perche << QStringLiteral("IMPOSSIBILE SCRIVERE NELLA CARTELLA ") +
                      QString::fromLatin1(kCartellaClientiCancellati).toUpper() + QStringLiteral(" DI ") +
                      falliti.join(QStringLiteral(", "));
    return perche.join(QChar(10));
}

QStringList DocumentiInCancellazione::sposta()
{
    m_fatta = true;
    QStringList rimasti;
    // His marks are resolved as any other: the record is gone now.
    const auto posti = documentiPerPosto(m_codice);
    for (const auto &[posto, fermi] : risolvi(m_codice)) {
        const auto p = posti.find(posto);
        const auto segni = segniDi(posto, p == posti.end() ? QStringList() : p->second.cartelle, m_codice);
        // A place gone away since the marks were written holds his mark all the same.
        if (!segni || std::any_of(segni->begin(), segni->end(),
                                  [&](const Segno &s) { return s.identita == m_identita; }))
            rimasti << fermi;
    }
    return rimasti;
}

void SistemaDocumentiCancellati(long codCliente)
{
    (void)risolvi(codCliente);
}

bool DocumentoDisponibile(const ClienteSchermo &cliente, const QString &percorso)
{
    if (cliente.codice <= 0) return false;
    const QStringList fermi = documentiDiUnCancellato(cliente.codice, percorso);
    if (fermi.isEmpty()) return clienteComeLetto(cliente);
    const QString codice = QString::number(cliente.codice);
    // Whether a deleted client left anything there cannot be told: the user is told what is away.
    if (const QString cartella = cartellaDi(percorso);
        statoPosto(postoSegni(cartella), {cartella}) == StatoPosto::Irraggiungibile) {
        forms::MsgBox(
            kPostoIrraggiungibile() + QStringLiteral(": ") + vociDelPosto({cartella}).join(QString()) +
                QChar(10) + QStringLiteral("NESSUN DOCUMENTO DELLA CARTELLA E' USATO PER IL CLIENTE ") +
                codice +
                QStringLiteral(" FINCHE' NON E' RAGGIUNGIBILE: POTREBBE TENERE IL SEGNO DI UN CLIENTE "
                               "CANCELLATO CON LO STESSO CODICE"),
            forms::vbExclamation, shell::programName().toUpper() + QStringLiteral(" -ATTENZIONE"));
        return false;
    }
    forms::MsgBox(QStringLiteral("I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE ") + codice +
                      QStringLiteral(" NON SONO ANCORA STATI SPOSTATI NELLA CARTELLA ") +
                      QString::fromLatin1(kCartellaClientiCancellati).toUpper() + QChar(10) +
                      fermi.join(QChar(10)) + QChar(10) +
                      QStringLiteral("NESSUN DOCUMENTO DELLA CARTELLA E' USATO PER IL CLIENTE ") + codice +
                      QStringLiteral(" FINCHE' NON SONO SPOSTATI"),
                  forms::vbExclamation, shell::programName().toUpper() + QStringLiteral(" -ATTENZIONE"));
    return false;
}

void ApriConApplicativo(QString &tipo, const QString &file, const QString &extra)
{
    ApriConApplicativo(tipo, file, QStringList{extra});
}

void ApriConApplicativo(QString &tipo, const QString &file, const QStringList &altri, FileDaAprire come)
{
    const QString genere = tipo.toUpper();
    QString programma;
    QString voce; // the setting that names the program, when it comes from one
    if (genere == QLatin1String("EXCEL")) {
        programma = LeggiIni(gPathIni, kApplicativi, tipo);
        voce = QStringLiteral("Excel");
    } else if (genere == QLatin1String("SCHEDE")) {
        programma = ProgrammaSchede();
        voce = QStringLiteral("Schede");
    } else {
        programma = tipo;
    }
    programma = shell::localPath(vb::Trim(programma));
    tipo = programma;

    // The file is there: what is missing is a program to open it, and the message says which
    // setting names one. It is worded now: the desktop's opener may give its verdict later, when
    // the current folder a bare name is read from has changed.
    QString testo = programma.isEmpty() ? QString() : programma + QStringLiteral("  NON TROVATO\n\n");
    const QString dove = QDir::toNativeSeparators(QFileInfo(shell::localPath(file)).absoluteFilePath());
    testo += come == FileDaAprire::Scritto
                 ? QStringLiteral("IL FILE  ") + dove +
                       QStringLiteral("  È STATO SCRITTO, MA NESSUN PROGRAMMA LO HA APERTO.")
                 : QStringLiteral("NESSUN PROGRAMMA HA APERTO IL FILE; È IN  ") + dove;
    if (!voce.isEmpty())
        testo += QStringLiteral("\nIL PROGRAMMA CHE APRE QUESTI FILE SI INDICA NELLA VOCE '") + voce +
                 QStringLiteral("' DELLA SEZIONE [") + kApplicativi + QStringLiteral("] DEL FILE ") +
                 QDir::toNativeSeparators(gPathIni);
    const auto nessunProgramma = [testo] { forms::MsgBox(testo); };

    QString prova = programma;
    const bool esiste = !programma.isEmpty() && EsisteFile(prova, kAttributiFile);
    if (!esiste) {
        // No configured program: the desktop opens the file with its default program.
        if (vb::Trim(file).isEmpty())
            forms::MsgBox((programma.isEmpty() ? file : programma) + QStringLiteral("  NON TROVATO"));
        else if (!shell::launcher().openDocument(shell::localPath(file), nessunProgramma))
            nessunProgramma();
        return;
    }
    QStringList argomenti;
    if (!file.isEmpty()) {
        // A name beginning with "-" would be read by the program as one of its options.
        const QString nome = shell::localPath(file);
        argomenti << (nome.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + nome : nome);
    }
    for (const QString &altro : altri)
        if (!altro.isEmpty()) argomenti << altro;
    if (shell::launcher().start(prova, argomenti, QDir::currentPath()) != 0) return;
    if (vb::Trim(file).isEmpty())
        forms::MsgBox(programma + QStringLiteral("  NON TROVATO"));
    else
        nessunProgramma();
}

} // namespace nivaro
