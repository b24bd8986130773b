#pragma once

#include "core/QsoRecord.h"
#include "data/log/DxccWorkedStatusSource.h"
#include "data/log/LogConfig.h"
#include "lookup/WorkedIndex.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class TAdm;

// The worked index of the open log's log set (every log whose LogSet equals
// it): built in one read per log after a log opens, then kept current from the
// data module's announcement of each written row, so no question about a
// country's worked status reads the log. The read waits until the event loop
// has run (the opened log is painted first) or until the first question,
// whichever comes first. Bulk runs that re-open the log or tell of many
// changed rows have it built again.
class LogSetWorkedIndex : public QObject, public DxccWorkedStatusSource {
    Q_OBJECT
public:
    // showValidDx: the stored "ShowValidDX" (0 all, 1 not valid, 2 valid
    // contacts), read at each question.
    LogSetWorkedIndex(TAdm& adm, std::function<int()> showValidDx, QObject* parent = nullptr);

    // Counts every log of the log's set, soon (see above). A log whose table
    // does not exist yet counts as empty; a log that cannot be read is
    // reported in the log output and the others are counted.
    void Build(const LogConfig& log);
    void Forget();

    const WorkedIndex& Index();
    // The set's tables, as the log list names them.
    const QStringList& Tables();

    // The worked status of the call's country (its territory today) on the
    // band (MHz text) and mode; a call of no known territory is asked as the
    // contacts without a country. Worked is 1 when the country was worked,
    // but not on this band and mode.
    int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                            const QString& call) override;
    // Whether the call's country is confirmed under the rules.
    bool GetDxccConfirmed(const QString& band, const QString& mode, const QString& call,
                          const ConfirmationRules& rules);

    // A row of a log table was written (TAdm::LogRowChanged).
    void LogRowChanged(const QString& table, const std::optional<QsoRecord>& before,
                       const std::optional<QsoRecord>& after);
    // Many rows of a log table were rewritten (TAdm::LogRowsChanged): a log of
    // the set is counted again, as after a log opens.
    void LogRowsChanged(const QString& table);

signals:
    // The index now counts the log set of log.
    void Built(const LogConfig& log, qint64 contacts);

private:
    struct Country {
        QString DxccPrefix;
        ValidDxFilter Filter = ValidDxFilter::All;
    };
    Country CountryOf(const QString& call) const;
    // Today's date, read from the clock at most once a second: the local
    // date is dear to read, and a busy cluster asks for many calls a second.
    QDate Today() const;
    bool InSet(const QString& table) const;
    // Reads the log set that Build asked for, if it is not read yet.
    void BuildPending();
    void Read(const LogConfig& log);

    TAdm& adm_;
    std::function<int()> showValidDx_;
    WorkedIndex index_;
    QStringList tables_;
    std::optional<LogConfig> pending_;
    std::optional<LogConfig> built_; // the log whose set was read last
    QTimer pendingTimer_;
    mutable QDate today_;
    mutable qint64 todayReadAt_ = 0;
};
