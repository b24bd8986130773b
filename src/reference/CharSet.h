#pragma once

#include <cstdint>

// A set of ASCII characters as two 64-bit words; any character above 126
// counts as 127, which only "any character" sets hold.
struct CharSet {
    std::uint64_t Low = 0;
    std::uint64_t High = 0;

    static int Code(char16_t c) { return c < 127 ? static_cast<int>(c) : 127; }
    bool Contains(char16_t c) const {
        const int code = Code(c);
        return code < 64 ? (Low >> code) & 1U : (High >> (code - 64)) & 1U;
    }
    void Add(int code) {
        if (code < 64)
            Low |= std::uint64_t{1} << code;
        else
            High |= std::uint64_t{1} << (code - 64);
    }
    void AddRange(int first, int last) {
        for (int c = first; c <= last; ++c)
            Add(c);
    }
    void Unite(const CharSet& other) {
        Low |= other.Low;
        High |= other.High;
    }
    CharSet Inverted() const { return {~Low, ~High}; }
    bool Empty() const { return Low == 0 && High == 0; }
    static CharSet Any() { return {~std::uint64_t{0}, ~std::uint64_t{0}}; }

    bool operator==(const CharSet&) const = default;
};
