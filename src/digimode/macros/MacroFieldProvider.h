#pragma once

#include <QString>
#include <QTime>

// The values a macro's field tokens stand for, read at the moment the macro
// runs: the entry panel, the station record of the current log, the digital
// window and the contest panel. Every value is taken as plain text.
enum class MacroField {
    Calling,      // the entry's call
    ReportSent,
    ReportReceived,
    Name,
    Qth,
    Territory,    // the country of the entry, for an empty QTH
    MyCall,
    MyName,
    MyQth,
    MyGrid,
    Weather,      // the last weather report
    Version,      // the program's version number
    Mode,         // the window's mode with its speed ("BPSK31")
    Band,         // the entry's band text
    QslVia,
    Date,         // the entry's date text
    LocalTime,    // the entry panel's local time caption
    Azimuth,
    Distance,
    TxPrefix,     // the stored transmit prefix
    LastQso,      // "Last QSO ..." of the previous contact, empty without one
    // The caption of the call-status line of the contest panel's call on the
    // entry's band and mode; an earlier contact is marked in it by "!^" .. "^!".
    CallStatusCaption,
    PrevCall,     // the contest log's current record
    PrevNrs,
    ContestNumber, // the exchange to send; a "<CTIME>" in it stands for the contest time
    Rst,
    TextFirst,
    Number,
    TextLast,
};

class MacroFieldProvider {
public:
    virtual ~MacroFieldProvider() = default;
    virtual QString Text(MacroField field) const = 0;
    // The entry's time (UTC).
    virtual QTime LogTime() const = 0;
    // The hour of the other station's local time.
    virtual int DxLocalHour() const = 0;
    virtual bool ContestMode() const = 0;
    // The contest panel sends a report.
    virtual bool UseRst() const = 0;
};
