#pragma once

#include "core/LoadProblems.h"

#include <QString>

#include <functional>

class UserLists;

// The start-up jobs of the friend and service-user lists (progress jobs 27,
// 28, 30 and 39). Each loads its file of the data folder when the file exists
// and, for the three lists the main window's menu switches, when its item is
// checked; otherwise the list stays as it is. A file the lists refuse (an
// error page left by a failed download) is kept as a load problem.
class UserListJobs {
public:
    // Whether the menu item of that name is checked.
    using Switch = std::function<bool(const QString& item)>;

    static constexpr const char* FriendsItem = "Showtheinformationfromfriendsfile1";
    static constexpr const char* LotwItem = "ShowtheinformationfromLoTWDatatxtifileLoTWusers1";
    static constexpr const char* EqslItem = "ShowtheinformationfromAGMemberListtxtfileeQSLccusers1";

    static constexpr const char* FriendsFile = "friends.ini";
    static constexpr const char* LotwFile = "Download\\LoTW_Data.txt";
    static constexpr const char* EqslFile = "Download\\AGMemberList.txt";
    static constexpr const char* PzkFile = "Download\\osec_qsl.txt";

    UserListJobs(UserLists& lists, Switch switchedOn);

    void LoadFriends();   // job 27
    void LoadLotwUsers(); // job 28
    void LoadEqslUsers(); // job 30
    void LoadPzkUsers();  // job 39

    // The problems met since the last call, then forgotten.
    LoadProblems TakeProblems();

private:
    // The file's path when the job is to load it, else empty.
    QString FileToLoad(const char* file, const char* item) const;
    void Load(const char* file, const char* item, bool (UserLists::*load)(const QString&));

    UserLists& lists_;
    Switch switchedOn_;
    LoadProblems problems_;
};
