#pragma once

#include <QString>

// The interface language a first start takes from the keyboard layout in use.
namespace KeyboardLanguage {

// TAdm.Language for an XKB layout name ("ru", "pl", ...): the Russian,
// Belarusian, Kazakh and Ukrainian layouts give 1, Spanish 2, Czech 3,
// Polish 4, Bulgarian 6, Portuguese 7, Italian 8, any other 0.
int LanguageForLayout(const QString& xkbLayout);

// The first configured layout of the system, or an empty text.
QString ActiveLayout();

} // namespace KeyboardLanguage
