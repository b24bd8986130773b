/*
 * Checks the arithmetic and naming rules behind the digital modes window as plain function calls,
 * with no window opened. Tables of inputs and expected results cover mode names and their log
 * texts, status panel texts and click regions, conversion from dial to signal frequency, and the
 * placing of macro buttons. Many rows sit right at a limit or a rounding half, so a changed
 * comparison or rounding rule shows up as one failing row.
 */
#include "core/QsoRecord.h"
#include "data/log/QsoColumnWidths.h"
#include "digimode/ModeCatalog.h"
#include "digimode/window/FrequencyController.h"
#include "digimode/window/MacroRowLayout.h"
#include "digimode/window/ModeController.h"
#include "digimode/window/StatusPanels.h"
#include "station/rig/OmniRigParams.h"

#include <gtest/gtest.h>

namespace {

TEST(DigitalModeNames, FamilyTableModeTextAndMenuCaptions) {
    struct Case {
        const char* engineMode;
        double speed;
        const char* family;
        const char* text;
    };
    // The log text is the family followed by the rounded speed, except that RTTY goes without a
    // speed. Names are matched by case: "Bpsk" is in no family, so its text is the bare speed,
    // "31".
    const Case cases[] = {
        {"BPSK", 31.25, "BPSK", "BPSK31"},   {"bpsk", 31.25, "BPSK", "BPSK31"},
        {" bpsk ", 62.5, "BPSK", "BPSK62"},  {"qpsk-L", 62.5, "QPSK", "QPSK62"},
        {"qpsk-U", 125, "QPSK", "QPSK125"},  {"rtty-U", 45.45, "RTTY", "RTTY"},
        {"rtty-L", 75, "RTTY", "RTTY"},      {"mfsk-U", 15.625, "MFSK", "MFSK16"},
        {"mfsk-L", 31.25, "MFSK", "MFSK32"}, {"GMSK", 200, "GMSK", "GMSK200"},    {"FSK-W", 100, "FSK-W", "FSK-W100"},
        {"Bpsk", 31.25, "", "31"},           {"SSB", 31.25, "", "31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineMode);
        const QString family = ModeController::ModeFamilyOf(QString::fromLatin1(c.engineMode));
        EXPECT_EQ(family, QString::fromLatin1(c.family));
        EXPECT_EQ(ModeController::LogModeText(family, c.speed), QString::fromLatin1(c.text));
    }
    // BPSK and bpsk are two engine modes that differ only in case. The suffix keeps them apart in
    // the menu, and EngineModeOf has to take it off again before the name goes back to the engine.
    EXPECT_EQ(ModeController::MenuCaption(QStringLiteral("BPSK")), "BPSK-J");
    EXPECT_EQ(ModeController::MenuCaption(QStringLiteral("bpsk")), "bpsk");
    EXPECT_EQ(ModeController::EngineModeOf(QStringLiteral("BPSK-J")), "BPSK");
    EXPECT_EQ(ModeController::EngineModeOf(QStringLiteral("rtty-U")), "rtty-U");
}

// Every mode at every speed the window offers gives a mode text the log
// keeps whole: the save checks each text against its column's width.
TEST(DigitalModeNames, EveryModeAndSpeedOfferedFitsTheLog) {
    for (const ModeCatalog::Mode& mode : ModeCatalog::Modes()) {
        for (const QString& offered : ModeController::Speeds()) {
            QsoRecord qso;
            // The offered speed is first snapped to one that suits the kind of mode, so the text
            // checked is made from the snapped speed and not from the menu entry.
            qso.QSOMode = ModeController::LogModeText(ModeController::ModeFamilyOf(mode.name),
                                                      ModeCatalog::SnapSpeed(mode.kind, offered.toDouble()));
            SCOPED_TRACE(qso.QSOMode.toStdString());
            EXPECT_NO_THROW(QsoColumnWidths::Check(qso));
        }
    }
}

TEST(DigitalModeNames, SpeedTagsRoundHalvesToEven) {
    // 62.5 is the one true half here and goes to the even 62; rounding halves up would give 63 and
    // change the mode text in the log.
    const std::pair<const char*, int> cases[] = {{"15.625", 16}, {"31.25", 31}, {"45.45", 45}, {"62.5", 62},
                                                 {"93.75", 94},  {"110", 110},  {"200", 200}};
    for (const auto& [speed, tag] : cases)
        EXPECT_EQ(ModeController::SpeedTag(QString::fromLatin1(speed).toDouble()), tag) << speed;
    EXPECT_EQ(ModeController::Speeds().size(), 11);
    // The carrier lies 85 below the given tone, 2125 - 85 = 2040, and the sign of the tone is
    // ignored.
    EXPECT_EQ(ModeController::FskCarrier(2125), 2040);
    EXPECT_EQ(ModeController::FskCarrier(-2125), 2040);
}

TEST(DigitalStatusPanels, SReadingAndSignalToNoiseText) {
    // An S step is 6 dB starting from S1: 30 / 6 + 1 gives S6. From 54 dB the excess is shown in
    // whole tens, so 64 and 70 both read S9+10, 85 has 31 over and reads S9+30, and 54 itself
    // stays a plain S9.
    const std::pair<int, const char*> cases[] = {{0, "S/N=0dB S1"},      {5, "S/N=5dB S1"},
                                                 {30, "S/N=30dB S6"},    {53, "S/N=53dB S9"},
                                                 {54, "S/N=54dB S9"},    {64, "S/N=64dB S9+10"},
                                                 {70, "S/N=70dB S9+10"}, {85, "S/N=85dB S9+30"}};
    for (const auto& [sn, text] : cases)
        EXPECT_EQ(StatusPanels::SnText(sn), QString::fromLatin1(text)) << sn;
}

TEST(DigitalStatusPanels, AClickCountsOnlyStrictlyInsideAPanel) {
    const auto& w = StatusPanels::kWidths;
    // A border belongs to neither neighbour: 49 is in panel 0, 50 in none, 51 in panel 1. Points
    // past the last panel also give -1.
    const std::pair<int, int> cases[] = {{0, -1},  {1, 0},    {49, 0},  {50, -1}, {51, 1},  {120, -1},
                                         {245, 3}, {290, -1}, {291, 4}, {341, 5}, {365, -1}, {366, 6}, {450, -1}, {451, 8},
                                         {500, -1}, {600, -1}};
    for (const auto& [x, panel] : cases)
        EXPECT_EQ(StatusPanels::PanelAt(x, 0, w), panel) << x;
    // The status bar's own left edge shifts every region.
    EXPECT_EQ(StatusPanels::PanelAt(60, 10, w), -1);
    // With the left edge at 10 the first border moves from 50 to 60, so 61 is the first point of
    // panel 1.
    EXPECT_EQ(StatusPanels::PanelAt(61, 10, w), 1);
    EXPECT_EQ(StatusPanels::ToggledAfc(1), 0);
    EXPECT_EQ(StatusPanels::ToggledAfc(0), 1);
    // The toggle swaps 0 and 1; the value 2 passes through unchanged.
    EXPECT_EQ(StatusPanels::ToggledAfc(2), 2);
}

TEST(DigitalSignalFrequency, SideBandsDigitalModesAndTheLogUnits) {
    using S = FrequencyController::Signal;
    // Signal holds, in order, the dial in Hz, the LSB flag, the rig mode, whether the window set a
    // rig mode of its own, the Yaesu option and the correction.
    struct Case {
        S signal;
        int carrier;
        int expected;
    };
    const int usb = OmniRigParam::USB, lsb = OmniRigParam::LSB;
    const int digU = OmniRigParam::DIG_U, digL = OmniRigParam::DIG_L;
    // For DIG_U the correction of 2125 comes off first: 14080000 - 2125 = 14077875, and the option
    // then adds the carrier of 1000. DIG_L subtracts the carrier instead, 14080000 - 915, even
    // with the window's own rig mode flag set. CW_U leaves the dial alone, and a dial of 0 stays 0
    // rather than becoming the bare carrier.
    const Case cases[] = {
        {{14070000, false, usb, false, false, 2125}, 1000, 14071000},
        {{7070000, true, lsb, false, false, 2125}, 1000, 7069000},
        // A rig mode of the window (SSB, CW, FM) leaves the dial as it is.
        {{14070000, false, usb, true, false, 2125}, 1000, 14070000},
        // Digital rig modes add the carrier only with "DIG  mode in YAESU", and always take off the correction.
        {{14080000, false, digU, false, false, 2125}, 1000, 14077875},
        {{14080000, false, digU, false, true, 2125}, 1000, 14078875},
        {{14080000, true, digL, true, true, 0}, 915, 14079085},
        {{14070000, false, OmniRigParam::CW_U, false, true, 2125}, 1000, 14070000},
        {{0, false, usb, false, false, 2125}, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyController::SignalFrequency(c.signal, c.carrier), c.expected) << c.expected;

    // The log unit is 100 Hz with halves going to the even number: 140710.5 becomes 140710 but
    // 140711.5 becomes 140712. One Hz either side of a half rounds normally.
    const std::pair<int, int> hundreds[] = {{14071050, 140710}, {14071150, 140712}, {14071049, 140710},
                                            {14071051, 140711}};
    for (const auto& [hz, units] : hundreds)
        EXPECT_EQ(FrequencyController::LogFrequency(hz), units) << hz;
    // The same rule in units of 10 Hz: 1407100.5 goes down to 1407100 and 1407101.5 up to 1407102.
    EXPECT_EQ(FrequencyController::LogFrequencyTenHz(14071005), 1407100);
    EXPECT_EQ(FrequencyController::LogFrequencyTenHz(14071015), 1407102);
}

TEST(DigitalSignalFrequency, WheelStepsAndTheWaterfallSideBand) {
    // A step is 120, and the division drops the remainder towards zero, so -119 gives 0 where
    // rounding down would give -1.
    const std::pair<int, int> wheel[] = {{240, 2}, {120, 1}, {-60, 0}, {-119, 0}, {-240, -2}, {360, 3}};
    for (const auto& [delta, steps] : wheel)
        EXPECT_EQ(FrequencyController::WheelSteps(delta), steps) << delta;

    using namespace OmniRigParam;
    // Without flags the rig mode decides. The last flag turns even the upper variants of CW and
    // DIG into LSB.
    EXPECT_TRUE(FrequencyController::WaterfallLsb(7000000, LSB, false, false, false));
    EXPECT_FALSE(FrequencyController::WaterfallLsb(14000000, USB, false, false, false));
    EXPECT_TRUE(FrequencyController::WaterfallLsb(14000000, CW_L, false, false, false));
    EXPECT_TRUE(FrequencyController::WaterfallLsb(14000000, CW_U, false, false, true));
    EXPECT_TRUE(FrequencyController::WaterfallLsb(14000000, DIG_U, false, false, true));
    // The Yaesu digital mode takes the side band from the frequency.
    EXPECT_TRUE(FrequencyController::WaterfallLsb(7000000, DIG_U, true, true, false));
    // Here the frequency overrules the mode in both directions: DIG_U at 7 MHz is LSB, while DIG_L
    // at 14 MHz is not.
    EXPECT_FALSE(FrequencyController::WaterfallLsb(14000000, DIG_L, true, true, false));
}

} // namespace

namespace {

// Rows of more than three buttons have a gap after the third and end at the
// row's edge; shorter rows end 4 pixels before it.
TEST(DigitalMacroRows, ButtonsShareTheRowWidth) {
    struct Case {
        int width;
        int buttons;
        std::vector<QRect> places;
    };
    // Widths are whole-number shares and the last button takes what is left. For 403 and 4 buttons
    // the share is 100; the gap of 4 puts the fourth at 304, leaving it 99. For 300 and 3 the last
    // gets 300 - 4 - 200 = 96. No buttons or no width gives an empty list.
    const Case cases[] = {
        {300, 3, {QRect(0, 0, 100, 21), QRect(100, 0, 100, 21), QRect(200, 0, 96, 21)}},
        {100, 1, {QRect(0, 0, 96, 21)}},
        {403, 4, {QRect(0, 0, 100, 21), QRect(100, 0, 100, 21), QRect(200, 0, 100, 21), QRect(304, 0, 99, 21)}},
        {500, 5,
         {QRect(0, 0, 100, 21), QRect(100, 0, 100, 21), QRect(200, 0, 100, 21), QRect(304, 0, 100, 21),
          QRect(404, 0, 96, 21)}},
        {300, 0, {}},
        {0, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // The height argument of 20 comes back as buttons 21 high.
        const std::vector<QRect> places = MacroRowLayout::Place(c.width, 20, c.buttons);
        EXPECT_EQ(places, c.places);
        if (c.buttons > 3) {
            // QRect::right() is the last pixel inside the rectangle, so the edge after it is one
            // more.
            EXPECT_EQ(places.back().right() + 1, c.width);
        } else if (!places.empty()) {
            EXPECT_EQ(places.back().right() + 1, c.width - 4);
        }
    }
}

} // namespace
