#include "data/settings/SecretStore.h"

#include "platform/DataFolder.h"
#include "platform/IniDocument.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <memory>
#include <optional>
#include <qt6keychain/keychain.h>
#include <type_traits>

namespace {

const QString kService = QStringLiteral("vornik");
const QString kSection = QStringLiteral("Secrets");
constexpr int kKeyringTimeoutMs = 5000;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Keys go into the file as INI key names: keep them to characters it can hold.
QString FileKey(const QString& key) {
    return QString::fromLatin1(key.toUtf8().toPercentEncoding());
}

enum class Outcome { Done, NotFound, Unavailable };

struct KeyringAnswer {
    Outcome outcome = Outcome::Unavailable;
    QString text;
};

// Runs one keyring job to its end or the time-out. A job that outlives the wait
// deletes itself when it finally finishes.
template <typename JobType, typename Setup> KeyringAnswer RunJob(const QString& key, Setup setup) {
    auto job = std::make_unique<JobType>(kService);
    job->setAutoDelete(false);
    job->setKey(key);
    setup(*job);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job.get(), nullptr, &loop, nullptr);
        JobType* orphan = job.release();
        QObject::connect(orphan, &QKeychain::Job::finished, orphan, &QObject::deleteLater);
        return {};
    }
    KeyringAnswer answer;
    switch (job->error()) {
    case QKeychain::NoError:
        answer.outcome = Outcome::Done;
        if constexpr (std::is_same_v<JobType, QKeychain::ReadPasswordJob>)
            answer.text = job->textData();
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = Outcome::NotFound;
        break;
    default:
        answer.outcome = Outcome::Unavailable;
        break;
    }
    return answer;
}

std::optional<QString> FileRead(const QString& key) {
    return IniDocument::Load(SecretStore::FilePath()).Value(kSection, FileKey(key));
}

bool EnsureOwnerOnlyFile(const QString& path) {
    if (!QFile::exists(path)) {
        if (!IniDocument().Save(path, kOwnerOnly))
            return false;
    }
    return QFile::setPermissions(path, kOwnerOnly);
}

bool FileWrite(const QString& key, const QString& secret) {
    const QString path = SecretStore::FilePath();
    if (!EnsureOwnerOnlyFile(path))
        return false;
    IniDocument doc = IniDocument::Load(path);
    // Percent-encoded, so blanks and quotes at the ends survive the INI trimming.
    doc.SetValue(kSection, FileKey(key), QString::fromLatin1(secret.toUtf8().toPercentEncoding()));
    return doc.Save(path, kOwnerOnly);
}

bool FileRemove(const QString& key) {
    const QString path = SecretStore::FilePath();
    IniDocument doc = IniDocument::Load(path);
    if (!doc.RemoveValue(kSection, FileKey(key)))
        return true;
    return doc.Save(path, kOwnerOnly);
}

QString FromFileText(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1()));
}

} // namespace

SecretStore::SecretStore(Backend backend) : backend_(backend) {}

SecretStore::Backend SecretStore::DefaultBackend() {
    return qEnvironmentVariable("VORNIK_SECRET_STORE").compare(QLatin1String("file"), Qt::CaseInsensitive) ==
                   0
               ? Backend::FileOnly
               : Backend::Automatic;
}

QString SecretStore::FilePath() {
    return DataFolder::ConfigPath() + QStringLiteral("secrets.ini");
}

bool SecretStore::KeyringUsable() const {
    return backend_ == Backend::Automatic && !keyringDown_;
}

bool SecretStore::Write(const QString& key, const QString& secret) {
    if (KeyringUsable()) {
        const KeyringAnswer answer = RunJob<QKeychain::WritePasswordJob>(
            key, [&](QKeychain::WritePasswordJob& job) { job.setTextData(secret); });
        if (answer.outcome == Outcome::Done) {
            // No clear copy may stay behind from a time without a keyring.
            FileRemove(key);
            return true;
        }
        keyringDown_ = true;
    }
    return FileWrite(key, secret);
}

QString SecretStore::Read(const QString& key) const {
    if (KeyringUsable()) {
        const KeyringAnswer answer =
            RunJob<QKeychain::ReadPasswordJob>(key, [](QKeychain::ReadPasswordJob&) {});
        if (answer.outcome == Outcome::Done)
            return answer.text;
        if (answer.outcome == Outcome::Unavailable)
            keyringDown_ = true;
    }
    const std::optional<QString> stored = FileRead(key);
    return stored ? FromFileText(*stored) : QString();
}

bool SecretStore::Remove(const QString& key) {
    if (KeyringUsable()) {
        const KeyringAnswer answer =
            RunJob<QKeychain::DeletePasswordJob>(key, [](QKeychain::DeletePasswordJob&) {});
        if (answer.outcome == Outcome::Unavailable)
            keyringDown_ = true;
    }
    return FileRemove(key);
}
