#include "station/keyer/VoiceQueue.h"

#include <QDir>

namespace {

QString OpeningFile(int kind) {
    switch (kind) {
    case 0: return QStringLiteral("new_country.wav");
    case 2: return QStringLiteral("New_bandORmode.wav");
    case 3: return QStringLiteral("new_mode.wav");
    case 4: return QStringLiteral("new_band.wav");
    default: return {};
    }
}

QString Entry(const QDir& dir, const QString& name, QDir::Filters filters) {
    for (const QString& entry : dir.entryList(filters))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

QString VoiceQueue::FindSound(const QString& programFolder, const QString& name) {
    const QString sounds = Entry(QDir(programFolder), QStringLiteral("sounds"), QDir::Dirs | QDir::NoDotAndDotDot);
    return sounds.isEmpty() ? QString() : Entry(QDir(sounds), name, QDir::Files);
}

void VoiceQueue::Add(int kind, const QString& programFolder, const QString& text) {
    if (busy_) {
        steps_.push_back({});
    } else {
        busy_ = true;
        const QString opening = OpeningFile(kind);
        if (!opening.isEmpty()) {
            const QString file = FindSound(programFolder, opening);
            if (!file.isEmpty())
                steps_.push_back({file});
        }
    }
    AddCharacters(programFolder, text);
}

void VoiceQueue::AddCharacters(const QString& programFolder, const QString& text) {
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            steps_.push_back({});
            continue;
        }
        const QString name = c == QLatin1Char('/') ? QStringLiteral("stroke") : QString(c);
        const QString file = FindSound(programFolder, name + QStringLiteral(".wav"));
        if (!file.isEmpty())
            steps_.push_back({file});
    }
}

std::optional<VoiceQueue::Step> VoiceQueue::Next() {
    if (steps_.empty()) {
        busy_ = false;
        return std::nullopt;
    }
    Step step = steps_.front();
    steps_.pop_front();
    return step;
}
