/*
 * Decides whether a list file is due, hands its path to the matching UserLists loader and turns a
 * refusal into a stored problem. The four public jobs differ only in the file, menu item and
 * loader they pass to Load.
 */
#include "data/log/UserListJobs.h"

#include "data/log/UserLists.h"
#include "platform/DataFolder.h"

#include <QFileInfo>

#include <utility>

UserListJobs::UserListJobs(UserLists& lists, Switch switchedOn)
    : lists_(lists), switchedOn_(std::move(switchedOn)) {}

QString UserListJobs::FileToLoad(const char* file, const char* item) const {
    // A null item, as the PZK job passes, or an empty switchedOn_ counts as switched on.
    if (item && switchedOn_ && !switchedOn_(QString::fromLatin1(item)))
        return {};
    const QString path = DataFolder::Resolve(QString::fromLatin1(file));
    return QFileInfo::exists(path) ? path : QString();
}

void UserListJobs::Load(const char* file, const char* item, bool (UserLists::*load)(const QString&)) {
    const QString path = FileToLoad(file, item);
    // An empty path means a skipped job, not a problem; only a loader that returned false gets
    // past this line.
    if (path.isEmpty() || (lists_.*load)(path))
        return;
    QString name = QString::fromLatin1(file);
    name.replace('\\', '/');
    const QString reason = lists_.LastError();
    problems_.Add(name, (reason.isEmpty() ? QStringLiteral("cannot be read") : reason) +
                            QStringLiteral("; the list was not loaded"));
}

void UserListJobs::LoadFriends() {
    Load(FriendsFile, FriendsItem, &UserLists::LoadFriendsFile);
}

void UserListJobs::LoadLotwUsers() {
    Load(LotwFile, LotwItem, &UserLists::LoadLotwUserList);
}

void UserListJobs::LoadEqslUsers() {
    Load(EqslFile, EqslItem, &UserLists::LoadEqslUserList);
}

void UserListJobs::LoadPzkUsers() {
    Load(PzkFile, nullptr, &UserLists::LoadPzkUserList);
}

LoadProblems UserListJobs::TakeProblems() {
    return std::exchange(problems_, {});
}
