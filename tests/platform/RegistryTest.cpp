/*
 * Stores values through Registry and reads them back, often through a second object, so that the
 * answer comes from the INI file and not from the memory of the one that wrote. The tests cover
 * awkward characters, case, typed values, deletion and two objects at work on one file. Each test
 * creates its TestEnvironment before any Registry, as the file is looked up under that
 * environment's configuration folder.
 */
#include "platform/Registry.h"
#include "TestEnvironment.h"
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    QString key;
    QString name;
    QString value;
};

// Ends in a backslash, so a subkey's name can be appended directly.
const QString kRoot = "Software\\VORNIK_Zur3\\";

// These keys, names and values hold characters that an INI reader gives a meaning to: brackets,
// equals signs, semicolons, quotes, line breaks and outer blanks. "%41" must come back as written
// and not as "A". Two entries share the key "Log", one of them with an empty name.
QList<Entry> AwkwardEntries() {
    return {
        {kRoot + "TfmEditNewQso", "UsetheSkins1_Checked", "True"},
        {kRoot + "UR/UT 2024 [home]=1\\Grid11", "Column/Order", "a=b;c"},
        {kRoot + " 50% log ", "=starts", "  padded value  "},
        {kRoot + "Log]", ";comment-like", "\"quoted\""},
        {kRoot + "Log[", "[bracketed]", "'single'"},
        {kRoot + "Log", "@at", "two\nlines\r\nand a tab\t"},
        {kRoot + "Log", "", "default value %41 stays"},
        {kRoot + QString::fromUtf8("Журнал"), QString::fromUtf8("Имя"), QString::fromUtf8("Значение ✓")},
    };
}

} // namespace

TEST(Registry, AwkwardNamesAndValuesSurviveARestart) {
    TestEnvironment env;
    {
        // The block ends this object's life before the file is read, as a restart would.
        Registry registry;
        for (const Entry& e : AwkwardEntries())
            ASSERT_TRUE(registry.WriteString(e.key, e.name, e.value)) << e.key.toStdString();
    }
    // The file stays plain INI: one section per key, nothing a reader would split.
    const IniDocument doc = IniDocument::Load(env.Config() + "vornik/registry.ini");
    // Eight entries make seven sections, because the two under "Log" share one.
    EXPECT_EQ(doc.Sections().size(), AwkwardEntries().size() - 1);

    const Registry restarted;
    for (const Entry& e : AwkwardEntries()) {
        EXPECT_TRUE(restarted.KeyExists(e.key)) << e.key.toStdString();
        EXPECT_EQ(restarted.ReadString(e.key, e.name, "<none>"), e.value)
            << e.key.toStdString() << " / " << e.name.toStdString();
    }
}

TEST(Registry, KeysAndNamesIgnoreCaseAndOuterBackslashes) {
    TestEnvironment env;
    Registry registry;
    // Written with outer backslashes and mixed case, then read without them and in lower and upper
    // case: both spellings must lead to the same key.
    registry.WriteString("\\Software\\VORNIK_Zur3\\TfmEditNewQso\\", "UsetheSkins1_Checked", "True");
    EXPECT_EQ(Registry().ReadString("SOFTWARE\\vornik_zur3\\tfmeditnewqso", "usetheskins1_checked"), "True");
}

TEST(Registry, TypedValuesRoundTrip) {
    TestEnvironment env;
    const QString key = kRoot + "FindNewPrefix";
    {
        Registry registry;
        registry.WriteInteger(key, "WindowColor", 16711680);
        registry.WriteBool(key, "ifShowBandMaster", true);
        // 0.1 has no exact binary form, and the check below asks for the identical double, so the
        // stored form may not lose digits.
        registry.WriteFloat(key, "GlobeScaleFactor", 0.1);
        // The length is needed: without it the array would end at the leading zero byte.
        registry.WriteBinary(key, "Layout", QByteArray("\x00\x01\xff", 3));
        registry.WriteDate(key, "_Date", QDate(2024, 3, 1));
        // Four bytes, half of what a stored date takes.
        registry.WriteBinary(key, "ShortDate", QByteArray(4, '\0'));
    }
    const Registry registry;
    EXPECT_EQ(registry.ReadInteger(key, "WindowColor"), 16711680);
    EXPECT_TRUE(registry.ReadBool(key, "ifShowBandMaster"));
    EXPECT_EQ(registry.ReadFloat(key, "GlobeScaleFactor"), 0.1);
    EXPECT_EQ(registry.ReadBinary(key, "Layout"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(registry.ReadDate(key, "_Date"), QDate(2024, 3, 1));
    // Another type or size counts as absent, and so does a missing value.
    EXPECT_FALSE(registry.ReadDate(key, "ShortDate").has_value());
    EXPECT_FALSE(registry.ReadDate(key, "WindowColor").has_value());
    EXPECT_FALSE(registry.ReadBinary(key, "Missing").has_value());
    // A stored bool is not converted to a number: the default 5 comes back, not 1.
    EXPECT_EQ(registry.ReadInteger(key, "ifShowBandMaster", 5), 5);
    EXPECT_EQ(registry.ReadInteger(key, "Missing", 9), 9);
}

TEST(Registry, DateZeroIsTheDayCountOrigin) {
    TestEnvironment env;
    Registry registry;
    // A date is kept as an eight-byte double that counts days from 30 December 1899. That day
    // itself is 0.0, eight zero bytes, and has to be stored like any other; 1 January 1900 is two
    // days later.
    registry.WriteDate(kRoot + "FindAwards", "_Date", QDate(1899, 12, 30));
    EXPECT_EQ(registry.ReadBinary(kRoot + "FindAwards", "_Date"), QByteArray(8, '\0'));
    registry.WriteDate(kRoot + "FindAwards", "_Date", QDate(1900, 1, 1));
    // 2.0 as a little-endian double.
    EXPECT_EQ(registry.ReadBinary(kRoot + "FindAwards", "_Date"), QByteArray::fromHex("0000000000000040"));
}

TEST(Registry, DeleteValueAndKeyWithSubkeys) {
    TestEnvironment env;
    Registry registry;
    registry.WriteString(kRoot + "UA1A", "x", "1");
    registry.WriteString(kRoot + "UA1A\\Grid11", "Width", "10");
    // "UA1AB" begins with "UA1A" but is not below it. Deleting must stop at the backslash and not
    // go by the bare prefix.
    registry.WriteString(kRoot + "UA1AB\\Grid11", "Width", "20");
    registry.WriteString(kRoot + "Other", "a", "1");
    registry.WriteString(kRoot + "Other", "b", "2");

    EXPECT_TRUE(registry.DeleteValue(kRoot + "other", "A"));
    // False tells that there was nothing left to delete.
    EXPECT_FALSE(registry.DeleteValue(kRoot + "Other", "a"));
    EXPECT_FALSE(registry.ValueExists(kRoot + "Other", "a"));
    EXPECT_TRUE(registry.ValueExists(kRoot + "Other", "b"));

    EXPECT_TRUE(registry.DeleteKey(kRoot + "ua1a"));
    const Registry reread;
    EXPECT_FALSE(reread.KeyExists(kRoot + "UA1A"));
    EXPECT_FALSE(reread.KeyExists(kRoot + "UA1A\\Grid11"));
    EXPECT_TRUE(reread.KeyExists(kRoot + "UA1AB\\Grid11"));
    // No value was written directly under this key; it exists through the keys below it.
    EXPECT_TRUE(reread.KeyExists("Software\\VORNIK_Zur3"));
}

TEST(Registry, TwoStoresOnOneFileDoNotUndoEachOther) {
    TestEnvironment env;
    Registry first;
    Registry second;
    // Reading first gives the second object a chance to remember the file as it was before x was
    // written.
    EXPECT_EQ(second.ReadString(kRoot + "A", "x", "none"), "none");
    first.WriteString(kRoot + "A", "x", "1");
    // This write has to keep the x that the first object stored meanwhile. Saving an older picture
    // of the whole file would lose it.
    second.WriteString(kRoot + "A", "y", "2");
    const Registry reread;
    EXPECT_EQ(reread.ReadString(kRoot + "A", "x"), "1");
    EXPECT_EQ(reread.ReadString(kRoot + "A", "y"), "2");
}
