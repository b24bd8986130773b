// The operator's programs in the Tools menu of the program as the user starts it.
#include "ProgramFixture.h"
#include "app/ToolsMenuCommands.h"
#include "station/automation/ExtUtilFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class ToolsMenuProgramTest : public ProgramFixture {
protected:
    // A tool that adds its name to the marker file of its folder, then runs for the seconds given.
    QString Tool(const QString& name, int seconds = 0) {
        const QString path = tools_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho %1 >> \"$PWD/started.txt\"\nsleep %2\n").arg(name).arg(seconds).toUtf8());
        file.close();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    QStringList Started() const {
        QFile file(tools_.filePath("started.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    QTemporaryDir tools_;
};

} // namespace

// Items follow "Configure" in the file's order; the auto-start one starts
// with the log, a click starts the other, and "Configure" opens its window.
TEST_F(ToolsMenuProgramTest, ToolsOfTheFileAreInTheMenuAndStartWithTheLogOrOnAClick) {
    const QString folder = tools_.path() + '/';
    QByteArray file;
    for (const ExtUtilRecord& record : {ExtUtilRecord{"Auto tool", Tool("autotool"), folder, true},
                                        ExtUtilRecord{"Click tool", Tool("clicktool"), folder, false}})
        file += ExtUtilFile::Encode(record);
    WriteDataFile("extutil.vaz", file);
    StartProgram();

    QAction* configure = MenuItem("Configure2");
    ASSERT_NE(configure, nullptr);
    const QList<QAction*> items = program_->Tools()->ToolItems();
    ASSERT_EQ(items.size(), 2);
    const QList<QAction*> menu = items[0]->associatedObjects().isEmpty()
                                     ? QList<QAction*>()
                                     : qobject_cast<QMenu*>(items[0]->associatedObjects().first())->actions();
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu.mid(menu.size() - 3), QList<QAction*>({configure, items[0], items[1]}));
    EXPECT_EQ(items[0]->text(), "Auto tool");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Started() == QStringList({"autotool"}); }, 15000))
        << Started().join(',').toStdString();

    items[1]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Started().size() == 2; }, 15000));
    EXPECT_EQ(Started().last(), "clicktool");

    QStringList opened;
    dialogs_.modal = [&opened](QDialog& dialog) {
        opened << dialog.objectName();
        return int(QDialog::Rejected);
    };
    configure->trigger();
    EXPECT_EQ(opened, QStringList({"fmExternalUtilsForm"}));
    // Closed without a change, the window wrote the list as it read it.
    EXPECT_EQ(ExtUtilFile::Read(env_.Home() + "extutil.vaz").size(), 2);
    EXPECT_EQ(program_->Tools()->ToolItems().size(), 2);
}

TEST_F(ToolsMenuProgramTest, ConfigureDoesNothingWithoutALog) {
    dialogs_.answers.insert(QStringLiteral("Create new log?"), false);
    StartProgram();
    ASSERT_FALSE(window_->LogModel().IsOpen());
    QStringList opened;
    dialogs_.modal = [&opened](QDialog& dialog) {
        opened << dialog.objectName();
        return int(QDialog::Rejected);
    };
    QAction* configure = MenuItem("Configure2");
    ASSERT_NE(configure, nullptr);
    configure->trigger();
    EXPECT_TRUE(opened.isEmpty());
}

// A click on a script that still runs does not start it again.
TEST_F(ToolsMenuProgramTest, ARunningScriptIsNotStartedAgain) {
    WriteDataFile("extutil.vaz", ExtUtilFile::Encode(ExtUtilRecord{"Slow tool", Tool("slowtool", 20), tools_.path() + '/', false}));
    StartProgram();
    const QList<QAction*> items = program_->Tools()->ToolItems();
    ASSERT_EQ(items.size(), 1);
    items[0]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Started().size() == 1; }, 15000));
    items[0]->trigger();
    QTest::qWait(1000);
    EXPECT_EQ(Started(), QStringList({"slowtool"}));
}
