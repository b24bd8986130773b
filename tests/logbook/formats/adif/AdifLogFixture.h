/*
 * Gives a test its own data folder, open databases and a created log table through SetUp, and
 * withdraws adm_ from SetAdm in TearDown, before the members are destroyed.
 */
#pragma once

#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

// A data module on a fresh data folder with one empty log, "Home" of DL1AAA.
class AdifLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        SetAdm(&adm_);
        ASSERT_TRUE(adm_.OpenDatabases(QStringLiteral("admin"), QString()));
        LogConfig config;
        config.LogName = "Home";
        config.CallSign = "DL1AAA";
        config.LogSet = "1";
        log_ = LogList(adm_.LogWorkQuery()).Add(config);
        adm_.CreateLogTable(log_.LogFileName, log_.LogSet);
    }
    void TearDown() override { SetAdm(nullptr); }

    // Members are destroyed in reverse order, so the environment is built before adm_ and outlives
    // it.
    TestEnvironment env_;
    TAdm adm_{QStringList{QStringLiteral("vornik")}};
    LogConfig log_;
};
