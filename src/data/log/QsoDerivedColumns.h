#pragma once

#include <QString>

class TBandTable;
class UserLists;
struct QsoRecord;

// The columns every write of a log row derives from the others, computed here
// for every write path (entry panel, edit dialog, imports, bulk edit, copies,
// LAN): ShortNote, DigiBand, QSLSent, the blank-free CallSign, Call, WPX and
// USERS. Uses the program's band table and service-user lists.
class QsoDerivedColumns {
public:
    static constexpr int ShortNoteWidth = 30;

    // The note on one line, cut to its column: the whole note stays in QSOAddInfo.
    static QString ShortNoteOf(const QString& note);

    static void Apply(QsoRecord& qso);
    // The same from the given band table and lists, which may be copies that a
    // worker thread reads while the program's own ones change.
    static void Apply(QsoRecord& qso, const TBandTable& bands, const UserLists& lists);
};
