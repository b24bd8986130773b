/*
 * Checks that the load jobs read their files from the data folder into a shared UserLists, skip
 * items that are switched off and collect problems for later. Tests write files, run the jobs
 * through RunAll() and then look at the lists and at TakeProblems(). A missing file is passed over
 * silently, while one with unusable content is reported and leaves the old list in place.
 */
#include "data/log/UserListJobs.h"

#include "TestEnvironment.h"
#include "data/log/UserLists.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class UserListJobsTest : public ::testing::Test {
protected:
    // Writing a name again replaces the earlier file, which lets a test spoil a download after it
    // was loaded.
    void Write(const QString& name, const QByteArray& content) {
        const QString path = env_.Home() + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void RunAll() {
        jobs_.LoadFriends();
        jobs_.LoadPzkUsers();
        jobs_.LoadLotwUsers();
        jobs_.LoadEqslUsers();
    }

    TestEnvironment env_;
    UserLists lists_;
    // Items named here count as unchecked. The callback below looks into the set when it is asked,
    // so a test can change it between runs of the same jobs_.
    QSet<QString> off_;
    UserListJobs jobs_{lists_, [this](const QString& item) { return !off_.contains(item); }};
};

} // namespace

TEST_F(UserListJobsTest, EachJobLoadsItsFileOfTheDataFolder) {
    Write("friends.ini", "UA3ABC=Moscow club\n");
    Write("Download/osec_qsl.txt", "SP1ABC;Jan\n");
    Write("Download/LoTW_Data.txt", "K1ABC\nW1AW\n");
    Write("Download/AGMemberList.txt", "K1ABC\n");
    RunAll();
    EXPECT_EQ(lists_.GetFriendNote("UA3ABC"), "Moscow club");
    EXPECT_EQ(lists_.GetFriendNote("SP1ABC"), "PZK User Jan");
    EXPECT_EQ(lists_.GetLotwUserMark("W1AW") + lists_.GetEqslUserMark("K1ABC"), "LE");
    EXPECT_TRUE(jobs_.TakeProblems().IsEmpty());
}

TEST_F(UserListJobsTest, AnUncheckedItemOrAMissingFileLeavesItsListAlone) {
    Write("friends.ini", "UA3ABC=Moscow club\n");
    Write("Download/LoTW_Data.txt", "W1AW\n");
    Write("Download/osec_qsl.txt", "SP1ABC;Jan\n");
    off_ = {UserListJobs::FriendsItem, UserListJobs::LotwItem, UserListJobs::EqslItem};
    RunAll();
    EXPECT_TRUE(lists_.GetFriendNote("UA3ABC").isEmpty());
    EXPECT_TRUE(lists_.GetLotwUserMark("W1AW").isEmpty());
    // The regional group's list has no switch.
    EXPECT_EQ(lists_.GetFriendNote("SP1ABC"), "PZK User Jan");

    // With the switches on again, the same jobs object now loads the LoTW file it skipped before.
    off_.clear();
    RunAll(); // AGMemberList.txt does not exist
    EXPECT_EQ(lists_.GetLotwUserMark("W1AW"), "L");
    EXPECT_TRUE(lists_.EqslUserList().isEmpty());
    EXPECT_TRUE(jobs_.TakeProblems().IsEmpty());
}

TEST_F(UserListJobsTest, ARefusedFileIsNamedOnceAndTheOldListStays) {
    Write("Download/LoTW_Data.txt", "W1AW\n");
    jobs_.LoadLotwUsers();
    Write("Download/LoTW_Data.txt", "<html><body>Service unavailable</body></html>");
    Write("Download/AGMemberList.txt", "");
    // The friends and regional files do not exist in this test, yet they are not among the two
    // problems expected below.
    RunAll();
    EXPECT_EQ(lists_.GetLotwUserMark("W1AW"), "L");
    const LoadProblems problems = jobs_.TakeProblems();
    EXPECT_EQ(problems.Files(), QStringList({"Download/LoTW_Data.txt", "Download/AGMemberList.txt"}));
    EXPECT_TRUE(problems.ProblemsOf("Download/LoTW_Data.txt").front().startsWith("the file is a web page"));
    EXPECT_TRUE(problems.ProblemsOf("Download/AGMemberList.txt").front().startsWith("the file is empty"));
    // Taking the problems also empties the collection, so each is reported to the user once.
    EXPECT_TRUE(jobs_.TakeProblems().IsEmpty());
}
