#pragma once

#include <QKeyCombination>
#include <QKeySequence>

#include <optional>

// Which shortcuts the hot-key window takes, and which of them can also be
// system-wide hot keys.
namespace HotKeyRules {

enum class Row { SaveQso = 1, EmptyQso = 2, ChangeRig = 3 };

// Two or more of Shift, Ctrl and Alt are refused in every row; saving a QSO
// also refuses a key without any of them.
bool Refused(Row row, QKeyCombination key);
// What the row's control keeps: a refused combination becomes Alt and the key.
QKeyCombination Accepted(Row row, QKeyCombination key);
// The one modifier of a shortcut that may become a system-wide hot key;
// nothing with none or with two or more.
std::optional<Qt::KeyboardModifier> SingleModifier(const QKeySequence& shortcut);

} // namespace HotKeyRules
