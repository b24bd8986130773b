#include "logbook/services/upload/UploadQueue.h"

#include "logbook/LogbookLogging.h"
#include "platform/DataFolder.h"
#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kSuffix = QStringLiteral(".upload");

QJsonObject ToJson(const UploadEntry& entry) {
    return {{QStringLiteral("kind"), static_cast<int>(entry.Kind)},
            {QStringLiteral("log"), QString::number(entry.LogIndex)},
            {QStringLiteral("text"), entry.Text},
            {QStringLiteral("failed"), entry.Status == UploadEntry::State::Failed},
            {QStringLiteral("reply"), entry.Reply}};
}

std::optional<UploadEntry> FromJson(qint64 id, const QByteArray& bytes) {
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const int kind = object.value(QStringLiteral("kind")).toInt();
    if (!IsUploadKind(kind) || !object.contains(QStringLiteral("text")))
        return std::nullopt;
    UploadEntry entry;
    entry.Id = id;
    entry.Kind = static_cast<UploadKind>(kind);
    entry.LogIndex = object.value(QStringLiteral("log")).toString().toLongLong();
    entry.Text = object.value(QStringLiteral("text")).toString();
    entry.Status = object.value(QStringLiteral("failed")).toBool() ? UploadEntry::State::Failed
                                                                   : UploadEntry::State::Waiting;
    entry.Reply = object.value(QStringLiteral("reply")).toString();
    return entry;
}

} // namespace

UploadQueue::UploadQueue(QString folder) : folder_(std::move(folder)) {
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
}

QString UploadQueue::DefaultFolder() {
    return DataFolder::Path() + QStringLiteral("Upload/");
}

QString UploadQueue::PathOf(qint64 id) const {
    return folder_ + QStringLiteral("%1").arg(id, 12, 10, QLatin1Char('0')) + kSuffix;
}

void UploadQueue::Load() {
    entries_.clear();
    const QStringList names = QDir(folder_).entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        bool number = false;
        const qint64 id = name.chopped(kSuffix.size()).toLongLong(&number);
        if (!number)
            continue;
        lastId_ = std::max(lastId_, id);
        QFile file(folder_ + name);
        std::optional<UploadEntry> entry;
        if (file.open(QIODevice::ReadOnly))
            entry = FromJson(id, file.readAll());
        if (entry)
            entries_ << *entry;
        else
            qCWarning(lcLogbook) << "An upload file cannot be read and stays where it is:" << file.fileName();
    }
}

bool UploadQueue::Write(const UploadEntry& entry) const {
    if (!DataFolder::MakePrivatePath(folder_))
        return false;
    QSaveFile file(PathOf(entry.Id));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(ToJson(entry)).toJson(QJsonDocument::Compact));
    QString error;
    if (!CommitSaveFile(file, &error)) {
        qCWarning(lcLogbook) << error;
        return false;
    }
    return true;
}

qint64 UploadQueue::Append(UploadKind kind, qint64 logIndex, const QString& text) {
    UploadEntry entry;
    entry.Id = lastId_ + 1;
    entry.Kind = kind;
    entry.LogIndex = logIndex;
    entry.Text = text;
    if (!Write(entry))
        return 0;
    lastId_ = entry.Id;
    entries_ << entry;
    return entry.Id;
}

std::optional<UploadEntry> UploadQueue::Next() const {
    const auto waiting = [](const UploadEntry& entry, bool hrdLog) {
        return entry.Status == UploadEntry::State::Waiting &&
               (ServiceOf(entry.Kind) == UploadService::HrdLog) == hrdLog;
    };
    for (const bool hrdLog : {true, false}) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const UploadEntry& entry) { return waiting(entry, hrdLog); });
        if (it != entries_.end())
            return *it;
    }
    return std::nullopt;
}

bool UploadQueue::Remove(qint64 id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const UploadEntry& e) { return e.Id == id; });
    if (it == entries_.end())
        return false;
    if (QFile::exists(PathOf(id)) && !QFile::remove(PathOf(id)))
        return false;
    entries_.erase(it);
    return true;
}

bool UploadQueue::MarkFailed(qint64 id, const QString& reply) {
    for (UploadEntry& entry : entries_) {
        if (entry.Id != id)
            continue;
        UploadEntry failed = entry;
        failed.Status = UploadEntry::State::Failed;
        failed.Reply = reply;
        if (!Write(failed))
            return false;
        entry = failed;
        return true;
    }
    return false;
}

bool UploadQueue::Resend(qint64 id) {
    for (UploadEntry& entry : entries_) {
        if (entry.Id != id)
            continue;
        UploadEntry waiting = entry;
        waiting.Status = UploadEntry::State::Waiting;
        waiting.Reply.clear();
        if (!Write(waiting))
            return false;
        entry = waiting;
        return true;
    }
    return false;
}

int UploadQueue::WaitingCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const UploadEntry& e) {
        return e.Status == UploadEntry::State::Waiting;
    }));
}
