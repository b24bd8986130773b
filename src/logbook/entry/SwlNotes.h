#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The listener's notes (SWL.dat): one note per line, lines that begin with a
// two-digit UTC hour ("00" .. "23") being the schedule of that hour.
namespace SwlNotes {

// Rows of the lines that belong to the hour ("14"), in order.
QList<int> HourLines(const QStringList& lines, const QString& utcHour);

// A selected run of more than two digits is a frequency in kHz: the rig's
// frequency in Hz; anything else tunes nothing.
std::optional<qint64> SelectedFrequencyHz(const QString& selected);

// The notes of the file, empty when there is none; a file from Windows may be in its code page.
QStringList Load(const QString& path);
// Replaces the file; false when it could not be written.
bool Save(const QString& path, const QStringList& lines);

} // namespace SwlNotes
