#include "logbook/entry/ExchangeFiles.h"

#include "core/EntryTextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <utility>

ExchangeFiles::ExchangeFiles() {
    vovov_.ini.SetFilename(QStringLiteral("vovov.ini"));
    loginput_.ini.SetFilename(QStringLiteral("loginput.ini"));
}

ExchangeFiles::~ExchangeFiles() {
    FlushQueued();
}

const TIni& ExchangeFiles::Vovov() const {
    FlushQueued();
    return vovov_.ini;
}

const TIni& ExchangeFiles::LogInput() const {
    FlushQueued();
    return loginput_.ini;
}

ExchangeFiles::Batch::Batch(const ExchangeFiles& files) : files_(files) {
    // A batch starts from the files as they are, with the last batch in them.
    files_.FlushQueued();
    ++files_.batches_;
}

ExchangeFiles::Batch::~Batch() {
    if (--files_.batches_ == 0)
        files_.QueueFlush();
}

void ExchangeFiles::QueueFlush() const {
    if (flushQueued_)
        return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        const_cast<QObject*>(&queue_), [this] { FlushQueued(); }, Qt::QueuedConnection);
}

void ExchangeFiles::FlushQueued() const {
    if (!std::exchange(flushQueued_, false))
        return;
    Flush();
}

void ExchangeFiles::Flush() const {
    for (const Target* target : {&vovov_, &loginput_}) {
        if (target->pending && target->changed)
            Store(*target, *target->pending);
        target->pending.reset();
        target->changed = false;
    }
}

IniDocument ExchangeFiles::Read(const Target& target) {
    if (target.path.isEmpty() || !QFileInfo::exists(target.path)) {
        target.path = target.ini.ProfilePath();
        QDir().mkpath(QFileInfo(target.path).absolutePath());
    }
    return IniDocument::Load(target.path);
}

bool ExchangeFiles::Apply(IniDocument& doc, Values values) {
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (doc.Value(QLatin1String(Section), key) == value)
            continue;
        doc.SetValue(QLatin1String(Section), key, value);
        changed = true;
    }
    return changed;
}

void ExchangeFiles::Write(const Target& target, Values values) const {
    FlushQueued();
    if (batches_ > 0) {
        if (!target.pending)
            target.pending = Read(target);
        target.changed = Apply(*target.pending, values) || target.changed;
        return;
    }
    IniDocument doc = Read(target);
    // A file that already holds the panel is left alone.
    if (Apply(doc, values))
        Store(target, doc);
}

void ExchangeFiles::Store(const Target& target, const IniDocument& doc) {
    const QString& path = target.path;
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
