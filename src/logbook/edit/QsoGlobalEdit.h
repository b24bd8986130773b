#pragma once

#include <QList>
#include <QString>
#include <optional>

class LogTableWriter;
class SqlExecutor;
struct QsoRecord;

// The fields a global edit sets on many contacts at once; a field left
// unset keeps each contact's own value.
class QsoGlobalEdit {
public:
    std::optional<QString> QSOBand;
    std::optional<QString> QSOMode;
    std::optional<QString> OMName;
    std::optional<QString> OMQTH;
    std::optional<QString> State;
    std::optional<QString> State1;
    std::optional<QString> State2;
    std::optional<QString> State3;
    std::optional<QString> State4;
    std::optional<QString> QSLInfo;

    bool IsEmpty() const;
    void ApplyTo(QsoRecord& qso) const;

    // Rewrites every listed contact through the writer in one transaction of
    // logs: all of them or none. Keys no longer in the log are skipped.
    // Returns the keys that were changed; throws DatabaseError.
    QList<qint64> Run(const SqlExecutor& logs, LogTableWriter& writer, const QList<qint64>& keys) const;
};
