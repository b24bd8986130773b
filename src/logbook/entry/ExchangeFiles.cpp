#include "logbook/entry/ExchangeFiles.h"

#include "core/EntryTextHelpers.h"
#include "platform/IniDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

ExchangeFiles::ExchangeFiles() {
    vovov_.ini.SetFilename(QStringLiteral("vovov.ini"));
    loginput_.ini.SetFilename(QStringLiteral("loginput.ini"));
}

void ExchangeFiles::Write(const Target& target, Values values) {
    if (target.path.isEmpty() || !QFileInfo::exists(target.path)) {
        target.path = target.ini.ProfilePath();
        QDir().mkpath(QFileInfo(target.path).absolutePath());
    }
    const QString& path = target.path;
    IniDocument doc = IniDocument::Load(path);
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (doc.Value(QLatin1String(Section), key) == value)
            continue;
        doc.SetValue(QLatin1String(Section), key, value);
        changed = true;
    }
    if (!changed)
        return; // the file already holds the panel
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return;
    const QByteArray bytes = doc.ToBytes();
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        temp.setAutoRemove(false);
}

void ExchangeFiles::WriteVovov(const QString& key, const QString& value) const {
    Write(vovov_, {{key, value}});
}

void ExchangeFiles::WriteLogInput(const QString& key, const QString& value) const {
    Write(loginput_, {{key, value}});
}

void ExchangeFiles::WriteBoth(const QString& key, const QString& value) const {
    WriteVovov(key, value);
    WriteLogInput(key, value);
}

void ExchangeFiles::WriteName(const QString& name) const {
    Write(vovov_, {{QStringLiteral("Name"), name}, {QStringLiteral("TName"), TransliterateCyrillic(name)}});
    Write(loginput_, {{QStringLiteral("Name"), name}});
}

void ExchangeFiles::WriteQth(const QString& qth) const {
    Write(vovov_, {{QStringLiteral("QTH"), qth}, {QStringLiteral("TQTH"), TransliterateCyrillic(qth)}});
    Write(loginput_, {{QStringLiteral("QTH"), qth}});
}
