/*
 * Makes repeatable random contacts, either written straight into a log table or returned as
 * records. Draws holds the one random engine and picks from the weighted tables of territories,
 * bands and modes; Fill and Records turn its results into field values. Fill goes through the raw
 * SQLite handle with one prepared statement and one transaction, and binds through Row in the
 * order of kColumns. A failure in Fill is thrown after a rollback, so the table gets all the
 * contacts or none.
 */
#include "LogGenerator.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlIdentifier.h"

#include <QDate>
#include <QSqlDriver>
#include <QStringList>
#include <array>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

// One kind of station. The zones are text because they are stored as text and some keep a leading
// zero, as in "05". Weight is relative to the sum over the table, so a new entry makes every other
// one a little rarer.
struct Territory {
    const char* Prefix; // call prefix without the district digit
    const char* DxccPrefix;
    const char* Continent;
    const char* CqZone;
    const char* ItuZone;
    const char* Dxcc;
    int Weight; // how often it is worked
};

// A spread like a real HF log: many Europeans and North Americans, a long tail of rare ones.
constexpr Territory kTerritories[] = {
    {"UA", "UA", "EU", "16", "29", "54", 60},   {"RA", "UA", "EU", "16", "29", "54", 25},
    {"R", "UA", "EU", "16", "29", "54", 20},    {"UA9", "UA9", "AS", "17", "30", "15", 18},
    {"UR", "UR", "EU", "16", "29", "288", 25},  {"UT", "UR", "EU", "16", "29", "288", 15},
    {"EW", "EU", "EU", "16", "29", "27", 10},   {"DL", "DL", "EU", "14", "28", "230", 50},
    {"DK", "DL", "EU", "14", "28", "230", 15},  {"G", "G", "EU", "14", "27", "223", 25},
    {"M", "G", "EU", "14", "27", "223", 10},    {"F", "F", "EU", "14", "27", "227", 25},
    {"I", "I", "EU", "15", "28", "248", 25},    {"EA", "EA", "EU", "14", "37", "281", 25},
    {"SP", "SP", "EU", "15", "28", "269", 30},  {"OK", "OK", "EU", "15", "28", "503", 20},
    {"OM", "OM", "EU", "15", "28", "504", 10},  {"HA", "HA", "EU", "15", "28", "239", 15},
    {"YO", "YO", "EU", "20", "28", "275", 12},  {"LZ", "LZ", "EU", "20", "28", "212", 12},
    {"YU", "YU", "EU", "15", "28", "296", 8},   {"9A", "9A", "EU", "15", "28", "497", 8},
    {"S5", "S5", "EU", "15", "28", "499", 6},   {"OH", "OH", "EU", "15", "18", "224", 12},
    {"SM", "SM", "EU", "14", "18", "284", 12},  {"LA", "LA", "EU", "14", "18", "266", 8},
    {"OZ", "OZ", "EU", "14", "18", "221", 8},   {"PA", "PA", "EU", "14", "27", "263", 12},
    {"ON", "ON", "EU", "14", "27", "209", 10},  {"HB9", "HB", "EU", "14", "28", "287", 8},
    {"OE", "OE", "EU", "15", "28", "206", 8},   {"ES", "ES", "EU", "15", "29", "52", 6},
    {"YL", "YL", "EU", "15", "29", "145", 6},   {"LY", "LY", "EU", "15", "29", "146", 6},
    {"4X", "4X", "AS", "20", "39", "336", 4},   {"TA", "TA", "EU", "20", "39", "390", 5},
    {"K", "K", "NA", "05", "08", "291", 45},    {"W", "K", "NA", "05", "08", "291", 45},
    {"N", "K", "NA", "04", "07", "291", 25},    {"AA", "K", "NA", "03", "06", "291", 10},
    {"VE", "VE", "NA", "05", "09", "1", 15},    {"XE", "XE", "NA", "06", "10", "50", 5},
    {"KP4", "KP4", "NA", "08", "11", "202", 3}, {"PY", "PY", "SA", "11", "15", "108", 12},
    {"LU", "LU", "SA", "13", "14", "100", 8},   {"CE", "CE", "SA", "12", "14", "112", 5},
    {"JA", "JA", "AS", "25", "45", "339", 25},  {"JH", "JA", "AS", "25", "45", "339", 10},
    {"BY", "BY", "AS", "24", "44", "318", 8},   {"HL", "HL", "AS", "25", "44", "137", 6},
    {"VU", "VU", "AS", "22", "41", "324", 5},   {"UN", "UN", "AS", "17", "30", "130", 5},
    {"4L", "4L", "AS", "21", "29", "75", 3},    {"EX", "EX", "AS", "17", "30", "135", 2},
    {"VK", "VK", "OC", "30", "59", "150", 8},   {"ZL", "ZL", "OC", "32", "60", "170", 5},
    {"KH6", "KH6", "OC", "31", "61", "110", 3}, {"YB", "YB", "OC", "28", "51", "327", 4},
    {"ZS", "ZS", "AF", "38", "57", "462", 5},   {"CN", "CN", "AF", "33", "37", "446", 4},
    {"5B", "5B", "AS", "20", "39", "215", 3},   {"SV", "SV", "EU", "20", "28", "236", 8},
    {"EA8", "EA8", "AF", "33", "36", "29", 5},  {"CT", "CT", "EU", "14", "37", "272", 6},
    {"D2", "D2", "AF", "36", "52", "401", 1},   {"3B8", "3B8", "AF", "39", "53", "165", 1},
    {"VP8", "VP8", "SA", "13", "73", "141", 1}, {"A6", "A6", "AS", "21", "39", "391", 2},
};

// A frequency is drawn as Low plus a part of Width: for "14", a draw of 0.5 gives 14.0 + 0.5 *
// 0.35 = 14.175. DigiBand is the band as a number, which Fill stores beside the exact frequency.
struct Band {
    const char* Mhz;
    double Low; // MHz
    double Width;
    double DigiBand;
    int Weight;
};

constexpr Band kBands[] = {
    {"1.8", 1.81, 0.19, 1.8, 3}, {"3.5", 3.5, 0.3, 3.5, 10},  {"7", 7.0, 0.2, 7, 18},
    {"10", 10.1, 0.05, 10, 6},   {"14", 14.0, 0.35, 14, 25},  {"18", 18.068, 0.1, 18, 6},
    {"21", 21.0, 0.45, 21, 12},  {"24", 24.89, 0.1, 24, 4},   {"28", 28.0, 1.7, 28, 10},
    {"50", 50.0, 4.0, 50, 3},    {"144", 144.0, 2.0, 144, 3}, {"432", 432.0, 8.0, 432, 1},
};

// Sent is used for both the sent and the received report.
struct Mode {
    const char* Name;
    const char* Sent;
    int Weight;
};

// The weights add up to 100, so each is a percentage: 30 of 100 contacts are CW on average.
constexpr Mode kModes[] = {{"CW", "599", 30},  {"SSB", "59", 30},   {"FT8", "-10", 25}, {"FT4", "-05", 5},
                           {"RTTY", "599", 4}, {"PSK31", "599", 3}, {"FM", "59", 2},    {"AM", "59", 1}};

// UTF-8 text with Cyrillic and accented letters among the plain names, so the logs are not pure
// ASCII.
const char* const kNames[] = {
    "Ivan",  "Sergey", "Alex", "Vladimir", "Nikolay", "Oleg",   "Igor", "Yuri",  "Иван",   "Сергей", "Пётр",
    "Олег",  "John",   "Mike", "Bob",      "Jim",     "Dave",   "Hans", "Klaus", "Jürgen", "Pierre", "Jean",
    "Marco", "Luigi",  "José", "Jan",      "Piotr",   "Tomasz", "Taro", "Hiro",  "Carlos", "Paulo",  "Ahmed"};
const char* const kQths[] = {"Moscow",       "Kiev",        "Minsk",    "Berlin",    "Hamburg", "London",
                             "Paris",        "Rome",        "Madrid",   "Warsaw",    "Prague",  "Budapest",
                             "Tokyo",        "Osaka",       "New York", "Boston",    "Chicago", "Denver",
                             "Sydney",       "Auckland",    "Rio",      "Cape Town", "Москва",  "Самара",
                             "Екатеринбург", "Новосибирск", "Ёлкино",   "Helsinki"};
// One note holds a line break, which gives Fill's short note something to flatten.
const char* const kNotes[] = {"Nice signal", "Weak, QSB",      "Old friend\r\nQSL via bureau",
                              "Contest QSO", "Portable, SOTA", "QRP 5 W",
                              "Long path",   "Первая связь",   "Pileup, split up 2"};

// Entries are drawn with equal chance, so repeats act as weights: T comes up 3 times in 10, F 4
// times, and P, Q and N once each. The callers draw with Pick(10), which must match the number of
// entries.
constexpr char kQslStates[] = {'T', 'T', 'T', 'P', 'Q', 'F', 'F', 'F', 'F', 'N'};

// Makes a distribution over the indexes of an array, weighted by each item's Weight. N is deduced
// from the array, so a table can grow without a change here.
template <typename T, std::size_t N> std::discrete_distribution<std::size_t> WeightsOf(const T (&items)[N]) {
    std::array<int, N> weights{};
    for (std::size_t i = 0; i < N; ++i)
        weights[i] = items[i].Weight;
    return std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
}

// The random draws of a generated log: weighted territories, bands and modes,
// dates over 25 years, all from one seed.
class Draws {
public:
    // The same seed repeats the same draws with the same build. The standard fixes the engine's
    // sequence, but leaves the algorithms of the distributions to the library.
    explicit Draws(unsigned seed) : random_(seed) {}

    const Territory& NextTerritory() { return kTerritories[territories_(random_)]; }
    const Band& NextBand() { return kBands[bands_(random_)]; }
    const Mode& NextMode() { return kModes[modes_(random_)]; }
    // Gives 0 to n - 1; n must be above zero. The remainder favours low values slightly, which
    // does not matter for such small ranges.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    double Unit() { return unit_(random_); }
    // The + 1 lets the last day be drawn too: kDays is 9131, so the offset runs from 0 to 9131.
    QDate Date() { return kFirst.addDays(Pick(kDays + 1)); }

private:
    // Must stay above kDays, which is initialized from it.
    static inline const QDate kFirst{2000, 1, 1};
    static inline const int kDays = static_cast<int>(kFirst.daysTo(QDate(2024, 12, 31)));

    std::mt19937 random_;
    std::discrete_distribution<std::size_t> territories_ = WeightsOf(kTerritories);
    std::discrete_distribution<std::size_t> bands_ = WeightsOf(kBands);
    std::discrete_distribution<std::size_t> modes_ = WeightsOf(kModes);
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

// Lets a unique_ptr finalize the statement on every way out of Fill, exceptions included.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Gets the SQLite handle behind a Qt connection. The type name is checked before the cast, so a
// missing driver or another database raises an error. The handle stays the property of the
// connection and must not be closed here.
sqlite3* HandleOf(QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("The log generator needs an open SQLite connection"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Throws with the connection's last message when a call did not return the expected code. It has
// to follow the call directly, before another one on the same connection replaces the message.
void Check(sqlite3* db, int rc, int expected) {
    if (rc != expected)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The order is a contract with Fill, which binds one value per column in this sequence. A column
// added here needs its bind at the same place there; otherwise the later values move into the
// wrong columns.
const char* const kColumns[] = {
    "CallSign",         "QSODate",    "QSOTime",     "QSOBand",     "QSOMode",  "QSOReportSent",
    "QSOReportRecived", "OMName",     "OMQTH",       "State",       "Grid",     "IOTA",
    "QSLManager",       "QSLSent",    "QSLSentAdv",  "QSLSentDate", "QSLRec",   "QSLRecDate",
    "MainPrefix",       "DXCCPrefix", "QSOAddInfo",  "ShortNote",   "DigiBand", "Continent",
    "QSLReceQSLcc",     "LoTWRec",    "LoTWRecDate", "LoTWSent",    "Call",     "WPX",
    "CQZone",           "ITUZone",    "ValidDX",     "DXCC",        "USERS",    "ManualSet",
    "Marker",           "NoCalcDXCC"};

// Binds the values of one contact from left to right. A new Row is made for each contact, which
// starts the parameter index again; it is raised before each bind because SQLite counts from 1.
class Row {
public:
    explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
    void Text(const std::string& value) {
        // SQLite copies the text, since many callers pass temporaries that are gone before the
        // statement is stepped.
        sqlite3_bind_text(statement_, ++index_, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    // A NULL takes up a parameter as well, so the index moves on in both cases.
    void TextOrNull(bool present, const std::string& value) {
        if (present)
            Text(value);
        else
            sqlite3_bind_null(statement_, ++index_);
    }
    void Int(int value) { sqlite3_bind_int(statement_, ++index_, value); }
    void Double(double value) { sqlite3_bind_double(statement_, ++index_, value); }

private:
    sqlite3_stmt* statement_;
    int index_ = 0;
};

} // namespace

// Adds count generated contacts to an existing table. A count of 0 commits an empty transaction.
void LogGenerator::Fill(QSqlDatabase& db, const QString& table, int count, unsigned seed) {
    sqlite3* handle = HandleOf(db);
    QStringList columns;
    QStringList placeholders;
    for (const char* column : kColumns) {
        columns << SqlIdentifier::Quote(QString::fromLatin1(column));
        placeholders << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(SqlIdentifier::Quote(table), columns.join(','), placeholders.join(','))
                               .toUtf8();
    // The raw pointer goes into its owner only after the check; when preparing fails, SQLite
    // leaves it null and there is nothing to finalize.
    sqlite3_stmt* raw = nullptr;
    Check(handle, sqlite3_prepare_v2(handle, sql.constData(), -1, &raw, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);

    // The contacts depend on the order and number of draws as well as on the seed. Adding,
    // removing or moving a draw below changes what follows it in every generated log.
    Draws draw(seed);

    // Begun outside the try block: when the connection is already in a transaction this fails, and
    // the caller's transaction is not rolled back. A single transaction also spares a commit for
    // each row.
    Check(handle, sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        for (int i = 0; i < count; ++i) {
            const Territory& territory = draw.NextTerritory();
            const Band& band = draw.NextBand();
            const Mode& mode = draw.NextMode();
            std::string base = territory.Prefix;
            // A prefix that already ends in a digit gets no other. "DL" may become "DL5", "UA9"
            // stays, and "9A" gets one because its last character is a letter.
            const bool digitInPrefix = std::isdigit(static_cast<unsigned char>(base.back()));
            if (!digitInPrefix)
                base += static_cast<char>('0' + draw.Pick(10));
            // Taken before the suffix letters are added. For "DL5AB/P", wpx is "DL5", base is
            // "DL5AB" and call is the whole; about one contact in 40 is portable.
            const std::string wpx = base;
            const int letters = 1 + draw.Pick(3);
            for (int l = 0; l < letters; ++l)
                base += static_cast<char>('A' + draw.Pick(26));
            const bool portable = draw.Pick(40) == 0;
            const std::string call = portable ? base + "/P" : base;

            const QDate date = draw.Date();
            const std::string dateText = date.toString(Qt::ISODate).toStdString();
            // Five characters and the closing zero.
            char time[6];
            std::snprintf(time, sizeof time, "%02d:%02d", draw.Pick(24), draw.Pick(60));
            char frequency[16];
            std::snprintf(frequency, sizeof frequency, "%.3f", band.Low + draw.Unit() * band.Width);

            const char qslSent = kQslStates[draw.Pick(10)];
            // About three contacts in ten. Each confirmation flag is drawn by itself, so any mix
            // of them can occur.
            const bool qslRec = draw.Unit() < 0.3;
            const bool eqsl = draw.Unit() < 0.2;
            const bool lotw = draw.Unit() < 0.25;
            const bool lotwSent = draw.Unit() < 0.6;
            const bool hasNote = draw.Pick(8) == 0;
            const std::string note = hasNote ? kNotes[draw.Pick(std::size(kNotes))] : "";
            // The short note is kept to one line. Each CR and LF becomes a space of its own, so
            // "Old friend\r\nQSL via bureau" gets two spaces in the middle.
            std::string shortNote = note;
            for (char& c : shortNote)
                if (c == '\r' || c == '\n')
                    c = ' ';
            // One date, 20 to 419 days after the contact, serves for the card sent, the card
            // received and the LoTW confirmation. It can lie past 2024: a contact of 2024-12-31
            // reaches 2026-02-23 at most.
            const std::string later = date.addDays(20 + draw.Pick(400)).toString(Qt::ISODate).toStdString();
            // A six-character locator such as "KO85ab" with its closing zero: two letters A to R,
            // two digits, two letters a to x.
            char grid[7];
            std::snprintf(grid, sizeof grid, "%c%c%d%d%c%c", 'A' + draw.Pick(18), 'A' + draw.Pick(18),
                          draw.Pick(10), draw.Pick(10), 'a' + draw.Pick(24), 'a' + draw.Pick(24));

            // From here on each call fills the next column of kColumns, so the calls cannot be
            // reordered on their own.
            Row row(statement.get());
            row.Text(call);
            row.Text(dateText);
            row.Text(time);
            row.Text(frequency);
            row.Text(mode.Name);
            row.Text(mode.Sent);
            row.Text(mode.Sent);
            row.Text(kNames[draw.Pick(std::size(kNames))]);
            row.Text(kQths[draw.Pick(std::size(kQths))]);
            // The value is drawn even when NULL is bound, because arguments are evaluated before
            // the call. The number of draws is therefore the same whichever way the test goes.
            row.TextOrNull(draw.Pick(4) == 0, std::to_string(1 + draw.Pick(99)));
            row.TextOrNull(draw.Pick(3) != 0, grid);
            row.TextOrNull(draw.Pick(30) == 0, "EU-" + std::to_string(1 + draw.Pick(190)));
            row.TextOrNull(draw.Pick(20) == 0, std::string("W3HNK"));
            // Flags are stored as -1 for true and 0 for false. Only the state T counts as sent;
            // the letter itself goes into the next column, and the sent date is filled for T
            // alone.
            row.Int(qslSent == 'T' ? -1 : 0);
            row.Text(std::string(1, qslSent));
            row.TextOrNull(qslSent == 'T', later);
            row.Int(qslRec ? -1 : 0);
            row.TextOrNull(qslRec, later);
            row.Text(territory.DxccPrefix);
            row.Text(territory.DxccPrefix);
            row.TextOrNull(hasNote, note);
            row.Text(shortNote);
            row.Double(band.DigiBand);
            row.Text(territory.Continent);
            row.Int(eqsl ? -1 : 0);
            row.Int(lotw ? -1 : 0);
            row.TextOrNull(lotw, later);
            row.Int(lotwSent ? -1 : 0);
            // The call without "/P"; the first column holds it as it was worked.
            row.Text(base);
            row.Text(wpx);
            row.Text(territory.CqZone);
            row.Text(territory.ItuZone);
            row.Int(-1);
            row.Text(territory.Dxcc);
            // One letter for each electronic confirmation: both give "LE", LoTW alone "L", the
            // other "E", and none gives empty text. A paper card is not shown here.
            row.Text(lotw ? (eqsl ? "LE" : "L") : (eqsl ? "E" : ""));
            row.Int(0);
            row.Int(draw.Pick(50) == 0 ? 1 : 0);
            row.Int(0);
            // An INSERT that returns no rows ends with SQLITE_DONE; any other result throws and
            // leads to the rollback below.
            Check(handle, sqlite3_step(statement.get()), SQLITE_DONE);
            // Makes the statement ready for the next contact. Old bindings survive a reset, which
            // does no harm because each contact binds every column again.
            sqlite3_reset(statement.get());
        }
        // Inside the try block, so a commit that fails is rolled back as well.
        Check(handle, sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    } catch (...) {
        // The result is ignored so that the first error is the one passed on.
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Draws from the same tables and with the same chances as Fill, but returns the contacts in
// memory. After the frequency the draws come in another order, so the same seed does not give the
// same contacts as Fill. Fields that are not assigned here keep the defaults of QsoRecord.
std::vector<QsoRecord> LogGenerator::Records(int count, unsigned seed) {
    Draws draw(seed);

    std::vector<QsoRecord> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Territory& territory = draw.NextTerritory();
        const Band& band = draw.NextBand();
        const Mode& mode = draw.NextMode();
        QString call = QString::fromLatin1(territory.Prefix);
        // Same rule as in Fill: a digit is added only when the prefix does not end in one.
        if (!call.back().isDigit())
            call += QChar('0' + draw.Pick(10));
        const int letters = 1 + draw.Pick(3);
        for (int l = 0; l < letters; ++l)
            call += QChar('A' + draw.Pick(26));
        if (draw.Pick(40) == 0)
            call += QStringLiteral("/P");

        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = draw.Date();
        qso.QSOTime = QStringLiteral("%1:%2")
                          .arg(draw.Pick(24), 2, 10, QChar('0'))
                          .arg(draw.Pick(60), 2, 10, QChar('0'));
        // Always three decimals, as in Fill: 14.175, or 7.000 at the lower edge.
        qso.QSOBand = QString::number(band.Low + draw.Unit() * band.Width, 'f', 3);
        qso.QSOMode = QString::fromLatin1(mode.Name);
        qso.QSOReportSent = QString::fromLatin1(mode.Sent);
        qso.QSOReportRecived = QString::fromLatin1(mode.Sent);
        // Names, towns and notes need fromUtf8 because of their Cyrillic and accented letters; the
        // other tables are plain ASCII, where fromLatin1 is enough.
        qso.OMName = QString::fromUtf8(kNames[draw.Pick(std::size(kNames))]);
        qso.OMQTH = QString::fromUtf8(kQths[draw.Pick(std::size(kQths))]);
        // The value is drawn only when the test passes, so here the number of draws varies from
        // contact to contact.
        if (draw.Pick(4) == 0)
            qso.State = QString::number(1 + draw.Pick(99));
        if (draw.Pick(3) != 0)
            qso.Grid = QStringLiteral("%1%2%3%4%5%6")
                           .arg(QChar('A' + draw.Pick(18)))
                           .arg(QChar('A' + draw.Pick(18)))
                           .arg(draw.Pick(10))
                           .arg(draw.Pick(10))
                           .arg(QChar('a' + draw.Pick(24)))
                           .arg(QChar('a' + draw.Pick(24)));
        if (draw.Pick(30) == 0)
            qso.IOTA = QStringLiteral("EU-%1").arg(1 + draw.Pick(190));
        const QChar qslSent = QLatin1Char(kQslStates[draw.Pick(10)]);
        qso.QSLSentAdv = QString(qslSent);
        // Drawn for every contact, even when none of the three dates below uses it.
        const QDate later = qso.QSODate.addDays(20 + draw.Pick(400));
        if (qslSent == QLatin1Char('T'))
            qso.QSLSentDate = later;
        // The flag is set first and then decides whether its date is filled; a contact without a
        // card keeps the default date.
        qso.QSLRec = draw.Unit() < 0.3;
        if (qso.QSLRec)
            qso.QSLRecDate = later;
        qso.QSLReceQSLcc = draw.Unit() < 0.2;
        qso.LoTWRec = draw.Unit() < 0.25;
        if (qso.LoTWRec)
            qso.LoTWRecDate = later;
        qso.LoTWSent = draw.Unit() < 0.6;
        if (draw.Pick(8) == 0)
            qso.QSOAddInfo = QString::fromUtf8(kNotes[draw.Pick(std::size(kNotes))]);
        qso.MainPrefix = QString::fromLatin1(territory.DxccPrefix);
        qso.DXCCPrefix = QString::fromLatin1(territory.DxccPrefix);
        qso.Continent = QString::fromLatin1(territory.Continent);
        qso.CQZone = QString::fromLatin1(territory.CqZone);
        qso.ITUZone = QString::fromLatin1(territory.ItuZone);
        qso.DXCC = QString::fromLatin1(territory.Dxcc);
        qso.ValidDX = true;
        qso.Marker = draw.Pick(50) == 0 ? 1 : 0;
        rows.push_back(std::move(qso));
    }
    return rows;
}
