#include "widgets/EntryFieldHelpers.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The rules run inside the field's own change handler, so they must not make
// the handler run again and must leave the caret where the operator types.
class EntryFieldHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&edit_, &QLineEdit::textChanged, [this] { ++changes_; });
    }
    void Type(const QString& text, int cursor) {
        edit_.setText(text);
        edit_.setCursorPosition(cursor);
        changes_ = 0;
    }
    TestEnvironment env_;
    QLineEdit edit_;
    int changes_ = 0;
};

TEST_F(EntryFieldHelpersTest, CallFieldGetsLatinKeysWithoutReenteringTheHandler) {
    Type(QString::fromUtf8("йй1йй.з"), 3);
    FixRussianLayoutDxButtonEdit(edit_);
    EXPECT_EQ(edit_.text(), "QQ1QQ/P");
    EXPECT_EQ(edit_.cursorPosition(), 3);
    EXPECT_EQ(changes_, 0);
}

TEST_F(EntryFieldHelpersTest, PlainFieldsKeepTheDot) {
    Type(QString::fromUtf8("ЙЙ1ЙЙ.З"), 7);
    FixRussianLayoutEdit(edit_);
    EXPECT_EQ(edit_.text(), "QQ1QQ.P");
    Type("eu-038", 2);
    FixRussianLayoutDxEdit(edit_);
    EXPECT_EQ(edit_.text(), "EU-038");
    EXPECT_EQ(edit_.cursorPosition(), 2);
}

TEST_F(EntryFieldHelpersTest, CapitalisationKeepsTheCaretAndTrailingBlank) {
    Type("ivan ", 5);
    CapitalizeEdit(edit_);
    EXPECT_EQ(edit_.text(), "Ivan ");
    EXPECT_EQ(edit_.cursorPosition(), 5);
    Type(QString::fromUtf8("лесной пос. "), 4);
    CapitalizeQthEdit(edit_);
    EXPECT_EQ(edit_.text(), QString::fromUtf8("Лесной пос. "));
    EXPECT_EQ(edit_.cursorPosition(), 4);
    EXPECT_EQ(changes_, 0);
}

TEST_F(EntryFieldHelpersTest, CleanTextIsLeftUntouched) {
    edit_.insert("Ivan"); // typed, so it can be undone
    edit_.setSelection(0, 2);
    CapitalizeEdit(edit_);
    EXPECT_EQ(edit_.selectedText(), "Iv");
    EXPECT_TRUE(edit_.isUndoAvailable());
}

} // namespace
