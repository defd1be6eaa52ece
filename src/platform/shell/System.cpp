/*
 * Answers questions about the user, the running program and the file system through POSIX calls
 * and Qt, and keeps per-application settings in INI files. The file checks build on one another:
 * the lock and owner names feed one search, and a folder's identity check comes before its access
 * check. Several checks return an optional or a three-way answer, so that a failed system call
 * stays distinct from a plain no. The user and program names and the program folder can be
 * overridden through file-level variables, which are consulted before the system on each call.
 * Settings paths start from the configuration folder, which is worked out anew each time.
 */
#include "platform/shell/System.h"

#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell
{

namespace
{

QString g_userName;
QString g_programFolder;
QString g_programName;

QString executablePath()
{
    // Qt knows the executable's path only once the application object exists; before that, the
    // kernel's link to the running program is resolved instead.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString officeLockFile(const QString &file)
{
    const QFileInfo info(file);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

QStringList officeOwnerFiles(const QString &file)
{
    const QFileInfo info(file);
    const QString prefix = info.absolutePath() + QStringLiteral("/~$");
    QStringList owners{prefix + info.fileName()};
    // The word processor's own: a name of seven characters loses its first one, a longer one its
    // first two ("SK000005.doc" -> "~$000005.doc").
    const qsizetype base = info.completeBaseName().size();
    // A base name of seven characters, as in "ABCDEFG.doc", gives "~$BCDEFG.doc"; with fewer than
    // seven only the full form is listed.
    if (base >= 7) owners << prefix + info.fileName().mid(base >= 8 ? 2 : 1);
    return owners;
}

QString officeLockFound(const QString &file)
{
    for (const QString &lock : QStringList{officeLockFile(file)} + officeOwnerFiles(file)) {
        const QFileInfo info(lock);
        // exists() follows links, so a lock that is a link leading nowhere is caught only by
        // isSymLink().
        if (info.exists() || info.isSymLink()) return lock;
    }
    return QString();
}

bool openInOffice(const QString &file)
{
    return !officeLockFound(file).isEmpty();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    // False covers both "different files" and "one of them could not be read"; sameFileKnown keeps
    // the two apart.
    if (a.isEmpty() || b.isEmpty() || ::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<bool> sameFileKnown(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    if (a.isEmpty() || b.isEmpty() || ::stat(QFile::encodeName(b).constData(), &sb) != 0) return std::nullopt;
    const QByteArray nome = QFile::encodeName(a);
    if (::stat(nome.constData(), &sa) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // errno still belongs to the failed stat of `a` here, so no other call may come between them.
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    // A link leading nowhere is there all the same; so is a folder on the way that leads nowhere.
    if (::lstat(nome.constData(), &sa) == 0) return std::nullopt;
    const QByteArray sopra = QFile::encodeName(QFileInfo(a).absolutePath());
    if (::stat(sopra.constData(), &sa) == 0) return false;
    // The errno test must stay on the left: it reads the result of the stat above, which lstat
    // would overwrite. A parent that lstat still finds is a link leading nowhere, so the answer
    // stays unknown.
    return errno == ENOENT && ::lstat(sopra.constData(), &sa) != 0 ? std::optional<bool>(false)
                                                                   : std::nullopt;
}

Presence presence(const QString &path)
{
    struct stat st {
    };
    if (path.isEmpty()) return Presence::NotThere;
    // lstat does not follow a final link, so a broken link counts as there.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return Presence::There;
    return errno == ENOENT || errno == ENOTDIR ? Presence::NotThere : Presence::Unknown;
}

std::optional<FolderId> folderId(const QString &folder)
{
    struct stat st {
    };
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

std::optional<QStringList> listFolder(const QString &folder)
{
    if (folder.isEmpty()) return std::nullopt;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return std::nullopt;
    QStringList names;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end;
        // clearing it before each call is what tells them apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) break;
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
    }
    // Taken before closedir, which may change errno itself.
    const bool failed = errno != 0;
    ::closedir(dir);
    if (failed) return std::nullopt;
    return names;
}

bool folderUsable(const QString &folder, bool list)
{
    if (!folderId(folder)) return false;
    const QByteArray name = QFile::encodeName(folder);
    // Execute permission alone lets a process reach names it already knows; listing them needs
    // read permission too.
    if (::access(name.constData(), list ? R_OK | X_OK : X_OK) != 0) return false;
    if (!list) return true;
    DIR *dir = ::opendir(name.constData());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

bool entryMovable(const QString &path)
{
    struct stat voce {
    }, cartella{};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &voce) != 0) return false;
    const QByteArray sopra = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(sopra.constData(), &cartella) != 0 || ::access(sopra.constData(), W_OK | X_OK) != 0)
        return false;
    // Without the sticky bit, write and enter permission on the folder are enough, whoever owns
    // the entry.
    if (!(cartella.st_mode & S_ISVTX)) return true;
    // Root may take anything out of a sticky folder.
    const uid_t io = ::geteuid();
    return io == 0 || voce.st_uid == io || cartella.st_uid == io;
}

QString linkText(const QString &path)
{
    QByteArray testo(4096, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(path).constData(), testo.data(), std::size_t(testo.size()));
    // readlink returns -1 for anything but a link and cuts a long target without saying so; a
    // completely filled buffer may be such a cut, so it gives an empty text too.
    return n <= 0 || n >= testo.size() ? QString() : QFile::decodeName(testo.left(n));
}

QString localPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString configFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative $XDG_CONFIG_HOME is ignored. cleanPath drops surplus slashes before one is added
    // back: "/home/u/cfg//" becomes "/home/u/cfg/".
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return withSeparator(QDir::cleanPath(xdg));
    return withSeparator(QDir::homePath() + QStringLiteral("/.config"));
}

QString userName()
{
    if (!g_userName.isEmpty()) return g_userName;
    // The account of the effective user id comes first; the environment, which can be set to
    // anything, is only the fallback.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("LOGNAME", qEnvironmentVariable("USER"));
}

QString programFolder()
{
    if (!g_programFolder.isEmpty()) return g_programFolder;
    return withSeparator(QFileInfo(executablePath()).absolutePath());
}

QString programName()
{
    if (!g_programName.isEmpty()) return g_programName;
    return QFileInfo(executablePath()).completeBaseName();
}

QString productName()
{
    return QStringLiteral("NivaroPP");
}

void setUserName(const QString &name)
{
    g_userName = name;
}
void setProgramFolder(const QString &folder)
{
    // An empty folder stays empty here, which is what lets it cancel the override.
    g_programFolder = withSeparator(folder);
}
void setProgramName(const QString &name)
{
    g_programName = name;
}

QString settingsFile(const QString &application)
{
    return configFolder() + application + QStringLiteral("/settings.ini");
}

bool saveSetting(const QString &application, const QString &section, const QString &key, const QString &value)
{
    const QString file = settingsFile(application);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    return ini::writeString(file, section, key, value);
}

QString getSetting(const QString &application, const QString &section, const QString &key,
                   const QString &fallback)
{
    // The fallback replaces only an absent value; an empty text that was found is returned as it
    // is.
    return ini::rawValue(settingsFile(application), section, key).value_or(fallback);
}

} // namespace shell
