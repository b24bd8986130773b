#include "TestEnvironment.h"
#include "app/TFmSplash.h"
#include "app/TfmEditNewQso.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <QtConcurrent>
#include <gtest/gtest.h>

// A later start brings the running main window back, from minimised or from
// hidden (the tray).
TEST(HandOver, BringsTheMainWindowToTheFront) {
    TestEnvironment env;
    SingleInstance running;
    ASSERT_FALSE(running.CheckSingleInstance());
    TfmEditNewQso mainWindow;
    // This bare window has no data module: keep its deferred start-up from running.
    QObject::disconnect(&mainWindow.StartTimer, nullptr, &mainWindow, nullptr);
    QObject::connect(&running, &SingleInstance::RestoreRequested, &mainWindow, &TfmEditNewQso::BringToFront);

    for (const bool minimised : {true, false}) {
        if (minimised)
            mainWindow.showMinimized();
        else
            mainWindow.hide();

        // The later start blocks until answered, so it runs beside our event loop.
        QFuture<bool> later = QtConcurrent::run([] { return SingleInstance().CheckSingleInstance(); });
        const QDeadlineTimer deadline(10000);
        while (!later.isFinished() && !deadline.hasExpired())
            QTest::qWait(10);

        ASSERT_TRUE(later.isFinished());
        EXPECT_TRUE(later.result());
        EXPECT_TRUE(mainWindow.isVisible()) << minimised;
        EXPECT_FALSE(mainWindow.isMinimized()) << minimised;
    }
}

TEST(Splash, StartsWithAnEmptyProgressLineAndTheFileDate) {
    TFmSplash splash;
    EXPECT_EQ(splash.InfoLabel.text(), QStringLiteral("..."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\( \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\)$"))
                    .match(splash.LVersion.text())
                    .hasMatch())
        << splash.LVersion.text().toStdString();
    EXPECT_EQ(splash.size(), QSize(401, 108));
}
