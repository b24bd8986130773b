#include "station/keyer/MorseTable.h"

#include <array>

namespace MorseTable {

namespace {

// Codes 32 ('  ') to 90 ('Z').
constexpr std::array<const char*, 59> kAscii = {
    "",       ".-...", "",      "-.--.",  "...-.-", "...-.",  "-.-.-", "",      "",      "",      "...-.-",
    ".-.-.",  "--..--", "-....-", ".-.-.-", "-..-.", "-----", ".----", "..---", "...--", "....-", ".....",
    "-....",  "--...", "---..", "----.", "",      "",      "",      "-...-", "",      "..--..", ".-.-",
    ".-",     "-...",  "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",    ".---",  "-.-",
    ".-..",   "--",    "-.",    "---",   ".--.",  "--.-",  ".-.",   "...",   "-",     "..-",   "...-",
    ".--",    "-..-",  "-.--",  "--..",
};

// А (U+0410) to Я (U+042F).
constexpr std::array<const char*, 32> kCyrillic = {
    ".-",   "-...", ".--",  "--.",  "-..",  ".",    "...-", "--..", "..",   ".---", "-.-",
    ".-..", "--",   "-.",   "---",  ".--.", ".-.",  "...",  "-",    "..-",  "..-.", "....",
    "-.-.", "---.", "----", "--.-", "-..-", "-.--", "-..-", "..-..", "..--", ".-.-.",
};

} // namespace

QString Pattern(QChar c) {
    const char16_t code = c.toUpper().unicode();
    if (code >= 32 && code <= 90)
        return QString::fromLatin1(kAscii[code - 32]);
    if (code >= 0x0410 && code <= 0x042F)
        return QString::fromLatin1(kCyrillic[code - 0x0410]);
    return {};
}

} // namespace MorseTable
