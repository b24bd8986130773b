#include "logbook/services/pskreporter/PskReporterPacket.h"

#include <QtEndian>

namespace {

constexpr quint32 kEnterprise = 30351;
constexpr quint16 kVariable = 0xFFFF;

void Put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void PutField(QByteArray& out, quint16 element, quint16 length) {
    Put16(out, element | 0x8000);
    Put16(out, length);
    Put32(out, kEnterprise);
}

// A string of at most 254 bytes, after its one-byte length.
void PutText(QByteArray& out, const QString& text) {
    QByteArray bytes = text.toUtf8().left(254);
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
}

// Set header, content, zero padding to a multiple of 4.
QByteArray Set(quint16 id, const QByteArray& content) {
    QByteArray set;
    const int padded = (4 + content.size() + 3) / 4 * 4;
    Put16(set, id);
    Put16(set, static_cast<quint16>(padded));
    set += content;
    set.append(padded - set.size(), '\0');
    return set;
}

} // namespace

QByteArray PskReporterPacket::ReceiverTemplate() {
    QByteArray content;
    Put16(content, ReceiverTemplateId);
    Put16(content, 4); // fields
    Put16(content, 1); // scope fields
    PutField(content, 2, kVariable); // receiverCallsign
    PutField(content, 4, kVariable); // receiverLocator
    PutField(content, 8, kVariable); // decodingSoftware
    PutField(content, 9, kVariable); // antennaInformation
    return Set(3, content);
}

QByteArray PskReporterPacket::SenderTemplate() {
    QByteArray content;
    Put16(content, SenderTemplateId);
    Put16(content, 5);
    PutField(content, 1, kVariable);  // senderCallsign
    PutField(content, 5, 4);          // frequency
    PutField(content, 10, kVariable); // mode
    PutField(content, 11, 1);         // informationSource
    Put16(content, 150);              // flowStartSeconds (IANA)
    Put16(content, 4);
    return Set(2, content);
}

QByteArray PskReporterPacket::Encode(quint32 exportTime, quint32 sequence, quint32 observationId,
                                     bool withTemplates, const PskReceiverInfo& receiver,
                                     const QList<PskSenderRecord>& senders) {
    QByteArray body;
    if (withTemplates)
        body += ReceiverTemplate() + SenderTemplate();
    QByteArray own;
    PutText(own, receiver.Callsign);
    PutText(own, receiver.Locator);
    PutText(own, receiver.DecodingSoftware);
    PutText(own, receiver.Antenna);
    body += Set(ReceiverTemplateId, own);
    if (!senders.isEmpty()) {
        QByteArray heard;
        for (const PskSenderRecord& sender : senders) {
            PutText(heard, sender.Callsign);
            Put32(heard, sender.FrequencyHz);
            PutText(heard, sender.Mode);
            heard.append(static_cast<char>(sender.InformationSource));
            Put32(heard, sender.FlowStartSeconds);
        }
        body += Set(SenderTemplateId, heard);
    }
    QByteArray packet;
    packet.reserve(16 + body.size());
    Put16(packet, 10);
    Put16(packet, static_cast<quint16>(16 + body.size()));
    Put32(packet, exportTime);
    Put32(packet, sequence);
    Put32(packet, observationId);
    packet += body;
    return packet;
}
