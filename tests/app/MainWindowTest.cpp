#include "TfmEditNewQso.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(MainWindow, HasTheProgramTitle) {
    TfmEditNewQso window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VORNIK Zur 3"));
}
