#pragma once

#include "logbook/entry/QsoAppender.h"

#include <QObject>
#include <QString>

#include <memory>

class CurrentLogEvents;
class LogGridModel;
class LogTableWriter;
class TAdm;

// Where the entry panel's saves go: the current log's table through the one
// write path, then the log grid's model places the new row (never reading
// the whole table again) and RowShown tells the grid to go to the last row.
class CurrentLogAppender : public QObject, public QsoAppender {
    Q_OBJECT
public:
    explicit CurrentLogAppender(LogGridModel& model);
    ~CurrentLogAppender() override;

    // The log the next saves go to; an empty name means no log is open.
    void SetTable(TAdm* adm, const QString& tableName);
    QString Table() const { return table_; }

    // Throws DatabaseError when no log is open or the row cannot be stored.
    qint64 AppendQso(QsoRecord& record) override;

signals:
    // The stored row is in the open grid model.
    void RowShown(qint64 key);

private:
    LogGridModel& model_;
    QString table_;
    std::unique_ptr<CurrentLogEvents> events_;
    std::unique_ptr<LogTableWriter> writer_;
};
