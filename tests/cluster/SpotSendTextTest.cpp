// The frequency texts and the node command of a spot the operator sends.
#include "cluster/spots/SpotSendText.h"

#include <gtest/gtest.h>

// Text that can't be read as a band counts as zero and gives "000.0". In "14.025.52" the groups
// are MHz, kHz and tens of Hz, so the result is 14025.5.
TEST(SpotSendText, FrequencyTextsAreKilohertzWithOneDecimal) {
    struct Case {
        const char* band;
        const char* khz;
    };
    const Case bands[] = {
        {"14", "14000.0"},       {"14.025.52", "14025.5"}, {"14.0705", "14070.5"},
        {"1.8", "1800.0"},       {"0.1357", "135.7"},      {"", "000.0"},
        {"no band", "000.0"},    {"144.300", "144300.0"},
    };
    for (const Case& c : bands)
        EXPECT_EQ(SpotSendText::FromBandText(QString::fromLatin1(c.band)), c.khz) << c.band;
    // The argument counts units of 100 Hz: 140255 is 14025.5 kHz.
    EXPECT_EQ(SpotSendText::FromHundredHz(140255), "14025.5") << "the rig on 14025.52 kHz";
    EXPECT_EQ(SpotSendText::FromHundredHz(0), "000.0");
}

// A line end inside a field would start a second command at the node. Control characters are
// removed and the text round them joined, so "BYE" becomes part of the call; U+2028, a line
// separator, goes too.
TEST(SpotSendText, ASpotIsOneNodeCommandWhateverItsFieldsHold) {
    EXPECT_EQ(SpotSendText::TelnetCommand("K1ABC", "14025.5", "tnx"), "DX K1ABC 14025.5 tnx");
    EXPECT_EQ(SpotSendText::TelnetCommand("K1ABC", "14025.5", ""), "DX K1ABC 14025.5 ")
        << "the blank before an empty info stays";
    EXPECT_EQ(SpotSendText::TelnetCommand("K1ABC\r\nBYE", "14025.5", "up\n2\x1b"), "DX K1ABCBYE 14025.5 up2");
    EXPECT_EQ(SpotSendText::TelnetCommand(QStringLiteral("K1ABC\u2028SH/DX"), "14025.5", ""),
              "DX K1ABCSH/DX 14025.5 ");
}
