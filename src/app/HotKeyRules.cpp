/*
 * Decides on the count of Shift, Ctrl and Alt alone which key combinations a row may keep, puts
 * Alt in place of a refused set, and picks out the modifier of a shortcut that holds exactly one.
 */
#include "app/HotKeyRules.h"

namespace HotKeyRules {

namespace {

int ModifierCount(Qt::KeyboardModifiers modifiers) {
    int count = 0;
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        count += modifiers.testFlag(modifier) ? 1 : 0;
    return count;
}

} // namespace

// F5 has count 0, so only SaveQso refuses it; Accepted then gives Alt+F5.
bool Refused(Row row, QKeyCombination key) {
    const int count = ModifierCount(key.keyboardModifiers());
    return count >= 2 || (row == Row::SaveQso && count == 0);
}

QKeyCombination Accepted(Row row, QKeyCombination key) {
    return Refused(row, key) ? QKeyCombination(Qt::AltModifier, key.key()) : key;
}

std::optional<Qt::KeyboardModifier> SingleModifier(const QKeySequence& shortcut) {
    if (shortcut.isEmpty())
        return std::nullopt;
    // Only the first combination of a multi-part sequence is looked at.
    const Qt::KeyboardModifiers modifiers = shortcut[0].keyboardModifiers();
    if (ModifierCount(modifiers) != 1)
        return std::nullopt;
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        if (modifiers.testFlag(modifier))
            return modifier;
    return std::nullopt;
}

} // namespace HotKeyRules
