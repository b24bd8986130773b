#pragma once

#include "logbook/formats/cabrillo/CabrilloTemplate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The pure rules of one "QSO:" line: the value of each field and where the
// template puts it.
namespace CabrilloQsoLine {

// The frequency column: kHz below 50 MHz, whole MHz from 50 MHz (by the
// row's band), halves rounded to even, blanks in front up to five characters
// and never cut. nullopt when the text gives no frequency.
std::optional<QString> FrequencyText(const QString& qsoBand, double digiBand);

// The words of a report, separated by blanks and "-".
QStringList ReportWords(const QString& report);
// Word 1: the RST.
QString Rst(const QString& report);
// Words 2 to 4 joined by single blanks: the exchange.
QString Exchange(const QString& report);
// The same of words already split.
QString RstOf(const QStringList& words);
QString ExchangeOf(const QStringList& words);

// "QSO:" and 200 blanks; each shown field whose value is not blank written
// untrimmed from its start column, later fields over earlier ones; trimmed.
QString Build(const std::array<QString, CabrilloTemplate::kFields>& values, const CabrilloTemplate& layout);

} // namespace CabrilloQsoLine
