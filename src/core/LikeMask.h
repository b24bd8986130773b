#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

// A LIKE pattern of the log filter's masks, matched the way the operator's
// masks always worked: '%' any run of characters, '_' one character, "[...]"
// one character of a set ("[A-C]", "[!0-9]" for none of them; "[%]" is a
// literal '%'), everything else literal, letters compared ignoring case
// (Cyrillic too). Registered in SQL as LIKEMASK(pattern, value), since
// SQLite's own LIKE ignores case only for ASCII.
class LikeMask {
public:
    explicit LikeMask(const QString& pattern);
    // Compiles a pattern given as UTF-8, as SQLite hands it over.
    static LikeMask FromUtf8(const char* text, int length);

    bool Matches(const QString& text) const;
    bool MatchesUtf8(const char* text, int length) const;

    // The literal start of the pattern, lower-cased, when it is plain ASCII
    // and not empty: every matching text starts with it ignoring ASCII case,
    // so a range on an indexed column can narrow the rows first.
    std::optional<QString> AsciiPrefix() const;
    // The least text above every text that starts with the prefix, in the
    // ASCII case-folding order of the text columns' NOCASE collation.
    static QString PrefixUpperBound(const QString& prefix);

    // Case folding of one character as the masks use it. A non-ASCII letter
    // never folds onto an ASCII one, matching the collation of text columns.
    static char32_t Fold(char32_t c);

private:
    struct Range {
        char32_t First;
        char32_t Last;
    };
    enum class Kind { Literal, AnyRun, AnyOne, Set };
    struct Token {
        Kind kind = Kind::Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };

    LikeMask() = default;
    void Compile(const std::u32string& pattern);
    bool MatchOne(const Token& token, char32_t c) const;
    bool MatchFolded(const std::u32string& text) const;

    std::vector<Token> tokens_;
};
