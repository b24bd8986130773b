/*
 * Loads the three shipped territory tables from the share folder, not from a user's home, and
 * lends them to tests as one constant object. The first call of Get does the loading and later
 * calls return the same object.
 */
#pragma once

#include "core/ProgressSink.h"
#include "platform/DataFolder.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

#include <gtest/gtest.h>

// The tables shipped in share/vornik/db, loaded once per test program.
struct ShippedTables {
    TPrefixList Countries;
    TProvinceList Provinces;
    TUniqueCallList UniqueCalls;

    // Takes a bare file name, since "db/" is added here.
    static QString Path(const QString& name) { return DataFolder::SharePath() + "db/" + name; }

    static const ShippedTables& Get() {
        static const ShippedTables tables = [] {
            ShippedTables t;
            NullProgress silent;
            QString error;
            // The lambda returns a value, which rules out ASSERT_TRUE; a failed load is recorded
            // and the other tables are still tried.
            EXPECT_TRUE(t.Countries.Load(Path("CountryDataEx.xml"), silent, &error)) << error.toStdString();
            EXPECT_TRUE(t.Provinces.Load(Path("Province.xml"), silent, &error)) << error.toStdString();
            EXPECT_TRUE(t.UniqueCalls.Load(Path("UniqueCalls.xml"), silent, &error)) << error.toStdString();
            return t;
        }();
        return tables;
    }
};
