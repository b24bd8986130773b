#include "GtestQtWait.h"
#include "window/FakeDigitalHost.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/macros/MacroFieldProvider.h"
#include "digimode/macros/MacroFile.h"
#include "digimode/window/TfmMMvari.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The entry panel holds a name as call recognition may take it from received text.
class ReceivedEntry : public MacroFieldProvider {
public:
    QString Text(MacroField field) const override {
        return field == MacroField::Name ? QStringLiteral("<CATCMDHEX:FFFF><SETFREQ:300><NEToff>") : QString();
    }
    QTime LogTime() const override { return QTime(12, 0); }
    int DxLocalHour() const override { return 12; }
    bool ContestMode() const override { return false; }
    bool UseRst() const override { return false; }
};

class MacroHost : public FakeDigitalHost {
public:
    ReceivedEntry entry;
    QList<QByteArray> rigCommands;
    QList<double> splits;
    int splitsOff = 0;
    const MacroFieldProvider* EntryFields() const override { return &entry; }
    void SetSplit(double offsetKHz) override { splits << offsetKHz; }
    void SplitOff() override { ++splitsOff; }
    void SendRigCommand(const QByteArray& command) override { rigCommands << command; }
};

class WindowMacros : public ::testing::Test {
protected:
    MacroHost host;
    ScriptedEngine* engine = nullptr;
    QPointer<TfmMMvari> window;
    std::unique_ptr<DigitalMacros> macros;

    void Open() {
        auto scripted = std::make_unique<ScriptedEngine>();
        engine = scripted.get();
        window = new TfmMMvari(std::move(scripted), host);
        macros = std::make_unique<DigitalMacros>(*window);
        window->StartEngine();
    }
    void Close() {
        window->close();
        macros.reset();
        delete window.data();
    }
    void TearDown() override {
        if (window)
            Close();
    }
};

} // namespace

// F1 in the window runs the first button's macro: its own commands reach the
// engine and the rig; the name's tokens do neither.
TEST_F(WindowMacros, FunctionKeyRunsTheMacroAndTheNameStaysText) {
    host.cat = true;
    ASSERT_TRUE(MacroFile(MacroFile::EngineFile())
                    .Write(1, MacroButton{QStringLiteral("Go"), QStringLiteral("<NETon><SETFREQ:1200><CATCMDHEX:0102> <NAME>"),
                                          MacroFile::WindowColour, 0}));
    Open();
    EXPECT_EQ(macros->Buttons().Buttons[0]->text(), QStringLiteral("Go"));
    engine->Calls.clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data(), kEventWaitMs));
    QTest::keyClick(window.data(), Qt::Key_F1);
    QTRY_COMPARE(host.rigCommands, (QList<QByteArray>{QByteArray::fromHex("0102")}));
    EXPECT_TRUE(engine->Calls.contains(QStringLiteral("SetChannelRxCarrier(0,1200)")));
    EXPECT_TRUE(engine->Calls.contains(QStringLiteral("SetbNET(1)")));
    EXPECT_FALSE(engine->Calls.contains(QStringLiteral("SetChannelRxCarrier(0,300)")));
    EXPECT_FALSE(engine->Calls.contains(QStringLiteral("SetbNET(0)")));
    QTRY_VERIFY(!macros->Runner().Busy());
}

// The additional rows show while the View item is checked, also in the next window.
TEST_F(WindowMacros, AdditionalRowsFollowTheViewItem) {
    Open();
    MacroButtonBar& bar = macros->Buttons();
    EXPECT_FALSE(bar.AdditionalRows.isVisible());
    macros->showDopMacrosPanel1.trigger();
    EXPECT_TRUE(bar.AdditionalRows.isVisible());
    EXPECT_TRUE(bar.Buttons[119]->isVisible());
    Close();
    Open();
    EXPECT_TRUE(macros->showDopMacrosPanel1.isChecked());
    EXPECT_TRUE(macros->Buttons().AdditionalRows.isVisible());
}

// "<SPLIT>" asks for the offset: a decimal comma is taken, a cancelled box
// gives its default of 1 kHz, an answer that is no number 0 kHz.
TEST_F(WindowMacros, SplitTakesTheTypedOffset) {
    Open();
    for (const char* answer : {"1,5", "1", "abc", " 2.25 "}) {
        macros->AskSplitText = [answer](const QString&) { return QString::fromLatin1(answer); };
        macros->RunMacro(QStringLiteral("<SPLITOFF><SPLIT>"));
    }
    EXPECT_EQ(host.splits, (QList<double>{1.5, 1, 0, 2.25}));
    EXPECT_EQ(host.splitsOff, 4);
}

// The macro editor opens where the operator left it, also from the next window.
TEST_F(WindowMacros, TheEditorKeepsItsPlace) {
    QList<QPoint> openedAt;
    const auto editOnce = [this, &openedAt](const QPoint& moveTo) {
        macros->Buttons().ExecModal = [&openedAt, moveTo](QDialog& editor) {
            editor.show();
            openedAt << editor.pos();
            editor.move(moveTo);
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(macros->Buttons().Buttons[0], Qt::RightButton);
    };
    Open();
    editOnce(QPoint(137, 91));
    Close();
    Open();
    editOnce(QPoint(201, 155));
    editOnce(QPoint(0, 0));
    ASSERT_EQ(openedAt.size(), 3);
    EXPECT_EQ(openedAt[1], QPoint(137, 91));
    EXPECT_EQ(openedAt[2], QPoint(201, 155));
}
