#pragma once

#include "station/automation/ExtUtilFile.h"

#include <functional>

// Starts a Tools menu program in its folder, without a shell, unless a
// process of that program file (or of a script's interpreter running it)
// already runs.
namespace ToolLauncher {

// Given the program file's path.
using RunningCheck = std::function<bool(const QString& path)>;

// True when the program was started.
bool Run(const ExtUtilRecord& record, const RunningCheck& isRunning);
bool Run(const ExtUtilRecord& record);
// Every auto-start program, from the last record to the first.
void StartAutoStartTools(const QList<ExtUtilRecord>& records, const RunningCheck& isRunning);

} // namespace ToolLauncher
