#include "SecretFileProbes.h"
#include "TestEnvironment.h"
#include "widgets/FormStorage.h"

#include <gtest/gtest.h>

TEST(FormStorage, PasswordsStayOutOfSettingsFiles) {
    TestEnvironment env;
    const QString window = "TfmEditNewQso";
    Registry registry;
    // A clear copy left by an older run is taken out when the password is saved.
    registry.WriteString(FormStorage::KeyPath(window), "ProxyServerPasswordEd", "old-clear-text");

    FormStorage storage({}, SecretStore::Backend::FileOnly);
    storage.SaveValue(window, "EQSLUserName", "UA1AAA");
    storage.SaveValue(window, "EQSLPassword", "eqsl-secret");
    storage.SaveValue(window, "ProxyServerPasswordEd", "proxy-secret");

    for (const char* text : {"eqsl-secret", "proxy-secret", "old-clear-text"}) {
        EXPECT_TRUE(FilesHolding(env.Config(), text).isEmpty()) << text;
        EXPECT_TRUE(FilesHolding(env.Home(), text).isEmpty()) << text;
    }
    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));

    const FormStorage restarted({}, SecretStore::Backend::FileOnly);
    EXPECT_EQ(restarted.ReadValue(window, "EQSLUserName", QString()).toString(), "UA1AAA");
    EXPECT_EQ(restarted.ReadValue(window, "EQSLPassword", QString()).toString(), "eqsl-secret");
    EXPECT_EQ(restarted.ReadValue(window, "ProxyServerPasswordEd", QString()).toString(), "proxy-secret");
    EXPECT_EQ(restarted.ReadValue(window, "HRDPassword", QString("none")).toString(), "none");
}
