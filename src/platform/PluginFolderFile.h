#pragma once

#include <QString>

// The library fileName of the plug-in folder, resolved (links followed), when
// the name is a plain file name and the resolved file stays in the folder;
// empty otherwise. Plug-ins are loaded by this absolute path only, never by a
// bare name the loader would search for on the library path.
QString PluginFolderFile(const QString& folder, const QString& fileName);
