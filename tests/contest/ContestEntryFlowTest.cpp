#include "contest/ContestEntryFlow.h"

#include <gtest/gtest.h>

namespace {

using Kind = ContestStep::Kind;

ContestStep Msg(int n) {
    return {Kind::SendMessage, n, {}};
}
ContestStep Do(Kind kind) {
    return {Kind(kind), 0, {}};
}

// One Enter in a field: the state before, what the window shows, and the
// steps and state after.
struct EnterCase {
    const char* name;
    bool runMode;
    ContestField field;
    const char* call;
    const char* number;
    bool caretAtStart;
    bool dupe;
    int stateBefore; // 0, 1 or 2, reached through the flow itself
    bool searchSentBefore;
    ContestSteps steps;
    int stateAfter;
    bool searchSentAfter;
};

// Brings a flow to an exchange state the way the operator does.
void Reach(ContestEntryFlow& flow, int state, bool searchSent) {
    ContestEntryView run{true, QStringLiteral("K1ABC"), {}, false, false};
    if (state >= 1)
        flow.Enter(ContestField::Callsign, false, run);
    if (state == 2)
        flow.CallChanged();
    if (searchSent) {
        ContestEntryView search{false, QStringLiteral("K1ABC"), QStringLiteral("5"), false, false};
        flow.Enter(ContestField::Number, false, search);
    }
}

class EnterTable : public testing::TestWithParam<EnterCase> {};

TEST_P(EnterTable, StepsAndState) {
    const EnterCase& c = GetParam();
    ContestEntryFlow flow;
    Reach(flow, c.stateBefore, c.searchSentBefore);
    ASSERT_EQ(flow.ExchangeState(), c.stateBefore);
    const ContestEntryView view{c.runMode, QString::fromLatin1(c.call), QString::fromLatin1(c.number), c.dupe,
                                false};
    EXPECT_EQ(flow.Enter(c.field, c.caretAtStart, view), c.steps);
    EXPECT_EQ(flow.ExchangeState(), c.stateAfter);
    EXPECT_EQ(flow.SearchExchangeSent(), c.searchSentAfter);
}

const ContestStep kTu{Kind::SendText, 0, QStringLiteral("K1ABC TU")};

INSTANTIATE_TEST_SUITE_P(ContestEntry, EnterTable,
                         testing::Values(EnterCase{"RunEmptyCallSendsCq",
                                                   true,
                                                   ContestField::Callsign,
                                                   "",
                                                   "",
                                                   true,
                                                   false,
                                                   1,
                                                   false,
                                                   {Do(Kind::SetRunMode), Msg(1), Do(Kind::SelectCall)},
                                                   0,
                                                   false},
                                         EnterCase{"RunCallSendsExchange",
                                                   true,
                                                   ContestField::Callsign,
                                                   "K1ABC",
                                                   "",
                                                   false,
                                                   false,
                                                   0,
                                                   false,
                                                   {Msg(5), Do(Kind::FocusNumber)},
                                                   1,
                                                   false},
                                         EnterCase{"RunSelectedCallDoesNothing",
                                                   true,
                                                   ContestField::Callsign,
                                                   "K1ABC",
                                                   "",
                                                   true,
                                                   false,
                                                   0,
                                                   false,
                                                   {},
                                                   0,
                                                   false},
                                         EnterCase{"RunEditedCallKeepsState2",
                                                   true,
                                                   ContestField::Callsign,
                                                   "K1ABD",
                                                   "",
                                                   false,
                                                   false,
                                                   2,
                                                   false,
                                                   {Msg(5), Do(Kind::FocusNumber)},
                                                   2,
                                                   false},
                                         EnterCase{"RunDupeSendsB4AndClears",
                                                   true,
                                                   ContestField::Callsign,
                                                   "K1ABC",
                                                   "",
                                                   false,
                                                   true,
                                                   0,
                                                   false,
                                                   {Msg(6), Do(Kind::ClearCall)},
                                                   0,
                                                   false},
                                         EnterCase{"RunEmptyNumberSendsExchangeAgain",
                                                   true,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "",
                                                   true,
                                                   false,
                                                   1,
                                                   false,
                                                   {Msg(5), Do(Kind::FocusNumber)},
                                                   1,
                                                   false},
                                         EnterCase{"RunNumberSendsTuAndSaves",
                                                   true,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "15",
                                                   false,
                                                   false,
                                                   1,
                                                   false,
                                                   {Msg(3), Do(Kind::Save)},
                                                   0,
                                                   false},
                                         EnterCase{"RunEditedCallKeysCallTu",
                                                   true,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "15",
                                                   false,
                                                   false,
                                                   2,
                                                   false,
                                                   {kTu, Do(Kind::Save)},
                                                   0,
                                                   false},
                                         EnterCase{"RunTuWithoutNumberDoesNotSave",
                                                   true,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "",
                                                   false,
                                                   false,
                                                   1,
                                                   false,
                                                   {Msg(3)},
                                                   0,
                                                   false},
                                         EnterCase{"SearchEmptyCallAsks",
                                                   false,
                                                   ContestField::Callsign,
                                                   "",
                                                   "",
                                                   true,
                                                   false,
                                                   0,
                                                   false,
                                                   {Msg(7)},
                                                   0,
                                                   false},
                                         EnterCase{"SearchCallSendsMine",
                                                   false,
                                                   ContestField::Callsign,
                                                   "K1ABC",
                                                   "",
                                                   false,
                                                   false,
                                                   0,
                                                   false,
                                                   {Msg(4), Do(Kind::FocusNumber)},
                                                   0,
                                                   false},
                                         EnterCase{"SearchEmptyNumberSendsMine",
                                                   false,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "",
                                                   true,
                                                   false,
                                                   0,
                                                   false,
                                                   {Msg(4), Do(Kind::FocusNumber)},
                                                   0,
                                                   false},
                                         EnterCase{"SearchFirstEnterSends500",
                                                   false,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "15",
                                                   false,
                                                   false,
                                                   0,
                                                   false,
                                                   {Msg(500)},
                                                   0,
                                                   true},
                                         EnterCase{"SearchSecondEnterSaves",
                                                   false,
                                                   ContestField::Number,
                                                   "K1ABC",
                                                   "15",
                                                   false,
                                                   false,
                                                   0,
                                                   true,
                                                   {Do(Kind::Save)},
                                                   0,
                                                   false},
                                         EnterCase{"ReportFieldMovesToNumber",
                                                   true,
                                                   ContestField::RstReceived,
                                                   "K1ABC",
                                                   "",
                                                   false,
                                                   false,
                                                   0,
                                                   false,
                                                   {Do(Kind::FocusNumber)},
                                                   0,
                                                   false}),
                         [](const testing::TestParamInfo<EnterCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContestEntryFlow, FunctionKeysDoNothingWhileTheKeyerSendsButShiftedKeysDo) {
    ContestEntryFlow flow;
    ContestEntryView busy{true, QStringLiteral("K1ABC"), QStringLiteral("5"), false, true};
    for (int key = 1; key <= 8; ++key)
        EXPECT_TRUE(flow.FunctionKey(key, busy).empty()) << key;
    EXPECT_EQ(ContestEntryFlow::ShiftedKey(9), ContestSteps{Msg(9)});
    EXPECT_EQ(ContestEntryFlow::ShiftedKey(17), ContestSteps{Msg(17)});
}

TEST(ContestEntryFlow, SearchModeReadsF3AndF5Under300And500) {
    ContestEntryFlow flow;
    ContestEntryView search{false, QStringLiteral("K1ABC"), QStringLiteral("5"), false, false};
    EXPECT_EQ(flow.FunctionKey(3, search), (ContestSteps{Msg(300), Do(Kind::Save)}));
    EXPECT_EQ(flow.FunctionKey(5, search), ContestSteps{Msg(500)});
    EXPECT_EQ(flow.FunctionKey(6, search), (ContestSteps{Msg(6), Do(Kind::ClearCall)}));
}

} // namespace

namespace {

TEST(ContestEntryFlow, TheCallIsCheckedWhereItIsTyped) {
    EXPECT_EQ(ContestEntryFlow::TypedCall(QStringLiteral("OK1;X")), QStringLiteral("OK1X"));
    EXPECT_EQ(ContestEntryFlow::TypedCall(QStringLiteral("DL1 ABC/P")), QStringLiteral("DL1ABC/P"));
    for (const char* call : {"DL1AAA", "K1ABC", "OK1KHL/P", "RA3AAA/9"})
        EXPECT_TRUE(ContestEntryFlow::CallFault(QString::fromLatin1(call)).isEmpty()) << call;
    for (const char* call : {"12345", "ABCDE", "KO85WS", "OK1;X", "DL1 ABC", ""})
        EXPECT_FALSE(ContestEntryFlow::CallFault(QString::fromLatin1(call)).isEmpty()) << call;
}

} // namespace
