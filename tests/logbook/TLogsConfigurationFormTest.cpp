/*
 * Drives the window that edits the list of logs, through its real widgets, and compares the
 * outcome with what the database then holds. The fixture opens the databases in a test environment
 * and adds two logs, Alpha and Beta, in that order, so row 1 of the grid is Beta. A test positions
 * the form on a log, types into the fields of the Operator and Services pages, and then applies,
 * undoes, moves away, closes or deletes. Stored() reads the row back through a new LogList, so a
 * change seen only by the form does not pass. Passwords take a path of their own: they must reach
 * the secret store and stay out of the database file.
 */
#include "logbook/TLogsConfigurationForm.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/settings/SecretStore.h"
#include "logbook/LogDetailsFields.h"
#include "logbook/LogListModel.h"
#include "logbook/LogServicesFields.h"
#include "logbook/LogSetFile.h"
#include "platform/DataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// Readable failures: the columns that differ are easy to see.
void PrintTo(const LogConfig& c, std::ostream* os) {
    // Index and LogFileName are not printed, so two logs that differ just there look alike in a
    // failure message. The two flags at the end appear as 0 or 1.
    const QStringList columns{c.LogName,
                              c.CallSign,
                              c.Name,
                              c.QTH,
                              c.Grid,
                              QString::number(c.Latitude),
                              QString::number(c.Longitude),
                              QString::number(c.ITUZone),
                              QString::number(c.CQZone),
                              c.LogSet,
                              c.QSLInfo,
                              c.EQSLUserName,
                              c.EQSLPassword,
                              c.HRDUserName,
                              c.HRDPassword,
                              c.ELotWUserName,
                              c.ELotWPassword,
                              c.QRZCOMUserName,
                              c.QRZCOMPassword,
                              c.HamQTHUserName,
                              c.HamQTHPassword,
                              QString::number(c.AddeQSLlog),
                              QString::number(c.AddHRDlognet)};
    *os << columns.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Holds one open TAdm and the two logs as LogList returned them, with the Index and LogFileName
// that the tests use to find the row, its table and its secrets again.
class LogsConfigurationFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable is set before the databases open and before AddLog stores the first
        // password, so no password is handled under another setting.
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        SetAdm(&adm_);
        ASSERT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()));
        alpha_ = AddLog("Alpha", "DL1AAA", "1");
        beta_ = AddLog("Beta", "DL2BBB", "Club"); // a set asets.dat does not list
    }
    // adm_ is a member and dies after TearDown, so the global pointer is cleared while the object
    // still exists.
    void TearDown() override { SetAdm(nullptr); }

    // Returns the config as stored. The password is made from the call, for example
    // "old-secret-DL1AAA", so the two logs have different ones and a search can tell whose
    // password it found.
    LogConfig AddLog(const QString& name, const QString& call, const QString& logSet) {
        LogConfig config;
        config.LogName = name;
        config.CallSign = call;
        config.LogSet = logSet;
        config.ITUZone = 28;
        config.CQZone = 14;
        config.EQSLUserName = call;
        config.EQSLPassword = QStringLiteral("old-secret-") + call;
        // The time passed in moves on by ten seconds with each call, 10 s ahead for the first log
        // and 20 s for the second, so logs added within the same second still get different times.
        return LogList(adm_.LogWorkQuery()).Add(config, QDateTime::currentDateTime().addSecs(++added_ * 10));
    }

    // The result of FindByIndex is dereferenced unchecked, so call this only for a log that is
    // still in the list. After a deletion use FindByIndex itself.
    LogConfig Stored(qint64 index) const { return *LogList(adm_.LogWorkQuery()).FindByIndex(index); }

    // Types as the operator does: the old text is selected and typed over.
    static void Type(QLineEdit* edit, const QString& text) {
        // Key events are used instead of setText so that the edit reports a change made by the
        // user, which setText does not do (textEdited stays silent).
        edit->setFocus();
        edit->selectAll();
        // With an empty text the loop below sends no key at all, and the selected old text would
        // stay; Delete removes it.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        // keyClick takes a plain char, so ASCII goes through it. Other characters, such as those
        // of "Пётр", are sent as an event that carries the text itself.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else // keys of other layouts
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Every byte of logs.mdb and its write-ahead log.
    QByteArray LogsFileBytes() const {
        // Recent writes can still be in the "-wal" file and not yet in logs.mdb, so both are read.
        // A file that does not open is skipped, which is why the caller checks that the result is
        // not empty.
        QByteArray bytes;
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(adm_.ProgramDir + QStringLiteral("db/logs.mdb") + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

    // Declared before adm_, so the test environment is there before TAdm is built and outlives it.
    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
    // Counts the logs added so far; AddLog turns it into the time offset.
    int added_ = 0;
    LogConfig alpha_;
    LogConfig beta_;
};

} // namespace

TEST_F(LogsConfigurationFormTest, ListsEveryLogAndEditsEveryColumnWithPasswordsOutOfTheFile) {
    TLogsConfigurationForm form(adm_.LogWorkQuery());
    form.show();
    ASSERT_EQ(form.Logs().rowCount(), 2);
    EXPECT_EQ(form.Logs().data(form.Logs().index(1, LogListModel::LogSetColumn)).toString(), "Club");
    EXPECT_EQ(form.RzPageControl1->currentWidget(), form.Operator) << "the page Operator first";
    // The log is stored as "Beta": PositionOn finds it whatever the case of the letters.
    ASSERT_TRUE(form.PositionOn("beta"));
    LogDetailsFields& op = *form.Operator;
    LogServicesFields& sv = *form.Services;
    EXPECT_EQ(op.eDescription->text(), "BETA") << "shown in upper case";
    EXPECT_EQ(op.cbSet->currentText(), "Club") << "a set the file does not list stays offered";
    EXPECT_EQ(sv.EQSLPassword->text(), "old-secret-DL2BBB");
    // Filling the fields from a row must not count as an edit, although it changes their text;
    // otherwise Apply and Undo would be enabled before the operator touched anything.
    EXPECT_FALSE(form.IsEditing());
    EXPECT_FALSE(form.ApplyButton->isEnabled());
    EXPECT_FALSE(form.UndoButton->isEnabled());

    // Password edits show one "*" per character.
    for (QLineEdit* password :
         {sv.EQSLPassword, sv.HRDPassword, sv.ELotWPassword, sv.QRZCOMPassword, sv.HamQTHPassword}) {
        EXPECT_EQ(password->echoMode(), QLineEdit::Password) << password->objectName().toStdString();
    }
    // "old-secret-" has 11 characters and "DL2BBB" has 6, hence 17 stars.
    EXPECT_EQ(sv.EQSLPassword->displayText(), QString(17, '*'));

    // The values are chosen for their awkward characters: "/" and ":" in the description, quotes
    // that could break an SQL text, Cyrillic letters, and blanks at both ends of a user name and
    // of a password.
    const struct {
        QLineEdit* edit;
        QString typed;
    } typing[] = {
        {op.eDescription, "beta/2: portable"},
        {op.ECall, "dl2bbb/p"},
        {op.eName, "Пётр"},
        {op.eQTH, "Tver' \"Old\""},
        {op.eITU, "29"},
        {op.eCQ, "16"},
        {op.eQSLinfoDefault, "TNX 73"},
        {sv.EQSLUserName, " dl2bbb "},
        {sv.EQSLPassword, " p@ss 'word "},
        {sv.HRDUserName, "hrd-user"},
        {sv.HRDPassword, "CODE-1234"},
        {sv.ELotWUserName, "lotw"},
        {sv.ELotWPassword, "lotw;pass"},
        {sv.QRZCOMUserName, "qrz"},
        {sv.QRZCOMPassword, "qrz-Пароль"},
        {sv.HamQTHUserName, "hamqth"},
        {sv.HamQTHPassword, "hq\"pw"},
    };
    for (const auto& field : typing)
        Type(field.edit, field.typed);
    EXPECT_TRUE(form.IsEditing());
    EXPECT_TRUE(form.ApplyButton->isEnabled());
    // Leaving the grid moves the position; leaving the position moves the grid.
    Type(op.eGrid, "ko85");
    QTest::keyClick(op.eGrid, Qt::Key_Return);
    // KO85 covers 36 to 38 degrees east and 55 to 56 north. Its middle is 55.5 and 37, and east is
    // written as negative here.
    EXPECT_EQ(op.eLat->text(), "55.5");
    EXPECT_EQ(op.eLong->text(), "-37");
    Type(op.eLong, "-37,62");
    QTest::keyClick(op.eLong, Qt::Key_Return);
    // 37.62 east lies 1.62 degrees into the square; in steps of 1/12 degree that is number 19,
    // "T". Latitude 55.5 is 12 steps of 1/24 degree, "M".
    EXPECT_EQ(op.eGrid->text(), "KO85TM");
    // Passing through a field without a change moves nothing.
    op.eGrid->setFocus();
    // The middle of KO85TM has latitude 55.52, so converting again here would shift the position.
    // The stored row below still expects 55.5.
    QTest::keyClick(op.eGrid, Qt::Key_Return);
    EXPECT_EQ(op.eLong->text(), "-37.62");
    op.cbSet->setFocus();
    QTest::keyClick(op.cbSet, Qt::Key_Up); // the sorted list: 1, 2, 3, Club
    EXPECT_EQ(op.cbSet->currentText(), "3");
    sv.AddeQSLlog->click();
    sv.AddHRDlognet->click();

    form.ApplyButton->click();
    EXPECT_FALSE(form.IsEditing());
    EXPECT_TRUE(form.ProblemHint->isHidden()) << form.ProblemHint->text().toStdString();

    // Starting from beta_ keeps Index and LogFileName: renaming a log must change neither its row
    // nor the table it points to.
    LogConfig expected = beta_;
    expected.LogName = "BETA2 PORTABLE"; // upper case as typed, without / \ : * ? " < > |
    expected.CallSign = "DL2BBB/P";
    expected.Name = "Пётр";
    expected.QTH = "Tver' \"Old\"";
    expected.Grid = "KO85TM";
    expected.Latitude = 55.5;
    expected.Longitude = -37.62;
    expected.ITUZone = 29;
    expected.CQZone = 16;
    expected.LogSet = "3";
    expected.QSLInfo = "TNX 73";
    // Typed as " dl2bbb ": a user name loses the blanks at its ends, unlike the password below.
    expected.EQSLUserName = "dl2bbb";
    expected.EQSLPassword = " p@ss 'word "; // a password is kept exactly as typed
    expected.HRDUserName = "hrd-user";
    expected.HRDPassword = "CODE-1234";
    expected.ELotWUserName = "lotw";
    expected.ELotWPassword = "lotw;pass";
    expected.QRZCOMUserName = "qrz";
    expected.QRZCOMPassword = "qrz-Пароль";
    expected.HamQTHUserName = "hamqth";
    expected.HamQTHPassword = "hq\"pw";
    expected.AddeQSLlog = true;
    expected.AddHRDlognet = true;
    EXPECT_EQ(Stored(beta_.Index), expected);
    // Apply must also refresh the form's own copy of the row, or the next edit would start from
    // old values.
    EXPECT_EQ(form.CurrentRow(), expected);
    EXPECT_EQ(op.eDescription->text(), "BETA2 PORTABLE") << "the fields show the row as stored";
    EXPECT_EQ(Stored(alpha_.Index), alpha_) << "the other log is untouched";

    // The file holds no password, old or new; the secret store has them.
    const QByteArray bytes = LogsFileBytes();
    // An empty read would let the password checks below pass without having searched anything.
    ASSERT_FALSE(bytes.isEmpty());
    // Finding a user name that was just typed proves that the bytes include the new row and that
    // its texts can be found by a plain search.
    EXPECT_TRUE(bytes.contains("hrd-user")) << "user names are in the file";
    for (const QString& password :
         {expected.EQSLPassword, expected.HRDPassword, expected.ELotWPassword, expected.QRZCOMPassword,
          expected.HamQTHPassword, beta_.EQSLPassword, alpha_.EQSLPassword}) {
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << password.toStdString();
        // Nor any other file of the program but the secret store's own.
        for (const QString& folder : {env_.Home(), env_.Config()})
            EXPECT_EQ(FilesHolding(folder, password.toUtf8()), QStringList()) << password.toStdString();
    }
    // The key is made of the log's file name and the column, so renaming the log from "Beta" does
    // not lose its passwords.
    EXPECT_EQ(SecretStore().Read(LogList::SecretKey(beta_.LogFileName, "HRDPassword")), "CODE-1234");
}

// Covers what happens to an edit that cannot be stored: it stays in the fields, blocks a move to
// another log, and goes away only through Undo or the first Close.
TEST_F(LogsConfigurationFormTest, ARefusedChangeStaysUntilUndoneAndCloseDropsItFirst) {
    TLogsConfigurationForm form(adm_.LogWorkQuery());
    form.show();
    ASSERT_TRUE(form.PositionOn("Alpha"));
    LogDetailsFields& op = *form.Operator;
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* problem;
    } refusals[] = {
        {op.eDescription, "", "Field \"Description\" must be filled"},
        {op.eLat, "north", "Field \"Latitude\" must be a number"},
        {op.eLong, "12..5", "Field \"Longitude\" must be a number"},
    };
    // The cases share one form, so the Undo at the end of a pass is what gives the next one a
    // clean row.
    for (const auto& refusal : refusals) {
        Type(refusal.edit, refusal.typed);
        EXPECT_FALSE(form.ApplyClick()) << refusal.problem;
        EXPECT_EQ(form.ProblemHint->text(), refusal.problem);
        EXPECT_FALSE(form.ProblemHint->isHidden());
        EXPECT_TRUE(form.IsEditing());
        EXPECT_EQ(Stored(alpha_.Index), alpha_);
        // Moving to another log is refused too: the cursor stays.
        form.RxDBGrid1->setCurrentIndex(form.Logs().index(1, 0));
        // A move stores the pending change first. As that fails here, the cursor must stay on
        // Alpha, or the typed text would be lost or land on Beta.
        EXPECT_EQ(form.CurrentRow()->Index, alpha_.Index);
        form.UndoClick();
        EXPECT_FALSE(form.IsEditing());
        // The field shows upper case although the row holds "Alpha"; the comparison with alpha_
        // above confirms that the stored name did not change.
        EXPECT_EQ(op.eDescription->text(), "ALPHA");
        EXPECT_EQ(op.eLat->text(), "0");
        EXPECT_EQ(op.eLong->text(), "0");
    }

    // Close (and Esc) first drops a pending change and keeps the window open.
    Type(op.eName, "Changed");
    // Two clicks are needed when an edit is pending: this one acts as Undo, and the window closes
    // only at the click further down, when nothing is left to drop.
    form.CloseButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.IsEditing());
    EXPECT_EQ(op.eName->text(), "");
    Type(op.eName, "Changed");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Stored(alpha_.Index), alpha_);
    form.CloseButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(LogsConfigurationFormTest, MovingToAnotherLogStoresTheChange) {
    TLogsConfigurationForm form(adm_.LogWorkQuery());
    form.show();
    ASSERT_TRUE(form.PositionOn("Alpha"));
    Type(form.Operator->eQTH, "Berlin");
    // Changing the current row is the only trigger here; neither Apply nor ApplyClick is called.
    form.RxDBGrid1->setCurrentIndex(form.Logs().index(1, 0));
    EXPECT_EQ(form.CurrentRow()->Index, beta_.Index);
    EXPECT_EQ(form.Operator->eQTH->text(), "");
    EXPECT_EQ(Stored(alpha_.Index).QTH, "Berlin");
    // The field displays "ALPHA". Copying the text of untouched fields back into the row would
    // change the name, so an edit of the QTH must leave it alone.
    EXPECT_EQ(Stored(alpha_.Index).LogName, "Alpha") << "an untouched description keeps its case";
    EXPECT_FALSE(form.PositionOn("Gamma"));
}

TEST_F(LogsConfigurationFormTest, DeleteLogAsksThenRemovesTheRowAndItsPasswordsButNotItsTable) {
    // AddLog made just the entry in the list. The table is created here so that the check after
    // the deletion has something to find.
    adm_.CreateLogTable(alpha_.LogFileName, alpha_.LogSet);
    TLogsConfigurationForm form(adm_.LogWorkQuery());
    form.show();
    ASSERT_TRUE(form.PositionOn("Alpha"));
    QStringList asked;
    bool answer = false;
    // Stands in for the question to the operator. It captures answer by reference, so setting that
    // variable later changes the reply to the next deletion.
    form.ConfirmDelete = [&](const QString& question) {
        asked << question;
        return answer;
    };
    Type(form.Operator->eQTH, "Kept");
    // The reply is no, so both rows stay, yet the pending "Kept" is already stored: the change is
    // written before the question is asked and is not taken back.
    form.De1->trigger();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains("Alpha"));
    EXPECT_EQ(form.Logs().rowCount(), 2);
    EXPECT_EQ(Stored(alpha_.Index).QTH, "Kept") << "a pending change is stored first";

    answer = true;
    EXPECT_EQ(form.De1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_TRUE(form.RxDBGrid1->actions().contains(form.De1)) << "the list's pop-up menu";
    form.De1->trigger();
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(form.Logs().rowCount(), 1);
    // After a deletion the cursor has to move to a remaining log and the fields have to follow;
    // otherwise they would still show the deleted one.
    EXPECT_EQ(form.CurrentRow()->LogName, "Beta");
    EXPECT_EQ(form.Operator->eDescription->text(), "BETA");
    EXPECT_FALSE(LogList(adm_.LogWorkQuery()).FindByIndex(alpha_.Index));
    EXPECT_TRUE(adm_.LogTableExists(alpha_.LogFileName)) << "the contacts stay in the file";
    // The secret lies outside the database row, so removing the row alone would leave the password
    // behind.
    EXPECT_TRUE(SecretStore().Read(LogList::SecretKey(alpha_.LogFileName, "EQSLPassword")).isEmpty());

    // The last log gone, the fields have nothing to show.
    form.De1Click();
    // answer is still true, so this deletes Beta as well. With no row left CurrentRow() is empty,
    // and the fields and the delete action are disabled.
    EXPECT_EQ(form.Logs().rowCount(), 0);
    EXPECT_FALSE(form.CurrentRow());
    EXPECT_FALSE(form.Operator->isEnabled());
    EXPECT_FALSE(form.De1->isEnabled());
}

TEST_F(LogsConfigurationFormTest, EditingTheLogSetsKeepsTheChosenSetWhileTheFileStillListsIt) {
    TLogsConfigurationForm form(adm_.LogWorkQuery());
    form.show();
    ASSERT_TRUE(form.PositionOn("Alpha"));
    LogDetailsFields& op = *form.Operator;
    QStringList opened;
    // Replaces the call that opens an editor; the path is just recorded and success is reported.
    op.OpenTextFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    Type(op.eQTH, "Pending");
    form.SpeedButton2Click();
    EXPECT_EQ(opened, QStringList{LogSetFile::Path()});
    EXPECT_EQ(Stored(alpha_.Index).QTH, "Pending") << "a pending change is stored first";

    // The passes build on each other: Alpha starts with set "1", which the first file keeps and
    // the second drops. "Zeta" comes first in both files, but the list is sorted, so "DX" is the
    // one chosen.
    const struct {
        QByteArray file;
        const char* chosen;
        bool editing;
    } saves[] = {
        {"Zeta\n1\n", "1", false},  // still listed: kept
        {"Zeta\nDX\n", "DX", true}, // gone: the first of the sorted list, to be applied
    };
    for (const auto& save : saves) {
        // The spy is made before the file is written, so the signal cannot slip by, and it is new
        // in each pass, so a signal from the pass before does not count.
        QSignalSpy changed(&op, &LogDetailsFields::LogSetFileChanged);
        QFile file(LogSetFile::Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(save.file);
        file.close();
        ASSERT_TRUE(changed.wait(kEventWaitMs)) << save.file.constData();
        EXPECT_EQ(op.cbSet->currentText(), save.chosen);
        // A replaced set differs from the stored row, so the form must be in editing state; the
        // new set reaches the database only through Apply below.
        EXPECT_EQ(form.IsEditing(), save.editing) << save.file.constData();
    }
    form.ApplyButton->click();
    EXPECT_EQ(Stored(alpha_.Index).LogSet, "DX");
}
