#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

class QDate;
class QsoRowView;
struct QsoRecord;

// The columns the contest reports write (call, date, time, frequency, band,
// mode, both reports, note), read from a stored row into qso; its other
// fields are left as they are.
void ReadContestRowFields(const QsoRowView& row, QsoRecord& qso);

// The contest columns of rows read on one thread, kept as the engine's UTF-8
// bytes in one buffer, made into records on another: the reading thread
// copies bytes and makes no string of its own.
class ContestRowBytes {
public:
    explicit ContestRowBytes(std::size_t rows = 0);
    void Add(const QsoRowView& row);
    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    // The rows as ReadContestRowFields reads them into empty records.
    std::vector<QsoRecord> Records() const;

private:
    static constexpr std::size_t kTexts = 7;
    struct Row {
        qint64 Day = 0;
        double DigiBand = 0;
        std::array<qsizetype, kTexts> Ends{}; // where each text ends in text_
    };
    QByteArray text_;
    std::vector<Row> rows_;
};

// A contact's date as the reports write it: "yyyy-mm-dd", or "yymmdd" with
// shortYear; empty for no date. Written digit by digit, as a report of a
// large log formats a million of them.
QString ContestDate(const QDate& date, bool shortYear);

// Whether every character is printable ASCII (blank to "~"): the contest
// report formats are ASCII text.
bool IsPrintableAscii(QStringView text);

// Why a value cannot stand in a line of a contest report, named for the
// operator: "a tab", "a line break", "a control character" or "a character
// outside ASCII" in it; empty when every character is printable ASCII.
QString CharacterFault(const QString& value);

// The text in printable ASCII: Russian letters transliterated, accents taken
// off Latin letters; nullopt when a character has no such form.
std::optional<QString> AsciiTransliteration(const QString& text);
