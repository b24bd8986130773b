#pragma once

#include "digimode/recognition/CallCheck.h"

class TAdm;

// The call check's sources in the running program: the data module's
// territory look-up and worked index, and the current log's call index.
class AdmCallCheckSources : public CallCheckSources {
public:
    explicit AdmCallCheckSources(TAdm& adm) : adm_(adm) {}

    bool FindTerritory(const QString& call, const QDate& date, TFindTerritory& territory) const override;
    int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked, const QString& call) override;
    // Throws DatabaseError when the log cannot be read.
    std::vector<ContestCallRow> LoggedContacts(const QString& call) override;
    QString FriendNote(const QString& call) const override;

private:
    TAdm& adm_;
};
