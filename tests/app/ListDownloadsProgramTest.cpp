// The QSL-manager and award-definition downloads reached from the main
// window's menus, against a server on 127.0.0.1.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "app/DownloadCommands.h"
#include "data/awards/AwardTable.h"
#include "data/log/QslManagerLookup.h"
#include "data/sql/SqlExecutor.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"
#include "reference/CtyUpdateService.h"
#include "reference/TfmBandsModeMenger.h"
#include "reference/TfmDownloadList.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts the program for each test and plays the operator in its dialogs. A test puts its files on
// the server, sets dialogs_.modal to fill in and confirm the download window, then triggers the
// menu item; the hook has run by the time the trigger returns, so results can be checked straight
// after.
class ListDownloadsProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
    }
    // The archive the server hands out, made of the named files.
    QByteArray Zip(const QList<std::pair<QString, QByteArray>>& members) {
        // The archive is built from files on disk, so each member is first written to the work
        // folder. The QFile closes at the end of its turn of the loop, which flushes the bytes
        // before Create reads them.
        QList<ZipArchive::Entry> entries;
        for (const auto& [name, bytes] : members) {
            const QString path = work_.filePath(name);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            entries.append({name, path});
        }
        const QString zip = work_.filePath("out.zip");
        // The archive has a fixed name, so one left by an earlier call in the same test is
        // removed; when there is none, the failed removal does no harm.
        QFile::remove(zip);
        EXPECT_TRUE(ZipArchive::Create(zip, entries));
        QFile file(zip);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opens the list's window from its menu item and downloads from `url`;
    // the window's result goes to windowResult_.
    void DownloadFromMenu(const char* item, const QString& caption, const QString& url) {
        QAction* action = MenuItem(item);
        ASSERT_NE(action, nullptr) << item;
        // The caption is compared exactly, doubled blanks included.
        EXPECT_EQ(action->text(), caption);
        // The address is captured by copy because the hook stays in dialogs_ after this method has
        // returned.
        dialogs_.modal = [this, url](QDialog& dialog) {
            // A cast to a reference throws when some other dialog opens, so the wrong window
            // cannot pass unnoticed.
            auto& window = dynamic_cast<TfmDownloadList&>(dialog);
            window.edCoutryListURL->setText(url);
            window.OkBitBtn1Click();
            // The wait ends on a reported error too, so a failed download shows at once instead of
            // after ten seconds.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return window.result() == QDialog::Accepted || !dialogs_.errors.isEmpty(); }, 10000));
            windowResult_ = window.result();
            return windowResult_;
        };
        action->trigger();
    }
    int ManagerRows(const QString& call) const {
        // Compares without regard to case, so rows stored as K1ABC and k1abc would count as two.
        return adm_->WorkConnection()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM Amgr WHERE Call = :call COLLATE NOCASE"),
                    {{QStringLiteral("call"), call}})
            .toInt();
    }

    // -1 is neither Rejected (0) nor Accepted (1), so it shows that no download window has run.
    int windowResult_ = -1;
    QTemporaryDir work_;
    LoopbackHttpServer server_;
};

} // namespace

TEST_F(ListDownloadsProgramTest, TheManagerListReplacesTheManagersOfItsCallsNewestFirst) {
    // One call that the downloaded list names and one that it does not: OLD1 must go, while RA9YY
    // must stay.
    adm_->WorkConnection().Exec(
        QStringLiteral("INSERT INTO Amgr (Call, Manager) VALUES ('K1ABC', 'OLD1'), ('UA9XX', 'RA9YY')"));
    AdoXmlTable list({{"UnUsedIndex", AdoType::Int},
                      {"Call", AdoType::String, 15},
                      {"Manager", AdoType::String, 12},
                      {"Years", AdoType::String, 30},
                      {"Notes", AdoType::String, 220},
                      {"Author", AdoType::String, 12}});
    // K1ABC comes twice, in different case. The row of 2024 must win over that of 2020 and leave a
    // single row with N2QQ. JA1ZZ has no year and is still taken.
    const QList<QStringList> rows = {
        {"K1ABC", "W1XYZ", "2020"}, {"k1abc", "N2QQ", "2024"}, {"JA1ZZ", "JA1YY", ""}};
    for (const QStringList& row : rows) {
        const int at = list.AppendRow();
        // Column 0 is UnUsedIndex, which stays unset, so the three values go to columns 1 to 3:
        // Call, Manager and Years.
        list.SetValue(at, 1, row[0]);
        list.SetValue(at, 2, row[1]);
        list.SetValue(at, 3, row[2]);
    }
    server_.Put("/managerlist.zip", {.Body = Zip({{"ManagerList.xml", list.ToBytes()}, {"other.txt", "x"}}),
                                     .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    DownloadFromMenu("UpdatetheCountrylistfromtheInternet1", "Update the  Manager list from the Internet",
                     server_.Url("/managerlist.zip"));

    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(windowResult_, QDialog::Accepted);
    EXPECT_EQ(QslManagerLookup::FindManager(adm_->WorkConnection(), "K1ABC"), QStringLiteral("N2QQ"));
    EXPECT_EQ(ManagerRows("K1ABC"), 1);
    EXPECT_EQ(QslManagerLookup::FindManager(adm_->WorkConnection(), "JA1ZZ"), QStringLiteral("JA1YY"));
    EXPECT_EQ(QslManagerLookup::FindManager(adm_->WorkConnection(), "UA9XX"), QStringLiteral("RA9YY"));
    // Only the list was taken from the archive, and the archive is gone.
    EXPECT_TRUE(QFile::exists(env_.Home() + "db/ManagerList.xml"));
    EXPECT_FALSE(QFile::exists(env_.Home() + "db/other.txt"));
    EXPECT_TRUE(QDir(env_.Home() + "db").entryList({"*.zip"}).isEmpty());
    // The server's date is kept as the text it sent, not reformatted.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "LastmodifiedManagerList", QString()),
              QStringLiteral("Tue, 08 Dec 2026 10:00:00 GMT"));
}

TEST_F(ListDownloadsProgramTest, DownloadedAwardListsAreImportedWhenTheOperatorAgrees) {
    server_.Put("/awards.zip", {.Body = Zip({{"DXCC.stc1", "Description=DXCC award\r\nK1,,One\r\n"},
                                             {"WAZ.stc1", "Description=WAZ\r\n1,,Zone 1\r\n"},
                                             {"readme.txt", "notes"}}),
                                .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    // The key must match the question word for word, the file name included. One list is accepted
    // and one refused, so exactly one award may be in the table afterwards.
    dialogs_.answers["Update awards:DXCC.stc1 ?"] = true;
    dialogs_.answers["Update awards:WAZ.stc1 ?"] = false;
    DownloadFromMenu("UpdatetheAwardslistfromtheInternet1", "Update the  Awards list from the Internet",
                     server_.Url("/awards.zip"));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(windowResult_, QDialog::Accepted);
    const QString folder = QDir(env_.Home() + "DownloadAwards").absolutePath();
    // Unlike the manager list, the award archive is unpacked whole, so the text file is there as
    // well.
    EXPECT_TRUE(QFile::exists(folder + "/readme.txt"));
    const AwardTable awards(adm_->AwardsWorkQuery());
    ASSERT_EQ(awards.Awards().size(), 1);
    EXPECT_EQ(awards.Awards()[0].Description, "DXCC award");
    // "K1,,One" splits into three fields with an empty middle one, and the Description line before
    // it becomes the award's name, not an item.
    EXPECT_EQ(awards.Items(awards.Awards()[0].Id), (QList<AwardItem>{{"K1", QString(), "One"}}));
}

TEST_F(ListDownloadsProgramTest, AnErrorPageWithStatus200ReplacesNoListAndRestartsNothing) {
    const QByteArray page = "<!DOCTYPE html><html><body>Please sign in</body></html>";
    const QByteArray date = "Tue, 08 Dec 2026 10:00:00 GMT";
    // Each list needs an old local file, or there would be nothing to compare after the refused
    // download.
    WriteDataFile("cty.dat", "Old Country:  14:  28:  EU:   50.00:   -10.00:    -1.0:  OC:\n    OC;\n");
    WriteDataFile("db/modes.xml", "<old modes/>");
    WriteDataFile("Download/LoTW_Data.txt", "K1ABC,2024-05-01,10:00:00\n");
    WriteDataFile("Download/AGMemberList.txt", "List of members\nDL1XYZ\n");
    // The country tables are copied from the program's shared data into the user's folder, where
    // the test can check that the refused download leaves them alone.
    QFile uniques(DataFolder::SharePath() + "db/UniqueCalls.xml");
    ASSERT_TRUE(uniques.open(QIODevice::ReadOnly));
    WriteDataFile("db/UniqueCalls.xml", uniques.readAll());
    const QString tables = env_.Home() + "db/UniqueCalls.xml";
    struct Case {
        const char* name;
        ReferenceList list;
        QString file; // the local file that must stay as it was
        QByteArray body;
    };
    // In the last case the archive itself is valid and only its members are web pages, so the
    // refusal has to come from looking at the unpacked contents, not from a failed unpacking.
    const Case cases[] = {
        {"country file", ReferenceList::CtyDat, env_.Home() + "cty.dat", page},
        {"mode list", ReferenceList::Modes, env_.Home() + "db/modes.xml", page},
        {"LoTW users", ReferenceList::LotwUsers, env_.Home() + "Download/LoTW_Data.txt", page},
        {"eQSL users", ReferenceList::EqslUsers, env_.Home() + "Download/AGMemberList.txt", page},
        {"country tables, a page for the archive", ReferenceList::Country, tables, page},
        {"country tables, a page in the archive", ReferenceList::Country, tables,
         Zip({{"UniqueCalls.xml", page}, {"CountryDataEx.xml", page}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed before the download so that the test's own handle cannot hinder a replacement.
        // Opening it again afterwards also starts the second reading at the beginning.
        file.close();
        server_.Put("/list", {.Body = c.body, .LastModified = date});
        // An error left from the previous case would end the wait in the hook at once and spoil
        // the count of one below.
        dialogs_.errors.clear();
        windowResult_ = -1;
        dialogs_.modal = [this](QDialog& dialog) {
            auto& window = dynamic_cast<TfmDownloadList&>(dialog);
            window.edCoutryListURL->setText(server_.Url("/list"));
            window.OkBitBtn1->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs_.errors.isEmpty(); }, 10000));
            windowResult_ = window.result();
            return windowResult_;
        };
        // The country file's window is opened by the country-file information window.
        if (c.list == ReferenceList::CtyDat)
            CtyUpdateService::Current().OpenDownloadWindow(window_.get());
        else
            program_->Downloads()->ListItem(c.list)->trigger();
        // An assertion, because the next line reads the first element.
        ASSERT_EQ(dialogs_.errors.size(), 1);
        EXPECT_TRUE(dialogs_.errors[0].contains("was not taken")) << dialogs_.errors[0].toStdString();
        EXPECT_NE(windowResult_, QDialog::Accepted);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "the old file stays byte for byte";
        file.close();
        EXPECT_FALSE(window_->FRestartOnClose);
        EXPECT_TRUE(window_->isVisible());
        const ListDownloadSpec& spec = ListDownloadSpec::Of(c.list);
        // The default is empty, so an empty result means that no date was stored. Both country
        // cases read the same setting, so a date stored by the first would fail the second too.
        EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", spec.LastModifiedSetting, QString()),
                  QString())
            << "the list is offered again";
    }
}

TEST_F(ListDownloadsProgramTest, AMergedModeListOpensTheBandsAndModesManager) {
    // The program's own mode list is served, so the download has a real list to merge.
    QFile modes(DataFolder::SharePath() + "db/modes.xml");
    ASSERT_TRUE(modes.open(QIODevice::ReadOnly));
    server_.Put("/modes.xml", {.Body = modes.readAll(), .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    QStringList opened;
    // The hook runs twice within one trigger: first for the download window, then for the manager
    // that opens after the merge.
    dialogs_.modal = [this, &opened](QDialog& dialog) {
        // This check must come first: the reference cast below would throw on the manager's
        // window, while qobject_cast gives null for any other dialog.
        if (auto* manager = qobject_cast<TfmBandsModeMenger*>(&dialog)) {
            opened << manager->objectName();
            // Closes the manager straight away. The conversion to int gives both returns of the
            // lambda the same type, since windowResult_ is an int.
            return int(QDialog::Rejected);
        }
        auto& window = dynamic_cast<TfmDownloadList&>(dialog);
        window.edCoutryListURL->setText(server_.Url("/modes.xml"));
        window.OkBitBtn1->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.result() == QDialog::Accepted || !dialogs_.errors.isEmpty(); }, 10000));
        windowResult_ = window.result();
        return windowResult_;
    };
    MenuItem("UpdatethemodelistfromtheInternet1")->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(windowResult_, QDialog::Accepted);
    EXPECT_EQ(opened.size(), 1) << "the manager opens once the list is merged";
}
