#include "data/settings/SecretStore.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SecretStore, FileFallbackIsOwnerOnlyEvenUnderAWideUmask) {
    TestEnvironment env;
    const mode_t previous = ::umask(0);
    SecretStore store(SecretStore::Backend::FileOnly);
    const QString secret = QString::fromUtf8(" p@ss=;%word ✓\n\"");
    EXPECT_TRUE(store.Write("TfmEditNewQso\\EQSLPassword", secret));
    ::umask(previous);

    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));
    EXPECT_EQ(SecretStore(SecretStore::Backend::FileOnly).Read("TfmEditNewQso\\EQSLPassword"), secret);

    EXPECT_TRUE(store.Remove("TfmEditNewQso\\EQSLPassword"));
    EXPECT_EQ(store.Read("TfmEditNewQso\\EQSLPassword"), QString());
    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));
}

TEST(SecretStore, EnvironmentChoosesTheFile) {
    TestEnvironment env;
    qputenv("VORNIK_SECRET_STORE", "file");
    EXPECT_EQ(SecretStore::DefaultBackend(), SecretStore::Backend::FileOnly);
    qunsetenv("VORNIK_SECRET_STORE");
    EXPECT_EQ(SecretStore::DefaultBackend(), SecretStore::Backend::Automatic);
}
