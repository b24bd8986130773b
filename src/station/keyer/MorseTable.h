#pragma once

#include <QChar>
#include <QString>

namespace MorseTable {

// The dots and dashes of a character, case folded (Latin and Cyrillic);
// empty for a blank and for characters without a pattern, which cost only
// the gap after a character.
QString Pattern(QChar c);

} // namespace MorseTable
