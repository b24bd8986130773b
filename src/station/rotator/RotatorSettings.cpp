#include "station/rotator/RotatorSettings.h"

#include "station/rotator/PstRotatorLink.h"
#include "station/rotator/RotctldLink.h"
#include "widgets/FormStorage.h"

namespace {
const QString kRotatorKey = QStringLiteral("TfmEditNewQso");
} // namespace

const QString RotatorSettings::PstRotator = QStringLiteral("PstRotator");
const QString RotatorSettings::Rotctld = QStringLiteral("rotctld");

RotatorSettings RotatorSettings::Read(const FormStorage& storage) {
    RotatorSettings settings;
    const auto text = [&](const char* name, const QString& fallback) {
        return storage.ReadValue(kRotatorKey, QString::fromLatin1(name), fallback).toString();
    };
    settings.Program = text("RotatorProgram", settings.Program) == Rotctld ? Rotctld : PstRotator;
    settings.PstAddress = text("UDPIPPstRotator", settings.PstAddress);
    settings.PstPort = PortOf(text("UDPPortPstRotator", QString::number(settings.PstPort)), settings.PstPort);
    settings.RotctldAddress = text("RotctldAddress", settings.RotctldAddress);
    settings.RotctldPort = PortOf(text("RotctldPort", QString::number(settings.RotctldPort)), settings.RotctldPort);
    return settings;
}

void RotatorSettings::Save(FormStorage& storage) const {
    storage.SaveValue(kRotatorKey, QStringLiteral("RotatorProgram"), Program);
    storage.SaveValue(kRotatorKey, QStringLiteral("UDPIPPstRotator"), PstAddress);
    storage.SaveValue(kRotatorKey, QStringLiteral("UDPPortPstRotator"), PstPort);
    storage.SaveValue(kRotatorKey, QStringLiteral("RotctldAddress"), RotctldAddress);
    storage.SaveValue(kRotatorKey, QStringLiteral("RotctldPort"), RotctldPort);
}

std::unique_ptr<RotatorLink> RotatorSettings::MakeLink(QString* error) const {
    if (Program == Rotctld)
        return std::make_unique<RotctldLink>(RotctldAddress, quint16(RotctldPort));
    return PstRotatorLink::Create(PstAddress, quint16(PstPort), error);
}

int RotatorSettings::PortOf(const QString& text, int fallback) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : fallback;
}
