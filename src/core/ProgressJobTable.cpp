#include "core/ProgressJobTable.h"

#include "core/ProgressJob.h"

namespace {

QString RdaCaption(const QString& url) {
    return QStringLiteral("Updating RDA from ") + url + QStringLiteral(" \"Esc-Abort\"");
}

} // namespace

ProgressJobTable::ProgressJobTable() {
    const std::pair<int, QString> captions[] = {
        {ProgressJob::UpdateCallbookFromLog, QStringLiteral("Update CallBook \"Esc-Abort\"")},
        {ProgressJob::ImportRicCallbook, QStringLiteral("Update RIC \"Esc-Abort\"")},
        {ProgressJob::ImportAdifFile, QStringLiteral("Import from adif \"Esc-Abort\"")},
        {ProgressJob::ImportLotwConfirmations, QStringLiteral("Confirm the receipt of QSL from LotW")},
        {ProgressJob::ImportEqslConfirmations, QStringLiteral("Confirm the receipt of QSL from eQSL.cc")},
        {ProgressJob::ImportManagersDbf, QStringLiteral("Update Manager \"Esc-Abort\"")},
        {ProgressJob::ApplyFilter, QStringLiteral("Filter On")},
        {ProgressJob::SendSelectedToLan, QStringLiteral("SendToLAN \"Esc-Abort\"")},
        {ProgressJob::UpdateAwardFilter, QStringLiteral("Update filter\"")},
        {ProgressJob::UpdateLogTerritory, QStringLiteral("Find Territory\"Esc-Abort\"")},
        {ProgressJob::UpdateLogFromCallbook, QStringLiteral("Update field \"State....... \"Esc-Abort\"")},
        {ProgressJob::ImportAwardFile, QStringLiteral("Import.......")},
        {ProgressJob::CompactDatabases, QStringLiteral("Compact and Repair Database")},
        {ProgressJob::UpdateLogRdaDistricts, RdaCaption(QString())},
        {ProgressJob::NormaliseLog, QStringLiteral("Update the data in the current log \"Esc-Abort\"")},
        {ProgressJob::LoadCountryTable, QStringLiteral("Waiting, Add Country List")},
        {ProgressJob::LoadUniqueCalls, QStringLiteral("Waiting, Add UniqueCall List")},
        {ProgressJob::LoadProvinceTable, QStringLiteral("Waiting, Add Province List")},
        {ProgressJob::ImportManagerList, QStringLiteral("Update Manager")},
        {ProgressJob::LoadFriends, QStringLiteral("Update Friends list")},
        {ProgressJob::LoadLotwUsers, QStringLiteral("Update LotW User list")},
        {ProgressJob::UpdateLogQslManagers, QStringLiteral("Update field QSLManager \"Esc-Abort\"")},
        {ProgressJob::LoadEqslUsers, QStringLiteral("Update eQSL User list")},
        {ProgressJob::AutoUpdateFiles, QStringLiteral("Get information from internet")},
        {ProgressJob::LoadPzkUsers, QStringLiteral("Update PZK User list")},
        {ProgressJob::ExportAwardApplication, QStringLiteral("Application for Diploma")},
        {ProgressJob::UpdateLogStates, QStringLiteral("Updating DOK from  \"Esc-Abort\"")},
        {ProgressJob::BuildAwardSubmission, QStringLiteral("Awards submission \"Esc-Abort\"")},
        {ProgressJob::OpenDatabases, QStringLiteral("Open data bases")},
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

ProgressJobTable::Routine ProgressJobTable::RoutineOf(int job) const {
    const auto found = jobs_.find(job);
    return found != jobs_.end() ? found->second.routine : Routine();
}

void ProgressJobTable::Run(int job) const {
    const auto found = jobs_.find(job);
    if (found != jobs_.end() && found->second.routine)
        found->second.routine();
}

void ProgressJobTable::SetRdaListUrl(const QString& url) {
    jobs_[ProgressJob::UpdateLogRdaDistricts].caption = RdaCaption(url);
}
