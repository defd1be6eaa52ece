#pragma once
// The client's own documents kept outside the databases (sheet "XK", card "SK") and the
// configured programs that open them.
#include <QString>
#include <QStringList>
#include <functional>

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

// After a client's deletion his sheet, his cards and the files the registered lists name go with
// him: the next client given his code must not open them. Only entries of those exact names in
// configured (absolute) folders are removed, never a folder, and a link goes without what it
// points to. Returns the files that could not be removed.
QStringList TogliFileCliente(long codCliente);

// Starts the program of the kind ("Excel", "Schede", or a program's path) on the file with one
// extra argument; with no such program the desktop's default program for the file opens it. The
// kind receives the program resolved.
void ApriConApplicativo(QString &tipo, const QString &file, const QString &extra);
// The same with further files, each its own argument; empty ones are left out.
void ApriConApplicativo(QString &tipo, const QString &file, const QStringList &altri);

} // namespace nivaro
