#pragma once

#include "ReferenceListsLoaded.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "reference/ReferenceTerritoryLookup.h"

#include <gtest/gtest.h>

inline const QString kHome = QStringLiteral("Log_20240101120000");
inline const QString kPortable = QStringLiteral("Log_20240202120000");
inline const QString kClub = QStringLiteral("Log_20240303120000");

// The real databases of a fresh data folder with the reference lists, holding
// a log set of two logs ("Home" and "Portable") beside a log of another set
// ("Club"); the data module is installed as Adm() while a test runs.
class LogSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetAdm(&adm);
        adm.SetTerritoryLookup(&territoryLookup);
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        AddLog("Home", kHome, "Set");
        AddLog("Portable", kPortable, "Set");
        AddLog("Club", kClub, "Other");
    }
    void TearDown() override {
        adm.SetTerritoryLookup(nullptr);
        SetAdm(nullptr);
    }

    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }

    void AddLog(const QString& name, const QString& table, const QString& set) {
        logs().Exec(
            "INSERT INTO Aconfig (LogName, LogFileName, LogSet, CallSign) VALUES (:n, :t, :s, 'DL1AAA')",
            {{"n", name}, {"t", table}, {"s", set}});
        adm.CreateLogTable(table, set);
    }

    TestEnvironment home;
    bool tablesLoaded = (LoadShippedTablesOnce(), true);
    TAdm adm{{"vornik"}};
    ReferenceTerritoryLookup territoryLookup{CountryPrefixes(), ProvincePrefixes(), UniqueCallList()};
};
