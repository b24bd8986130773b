/*
 * Holds the fixed table of modes and answers questions about it by name: position, full entry,
 * family, and the nearest speed a kind can run at. The lookups share one linear search, so Find
 * and FamilyOf agree with the positions IndexOf gives. The table is built on first use and does
 * not change afterwards; unknown names come back as -1, nullopt or an empty string.
 */
#include "digimode/ModeCatalog.h"

#include <cmath>
#include <vector>

namespace ModeCatalog {

const QList<Mode>& Modes()
{
    // Two entries differ in letter case alone, "BPSK" at 3 and "bpsk" at 4, so the name comparison
    // must stay case-sensitive for both positions to be reachable.
    static const QList<Mode> modes{
        {QStringLiteral("GMSK"), Kind::Gmsk, false, 31.25},     {QStringLiteral("FSK"), Kind::Fsk, false, 31.25},
        {QStringLiteral("FSK-W"), Kind::FskWide, false, 31.25}, {QStringLiteral("BPSK"), Kind::Bpsk, false, 31.25},
        {QStringLiteral("bpsk"), Kind::Bpsk, false, 31.25},     {QStringLiteral("rtty-L"), Kind::Rtty, true, 45.45},
        {QStringLiteral("rtty-U"), Kind::Rtty, false, 45.45},   {QStringLiteral("mfsk-L"), Kind::Mfsk, true, 15.625},
        {QStringLiteral("mfsk-U"), Kind::Mfsk, false, 15.625},  {QStringLiteral("qpsk-L"), Kind::Qpsk, true, 31.25},
        {QStringLiteral("qpsk-U"), Kind::Qpsk, false, 31.25},
    };
    return modes;
}

QStringList Names()
{
    QStringList names;
    for (const Mode& m : Modes())
        names << m.name;
    return names;
}

int IndexOf(const QString& name)
{
    const QList<Mode>& modes = Modes();
    for (int i = 0; i < modes.size(); ++i)
        if (modes[i].name == name)
            return i;
    return -1;
}

std::optional<Mode> Find(const QString& name)
{
    // Blanks around the name are dropped here but not in IndexOf: " BPSK" is found, yet IndexOf
    // gives -1 for it.
    const int i = IndexOf(name.trimmed());
    if (i < 0)
        return std::nullopt;
    return Modes()[i];
}

QString FamilyOf(const QString& name)
{
    const std::optional<Mode> mode = Find(name);
    if (!mode)
        return {};
    switch (mode->kind) {
    case Kind::Gmsk:
        return QStringLiteral("GMSK");
    case Kind::Fsk:
        return QStringLiteral("FSK");
    case Kind::FskWide:
        return QStringLiteral("FSK-W");
    case Kind::Bpsk:
        return QStringLiteral("BPSK");
    case Kind::Qpsk:
        return QStringLiteral("QPSK");
    case Kind::Rtty:
        return QStringLiteral("RTTY");
    case Kind::Mfsk:
        return QStringLiteral("MFSK");
    }
    return {};
}

double SnapSpeed(Kind kind, double baud)
{
    static const std::vector<double> psk{31.25, 62.5, 125.0};
    static const std::vector<double> rtty{45.45, 50.0, 75.0};
    static const std::vector<double> mfsk{15.625, 31.25};
    static const std::vector<double> fsk{15.625, 31.25, 45.45, 62.5, 75, 93.75, 100, 110, 125, 150, 200};
    const std::vector<double>& list = kind == Kind::Rtty                              ? rtty
                                      : kind == Kind::Mfsk                            ? mfsk
                                      : kind == Kind::Bpsk || kind == Kind::Qpsk ? psk
                                                                                      : fsk;
    // The lists ascend and the comparison is strict, so a tie stays with the slower speed: RTTY
    // asked for 62.5 is 12.5 from both 50 and 75 and gets 50.
    double best = list.front();
    for (double speed : list)
        if (std::abs(speed - baud) < std::abs(best - baud))
            best = speed;
    return best;
}

} // namespace ModeCatalog
