#include "GtestQtWait.h"
#include "window/FakeDigitalHost.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/window/TfmMMvari.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class DigitalWindow : public ::testing::Test {
protected:
    FakeDigitalHost host;
    ScriptedEngine* engine = nullptr;
    QPointer<TfmMMvari> window;

    void Open() {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine = scripted.get();
        window = new TfmMMvari(std::move(scripted), host);
        window->StartEngine();
    }
    void TearDown() override {
        if (window) {
            window->close();
            delete window.data();
        }
    }
};

// The window opens over the engine with the waterfall running and the
// received text of channel 0 on its tab; closing frees it.
TEST_F(DigitalWindow, OpensShowsReceivedTextAndClosesCleanly) {
    Open();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(engine->bActive());
    EXPECT_TRUE(window->Timer10.isActive());
    engine->ScriptRxText(0, QStringLiteral("CQ DE RA3AAA"));
    QTRY_COMPARE(window->RxWindow[0]->toPlainText(), QStringLiteral("CQ DE RA3AAA"));
    QSignalSpy closed(window.data(), &TfmMMvari::Closed);
    window->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(host.closed, 1);
    QTRY_VERIFY(window.isNull());
}

} // namespace
