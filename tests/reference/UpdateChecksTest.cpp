/*
 * Runs the update checks for the reference lists and the program version against a loopback
 * server, with a fixed "today". Each check reads its address from the storage, may ask the server,
 * and reports through hooks that the fixture records instead of showing windows. What the operator
 * answered decides the date stored afterwards, and that date decides whether a later check asks
 * again. The checks finish through a callback, so each test waits for it before looking at the
 * results.
 */
#include "reference/UpdateChecks.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "platform/LastModifiedProbe.h"
#include "reference/ListDownload.h"
#include "widgets/FormStorage.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Six days before kToday, so a date taken from the server can't be mistaken for the day of the
// check.
const QByteArray kDate = "Tue, 08 Dec 2026 10:00:00 GMT";
const QDate kToday(2026, 12, 14);

// Replaces all user contact by hooks that write into the lists below. The list window answers with
// windowResult_, read at the moment of the call, so a test can change it after the fixture is
// built; the confirm question is answered yes.
class UpdateChecksTest : public ::testing::Test {
protected:
    UpdateChecksTest() : storage_(QString(), SecretStore::Backend::FileOnly) {
        server_.Put("/modes.xml", {.Body = "<xml/>", .LastModified = kDate});
        Store("ModeListURL", server_.Url("/modes.xml"));
        UpdateChecks::Hooks hooks;
        hooks.Online = [] { return true; };
        hooks.SplashLine = [this](const QString& text) { splash_ << text; };
        hooks.OpenWindow = [this](ReferenceList list, bool) {
            opened_ << int(list);
            return windowResult_;
        };
        hooks.Confirm = [this](const QString& q) {
            asked_ << q;
            return true;
        };
        hooks.Inform = [this](const QString& text) { told_ << text; };
        hooks.OpenPage = [this](const QUrl& page) { pages_ << page; };
        hooks.Today = [] { return kToday; };
        checks_ = std::make_unique<UpdateChecks>(storage_, probe_, hooks);
    }

    void Store(const char* name, const QString& value) {
        storage_.SaveValue(ListDownload::SettingsWindow, QString::fromLatin1(name), value);
    }
    // Runs the check of the mode list alone and waits until it reports done. The callback is
    // needed also when nothing is to be offered; without it, or with no entry for the mode list,
    // the wait runs out and the test fails.
    void RunModeCheck() {
        bool done = false;
        for (const UpdateChecks::ListCheck& check : UpdateChecks::ListChecks())
            if (check.List == ReferenceList::Modes)
                checks_->CheckList(check, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs));
    }
    // An absent date comes back as an empty optional, which equals no QDate, so the comparisons in
    // the tests also prove that a date was written.
    std::optional<QDate> StoredDate(const char* key) {
        return storage_.Store().ReadDate(UpdateChecks::KeyPath(QString::fromLatin1(key)), "_Date");
    }

    TestEnvironment env_;
    LoopbackHttpServer server_;
    FormStorage storage_;
    LastModifiedProbe probe_{kEventWaitMs}; // no answer here is slow enough to switch probing off
    std::unique_ptr<UpdateChecks> checks_;
    bool windowResult_ = false;
    QList<int> opened_;
    QStringList splash_, asked_, told_;
    QList<QUrl> pages_;
};

} // namespace

TEST_F(UpdateChecksTest, ADeclinedOfferWaitsForTheNextDay) {
    // The local file is missing: the stored date is cleared and the window offered.
    Store("LastmodifiedModeList", QString::fromLatin1(kDate));
    // The stored date equals the server's, so it is the missing file alone that brings the offer.
    // The window returns false, and today is stored as the day of the check.
    RunModeCheck();
    EXPECT_EQ(opened_, QList<int>{int(ReferenceList::Modes)});
    EXPECT_EQ(StoredDate("FindNewModeList"), kToday);
    EXPECT_TRUE(splash_.contains("Find new Mode list"));

    // The same day: no request at all.
    const int requests = server_.Requests("/modes.xml");
    RunModeCheck();
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_EQ(server_.Requests("/modes.xml"), requests);
}

TEST_F(UpdateChecksTest, ACompletedDownloadStoresZeroAndAnEqualDateOffersNothing) {
    windowResult_ = true;
    RunModeCheck();
    // 30 December 1899 is day zero of the Delphi date count. It differs from today, so a completed
    // download does not hold back the next check as a declined one does.
    EXPECT_EQ(StoredDate("FindNewModeList"), QDate(1899, 12, 30));

    // With the file in place and the dates equal nothing opens and nothing is written.
    QDir().mkpath(env_.Home() + "db");
    QFile file(env_.Home() + "db/modes.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Store("LastmodifiedModeList", QString::fromLatin1(kDate));
    // Three days back, so the same-day rule does not stop the check, and a write of either today
    // or day zero would be seen.
    storage_.Store().WriteDate(UpdateChecks::KeyPath("FindNewModeList"), "_Date", kToday.addDays(-3));
    RunModeCheck();
    // Still the one window from the first run.
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_EQ(StoredDate("FindNewModeList"), kToday.addDays(-3));
}

TEST_F(UpdateChecksTest, VersionCheckOffersTheDownloadPageAndNeverRunsAProgram) {
    // The answer is split at the bars: "99.0-1" is the version and "build 1" the build text, and
    // both appear in the question below. Only the server's base address is stored; the check adds
    // the path.
    server_.Put("/versioninfo/getvirsion.php", {.Body = "99.0-1|build 1|"});
    Store("VersionServerURL", server_.Url(""));
    Store("DownloadPageURL", "https://downloads.example.invalid/vornik");
    bool done = false;
    checks_->CheckProgramUpdate(false, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs));
    EXPECT_EQ(asked_, QStringList{"Found new version: 99.0-1, build (build 1) Download now?"});
    EXPECT_EQ(pages_, QList<QUrl>{QUrl("https://downloads.example.invalid/vornik")});
    // The yes from the confirm hook opens the page and stores day zero.
    EXPECT_EQ(StoredDate("FindNewVersion"), QDate(1899, 12, 30));

    // Nothing newer, asked by hand: said so, and the next start checks again.
    server_.Put("/versioninfo/getvirsion.php", {.Body = "0.0-0|old|"});
    done = false;
    checks_->CheckProgramUpdate(true, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs));
    EXPECT_EQ(told_, QStringList{"There is no new version at this time"});
    // Yesterday, 13 December, is not today, so the same-day rule lets the next start check.
    EXPECT_EQ(StoredDate("FindNewVersion"), kToday.addDays(-1));
}

TEST_F(UpdateChecksTest, TheStartupChecksEveryListInItsOrder) {
    checks_->SetSwitch(UpdateChecks::VersionSwitch, false);
    for (const ListDownloadSpec& spec : ListDownloadSpec::All()) {
        const QString path = "/" + spec.WindowName;
        // A path and a server date for each list, with no local files in place, so each check has
        // a reason to offer its window.
        server_.Put(path, {.Body = "list", .LastModified = kDate});
        storage_.SaveValue(ListDownload::SettingsWindow, spec.UrlSetting, server_.Url(path));
    }
    bool done = false;
    checks_->CheckInternetUpdates([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kEventWaitMs));
    // Compared as a whole, so a list that is left out, offered twice or out of turn fails the
    // test.
    const QList<int> order = {int(ReferenceList::Country),  int(ReferenceList::QslManagers),
                              int(ReferenceList::Callbook), int(ReferenceList::Awards),
                              int(ReferenceList::Modes),    int(ReferenceList::LotwUsers),
                              int(ReferenceList::EqslUsers)};
    EXPECT_EQ(opened_, order);
    // windowResult_ is still false, so these offers count as declined and store today.
    EXPECT_EQ(StoredDate("FindNewManager"), kToday);
    EXPECT_EQ(StoredDate("FindAwards"), kToday);
}
