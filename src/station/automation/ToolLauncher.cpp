#include "station/automation/ToolLauncher.h"

#include "platform/ProcessHelpers.h"

#include <QProcess>

namespace ToolLauncher {

bool Run(const ExtUtilRecord& record, const RunningCheck& isRunning) {
    if (record.Path.isEmpty() || isRunning(record.Path))
        return false;
    return QProcess::startDetached(record.Path, {}, record.Folder);
}

bool Run(const ExtUtilRecord& record) {
    return Run(record, [](const QString& path) { return IsProgramFileRunning(path); });
}

void StartAutoStartTools(const QList<ExtUtilRecord>& records, const RunningCheck& isRunning) {
    for (auto record = records.crbegin(); record != records.crend(); ++record) {
        if (record->AutoStart)
            Run(*record, isRunning);
    }
}

} // namespace ToolLauncher
