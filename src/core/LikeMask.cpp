#include "core/LikeMask.h"

#include <QChar>
#include <QList>

namespace {

// Decodes UTF-8 into folded code points; a broken sequence gives U+FFFD.
void DecodeFolded(const char* text, int length, std::u32string& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(LikeMask::Fold(lead));
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(LikeMask::Fold(c));
        i += extra + 1;
    }
}

std::u32string FoldedOf(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toUcs4())
        out.push_back(LikeMask::Fold(c));
    return out;
}

} // namespace

LikeMask::LikeMask(const QString& pattern) {
    Compile(FoldedOf(pattern));
}

LikeMask LikeMask::FromUtf8(const char* text, int length) {
    LikeMask mask;
    std::u32string pattern;
    DecodeFolded(text, length, pattern);
    mask.Compile(pattern);
    return mask;
}

char32_t LikeMask::Fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const char32_t folded = QChar::toCaseFolded(c);
    return folded < 0x80 ? c : folded;
}

void LikeMask::Compile(const std::u32string& pattern) {
    tokens_.clear();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        Token token;
        if (c == U'%') {
            // Runs of '%' mean the same as one.
            if (!tokens_.empty() && tokens_.back().kind == Kind::AnyRun)
                continue;
            token.kind = Kind::AnyRun;
        } else if (c == U'_') {
            token.kind = Kind::AnyOne;
        } else if (c == U'[') {
            std::size_t j = i + 1;
            token.kind = Kind::Set;
            if (j < pattern.size() && pattern[j] == U'!') {
                token.negated = true;
                ++j;
            }
            const std::size_t first = j;
            bool closed = false;
            while (j < pattern.size()) {
                if (pattern[j] == U']' && j > first) {
                    closed = true;
                    break;
                }
                if (j + 2 < pattern.size() && pattern[j + 1] == U'-' && pattern[j + 2] != U']') {
                    token.ranges.push_back({pattern[j], pattern[j + 2]});
                    j += 3;
                } else {
                    token.ranges.push_back({pattern[j], pattern[j]});
                    ++j;
                }
            }
            if (closed) {
                i = j;
            } else {
                // An unclosed bracket is a plain character.
                token = Token{};
                token.ch = c;
            }
        } else {
            token.ch = c;
        }
        tokens_.push_back(std::move(token));
    }
}

bool LikeMask::MatchOne(const Token& token, char32_t c) const {
    switch (token.kind) {
    case Kind::Literal:
        return token.ch == c;
    case Kind::AnyOne:
        return true;
    case Kind::Set: {
        bool inSet = false;
        for (const Range& range : token.ranges)
            if (c >= range.First && c <= range.Last) {
                inSet = true;
                break;
            }
        return inSet != token.negated;
    }
    case Kind::AnyRun:
        break;
    }
    return false;
}

bool LikeMask::MatchFolded(const std::u32string& text) const {
    const std::size_t count = tokens_.size();
    const std::size_t none = count;
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t runToken = none;
    std::size_t runText = 0;
    while (t < text.size()) {
        if (p < count && tokens_[p].kind == Kind::AnyRun) {
            runToken = p++;
            runText = t;
        } else if (p < count && MatchOne(tokens_[p], text[t])) {
            ++p;
            ++t;
        } else if (runToken != none) {
            // Let the last '%' swallow one more character and try again.
            p = runToken + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < count && tokens_[p].kind == Kind::AnyRun)
        ++p;
    return p == count;
}

bool LikeMask::Matches(const QString& text) const {
    return MatchFolded(FoldedOf(text));
}

bool LikeMask::MatchesUtf8(const char* text, int length) const {
    thread_local std::u32string folded;
    DecodeFolded(text, length, folded);
    return MatchFolded(folded);
}

std::optional<QString> LikeMask::AsciiPrefix() const {
    QString prefix;
    for (const Token& token : tokens_) {
        if (token.kind != Kind::Literal)
            break;
        if (token.ch >= 0x80 || token.ch < 0x20 || token.ch == 0x7F)
            break;
        prefix += QChar(char16_t(token.ch));
    }
    if (prefix.isEmpty())
        return std::nullopt;
    return prefix;
}

QString LikeMask::PrefixUpperBound(const QString& prefix) {
    QString bound = prefix;
    bound.back() = QChar(char16_t(bound.back().unicode() + 1));
    return bound;
}
