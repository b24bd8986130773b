#include "TestEnvironment.h"
#include "contest/DigitalContestExchange.h"
#include "contest/DigitalContestSerial.h"
#include "widgets/FormStorage.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("MMvari1");

class DigitalContestSerialTest : public ::testing::Test {
protected:
    void Choose(bool all, bool mode, bool band) {
        storage_.SaveValue(kSection, QStringLiteral("ALLModeContestCheck"), all);
        storage_.SaveValue(kSection, QStringLiteral("CurrentModeContestCheck"), mode);
        storage_.SaveValue(kSection, QStringLiteral("CurrentBandContestCheck"), band);
    }
    int Stored(const QString& counter) const { return storage_.ReadValue(kSection, counter, -99).toInt(); }

    TestEnvironment env_;
    FormStorage storage_;
    DigitalContestSerial serial_{storage_};
};

TEST_F(DigitalContestSerialTest, ChoosesTheCounterByModePositionOrBand) {
    struct Case {
        bool all, mode, band;
        const char* channelMode;
        const char* bandText;
        const char* counter;
    };
    const Case cases[] = {
        {true, true, true, "rtty-L", "14.070", "AllModeContestNumber"},
        // The modem's list: GMSK, FSK, FSK-W, BPSK, bpsk, rtty-L, rtty-U,
        // mfsk-L, mfsk-U, qpsk-L, qpsk-U.
        {false, true, false, "GMSK", "14.070", "AllModeContestNumber"},
        {false, true, false, "BPSK", "14.070", "AllModeContestNumber"},
        {false, true, false, "bpsk", "14.070", "BPSKModeContestNumber"},
        {false, true, false, "rtty-L", "14.070", "RTTYModeContestNumber"},
        {false, true, false, "rtty-U", "14.070", "RTTYModeContestNumber"},
        {false, true, false, "mfsk-L", "14.070", "MFSKModeContestNumber"},
        {false, true, false, "mfsk-U", "14.070", "MFSKModeContestNumber"},
        {false, true, false, "qpsk-U", "14.070", ""},
        {false, true, false, "MFSK16", "14.070", ""},
        {false, false, true, "BPSK", "14.070", "20ContestNumber"},
        {false, false, true, "BPSK", "1.840", "160ContestNumber"},
        {false, false, true, "BPSK", "28.120", "10ContestNumber"},
        {false, false, true, "BPSK", "10.140", ""}, // 30 m has no counter
        {false, false, false, "BPSK", "14.070", ""},
    };
    for (const Case& c : cases) {
        Choose(c.all, c.mode, c.band);
        EXPECT_EQ(serial_.ChosenCounter(QLatin1String(c.channelMode), QLatin1String(c.bandText)),
                  QLatin1String(c.counter))
            << c.channelMode << " " << c.bandText;
    }
}

TEST_F(DigitalContestSerialTest, AdvancesOnSaveAndStoresOnlyWhereACounterApplies) {
    Choose(false, false, true);
    storage_.SaveValue(kSection, QStringLiteral("20ContestNumber"), 7);
    const QString mode = QStringLiteral("BPSK");
    EXPECT_EQ(serial_.Update(false, true, true, mode, QStringLiteral("14.070")), QStringLiteral("007"));
    EXPECT_EQ(serial_.Update(true, true, true, mode, QStringLiteral("14.070")), QStringLiteral("008"));
    EXPECT_EQ(Stored(QStringLiteral("20ContestNumber")), 8);
    // 30 m: the number in memory goes on, nothing is stored.
    EXPECT_EQ(serial_.Update(true, true, true, mode, QStringLiteral("10.140")), QStringLiteral("009"));
    EXPECT_EQ(serial_.Update(true, true, true, mode, QStringLiteral("10.140")), QStringLiteral("010"));
    EXPECT_EQ(Stored(QStringLiteral("20ContestNumber")), 8);
    // Back on 20 m the 20 m counter shows again.
    EXPECT_EQ(serial_.Update(false, true, true, mode, QStringLiteral("14.070")), QStringLiteral("008"));
    // No advance outside contest mode or when the number is not sent.
    EXPECT_EQ(serial_.Update(true, false, true, mode, QStringLiteral("14.070")), QStringLiteral("008"));
    EXPECT_EQ(serial_.Update(true, true, false, mode, QStringLiteral("14.070")), QStringLiteral("008"));

    serial_.StoreTyped(QStringLiteral("abc"), mode, QStringLiteral("14.070"));
    EXPECT_EQ(Stored(QStringLiteral("20ContestNumber")), 1);
    serial_.StoreTyped(QStringLiteral("-5"), mode, QStringLiteral("14.070"));
    EXPECT_EQ(serial_.Update(false, true, true, mode, QStringLiteral("14.070")), QStringLiteral("001"));
    serial_.StoreTyped(QStringLiteral("1234"), mode, QStringLiteral("14.070"));
    EXPECT_EQ(serial_.Update(false, true, true, mode, QStringLiteral("14.070")), QStringLiteral("1234"));
    storage_.SaveValue(kSection, QStringLiteral("20ContestNumber"), QStringLiteral("x"));
    EXPECT_EQ(serial_.Update(false, true, true, mode, QStringLiteral("14.070")), QStringLiteral("001"));
}

TEST(DigitalContestExchange, BuildsTheExchangeAndFillsTemplates) {
    DigitalContestExchange::Parts p;
    p.Kind = 1;
    p.Number = QStringLiteral("007");
    p.UseRst = true;
    p.Rst = QStringLiteral("599");
    p.TextFirst = QStringLiteral("F");
    p.TextLast = QStringLiteral("AB");
    EXPECT_EQ(DigitalContestExchange::Doubled(p), QStringLiteral("599 007 007"));
    struct Case {
        int kind;
        const char* exchange;
    };
    for (const Case& c : {Case{1, "007"}, Case{2, "007AB"}, Case{3, "AB"}, Case{4, "F007AB"}, Case{5, ""}}) {
        p.Kind = c.kind;
        EXPECT_EQ(DigitalContestExchange::Exchange(p), QLatin1String(c.exchange)) << c.kind;
    }
    p.Kind = 2;
    p.Number = QStringLiteral("012");
    p.UseRst = false;
    EXPECT_EQ(DigitalContestExchange::Exchange(p), QStringLiteral("012AB"));
    EXPECT_EQ(DigitalContestExchange::Doubled(p), QStringLiteral("012AB 012AB"));

    DigitalContestExchange::Station s{QStringLiteral("Ivan"), QStringLiteral("Tula"), QStringLiteral("UA3AAA"),
                                      QStringLiteral("Petr"), QStringLiteral("Moscow"), QStringLiteral("KO85TS")};
    p.UseRst = true;
    EXPECT_EQ(DigitalContestExchange::Fill(
                  QStringLiteral("<name> <AUTONUMBER> de <MYCALL> <MyName> <myqth> <MYWWLOC> <RST> <TEXTFIRST>|"
                                 "<NUMBER>|<TEXTLAST> <QTH> <CTIME>"),
                  p, s),
              QStringLiteral("Ivan 599 012AB 012AB de UA3AAA Petr Moscow KO85TS 599 F|012|AB Tula <CTIME>"));
    p.UseRst = false;
    EXPECT_EQ(DigitalContestExchange::Fill(QStringLiteral("<RST>-<NUMBER>"), p, s), QStringLiteral("-012"));
}

TEST(DigitalContestExchange, NormalizesTheReceivedNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"599-015", "599 015"},   {"015", "599 015"},       {"tu 599 015", "TU 599 015"},
        {"5990015", "599 0015"},  {"599", "599 599"},       {"  ", "  "},
        {"  59 9..015 ", "59 9 015"}, {"12ab", "599 12AB"},
    };
    for (const auto& [text, normal] : cases)
        EXPECT_EQ(DigitalContestExchange::NormalizeReceivedNumber(QLatin1String(text), true, QStringLiteral(" 599 ")),
                  QLatin1String(normal))
            << text;
    EXPECT_EQ(DigitalContestExchange::NormalizeReceivedNumber(QStringLiteral("tu 015"), false, QStringLiteral("599")),
              QStringLiteral("tu 015"));
}

} // namespace
