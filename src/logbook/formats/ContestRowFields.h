#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class QDate;
class QsoRowView;
struct QsoRecord;

// The columns the contest reports write (call, date, time, frequency, band,
// mode, both reports, note), read from a stored row into qso; its other
// fields are left as they are.
void ReadContestRowFields(const QsoRowView& row, QsoRecord& qso);

// A contact's date as the reports write it: "yyyy-mm-dd", or "yymmdd" with
// shortYear; empty for no date. Written digit by digit, as a report of a
// large log formats a million of them.
QString ContestDate(const QDate& date, bool shortYear);

// Whether every character is printable ASCII (blank to "~"): the contest
// report formats are ASCII text.
bool IsPrintableAscii(QStringView text);

// The text in printable ASCII: Russian letters transliterated, accents taken
// off Latin letters; nullopt when a character has no such form.
std::optional<QString> AsciiTransliteration(const QString& text);
