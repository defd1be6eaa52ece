#pragma once
// The client's own documents kept outside the databases (sheet "XK", card "SK") and the
// configured programs that open them.
#include "common/Impostazioni.h"
#include "ui/ClienteSchermo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace nivaro
{

// The folder the start-up prepared (CartellaPreparata); when it could not, the user is told which
// folder is out of reach and the result is empty: the caller makes, opens and writes nothing.
QString CartellaPronta(CartellaLavoro cartella);

// The client sheet: the sheets folder, "XK", the code in six digits, ".xls"; empty while the
// sheets folder is not prepared.
QString PercorsoFoglioCliente(long codCliente);

struct SchedaCliente {
    QString nome; // "SK", the code in six digits and the extension
    QString tipo; // "EXCEL", "WORD" or "TESTO"
};
// The card's file name and kind from the card program's path.
SchedaCliente NomeSchedaCliente(long codCliente, const QString &programma);

// Opens the client's sheet, offering to create it when missing: `inesistente` is the first line of
// that question, in the caller's words. Nothing without a client. The client is the row the
// screen read: when the row under his code is not that one any more (deleted, or deleted and the
// code given to another), checked again after the question and once the file is made, nothing
// is opened or made, and the user is told. Only a file that is not there is made: one made
// meanwhile (by another copy, for him) is opened as it is, never emptied.
void ApriFoglioCliente(const ClienteSchermo &cliente, const QString &inesistente);
// Opens the client's card in the texts folder, offering to create it when missing; the same way.
void ApriSchedaCliente(const ClienteSchermo &cliente);

// The files a subsystem keeps under a client's code outside the databases (a saved situation's
// names are the situation's own), full paths: those of the deleted client `identita` (his record's
// rowid), saved under the name `nome`; registered once per name by the subsystem. A document list
// names those of one texts folder (`cartellaTesti`, with its separator): each operator's of the book.
using FileDelCliente = std::function<QStringList(long codCliente, const QString &cartellaTesti)>;
using FileDelClienteCancellato =
    std::function<QStringList(long codCliente, long long identita, const QString &nome)>;
void RegistraFileDelCliente(const QString &nome, FileDelClienteCancellato elenco);

// After a client's deletion the program's own files the registered lists name go with him: only
// his, never those another client given the code since has saved. Only entries of those exact
// names in configured (absolute) folders are removed, never a folder, and a link goes without what
// it points to. Returns the files that could not be removed.
QStringList TogliFileCliente(long codCliente, long long identita, const QString &nome);

// The adviser's own documents named by a client's code, full paths whether or not they exist: his
// sheet, his cards, and those the subsystems register (the balance workbook), in this operator's
// folders and, with a "%" in TESTI or FOGLI, in those of every operator who works on this book.
QStringList DocumentiCliente(long codCliente);
void RegistraDocumentiDelCliente(const QString &nome, FileDelCliente elenco);

// A deleted client's documents are kept, not destroyed: each goes into the folder
// "ClientiCancellati" beside it, its name followed by "_" and the client's identity (the rowid of
// his record, never given to another client), so that a later client deleted under the same code
// never meets it: client 57's XK000010.xls becomes ClientiCancellati/XK000010_57.xls. A name
// already taken there gets "_2", "_3"...: the first free one, which the deletion's question names.
inline constexpr const char *kCartellaClientiCancellati = "ClientiCancellati";
QString DocumentoCancellato(const QString &percorso, long long identita);

// A client's deletion and his documents, whatever the moment the program stops. Inside the
// deletion's transaction, once the very row read is found, a mark naming him (code and identity)
// and its writer (a name of its own per deletion) is left in the "ClientiCancellati" folder of each
// folder of his documents, as that folder really is (one shared through a link holds one mark);
// a folder of his documents that cannot be reached, or that the start-up could not prepare, or a
// "ClientiCancellati" that leads nowhere, stops the deletion. A place of marks that cannot be
// listed is never taken for one without marks: the code's documents there wait until it is back. After the
// commit his documents are moved there (not one open in its program) and the marks naming him removed. A
// deletion that does not happen removes only the marks it wrote itself. A mark is resolved
// (SistemaDocumentiCancellati) only when its client's record is gone and he may have held the code: an
// identity above any ever given, or above that of the client holding the code now (who held it before), never
// held it, and the mark is let be.
class DocumentiInCancellazione
{
  public:
    // `identita`: the record the screen read, the only one whose documents are named and moved.
    DocumentiInCancellazione(long codCliente, long long identita);
    // The marks this deletion wrote, of a deletion that did not happen, go.
    ~DocumentiInCancellazione();
    DocumentiInCancellazione(const DocumentiInCancellazione &) = delete;
    DocumentiInCancellazione &operator=(const DocumentiInCancellazione &) = delete;

    // The documents there are, each with where it is moved: what the deletion's question names.
    // The marks deleted clients left under the code are resolved first; nothing is named when the
    // client now under the code is not the record read, nor in a folder still holding a deleted
    // client's documents.
    std::vector<std::pair<QString, QString>> spostamenti();
    // Why the deletion cannot go on, in the user's words, before it is asked for: the folders that
    // may hold his documents but whose content cannot be told (not the folder the start-up
    // prepared, one this user may not enter or list, a base folder whose operators cannot be
    // listed, a link that cannot be followed). Empty: nothing stops it now (the marks may yet).
    QString impedimenti();
    // In the deletion's transaction, once it found the record `trovata` as read: the marks. One
    // mark per "ClientiCancellati" folder as it really is (two documents' folders may share one
    // through a link). Returns why the deletion must not go on, in the user's words: the folders
    // holding a document of his where no mark could be written, those of his documents that cannot
    // be reached (a share dropped: what they hold cannot be told, nor moved later), or, when
    // `trovata` is not the record named, that record. Empty: the deletion may go on.
    QString segna(long long trovata);
    QString segna() { return segna(m_identita); }
    // After the commit: his documents moved aside and the marks removed. Returns the documents
    // that could not be moved, each with why (open in its program, a folder in the way...): they
    // stay marked, and nothing under the code is used until they move.
    QStringList sposta();

  private:
    long m_codice;
    long long m_identita;
    QString m_proprio; // this deletion's own mark name
    QStringList m_segni;
    QStringList m_escluse; // folders still holding an earlier deleted client's documents
    bool m_fatta = false;
};

// Before a document named by a client's code is opened, filled or listed: the documents a deleted
// client left under the code (the program stopped between his deletion and their move) are moved
// aside first, so that the client now holding the code never meets them.
void SistemaDocumentiCancellati(long codCliente);

// Before `percorso`, a document named by the client's code, is used for him: the client is still
// the row read (else the user is told he was deleted), and the marks deleted clients left under
// the code are resolved; while a deleted client's documents are still in its folder (their move
// failed), none of that folder's documents named by the code may be opened, listed, written or
// created, and the user is told which are in the way and why. False: nothing may be done.
bool DocumentoDisponibile(const ClienteSchermo &cliente, const QString &percorso);

// What the box says of the file when no program opened it: just written, or there already.
enum class FileDaAprire { Scritto, Esistente };
// Starts the program of the kind ("Excel", "Schede", or a program's path) on the file with one
// extra argument; with no such program the desktop's default program for the file opens it. The
// kind receives the program resolved.
void ApriConApplicativo(QString &tipo, const QString &file, const QString &extra);
// The same with further files, each its own argument; empty ones are left out.
void ApriConApplicativo(QString &tipo, const QString &file, const QStringList &altri,
                        FileDaAprire come = FileDaAprire::Scritto);

} // namespace nivaro
