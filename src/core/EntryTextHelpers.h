#pragma once

#include <QString>

// Text clean-up for entry fields: letters typed with the Russian keyboard
// layout mapped back to the Latin keys, capitalisation of names and places,
// Cyrillic transliteration and the report step. Pure functions, so every
// window's fields share the same rules; src/app/EntryFieldHelpers applies
// them to line edits.

// A field's text with its caret position.
struct EditedText {
    QString Text;
    int Cursor = 0;
};

// Upper-cases the text and replaces letters of the Russian layout by the Latin
// key in the same place; the Russian-layout "." stays ".".
QString FixRussianLayoutText(const QString& text);

// The same for the call-sign field, where the Russian-layout "." (the key that
// carries "/" in the Latin layout) and any "." become "/".
QString FixRussianLayoutButtonText(const QString& text);

// Field forms of the above; the caret stays where it was.
EditedText FixRussianLayoutEdit(const QString& text, int cursor);
EditedText FixRussianLayoutDxEdit(const QString& text, int cursor);
EditedText FixRussianLayoutDxButtonEdit(const QString& text, int cursor);

// Lower-cases the text and upper-cases the first letter of every word (words
// are separated by blank, "-" and "."); blanks at both ends are trimmed, but a
// trailing blank is kept so typing can go on after it. Empty text is left alone.
EditedText CapitalizeEdit(const QString& text, int cursor);

// CapitalizeEdit that writes Russian place abbreviations ("пос", "г", "р-н", ...)
// in lower case.
EditedText CapitalizeQthEdit(const QString& text, int cursor);

// Latin transliteration of Russian letters; other characters pass unchanged.
QString TransliterateCyrillic(const QString& text);

enum class RstDirection { Up = 0, Down = 1 };

// Steps the strength of a report ("599" down gives "589"); readability is kept
// in 1..5, strength and tone in 1..9. Only the first three characters count.
// Reports shorter than two characters come back unchanged.
QString StepRst(const QString& report, RstDirection direction);

// The keyboard layout the Name and QTH fields type in: as the system gives
// the keys, or every key of the other alphabet mapped to the one in the same
// place of the keyboard.
enum class TypingLayout { AsTyped = 0, Latin = 1, Cyrillic = 2 };

// A word typed in the wrong keyboard layout, re-typed in the other: Latin keys
// become the Cyrillic letters in their place, else Cyrillic letters the Latin
// keys; other characters stay. The first character comes out upper case.
QString SwapKeyboardLayout(const QString& text);

// A key's text as it lands in a field typing in the layout.
QString MapTypedText(const QString& text, TypingLayout layout);

// Whether a key's text is a letter key of either layout (a suggestion look-up
// follows it); digits and control keys are not.
bool IsLayoutKeyText(const QString& text);
