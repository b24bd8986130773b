#include "digimode/dsp/ConvolutionalCode.h"
#include "digimode/dsp/Mfsk.h"
#include "digimode/dsp/MfskVaricode.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Every code starts with 1, ends in "00" and holds no "001", is unique, and
// the decoder gives each byte back when the next code's 1 arrives.
TEST(MfskVaricode, EveryByteHasAUniqueCodeThatDecodesBack)
{
    MfskVaricodeDecoder decoder;
    // The zeros a transmission starts with.
    decoder.PushBit(0);
    decoder.PushBit(0);
    std::vector<int> printed;
    std::set<std::vector<int>> seen;
    for (int c = 0; c < 256; ++c) {
        const std::vector<int> bits = MfskVaricode::Bits((unsigned char)c);
        ASSERT_GE(bits.size(), 3u) << c;
        EXPECT_EQ(bits.front(), 1) << c;
        EXPECT_EQ(bits[bits.size() - 1] + bits[bits.size() - 2], 0) << c;
        for (size_t i = 0; i + 2 < bits.size(); ++i)
            EXPECT_FALSE(bits[i] == 0 && bits[i + 1] == 0 && bits[i + 2] == 1) << c;
        EXPECT_TRUE(seen.insert(bits).second) << c;
        for (int b : bits)
            if (const auto got = decoder.PushBit(b))
                printed.push_back(*got);
    }
    // Each code is printed when the next one's 1 arrives.
    if (const auto got = decoder.PushBit(1))
        printed.push_back(*got);
    std::vector<int> all(256);
    for (int c = 0; c < 256; ++c)
        all[size_t(c)] = c;
    EXPECT_EQ(printed, all);
    // The shortest codes are the commonest letters.
    EXPECT_EQ(MfskVaricode::Bits(' '), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(MfskVaricode::Bits('e'), (std::vector<int>{1, 0, 0, 0}));
}

// Sender and receiver delay lines together hold every bit 30 tones, in its
// place in the tone.
TEST(MfskInterleaver, EveryBitComesBackThirtyTonesLaterInItsPlace)
{
    Mfsk::Interleaver sender(true);
    Mfsk::Interleaver receiver(false);
    std::vector<std::array<double, 4>> sent, received;
    std::mt19937 random(5);
    for (int t = 0; t < 80; ++t) {
        std::array<double, 4> bits{};
        for (double& b : bits)
            b = double(random() & 1) * 2 - 1;
        sent.push_back(bits);
        sender.Push(bits);
        receiver.Push(bits);
        received.push_back(bits);
    }
    for (int t = 30; t < 80; ++t)
        EXPECT_EQ(received[size_t(t)], sent[size_t(t - 30)]) << t;
    // Bits of one tone go out in four different tones.
    Mfsk::Interleaver spread(true);
    std::set<int> tonesCarrying;
    for (int t = 0; t < 40; ++t) {
        std::array<double, 4> bits{};
        if (t == 0)
            bits = {1, 1, 1, 1};
        spread.Push(bits);
        for (double b : bits)
            if (b != 0)
                tonesCarrying.insert(t);
    }
    EXPECT_EQ(tonesCarrying, (std::set<int>{0, 10, 20, 30}));
}

// The K=7 code decodes a bit stream in which every twentieth soft bit is
// flipped and others are weak.
TEST(MfskCode, SoftViterbiCorrectsScatteredErrors)
{
    ConvolutionalEncoder encoder(kMfskCode);
    ViterbiDecoder decoder(kMfskCode, 45);
    std::mt19937 random(11);
    std::vector<int> data, decoded;
    int n = 0;
    for (int i = 0; i < 400; ++i) {
        const int bit = i < 380 ? int(random() & 1) : 0;
        data.push_back(bit);
        const int symbol = encoder.Encode(bit);
        double soft[2] = {(symbol & 2) ? 1.0 : -1.0, (symbol & 1) ? 1.0 : -1.0};
        for (double& s : soft) {
            if (++n % 20 == 0)
                s = -s;
            else if (n % 7 == 0)
                s *= 0.2;
        }
        std::array<double, 4> cost{};
        for (int s = 0; s < 4; ++s)
            cost[s] = ((s & 2) ? -soft[0] : soft[0]) + ((s & 1) ? -soft[1] : soft[1]);
        if (const auto out = decoder.Push(cost))
            decoded.push_back(*out);
    }
    ASSERT_GE(decoded.size(), 300u);
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_EQ(decoded[i], data[i]) << i;
}

// Neighbouring tones differ in one bit.
TEST(MfskTones, NeighbouringTonesDifferInOneBit)
{
    for (int tone = 0; tone + 1 < Mfsk::kTones; ++tone) {
        const int a = Mfsk::GrayEncode(tone);
        const int b = Mfsk::GrayEncode(tone + 1);
        EXPECT_EQ(__builtin_popcount(unsigned(a ^ b)), 1) << tone;
        EXPECT_EQ(Mfsk::GrayDecode(a), tone);
    }
}

} // namespace
