#include "core/FrequencyConversion.h"
#include "logbook/entry/BandSelector.h"
#include "station/outside/FrequencyTextToBand.h"
#include "station/outside/MixwSpotTuning.h"

#include <gtest/gtest.h>

TEST(FrequencyTextToBand, EveryFrequencyFormat) {
    BandSelector selector([](const QString& text) { return FrequencyToDigiBand(text); });
    const struct {
        FrequencyFormat Format;
        QString Expected;
    } cases[] = {
        {FrequencyFormat::Freqformat1, "14.070.15"}, {FrequencyFormat::Freqformat2, "14.07015"},
        {FrequencyFormat::Freqformat5, "14070.2"},   {FrequencyFormat::Freqformat3, "14.070"},
        {FrequencyFormat::Freqformat4, "14"},
    };
    for (const auto& c : cases) {
        selector.SetFormat(c.Format);
        EXPECT_EQ(FrequencyTextToBand("14070.15", selector), c.Expected) << c.Expected.toStdString();
        EXPECT_EQ(FrequencyTextToBand(" 14070,15 ", selector), c.Expected) << c.Expected.toStdString();
    }
    selector.SetFormat(FrequencyFormat::Freqformat5);
    // Halves go to the even neighbour.
    EXPECT_EQ(FrequencyTextToBand("7074.25", selector), "7074.2");
    EXPECT_EQ(FrequencyTextToBand("7074.75", selector), "7074.8");
    for (const char* nothing : {"", "   ", "0", "0,0", "abc", "14070.1x"})
        EXPECT_EQ(FrequencyTextToBand(nothing, selector), "") << nothing;
}

TEST(MixwSpotTuning, DigitalSpotsLeaveTheAudioOffsetPhoneAndCwWholeKhz) {
    const SpotModeClasses classes{":AM:FM:SSB:", ":CW:"};
    const struct {
        QString Mode;
        double Khz;
        double AudioHz;
        QString Frequency;
    } cases[] = {
        {"PSK31", 14070.0, 1000, "<ZFQ:14069>"},     {"SSB", 14195.4, 1000, "<ZFQ:14195>"},
        {"cw", 7023.9, 800, "<ZFQ:7023>"},           {"RTTY", 14085.5, 2125, "<ZFQ:14083.375>"},
        {"PSK31", 14070.15, 1000, "<ZFQ:14069.15>"},
    };
    for (const auto& c : cases) {
        const MixwSpotMacros macros = MixwSpotTuningMacros(" DL1ABC ", c.Mode, c.Khz, c.AudioHz, classes);
        EXPECT_EQ(macros.ModeMacro, "<MODE:" + c.Mode + ">");
        EXPECT_EQ(macros.FrequencyMacro, c.Frequency) << c.Mode.toStdString();
        EXPECT_EQ(macros.Call, "DL1ABC");
    }
    // No program here takes a spot, so the rig is tuned.
    EXPECT_FALSE(TuneMixWToSpot("DL1ABC", "PSK31", 14070.0));
}
