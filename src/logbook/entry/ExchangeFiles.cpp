/*
 * Keeps single values up to date in two settings files, vovov.ini and loginput.ini, by loading a
 * file, changing keys and replacing it whole. While a Batch lives, values only gather in pending.
 * When the last batch ends, a zero-delay timer writes them on the next turn of the event loop, or
 * sooner if a reader, a direct write, a new batch or the destructor comes first.
 */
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
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(0);
    // A batch opened meanwhile took the last one in already.
    QObject::connect(&flushTimer_, &QTimer::timeout, [this] {
        if (batches_ == 0)
            Flush();
    });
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
    // Batches may nest: only the end of the outermost one queues the writing. A batch refers to
    // this object, which must outlive it.
    ++files_.batches_;
}

ExchangeFiles::Batch::~Batch() {
    if (--files_.batches_ == 0)
        files_.QueueFlush();
}

void ExchangeFiles::QueueFlush() const {
    if (vovov_.pending.empty() && loginput_.pending.empty())
        return;
    flushTimer_.start();
}

void ExchangeFiles::FlushQueued() const {
    // The timer runs only after a batch has ended, so values of a batch still open stay pending.
    if (!flushTimer_.isActive())
        return;
    flushTimer_.stop();
    Flush();
}

void ExchangeFiles::Flush() const {
    for (const Target* target : {&vovov_, &loginput_}) {
        if (target->pending.empty())
            continue;
        // One load and at most one replacement per file serve all the values of a batch.
        IniDocument doc = Read(*target);
        if (Apply(doc, target->pending))
            Store(*target, doc);
        target->pending.clear();
    }
}

IniDocument ExchangeFiles::Read(const Target& target) {
    // The path is remembered and looked up again only when the file is gone. The folder is created
    // because the temporary file in Store needs it.
    if (target.path.isEmpty() || !QFileInfo::exists(target.path)) {
        target.path = target.ini.ProfilePath();
        QDir().mkpath(QFileInfo(target.path).absolutePath());
    }
    return IniDocument::Load(target.path);
}

bool ExchangeFiles::Apply(IniDocument& doc, const std::vector<std::pair<QString, QString>>& values) {
    bool changed = false;
    // Values are applied in the order they were written, so the last one stands when a key occurs
    // twice.
    for (const auto& [key, value] : values) {
        if (doc.Value(QLatin1String(Section), key) == value)
            continue;
        doc.SetValue(QLatin1String(Section), key, value);
        changed = true;
    }
    return changed;
}

void ExchangeFiles::Write(const Target& target, Values values) const {
    // Queued values are older than this one and would overwrite it if they were written later.
    FlushQueued();
    if (batches_ > 0) {
        target.pending.insert(target.pending.end(), values.begin(), values.end());
        return;
    }
    IniDocument doc = Read(target);
    // A file that already holds the panel is left alone.
    if (Apply(doc, {values.begin(), values.end()}))
        Store(target, doc);
}

void ExchangeFiles::Store(const Target& target, const IniDocument& doc) {
    const QString& path = target.path;
    // The temporary file is made beside the target, so the rename stays within one file system.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return;
    const QByteArray bytes = doc.ToBytes();
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return;
    // A new file is the user's alone, as the temporary one is made; an existing one keeps its mode.
    if (QFileInfo::exists(path))
        temp.setPermissions(QFile::permissions(path));
    temp.close();
    // On POSIX systems the rename replaces the old file in one step, so a reader sees either the
    // old or the new content. If it fails, auto-remove stays on and deletes the temporary file.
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
    // Both spellings go in one call, so outside a batch a single replacement of the file carries
    // them together.
    Write(vovov_, {{QStringLiteral("Name"), name}, {QStringLiteral("TName"), TransliterateCyrillic(name)}});
    Write(loginput_, {{QStringLiteral("Name"), name}});
}

void ExchangeFiles::WriteQth(const QString& qth) const {
    // As with the name, only this file gets the transliterated text; loginput.ini takes the
    // original alone.
    Write(vovov_, {{QStringLiteral("QTH"), qth}, {QStringLiteral("TQTH"), TransliterateCyrillic(qth)}});
    Write(loginput_, {{QStringLiteral("QTH"), qth}});
}
