// Commands of the main window on the desktop in the program as main() puts
// it together: Tools, "Open a log folder", and Alt+W, which clears the entry
// from any window of the program.
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the file addresses the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

class DesktopCommandsTest : public ProgramFixture {
protected:
    void Start() {
        StartProgram();
        ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    }

    // The item of the menu bar's menu with this object name, reached as the user reaches it.
    QAction* MenuItem(const QString& menu, const QString& text) {
        QMenu* found = window_->menuBar()->findChild<QMenu*>(menu);
        if (!found || !found->menuAction()->isVisible()) {
            ADD_FAILURE() << "no visible menu " << menu.toStdString();
            return nullptr;
        }
        for (QAction* item : found->actions())
            if (item->text() == text && item->isVisible())
                return item;
        ADD_FAILURE() << "no item " << text.toStdString() << " in " << menu.toStdString();
        return nullptr;
    }

    void Activate(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
    }
};

} // namespace

TEST_F(DesktopCommandsTest, OpenALogFolderShowsTheDataFolder) {
    Start();
    OpenedUrls opened;
    QAction* item = MenuItem(QStringLiteral("Tools1"), QStringLiteral("Open a log folder"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(QDir(opened.urls.front().toLocalFile()), QDir(DataFolder::Path()));
}

// Alt+W clears the entry wherever the focus is in the program; other keys with W do not.
TEST_F(DesktopCommandsTest, AltWClearsTheEntryFromAnyWindow) {
    Start();
    QDialog other(window_.get());
    other.setWindowTitle(QStringLiteral("another window of the program"));
    struct Case {
        const char* Where;
        bool InOtherWindow;
        Qt::KeyboardModifiers Modifiers;
        bool Clears;
    };
    const Case cases[] = {
        {"main window, Alt+W", false, Qt::AltModifier, true},
        {"other window, Alt+W", true, Qt::AltModifier, true},
        {"main window, Ctrl+W", false, Qt::ControlModifier, false},
        {"other window, Alt+Shift+W", true, Qt::AltModifier | Qt::ShiftModifier, false},
    };
    NewQsoPanel& panel = *window_->NewQSOPanel;
    for (const Case& c : cases) {
        other.hide();
        Activate(*window_);
        panel.Calling.setText(QStringLiteral("DL1ABC"));
        QWidget* target = &panel.Calling;
        if (c.InOtherWindow) {
            Activate(other);
            target = &other;
        }
        QTest::keyClick(target, Qt::Key_W, c.Modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.Calling.text().isEmpty(), c.Clears) << c.Where;
    }
}

#include "DesktopCommandsTest.moc"
