/*
 * Works the windows for editing one contact, editing several and copying to another log the way a
 * user would: fields are filled, buttons clicked, and the log is read back afterwards. Contacts
 * are inserted without their derived columns, so a correct value there shows that the save or copy
 * computed it. Each window gets its table and keys up front. The copy tests also replace the
 * confirmation callback, so that no question waits for an answer.
 */
#include "AdmLogFixture.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDerivedColumns.h"
#include "logbook/edit/TfmCopyAnotherLog.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/edit/TfmGlobalEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Real key events for any text, Cyrillic included.
void TypeText(QWidget& field, const QString& text) {
    // One event is sent per QChar, carrying the character as text because the key code says
    // nothing. Text goes in at the cursor, so a field that already holds something must be cleared
    // first. A character outside the basic plane would arrive as two halves.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class GridEditWindowsTest : public ::testing::Test {
protected:
    // The current log must be set before a test calls CurrentLogWriter(), and "Main log" must be
    // in the list because the result is dereferenced unchecked.
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
    }

    // A contact stored without derived columns, as older versions left them.
    qint64 InsertRaw(const QString& call, const QString& band, const QString& name) {
        // Many columns get a value so that one lost on the way shows up in a comparison. Call, WPX
        // and DigiBand are left out on purpose, since the windows have to derive them.
        return fx.Insert({{"CallSign", call},
                          {"QSODate", "2024-03-01"},
                          {"QSOTime", "10:15"},
                          {"QSOBand", band},
                          {"QSOMode", "CW"},
                          {"QSOReportSent", "599"},
                          {"QSOReportRecived", "579"},
                          {"OMName", name},
                          {"OMQTH", "Berlin"},
                          {"State", "B"},
                          {"State2", "DOK X01"},
                          {"Grid", "JO62"},
                          {"QSLInfo", "via DL1MGR"},
                          {"QSOAddInfo", "long path"},
                          {"CQZone", "14"},
                          {"SAT_NAME", "AO-7"}});
    }

    // Reaches any log by its table name, which the copy tests need for reading the target.
    LogTableWriter Writer(const QString& table) const { return LogTableWriter(fx.Logs(), table); }

    // Only lists the log; its table is not created. The time is what follows "Log_" in the given
    // name, so "Log_20240202120000" becomes noon on 2 February 2024. Callers use the LogFileName
    // of the returned entry.
    LogConfig AddLog(const QString& name, const QString& table) {
        LogConfig config;
        config.LogName = name;
        config.LogSet = "Main";
        return LogList(fx.Logs()).Add(config, QDateTime::fromString(table.mid(4), "yyyyMMddHHmmss"));
    }

    AdmLogFixture fx;
};

// The call is stored with a space and the band as 14.025. Saving has to give the call "DL1ABC",
// the prefix "DL1" and the band 14.0, although only the name was edited.
TEST_F(GridEditWindowsTest, EditStoresTheFieldsWithTheirDerivedColumns) {
    const qint64 key = InsertRaw("DL1 ABC", "14.025", "Old");
    TfmEditQso dialog(fx.Module().CurrentLogWriter(), key);
    ASSERT_TRUE(dialog.Loaded());
    EXPECT_EQ(dialog.OMName->text(), "Old");
    EXPECT_EQ(dialog.DBQSOBand->currentText(), "14.025");

    // Typing adds to what is there, so the old name has to go first.
    dialog.OMName->clear();
    TypeText(*dialog.OMName, QString::fromUtf8("O'Brien Пётр"));
    QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
    EXPECT_EQ(dialog.SavedKeys(), QList<qint64>{key});

    const std::optional<QsoRecord> stored = Writer(fx.Table()).Read(key);
    ASSERT_TRUE(stored);
    // Names are written with capital first letters only, as the entry panel writes them.
    EXPECT_EQ(stored->OMName, QString::fromUtf8("O'brien Пётр"));
    EXPECT_EQ(stored->CallSign, "DL1ABC");
    EXPECT_EQ(stored->Call, "DL1ABC");
    EXPECT_EQ(stored->WPX, "DL1");
    EXPECT_DOUBLE_EQ(stored->DigiBand, 14.0);
    // Untouched fields stay as they were.
    EXPECT_EQ(stored->QSOTime, "10:15");
    EXPECT_EQ(stored->QSODate, QDate(2024, 3, 1));
    EXPECT_EQ(stored->State2, "DOK X01");
    EXPECT_EQ(stored->QSLInfo, "via DL1MGR");
}

// The log is empty here, so the key finds no contact.
TEST_F(GridEditWindowsTest, EditOfAContactNoLongerInTheLogOffersNoSave) {
    TfmEditQso dialog(fx.Module().CurrentLogWriter(), 4711);
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_FALSE(dialog.SaveButton->isEnabled());
}

TEST_F(GridEditWindowsTest, GlobalEditSetsTheCheckedFieldsOfEveryListedContact) {
    const qint64 a = InsertRaw("DL1ABC", "14.025", "Hans");
    const qint64 b = InsertRaw("UA3XYZ", "3.510", "Ivan");
    const qint64 untouched = InsertRaw("K1ABC", "21.010", "Bob");

    TfmGlobalEdit dialog(fx.Logs(), fx.Module().CurrentLogWriter(), {a, b}, 1);
    dialog.cboxBand->addItems({"3.5", "7.0", "14.0"});
    // Clears the selection, since adding items to an empty combo box selects the first. The band
    // then comes only from the edit text below, which is not one of the listed bands.
    dialog.cboxBand->setCurrentIndex(-1);
    dialog.cbBand->setChecked(true);
    dialog.cboxBand->setEditText("7.020");
    // Key events are needed here, because it is typing that ticks the box of the field.
    TypeText(*dialog.eQTH, QString::fromUtf8("Москва"));
    EXPECT_TRUE(dialog.cbQTH->isChecked()); // typing chooses the field
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Changed(), (QList<qint64>{a, b}));

    for (qint64 key : {a, b}) {
        const std::optional<QsoRecord> row = Writer(fx.Table()).Read(key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->QSOBand, "7.020");
        EXPECT_DOUBLE_EQ(row->DigiBand, 7.0);
        EXPECT_EQ(row->OMQTH, QString::fromUtf8("Москва"));
        EXPECT_EQ(row->QSOMode, "CW"); // not checked: kept
    }
    EXPECT_EQ(Writer(fx.Table()).Read(a)->OMName, "Hans");
    // The third contact was not listed and must keep its band.
    EXPECT_EQ(Writer(fx.Table()).Read(untouched)->QSOBand, "21.010");
}

TEST_F(GridEditWindowsTest, GlobalEditWithNothingCheckedChangesNothing) {
    const qint64 a = InsertRaw("DL1ABC", "14.025", "Hans");
    const qint64 b = InsertRaw("UA3XYZ", "3.510", "Ivan");
    TfmGlobalEdit dialog(fx.Logs(), fx.Module().CurrentLogWriter(), {a, b}, 1);
    // Text set by code sends no key events, so the field is filled but not chosen. Apply then
    // neither accepts the dialog nor writes the name.
    dialog.eName->setText("Typed but not chosen");
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Writer(fx.Table()).Read(a)->OMName, "Hans");
}

TEST_F(GridEditWindowsTest, CopyKeepsEveryFieldAndDerivesTheColumns) {
    const LogConfig target = AddLog("Second", "Log_20240202120000");
    // The table is made beforehand here; the next test leaves that to the copy.
    fx.Module().CreateLogTable(target.LogFileName, target.LogSet);
    const qint64 a = InsertRaw("DL1 ABC", "14.025", "Hans");
    const qint64 b = InsertRaw("UA3XYZ", "3.510", QString::fromUtf8("Иван O'Neil"));
    InsertRaw("K1ABC", "21.010", "Bob");

    TfmCopyAnotherLog dialog(fx.Module(), LogCopy::OfTable(fx.Table(), {a, b}), {target}, 1);
    dialog.Confirm = [](const QString&) { return true; };
    ASSERT_EQ(dialog.ACONFIG->count(), 1);
    EXPECT_EQ(dialog.ACONFIG->item(0)->text(), "Second");
    // There is nothing to copy to until a log is selected in the list.
    EXPECT_FALSE(dialog.CopyButton->isEnabled());
    dialog.ACONFIG->setCurrentRow(0);
    QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CopiedCount(), 2);

    const LogTableWriter copies = Writer(target.LogFileName);
    EXPECT_EQ(copies.RecordCount(), 2);
    const QList<qint64> keys = {a, b};
    for (int i = 0; i < 2; ++i) {
        // The expected copy is the source row with its derived columns filled in. Comparing whole
        // records covers fields that no test names singly.
        QsoRecord expected = *Writer(fx.Table()).Read(keys[i]);
        QsoDerivedColumns::Apply(expected);
        // The target was empty, so its keys start at 1 and follow the order in which the contacts
        // were listed.
        const std::optional<QsoRecord> copy = copies.Read(i + 1);
        ASSERT_TRUE(copy);
        // A copy gets a key of its own in the target, so the key is taken over before comparing.
        expected.UnUsedIndex = copy->UnUsedIndex;
        EXPECT_EQ(*copy, expected);
    }
    EXPECT_EQ(copies.Read(1)->Call, "DL1ABC");
    EXPECT_EQ(copies.Read(2)->OMName, QString::fromUtf8("Иван O'Neil"));
    // The source is left as it was.
    EXPECT_EQ(Writer(fx.Table()).RecordCount(), 3);
}

TEST_F(GridEditWindowsTest, CopyIntoALogWithoutItsTableCreatesTheTable) {
    const LogConfig target = AddLog("New", "Log_20240303120000");
    // Guards the point of the test: if adding the log already made the table, the check after the
    // copy would prove nothing.
    ASSERT_FALSE(fx.Module().LogTableExists(target.LogFileName));
    const qint64 a = InsertRaw("DL1ABC", "14.025", "Hans");
    const qint64 b = InsertRaw("UA3XYZ", "3.510", "Ivan");

    TfmCopyAnotherLog dialog(fx.Module(), LogCopy::OfTable(fx.Table(), {a, b}), {target}, 1);
    dialog.Confirm = [](const QString&) { return true; };
    dialog.ACONFIG->setCurrentRow(0);
    QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fx.Module().LogTableExists(target.LogFileName));
    EXPECT_EQ(Writer(target.LogFileName).RecordCount(), 2);
}

} // namespace
