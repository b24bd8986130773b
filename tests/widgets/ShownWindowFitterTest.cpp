#include "widgets/ShownWindowFitter.h"
#include "DialogScreenFit.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QRect kArea(0, 0, 1280, 720);

class ShownWindowFitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShownWindowFitter::FitEveryWindow([](const QWidget&) { return kArea; });
    }
    // Later tests of this program place their windows themselves.
    void TearDown() override {
        ShownWindowFitter::FitEveryWindow([](const QWidget&) { return QRect(); });
    }
};

// A window shown at a stored or chosen place off the screen, or grown while shown, comes back whole.
TEST_F(ShownWindowFitterTest, AWindowShownOrGrownOffTheScreenComesBackOntoIt) {
    const struct {
        const char* what;
        QRect shownAt;  // client area when shown
        QSize grownTo;  // size after showing; empty: not grown
    } cases[] = {
        {"title bar above the screen", QRect(305, 0, 976, 705), {}},
        {"past the right edge", QRect(1265, 20, 154, 169), {}},
        {"below the bottom", QRect(300, 181, 644, 630), {}},
        {"higher than the screen", QRect(0, 0, 870, 870), {}},
        {"grown wider at its place", QRect(626, 40, 600, 500), QSize(1174, 500)},
    };
    for (const auto& c : cases) {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(c.shownAt);
        window->show();
        QCoreApplication::processEvents();
        if (c.grownTo.isValid()) {
            window->resize(c.grownTo);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(kArea.contains(FramedGeometry(*window))) << c.what;
    }
}

// Content whose smallest height is more than the screen's scrolls in a window that fits.
TEST_F(ShownWindowFitterTest, ContentTallerThanTheScreenScrolls) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* tall = new QLabel(QStringLiteral("tall"));
    tall->setMinimumHeight(900);
    column->addWidget(tall);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(kArea.contains(FramedGeometry(window)));
    const auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(tall->height(), 900) << "the content keeps its height and scrolls";
}

} // namespace
