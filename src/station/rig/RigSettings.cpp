/*
 * Loads and stores one rig's connection settings under keys that carry the rig number, such as
 * "Rig1Port". Read also derives the PTT type from the PTT setup; Save leaves that out, along with
 * the poll interval, which Read keeps at its default.
 */
#include "station/rig/RigSettings.h"

#include "station/lines/PttSettings.h"
#include "widgets/FormStorage.h"

namespace {

const QString kWindow = QStringLiteral("TfmOmniRig");

QString Name(int rig, const char* value) {
    return QStringLiteral("Rig%1%2").arg(rig).arg(QString::fromLatin1(value));
}

} // namespace

RigSettings RigSettings::Read(const FormStorage& storage, int rig) {
    RigSettings settings;
    settings.Model = storage.ReadValue(kWindow, Name(rig, "Model"), 0).toInt();
    settings.Port = storage.ReadValue(kWindow, Name(rig, "Port"), QString()).toString();
    settings.SerialSpeed = storage.ReadValue(kWindow, Name(rig, "SerialSpeed"), 0).toInt();
    const bool rigPtt = PttSettings::StoredPort(storage) == PttSettings::RigPort;
    // Rig 2 keeps an empty PTT type whatever the setup says.
    if (rig == 1 && rigPtt) {
        const int line = storage.ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CWPTTLines"), 0).toInt();
        settings.PttType = line == 1 ? QStringLiteral("RTS") : line == 2 ? QStringLiteral("DTR") : QString();
    }
    return settings;
}

void RigSettings::Save(FormStorage& storage, int rig) const {
    storage.SaveValue(kWindow, Name(rig, "Model"), Model);
    storage.SaveValue(kWindow, Name(rig, "Port"), Port);
    storage.SaveValue(kWindow, Name(rig, "SerialSpeed"), SerialSpeed);
}
