/*
 * Builds a toolbar whose actions send numeric codes to an outside audio recorder, and lets the
 * recorder's answers enable or disable the buttons. Play also keys the transmitter through SetPtt
 * and starts a timer; the timer watches the Play button's enabled state, which the recorder sets,
 * to learn that playback is over. Stop of the playing unkeys without waiting for that answer.
 */
#include "app/AudioRecorderCommands.h"

#include "app/StepSequence.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/settings/TIni.h"
#include "platform/OutsideMessageServer.h"

#include <QMainWindow>
#include <QToolBar>

namespace {

// Sent once by the start-up step that AddSteps registers, not by a button.
constexpr int HelloCode = 9999;
// Voice file n has code 48 + n, so Play[0] sends 49 and Play[5] sends 54.
constexpr int FirstVoiceFileCode = 49;

} // namespace

AudioRecorderCommands::AudioRecorderCommands(QMainWindow& window, OutsideMessageServer& messages)
    : QObject(&window), messages_(messages) {
    struct Button {
        QAction& Action;
        const char* Name;
        const char* Hint;
        int Code;
    };
    const Button buttons[] = {{RecToolButton, "RecToolButton", "Record", 1},
                              {RecStopToolButton, "RecStopToolButton", "Stop", 2},
                              {PlayToolButton, "PlayToolButton", "Play", 3},
                              {PlayStopToolButton, "PlayStopToolButton", "Stop", 4},
                              {PlayPauseToolButton, "PlayPauseToolButton", "Pause", 5}};
    auto* toolbar = window.addToolBar(QStringLiteral("Audio recorder"));
    toolbar->setObjectName(QStringLiteral("AudioRecorderBar"));
    for (const Button& button : buttons) {
        button.Action.setObjectName(QLatin1String(button.Name));
        button.Action.setText(QLatin1String(button.Hint));
        button.Action.setToolTip(QLatin1String(button.Hint));
        toolbar->addAction(&button.Action);
    }
    connect(&RecToolButton, &QAction::triggered, this, [this] { Send(1); });
    connect(&RecStopToolButton, &QAction::triggered, this, [this] { Send(2); });
    connect(&PlayToolButton, &QAction::triggered, this, &AudioRecorderCommands::PlayToolButtonClick);
    connect(&PlayStopToolButton, &QAction::triggered, this, &AudioRecorderCommands::PlayStopToolButtonClick);
    connect(&PlayPauseToolButton, &QAction::triggered, this, [this] { Send(5); });
    for (int i = 0; i < int(Play.size()); ++i) {
        Play[size_t(i)].setObjectName(QStringLiteral("Play%1").arg(i + 1));
        Play[size_t(i)].setText(QStringLiteral("Play file %1").arg(i + 1));
        AudiRecorderPM.addAction(&Play[size_t(i)]);
        connect(&Play[size_t(i)], &QAction::triggered, this, [this, i] { Send(FirstVoiceFileCode + i); });
    }
    PlayToolButton.setMenu(&AudiRecorderPM);
    connect(&AudiRecorderPM, &QMenu::aboutToShow, this, &AudioRecorderCommands::AudiRecorderPMPopup);
    // The timer runs only between Play and the end of the transmission. A tick that finds Play
    // enabled ends it, even the first one after a second, so the recorder has to report Play
    // disabled before then for the transmission to last.
    OmniTimer.setInterval(1000);
    connect(&OmniTimer, &QTimer::timeout, this, [this] {
        if (!PlayToolButton.isEnabled())
            return;
        OmniTimer.stop();
        if (SetPtt)
            SetPtt(false);
    });
    connect(&messages, &OutsideMessageServer::AudioRecorderState, this, &AudioRecorderCommands::RecorderState);
}

void AudioRecorderCommands::AddSteps(StepRegistry& steps) {
    steps.Add(StartupPlace::AudioRecorder, [this] { Send(HelloCode); });
}

void AudioRecorderCommands::Send(int code) {
    messages_.Broadcast("AudioRecorder__Message " + QByteArray::number(code));
}

void AudioRecorderCommands::PlayToolButtonClick() {
    Send(3);
    // SetPtt is optional: while nobody has set it, playback runs without keying.
    if (SetPtt)
        SetPtt(true);
    OmniTimer.start();
}

void AudioRecorderCommands::PlayStopToolButtonClick() {
    Send(4);
    // Stopped here so that no later tick unkeys a transmission begun by other means.
    OmniTimer.stop();
    if (SetPtt)
        SetPtt(false);
}

void AudioRecorderCommands::AudiRecorderPMPopup() {
    // The file is read anew at each opening of the menu, so the entries follow names changed while
    // the program runs.
    TIni ini;
    ini.SetFilename(QStringLiteral("AudioRecorder.ini"));
    for (int i = 0; i < int(Play.size()); ++i)
        Play[size_t(i)].setText(QStringLiteral("Play: ") +
                                ini.ReadString(QStringLiteral("TAudioRecorderVORNIK"),
                                               QStringLiteral("PlayFileName%1").arg(i + 1), {}));
}

void AudioRecorderCommands::RecorderState(int button, bool enabled) {
    // The order must follow the button codes, since the number indexes this array: 3 gives
    // actions[2], which is Play. The number comes from outside the program, so one beyond 1 to 5
    // is ignored.
    QAction* const actions[] = {&RecToolButton, &RecStopToolButton, &PlayToolButton, &PlayStopToolButton,
                                &PlayPauseToolButton};
    if (button >= 1 && button <= 5)
        actions[button - 1]->setEnabled(enabled);
}
