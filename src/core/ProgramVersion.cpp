#include "core/ProgramVersion.h"

#include <QStringList>

namespace {

// Digits from the start of a word ("31-29" is 31); 0 without any.
int LeadingNumber(const QString& word) {
    const QString trimmed = word.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    return trimmed.left(end).toInt();
}

QString Word(const QString& text, QChar separator, int number) {
    const QStringList words = text.split(separator, Qt::SkipEmptyParts);
    return number <= words.size() ? words[number - 1] : QString();
}

} // namespace

ProgramVersion ProgramVersion::Parse(const QString& text) {
    ProgramVersion version;
    version.Major = LeadingNumber(Word(text, '.', 1));
    version.Minor = LeadingNumber(Word(text, '.', 2));
    version.Build = LeadingNumber(Word(text, '-', 2));
    return version;
}

bool ProgramVersion::IsNewerThan(const ProgramVersion& other) const {
    if (Major != other.Major)
        return Major > other.Major;
    if (Minor != other.Minor)
        return Minor > other.Minor;
    return Build > other.Build;
}

VersionReply VersionReply::Parse(const QString& reply) {
    VersionReply result;
    result.Version = Word(reply, '|', 1);
    result.BuildText = Word(reply, '|', 2).trimmed();
    return result;
}
