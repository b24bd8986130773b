/*
 * Checks that SecretStore keeps secrets in a file with owner-only access, picks its backend from
 * the environment and falls back to the file when no keyring answers. Values are read back through
 * a second store object, so they must come from storage and not from the writer's memory.
 */
#include "data/settings/SecretStore.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SecretStore, FileFallbackIsOwnerOnlyEvenUnderAWideUmask) {
    TestEnvironment env;
    // With a umask of 0 nothing strips permission bits, so the 0600 must come from the store
    // itself. The umask belongs to the whole process and is put back after the write.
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

TEST(SecretStore, WithoutAKeyringTheFileServesAndTheCallerRunsNoEvents) {
    TestEnvironment env;
    // A bus that does not exist: no keyring answers, and none of the user's is touched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + env.Home() + "no-bus").toUtf8());
    SecretStore store(SecretStore::Backend::Automatic);
    bool handled = false;
    // A zero timer fires once events are processed, so handled turns true if Write or Read runs an
    // event loop.
    QTimer::singleShot(0, [&] { handled = true; });
    EXPECT_TRUE(store.Write("TfmEditNewQso\\EQSLPassword", "s3cr3t"));
    EXPECT_FALSE(handled) << "the wait for the keyring ran an event loop";
    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));
    EXPECT_EQ(SecretStore(SecretStore::Backend::Automatic).Read("TfmEditNewQso\\EQSLPassword"), "s3cr3t");
    EXPECT_FALSE(handled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
}
