#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the data folder and the registry store at fresh temporary folders,
// so a test never touches the user's files. Restores nothing: each test
// program gets its own folders per instance.
class TestEnvironment {
public:
    TestEnvironment() {
        qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(config_.path()).absolutePath().toUtf8());
    }
    QString Home() const { return home_.path() + '/'; }
    QString Config() const { return config_.path() + '/'; }

private:
    QTemporaryDir home_;
    QTemporaryDir config_;
};
