#include "widgets/GridLayoutStore.h"
#include "LogTableFixture.h"
#include "TestEnvironment.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "platform/Registry.h"
#include "widgets/GridRegistryLayout.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(GridLayoutStoreKeys, CommonAndPerLogKeys) {
    EXPECT_EQ(GridLayoutStore::CommonKey("Grid11"), "\\Software\\vornik_zur3\\Grid11");
    const struct {
        QString logName;
        QString key;
    } cases[] = {
        {"Main log", "\\Software\\vornik_zur3\\Main log\\Grid22"},
        {"UA/DL1AA", "\\Software\\vornik_zur3\\UA/DL1AA\\Grid22"},
        // One key whatever the name holds: no subkeys, no way into another log's key.
        {"A\\B", "\\Software\\vornik_zur3\\A%5CB\\Grid22"},
        {"50%", "\\Software\\vornik_zur3\\50%25\\Grid22"},
        {"A%5CB", "\\Software\\vornik_zur3\\A%255CB\\Grid22"},
        {"", "\\Software\\vornik_zur3\\%00\\Grid22"},
        {" padded ", "\\Software\\vornik_zur3\\ padded \\Grid22"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridLayoutStore::LogKey(c.logName, "Grid22"), c.key) << c.logName.toStdString();
}

// The log grid over a real log table and the previous-contacts grid over a
// small model, with their layout stores, as the main window holds them.
class Grids {
public:
    explicit Grids(const LogTableFixture& log) {
        EXPECT_TRUE(model.Open(log.Connection(), log.Table()));
        logGrid.SetLogModel(&model);
        previousModel.setColumnCount(4);
        previousGrid.setModel(&previousModel);
        store = std::make_unique<GridLayoutStore>(logLayout, previousLayout);
    }
    bool LogHidden(const char* field) const { return logGrid.isColumnHidden(model.ColumnOf(field)); }

    LogGridModel model;
    LogGridView logGrid;
    QStandardItemModel previousModel;
    QTableView previousGrid;
    GridRegistryLayout& logLayout = GridRegistryLayout::Attach(logGrid);
    GridRegistryLayout& previousLayout = GridRegistryLayout::Attach(previousGrid);
    std::unique_ptr<GridLayoutStore> store;
};

class GridLayoutStoreTest : public ::testing::Test {
protected:
    TestEnvironment env;
    LogTableFixture log{env.Home()};
};

TEST_F(GridLayoutStoreTest, StartsOnTheCommonKeysWithTheLogGridStoredInTheRegistry) {
    Grids grids(log);
    EXPECT_EQ(grids.logLayout.RegistryPath(), GridLayoutStore::CommonKey("Grid11"));
    EXPECT_EQ(grids.previousLayout.RegistryPath(), GridLayoutStore::CommonKey("Grid22"));
    EXPECT_TRUE(grids.logLayout.StoreToRegistry());
    EXPECT_FALSE(grids.previousLayout.StoreToRegistry());
    EXPECT_EQ(GridRegistryLayout::Of(&grids.logGrid), &grids.logLayout);
}

TEST_F(GridLayoutStoreTest, PerLogLayoutsFollowTheLogAndSurviveARestart) {
    const QString logA = "Contest/2024";
    const QString logB = "Home\\Portable";
    {
        Grids grids(log);
        grids.store->StoreGridLayouts(false, false, logA);
        grids.logGrid.setColumnHidden(grids.model.ColumnOf("OMName"), true);
        grids.previousGrid.setColumnHidden(1, true);

        // Opening B stores A's layouts; B has none yet, so the grids keep theirs.
        grids.store->StoreGridLayouts(true, false, logB);
        EXPECT_EQ(grids.logLayout.RegistryPath(), GridLayoutStore::LogKey(logB, "Grid11"));
        EXPECT_TRUE(grids.LogHidden("OMName"));
        grids.logGrid.setColumnHidden(grids.model.ColumnOf("OMName"), false);
        grids.logGrid.setColumnHidden(grids.model.ColumnOf("OMQTH"), true);
        grids.previousGrid.setColumnHidden(1, false);

        grids.store->StoreGridLayouts(true, false, logA);
        EXPECT_TRUE(grids.LogHidden("OMName"));
        EXPECT_FALSE(grids.LogHidden("OMQTH"));
        EXPECT_TRUE(grids.previousGrid.isColumnHidden(1));

        grids.store->StoreGridLayouts(true, false, logB);
        EXPECT_FALSE(grids.LogHidden("OMName"));
        EXPECT_TRUE(grids.LogHidden("OMQTH"));
        EXPECT_FALSE(grids.previousGrid.isColumnHidden(1));
        grids.store->StoreGridLayouts(true, false, logB); // as at exit
    }
    // A new start reads the same registry file.
    Grids grids(log);
    grids.store->StoreGridLayouts(false, false, logA);
    EXPECT_TRUE(grids.LogHidden("OMName"));
    EXPECT_FALSE(grids.LogHidden("OMQTH"));
    EXPECT_TRUE(grids.previousGrid.isColumnHidden(1));
    grids.store->StoreGridLayouts(false, false, logB);
    EXPECT_FALSE(grids.LogHidden("OMName"));
    EXPECT_TRUE(grids.LogHidden("OMQTH"));
}

TEST_F(GridLayoutStoreTest, CommonLayoutsSurviveARestartAndStayApartFromAnyLogName) {
    {
        Grids grids(log);
        grids.store->StoreGridLayouts(false, true, "A");
        grids.logGrid.setColumnHidden(grids.model.ColumnOf("QSOMode"), true);
        grids.store->StoreGridLayouts(true, true, "B"); // stores the common layout
        EXPECT_EQ(grids.logLayout.RegistryPath(), GridLayoutStore::CommonKey("Grid11"));

        // A blank log name, or one that spells the common key, has keys of its own.
        grids.store->StoreGridLayouts(false, false, "");
        grids.logGrid.setColumnHidden(grids.model.ColumnOf("QSOMode"), false);
        grids.store->StoreGridLayouts(true, false, "Grid11\\..");
        grids.store->StoreGridLayouts(true, false, "");
    }
    Registry registry;
    EXPECT_TRUE(registry.KeyExists("Software\\VORNIK_Zur3\\Grid11"));
    EXPECT_TRUE(registry.KeyExists("Software\\VORNIK_Zur3\\%00\\Grid11"));

    Grids grids(log);
    grids.store->StoreGridLayouts(false, true, "Any log");
    EXPECT_TRUE(grids.LogHidden("QSOMode"));
    grids.store->StoreGridLayouts(false, false, "");
    EXPECT_FALSE(grids.LogHidden("QSOMode"));
}

TEST_F(GridLayoutStoreTest, MissingOrUnreadableLayoutLeavesTheGridAsItIs) {
    Grids grids(log);
    grids.logGrid.setColumnHidden(grids.model.ColumnOf("OMQTH"), true);
    EXPECT_FALSE(grids.logLayout.LoadFrom(GridLayoutStore::LogKey("Never opened", "Grid11")));

    Registry registry;
    registry.WriteBinary(GridLayoutStore::LogKey("Broken", "Grid11"), "Layout", QByteArray("not a layout"));
    EXPECT_FALSE(grids.logLayout.LoadFrom(GridLayoutStore::LogKey("Broken", "Grid11")));
    EXPECT_TRUE(grids.LogHidden("OMQTH"));
}

} // namespace
