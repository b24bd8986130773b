#pragma once

#include <QDateTime>
#include <QString>

// Names and messages for the files the award windows write for the operator.
namespace AwardOutputFiles {

// folder + prefix + the time to the minute + extension; when that file exists,
// "_2", "_3" ... before the extension, so no export overwrites an earlier one.
QString UniquePath(const QString& folder, const QString& prefix, const QDateTime& now, const QString& extension);

// What the operator is told when no program opened the written file.
QString NoProgramOpens(const QString& path);

} // namespace AwardOutputFiles
