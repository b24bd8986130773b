#pragma once

#include <QString>

// What a JT65-HF program's station settings (station1.xml) tell: where its
// logs are and the station call as it sends it.
struct Jt65hfSettings {
    QString LogPath;     // the text log: csvPath and "JT65hf-log.csv"
    QString LogAdifPath; // the ADIF log; empty when it cannot be known
    QString Call;        // with its add-on prefix and suffix
};

struct Jt65hfSettingsRead {
    Jt65hfSettings Settings;
    // Shown in an error box captioned "Error"; empty when all went well.
    QString Error;
};

// The folder holding the program's per-user settings: for a program inside
// a Wine prefix (".../drive_c/...") that prefix's local application data of
// the user, else the local application data of this system.
QString Jt65hfAppDataFolder(const QString& programPath);

// Reads the settings file that belongs to the program file's name, from
// appDataFolder. language 1 gives the Russian error texts.
Jt65hfSettingsRead ReadJt65hfSettings(const QString& programPath, const QString& appDataFolder, int language);
