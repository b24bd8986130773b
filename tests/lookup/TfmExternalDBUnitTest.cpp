/*
 * Checks the list of external call books and the settings window that edits it. The list tests
 * work on records in memory and cover moving, adding, editing and removing. The window test runs
 * two windows in turn over the same list file and form storage: the first is cancelled, the second
 * confirmed. What the first leaves behind is the starting point of the second, so their order
 * matters.
 */
#include "lookup/callbook/TfmExternalDBUnit.h"
#include "TestEnvironment.h"
#include "core/ExtCallbookFile.h"
#include "lookup/callbook/ExtCallbookList.h"
#include "lookup/callbook/TfmEditExtCallbook.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<TExtCallbookRecord> Records(std::initializer_list<const char*> titles) {
    QList<TExtCallbookRecord> records;
    // The paths are made up and need not exist, because records passed in directly skip the file
    // check that Add makes.
    for (const char* title : titles)
        records.append(
            {QString::fromLatin1(title), QStringLiteral("/cb/") + QString::fromLatin1(title) + ".dbf"});
    return records;
}

QStringList Titles(const ExtCallbookList& list) {
    QStringList titles;
    for (const TExtCallbookRecord& r : list.Records())
        titles << r.Title;
    return titles;
}

} // namespace

TEST(ExtCallbookList, DragAndDropFollowsTheListRule) {
    struct Case {
        // target is the gap in which the item is dropped, counted before the item is taken out.
        // Moving down therefore lands one place earlier: from 0 to target 3 ends at index 2.
        int from, target;
        // Empty when the drop changes nothing, so a caller can tell that from a move to index 0.
        std::optional<int> landed;
        QStringList order;
    };
    const Case cases[] = {
        {0, 0, std::nullopt, {"A", "B", "C"}}, // its own place
        {0, 1, std::nullopt, {"A", "B", "C"}}, // just below itself
        {0, 3, 2, {"B", "C", "A"}},            // below the last item: to the end
        {2, 0, 0, {"C", "A", "B"}},            // above: the target as it is
        {0, 2, 1, {"B", "A", "C"}},            // below: one less
    };
    for (const Case& c : cases) {
        // A fresh list for each case, since Move changes the order in place.
        ExtCallbookList list(Records({"A", "B", "C"}));
        EXPECT_EQ(list.Move(c.from, c.target), c.landed) << c.from << "->" << c.target;
        EXPECT_EQ(Titles(list), c.order) << c.from << "->" << c.target;
    }
}

TEST(ExtCallbookList, AddCutsTextsAndNeedsATitleAndAFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("book.dbf");
    // Creates an empty file. Add asks only that the file exists, not that it holds a call book.
    QFile(file).open(QIODevice::WriteOnly);
    ExtCallbookList list;
    EXPECT_FALSE(list.Add("  ", file));
    EXPECT_FALSE(list.Add("Missing", dir.filePath("none.dbf")));
    EXPECT_TRUE(list.Add(QString(300, 'T'), file));
    EXPECT_EQ(list.Records()[0].Title.size(), 255);
    list.Edit(0, "New", QString(300, 'p'));
    EXPECT_EQ(list.Records()[0].Path.size(), 255) << "editing keeps a path that does not exist";
    list.Remove({0});
    EXPECT_TRUE(list.Records().isEmpty());
}

TEST(TfmExternalDBUnit, CancelRestoresTheSwitchesButKeepsTheListChanges) {
    TestEnvironment env;
    QTemporaryDir dir;
    const QString vaz = dir.filePath("ExtCallbook.vaz");
    ASSERT_TRUE(ExtCallbookFile::Write(vaz, Records({"A", "B", "C"})));
    FormStorage storage;
    // Set to the opposite of what the window is given later, so that a cancel that saved anyway
    // would show.
    storage.SaveValue("TfmEditNewQso", "Find_QRZ", true);
    {
        TfmExternalDBUnit window(storage, vaz);
        EXPECT_TRUE(window.Find_QRZ.isChecked());
        EXPECT_TRUE(window.cbExtCallbook.isChecked()) << "on by default";
        ASSERT_EQ(window.Memo.count(), 3);
        // The deletion works on the selected rows, so B must be the only one.
        window.Memo.clearSelection();
        window.Memo.item(1)->setSelected(true);
        window.DeleteCallbookClick();
        window.Find_QRZ.setChecked(false);
        window.QrzCdFolder.setText("/media/cd");
        window.BitBtn2.click();
    }
    // The default passed is the opposite of the expected value: a missing entry would fail here
    // instead of passing unnoticed.
    EXPECT_TRUE(storage.ReadValue("TfmEditNewQso", "Find_QRZ", false).toBool());
    QList<TExtCallbookRecord> records;
    ASSERT_TRUE(ExtCallbookFile::Read(vaz, records));
    // The deletion went to the file at once, so Cancel does not bring B back.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].Title, "C");

    TfmExternalDBUnit again(storage, vaz);
    again.Find_QRZ.setChecked(false);
    again.QrzCdFolder.setText("/media/cd");
    // Takes the place of running the entry dialog: it picks a file and reports that the dialog was
    // accepted. The list file itself is chosen because it is sure to exist.
    again.ExecEntry = [&](TfmEditExtCallbook& dialog) {
        dialog.FileChosen(vaz);
        return true;
    };
    again.AddCallbookClick();
    EXPECT_EQ(again.Memo.count(), 3);
    EXPECT_FALSE(again.Memo.item(0)->text().contains("not searched"));
    EXPECT_TRUE(again.Memo.item(2)->text().endsWith("(not a ULS EN.dat file: not searched)"))
        << "a .dat file is searched only when it is an EN.dat";
    again.BitBtn1.click();
    EXPECT_FALSE(storage.ReadValue("TfmEditNewQso", "Find_QRZ", true).toBool());
    EXPECT_EQ(storage.ReadValue("TfmEditNewQso", "QRZ_CD_Folder", QString()).toString(), "/media/cd");
    ASSERT_TRUE(ExtCallbookFile::Read(vaz, records));
    ASSERT_EQ(records.size(), 3);
    // No title was typed, so the entry is named after the chosen file.
    EXPECT_EQ(records[2].Title, "ExtCallbook.vaz");
}
