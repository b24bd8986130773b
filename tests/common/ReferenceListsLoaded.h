#pragma once

#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"

#include <QString>
#include <gtest/gtest.h>

// A data folder seeded with the shipped tables, and the program's reference
// lists (countries, provinces, unique calls) loaded from it once per test program.
inline void LoadShippedTablesOnce() {
    static const bool loaded = [] {
        QString error;
        EXPECT_TRUE(DataFolder::EnsureSeeded(&error)) << error.toStdString();
        EXPECT_TRUE(LoadCountryTable(&error)) << error.toStdString();
        EXPECT_TRUE(LoadProvinceTable(&error)) << error.toStdString();
        EXPECT_TRUE(LoadUniqueCallsTable(&error)) << error.toStdString();
        return true;
    }();
    (void)loaded;
}
