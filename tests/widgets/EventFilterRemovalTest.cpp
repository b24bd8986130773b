#include "widgets/EventFilterRemoval.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window filtering its own text view, its viewport and, if asked, the
// application; it counts the events that reach it once its destructor has begun.
class FilteringWindow : public QWidget {
public:
    FilteringWindow(bool removeFilters, bool filterApplication, int& lateEvents)
        : removeFilters_(removeFilters), lateEvents_(lateEvents) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&edit_);
        layout->addWidget(&memo_);
        memo_.installEventFilter(this);
        memo_.viewport()->installEventFilter(this);
        edit_.installEventFilter(this);
        if (filterApplication)
            qApp->installEventFilter(this);
        show();
        edit_.setFocus();
    }
    ~FilteringWindow() override {
        destroying_ = true;
        if (removeFilters_)
            RemoveEventFilters(*this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (destroying_)
            ++lateEvents_;
        return QWidget::eventFilter(watched, event);
    }

private:
    bool destroying_ = false;
    bool removeFilters_;
    int& lateEvents_;
    QPlainTextEdit memo_;
    QLineEdit edit_;
};

TEST(EventFilterRemovalTest, NoEventReachesAWindowWhoseWidgetsAreGoing) {
    for (const bool filterApplication : {false, true}) {
        SCOPED_TRACE(filterApplication ? "filtering the application" : "filtering its widgets");
        int kept = 0;
        delete new FilteringWindow(false, filterApplication, kept);
        // The fault: the members' destruction calls back into the window.
        EXPECT_GT(kept, 0);
        int removed = 0;
        delete new FilteringWindow(true, filterApplication, removed);
        EXPECT_EQ(removed, 0);
    }
}

} // namespace
