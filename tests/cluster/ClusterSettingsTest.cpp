// Cluster settings, the node list and the command list as the operator keeps them.
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/telnet/ClusterSettings.h"
#include "cluster/telnet/TelnetCommandList.h"
#include "cluster/telnet/TelnetNodeList.h"
#include "cluster/telnet/TfmSetupTelnet.h"
#include "cluster/telnet/TfmTelnetCommand.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"
#include "data/settings/SecretStore.h"
#include "data/settings/TIni.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include "SecretFileProbes.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Keys = ClusterSettingsKeys;

TEST(TelnetNodeList, ParsesQuotesAndCommaRunsAndSortsIgnoringCase) {
    const std::vector<TelnetNode> nodes = TelnetNodeList::Parse({
        QStringLiteral("\"zz9zz\",\"dx.example.net\",\"7300\""),
        QStringLiteral("GB7DJK,,gb7djk.example.org,,7300"),
        QStringLiteral("no-host-line"),
        QString(),
        QStringLiteral("ab1cd,,,cluster.example.com,23"),
    });
    const std::vector<TelnetNode> expected{
        {QStringLiteral("ab1cd"), QStringLiteral("cluster.example.com"), QStringLiteral("23")},
        {QStringLiteral("GB7DJK"), QStringLiteral("gb7djk.example.org"), QStringLiteral("7300")},
        {QStringLiteral("zz9zz"), QStringLiteral("dx.example.net"), QStringLiteral("7300")},
    };
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(nodes[1].DisplayText(), QStringLiteral("GB7DJK -> gb7djk.example.org : 7300"));
    EXPECT_EQ(TelnetNodeList::PortOf({QStringLiteral("X"), QStringLiteral("h"), QStringLiteral("telnet")}), 23);
    EXPECT_TRUE(TelnetNodeList::Load(QStringLiteral("/nonexistent/nodelist.dat")).empty());
}

TEST(WebClusterAddress, IsBuiltAndTakenApart) {
    EXPECT_TRUE(WebClusterAddress::Build(50, 500).endsWith(QStringLiteral("/DxSpots.aspx?count=50&range=500")));
    struct Case {
        QString address;
        std::optional<int> count;
        std::optional<int> row;
    };
    const Case cases[] = {
        {WebClusterAddress::Build(50, 500), 50, 3},
        {QStringLiteral("x/DxSpots.aspx?count=75&range=503"), 75, 6},
        {QStringLiteral("x/DxSpots.aspx?count=7x&range=503"), std::nullopt, std::nullopt},
        {QStringLiteral("x/DxSpots.aspx?count=75&range=5a"), 75, std::nullopt},
        {QStringLiteral("x/DxSpots.aspx?count=&range=2"), std::nullopt, std::nullopt},
        {QStringLiteral("x/DxSpots.aspx?count=30"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const WebClusterAddress::Parts parts = WebClusterAddress::Parse(c.address);
        EXPECT_EQ(parts.Count, c.count) << c.address.toStdString();
        EXPECT_EQ(parts.KindRow, c.row) << c.address.toStdString();
    }
}

TEST(TelnetCommandList, BuiltInWhenMissingAndSortedFromTheFile) {
    TestEnvironment env;
    const QString path = env.Home() + Keys::CommandListFile;
    EXPECT_EQ(TelnetCommandList::Load(path), TelnetCommandList::BuiltIn());
    ASSERT_TRUE(TelnetCommandList::Save(path, {QStringLiteral("sh/dx"), QStringLiteral("BYE")}));
    EXPECT_EQ(TelnetCommandList::Load(path), (QStringList{QStringLiteral("BYE"), QStringLiteral("sh/dx")}));
}

TEST(TfmTelnetCommand, CancelStillSavesTheEditedList) {
    TestEnvironment env;
    const QString path = env.Home() + Keys::CommandListFile;
    TfmTelnetCommand window(path);
    EXPECT_EQ(window.Commands(), TelnetCommandList::BuiltIn());
    window.EditButton.click();
    window.EditMemo.setPlainText(QStringLiteral("SH/DX\nDX\nSH/WWV"));
    window.EditSave.click();
    window.ComboBox1.hidePopup();
    window.ComboBox1.setCurrentText(QStringLiteral("SH/DX"));
    window.TelnetCommand.setText(QStringLiteral("20"));
    EXPECT_EQ(window.CommandText(), QStringLiteral("SH/DX 20"));
    window.reject();
    EXPECT_EQ(TelnetCommandList::Load(path),
              (QStringList{QStringLiteral("DX"), QStringLiteral("SH/DX"), QStringLiteral("SH/WWV")}));
}

class ClusterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ini_.SetFilename(env_.Home() + QStringLiteral("vornik.INI"));
        savedBands_ = ProgramBandTable();
    }
    void TearDown() override { ProgramBandTable() = savedBands_; }

    TestEnvironment env_;
    TIni ini_;
    FormStorage storage_{env_.Config() + QStringLiteral("registry.ini"), SecretStore::Backend::FileOnly};
    SecretStore secrets_{SecretStore::Backend::FileOnly};
    TBandTable savedBands_;
};

TEST_F(ClusterSettingsTest, AnOldPasswordMovesOutOfTheSettingsFileOnce) {
    ini_.WriteString(Keys::SetupTelnet, Keys::TelnetPassword, QStringLiteral("old-secret-77"));
    EXPECT_EQ(ClusterSettings::Read(ini_, storage_, secrets_).TelnetPassword, QStringLiteral("old-secret-77"));
    EXPECT_EQ(ClusterSettings::Read(ini_, storage_, secrets_).TelnetPassword, QStringLiteral("old-secret-77"));
    EXPECT_TRUE(FilesHolding(env_.Home(), "old-secret-77").isEmpty());
    EXPECT_TRUE(FilesHolding(env_.Config(), "old-secret-77").isEmpty());
}

TEST_F(ClusterSettingsTest, TheWindowKeepsWhatIsEnteredAndResetBringsBackWhatIsStored) {
    {
        TfmSetupTelnet window(ini_, storage_, secrets_);
        EXPECT_EQ(window.CWMode.text(), Keys::DefaultCWMode);
        EXPECT_EQ(window.DeleteSpotsOlder.value(), 5);
        window.TelnetLogin.setText(QStringLiteral("N0CALL"));
        window.TelnetPassword.setText(QStringLiteral("pw-4711"));
        window.SpotCount.setValue(50);
        window.cbTypeOfSpots.setCurrentIndex(window.cbTypeOfSpots.findText(QStringLiteral("CW only, HF only")));
        window.WWW_DX_Phone.setChecked(false);
        window.SaveButton.click();
        EXPECT_TRUE(window.DxSpot.text().endsWith(QStringLiteral("DxSpots.aspx?count=50&range=500")));
        window.TelnetLogin.setText(QStringLiteral("EDITED"));
        window.ResetButton.click();
        EXPECT_EQ(window.TelnetLogin.text(), QStringLiteral("N0CALL"));
        window.TelnetLogin.setText(QStringLiteral("K1ABC"));
        window.reject(); // closing keeps the edit
    }
    const ClusterSettings s = ClusterSettings::Read(ini_, storage_, secrets_);
    EXPECT_EQ(s.TelnetLogin, QStringLiteral("K1ABC"));
    EXPECT_EQ(s.TelnetPassword, QStringLiteral("pw-4711"));
    EXPECT_FALSE(s.WWW_DX_Phone);
    EXPECT_TRUE(s.HttpDxClasterNew.endsWith(QStringLiteral("count=50&range=500")));
    EXPECT_EQ(ini_.ReadString(Keys::SetupTelnet, Keys::TelnetLogin, QString()), QStringLiteral("K1ABC"));
    EXPECT_TRUE(FilesHolding(env_.Home(), "pw-4711").isEmpty());
    EXPECT_TRUE(FilesHolding(env_.Config(), "pw-4711").isEmpty());
    TfmSetupTelnet again(ini_, storage_, secrets_);
    EXPECT_EQ(again.SpotCount.value(), 50);
    EXPECT_EQ(again.cbTypeOfSpots.currentText(), QStringLiteral("CW only, HF only"));

    // Another web cluster's address stays, with the count and kind chosen.
    again.DxSpot.setText(QStringLiteral("http://127.0.0.1:8080/DxSpots.aspx?count=50&range=500"));
    again.SpotCount.setValue(30);
    again.SaveButton.click();
    EXPECT_EQ(again.DxSpot.text(), QStringLiteral("http://127.0.0.1:8080/DxSpots.aspx?count=30&range=500"));
    EXPECT_EQ(ClusterSettings::Read(ini_, storage_, secrets_).HttpDxClasterNew, again.DxSpot.text());
    again.DxSpot.setText(QStringLiteral("not an address"));
    again.SaveButton.click();
    EXPECT_EQ(again.DxSpot.text(), WebClusterAddress::Build(30, 500)) << "no address: the web cluster's own";
}

TEST_F(ClusterSettingsTest, AnUncheckedBandIsSavedInTheBandTableAtOnce) {
    int row28 = 0;
    for (int row = 1; row <= TBandTable::RowCount; ++row) {
        if (ProgramBandTable().Row(row).MhzText == QStringLiteral("28"))
            row28 = row;
    }
    ASSERT_GT(row28, 0);
    ProgramBandTable().Row(row28).Telnet = 1;
    TfmSetupTelnet window(ini_, storage_, secrets_);
    window.TelnetBand.item(row28 - 1)->setCheckState(Qt::Unchecked);
    window.SaveButton.click();
    TBandTable read;
    ASSERT_TRUE(BandTableFile::Read(DataFolder::Resolve(QStringLiteral("BandsMapN.dat")), read));
    EXPECT_EQ(read.Row(row28).Telnet, 0);
    EXPECT_EQ(read.Row(row28 == 1 ? 2 : 1).Telnet, ProgramBandTable().Row(row28 == 1 ? 2 : 1).Telnet);
    ProgramBandTable() = read; // the next start reads the file
    TfmSetupTelnet next(ini_, storage_, secrets_);
    EXPECT_EQ(next.TelnetBand.item(row28 - 1)->checkState(), Qt::Unchecked);
}
