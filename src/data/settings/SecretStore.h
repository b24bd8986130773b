#pragma once

#include <QString>

// Service passwords, never kept in the clear in a settings file. They go to the
// desktop keyring (Secret Service, service "vornik") when one answers, else to a
// file only the user can read ($XDG_CONFIG_HOME/vornik/secrets.ini, mode 0600).
// The calls return the answer: a keyring job runs on the keyring worker's
// thread while the caller waits without an event loop of its own; after a
// time-out or failure of the keyring this store keeps to the file.
class SecretStore {
public:
    enum class Backend {
        Automatic, // keyring, the file where none answers
        FileOnly,  // the file only (tests; VORNIK_SECRET_STORE=file)
    };

    explicit SecretStore(Backend backend = DefaultBackend());

    // FileOnly when the environment variable VORNIK_SECRET_STORE is "file".
    static Backend DefaultBackend();
    static QString FilePath();

    bool Write(const QString& key, const QString& secret);
    // Empty when nothing is stored under the key.
    QString Read(const QString& key) const;
    bool Remove(const QString& key);

private:
    bool KeyringUsable() const;

    Backend backend_;
    mutable bool keyringDown_ = false;
};
