#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Every test program runs inside a QApplication on the offscreen platform,
// so widget tests and plain logic tests share one main. Text is drawn in the
// project's own font set, so a machine's fonts change no measure a test makes.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", VORNIK_TEST_FONTCONFIG);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // What a test handed to deleteLater after its last event loop goes before the leak check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failed;
}
