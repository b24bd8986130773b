#include "core/ProgressJobTable.h"

namespace {

QString RdaCaption(const QString& url) {
    return QStringLiteral("Updating RDA from ") + url + QStringLiteral(" \"Esc-Abort\"");
}

} // namespace

ProgressJobTable::ProgressJobTable() {
    const std::pair<int, QString> captions[] = {
        {2, QStringLiteral("Update CallBook \"Esc-Abort\"")},
        {4, QStringLiteral("Update RIC \"Esc-Abort\"")},
        {5, QStringLiteral("Import from adif \"Esc-Abort\"")},
        {6, QStringLiteral("Confirm the receipt of QSL from LotW")},
        {7, QStringLiteral("Confirm the receipt of QSL from eQSL.cc")},
        {8, QStringLiteral("Update Manager \"Esc-Abort\"")},
        {13, QStringLiteral("Filter On")},
        {14, QStringLiteral("SendToLAN \"Esc-Abort\"")},
        {15, QStringLiteral("Update filter\"")},
        {16, QStringLiteral("Find Territory\"Esc-Abort\"")},
        {17, QStringLiteral("Update field \"State....... \"Esc-Abort\"")},
        {19, QStringLiteral("Import.......")},
        {20, QStringLiteral("Compact and Repair Database")},
        {21, RdaCaption(QString())},
        {22, QStringLiteral("Update the data in the current log \"Esc-Abort\"")},
        {23, QStringLiteral("Waiting, Add Country List")},
        {24, QStringLiteral("Waiting, Add UniqueCall List")},
        {25, QStringLiteral("Waiting, Add Province List")},
        {26, QStringLiteral("Update Manager")},
        {27, QStringLiteral("Update Friends list")},
        {28, QStringLiteral("Update LotW User list")},
        {29, QStringLiteral("Update field QSLManager \"Esc-Abort\"")},
        {30, QStringLiteral("Update eQSL User list")},
        {38, QStringLiteral("Get information from internet")},
        {39, QStringLiteral("Update PZK User list")},
        {40, QStringLiteral("Application for Diploma")},
        {41, QStringLiteral("Updating DOK from  \"Esc-Abort\"")},
        {100, QStringLiteral("Open data bases")},
    };
    for (const auto& [job, caption] : captions)
        jobs_[job].caption = caption;
}

bool ProgressJobTable::Contains(int job) const {
    return jobs_.count(job) != 0;
}

QString ProgressJobTable::Caption(int job) const {
    const auto found = jobs_.find(job);
    return found == jobs_.end() ? QString() : found->second.caption;
}

bool ProgressJobTable::Register(int job, Routine routine) {
    const auto found = jobs_.find(job);
    if (found == jobs_.end())
        return false;
    found->second.routine = std::move(routine);
    return true;
}

bool ProgressJobTable::HasRoutine(int job) const {
    const auto found = jobs_.find(job);
    return found != jobs_.end() && bool(found->second.routine);
}

void ProgressJobTable::Run(int job) const {
    const auto found = jobs_.find(job);
    if (found != jobs_.end() && found->second.routine)
        found->second.routine();
}

void ProgressJobTable::SetRdaListUrl(const QString& url) {
    jobs_[21].caption = RdaCaption(url);
}
