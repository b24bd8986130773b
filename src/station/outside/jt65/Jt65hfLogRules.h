#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A log line's fields and its message's words are split as comma text
// (SplitCommaText): commas and blanks separate, double quotes group.

// What one line of a JT65 program's text log tells the entry.
struct Jt65LogFinding {
    enum class Kind { Grid, ReportReceived, ReportSent };
    Kind What = Kind::Grid;
    QString Value; // the locator, or the report ("R-15" gives "-15")
    QString Line;  // the line that told it
};

// The newest received message of the last lines of the text log (newest
// first) that gives the DX's locator or the report it sent us. stationCall
// is our call as the program sends it, dxCall the call in its call box.
std::optional<Jt65LogFinding> ScanJt65ReceivedLines(const QStringList& newestFirst,
                                                    const QString& stationCall, const QString& dxCall);
// The newest message we sent the DX with its report.
std::optional<Jt65LogFinding> ScanJt65SentLines(const QStringList& newestFirst, const QString& stationCall,
                                                const QString& dxCall);

// A contact of the program's ADIF log that the entry saves.
struct Jt65AdifContact {
    QString Call;
    QString Grid;
    QString ReportReceived;
    QString ReportSent;
};

// The last line of the ADIF log as a contact to save: only when it is new
// (not lastActedLine) and its call is the entry's call exactly. A line of
// another call stays unacted on, so it is looked at again.
std::optional<Jt65AdifContact> Jt65AdifContactToSave(const QString& lastLine, const QString& lastActedLine,
                                                     const QString& entryCall);
