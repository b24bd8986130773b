#include "data/settings/SecretStore.h"

#include "data/settings/KeyringWorker.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"

#include <QFile>
#include <optional>

namespace {

const QString kService = QStringLiteral("vornik");
const QString kSection = QStringLiteral("Secrets");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Keys go into the file as INI key names: keep them to characters it can hold.
QString FileKey(const QString& key) {
    return QString::fromLatin1(key.toUtf8().toPercentEncoding());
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
        if (KeyringWorker::Instance().Write(kService, key, secret).outcome == KeyringWorker::Outcome::Done) {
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
        const KeyringWorker::Answer answer = KeyringWorker::Instance().Read(kService, key);
        if (answer.outcome == KeyringWorker::Outcome::Done)
            return answer.text;
        if (answer.outcome == KeyringWorker::Outcome::Unavailable)
            keyringDown_ = true;
    }
    const std::optional<QString> stored = FileRead(key);
    return stored ? FromFileText(*stored) : QString();
}

bool SecretStore::Remove(const QString& key) {
    if (KeyringUsable()) {
        if (KeyringWorker::Instance().Remove(kService, key).outcome == KeyringWorker::Outcome::Unavailable)
            keyringDown_ = true;
    }
    return FileRemove(key);
}
