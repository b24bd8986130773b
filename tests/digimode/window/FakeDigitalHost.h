/*
 * A test double that lets a test steer the digital-mode window and then inspect what the window
 * asked for. Public fields feed the getters, and most setters append to a list or raise a counter,
 * so both the order and the number of calls can be compared. The stores, speech engine and dialogs
 * are handed out by reference or pointer into this object, so it has to outlive the window that
 * uses it.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "data/settings/TIni.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/SpeechEngine.h"
#include "widgets/FormStorage.h"

#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The rest of the program as the digital-mode window sees it: stores in a
// temporary folder, an entry mode and a rig whose values the test sets.
class FakeDigitalHost : public DigitalWindowHost {
public:
    // Runs after all members are built, so both the folder and the ini object exist when the path
    // is set.
    FakeDigitalHost() { ini.SetFilename(folder.filePath(QStringLiteral("vornik.INI"))); }

    // Must stay declared before storage, whose initializer takes a path from it. Members die in
    // reverse order, so the folder is removed last, after the stores that lie in it.
    QTemporaryDir folder;
    FormStorage storage{folder.filePath(QStringLiteral("registry.ini"))};
    TIni ini;
    QString mode = QStringLiteral("SSB");
    QStringList modes;         // every mode handed to the entry
    QList<int> frequencies;    // every frequency handed to the entry
    int logFrequency = 0;
    int logFrequencyTenHz = 0;
    bool cat = false;
    int rigFrequency = 0;
    int rigMode = 0;
    bool digInYaesu = false;
    QList<int> tunedTo;
    SpeechEngine speech{SpeechEngine::Output::Synthesis};
    QList<int> recorderMessages;
    QList<int> icomPowers;
    int lptOff = 0;
    QString time = QStringLiteral("12:34:56");
    ScriptedDialogs dialogs;
    QStringList lastQsos;
    std::optional<double> masterVolume; // none: the system offers no master volume
    int opened = 0;
    int closed = 0;

    FormStorage& Storage() override { return storage; }
    TIni& MainIni() override { return ini; }
    QString EntryMode() const override { return mode; }
    // Unlike the rig setters, this one feeds back: EntryMode returns the new mode from now on.
    void SetEntryMode(const QString& m) override {
        mode = m;
        modes << m;
    }
    void FrequencyChanged(int hz) override { frequencies << hz; }
    void SetLogFrequency(int hundredHz, int tenHz) override {
        logFrequency = hundredHz;
        logFrequencyTenHz = tenHz;
    }
    bool CatActive() const override { return cat; }
    int RigFrequency() const override { return rigFrequency; }
    int RigMode() const override { return rigMode; }
    bool DigModeInYaesu() const override { return digInYaesu; }
    // Recorded only. RigFrequency keeps returning what the test put into rigFrequency, so a rig
    // that follows the request has to be played by the test.
    void SetRigFrequency(int hz) override { tunedTo << hz; }
    void SetIcomPower(int power) override { icomPowers << power; }
    void LptPttOff() override { ++lptOff; }
    QString MainTimeText() const override { return time; }
    QStringList LastQsoLines() const override { return lastQsos; }
    void AudioRecorderMessage(int wParam) override { recorderMessages << wParam; }
    SpeechEngine& Speech() override { return speech; }
    OperatorDialogs* Dialogs() override { return &dialogs; }
    std::optional<double> MasterVolumeScalar() override { return masterVolume; }
    void WindowOpened() override { ++opened; }
    void WindowClosed() override { ++closed; }
};
