#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// What the old platform's system calls answered, on Linux. Each stand-in is named once here and
// used everywhere:
//   Windows folder         -> the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config)
//   Windows user name      -> the login name
//   the program's folder   -> the folder of the executable
//   program settings store -> an INI file in the configuration folder (in place of the registry)
namespace shell
{

// Folders end with "/".
QString configFolder();
QString userName();
QString programFolder();
// The executable's name without folder or extension.
QString programName();
// The product name the program was built under ("NivaroPP").
QString productName();

// Overrides for tests and for installations run from a build tree; an empty text restores the
// system's answer. The configuration folder follows $XDG_CONFIG_HOME.
void setUserName(const QString &name);
void setProgramFolder(const QString &folder);
void setProgramName(const QString &name);

// A path written with Windows separators ("C:\DATI\x") as a local path ("C:/DATI/x"). Every path
// read from an INI file or a database goes through it.
QString localPath(const QString &path);
// The folder with a trailing "/" added when missing; an empty text stays empty.
QString withSeparator(const QString &folder);

// The lock file an office program that has `file` open keeps beside it (".~lock.<name>#").
QString officeLockFile(const QString &file);
// The owner files the other office suite may keep beside a file it has open: "~$<name>", and its
// word processor's shortened form of a long name ("~$" in place of the name's first characters).
QStringList officeOwnerFiles(const QString &file);
// The lock or owner file beside `file` that says an office program has it open; empty when none.
QString officeLockFound(const QString &file);
// Whether an office program has `file` open, by its lock or owner file: a copy written or moved
// meanwhile would be lost, or written back, when the program saves.
bool openInOffice(const QString &file);

// Whether two paths name one file, however each is reached (links, hard links, bind mounts).
bool sameFile(const QString &a, const QString &b);
// The same, told apart from "cannot tell": nullopt when `a` is there (a link too) but cannot be
// followed to a file (a link whose target this machine cannot resolve, a folder it may not enter,
// a share that does not answer), or `b` cannot be read. A name with nothing behind it, in a folder
// that is there, is not `b`.
std::optional<bool> sameFileKnown(const QString &a, const QString &b);
// What a link holds as written (relative or not); empty for anything that is not a link.
QString linkText(const QString &path);

// What the file system answers about a name: there (a link too, whatever it points to), not there
// (nothing by that name, in folders that are there), or it cannot tell (a folder on the way that
// may not be entered, a device that does not answer). "Cannot tell" is never "not there".
enum class Presence { There, NotThere, Unknown };
Presence presence(const QString &path);
// A folder as the folder it is, however it is reached: its device and inode.
struct FolderId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderId &) const = default;
};
// Nothing when `folder` cannot be followed to a folder.
std::optional<FolderId> folderId(const QString &folder);
// The names in a folder, "." and ".." left out; nothing when it cannot be listed (an empty listing
// is a folder that holds nothing, never one that could not be read).
std::optional<QStringList> listFolder(const QString &folder);
// Whether this process's user may enter the folder and, with `list`, list it (a link is followed).
bool folderUsable(const QString &folder, bool list = true);
// Whether this process's user may take the entry `path` (a link itself, not what it leads to) out of
// its folder, renamed or removed: the folder may be written and entered and, when it has the sticky
// bit (a folder shared by several users, mode 1777), the entry or the folder is his own.
bool entryMovable(const QString &path);

// Program settings in place of the registry: value `key` of section `section` of application
// `application`. getSetting returns `fallback` when the value is missing.
QString settingsFile(const QString &application);
bool saveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);
QString getSetting(const QString &application, const QString &section, const QString &key,
                   const QString &fallback = QString());

} // namespace shell
