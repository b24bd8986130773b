#pragma once

#include "logbook/entry/QsoAppender.h"

#include <QString>

#include <memory>

class CurrentLogEvents;
class LogGridView;
class LogTableWriter;
class TAdm;

// Where the entry panel's saves go: the current log's table through the one
// write path, then the log grid shows the new row at its place (never reading
// the whole table again) and goes to the last row.
class CurrentLogAppender : public QsoAppender {
public:
    explicit CurrentLogAppender(LogGridView& grid);
    ~CurrentLogAppender() override;

    // The log the next saves go to; an empty name means no log is open.
    void SetTable(TAdm* adm, const QString& tableName);
    QString Table() const { return table_; }

    // Throws DatabaseError when no log is open or the row cannot be stored.
    qint64 AppendQso(QsoRecord& record) override;

private:
    LogGridView& grid_;
    QString table_;
    std::unique_ptr<CurrentLogEvents> events_;
    std::unique_ptr<LogTableWriter> writer_;
};
