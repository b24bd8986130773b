/*
 * Checks that passwords go to a file of their own, readable by its owner alone, and never into the
 * other settings files. The first test drives SecretStore directly, the second its choice of
 * backend, and the third goes through FormStorage as the forms do. Each test creates its
 * TestEnvironment first, before a store or registry is used.
 */
#include "SecretStore.h"
#include "FormStorage.h"
#include "TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives the permission bits only, or 0 when the file cannot be examined. A comparison with 0600
// therefore also fails if the file does not exist.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Every file under the folder but the secret file that holds the text.
QStringList FilesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    // Hidden entries are included, since a dot file or dot folder would otherwise escape the
    // search.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (path != SecretStore::FilePath() && file.open(QIODevice::ReadOnly) &&
            file.readAll().contains(text))
            found << path;
    }
    return found;
}

} // namespace

TEST(SecretStore, FileFallbackIsOwnerOnlyEvenUnderAWideUmask) {
    TestEnvironment env;
    // With a umask of 0 nothing is masked from the mode asked for at creation, so 0600 has to come
    // from the store itself. The umask belongs to the whole process and is put back right after
    // the write.
    const mode_t previous = ::umask(0);
    SecretStore store(SecretStore::Backend::FileOnly);
    // A leading space, separators, a percent sign, a non-ASCII character, a line break and a quote
    // must all come back unchanged.
    const QString secret = QString::fromUtf8(" p@ss=;%word ✓\n\"");
    EXPECT_TRUE(store.Write("TfmEditNewQso\\EQSLPassword", secret));
    ::umask(previous);

    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));
    // Read through a new store, so the value cannot come from the memory of the one that wrote it.
    EXPECT_EQ(SecretStore(SecretStore::Backend::FileOnly).Read("TfmEditNewQso\\EQSLPassword"), secret);

    EXPECT_TRUE(store.Remove("TfmEditNewQso\\EQSLPassword"));
    EXPECT_EQ(store.Read("TfmEditNewQso\\EQSLPassword"), QString());
    // Removing the entry leaves the file in place with its mode unchanged.
    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));
}

TEST(SecretStore, EnvironmentChoosesTheFile) {
    TestEnvironment env;
    qputenv("VORNIK_SECRET_STORE", "file");
    EXPECT_EQ(SecretStore::DefaultBackend(), SecretStore::Backend::FileOnly);
    // The variable is process-wide, so it is unset both to test the default and to leave nothing
    // behind for later tests.
    qunsetenv("VORNIK_SECRET_STORE");
    EXPECT_EQ(SecretStore::DefaultBackend(), SecretStore::Backend::Automatic);
}

TEST(SecretStore, PasswordsOfTheFormStorageStayOutOfSettingsFiles) {
    TestEnvironment env;
    const QString window = "TfmEditNewQso";
    Registry registry;
    // A clear copy left by an older run is taken out when the password is saved.
    registry.WriteString(FormStorage::KeyPath(window), "ProxyServerPasswordEd", "old-clear-text");

    FormStorage storage({}, SecretStore::Backend::FileOnly);
    storage.SaveValue(window, "EQSLUserName", "UA1AAA");
    storage.SaveValue(window, "EQSLPassword", "eqsl-secret");
    storage.SaveValue(window, "ProxyServerPasswordEd", "proxy-secret");

    // The third text is the copy planted above: saving the new password must also have removed the
    // old one from the settings.
    for (const char* text : {"eqsl-secret", "proxy-secret", "old-clear-text"}) {
        EXPECT_TRUE(FilesHolding(env.Config(), text).isEmpty()) << text;
        EXPECT_TRUE(FilesHolding(env.Home(), text).isEmpty()) << text;
    }
    EXPECT_EQ(ModeOf(SecretStore::FilePath()), mode_t(0600));

    // A second storage stands for the next program start; user name and passwords must read back
    // by the same call, wherever each is kept.
    const FormStorage restarted({}, SecretStore::Backend::FileOnly);
    EXPECT_EQ(restarted.ReadValue(window, "EQSLUserName", QString()).toString(), "UA1AAA");
    EXPECT_EQ(restarted.ReadValue(window, "EQSLPassword", QString()).toString(), "eqsl-secret");
    EXPECT_EQ(restarted.ReadValue(window, "ProxyServerPasswordEd", QString()).toString(), "proxy-secret");
    // A password that was never saved gives the caller's default.
    EXPECT_EQ(restarted.ReadValue(window, "HRDPassword", QString("none")).toString(), "none");
}
