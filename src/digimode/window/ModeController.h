#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DigitalWindowHost;
class EngineSettings;
class MmvariEngine;

// The operating mode of the digital-mode window without widgets: an engine
// mode on channel 0, or a rig mode ("SSB", "CW", "FM") worked without the
// engine. Knows the log's names of the engine modes and makes a mode current
// in the engine, the PTT port and the entry panel.
class ModeController {
public:
    ModeController(MmvariEngine& engine, DigitalWindowHost& host, const EngineSettings& settings)
        : engine_(engine), host_(host), settings_(settings) {}

    // The log's mode family of an engine mode (trimmed, case-sensitive); empty when unknown.
    static QString ModeFamilyOf(const QString& engineMode);
    // The family followed by the speed as a whole number ("BPSK31", "QPSK62"); RTTY alone.
    static QString LogModeText(const QString& family, double speed);
    // Speeds are compared as whole numbers, halves to the even neighbour.
    static int SpeedTag(double speed);
    // The mode menu's caption of an engine mode ("BPSK" is shown "BPSK-J") and back.
    static QString MenuCaption(const QString& engineMode);
    static QString EngineModeOf(const QString& caption);
    static bool IsRigMode(const QString& name);
    // The speeds the speed box and the speed menus offer.
    static const QStringList& Speeds();
    // The receive carrier of RTTY keyed by port: the stored correction less 85 Hz.
    static int FskCarrier(int catCorrection);

    QString RigModeText() const { return rigModeText_; }
    QString ModeFamily() const { return modeFamily_; }

    // A mode-menu item: a rig mode is applied at once; an engine mode is put
    // on the active tab's channel, and the engine's answer applies it. True
    // when the window applies the mode now.
    bool ModeItemClick(const QString& caption, int activeTab);
    // The mode other windows ask for. True when the window applies the mode now.
    bool SetModeByName(const QString& name);

    // What a current mode shows.
    struct Shown {
        QString modeText;
        // The mode-menu caption to check.
        QString checkedCaption;
        // The speed-menu tag to check; none in a rig mode.
        std::optional<int> speedTag;
    };
    // Makes the mode current: the PTT port, the FSK carrier, the entry panel's mode.
    Shown Apply(int activeTab);

private:
    MmvariEngine& engine_;
    DigitalWindowHost& host_;
    const EngineSettings& settings_;
    QString rigModeText_;
    QString modeFamily_;
};
