/*
 * Drives the sound settings dialog against a scripted engine, a fake host and a settings file in a
 * temporary folder. Tests of the whole run go through TfmMMVariSetup::Run, where a function set in
 * dialogs.modal plays the operator, and then look at the store, the engine and the host. Others
 * build the dialog directly and work its controls to check loading, the Icom power calibration and
 * the layout.
 */
#include "DialogScreenFit.h"
#include "ScriptedDialogs.h"

#include "digimode/ScriptedEngine.h"
#include "digimode/TfmMMVariSetup.h"
#include "widgets/FormStorage.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FakeSoundHost : public SoundSetupHost {
public:
    bool cat = false;
    bool rigMode = false;
    QList<int> powers;
    QString civ;
    bool CatActive() const override { return cat; }
    bool RigModeActive() const override { return rigMode; }
    void SetIcomPower(int power) override { powers << power; }
    void SetCivAddress(const QString& hex) override { civ = hex; }
};

class SoundSetup : public ::testing::Test {
protected:
    // Must be declared before storage, which takes its path from it; the folder is then also
    // removed after storage is gone.
    QTemporaryDir folder;
    FormStorage storage{folder.filePath(QStringLiteral("registry.ini"))};
    ScriptedEngine engine;
    FakeSoundHost host;
    ScriptedDialogs dialogs;

    QString Stored() const
    {
        return storage.ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("SoundDriver"), QString()).toString();
    }
    // Picks an entry as a user would. The box is first filled up to the index, so index 12 needs
    // 13 entries, whatever devices the machine has. setCurrentIndex does not emit activated, which
    // Qt keeps for user actions, so the signal is sent by hand.
    static void Choose(QComboBox& box, int index)
    {
        while (box.count() <= index)
            box.addItem(QStringLiteral("Device %1").arg(box.count()));
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
};

// The operator picks the devices and presses OK or Cancel: the device text is
// stored and given to the engine either way.
TEST_F(SoundSetup, StoresTheChosenDevicesOnOkAndCancel)
{
    struct Case {
        int recording;
        int playback;
        bool ok;
        const char* text;
    };
    const Case cases[] = {{2, 3, true, "2,3"}, {1, 1, false, "1"}, {0, 0, true, "-1"}, {0, 12, false, "0,12"}};
    for (const Case& c : cases) {
        // Written again in each pass, so that every case starts from the same setting.
        storage.SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("AutoSetVolumeControl"), true);
        QString caption;
        dialogs.modal = [&](QDialog& d) {
            // The cast to a reference throws if some other dialog is run, so the script cannot
            // press buttons in the wrong window.
            auto& setup = dynamic_cast<TfmMMVariSetup&>(d);
            Choose(setup.DriverBox, c.recording);
            Choose(setup.DriverBoxTX, c.playback);
            (c.ok ? setup.OkButton : setup.CancelButton).click();
            caption = setup.windowTitle();
            return setup.result();
        };
        // The return value tells OK from Cancel, while the checks after it are the same for both.
        EXPECT_EQ(TfmMMVariSetup::Run(engine, storage, host, dialogs), c.ok);
        // The caption names the window, never the stored device text ("-1" for the default devices).
        EXPECT_EQ(caption, QStringLiteral("Sound device settings")) << c.text;
        EXPECT_EQ(Stored(), c.text);
        EXPECT_EQ(engine.strSoundID(), c.text);
        EXPECT_TRUE(engine.bActive()) << "the engine runs again after the dialog";
    }
}

TEST_F(SoundSetup, RestoresTheWholePlaybackNumber)
{
    storage.SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("SoundDriver"), QStringLiteral("0,12"));
    TfmMMVariSetup setup(engine, storage, host);
    // Fourteen entries, 0 to 13, make index 12 selectable. They must be there before
    // LoadSoundDriver runs, since a combo box cannot select an entry it does not have.
    for (int i = 0; i < 14; ++i) {
        setup.DriverBox.addItem(QString::number(i));
        setup.DriverBoxTX.addItem(QString::number(i));
    }
    setup.LoadSoundDriver();
    EXPECT_EQ(setup.DriverBox.currentIndex(), 0);
    EXPECT_EQ(setup.DriverBoxTX.currentIndex(), 12);
    EXPECT_EQ(setup.DeviceID.currentText(), QStringLiteral("0,12"));
    EXPECT_EQ(setup.windowTitle(), QStringLiteral("Sound device settings"));
}

TEST_F(SoundSetup, TypedDeviceTextGoesToEngineAndStore)
{
    storage.SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("AutoSetVolumeControl"), true);
    dialogs.modal = [&](QDialog& d) {
        auto& setup = dynamic_cast<TfmMMVariSetup&>(d);
        setup.Activatesoundpanel.click();
        // isVisibleTo asks whether the panel would show if the dialog did, so the check does not
        // depend on the dialog being on screen.
        EXPECT_TRUE(setup.SoundcartPanel.isVisibleTo(&setup));
        EXPECT_FALSE(setup.SoundPanel.isVisibleTo(&setup));
        setup.DeviceID.setEditText(QStringLiteral("WLClient"));
        setup.OkButton.click();
        return setup.result();
    };
    EXPECT_TRUE(TfmMMVariSetup::Run(engine, storage, host, dialogs));
    EXPECT_EQ(Stored(), QStringLiteral("WLClient"));
    EXPECT_EQ(engine.strSoundID(), QStringLiteral("WLClient"));
    // The default given here is true, so the check passes only if false was really stored: typing
    // a device switches the setting off.
    EXPECT_FALSE(storage.ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("AutoSetVolumeControl"), true).toBool());
}

// OK stops the engine, applies rate, offset, duplex and channel, and starts it again.
TEST_F(SoundSetup, OkAppliesTheSettingsToAStoppedEngine)
{
    engine.SetbActive(true);
    // Drops the call made by the test itself, so the log starts with what the dialog does.
    engine.Calls.clear();
    dialogs.modal = [&](QDialog& d) {
        auto& setup = dynamic_cast<TfmMMVariSetup&>(d);
        setup.dblSampleFreq.setValue(12000);
        setup.bLoopExternal.setChecked(true);
        setup.Soundinputchannel.button(2)->setChecked(true);
        setup.RigID.setText(QStringLiteral("94"));
        setup.OkButton.click();
        return setup.result();
    };
    ASSERT_TRUE(TfmMMVariSetup::Run(engine, storage, host, dialogs));
    // Keeps the setters whose order matters and drops other calls, so the list can be compared
    // exactly: transmission goes off first, then the engine stops, and it starts again only after
    // the last setting.
    const QStringList calls = engine.Calls.filter(QRegularExpression(QStringLiteral("^Set(bTX|bActive|dblSampleFreq|bLoopExternal|wSoundCH)")));
    EXPECT_EQ(calls, QStringList({"SetbTX(0)", "SetbActive(0)", "SetdblSampleFreq(12000)", "SetbLoopExternal(1)",
                                  "SetwSoundCH(2)", "SetbActive(1)"}));
    EXPECT_EQ(host.civ, QStringLiteral("94"));
    EXPECT_EQ(storage.ReadValue(QStringLiteral("MMvari1"), QStringLiteral("Soundinputchannel"), 0).toInt(), 2);
    EXPECT_TRUE(storage.ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("bLoopExternal"), false).toBool());
}

// The calibration example: Pmin 25, Pmax 255, Vmin 10000, Vmax 40000, power 140 gives level 25000.
TEST_F(SoundSetup, IcomPowerSetsTheCalibratedLevel)
{
    host.cat = true;
    storage.SaveValue(QStringLiteral("TfmOmniRig"), QStringLiteral("ShowICOM"), true);
    // The levels have to be stored before the dialog is built, as nothing reloads them afterwards.
    // The power limits 25 and 255 are not stored here and come from the defaults.
    storage.SaveValue(QStringLiteral("TfmMMVariSetup"), QStringLiteral("Value_RFPowerMin"), 10000);
    storage.SaveValue(QStringLiteral("TfmMMVariSetup"), QStringLiteral("Value_RFPowerMax"), 40000);
    TfmMMVariSetup setup(engine, storage, host);
    setup.RFPower.setValue(140);
    EXPECT_EQ(setup.OutputMasterValue.value(), 25000);
    EXPECT_EQ(host.powers.value(0), 140);
    // The title shows the share of 255: 140 / 255 = 0.549, rounded to 55%.
    EXPECT_EQ(setup.RFPowerGroup.title(), QStringLiteral("RF Power Digi 55% (only Icom)"));
    // Saving the maximum: the slider goes to full power and the level is kept as the maximum's.
    setup.CheckBox1.click();
    setup.RFPower.setValue(255);
    ASSERT_TRUE(setup.SpeedButton2.isEnabled());
    setup.SpeedButton2.click();
    // At power 255 the calibration gives 40000, so saving that level as the maximum leaves the
    // stored number as it was. The box goes off again after the save.
    EXPECT_EQ(storage.ReadValue(QStringLiteral("TfmMMVariSetup"), QStringLiteral("Value_RFPowerMax"), 0).toInt(), 40000);
    EXPECT_FALSE(setup.CheckBox1.isChecked());
    // Without the CAT link nothing is sent and the box cannot be checked.
    host.cat = false;
    // Forgets the powers sent while the link was up, so the empty list at the end speaks for the
    // time without it.
    host.powers.clear();
    setup.RFPower.setValue(100);
    setup.CheckBox1.click();
    EXPECT_FALSE(setup.CheckBox1.isChecked());
    EXPECT_TRUE(host.powers.isEmpty());
}

// The settings are higher than a 720 screen: they scroll, OK and Cancel stay in sight.
TEST_F(SoundSetup, TheDialogFitsCommonScreensAndItsSettingsScroll)
{
    host.cat = true;
    storage.SaveValue(QStringLiteral("TfmOmniRig"), QStringLiteral("ShowICOM"), true);
    TfmMMVariSetup setup(engine, storage, host);
    setup.Fill();
    // The size is taken before the window is shown, while no screen has had a chance to limit it.
    const QSize natural = setup.size();
    EXPECT_GT(natural.height(), 700) << "a dialog lower than the smallest screen tells nothing";
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup, kEventWaitMs));
    auto* scroll = setup.findChild<QScrollArea*>(QStringLiteral("FieldsScroll"));
    // Stops the test here if the scroll area is not found by its name, as the pointer is used from
    // the next line on.
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->widget(), setup.RFPowerGroup.parentWidget()) << "the last settings scroll with the rest";
    ExpectFitsCommonScreens(setup, natural, *scroll, {&setup.OkButton, &setup.CancelButton});
    // Leaves two text lines of a 720 screen free. With a line of 16 pixels the height is 720 - 32
    // = 688, less than the natural height of over 700, so something has to scroll.
    setup.resize(setup.width(), 720 - 2 * setup.fontMetrics().height());
    // Layout changes wait in the event queue. They are delivered now, so that the scroll bar's
    // range fits the new size before it is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "a 720 screen scrolls the settings";
}

} // namespace
