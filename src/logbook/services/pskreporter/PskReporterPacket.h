#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the station that heard the calls says about itself.
struct PskReceiverInfo {
    QString Callsign;
    QString Locator;
    QString DecodingSoftware; // "VORNIK log" and the version
    QString Antenna;
};

// One heard call.
struct PskSenderRecord {
    QString Callsign;
    quint32 FrequencyHz = 0;
    QString Mode;
    quint8 InformationSource = 1; // 1: decoded automatically
    quint32 FlowStartSeconds = 0; // when it was heard, seconds since 1970 UTC
};

// The reception-report datagram of the PSK Reporter collector: an IPFIX
// (version 10) message with, when asked, the receiver options template
// (receiverCallsign, receiverLocator, decodingSoftware, antennaInformation)
// and the sender template (senderCallsign, frequency, mode,
// informationSource, flowStartSeconds), all fields of enterprise 30351 but
// the last; then one receiver record and the sender records. Strings carry a
// one-byte length; every set is padded with zeros to a multiple of 4 bytes.
class PskReporterPacket {
public:
    static constexpr quint16 ReceiverTemplateId = 0x9992;
    static constexpr quint16 SenderTemplateId = 0x9993;

    static QByteArray ReceiverTemplate();
    static QByteArray SenderTemplate();
    static QByteArray Encode(quint32 exportTime, quint32 sequence, quint32 observationId, bool withTemplates,
                             const PskReceiverInfo& receiver, const QList<PskSenderRecord>& senders);
};
