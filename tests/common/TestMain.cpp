#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Every test program runs inside a QApplication on the offscreen platform,
// so widget tests and plain logic tests share one main.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
