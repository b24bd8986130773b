#pragma once

#include <QString>

#include <memory>

class FormStorage;
class RotatorLink;

// Which rotator program the log follows and where it listens.
struct RotatorSettings {
    static const QString PstRotator; // "PstRotator", UDP
    static const QString Rotctld;    // "rotctld", Hamlib's TCP server

    QString Program = PstRotator;
    QString PstAddress = QStringLiteral("127.0.0.1"); // "UDPIPPstRotator"
    int PstPort = 12040;                              // "UDPPortPstRotator"
    QString RotctldAddress = QStringLiteral("127.0.0.1");
    int RotctldPort = 4533;

    bool operator==(const RotatorSettings&) const = default;

    static RotatorSettings Read(const FormStorage& storage);
    void Save(FormStorage& storage) const;
    // The link to the chosen program; nothing with the reason in error when
    // its address is refused.
    std::unique_ptr<RotatorLink> MakeLink(QString* error) const;
    // A port text that is no port number gives fallback.
    static int PortOf(const QString& text, int fallback);
};
