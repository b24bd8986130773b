/*
 * Saves the QSL colours through one form storage and reads them back through another, then checks
 * the defaults of an empty one.
 */
#include "logbook/grid/QslColorStore.h"
#include "DistinctQslColors.h"
#include "TestEnvironment.h"
#include "widgets/FormStorage.h"

#include <gtest/gtest.h>

TEST(QslColorStore, SavedChoicesReadBackAfterRestart) {
    TestEnvironment env;
    QslColorSettings colors = DistinctQslColors(true);
    colors.TransparentColor = 1;
    colors.ReceivedColumn = "QSOMode";
    colors.SentColumn = "ALL";
    {
        // The scope destroys the first storage before the second opens, so the values must come
        // from what was stored.
        FormStorage storage;
        QslColorStore::Save(storage, "TfmEditNewQso", colors);
    }
    FormStorage reopened;
    EXPECT_EQ(QslColorStore::Read(reopened, "TfmEditNewQso"), colors);
    EXPECT_EQ(reopened.ReadValue("TfmEditNewQso", "QSLGridColor11", 0).toInt(), 11);
}

TEST(QslColorStore, NothingStoredGivesTheShippedDefaults) {
    TestEnvironment env;
    EXPECT_EQ(QslColorStore::Read(FormStorage(), "TfmEditNewQso"), QslColorSettings());
}
