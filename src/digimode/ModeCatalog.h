#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The modes the modem offers, in the order of its mode list. Positions are a
// contract: the contest panel counts numbers by a mode's position (0-3 all
// modes, 4 BPSK, 5-6 RTTY, 7-8 MFSK).
namespace ModeCatalog {

enum class Kind { Gmsk, Fsk, FskWide, Bpsk, Qpsk, Rtty, Mfsk };

struct Mode {
    QString name;
    Kind kind;
    // Lower side band: QPSK's phase sense, RTTY's mark tone and MFSK's tone
    // order are mirrored.
    bool lowerSideBand;
    double defaultSpeed;
};

const QList<Mode>& Modes();
QStringList Names();
std::optional<Mode> Find(const QString& name);
int IndexOf(const QString& name);
// The family a mode belongs to ("GMSK", "FSK", "FSK-W", "BPSK", "QPSK", "RTTY",
// "MFSK"); empty for a name
// the modem does not offer.
QString FamilyOf(const QString& name);
// The speed the mode runs at when asked for baud: PSK 31.25/62.5/125 (QPSK
// the same), RTTY 45.45/50/75, MFSK 15.625/31.25, GMSK and FSK the speed
// box's 15.625 to 200; anything else snaps to the nearest.
double SnapSpeed(Kind kind, double baud);

} // namespace ModeCatalog
