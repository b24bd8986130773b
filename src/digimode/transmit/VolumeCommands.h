#pragma once

#include "digimode/sound/MixerProgram.h"

#include <QAction>
#include <QObject>

class LevelsPanel;
class MixerLevels;
class DigitalWindowFrame;

// The digital window's volume commands: "Output volume..." and "Input
// volume..." open the desktop's mixer on its playback or recording page (the
// output one opens the sound device settings while the window sets the card's
// levels itself), and "Activate sound panel" turns that control on or off.
// "Input volume..." shows in the level strip whenever the window cannot set
// the recording level.
class VolumeCommands : public QObject {
    Q_OBJECT
public:
    VolumeCommands(DigitalWindowFrame& window, MixerLevels& levels, LevelsPanel& panel,
                   MixerProgram mixer = MixerProgram());

    QAction OutputvalumeAction{QStringLiteral("Output volume...")};
    QAction InputvalumeAction{QStringLiteral("Input volume...")};
    QAction Activatedsoundpanel1{QStringLiteral("Activate sound panel")};

    void OutputvalumeActionExecute();
    void InputvalumeActionExecute();
    void Activatedsoundpanel1Click(bool on);
    // The menu check and the strip's button from the stored values: at start
    // and after the sound device settings.
    void ShowStored();

private:
    void StartMixer(MixerProgram::Page page);
    void WatchSoundSettings();

    DigitalWindowFrame& window_;
    MixerLevels& levels_;
    LevelsPanel& panel_;
    MixerProgram mixer_;
};
