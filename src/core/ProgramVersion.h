#pragma once

#include <QString>

// A version in the short form major.minor-build ("3.31-29").
struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Build = 0;

    // Major is the text before the first '.', minor the text after it up to
    // the next '.', build the text after the first '-'; each read as a number
    // from its start ("31-29" reads 31), 0 when it holds none.
    static ProgramVersion Parse(const QString& text);
    // Newer by major, then minor, then build.
    bool IsNewerThan(const ProgramVersion& other) const;
};

// The version service's reply: "version|build text|..." with empty words
// skipped. Version is word 1 as sent (untrimmed), BuildText word 2 trimmed.
struct VersionReply {
    QString Version;
    QString BuildText;

    static VersionReply Parse(const QString& reply);
};
