/*
 * Checks the rules behind a Cabrillo log without a window. CabrilloQsoLine turns a contact's
 * values into texts and sets them at the columns given by a CabrilloTemplate, CabrilloHeader
 * builds the lines above them for version 2.0 or 3.0, and CabrilloExport::ValueFault names a value
 * that cannot go into a line. Positions in a template are pixels, eight to a column, so column =
 * position / 8 + 1 with the fraction dropped. An empty fault text or fault list means that the
 * values can be written.
 */
#include "logbook/formats/cabrillo/CabrilloExport.h"
#include "logbook/formats/cabrillo/CabrilloHeader.h"
#include "logbook/formats/cabrillo/CabrilloQsoLine.h"
#include "logbook/formats/cabrillo/CabrilloTemplate.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Text is the frequency in MHz as the log holds it, Band the contact's band number, and Expected
// the text padded on the left to five characters.
struct FrequencyCase {
    const char* Text;
    double Band;
    const char* Expected;
};

// 14.025 MHz is written in kHz as 14025 and 1.830 as " 1830", while 144.300 becomes "  144". The
// 50 MHz band already belongs to the upper group: 50.125 gives "   50".
TEST(CabrilloQsoLine, FrequencyIsKhzBelow50MhzAndWholeMhzAbove) {
    const FrequencyCase cases[] = {
        {"14.025", 14, "14025"},     {"144.300", 144, "  144"}, {"1.830", 1.8, " 1830"},
        // a half goes to the even neighbour
        {"1296.5", 1296, " 1296"},   {"1297.5", 1296, " 1298"}, {"28.5", 28, "28500"},
        {"432.2", 432, "  432"},     {"50.125", 50, "   50"},   {"1296.7", 1296, " 1297"},
    };
    for (const FrequencyCase& c : cases) {
        const std::optional<QString> text = CabrilloQsoLine::FrequencyText(QString::fromLatin1(c.Text), c.Band);
        // Stops the test here, since reading an optional that holds nothing is undefined.
        ASSERT_TRUE(text.has_value()) << c.Text;
        EXPECT_EQ(*text, QString::fromLatin1(c.Expected)) << c.Text;
    }
    // Text that is not a number, or no text, gives no value instead of a zero, so the caller can
    // tell that the row has no usable frequency.
    EXPECT_FALSE(CabrilloQsoLine::FrequencyText("abc", 14).has_value());
    EXPECT_FALSE(CabrilloQsoLine::FrequencyText("", 0).has_value());
}

TEST(CabrilloQsoLine, ReportWordsSplitAtBlanksAndHyphens) {
    // The first word is the report and the next three form the exchange. Those three places are
    // joined by two blanks even when some are empty, so "599 001" gives "001  " and an empty
    // report gives two blanks. In "599 1 2 3 4" the fifth word is dropped.
    const struct {
        const char* Report;
        const char* Rst;
        const char* Exchange;
    } cases[] = {{"599 001", "599", "001  "},  {"59-12", "59", "12  "},        {"59 1", "59", "1  "},
                 {"599 15 UA 3", "599", "15 UA 3"}, {"599 1 2 3 4", "599", "1 2 3"}, {"", "", "  "}};
    for (const auto& c : cases) {
        EXPECT_EQ(CabrilloQsoLine::Rst(QString::fromLatin1(c.Report)), QString::fromLatin1(c.Rst)) << c.Report;
        EXPECT_EQ(CabrilloQsoLine::Exchange(QString::fromLatin1(c.Report)), QString::fromLatin1(c.Exchange))
            << c.Report;
    }
}

TEST(CabrilloQsoLine, FieldsGoToTheirColumnsAndLaterOnesOverwrite) {
    CabrilloTemplate layout = CabrilloTemplate::Defaults();
    // The values stand in the order of the template's field numbers, from FREQ at 0 to NOTES as
    // the last, because Build takes them by index.
    std::array<QString, CabrilloTemplate::kFields> values{"14025", "CW",   "2024-05-07", "0903",   "DL1AAA", "599",
                                                          "001  ", "K1AB", "599",        "015  ", "note"};
    // NOTES is hidden by default, so "note" is missing, and the two blanks that end the received
    // exchange are trimmed from the end of the line.
    EXPECT_EQ(CabrilloQsoLine::Build(values, layout),
              "QSO: 14025 CW 2024-05-07 0903 DL1AAA        599 001    K1AB          599 015");
    // NOTES shown; the blanks after the exchange stay inside the line.
    layout.Columns[CabrilloTemplate::NOTES].Visible = true;
    EXPECT_EQ(CabrilloQsoLine::Build(values, layout),
              "QSO: 14025 CW 2024-05-07 0903 DL1AAA        599 001    K1AB          599 015   note");
    // Hidden CALL leaves its columns blank.
    layout.Columns[CabrilloTemplate::CALL].Visible = false;
    // mid counts from zero, so 55 is column 56, where the call begins in the standard layout.
    EXPECT_EQ(CabrilloQsoLine::Build(values, layout).mid(55, 4), "    ");
    // MODE moved onto the frequency's columns: the later field wins.
    layout = CabrilloTemplate::Defaults();
    layout.Columns[CabrilloTemplate::MODE].Pos = 48; // column 7
    // The frequency fills columns 6 to 10 with 14025; CW then covers columns 7 and 8, which leaves
    // 1CW25.
    EXPECT_TRUE(CabrilloQsoLine::Build(values, layout).startsWith("QSO: 1CW25 "));
}

TEST(CabrilloTemplate, KeysPlaceFieldsAndMissingKeysTakeDefaults) {
    TestEnvironment env;
    const QString path = env.Home() + "mine.cb2";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The keys count fields from 1, so LabelPos3 is QSO_DATE and LabelVisible8 is CALL. In the
    // memo lines {!} stands for a blank, which keeps leading and repeated blanks in the file.
    file.write("[Label]\r\nLabelPos3=117\r\nLabelVisible8=0\r\n[Memo]\r\nLine1=QSO:{!}{!}freq\r\nLine2={!}\r\n");
    // Closing writes out the buffered text before Load opens the same path.
    file.close();
    const CabrilloTemplate layout = CabrilloTemplate::Load(path);
    // 117 / 8 is 14 with a remainder, so the field starts in column 15.
    EXPECT_EQ(CabrilloTemplate::StartColumn(layout.Columns[CabrilloTemplate::QSO_DATE].Pos), 15);
    EXPECT_FALSE(layout.Columns[CabrilloTemplate::CALL].Visible);
    EXPECT_TRUE(layout.Columns[CabrilloTemplate::NOTES].Visible) << "a missing key shows the handle";
    EXPECT_EQ(layout.Columns[CabrilloTemplate::FREQ].Pos, 32) << "a missing position is the number times 32";
    // Line2 holds just a blank and is dropped, because blank lines at the end do not count as
    // notes.
    EXPECT_EQ(layout.Notes, QStringList{"QSO:  freq"});

    CabrilloTemplate changed = layout;
    changed.Notes = QStringList{"a b", " ", "c"};
    // A hidden field with a position of its own: Save has to keep the position too, or the
    // comparison after loading fails.
    changed.Columns[CabrilloTemplate::SRX] = {false, 600};
    ASSERT_TRUE(changed.Save(path));
    const QByteArray saved = [&] {
        QFile back(path);
        return back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray();
    }();
    EXPECT_TRUE(saved.contains("Line1=a{!}b")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Line6={!}")) << "the notes fill six lines";
    // The blank line between "a b" and "c" must survive, while the filler lines that Save adds up
    // to the sixth must not come back as notes.
    EXPECT_EQ(CabrilloTemplate::Load(path), changed);
    // A missing file: the standard columns and no notes.
    EXPECT_EQ(CabrilloTemplate::Load(env.Home() + "none.cb2"), CabrilloTemplate::Defaults());
}

// Builds header fields from name and value pairs. The names use underscores, as the input fields
// do, and the header writes them as tags with hyphens. Names that are not given stay unset, which
// the tests use to see what a header does without them.
CabrilloHeaderFields Fields(std::initializer_list<std::pair<const char*, const char*>> values) {
    CabrilloHeaderFields fields;
    for (const auto& [name, value] : values)
        fields.Values.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return fields;
}

TEST(CabrilloHeader, Version2NamesOperatorsOrTheSingleOperator) {
    const CabrilloHeaderFields multi = Fields({{"CONTEST", "CQ-WW-CW"},
                                               {"CALLSIGN", "DL1AAA"},
                                               {"CATEGORY_OPERATOR", "MULTI-ONE"},
                                               {"CATEGORY_BAND", "ALL"},
                                               {"CATEGORY_POWER", "HIGH"},
                                               {"CATEGORY_MODE", "CW"},
                                               {"CLAIMED_SCORE", "1234"},
                                               {"NAME", "Hans"},
                                               {"OPERATORS", "DL1AAA DL2BBB"},
                                               {"ADDRESS", "Street 1\nTown"}});
    // With several operators the OPERATORS line is written and NAME is left out although it is
    // filled. The version passed in ends up in CREATED-BY, and the two-line address gives two
    // ADDRESS lines.
    EXPECT_EQ(CabrilloHeader::Version2(multi, "1.23-4"),
              (QStringList{"START-OF-LOG: 2.0", "CONTEST: CQ-WW-CW", "CREATED-BY: VORNIK log v.1.23-4",
                           "CALLSIGN: DL1AAA", "CATEGORY-OPERATOR: MULTI-ONE", "CATEGORY-BAND: ALL",
                           "CATEGORY-POWER: HIGH", "CATEGORY-MODE: CW", "CLAIMED-SCORE: 1234",
                           "OPERATORS: DL1AAA DL2BBB", "ADDRESS: Street 1", "ADDRESS: Town"}));
    CabrilloHeaderFields single = multi;
    single.Values["CATEGORY_OPERATOR"] = "SINGLE-OP-ASSISTED";
    single.Values["ARRL_SECTION"] = "DX";
    single.Values["CLUB"] = "Contest Club";
    // Joins operator, band, power and mode into one CATEGORY line instead of four.
    single.SingleLine = true;
    const QStringList lines = CabrilloHeader::Version2(single, "1.23-4");
    // The section, when filled, comes before CONTEST, directly after the opening line.
    EXPECT_EQ(lines.at(1), "ARRL-SECTION: DX");
    EXPECT_TRUE(lines.contains("CATEGORY: SINGLE-OP-ASSISTED ALL HIGH CW")) << "power before mode";
    EXPECT_TRUE(lines.contains("NAME: Hans"));
    // The operators are still in the fields, copied from the first case; a single-operator
    // category keeps them out of the header.
    EXPECT_FALSE(lines.join('\n').contains("OPERATORS:"));
    EXPECT_TRUE(lines.contains("CLUB: Contest Club"));
    // Blank category fields still give their lines.
    const QStringList blank = CabrilloHeader::Version2(Fields({{"CATEGORY_OPERATOR", "SWL"}}), "1");
    EXPECT_TRUE(blank.contains("CATEGORY-BAND: "));
    EXPECT_TRUE(blank.contains("CLAIMED-SCORE: "));
}

TEST(CabrilloHeader, Version3WritesOnlyFilledTagsAsHeld) {
    const CabrilloHeaderFields fields = Fields({{"CONTEST", "UA-DX"},
                                                {"CALLSIGN", "UA3AAA"},
                                                {"CATEGORY_BAND", "2M "},
                                                {"CATEGORY_STATION", "   "},
                                                {"CATEGORY_TIME", "6-HOURS "},
                                                {"CREATED_BY", "VORNIK log v.1"},
                                                {"ADDRESS", "A\n\nB"},
                                                {"OPERATORS", " "},
                                                {"OFFTIME", "2024-05-07 1000 2024-05-07 1100"}});
    // Fields of blanks count as unfilled and are dropped, but a filled value keeps its trailing
    // blank, as in "2M ". An empty line inside the address is kept as an ADDRESS line of its own.
    EXPECT_EQ(CabrilloHeader::Version3(fields),
              (QStringList{"START-OF-LOG: 3.0", "CONTEST: UA-DX", "CALLSIGN: UA3AAA", "CATEGORY-BAND: 2M ",
                           "CATEGORY-TIME: 6-HOURS ", "CREATED-BY: VORNIK log v.1", "ADDRESS: A", "ADDRESS: ",
                           "ADDRESS: B", "OFFTIME: 2024-05-07 1000 2024-05-07 1100"}));
}

} // namespace

namespace {

TEST(CabrilloExport, ValuesThatWouldBreakTheLineAreNamed) {
    using F = CabrilloTemplate;
    // Puts one value into a row that is otherwise good, so a fault can come only from that value.
    const auto with = [](int field, const QString& value) {
        std::array<QString, F::kFields> values{"14025", "CW",   "2024-05-07", "0903", "DL1AAA", "599",
                                               "001",   "K1AB", "599",        "015",  ""};
        values[std::size_t(field)] = value;
        return CabrilloExport::ValueFault(values);
    };
    EXPECT_TRUE(with(F::CALL, "DL1ABC").isEmpty());
    EXPECT_TRUE(with(F::SRX, "001 KO85").isEmpty()) << "an exchange of several words";
    EXPECT_FALSE(with(F::CALL, "DL1 ABC").isEmpty()) << "read as two fields";
    EXPECT_FALSE(with(F::OPERATOR, "DL1 AAA").isEmpty());
    EXPECT_FALSE(with(F::CALL, QString::fromUtf8("УА3АБ")).isEmpty());
    // Blanks are allowed in an exchange, so the refusal here is due to the letter outside ASCII.
    EXPECT_FALSE(with(F::SRX, QString::fromUtf8("001 Müller")).isEmpty());
    EXPECT_FALSE(with(F::NOTES, "a\tb").isEmpty());
}

// Each value must fit the column the template gives it, a blank before the
// next field, and Cabrillo 3.0's column of its kind; the reason names what
// is wrong with it.
TEST(CabrilloExport, ValuesWiderThanTheirColumnsAreRefusedForTheRightReason) {
    using F = CabrilloTemplate;
    const CabrilloTemplate layout = F::Defaults();
    // The shipped layout: Cabrillo 3.0's columns.
    const std::pair<int, int> widths[] = {
        {F::FREQ, 5},     {F::MODE, 2}, {F::QSO_DATE, 10}, {F::TIME_ON, 4},  {F::OPERATOR, 13},
        {F::RST_SENT, 3}, {F::STX, 6},  {F::CALL, 13},     {F::RST_RCVD, 3}, {F::SRX, -1}};
    // A width runs to the start of the next visible field, less one for the blank between them:
    // OPERATOR starts at column 31 and RST_SENT at 45, so 45 - 31 - 1 = 13. SRX is the last
    // visible field, has nothing to its right and gives -1, meaning no limit from the layout.
    for (const auto& [field, width] : widths)
        EXPECT_EQ(CabrilloExport::ColumnWidth(field, layout), width)
            << F::FieldNames().at(field).toStdString();
    const struct {
        int Field;
        QString Value;
        const char* Reason; // empty: the value fits
    } cases[] = {
        {F::CALL, "DL1ABCDEFGHIJ", ""},
        {F::CALL, "DL9ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "CALL \"DL9ABCDEFGHIJKLMNOPQRSTUVWXYZ\" (29 characters) is wider than "
         "its column of 13"},
        {F::OPERATOR, "UA3AAA/ABCDEFG", "OPERATOR \"UA3AAA/ABCDEFG\" (14 characters)"},
        {F::RST_RCVD, "5999", "RST_RCVD \"5999\" (4 characters) is wider than its column of 3"},
        {F::STX, "001  ", ""}, // trailing blanks stay inside the column
        {F::STX, "0012345", "STX \"0012345\" (7 characters) is wider than its column of 6"},
        {F::SRX, "001 KO85", ""},
        {F::SRX, QString(40, QLatin1Char('7')),
         "SRX \"7777777777777777777777777777777777777777\" (40 characters) is "
         "wider than an exchange column of 10"},
        {F::NOTES, "a\tb", "a tab in \"a\tb\""},
        {F::NOTES, "a\nb", "a line break in"},
        {F::NOTES, QString::fromUtf8("Jürgen"), "a character outside ASCII in"},
    };
    // Reasons are compared by their beginning, so a row may give just the part that matters to it.
    // The SRX row of 40 digits shows that an exchange has its own limit of 10 even where the
    // layout sets none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value.toStdString());
        std::array<QString, F::kFields> values{"14025", "CW",   "2024-05-07", "0903", "DL1AAA", "599",
                                               "001",   "K1AB", "599",        "015",  ""};
        values[std::size_t(c.Field)] = c.Value;
        const QString fault = CabrilloExport::ValueFault(values, layout);
        if (QLatin1StringView(c.Reason).isEmpty())
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QLatin1StringView(c.Reason))) << fault.toStdString();
    }
    // Moved next to the call, the received report has two columns left.
    CabrilloTemplate narrow = layout;
    // This position is column 72. The received report starts at column 70, and one of the two
    // columns left must stay blank, so 72 - 70 - 1 = 1.
    narrow.Columns[F::SRX].Pos = 8 * (72 - 1);
    EXPECT_EQ(CabrilloExport::ColumnWidth(F::RST_RCVD, narrow), 1);
}

TEST(CabrilloHeader, AddressesLongerThanCabrilloAllowsAreNamedAndAFinalLineBreakAddsNoLine) {
    const auto address = [](const QString& text) {
        CabrilloHeaderFields fields = Fields({{"CALLSIGN", "UA3AAA"}});
        fields.Values.insert("ADDRESS", text);
        return CabrilloHeader::Version3(fields);
    };
    EXPECT_EQ(address("Lenina 1\nMoscow\n"),
              (QStringList{"START-OF-LOG: 3.0", "CALLSIGN: UA3AAA", "ADDRESS: Lenina 1", "ADDRESS: Moscow"}));
    // Five lines: the opening line, the call and three address lines, the middle one empty.
    EXPECT_EQ(address("Lenina 1\n\nMoscow").size(), 5) << "a blank line inside the address stays";
    EXPECT_TRUE(CabrilloHeader::Faults(address("a\nb\nc\nd\ne\nf\n")).isEmpty()) << "six lines";
    // Faults takes the finished header lines, not the fields, so it judges exactly what would be
    // written. Too many lines give one fault for the whole address, not one for each line too
    // many.
    const QStringList nine = CabrilloHeader::Faults(address("a\nb\nc\nd\ne\nf\ng\nh\ni"));
    ASSERT_EQ(nine.size(), 1);
    EXPECT_EQ(nine.first(), "The address has 9 lines; a Cabrillo address holds 6.");
    // 45 characters is the longest line that still passes.
    EXPECT_TRUE(CabrilloHeader::Faults(address(QString(45, QLatin1Char('x')))).isEmpty());
    const QStringList wide = CabrilloHeader::Faults(address(QString(84, QLatin1Char('x'))));
    ASSERT_EQ(wide.size(), 1);
    EXPECT_TRUE(wide.first().contains("has 84 characters; a Cabrillo address line holds 45"))
        << wide.first().toStdString();
}

} // namespace
