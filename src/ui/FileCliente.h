#pragma once
// The client's own documents kept outside the databases (sheet "XK", card "SK") and the
// configured programs that open them.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace nivaro
{

// The client sheet: the sheets folder, "XK", the code in six digits, ".xls".
QString PercorsoFoglioCliente(long codCliente);

struct SchedaCliente {
    QString nome; // "SK", the code in six digits and the extension
    QString tipo; // "EXCEL", "WORD" or "TESTO"
};
// The card's file name and kind from the card program's path.
SchedaCliente NomeSchedaCliente(long codCliente, const QString &programma);

// Opens the client's sheet, offering to create it when missing: `inesistente` is the first line of
// that question, in the caller's words. Nothing without a client.
void ApriFoglioCliente(long codCliente, const QString &inesistente);
// Opens the client's card in the texts folder, offering to create it when missing.
void ApriSchedaCliente(long codCliente);

// The files a subsystem keeps under a client's code outside the databases (a saved situation's
// names are the situation's own), full paths; registered once per name by the subsystem.
using FileDelCliente = std::function<QStringList(long codCliente)>;
void RegistraFileDelCliente(const QString &nome, FileDelCliente elenco);

// After a client's deletion the program's own files the registered lists name go with him.
// Only entries of those exact names in configured (absolute) folders are removed, never a folder,
// and a link goes without what it points to. Returns the files that could not be removed.
QStringList TogliFileCliente(long codCliente);

// The adviser's own documents named by a client's code, full paths whether or not they exist: his
// sheet, his cards, and those the subsystems register (the balance workbook).
QStringList DocumentiCliente(long codCliente);
void RegistraDocumentiDelCliente(const QString &nome, FileDelCliente elenco);

// A deleted client's documents are kept, not destroyed: each goes into the folder
// "ClientiCancellati" beside it, its name followed by "_" and the client's identity (the rowid of
// his record, never given to another client), so that a later client deleted under the same code
// never meets it: client 57's XK000010.xls becomes ClientiCancellati/XK000010_57.xls.
inline constexpr const char *kCartellaClientiCancellati = "ClientiCancellati";
QString DocumentoCancellato(const QString &percorso, long long identita);

// A client's deletion and his documents, whatever the moment the program stops. Before the
// deletion's transaction a mark naming him (code and identity) is left in the "ClientiCancellati"
// folder of each folder of his documents; after its commit his documents are moved there and the
// marks removed. A mark whose client's record is gone says the deletion was committed: whoever
// next uses a document under the code (SistemaDocumentiCancellati) moves his documents aside
// first. A mark whose client still exists (a deletion not made) names a client still there.
class DocumentiInCancellazione
{
  public:
    DocumentiInCancellazione(long codCliente, long long identita);
    // The marks of a deletion that did not happen go.
    ~DocumentiInCancellazione();
    DocumentiInCancellazione(const DocumentiInCancellazione &) = delete;
    DocumentiInCancellazione &operator=(const DocumentiInCancellazione &) = delete;

    // The documents there are, each with where it is moved: what the deletion's question names.
    std::vector<std::pair<QString, QString>> spostamenti() const;
    // Before the deletion's transaction: the marks. Returns the folders holding a document of his
    // where no mark could be written: the deletion must not go on.
    QStringList segna();
    // After the commit: his documents moved aside and the marks removed. Returns the documents
    // that could not be moved (they stay marked: the next use moves them).
    QStringList sposta();

  private:
    long m_codice;
    long long m_identita;
    QStringList m_segni;
    bool m_fatta = false;
};

// Before a document named by a client's code is opened, filled or listed: the documents a deleted
// client left under the code (the program stopped between his deletion and their move) are moved
// aside first, so that the client now holding the code never meets them.
void SistemaDocumentiCancellati(long codCliente);

// Starts the program of the kind ("Excel", "Schede", or a program's path) on the file with one
// extra argument; with no such program the desktop's default program for the file opens it. The
// kind receives the program resolved.
void ApriConApplicativo(QString &tipo, const QString &file, const QString &extra);
// The same with further files, each its own argument; empty ones are left out.
void ApriConApplicativo(QString &tipo, const QString &file, const QStringList &altri);

} // namespace nivaro
