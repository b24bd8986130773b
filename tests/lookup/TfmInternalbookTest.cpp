// The local call book's editor, offscreen, on the real DB.mdb of a fresh data folder.
#include "lookup/callbook/TfmInternalbook.h"
#include "AdmLogFixture.h"
#include "data/log/LocalCallbook.h"
#include "widgets/ColorRef.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TfmInternalbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests rely on these rows: UA3AAA appears twice with the newer name last, K1ABC is
        // the only checked row, and UA3AAB differs from UA3AAA in its last letter alone.
        for (const auto& [call, name, checked] :
             std::initializer_list<std::tuple<const char*, const char*, bool>>{
                 {"UA3AAA", "Ivan", false},
                 {"K1ABC", "John", true},
                 {"UA3AAB", "Petr", false},
                 {"UA3AAA", "Ivan new", false}}) {
            LocalCallbook::Row row;
            row.Call = call;
            row.Name = name;
            row.Checked = checked;
            book.Insert(row);
        }
    }
    void Open(const QString& entered) {
        window = std::make_unique<TfmInternalbook>(Db(), entered);
        // Messages are collected instead of shown, and questions are answered with yes, so no
        // dialog can hold up the test.
        window->ShowError = [this](const QString& message) { errors << message; };
        window->Confirm = [](const QString&) { return true; };
        window->show();
    }
    const SqlExecutor& Db() { return db.Module().WorkConnection(); }
    QString ShownCall() const { return window->DBEditCall.text(); }

    AdmLogFixture db;
    // Works on the same connection as the window but apart from it, so the tests read what is
    // really stored and not what the edit fields show.
    LocalCallbook book{Db()};
    std::unique_ptr<TfmInternalbook> window;
    QStringList errors;
};

TEST_F(TfmInternalbookTest, TheSearchFindsTheBeginningOfACallAndCheckedRowsAreGreen) {
    Open("ua3aab");
    EXPECT_EQ(window->FindCallsign.text(), "UA3AAB");
    EXPECT_EQ(ShownCall(), "UA3AAB");
    EXPECT_EQ(window->DBEditName.text(), "Petr");
    // Cleared first, because the typed keys would otherwise be added to the call given on opening.
    window->FindCallsign.clear();
    QTest::keyClicks(&window->FindCallsign, "k1");
    EXPECT_EQ(window->FindCallsign.text(), "K1");
    // Two letters are enough: the search goes to a row whose call begins with the text.
    EXPECT_EQ(ShownCall(), "K1ABC");
    const QModelIndex current = window->DBGrid1.currentIndex();
    EXPECT_EQ(window->Model().data(current, Qt::BackgroundRole).value<QColor>(), ColorFromColorRef(0xC2E2C0));
    // An unchecked row returns an invalid value, which leaves the colour to the view.
    EXPECT_FALSE(
        window->Model().data(window->Model().index(current.row() + 1, 0), Qt::BackgroundRole).isValid());
    // The search only moves the current row and does not filter, so the four rows are still there.
    EXPECT_EQ(window->Model().rowCount(), 4);
}

TEST_F(TfmInternalbookTest, TypedChangesArePostedOnMovingAwayAndCancelDropsThem) {
    Open("K1ABC");
    QTest::keyClicks(&window->DBEditGrid, "fn42");
    EXPECT_EQ(window->DBEditGrid.text(), "FN42"); // locators are kept in capitals
    EXPECT_TRUE(window->IsEditing());
    window->FindCallsign.setText("UA3AAB"); // moving to another row posts the edit
    EXPECT_EQ(ShownCall(), "UA3AAB");
    EXPECT_EQ(book.FindCall("K1ABC")->Grid, "FN42");

    // The typed text is in the field but not posted. Cancel restores the field and leaves the
    // stored row as it was.
    QTest::keyClicks(&window->DBEditName, "xx");
    window->Cancel();
    EXPECT_EQ(window->DBEditName.text(), "Petr");
    EXPECT_EQ(book.FindCall("UA3AAB")->Name, "Petr");

    window->Insert();
    QTest::keyClicks(&window->DBEditCall, "r3aa");
    QTest::keyClicks(&window->DBEditName, "Oleg");
    window->DBCheckBoxChecked.setChecked(true);
    // Must succeed before the checks below, which read the new row from the book.
    ASSERT_TRUE(window->Post());
    EXPECT_EQ(ShownCall(), "R3AA");
    EXPECT_TRUE(book.FindCall("R3AA")->Checked);
    // Acts on the current row, which is the one just posted.
    window->Delete();
    EXPECT_FALSE(book.FindCall("R3AA").has_value());
    // Covers the whole sequence, as a failed post or delete could otherwise go by with just a
    // message.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TfmInternalbookTest, UpdateRemovesDuplicatesKeepingTheNewestAndFindsTheSearchAgain) {
    Open("UA3AAA");
    window->UpdateButton.trigger();
    // Of the four rows only the older UA3AAA goes. The rows are then read anew and the search text
    // is applied again, which brings the remaining UA3AAA back as the current row.
    EXPECT_EQ(window->Model().rowCount(), 3);
    EXPECT_EQ(ShownCall(), "UA3AAA");
    EXPECT_EQ(window->DBEditName.text(), "Ivan new");
    EXPECT_EQ(book.FindCall("UA3AAA")->Name, "Ivan new");

    // Closing posts a pending edit.
    QTest::keyClicks(&window->DBEditQTH, "Tula");
    window->accept();
    EXPECT_EQ(book.FindCall("UA3AAA")->QTH, "Tula");
}

} // namespace
