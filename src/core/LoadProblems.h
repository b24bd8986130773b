#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What went wrong while reading the data files at start-up, kept per file so
// the user gets one message that names each file, not one box per problem.
class LoadProblems {
public:
    void Add(const QString& file, const QString& problem);
    void Add(const LoadProblems& other);
    void Clear() { files_.clear(); }

    bool IsEmpty() const { return files_.isEmpty(); }
    // The files in the order their first problem was met.
    QStringList Files() const;
    QStringList ProblemsOf(const QString& file) const;
    // "file: problem", one line per problem.
    QStringList Lines() const;
    // Each file on a line of its own with its first `perFile` problems under
    // it and the number of those left out, so a damaged table with thousands
    // of bad rows still gives a message that fits on the screen.
    QString Summary(int perFile = 5) const;

private:
    QList<std::pair<QString, QStringList>> files_;
};
