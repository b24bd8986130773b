#pragma once

struct QsoRecord;

// The columns every write of a log row derives from the others, computed here
// for every write path (entry panel, edit dialog, imports, bulk edit, copies,
// LAN): ShortNote, DigiBand, QSLSent, the blank-free CallSign, Call, WPX and
// USERS. Uses the program's band table and service-user lists.
class QsoDerivedColumns {
public:
    static constexpr int ShortNoteWidth = 30;

    static void Apply(QsoRecord& qso);
};
