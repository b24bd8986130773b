#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TAdm;

// What one received frame did to the open log.
struct LanApplyResult {
    int Added = 0;
    int AlreadyThere = 0;
    int Deleted = 0;
    // Lines of another kind, another log or without a full key.
    int IgnoredLines = 0;
    // Items whose name is no column of a log (the key UnUsedIndex is also
    // never taken, and the columns the write path derives are derived here).
    int IgnoredItems = 0;
    // One text per line that could not be applied; the line is skipped whole.
    QStringList Errors;
    // The keys of the rows added and deleted, for the log grid.
    QList<qint64> ChangedKeys;
};

// Applies the "record" and "delete" lines of one frame to the open log, in
// one transaction, through the log's one write path. A "record" adds a row
// unless the log (or an earlier line of the frame) holds its key: call, date,
// time, mode and band number; a "delete" removes the row of its key. Lines
// are applied only when their LogName is the open log's name in upper case.
class LanRecordApplier {
public:
    explicit LanRecordApplier(TAdm& adm);

    // step(done, total) after each line.
    LanApplyResult Apply(const QStringList& lines, const std::function<void(int, int)>& step = {});

    // The columns a "record" may set.
    static bool IsWritableColumn(const QString& name);

private:
    TAdm& adm_;
};
