/*
 * Macro texts are run against a table of field values, and what comes back is compared: the text
 * to send and the actions asked for beside it, such as transmitting, shifting frequency or
 * commanding the rig. The interpreter gets its values through the field provider interface, which
 * the table implements, and reports actions in its result, so no radio or window is needed. Tests
 * that need other values change their own table before the run. Field tokens, command tokens and
 * contest tokens follow different rules on letter case and on when they are filled, and each kind
 * has its own tests.
 */
#include "digimode/macros/MacroFieldProvider.h"
#include "digimode/macros/MacroInterpreter.h"

#include <QHash>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Entry panel, station and contest values as a table the test fills.
class TableFields : public MacroFieldProvider {
public:
    // The blanks around Calling and Version show trimming: " 2.1 " comes out as "v.2.1". The 579
    // stands only under ReportReceived, so a token that prints it must have read that field.
    QHash<MacroField, QString> values{
        {MacroField::Calling, QStringLiteral(" Q1ABC ")},
        {MacroField::ReportSent, QStringLiteral("599")},
        {MacroField::ReportReceived, QStringLiteral("579")},
        {MacroField::Name, QStringLiteral("Ivan")},
        {MacroField::Qth, QStringLiteral("Minsk")},
        {MacroField::Territory, QStringLiteral("Belarus")},
        {MacroField::MyCall, QStringLiteral("Q9ZZ")},
        {MacroField::MyName, QStringLiteral("Oleg")},
        {MacroField::MyQth, QStringLiteral("Kyiv")},
        {MacroField::MyGrid, QStringLiteral("KO50")},
        {MacroField::Weather, QStringLiteral("Sunny +20C")},
        {MacroField::Version, QStringLiteral(" 2.1 ")},
        {MacroField::Mode, QStringLiteral("BPSK31")},
        {MacroField::Band, QStringLiteral("14.070")},
        {MacroField::QslVia, QStringLiteral("BURO")},
        {MacroField::Date, QStringLiteral("15.12.2026")},
        {MacroField::LocalTime, QStringLiteral("13:15")},
        {MacroField::Azimuth, QStringLiteral("45")},
        {MacroField::Distance, QStringLiteral("1200")},
        {MacroField::TxPrefix, QStringLiteral(".")},
        {MacroField::LastQso, QStringLiteral("Last QSO 01.02.2025 20M BPSK31")},
        {MacroField::CallStatusCaption, QStringLiteral(" Q1ABC Belarus, EU !^ 01.02.25 20M BPSK31^!")},
        {MacroField::PrevCall, QStringLiteral("Q2XY")},
        {MacroField::PrevNrs, QStringLiteral("599 012")},
        {MacroField::ContestNumber, QStringLiteral("599 013 <CTIME>")},
        {MacroField::Rst, QStringLiteral("599")},
        {MacroField::TextFirst, QStringLiteral("TF")},
        {MacroField::Number, QStringLiteral("013")},
        {MacroField::TextLast, QStringLiteral("TL")},
    };
    // Hour 10 falls in the morning, which the greetings in the token table below rely on.
    int hour = 10;
    bool contest = false;
    bool useRst = true;

    // A field missing from the table reads as an empty string.
    QString Text(MacroField field) const override { return values.value(field); }
    // Hour, minute and second have one digit each, so a lost leading zero would show in
    // "09:05:07z" and "0905".
    QTime LogTime() const override { return QTime(9, 5, 7); }
    int DxLocalHour() const override { return hour; }
    bool ContestMode() const override { return contest; }
    bool UseRst() const override { return useRst; }
};

// Without a table of its own a call gets a fresh one with the default values, so changes made in
// one test do not reach another.
MacroRun Interpret(const QString& text, const TableFields& fields = TableFields(), bool rigModeCw = false) {
    return MacroInterpreter::Run(text, fields, MacroInterpreter::Options{.RigModeCw = rigModeCw});
}

} // namespace

// Every field token, each in upper and lower case: the value as text.
TEST(MacroInterpreter, FieldTokensInAnyCase) {
    struct Case {
        const char* token;
        const char* text;
    };
    // Both call tokens bring their own blank in front, which is why "DE<MYCALL>" can be written
    // without one. <CALL> trims the stored " Q1ABC " first, so only the leading blank is left.
    const Case cases[] = {
        {"<CALL>", " Q1ABC"},
        {"<RSTS>", "599"},
        {"<RSTR>", "579"},
        {"<NAME>", "Ivan"},
        {"<NAMEF>", "Ivan"},
        {"<QTH>", "Minsk"},
        {"<MYCALL>", " Q9ZZ"},
        {"<MYNAME>", "Oleg"},
        {"<MYQTH>", "Kyiv"},
        {"<MYWWLOC>", "KO50"},
        {"<CR>", " \r"},
        {"<LF>", "\n"},
        {"<RX>", " (RX&C)"},
        {"<GAL>", "Good morning"},
        {"<GA>", "GM"},
        {"<WX>", "Sunny +20C"},
        {"<VER>", "VORNIK log v.2.1"},
        {"<MODE>", "BPSK31"},
        {"<FREQ>", "14.070"},
        {"<QSLvia>", "BURO"},
        {"<DATE>", "15.12.2026"},
        {"<TIME>", "09:05:07z"},
        {"<LOCALTIME>", "13:15"},
        {"<AZ>", "45"},
        {"<DIST>", "1200"},
        {"<NRr>", "579"},
        {"<LASTQSO>", "Last QSO 01.02.2025 20M BPSK31"},
        {"<CTIME>", "0905"},
    };
    for (const Case& c : cases) {
        // Each token is tried as written and in lower case, so mixed spellings such as <QSLvia>
        // are covered as they stand.
        for (const QString& token : {QString::fromLatin1(c.token), QString::fromLatin1(c.token).toLower()}) {
            SCOPED_TRACE(token.toStdString());
            // The brackets keep blanks at the ends of a value visible in the comparison.
            const MacroRun run = Interpret(QStringLiteral("[") + token + QStringLiteral("]"));
            EXPECT_EQ(run.Text, QStringLiteral("[") + QString::fromLatin1(c.text) + QStringLiteral("]"));
            EXPECT_FALSE(run.Transmit);
        }
    }
}

// Command tokens count only in their exact case; any other case is sent as text.
TEST(MacroInterpreter, CommandTokensInExactCaseOnly) {
    struct Case {
        const char* text;
        std::function<void(MacroRun&)> expect;
    };
    // Each row sets only what its token changes. When <NETon> and <NEToff> both occur, the later
    // one counts. <SETFREQ:abc> has no number, so it gives neither a shift nor text.
    // <CW:DE<MYCALL>> shows that a field token inside a command is filled before the command takes
    // its text.
    const Case cases[] = {
        {"<SPLITOFF>", [](MacroRun& r) { r.SplitOff = true; }},
        {"<SPLIT>", [](MacroRun& r) { r.AskSplit = true; }},
        {"<QUEUED>", [](MacroRun& r) { r.QslQueued = true; }},
        {"<NETon>", [](MacroRun& r) { r.Net = true; }},
        {"<NEToff>", [](MacroRun& r) { r.Net = false; }},
        {"<NETon><NEToff>", [](MacroRun& r) { r.Net = false; }},
        {"<CLEARTWINDOW>", [](MacroRun& r) { r.ClearTxWindow = true; }},
        {"<CLEARRWINDOW>", [](MacroRun& r) { r.ClearRxWindow = true; }},
        {"<SAVEQSO>", [](MacroRun& r) { r.SaveQso = true; }},
        {"<QSO_B4>",
         [](MacroRun& r) {
             r.FocusContestCall = true;
             // Only the part of the status caption between "!^" and "^!" is used, the date, band
             // and mode of the earlier contact; "Belarus, EU" in front of the marks is dropped.
             r.Text = QStringLiteral(" Q1ABC SRI QSO B4 01.02.25 20M BPSK31");
         }},
        {"<CW:DE<MYCALL>>", [](MacroRun& r) { r.CwIdText = QStringLiteral("DE Q9ZZ"); }},
        {"<SETFREQ:1500>", [](MacroRun& r) { r.RxFrequencies = {1500}; }},
        {"<SETFREQ:abc>", [](MacroRun&) {}},
        {"<CATCMDHEX:FEFE94E0FD>", [](MacroRun& r) { r.CatCommands = {QByteArray::fromHex("FEFE94E0FD")}; }},
        {"<CATCMD:FA00014070000;>", [](MacroRun& r) { r.CatCommands = {"FA00014070000;"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MacroRun run = Interpret(QString::fromLatin1(c.text));
        // Starts from the defaults, so a token that also changes another of the compared members
        // fails its row.
        MacroRun expected;
        c.expect(expected);
        EXPECT_EQ(run.SplitOff, expected.SplitOff);
        EXPECT_EQ(run.AskSplit, expected.AskSplit);
        EXPECT_EQ(run.QslQueued, expected.QslQueued);
        EXPECT_EQ(run.Net, expected.Net);
        EXPECT_EQ(run.ClearTxWindow, expected.ClearTxWindow);
        EXPECT_EQ(run.ClearRxWindow, expected.ClearRxWindow);
        EXPECT_EQ(run.SaveQso, expected.SaveQso);
        EXPECT_EQ(run.FocusContestCall, expected.FocusContestCall);
        EXPECT_EQ(run.CwIdText, expected.CwIdText);
        EXPECT_EQ(run.RxFrequencies, expected.RxFrequencies);
        EXPECT_EQ(run.CatCommands, expected.CatCommands);
        EXPECT_EQ(run.Text, expected.Text);

        // Field tokens work in any case, so <mycall> would still be filled with the callsign and
        // the text would no longer equal its source. It is taken out first, leaving "<cw:de>".
        const QString lower = QString::fromLatin1(c.text).toLower().replace("<mycall>", "");
        const MacroRun other = Interpret(lower);
        // The interpreter folds double blanks in what it sends, so the expected text goes through
        // the same folding.
        EXPECT_EQ(other.Text, MacroInterpreter::FoldBlanks(lower)) << "sent as text in lower case";
        EXPECT_FALSE(other.SplitOff || other.AskSplit || other.QslQueued || other.Net || other.ClearTxWindow ||
                     other.ClearRxWindow || other.SaveQso || other.CwIdText);
        EXPECT_TRUE(other.RxFrequencies.empty() && other.CatCommands.empty());
    }
}

// "<TX>" transmits with the prefix and a line break in front, none in rig mode CW;
// "<AUTOCQ>" is a "<TX>" that AutoCQ repeats.
TEST(MacroInterpreter, TransmitAndAutoCq) {
    MacroRun run = Interpret(QStringLiteral("<TX>CQ"));
    EXPECT_TRUE(run.Transmit);
    // The prefix "." is followed by a blank and a line break before the macro's own text.
    EXPECT_EQ(run.Text, QStringLiteral(". \r\nCQ"));
    EXPECT_EQ(Interpret(QStringLiteral("<TX>CQ"), TableFields(), true).Text, QStringLiteral("CQ"));
    TableFields noPrefix;
    // A prefix of blanks counts as none, and the line break goes with it.
    noPrefix.values[MacroField::TxPrefix] = QStringLiteral("  ");
    EXPECT_EQ(Interpret(QStringLiteral("<TX>CQ"), noPrefix).Text, QStringLiteral("CQ"));
    EXPECT_FALSE(Interpret(QStringLiteral("<tx>CQ")).Transmit);

    const QString cq = QStringLiteral("<SPLIT><QUEUED><AUTOCQ> CQ CQ DE<MYCALL> K <RX>");
    run = Interpret(cq);
    EXPECT_TRUE(run.AutoCq);
    EXPECT_TRUE(run.Transmit);
    EXPECT_TRUE(run.CqCalled);
    // The text to repeat starts at <AUTOCQ> and keeps its tokens unfilled. <SPLIT> and <QUEUED>
    // stand before it and so are not part of a repeat.
    EXPECT_EQ(run.AutoCqText, QStringLiteral("<AUTOCQ> CQ CQ DE<MYCALL> K <RX>"));
    // The blank <MYCALL> adds separates it from "DE", while the two blanks before "(RX&C)", one
    // from the macro and one from <RX>, fold into one.
    EXPECT_EQ(run.Text, QStringLiteral(". \r\n CQ CQ DE Q9ZZ K (RX&C)"));
    // A CQ counts as called only when the macro also transmits; "CQDX" counts like "CQ".
    EXPECT_FALSE(Interpret(QStringLiteral("CQ")).CqCalled);
    EXPECT_TRUE(Interpret(QStringLiteral("<TX> CQDX ")).CqCalled);
}

// The fallbacks of empty fields and the greetings by the other station's hour.
TEST(MacroInterpreter, FallbacksAndGreetings) {
    // A name of blanks is treated like an empty one. <NAME> and <NAMEF> fall back to different
    // words, and an empty Qth falls back to the territory.
    TableFields empty;
    empty.values[MacroField::Name] = QStringLiteral("  ");
    empty.values[MacroField::Qth] = QString();
    EXPECT_EQ(Interpret(QStringLiteral("<NAME>|<NAMEF>|<QTH>"), empty).Text, QStringLiteral("OM|friend|Belarus"));
    EXPECT_EQ(Interpret(QStringLiteral("TNX <CALL>")).Text, QStringLiteral("TNX Q1ABC")) << "double blank folded";

    struct Case {
        int hour;
        const char* gal;
        const char* ga;
    };
    // The hours sit on both sides of each change: morning lasts through 12, afternoon from 13
    // through 16, evening from 17 on. Midnight already counts as morning.
    for (const Case& c : {Case{0, "Good morning", "GM"}, Case{12, "Good morning", "GM"},
                          Case{13, "Good afternoon", "GA"}, Case{16, "Good afternoon", "GA"},
                          Case{17, "Good evening", "GE"}, Case{23, "Good evening", "GE"}}) {
        SCOPED_TRACE(c.hour);
        TableFields fields;
        fields.hour = c.hour;
        EXPECT_EQ(Interpret(QStringLiteral("<GAL>/<GA>"), fields).Text, QString::fromLatin1(c.gal) + '/' + c.ga);
    }
}

// A value taken from received text is sent as text: tokens in it are never
// acted on, whatever their case.
TEST(MacroInterpreter, FieldValuesAreNeverReadAsTokens) {
    struct Case {
        MacroField field;
        const char* value;
    };
    // Besides commands, the rows hold a plain field token: a name of "<MYCALL>" must go out in
    // those letters and not as the station's own call.
    const Case cases[] = {
        {MacroField::Name, "<CATCMDHEX:FEFE94E0FD>"}, {MacroField::Qth, "<TX>"},
        {MacroField::Name, "<SETFREQ:500>"},          {MacroField::Qth, "<CW:TEST>"},
        {MacroField::Name, "<AUTOCQ><SAVEQSO>"},      {MacroField::Calling, "<CATCMD:TX;>"},
        {MacroField::Name, "<MYCALL>"},               {MacroField::MyName, "<CLEARTWINDOW><SPLIT>"},
        {MacroField::Qth, "<QSO_B4>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TableFields fields;
        fields.values[c.field] = QString::fromLatin1(c.value);
        const MacroRun run = Interpret(QStringLiteral("R <CALL> <NAME> <QTH> <MYNAME> 73"), fields);
        // The value must also arrive whole; dropping or altering the token in it would fail here
        // even though no action was taken.
        EXPECT_TRUE(run.Text.contains(QString::fromLatin1(c.value)));
        EXPECT_FALSE(run.Transmit || run.AutoCq || run.SaveQso || run.ClearTxWindow || run.AskSplit ||
                     run.FocusContestCall || run.CwIdText);
        EXPECT_TRUE(run.CatCommands.empty());
        EXPECT_TRUE(run.RxFrequencies.empty());
    }
}

// Tokens without their ">" stay as text and the rest of the macro is read on.
TEST(MacroInterpreter, UnterminatedTokensStayText) {
    for (const char* opening : {"<CW:", "<SETFREQ:", "<CATCMDHEX:", "<CATCMD:"}) {
        SCOPED_TRACE(opening);
        // Neither the command nor "<CALL" is closed, so both stay as written, while the complete
        // <TX> in front of them still acts.
        const QString text = QStringLiteral("<TX>") + QLatin1StringView(opening) + QStringLiteral("12 <CALL");
        const MacroRun run = Interpret(text);
        EXPECT_EQ(run.Text, QStringLiteral(". \r\n") + QLatin1StringView(opening) + QStringLiteral("12 <CALL"));
        EXPECT_TRUE(run.Transmit);
        EXPECT_FALSE(run.CwIdText);
        EXPECT_TRUE(run.RxFrequencies.empty() && run.CatCommands.empty());
    }
    // The only ">" closes the inner <NAME>, which is filled; the outer token is left without an
    // end and stays as text.
    EXPECT_EQ(Interpret(QStringLiteral("<CW:K <NAME>")).Text, QStringLiteral("<CW:K Ivan"));
}

// Shifts and rig commands keep their text order; hexadecimal commands go first.
TEST(MacroInterpreter, ShiftsAndRigCommandsInOrder) {
    // There is no <TX> here: shifts, rig commands and the CW identification are collected without
    // transmitting.
    const MacroRun run = Interpret(QStringLiteral(
        "<SETFREQ:1200>A<CATCMD:FA1;> <SETFREQ: 800 >B<CATCMDHEX:FEFE94E0FD><CW:QRZ><CW:OTHER><SETFREQ:x>"));
    // Blanks around the number are accepted, as in " 800 ", and the unreadable "x" is left out
    // without disturbing the others.
    EXPECT_EQ(run.RxFrequencies, (std::vector<int>{1200, 800}));
    // The hexadecimal command comes later in the macro but first in the list.
    EXPECT_EQ(run.CatCommands, (std::vector<QByteArray>{QByteArray::fromHex("FEFE94E0FD"), "FA1;"}));
    // The first CW text is kept, and a second one does not replace it.
    EXPECT_EQ(run.CwIdText, QStringLiteral("QRZ"));
    // Command tokens leave nothing behind, so only the blank between the two letters remains.
    EXPECT_EQ(run.Text, QStringLiteral("A B"));
}

// In contest mode the exchange tokens are filled and fix the exchange's time;
// outside it they stay in the text.
TEST(MacroInterpreter, ContestTokens) {
    const QString text = QStringLiteral("<PREVCALL>|<PREVNRS>|<NR>|<RST>|<TEXTFIRST>|<NUMBER>|<TEXTLAST>");
    TableFields contest;
    contest.contest = true;
    MacroRun run = Interpret(text, contest);
    // The stored number is "599 013 <CTIME>" and its token is filled with the time, unlike tokens
    // in the ordinary field values tested above.
    EXPECT_EQ(run.Text, QStringLiteral("Q2XY|599 012|599 013 0905|599|TF|013|TL"));
    EXPECT_EQ(run.ContestTime, QStringLiteral("0905"));
    // With the report switched off <RST> is still taken out of the text, but puts nothing in its
    // place.
    contest.useRst = false;
    EXPECT_EQ(Interpret(QStringLiteral("<RST>|"), contest).Text, QStringLiteral("|"));
    // Contest mode alone does not fix a time; a macro without exchange tokens leaves it unset.
    EXPECT_FALSE(Interpret(QStringLiteral("<CALL>"), contest).ContestTime);

    run = Interpret(text);
    EXPECT_EQ(run.Text, text);
    EXPECT_FALSE(run.ContestTime);
}

// The speed is rounded to a whole number of at least two digits: 62.5 gives 63, where cutting it
// off would give 62, and 8 gives 08. RTTY carries no speed. In the last contact's text the three
// flags are ranked, so only the first one set chooses the thanks: plain, then LoTW, then eQSL, and
// with none set there are no thanks.
TEST(MacroInterpreter, ModeAndLastQsoTexts) {
    EXPECT_EQ(MacroInterpreter::ModeText("BPSK", 31.25), QStringLiteral("BPSK31"));
    EXPECT_EQ(MacroInterpreter::ModeText("QPSK", 62.5), QStringLiteral("QPSK63"));
    EXPECT_EQ(MacroInterpreter::ModeText("MFSK", 8), QStringLiteral("MFSK08"));
    EXPECT_EQ(MacroInterpreter::ModeText("RTTY", 45.45), QStringLiteral("RTTY"));
    const QDate date(2025, 2, 1);
    EXPECT_EQ(MacroInterpreter::LastQsoText(date, "20M", "CW", true, true, true),
              QStringLiteral("Last QSO 01.02.2025 20M CW ,TNX for QSL"));
    EXPECT_EQ(MacroInterpreter::LastQsoText(date, "20M", "CW", false, true, true),
              QStringLiteral("Last QSO 01.02.2025 20M CW ,TNX for QSL via LoTW"));
    EXPECT_EQ(MacroInterpreter::LastQsoText(date, "20M", "CW", false, false, true),
              QStringLiteral("Last QSO 01.02.2025 20M CW ,TNX for QSL via eQSLcc"));
    EXPECT_EQ(MacroInterpreter::LastQsoText(date, "20M", "CW", false, false, false),
              QStringLiteral("Last QSO 01.02.2025 20M CW"));
}
