#include "platform/TextCodec.h"

#include <gtest/gtest.h>

// The code page maps every byte to one character, Russian and Ukrainian
// letters included, whatever else the bytes might read as.
TEST(TextCodec, DecodeCodePage) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"W1AW 599", "W1AW 599"},
        {"\xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0", "Александр"},
        {"\xA8\xEB\xEA\xE8\xED\xEE \xB8", "Ёлкино ё"},
        {"\xA5\xB4\xB2\xB3\xAF\xBF\xAA\xBA", "ҐґІіЇїЄє"},
        // Valid UTF-8 ("и") still reads as the code page's "Рё".
        {"\xD0\xB8", "Рё"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(TextCodec::DecodeCodePage(bytes), QString::fromUtf8(text)) << text;
        EXPECT_EQ(TextCodec::DecodeCodePage(bytes).size(), bytes.size());
    }
    const TextCodec::Decoded decoded = TextCodec::Decode("\xCA\xE8\xBF\xE2");
    EXPECT_EQ(decoded.form, TextCodec::Form::CodePage);
    EXPECT_EQ(decoded.text, QString::fromUtf8("Київ"));
}
