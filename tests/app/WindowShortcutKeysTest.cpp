// The window's own shortcuts before the key bindings of its controls, on a
// small window whose line edit binds Ctrl+E itself, as line edits do under
// the X11 key scheme (end of line).
#include "app/WindowShortcutKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

class LineEditWithOwnCtrlE : public QLineEdit {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->keyCombination() == (Qt::CTRL | Qt::Key_E)) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

struct TestWindow {
    explicit TestWindow(bool withShortcutKeys) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&edit);
        for (QAction* action : {&emptyAll, &emptyQso}) {
            action->setShortcutContext(Qt::WindowShortcut);
            window.addAction(action);
        }
        emptyAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        emptyQso.setShortcut(QKeySequence(Qt::Key_NumLock));
        QObject::connect(&emptyAll, &QAction::triggered, [this] { ++emptied; });
        QObject::connect(&emptyQso, &QAction::triggered, [this] { ++emptied; });
        if (withShortcutKeys)
            keys = std::make_unique<WindowShortcutKeys>(window);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
        edit.setFocus();
    }

    QWidget window;
    LineEditWithOwnCtrlE edit;
    QAction emptyAll;
    QAction emptyQso;
    std::unique_ptr<WindowShortcutKeys> keys;
    int emptied = 0;
};

TEST(WindowShortcutKeys, TheWindowsShortcutWinsOverTheFocusedControlsOwnBinding) {
    struct Case {
        const char* name;
        bool withShortcutKeys;
        bool actionEnabled;
        QKeyCombination key;
        int emptied;
    };
    const Case cases[] = {
        {"Ctrl+E without the filter goes to the line edit", false, true, Qt::CTRL | Qt::Key_E, 0},
        {"Ctrl+E runs the window's action", true, true, Qt::CTRL | Qt::Key_E, 1},
        {"Ctrl+E of a disabled action stays the line edit's", true, false, Qt::CTRL | Qt::Key_E, 0},
        {"Num Lock never fires as a shortcut by itself", false, true, QKeyCombination(Qt::Key_NumLock), 0},
        {"Num Lock runs the window's action", true, true, QKeyCombination(Qt::Key_NumLock), 1},
        {"Num Lock of a disabled action does nothing", true, false, QKeyCombination(Qt::Key_NumLock), 0},
    };
    for (const Case& c : cases) {
        TestWindow test(c.withShortcutKeys);
        test.emptyAll.setEnabled(c.actionEnabled);
        test.emptyQso.setEnabled(c.actionEnabled);
        QTest::keyClick(&test.edit, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(test.emptied, c.emptied) << c.name;
    }
}

TEST(WindowShortcutKeys, KeysOfAnotherWindowAreLeftAlone) {
    TestWindow filtered(true);
    TestWindow other(false);
    QTest::keyClick(&other.edit, Qt::Key_NumLock);
    QTest::keyClick(&other.edit, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(filtered.emptied, 0);
    EXPECT_EQ(other.emptied, 0) << "the other window's line edit kept its Ctrl+E";
}

} // namespace
