#pragma once

#include "station/automation/ExtUtilFile.h"

#include <functional>

// Starts a Tools menu program in its folder, without a shell, unless a
// process of that executable already runs.
namespace ToolLauncher {

using RunningCheck = std::function<bool(const QString& exeName)>;

// True when the program was started.
bool Run(const ExtUtilRecord& record, const RunningCheck& isRunning);
bool Run(const ExtUtilRecord& record);
// Every auto-start program, from the last record to the first.
void StartAutoStartTools(const QList<ExtUtilRecord>& records, const RunningCheck& isRunning);

} // namespace ToolLauncher
