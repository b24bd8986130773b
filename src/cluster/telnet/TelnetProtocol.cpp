#include "cluster/telnet/TelnetProtocol.h"

#include <utility>

namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kTerminalTypeOption = 24;
constexpr unsigned char kSend = 1;
constexpr unsigned char kIs = 0;
// No subnegotiation a node sends is longer: past it, its bytes are the node's text.
constexpr qsizetype kMaxSub = 64;

QByteArray Triple(unsigned char verb, unsigned char option) {
    QByteArray reply(3, '\0');
    reply[0] = char(kIac);
    reply[1] = char(verb);
    reply[2] = char(option);
    return reply;
}

} // namespace

void TelnetProtocol::Reset() {
    state_ = State::Text;
    verb_ = 0;
    sub_.clear();
}

TelnetProtocol::Result TelnetProtocol::Feed(QByteArrayView bytes) {
    Result result;
    result.Data.reserve(bytes.size());
    for (const char c : bytes)
        Step(c, result);
    return result;
}

void TelnetProtocol::Step(char c, Result& result) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
    case State::Text:
        if (byte == kIac)
            state_ = State::Command;
        else if (byte != 0) // NUL is a no-op wherever it stands, after CR or not
            result.Data.append(c);
        break;
    case State::Command:
        if (byte == kIac) {
            result.Data.append(c);
            state_ = State::Text;
        } else if (byte == kDo || byte == kDont || byte == kWill || byte == kWont) {
            verb_ = byte;
            state_ = State::Option;
        } else if (byte == kSb) {
            sub_.clear();
            state_ = State::Sub;
        } else {
            state_ = State::Text; // NOP, GA and the like carry nothing
        }
        break;
    case State::Option:
        Answer(verb_, byte, result.Replies);
        state_ = State::Text;
        break;
    case State::Sub:
    case State::SubCommand:
        if (state_ == State::SubCommand && byte == kSe) {
            FinishSub(result.Replies);
            state_ = State::Text;
            break;
        }
        sub_.append(c);
        // IAC IAC is a data byte; a lone IAC waits for its SE.
        state_ = state_ == State::Sub && byte == kIac ? State::SubCommand : State::Sub;
        if (sub_.size() > kMaxSub)
            ReadSubAsText(result);
        break;
    }
}

void TelnetProtocol::ReadSubAsText(Result& result) {
    // A node that sends 0xFF 0xFA unescaped in its text starts no real
    // subnegotiation: its text must not vanish waiting for an IAC SE.
    const QByteArray text = std::exchange(sub_, {});
    state_ = State::Text;
    for (const char c : text)
        Step(c, result);
}

void TelnetProtocol::Answer(unsigned char verb, unsigned char option, QByteArray& replies) {
    // Refusals are never answered, so two sides that refuse cannot loop.
    if (verb == kDo)
        replies += Triple(option == kTerminalTypeOption ? kWill : kWont, option);
    else if (verb == kWill)
        replies += Triple(kDont, option);
}

void TelnetProtocol::FinishSub(QByteArray& replies) {
    // The bytes as received, without the closing IAC SE.
    if (sub_.size() >= 2 && static_cast<unsigned char>(sub_[0]) == kTerminalTypeOption &&
        static_cast<unsigned char>(sub_[1]) == kSend) {
        replies += char(kIac);
        replies += char(kSb);
        replies += char(kTerminalTypeOption);
        replies += char(kIs);
        replies += TerminalType;
        replies += char(kIac);
        replies += char(kSe);
    }
    sub_.clear();
}

QByteArray TelnetProtocol::CommandLine(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.category() != QChar::Other_Control)
            clean.append(ch);
    }
    return clean.toUtf8() + "\r\n";
}
