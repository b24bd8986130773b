#include "cluster/telnet/TelnetLineAssembler.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace {

bool IsLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

} // namespace

QString TelnetLineAssembler::DecodeLine(QByteArrayView bytes) {
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return TextCodec::DecodeCodePage(bytes);
}

void TelnetLineAssembler::Start(const QString& ownCall) {
    rest_.clear();
    inLineEnds_ = false;
    crs_ = lfs_ = endsGiven_ = 0;
    const QString call = ownCall.trimmed().toUpper();
    talkStart_ = call.isEmpty() ? QByteArray() : call.toLatin1() + " de ";
}

// "login: DX de ...", "N0CALL de NODE 16-Dec-2026 0500Z dxspider >WWV de ...":
// a prompt ends in ">", or in ":" without the " de " of a talk or
// announcement line, whose text may quote a spot.
qsizetype TelnetLineAssembler::GluedLineStart(QByteArrayView line) const {
    const QByteArrayView starts[] = {"DX de ", "To ALL de ", "WWV de ", "WCY de ", talkStart_};
    qsizetype first = 0;
    for (const QByteArrayView start : starts) {
        if (start.isEmpty())
            continue;
        for (qsizetype at = line.indexOf(start, 1); at > 0 && (first == 0 || at < first);
             at = line.indexOf(start, at + 1)) {
            const QByteArrayView before = line.first(at).trimmed();
            if (before.endsWith('>') || (before.endsWith(':') && !before.contains(QByteArrayView(" de ")))) {
                first = at;
                break;
            }
        }
    }
    return first;
}

void TelnetLineAssembler::TakeLine(QStringList& lines) {
    QByteArrayView line(rest_);
    // A prompt the node repeats before a line is a line each time.
    for (qsizetype glued = GluedLineStart(line); glued > 0; glued = GluedLineStart(line)) {
        lines << DecodeLine(line.first(glued));
        line = line.sliced(glued);
    }
    lines << DecodeLine(line);
    rest_.clear();
}

void TelnetLineAssembler::LineEndChar(char ch, QStringList& lines) {
    if (!inLineEnds_) {
        TakeLine(lines);
        inLineEnds_ = true;
        crs_ = lfs_ = 0;
        endsGiven_ = 1;
    }
    if (ch == '\n')
        ++lfs_;
    else
        ++crs_;
    // A CR may still be the first half of CR LF: only an LF is surely a line end of its own.
    for (; lfs_ > endsGiven_; ++endsGiven_)
        lines << QString();
}

void TelnetLineAssembler::EndOfLineEnds(QStringList& lines) {
    if (lfs_ == 0) {
        for (; crs_ > endsGiven_; ++endsGiven_)
            lines << QString();
    }
    inLineEnds_ = false;
}

QStringList TelnetLineAssembler::Feed(QByteArrayView bytes) {
    QStringList lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (IsLineEnd(bytes[at])) {
            LineEndChar(bytes[at], lines);
            ++at;
            continue;
        }
        if (inLineEnds_)
            EndOfLineEnds(lines);
        qsizetype end = at;
        while (end < bytes.size() && !IsLineEnd(bytes[end]))
            ++end;
        rest_.append(bytes.sliced(at, end - at));
        at = end;
        if (rest_.size() >= MaxPending)
            TakeLine(lines);
    }
    return lines;
}

QStringList TelnetLineAssembler::Flush() {
    QStringList lines;
    if (!rest_.isEmpty())
        TakeLine(lines);
    return lines;
}

QStringList TelnetLineAssembler::ClosePrompt() {
    if (!PendingIsPrompt())
        return {};
    QStringList lines;
    TakeLine(lines);
    // The line end after the answer belongs to the line just given out.
    inLineEnds_ = true;
    crs_ = lfs_ = 0;
    endsGiven_ = 1;
    return lines;
}

QString TelnetLineAssembler::Pending() const {
    return DecodeLine(rest_);
}
