#pragma once

#include "station/outside/OutsideEntry.h"

#include <QHash>
#include <QString>

// The rules every link to an outside program keeps when it hands values to
// the entry: a field is written only when its text changes, a report only
// when it is not blank; a program with a mode of its own switches the entry
// mode after keeping the operator's in currentModeText and gives it back when
// the program is gone; a logged contact is saved by the call analysis once it
// has looked the call up, so nothing the program sent is overwritten from
// the call books and the save never races the analysis.
class EntryHandOver {
public:
    EntryHandOver(OutsideEntry& entry, QString& currentModeText);

    // Rule 1; true when the field was written.
    bool Offer(OutsideEntry::Field field, const QString& text);
    // A locator heard goes only into an empty one: the operator's stays.
    void OfferGrid(const QString& grid);
    // Rule 3.
    void SwitchMode(const QString& mode);
    void GiveModeBack(const QString& programMode);

    // A contact the outside program logged, as ADIF field names and values
    // (CALL, MODE, GRIDSQUARE, RST_SENT, RST_RCVD, NAME, QTH, FREQ in MHz,
    // COMMENT): the mode switched, then the call analysed with the rest
    // handed over and saved at the analysis's end. False without a log or a call.
    bool LogContact(const QHash<QString, QString>& fields);

    // An ADIF record's fields by upper-case name.
    static QHash<QString, QString> AdifRecordFields(const QString& record);

    // The report of a WSJT word with its sign as written: "-15" of "R-15",
    // "+05" of "R+05", "05" of "05", "" for no report.
    static QString ReportValue(const QString& word);
    // "+05", "-15", "05" (never a word holding "73").
    static bool IsPlainReport(const QString& word);
    // "R+05", "R-15".
    static bool IsRReport(const QString& word);

private:
    OutsideEntry& entry_;
    QString& currentModeText_;
};
