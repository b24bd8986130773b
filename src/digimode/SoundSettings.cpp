/*
 * Converts a pair of device positions to and from its stored text, and derives a playback level
 * from a line through two calibration points. The functions keep no state.
 */
#include "digimode/SoundSettings.h"

#include <cmath>

namespace SoundSettings {

QString StoreSoundDriver(const DeviceChoice& choice)
{
    if (choice.recording != choice.playback)
        return QStringLiteral("%1,%2").arg(choice.recording).arg(choice.playback);
    if (choice.recording == 0)
        return QStringLiteral("-1");
    return QString::number(choice.recording);
}

DeviceChoice LoadSoundDriver(const QString& text)
{
    const int comma = int(text.indexOf(QLatin1Char(',')));
    bool ok = false;
    if (comma >= 0) {
        DeviceChoice choice;
        const int recording = text.left(comma).trimmed().toInt(&ok);
        // An empty left part means the default device, while unreadable text there gives -1.
        choice.recording = comma == 0 ? 0 : ok ? recording : -1;
        const int playback = text.mid(comma + 1).trimmed().toInt(&ok);
        choice.playback = ok ? playback : -1;
        return choice;
    }
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n == -1)
        return {0, 0};
    return {n, n};
}

int OutputLevelForPower(const IcomCalibration& c, int position, int current)
{
    if (c.RFPowerMax == c.RFPowerMin)
        return current;
    // Counts down from the upper point: with powers 25 to 255 and levels 1000 to 3300, position
    // 155 gives 3300 - 10 * 100 = 2300.
    const double level = c.Value_RFPowerMax -
                         double(c.Value_RFPowerMax - c.Value_RFPowerMin) / (c.RFPowerMax - c.RFPowerMin) * (255 - position);
    return int(std::nearbyint(level));
}

} // namespace SoundSettings
