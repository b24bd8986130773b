/*
 * Chooses between a rig mode and an engine mode and brings the PTT port, carrier and entry panel
 * into line with it. ModeItemClick and SetModeByName record the choice; when they return true the
 * window is to call Apply at once, otherwise the engine's mode event leads there. A non-empty
 * rigModeText_ makes Apply take the rig branch, so it must be right before the engine is given a
 * new mode.
 */
#include "digimode/window/ModeController.h"

#include "digimode/MmvariEngine.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/EngineSettings.h"

#include <cmath>
#include <cstdlib>

QString ModeController::ModeFamilyOf(const QString& engineMode) {
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"GMSK", "GMSK"},   {"FSK", "FSK"},     {"FSK-W", "FSK-W"}, {"BPSK", "BPSK"},
        {"bpsk", "BPSK"},   {"qpsk-L", "QPSK"}, {"qpsk-U", "QPSK"}, {"rtty-L", "RTTY"},
        {"rtty-U", "RTTY"}, {"mfsk-L", "MFSK"}, {"mfsk-U", "MFSK"}};
    // The table is matched with case, because "BPSK" and "bpsk" are separate engine modes that
    // share one family.
    const QString name = engineMode.trimmed();
    for (const auto& [mode, family] : kFamilies)
        if (name == QLatin1String(mode))
            return QString::fromLatin1(family);
    return {};
}

QString ModeController::LogModeText(const QString& family, double speed) {
    if (family == QLatin1String("RTTY"))
        return family;
    // MFSK's names round the baud rate up: 15.625 is MFSK16, 31.25 MFSK32.
    const int tag = family == QLatin1String("MFSK") ? int(std::ceil(speed)) : SpeedTag(speed);
    // Pads to at least two digits. BPSK at 62.5 gives BPSK62, because the tie goes to the even
    // number.
    return family + QStringLiteral("%1").arg(tag, 2, 10, QLatin1Char('0'));
}

int ModeController::SpeedTag(double speed) {
    return static_cast<int>(std::nearbyint(speed));
}

QString ModeController::MenuCaption(const QString& engineMode) {
    return engineMode == QLatin1String("BPSK") ? engineMode + QStringLiteral("-J") : engineMode;
}

QString ModeController::EngineModeOf(const QString& caption) {
    // Undoes MenuCaption; captions without the suffix pass through unchanged.
    return QString(caption).remove(QStringLiteral("-J"));
}

bool ModeController::IsRigMode(const QString& name) {
    return name == QLatin1String("SSB") || name == QLatin1String("CW") || name == QLatin1String("FM");
}

const QStringList& ModeController::Speeds() {
    static const QStringList speeds = {"15.625", "31.25", "45.45", "62.5", "75",  "93.75",
                                       "100",    "110",   "125",   "150",  "200"};
    return speeds;
}

int ModeController::FskCarrier(int catCorrection) {
    return std::abs(catCorrection) - 85;
}

bool ModeController::ModeItemClick(const QString& caption, int activeTab) {
    rigModeText_ = caption;
    if (IsRigMode(caption))
        return true;
    // Cleared before the engine is touched, since its mode event runs Apply, which would otherwise
    // still see the old rig mode.
    rigModeText_.clear();
    const QString name = EngineModeOf(caption);
    // Putting an unchanged mode is avoided; the caller is told to apply it directly instead.
    if (engine_.ChannelMode(activeTab) != name) {
        engine_.SetChannelMode(activeTab, name);
        return false;
    }
    return true;
}

bool ModeController::SetModeByName(const QString& name) {
    rigModeText_.clear();
    if (IsRigMode(name)) {
        rigModeText_ = name;
        return true;
    }
    // A blank name leaves the engine alone, but a rig mode has already been dropped above.
    if (name.trimmed().isEmpty())
        return false;
    if (engine_.ChannelMode(0) != name) {
        engine_.SetChannelMode(0, name);
        return false;
    }
    return true;
}

ModeController::Shown ModeController::Apply(int activeTab) {
    Shown shown;
    // This branch leaves the PTT port and modeFamily_ as they were, and speedTag stays empty.
    if (!rigModeText_.isEmpty()) {
        shown.modeText = rigModeText_;
        shown.checkedCaption = rigModeText_;
        host_.SetEntryMode(rigModeText_);
        // The engine answers every mode put with its mode event, which applies
        // the mode again: put only a change, or the two would call each other for ever.
        if (engine_.ChannelMode(activeTab) != QLatin1String("bpsk"))
            engine_.SetChannelMode(activeTab, QStringLiteral("bpsk"));
        return shown;
    }
    const QString mode = engine_.ChannelMode(0);
    modeFamily_ = ModeFamilyOf(mode);
    shown.speedTag = SpeedTag(engine_.ChannelSpeed(0));
    const QString storedPort = settings_.PttPort();
    if (modeFamily_ != QLatin1String("RTTY")) {
        // Set again on each pass, so leaving port-keyed RTTY replaces "EXTFSK" with the port
        // derived from the stored one.
        engine_.SetstrPTTPort(EngineSettings::EnginePttPort(storedPort));
        shown.modeText = LogModeText(modeFamily_, engine_.ChannelSpeed(0));
    } else {
        shown.modeText = modeFamily_;
        if (settings_.ComFsk()) {
            engine_.SetstrPTTPort(QStringLiteral("EXTFSK"));
            const int correction = settings_.CatCorrectionDigi();
            // A correction of 2125 puts the carrier at 2040; 0 means none is stored or readable,
            // and the carrier stays where it is.
            if (correction != 0)
                engine_.SetChannelRxCarrier(0, FskCarrier(correction));
        }
    }
    host_.SetEntryMode(shown.modeText);
    shown.checkedCaption = MenuCaption(mode);
    return shown;
}
