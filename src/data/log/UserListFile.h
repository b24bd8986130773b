#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProgressSink;

// Reads the text files of the friend and service-user lists line by line,
// reporting the read position to the progress window, and tells a list of
// calls from what a failed download leaves behind (an error page, nothing).
class UserListFile {
public:
    // The file's lines without line ends; false when it cannot be read, or
    // when `mustBeCallList` is set and it is no list of calls (`reason` says
    // why). Text that is not UTF-8 is taken as the Windows Cyrillic code page.
    static bool ReadLines(const QString& fileName, QStringList& lines, ProgressSink& progress,
                          bool mustBeCallList = false, QString* reason = nullptr);

    // Whether the content is a list of calls: not empty, no markup, and at
    // least half of its non-blank lines start with a call (up to the first
    // ",", ";" or blank). `reason` gets why not.
    static bool LooksLikeCallList(const QByteArray& content, QString* reason = nullptr);
    static bool FileLooksLikeCallList(const QString& fileName, QString* reason = nullptr);
};
