/*
 * Loads the friend and service lists through UserListFile, sorts them, and answers marks, notes
 * and hints by binary search. Each loader restores the sort order before it returns, and a failed
 * read returns before its list is touched. LoadFriendsFile empties the entries that
 * LoadPzkUserList appends to, so the friends file has to be loaded first if both are to stay. The
 * free functions at the end forward to the one instance held by TheUserLists.
 */
#include "data/log/UserLists.h"

#include "core/ProgressSink.h"
#include "data/log/UserListFile.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

ProgressSink& UserLists::Progress() const {
    // Stands in while no sink is set, so the loaders can pass a reference without a null test.
    static NullProgress silent;
    return progress_ ? *progress_ : silent;
}

bool UserLists::LoadFriendsFile(const QString& fileName) {
    QStringList lines;
    if (!UserListFile::ReadLines(fileName, lines, Progress(), false, &lastError_))
        return false;
    friends_.clear();
    friends_.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines) {
        // "A1B=Joe=x" gives the note "Joe"; a line without "=" gives an empty note, as value(1) is
        // then an empty string.
        const QStringList parts = line.split('=');
        friends_.push_back({parts.value(0).trimmed(), parts.value(1).trimmed()});
    }
    SortFriends();
    return true;
}

bool UserLists::LoadPzkUserList(const QString& fileName) {
    QStringList lines;
    if (!UserListFile::ReadLines(fileName, lines, Progress(), true, &lastError_))
        return false;
    for (const QString& line : lines) {
        const QStringList parts = line.split(';');
        const QString call = parts.value(0).trimmed();
        if (!call.isEmpty())
            friends_.push_back({call, QStringLiteral("PZK User ") + parts.value(1).trimmed()});
    }
    SortFriends();
    return true;
}

bool UserLists::LoadLotwUserList(const QString& fileName) {
    return LoadServiceList(fileName, lotwUsers_);
}

bool UserLists::LoadEqslUserList(const QString& fileName) {
    return LoadServiceList(fileName, eqslUsers_);
}

bool UserLists::LoadServiceList(const QString& fileName, QStringList& list) {
    QStringList lines;
    if (!UserListFile::ReadLines(fileName, lines, Progress(), true, &lastError_))
        return false;
    // std::unique removes only neighbouring duplicates, so the sort must come first; Contains
    // relies on the same order.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    list = std::move(lines);
    return true;
}

void UserLists::SortFriends() {
    // Stable, so the notes of one call keep the order of the file.
    std::stable_sort(friends_.begin(), friends_.end(),
                     [](const TFriends& a, const TFriends& b) { return a.Call < b.Call; });
}

bool UserLists::Contains(const QStringList& sorted, const QString& call) {
    return std::binary_search(sorted.begin(), sorted.end(), call);
}

QString UserLists::GetLotwUserMark(const QString& call) const {
    return Contains(lotwUsers_, call.trimmed()) ? QStringLiteral("L") : QString();
}

QString UserLists::GetEqslUserMark(const QString& call) const {
    return Contains(eqslUsers_, call.trimmed()) ? QStringLiteral("E") : QString();
}

QString UserLists::GetFriendNote(const QString& call) const {
    // Finds the first entry not below the call, which may belong to a higher call, hence the
    // equality test. Of several notes the one loaded first wins, as the sort is stable.
    const auto it = std::lower_bound(friends_.begin(), friends_.end(), call,
                                     [](const TFriends& f, const QString& c) { return f.Call < c; });
    return it != friends_.end() && it->Call == call ? it->Note : QString();
}

QString UserLists::GetFriendHint(const QString& call) const {
    const bool lotw = !GetLotwUserMark(call).isEmpty();
    const bool eqsl = !GetEqslUserMark(call).isEmpty();
    // The friends file and the PZK list may both hold the call, so the whole range is taken; the
    // comparison ignores the empty note.
    const auto [first, last] =
        std::equal_range(friends_.begin(), friends_.end(), TFriends{call, {}},
                         [](const TFriends& a, const TFriends& b) { return a.Call < b.Call; });
    QString hint;
    if (first != last) {
        hint = call;
        // Call A1B with the note Joe and a LoTW mark gives "A1B ", "Joe" and "LotW User", each
        // ended by CR LF.
        for (auto it = first; it != last; ++it)
            hint += ' ' + kCrLf + it->Note;
        hint += kCrLf;
    } else {
        // A call that no list holds still yields a lone CR LF, so an empty result cannot serve as
        // the sign for "no hint".
        hint = (lotw || eqsl) ? call + kCrLf : kCrLf;
    }
    if (lotw)
        hint += QStringLiteral("LotW User") + kCrLf;
    if (eqsl)
        hint += QStringLiteral("eQSL User") + kCrLf;
    return hint;
}

UserLists& TheUserLists() {
    // Created at the first call; its lists are empty until a loader has run.
    static UserLists lists;
    return lists;
}

bool LoadFriendsFile(const QString& fileName) {
    return TheUserLists().LoadFriendsFile(fileName);
}
bool LoadPzkUserList(const QString& fileName) {
    return TheUserLists().LoadPzkUserList(fileName);
}
bool LoadLotwUserList(const QString& fileName) {
    return TheUserLists().LoadLotwUserList(fileName);
}
bool LoadEqslUserList(const QString& fileName) {
    return TheUserLists().LoadEqslUserList(fileName);
}
QString GetLotwUserMark(const QString& call) {
    return TheUserLists().GetLotwUserMark(call);
}
QString GetEqslUserMark(const QString& call) {
    return TheUserLists().GetEqslUserMark(call);
}
QString GetFriendNote(const QString& call) {
    return TheUserLists().GetFriendNote(call);
}
QString GetFriendHint(const QString& call) {
    return TheUserLists().GetFriendHint(call);
}
