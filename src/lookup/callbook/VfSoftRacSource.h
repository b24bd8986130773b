#pragma once

#include "lookup/callbook/CallbookSource.h"

#include <QHash>
#include <QString>

class CallbookSettings;

// The VF-Soft call-book table, asked while "vf-softRAC" is on. The table is a
// Paradox or a dBase file (whichever the file holds) named by "vf-softRACPath";
// the first look-up after the switch is on only opens it, the next ones answer.
// A missing or unreadable file turns the switch off. Calls are matched
// exactly, letter case included.
class VfSoftRacSource : public CallbookSource {
public:
    struct Row {
        QString Gor;    // town
        QString Im;     // first name
        QString Fam;    // last name
        QString QslMng; // QSL manager
        QString Da;     // district
        QString QthLoc; // locator
        QString Url;    // home page
        QString EMail;
    };

    explicit VfSoftRacSource(CallbookSettings& settings) : settings_(settings) {}

    void Find(const QString& call, TFindCallbook& answer) override;
    bool IsOpen() const { return open_; }

    static void FillFromVfSoftRow(const Row& row, TFindCallbook& answer);

private:
    // Reads the whole table; false (and the switch off) when it cannot.
    bool Open(const QString& path);

    CallbookSettings& settings_;
    bool open_ = false;
    QHash<QString, Row> rows_;
};
