#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// The data folder, where the program keeps its databases and data files:
// $VORNIK_HOME, else $XDG_DATA_HOME/vornik (~/.local/share/vornik). Every data
// file name of the program is relative to it.
namespace DataFolder {

// Absolute path of the data folder, with a trailing '/'.
QString Path();

// Absolute path of the registry-store folder ($XDG_CONFIG_HOME/vornik), trailing '/'.
QString ConfigPath();

// Folder of the shipped defaults (share/vornik) the data folder is seeded from.
QString SharePath();

// Turns a file name as settings and data files hold it, with backslashes and in
// any case ("DB\\DB.mdb", "db\\Province.xml"), into an absolute path in the data
// folder: backslashes become '/', and each existing component is matched
// case-insensitively. An absolute name is only normalised.
QString Resolve(const QString& name);

// Creates the data folder when it is missing and copies every shipped file that
// it does not have yet. Never overwrites a file of the user. Returns false when
// the folder cannot be created. A file that cannot be copied (a full disk, a
// folder in the way) is left out and named in `missing`, relative to the data
// folder, so the caller can tell the user. What it creates only the user can
// read: the logs are nobody else's business. Folders and files that already
// exist keep their modes (the user may have chosen to share them); a data
// folder open to others is reported in the log.
bool EnsureSeeded(QString* error = nullptr, QStringList* missing = nullptr);

// Creates the folder and its missing parents, each new one accessible to the
// user only (0700). True when the folder exists afterwards.
bool MakePrivatePath(const QString& path);

// The mode of every file the program creates: the user's alone (0600).
QFileDevice::Permissions PrivateFilePermissions();

// Creates an empty file only the user can read and write (0600). False when
// the file already exists or cannot be made.
bool CreatePrivateFile(const QString& path);

// Why a file at `path` cannot be written when the cause is its folder: a
// read-only mount or a folder this user may not write. Names the data folder
// when the folder is in it and it is read-only as a whole ("The data folder
// … is read-only."); empty when the folder can be written.
QString ReadOnlyCause(const QString& path);
// The message of a failed write to `path`, with that cause on a line of its own when there is one.
QString WithReadOnlyCause(const QString& message, const QString& path);

} // namespace DataFolder
