/*
 * Feeds UserLists small files written into the test's data folder and checks the marks, notes and
 * hints it then gives for a call. A successful load replaces the list of its kind, except that PZK
 * members are added to the friends; a refused load keeps what was there and sets LastError().
 * Later loads in a test therefore build on earlier ones made through the same lists_.
 */
#include "data/log/UserLists.h"

#include "TestEnvironment.h"
#include "core/ProgressSink.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class UserListsTest : public ::testing::Test {
protected:
    // Returns the full path, so the result can go straight into a load call. An existing file of
    // that name is overwritten.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = env_.Home() + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    TestEnvironment env_;
    UserLists lists_;
};

} // namespace

TEST_F(UserListsTest, MarksOfLotwAndEqslUsers) {
    // Unsorted, with a repeated line and Windows line ends, as a download may come.
    ASSERT_TRUE(
        lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", "W1AW\r\nDL1AB\r\nK1ABC\r\nDL1AB\r\n")));
    ASSERT_TRUE(lists_.LoadEqslUserList(Write("Download/AGMemberList.txt", "DL1AB\nJA1XYZ\n")));
    // The list comes out sorted and without the repeated DL1AB, and the carriage returns are not
    // part of the calls.
    EXPECT_EQ(lists_.LotwUserList(), QStringList({"DL1AB", "K1ABC", "W1AW"}));

    struct Case {
        const char* call;
        const char* marks;
    };
    // Blanks around a call are ignored, but letter case is not: "dl1ab" gets no mark although
    // DL1AB is in both lists.
    const Case cases[] = {
        {"DL1AB", "LE"}, {" DL1AB ", "LE"}, {"W1AW", "L"}, {"JA1XYZ", "E"},
        {"UA3ABC", ""},  {"dl1ab", ""},     {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(lists_.GetLotwUserMark(c.call) + lists_.GetEqslUserMark(c.call), c.marks);
    }

    // Loading again replaces the list.
    ASSERT_TRUE(lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", "UA3ABC\n")));
    EXPECT_EQ(lists_.GetLotwUserMark("W1AW"), "");
    EXPECT_EQ(lists_.GetLotwUserMark("UA3ABC"), "L");
}

TEST_F(UserListsTest, ABadDownloadIsRefusedAndTheListKept) {
    ASSERT_TRUE(lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", "DL1AB\nW1AW\n")));
    // Content that must not pass for a list of calls: nothing, blank lines, two error pages in
    // HTML, and an error message in plain text, which has no tags to recognise it by.
    const QByteArray bad[] = {
        "",
        "\r\n  \r\n",
        "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n<body>Not Found</body></html>\n",
        "<html>\n<body>\nService temporarily unavailable\n</body>\n</html>\n",
        "Service temporarily unavailable\nPlease try again later\n",
    };
    for (const QByteArray& content : bad) {
        SCOPED_TRACE(content.toStdString());
        EXPECT_FALSE(lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", content)));
        EXPECT_FALSE(lists_.LastError().isEmpty());
        // W1AW was loaded before the loop and must keep its mark after each refusal.
        EXPECT_EQ(lists_.GetLotwUserMark("W1AW"), "L");
    }
    EXPECT_FALSE(lists_.LoadEqslUserList(env_.Home() + "Download/missing.txt"));
}

TEST_F(UserListsTest, FriendNotesAndHints) {
    ASSERT_TRUE(lists_.LoadFriendsFile(Write("friends.ini", "UA3ABC=Moscow club\n"
                                                            "DL1AB = Old friend = since 1990\n"
                                                            "DL1AB=Met in Friedrichshafen\n")));
    ASSERT_TRUE(lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", "K1ABC\nDL1AB\n")));
    ASSERT_TRUE(lists_.LoadEqslUserList(Write("Download/AGMemberList.txt", "K1ABC\n")));

    EXPECT_EQ(lists_.GetFriendNote("UA3ABC"), "Moscow club");
    EXPECT_EQ(lists_.GetFriendNote("ua3abc"), "");
    // DL1AB has two lines in the file, and either note is accepted as the answer. The first ends
    // at its second equals sign, so "since 1990" is not part of it.
    EXPECT_TRUE(lists_.GetFriendNote("DL1AB") == "Old friend" ||
                lists_.GetFriendNote("DL1AB") == "Met in Friedrichshafen");

    struct Case {
        const char* call;
        const char* hint;
    };
    // The hint gathers all notes of a call. The blank before each line break in the DL1AB text
    // comes from the file, where blanks surround the equals signs. K1ABC has no note, so its hint
    // is the call followed by its services, and an unknown call gives a bare line break.
    const Case cases[] = {
        {"DL1AB", "DL1AB \r\nOld friend \r\nMet in Friedrichshafen\r\nLotW User\r\n"},
        {"K1ABC", "K1ABC\r\nLotW User\r\neQSL User\r\n"},
        {"W1AW", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(lists_.GetFriendHint(c.call), c.hint);
    }
}

TEST_F(UserListsTest, PzkMembersJoinTheFriendsUntilFriendsAreReadAgain) {
    const QString friends = Write("friends.ini", "UA3ABC=Moscow club\n");
    ASSERT_TRUE(lists_.LoadFriendsFile(friends));
    ASSERT_TRUE(
        lists_.LoadPzkUserList(Write("Download/osec_qsl.txt", "SP1ABC ; Jan\n ; nobody\nSP2XYZ;Ewa\n")));
    // One friend and two members; the line with no call before its semicolon is skipped.
    EXPECT_EQ(lists_.FriendList().size(), 3u);
    EXPECT_EQ(lists_.GetFriendNote("SP1ABC"), "PZK User Jan");
    EXPECT_EQ(lists_.GetFriendNote("UA3ABC"), "Moscow club");

    // Reading the friends again rebuilds the whole list, so the PZK file has to be loaded after it
    // each time its members are wanted.
    ASSERT_TRUE(lists_.LoadFriendsFile(friends));
    EXPECT_EQ(lists_.GetFriendNote("SP1ABC"), "");
    EXPECT_EQ(lists_.FriendList().size(), 1u);
}

TEST_F(UserListsTest, NotesInTheWindowsCodePageOrUtf8AreRead) {
    // "Друг" in CP1251, then in UTF-8 with a byte-order mark.
    ASSERT_TRUE(lists_.LoadFriendsFile(Write("friends.ini", "UA3ABC=\xC4\xF0\xF3\xE3\n")));
    EXPECT_EQ(lists_.GetFriendNote("UA3ABC"), QString::fromUtf8("Друг"));
    ASSERT_TRUE(lists_.LoadFriendsFile(
        Write("friends.ini", "\xEF\xBB\xBFUA3ABC=\xD0\x94\xD1\x80\xD1\x83\xD0\xB3\n")));
    // The byte-order mark must be removed before the line is split, or it would stick to the first
    // call and UA3ABC would not be found.
    EXPECT_EQ(lists_.GetFriendNote("UA3ABC"), QString::fromUtf8("Друг"));
}

TEST_F(UserListsTest, LoadingReportsProgressInBlocks) {
    struct Recorder final : ProgressSink {
        // Returns true each time and notes the arguments, so the test can see how often progress
        // was shown and with which values.
        bool Progress(int max, int position) override {
            calls.push_back({max, position});
            return true;
        }
        void SetCaption(const QString&) override {}
        std::vector<std::pair<int, int>> calls;
    } recorder;
    lists_.SetProgressSink(&recorder);

    QByteArray content;
    // The counter makes each call different, and the loop stops with the first line that reaches
    // 60000 bytes, so the size can be slightly above that.
    for (int i = 0; content.size() < 60000; ++i)
        content += "DL" + QByteArray::number(i % 10) + "A" + QByteArray::number(i) + "\n";
    ASSERT_TRUE(lists_.LoadLotwUserList(Write("Download/LoTW_Data.txt", content)));

    // 60000 bytes are 468 blocks of 128: shown once past 200 and once past 400.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].first, content.size() / 128);
    // Lower bounds instead of exact values, because a position is reported once a mark has been
    // passed and lines do not end on block borders.
    EXPECT_GE(recorder.calls[0].second, 200);
    EXPECT_GE(recorder.calls[1].second, 400);
}
