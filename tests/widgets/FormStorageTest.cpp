#include "widgets/FormStorage.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stored under the key of its class name as the meta-object knows it.
class TfmStorageProbe : public QMainWindow {
public:
    TfmStorageProbe() {
        skins = addAction("Use the Skins");
        skins->setObjectName("UsetheSkins1");
        skins->setCheckable(true);
        autoStart.setObjectName("cbAutoStart");
        autoStart.setParent(this);
        proxy.setObjectName("ProxyServerEd");
        proxy.setParent(this);
        column.setObjectName("cbbAColumnQSL");
        column.addItems({"CallSign", "QSL", "QSODate"});
        column.setParent(this);
        rows.setObjectName("RxSpinEdit1");
        rows.setRange(1, 20);
        rows.setParent(this);
    }
    QAction* skins = nullptr;
    QCheckBox autoStart;
    QLineEdit proxy;
    QComboBox column;
    QSpinBox rows;
};

const QStringList kStored = {"UsetheSkins1.Checked",    "cbAutoStart.Checked", "ProxyServerEd.Text",
                             "cbbAColumnQSL.ItemIndex", "RxSpinEdit1.Value",   "NoSuchControl.Checked"};

} // namespace

TEST(FormStorage, StoredPropertiesSurviveARestart) {
    TestEnvironment env;
    {
        TfmStorageProbe window;
        window.skins->setChecked(true);
        window.autoStart.setChecked(true);
        window.proxy.setText("proxy.example.org");
        window.column.setCurrentIndex(2);
        window.rows.setValue(7);
        FormStorage({}, SecretStore::Backend::FileOnly).SaveProperties(window, kStored);
    }
    // Start-up reads this value straight from the registry.
    EXPECT_EQ(Registry().ReadString("\\SOFTWARE\\VORNIK_Zur3\\" + FormStorage::WindowName(TfmStorageProbe()),
                                    "UsetheSkins1_Checked"),
              "True");

    TfmStorageProbe window;
    FormStorage({}, SecretStore::Backend::FileOnly).RestoreProperties(window, kStored);
    EXPECT_TRUE(window.skins->isChecked());
    EXPECT_TRUE(window.autoStart.isChecked());
    EXPECT_EQ(window.proxy.text(), "proxy.example.org");
    EXPECT_EQ(window.column.currentIndex(), 2);
    EXPECT_EQ(window.rows.value(), 7);
}

TEST(FormStorage, MissingValuesLeaveTheDesignState) {
    TestEnvironment env;
    TfmStorageProbe window;
    window.autoStart.setChecked(true);
    window.rows.setValue(3);
    FormStorage({}, SecretStore::Backend::FileOnly).RestoreProperties(window, kStored);
    EXPECT_TRUE(window.autoStart.isChecked());
    EXPECT_EQ(window.rows.value(), 3);
}

TEST(FormStorage, ValuesKeepTheirTypes) {
    TestEnvironment env;
    FormStorage storage({}, SecretStore::Backend::FileOnly);
    storage.SaveValue("TfmEditNewQso", "ifShowBandMaster", true);
    storage.SaveValue("TfmEditNewQso", "WindowColor", 255);
    storage.SaveValue("TfmEditNewQso", "GlobeScaleFactor", 1.25);
    storage.SaveValue("TfmEditNewQso", "CoutryListURL", "http://example.org/countrylist.zip");

    const FormStorage reread({}, SecretStore::Backend::FileOnly);
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "ifShowBandMaster", false), QVariant(true));
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "WindowColor", 0), QVariant(255));
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "GlobeScaleFactor", 0.0), QVariant(1.25));
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "CoutryListURL", QString()).toString(),
              "http://example.org/countrylist.zip");
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "Missing", 42), QVariant(42));
    // Text where a number is expected gives the default.
    EXPECT_EQ(reread.ReadValue("TfmEditNewQso", "CoutryListURL", 5), QVariant(5));
}

TEST(FormStorage, GeometryIsRestored) {
    TestEnvironment env;
    {
        TfmStorageProbe window;
        window.setGeometry(40, 50, 420, 310);
        FormStorage({}, SecretStore::Backend::FileOnly).SaveGeometry(window);
    }
    TfmStorageProbe window;
    ASSERT_TRUE(FormStorage({}, SecretStore::Backend::FileOnly).RestoreGeometry(window));
    EXPECT_EQ(window.size(), QSize(420, 310));

    TestEnvironment fresh;
    TfmStorageProbe unsaved;
    EXPECT_FALSE(FormStorage({}, SecretStore::Backend::FileOnly).RestoreGeometry(unsaved));
}
