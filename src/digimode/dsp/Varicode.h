#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// PSK31's published variable-length code for the 128 ASCII characters: every
// pattern starts and ends with 1 and holds no "00", so two zero bits end a character.
namespace Varicode {

// The pattern of c as '0'/'1' text; empty for codes above 127.
std::string_view Bits(unsigned char c);

} // namespace Varicode

// Turns the received bit stream back into characters.
class VaricodeDecoder {
public:
    // The character that a second zero bit completes, if any.
    std::optional<char> PushBit(int bit);

private:
    uint32_t code_ = 0;
};
