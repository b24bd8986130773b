/*
 * Works the QSL manager window against a real log database: imports from dBase and zip, the
 * incremental search, the edit panel, and saving the list. The file chooser and the message boxes
 * are replaced by fixture members, so a test sets the chosen file, triggers an action and then
 * reads the Amgr table. Many checks compare the whole table before and after, because an import
 * must take effect completely or not at all. The abort flag belongs to the module and is shared
 * with the window, which lets a progress callback stand in for the Esc key.
 */
#include "logbook/qsl/TfmManager.h"

#include "AdmLogFixture.h"
#include "CallbackProgress.h"
#include "ScriptedDialogs.h"
#include "data/log/QslManagerList.h"
#include "logbook/qsl/QslManagerFiles.h"
#include "platform/DataFolder.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

const QString kFixtures = QStringLiteral(VORNIK_TEST_DATA "/qslmgr/");

// The table as (call, manager) pairs in its order.
QStringList Pairs(const SqlExecutor& db) {
    // The order comes from Records, which gives the rows sorted by call, so the expected lists in
    // the tests are written in that order.
    QStringList pairs;
    for (const QslManagerList::Record& record : QslManagerList::Records(db))
        pairs << record.Values.Call + QLatin1Char('=') + record.Values.Manager;
    return pairs;
}

class QslManagerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().SetProgressSink(&progress);
    }
    // The sink is a member declared after fx and is destroyed before it, so the module must let go
    // of it first.
    void TearDown() override { fx.Module().SetProgressSink(nullptr); }

    const SqlExecutor& Db() { return fx.Module().WorkConnection(); }
    std::unique_ptr<TfmManager> Open(const QString& call = {}) {
        auto window = std::make_unique<TfmManager>(Db(), progress, fx.Module().AbortRequested, dialogs, call);
        // Stands in for the file dialog: it notes the filter offered and returns the path the test
        // has set. The path is read at the click, so one window can import several files.
        window->ChooseFile = [this](const QString& filter) {
            filters << filter;
            return chosen;
        };
        window->show();
        return window;
    }
    // Gives an empty string for a call that is not in the table, which is how the test sees that
    // the deleted record was left out.
    QString Manager(const QString& call) {
        return Db().Scalar(QStringLiteral("SELECT Manager FROM Amgr WHERE Call = :c"), {{QStringLiteral("c"), call}})
            .toString();
    }
    int Rows() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Amgr")).toInt(); }

    AdmLogFixture fx;
    CallbackProgress progress;
    ScriptedDialogs dialogs;
    QString chosen;
    QStringList filters;
};

TEST_F(QslManagerWindowTest, TheDbaseAndZipImportsKeepTheNewestRowOfEachCall) {
    // One call that the imported list also holds and one that it does not: the first must be
    // replaced, the second must survive.
    QslManagerList::Import(Db(), {{"3W9CJ", "OLDMGR", "2001", "", "me"}, {"K1ABC", "W1XX", "", "", ""}});
    auto window = Open();
    chosen = kFixtures + "managers.dbf";
    window->ToolButton8->trigger();
    EXPECT_EQ(filters.value(0), "dbf (*.dbf)");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // 45 rows of the list, the deleted record left out, the earlier row of 3W9CJ replaced.
    EXPECT_EQ(Rows(), 45 + 1);
    EXPECT_EQ(Manager("3W9CJ"), "JA1DXA");
    EXPECT_EQ(Manager("K1ABC"), "W1XX");
    EXPECT_EQ(Manager("DELETED1"), "");
    EXPECT_EQ(Manager("1A0C"), "EA5RM");
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Notes FROM Amgr WHERE Call = '3B8/OK1BIL'")).toString(),
              QString::fromUtf8("Только direct"))
        << "the note is read in the code page the table declares";
    EXPECT_EQ(window->ManagerGrid->model()->rowCount(), 46) << "the grid shows the table as it is";
    EXPECT_EQ(dialogs.shown, QStringList{"45 rows were loaded; the QSL manager list now holds 46 rows."});

    // The zipped list repeats 3W9CJ and 3Z100N with other managers: the later row wins.
    chosen = kFixtures + "ManagerList.zip";
    window->ToolButton9->trigger();
    EXPECT_EQ(filters.value(1), "ManagerList.zip (ManagerList.zip)");
    EXPECT_TRUE(QFile::exists(DataFolder::Resolve("db/ManagerList.xml")));
    EXPECT_EQ(Manager("3W9CJ"), "JE1STF");
    EXPECT_EQ(Manager("3Z100N"), "SP7PCA");
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Amgr WHERE Call = '3W9CJ'")).toInt(), 1);
    // As many distinct calls as rows means that no call is stored twice, whichever import brought
    // it.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(DISTINCT Call) FROM Amgr")).toInt(), Rows());
    // K1ABC, the 45 dBase calls and the 29 different calls of the zip, less the 6 already there: 1
    // + 45 + 29 - 6 = 69.
    EXPECT_EQ(Rows(), 1 + 45 + (31 - 2) - 6) << "45 and 31 rows sharing 6 calls, two calls repeated in the zip";
    EXPECT_EQ(dialogs.shown.value(1),
              QStringLiteral("31 rows were loaded; the QSL manager list now holds %1 rows.").arg(Rows()));
}

TEST_F(QslManagerWindowTest, EscDuringAnImportOrAFailingCopyLeavesTheTableAsItWas) {
    QslManagerList::Import(Db(), {{"3W9CJ", "OLDMGR", "2001", "", ""}});
    const QStringList before = Pairs(Db());
    auto window = Open();
    struct Case {
        const char* File;
        // A pointer to member lets both import buttons go through the same steps.
        QAction* TfmManager::*Button;
    };
    for (const Case& c : {Case{"managers.dbf", &TfmManager::ToolButton8}, Case{"ManagerList.zip", &TfmManager::ToolButton9}}) {
        SCOPED_TRACE(c.File);
        chosen = kFixtures + c.File;
        // Raises the flag in the middle of the import, as Esc would. If position 20 were never
        // reported, the import would run to its end and the comparison of the table would fail.
        progress.OnProgress = [this](int, int position) {
            if (position == 20)
                fx.Module().AbortRequested = true;
        };
        (window.get()->*c.Button)->trigger();
        EXPECT_EQ(Pairs(Db()), before);
        // The import must clear the flag when it stops; left set, it would also cancel the next
        // job.
        EXPECT_FALSE(fx.Module().AbortRequested) << "the request is taken";
    }
    // Without this the imports below could be aborted too, and their failures would not be the
    // ones under test.
    progress.OnProgress = nullptr;

    // A table that refuses the rows: the failure is shown, nothing is copied.
    Db().Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Amgr WHEN NEW.Call = '3B7A' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    chosen = kFixtures + "managers.dbf";
    window->ToolButton8->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains("3B7A")) << dialogs.errors.first().toStdString();
    EXPECT_EQ(Pairs(Db()), before);

    chosen = kFixtures + "missing.dbf";
    window->ToolButton8->trigger();
    ASSERT_EQ(dialogs.errors.size(), 2);
    // The message carries the bare file name, not the folder it was looked for in.
    EXPECT_TRUE(dialogs.errors.last().startsWith("I can not open the table missing.dbf, might not set BDE"));
    EXPECT_EQ(Pairs(Db()), before);
}

TEST_F(QslManagerWindowTest, TypingACallSelectsTheFirstCallStartingWithIt) {
    // The rows are put in out of order, so the first match has to come from the sorted table and
    // not from the order of entry.
    QslManagerList::Import(Db(), {{"UA3AAA", "RA3Z", "", "", ""},
                                  {"DL1ABC", "W3HNK", "", "", ""},
                                  {"DL1AB", "K1XX", "", "", ""},
                                  {"UA3ABB", "RW3A", "", "", ""}});
    auto window = Open("JA1XYZ");
    window->activateWindow();
    // Key presses sent to the window reach a field only when the window is active and has the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kEventWaitMs));
    // The window was opened for a call that no row starts with, so nothing is selected.
    EXPECT_EQ(window->CurrentRow(), -1);
    struct Case {
        const char* Typed;
        const char* Manager;
    };
    // Lower case finds the call too. DL1AB takes the shorter call before DL1ABC, though it was
    // entered later. In the last two cases the text grows past every stored call, and the row
    // found for DL1ABC stays chosen.
    for (const Case& c : {Case{"ua3", "RA3Z"}, Case{"UA3AB", "RW3A"}, Case{"DL1AB", "K1XX"},
                          Case{"DL1ABC/P", "W3HNK"}, Case{"DL1ABCDEFGHIJKLMNOP", "W3HNK"}}) {
        // The search follows the field's text, so each case has to start from an empty field.
        window->Callsign->clear();
        // The keys go to the window, which hands them to its focused field.
        for (const char key : QByteArray(c.Typed))
            QTest::keyClick(window->windowHandle(), key);
        EXPECT_EQ(window->ChosenManager(), c.Manager) << c.Typed;
    }
}

TEST_F(QslManagerWindowTest, NewEditAndDeleteChangeTheTable) {
    QslManagerList::Import(Db(), {{"UA3AAA", "RA3Z", "", "", ""}, {"DL1ABC", "W3HNK", "", "", ""}});
    auto window = Open();
    window->AddManeger->trigger();
    // While the panel is open neither the toolbar nor the grid can be used, so the current row
    // cannot change under the edit.
    EXPECT_FALSE(window->ToolBar->isEnabled());
    EXPECT_FALSE(window->ManagerGrid->isEnabled());
    // Typed as keys and in lower case; the call and the manager are expected in upper case in the
    // table.
    QTest::keyClicks(window->EditCall, "9a1a");
    QTest::keyClicks(window->EditManager, "s53r");
    QTest::keyClicks(window->EditYears, "2025");
    window->EditNotes->setPlainText("bureau");
    QTest::mouseClick(window->EditOk, Qt::LeftButton);
    EXPECT_TRUE(window->ToolBar->isEnabled());
    EXPECT_EQ(Pairs(Db()), QStringList({"9A1A=S53R", "DL1ABC=W3HNK", "UA3AAA=RA3Z"}));
    EXPECT_EQ(window->ChosenManager(), "S53R") << "the new row is current";

    // Edit works on the current row, which is the 9A1A just added.
    window->EditManeger->trigger();
    window->EditManager->setText("S52X");
    QTest::mouseClick(window->EditCancel, Qt::LeftButton);
    EXPECT_EQ(Manager("9A1A"), "S53R") << "Cancel writes nothing";
    window->EditManeger->trigger();
    window->EditManager->setText("S52X");
    QTest::mouseClick(window->EditOk, Qt::LeftButton);
    EXPECT_EQ(Manager("9A1A"), "S52X");

    dialogs.answers["Delete record?"] = false;
    // A refused deletion leaves 9A1A current, so the accepted one below removes that same row and
    // brings the count from 3 to 2.
    window->DelManeger->trigger();
    EXPECT_EQ(Rows(), 3);
    dialogs.answers["Delete record?"] = true;
    window->DelManeger->trigger();
    EXPECT_EQ(Pairs(Db()), QStringList({"DL1ABC=W3HNK", "UA3AAA=RA3Z"}));

    QslManagerList::Import(Db(), {});
    // Plain SQL goes around the import, which would have replaced the old row. UA3AAA now stands
    // twice, with the later row holding NEWER.
    Db().Exec(QStringLiteral("INSERT INTO Amgr (Call, Manager) VALUES ('UA3AAA', 'NEWER')"));
    window->ToolButton5->trigger();
    EXPECT_EQ(Pairs(Db()), QStringList({"DL1ABC=W3HNK", "UA3AAA=NEWER"})) << "Update keeps the newest row";

    // The answers are keyed by the question's exact text, so the odd spacing matters.
    dialogs.answers["Delete all ?"] = true;
    window->ToolButton4->trigger();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(window->ManagerGrid->model()->rowCount(), 0);
}

TEST_F(QslManagerWindowTest, TheSavedListIsTheZippedXmlAloneAndReadsBackEqual) {
    // The sample covers what a text format can spoil: Cyrillic, quotes, markup characters and
    // empty fields.
    QslManagerList::Import(Db(), {{"3W9CJ", "JE1STF", "2019-02", QString::fromUtf8("Только direct"), "me"},
                                  {"K1ABC", "W1XX", "", "", ""},
                                  {"R100AS", "RO1M", "2019-10", "a \"quoted\" <note> & more", "cqrlog"}});
    QTemporaryDir folder;
    const QString zip = folder.filePath("ManagerList.zip");
    bool abort = false;
    QslManagerFiles(Db(), progress, abort).SaveZip(zip);
    QStringList names;
    ASSERT_TRUE(ZipArchive::List(zip, &names));
    EXPECT_EQ(names, QStringList({"ManagerList.xml"}));
    // Hidden entries are listed as well, so a leftover temporary file would also be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"ManagerList.zip"}))
        << "the XML file is not left behind";

    QTemporaryDir unpacked;
    ASSERT_TRUE(ZipArchive::Extract(zip, unpacked.path(), {}));
    AdoXmlTable table;
    ASSERT_TRUE(table.Read(unpacked.filePath("ManagerList.xml")));
    QList<QslManagerList::Entry> stored;
    for (const QslManagerList::Record& record : QslManagerList::Records(Db()))
        stored << record.Values;
    // The entries are compared without their row keys; the key has its own check on the next line.
    EXPECT_EQ(QslManagerFiles::EntriesOf(table), stored);
    EXPECT_EQ(table.Value(0, table.ColumnIndex("UnUsedIndex")).toLongLong(),
              QslManagerList::Records(Db()).first().Key);

    // Read into an empty table, the list gives the same rows.
    QslManagerList::DeleteAll(Db());
    // The same rows must come back by way of the XML. Only the values are compared, since a fresh
    // import may number the rows differently.
    ASSERT_TRUE(QslManagerFiles(Db(), progress, abort).ImportXml(unpacked.filePath("ManagerList.xml")));
    QList<QslManagerList::Entry> again;
    for (const QslManagerList::Record& record : QslManagerList::Records(Db()))
        again << record.Values;
    EXPECT_EQ(again, stored);
}

TEST_F(QslManagerWindowTest, AnArchiveWithoutTheListLeavesTheTableAsItWas) {
    QslManagerList::Import(Db(), {{"K1ABC", "W1XX", "", "", ""}});
    // A list unpacked earlier must not be taken for the archive's.
    QFile::copy(kFixtures + "ManagerList.zip", DataFolder::Resolve("db/old.zip"));
    // Leaves an unpacked list in the data folder, where the zip import puts its own. An import
    // that found none in the new archive and read this one would add its rows to the table.
    ASSERT_TRUE(ZipArchive::Extract(DataFolder::Resolve("db/old.zip"), DataFolder::Resolve("db"), {}));
    QTemporaryDir folder;
    QFile other(folder.filePath("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("nothing");
    // Closed here so that the bytes are on disk before the archive reads the file by name.
    other.close();
    // The archive has the expected name but only a text file inside, so the name alone must not be
    // enough.
    chosen = folder.filePath("ManagerList.zip");
    ASSERT_TRUE(ZipArchive::Create(chosen, {{"notes.txt", other.fileName()}}));
    auto window = Open();
    window->ToolButton9->trigger();
    EXPECT_EQ(Pairs(Db()), QStringList({"K1ABC=W1XX"}));
}

} // namespace
