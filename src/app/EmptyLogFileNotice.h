#pragma once

#include <QString>
#include <QStringList>

// What the operator is told when the log file was found empty (zero bytes),
// before a new log is offered: that file, and where copies of its logs may
// be, with the copies found there: the ADIF files saved at exit in
// adifFolders and the damaged files Compact and Repair kept beside the log
// file.
QString EmptyLogFileNotice(const QString& logFile, const QStringList& adifFolders);
