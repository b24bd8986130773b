#include "core/adif/AdifSubmodes.h"

#include <QHash>
#include <QLatin1StringView>
#include <QRegularExpression>

#include <initializer_list>

namespace {

struct Group {
    const char* mode;
    std::initializer_list<const char*> submodes;
};

// The Mode and Submode enumerations of ADIF 3.1.4.
const Group kGroups[] = {
    {"CHIP", {"CHIP64", "CHIP128"}},
    {"CW", {"PCW"}},
    {"DIGITALVOICE", {"C4FM", "DMR", "DSTAR", "FREEDV", "M17"}},
    {"DOMINO",
     {"DOM-M", "DOM4", "DOM5", "DOM8", "DOM11", "DOM16", "DOM22", "DOM44", "DOM88", "DOMINOEX", "DOMINOF"}},
    {"DYNAMIC", {"VARA HF", "VARA SATELLITE", "VARA FM 1200", "VARA FM 9600"}},
    {"HELL", {"FMHELL", "FSKHELL", "HELL80", "HELLX5", "HELLX9", "HFSK", "PSKHELL", "SLOWHELL"}},
    {"ISCAT", {"ISCAT-A", "ISCAT-B"}},
    {"JT4", {"JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G"}},
    {"JT9",
     {"JT9-1", "JT9-2", "JT9-5", "JT9-10", "JT9-30", "JT9A", "JT9B", "JT9C", "JT9D", "JT9E", "JT9E FAST", "JT9F",
      "JT9F FAST", "JT9G", "JT9G FAST", "JT9H", "JT9H FAST"}},
    {"JT65", {"JT65A", "JT65B", "JT65B2", "JT65C", "JT65C2"}},
    {"MFSK",
     {"FSQCALL", "FST4", "FST4W", "FT4", "JS8", "JTMS", "MFSK4", "MFSK8", "MFSK11", "MFSK16", "MFSK22", "MFSK31",
      "MFSK32", "MFSK64", "MFSK64L", "MFSK128", "MFSK128L", "Q65"}},
    {"OLIVIA",
     {"OLIVIA 4/125", "OLIVIA 4/250", "OLIVIA 8/250", "OLIVIA 8/500", "OLIVIA 16/500", "OLIVIA 16/1000",
      "OLIVIA 32/1000"}},
    {"OPERA", {"OPERA-BEACON", "OPERA-QSO"}},
    {"PAC", {"PAC2", "PAC3", "PAC4"}},
    {"PAX", {"PAX2"}},
    {"PSK",
     {"8PSK125",    "8PSK125F",   "8PSK125FL",  "8PSK250",   "8PSK250F",  "8PSK250FL",  "8PSK500",
      "8PSK500F",   "8PSK1000",   "8PSK1000F",  "8PSK1200F", "FSK31",     "PSK10",      "PSK31",
      "PSK63",      "PSK63F",     "PSK63RC4",   "PSK63RC5",  "PSK63RC10", "PSK63RC20",  "PSK63RC32",
      "PSK125",     "PSK125C12",  "PSK125R",    "PSK125RC10", "PSK125RC12", "PSK125RC16", "PSK125RC4",
      "PSK125RC5",  "PSK250",     "PSK250C6",   "PSK250R",   "PSK250RC2", "PSK250RC3",  "PSK250RC5",
      "PSK250RC6",  "PSK250RC7",  "PSK500",     "PSK500C2",  "PSK500C4",  "PSK500R",    "PSK500RC2",
      "PSK500RC3",  "PSK500RC4",  "PSK800C2",   "PSK800RC2", "PSK1000",   "PSK1000C2",  "PSK1000R",
      "PSK1000RC2", "PSKAM10",    "PSKAM31",    "PSKAM50",   "PSKFEC31",  "QPSK31",     "QPSK63",
      "QPSK125",    "QPSK250",    "QPSK500",    "SIM31"}},
    {"QRA64", {"QRA64A", "QRA64B", "QRA64C", "QRA64D", "QRA64E"}},
    {"ROS", {"ROS-EME", "ROS-HF", "ROS-MF"}},
    {"RTTY", {"ASCI"}},
    {"SSB", {"LSB", "USB"}},
    {"THOR",
     {"THOR-M", "THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22", "THOR25X4", "THOR50X1", "THOR50X2",
      "THOR100"}},
    {"THRB", {"THRBX", "THRBX1", "THRBX2", "THRBX4", "THROB1", "THROB2", "THROB4"}},
    {"TOR", {"AMTORFEC", "GTOR", "NAVTEX", "SITORB"}},
};

// Every submode by its name in upper case.
const QHash<QString, AdifSubmodes::Pair>& Submodes() {
    static const QHash<QString, AdifSubmodes::Pair> table = [] {
        QHash<QString, AdifSubmodes::Pair> result;
        for (const Group& group : kGroups) {
            for (const char* submode : group.submodes)
                result.insert(QString::fromLatin1(submode),
                              {QString::fromLatin1(group.mode), QString::fromLatin1(submode), {}});
        }
        return result;
    }();
    return table;
}

} // namespace

std::optional<AdifSubmodes::Pair> AdifSubmodes::Find(QStringView name) {
    const QHash<QString, Pair>& table = Submodes();
    const auto found = table.constFind(name.trimmed().toString().toUpper());
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

QString AdifSubmodes::AdifSpelling(const QString& name) {
    QString text = name.trimmed();
    // BPSK is the PSK of ADIF's names.
    if (text.startsWith(QLatin1String("BPSK"), Qt::CaseInsensitive))
        text.remove(0, 1);
    // 62.5 baud is rounded up in ADIF's names, to PSK63 and QPSK63.
    for (const char* slow : {"PSK62", "QPSK62"}) {
        if (text.compare(QLatin1String(slow), Qt::CaseInsensitive) == 0)
            text = QString::fromLatin1(slow).replace(QLatin1String("62"), QLatin1String("63"));
    }
    return text;
}

AdifSubmodes::Pair AdifSubmodes::Written(const QString& name) {
    const QString own = name.trimmed();
    const QString spelt = AdifSpelling(own);
    // ADIF's spelling of the digital window's name ("PSK63" for BPSK62)
    // cannot give that name back: it is kept beside the pair.
    const QString logged = spelt.compare(own, Qt::CaseInsensitive) != 0 ? own : QString();
    if (std::optional<Pair> pair = Find(spelt)) {
        pair->Logged = logged;
        return *std::move(pair);
    }
    // The digital window logs its modes as the family and the speed in baud;
    // at a speed ADIF has no submode for, a mode goes under its ADIF group
    // (MFSK, or PSK for the phase and keyboard modes) with its own name kept.
    static const QRegularExpression keyboard(QStringLiteral("^(GMSK|FSK-W|FSK|PSK|QPSK|MFSK)\\d+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = keyboard.match(spelt);
    if (match.hasMatch()) {
        const bool mfsk = match.captured(1).compare(QLatin1String("MFSK"), Qt::CaseInsensitive) == 0;
        return {mfsk ? QStringLiteral("MFSK") : QStringLiteral("PSK"), {}, own};
    }
    return {spelt, {}, logged};
}

AdifSubmodes::Pair AdifSubmodes::ForLogged(const QString& logged, const QString& adifName) {
    const QString adif = adifName.trimmed();
    Pair pair = Written(adif.isEmpty() ? logged : adif);
    if (pair.Submode.isEmpty()) {
        // The logged mode's own pair tells more within the same group.
        Pair own = Written(logged);
        if ((!own.Submode.isEmpty() || !own.Logged.isEmpty()) &&
            own.Mode.compare(pair.Mode, Qt::CaseInsensitive) == 0)
            return own;
    }
    // What is kept is the logged mode, not the name its table entry gives.
    if (!pair.Logged.isEmpty())
        pair.Logged = logged.trimmed();
    return pair;
}
