#include "core/LoadProblems.h"

void LoadProblems::Add(const QString& file, const QString& problem) {
    for (auto& [name, problems] : files_) {
        if (name == file) {
            problems << problem;
            return;
        }
    }
    files_.append({file, {problem}});
}

void LoadProblems::Add(const LoadProblems& other) {
    for (const auto& [file, problems] : other.files_)
        for (const QString& problem : problems)
            Add(file, problem);
}

QStringList LoadProblems::Files() const {
    QStringList files;
    for (const auto& entry : files_)
        files << entry.first;
    return files;
}

QStringList LoadProblems::ProblemsOf(const QString& file) const {
    for (const auto& [name, problems] : files_)
        if (name == file)
            return problems;
    return {};
}

QStringList LoadProblems::Lines() const {
    QStringList lines;
    for (const auto& [file, problems] : files_)
        for (const QString& problem : problems)
            lines << file + QStringLiteral(": ") + problem;
    return lines;
}

QString LoadProblems::Summary(int perFile) const {
    QStringList lines;
    for (const auto& [file, problems] : files_) {
        lines << file + ':';
        for (qsizetype i = 0; i < problems.size() && i < perFile; ++i)
            lines << QStringLiteral("    ") + problems.at(i);
        if (problems.size() > perFile)
            lines << QStringLiteral("    ... and %1 more").arg(problems.size() - perFile);
    }
    return lines.join('\n');
}
