#include "core/SpilledLines.h"

#include <QList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <queue>
#include <vector>

namespace {

// Each line is stored as its UTF-8 length (4 bytes, little end first) and its bytes.
void PutLine(QByteArray& out, QByteArrayView line) {
    const quint32 size = quint32(line.size());
    const char head[4] = {char(size & 0xff), char((size >> 8) & 0xff), char((size >> 16) & 0xff),
                          char((size >> 24) & 0xff)};
    out.append(head, 4);
    out.append(line);
}

// Reads stored lines from a device in blocks.
class LineReader {
public:
    explicit LineReader(QIODevice& device) : device_(device) {}

    // False at the end or on a cut record.
    bool Next(QByteArray& line) {
        char head[4];
        if (!Take(head, 4))
            return false;
        const quint32 size = quint32(uchar(head[0])) | quint32(uchar(head[1])) << 8 | quint32(uchar(head[2])) << 16 |
                             quint32(uchar(head[3])) << 24;
        line.resize(qsizetype(size));
        return Take(line.data(), qsizetype(size));
    }

private:
    bool Take(char* to, qsizetype size) {
        while (size > 0) {
            if (at_ == buffer_.size()) {
                buffer_ = device_.read(1 << 16);
                at_ = 0;
                if (buffer_.isEmpty())
                    return false;
            }
            const qsizetype part = std::min(size, buffer_.size() - at_);
            std::memcpy(to, buffer_.constData() + at_, size_t(part));
            at_ += part;
            to += part;
            size -= part;
        }
        return true;
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

bool ForEachStored(const QByteArray& stored, const std::function<void(const QByteArray&)>& line) {
    qsizetype at = 0;
    QByteArray text;
    while (at + 4 <= stored.size()) {
        const auto* head = reinterpret_cast<const uchar*>(stored.constData() + at);
        const qsizetype size = qsizetype(quint32(head[0]) | quint32(head[1]) << 8 | quint32(head[2]) << 16 |
                                         quint32(head[3]) << 24);
        text = stored.mid(at + 4, size);
        at += 4 + size;
        line(text);
    }
    return at == stored.size();
}

} // namespace

SpilledLines::SpilledLines(qsizetype memoryBudget) : budget_(std::max<qsizetype>(memoryBudget, 1)) {}
SpilledLines::~SpilledLines() = default;
SpilledLines::SpilledLines(SpilledLines&&) noexcept = default;
SpilledLines& SpilledLines::operator=(SpilledLines&&) noexcept = default;

void SpilledLines::Append(const QString& line) {
    PutLine(held_, line.toUtf8());
    ++count_;
    if (held_.size() >= budget_ && !spillFailed_ && !Spill())
        spillFailed_ = true; // kept in memory then: a list is never cut
}

bool SpilledLines::Spill() {
    if (!spill_) {
        spill_ = std::make_unique<QTemporaryFile>();
        if (!spill_->open()) {
            spill_.reset();
            return false;
        }
    }
    if (!spill_->seek(spill_->size()) || spill_->write(held_) != held_.size())
        return false;
    held_.clear();
    held_.squeeze();
    return true;
}

bool SpilledLines::ForEach(const std::function<void(const QString&)>& line) const {
    const auto each = [&line](const QByteArray& text) { line(QString::fromUtf8(text)); };
    if (spill_) {
        if (!spill_->flush() || !spill_->seek(0))
            return false;
        LineReader reader(*spill_);
        QByteArray text;
        while (reader.Next(text))
            each(text);
        if (!spill_->atEnd())
            return false;
    }
    return ForEachStored(held_, each);
}

bool SpilledLines::ForEachSorted(const std::function<void(const QString&)>& line) const {
    // Runs of at most the budget, each sorted in memory and written to a file of its own.
    std::vector<std::unique_ptr<QTemporaryFile>> runs;
    QList<QByteArray> run;
    qsizetype runBytes = 0;
    bool written = true;
    const auto endRun = [&] {
        std::sort(run.begin(), run.end());
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open()) {
            written = false;
            return;
        }
        QByteArray out;
        for (const QByteArray& text : run) {
            PutLine(out, text);
            if (out.size() >= (1 << 16)) {
                written = written && file->write(out) == out.size();
                out.clear();
            }
        }
        written = written && file->write(out) == out.size() && file->flush() && file->seek(0);
        runs.push_back(std::move(file));
        run.clear();
        runBytes = 0;
    };
    const bool read = ForEach([&](const QString& text) {
        run.append(text.toUtf8());
        runBytes += run.constLast().size() + 32;
        if (runBytes >= budget_)
            endRun();
    });
    if (!read || !written)
        return false;
    if (runs.empty()) {
        std::sort(run.begin(), run.end());
        for (const QByteArray& text : std::as_const(run))
            line(QString::fromUtf8(text));
        return true;
    }
    if (!run.isEmpty())
        endRun();
    if (!written)
        return false;
    // The merge holds one line of each run.
    std::vector<LineReader> readers;
    readers.reserve(runs.size());
    for (const auto& file : runs)
        readers.emplace_back(*file);
    std::vector<QByteArray> heads(runs.size());
    const auto later = [&heads](std::size_t a, std::size_t b) { return heads[b] < heads[a]; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (readers[i].Next(heads[i]))
            next.push(i);
    while (!next.empty()) {
        const std::size_t i = next.top();
        next.pop();
        line(QString::fromUtf8(heads[i]));
        if (readers[i].Next(heads[i]))
            next.push(i);
    }
    return true;
}

QStringList SpilledLines::Lines() const {
    QStringList lines;
    ForEach([&lines](const QString& text) { lines << text; });
    return lines;
}
