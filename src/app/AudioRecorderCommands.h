#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class OutsideMessageServer;
class StepRegistry;
class QMainWindow;

// The audio recorder's remote in the main window. Its commands go out as
// "AudioRecorder__Message <code>" lines on the outside-program socket; the
// recorder answers "AllAudioRecorder__Message <button> <state>", enabling a
// button. Play keys the transmitter until the recorder enables Play again;
// Stop of the playing ends it at once.
class AudioRecorderCommands : public QObject {
    Q_OBJECT
public:
    AudioRecorderCommands(QMainWindow& window, OutsideMessageServer& messages);

    QAction RecToolButton;       // 1
    QAction RecStopToolButton;   // 2
    QAction PlayToolButton;      // 3
    QAction PlayStopToolButton;  // 4
    QAction PlayPauseToolButton; // 5
    std::array<QAction, 6> Play; // 49..54: the voice files
    QMenu AudiRecorderPM;        // the Play button's drop-down
    QTimer OmniTimer;            // 1 s: ends the transmission once playback has ended

    std::function<void(bool on)> SetPtt;

    void AddSteps(StepRegistry& steps);
    void AudiRecorderPMPopup();
    void RecorderState(int button, bool enabled);

private:
    void Send(int code);
    void PlayToolButtonClick();
    void PlayStopToolButtonClick();

    OutsideMessageServer& messages_;
};
