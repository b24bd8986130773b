#include "logbook/CurrentLogSession.h"

#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableCleaner.h"
#include "data/log/LogTableName.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridModel.h"
#include "widgets/FormStorage.h"

#include <algorithm>

TAdm& CurrentLogSession::Data() {
    TAdm* adm = Adm();
    if (!adm)
        throw DatabaseError(QStringLiteral("The data module is missing"));
    return *adm;
}

QList<LogConfig> CurrentLogSession::AllLogs() const {
    return LogList(Data().LogWorkQuery()).All(LogList::Passwords::Skip);
}

bool CurrentLogSession::Select(const QString& logName) {
    const QList<LogConfig> rows = LogList(Data().LogWorkQuery()).Select(logName);
    if (rows.isEmpty()) {
        current_.reset();
        return false;
    }
    current_ = rows.first();
    return true;
}

std::optional<TFindTerritory> CurrentLogSession::OwnTerritory(const QDate& today) const {
    if (!current_ || !lookup_)
        return std::nullopt;
    TFindTerritory territory;
    if (!lookup_(current_->CallSign, today, territory))
        return std::nullopt;
    return territory;
}

HomePosition CurrentLogSession::Home(const std::optional<TFindTerritory>& own) const {
    if (!current_)
        return {};
    return HomePosition::FromLogRow(current_->Latitude, current_->Longitude, current_->Grid, own);
}

void CurrentLogSession::CopyServiceSettings(FormStorage& storage, const QString& window) const {
    if (!current_)
        return;
    const LogConfig& log = *current_;
    const std::pair<const char*, const QString*> texts[] = {
        {"QRZCOMUserName", &log.QRZCOMUserName}, {"QRZCOMPassword", &log.QRZCOMPassword},
        {"HamQTHUserName", &log.HamQTHUserName}, {"HamQTHPassword", &log.HamQTHPassword},
        {"HRDUserName", &log.HRDUserName},       {"HRDPassword", &log.HRDPassword},
        {"EQSLUserName", &log.EQSLUserName},     {"EQSLPassword", &log.EQSLPassword},
        {"ELotWUserName", &log.ELotWUserName},   {"ELotWPassword", &log.ELotWPassword},
    };
    for (const auto& [name, value] : texts)
        storage.SaveValue(window, QString::fromLatin1(name), *value);
    // Empty keys make the next web call-book request log in again.
    storage.SaveValue(window, QStringLiteral("QRZCOMKey"), QString());
    storage.SaveValue(window, QStringLiteral("HamQTHKey"), QString());
    storage.SaveValue(window, QStringLiteral("AddHRDlognet"), log.AddHRDlognet);
    storage.SaveValue(window, QStringLiteral("AddeQSLlog"), log.AddeQSLlog);
}

void CurrentLogSession::OpenTable(LogGridModel& grid) {
    if (!HasTable())
        throw DatabaseError(QStringLiteral("I can not find the current log"));
    const QString table = current_->LogFileName.trimmed();
    Data().CreateLogTable(table, current_->LogSet.trimmed());
    // The name reaches the grid's SQL only after the log list has vouched for it.
    LogTableName::Checked(Data().LogWorkQuery(), table);
    if (!grid.Open(Data().LogWorkQuery().ConnectionName(), table))
        throw DatabaseError(grid.LastError());
    // A copy: a subscriber may select another log.
    const LogConfig opened = *current_;
    emit LogOpened(opened);
}

void CurrentLogSession::ClearContacts() {
    if (!HasTable())
        return;
    const LogConfig cleared = *current_;
    LogTableCleaner::DeleteAllRows(Data().LogWorkQuery(), cleared.LogFileName);
    emit LogCleared(cleared);
}

QString CurrentLogSession::Caption(const QString& version, const std::optional<TFindTerritory>& own) {
    QString caption = QStringLiteral("v.") + version.trimmed();
    if (own)
        caption += QLatin1Char(' ') + own->Country;
    return caption;
}

int CurrentLogSession::SelectorLines(int logCount) {
    return std::min(15, std::max(logCount, 0)) + 1;
}
