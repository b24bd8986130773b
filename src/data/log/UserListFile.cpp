/*
 * Splits a list file into decoded lines and judges whether raw bytes look like a list of calls.
 * ReadLines takes the whole file into memory, applies that judgement when asked, and picks one
 * encoding for the entire content before cutting it at line feeds. The judgement works on bytes,
 * since the markup and calls it looks for are ASCII.
 */
#include "data/log/UserListFile.h"

#include "core/ProgressSink.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Progress is counted in blocks of 128 bytes, shown every 200 blocks.
constexpr qint64 kBlock = 128;
constexpr qint64 kReportEvery = 200;

QString Decode(QByteArrayView bytes, bool utf8) {
    if (utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder cp1251("windows-1251");
    // Where Qt offers no such codec the decoder is invalid; Latin-1 still gives one character per
    // byte and leaves ASCII calls unchanged.
    if (!cp1251.isValid())
        return QString::fromLatin1(bytes);
    return cp1251.decode(bytes);
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// "A1B/P;x" is judged by "A1B/P" and passes; "Hello" has no digit, and "2024-01" stops at the
// hyphen.
bool StartsWithCall(QByteArrayView line) {
    qsizetype end = 0;
    while (end < line.size() && line[end] != ',' && line[end] != ';' && line[end] != ' ' && line[end] != '\t')
        ++end;
    if (end < 2)
        return false;
    bool letter = false;
    bool digit = false;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = line[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letter = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '/')
            return false;
    }
    return letter && digit;
}

} // namespace

bool UserListFile::ReadLines(const QString& fileName, QStringList& lines, ProgressSink& progress,
                             bool mustBeCallList, QString* reason) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("cannot read ") + fileName;
        return false;
    }
    const QByteArray content = file.readAll();
    if (mustBeCallList && !LooksLikeCallList(content, reason))
        return false;
    const bool utf8 = IsValidUtf8(content);
    const qint64 totalBlocks = content.size() / kBlock;
    // Cleared only now, so a file that cannot be opened or is refused leaves the caller's lines as
    // they were.
    lines.clear();
    qint64 lastReported = 0;
    qsizetype start = content.startsWith("\xEF\xBB\xBF") ? 3 : 0; // a UTF-8 mark is no part of the first call
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        // A last line without a line feed runs to the end of the content; after a final line feed
        // no extra empty line is added.
        const qsizetype next = end < 0 ? content.size() : end + 1;
        if (end < 0)
            end = content.size();
        if (end > start && content[end - 1] == '\r')
            --end;
        lines.append(Decode(QByteArrayView(content).sliced(start, end - start), utf8));
        start = next;
        const qint64 blocks = start / kBlock;
        // A report is due every 25,600 bytes. Comparing quotients instead of testing for an exact
        // multiple still reports when a long line jumps over the boundary.
        if (blocks / kReportEvery > lastReported) {
            lastReported = blocks / kReportEvery;
            progress.Progress(static_cast<int>(totalBlocks), static_cast<int>(blocks));
        }
    }
    return true;
}

bool UserListFile::LooksLikeCallList(const QByteArray& content, QString* reason) {
    // Returns false so that a caller can give the reason and leave in one statement.
    auto refuse = [reason](const char* why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    };
    // Only the first 4096 bytes are searched for markup; lower case lets "<HTML" match too.
    const QByteArray head = content.left(4096).trimmed().toLower();
    if (head.isEmpty())
        return refuse("the file is empty");
    if (head.startsWith('<') || head.contains("<html") || head.contains("<!doctype") ||
        head.contains("<body"))
        return refuse("the file is a web page, not a list of calls");
    int lines = 0;
    int calls = 0;
    for (QByteArrayView line : content.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        ++lines;
        if (StartsWithCall(line))
            ++calls;
    }
    // Of 10 non-blank lines, 5 calls are enough (10 < 10 is false) and 4 are not, which leaves
    // room for headings and remarks.
    if (calls == 0 || calls * 2 < lines)
        return refuse("the file holds no list of calls");
    return true;
}

bool UserListFile::FileLooksLikeCallList(const QString& fileName, QString* reason) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("cannot read ") + fileName;
        return false;
    }
    return LooksLikeCallList(file.readAll(), reason);
}
