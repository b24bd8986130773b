#pragma once

#include <optional>
#include <vector>

// The IZ8BLY MFSK varicode for the 256 byte values: every code starts with 1
// and ends in two or more zeros with no 1 after them, so a 1 after two zeros
// starts the next character.
namespace MfskVaricode {

// The code of byte c, first bit first.
std::vector<int> Bits(unsigned char c);

} // namespace MfskVaricode

// Turns the received bit stream back into bytes.
class MfskVaricodeDecoder {
public:
    // The byte that the 1 after a code's closing zeros completes, if any.
    std::optional<unsigned char> PushBit(int bit);

private:
    // The bits since the last character's end behind its leading 1; nothing
    // before the first 1.
    unsigned code_ = 0;
};
