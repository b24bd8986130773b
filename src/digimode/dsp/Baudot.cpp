#include "digimode/dsp/Baudot.h"

namespace {

constexpr int kLetters = 0x1F;
constexpr int kFigures = 0x1B;
// Index = code; '\0' has no character (NUL and the two shifts).
constexpr char kLetterCase[33] = "\0E\nA SIU\rDRJNFCKTZLWHYPQOBG\0MXV\0";
constexpr char kFigureCase[33] = "\0003\n- '87\r$4\a,!:(5+)2#6019?&\0./;\0";

int Find(const char* table, char c)
{
    for (int i = 0; i < 32; ++i)
        if (table[i] == c && c != '\0')
            return i;
    return -1;
}

} // namespace

std::vector<int> BaudotEncoder::Encode(QChar qc)
{
    const char c = qc.toUpper().toLatin1();
    std::vector<int> codes;
    if (c == '\0')
        return codes;
    // Blank, CR and LF are in both cases.
    if (c == ' ' || c == '\r' || c == '\n') {
        codes.push_back(Find(kLetterCase, c));
        // Receivers that fall back to letters after a blank read the next figure right.
        if (c == ' ' && figures_ == true)
            figures_ = std::nullopt;
        return codes;
    }
    const int letter = Find(kLetterCase, c);
    const int figure = Find(kFigureCase, c);
    if (letter < 0 && figure < 0)
        return codes;
    const bool wantFigures = letter < 0;
    if (figures_ != wantFigures) {
        codes.push_back(wantFigures ? kFigures : kLetters);
        figures_ = wantFigures;
    }
    codes.push_back(wantFigures ? figure : letter);
    return codes;
}

std::optional<QChar> BaudotDecoder::Decode(int code)
{
    code &= 0x1F;
    if (code == kLetters) {
        figures_ = false;
        return std::nullopt;
    }
    if (code == kFigures) {
        figures_ = true;
        return std::nullopt;
    }
    const char c = (figures_ ? kFigureCase : kLetterCase)[code];
    // Unshift on space: senders shift to figures again after a blank.
    if (c == ' ')
        figures_ = false;
    if (c == '\0')
        return std::nullopt;
    return QChar::fromLatin1(c);
}
