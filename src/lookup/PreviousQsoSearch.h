#pragma once

#include "data/log/LogConfig.h"
#include "lookup/PreviousQso.h"

#include <QString>

#include <vector>

class SqlExecutor;
struct QsoRecord;

// The earlier contacts of the entered station: every contact under the same
// base call in the current log, or in every log of its log set, newest first,
// with the newest one under exactly the entered call as the current row. It
// also tells whether the entry's band and mode are new with this station.
class PreviousQsoSearch {
public:
    struct Result {
        std::vector<PreviousQso> Rows;
        int Current = -1; // the row shown first; -1 without rows
        bool NewBand = true;
        bool NewMode = true;

        // "BM", "B" or "M" for a new band and mode, band or mode; empty otherwise.
        QString Mark() const;
        // The mark's picture: 1, 2 or 3 for "BM", "B", "M"; 0 for none.
        int MarkImage() const;
    };

    struct Request {
        QString Call;     // as entered
        QString BandText; // the entry's band or frequency
        QString Mode;
        bool AllLogs = false; // every log of the current log's set
    };

    // A log that cannot be read is left out and reported in the log output;
    // the other logs are searched.
    static Result Find(const SqlExecutor& logs, const LogConfig& current, const Request& request);

    // The row as the grid shows it, naming the log it comes from.
    static PreviousQso FromRecord(const QsoRecord& qso, const LogConfig& log);
};
