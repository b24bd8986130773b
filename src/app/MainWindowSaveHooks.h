#pragma once

#include "logbook/entry/PluggedSaveHooks.h"

// The save hooks now belong to the log's module; the old name stays for the code that still uses it.
using MainWindowSaveHooks = PluggedSaveHooks;
