#include "core/EntryTextHelpers.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class EntryTextHelpers : public ::testing::Test {
protected:
    TestEnvironment env_;
};

struct LayoutCase {
    const char* typed;
    const char* plain;
    const char* call;
};

TEST_F(EntryTextHelpers, RussianLayoutMapsToLatinKeys) {
    const LayoutCase cases[] = {
        {"ЙЙ1ЙЙ", "QQ1QQ", "QQ1QQ"},
        {"ЙЙ1ЙЙ.З", "QQ1QQ.P", "QQ1QQ/P"},
        {"ц", "W", "W"},
        {"qq1", "QQ1", "QQ1"},
        {"хъжэбю", "[];',.", "[];',."},
        {"фывапролдж", "ASDFGHJKL;", "ASDFGHJKL;"},
        {"ячсмить", "ZXCVBNM", "ZXCVBNM"},
        {"qq1qq.p", "QQ1QQ.P", "QQ1QQ/P"},
        {"ё1", "Ё1", "Ё1"},
        {"", "", ""},
    };
    for (const LayoutCase& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(FixRussianLayoutText(typed), QString::fromUtf8(c.plain)) << c.typed;
        EXPECT_EQ(FixRussianLayoutButtonText(typed), QString::fromUtf8(c.call)) << c.typed;
    }
}

TEST_F(EntryTextHelpers, LayoutFixKeepsCaretAndLongTexts) {
    const QString longText(300, QChar(u'й'));
    const EditedText plain = FixRussianLayoutEdit(longText, 120);
    EXPECT_EQ(plain.Text, QString(300, 'Q'));
    EXPECT_EQ(plain.Cursor, 120);
    const EditedText call = FixRussianLayoutDxButtonEdit(QString::fromUtf8("ЙЙ1ЙЙ.З"), 3);
    EXPECT_EQ(call.Text, "QQ1QQ/P");
    EXPECT_EQ(call.Cursor, 3);
    EXPECT_EQ(FixRussianLayoutDxEdit("ab.", 1).Text, "AB.");
}

struct CapitalCase {
    const char* text;
    const char* name;
    const char* qth;
};

TEST_F(EntryTextHelpers, CapitalizesWordsAndPlaceAbbreviations) {
    const CapitalCase cases[] = {
        {"ivanovo", "Ivanovo", "Ivanovo"},
        {"ivanovo ", "Ivanovo ", "Ivanovo "},
        {"st.petersburg", "St.Petersburg", "St.Petersburg"},
        {"IVAN-PETR", "Ivan-Petr", "Ivan-Petr"},
        {"  john  ", "John ", "John "},
        {"пос. Лесной", "Пос. Лесной", "пос. Лесной"},
        {"Лесной Пос. ", "Лесной Пос. ", "Лесной пос. "},
        {"г Москва", "Г Москва", "г Москва"},
        {"дер Ивановка р-н Тверской", "Дер Ивановка Р-Н Тверской", "дер Ивановка р-н Тверской"},
        {"о-в Кижи", "О-В Кижи", "о-в Кижи"},
        {"Kiji Isl.", "Kiji Isl.", "Kiji isl."},
        {"10 km nr Minsk", "10 Km Nr Minsk", "10 km nr Minsk"},
        {"Гора", "Гора", "Гора"},
        {"", "", ""},
    };
    for (const CapitalCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CapitalizeEdit(text, 0).Text, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(CapitalizeQthEdit(text, 0).Text, QString::fromUtf8(c.qth)) << c.text;
    }
}

TEST_F(EntryTextHelpers, CapitalizeKeepsCaretInsideTheText) {
    EXPECT_EQ(CapitalizeEdit("ivan", 2).Cursor, 2);
    EXPECT_EQ(CapitalizeEdit("ivan ", 5).Cursor, 5);
    // Trimmed leading blanks shorten the text; the caret stays inside it.
    EXPECT_EQ(CapitalizeEdit("   ivan", 7).Cursor, 4);
}

TEST_F(EntryTextHelpers, TransliteratesCyrillic) {
    const std::pair<const char*, const char*> cases[] = {
        {"Щёлково", "Shchyolkovo"},       {"Подъезд", "Pod'ezd"},   {"Юрий Ёлкин", "Yuriy Yolkin"},
        {"ЖЦЧШХ", "ZhTsChShKh"},          {"Тверь Ыъ", "Tver' Y'"}, {"Эра, я", "Era, ya"},
        {"QQ1QQ 14.025", "QQ1QQ 14.025"},
    };
    for (const auto& [text, latin] : cases)
        EXPECT_EQ(TransliterateCyrillic(QString::fromUtf8(text)), QString::fromUtf8(latin)) << text;
}

struct RstCase {
    const char* report;
    RstDirection direction;
    const char* stepped;
};

TEST_F(EntryTextHelpers, StepsReportStrength) {
    const RstCase cases[] = {
        {"599", RstDirection::Up, "599"},   {"599", RstDirection::Down, "589"},
        {"579", RstDirection::Down, "569"}, {"569", RstDirection::Down, "559"},
        {"09", RstDirection::Up, "19"},     {"59", RstDirection::Up, "59"},
        {"51", RstDirection::Down, "51"},   {"79", RstDirection::Down, "58"},
        {"590", RstDirection::Up, "591"},   {"59905", RstDirection::Down, "589"},
        {"5A9", RstDirection::Up, "599"},   {"5", RstDirection::Up, "5"},
    };
    for (const RstCase& c : cases)
        EXPECT_EQ(StepRst(c.report, c.direction), QString(c.stepped)) << c.report;
}

} // namespace

namespace {

TEST(KeyboardLayoutSwap, AWordTypedInTheWrongLayoutIsReTypedInTheOther) {
    const std::pair<const char*, const char*> cases[] = {
        {"Vjcrdf", "Москва"},
        {"ьщыещкщ", "Mostoro"},
        // "." is a Latin key first: the upper-case Cyrillic letter on it.
        {"vjcrdf.", "МоскваЮ"},
        {"ghbdtn 73", "Привет 73"},
        {"[fhmrjd", "Харьков"},
        {"", ""},
    };
    for (const auto& [typed, swapped] : cases)
        EXPECT_EQ(SwapKeyboardLayout(QString::fromUtf8(typed)), QString::fromUtf8(swapped)) << typed;
}

TEST(KeyboardLayoutSwap, TypedKeysLandInTheFieldsLayout) {
    struct Case {
        const char* typed;
        TypingLayout layout;
        const char* lands;
    };
    const Case cases[] = {
        {"b", TypingLayout::Cyrillic, "и"}, {"B", TypingLayout::Cyrillic, "И"},
        {";", TypingLayout::Cyrillic, "ж"}, {"5", TypingLayout::Cyrillic, "5"},
        {".", TypingLayout::Cyrillic, "ю"}, {"/", TypingLayout::Cyrillic, "."},
        {"и", TypingLayout::Cyrillic, "и"}, {"и", TypingLayout::Latin, "b"},
        {"Ж", TypingLayout::Latin, ";"},    {"b", TypingLayout::Latin, "b"},
        {"b", TypingLayout::AsTyped, "b"},  {"и", TypingLayout::AsTyped, "и"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapTypedText(QString::fromUtf8(c.typed), c.layout), QString::fromUtf8(c.lands)) << c.typed;
}

TEST(KeyboardLayoutSwap, LetterKeysOfEitherLayoutStartASuggestionLookUp) {
    for (const char* key : {"a", "Z", "[", "'", ".", "я", "Ъ"})
        EXPECT_TRUE(IsLayoutKeyText(QString::fromUtf8(key))) << key;
    // Digits (the keypad's too), blanks and the key of "ё" are not in the tables.
    for (const char* key : {"1", "9", " ", "", "ab", "-", "\t", "Ё"})
        EXPECT_FALSE(IsLayoutKeyText(QString::fromUtf8(key))) << key;
}

} // namespace
