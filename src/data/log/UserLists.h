#pragma once

#include "core/TFriends.h"

#include <QString>
#include <QStringList>
#include <vector>

class ProgressSink;

// The friend list and the user lists of the confirmation services (LoTW,
// eQSL guaranteed members), kept sorted by call for binary search. Calls
// compare exactly, case included. Loaders report progress to the sink set, if any.
class UserLists {
public:
    void SetProgressSink(ProgressSink* sink) { progress_ = sink; }

    // Replaces the friend entries with the lines of friends.ini
    // (call "=" note; the note ends at a second "=").
    bool LoadFriendsFile(const QString& fileName);
    // Adds the regional QSL group's members (call ";" name) as friends with
    // the note "PZK User " + name; blank calls are skipped.
    bool LoadPzkUserList(const QString& fileName);
    // Replace their list with the file's distinct lines. A file that is no
    // list of calls (an error page, an empty file) leaves the list as it was.
    bool LoadLotwUserList(const QString& fileName);
    bool LoadEqslUserList(const QString& fileName);

    // "L" / "E" when the trimmed call is a user, else empty.
    QString GetLotwUserMark(const QString& call) const;
    QString GetEqslUserMark(const QString& call) const;
    // The note of a friend entry with exactly this call, else empty.
    QString GetFriendNote(const QString& call) const;
    // The call field's hint: the call with the friend notes, then
    // "LotW User" and "eQSL User" lines; lines end with CR LF.
    QString GetFriendHint(const QString& call) const;

    const std::vector<TFriends>& FriendList() const { return friends_; }
    const QStringList& LotwUserList() const { return lotwUsers_; }
    const QStringList& EqslUserList() const { return eqslUsers_; }

    // Why the last list that was not loaded was refused.
    QString LastError() const { return lastError_; }

private:
    ProgressSink& Progress() const;

    bool LoadServiceList(const QString& fileName, QStringList& list);
    void SortFriends();
    static bool Contains(const QStringList& sorted, const QString& call);

    std::vector<TFriends> friends_;
    QStringList lotwUsers_;
    QStringList eqslUsers_;
    QString lastError_;
    ProgressSink* progress_ = nullptr;
};

// The lists of the run, read on the user-interface thread.
UserLists& TheUserLists();

bool LoadFriendsFile(const QString& fileName);
bool LoadPzkUserList(const QString& fileName);
bool LoadLotwUserList(const QString& fileName);
bool LoadEqslUserList(const QString& fileName);
QString GetLotwUserMark(const QString& call);
QString GetEqslUserMark(const QString& call);
QString GetFriendNote(const QString& call);
QString GetFriendHint(const QString& call);
