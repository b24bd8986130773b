#include "contest/MasterCallList.h"

#include "contest/ContestLogging.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

bool MasterCallList::LoadMasterFile(const QString& fileName) {
    calls_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringList calls;
    calls.reserve(bytes.count('\n') + 1);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        calls.append(QString::fromUtf8(bytes.constData() + start, stop - start));
        start = end + 1;
    }
    SetCalls(std::move(calls));
    return true;
}

void MasterCallList::SetCalls(QStringList calls) {
    calls_ = std::move(calls);
    std::sort(calls_.begin(), calls_.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
}

QStringList MasterCallList::Matches(const QString& prefix, qsizetype most) const {
    QStringList found;
    auto at = std::lower_bound(calls_.cbegin(), calls_.cend(), prefix, [](const QString& call, const QString& text) {
        return QString::compare(call, text, Qt::CaseSensitive) < 0;
    });
    for (; at != calls_.cend() && found.size() < most && at->startsWith(prefix, Qt::CaseSensitive); ++at)
        found.append(*at);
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
