#pragma once
// The desktop's type registry (xdg-mime) and opener (xdg-open) replaced, while one lives, by
// scripts first on the PATH, so that the real launcher's choices can be watched: which program the
// registry names for a type, how the opener ends, and when.
#include "support/TempDir.h"

#include <QByteArray>
#include <QStringList>

namespace testsupport
{

class ScrivaniaFinta
{
  public:
    ScrivaniaFinta();
    ~ScrivaniaFinta();
    ScrivaniaFinta(const ScrivaniaFinta &) = delete;
    ScrivaniaFinta &operator=(const ScrivaniaFinta &) = delete;

    // What "xdg-mime query default" prints for every type (a desktop entry, or nothing) and its
    // exit code.
    void programmaDelTipo(const QByteArray &voce, int codice = 0);
    // A registry that never answers (a desktop service it waits for that hangs): each question is
    // written down, and what it started to wait for is left running, its id in `aiutanteDelRegistro`.
    void registroMuto();
    QStringList domandeAlRegistro() const;
    qint64 aiutanteDelRegistro() const;
    // The opener's exit code; a held opener waits, before it ends, until `rilascia`.
    void opener(int codice, bool trattenuto = false);
    void rilascia();
    // The addresses handed to the opener, in order.
    QStringList aperti() const;
    // Lets events run until the launcher has heard every opener's verdict; false if that never
    // came (the bound is only there so that a fault fails the test instead of hanging it).
    static bool attendiVerdetti();

  private:
    TempDir m_dir;
    QByteArray m_path;
};

} // namespace testsupport
