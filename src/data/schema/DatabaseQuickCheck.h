#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

// SQLite's quick check of a database file, on a connection of its own, so it
// can run on a worker thread while the program uses the file.
namespace DatabaseQuickCheck {

// What the check found wrong, at most `most` lines; empty for a sound file and
// when `stop` turned true before the check was done.
QStringList Problems(const QString& path, const std::atomic_bool& stop, int most = 5);

} // namespace DatabaseQuickCheck
