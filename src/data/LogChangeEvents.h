#pragma once

#include "data/log/LogTableEvents.h"

#include <QString>

class TAdm;

// The events of a log other than the current one: each written row is only
// announced (TAdm::LogRowChanged), so what is kept per log set stays current.
class LogChangeEvents : public LogTableEvents {
public:
    LogChangeEvents(TAdm& adm, QString table) : adm_(adm), table_(std::move(table)) {}

    void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) override;
    void BeforeDelete(const QsoRecord&) override {}
    void AfterDelete(const QsoRecord& qso) override;
    void AfterBulkUpdate() override;

private:
    TAdm& adm_;
    QString table_;
};
