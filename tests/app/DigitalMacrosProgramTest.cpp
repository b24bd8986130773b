#include "ProgramFixture.h"
#include "RigctldServer.h"

#include "app/DigitalModeCommands.h"
#include "app/NewQsoPanel.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/macros/MacroFile.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "station/StationModule.h"
#include "station/rig/RigX.h"
#include "station/rig/TOmniRigX.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class DigitalMacrosProgramTest : public ProgramFixture {};

// "Digital modes" opens the window with the shipped buttons. A macro's own
// rig command reaches the rig on rigctld; the entry's name holding a rig
// command is only text, so the rig is sent one command in all.
TEST_F(DigitalMacrosProgramTest, ShippedButtonsAndNoRigCommandFromTheName) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StoreRigctldAsRig1(server.Address());
    StartProgram();
    RigX& rig = program_->Station()->OmniRig().Rig1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online) && adm_->CatActive; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adm_->CurrentLog.LogFileName.isEmpty(); }, 10000));

    auto* commands = window_->findChild<DigitalModeCommands*>();
    ASSERT_NE(commands, nullptr);
    commands->CreateEngine = [] { return std::make_unique<ScriptedEngine>(); };
    QAction* item = MenuItem("MMVari1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(commands->Window(), nullptr);
    DigitalMacros* macros = commands->Macros();
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->Buttons().Buttons[0]->text(), QStringLiteral("CQ"));
    EXPECT_EQ(macros->Text(MacroField::MyCall), QStringLiteral("UA3AAA"));

    ASSERT_TRUE(MacroFile(MacroFile::EngineFile())
                    .Write(20, MacroButton{QStringLiteral("Rig"), QStringLiteral("<NAME> <CATCMDHEX:FEFE94E0FD>"),
                                           MacroFile::WindowColour, 0}));
    window_->NewQSOPanel->Name.setText(QStringLiteral("<CATCMDHEX:FEFE94E0FD><CATCMD:TX;>"));
    QSignalSpy refused(&rig, &RigX::CustomCommandFailed);
    QSignalSpy replied(&rig, &RigX::CustomReply);
    macros->Buttons().Buttons[19]->click();
    // The rig link answers in order: the macro's command answered, any before it was too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() + replied.count() > 0; }, 10000));
    EXPECT_EQ(refused.count() + replied.count(), 1);
    QTRY_VERIFY(!macros->Runner().Busy());

    // The shipped "CQ" puts its text into the TX window and transmits.
    ASSERT_NE(commands->Transmitter(), nullptr);
    macros->Buttons().Buttons[0]->click();
    QTRY_VERIFY(commands->Transmitter()->TxWindow->toPlainText().contains(QStringLiteral("CQ CQ CQ de UA3AAA UA3AAA")));
    QTRY_VERIFY(commands->Window()->Engine().bTX());
    commands->Window()->close();
    EXPECT_EQ(commands->Macros(), nullptr);
}

} // namespace
