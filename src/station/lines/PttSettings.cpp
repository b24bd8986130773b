#include "station/lines/PttSettings.h"

#include "widgets/FormStorage.h"

namespace {

const QString kMain = QStringLiteral("TfmEditNewQso");
const QString kDigital = QStringLiteral("MMvari1");

int ReadInt(const FormStorage& storage, const char* name) {
    return storage.ReadValue(kMain, QString::fromLatin1(name), 0).toInt();
}

} // namespace

const QString PttSettings::NoPort = QStringLiteral("NONE");
const QString PttSettings::RigPort = QStringLiteral("Omni-rig Rig1");

QString PttSettings::SerialDevice() const {
    if (Port.startsWith(QLatin1String("/dev/")))
        return Port;
    if (Port.startsWith(QLatin1String("COM"))) {
        bool ok = false;
        const int number = Port.mid(3).toInt(&ok);
        if (ok && number >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(number - 1);
    }
    return {};
}

QString PttSettings::StoredPort(const FormStorage& storage) {
    return storage.ReadValue(kDigital, QStringLiteral("MMVARIstrPTTPort"), NoPort).toString();
}

PttSettings PttSettings::Read(const FormStorage& storage) {
    PttSettings settings;
    settings.Port = StoredPort(storage);
    settings.CwPttLines = ReadInt(storage, "CWPTTLines");
    settings.CwKey = ReadInt(storage, "CWKey");
    settings.Lpt.Ptt = ReadInt(storage, "LPT_PTT");
    settings.Lpt.Key = ReadInt(storage, "LPT_KEY");
    settings.Lpt.Power1 = ReadInt(storage, "LPT_Pover1");
    settings.Lpt.Power2 = ReadInt(storage, "LPT_Pover2");
    settings.Lpt.Prax = storage.ReadValue(kMain, QStringLiteral("LPT_PRAX"), false).toBool();
    settings.IfCwType = storage.ReadValue(kMain, QStringLiteral("IfCwType"), false).toBool();
    return settings;
}

void PttSettings::Save(FormStorage& storage) const {
    storage.SaveValue(kDigital, QStringLiteral("MMVARIstrPTTPort"), Port);
    storage.SaveValue(kDigital, QStringLiteral("MMVARIbPTTLinesRTS"), CwPttLines == RtsLine ? 1 : 0);
    storage.SaveValue(kDigital, QStringLiteral("MMVARIbPTTLinesDTR"), CwPttLines == DtrLine ? 1 : 0);
    storage.SaveValue(kDigital, QStringLiteral("MMVARIbPTTLinesTXD"), 0);
    storage.SaveValue(kMain, QStringLiteral("CWPTTLines"), CwPttLines);
    storage.SaveValue(kMain, QStringLiteral("CWKey"), CwKey);
    storage.SaveValue(kMain, QStringLiteral("LPT_PTT"), Lpt.Ptt);
    storage.SaveValue(kMain, QStringLiteral("LPT_KEY"), Lpt.Key);
    storage.SaveValue(kMain, QStringLiteral("LPT_Pover1"), Lpt.Power1);
    storage.SaveValue(kMain, QStringLiteral("LPT_Pover2"), Lpt.Power2);
    storage.SaveValue(kMain, QStringLiteral("LPT_PRAX"), Lpt.Prax);
}
