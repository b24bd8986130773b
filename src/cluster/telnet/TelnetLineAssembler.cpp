#include "cluster/telnet/TelnetLineAssembler.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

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

// "login: DX de ...", "N0CALL de NODE 16-Dec-2026 0500Z dxspider >DX de ...":
// a prompt ends in ">", or in ":" without the " de " of a talk or
// announcement line, whose text may quote a spot.
qsizetype TelnetLineAssembler::GluedSpotStart(QByteArrayView line) {
    const qsizetype at = line.indexOf(QByteArrayView("DX de "));
    if (at <= 0)
        return 0;
    const QByteArrayView before = line.first(at).trimmed();
    if (before.endsWith('>'))
        return at;
    if (before.endsWith(':') && !before.contains(QByteArrayView(" de ")))
        return at;
    return 0;
}

void TelnetLineAssembler::TakeLines(QByteArrayView text, QStringList& lines) const {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        while (stop > start && text[stop - 1] == '\r')
            --stop;
        QByteArrayView line = text.sliced(start, stop - start);
        if (const qsizetype spot = GluedSpotStart(line); spot > 0) {
            lines << DecodeLine(line.first(spot));
            line = line.sliced(spot);
        }
        lines << DecodeLine(line);
        start = end + 1;
    }
}

QStringList TelnetLineAssembler::Feed(QByteArrayView bytes) {
    QStringList lines;
    if (promptClosed_) {
        qsizetype skip = 0;
        while (skip < bytes.size() && bytes[skip] == '\r')
            ++skip;
        if (skip < bytes.size()) {
            promptClosed_ = false;
            if (bytes[skip] == '\n')
                ++skip;
        }
        bytes = bytes.sliced(skip);
    }
    const qsizetype lastEnd = bytes.lastIndexOf('\n');
    if (lastEnd < 0) {
        rest_.append(bytes);
        if (rest_.size() >= MaxPending)
            return Flush();
        return lines;
    }
    if (rest_.isEmpty()) {
        TakeLines(bytes.first(lastEnd + 1), lines);
    } else {
        rest_.append(bytes.first(lastEnd + 1));
        TakeLines(rest_, lines);
        rest_.clear();
    }
    rest_.append(bytes.sliced(lastEnd + 1));
    if (rest_.size() >= MaxPending)
        lines += Flush();
    return lines;
}

QStringList TelnetLineAssembler::Flush() {
    QStringList lines;
    if (!rest_.isEmpty()) {
        TakeLines(rest_, lines);
        rest_.clear();
    }
    return lines;
}

QStringList TelnetLineAssembler::ClosePrompt() {
    if (!PendingIsPrompt())
        return {};
    QStringList lines = Flush();
    promptClosed_ = true;
    return lines;
}

QString TelnetLineAssembler::Pending() const {
    return DecodeLine(rest_);
}
