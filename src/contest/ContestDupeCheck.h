#pragma once

#include "contest/ContestTour.h"

#include <QString>

#include <vector>

class ContestCallCursor;
class MasterCallList;
struct ContestCallRow;

// "REPEAT_1" and "REPEAT_2" of the contest: which earlier contact of a call
// is a repeat.
struct ContestRepeatRules {
    bool Repeat1 = false; // a repeat counts only on the same band
    bool Repeat2 = false; // a repeat counts only in the same mode
};

// Where the contact being worked is: band as MHz text ("14"), mode text.
struct ContestWorkingSlot {
    QString Band;
    QString Mode;
};

// One line of the match list: a logged call (red when a repeat), a master
// call (blue), or the blank line between the two lists.
struct ContestMatchLine {
    enum class Source { Log, Master, Blank };
    Source From = Source::Blank;
    QString Call;
    bool Repeat = false;
    bool operator==(const ContestMatchLine&) const = default;
};

struct ContestMatches {
    std::vector<ContestMatchLine> Lines;
    bool IsDupe = false; // the typed call itself is a repeat
};

// The dupe check of the contest window: the logged calls that begin with the
// typed call, each marked when one of its contacts counts as a repeat under
// the contest's rules inside the tour in force, then the master calls that
// begin with it, until the list holds `visible` lines.
class ContestDupeCheck {
public:
    // Whether a logged contact counts as a repeat: not when it lies before
    // the tour's start (both to a millionth of a day), otherwise by band
    // and mode as the rules ask.
    static bool RowCounts(const ContestCallRow& row, const ContestRepeatRules& rules, const ContestTour& tour,
                          const ContestWorkingSlot& slot);

    static ContestMatches Find(ContestCallCursor& cursor, const MasterCallList& master, const QString& call,
                               int visible, const ContestRepeatRules& rules, const ContestTour& tour,
                               const ContestWorkingSlot& slot);

    // A moment as days since 30 December 1899 rounded to a millionth of a day.
    static qint64 MicroDays(const QDateTime& moment);
};
