// The data-aware button: enabling from the record set's state, the kinds'
// defaults, and a post that fails keeps its dialog open.
#include "widgets/TDBrBitBtn.h"
#include "widgets/MessageDisplay.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

class FakeSet : public TDataSetLink {
public:
    State state = State::Browse;
    bool empty = false, nullField = false, postWorks = true;
    int posts = 0;
    State DataSetState() const override { return state; }
    bool IsEmpty() const override { return empty; }
    bool IsFirst() const override { return false; }
    bool IsLast() const override { return false; }
    bool CanModify(const QString&) const override { return true; }
    bool FieldIsNull(const QString&) const override { return nullField; }
    bool Post() override {
        ++posts;
        if (!postWorks)
            return false;
        Set(State::Browse);
        return true;
    }
    bool Cancel() override {
        Set(State::Browse);
        return true;
    }
    bool Edit() override {
        Set(State::Edit);
        return true;
    }
    QString LastError() const override {
        return postWorks ? QString() : QStringLiteral("Field \"Mode\" must be filled");
    }
    void Set(State s) {
        state = s;
        emit Changed();
    }
};

struct Recorder : MessageDisplay {
    void ShowMessage(const QString& m) override { shown << m; }
    QStringList shown;
};

} // namespace

TEST(TDBrBitBtn, PostButtonFollowsTheEditState) {
    FakeSet set;
    TDBrBitBtn post;
    EXPECT_FALSE(post.isEnabled()) << "without a data source";
    post.SetKindAction(TrDBAction::tbaPost);
    post.SetDataSource(&set);
    EXPECT_FALSE(post.isEnabled());
    set.Edit();
    EXPECT_TRUE(post.isEnabled());
    post.click();
    EXPECT_EQ(set.posts, 1);
    EXPECT_FALSE(post.isEnabled());
    EXPECT_EQ(post.GlyphResource(), "RDBN_POST");
    EXPECT_EQ(post.toolTip(), "Post edit");
}

TEST(TDBrBitBtn, NullButtonIsDisabledOnANullFieldAndHandSetHintsStay) {
    FakeSet set;
    TDBrBitBtn clear;
    clear.setToolTip("Clear the award value");
    clear.SetKindAction(TrDBAction::tbaNULL);
    clear.SetDataSource(&set, "AwardsValue");
    set.Set(TDataSetLink::State::Edit);
    EXPECT_TRUE(clear.isEnabled());
    set.nullField = true;
    clear.UpdateEnabled();
    EXPECT_FALSE(clear.isEnabled());
    EXPECT_EQ(clear.toolTip(), "Clear the award value");
    EXPECT_EQ(clear.GlyphResource(), "NULL_BTN");
    clear.SetKindAction(TrDBAction::tbaCancel);
    EXPECT_EQ(clear.GlyphResource(), "RDBN_CANCEL");
}

TEST(TDBrBitBtn, DialogClosesOnlyAfterASuccessfulPost) {
    FakeSet set;
    Recorder messages;
    QDialog dialog;
    auto* ok = new TDBrBitBtn(&dialog);
    ok->SetKindAction(TrDBAction::tbaPost);
    ok->SetDataSource(&set);
    ok->ModalResult = QDialog::Accepted;
    ok->Messages = &messages;
    dialog.show();
    set.Edit();
    set.postWorks = false;
    ok->click();
    EXPECT_EQ(set.posts, 1);
    EXPECT_TRUE(dialog.isVisible()) << "a failed post keeps the dialog open";
    EXPECT_EQ(set.state, TDataSetLink::State::Edit);
    EXPECT_EQ(messages.shown, QStringList{"Field \"Mode\" must be filled"});
    set.postWorks = true;
    ok->click();
    EXPECT_EQ(set.posts, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
