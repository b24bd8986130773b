/*
 * Checks the text that a contact turns into on its way to the QSL print queue: its date and
 * frequency fields, its country, the joined line and the name of the file that takes the line. A
 * contact here is a plain QsoRecord filled in place and the country lookup is a callback supplied
 * by the test, so no log table or queue folder is needed.
 */
#include "logbook/qsl/QslPrintQueueLine.h"

#include "core/QsoRecord.h"
#include "logbook/qsl/QslPrintQueueFolder.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// The colon is dropped and "00" is appended for the seconds, so 10:15 on 2024-03-01 ends in
// 101500.
TEST(QslPrintQueueLineTest, DateFieldJoinsDateTimeAndSeconds) {
    struct Case {
        QDate Date;
        const char* Time;
        const char* Field;
    } const cases[] = {
        {QDate(2024, 3, 1), "10:15", "20240301101500"},
        {QDate(1999, 12, 31), "23:59", "19991231235900"},
        {QDate(2024, 1, 5), "00:00", "20240105000000"},
        {QDate(2024, 1, 5), "7:05", "2024010570500"}, // a time stored without its leading zero stays short
    };
    for (const Case& c : cases)
        EXPECT_EQ(QslPrintQueueLine::DateField(c.Date, c.Time), c.Field) << c.Field;
}

// The text is normally MHz: 0.0775 is 77500 Hz and is padded to 077500. A value such as 14025 is
// taken as kHz and gives the same field as 14.025, while 1296.2 still counts as MHz. Empty or
// non-numeric text gives an empty field, not zeros.
TEST(QslPrintQueueLineTest, BandFieldIsHertzWithAtLeastSixDigits) {
    struct Case {
        const char* Band;
        const char* Field;
    } const cases[] = {
        {"14.025", "14025000"},   {"7.0745", "7074500"},   {"0.1357", "135700"},  {"0.0775", "077500"},
        {"1296.2", "1296200000"}, {"14025", "14025000"},   {"3.5", "3500000"},
        {"", ""},                 {"abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QslPrintQueueLine::HzField(c.Band).toStdString(), c.Field) << c.Band;
}

// The first letter is the route, where D and M pass through and both an empty route and E give B.
// With Sort on, a manager's call supplies the prefix, so W3HNK gives W3, but "via bureau" is no
// call and the contact's own EA8 stays. With Sort off, a manager leaves the prefix empty. Slashes
// become dashes, so a call cannot add a directory to the path.
TEST(QslPrintQueueLineTest, FileNameCarriesRouteAddresseeAndCall) {
    struct Case {
        const char* Call;
        const char* MainPrefix;
        const char* Manager;
        const char* Via;
        bool Sort;
        const char* Name;
    } const cases[] = {
        {"DL1ABC", "DL", "", "", false, "B_DL-DL1ABC"},
        {"DL1ABC", "DL", "", "D", false, "D_DL-DL1ABC"},
        {"DL1ABC", "DL", "", "M", false, "M_DL-DL1ABC"},
        {"DL1ABC", "DL", "", "E", false, "B_DL-DL1ABC"},
        {"F/DL1ABC/P", "F", "", "", false, "B_F-F-DL1ABC-P"},
        {" DL1ABC ", " DL ", "", "", false, "B_DL-DL1ABC"},
        {"EA8AA", "EA8", "W3HNK", "", true, "B_W3-EA8AA"},
        {"EA8AA", "EA8", "W3HNK", "", false, "B_-EA8AA"},
        {"EA8AA", "EA8", "via bureau", "", true, "B_EA8-EA8AA"},
        {"../../x", "", "", "", false, "B_-..-..-x"},
    };
    for (const Case& c : cases) {
        QsoRecord qso;
        qso.CallSign = c.Call;
        qso.MainPrefix = c.MainPrefix;
        qso.QSLManager = c.Manager;
        qso.QSL_SENT_VIA = c.Via;
        EXPECT_EQ(QslPrintQueueFolder::BaseName(qso, c.Sort).toStdString(), c.Name) << c.Call;
    }
    // Index 0 is the base file and carries no suffix; later files of the chain append their
    // number.
    EXPECT_EQ(QslPrintQueueFolder::ChainName("B_DL-DL1ABC", 0), "B_DL-DL1ABC.qpq");
    EXPECT_EQ(QslPrintQueueFolder::ChainName("B_DL-DL1ABC", 12), "B_DL-DL1ABC_12.qpq");
}

TEST(QslPrintQueueLineTest, TheCountryIsTheManagersOrElseTheContactsOwnCalls) {
    // A one-letter main prefix ("R") read as a call would be R0, the Far East.
    const QMap<QString, QString> countries{{"UA3AAA", "Russia (European)"},
                                           {"R", "Russia (Asiatic), Far East"},
                                           {"W3HNK", "United States"}};
    QslPrintQueueLine::Context context;
    // A call missing from the map yields an empty string, which is what sends 4U1ITU on to the
    // stored prefix.
    context.Country = [&countries](const QString& call) { return countries.value(call); };
    struct Case {
        const char* Call;
        const char* Manager;
        const char* Country;
    } const cases[] = {
        {"UA3AAA", "", "Russia (European)"},
        {"UA3AAA", "W3HNK", "United States"},
        {"4U1ITU", "", "Russia (Asiatic), Far East"}, // no country for the call: the stored prefix
    };
    for (const Case& c : cases) {
        QsoRecord qso;
        qso.CallSign = c.Call;
        qso.MainPrefix = QStringLiteral("R");
        qso.QSLManager = c.Manager;
        qso.QSOBand = QStringLiteral("14.025");
        const QStringList fields = QslPrintQueueLine::Fields(qso, context);
        // Stops the test before fields[19] is read from a list that is too short.
        ASSERT_GT(fields.size(), 19);
        EXPECT_EQ(fields[19].toStdString(), c.Country) << c.Call << " " << c.Manager;
    }
}

TEST(QslPrintQueueLineTest, EditedFieldsJoinToThirtyThreeAndSplitBack) {
    const QStringList fields{"UA3AAA", "DL1ABC", "x;y\r\nz"};
    QStringList cleaned = fields;
    for (QString& field : cleaned)
        field = QslPrintQueueLine::Clean(field);
    const QString line = QslPrintQueueLine::Join(cleaned);
    // Semicolon, CR and LF each become one comma, so CR LF leaves two. Three fields hold 2
    // separators and the 30 added make 32, which is 33 fields.
    EXPECT_EQ(line, "UA3AAA;DL1ABC;x,y,,z" + QString(30, ';'));
    EXPECT_EQ(QslPrintQueueLine::Split(line).size(), 33);
}

} // namespace
