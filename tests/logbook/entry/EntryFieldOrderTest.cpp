// The operator's field order through a real settings file.
#include "logbook/entry/EntryFieldOrder.h"
#include "TestEnvironment.h"
#include "data/settings/TIni.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Field = EntryFieldOrder::Field;

const QString kSection = QStringLiteral("NewQSOPanel");

QList<Field> Designed() {
    return {{"Calling", "Callsign", true},
            {"Name", "Name", true},
            {"mGrid", "Grid", true},
            {"SQLVia", "QSL via", true},
            {"IOTA", "IOTA", true}};
}

QStringList Names(const QList<Field>& order) {
    QStringList names;
    for (const Field& field : order)
        names << field.Name + (field.TabStop ? "" : "-");
    return names;
}

class EntryFieldOrderTest : public ::testing::Test {
protected:
    void SetUp() override { file_.SetFilename(QStringLiteral("TabSettings")); }

    TestEnvironment env_;
    TIni file_;
};

TEST_F(EntryFieldOrderTest, AnOrderSavedComesBackAfterARestart) {
    // "QSL via" dragged before "Callsign", "Grid" out of the tab order.
    const QList<Field> chosen = {{"SQLVia", "QSL via", true},
                                 {"Calling", "Callsign", true},
                                 {"Name", "Name", true},
                                 {"mGrid", "Grid", false},
                                 {"IOTA", "IOTA", true}};
    EntryFieldOrder::Save(file_, kSection, chosen);
    EXPECT_TRUE(file_.ProfilePath().endsWith("TabSettings.INI"));
    EXPECT_EQ(file_.ReadInteger(kSection, "SQLVia", 0), 0);
    EXPECT_EQ(file_.ReadInteger(kSection, "mGrid", 0), -4);

    TIni restarted;
    restarted.SetFilename(QStringLiteral("TabSettings"));
    EXPECT_EQ(Names(EntryFieldOrder::Apply(restarted, kSection, Designed())),
              QStringList({"SQLVia", "Calling", "Name", "mGrid-", "IOTA"}));
}

TEST_F(EntryFieldOrderTest, StoredValuesMarkTabStopsAndMissingKeysKeepTheDesignedPlace) {
    EXPECT_EQ(EntryFieldOrder::StoredValue(0, false), -1);
    EXPECT_EQ(EntryFieldOrder::StoredValue(0, true), 0);
    EXPECT_EQ(EntryFieldOrder::StoredValue(3, false), -4);

    // Nothing stored: the designed order, every key then present as -111.
    EXPECT_EQ(Names(EntryFieldOrder::Apply(file_, kSection, Designed())), Names(Designed()));
    EXPECT_EQ(file_.ReadInteger(kSection, "IOTA", 0), EntryFieldOrder::Missing);

    // Only two fields stored: the others keep their places, the two fill the rest in their order.
    file_.WriteInteger(kSection, "IOTA", 0);
    file_.WriteInteger(kSection, "Calling", -2);
    file_.WriteInteger(kSection, "Name", EntryFieldOrder::Missing);
    EXPECT_EQ(Names(EntryFieldOrder::Apply(file_, kSection, Designed())),
              QStringList({"IOTA", "Name", "mGrid", "SQLVia", "Calling-"}));

    // A field the file does not know (added to the panel later) keeps its place among the others.
    QList<Field> withNew = Designed();
    withNew.insert(2, {"State", "State", true});
    EntryFieldOrder::Save(file_, kSection, Designed());
    EXPECT_EQ(Names(EntryFieldOrder::Apply(file_, kSection, withNew)),
              QStringList({"Calling", "Name", "State", "mGrid", "SQLVia", "IOTA"}));
}

} // namespace
