#pragma once
// A picture of a screen for whoever wants to look at it: saved as <name>.png in the folder named by
// NIVARO_FOTO, when it is set.
#include <QDir>
#include <QWidget>

namespace testclienti
{

inline void fotografa(QWidget &w, const QString &nome)
{
    const QString cartella = qEnvironmentVariable("NIVARO_FOTO");
    if (cartella.isEmpty()) return;
    w.grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

} // namespace testclienti
