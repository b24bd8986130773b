#include "contest/MasterCallList.h"

#include "contest/ContestLogging.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

bool MasterCallList::LoadMasterFile(const QString& fileName) {
    text_.clear();
    lines_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    SetText(file.readAll());
    return true;
}

void MasterCallList::SetCalls(QStringList calls) {
    SetText(calls.join(QLatin1Char('\n')).toUtf8() + (calls.isEmpty() ? "" : "\n"));
}

void MasterCallList::SetText(QByteArray text) {
    text_ = std::move(text);
    lines_.clear();
    lines_.reserve(std::size_t(text_.count('\n')) + 1);
    const char* data = text_.constData();
    const qsizetype size = text_.size();
    qsizetype start = 0;
    while (start < size) {
        const char* newline =
            static_cast<const char*>(std::memchr(data + start, '\n', std::size_t(size - start)));
        const qsizetype end = newline ? newline - data : size;
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines_.emplace_back(quint32(start), quint32(stop - start));
        start = end + 1;
    }
    const auto less = [this](const auto& a, const auto& b) {
        return std::string_view(text_.constData() + a.first, a.second) <
               std::string_view(text_.constData() + b.first, b.second);
    };
    // Master files come sorted; only an unsorted one is sorted here.
    if (!std::is_sorted(lines_.begin(), lines_.end(), less))
        std::sort(lines_.begin(), lines_.end(), less);
}

QStringList MasterCallList::Matches(const QString& prefix, qsizetype most) const {
    QStringList found;
    const QByteArray bytes = prefix.toUtf8();
    const std::string_view wanted(bytes.constData(), std::size_t(bytes.size()));
    std::size_t low = 0;
    std::size_t high = lines_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (Line(middle) < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    for (std::size_t i = low; i < lines_.size() && found.size() < most && Line(i).starts_with(wanted); ++i)
        found.append(QString::fromUtf8(Line(i).data(), qsizetype(Line(i).size())));
    return found;
}

bool MasterCallList::SeedMasterFile(const QString& fileName, const QString& scpFile) {
    if (QFile::exists(fileName))
        return false;
    QFile source(scpFile);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray calls;
    while (!source.atEnd()) {
        const QByteArray line = source.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls += line + '\n';
    }
    QSaveFile target(fileName);
    if (!target.open(QIODevice::WriteOnly) || target.write(calls) != calls.size() || !target.commit()) {
        qCWarning(lcContest) << "master call list not written:" << fileName << target.errorString();
        return false;
    }
    return true;
}
